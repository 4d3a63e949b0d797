// Capturing a binding: the label turns red, input is ignored for a moment so
// the click that started the capture is not taken, then the "Press a key or
// button now" overlay shows and the next key, mouse button or joystick button
// is the binding. Qt's event loop keeps running throughout; the joystick is
// polled by a short timer.
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "editors/common/controls_block.h"
#include "editors/common/qt_keys.h"
#include "platform/joystick_reader.h"
#include "platform/platform.h"

namespace {

constexpr int kCancelled = -1;

// Sees every input event of the application while a capture runs and keeps it
// from the controls, so a click or key press cannot start anything else.
class CaptureListener : public QObject {
 public:
  CaptureListener(QWidget* window, bool anyInput) : window(window), anyInput(anyInput) {}

  QEventLoop loop;
  bool listening = false;  // false during the first wait: input is swallowed unread
  bool done = false;
  int code = kCancelled;

  void Finish(int result) {
    if (done) return;
    done = true;
    code = result;
    loop.quit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!listening || key->isAutoRepeat()) return true;
        int vk = VirtualKeyFromKeyEvent(*key);
        if (anyInput && vk) Finish(vk);
        else if (!anyInput && vk == kEscapeCode && event->type() == QEvent::KeyPress) Finish(kCancelled);
        return true;
      }
      case QEvent::ShortcutOverride:
        event->accept();  // shortcuts must not take the key first
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        int vk = VirtualKeyFromMouseButton(static_cast<QMouseEvent*>(event)->button());
        if (listening && anyInput && vk) Finish(vk);
        return true;
      }
      case QEvent::Wheel:
        return true;
      case QEvent::Close:
        if (watched == window) Finish(kCancelled);  // the window closes: no binding
        return false;
      default:
        return false;
    }
  }

 private:
  QWidget* window;
  bool anyInput;  // key capture: keys, mouse and joystick; joystick capture: Escape only
};

bool ReadJoystick(ControlsBlockWidget& b, int player, uint32_t& mask) {
  bool isNumber = false;
  int number = b.txtJoyID[player]->text().trimmed().toInt(&isNumber);
  return isNumber && b.joysticks && b.joysticks->ReadButtons(number, mask);
}

// Buttons captured from a known pad by their standard names ("A+LB"); another
// device's as the editors always showed them (`otherwise`).
QString ButtonsName(ControlsBlockWidget& b, int player, uint32_t mask, const QString& otherwise) {
  bool isNumber = false;
  int number = b.txtJoyID[player]->text().trimmed().toInt(&isNumber);
  if (!isNumber || !b.joysticks || !b.joysticks->IsStandardPad(number)) return otherwise;
  return QString::fromStdString(PadButtonsText(true, mask));
}

// The common frame of both captures; poll() is called every kCapturePollMs once listening.
template <typename Poll>
int RunCapture(ControlsBlockWidget& b, QPushButton* label, bool anyInput, Poll poll) {
  if (b.capturing) return kCancelled;
  b.capturing = true;
  QPointer<ControlsBlockWidget> alive(&b);
  if (b.focusButton) b.focusButton->setFocus();  // the key press must not reach a text box
  const QString normalStyle = label->styleSheet();
  label->setStyleSheet("background-color: red; color: white;");

  CaptureListener listener(b.window(), anyInput);
  qApp->installEventFilter(&listener);
  QTimer::singleShot(b.captureWaitMs, &listener.loop, &QEventLoop::quit);
  listener.loop.exec();

  if (!listener.done && alive) {
    b.picPress->setGeometry(b.pages->geometry());
    b.picPress->raise();
    b.picPress->show();
    listener.listening = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &listener, [&] {
      if (!alive) return listener.Finish(kCancelled);
      poll(listener);
    });
    timer.start(kCapturePollMs);
    poll(listener);
    if (!listener.done) listener.loop.exec();
  }
  qApp->removeEventFilter(&listener);
  if (!alive) return kCancelled;
  b.picPress->hide();
  label->setStyleSheet(normalStyle);
  if (b.focusButton) label->setFocus();  // keyboard navigation goes on from the label
  b.capturing = false;
  return listener.code;
}

}  // namespace

int CaptureKeyBinding(ControlsBlockWidget& b, int keyIndex) {
  QPushButton* label = b.lblCtrl[keyIndex];
  const int player = b.currentPlayer;
  bool fromJoystick = false;
  int code = RunCapture(b, label, true, [&](CaptureListener& listener) {
    uint32_t mask = 0;
    if (ReadJoystick(b, player, mask) && mask > 0) {
      fromJoystick = true;
      listener.Finish(static_cast<int>(mask));
    }
  });
  if (code == kCancelled || code == kTildeCode) return kCancelled;
  if (code == kEscapeCode) {
    if (b.escape == EscapeInCapture::Cancel) return kCancelled;
    b.keyTag[keyIndex] = "0";
    label->setText("");
    emit b.edited();
    return 0;
  }
  b.keyTag[keyIndex] = QString::number(code);
  const QString name = QString::fromStdString(KeyName(code));
  label->setText(fromJoystick ? ButtonsName(b, player, static_cast<uint32_t>(code), name) : name);
  emit b.edited();
  return code;
}

int CaptureJoystickButtons(ControlsBlockWidget& b, int player, bool warp) {
  QPushButton* label = warp ? b.lblJoyWarp[player] : b.lblJoyThrust[player];
  uint32_t start = 0;
  bool started = false;
  int code = RunCapture(b, label, false, [&](CaptureListener& listener) {
    // The mask at the first reading is the start; a joystick that cannot be
    // read keeps its mask, so only Escape ends the capture then.
    uint32_t mask = start;
    if (!ReadJoystick(b, player, mask)) return;
    if (!started) {
      started = true;
      start = mask;
    } else if (mask != start) {
      listener.Finish(static_cast<int>(mask));
    }
  });
  if (code == kCancelled) return kCancelled;
  QString& tag = warp ? b.warpTag[player] : b.thrustTag[player];
  tag = QString::number(code);
  label->setText(ButtonsName(b, player, static_cast<uint32_t>(code), tag));  // a raw device: the number; the next Load shows its name
  emit b.edited();
  return code;
}
