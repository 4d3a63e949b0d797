// Fuzz target: wave files, through both readers that are ours: the headless
// backend's length reader (WaveLengthMs, behind LoadSound) and the browser
// build's decoder, which must give two equal sides of samples within -1..1.
#include <string>

#include "fuzz/fuzz_harness.h"
#include "platform/headless/headless_platform.h"
#include "platform/web/web_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzInput("Sounds/Fuzz.wav", data, size);
  HeadlessPlatform p;
  if (p.LoadSound(1, FuzzWindow().programFolder + "/Sounds/Fuzz.wav")) {
    p.PlaySound(1, 0, 0, false);
    if (!p.IsSoundPlaying(1)) __builtin_trap();  // a loaded sound lasts at least a millisecond
  }

  WaveSamples wave;
  if (DecodeWave(std::string(reinterpret_cast<const char*>(data), size), wave)) {
    if (wave.rate <= 0 || wave.left.empty() || wave.left.size() != wave.right.size()) __builtin_trap();
    for (size_t i = 0; i < wave.left.size(); ++i)
      if (!(wave.left[i] >= -1.0f && wave.left[i] <= 1.0f && wave.right[i] >= -1.0f && wave.right[i] <= 1.0f))
        __builtin_trap();
  }
  return 0;
}
