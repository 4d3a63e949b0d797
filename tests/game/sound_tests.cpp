// Sound table, playing with pan and volume, the thrust loop, a missing device,
// and the synthesiser that makes the shipped wave files.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/paths.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

// A 16-bit mono PCM wave of `ms` milliseconds at 22050 Hz.
std::string WaveBytes(int ms, int formatTag = 1) {
  // The byte count is samples times two bytes, with the division done before the doubling: 100 ms
  // gives 22050 * 100 / 1000 = 2205 samples, so 4410 bytes.
  const uint32_t data = static_cast<uint32_t>(22050 * ms / 1000 * 2);
  std::string b;
  // Appends the low `n` bytes of `v`, lowest first, so every header field is little-endian.
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>(v >> (8 * i));
  };
  b += "RIFF";
  // The RIFF size counts everything after this field: the 4-byte "WAVE", the 8-byte fmt chunk
  // header with its 16 bytes, and the 8-byte data chunk header (36 in all), plus the samples.
  put(36 + data, 4);
  b += "WAVEfmt ";
  put(16, 4);
  // Tag 1 is plain PCM; the broken-file test passes 3 to get a header that claims floating-point
  // samples.
  put(formatTag, 2);
  put(1, 2);
  put(22050, 4);
  // The byte rate and block align follow from one 16-bit channel: 22050 * 2 = 44100 bytes a
  // second, and 2 bytes a frame.
  put(44100, 4);
  put(2, 2);
  put(16, 2);
  b += "data";
  put(data, 4);
  // The sample values do not matter to the tests, only the length; the whole wave is 44 header
  // bytes plus these.
  b += std::string(data, '\x01');
  return b;
}

// Relative file of each fixed sound number as the game names it.
const char* const kFixedFiles[kFixedSounds] = {
    "Sounds/Spree1.wav",   "Sounds/Spree2.wav",   "Sounds/Spree3.wav",    "Sounds/Bonus.wav",
    "Sounds/Pickup.wav",   "Sounds/Item.wav",     "Sounds/Splash.wav",    "Sounds/WarpReturn.wav",
    "Sounds/WarpJump.wav", "Sounds/Winner.wav",   "Sounds/Spree.wav",     "Sounds/ThrustOn.wav",
    "Sounds/ThrustLoop.wav", "Sounds/ThrustOff.wav", "Sounds/Collision.wav", "Junk/Junk00.wav",
    "Junk/Junk01.wav",     "Junk/Junk02.wav",     "Junk/Junk03.wav",      "Junk/Junk04.wav",
    "Junk/Junk05.wav",     "Junk/Junk06.wav",     "Junk/Junk07.wav",      "Junk/Junk08.wav",
    "Junk/Junk09.wav",     "Junk/Junk10.wav"};

// A window whose program folder holds a wave for every fixed number, with the
// sound device started and the table loaded.
struct SoundWindow : TestWindow {
  explicit SoundWindow(bool load = true) : TestWindow(false, 1024, 768) {
    // Every fixed number gets a 100 ms wave, which the restart test relies on for its timing.
    for (const char* f : kFixedFiles) folder.Write(f, WaveBytes(100));
    g.settings.themes.themeNames = {"Default"};
    g.settings.themes.themeFolders = {""};
    g.settings.themes.themeLast = 0;
    // These are set directly rather than through ComputePlayArea; they equal what the 1024 x 768
    // play-area case expects, and fix the pans the play tests check.
    g.area.panPerPixel = 16;  // a 1024-pixel-wide window
    g.area.playCentreX = 512;
    if (load) Load();
  }
  // Names are resolved before the device starts and the table loads; tests that pass `false`
  // change files or settings first and then call this.
  void Load() {
    ResolveSoundNames(g);
    StartSound(g);
    LoadSounds(g);
  }
  // The recorded actions of one kind, as "number:volume:pan:loop" (plays) or "number" (others).
  std::vector<std::string> Actions(const std::string& action) const {
    // Reads every record the headless platform kept, in order; a record of another action is
    // skipped.
    std::vector<std::string> out;
    for (const SoundRecord& r : platform->sounds) {
      if (r.action != action) continue;
      out.push_back(action == "play" ? std::to_string(r.number) + ":" + std::to_string(r.volume) + ":" +
                                           std::to_string(r.pan) + (r.loop ? ":loop" : "")
                                     : std::to_string(r.number));
    }
    return out;
  }
  // Gives the path of the first load of that number, or "" when the number was never loaded.
  std::string LoadedPath(int number) const {
    for (const SoundRecord& r : platform->sounds)
      if (r.action == "load" && r.number == number) return r.path;
    return "";
  }
};

TEST(SoundTable, FixedNumbersComeFromTheirFilesAndThemes) {
  SoundWindow t(false);
  // A theme replacing the bonus, a junk break and (ignored) the thrust start.
  t.folder.Write("Alt/Sounds/Bonus.wav", WaveBytes(50));
  t.folder.Write("Alt/Junk/Junk03.wav", WaveBytes(50));
  t.folder.Write("Alt/Sounds/ThrustOn.wav", WaveBytes(50));
  t.g.settings.themes.themeNames = {"Default", "Alt"};
  t.g.settings.themes.themeFolders = {"", "Alt"};
  t.g.settings.themes.themeLast = 1;
  t.g.settings.themes.themeIndex = 1;
  t.Load();

  // With no definition naming a file, the table ends at the last fixed number.
  EXPECT_EQ(t.g.players.sounds.lastSound, kFixedSounds - 1);
  for (int n = 0; n < kFixedSounds; ++n) {
    // Index 3 is Bonus.wav and 18 is Junk03.wav; the theme's ThrustOn.wav (index 11) is written
    // too, but the default path is still expected for it.
    std::string themed = n == 3 || n == 18 ? "Alt/" : "";
    EXPECT_EQ(t.LoadedPath(n), t.folder / (themed + kFixedFiles[n])) << n;
    EXPECT_TRUE(t.g.players.sounds.table[n].loaded) << n;
  }
}

TEST(SoundTable, MissingOrBrokenFilesStaySilentAndOthersKeepTheirNumbers) {
  // Keeps the 44-byte header and only 16 of the 4410 sample bytes its size fields promise.
  std::string truncated = WaveBytes(100).substr(0, 60);
  struct Case {
    const char* file;
    std::string bytes;  // "" = the file is removed
  } cases[] = {
      {"Sounds/Winner.wav", ""},
      {"Sounds/Item.wav", "this is not a wave file"},
      {"Sounds/Bonus.wav", truncated},
      {"Junk/Junk07.wav", WaveBytes(100, 3)},  // floating-point samples
      {"Sounds/Collision.wav", ""},
  };
  for (const Case& c : cases) {
    // A fresh window for each case, so only one file is broken at a time.
    SoundWindow t(false);
    if (c.bytes.empty())
      std::filesystem::remove(t.folder / c.file);
    else
      t.folder.Write(c.file, c.bytes);
    t.Load();
    // The table index of the broken file; every other number must still load under its own number.
    int broken = static_cast<int>(std::find_if(std::begin(kFixedFiles), std::end(kFixedFiles),
                                               [&](const char* f) { return c.file == std::string(f); }) -
                                  std::begin(kFixedFiles));
    for (int n = 0; n < kFixedSounds; ++n) {
      // Every number is played, the broken one included; the play count below shows that the
      // broken one recorded nothing.
      PlaySound(t.g, n, 512);
      EXPECT_EQ(t.g.players.sounds.table[n].loaded != 0, n != broken) << c.file << " number " << n;
    }
    EXPECT_EQ(t.Actions("play").size(), kFixedSounds - 1u) << c.file;
  }
}

// Enemy kinds number their sounds after the shot types and before the explosion shapes.
TEST(SoundTable, EnemySoundsComeBetweenShotsAndExplosions) {
  SoundWindow t(false);
  t.folder.Write("Sounds/Zap.wav", WaveBytes(40));
  t.folder.Write("Sounds/Hum.wav", WaveBytes(40));
  Weapons& w = t.g.players.weapons;
  w.lastWeaponType = 0;
  w.shotTypes[0].hitSoundFile = "Sounds\\Zap.wav";
  EnemyShip* types = t.g.world.enemies.enemyTypes;
  types[3].soundFile = "Sounds\\Hum.wav";
  types[4].soundFile = "Sounds\\Gone.wav";  // missing: silent
  t.g.world.explosions.explosionShapes[0].soundFile = "Sounds\\Zap.wav";
  t.Load();
  // The fixed table holds 26 entries, so the shot's hit sound takes 26, enemy type 3 takes 27, and
  // the explosion 28. The missing Gone.wav takes no number, and Zap.wav still gets a second number
  // for the explosion.
  EXPECT_EQ(w.shotTypes[0].hitSound, 26);
  EXPECT_EQ(types[3].sound, 27);
  EXPECT_EQ(types[4].sound, -1);
  EXPECT_EQ(types[0].sound, -1);
  EXPECT_EQ(t.g.world.explosions.explosionShapes[0].sound, 28);
}

TEST(SoundTable, DefinitionsTakeTheNextNumbersAndShareFilesByName) {
  SoundWindow t(false);
  t.folder.Write("Sounds/Zap.wav", WaveBytes(40));
  t.folder.Write("Sounds/Hit.wav", WaveBytes(40));
  t.folder.Write("Sounds/Broken.wav", "RIFF....WAVEjunk");
  Weapons& w = t.g.players.weapons;
  w.lastWeaponType = 2;
  w.weaponTypes[0].fireSoundFile = "Sounds\\Zap.wav";
  w.weaponTypes[1].emptySoundFile = "Sounds\\Gone.wav";  // missing: skipped
  w.weaponTypes[1].fireSoundFile = "sounds\\ZAP.WAV";     // the same file: shares its data
  w.weaponTypes[2].emptySoundFile = "Sounds\\Broken.wav";
  w.shotTypes[0].hitSoundFile = "Sounds\\Hit.wav";
  w.shotTypes[2].hitSoundFile = "Sounds\\Zap.wav";
  ExplosionShape* shapes = t.g.world.explosions.explosionShapes;
  shapes[0].soundFile = "Sounds\\Hit.wav";
  shapes[50].soundFile = "Sounds\\Boom.wav";  // missing
  t.Load();

  // Weapon types hand out numbers before shot types, and shot types before explosion shapes. A
  // missing file takes no number; Broken.wav takes 28 but is left at -1. "sounds\\ZAP.WAV" matches
  // "Sounds\\Zap.wav" despite the different case.
  EXPECT_EQ(w.weaponTypes[0].emptySound, -1);
  EXPECT_EQ(w.weaponTypes[0].fireSound, 26);
  EXPECT_EQ(w.weaponTypes[1].emptySound, -1);
  EXPECT_EQ(w.weaponTypes[1].fireSound, 27);
  EXPECT_EQ(w.weaponTypes[2].emptySound, -1);  // numbered 28, but it would not load
  EXPECT_EQ(w.shotTypes[0].hitSound, 29);
  EXPECT_EQ(w.shotTypes[1].hitSound, -1);
  EXPECT_EQ(w.shotTypes[2].hitSound, 30);
  EXPECT_EQ(shapes[0].sound, 31);
  EXPECT_EQ(shapes[50].sound, -1);
  EXPECT_EQ(t.g.players.sounds.lastSound, 31);
  // Zap.wav and Hit.wav are read once each; 27 and 30 play Zap's data, 31 Hit's.
  EXPECT_EQ(t.Actions("load").size(), kFixedSounds + 3u);
  EXPECT_EQ(t.Actions("share"), (std::vector<std::string>{"27", "30", "31"}));
  for (int n : {26, 27, 28, 29, 30, 31}) PlaySound(t.g, n, 512);
  // Number 28 never loaded, so it records no play; at x = 512 the pan is 192 and the volume
  // setting is 0.
  EXPECT_EQ(t.Actions("play"),
            (std::vector<std::string>{"26:0:192", "27:0:192", "29:0:192", "30:0:192", "31:0:192"}));
}

TEST(PlaySound, PanFollowsXAndVolumeFollowsTheSetting) {
  SoundWindow t;
  struct Case {
    float x;
    int32_t volume;
    std::string expected;  // number:volume:pan
  } cases[] = {
      {0, 0, "4:0:-8000"},          // left edge
      {512, 0, "4:0:192"},          // the middle, off by the whole-number pan factor
      {1000, -2500, "4:-2500:8000"},
      {1000.6f, 0, "4:0:10000"},    // rounded to 1001: past +8000 jumps to full right
      {1024, 0, "4:0:10000"},
      {-300, 0, "4:0:-8000"},       // left of the edge stays at -8000
      {2.5f, 0, "4:0:-7968"},       // x rounds half to even
      {100, -10000, "4:-10000:-6400"},
      {100, -20000, "4:-10000:-6400"},  // a volume below silent counts as silent
      {100, 300, "4:0:-6400"},
  };
  for (const Case& c : cases) {
    t.platform->sounds.clear();
    t.g.settings.ini.soundVolume = c.volume;
    PlaySound(t.g, 4, c.x);
    EXPECT_EQ(t.Actions("play"), std::vector<std::string>{c.expected}) << c.x << " " << c.volume;
  }
}

TEST(PlaySound, MutedNoneAndUnknownNumbersPlayNothing) {
  SoundWindow t;
  struct Case {
    int16_t soundOn;
    int number;
  } cases[] = {{0, 4}, {-1, -1}, {-1, kFixedSounds}, {-1, 5000}, {-1, -7}};
  for (const Case& c : cases) {
    t.g.settings.style.soundOn = c.soundOn;
    PlaySound(t.g, c.number, 512);
  }
  EXPECT_TRUE(t.Actions("play").empty());
}

TEST(PlaySound, SameNumberRestartsInsteadOfOverlapping) {
  SoundWindow t;  // every wave is 100 ms long
  PlaySound(t.g, 4, 512);
  // The first play would end at 100 ms; the replay at 80 ms runs to 180 ms. So the sound still
  // playing at 170 ms and stopped by 190 ms shows a restart, not an overlap.
  t.platform->Sleep(80);
  PlaySound(t.g, 4, 512);  // the second pickup restarts the first
  t.platform->Sleep(90);
  EXPECT_TRUE(t.platform->IsSoundPlaying(4));  // 170 ms after the first start
  t.platform->Sleep(20);
  EXPECT_FALSE(t.platform->IsSoundPlaying(4));
  EXPECT_EQ(t.Actions("play"), (std::vector<std::string>{"4:0:192", "4:0:192"}));
}

TEST(ThrustLoop, LoopsOnceAndStopsWhenTheLastShipLetsGo) {
  SoundWindow t;
  Player* p = t.g.players.players;
  // -1 is the true value of these flags. Number 12 is ThrustLoop.wav, played looping at pan 0.
  p[0].thrusting = p[1].thrusting = -1;
  SetThrustLoop(t.g, true);
  SetThrustLoop(t.g, true);  // already looping: nothing new
  p[0].thrusting = 0;
  SetThrustLoop(t.g, false);  // ship 2 still thrusts
  EXPECT_EQ(t.Actions("play"), std::vector<std::string>{"12:0:0:loop"});
  EXPECT_TRUE(t.Actions("stop").empty());
  EXPECT_TRUE(t.g.players.sounds.thrustLoopOn);

  p[1].thrusting = 0;
  SetThrustLoop(t.g, false);
  EXPECT_EQ(t.Actions("stop"), std::vector<std::string>{"12"});
  EXPECT_FALSE(t.g.players.sounds.thrustLoopOn);
  // Once stopped, the loop can start again, giving a second play record.
  SetThrustLoop(t.g, true);
  EXPECT_EQ(t.Actions("play").size(), 2u);

  // A reload stops every buffer, so the loop is free to start again.
  LoadSounds(t.g);
  EXPECT_FALSE(t.g.players.sounds.thrustLoopOn);
}

TEST(StartSound, NoDeviceSaysSoOnceAndKeepsTheGameSilent) {
  SoundWindow t(false);
  // With no device, loading shows one message box, switches the sound setting off and reads no
  // waves.
  t.platform->audioAvailable = false;
  t.Load();
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  EXPECT_EQ(t.platform->messageBoxes[0],
            "zarvo|No sound device could be opened (this test has none).\nThe game goes on without sound.\n"
            "Check to see that your sound card is properly installed.");
  EXPECT_FALSE(t.g.settings.style.soundOn);
  EXPECT_TRUE(t.Actions("load").empty());

  // Even with the setting switched back on, neither play nor loop records anything, and the later
  // reload neither repeats the message nor turns sound back on.
  t.g.settings.style.soundOn = -1;  // a GameStyle read later switches sound on again
  PlaySound(t.g, 4, 512);
  SetThrustLoop(t.g, true);
  t.platform->audioAvailable = true;
  t.Load();  // an asset reload: no second message, still silent
  PlaySound(t.g, 4, 512);
  EXPECT_EQ(t.platform->messageBoxes.size(), 1u);
  EXPECT_FALSE(t.g.settings.style.soundOn);
  EXPECT_TRUE(t.platform->sounds.empty());
}

TEST(SoundTable, EveryShippedSoundLoadsAtStartUp) {
  TestWindow t;
  // "notest" sets the skip-start-up-test switch, as the command-line test shows.
  t.g.options.commandLine = "notest";
  Form_Load(t.g);
  InitOnFirstResize(t.g);
  const Sounds& s = t.g.players.sounds;
  int named = 0;
  for (const ExplosionShape& e : t.g.world.explosions.explosionShapes) {
    if (e.soundFile.empty()) continue;
    ++named;
    EXPECT_GE(e.sound, kFixedSounds) << e.soundFile;
  }
  // Each explosion shape that names a file adds at least one number after the fixed ones; every
  // number up to lastSound must have loaded.
  EXPECT_GE(s.lastSound, kFixedSounds - 1 + named);
  for (int n = 0; n <= s.lastSound; ++n) EXPECT_TRUE(s.table[n].loaded) << n << " " << s.table[n].name;
}

TEST(ThrustSounds, StartLoopAndStopAlongAHeldThrustKey) {
  TestWindow t;
  std::string error;
  // Fails with the parse error text when the script does not read.
  ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n60 hold PERIOD 60\n", error)) << error;
  t.g.options.commandLine = "notest";
  t.g.options.frames = 160;
  RunGameProgram(t.g);

  std::vector<const SoundRecord*> thrust;
  bool splash = false;
  for (const SoundRecord& r : t.platform->sounds) {
    // Number 6 is Splash.wav, played on the title screen.
    if (r.action == "play" && r.number == 6) splash = true;
    // Collects every non-load record in the thrust range, in the order they were recorded.
    if (r.action != "load" && r.number >= kThrustOnSound && r.number <= kThrustOffSound) thrust.push_back(&r);
  }
  EXPECT_TRUE(splash);  // the title screen
  ASSERT_EQ(thrust.size(), 4u);
  auto is = [](const SoundRecord* r, const char* action, int number, bool loop) {
    return r->action == action && r->number == number && r->loop == loop;
  };
  EXPECT_TRUE(is(thrust[0], "play", kThrustOnSound, false));
  EXPECT_TRUE(is(thrust[1], "play", kThrustLoopSound, true));
  EXPECT_TRUE(is(thrust[2], "stop", kThrustLoopSound, false));
  EXPECT_TRUE(is(thrust[3], "play", kThrustOffSound, false));
  const int64_t loopAfter = thrust[1]->time - thrust[0]->time, heldFor = thrust[3]->time - thrust[0]->time;
  // The loop must start 430 to 450 ms after the thrust-on sound.
  EXPECT_GT(loopAfter, 430);
  EXPECT_LE(loopAfter, 450);
  // Thrust-off must come within 32 ms of 60 * 16 = 960 ms after thrust-on.
  EXPECT_NEAR(heldFor, 60 * 16, 32);
}

// Runs the synthesiser; returns its exit status and (optionally) what it printed.
int RunSynth(const std::string& args, std::string* output = nullptr) {
  ScratchFolder out;
  // Runs the synthesiser binary through the shell, with its standard output redirected into a file
  // in a scratch folder.
  int status = std::system((std::string(ZARVO_SOUNDSYNTH) + " " + args + " >" + (out / "out.txt")).c_str());
  if (output) *output = out.Read("out.txt");
  // A run ended by a signal rather than an exit reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> WaveFilesUnder(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.path().extension() == ".wav") files.push_back(std::filesystem::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SoundSynth, SameBytesEveryRunAndTheShippedFilesAreCurrent) {
  ScratchFolder a, b;
  ASSERT_EQ(RunSynth(a.path.string()), 0);
  ASSERT_EQ(RunSynth(b.path.string()), 0);
  std::vector<std::string> files = WaveFilesUnder(a.path);
  ASSERT_EQ(files, WaveFilesUnder(b.path));
  EXPECT_GE(files.size(), 44u);
  for (const std::string& f : files) {
    std::string first = a.Read(f);
    EXPECT_EQ(first, b.Read(f)) << f;
    // The committed copy: the same header and samples within rounding of another libm.
    std::ifstream in(std::string(ZARVO_SOURCE_DATA) + "/" + f, std::ios::binary);
    std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(shipped.size(), first.size()) << f << ": regenerate with zarvo_soundsynth data";
    // The 44 header bytes must match exactly; only the samples may differ.
    EXPECT_EQ(shipped.substr(0, 44), first.substr(0, 44)) << f;
    int worst = 0;
    // Each pair of bytes is read as a little-endian signed 16-bit sample. The largest gap between
    // the fresh and committed copies must be 2 or less.
    for (size_t i = 44; i + 1 < first.size(); i += 2) {
      auto sample = [](const std::string& s, size_t at) {
        return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
      };
      worst = std::max(worst, std::abs(sample(first, i) - sample(shipped, i)));
    }
    EXPECT_LE(worst, 2) << f << ": regenerate with zarvo_soundsynth data";
  }
}

TEST(SoundSynth, CheckFindsEveryWaveTheDataNames) {
  std::string output;
  EXPECT_EQ(RunSynth(std::string("--check ") + ZARVO_SOURCE_DATA, &output), 0) << output;

  // A theme's weapon naming a sound nobody made, and a fixed sound not generated yet.
  ScratchFolder data;
  ASSERT_EQ(RunSynth(data.path.string()), 0);
  std::filesystem::remove(data / "Junk/Junk04.wav");
  // The theme's weapon names Zapper.WAV, which has no recipe, together with a second file; --check
  // must then exit with 1.
  data.Write("Neon/Weapons/Zapper.txt", "Zapper,3,\"Sounds\\Zapper.WAV\", Sounds\\FireBlaster.wav\n");
  EXPECT_EQ(RunSynth("--check " + data.path.string(), &output), 1);
  // Missing outputs are listed first, then names with no recipe, both written with backslashes.
  EXPECT_EQ(output, "not generated: Junk\\Junk04.wav\nno recipe: Sounds\\Zapper.WAV\n");
}

}  // namespace

TEST(HeadlessSounds, ALongRunKeepsTheRecentEventsAndACount) {
  TestWindow t;
  t.platform->LoadSound(1, t.folder / "Sounds/Bonus.wav");
  // Three times as many plays as the platform keeps events.
  const int64_t plays = 3 * HeadlessPlatform::kKeptSoundEvents;
  for (int64_t i = 0; i < plays; ++i) {
    t.platform->clock = i;
    t.platform->PlaySound(1, 0, 0, false);
  }
  // The count also takes in the load, hence plays + 1.
  EXPECT_EQ(t.platform->soundEventCount, plays + 1);
  // The kept records stay between one and two times the limit, and the newest play is among them.
  EXPECT_LE(t.platform->sounds.size(), 2 * HeadlessPlatform::kKeptSoundEvents);
  EXPECT_GE(t.platform->sounds.size(), HeadlessPlatform::kKeptSoundEvents);
  EXPECT_EQ(t.platform->sounds.back().time, plays - 1);
}
