// Recording: the real platform's answers, passed on to the game and written down.
#include <algorithm>
#include <cstring>

#include "platform/record/forwarding_platform.h"
#include "platform/record/recording.h"

namespace {

// Buttons and every one of the kJoyAxes axes must match.
bool SameState(const JoystickState& a, const JoystickState& b) {
  return a.buttons == b.buttons && std::equal(a.axis, a.axis + kJoyAxes, b.axis);
}

class RecordingPlatform;

// The network of a recorded run: the real one, each answer it gives written
// into the pass it came in. Sends need no record: a replay sends nothing.
class RecordingNet final : public NetTransport {
 public:
  // p is used to write this object's tokens into the same pass line as the platform's own tokens.
  RecordingNet(std::unique_ptr<NetTransport> real, RecordingPlatform& platform)
      : inner(std::move(real)), p(platform) {}
  bool Host(int port, std::string& error) override;
  int BoundPort() override;
  bool Connect(const std::string& host, int port, std::string& error) override;
  void Send(int peer, const std::vector<uint8_t>& packet) override { inner->Send(peer, packet); }
  void SendUnreliable(int peer, const std::vector<uint8_t>& packet) override { inner->SendUnreliable(peer, packet); }
  void Flush() override { inner->Flush(); }
  uint64_t BytesSent() override { return inner->BytesSent(); }  // a figure only: not recorded
  NetEvent Poll(int waitMs) override;
  void Drop(int peer) override { inner->Drop(peer); }
  int RoundTripMs(int peer) override;
  int RoundTripSpreadMs(int peer) override;
  void Close() override { inner->Close(); }

 private:
  std::unique_ptr<NetTransport> inner;
  RecordingPlatform& p;  // outlived by this: only the calls above use it
};

// Wraps the real platform. Each pump closes the previous pass, and every answer the game receives
// is also added to the current pass line as a token. Keys, mouse and focus are handed to the game
// as captured at the last pump, so a replay can give the same answers.
class RecordingPlatform : public ForwardingPlatform {
 public:
  RecordingPlatform(std::unique_ptr<Platform> real, RecordingWriter& writer)
      : ForwardingPlatform(std::move(real)), w(writer) {}

  bool Open(const PlatformOptions& options, std::string& error) override {
    if (!WithCanvas([&] { return inner->Open(options, error); })) return false;
    w.header.canvasWidth = canvas.width;
    w.header.canvasHeight = canvas.height;
    // lastClock starts here so the first Milliseconds delta is measured from the start clock.
    w.header.clockStart = lastClock = inner->Milliseconds();
    // The start: the keys already down, focus and the joysticks as found.
    uint8_t now[256];
    inner->GetKeyboardState(now);
    // keys starts at zero, so every key already down becomes an 's' token in the start line.
    TakeKeys(now);
    int dx, dy;
    inner->ReadMouse(dx, dy, mouseButtons);
    // Motion read here is discarded, and the buttons are written only when some are down.
    if (mouseButtons) Token('b', mouseButtons);
    foreground = inner->IsForeground();
    Token('f', foreground);
    SnapshotJoysticks();
    ReadJoystickStates();
    return true;
  }

  bool PumpEvents() override {
    // Finishing the pass first means each pump opens a new line, and everything read from here on
    // belongs to it.
    FinishPass(w);
    const bool open = WithCanvas([&] { return inner->PumpEvents(); });
    if (!open) Add("x");
    for (const KeyEvent& k : inner->TakeKeyEvents()) {
      // Each key event is queued for the game and also written down.
      keyEvents.push_back(k);
      Add("k" + std::to_string(k.key) + (k.shift ? ":" + std::to_string(k.shift) : ""));
    }
    uint8_t now[256];
    inner->GetKeyboardState(now);
    TakeKeys(now);
    int dx = 0, dy = 0, buttons = 0;
    inner->ReadMouse(dx, dy, buttons);
    if (dx || dy) {
      // Motion adds up until the game reads it through ReadMouse.
      mouseDx += dx, mouseDy += dy;
      Add("m" + std::to_string(dx) + "," + std::to_string(dy));
    }
    if (buttons != mouseButtons) Token('b', mouseButtons = buttons);
    const bool fg = inner->IsForeground();
    if (fg != foreground) Token('f', foreground = fg);
    for (const JoystickChange& c : inner->TakeJoystickChanges()) {
      // Indexes outside 0..15 are dropped for both the game and the recording, since the parser
      // accepts only 0..15.
      if (c.index < 0 || c.index > 15) continue;
      joystickChanges.push_back(c);
      Add("h" + std::to_string(c.index) + (c.attached ? ":+" : ":-"));
    }
    ReadJoystickStates();
    return open;
  }

  std::vector<JoystickChange> TakeJoystickChanges() override {
    std::vector<JoystickChange> out;
    out.swap(joystickChanges);
    return out;
  }

  std::vector<KeyEvent> TakeKeyEvents() override {
    std::vector<KeyEvent> out;
    out.swap(keyEvents);
    return out;
  }

  // Each reading appends its delta from the previous reading. After lastClock 1000, readings of
  // 1000, 1016 and 1016 give deltas 0,16,0, which FinishPass writes as "t0,16".
  int64_t Milliseconds() override {
    const int64_t now = inner->Milliseconds();
    w.clock.push_back(now - lastClock);
    lastClock = now;
    return now;
  }
  void Sleep(int milliseconds) override { inner->Sleep(milliseconds); }
  // A warning that the program may end without a shutdown (a hidden browser tab)
  // only makes the game save its files; it changes nothing a replay would show.
  bool TakeSaveRequest() override { return inner->TakeSaveRequest(); }
  bool JoysticksKnownAtStart() override { return inner->JoysticksKnownAtStart(); }

  // The game sees the key state captured at the last pump, not the live state.
  void GetKeyboardState(uint8_t out[256]) override { std::memcpy(out, keys, 256); }
  void ReadMouse(int& dx, int& dy, int& buttons) override {
    dx = mouseDx, dy = mouseDy, buttons = mouseButtons;
    mouseDx = mouseDy = 0;
  }
  bool IsForeground() override { return foreground; }

  // Each refresh writes a fresh set of J, C, G and H tokens.
  void RefreshJoysticks() override {
    inner->RefreshJoysticks();
    SnapshotJoysticks();
  }

  std::vector<DisplayMode> ListModes() override {
    std::vector<DisplayMode> modes = inner->ListModes();
    std::string t = "L";
    // For example "L640x480x32,800x600x16".
    for (size_t i = 0; i < modes.size(); ++i) t += (i ? "," : "") + Mode(modes[i]);
    Add(t);
    return modes;
  }
  DisplayMode DesktopMode() override {
    DisplayMode d = inner->DesktopMode();
    Add("D" + Mode(d));
    return d;
  }
  bool SetMode(const DisplayMode& mode) override {
    const bool ok = WithCanvas([&] { return inner->SetMode(mode); });
    Token('M', ok);
    return ok;
  }

  int MessageBox(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon) override {
    const int answer = inner->MessageBox(text, title, buttons, icon);
    // A box the system showed may have taken the keys that were down.
    uint8_t now[256];
    inner->GetKeyboardState(now);
    // When the keyboard differs after the box, keys is cleared instead of copied. The next pump's
    // TakeKeys then writes any keys still down.
    const bool released = std::memcmp(now, keys, 256) != 0;
    if (released) std::memset(keys, 0, 256);
    Add("B" + std::to_string(answer) + (released ? "z" : ""));
    return answer;
  }

  bool OpenAudio(std::string& error) override {
    const bool ok = inner->OpenAudio(error);
    Add(ok ? "A1" : "A0:" + EscapeRecordingText(error));
    return ok;
  }
  bool LoadSound(int number, const std::string& path) override {
    const bool ok = inner->LoadSound(number, path);
    Token('S', ok);
    return ok;
  }
  bool ShareSound(int number, int source) override {
    const bool ok = inner->ShareSound(number, source);
    Token('S', ok);
    return ok;
  }

  // The network answers land in the same pass lines as the rest.
  std::unique_ptr<NetTransport> WrapNetwork(std::unique_ptr<NetTransport> real) override {
    return std::make_unique<RecordingNet>(std::move(real), *this);
  }

  // Polls that found nothing in a row are one token, "n" and their count.
  void NothingCame() {
    if (w.full) return;
    // A run goes on only within the same pass and only while nothing has been added since its
    // token, which then ends the line. "k65 n3" becomes "k65 n4". A cleared line has size 0, so
    // nothingEnd > 0 stops a match after FinishPass.
    if (nothingPass == w.passes && nothingEnd == w.line.size() && nothingEnd > 0) {
      w.line.resize(nothingStart);
      w.line += "n" + std::to_string(++nothingCount);
    } else {
      Add("n1");
      // "n1" is two characters, so this points at its 'n'.
      nothingStart = w.line.size() - 2;
      nothingCount = 1;
      nothingPass = w.passes;
    }
    nothingEnd = w.line.size();
  }
  void Add(const std::string& token) {
    // Once the writer is full, tokens are dropped.
    if (w.full) return;
    if (!w.line.empty()) w.line += ' ';
    w.line += token;
  }
  void Token(char kind, int value) { Add(std::string(1, kind) + std::to_string(value)); }

 private:
  RecordingWriter& w;
  int64_t lastClock = 0;
  uint8_t keys[256] = {};
  std::vector<KeyEvent> keyEvents;
  std::vector<JoystickChange> joystickChanges;
  int mouseDx = 0, mouseDy = 0, mouseButtons = 0;
  bool foreground = true;
  // Where the last "n" token of the pass line stands (a new pass starts a new line).
  size_t nothingStart = 0, nothingEnd = 0;
  // Starting at -1, the first poll never matches a pass.
  int64_t nothingCount = 0, nothingPass = -1;
  static std::string Mode(const DisplayMode& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bits);
  }

  // Writes one 's' token for each changed key with its new value, and records that value as the
  // key's state.
  void TakeKeys(const uint8_t now[256]) {
    for (int i = 0; i < 256; ++i)
      if (now[i] != keys[i]) {
        keys[i] = now[i];
        Add("s" + std::to_string(i) + ":" + std::to_string(now[i]));
      }
  }

  // Joysticks as the last refresh found them; their positions start centred.
  void SnapshotJoysticks() {
    // The count is clamped to 0..16, the range the parser accepts. caps, states and readable are
    // rebuilt for that count.
    const int n = std::clamp(inner->JoystickCount(), 0, 16);
    caps.assign(n, JoystickCaps{});
    states.assign(n, JoystickState{});
    readable.assign(n, true);
    Token('J', n);
    for (int i = 0; i < n; ++i) {
      JoystickCaps& c = caps[i];
      // A joystick whose caps cannot be read is written with default caps.
      if (!inner->GetJoystickCaps(i, c)) c = JoystickCaps{};
      c.numAxes = std::clamp(c.numAxes, 0, kJoyAxes);
      c.numButtons = std::clamp(c.numButtons, 0, 32);
      std::string t = "C" + std::to_string(i) + ":" + std::to_string(c.numAxes) + "," + std::to_string(c.numButtons);
      for (int a = 0; a < kJoyAxes; ++a) t += "," + std::to_string(c.axisMin[a]) + "," + std::to_string(c.axisMax[a]);
      Add(t + "," + EscapeRecordingText(c.name));
      if (c.standardLayout) Token('G', i);
      // The hat button count is clamped to the button count and then written.
      c.hatButtons = std::clamp(c.hatButtons, 0, c.numButtons);
      if (c.hatButtons) Add("H" + std::to_string(i) + ":" + std::to_string(c.hatButtons));
    }
  }

  // A 'j' token is written only when a state changes or a joystick becomes readable again. An
  // unreadable joystick writes "-" once and then stays silent.
  void ReadJoystickStates() {
    for (size_t i = 0; i < states.size(); ++i) {
      JoystickState s;
      const bool ok = inner->GetJoystickState(static_cast<int>(i), s);
      if (!ok) {
        if (readable[i]) Add("j" + std::to_string(i) + ":-");
        readable[i] = false;
        continue;
      }
      if (readable[i] && SameState(s, states[i])) continue;
      readable[i] = true;
      states[i] = s;
      std::string t = "j" + std::to_string(i) + ":";
      for (int a = 0; a < kJoyAxes; ++a) t += std::to_string(s.axis[a]) + ",";
      Add(t + std::to_string(s.buttons));
    }
  }
};

bool RecordingNet::Host(int port, std::string& error) {
  const bool ok = inner->Host(port, error);
  p.Add(ok ? "N1" : "N0:" + EscapeRecordingText(error));
  return ok;
}

int RecordingNet::BoundPort() {
  const int port = inner->BoundPort();
  p.Token('P', port);
  return port;
}

bool RecordingNet::Connect(const std::string& host, int port, std::string& error) {
  const bool ok = inner->Connect(host, port, error);
  p.Add(ok ? "N1" : "N0:" + EscapeRecordingText(error));
  return ok;
}

NetEvent RecordingNet::Poll(int waitMs) {
  NetEvent e = inner->Poll(waitMs);
  // The peer is clamped to 0..15 for the token. The game receives the clamped value too, except
  // for None events, so the game and a replay see the same peer.
  const int peer = std::clamp(e.peer, 0, 15);
  switch (e.kind) {
    case NetEvent::None: p.NothingCame(); break;
    case NetEvent::Connected: p.Token('c', peer); break;
    case NetEvent::Disconnected: p.Token('d', peer); break;
    case NetEvent::Received: {
      // Packets over kMaxRecordedPacketBytes are cut both in the recording and in what the game
      // receives.
      if (e.data.size() > kMaxRecordedPacketBytes) e.data.resize(kMaxRecordedPacketBytes);
      static const char digits[] = "0123456789abcdef";
      std::string t = "r" + std::to_string(peer) + ":";
      t.reserve(t.size() + 2 * e.data.size());
      for (uint8_t b : e.data) t += digits[b >> 4], t += digits[b & 15];
      p.Add(t);
      break;
    }
  }
  e.peer = e.kind == NetEvent::None ? e.peer : peer;
  return e;
}

int RecordingNet::RoundTripMs(int peer) {
  // Negative values become 0, matching the parser's range, and the game receives the same 0.
  const int ms = std::max(0, inner->RoundTripMs(peer));
  p.Token('R', ms);
  return ms;
}

// The host's input delay follows it, so a replay needs it as the run saw it.
int RecordingNet::RoundTripSpreadMs(int peer) {
  const int ms = std::max(0, inner->RoundTripSpreadMs(peer));
  p.Token('V', ms);
  return ms;
}

}  // namespace

// The returned platform writes into writer, so writer must outlive it.
std::unique_ptr<Platform> CreateRecordingPlatform(std::unique_ptr<Platform> inner, RecordingWriter& writer) {
  return std::make_unique<RecordingPlatform>(std::move(inner), writer);
}
