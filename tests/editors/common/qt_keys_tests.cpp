// The Qt-key, scan-code and mouse-button tables: each key as the game reads it.
#include <QtTest>

#include "editors/common/qt_keys.h"
#include "tests/editors/common/block_test_list.h"

// The key names in each row are what the game reads; every expected number is compared exactly, so
// a changed table entry fails here.
class QtKeysTests : public QObject {
  Q_OBJECT
 private slots:
  void qtKeys_data();
  void qtKeys();
  void scanCodes();
  void mouseButtons();
};

// Each row pairs a Qt key and a keypad flag with one expected code; the flag matters because one
// Qt key can stand for two physical keys.
void QtKeysTests::qtKeys_data() {
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<bool>("keypad");
  QTest::addColumn<int>("code");
  QTest::newRow("A") << int(Qt::Key_A) << false << 65;
  QTest::newRow("Z") << int(Qt::Key_Z) << false << 90;
  QTest::newRow("0") << int(Qt::Key_0) << false << 48;
  // A shifted symbol maps to the key that types it: Key_Exclam gives 49, the same code as
  // unshifted '1'.
  QTest::newRow("! is the 1 key") << int(Qt::Key_Exclam) << false << 49;
  QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 96;
  // With the keypad flag, Key_Home gives 103 (keypad 7), while the Home row below gives 36 for the
  // same Qt key without it.
  QTest::newRow("keypad 7 without Num Lock") << int(Qt::Key_Home) << true << 103;
  QTest::newRow("keypad point") << int(Qt::Key_Period) << true << 110;
  // Keypad point and keypad Delete share 110, so Num Lock's state does not change the code saved.
  QTest::newRow("keypad Del without Num Lock") << int(Qt::Key_Delete) << true << 110;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13;
  QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << 106;
  QTest::newRow("Home") << int(Qt::Key_Home) << false << 36;
  QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 46;
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << 8;
  QTest::newRow("F12") << int(Qt::Key_F12) << false << 123;
  // Keys the game does not read give 0 rather than some other code.
  QTest::newRow("F13 unread by the game") << int(Qt::Key_F13) << false << 0;
  QTest::newRow("period") << int(Qt::Key_Period) << false << 190;
  QTest::newRow("> is the period key") << int(Qt::Key_Greater) << false << 190;
  QTest::newRow("grave") << int(Qt::Key_QuoteLeft) << false << 192;
  QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << false << 192;
  QTest::newRow("Shift") << int(Qt::Key_Shift) << false << 16;
  QTest::newRow("Control") << int(Qt::Key_Control) << false << 17;
  QTest::newRow("Alt") << int(Qt::Key_Alt) << false << 18;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 27;
  QTest::newRow("Space") << int(Qt::Key_Space) << false << 32;
  QTest::newRow("Meta unread by the game") << int(Qt::Key_Meta) << false << 0;
}

void QtKeysTests::qtKeys() {
  QFETCH(int, qtKey);
  QFETCH(bool, keypad);
  QFETCH(int, code);
  QCOMPARE(VirtualKeyFromQtKey(qtKey, keypad), code);
}

// X11 key codes are evdev codes + 8; the physical key decides, whatever the layout.
void QtKeysTests::scanCodes() {
  // Each pair is scan code, expected code; left and right Shift (50, 62), Control and Alt each
  // give one shared code.
  const std::pair<quint32, int> cases[] = {
      {9, 27},    {10, '1'},  {19, '0'},  {24, 'Q'},  {38, 'A'},  {52, 'Z'},  {58, 'M'},  {49, 192},
      {50, 16},   {62, 16},   {37, 17},   {105, 17},  {64, 18},   {108, 18},  {91, 110},  {90, 96},
      {79, 103},  {104, 13},  {36, 13},   {67, 112},  {96, 123},  {119, 46},  {110, 36},  {65, 32},
      {133, 0},   {0, 0},     {8, 0},
  };
  // Scan codes 133, 0 and 8 check that unmapped codes give 0.
  for (const auto& [scanCode, code] : cases) QCOMPARE(VirtualKeyFromScanCode(scanCode), code);
}

void QtKeysTests::mouseButtons() {
  QCOMPARE(VirtualKeyFromMouseButton(Qt::LeftButton), 1);
  QCOMPARE(VirtualKeyFromMouseButton(Qt::RightButton), 2);
  QCOMPARE(VirtualKeyFromMouseButton(Qt::MiddleButton), 4);
  // Buttons other than left, right and middle give 0.
  QCOMPARE(VirtualKeyFromMouseButton(Qt::BackButton), 0);
}

// The registration holds a factory that makes a fresh QtKeysTests in a unique_ptr, built at static
// initialisation.
static BlockTestRegistration registration([] { return std::unique_ptr<QObject>(new QtKeysTests); });

#include "qt_keys_tests.moc"
