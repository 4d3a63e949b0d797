// Qt key and mouse events to the game's virtual-key codes, the one table both
// editors use, so that a key captured in an editor is the key the game reads.
#pragma once

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

// The code of a key as the game reads it; 0 for a key the game cannot read.
// The physical key (the native scan code) decides where the platform gives one,
// as the game's SDL backend reads physical keys; otherwise the Qt key.
int VirtualKeyFromKeyEvent(const QKeyEvent& event);
int VirtualKeyFromQtKey(int qtKey, bool keypad);
int VirtualKeyFromScanCode(quint32 nativeScanCode);  // X11/evdev key code (evdev + 8); 0 unknown
// Left, right and middle mouse buttons are key codes 1, 2 and 4; 0 for the others.
int VirtualKeyFromMouseButton(Qt::MouseButton button);
