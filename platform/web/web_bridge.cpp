// The JavaScript side of each bridge call, forwarded to the page's script.
#include "platform/web/web_bridge.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/web/web_pads.h"

// The page's script sees wasm memory through typed views, so a byte address shifted right by two
// becomes an index into the 32-bit view. The return value is how many four-int records were
// copied, at most maxRecords.
EM_JS(int, zw_take_input, (int32_t* records, int maxRecords), {
  return Module.zarvoWeb.takeInput(records >> 2, maxRecords);
});
// The picture pointer goes across unshifted as a byte address, since RGBA bytes are read through
// the byte view; w0 and h0 give the row stride for the rectangle.
EM_JS(void, zw_present, (const uint8_t* rgba, int w0, int h0, int x, int y, int w, int h), {
  Module.zarvoWeb.present(rgba, w0, h0, x, y, w, h);
});
EM_JS(void, zw_set_offset, (int x, int y, int w0, int h0), { Module.zarvoWeb.setOffset(x, y, w0, h0); });
// UTF8ToString reads the null-terminated C string out of wasm memory.
EM_JS(void, zw_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(int, zw_page_visible, (), { return document.hidden ? 0 : 1; });
// The script writes width then height into the two ints at size.
EM_JS(void, zw_page_size, (int32_t* size), { Module.zarvoWeb.pageSize(size >> 2); });
EM_JS(void, zw_program_ended, (), { Module.zarvoWeb.programEnded(); });
EM_JS(int, zw_take_hide_notice, (), { return Module.zarvoWeb.takeHideNotice(); });
// As an async bridge, this suspends the wasm stack until the awaited promise settles, so the C++
// caller resumes only at the browser's next animation frame.
EM_ASYNC_JS(void, zw_wait_frame, (), { await Module.zarvoWeb.nextFrame(); });
EM_JS(double, zw_now, (), { return performance.now(); });
EM_JS(int, zw_list_pads, (int32_t* slots, int maxSlots), { return Module.zarvoWeb.listPads(slots >> 2, maxSlots); });
// Axes go through the float view and info through the int view, so both pointers are shifted by
// two.
EM_JS(int, zw_read_pad, (int slot, float* axes, int32_t* info), {
  return Module.zarvoWeb.readPad(slot, axes >> 2, info >> 2);
});
// stringToUTF8 writes at most size bytes, terminator included, so out always ends null-terminated.
EM_JS(void, zw_pad_name, (int slot, char* out, int size), {
  stringToUTF8(Module.zarvoWeb.padName(slot), out, size);
});
EM_JS(int, zw_audio_open, (), { return Module.zarvoWeb.audioOpen(); });
EM_JS(void, zw_audio_close, (), { Module.zarvoWeb.audioClose(); });
// Each channel is a float array of frames samples, passed as an index into the float view.
EM_JS(void, zw_sound_load, (int number, const float* left, const float* right, int frames, int rate), {
  Module.zarvoWeb.soundLoad(number, left >> 2, right >> 2, frames, rate);
});
EM_JS(void, zw_sound_decode, (int number, const char* bytes, int size), {
  Module.zarvoWeb.soundDecode(number, bytes, size);
});
EM_JS(void, zw_sound_share, (int number, int source), { Module.zarvoWeb.soundShare(number, source); });
EM_JS(void, zw_sounds_clear, (), { Module.zarvoWeb.soundsClear(); });
// The int flag becomes a JavaScript boolean here.
EM_JS(void, zw_sound_play, (int number, float gainLeft, float gainRight, int loop), {
  Module.zarvoWeb.soundPlay(number, gainLeft, gainRight, loop != 0);
});
EM_JS(void, zw_sound_stop, (int number), { Module.zarvoWeb.soundStop(number); });
EM_JS(int, zw_sound_playing, (int number), { return Module.zarvoWeb.soundPlaying(number); });
// This awaits the page's box, so the game's stack stays suspended until a button is chosen.
EM_ASYNC_JS(int, zw_message_box, (const char* title, const char* text, int layout, int icon), {
  return await Module.zarvoWeb.messageBox(UTF8ToString(title), UTF8ToString(text), layout, icon);
});
EM_JS(void, zw_sync_storage, (), { Module.zarvoWeb.syncStorage(); });

int WebTakeInput(int32_t* records, int maxRecords) { return zw_take_input(records, maxRecords); }
void WebPresent(const uint8_t* rgba, int w0, int h0, int x, int y, int w, int h) {
  zw_present(rgba, w0, h0, x, y, w, h);
}
void WebSetOffset(int x, int y, int w0, int h0) { zw_set_offset(x, y, w0, h0); }
void WebSetTitle(const char* title) { zw_set_title(title); }
bool WebPageVisible() { return zw_page_visible() != 0; }
void WebPageSize(int& width, int& height) {
  // Zeroed first, so a page that writes nothing reports 0 x 0.
  int32_t size[2] = {};
  zw_page_size(size);
  width = size[0];
  height = size[1];
}
void WebProgramEnded() { zw_program_ended(); }
bool WebTakeHideNotice() { return zw_take_hide_notice() != 0; }
void WebWaitFrame() { zw_wait_frame(); }
double WebNow() { return zw_now(); }
int WebListPads(int32_t* slots, int maxSlots) { return zw_list_pads(slots, maxSlots); }
bool WebReadPad(int slot, WebPadReading& r) {
  int32_t info[4] = {};
  // The two slots past the axes receive the triggers.
  float values[kJoyAxes + 2] = {};  // the axes, then a standard pad's triggers
  // On failure r is left untouched.
  if (!zw_read_pad(slot, values, info)) return false;
  std::copy(values, values + kJoyAxes, r.axes);
  r.triggers[0] = values[kJoyAxes];
  r.triggers[1] = values[kJoyAxes + 1];
  // info holds axis count, button count, button bits and the standard flag, in that order.
  r.numAxes = info[0];
  r.numButtons = info[1];
  // The cast keeps all 32 button bits, the top one included, as unsigned.
  r.buttons = static_cast<uint32_t>(info[2]);
  r.standard = info[3] != 0;
  return true;
}
void WebPadName(int slot, char* out, int size) { zw_pad_name(slot, out, size); }
bool WebAudioOpen() { return zw_audio_open() != 0; }
void WebAudioClose() { zw_audio_close(); }
void WebSoundLoad(int number, const float* left, const float* right, int frames, int rate) {
  zw_sound_load(number, left, right, frames, rate);
}
void WebSoundDecode(int number, const char* bytes, int size) { zw_sound_decode(number, bytes, size); }
void WebSoundShare(int number, int source) { zw_sound_share(number, source); }
void WebSoundsClear() { zw_sounds_clear(); }
void WebSoundPlay(int number, float gainLeft, float gainRight, bool loop) {
  // The bridge takes an int, so the bool crosses as 0 or 1.
  zw_sound_play(number, gainLeft, gainRight, loop ? 1 : 0);
}
void WebSoundStop(int number) { zw_sound_stop(number); }
bool WebSoundPlaying(int number) { return zw_sound_playing(number) != 0; }
int WebMessageBox(const char* title, const char* text, int layout, int icon) {
  return zw_message_box(title, text, layout, icon);
}
void WebSyncStorage() { zw_sync_storage(); }
