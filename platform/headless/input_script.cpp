// Reads the headless input timeline: one event per line, keyed by event pass.
//
//   # comment
//   joystick NAME AXES BUTTONS [pad] attach a virtual joystick (before the lines that use it);
//                                   pad: a known pad, its buttons in the standard layout
//   F attach NAME AXES BUTTONS [pad] plug one in: it takes the first slot a pulled-out one left
//   F detach J                      pull joystick J out
//   F down KEY [shift] [ctrl] [alt] key goes down, with a key-down event
//   F up KEY                        key goes up
//   F press KEY [mods]              down at F, up at F+1
//   F hold KEY N                    down at F, up at F+N
//   F mouse DX DY                   relative mouse motion
//   F button left|right|middle down|up
//   F joy J axis A VALUE            raw axis 0..65535 (A: 0 x, 1 y, 2 z, 3 r, 4 u, 5 v)
//   F joy J button B down|up        B counts from 0
//   F answer ok|cancel|retry|yes|no next message box gets this answer
//   F close                         the window's close button
//   F focus on|off                  the window gains / loses the focus
//   game F ...                      any event above, F passes after an online game's first frame
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_platform.h"

namespace {

// Script numbers: pass numbers stay far from overflow when a hold is added, and
// a run never gets near them.
constexpr int64_t kLastPass = 1000000000000;
constexpr int kLongestHold = 1000000000;
constexpr int kMostMotion = 1000000;  // mouse counts per event, either way
constexpr size_t kMostJoysticks = 16;

// A whole decimal word within [lo, hi]; anything else (a sign alone, letters,
// a trailing dot, too many digits) is not a number.
bool ReadNumber(const std::string& word, int64_t lo, int64_t hi, int64_t& out) {
  size_t i = word.size() > 1 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i == word.size() || word.size() - i > 18) return false;
  int64_t v = 0;
  for (size_t k = i; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return false;
    v = v * 10 + (word[k] - '0');
  }
  if (word[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

template <typename T>
bool ReadNumber(std::istringstream& in, int64_t lo, int64_t hi, T& out) {
  std::string word;
  int64_t v = 0;
  if (!(in >> word) || !ReadNumber(word, lo, hi, v)) return false;
  out = static_cast<T>(v);
  return true;
}

// What is left of a line after its event: nothing, or a comment.
bool OnlyCommentLeft(std::istringstream& in) {
  std::string word;
  return !(in >> word) || word[0] == '#';
}

// An optional "pad" after a joystick's counts; anything else is left for the caller.
void ReadPadWord(std::istringstream& in, bool& pad) {
  const std::streampos at = in.tellg();
  std::string word;
  pad = (in >> word) && word == "pad";
  if (pad) return;
  in.clear();
  in.seekg(at);
}

// Modifier words up to the end of the line (or a comment); false on any other word.
bool ReadMods(std::istringstream& in, int& mods) {
  mods = 0;
  std::string m;
  while (in >> m) {
    if (m[0] == '#') return true;
    if (m == "shift")
      mods |= kShiftBit;
    else if (m == "ctrl")
      mods |= kCtrlBit;
    else if (m == "alt")
      mods |= kAltBit;
    else
      return false;
  }
  return true;
}

}  // namespace

bool HeadlessPlatform::ParseScript(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int64_t lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "input script line " + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")";
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string first;
    if (!(in >> first) || first[0] == '#') continue;
    if (first == "joystick") {
      std::string name;
      int axes = 0, buttons = 0;
      bool pad = false;
      if (!(in >> name) || !ReadNumber(in, 0, kJoyAxes, axes) || !ReadNumber(in, 0, 32, buttons) ||
          (ReadPadWord(in, pad), !OnlyCommentLeft(in)))
        return fail("expected: joystick NAME AXES BUTTONS [pad] (0 to " + std::to_string(kJoyAxes) +
                    " axes, 0 to 32 buttons)");
      if (joysticks.size() >= kMostJoysticks)
        return fail("at most " + std::to_string(kMostJoysticks) + " joysticks");
      AddJoystick(name, axes, buttons, pad);
      scriptSlots = std::max(scriptSlots, joysticks.size());
      continue;
    }
    // "game F ...": the event goes to the online game's timeline, added when that game starts.
    std::vector<ScriptEvent>* target = &script;
    if (first == "game") {
      target = &gameScript;
      if (!(in >> first)) return fail("game needs a pass number");
    }
    ScriptEvent e;
    if (!ReadNumber(first, 0, kLastPass, e.frame)) {
      if (first.size() > 1 && first[0] == '-' && first[1] >= '0' && first[1] <= '9')
        return fail("a pass number is never negative");
      if (first.find_first_not_of("+0123456789") == std::string::npos)
        return fail("the pass number is beyond " + std::to_string(kLastPass));
      return fail("a line starts with a pass number");
    }
    std::string verb;
    in >> verb;
    if (verb == "down" || verb == "up" || verb == "press" || verb == "hold") {
      std::string name;
      in >> name;
      int key = VirtualKeyFromName(name);
      if (key == 0) return fail("unknown key name");
      int frames = 1;
      if (verb == "hold" && !ReadNumber(in, 1, kLongestHold, frames))
        return fail("hold needs a pass count from 1 to " + std::to_string(kLongestHold));
      int mods = 0;
      if (!ReadMods(in, mods)) return fail("modifiers are shift, ctrl and alt");
      if (verb == "up") {
        AddTo(*target, {e.frame, ScriptEvent::KeyUp, key});
      } else {
        AddTo(*target, {e.frame, ScriptEvent::KeyDown, key, mods});
        if (verb != "down") AddTo(*target, {e.frame + frames, ScriptEvent::KeyUp, key});
      }
      continue;
    }
    if (verb == "mouse") {
      int dx = 0, dy = 0;
      if (!ReadNumber(in, -kMostMotion, kMostMotion, dx) || !ReadNumber(in, -kMostMotion, kMostMotion, dy))
        return fail("expected: mouse DX DY (each within " + std::to_string(kMostMotion) + " either way)");
      e = {e.frame, ScriptEvent::MouseMove, dx, dy};
    } else if (verb == "button") {
      std::string which, state;
      in >> which >> state;
      int b = which == "left" ? 0 : which == "right" ? 1 : which == "middle" ? 2 : -1;
      if (b < 0 || (state != "down" && state != "up")) return fail("expected: button left|right|middle down|up");
      e = {e.frame, ScriptEvent::MouseButton, b, state == "down"};
    } else if (verb == "joy") {
      int j = 0, n = 0;
      std::string what;
      if (!ReadNumber(in, 0, INT32_MAX, j) || !(in >> what) || (what != "axis" && what != "button"))
        return fail("expected: joy J axis A VALUE | joy J button B down|up");
      if (static_cast<size_t>(j) >= std::max(joysticks.size(), scriptSlots))
        return fail("no joystick " + std::to_string(j) + ": " + std::to_string(std::max(joysticks.size(), scriptSlots)) +
                    " attached by joystick or attach lines above");
      // One plugged in later is checked against the largest a joystick can be.
      JoystickCaps caps;
      caps.numAxes = kJoyAxes;
      caps.numButtons = 32;
      if (static_cast<size_t>(j) < joysticks.size()) caps = joysticks[static_cast<size_t>(j)].caps;
      if (what == "axis") {
        int value = 0;
        if (!ReadNumber(in, 0, caps.numAxes - 1, n))
          return fail("joystick " + std::to_string(j) + " has " + std::to_string(caps.numAxes) + " axes, from 0");
        if (!ReadNumber(in, 0, 65535, value)) return fail("an axis value is from 0 to 65535");
        e = {e.frame, ScriptEvent::JoyAxis, j, n, value};
      } else {
        std::string value;
        if (!ReadNumber(in, 0, caps.numButtons - 1, n))
          return fail("joystick " + std::to_string(j) + " has " + std::to_string(caps.numButtons) +
                      " buttons, from 0");
        if (!(in >> value) || (value != "down" && value != "up"))
          return fail("expected: joy J button B down|up");
        e = {e.frame, ScriptEvent::JoyButton, j, n, value == "down"};
      }
    } else if (verb == "answer") {
      std::string a;
      in >> a;
      int code = a == "ok" ? kAnswerOk : a == "cancel" ? kAnswerCancel : a == "retry" ? kAnswerRetry
               : a == "yes" ? kAnswerYes : a == "no" ? kAnswerNo : 0;
      if (!code) return fail("answer is one of ok, cancel, retry, yes, no");
      e = {e.frame, ScriptEvent::Answer, code};
    } else if (verb == "attach") {
      std::string name;
      int axes = 0, buttons = 0;
      bool pad = false;
      if (!(in >> name) || !ReadNumber(in, 0, kJoyAxes, axes) || !ReadNumber(in, 0, 32, buttons))
        return fail("expected: attach NAME AXES BUTTONS [pad] (0 to " + std::to_string(kJoyAxes) +
                    " axes, 0 to 32 buttons)");
      // Slots are reused at run time; the script may name at most this many.
      ReadPadWord(in, pad);
      scriptSlots = std::min(scriptSlots + 1, kMostJoysticks);
      e = {e.frame, ScriptEvent::Attach, axes, buttons, pad, static_cast<int>(attachNames.size())};
      attachNames.push_back(name);
    } else if (verb == "detach") {
      int j = 0;
      if (!ReadNumber(in, 0, static_cast<int64_t>(kMostJoysticks) - 1, j))
        return fail("expected: detach J (0 to " + std::to_string(kMostJoysticks - 1) + ")");
      e = {e.frame, ScriptEvent::Detach, j};
    } else if (verb == "focus") {
      std::string state;
      in >> state;
      if (state != "on" && state != "off") return fail("expected: focus on|off");
      e = {e.frame, ScriptEvent::Focus, state == "on"};
    } else if (verb == "close") {
      e = {e.frame, ScriptEvent::CloseWindow};
    } else {
      return fail("unknown event");
    }
    if (!OnlyCommentLeft(in)) return fail("unexpected words after the event");
    AddTo(*target, e);
  }
  return true;
}

bool HeadlessPlatform::LoadScript(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the input script " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  if (ParseScript(ss.str(), error)) return true;
  error.insert(std::string("input script").size(), " " + path);  // the file, then its line
  return false;
}

void HeadlessPlatform::AddTo(std::vector<ScriptEvent>& timeline, const ScriptEvent& e) {
  if (&timeline == &script) return AddEvent(e);
  timeline.push_back(e);
}

void HeadlessPlatform::MarkGameStart() {
  for (ScriptEvent e : gameScript) {
    e.frame += passCount;
    AddEvent(e);
  }
  gameScript.clear();
}

void HeadlessPlatform::AddEvent(const ScriptEvent& e) {
  // Keep the timeline sorted by frame, later additions after earlier ones of the same frame.
  auto pos = std::upper_bound(script.begin() + static_cast<long>(nextScript), script.end(), e,
                              [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  script.insert(pos, e);
}
