// The menu's rows: their texts, help lines, Left / Right changes and Enter actions.
#include <algorithm>
#include <cctype>

#include "common/data_error.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"
#include "game/online/online.h"
#include "game/players/controls.h"
#include "game/players/players.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

// Keys sits above Quit, so that three times Up from the top still reaches Quit.
// Online play comes right after the three choices a game is set up with.
enum MenuRow { kRowTheme, kRowStyle, kRowControls,
  kRowHost, kRowJoin,
  kRowBeam, kRowConsole,
  kRowKeys,
  kRowQuit, kRowVolume, kRowDisplay };

constexpr int32_t kSilentVolume = -10000;  // hundredths of a decibel
constexpr int32_t kVolumeStep = 500;

// Codes 2 and 1 frame a value Left and Right can change; angle brackets one
// that cannot change because its list has fewer than two entries.
std::string Framed(const std::string& value, bool changeable) {
  return changeable ? "\x02" + value + "\x01" : "<" + value + ">";
}

int ControlSetLast(const GameWindow& g) { return static_cast<int>(g.players.controlSetFiles.size()) - 1; }

int Wrapped(int index, int step, int last) {
  index += step;
  if (index > last) return 0;
  if (index < 0) return last;
  return index;
}

void PlayAtCentre(GameWindow& g, int sound) { PlaySound(g, sound, g.area.playCentreX); }

// The file gives sizes and speeds in virtual units; the ship rules are scaled
// now, the shapes by the reload at closing when their scales changed. On the
// title the attract mode's rules apply, as when the title came up.
void TakeNewGameStyle(GameWindow& g) {
  ScaleShipRules(g);
  if (g.shell.gameRunning) return;
  GameStyle& st = g.settings.style;
  st.savedScreenShake = st.screenShake;
  st.savedSlowmoTimeScale = st.slowmoTimeScale;
  st.screenShake = 0;
  st.slowmoTimeScale = st.normalTimeScale;
}

// A file that cannot be read is reported; the GameStyle in force stays.
void NextGameStyle(GameWindow& g, int step) {
  Settings& s = g.settings;
  if (s.styleLast < 1) return;
  const int16_t previous = s.styleIndex;
  s.styleIndex = static_cast<int16_t>(Wrapped(s.styleIndex, step, s.styleLast));
  try {
    ReadGameStyle(g);
    TakeNewGameStyle(g);
  } catch (const DataError& e) {
    s.styleIndex = previous;
    ShowMessageBox(g, std::string(e.what()) + "\nThe GameStyle in use is kept.", "zarvo", BoxButtons::Ok,
                   BoxIcon::Exclamation);
  }
}

void NextControlSet(GameWindow& g, int step) {
  PlayersState& ps = g.players;
  if (ControlSetLast(g) < 1) return;
  const int16_t previous = ps.controlSetIndex;
  ps.controlSetIndex = static_cast<int16_t>(Wrapped(ps.controlSetIndex, step, ControlSetLast(g)));
  if (!ReadControlSetKeeping(g)) ps.controlSetIndex = previous;
  NoteNamesInUse(g);
}

// The description a GameStyle or control-set file begins with; "" when it
// cannot be read (such a file is reported when it is chosen).
std::string DescriptionOf(const std::string& path) {
  try {
    FieldReader r = OpenFieldFile(path);
    return ReadStringField(r);
  } catch (const DataError&) {
    return "";
  }
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char p, unsigned char q) {
           return std::toupper(p) == std::toupper(q);
         });
}

// A description that another file of the list shares names the file instead
// (without its extension), so that two entries never look alike.
std::string DistinctName(const std::string& description, const std::string& folder,
                         const std::vector<std::string>& files, int index) {
  if (index < 0 || index >= static_cast<int>(files.size())) return description;
  const std::string mine = DescriptionOf(folder + files[index]);
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    if (i == index || !SameText(DescriptionOf(folder + files[i]), mine)) continue;
    const std::string& file = files[index];
    return file.substr(0, file.rfind('.'));
  }
  return description;
}

}  // namespace

// Each of the first three rows says what it chooses: the theme, the GameStyle
// (the rules) and the control set; both the theme and the GameStyle of a
// fresh install are called "Classic".
std::string MenuRowText(const GameWindow& g, const GameMenu& m, int row) {
  const Settings& s = g.settings;
  const PlayersState& ps = g.players;
  switch (row) {
    case kRowTheme:
      if (s.themes.themeLast < 1) return "Theme <No themes>";
      return "Theme " + Framed(s.themes.themeNames[s.themes.themeIndex], true);
    case kRowStyle:
      return "Rules " + Framed(DistinctName(s.style.styleName, s.configsFolder, s.styleFiles, s.styleIndex),
                               s.styleLast >= 1);
    case kRowControls:
      return "Controls " + Framed(DistinctName(ps.controlSetName, ps.controlSetFolder, ps.controlSetFiles,
                                               ps.controlSetIndex),
                                  ControlSetLast(g) >= 1);
    case kRowConsole: return "Console";
    case kRowQuit:
      if (!IsOnline(g)) return "Quit";
      return g.online.role == OnlineState::Host ? "END THE SESSION" : "LEAVE THE SESSION";
    case kRowVolume: return "Volume " + std::to_string((s.ini.soundVolume - kSilentVolume) / 100) + "%";
    case kRowBeam: return "Beam " + Framed(BeamLookName(g.platform->beamLook), true);
    case kRowKeys: return "Keys";
    case kRowHost: return "HOST GAME";
    case kRowJoin: return "JOIN GAME";
    default: {
      if (g.shell.gameRunning) return IsOnline(g) ? "END THE GAME" : "Game Over";
      const auto& list = g.shell.modeList;
      if (m.browsedMode < 0 || m.browsedMode >= static_cast<int>(list.size())) return g.shell.chosenMode.text;
      return list[m.browsedMode].text;
    }
  }
}

// Online: the volume and leaving; the host may also end the game, and the
// session goes on to the next.
bool MenuRowOffered(const GameWindow& g, int row) {
  if (!IsOnline(g) || row == kRowQuit || row == kRowVolume) return true;
  return row == kRowDisplay && g.online.role == OnlineState::Host && g.shell.gameRunning && g.online.playing;
}

std::string MenuHelpText(const GameWindow& g, int row) {
  if (IsOnline(g)) return RoundTripText(g);  // kept out of the game's picture, which every machine shares
  switch (row) {
    // A new theme, or a GameStyle with other scales or gravity, reloads the game's files.
    case kRowTheme: return g.shell.gameRunning ? "select theme - ends this game" : "select theme";
    case kRowStyle: return g.shell.gameRunning ? "select GameStyle - a new scale or gravity ends this game"
                                               : "select GameStyle";
    case kRowControls: return "select control set";
    case kRowConsole: return "open the console";
    case kRowQuit: return "return to the desktop";
    case kRowVolume: return "set the sound volume";
    case kRowBeam: return "how the lines look: thin, bright or glowing";
    case kRowKeys: return "show each player's keys";
    case kRowHost: return g.shell.gameRunning ? "online play starts from the title" : "let other machines join this one";
    case kRowJoin: return g.shell.gameRunning ? "online play starts from the title" : "join a game on another machine";
    default: return g.shell.gameRunning ? "return to demo - insert coins" : "select res then hit enter";
  }
}

void SetMenuRowText(GameWindow& g, GameMenu& m, int row) {
  const int16_t slot = m.rows[row];
  if (slot < 0 || slot >= kMaxTextObjects) return;  // the row's text is not on screen
  const TextObject& t = g.gfx.textObjects[slot];
  LayoutTextObject(g, slot, MenuRowText(g, m, row), true, false, -1, true, static_cast<float>(t.y), -1);
}

void MenuNext(GameWindow& g, GameMenu& m, int step) {
  Settings& s = g.settings;
  switch (m.menuRow) {
    case kRowTheme:
      if (s.themes.themeLast <= 0) return;
      s.themes.themeIndex = static_cast<int16_t>(Wrapped(s.themes.themeIndex, step, s.themes.themeLast));
      PlayAtCentre(g, 5);
      break;
    case kRowStyle:
      if (s.styleLast < 1) return;
      NextGameStyle(g, step);
      PlayAtCentre(g, 5);
      break;
    case kRowControls:
      if (ControlSetLast(g) < 1) return;
      NextControlSet(g, step);
      PlayAtCentre(g, 5);
      break;
    case kRowVolume: {
      int32_t& volume = s.ini.soundVolume;
      if (step > 0 ? volume >= 0 : volume <= kSilentVolume) return;
      volume = std::clamp(volume + step * kVolumeStep, kSilentVolume, 0);
      PlayAtCentre(g, static_cast<int>(LooksRnd(g) * 11) + 14);  // a collision or junk sound as a sample
      break;
    }
    case kRowBeam: {
      // Shown from the next pass on, behind the menu; kept in the preferences file.
      const int look = (static_cast<int>(g.platform->beamLook) + step + kBeamLooks) % kBeamLooks;
      g.platform->beamLook = static_cast<BeamLook>(look);
      SetPreference(s.prefs, kBeamPreference, BeamLookName(g.platform->beamLook));
      SavePreferencesFile(g);
      PlayAtCentre(g, 5);
      break;
    }
    case kRowDisplay: {
      const int last = static_cast<int>(g.shell.modeList.size()) - 1;
      if (last < 0) return;
      m.browsedMode = Wrapped(m.browsedMode, step, last);
      break;
    }
    default: return;
  }
  SetMenuRowText(g, m, m.menuRow);
}

void MenuEnter(GameWindow& g, GameMenu& m) {
  ShellState& s = g.shell;
  switch (m.menuRow) {
    case kRowTheme:
    case kRowStyle:
    case kRowControls: PlayAtCentre(g, 7); break;
    case kRowConsole:
      RunConsole(g);
      s.menuOpen = -1;  // the console cleared it; the menu is still closing
      break;
    case kRowQuit:
      if (IsOnline(g))
        LeaveOnlineSession(g);
      else
        m.quitRequested = true;
      break;
    case kRowVolume:
    case kRowBeam: return;
    case kRowKeys:
      m.keysShown = true;
      PlayAtCentre(g, 7);
      return;
    case kRowHost:
    case kRowJoin:
      if (s.gameRunning) return;  // a session starts between games
      PlayAtCentre(g, 7);
      if (m.menuRow == kRowHost)
        HostFromMenu(g);
      else
        JoinFromMenu(g);
      s.menuOpen = -1;  // the typed line cleared it; the menu is still closing
      break;
    default:
      if (s.gameRunning && IsOnline(g)) {
        NoteEndGame(g);  // every machine ends it at the same frame
      } else if (s.gameRunning) {
        s.gameOverCountdown = 100;  // game ms until the running game ends
        PlayAtCentre(g, 8);
      } else {
        if (m.browsedMode < 0 || m.browsedMode >= static_cast<int>(s.modeList.size())) return;
        const ModeEntry& mode = s.modeList[m.browsedMode];
        SetDisplayMode(g, mode.width, mode.height, mode.bits);
        s.chosenModeIndex = static_cast<int16_t>(m.browsedMode);
        s.chosenMode = mode;
        g.platform->KeepWindowOnTop();
        m.displayChanged = true;
        PlayAtCentre(g, 7);
      }
      break;
  }
  m.closing = true;
}
