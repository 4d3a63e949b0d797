// The players-and-controls block: captures of keys, mouse buttons and joystick
// buttons, "~" and Escape, the controller lists, reading and writing the block,
// the colour dialog, and the SDL joystick reader on a virtual joystick.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "editors/common/controls_block.h"
#include "platform/joystick/sdl_virtual_joystick.h"
#include "platform/joystick_reader.h"
#include "tests/editors/common/block_test_list.h"
#include "tests/editors/common/capture_timing.h"

namespace {

// Each test widget takes this as its captureWaitMs, and the unreadable-joystick test adds it to
// its 200 ms Escape delay to get the least time its capture must last.
constexpr int kTestWaitMs = 150;  // the capture's first wait, shortened

// Acts on the next modal dialog as soon as it is up.
void OnNextModal(std::function<void(QWidget*)> act) {
  // Parented to qApp so the timer outlives this call; it polls from inside the dialog's own event
  // loop, because the test reads its results right after the click that opened the dialog returns.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped and queued for deletion before acting, so `act` runs once even if the dialog opens
      // another modal widget.
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start(10);
}

// Owns a virtual joystick reader and a shown widget built on it; `sticks` is declared before
// `widget`, so the widget, which holds the reader's address, is destroyed first.
struct Block {
  VirtualJoystickReader sticks;
  std::unique_ptr<ControlsBlockWidget> widget;
  explicit Block(EscapeInCapture escape, int joysticks = 0) {
    // Pads are named "Pad 0", "Pad 1", …, which become controller list entries 2, 3, … after
    // Keyboard and Mouse.
    for (int j = 0; j < joysticks; ++j) sticks.Attach("Pad " + std::to_string(j));
    widget = std::make_unique<ControlsBlockWidget>(&sticks, escape);
    widget->captureWaitMs = kTestWaitMs;
    // Shown so key and mouse events reach the children and the overlay can become visible; main's
    // offscreen platform keeps the window off any screen.
    widget->resize(700, 400);
    widget->show();
  }
  // `*b` and `b->` reach the widget, while `b.sticks` reaches the virtual reader that tests press
  // buttons on.
  ControlsBlockWidget& operator*() { return *widget; }
  ControlsBlockWidget* operator->() { return widget.get(); }
};

}  // namespace

class ControlsBlockTests : public QObject {
  Q_OBJECT
 private slots:
  void keyCaptureTakesTheKeyAfterTheWait();
  void mouseButtonCapture();
  void joystickButtonDuringKeyCapture();
  void tildeCancels();
  void escapeCancelsOrClears();
  void joystickButtonCapture();
  void joystickCaptureOfAnUnreadableJoystickEndsOnlyByEscape();
  void controllerLists();
  void joystickNotConnectedIsKept_data();
  void joystickNotConnectedIsKept();
  void blockComesBackUnchanged();
  void colourDialog();
  void sdlReaderOnAVirtualJoystick();
};

void ControlsBlockTests::keyCaptureTakesTheKeyAfterTheWait() {
  Block b(EscapeInCapture::Clear);
  QPushButton* label = b->lblCtrl[3];
  // A key during the wait is not taken; the overlay shows once the capture listens.
  After(*b, -1, [&] { QTest::keyClick(label, Qt::Key_A); });
  // The lambda only records these; they are asserted after the capture returns, where a failing
  // QVERIFY ends the test function instead of only the lambda.
  bool overlayShown = false, labelRed = false;
  After(*b, 60, [&] {
    overlayShown = b->picPress->isVisible() && b->picPress->text() == "Press a key or button now";
    labelRed = label->styleSheet().contains("red");
    QTest::keyClick(label, Qt::Key_Delete);
  });
  // Delete is taken as code 46 and named "Del", and the A typed during the wait was ignored.
  QCOMPARE(CaptureKeyBinding(*b, 3), 46);
  QVERIFY(overlayShown);
  QVERIFY(labelRed);
  QCOMPARE(b->keyTag[3], QString("46"));
  QCOMPARE(label->text(), QString("Del"));
  // Once the capture ends, both the overlay and the red highlight are gone.
  QVERIFY(!b->picPress->isVisible());
  QVERIFY(!label->styleSheet().contains("red"));
  // The keypad's point shows "Num.", Backspace "But 4".
  After(*b, 30, [&] { QTest::keyClick(label, Qt::Key_Period, Qt::KeypadModifier); });
  QCOMPARE(CaptureKeyBinding(*b, 3), 110);
  QCOMPARE(label->text(), QString("Num."));
  After(*b, 30, [&] { QTest::keyClick(label, Qt::Key_Backspace); });
  // Backspace's code 8 shares the name "But 4" with the fourth mouse button, as keyNames also
  // expects.
  QCOMPARE(CaptureKeyBinding(*b, 3), 8);
  QCOMPARE(label->text(), QString("But 4"));
}

void ControlsBlockTests::mouseButtonCapture() {
  Block b(EscapeInCapture::Cancel);
  QPushButton* label = b->lblCtrl[0];
  // The click lands on the team field, not on the label under capture, yet the capture still takes
  // it: right button is code 2.
  After(*b, 30, [&] { QTest::mouseClick(b->txtTeam[0], Qt::RightButton); });
  QCOMPARE(CaptureKeyBinding(*b, 0), 2);
  QCOMPARE(b->keyTag[0], QString("2"));
  QCOMPARE(label->text(), QString("But 2"));
  // Neither a click nor a key reaches the control under it.
  After(*b, 30, [&] { QTest::keyClick(b->txtTeam[0], Qt::Key_Q); });
  // A key's code is its upper-case character, so Q gives 81.
  QCOMPARE(CaptureKeyBinding(*b, 0), 'Q');
  // The team field keeps "1", so the Q never reached it.
  QCOMPARE(b->txtTeam[0]->text(), QString("1"));
  After(*b, 30, [&] { QTest::mouseClick(b->chkP[1], Qt::LeftButton); });
  QCOMPARE(CaptureKeyBinding(*b, 0), 1);
  QVERIFY(!b->chkP[1]->isChecked());
  // Middle button is code 4 but is named "But 3".
  After(*b, 30, [&] { QTest::mouseClick(label, Qt::MiddleButton); });
  QCOMPARE(CaptureKeyBinding(*b, 0), 4);
  QCOMPARE(label->text(), QString("But 3"));
}

// Player 3's page reads player 3's joystick (number 1 here), not joystick 0.
void ControlsBlockTests::joystickButtonDuringKeyCapture() {
  // Two pads are attached, so the lists read Keyboard, Mouse, Pad 0, Pad 1.
  Block b(EscapeInCapture::Clear, 2);
  // The tab switches the page to player index 2, player 3.
  QTest::mouseClick(b->tabButton[2], Qt::LeftButton);
  QCOMPARE(b->currentPlayer, 2);
  // Controller 3 is "Pad 1", which sets player 3's joystick number to "1".
  ChooseController(*b, 2, 3);
  QCOMPARE(b->txtJoyID[2]->text(), QString("1"));
  const int label = KeyLabelIndex(2, kFnFire1);
  // Joystick 0's button state 8 comes first and must be ignored; joystick 1's state 1, 40 ms
  // later, is the one taken.
  After(*b, 20, [&] { b.sticks.SetButtons(0, 8); });
  After(*b, 60, [&] { b.sticks.SetButtons(1, 1); });
  QCOMPARE(CaptureKeyBinding(*b, label), 1);
  QCOMPARE(b->lblCtrl[label]->text(), QString("But 1"));
  QCOMPARE(b->keyTag[label], QString("1"));
}

void ControlsBlockTests::tildeCancels() {
  Block b(EscapeInCapture::Clear);
  b->keyTag[5] = "65";
  ShowBindingNames(*b);
  After(*b, 30, [&] { QTest::keyClick(b->lblCtrl[5], Qt::Key_QuoteLeft); });
  // The "~" key is Qt's Key_QuoteLeft; it cancels with -1 and leaves both the stored 65 and its
  // name "A".
  QCOMPARE(CaptureKeyBinding(*b, 5), -1);
  QCOMPARE(b->keyTag[5], QString("65"));
  QCOMPARE(b->lblCtrl[5]->text(), QString("A"));
}

void ControlsBlockTests::escapeCancelsOrClears() {
  // Under Cancel, Escape behaves like "~"; under Clear it stores 0 and empties the label.
  Block options(EscapeInCapture::Cancel);
  options->keyTag[2] = "88";
  ShowBindingNames(*options);
  After(*options, 30, [&] { QTest::keyClick(options->lblCtrl[2], Qt::Key_Escape); });
  QCOMPARE(CaptureKeyBinding(*options, 2), -1);
  QCOMPARE(options->keyTag[2], QString("88"));
  QCOMPARE(options->lblCtrl[2]->text(), QString("X"));

  Block controls(EscapeInCapture::Clear);
  controls->keyTag[2] = "88";
  ShowBindingNames(*controls);
  After(*controls, 30, [&] { QTest::keyClick(controls->lblCtrl[2], Qt::Key_Escape); });
  QCOMPARE(CaptureKeyBinding(*controls, 2), 0);
  QCOMPARE(controls->keyTag[2], QString("0"));
  QCOMPARE(controls->lblCtrl[2]->text(), QString(""));
  // Stored as "0", shown as "unknown" after the next load.
  ShowBlockInWidget(*controls, BlockFromWidget(*controls));
  QCOMPARE(controls->lblCtrl[2]->text(), QString("unknown"));
}

void ControlsBlockTests::joystickButtonCapture() {
  Block b(EscapeInCapture::Clear, 1);
  // Player 2 takes controller 2, Pad 0.
  ChooseController(*b, 1, 2);
  // A state held at the start is not an answer, so the capture must wait for the state to change.
  b.sticks.SetButtons(0, 4);  // held when the capture begins: the start, not the answer
  After(*b, 40, [&] { QTest::keyClick(b->lblJoyThrust[1], Qt::Key_A); });  // keys are not taken
  After(*b, 80, [&] { b.sticks.SetButtons(0, 6); });
  // The whole button state is kept as the mask: 6, shown as its number right after the capture.
  QCOMPARE(CaptureJoystickButtons(*b, 1, false), 6);
  QCOMPARE(b->thrustTag[1], QString("6"));
  QCOMPARE(b->lblJoyThrust[1]->text(), QString("6"));
  // Escape cancels; the warp mask stays unset.
  After(*b, 40, [&] { QTest::keyClick(b->lblJoyWarp[1], Qt::Key_Escape); });
  QCOMPARE(CaptureJoystickButtons(*b, 1, true), -1);
  QCOMPARE(b->warpTag[1], QString(""));
  // After a load the mask shows its name.
  ShowBlockInWidget(*b, BlockFromWidget(*b));
  // A load names the mask like a key code: 6 has no name, while 8 below shows "But 4".
  QCOMPARE(b->lblJoyThrust[1]->text(), QString("unknown"));
  b->thrustTag[1] = "8";
  ShowBindingNames(*b);
  QCOMPARE(b->lblJoyThrust[1]->text(), QString("But 4"));
}

void ControlsBlockTests::joystickCaptureOfAnUnreadableJoystickEndsOnlyByEscape() {
  Block b(EscapeInCapture::Clear, 1);
  // With joystick 0 unreadable, neither its button nor the mouse click ends the capture.
  b.sticks.SetReadable(0, false);
  After(*b, 30, [&] { b.sticks.SetButtons(0, 1); });
  After(*b, 60, [&] { QTest::mouseClick(b->lblJoyWarp[0], Qt::LeftButton); });
  After(*b, 200, [&] { QTest::keyClick(b->lblJoyWarp[0], Qt::Key_Escape); });
  QElapsedTimer clock;
  clock.start();
  QCOMPARE(CaptureJoystickButtons(*b, 0, true), -1);
  // The capture's wait comes before After starts counting, so Escape cannot arrive before wait
  // plus 200 ms.
  QVERIFY(clock.elapsed() >= kTestWaitMs + 200);
}

void ControlsBlockTests::controllerLists() {
  Block b(EscapeInCapture::Clear, 2);
  for (int p = 0; p < kBlockPlayers; ++p) {
    QComboBox* list = b->ctrlType[p];
    // Each player's list holds Keyboard and Mouse, then one entry per attached pad.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->itemText(0), QString("Keyboard"));
    QCOMPARE(list->itemText(1), QString("Mouse"));
    QCOMPARE(list->itemText(2), QString("Pad 0"));
    QCOMPARE(list->itemText(3), QString("Pad 1"));
  }
  ControlsBlock block = BlockFromWidget(*b);
  // Controller 3 with joystick "1" must select "Pad 1" and be read back as 3.
  block.players[1].controller = 3;
  block.players[1].joystick = "1";
  ShowBlockInWidget(*b, block);
  QCOMPARE(b->ctrlType[1]->currentText(), QString("Pad 1"));
  QCOMPARE(BlockFromWidget(*b).players[1].controller, 3);
  // A joystick whose name cannot be read is left out; no reader lists only two entries.
  ControlsBlockWidget none(nullptr, EscapeInCapture::Clear);
  QCOMPARE(none.ctrlType[0]->count(), 2);
}

void ControlsBlockTests::joystickNotConnectedIsKept_data() {
  QTest::addColumn<int>("attached");
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("shown");
  // A stored number above the attached pads shows as "Joystick N (not connected)" with N = stored
  // − 1: stored 4 gives "Joystick 3".
  QTest::newRow("first joystick, none attached") << 0 << 2 << "Joystick 1 (not connected)";
  QTest::newRow("third joystick, one attached") << 1 << 4 << "Joystick 3 (not connected)";
  QTest::newRow("second joystick, one attached") << 1 << 3 << "Joystick 2 (not connected)";
  QTest::newRow("attached joystick") << 1 << 2 << "Pad 0";
  // A number below Keyboard's 0 gets its own "(unknown)" entry instead.
  QTest::newRow("number below the keyboard") << 0 << -1 << "Controller -1 (unknown)";
}

// The stored controller number survives a load and a save on a machine without
// that joystick, until the player chooses another.
void ControlsBlockTests::joystickNotConnectedIsKept() {
  QFETCH(int, attached);
  QFETCH(int, stored);
  QFETCH(QString, shown);
  Block b(EscapeInCapture::Clear, attached);
  ControlsBlock block = BlockFromWidget(*b);
  block.players[2].controller = stored;
  block.players[2].joystick = "7";
  // The second round loads what the first one saved, so the kept entry must survive a save.
  for (int round = 0; round < 2; ++round) {  // loaded, saved, loaded again
    ShowBlockInWidget(*b, block);
    QCOMPARE(b->ctrlType[2]->currentText(), shown);
    QCOMPARE(b->txtJoyID[2]->text(), QString("7"));  // the file's number still stands
    block = BlockFromWidget(*b);
    QCOMPARE(block.players[2].controller, stored);
    // The kept entry adds one: one pad attached with stored 4 gives 2 + 1 + 1 = 4 entries, while
    // stored 2 is "Pad 0" and adds none.
    QCOMPARE(b->ctrlType[2]->count(), 2 + attached + (shown.contains("(") ? 1 : 0));
  }
  // Choosing another controller drops the entry that was kept.
  b->ctrlType[2]->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so the test emits it the way a user's choice would.
  emit b->ctrlType[2]->activated(0);
  QCOMPARE(BlockFromWidget(*b).players[2].controller, 0);
  QCOMPARE(b->ctrlType[2]->count(), 2 + attached);
  // Index 2 is "Pad 0", which exists only when a pad is attached.
  if (attached > 0) {
    emit b->ctrlType[2]->activated(2);
    QCOMPARE(BlockFromWidget(*b).players[2].controller, 2);
  }
}

void ControlsBlockTests::blockComesBackUnchanged() {
  Block b(EscapeInCapture::Clear, 1);
  ControlsBlock block;
  block.defaultPlayers = 10;
  for (int p = 0; p < kBlockPlayers; ++p) {
    BlockPlayer& pl = block.players[p];
    pl.colour = 1000 * (p + 1);
    pl.team = "team " + std::to_string(p);
    pl.controller = p % 3;
    // gamepad alternates 0, 1, 0, 1, which chkP shows: chkP[0] unchecked, chkP[1] and chkP[3]
    // checked.
    pl.gamepad = p % 2;
    pl.joystick = std::to_string(p + 5);
    pl.deadZone = "x" + std::to_string(p);
    // Mask texts include the empty string and text that is not a number, and must come back
    // unchanged.
    pl.thrustMask = p ? std::to_string(p) : "";
    pl.warpMask = "text & more";
  }
  // Every fourth key is empty; the rest hold 60 + i, so key 1 is "61" and key 4 is "".
  for (int i = 0; i < kBlockKeys; ++i) block.keys[i] = i % 4 ? std::to_string(60 + i) : "";
  ShowBlockInWidget(*b, block);
  ControlsBlock back = BlockFromWidget(*b);
  QCOMPARE(back.defaultPlayers, 10);
  QVERIFY(!b->chkP[0]->isChecked() && b->chkP[1]->isChecked() && b->chkP[3]->isChecked());
  for (int p = 0; p < kBlockPlayers; ++p) {
    const BlockPlayer &x = block.players[p], &y = back.players[p];
    QCOMPARE(y.colour, x.colour);
    QCOMPARE(y.team, x.team);
    QCOMPARE(y.controller, x.controller);
    QCOMPARE(y.gamepad, x.gamepad);
    QCOMPARE(y.joystick, x.joystick);
    QCOMPARE(y.deadZone, x.deadZone);
    QCOMPARE(y.thrustMask, x.thrustMask);
    QCOMPARE(y.warpMask, x.warpMask);
  }
  for (int i = 0; i < kBlockKeys; ++i) QCOMPARE(back.keys[i], block.keys[i]);
  QCOMPARE(b->lblCtrl[1]->text(), QString("unknown"));  // code 61 has no name
  QCOMPARE(b->lblCtrl[4]->text(), QString(""));
  // In button text a single & marks a shortcut, so a literal & shows as "&&".
  QCOMPARE(b->lblJoyWarp[0]->text(), QString("text && more"));
}

void ControlsBlockTests::colourDialog() {
  Block b(EscapeInCapture::Clear);
  // Custom colour 3 is set to red to show that the dialog starts from white instead.
  QColorDialog::setCustomColor(3, Qt::red);
  QColor customSeen;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    QVERIFY(dialog);
    customSeen = QColorDialog::customColor(3);
    dialog->setCurrentColor(QColor(10, 200, 30));
    dialog->accept();
  });
  QTest::mouseClick(b->lblPColor[1], Qt::LeftButton);
  QCOMPARE(customSeen, QColor(Qt::white));  // a fresh table each time
  // A colour is stored as red + 256·green + 65536·blue: 10 + 51200 + 1966080 = 2017290.
  QCOMPARE(b->colour[1], uint32_t(10 + 256 * 200 + 65536 * 30));
  QCOMPARE(BlockFromWidget(*b).players[1].colour, uint32_t(10 + 256 * 200 + 65536 * 30));
  // Rejecting the dialog must leave the stored colour as it was.
  OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  QTest::mouseClick(b->lblPColor[1], Qt::LeftButton);
  QCOMPARE(b->colour[1], uint32_t(10 + 256 * 200 + 65536 * 30));
}

// The reader the editors run with: SDL's joystick part, here on a virtual joystick.
void ControlsBlockTests::sdlReaderOnAVirtualJoystick() {
  std::unique_ptr<JoystickReader> reader = MakeSdlJoystickReader();
  QVERIFY(reader);
  // Six buttons; the name is longer than the 32 bytes the reader keeps.
  const int device = AttachSdlVirtualJoystick("Virtual pad with a name longer than thirty-two bytes", 6);
  QVERIFY(device >= 0);
  ControlsBlockWidget block(reader.get(), EscapeInCapture::Clear);
  block.captureWaitMs = kTestWaitMs;
  QCOMPARE(reader->Count(), 1);
  // The entry shows only the first 32 bytes: "Virtual pad with a name longer t".
  QCOMPARE(block.ctrlType[0]->itemText(2), QString("Virtual pad with a name longer t"));
  // 99 is set first, so reading 0 back shows the call wrote the mask.
  uint32_t mask = 99;
  QVERIFY(reader->ReadButtons(0, mask));
  QCOMPARE(mask, 0u);
  QVERIFY(SetSdlVirtualButton(device, 2, true));
  QVERIFY(reader->ReadButtons(0, mask));
  // Button 2 sets bit 2, giving mask 4; button 0 below gives 1.
  QCOMPARE(mask, 4u);
  QVERIFY(SetSdlVirtualButton(device, 2, false));
  // A capture on the SDL reader takes the button pressed during it.
  ChooseController(block, 0, 2);
  After(block, 40, [&] { SetSdlVirtualButton(device, 0, true); });
  QCOMPARE(CaptureJoystickButtons(block, 0, false), 1);
  // Joystick index 5 does not exist, so the read fails.
  QVERIFY(!reader->ReadButtons(5, mask));
}

// Runs during static initialisation, before main walks BlockTestClasses.
static BlockTestRegistration registration([] { return std::unique_ptr<QObject>(new ControlsBlockTests); });

int main(int argc, char** argv) {
  // Offscreen keeps the windows off any screen; the SDL setting lets the joystick part take events
  // without a focused window.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  // A 60 s limit per test function, set only when the environment gives none.
  if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
  QApplication app(argc, argv);
  int failed = 0;
  for (const TestClassMaker& make : BlockTestClasses()) {
    std::unique_ptr<QObject> tests = make();
    // Each class runs in turn, and the summed failure count is the exit code.
    failed += QTest::qExec(tests.get(), argc, argv);
  }
  return failed;
}

#include "controls_block_tests.moc"
