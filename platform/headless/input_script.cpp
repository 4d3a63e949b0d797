// Reads the headless input timeline: one event per line, keyed by event pass.
//
//   # comment
//   joystick NAME AXES BUTTONS      attach a virtual joystick (before frame lines)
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
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_platform.h"

static int ParseMods(std::istringstream& in) {
  int shift = 0;
  std::string m;
  while (in >> m) {
    if (m == "shift") shift |= kShiftBit;
    if (m == "ctrl") shift |= kCtrlBit;
    if (m == "alt") shift |= kAltBit;
  }
  return shift;
}

bool HeadlessPlatform::ParseScript(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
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
      int axes = 2, buttons = 4;
      if (!(in >> name >> axes >> buttons)) return fail("expected: joystick NAME AXES BUTTONS");
      AddJoystick(name, axes, buttons);
      continue;
    }
    ScriptEvent e;
    try {
      e.frame = std::stoll(first);
    } catch (...) {
      return fail("a line starts with a frame number");
    }
    std::string verb;
    in >> verb;
    if (verb == "down" || verb == "up" || verb == "press" || verb == "hold") {
      std::string name;
      in >> name;
      int key = VirtualKeyFromName(name);
      if (key == 0) return fail("unknown key name");
      int frames = 1;
      if (verb == "hold" && !(in >> frames)) return fail("hold needs a frame count");
      int mods = ParseMods(in);
      if (verb == "up") {
        AddEvent({e.frame, ScriptEvent::KeyUp, key});
      } else {
        AddEvent({e.frame, ScriptEvent::KeyDown, key, mods});
        if (verb != "down") AddEvent({e.frame + std::max(1, frames), ScriptEvent::KeyUp, key});
      }
    } else if (verb == "mouse") {
      int dx, dy;
      if (!(in >> dx >> dy)) return fail("expected: mouse DX DY");
      AddEvent({e.frame, ScriptEvent::MouseMove, dx, dy});
    } else if (verb == "button") {
      std::string which, state;
      in >> which >> state;
      int b = which == "left" ? 0 : which == "right" ? 1 : which == "middle" ? 2 : -1;
      if (b < 0 || (state != "down" && state != "up")) return fail("expected: button left|right|middle down|up");
      AddEvent({e.frame, ScriptEvent::MouseButton, b, state == "down"});
    } else if (verb == "joy") {
      int j, n;
      std::string what, value;
      if (!(in >> j >> what >> n >> value)) return fail("expected: joy J axis A VALUE | joy J button B down|up");
      if (what == "axis") {
        AddEvent({e.frame, ScriptEvent::JoyAxis, j, n, std::atoi(value.c_str())});
      } else if (what == "button" && (value == "down" || value == "up")) {
        AddEvent({e.frame, ScriptEvent::JoyButton, j, n, value == "down"});
      } else {
        return fail("expected: joy J axis A VALUE | joy J button B down|up");
      }
    } else if (verb == "answer") {
      std::string a;
      in >> a;
      int code = a == "ok" ? kAnswerOk : a == "cancel" ? kAnswerCancel : a == "retry" ? kAnswerRetry
               : a == "yes" ? kAnswerYes : a == "no" ? kAnswerNo : 0;
      if (!code) return fail("answer is one of ok, cancel, retry, yes, no");
      AddEvent({e.frame, ScriptEvent::Answer, code});
    } else if (verb == "close") {
      AddEvent({e.frame, ScriptEvent::CloseWindow});
    } else {
      return fail("unknown event");
    }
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
  return ParseScript(ss.str(), error);
}

void HeadlessPlatform::AddEvent(const ScriptEvent& e) {
  // Keep the timeline sorted by frame, later additions after earlier ones of the same frame.
  auto pos = std::upper_bound(script.begin() + static_cast<long>(nextScript), script.end(), e,
                              [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  script.insert(pos, e);
}
