// zarvoOptions through its window: Load and Save, the check before saving, the
// questions before losing or replacing work, damaged files, Apply's zarvo.ini,
// and the game's own reader on what the editor saved.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/atomic_file.h"
#include "common/text_fields.h"
#include "editors/common/editor_actions.h"
#include "editors/gamestyle/options_window.h"
#include "game/shell/game_window.h"
#include "game/shell/settings.h"
#include "platform/headless/headless_platform.h"

namespace {

// A copy of the shipped data folder to work in.
struct ProgramCopy {
  QTemporaryDir dir;
  ProgramCopy() {
    std::filesystem::copy(ZARVO_SOURCE_DATA, dir.path().toStdString(), std::filesystem::copy_options::recursive);
  }
  QString Path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
  std::string Read(const QString& relative) const {
    std::string text;
    ReadWholeFile(Path(relative).toStdString(), text);
    return text;
  }
  void Write(const QString& relative, const std::string& text) const {
    ReplaceFileAtomically(Path(relative).toStdString(), text);
  }
};

// Answers every message box that comes up, records its text, and answers the
// file dialogs from a list (an empty answer is Cancel).
struct Answers {
  QStringList boxes;
  QList<FileDialogRequest> requests;
  QStringList fileNames;
  std::function<QMessageBox::StandardButton(const QString&)> button = [](const QString&) {
    return QMessageBox::NoButton;  // the box's default button
  };
  QTimer timer;

  Answers() {
    SetFileDialogFunction([this](QWidget*, const FileDialogRequest& request) {
      requests.append(request);
      return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    });
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      boxes.append(box->text());
      QAbstractButton* chosen = box->button(button(box->text()));
      if (!chosen) chosen = box->defaultButton() ? box->defaultButton() : box->buttons().first();
      chosen->click();
    });
    timer.start(5);
  }
  ~Answers() { SetFileDialogFunction({}); }
};

// The fields of a data file as the game's field reader splits them; a line of
// blank-separated numbers (the forcefield colour) gives one field per number.
QStringList FieldsOf(const std::string& text) {
  FieldReader r = FieldReaderFromText(text, "file");
  QStringList fields;
  while (!AtEndOfFields(r)) {
    const QString field = QString::fromStdString(ReadStringField(r));
    static const QRegularExpression numbersLine("^[0-9 ]+ [0-9]+$");
    if (numbersLine.match(field).hasMatch()) fields.append(field.split(' ', Qt::SkipEmptyParts));
    else fields.append(field);
  }
  return fields;
}

std::unique_ptr<OptionsWindow> NewWindow(const ProgramCopy& copy) {
  auto w = std::make_unique<OptionsWindow>(copy.dir.path());
  w->show();
  return w;
}

// Loads `relative` of the copy through the Load command.
void LoadThroughWindow(OptionsWindow& w, Answers& a, const ProgramCopy& copy, const QString& relative) {
  a.fileNames.append(copy.Path(relative));
  LoadGameStyle(w);
}

}  // namespace

class OptionsTests : public QObject {
  Q_OBJECT
 private slots:
  void loadThenSaveKeepsEveryShippedStyle();
  void saveCheckTable();
  void saveAppendsTheExtension();
  void overwriteIsAskedAboutTheFinalName();
  void closingWithChangesAsks();
  void damagedFileLoadsWhatItCan();
  void startUpReadsIniAndOffersDefaultCfg();
  void missingOrShortIniGivesDefaults();
  void applyWritesTheIniTheGameReads();
  void applyFitsWhatTheGameCouldNotRead();
  void gameReadsWhatTheEditorSaved();
  void everyPageRenders();
  void saveRefusesWhatTheGameWouldNotRead();
  void titlesLabelsAndWeaponNames();
  void windowKeepsItsSizeOnEveryPage();
  void helpShowsOptionsTxtWithoutAViewer();
};

void OptionsTests::loadThenSaveKeepsEveryShippedStyle() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  const QStringList styles = QDir(copy.Path("Configs")).entryList({"*.cfg"}, QDir::Files);
  QVERIFY(styles.size() >= 9);
  for (const QString& name : styles) {
    LoadThroughWindow(*w, a, copy, "Configs/" + name);
    a.fileNames.append(copy.Path("Saved-" + name));
    QVERIFY(SaveGameStyle(*w));
    const QStringList before = FieldsOf(copy.Read("Configs/" + name));
    const QStringList after = FieldsOf(copy.Read("Saved-" + name));
    QCOMPARE(before.size(), 108);
    QCOMPARE(after, before);
  }
  QCOMPARE(a.boxes, QStringList());

  // Typing stops at 16 characters, but a longer description from a file is kept whole.
  std::string text = copy.Read("Configs/Default.cfg");
  text.replace(0, text.find('\r'), "A description of thirty chars");
  copy.Write("Long.cfg", text);
  LoadThroughWindow(*w, a, copy, "Long.cfg");
  QCOMPARE(w->txtDesc->text(), QString("A description of thirty chars"));
  a.fileNames.append(copy.Path("Saved-Long.cfg"));
  QVERIFY(SaveGameStyle(*w));
  QCOMPARE(FieldsOf(copy.Read("Saved-Long.cfg")).first(), QString("A description of thirty chars"));
  w->txtDesc->clear();
  QTest::keyClicks(w->txtDesc, "Seventeen letters");
  QCOMPARE(w->txtDesc->text(), QString("Seventeen letter"));
}

void OptionsTests::saveCheckTable() {
  struct Case {
    int box;
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {5, "fast", "1.0"},                   // Single: a word
      {6, "-1.5e-3", "-1.5e-3"},            // Single: a signed number with an exponent stays
      {21, "40000", "32000"},               // Int above the limit
      {20, "-40000", "-32000"},             // Int below it
      {22, "32000.5", "32000.5"},           // the integer part is compared
      {16, "ten", "1"},                     // Int: a word
      {25, "-2000000000", "-1000000000"},   // Long below the limit
      {24, "2e9", "1000000000"},            // Long above it
      {11, "not checked", "not checked"},   // Gravity File has no tag
  };
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  w->txtMaxRocks->setText("12");
  for (const Case& c : cases) w->txtO[c.box]->setText(c.typed);
  a.fileNames.append(copy.Path("Checked.cfg"));
  QVERIFY(SaveGameStyle(*w));
  const QStringList fields = FieldsOf(copy.Read("Checked.cfg"));
  for (const Case& c : cases) {
    QCOMPARE(w->txtO[c.box]->text(), QString(c.saved));
    QCOMPARE(fields[58 + c.box], QString(c.saved));
  }
  QCOMPARE(fields.last(), QString("12"));
}

void OptionsTests::saveAppendsTheExtension() {
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {{"Mine", "Mine.cfg"}, {"Mine2.cfg", "Mine2.cfg"}, {"Mine3.CFG", "Mine3.CFG.cfg"}};
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  for (const Case& c : cases) {
    a.fileNames.append(copy.Path(c.chosen));
    QVERIFY(SaveGameStyle(*w));
    QVERIFY2(QFileInfo::exists(copy.Path(c.written)), c.written);
    QCOMPARE(w->fileName, copy.Path(c.written));
    QCOMPARE(w->windowTitle(), QString("zarvo GameStyles - ") + c.written);  // the name the file got
  }
  QCOMPARE(a.requests.last().title, QString("Save zarvo GameStyle"));
  QVERIFY(!QFileInfo::exists(copy.Path("Mine")));
  // A cancelled Load leaves the file, and the title naming it, as they were.
  LoadGameStyle(*w);
  QCOMPARE(a.boxes.last(), QString("Load cancelled, config not loaded."));
  QCOMPARE(w->fileName, copy.Path("Mine3.CFG.cfg"));
  QCOMPARE(w->windowTitle(), QString("zarvo GameStyles - Mine3.CFG.cfg"));
  QCOMPARE(DocumentName(*w), QString("Mine3.CFG.cfg"));
}

void OptionsTests::overwriteIsAskedAboutTheFinalName() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  copy.Write("Old.cfg", "old contents\r\n");
  copy.Write("Bare", "a file without extension\r\n");

  a.button = [](const QString&) { return QMessageBox::No; };
  a.fileNames.append(copy.Path("Old"));  // becomes Old.cfg, which exists
  QVERIFY(!SaveGameStyle(*w));
  QCOMPARE(a.boxes.size(), 2);
  QVERIFY2(a.boxes[0].contains("Old.cfg already exists"), qPrintable(a.boxes[0]));
  QCOMPARE(a.boxes[1], QString("Save cancelled, file not saved."));
  QCOMPARE(copy.Read("Old.cfg"), std::string("old contents\r\n"));

  a.boxes.clear();
  a.button = [](const QString&) { return QMessageBox::Yes; };
  a.fileNames.append(copy.Path("Old.cfg"));
  QVERIFY(SaveGameStyle(*w));
  QCOMPARE(a.boxes.size(), 1);
  QCOMPARE(FieldsOf(copy.Read("Old.cfg")).first(), QString("MyGameMode"));

  a.boxes.clear();
  a.fileNames.append(copy.Path("Bare"));  // Bare.cfg is new: nothing to ask
  QVERIFY(SaveGameStyle(*w));
  QCOMPARE(a.boxes, QStringList());
  QCOMPARE(copy.Read("Bare"), std::string("a file without extension\r\n"));

  // A cancelled dialog says so and writes nothing.
  QVERIFY(!SaveGameStyle(*w));
  QCOMPARE(a.boxes, QStringList{"Save cancelled, file not saved."});
}

void OptionsTests::closingWithChangesAsks() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  QVERIFY(w->close());  // nothing changed: no question
  QCOMPARE(a.boxes, QStringList());

  w->show();
  LoadThroughWindow(*w, a, copy, "Configs/Arena.cfg");
  QTest::keyClicks(w->txtO[21], "9");
  QVERIFY(w->modified);
  a.button = [](const QString&) { return QMessageBox::Cancel; };
  QVERIFY(!w->close());
  QCOMPARE(a.boxes.size(), 1);
  QVERIFY2(a.boxes[0].contains("Arena.cfg"), qPrintable(a.boxes[0]));
  QVERIFY(w->isVisible());

  a.button = [](const QString&) { return QMessageBox::Save; };
  a.fileNames.append(copy.Path("Kept.cfg"));
  QVERIFY(w->close());
  QCOMPARE(FieldsOf(copy.Read("Kept.cfg"))[58 + 21], w->txtO[21]->text());

  w->show();
  QTest::keyClicks(w->txtDesc, "x");
  a.button = [](const QString&) { return QMessageBox::Discard; };
  QVERIFY(w->close());

  // Loading over unsaved changes asks too; Cancel keeps them and opens no dialog.
  w->show();
  QTest::keyClicks(w->txtO[22], "1");
  const QString edited = w->txtO[22]->text();
  a.boxes.clear();
  a.button = [](const QString&) { return QMessageBox::Cancel; };
  const int dialogs = a.requests.size();
  LoadGameStyle(*w);
  QCOMPARE(a.boxes.size(), 1);
  QCOMPARE(a.requests.size(), dialogs);
  QCOMPARE(w->txtO[22]->text(), edited);
  a.button = [](const QString&) { return QMessageBox::Discard; };
  LoadThroughWindow(*w, a, copy, "Configs/Arena.cfg");
  QCOMPARE(w->txtO[22]->text(), QString::fromStdString(copy.Read("Configs/Arena.cfg")).split("\r\n")[80]);
  QVERIFY(!w->modified);

  // Global options not yet applied are offered for zarvo.ini on closing.
  a.boxes.clear();
  w->txtINI[2]->setText("100");
  QTest::keyClicks(w->txtINI[2], "7");
  a.button = [](const QString&) { return QMessageBox::Cancel; };
  QVERIFY(!w->close());
  QCOMPARE(a.boxes.size(), 1);
  QVERIFY2(a.boxes[0].contains("zarvo.ini"), qPrintable(a.boxes[0]));
  a.button = [](const QString&) { return QMessageBox::Save; };
  QVERIFY(w->close());
  QVERIFY(copy.Read("zarvo.ini").find("\r\n1007\r\n") != std::string::npos);
}

void OptionsTests::damagedFileLoadsWhatItCan() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  // Default.cfg with a word in Allow Screen Wrap (field 90), cut off after field 105.
  QStringList lines = QString::fromStdString(copy.Read("Configs/Default.cfg")).split("\r\n");
  lines[89] = "maybe";
  copy.Write("Configs/Damaged.cfg", lines.mid(0, 103).join("\r\n").toStdString() + "\r\n");
  w->chkO[1]->setChecked(false);
  SetSwatchColour(*w, 1, 0x010203);  // Checkpoint Color, field 106: not reached
  LoadThroughWindow(*w, a, copy, "Configs/Damaged.cfg");
  QCOMPARE(a.boxes.size(), 1);
  const QString message = a.boxes[0];
  QVERIFY2(message.contains("Damaged.cfg, field 90 (Allow Screen Wrap)"), qPrintable(message));
  QVERIFY2(message.contains("Damaged.cfg, field 106 (Checkpoint Color)"), qPrintable(message));
  QCOMPARE(w->txtDesc->text(), QString("Classic"));
  QCOMPARE(w->txtO[21]->text(), QString("4"));
  QVERIFY(!w->chkO[1]->isChecked());  // keeps its value
  QVERIFY(w->chkO[4]->isChecked());   // read after the bad field
  QCOMPARE(w->colour[0], 128u + 256u * 255u + 65536u * 255u);
  QCOMPARE(w->colour[1], 0x010203u);
  QCOMPARE(w->windowTitle(), QString("zarvo GameStyles - Damaged.cfg"));

  a.boxes.clear();
  LoadThroughWindow(*w, a, copy, "Configs/NoSuchFile.cfg");
  QCOMPARE(a.boxes.size(), 1);
  QVERIFY2(a.boxes[0].contains("NoSuchFile.cfg"), qPrintable(a.boxes[0]));
  QVERIFY(w->isVisible());
}

void OptionsTests::startUpReadsIniAndOffersDefaultCfg() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  StartOptionsEditor(*w);  // the first Load dialog is cancelled
  QCOMPARE(a.boxes, QStringList{"Load cancelled, config not loaded."});
  QCOMPARE(w->windowTitle(), QString("zarvo GameStyles - Untitled"));
  QCOMPARE(a.requests.size(), 1);
  QCOMPARE(a.requests[0].title, QString("Open zarvo GameStyle"));
  QCOMPARE(a.requests[0].fileName, copy.Path("Configs/Default.cfg"));
  QCOMPARE(a.requests[0].folder, copy.Path("Configs"));
  QCOMPARE(a.requests[0].filter, QString("GameStyles (*.cfg);;All Files (*)"));
  // The form defaults stay, with the time values the game can run on.
  QCOMPARE(w->txtDesc->text(), QString("MyGameMode"));
  QCOMPARE(w->txtO[0]->text(), QString("1"));
  QCOMPARE(w->txtO[2]->text(), QString("100"));
  QCOMPARE(w->txtINI[2]->text(), QString("100"));  // Stars from the shipped zarvo.ini

  LoadGameStyle(*w);  // later dialogs offer no file name
  QCOMPARE(a.requests[1].fileName, QString());
}

void OptionsTests::missingOrShortIniGivesDefaults() {
  ProgramCopy copy;
  Answers a;
  QFile::remove(copy.Path("zarvo.ini"));
  auto w = NewWindow(copy);
  w->txtINI[2]->setText("5");
  StartOptionsEditor(*w);
  QCOMPARE(a.boxes.size(), 2);
  QVERIFY2(a.boxes[0].contains("zarvo.ini") && a.boxes[0].contains("missing"), qPrintable(a.boxes[0]));
  QCOMPARE(w->txtINI[0]->text(), QString("1.0"));
  QCOMPARE(w->txtINI[1]->text(), QString("1.0"));
  QCOMPARE(w->txtINI[2]->text(), QString("0"));
  QVERIFY(!w->check1[0]->isChecked());
  QVERIFY(w->check1[1]->isChecked());
  QVERIFY(!w->check1[2]->isChecked());

  a.boxes.clear();
  copy.Write("zarvo.ini", "A.Controls\r\nB.cfg\r\n 2 \r\n");
  auto w2 = NewWindow(copy);
  StartOptionsEditor(*w2);
  QVERIFY2(a.boxes[0].contains("zarvo.ini, field 4 (Time Scale)"), qPrintable(a.boxes[0]));
  QCOMPARE(w2->txtINI[0]->text(), QString("2"));
  QCOMPARE(w2->txtINI[1]->text(), QString("1.0"));
  // Apply then makes the file whole again, keeping the names it could read.
  ApplyGlobalOptionsCommand(*w2);
  QCOMPARE(copy.Read("zarvo.ini"),
           std::string("A.Controls\r\nB.cfg\r\n2\r\n1.0\r\nFalse\r\nTrue\r\nFalse\r\n0\r\n 0 \r\n"));
}

void OptionsTests::applyWritesTheIniTheGameReads() {
  ProgramCopy copy;
  Answers a;
  copy.Write("zarvo.ini", "Default.Controls\r\nDefault.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n-1500 \r\n");
  auto w = NewWindow(copy);
  StartOptionsEditor(*w);
  // The game wrote other names meanwhile.
  copy.Write("zarvo.ini", "FourPads.Controls\r\nRally.cfg\r\n 1 \r\n 1 \r\nFalse\r\nFalse\r\nFalse\r\n 100 \r\n 0 \r\n");
  w->txtINI[0]->setText("big");
  w->txtINI[1]->setText("2.5");
  w->txtINI[2]->setText("300");
  w->check1[0]->setChecked(true);
  w->check1[1]->setChecked(false);
  w->check1[2]->setChecked(true);
  QTest::mouseClick(w->command4, Qt::LeftButton);
  QCOMPARE(copy.Read("zarvo.ini"),
           std::string("FourPads.Controls\r\nRally.cfg\r\n1\r\n2.5\r\nTrue\r\nFalse\r\nTrue\r\n300\r\n-1500 \r\n"));
  QCOMPARE(w->txtINI[0]->text(), QString("1"));

  // With the Neon theme chosen, Apply writes Neon's own zarvo.ini.
  copy.Write("Theme.txt", "1\r\n");
  const std::string programIni = copy.Read("zarvo.ini");
  auto themed = NewWindow(copy);
  StartOptionsEditor(*themed);
  QCOMPARE(themed->txtINI[2]->text(), QString("160"));  // Neon's star count
  themed->txtINI[2]->setText("42");
  ApplyGlobalOptionsCommand(*themed);
  QVERIFY(copy.Read("Neon/zarvo.ini").find("\r\n42\r\n") != std::string::npos);
  QCOMPARE(copy.Read("zarvo.ini"), programIni);

  // The game reads the result.
  auto platform = std::make_unique<HeadlessPlatform>();
  auto game = std::make_unique<GameWindow>();
  game->platform = platform.get();
  game->programFolder = copy.dir.path().toStdString();
  ReadThemeNumber(*game);
  ListThemes(*game);
  ReadIniFile(*game);
  QCOMPARE(int(game->settings.ini.starCount), 42);
}

void OptionsTests::applyFitsWhatTheGameCouldNotRead() {
  struct Case {
    const char* typed;
    const char* scale;  // Game Scale and Time Scale
    const char* stars;
  };
  const Case cases[] = {
      {"2.5", "2.5", "2.5"},          // a star count with a fraction reads rounded
      {" 3 ", " 3 ", " 3 "},          // blanks around a number are skipped by the game
      {"big", "1", "0"},
      {"", "1", "0"},
      {"1,5", "1", "0"},              // would split into two lines' worth of fields
      {"1e39", "1", "32767"},         // beyond a single; beyond a 16-bit count
      {"-40000", "-40000", "-32768"},
      {"40000", "40000", "32767"},
  };
  for (const Case& c : cases) {
    GlobalOptions options;
    options.gameScale = options.timeScale = options.stars = c.typed;
    FitGlobalOptionsForGame(options);
    QCOMPARE(QString::fromStdString(options.gameScale), QString(c.scale));
    QCOMPARE(QString::fromStdString(options.timeScale), QString(c.scale));
    QCOMPARE(QString::fromStdString(options.stars), QString(c.stars));
  }
}

void OptionsTests::gameReadsWhatTheEditorSaved() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  LoadThroughWindow(*w, a, copy, "Configs/Default.cfg");
  w->txtDesc->setText("Edited");
  w->txtO[0]->setText("0.8");        // NormalTime scale
  w->txtO[5]->setText("0.004");      // Turning Rate
  w->txtO[11]->setText("Grav2.grav");
  w->txtO[21]->setText("7");         // Starting Lives
  w->txtO[25]->setText("180");       // Game Timer Limit
  w->txtO[27]->setText("2.5");       // Lap Multiplier: half to even
  w->chkO[1]->setChecked(false);     // Allow Screen Wrap
  w->chkO[2]->setChecked(true);      // Mute Sounds (inverted)
  w->chkO[11]->setChecked(true);     // zarvo Rally
  SetSwatchColour(*w, 0, 10 + 256 * 200 + 65536 * 30);
  SetSwatchColour(*w, 1, 0x123456);
  w->txtMaxRocks->setText("12");
  a.fileNames.append(copy.Path("Configs/Edited.cfg"));
  QVERIFY(SaveGameStyle(*w));

  auto platform = std::make_unique<HeadlessPlatform>();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  platform->SetMode({1920, 1080, 32});
  auto game = std::make_unique<GameWindow>();
  GameWindow& g = *game;
  g.platform = platform.get();
  g.programFolder = copy.dir.path().toStdString();
  g.rng.fixedSeed = true;
  LoadSettings(g);
  ListGameStyles(g, "Edited.cfg");
  ReadGameStyle(g);
  const GameStyle& s = g.settings.style;
  QCOMPARE(QString::fromStdString(s.styleName), QString("Edited"));
  QCOMPARE(s.normalTimeScale, 0.8f);
  QCOMPARE(s.turnRate, 0.004f);
  QCOMPARE(QString::fromStdString(s.gravityFile), QString("Grav2.grav"));
  QCOMPARE(int(s.startLives), 7);
  QCOMPARE(int(s.gameTimeLimit), 180);
  QCOMPARE(int(s.lapMultiplier), 2);
  QCOMPARE(int(s.wrapEdges), 0);
  QCOMPARE(int(s.soundOn), 0);
  QCOMPARE(int(s.raceMode), -1);
  QCOMPARE(int(s.forcefieldRed), 10);
  QCOMPARE(int(s.forcefieldGreen), 200);
  QCOMPARE(int(s.forcefieldBlue), 30);
  QCOMPARE(int(s.checkpointColor), 0x123456);
  QCOMPARE(int(s.maxJunk), 12);
  for (const std::string& box : platform->messageBoxes)  // (no joystick here: that one is expected)
    QVERIFY2(box.find("Edited") == std::string::npos && box.find("field") == std::string::npos, box.c_str());
}

void OptionsTests::everyPageRenders() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  LoadThroughWindow(*w, a, copy, "Configs/Rally.cfg");
  const QString grabs = qEnvironmentVariable("ZARVO_GRAB_DIR");
  for (int page = 0; page < kStylePages; ++page) {
    QTest::mouseClick(w->tabButton[page], Qt::LeftButton);
    QCOMPARE(w->pages->currentIndex(), page);
    for (int other = 0; other < kStylePages; ++other)
      QCOMPARE(w->tabButton[other]->styleSheet().contains("0, 255, 0"), other == page);
    const QImage image = w->grab().toImage();
    QVERIFY(image.width() > 300 && image.height() > 200);
    // A rendered page has many colours (text, frames, fields), not a blank fill.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    if (!grabs.isEmpty()) image.save(QDir(grabs).filePath(QString("options-page%1.png").arg(page)));
  }
  // The window is exactly as large as its contents.
  QCOMPARE(w->minimumSize(), w->maximumSize());
  // Focus on a number box selects its text, so typing replaces it.
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.get()));
  w->txtO[25]->setFocus();
  QTRY_COMPARE(w->txtO[25]->selectedText(), w->txtO[25]->text());

  // Tab runs down the shown page, then to the right column.
  QTest::mouseClick(w->tabButton[0], Qt::LeftButton);
  w->txtO[18]->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w->weaponName[0]);  // the weapon's name beside its number
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w->txtO[19]);
  w->chkO[13]->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w->txtDesc);
}

// The check before saving reads every field with the game's own reader: what it
// would refuse is named and nothing is saved; a description with a comma is
// saved so that the game and the editor take it back whole.
void OptionsTests::saveRefusesWhatTheGameWouldNotRead() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  LoadThroughWindow(*w, a, copy, "Configs/Default.cfg");
  w->txtDesc->setText("\"Odd Style");
  w->txtO[5]->setText("1e39");       // Turning Rate: a number, but no single-precision one
  w->txtMaxRocks->setText("lots");
  a.fileNames.append(copy.Path("Configs/Odd"));
  QVERIFY(!SaveGameStyle(*w));
  QCOMPARE(a.requests.size(), 1);    // the Load's dialog only: Save stopped before its own
  QCOMPARE(a.boxes.size(), 1);
  for (const char* caption : {"Description: ", "Turning Rate: ", "Max Junk pieces: "})
    QVERIFY2(a.boxes[0].contains(caption), qPrintable(a.boxes[0]));
  QVERIFY(!QFileInfo::exists(copy.Path("Configs/Odd.cfg")));

  w->txtDesc->setText("Odd, Style");
  w->txtO[5]->setText("0.004");
  w->txtO[27]->setText("40000");     // Lap Multiplier: the game reads a 16-bit integer
  w->txtMaxRocks->setText("12");
  QVERIFY(SaveGameStyle(*w));
  QCOMPARE(w->txtO[27]->text(), QString("32000"));
  QCOMPARE(w->windowTitle(), QString("zarvo GameStyles - Odd.cfg"));

  auto platform = std::make_unique<HeadlessPlatform>();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  auto game = std::make_unique<GameWindow>();
  game->platform = platform.get();
  game->programFolder = copy.dir.path().toStdString();
  ListGameStyles(*game, "Odd.cfg");
  ReadGameStyle(*game);
  QCOMPARE(game->settings.style.styleName, std::string("Odd, Style"));
  QCOMPARE(int(game->settings.style.lapMultiplier), 32000);
  QCOMPARE(int(game->settings.style.maxJunk), 12);
  LoadThroughWindow(*w, a, copy, "Configs/Odd.cfg");
  QCOMPARE(w->txtDesc->text(), QString("Odd, Style"));
  QCOMPARE(w->txtO[11]->text(), QString::fromStdString(game->settings.style.gravityFile));
  QCOMPARE(a.boxes.size(), 1);
}

void OptionsTests::titlesLabelsAndWeaponNames() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  // Frame titles show their ampersand, and none of them underlines a shortcut.
  const char* titles[kStylePages] = {"Player Ships",      "Game Physics",   "Multiplay/Teamplay",
                                     "Speed & Timing",    "Pickups",        "Racing/Rally Mode",
                                     "Enemy/AI ships",    "Junk & Game Levels", "Screen and Appearance"};
  for (int page = 0; page < kStylePages; ++page) {
    auto* frame = w->picture1[page]->findChild<QGroupBox*>();
    QVERIFY(frame);
    QVERIFY2(QKeySequence::mnemonic(frame->title()).isEmpty(), qPrintable(frame->title()));
    QCOMPARE(QString(frame->title()).replace("&&", "&"), QString(titles[page]));
  }
  // Labels keep their words apart.
  const std::pair<int, const char*> labels[] = {
      {0, "Normal Time scale"}, {1, "Slowmo Time scale"}, {2, "Frame Time Limit"}};
  for (const auto& [box, caption] : labels) {
    QLabel* label = nullptr;
    for (QLabel* candidate : w->findChildren<QLabel*>())
      if (candidate->buddy() == w->txtO[box]) label = candidate;
    QVERIFY(label);
    QCOMPARE(label->text(), QString(caption));
  }
  QVERIFY(w->chkO[4]->toolTip().contains("outlines"));
  // The starting weapons and item are named from WeaponList.txt; the file keeps the numbers.
  w->txtO[18]->setText("0");
  w->txtO[19]->setText("1");
  w->txtO[20]->setText("77");
  QCOMPARE(w->weaponName[0]->currentText(), QString("Blaster"));
  QCOMPARE(w->weaponName[1]->currentText(), QString("Burst Cannon"));
  QCOMPARE(w->weaponName[2]->currentIndex(), -1);  // no such entry: the number alone
  const int invulnerable = w->weaponName[2]->findText("Invulnerable");
  QVERIFY(invulnerable >= 0);
  w->weaponName[2]->setCurrentIndex(invulnerable);
  emit w->weaponName[2]->activated(invulnerable);
  QCOMPARE(w->txtO[20]->text(), QString("2"));
  QVERIFY(w->modified);
  a.fileNames.append(copy.Path("Named.cfg"));
  QVERIFY(SaveGameStyle(*w));
  const QStringList fields = FieldsOf(copy.Read("Named.cfg"));
  QCOMPARE(fields.mid(76, 3), (QStringList{"0", "1", "2"}));
}

void OptionsTests::windowKeepsItsSizeOnEveryPage() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  QCoreApplication::processEvents();
  const QSize size = w->size();
  for (int page = 0; page < kStylePages; ++page) {
    QTest::mouseClick(w->tabButton[page], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), size);
  }
}

void OptionsTests::helpShowsOptionsTxtWithoutAViewer() {
  ProgramCopy copy;
  Answers a;
  auto w = NewWindow(copy);
  // The offscreen platform has no desktop viewer: the editor shows the text itself.
  QTest::mouseClick(w->command3, Qt::LeftButton);
  auto* text = w->findChild<QPlainTextEdit*>("helpText");
  QVERIFY(text);
  QVERIFY(text->isReadOnly());
  QVERIFY(text->isVisible());
  QVERIFY(text->toPlainText().startsWith("zarvoOptions - the GameStyle editor"));
  QVERIFY(text->toPlainText().contains("writes zarvo.ini\nitself when it exits"));
  QCOMPARE(a.boxes, QStringList());
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTEST_FUNCTION_TIMEOUT", "60000", 0);
  QApplication app(argc, argv);
  app.setApplicationName("zarvoOptions");
  OptionsTests tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "options_tests.moc"
