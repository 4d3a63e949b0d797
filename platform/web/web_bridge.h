// The calls from the web backend into the page's script (zarvo_web.js), which
// owns the canvas element, the input listeners, the sound graph and the boxes.
#pragma once
#include <cstdint>

// Input records the page queued since the last call, four ints each:
// kind (1 key down, 2 key up, 3 mouse move, 4 mouse button, 5 focus lost), then its values.
constexpr int kWebInputKeyDown = 1, kWebInputKeyUp = 2, kWebInputMouseMove = 3, kWebInputMouseButton = 4,
              kWebInputBlur = 5;
constexpr int kWebInputMax = 512;
int WebTakeInput(int32_t* records, int maxRecords);

// Shows the rectangle (x, y, w, h) of the w0 x h0 RGBA picture at rgba in one upload.
void WebPresent(const uint8_t* rgba, int w0, int h0, int x, int y, int w, int h);
void WebSetOffset(int x, int y, int w0, int h0);
void WebSetTitle(const char* title);
bool WebPageVisible();
void WebProgramEnded();     // the game has ended: the page says so and offers to play again
// The page's room for the picture in device pixels, the longer side as the
// width where the page is a touch screen held upright (it plays turned).
void WebPageSize(int& width, int& height);
bool WebTakeHideNotice();   // true once after the page was hidden or is being left
void WebWaitFrame();        // yields to the browser until its next animation frame
double WebNow();            // performance.now(), in milliseconds

// Gamepads: the browser's indices with a pad, and one pad as the page reads it.
constexpr int kWebMaxPads = 8;
int WebListPads(int32_t* slots, int maxSlots);
struct WebPadReading;
// False when the pad is gone.
bool WebReadPad(int slot, WebPadReading& reading);
void WebPadName(int slot, char* out, int size);

// Sound through Web Audio: stereo float buffers, a gain per side.
bool WebAudioOpen();
void WebAudioClose();
void WebSoundLoad(int number, const float* left, const float* right, int frames, int rate);
// A compressed sound file (Ogg) for the browser to decode; it plays once decoded.
void WebSoundDecode(int number, const char* bytes, int size);
void WebSoundShare(int number, int source);
void WebSoundsClear();
void WebSoundPlay(int number, float gainLeft, float gainRight, bool loop);
void WebSoundStop(int number);
bool WebSoundPlaying(int number);

// A modal box over the page; waits for a button and returns its answer.
int WebMessageBox(const char* title, const char* text, int layout, int icon);

// Storage: the browser keeps the saved folder; a sync writes it out.
void WebSyncStorage();
