// Race mode: track files and their errors, the start grid, checkpoints, laps
// and places, fences, the end of a race, and a whole race driven by a script.
#include <cmath>
#include <filesystem>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "tests/game/test_window.h"

namespace {

const char* const kRallyIni =
    "Default.Controls\r\nRally.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n";

// A small track: two vertical checkpoints, a one-point fence and a three-point one, two path nodes.
const char* const kTrack =
    "2\r\n0.5,0,0.5,1\r\n0.25,0,0.25,1\r\nfences\r\n1\r\n0\r\n0.1,0.1\r\n2\r\n0.2,0.2,0.3,0.3,0.4,0.2\r\n"
    "laps\r\n3\r\n0\r\nMy Track\r\nTrue\r\npath\r\n1\r\n0,0,0,1,0.5,0.5\r\n0,0,1,0,0.2,0.2\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A window with no data files: the play area of a 1024x768 screen only.
struct TrackWindow : TestWindow {
  explicit TrackWindow(int width = 1024, int height = 768) : TestWindow(false, width, height) { ComputePlayArea(g); }
};

// The whole game loaded with the Rally GameStyle, and a race on a hand-made
// track: checkpoint 0 at x 500 and checkpoint 1 at x 700, both from y 300 to 500.
struct RaceWindow : TestWindow {
  RaceWindow() {
    folder.Write("zarvo.ini", kRallyIni);
    g.options.commandLine = "notest";
    Form_Load(g);
    InitOnFirstResize(g);
    RaceState& r = g.race;
    r.checkpoints[0] = {500, 300, 500, 500};
    r.checkpoints[1] = {700, 300, 700, 500};
    r.checkpoints[2] = {};
    r.checkpointCount = 2;
    r.lastFence = 0;
    r.fences[0].lastPoint = 1;
    r.fences[0].points[0] = {400, 600};
    r.fences[0].points[1] = {800, 600};
    r.lastNode = 0;
    r.lapsToRace = 2;
    r.finishers = 0;
    CheckRaceOver(g, true);
    g.shell.gameRunning = -1;
    g.area.frameScale = 16;
    for (int p = 0; p < 4; ++p) {
      Player& s = g.players.players[p];
      s.joined = s.alive = -1;
      s.lives = 3;
      s.lapsDone = 0, s.nextCheckpoint = 0, s.finishPlace = -1;
    }
  }
  Player& Move(int p, float x0, float y0, float x1, float y1) {
    Player& s = g.players.players[p];
    s.prevX = x0, s.prevY = y0, s.x = x1, s.y = y1;
    s.wrapped = 0;
    return s;
  }
  bool Shows(const std::string& text) const {
    for (const TextObject& t : g.gfx.textObjects)
      if (t.inUse && t.text == text) return true;
    return false;
  }
};

TEST(RaceTracks, CoordinatesAreFractionsOfThePlayArea) {
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
    TrackWindow t(w, h);
    t.folder.Write("Rally/T.Track", kTrack);
    ReadTrack(t.g, "T.Track", 0);
    const PlayArea& a = t.g.area;
    const Track& k = t.g.race.tracks[0];
    ASSERT_EQ(k.checkpointCount, 2);
    EXPECT_FLOAT_EQ(k.checkpoints[0].x1, a.playLeft + a.playWidth / 2);
    EXPECT_FLOAT_EQ(k.checkpoints[0].x2, a.playLeft + a.playWidth / 2);
    EXPECT_FLOAT_EQ(k.checkpoints[0].y1, a.playTop);
    EXPECT_FLOAT_EQ(k.checkpoints[0].y2, a.playTop + a.playHeight);
    EXPECT_EQ(k.lastFence, 1);
    EXPECT_EQ(k.fences[0].lastPoint, 0);  // a single point: never crossed
    EXPECT_EQ(k.fences[1].lastPoint, 2);
    EXPECT_EQ(k.laps, 3);
    EXPECT_EQ(k.trackName, "My Track");
    EXPECT_TRUE(k.trackWraps);
    ASSERT_EQ(k.lastNode, 1);
    EXPECT_FLOAT_EQ(k.pathNodes[0].midY, a.playTop + a.playHeight / 2);
    EXPECT_FLOAT_EQ(k.pathNodes[1].tx, a.playLeft + 0.2f * a.playWidth);
  }
}

TEST(RaceTracks, NoFencesAndTheWrapFlag) {
  TrackWindow t;
  std::string text = Replace(kTrack, "1\r\n0\r\n0.1,0.1\r\n2\r\n0.2,0.2,0.3,0.3,0.4,0.2\r\n", "-1\r\n");
  t.folder.Write("Rally/T.Track", Replace(text, "True", "false"));
  ReadTrack(t.g, "T.Track", 0);
  EXPECT_EQ(t.g.race.tracks[0].lastFence, -1);
  EXPECT_TRUE(t.g.race.tracks[0].fences.empty());
  EXPECT_FALSE(t.g.race.tracks[0].trackWraps);
  ReadTrack(t.g, "", 1);  // an empty name does nothing
  EXPECT_EQ(t.g.race.tracks.size(), 1u);
}

TEST(RaceTracks, BadFilesNameTheFileAndTheField) {
  struct Case {
    std::string text;
    int error;
    std::string words;
  } cases[] = {
      {std::string(kTrack).substr(0, std::string(kTrack).find("laps")), kErrorPastEndOfFile, ""},
      {Replace(kTrack, "0.25,0,", "0.25,abc,"), kErrorTypeMismatch, ""},
      {Replace(kTrack, "2\r\n0.5", "100\r\n0.5"), kErrorOverflow, "checkpoint count"},
      {Replace(kTrack, "2\r\n0.5", "-1\r\n0.5"), kErrorOverflow, "checkpoint count"},
      {Replace(kTrack, "2\r\n0.5", "0\r\n0.5"), kErrorOverflow, "checkpoint count"},
      {Replace(kTrack, "fences\r\n1\r\n", "fences\r\n100\r\n"), kErrorOverflow, "last fence index"},
      {Replace(kTrack, "\r\n2\r\n0.2,", "\r\n101\r\n0.2,"), kErrorOverflow, "last point index k of fence 1"},
      {Replace(kTrack, "path\r\n1\r\n", "path\r\n100\r\n"), kErrorOverflow, "last path node"},
      {Replace(kTrack, "path\r\n1\r\n", "path\r\n-1\r\n"), kErrorOverflow, "last path node"},
  };
  for (const Case& c : cases) {
    TrackWindow t;
    t.folder.Write("Rally/Bad.Track", c.text);
    try {
      ReadTrack(t.g, "Bad.Track", 0);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.number, c.error) << what;
      EXPECT_NE(what.find("Bad.Track, field "), std::string::npos) << what;
      EXPECT_NE(what.find(c.words), std::string::npos) << what;
    }
  }
}

TEST(RaceTracks, The256thTrackIsIgnoredAndNoTrackTurnsRaceModeOff) {
  TrackWindow t;
  t.g.settings.style.raceMode = -1;
  ListTracks(t.g);
  EXPECT_EQ(t.g.race.lastTrack, -1);
  EXPECT_FALSE(t.g.settings.style.raceMode);
  char name[32];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(name, sizeof name, "Rally/T%03d.Track", i);
    t.folder.Write(name, Replace(kTrack, "My Track", "Track " + std::to_string(i)));
  }
  t.g.settings.style.raceMode = -1;
  ListTracks(t.g);
  EXPECT_EQ(t.g.race.lastTrack, 254);
  EXPECT_EQ(t.g.race.tracks.size(), 255u);
  EXPECT_EQ(t.g.race.tracks[254].trackName, "Track 254");
  EXPECT_TRUE(t.g.settings.style.raceMode);
}

// One unreadable or unraceable track no longer ends the program, even under a
// standard GameStyle: it is left out, named in one message, and the others are
// kept. Race mode is off only when none is left.
TEST(RaceTracks, UnreadableOrDegenerateTracksAreLeftOutAndNamed) {
  TrackWindow t;
  t.folder.Write("Rally/A Good.Track", kTrack);
  t.folder.Write("Rally/B Empty.Track", "");
  t.folder.Write("Rally/C Dot.Track", Replace(Replace(kTrack, "0.5,0,0.5,1", "0.5,0.5,0.5,0.5"), "0.25,0,0.25,1",
                                              "0.5,0.5,0.5,0.5"));
  t.folder.Write("Rally/D Far.Track", Replace(kTrack, "0.25,0,0.25,1", "1000,0,1000,1"));
  t.folder.Write("Rally/E Dot Start.Track", Replace(kTrack, "0.5,0,0.5,1", "0.5,0.5,0.5,0.5"));
  t.g.settings.style.raceMode = 0;
  ListTracks(t.g);
  ASSERT_EQ(t.g.race.lastTrack, 0);
  EXPECT_EQ(t.g.race.tracks.size(), 1u);
  EXPECT_EQ(t.g.race.tracks[0].trackName, "My Track");
  ASSERT_EQ(t.platform->messageBoxes.size(), 1u);
  const std::string& box = t.platform->messageBoxes[0];
  for (const char* words : {"B Empty.Track, field 1", "C Dot.Track: the start line (checkpoint 0) has both ends",
                            "D Far.Track: checkpoint 1 lies far outside", "E Dot Start.Track: the start line"})
    EXPECT_NE(box.find(words), std::string::npos) << words << "\n" << box;
  EXPECT_EQ(box.find("A Good"), std::string::npos) << box;

  // With no raceable track left, race mode goes off.
  std::filesystem::remove(t.folder / "Rally/A Good.Track");
  t.platform->messageBoxes.clear();
  t.g.settings.style.raceMode = -1;
  ListTracks(t.g);
  EXPECT_EQ(t.g.race.lastTrack, -1);
  EXPECT_FALSE(t.g.settings.style.raceMode);
  ASSERT_EQ(t.platform->messageBoxes.size(), 2u);
  EXPECT_NE(t.platform->messageBoxes[1].find("No Rally Tracks were found"), std::string::npos);
}

// Race mode stays off while there is no track, whatever reads the GameStyle
// again (the menu switching back to the Rally GameStyle once made Space crash
// in the track choice); a track found by the next reload turns it back on.
TEST(RaceTracks, RaceModeStaysOffWhileThereIsNoTrack) {
  TestWindow t;
  for (const std::string& name : ListDirectorySorted(t.folder / "Rally", "*.Track"))
    std::filesystem::remove(t.folder / ("Rally/" + name));
  t.folder.Write("zarvo.ini", kRallyIni);
  t.g.options.commandLine = "notest";
  ASSERT_TRUE(Form_Load(t.g));
  InitOnFirstResize(t.g);
  ASSERT_EQ(t.g.settings.styleFiles[t.g.settings.styleIndex], "Rally.cfg");
  EXPECT_FALSE(t.g.settings.style.raceMode);
  ReadGameStyle(t.g);  // as the menu does when the Rally GameStyle is chosen again
  EXPECT_FALSE(t.g.settings.style.raceMode);
  t.folder.Write("Rally/T.Track", kTrack);
  ListTracks(t.g);
  EXPECT_TRUE(t.g.settings.style.raceMode);
  ReadGameStyle(t.g);
  EXPECT_TRUE(t.g.settings.style.raceMode);
}

TEST(RaceRules, StartGridSitsAlongTheStartLineFivePixelsBack) {
  RaceWindow w;
  MakeStartGrid(w.g);
  const RaceState& r = w.g.race;
  EXPECT_NEAR(r.startHeading, 3.1415927f / 2, 1e-6f);  // towards checkpoint 1
  const int expectY[4] = {460, 420, 380, 340};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.startGridX[i], 495) << i;
    EXPECT_EQ(r.startGridY[i], expectY[i]) << i;
  }
}

TEST(RaceRules, LapsAndTheFinish) {
  RaceWindow w;
  Player& s = w.g.players.players[0];
  auto cross = [&](float x) {
    w.Move(0, x - 5, 400, x + 5, 400);
    CheckRaceProgress(w.g);
  };
  cross(500);
  EXPECT_EQ(s.lapsDone, 1);
  EXPECT_TRUE(w.Shows("LAP 1"));
  cross(700);
  EXPECT_TRUE(w.Shows("CHECKPOINT"));
  EXPECT_EQ(s.nextCheckpoint, 0);
  cross(500);
  EXPECT_TRUE(w.Shows("LAP 2"));
  cross(700);
  EXPECT_TRUE(s.joined);
  w.g.race.raceClock = 1234;
  cross(500);
  EXPECT_EQ(s.finishPlace, 1);
  EXPECT_EQ(s.finishTime, 1234);
  EXPECT_TRUE(w.Shows("1ST PLACE!"));
  EXPECT_FALSE(s.joined);
  EXPECT_EQ(w.g.race.finishers, 1);
}

TEST(RaceRules, CrossingRulesForCheckpoints) {
  RaceWindow w;
  Player& s = w.g.players.players[0];
  s.nextCheckpoint = 1, s.lapsDone = 1;
  w.Move(0, 705, 400, 695, 400);  // backwards still counts
  CheckRaceProgress(w.g);
  EXPECT_EQ(s.nextCheckpoint, 0);
  w.Move(0, 495, 400, 505, 400).wrapped = -1;  // jumped this frame: not counted
  CheckRaceProgress(w.g);
  EXPECT_EQ(s.lapsDone, 1);
  w.Move(0, 495, 290, 505, 290);  // past the end of the line
  CheckRaceProgress(w.g);
  EXPECT_EQ(s.lapsDone, 1);
}

TEST(RaceRules, TwoFinishingInOneFrameTakePlacesInPlayerOrder) {
  RaceWindow w;
  for (int p : {2, 1}) {
    Player& s = w.g.players.players[p];
    s.lapsDone = 2, s.nextCheckpoint = 0;
    w.Move(p, 495, 350 + p, 505, 350 + p);
  }
  CheckRaceProgress(w.g);
  EXPECT_EQ(w.g.players.players[1].finishPlace, 1);
  EXPECT_EQ(w.g.players.players[2].finishPlace, 2);
  EXPECT_EQ(RacePlace(w.g, 2), 2);
  EXPECT_EQ(RacePlace(w.g, 0), 3);  // level with player 3 but nearer its checkpoint
  w.Move(3, 100, 400, 100, 400);
  w.Move(0, 450, 400, 450, 400);
  EXPECT_EQ(RacePlace(w.g, 3), 4);
}

TEST(RaceRules, FencesBounceAtThreeQuartersSpeedMirrored) {
  struct Case {
    float vx, vy, wantVx, wantVy;
  } cases[] = {{0, 0.4f, 0, -0.3f}, {0.24f, 0.32f, 0.18f, -0.24f}, {-0.24f, 0.32f, -0.18f, -0.24f}};
  for (const Case& c : cases) {
    RaceWindow w;
    Player& s = w.Move(0, 600, 595, 600, 605);
    s.vx = c.vx, s.vy = c.vy;
    CheckRaceProgress(w.g);
    EXPECT_NEAR(s.vx, c.wantVx, 1e-5f);
    EXPECT_NEAR(s.vy, c.wantVy, 1e-5f);
    EXPECT_NEAR(s.x, 600 + c.wantVx, 1e-4f);
    EXPECT_NEAR(s.y, 595 + c.wantVy, 1e-4f);
    EXPECT_EQ(s.prevY, s.y);
    EXPECT_TRUE(s.alive);  // a human player only bounces
  }
}

TEST(RaceRules, AComputerRacerPushingIntoAFenceIsTakenOffAndReturns) {
  RaceWindow w;
  Player& s = w.g.players.players[1];
  w.g.race.racers[1].isComputer = -1;
  s.nextCheckpoint = 0;
  for (int frame = 1; frame <= 6; ++frame) {
    w.Move(1, 600, 595, 600, 605).vy = 0.4f;
    CheckRaceProgress(w.g);
    EXPECT_EQ(w.g.race.racers[1].fenceFrames, frame);
    EXPECT_EQ(s.alive != 0, frame <= 5) << frame;
  }
  EXPECT_EQ(s.warpTimer, 500);
  CheckRaceProgress(w.g);  // a frame without the fence clears the count
  EXPECT_EQ(w.g.race.racers[1].fenceFrames, 0);
  w.g.area.frameScale = 100;
  for (int i = 0; i < 5; ++i) UpdateShips(w.g);
  ASSERT_TRUE(s.alive);
  EXPECT_FLOAT_EQ(s.x, 700);  // the last checkpoint before checkpoint 0
  EXPECT_FLOAT_EQ(s.y, 400);
}

TEST(RaceRules, TheRaceIsOverWhenNoUnfinishedPlayerIsLeft) {
  RaceWindow w;
  for (int p = 1; p < 4; ++p) {
    w.g.players.players[p].finishPlace = static_cast<int16_t>(p);
    RemovePlayer(w.g, p);
  }
  w.g.shell.gameOverCountdown = -1;
  CheckRaceOver(w.g, false);
  EXPECT_FALSE(w.g.race.raceOver);  // player 1 still races
  RemovePlayer(w.g, 0);
  CheckRaceOver(w.g, false);
  EXPECT_TRUE(w.g.race.raceOver);
  EXPECT_TRUE(w.Shows("PLAYER 2 WINS!"));
  EXPECT_EQ(w.g.shell.gameOverCountdown, 5000);
  for (const Player& s : w.g.players.players) EXPECT_EQ(s.lives, -2);

  // A race won by a computer racer names it as one.
  RaceWindow computer;
  for (int p = 0; p < 4; ++p) {
    computer.g.players.players[p].finishPlace = static_cast<int16_t>(p == 2 ? 1 : p + 2);
    computer.g.race.racers[p].isComputer = p == 0 ? 0 : -1;
    RemovePlayer(computer.g, p);
  }
  CheckRaceOver(computer.g, false);
  EXPECT_TRUE(computer.Shows("COMPUTER 3 WINS!"));
  EXPECT_FALSE(computer.Shows("PLAYER 3 WINS!"));

  RaceWindow nobody;
  for (int p = 0; p < 4; ++p) RemovePlayer(nobody.g, p);
  CheckRaceOver(nobody.g, false);
  EXPECT_TRUE(nobody.Shows("NOBODY WON!"));
}

// One human player leaves after the start; three computer racers finish, the
// winner is told and the title screen comes back. The track choice goes down
// from the first track to the last, up again to the first and down to the last.
TEST(RaceRules, AScriptedRaceEndsWithPlacesAndTheTitle) {
  TestWindow t;
  t.folder.Write("zarvo.ini", kRallyIni);
  std::string error;
  ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n"
                                      "50 press DOWN\n"
                                      "100 press UP\n"
                                      "150 press DOWN\n"
                                      "200 press RETURN\n"
                                      "510 hold PERIOD 30\n"
                                      "650 press F1\n",
                                      error))
      << error;
  t.g.options.commandLine = "notest";
  t.g.options.frames = 5000;
  RunGameProgram(t.g);
  const GameWindow& g = t.g;
  EXPECT_EQ(g.race.trackIndex, g.race.lastTrack);
  EXPECT_EQ(g.race.trackName, "Wraparound Run");
  EXPECT_EQ(g.players.players[0].finishPlace, -1);
  int places = 0;
  for (int p = 1; p < 4; ++p) places |= 1 << g.players.players[p].finishPlace;
  EXPECT_EQ(places, 2 | 4 | 8);
  EXPECT_TRUE(g.race.raceOver);
  EXPECT_FALSE(g.shell.gameRunning);
  EXPECT_TRUE(g.gfx.textObjects[g.gfx.slotLogo].visible);
  EXPECT_EQ(g.players.players[1].controlType, kControlRacer);
}

// Two quick presses of Up move two tracks on; a tap shorter than one pass
// counts; a held key moves on every 500 ms.
TEST(RaceRules, TheTrackChoiceCountsEveryPress) {
  struct Case {
    std::string keys;  // after the game starts at pass 30
    int track;
  } cases[] = {
      {"50 press UP\n53 press UP\n", 2},
      {"50 down DOWN\n50 up DOWN\n", 3},  // down and up within one pass
      {"50 hold RIGHT 70\n", 3},           // the press and repeats after 500 and 1000 ms
  };
  for (const Case& c : cases) {
    TestWindow t;
    t.folder.Write("zarvo.ini", kRallyIni);
    std::string error;
    ASSERT_TRUE(t.platform->ParseScript("30 press SPACE\n" + c.keys + "140 press RETURN\n", error)) << error;
    t.g.options.commandLine = "notest";
    t.g.options.frames = 170;
    RunGameProgram(t.g);
    ASSERT_EQ(t.g.race.lastTrack, 3);
    EXPECT_EQ(t.g.race.trackIndex, c.track) << c.keys;
  }
}

}  // namespace
