// Replay: the recorded clock and input in place of the machine's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

#include "platform/record/forwarding_platform.h"
#include "platform/record/recording.h"
#include "platform/record/replay_overlay.h"

namespace {

constexpr int kKeyEscape = 27, kKeyEnter = 13, kKeyF = 'F', kKeyP = 'P';
constexpr int kMaxSpeed = 8;
constexpr int64_t kMaxMotion = 1000000;
constexpr int kStepAfterEnd = 16;  // ms per pass once the recording is over, so no wait for time hangs

class ReplayPlatform;

// The network of a replay: every answer the recorded run's network gave, in
// the same order; nothing is sent anywhere and no port is opened.
class ReplayNet final : public NetTransport {
 public:
  explicit ReplayNet(ReplayPlatform& platform) : p(platform) {}
  bool Host(int, std::string& error) override { return Opened(error); }
  int BoundPort() override;
  bool Connect(const std::string&, int, std::string& error) override { return Opened(error); }
  void Send(int, const std::vector<uint8_t>&) override {}
  NetEvent Poll(int) override;
  void Drop(int) override {}
  int RoundTripMs(int) override;
  int RoundTripSpreadMs(int) override;
  void Close() override {}

 private:
  ReplayPlatform& p;  // outlived by this: only the calls above use it
  bool Opened(std::string& error);
};

class ReplayPlatform : public ForwardingPlatform {
  friend class ReplayNet;

 public:
  ReplayPlatform(std::unique_ptr<Platform> real, const Recording& recording, bool paced, bool* diverged,
                 int64_t frameLimit)
      : ForwardingPlatform(std::move(real)), rec(recording), paced(paced), diverged(diverged), frameLimit(frameLimit) {}

  bool Open(const PlatformOptions& options, std::string& error) override {
    if (!WithCanvas([&] { return inner->Open(options, error); })) return false;
    const RecordingHeader& h = rec.header;
    WithCanvas([&] { return inner->SetMode({h.canvasWidth, h.canvasHeight, 32}); });
    if (canvas.width != h.canvasWidth || canvas.height != h.canvasHeight)
      ResizeCanvas(canvas, h.canvasWidth, h.canvasHeight);
    clock = h.clockStart;
    started = std::chrono::steady_clock::now();
    LoadLine();
    return true;
  }

  // A recorded run that ended on its own (its menu's exit) ends the replay here.
  void Close() override {
    SayEnd();
    inner->Close();
  }

  bool PumpEvents() override {
    if (!answers.empty()) Mismatch("an answer to " + Describe(answers.front().kind) + " that the game never asked for");
    if (nothingLeft > 0) Mismatch("looks at the network that the game never made");
    nothingLeft = 0;
    if (!Present()) viewerClosed = true;
    LoadLine();
    bool open = !viewerClosed && !cur.close;
    // The last recorded pass ends the program as the window's close button would.
    if (ended || LastLine()) {
      if (!told) std::fprintf(stderr, "zarvo_V1: %s: the replay ends after pass %lld\n", rec.name.c_str(),
                              static_cast<long long>(lineIndex));
      SayEnd();
      open = false;
    }
    // Past the point where the game left the recording nothing it does means anything.
    if (mismatched) open = false;
    // What the game asks while it shuts down after this was never recorded.
    if (!open) closing = true;
    return open;
  }

  std::vector<KeyEvent> TakeKeyEvents() override {
    std::vector<KeyEvent> out;
    out.swap(keyEvents);
    return out;
  }

  int64_t Milliseconds() override {
    if (clockIndex < cur.clock.size()) clock += cur.clock[clockIndex++];
    return clock;
  }
  void Sleep(int milliseconds) override {
    if (ended) clock += std::max(0, milliseconds);
  }

  void GetKeyboardState(uint8_t out[256]) override { std::memcpy(out, keys, 256); }
  void ReadMouse(int& dx, int& dy, int& buttons) override {
    dx = mouseDx, dy = mouseDy, buttons = mouseButtons;
    mouseDx = mouseDy = 0;
  }
  bool IsForeground() override { return foreground; }

  void RefreshJoysticks() override { TakeJoysticks(); }
  std::vector<JoystickChange> TakeJoystickChanges() override {
    std::vector<JoystickChange> out;
    out.swap(joystickChanges);
    return out;
  }

  std::vector<DisplayMode> ListModes() override {
    std::vector<DisplayMode> out;
    if (const PassEvent* e = Answer('L'))
      for (size_t i = 0; i + 2 < e->values.size(); i += 3)
        out.push_back({static_cast<int32_t>(e->values[i]), static_cast<int32_t>(e->values[i + 1]),
                       static_cast<int32_t>(e->values[i + 2])});
    return out;
  }
  DisplayMode DesktopMode() override {
    const PassEvent* e = Answer('D');
    if (!e) return {rec.header.canvasWidth, rec.header.canvasHeight, 32};
    return {static_cast<int32_t>(e->values[0]), static_cast<int32_t>(e->values[1]), static_cast<int32_t>(e->values[2])};
  }
  bool SetMode(const DisplayMode& mode) override {
    const PassEvent* e = Answer('M');
    const bool ok = e ? e->a != 0 : true;
    if (ok) {
      WithCanvas([&] { return inner->SetMode(mode); });
      if (canvas.width != mode.width || canvas.height != mode.height) ResizeCanvas(canvas, mode.width, mode.height);
    }
    return ok;
  }

  int MessageBox(const std::string&, const std::string&, BoxButtons, BoxIcon) override {
    const PassEvent* e = Answer('B');
    if (!e) return kAnswerOk;
    if (e->b) std::memset(keys, 0, 256);
    return static_cast<int>(e->a);
  }

  bool OpenAudio(std::string& error) override {
    const PassEvent* e = Answer('A');
    if (!e || !e->a) {
      error = e ? e->text : "the recording does not say";
      return false;
    }
    std::string ignored;
    inner->OpenAudio(ignored);  // to be heard while watching; the recorded answer counts
    return true;
  }
  bool LoadSound(int number, const std::string& path) override {
    inner->LoadSound(number, path);
    const PassEvent* e = Answer('S');
    return e && e->a;
  }
  bool ShareSound(int number, int source) override {
    inner->ShareSound(number, source);
    const PassEvent* e = Answer('S');
    return e && e->a;
  }

  std::unique_ptr<NetTransport> WrapNetwork(std::unique_ptr<NetTransport>) override {
    return std::make_unique<ReplayNet>(*this);
  }

 private:
  const Recording& rec;
  const bool paced;
  bool* const diverged;  // set when the game leaves the recording
  const int64_t frameLimit;  // --frames: the game ends itself after this pass (0: no limit)
  bool closing = false;      // the replay told the game to close
  size_t run = 0;          // the run of lines being played
  int64_t runUsed = 0;     // lines of it played
  int64_t lineIndex = -1;  // 0 is the start, then one per pass
  bool ended = false;      // every recorded pass has been played
  bool mismatched = false;
  bool told = false;          // the end was said
  bool viewerClosed = false;  // Escape or the window's close button while watching
  ParsedPass cur;
  size_t clockIndex = 0;
  std::deque<PassEvent> answers;
  int64_t nothingLeft = 0;  // polls of the network still to find nothing (an "n" token's count)
  int64_t clock = 0;
  uint8_t keys[256] = {};
  std::vector<KeyEvent> keyEvents;
  int mouseDx = 0, mouseDy = 0, mouseButtons = 0;
  bool foreground = true;
  std::vector<JoystickChange> joystickChanges;
  // Watching: the recorded pace divided by `speed`, or stopped.
  int speed = 1;
  bool paused = false;
  int64_t pacedClock = 0;
  std::chrono::steady_clock::time_point started, due;

  static std::string Describe(char kind) {
    switch (kind) {
      case 'B': return "a message box";
      case 'L': return "the display modes";
      case 'D': return "the desktop mode";
      case 'M': return "a display mode change";
      case 'J': return "the joysticks";
      case 'A': return "the sound system";
      case 'S': return "a sound file";
      case 'N': return "opening the network";
      case 'P': return "the port hosted on";
      case 'R': return "a round trip";
      case 'V': return "a round trip's spread";
      case 'n':
      case 'c':
      case 'd':
      case 'r': return "what the network brought";
      default: return std::string("\"") + kind + "\"";
    }
  }

  void Mismatch(const std::string& what) {
    // A game told to end (by the replay, or by its own pass limit) asks what its run never asked.
    if (mismatched || closing || (frameLimit > 0 && lineIndex >= frameLimit)) return;
    mismatched = true;
    if (diverged) *diverged = true;
    std::fprintf(stderr, "zarvo_V1: %s: pass %lld: the game no longer follows the recording (%s); the replay stops here\n",
                 rec.name.c_str(), static_cast<long long>(lineIndex), what.c_str());
  }

  // The next answer, which must be of `kind` (or, with `alike`, of any kind in it).
  const PassEvent* Answer(char kind, const char* alike = nullptr) {
    static PassEvent taken;
    auto fits = [&](char k) { return alike ? std::strchr(alike, k) != nullptr : k == kind; };
    while (!answers.empty() && !fits(answers.front().kind)) {
      Mismatch("it asked for " + Describe(kind) + ", the recording answers " + Describe(answers.front().kind));
      answers.pop_front();
    }
    if (answers.empty()) {
      if (!ended) Mismatch("it asked for " + Describe(kind) + ", the recording has no answer");
      return nullptr;
    }
    taken = std::move(answers.front());
    answers.pop_front();
    return &taken;
  }

  // Passes after the last recorded one keep everything as it was.
  void LoadLine() {
    while (run < rec.lines.size() && runUsed >= rec.lines[run].second) ++run, runUsed = 0;
    if (run >= rec.lines.size()) {
      ended = true;
      cur = ParsedPass{};
      cur.clock = {kStepAfterEnd};
      clockIndex = 0;
      return;
    }
    ++runUsed;
    ++lineIndex;
    std::string bad;
    ParsePassLine(rec.lines[run].first, cur, bad, rec.format);  // checked when the file was read
    clockIndex = 0;
    for (PassEvent& e : cur.events)
      if (!std::strchr("ksmbfjh", e.kind)) answers.push_back(e);
    // The start holds the joysticks found when the platform opened, before their positions.
    if (lineIndex == 0 && !answers.empty() && answers.front().kind == 'J') TakeJoysticks();
    for (const PassEvent& e : cur.events) {
      switch (e.kind) {
        case 'k': keyEvents.push_back({static_cast<int>(e.a), static_cast<int>(e.b)}); break;
        case 's': keys[e.a] = static_cast<uint8_t>(e.b); break;
        case 'm':  // motion the game does not read piles up, within bounds
          mouseDx = static_cast<int>(std::clamp<int64_t>(mouseDx + e.values[0], -kMaxMotion, kMaxMotion));
          mouseDy = static_cast<int>(std::clamp<int64_t>(mouseDy + e.values[1], -kMaxMotion, kMaxMotion));
          break;
        case 'b': mouseButtons = static_cast<int>(e.a); break;
        case 'f': foreground = e.a != 0; break;
        case 'h': joystickChanges.push_back({e.b != 0, static_cast<int>(e.a)}); break;
        case 'j':
          if (e.a >= JoystickCount()) break;
          readable[e.a] = !e.b;
          if (!e.b) {
            for (int a = 0; a < kJoyAxes; ++a) states[e.a].axis[a] = static_cast<uint32_t>(e.values[a]);
            states[e.a].buttons = static_cast<uint32_t>(e.values[kJoyAxes]);
          }
          break;
        default: break;
      }
    }
  }

  bool LastLine() const {
    return run + 1 >= rec.lines.size() && (run >= rec.lines.size() || runUsed >= rec.lines[run].second);
  }

  void TakeJoysticks() {
    const PassEvent* e = Answer('J');
    const int n = e ? static_cast<int>(e->a) : 0;
    caps.assign(n, JoystickCaps{});
    states.assign(n, JoystickState{});
    readable.assign(n, true);
    for (int i = 0; i < n; ++i) {
      const PassEvent* c = Answer('C');
      if (!c || c->a != i) continue;
      caps[i].numAxes = static_cast<int>(c->values[0]);
      caps[i].numButtons = static_cast<int>(c->values[1]);
      for (int a = 0; a < kJoyAxes; ++a) {
        caps[i].axisMin[a] = static_cast<uint32_t>(c->values[2 + 2 * a]);
        caps[i].axisMax[a] = static_cast<uint32_t>(c->values[3 + 2 * a]);
      }
      caps[i].name = c->text;
      if (!answers.empty() && answers.front().kind == 'G' && answers.front().a == i) {
        caps[i].standardLayout = true;
        answers.pop_front();
      }
      if (!answers.empty() && answers.front().kind == 'H' && answers.front().a == i) {
        caps[i].hatButtons = std::min(static_cast<int>(answers.front().b), caps[i].numButtons);
        answers.pop_front();
      }
    }
  }

  // Shows the canvas. Watching in a window, this also keeps the recorded pace
  // and takes the viewer's keys. False: the viewer closed the replay.
  bool Present() {
    if (!paced) return WithCanvas([&] { return inner->PumpEvents(); });
    using Clock = std::chrono::steady_clock;
    const int64_t elapsed = clock - pacedClock;
    pacedClock = clock;
    if (due.time_since_epoch().count() == 0) due = Clock::now();
    due += std::chrono::microseconds(std::max<int64_t>(0, elapsed) * 1000 / speed);
    const Clock::time_point now = Clock::now();
    if (due < now - std::chrono::milliseconds(250)) due = now;  // fell behind: keep going from here
    if (due > now) std::this_thread::sleep_until(due);
    // Faster than the display: show every speed-th pass only.
    if (++shown % speed != 0 && !paused) return true;
    do {
      if (!Show(ReplayOverlayText(clock - rec.header.clockStart, speed, paused, false))) return false;
      for (const KeyEvent& k : inner->TakeKeyEvents()) {
        if (k.key == kKeyEscape) return false;
        if (k.key == kKeyP) paused = !paused;
        if (k.key == kKeyF) speed = speed >= kMaxSpeed ? 1 : speed * 2;
        inner->SetTitle(paused ? "zarvo replay (paused: P goes on)"
                               : "zarvo replay x" + std::to_string(speed) + " (P pause, F faster, Esc end)");
      }
      if (paused) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        due = Clock::now();
      }
    } while (paused);
    return true;
  }

  // The canvas in the window with the overlay over it; the game's pixels come back after.
  bool Show(const std::string& text) {
    overlay.Draw(canvas, text);
    const bool open = WithCanvas([&] { return inner->PumpEvents(); });
    overlay.Restore(canvas);
    return open;
  }

  // Watched in a window, the end is said there until the viewer closes it.
  void SayEnd() {
    if (std::exchange(told, true) || !paced || viewerClosed || mismatched) return;
    WaitAtEnd();
  }

  // The recording is over: the last picture stays, saying so, until Enter,
  // Escape or the close button.
  void WaitAtEnd() {
    inner->SetTitle("zarvo replay (ended: Enter or Esc closes)");
    for (;;) {
      if (!Show(ReplayOverlayText(clock - rec.header.clockStart, speed, false, true))) return;
      for (const KeyEvent& k : inner->TakeKeyEvents())
        if (k.key == kKeyEscape || k.key == kKeyEnter) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ReplayOverlay overlay;
  int64_t shown = 0;
};

bool ReplayNet::Opened(std::string& error) {
  const PassEvent* e = p.Answer('N');
  if (e && e->a) return true;
  error = e ? e->text : "the recording does not say";
  return false;
}

int ReplayNet::BoundPort() {
  const PassEvent* e = p.Answer('P');
  return e ? static_cast<int>(e->a) : 0;
}

NetEvent ReplayNet::Poll(int) {
  NetEvent out;
  if (p.nothingLeft > 0) {
    --p.nothingLeft;
    return out;
  }
  const PassEvent* e = p.Answer('n', "ncdr");
  if (!e) return out;
  switch (e->kind) {
    case 'n': p.nothingLeft = e->a - 1; break;
    case 'c': out.kind = NetEvent::Connected, out.peer = static_cast<int>(e->a); break;
    case 'd': out.kind = NetEvent::Disconnected, out.peer = static_cast<int>(e->a); break;
    default:
      out.kind = NetEvent::Received, out.peer = static_cast<int>(e->a);
      out.data.assign(e->text.begin(), e->text.end());
      break;
  }
  return out;
}

int ReplayNet::RoundTripMs(int) {
  const PassEvent* e = p.Answer('R');
  return e ? static_cast<int>(e->a) : 0;
}

int ReplayNet::RoundTripSpreadMs(int) {
  const PassEvent* e = p.Answer('V');
  return e ? static_cast<int>(e->a) : 0;
}

}  // namespace

std::unique_ptr<Platform> CreateReplayPlatform(std::unique_ptr<Platform> inner, const Recording& recording,
                                               bool paced, bool* diverged, int64_t frameLimit) {
  return std::make_unique<ReplayPlatform>(std::move(inner), recording, paced, diverged, frameLimit);
}
