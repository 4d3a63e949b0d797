// The session between games: who is in, the start, and the settings every
// machine plays a game with (the host's), put back afterwards.
#include <cstdio>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/graphics/graphics.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/online/online.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

constexpr uint32_t kFramesBetweenGames = 2000;  // a new game's frames start past any late input
// A host told to wait for machines (--wait-for) gives up after this many lobby
// passes, each of which waits at least 1 ms for the network: about a minute.
constexpr uint32_t kWaitForPasses = 60000;

int MachinesIn(const OnlineState& o) {
  int n = 0;
  for (const OnlineMachine& m : o.machines) n += m.present;
  return n;
}

// Shapes, gravity and the play area follow the GameStyle: every machine loads
// them again for the session's rules, so all start a game from the same state.
void TakeSessionRules(GameWindow& g) {
  ComputePlayArea(g);  // the ship rules scale with the canvas, which may have just changed size
  ScaleShipRules(g);
  int16_t result = 0;
  ReloadAssets(g, result);
  g.shell.abortGame = 0;
}

SessionSettings HostSettings(GameWindow& g) {
  OnlineState& o = g.online;
  SessionSettings s;
  s.seed = g.options.seeded ? g.options.seed
                            : static_cast<uint64_t>(g.platform->Milliseconds()) * 0x9E3779B97F4A7C15ull ^ g.rng.state;
  s.canvasWidth = g.platform->canvas.width;
  s.canvasHeight = g.platform->canvas.height;
  s.inputDelay = kInputDelayFrames;
  const Settings& st = g.settings;
  if (st.styleIndex >= 0 && st.styleIndex < static_cast<int>(st.styleFiles.size())) {
    s.styleName = st.styleFiles[st.styleIndex];
    try {
      s.styleText = OpenFieldFile(st.configsFolder + s.styleName).text;
    } catch (const DataError&) {
      s.styleText.clear();  // the joiners refuse it, and say so
    }
  }
  const IniSettings& ini = st.ini;
  s.iniGameScale = ini.iniGameScale, s.iniTimeScale = ini.iniTimeScale, s.iniMuteAll = ini.iniMuteAll;
  s.iniNoShake = ini.iniNoShake, s.iniNoSlomo = ini.iniNoSlomo, s.starCount = ini.starCount;
  // Player numbers (colours, columns) in the order the machines joined.
  int next = 0;
  for (size_t m = 0; m < o.machines.size(); ++m) {
    if (!o.machines[m].present) continue;
    for (int i = 0; i < o.machines[m].players && next < kSessionPlayers; ++i, ++next)
      s.owner[next] = static_cast<int8_t>(m), s.localIndex[next] = static_cast<int8_t>(i);
  }
  s.trackIndex = g.race.trackIndex;
  for (int p = 0; p < kSessionPlayers; ++p)
    s.colour[p] = g.players.players[p].colour, s.team[p] = g.players.players[p].team;
  return s;
}

}  // namespace

LocalPad LocalPadOf(const Player& mine) {
  LocalPad pad;
  pad.on = mine.controlType == kControlJoystick;
  if (!pad.on) return pad;
  pad.id = mine.joystickId, pad.centreX = mine.joyCentreX, pad.centreY = mine.joyCentreY;
  pad.deadZone = mine.deadZone, pad.gamepadMode = mine.gamepadMode, pad.thrust = mine.thrustButtons;
  pad.fire1 = mine.keyFire1, pad.fire2 = mine.keyFire2, pad.warp = mine.warpButtons;
  // As far as the stick goes each way, less its dead zone: a push that far is full thrust.
  const JoystickCaps& c = mine.joyCaps;
  const float cx = static_cast<float>(pad.centreX), cy = static_cast<float>(pad.centreY);
  pad.usableDeflection = SmallestOfFour(c.axisMax[0] - cx, cx - c.axisMin[0], c.axisMax[1] - cy, cy - c.axisMin[1]) -
                         static_cast<float>(pad.deadZone);
  if (pad.usableDeflection == 0) pad.usableDeflection = 1;
  return pad;
}

std::string LobbyText(const GameWindow& g) {
  const OnlineState& o = g.online;
  std::string text;
  for (const OnlineMachine& m : o.machines)
    if (m.present) text += (text.empty() ? "" : ", ") + m.name + " (" + std::to_string(m.players) + ")";
  return text;
}

void PollOnlineLobby(GameWindow& g) {
  OnlineState& o = g.online;
  if (IsOnline(g)) PumpOnline(g, 1);
  if (!o.message.empty()) {
    const std::string message = o.message;
    o.message.clear();
    ShowMessageBox(g, message, "zarvo", BoxButtons::Ok, BoxIcon::Information);
    // A machine that could not join, or a session started from the command line, ends with it;
    // one started from the menu returns to the title.
    if (o.fromMenu)
      o.exitCode = 0;
    else if (o.exitCode || !g.options.joinAddress.empty() || g.options.hostPort >= 0)
      ShutDown(g);
  }
  if (o.role == OnlineState::Host && g.options.waitFor > 0 && !o.autoStarted && IsOnline(g)) {
    if (MachinesIn(o) >= g.options.waitFor) {
      o.autoStarted = true;
      g.shell.startRequested = -1;
    } else if (++o.lobbyPasses > kWaitForPasses) {
      // A joiner that cannot reach this machine would otherwise leave it waiting for ever.
      o.exitCode = 2;
      CloseOnlineSession(g, std::to_string(MachinesIn(o)) + " of " + std::to_string(g.options.waitFor) +
                                " machines were in after a minute of waiting; the game did not start");
    }
  }
  if (o.role == OnlineState::Joiner && o.startReceived) g.shell.startRequested = -1;
}

void BeginOnlineGame(GameWindow& g) {
  OnlineState& o = g.online;
  if (o.role == OnlineState::Host) {
    o.settings = HostSettings(g);
    o.startFrame = o.playing || o.frame == 0 ? 0 : o.frame + kFramesBetweenGames;
    o.inputs.clear();
    for (auto& h : o.hashes) h.clear();
    NetPacket start;
    start.kind = PacketKind::Start;
    start.frame = o.startFrame;
    start.settings = o.settings;
    SendToAll(g, start);
  }
  const SessionSettings& s = o.settings;
  o.startReceived = false;
  o.playing = true;
  o.frame = o.startFrame;
  std::fprintf(stderr, "zarvo_V1: game %d of the session starts\n", ++o.gamesPlayed);
  o.sentFrame = kNoFrame;
  for (OnlineWatcher& w : o.watchers) w.frame = o.startFrame;
  o.pendingToggles = 0;
  o.pendingPause = o.pendingEndGame = false;
  o.names = OnlineNames{};
  o.lastClock = -1;
  o.stepMs = 16;
  for (OnlineMachine& m : o.machines) m.leaveFrame = m.present ? kNoFrame : o.startFrame, m.sentInput = false;
  // The host's rules and zarvo.ini lines 3 to 8, for this game only.
  o.ownIni = g.settings.ini;
  IniSettings& ini = g.settings.ini;
  ini.iniGameScale = s.iniGameScale, ini.iniTimeScale = s.iniTimeScale, ini.iniMuteAll = s.iniMuteAll;
  ini.iniNoShake = s.iniNoShake, ini.iniNoSlomo = s.iniNoSlomo, ini.starCount = s.starCount;
  // The host's canvas size for this game: the play area, the gravity map and
  // every picture follow it. A machine with another display mode plays at it,
  // scaled onto its screen as a window is, and gets its own back afterwards.
  const Canvas& canvas = g.platform->canvas;
  o.ownWidth = canvas.width, o.ownHeight = canvas.height, o.ownBits = g.shell.chosenMode.bits;
  if (canvas.width != s.canvasWidth || canvas.height != s.canvasHeight)
    SetDisplayMode(g, s.canvasWidth, s.canvasHeight, s.canvasBits);
  try {
    UseGameStyleText(g, s.styleText, s.styleName);
    TakeSessionRules(g);
  } catch (const DataError& e) {
    CloseOnlineSession(g, std::string("the host's GameStyle could not be read: ") + e.what());
  }
  if (canvas.width != s.canvasWidth || canvas.height != s.canvasHeight)
    CloseOnlineSession(g, "this machine cannot draw at the host's canvas size (" + std::to_string(s.canvasWidth) +
                              " x " + std::to_string(s.canvasHeight) + ")");
  SeedRandom(g.rng, s.seed);
  g.rng.fixedSeed = true;
  g.rng.looksApart = true;
  SeedRandom(o.looks, s.seed ^ 0xA5A5A5A5A5A5A5A5ull);
}

// The players of the session, with this machine's own bindings for its own
// players and the host's colours and teams for all (after the control set is read).
void UseSessionPlayers(GameWindow& g) {
  OnlineState& o = g.online;
  const SessionSettings& s = o.settings;
  int16_t mask = 0;
  for (int own = 0; own < kSessionPlayers; ++own) {
    o.localPads[own] = LocalPad{};
    o.localMouse[own] = false;
    for (int16_t& key : o.localKeys[own]) key = 0;
  }
  for (int p = 0; p < kSessionPlayers; ++p) {
    if (s.owner[p] >= 0) mask = static_cast<int16_t>(mask | 1 << p);
    const int own = s.localIndex[p];
    if (s.owner[p] == o.self && own >= 0) {
      const Player& mine = g.players.players[own];
      // A pad player's fire and warp fields hold button masks, not keys.
      const LocalPad& pad = o.localPads[own] = LocalPadOf(mine);
      o.localMouse[own] = mine.controlType == kControlMouse;
      o.ownBindings[own] = mine;
      const int16_t keys[6] = {mine.keyLeft, mine.keyRight, mine.keyThrust, mine.keyFire1, mine.keyFire2, mine.keyWarp};
      for (int k = 0; k < 6; ++k) o.localKeys[own][k] = pad.on ? int16_t{0} : keys[k];
    }
  }
  o.mouseRadius = g.players.mouseRadius;
  for (int p = 0; p < kSessionPlayers; ++p) {
    Player& pl = g.players.players[p];
    pl.colour = s.colour[p];
    pl.team = s.team[p];
    pl.controlType = kControlKeyboard;
    o.stickFullThrust[p] = 0;
  }
  g.players.playersMask = mask;
  // What the title screen left running differs by how long each machine showed it.
  Graphics& x = g.gfx;
  x.starTimer = 0;
  x.cycleFast = x.cycleSlow = 0;
  for (TextObject& t : x.textObjects) t.redrawTimer = 51;
  g.shell.blinkPhase = 0;
  g.world.waveDelay = 0;  // as at program start
  PlayArea& a = g.area;
  a.edgeFlashLeft = a.edgeFlashRight = a.edgeFlashTop = a.edgeFlashBottom = 0;
}

void EndOnlineGame(GameWindow& g, bool reload) {
  OnlineState& o = g.online;
  if (!o.playing) return;
  if (IsOnline(g)) HandOverUnansweredFrames(g);
  o.playing = false;
  o.lastFrame = o.frame;
  o.names = OnlineNames{};
  for (Player& pl : g.players.players) pl.headingFromInput = 0;
  g.settings.ini = o.ownIni;
  g.rng.fixedSeed = g.options.seeded;
  g.rng.looksApart = false;
  // A run told to play a number of game frames whose game ended sooner (every
  // player out) ends too: the title would wait for a start nobody gives.
  if (reload && g.options.frames > 0 && IsOnline(g)) {
    const uint32_t played = o.frame - o.startFrame;
    ReportOnlineFigures(g, played);
    std::fprintf(stderr, "zarvo_V1: the game ended after %u game frames, before --frames\n", played);
    ShutDown(g);
  }
  if (!reload) return;  // the program is ending: only what it saves matters
  const Canvas& canvas = g.platform->canvas;
  if (o.ownWidth > 0 && (canvas.width != o.ownWidth || canvas.height != o.ownHeight))
    SetDisplayMode(g, o.ownWidth, o.ownHeight, o.ownBits);
  // This machine's own GameStyle and control set come back from its files.
  try {
    ReadGameStyle(g);
    ReadControlSet(g);
    TakeSessionRules(g);
  } catch (const DataError& e) {
    std::fprintf(stderr, "zarvo_V1: %s\n", e.what());
  }
}
