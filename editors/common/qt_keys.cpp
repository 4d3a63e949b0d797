// The Qt-key, scan-code and mouse-button tables behind the editors' binding capture.
#include "editors/common/qt_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

struct KeyRow {
  int from;
  int code;
};

// Qt keys typed without the keypad. Shifted punctuation names the same key as
// its plain character (":" is the ";" key), as the game reads keys, not characters.
constexpr KeyRow kQtKeys[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},         {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},         {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},          {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},      {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},      {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},     {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
    // Shifted digits of a US keyboard name their digit keys.
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},   {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Qt keys from the numeric keypad: digits with Num Lock on, movement keys with it off.
constexpr KeyRow kKeypadKeys[] = {
    {Qt::Key_Insert, 96},    {Qt::Key_End, 97},       {Qt::Key_Down, 98},      {Qt::Key_PageDown, 99},
    {Qt::Key_Left, 100},     {Qt::Key_Clear, 101},    {Qt::Key_Right, 102},    {Qt::Key_Home, 103},
    {Qt::Key_Up, 104},       {Qt::Key_PageUp, 105},   {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},    {Qt::Key_Period, 110},   {Qt::Key_Delete, 110},   {Qt::Key_Comma, 110},
    {Qt::Key_Slash, 111},    {Qt::Key_Enter, 13},     {Qt::Key_Return, 13},
};

// Linux evdev key codes (the X11 key code less 8) of the keys the game reads.
constexpr KeyRow kEvdevKeys[] = {
    {1, 27},    {12, 189},  {13, 187},  {14, 8},    {15, 9},    {26, 219},  {27, 221},  {28, 13},
    {29, 17},   {39, 186},  {40, 222},  {41, 192},  {42, 16},   {43, 220},  {51, 188},  {52, 190},
    {53, 191},  {54, 16},   {55, 106},  {56, 18},   {57, 32},   {58, 20},   {69, 144},  {70, 145},
    {71, 103},  {72, 104},  {73, 105},  {74, 109},  {75, 100},  {76, 101},  {77, 102},  {78, 107},
    {79, 97},   {80, 98},   {81, 99},   {82, 96},   {83, 110},  {86, 226},  {87, 122},  {88, 123},
    {96, 13},   {97, 17},   {98, 111},  {100, 18},  {102, 36},  {103, 38},  {104, 33},  {105, 37},
    {106, 39},  {107, 35},  {108, 40},  {109, 34},  {110, 45},  {111, 46},  {119, 19},
};
// Letter rows of the evdev codes, in key order.
constexpr const char* kEvdevLetters[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr int kEvdevLetterStarts[] = {16, 30, 44};

int Find(const KeyRow* rows, int count, int from) {
  for (int i = 0; i < count; ++i)
    if (rows[i].from == from) return rows[i].code;
  return 0;
}

}  // namespace

int VirtualKeyFromQtKey(int qtKey, bool keypad) {
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    int code = Find(kKeypadKeys, std::size(kKeypadKeys), qtKey);
    if (code) return code;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  return Find(kQtKeys, std::size(kQtKeys), qtKey);
}

int VirtualKeyFromScanCode(quint32 nativeScanCode) {
  if (nativeScanCode <= 8) return 0;
  int evdev = static_cast<int>(nativeScanCode) - 8;
  if (evdev >= 2 && evdev <= 10) return '1' + (evdev - 2);
  if (evdev == 11) return '0';
  if (evdev >= 59 && evdev <= 68) return 112 + (evdev - 59);  // F1..F10
  for (int row = 0; row < 3; ++row) {
    int start = kEvdevLetterStarts[row];
    int length = static_cast<int>(std::char_traits<char>::length(kEvdevLetters[row]));
    if (evdev >= start && evdev < start + length) return kEvdevLetters[row][evdev - start];
  }
  return Find(kEvdevKeys, std::size(kEvdevKeys), evdev);
}

int VirtualKeyFromKeyEvent(const QKeyEvent& event) {
  // X11 and Wayland give evdev + 8; other platforms (offscreen, synthesised
  // events) give none, and the Qt key decides.
  const QString platform = QGuiApplication::platformName();
  if (platform == "xcb" || platform.startsWith("wayland")) {
    int code = VirtualKeyFromScanCode(event.nativeScanCode());
    if (code) return code;
  }
  return VirtualKeyFromQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
}

int VirtualKeyFromMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
