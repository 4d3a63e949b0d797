// The part that the recording and the replay platform share: the real platform
// underneath, which shows the canvas and plays the sounds, and the joysticks as
// the game is told about them (taken from the machine or from the recording).
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform.h"

class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(std::unique_ptr<Platform> real) : inner(std::move(real)) {}

  void Close() override { inner->Close(); }
  void SetWindowOffset(int x, int y) override { inner->SetWindowOffset(x, y); }
  void KeepWindowOnTop() override { inner->KeepWindowOnTop(); }
  void DropWindowToBottom() override { inner->DropWindowToBottom(); }
  void SetTitle(const std::string& title) override { inner->SetTitle(title); }
  void MarkGameStart() override { inner->MarkGameStart(); }
  void CloseAudio() override { inner->CloseAudio(); }
  void UnloadSounds() override { inner->UnloadSounds(); }
  void PlaySound(int number, int volume, int pan, bool loop) override { inner->PlaySound(number, volume, pan, loop); }
  void StopSound(int number) override { inner->StopSound(number); }
  bool IsSoundPlaying(int number) override { return inner->IsSoundPlaying(number); }

  int JoystickCount() override { return static_cast<int>(caps.size()); }
  bool GetJoystickCaps(int index, JoystickCaps& out) override {
    if (index < 0 || index >= JoystickCount()) return false;
    out = caps[index];
    return true;
  }
  bool GetJoystickState(int index, JoystickState& out) override {
    if (index < 0 || index >= JoystickCount() || !readable[index]) return false;
    out = states[index];
    return true;
  }

 public:
  void ShownPictureSize(int& width, int& height) override {
    std::swap(canvas, inner->canvas);
    inner->ShownPictureSize(width, height);
    std::swap(canvas, inner->canvas);
  }

 protected:
  std::unique_ptr<Platform> inner;
  std::vector<JoystickCaps> caps;
  std::vector<JoystickState> states;
  std::vector<bool> readable;  // false: the joystick could not be read this pass
  // The game draws on this platform's canvas; the real one shows it. The two
  // swap (no copy) around each call that may show or resize the canvas.
  template <class F>
  auto WithCanvas(F f) {
    std::swap(canvas, inner->canvas);
    inner->beamLook = beamLook;
    struct Back {
      ForwardingPlatform* p;
      ~Back() { std::swap(p->canvas, p->inner->canvas); }
    } back{this};
    return f();
  }
};
