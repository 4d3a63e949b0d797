// zarvoControls: Load and Save through the window, its files read by the
// game's own control-set reader, the questions before replacing a file and
// before closing, a damaged file, Help, Calibrate Joysticks, and the window's look.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "common/atomic_file.h"
#include "common/text_fields.h"
#include "editors/common/controls_block.h"
#include "editors/common/editor_actions.h"
#include "editors/controlset/controls_window.h"
#include "game/players/controls.h"
#include "platform/headless/headless_platform.h"
#include "platform/joystick_reader.h"
#include "tests/editors/common/capture_timing.h"

namespace {

constexpr int kTestWaitMs = 100;

// Answers every modal box as it comes up: the next queued answer, else the
// box's default (OK); each box's text is kept. The description offered on
// saving under a new name is answered from `descriptions` (a null string:
// Keep), else accepted as offered; its label is kept in `offers`.
struct ModalAnswers {
  QStringList seen;
  QList<QMessageBox::StandardButton> queue;
  QStringList offers;
  QStringList descriptions;
  QTimer timer;
  ModalAnswers() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        if (!input->isVisible()) return;
        offers << input->labelText();
        const QString answer = descriptions.isEmpty() ? input->textValue() : descriptions.takeFirst();
        if (answer.isNull()) return input->reject();
        input->setTextValue(answer);
        return input->accept();
      }
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      seen << box->text();
      QMessageBox::StandardButton answer = queue.isEmpty() ? QMessageBox::Ok : queue.takeFirst();
      if (QAbstractButton* button = box->button(answer)) button->click();
      else box->reject();
    });
    timer.start(10);
  }
};

// File dialogs answered from a list, each request kept.
struct DialogAnswers {
  QStringList answers;
  QList<FileDialogRequest> requests;
  DialogAnswers() {
    SetFileDialogFunction([this](QWidget*, const FileDialogRequest& request) {
      requests << request;
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
  }
  ~DialogAnswers() { SetFileDialogFunction({}); }
};

// A program folder holding the shipped Configs and Controls.txt.
struct ScratchProgram {
  QTemporaryDir dir;
  ScratchProgram() {
    QDir(dir.path()).mkpath("Configs");
    for (const QString& name : QDir(ZARVO_SOURCE_DATA "/Configs").entryList(QDir::Files))
      QFile::copy(ZARVO_SOURCE_DATA "/Configs/" + name, Path("Configs/" + name));
    QFile::copy(ZARVO_SOURCE_DATA "/Controls.txt", Path("Controls.txt"));
  }
  QString Path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
};

std::string ReadText(const QString& path) {
  std::string text;
  ReadWholeFile(path.toStdString(), text);
  return text;
}

// The control set `name` of the program folder as the game reads it.
struct GameReading {
  HeadlessPlatform platform;
  std::unique_ptr<GameWindow> window = std::make_unique<GameWindow>();
  GameReading(const QString& folder, const QString& name) {
    std::string error;
    platform.Open(PlatformOptions{}, error);
    window->platform = &platform;
    window->programFolder = folder.toStdString();
    ListControlSets(*window, name.toStdString());
    ReadControlSet(*window);
  }
  const PlayersState& Players() const { return window->players; }
  std::vector<long> Controls(int p) const {
    const Player& pl = window->players.players[p];
    return {pl.colour, pl.team, pl.controlType, pl.gamepadMode, pl.joystickId, pl.deadZone, pl.thrustButtons,
            pl.warpButtons, pl.keyThrust, pl.keyLeft, pl.keyRight, pl.keyFire1, pl.keyFire2, pl.keyWarp};
  }
};

std::vector<std::string> Fields(const std::string& text) {
  FieldReader r = FieldReaderFromText(text, "fields");
  std::vector<std::string> fields;
  while (!AtEndOfFields(r)) fields.push_back(fields.size() >= 102 ? FormatNumber(ReadNumberField(r), false)
                                                                  : ReadStringField(r));
  return fields;
}

struct Editor {
  VirtualJoystickReader sticks;
  std::unique_ptr<ControlsWindow> window;
  explicit Editor(const QString& folder) {
    sticks.Attach("Test Pad");
    window = std::make_unique<ControlsWindow>(folder, &sticks);
    window->block->captureWaitMs = kTestWaitMs;
    window->show();
  }
  ControlsWindow* operator->() { return window.get(); }
  ControlsWindow& operator*() { return *window; }
};

}  // namespace

class ControlsEditorTests : public QObject {
  Q_OBJECT
 private slots:
  void loadEditSaveIsReadByTheGame();
  void saveAppendsTheExtensionAndAsksBeforeReplacing();
  void closingWithChangesAsks();
  void damagedFileLoadsWhatItCan();
  void cancelledDialogs();
  void captureMovesTheFocusAndEscapeClears();
  void calibrateJoysticks();
  void helpWithoutAViewer();
  void windowRendersAndFitsItsContents();
  void joystickNotConnectedSurvivesLoadAndSave();
  void aKnownPadsButtonsShowByTheirNamesOnLoad();
  void loadAsksAboutUnsavedChanges();
  void saveUnderANewNameOffersANewDescription();
};

void ControlsEditorTests::loadEditSaveIsReadByTheGame() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  dialogs.answers << folder.Path("Configs/Default.Controls");
  StartControlsEditor(*e);
  QCOMPARE(dialogs.requests.size(), 1);
  QCOMPARE(dialogs.requests[0].title, QString("Open zarvo Controls file"));
  QCOMPARE(dialogs.requests[0].folder, folder.Path("Configs"));
  QCOMPARE(dialogs.requests[0].fileName, folder.Path("Configs/Default.Controls"));
  QCOMPARE(e->windowTitle(), QString("zarvo Controls - Default.Controls"));
  QVERIFY(boxes.seen.isEmpty());
  QVERIFY(!e->modified);

  // Unchanged, the saved file reads in the game exactly as the shipped one.
  dialogs.answers << folder.Path("Configs/Same");
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(dialogs.requests.last().title, QString("Save zarvo Control Set"));
  QCOMPARE(e->windowTitle(), QString("zarvo Controls - Same.Controls"));  // the name the file got
  const std::string same = ReadText(folder.Path("Configs/Same.Controls"));
  QCOMPARE(std::count(same.begin(), same.end(), '\n'), 103);
  QCOMPARE(Fields(same), Fields(ReadText(folder.Path("Configs/Default.Controls"))));
  GameReading shipped(folder.dir.path(), "Default.Controls"), saved(folder.dir.path(), "Same.Controls");
  QVERIFY(saved.platform.messageBoxes.empty());
  for (int p = 0; p < kBlockPlayers; ++p) QCOMPARE(saved.Controls(p), shipped.Controls(p));
  QCOMPARE(saved.Players().mouseRadius, shipped.Players().mouseRadius);

  // Edits as a player makes them.
  QTest::mouseClick(e->block->tabButton[1], Qt::LeftButton);
  e->block->txtTeam[1]->selectAll();
  QTest::keyClicks(e->block->txtTeam[1], "7");
  e->txtMouseRadius->selectAll();
  QTest::keyClicks(e->txtMouseRadius, "300");
  e->txtDesc->selectAll();
  QTest::keyClicks(e->txtDesc, "Edited set with a long name");  // held to 16 characters
  // On its box, as a player clicks it: the check box is wider than its box and label.
  QTest::mouseClick(e->block->chkP[3], Qt::LeftButton, {}, QPoint(8, e->block->chkP[3]->height() / 2));
  const int fire1 = KeyLabelIndex(1, kFnFire1);
  After(*e->block, 40, [&] { QTest::keyClick(e->block->lblCtrl[fire1], Qt::Key_K); });
  QTest::mouseClick(e->block->lblCtrl[fire1], Qt::LeftButton);
  QCOMPARE(e->block->lblCtrl[fire1]->text(), QString("K"));
  QTest::mouseClick(e->block->tabButton[3], Qt::LeftButton);
  e->block->ctrlType[3]->setCurrentIndex(2);
  emit e->block->ctrlType[3]->activated(2);
  QVERIFY(e->modified);
  dialogs.answers << folder.Path("Configs/Mine");
  QVERIFY(SaveControlSet(*e));
  QVERIFY(!e->modified);

  GameReading mine(folder.dir.path(), "Mine.Controls");
  QVERIFY(mine.platform.messageBoxes.empty());
  // The 16 characters typed, the blank at the end included: the text reads back whole.
  QCOMPARE(QString::fromStdString(mine.Players().controlSetName), QString("Edited set with "));
  QCOMPARE(mine.Players().playersMask, int16_t(shipped.Players().playersMask | 8));
  QCOMPARE(mine.Players().mouseRadius, 300.0f);
  for (int p = 0; p < kBlockPlayers; ++p) {
    std::vector<long> expected = shipped.Controls(p);
    if (p == 1) expected[1] = 7, expected[11] = 'K';  // team, keyFire1
    if (p == 3) expected[2] = kControlJoystick, expected[4] = 0;  // the test pad, joystick 0
    QCOMPARE(mine.Controls(p), expected);
  }
  // The hidden GameStyle fields come through as they were loaded.
  std::vector<std::string> mineFields = Fields(ReadText(folder.Path("Configs/Mine.Controls")));
  std::vector<std::string> shippedFields = Fields(ReadText(folder.Path("Configs/Default.Controls")));
  for (int field = 59; field <= 105; ++field)
    if (field != 87) QCOMPARE(mineFields[field - 1], shippedFields[field - 1]);
}

void ControlsEditorTests::saveAppendsTheExtensionAndAsksBeforeReplacing() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  const QString pads = folder.Path("Pads.Controls");
  dialogs.answers << folder.Path("Pads");
  QVERIFY(SaveControlSet(*e));
  QVERIFY(QFile::exists(pads));
  QVERIFY(boxes.seen.isEmpty());
  ReplaceFileAtomically(pads.toStdString(), "old\r\n");

  // The question is about the name with the extension; No keeps the old file.
  boxes.queue << QMessageBox::No;
  dialogs.answers << folder.Path("Pads");
  QVERIFY(!SaveControlSet(*e));
  QCOMPARE(boxes.seen.size(), 2);
  QVERIFY2(boxes.seen[0].contains("Pads.Controls already exists"), qPrintable(boxes.seen[0]));
  QCOMPARE(boxes.seen[1], QString("Save cancelled, file not saved."));
  QCOMPARE(ReadText(pads), std::string("old\r\n"));

  boxes.queue << QMessageBox::Yes;
  dialogs.answers << pads;
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(boxes.seen.size(), 3);
  const std::string replaced = ReadText(pads);
  QCOMPARE(std::count(replaced.begin(), replaced.end(), '\n'), 103);

  dialogs.answers << folder.Path("Pads.CONTROLS");
  QVERIFY(SaveControlSet(*e));
  QVERIFY(QFile::exists(folder.Path("Pads.CONTROLS.Controls")));
  QCOMPARE(e->windowTitle(), QString("zarvo Controls - Pads.CONTROLS.Controls"));

  // The check before saving: a word in Mouse Radius is saved as 1.0.
  e->txtMouseRadius->setText("wide");
  dialogs.answers << folder.Path("Checked.Controls");
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(e->txtMouseRadius->text(), QString("1.0"));
  QCOMPARE(Fields(ReadText(folder.Path("Checked.Controls")))[86], std::string("1.0"));
}

void ControlsEditorTests::closingWithChangesAsks() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  {
    Editor e(folder.dir.path());
    QVERIFY(e->close());  // nothing changed: no question
    QVERIFY(boxes.seen.isEmpty());
  }
  Editor e(folder.dir.path());
  QTest::keyClicks(e->block->txtDead[0], "0");
  boxes.queue << QMessageBox::Cancel;
  QVERIFY(!e->close());
  QCOMPARE(boxes.seen.size(), 1);
  QVERIFY(boxes.seen[0].startsWith("Do you want to save the changes"));
  QVERIFY(e->isVisible());
  // Save from the question: the file is written, then the window closes.
  boxes.queue << QMessageBox::Save;
  dialogs.answers << folder.Path("Closing");
  QVERIFY(e->close());
  QVERIFY(QFile::exists(folder.Path("Closing.Controls")));
  QCOMPARE(Fields(ReadText(folder.Path("Closing.Controls")))[7], std::string("2500"));  // player 1's dead zone
  // Discard closes without saving.
  Editor other(folder.dir.path());
  QTest::keyClicks(other->txtDesc, "x");
  boxes.queue << QMessageBox::Discard;
  QVERIFY(other->close());
}

void ControlsEditorTests::damagedFileLoadsWhatItCan() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  std::string text = ReadText(folder.Path("Configs/TwoKeyboard.Controls"));
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  lines[10] = "green";  // field 11, player 2's colour
  std::string damaged;
  for (int i = 0; i < 50; ++i) damaged += lines[i] + "\r\n";  // ends after field 50
  const QString path = folder.Path("Configs/Broken.Controls");
  ReplaceFileAtomically(path.toStdString(), damaged);

  const uint32_t colourBefore = e->block->colour[1];
  dialogs.answers << path;
  LoadControlSet(*e);
  QCOMPARE(boxes.seen.size(), 1);
  QVERIFY2(boxes.seen[0].contains(path + ", field 11 (Player 2 Player Color)"), qPrintable(boxes.seen[0]));
  QVERIFY2(boxes.seen[0].contains(path + ", field 51 (Player 3 Left key)"), qPrintable(boxes.seen[0]));
  QCOMPARE(e->windowTitle(), QString("zarvo Controls - Broken.Controls"));
  QCOMPARE(e->txtDesc->text(), QString("Two on Keyboard"));
  QCOMPARE(e->block->colour[1], colourBefore);
  QCOMPARE(e->block->keyTag[KeyLabelIndex(1, kFnLeft)], QString::fromStdString(lines[44]).trimmed());
  // The editor goes on: the file saves whole.
  dialogs.answers << folder.Path("Configs/Mended.Controls");
  QVERIFY(SaveControlSet(*e));
  GameReading mended(folder.dir.path(), "Mended.Controls");
  QVERIFY(mended.platform.messageBoxes.empty());
}

void ControlsEditorTests::cancelledDialogs() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  StartControlsEditor(*e);
  QCOMPARE(boxes.seen, QStringList{"Load cancelled, Control file not loaded."});
  QCOMPARE(e->windowTitle(), QString("zarvo Controls - Untitled"));
  QCOMPARE(e->txtDesc->text(), QString("MyControls"));
  QCOMPARE(e->txtMouseRadius->text(), QString("250"));
  LoadControlSet(*e);
  QCOMPARE(dialogs.requests.size(), 2);
  QCOMPARE(dialogs.requests[1].fileName, QString());  // only the first Load offers Default.Controls
  QVERIFY(!SaveControlSet(*e));
  QCOMPARE(boxes.seen.last(), QString("Save cancelled, file not saved."));
}

void ControlsEditorTests::captureMovesTheFocusAndEscapeClears() {
  ScratchProgram folder;
  Editor e(folder.dir.path());
  QVERIFY(e->command4->focusPolicy() == Qt::ClickFocus);
  e->block->keyTag[0] = "90";
  e->txtDesc->setFocus();
  bool focusMoved = false;
  After(*e->block, 40, [&] {
    focusMoved = QApplication::focusWidget() == e->command4;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::mouseClick(e->block->lblCtrl[0], Qt::LeftButton);
  QVERIFY(focusMoved);
  QCOMPARE(e->block->keyTag[0], QString("0"));
  QCOMPARE(e->txtDesc->text(), QString("MyControls"));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e->block->lblCtrl[0]));
  // A click into Mouse Radius selects its text, so typing replaces it.
  QTest::mouseClick(e->txtMouseRadius, Qt::LeftButton);
  QTRY_COMPARE(e->txtMouseRadius->selectedText(), QString("250"));
  QTest::keyClicks(e->txtMouseRadius, "90");
  QCOMPARE(e->txtMouseRadius->text(), QString("90"));
}

void ControlsEditorTests::calibrateJoysticks() {
  ScratchProgram folder;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", folder.Path("Configs").toUtf8());  // no joystick settings program here
  QTest::mouseClick(e->command5, Qt::LeftButton);
  QCOMPARE(boxes.seen.size(), 1);
  QVERIFY2(boxes.seen[0].contains("jstest /dev/input/js0") && boxes.seen[0].contains("evtest"),
           qPrintable(boxes.seen[0]));

  // An installed program is started and not waited for.
  QDir(folder.dir.path()).mkpath("bin");
  const QString program = folder.Path("bin/jstest-gtk");
  ReplaceFileAtomically(program.toStdString(), "#!/bin/sh\npwd > \"$0.ran\"\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("PATH", folder.Path("bin").toUtf8());
  QCOMPARE(FindJoystickSettingsProgram(), program);
  QTest::mouseClick(e->command5, Qt::LeftButton);
  qputenv("PATH", path);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + ".ran"), 10000);
  QCOMPARE(boxes.seen.size(), 1);
  QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(ReadText(program + ".ran")).trimmed(),
                            QDir(folder.dir.path()).canonicalPath(), 10000);
}

void ControlsEditorTests::helpWithoutAViewer() {
  ScratchProgram folder;
  Editor e(folder.dir.path());
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", folder.Path("Configs").toUtf8());  // no xdg-open
  QTest::mouseClick(e->command3, Qt::LeftButton);
  qputenv("PATH", path);
  QPlainTextEdit* text = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = w->findChild<QPlainTextEdit*>("helpText"); found && w->isVisible()) text = found;
  QVERIFY(text);
  QVERIFY(text->toPlainText().startsWith("zarvoControls - the control-set editor"));
  text->window()->close();
}

// The window takes the size its layout asks for and draws something on every page.
void ControlsEditorTests::windowRendersAndFitsItsContents() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  Editor e(folder.dir.path());
  dialogs.answers << folder.Path("Configs/FourPads.Controls");
  LoadControlSet(*e);
  QCoreApplication::processEvents();
  QCOMPARE(e->size(), e->sizeHint());
  QCOMPARE(e->minimumSize(), e->maximumSize());
  QDir().mkpath(ZARVO_SHOTS);
  const QSize size = e->size();
  for (int p = 0; p < kBlockPlayers; ++p) {
    QTest::mouseClick(e->block->tabButton[p], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(e->size(), size);  // player 4's list holds a joystick not connected: the same width
    QImage image = e->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 400 && image.height() > 250);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 10);
    image.save(QString(ZARVO_SHOTS "/zarvoControls-player%1.png").arg(p + 1));
  }
  // Every player page has its key names: FourPads binds fire buttons 1 and 2.
  QCOMPARE(e->block->lblCtrl[KeyLabelIndex(3, kFnFire1)]->text(), QString("But 1"));
  QCOMPARE(e->block->ctrlType[3]->currentText(), QString("Joystick 4 (not connected)"));
}

// Line 21 of Default.Controls (player 3's controller) names the first joystick;
// on a machine without one, a load and a save keep it.
void ControlsEditorTests::joystickNotConnectedSurvivesLoadAndSave() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  VirtualJoystickReader none;
  ControlsWindow w(folder.dir.path(), &none);
  dialogs.answers << folder.Path("Configs/Default.Controls");
  LoadControlSet(w);
  QCOMPARE(w.block->ctrlType[2]->currentText(), QString("Joystick 1 (not connected)"));
  dialogs.answers << folder.Path("Configs/Kept.Controls");
  QVERIFY(SaveControlSet(w));
  const std::vector<std::string> kept = Fields(ReadText(folder.Path("Configs/Kept.Controls")));
  QCOMPARE(std::stoi(kept[20]), 2);
  GameReading shipped(folder.dir.path(), "Default.Controls"), saved(folder.dir.path(), "Kept.Controls");
  for (int p = 0; p < kBlockPlayers; ++p) QCOMPARE(saved.Controls(p), shipped.Controls(p));
  QVERIFY(boxes.seen.isEmpty());
}

// FourPads puts player 1 on joystick 0, here a known pad: its fire, thrust and
// warp buttons (masks 1, 2, 8, 4) show by the standard names as soon as the set
// is loaded. Player 2's joystick is not connected and keeps the numbered
// names; player 1 moved to the keyboard shows key names again.
void ControlsEditorTests::aKnownPadsButtonsShowByTheirNamesOnLoad() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  VirtualJoystickReader sticks;
  sticks.Attach("Known Pad", true);
  ControlsWindow w(folder.dir.path(), &sticks);
  dialogs.answers << folder.Path("Configs/FourPads.Controls");
  LoadControlSet(w);
  ControlsBlockWidget& b = *w.block;
  const auto shown = [&b](int p) {
    return QStringList{b.lblCtrl[KeyLabelIndex(p, kFnFire1)]->text(), b.lblCtrl[KeyLabelIndex(p, kFnFire2)]->text(),
                       b.lblJoyThrust[p]->text(), b.lblJoyWarp[p]->text()};
  };
  QCOMPARE(b.ctrlType[0]->currentText(), QString("Known Pad"));
  QCOMPARE(shown(0), (QStringList{"A", "B", "Y", "X"}));
  QCOMPARE(shown(1), (QStringList{"But 1", "But 2", "But 4", "But 3"}));
  emit b.ctrlType[0]->activated(0);  // the keyboard, chosen in the list
  QCOMPARE(shown(0), (QStringList{"But 1", "But 2", "But 4", "But 3"}));
}

void ControlsEditorTests::loadAsksAboutUnsavedChanges() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  dialogs.answers << folder.Path("Configs/Default.Controls");
  LoadControlSet(*e);
  const QString dead = e->block->txtDead[0]->text();
  QTest::keyClicks(e->block->txtDead[0], "0");
  QVERIFY(e->modified);
  // Cancel: no dialog, the edit stays.
  boxes.queue << QMessageBox::Cancel;
  LoadControlSet(*e);
  QCOMPARE(boxes.seen, QStringList{"Do you want to save the changes to Default.Controls?"});
  QCOMPARE(dialogs.requests.size(), 1);
  QVERIFY(e->modified);
  // Discard: the Load goes on and replaces the edit.
  boxes.queue << QMessageBox::Discard;
  dialogs.answers << folder.Path("Configs/Default.Controls");
  LoadControlSet(*e);
  QCOMPARE(dialogs.requests.size(), 2);
  QVERIFY(!e->modified);
  QCOMPARE(e->block->txtDead[0]->text(), dead);
}

// The game's menu shows descriptions: a set saved under a new name is offered a
// new one, so the menu does not show two of one name.
void ControlsEditorTests::saveUnderANewNameOffersANewDescription() {
  ScratchProgram folder;
  DialogAnswers dialogs;
  ModalAnswers boxes;
  Editor e(folder.dir.path());
  dialogs.answers << folder.Path("Configs/Default.Controls");
  LoadControlSet(*e);
  const QString shipped = e->txtDesc->text();
  boxes.descriptions << "MY CONTROLS";
  dialogs.answers << folder.Path("Configs/Mine");
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(boxes.offers.size(), 1);
  QVERIFY2(boxes.offers[0].contains("Default.Controls") && boxes.offers[0].contains(shipped) &&
               boxes.offers[0].contains("Mine.Controls"),
           qPrintable(boxes.offers[0]));
  QCOMPARE(e->txtDesc->text(), QString("MY CONTROLS"));
  QCOMPARE(QString::fromStdString(GameReading(folder.dir.path(), "Mine.Controls").Players().controlSetName),
           QString("MY CONTROLS"));
  // The same name again, or a description already changed: no offer.
  boxes.queue << QMessageBox::Yes;  // replace Mine.Controls
  dialogs.answers << folder.Path("Configs/Mine.Controls");
  QVERIFY(SaveControlSet(*e));
  e->txtDesc->setText("Other");
  dialogs.answers << folder.Path("Configs/Other");
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(boxes.offers.size(), 1);
  // Keep leaves the description as it is.
  boxes.descriptions << QString();
  dialogs.answers << folder.Path("Configs/Third");
  QVERIFY(SaveControlSet(*e));
  QCOMPARE(boxes.offers.size(), 2);
  QCOMPARE(QString::fromStdString(GameReading(folder.dir.path(), "Third.Controls").Players().controlSetName),
           QString("Other"));
  QCOMPARE(boxes.seen.size(), 1);
  QVERIFY(boxes.seen[0].contains("Mine.Controls already exists"));
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
  QApplication app(argc, argv);
  app.setApplicationName("zarvoControls");
  ControlsEditorTests tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "controls_editor_tests.moc"
