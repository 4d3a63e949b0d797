// Sound effects: starting the device, the numbered sound table, playing with
// volume and pan, and the looping thrust sound.
#include <algorithm>
#include <cctype>
#include <map>

#include "common/paths.h"
#include "common/rounding.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

// Thrust and collision always come from the program folder.
const char* const kProgramFolderSounds[] = {
    "\\Sounds\\ThrustOn.wav", "\\Sounds\\ThrustLoop.wav", "\\Sounds\\ThrustOff.wav", "\\Sounds\\Collision.wav"};

std::string Lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Puts a name into slot `number`; path stays empty when the file is missing.
void SetSlot(GameWindow& g, int number, const std::string& name, const std::string& path) {
  SoundSlot& slot = g.players.sounds.table[number];
  slot = SoundSlot{};
  slot.name = name;
  if (!name.empty() && FileExists(path)) slot.path = path;
}

// The next number for a definition's sound; -1 when the name is empty, the
// file is missing (after the theme lookup) or the table is full.
int16_t AddDefinitionSound(GameWindow& g, const std::string& name) {
  Sounds& s = g.players.sounds;
  if (name.empty() || s.lastSound + 1 >= kMaxSounds) return -1;
  std::string path = ThemedPath(g, name, true);
  if (!FileExists(path)) return -1;
  ++s.lastSound;
  SetSlot(g, s.lastSound, name, path);
  return s.lastSound;
}

// A definition keeps its number only when the data could be loaded.
template <typename T>
void KeepIfLoaded(const GameWindow& g, T& number) {
  if (number < 0 || !g.players.sounds.table[number].loaded) number = -1;
}

// Weapon types (empty, then fire) and shot types (hit), in index order.
void NumberWeaponSounds(GameWindow& g) {
  Weapons& w = g.players.weapons;
  const int last = std::min<int>(w.lastWeaponType, kMaxWeaponTypes - 1);
  for (int i = 0; i <= last; ++i) {
    WeaponType& t = w.weaponTypes[i];
    t.emptySound = AddDefinitionSound(g, t.emptySoundFile);
    t.fireSound = AddDefinitionSound(g, t.fireSoundFile);
  }
  for (int i = 0; i <= last; ++i) w.shotTypes[i].hitSound = AddDefinitionSound(g, w.shotTypes[i].hitSoundFile);
}

void KeepLoadedWeaponSounds(GameWindow& g) {
  Weapons& w = g.players.weapons;
  for (WeaponType& t : w.weaponTypes) {
    KeepIfLoaded(g, t.emptySound);
    KeepIfLoaded(g, t.fireSound);
  }
  for (ShotType& t : w.shotTypes) KeepIfLoaded(g, t.hitSound);
}

void NumberEnemySounds(GameWindow& g) {
  for (EnemyShip& t : g.world.enemies.enemyTypes) t.sound = AddDefinitionSound(g, t.soundFile);
}

void KeepLoadedEnemySounds(GameWindow& g) {
  for (EnemyShip& t : g.world.enemies.enemyTypes) KeepIfLoaded(g, t.sound);
}

void NumberExplosionSounds(GameWindow& g) {
  for (ExplosionShape& e : g.world.explosions.explosionShapes) e.sound = AddDefinitionSound(g, e.soundFile);
}

void KeepLoadedExplosionSounds(GameWindow& g) {
  for (ExplosionShape& e : g.world.explosions.explosionShapes) KeepIfLoaded(g, e.sound);
}

// Loads every numbered file once; numbers naming a file already loaded share its data.
void LoadTable(GameWindow& g) {
  Sounds& s = g.players.sounds;
  std::map<std::string, int> firstOf;  // lower-cased path -> number holding the data
  for (int n = 0; n <= s.lastSound; ++n) {
    SoundSlot& slot = s.table[n];
    if (slot.path.empty()) continue;
    std::string key = Lowered(slot.path);
    auto it = firstOf.find(key);
    if (it != firstOf.end()) {
      slot.sharedFrom = static_cast<int16_t>(it->second);
      slot.loaded = s.table[it->second].loaded && g.platform->ShareSound(n, it->second) ? -1 : 0;
      continue;
    }
    firstOf[key] = n;
    slot.loaded = g.platform->LoadSound(n, slot.path) ? -1 : 0;
  }
}

bool CanPlay(const GameWindow& g, int number) {
  const Sounds& s = g.players.sounds;
  return g.settings.style.soundOn && s.deviceOpen && number >= 0 && number <= s.lastSound &&
         s.table[number].loaded;
}

int Volume(const GameWindow& g) { return std::clamp(g.settings.ini.soundVolume, -10000, 0); }

// pan = panPerPixel * x - 8000, from -8000 at the left edge; past +8000 it jumps to full right.
int32_t PanFor(const GameWindow& g, float x) {
  int64_t pan = static_cast<int64_t>(g.area.panPerPixel) * RoundHalfEven(x) - 8000;
  if (pan > 8000) return 10000;
  if (pan < -8000) return -8000;
  return static_cast<int32_t>(pan);
}

}  // namespace

void StartSound(GameWindow& g) {
  Sounds& s = g.players.sounds;
  if (s.deviceFailed) {
    g.settings.style.soundOn = 0;
    return;
  }
  if (s.deviceOpen) return;
  std::string error;
  if (!g.platform->OpenAudio(error)) {
    s.deviceFailed = -1;
    g.settings.style.soundOn = 0;
    // The platform says in words what failed; the box is shown once per run,
    // as a failed device is not tried again.
    if (error.empty()) error = "No sound device could be opened";
    ShowMessageBox(g, error + ".\nThe game goes on without sound."
                              "\nCheck to see that your sound card is properly installed.",
                   "zarvo", BoxButtons::Ok, BoxIcon::Exclamation);
    return;
  }
  s.deviceOpen = -1;
}

void LoadSounds(GameWindow& g) {
  Sounds& s = g.players.sounds;
  // Buffers live until the next load; unloading stops whatever plays, the loop too.
  if (s.deviceOpen) g.platform->UnloadSounds();
  s.thrustLoopOn = 0;
  for (SoundSlot& slot : s.table) slot = SoundSlot{};

  for (int n = 0; n < kNamedSounds; ++n) {
    const std::string& name = g.settings.soundNames[n];
    SetSlot(g, n, name, ResolvePath(g.programFolder, name));
  }
  for (int i = 0; i < 4; ++i)
    SetSlot(g, kThrustOnSound + i, kProgramFolderSounds[i], ResolvePath(g.programFolder, kProgramFolderSounds[i]));
  for (int j = 0; j < kJunkSounds; ++j) {
    std::string name = std::string("\\Junk\\Junk") + (j < 10 ? "0" : "") + std::to_string(j) + ".wav";
    SetSlot(g, kFirstJunkSound + j, name, ThemedPath(g, name, true));
  }
  s.lastSound = kFixedSounds - 1;

  // Definition sounds take the next numbers, table by table.
  NumberWeaponSounds(g);
  NumberEnemySounds(g);
  NumberExplosionSounds(g);
  if (s.deviceOpen) LoadTable(g);
  KeepLoadedWeaponSounds(g);
  KeepLoadedEnemySounds(g);
  KeepLoadedExplosionSounds(g);
}

void PlaySound(GameWindow& g, int number, float x) {
  if (!CanPlay(g, number)) return;
  // The platform stops a number that is still playing before it starts it again.
  g.platform->PlaySound(number, Volume(g), PanFor(g, x), false);
}

void SetThrustLoop(GameWindow& g, bool on) {
  Sounds& s = g.players.sounds;
  if (on) {
    if (s.thrustLoopOn) return;
    // A loop that still plays just goes on; it sounds from the middle.
    if (CanPlay(g, kThrustLoopSound) && !g.platform->IsSoundPlaying(kThrustLoopSound))
      g.platform->PlaySound(kThrustLoopSound, Volume(g), 0, true);
    s.thrustLoopOn = -1;
    return;
  }
  for (const Player& p : g.players.players)
    if (p.thrusting) return;  // another ship still thrusts
  if (s.deviceOpen) g.platform->StopSound(kThrustLoopSound);
  s.thrustLoopOn = 0;
}
