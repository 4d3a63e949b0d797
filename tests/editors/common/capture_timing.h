// Timing input for a binding capture in tests: keyed to the capture's own state,
// not to the clock, so a loaded machine cannot move an input into the wrong phase.
#pragma once
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "editors/common/controls_block.h"

// Runs `act` from the event loop `ms` after the capture of `b` listens (its
// overlay shows), or at once while it still waits when ms is negative.
inline void After(ControlsBlockWidget& b, int ms, std::function<void()> act) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, &b, ms, act] {
    const bool listening = !b.picPress->isHidden();  // shown, even in a window not on screen
    if (ms < 0 ? !(b.capturing && !listening) : !listening) return;
    timer->stop();
    timer->deleteLater();
    if (ms < 0) act();
    else QTimer::singleShot(ms, qApp, act);
  });
  timer->start(1);
}
