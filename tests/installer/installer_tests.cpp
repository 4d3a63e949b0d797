// The installer as a player meets it: the pages, Cancel's question, a real
// install with its menu entries and the game started at the end, bad lists,
// a copy that fails half-way, installing again, and the uninstaller.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <cstdlib>

#include "common/data_error.h"
#include "common/text_fields.h"
#include "installer/backdrop.h"
#include "installer/install_lists.h"
#include "installer/install_manifest.h"
#include "installer/menu_entries.h"
#include "installer/progress_box.h"
#include "installer/uninstall.h"
#include "installer/wizard.h"
#include "installer_test_support.h"

namespace {

QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }
QString Message(QWidget& w) { return w.findChild<QLabel*>("Label1")->text(); }
bool Shown(QWidget& w, const char* name) { return w.findChild<QWidget*>(name)->isVisible(); }

// A small distribution: two folders, four files (one game-written).
QString SmallDistribution(const QString& name) {
  QString source = NewFolder(name);
  WriteDistribution(source, {"Configs", "Neon", "_manual"},
                    {"zarvo_V1", "Configs\\Default.cfg", "Neon/zarvo.ini", "_manual/zarvo.html", "zarvo.ini"},
                    {{"zarvo_V1", "#!/bin/sh\nexit 0\n"},
                     {"Configs/Default.cfg", "shipped rules\n"},
                     {"Neon/zarvo.ini", "neon settings\n"},
                     {"_manual/zarvo.html", "<html></html>\n"},
                     {"zarvo.ini", "shipped settings\n"}});
  return source;
}

// Runs the wizard from page 0 to page 6 into folder (its parent chosen on page 2).
void InstallTo(InstallWizard& wizard, const QString& folder) {
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  wizard.SelectFolder(QFileInfo(folder).absolutePath());
  QCOMPARE(wizard.installFolder(), QFileInfo(folder).absolutePath() + "/zarvo");
  Button(wizard, "cmdNext")->click();
}

QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

QString ValidatorProgram() { return QStandardPaths::findExecutable("desktop-file-validate"); }

}  // namespace

class InstallerTests : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void listEntriesAreNormalisedAndChecked_data();
  void listEntriesAreNormalisedAndChecked();
  void manifestIgnoresEntriesOutsideTheFolder();
  void execArgumentsAreQuoted_data();
  void execArgumentsAreQuoted();
  void backdropFallsFromBlueToBlack();
  void everyPageWithNextAndBack();
  void cancelQuestionBothWays_data();
  void cancelQuestionBothWays();
  void cancelQuestionIsAMessageBox();
  void installsTheDistributionAndStartsTheGame();
  void pathEscapeIsRefusedBeforeCopying_data();
  void pathEscapeIsRefusedBeforeCopying();
  void copyErrorOffersRetryAndCancel_data();
  void copyErrorOffersRetryAndCancel();
  void emptyFileListCopiesNothing();
  void installingAgainKeepsThePlayersFiles();
  void uninstallKeepsScoresWhenAsked();
  void uninstallRefusesRootAndHome();
  void uninstallStaysInsideTheFolder();
};

// Each test starts without menu entries or a settings record from the one before.
void InstallerTests::init() {
  for (const QString& folder : {ApplicationsFolder(), DesktopDirectoriesFolder(), MergedMenusFolder()})
    QDir(folder).removeRecursively();
  QSettings("zarvo", "zarvo").remove("Install");
}

void InstallerTests::listEntriesAreNormalisedAndChecked_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("expected");  // entries joined by '|', or the error's start
  QTest::newRow("backslashes and dots") << "Configs\\Default.cfg\r\n.\\Neon\\\\x.2do\r\n\r\nzarvo.ini"
                                        << "Configs/Default.cfg|Neon/x.2do|zarvo.ini";
  QTest::newRow("quoted with comma") << "\"a,b.txt\",c.txt" << "a,b.txt|c.txt";
  QTest::newRow("inner dots stay") << "my..file.txt\n...\n" << "my..file.txt|...";
  QTest::newRow("absolute") << "ok.txt\n/etc/passwd\n" << "ERROR list.txt, field 2: the entry \"/etc/passwd\" is an absolute path";
  QTest::newRow("absolute backslash") << "\\\\server\\x\n" << "ERROR list.txt, field 1: the entry \"/server/x\" is an absolute path";
  QTest::newRow("climbs out") << "Configs/../../x\n" << "ERROR list.txt, field 1: the entry \"Configs/../../x\" climbs out";
  QTest::newRow("climbs out at once") << "..\\x\n" << "ERROR list.txt, field 1: the entry \"../x\" climbs out";
  QTest::newRow("drive") << "C:\\zarvo\\x\n" << "ERROR list.txt, field 1: the entry \"C:/zarvo/x\" names a drive";
}

void InstallerTests::listEntriesAreNormalisedAndChecked() {
  QFETCH(QString, list);
  QFETCH(QString, expected);
  FieldReader reader = FieldReaderFromText(list.toStdString(), "list.txt");
  QString got;
  try {
    QStringList entries;
    for (const std::string& e : ReadInstallList(reader)) entries << QString::fromStdString(e);
    got = entries.join('|');
  } catch (const DataError& e) {
    got = "ERROR " + QString::fromStdString(e.what());
  }
  QVERIFY2(got.startsWith(expected), qPrintable(got));
}

void InstallerTests::manifestIgnoresEntriesOutsideTheFolder() {
  const std::string sha(64, 'a');
  InstallManifest m = ParseManifest("F " + sha + " ../outside.txt\nF " + sha + " /etc/passwd\nF " + sha +
                                    " Configs/A.cfg\nD ..\nD Configs\nW ../../x\nW zarvo.ini\n"
                                    "M /etc/passwd\nM /home/u/.local/share/applications/zarvo-play.desktop\nD .\n");
  QCOMPARE(m.shipped.size(), size_t(1));
  QCOMPARE(m.shipped.count("Configs/A.cfg"), size_t(1));
  QCOMPARE(m.folders, (std::set<std::string>{".", "Configs"}));
  QCOMPARE(m.gameWritten, (std::set<std::string>{"zarvo.ini"}));
  QCOMPARE(m.menuEntries.size(), size_t(1));
  QCOMPARE(ParseManifest(ManifestText(m)).shipped, m.shipped);
}

void InstallerTests::execArgumentsAreQuoted_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("exec");
  QTest::newRow("option") << "--uninstall" << "--uninstall";
  QTest::newRow("path") << "/home/a/zarvo/zarvo_V1" << "\"/home/a/zarvo/zarvo_V1\"";
  QTest::newRow("blank") << "/home/a b/zarvo" << "\"/home/a b/zarvo\"";
  QTest::newRow("reserved") << "/x/$a`b\"c\\d" << "\"/x/\\$a\\`b\\\"c\\\\d\"";
  QTest::newRow("percent") << "file:///a%20b" << "\"file:///a%%20b\"";
}

void InstallerTests::execArgumentsAreQuoted() {
  QFETCH(QString, argument);
  QFETCH(QString, exec);
  QCOMPARE(ExecArgument(argument), exec);
}

void InstallerTests::backdropFallsFromBlueToBlack() {
  QImage image = PaintBackdrop(640, 400).toImage();
  QCOMPARE(QColor(image.pixel(600, 0)), QColor(0, 0, 255));
  QVERIFY(qBlue(image.pixel(600, 399)) <= 3);
  QVERIFY(qAbs(qBlue(image.pixel(600, 200)) - 128) <= 3);
  for (int y = 1; y < 400; ++y) {
    QVERIFY(qBlue(image.pixel(600, y)) <= qBlue(image.pixel(600, y - 1)));
    QCOMPARE(qRed(image.pixel(600, y)) + qGreen(image.pixel(600, y)), 0);
  }
  // The caption: white letters with a black shadow in the upper left corner.
  int white = 0, black = 0;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 320; ++x) {
      QRgb p = image.pixel(x, y);
      if (p == qRgb(255, 255, 255)) ++white;
      if (p == qRgb(0, 0, 0)) ++black;
    }
  QVERIFY(white > 500);
  QVERIFY(black > 100);
  QDir().mkpath(ZARVO_SHOTS_DIR);
  PaintBackdrop(1920, 1080).save(ZARVO_SHOTS_DIR "/backdrop.png");
}

void InstallerTests::everyPageWithNextAndBack() {
  QString source = SmallDistribution("pages");
  QString parent = NewFolder("pages target");
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  QCOMPARE(wizard.windowTitle(), QString("zarvo Installation"));
  auto expectButtons = [&](bool next, bool back, bool cancel) {
    QCOMPARE(Button(wizard, "cmdNext")->isEnabled(), next);
    QCOMPARE(Button(wizard, "cmdBack")->isEnabled(), back);
    QCOMPARE(Button(wizard, "cmdCancel")->isEnabled(), cancel);
  };
  QCOMPARE(wizard.page(), 0);
  QCOMPARE(Message(wizard), QString(kPageMessages[0]));
  QVERIFY(Shown(wizard, "lblzarvo"));
  expectButtons(true, false, true);

  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 1);
  QCOMPARE(Message(wizard), QString(kPageMessages[1]));
  QVERIFY(Shown(wizard, "fraLicense"));
  QVERIFY(!Shown(wizard, "lblzarvo"));
  QVERIFY(wizard.findChild<QPlainTextEdit*>("Text1")->toPlainText().startsWith("MIT License"));
  expectButtons(true, true, true);
  Button(wizard, "cmdBack")->click();
  QCOMPARE(wizard.page(), 0);
  QCOMPARE(Message(wizard), QString(kPageMessages[0]));
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 2);
  QCOMPARE(Message(wizard), QString(kPageMessages[2]));
  for (const char* name : {"Drive1", "Dir1", "InstDir"}) QVERIFY(Shown(wizard, name));
  QVERIFY(!Shown(wizard, "fraLicense"));
  QCOMPARE(wizard.installFolder(),
           QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zarvo");
  wizard.SelectFolder("/");
  QCOMPARE(wizard.installFolder(), QString("/zarvo"));  // no doubled separator at a drive's root
  Button(wizard, "cmdBack")->click();
  QCOMPARE(wizard.page(), 1);
  Button(wizard, "cmdNext")->click();
  wizard.SelectFolder(parent + "/");
  QCOMPARE(wizard.installFolder(), parent + "/zarvo");
  QDir().mkpath(parent + "/zarvo/Configs");  // a listed folder that exists already is no error

  Button(wizard, "cmdNext")->click();  // 3, 4 and 5 run by themselves
  QCOMPARE(wizard.page(), 6);
  QVERIFY(Message(wizard).startsWith("zarvo requires SDL 2, SDL2_mixer and Qt 6"));
  QVERIFY(Shown(wizard, "chkDX"));
  QVERIFY(Shown(wizard, "lblzarvo"));
  QVERIFY(!Shown(wizard, "fraCopying"));
  expectButtons(true, false, true);
  QVERIFY(script.opened.isEmpty());
  wizard.grab().save(ZARVO_SHOTS_DIR "/page6.png");

  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 7);
  QCOMPARE(Message(wizard), QString(kPageMessages[7]));
  QVERIFY(Shown(wizard, "chkVisitzarvo"));
  QVERIFY(!Shown(wizard, "chkDX"));
  expectButtons(true, false, true);
  QCOMPARE(script.opened.size(), 1);
  QCOMPARE(script.opened[0].toLocalFile(), parent + "/zarvo/_manual/zarvo.html");
  QCOMPARE(script.opened[0].fragment(), QString("requirements"));

  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 8);
  QCOMPARE(Message(wizard), QString(kPageMessages[8]));
  QCOMPARE(Button(wizard, "cmdNext")->text(), QString("Finish"));
  QVERIFY(Shown(wizard, "chkLaunchzarvo"));
  expectButtons(true, false, true);
  QCOMPARE(script.opened.size(), 2);
  QCOMPARE(script.opened[1], QUrl::fromLocalFile(parent + "/zarvo/_manual/zarvo.html"));

  Button(wizard, "cmdNext")->click();
  QCOMPARE(script.started, QStringList{parent + "/zarvo/zarvo_V1|" + parent + "/zarvo"});
  QCOMPARE(wizard.result(), int(QDialog::Accepted));
  QVERIFY(!wizard.isVisible());
  QVERIFY(script.questions.isEmpty());
}

void InstallerTests::cancelQuestionBothWays_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("yes");
  for (int page : {0, 1, 2, 6, 7, 8})
    for (bool yes : {false, true})
      QTest::addRow("page %d, %s", page, yes ? "Yes" : "No") << page << yes;
}

void InstallerTests::cancelQuestionBothWays() {
  QFETCH(int, page);
  QFETCH(bool, yes);
  QString source = SmallDistribution("cancel");
  QString parent = NewFolder("cancel target");
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  while (wizard.page() < page) {
    if (wizard.page() == 2) wizard.SelectFolder(parent);
    Button(wizard, "cmdNext")->click();
  }
  script.yesNoAnswers = {yes};
  Button(wizard, "cmdCancel")->click();
  QCOMPARE(script.questions, QStringList{"Abort the zarvo installation process?"});
  QCOMPARE(wizard.isVisible(), !yes);
  QCOMPARE(wizard.page(), page);
  if (yes) QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QVERIFY(script.started.isEmpty());
}

void InstallerTests::cancelQuestionIsAMessageBox() {
  QString source = SmallDistribution("cancel box");
  InstallerSetup setup = DesktopInstallerSetup(source, "");
  setup.openAddress = [](const QUrl&) {};
  InstallWizard wizard(setup);
  wizard.show();
  QStringList seen;
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    QTimer::singleShot(0, [&seen, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen << box->text() + QString(" [%1]").arg(int(box->standardButtons()));
      box->button(answer)->click();
    });
    Button(wizard, "cmdCancel")->click();
    QCOMPARE(wizard.isVisible(), answer == QMessageBox::No);
  }
  QString expected = QString("Abort the zarvo installation process? [%1]").arg(int(QMessageBox::Yes | QMessageBox::No));
  QCOMPARE(seen, (QStringList{expected, expected}));
}

void InstallerTests::installsTheDistributionAndStartsTheGame() {
  QString source = ZARVO_DIST_DIR;
  if (!QFileInfo::exists(source + "/zarvoFileList.txt"))
    source = DistributionFromProgramFolder(ZARVO_PROGRAM_DIR, NewFolder("dist from program folder"));
  qInfo("installing from %s", qPrintable(source));
  QString parent = NewFolder("player's games");  // a blank and a quote in the path
  QString folder = parent + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  QVERIFY2(script.told.isEmpty(), qPrintable(script.told.join('\n')));
  wizard.grab().save(ZARVO_SHOTS_DIR "/page6-real.png");

  const QStringList listed = ReadList(source + "/zarvoFileList.txt");
  QVERIFY(listed.size() > 10);
  for (const QString& entry : listed)
    QVERIFY2(ReadFile(folder + "/" + entry) == ReadFile(source + "/zarvoSetup/" + entry), qPrintable(entry));
  for (const QString& entry : ReadList(source + "/DirList.txt")) QVERIFY2(QFileInfo(folder + "/" + entry).isDir(), qPrintable(entry));
  QVERIFY(QFileInfo(folder + "/zarvo_V1").isExecutable());
  QVERIFY(QFileInfo(folder + "/zarvoInstaller").isExecutable());
  QCOMPARE(FilesBelow(folder).filter(".zarvo-new"), QStringList());

  QCOMPARE(QSettings("zarvo", "zarvo").value("Install/Path").toString(), folder);

  const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
  QVERIFY(apps.startsWith(QDir::homePath()));
  QStringList entries = {apps + "/zarvo-play.desktop", apps + "/zarvo-controls.desktop",
                         apps + "/zarvo-options.desktop", apps + "/zarvo-website.desktop",
                         apps + "/zarvo-manual.desktop", apps + "/zarvo-uninstall.desktop",
                         DesktopDirectoriesFolder() + "/zarvo.directory"};
  for (const QString& entry : entries) QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
  QVERIFY(QFileInfo::exists(MergedMenusFolder() + "/zarvo.menu"));
  QString play = ReadFile(apps + "/zarvo-play.desktop");
  QVERIFY2(play.contains("Name=Play zarvo\n"), qPrintable(play));
  QVERIFY2(play.contains("Exec=" + ExecArgument(folder + "/zarvo_V1").replace("\\", "\\\\") + "\n"), qPrintable(play));
  QVERIFY(play.contains("Exec=\""));
  QVERIFY(play.contains("Path=" + folder + "\n"));
  if (QFileInfo::exists(source + "/zarvoSetup/zarvo.png")) QVERIFY(play.contains("Icon=" + folder + "/zarvo.png\n"));
  QVERIFY(QString(ReadFile(apps + "/zarvo-uninstall.desktop")).contains("--uninstall --folder \""));
  QVERIFY(QString(ReadFile(MergedMenusFolder() + "/zarvo.menu")).contains("<Filename>zarvo-manual.desktop</Filename>"));
  if (!ValidatorProgram().isEmpty()) {
    QProcess validate;
    validate.start(ValidatorProgram(), entries);
    QVERIFY(validate.waitForFinished(30000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput() + validate.readAllStandardError());
  } else {
    qWarning("desktop-file-validate is not installed: the entries were not validated");
  }

  // Finish starts the installed game; here it runs headless for five frames.
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  QString program, workFolder;
  Button(wizard, "cmdNext")->click();
  QCOMPARE(script.started.size(), 1);
  program = script.started[0].section('|', 0, 0);
  workFolder = script.started[0].section('|', 1);
  QCOMPARE(program, folder + "/zarvo_V1");
  QProcess game;
  game.setWorkingDirectory(workFolder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SDL_VIDEODRIVER", "dummy");
  env.insert("SDL_AUDIODRIVER", "dummy");
  game.setProcessEnvironment(env);
  game.start(program, {"--headless", "--frames", "5"});
  QVERIFY(game.waitForFinished(60000));
  QVERIFY2(game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0, game.readAllStandardError());

  // The installed uninstaller, as the menu entry runs it, removes it all again.
  QProcess uninstaller;
  uninstaller.start(folder + "/zarvoInstaller", {"--uninstall", "--folder", folder, "--remove-scores"});
  QVERIFY(uninstaller.waitForFinished(60000));
  QVERIFY2(uninstaller.exitCode() == 0, uninstaller.readAllStandardOutput() + uninstaller.readAllStandardError());
  QVERIFY2(!QFileInfo::exists(folder), qPrintable(FilesBelow(folder).join(", ")));
  for (const QString& entry : entries) QVERIFY2(!QFileInfo::exists(entry), qPrintable(entry));
  QVERIFY(!QSettings("zarvo", "zarvo").contains("Install/Path"));
  QVERIFY(QFileInfo(parent).isDir());  // the folder above was not the installer's
}

void InstallerTests::pathEscapeIsRefusedBeforeCopying_data() {
  QTest::addColumn<QStringList>("dirs");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("named");
  QTest::newRow("folder climbs out") << QStringList{"Configs", "..\\..\\evil"} << QStringList{"zarvo_V1"}
                                     << "DirList.txt, field 2: the entry \"../../evil\"";
  QTest::newRow("file is absolute") << QStringList{"Configs"} << QStringList{"zarvo_V1", "/tmp/evil.txt"}
                                    << "zarvoFileList.txt, field 2: the entry \"/tmp/evil.txt\"";
  QTest::newRow("file climbs out late") << QStringList{} << QStringList{"zarvo_V1", "Configs/Default.cfg", "Configs/../../evil.txt"}
                                        << "zarvoFileList.txt, field 3: the entry \"Configs/../../evil.txt\"";
}

void InstallerTests::pathEscapeIsRefusedBeforeCopying() {
  QFETCH(QStringList, dirs);
  QFETCH(QStringList, files);
  QFETCH(QString, named);
  QString source = NewFolder("escape");
  WriteDistribution(source, dirs, files, {{"zarvo_V1", "x"}, {"Configs/Default.cfg", "y"}});
  QString parent = NewFolder("escape target");
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  InstallTo(wizard, parent + "/zarvo");
  QCOMPARE(script.told.size(), 1);
  QVERIFY2(script.told[0].contains(named), qPrintable(script.told[0]));
  QVERIFY(script.told[0].contains("Nothing was installed."));
  QVERIFY(!wizard.isVisible());
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QVERIFY(!QFileInfo::exists(parent + "/zarvo"));
  QVERIFY(!QFileInfo::exists(parent + "/evil") && !QFileInfo::exists(QDir::homePath() + "/scratch/evil"));
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));
}

void InstallerTests::copyErrorOffersRetryAndCancel_data() {
  QTest::addColumn<bool>("fixBeforeRetry");
  QTest::newRow("Retry, still missing, then Cancel") << false;
  QTest::newRow("Retry after the file is back") << true;
}

void InstallerTests::copyErrorOffersRetryAndCancel() {
  QFETCH(bool, fixBeforeRetry);
  QString source = NewFolder("broken");
  WriteDistribution(source, {"Configs", "Rally"},
                    {"zarvo_V1", "Configs/A.cfg", "Configs/Lost.cfg", "Rally/One.Track", "zarvo.ini"},
                    {{"zarvo_V1", "#!/bin/sh\n"}, {"Configs/A.cfg", "a"}, {"Rally/One.Track", "t"}, {"zarvo.ini", "i"}});
  QString folder = NewFolder("broken target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  script.retryAnswer = [&](const QString& text) {
    // The copy is on page 4 with every button off.
    if (wizard.page() != 4 || Button(wizard, "cmdNext")->isEnabled() || Button(wizard, "cmdCancel")->isEnabled() ||
        Button(wizard, "cmdBack")->isEnabled())
      return false;
    if (!wizard.findChild<QWidget*>("fraCopying")->isVisible()) return false;
    if (script.retryTexts.size() == 1) {
      if (fixBeforeRetry) WriteFile(source + "/zarvoSetup/Configs/Lost.cfg", "found");
      return true;
    }
    return false;
  };
  InstallTo(wizard, folder);
  QVERIFY(!script.retryTexts.isEmpty());
  QVERIFY2(script.retryTexts[0].contains(folder + "/Configs/Lost.cfg"), qPrintable(script.retryTexts[0]));
  QVERIFY2(script.retryTexts[0].contains("Configs/Lost.cfg is missing"), qPrintable(script.retryTexts[0]));
  if (fixBeforeRetry) {
    QCOMPARE(script.retryTexts.size(), 1);
    QCOMPARE(wizard.page(), 6);
    QCOMPARE(ReadFile(folder + "/Configs/Lost.cfg"), QByteArray("found"));
    return;
  }
  QCOMPARE(script.retryTexts.size(), 2);
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QCOMPARE(script.told.size(), 1);
  QVERIFY2(script.told[0].contains("partly installed: 2 of 5 files"), qPrintable(script.told[0]));
  QVERIFY(script.told[0].contains("--uninstall --folder \"" + folder + "\""));
  QCOMPARE(FilesBelow(folder), (QStringList{".zarvo-install-manifest", "Configs/A.cfg", "zarvoInstaller", "zarvo_V1"}));
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));

  UninstallReport report = Uninstall(folder, false);
  QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(", ")));
  QCOMPARE(report.filesRemoved, 3);
  QVERIFY(!QFileInfo::exists(folder));
}

void InstallerTests::emptyFileListCopiesNothing() {
  QString source = NewFolder("empty");
  WriteDistribution(source, {}, {}, {});
  QString folder = NewFolder("empty target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  QVERIFY(script.retryTexts.isEmpty() && script.told.isEmpty());
  QCOMPARE(wizard.findChild<ProgressBox*>("prg1")->filledTo(), 0);
  QCOMPARE(wizard.findChild<QLabel*>("lblPrg")->text(), QString("0%"));
  QCOMPARE(wizard.findChild<QLabel*>("Label2")->text(), QString("..."));
  QCOMPARE(FilesBelow(folder), QStringList{".zarvo-install-manifest"});
}

void InstallerTests::installingAgainKeepsThePlayersFiles() {
  QString source = SmallDistribution("again");
  QString folder = NewFolder("again target") + "/zarvo";
  {
    ScriptedSetup script;
    InstallWizard wizard(script.Make(source));
    InstallTo(wizard, folder);
    QCOMPARE(wizard.page(), 6);
  }
  // The player plays and edits; then a new release ships changed files.
  WriteFile(folder + "/zarvo.ini", "player's settings\n");
  WriteFile(folder + "/Neon/zarvo.ini", "player's neon settings\n");
  WriteFile(folder + "/HighScores.txt", "scores\n");
  WriteFile(folder + "/Configs/Default.cfg", "player's rules\n");
  WriteFile(source + "/zarvoSetup/Configs/Default.cfg", "new shipped rules\n");
  WriteFile(source + "/zarvoSetup/_manual/zarvo.html", "<html>new</html>\n");
  WriteFile(source + "/zarvoSetup/zarvo.ini", "new shipped settings\n");
  {
    ScriptedSetup script;
    InstallWizard wizard(script.Make(source));
    InstallTo(wizard, folder);
    QCOMPARE(wizard.page(), 6);
  }
  QCOMPARE(ReadFile(folder + "/zarvo.ini"), QByteArray("player's settings\n"));
  QCOMPARE(ReadFile(folder + "/Neon/zarvo.ini"), QByteArray("player's neon settings\n"));
  QCOMPARE(ReadFile(folder + "/HighScores.txt"), QByteArray("scores\n"));
  QCOMPARE(ReadFile(folder + "/Configs/Default.cfg"), QByteArray("player's rules\n"));
  QCOMPARE(ReadFile(folder + "/_manual/zarvo.html"), QByteArray("<html>new</html>\n"));

  // A file the player put back as shipped takes the new release the next time.
  WriteFile(folder + "/Configs/Default.cfg", "shipped rules\n");
  {
    ScriptedSetup script;
    InstallWizard wizard(script.Make(source));
    InstallTo(wizard, folder);
  }
  QCOMPARE(ReadFile(folder + "/Configs/Default.cfg"), QByteArray("new shipped rules\n"));
}

void InstallerTests::uninstallKeepsScoresWhenAsked() {
  QString source = SmallDistribution("keep");
  QString folder = NewFolder("keep target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  WriteFile(folder + "/HighScores.txt", "scores\n");
  WriteFile(folder + "/Neon/HighScores.txt", "neon scores\n");
  WriteFile(folder + "/resolution.txt", "1920\n");
  WriteFile(folder + "/Configs/Default.cfg", "player's rules\n");
  WriteFile(folder + "/Configs/Mine.cfg", "player's own GameStyle\n");
  WriteFile(folder + "/.zarvo.lock", "");  // left by a game that did not end cleanly
  WriteFile(folder + "/crashlog.txt", "crash\n");
  WriteFile(folder + "/LastGame1.zrec", "recording\n");  // recordings of the last games go too
  WriteFile(folder + "/LastGame3.zrec", "recording\n");

  UninstallReport keep = Uninstall(folder, true);
  QCOMPARE(keep.kept, (QStringList{"Configs/Default.cfg", "HighScores.txt", "Neon/HighScores.txt", "Neon/zarvo.ini",
                                   "resolution.txt", "zarvo.ini"}));
  QCOMPARE(keep.menuEntriesRemoved, 8);
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));
  QVERIFY(!QFileInfo::exists(MergedMenusFolder() + "/zarvo.menu"));
  QVERIFY(!QSettings("zarvo", "zarvo").contains("Install/Path"));
  QCOMPARE(FilesBelow(folder), (QStringList{".zarvo-install-manifest", "Configs/Default.cfg", "Configs/Mine.cfg",
                                            "HighScores.txt", "Neon/HighScores.txt", "Neon/zarvo.ini",
                                            "resolution.txt", "zarvo.ini"}));

  // Uninstalling again, everything the installs and the game made goes; the player's own GameStyle stays.
  UninstallReport all = Uninstall(folder, false);
  QVERIFY(all.kept.isEmpty());
  QCOMPARE(FilesBelow(folder), QStringList{"Configs/Mine.cfg"});
  QCOMPARE(all.leftFolders, (QStringList{"Configs", folder}));
  QVERIFY(!QFileInfo::exists(folder + "/Neon"));
  QVERIFY(UninstallReportText(folder, all).contains("Left because they still hold files: Configs"));
}

void InstallerTests::uninstallRefusesRootAndHome() {
  const QString home = QDir::homePath();
  WriteFile(home + "/" + kManifestName, "F " + QByteArray(64, 'a') + " keep-me.txt\nD .\n");
  WriteFile(home + "/keep-me.txt", "x");
  struct Case {
    QString folder, reason;
  } cases[] = {{"/", "it is the root folder"},
               {home, "it is the home folder"},
               {home + "/", "it is the home folder"},
               {QFileInfo(home).absolutePath(), "the home folder lies inside it"},
               {NewFolder("no record"), "it holds no zarvo install record"},
               {home + "/missing", "there is no folder"}};
  for (const Case& c : cases) {
    UninstallReport report = Uninstall(c.folder, false);
    QVERIFY2(report.refused && report.reason.startsWith(c.reason), qPrintable(c.folder + ": " + report.reason));
  }
  QProcess uninstaller;
  uninstaller.start(ZARVO_INSTALLER, {"--uninstall", "--folder", home, "--remove-scores"});
  QVERIFY(uninstaller.waitForFinished(60000));
  QCOMPARE(uninstaller.exitCode(), 1);
  QVERIFY(uninstaller.readAllStandardError().contains("it is the home folder"));
  QVERIFY(QFileInfo::exists(home + "/keep-me.txt"));
  QFile::remove(home + "/" + kManifestName);
  QFile::remove(home + "/keep-me.txt");
}

void InstallerTests::uninstallStaysInsideTheFolder() {
  QString source = SmallDistribution("link");
  QString folder = NewFolder("link target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  // The recorded Configs folder is now a link to a folder the installer never made.
  QString elsewhere = NewFolder("elsewhere");
  WriteFile(elsewhere + "/Default.cfg", "not the installer's\n");
  QVERIFY(QDir(folder + "/Configs").removeRecursively());
  QVERIFY(QFile::link(elsewhere, folder + "/Configs"));
  UninstallReport report = Uninstall(folder, false);
  QCOMPARE(ReadFile(elsewhere + "/Default.cfg"), QByteArray("not the installer's\n"));
  QCOMPARE(report.failures, QStringList{"Configs/Default.cfg: lies outside the install folder"});
}

int main(int argc, char** argv) {
  // Every folder the installer touches lies in one scratch folder.
  QByteArray root = QDir::tempPath().toLocal8Bit() + "/zarvo-installer-tests-XXXXXX";
  if (!mkdtemp(root.data())) return 2;
  const QByteArray home = root + "/home";
  QDir().mkpath(home + "/runtime");
  QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("HOME", home.constData(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QTEST_FUNCTION_TIMEOUT", "120000", 0);
  int status;
  {
    QApplication app(argc, argv);
    InstallerTests tests;
    status = QTest::qExec(&tests, argc, argv);
  }
  QDir(QString::fromLocal8Bit(root)).removeRecursively();
  return status;
}

#include "installer_tests.moc"
