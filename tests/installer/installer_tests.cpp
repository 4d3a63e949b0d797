// The installer as a player meets it: the pages, Cancel's question, a real
// install with its menu entries and the game started at the end, bad lists,
// a copy that fails half-way, installing again, and the uninstaller.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <cstdlib>

#include "common/data_error.h"
#include "common/text_fields.h"
#include "installer/backdrop.h"
#include "installer/install_copy.h"
#include "installer/install_lists.h"
#include "installer/install_manifest.h"
#include "installer/menu_entries.h"
#include "installer/progress_box.h"
#include "installer/uninstall.h"
#include "installer/wizard.h"
#include "installer_test_support.h"

namespace {

// Widgets are looked up by object name. These helpers dereference the result, so they work only
// while the wizard still has children with these names.
QPushButton* Button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }
QString Message(QWidget& w) { return w.findChild<QLabel*>("Label1")->text(); }
bool Shown(QWidget& w, const char* name) { return w.findChild<QWidget*>(name)->isVisible(); }

// A small distribution: two folders, four files (one game-written).
QString SmallDistribution(const QString& name) {
  QString source = NewFolder(name);
  // The file list mixes "Configs\\Default.cfg" with forward-slash entries, so the installer's
  // normalising of list entries runs on every install that uses this distribution. The _manual
  // page is what pages 7 and 8 open.
  WriteDistribution(source, {"Configs", "Neon", "_manual"},
                    {"zarvo_V1", "Configs\\Default.cfg", "Neon/zarvo.ini", "_manual/zarvo.html", "zarvo.ini"},
                    {{"zarvo_V1", "#!/bin/sh\nexit 0\n"},
                     {"Configs/Default.cfg", "shipped rules\n"},
                     {"Neon/zarvo.ini", "neon settings\n"},
                     {"_manual/zarvo.html", "<html></html>\n"},
                     {"zarvo.ini", "shipped settings\n"}});
  return source;
}

// Runs the wizard from page 0 to page 6 into folder (its parent chosen on page 2),
// choosing Install on the summary page when the wizard gets there.
void InstallTo(InstallWizard& wizard, const QString& folder) {
  // Two Next clicks go from the welcome page, through the licence, to the folder page 2.
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  // Only the parent is chosen; the wizard appends "/zarvo" itself, which the next line checks. A
  // failed QCOMPARE here returns from this helper only, and the failure is still recorded.
  wizard.SelectFolder(QFileInfo(folder).absolutePath());
  QCOMPARE(wizard.installFolder(), QFileInfo(folder).absolutePath() + "/zarvo");
  Button(wizard, "cmdNext")->click();
  // After Next from page 2, the wizard either shows the summary (page 3), where Next means
  // Install, or stays on page 2 when it sends the player back. In that case no further click is
  // made.
  if (wizard.page() == 3) Button(wizard, "cmdNext")->click();
}

QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // Hidden is included so the dot-named install record appears. Paths come back relative to folder
  // and sorted, ready to compare with a QStringList.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Empty when desktop-file-validate is not on PATH. The real install test then only warns instead
// of validating the entries.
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
  void uninstallRemovesMenuEntriesOnlyFromTheMenuFolders_data();
  void uninstallRemovesMenuEntriesOnlyFromTheMenuFolders();
  void linksAreNeverWrittenThrough_data();
  void linksAreNeverWrittenThrough();
  void copyNeverWritesThroughALeftoverTemporaryName();
  void summaryShowsWhatGoesWhere();
  void cancelStopsTheCopy();
  void requirementsAreTickedOnlyWhenSomethingIsMissing_data();
  void requirementsAreTickedOnlyWhenSomethingIsMissing();
  void failuresToOpenOrStartAreSaid_data();
  void failuresToOpenOrStartAreSaid();
  void stopMessageIsAWarning();
  void folderListOpensAtThePreselectedFolder();
  void uninstallLeavesNoEmptySettingsFile_data();
  void uninstallLeavesNoEmptySettingsFile();
  void webSiteOnlyWhenOneIsSet_data();
  void webSiteOnlyWhenOneIsSet();
};

// Each test starts without menu entries or a settings record from the one before.
void InstallerTests::init() {
  // QtTest calls init before each test function and each data row. Clearing the menu folders and
  // the Install group keeps counts such as menuEntriesRemoved from seeing entries an earlier test
  // left behind.
  for (const QString& folder : {ApplicationsFolder(), DesktopDirectoriesFolder(), MergedMenusFolder()})
    QDir(folder).removeRecursively();
  QSettings("zarvo", "zarvo").remove("Install");
}

void InstallerTests::listEntriesAreNormalisedAndChecked_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("expected");  // entries joined by '|', or the error's start
  // The CRLF separators split the entries and the blank line is dropped. The leading ".\\" segment
  // is removed and the doubled backslash collapses to one '/', so ".\\Neon\\\\x.2do" becomes
  // "Neon/x.2do".
  QTest::newRow("backslashes and dots") << "Configs\\Default.cfg\r\n.\\Neon\\\\x.2do\r\n\r\nzarvo.ini"
                                        << "Configs/Default.cfg|Neon/x.2do|zarvo.ini";
  QTest::newRow("quoted with comma") << "\"a,b.txt\",c.txt" << "a,b.txt|c.txt";
  QTest::newRow("inner dots stay") << "my..file.txt\n...\n" << "my..file.txt|...";
  // Fields are counted from 1 over the entries, so the second line "/etc/passwd" is field 2.
  QTest::newRow("absolute") << "ok.txt\n/etc/passwd\n" << "ERROR list.txt, field 2: the entry \"/etc/passwd\" is an absolute path";
  // After backslashes turn into slashes, the leading "//" is reported as "/server/x", which is
  // still absolute.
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
  // startsWith lets an error text go on with more detail after the part a row names.
  QVERIFY2(got.startsWith(expected), qPrintable(got));
}

void InstallerTests::manifestIgnoresEntriesOutsideTheFolder() {
  // 64 characters fill the hash field of each F line.
  const std::string sha(64, 'a');
  // Of the three F lines only Configs/A.cfg stays. "D .." and "W ../../x" are dropped, while "D ."
  // and "W zarvo.ini" stay. M lines must be absolute with no "." or ".." segments, so the relative
  // line and the /a/../ and /a/./ lines go, and "/etc/passwd" stays.
  InstallManifest m = ParseManifest("F " + sha + " ../outside.txt\nF " + sha + " /etc/passwd\nF " + sha +
                                    " Configs/A.cfg\nD ..\nD Configs\nW ../../x\nW zarvo.ini\n"
                                    "M /etc/passwd\nM /home/u/.local/share/applications/zarvo-play.desktop\nD .\n"
                                    "M relative/zarvo.menu\nM /a/../zarvo.menu\nM /a/./zarvo.menu\n");
  QCOMPARE(m.shipped.size(), size_t(1));
  QCOMPARE(m.shipped.count("Configs/A.cfg"), size_t(1));
  QCOMPARE(m.folders, (std::set<std::string>{".", "Configs"}));
  QCOMPARE(m.gameWritten, (std::set<std::string>{"zarvo.ini"}));
  // Menu entries stay absolute and plain; where they may be removed from is the uninstaller's check.
  QCOMPARE(m.menuEntries,
           (std::set<std::string>{"/etc/passwd", "/home/u/.local/share/applications/zarvo-play.desktop"}));
  // Writing the manifest with ManifestText and parsing it again gives back the same shipped set.
  QCOMPARE(ParseManifest(ManifestText(m)).shipped, m.shipped);
}

void InstallerTests::execArgumentsAreQuoted_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("exec");
  // A bare option with no reserved characters stays unquoted. The path rows show that any other
  // argument is put in double quotes.
  QTest::newRow("option") << "--uninstall" << "--uninstall";
  QTest::newRow("path") << "/home/a/zarvo/zarvo_V1" << "\"/home/a/zarvo/zarvo_V1\"";
  QTest::newRow("blank") << "/home/a b/zarvo" << "\"/home/a b/zarvo\"";
  QTest::newRow("reserved") << "/x/$a`b\"c\\d" << "\"/x/\\$a\\`b\\\"c\\\\d\"";
  // A percent sign is doubled inside the quotes, so "%20" is written as "%%20".
  QTest::newRow("percent") << "file:///a%20b" << "\"file:///a%%20b\"";
}

void InstallerTests::execArgumentsAreQuoted() {
  QFETCH(QString, argument);
  QFETCH(QString, exec);
  QCOMPARE(ExecArgument(argument), exec);
}

void InstallerTests::backdropFallsFromBlueToBlack() {
  QImage image = PaintBackdrop(640, 400).toImage();
  // Along the column at x=600 the top pixel is pure blue, the bottom is at most 3, and the middle
  // row is 128 give or take 3.
  QCOMPARE(QColor(image.pixel(600, 0)), QColor(0, 0, 255));
  QVERIFY(qBlue(image.pixel(600, 399)) <= 3);
  QVERIFY(qAbs(qBlue(image.pixel(600, 200)) - 128) <= 3);
  for (int y = 1; y < 400; ++y) {
    // Blue never rises going down, and red plus green stay 0, so the column is a blue-to-black
    // fall with no other hue.
    QVERIFY(qBlue(image.pixel(600, y)) <= qBlue(image.pixel(600, y - 1)));
    QCOMPARE(qRed(image.pixel(600, y)) + qGreen(image.pixel(600, y)), 0);
  }
  // The caption: white letters with a black shadow in the upper left corner.
  int white = 0, black = 0;
  // Counts exact white and black pixels in the top-left 320x140 area, where the caption is drawn.
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 320; ++x) {
      QRgb p = image.pixel(x, y);
      if (p == qRgb(255, 255, 255)) ++white;
      if (p == qRgb(0, 0, 0)) ++black;
    }
  QVERIFY(white > 500);
  QVERIFY(black > 100);
  // The screenshot folder is fixed when the tests are built. The full-HD image is saved to be
  // looked at, not compared.
  QDir().mkpath(ZARVO_SHOTS_DIR);
  PaintBackdrop(1920, 1080).save(ZARVO_SHOTS_DIR "/backdrop.png");
}

void InstallerTests::everyPageWithNextAndBack() {
  QString source = SmallDistribution("pages");
  QString parent = NewFolder("pages target");
  ScriptedSetup script;
  // One library is reported missing, so page 6 ticks chkDX and leaving page 6 opens the
  // requirements in the manual.
  script.missing = {"SDL2_mixer (libSDL2_mixer-2.0.so.0, package libsdl2-mixer-2.0-0)"};
  InstallWizard wizard(script.Make(source));
  wizard.show();
  QCOMPARE(wizard.windowTitle(), QString("zarvo Installation"));
  // Checks the enabled state of Next, Back and Cancel together on each page.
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
  // The default folder lies under GenericDataLocation. main points XDG_DATA_HOME into the scratch
  // home, so this resolves inside the test's temporary folder.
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

  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 3);  // the summary: Install or Back
  QCOMPARE(Message(wizard), QString(kPageMessages[3]));
  QVERIFY(Shown(wizard, "fraSummary"));
  QVERIFY(!Shown(wizard, "Dir1"));
  QCOMPARE(Button(wizard, "cmdNext")->text(), QString("Install"));
  expectButtons(true, true, true);
  // The summary page writes nothing; the game file appears only after Install.
  QVERIFY(!QFileInfo::exists(parent + "/zarvo/zarvo_V1"));
  Button(wizard, "cmdBack")->click();
  QCOMPARE(wizard.page(), 2);
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 3);
  Button(wizard, "cmdNext")->click();  // 4 and 5 run by themselves
  QCOMPARE(wizard.page(), 6);
  QVERIFY(Message(wizard).startsWith("zarvo requires SDL 2, SDL2_mixer and Qt 6"));
  QVERIFY(Shown(wizard, "chkDX"));
  QVERIFY(Shown(wizard, "lblzarvo"));
  QVERIFY(!Shown(wizard, "fraCopying"));
  expectButtons(true, false, true);
  // Pages 4 and 5 open nothing; the first address is opened only when page 6 is left.
  QVERIFY(script.opened.isEmpty());
  wizard.grab().save(ZARVO_SHOTS_DIR "/page6.png");

  // Leaving page 6 with chkDX ticked opens the installed manual once, at its "requirements"
  // fragment.
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 7);
  QCOMPARE(Message(wizard), QString(kManualPageMessage));
  QVERIFY(Shown(wizard, "chkVisitzarvo"));
  QVERIFY(!Shown(wizard, "chkDX"));
  expectButtons(true, false, true);
  QCOMPARE(script.opened.size(), 1);
  QCOMPARE(script.opened[0].toLocalFile(), parent + "/zarvo/_manual/zarvo.html");
  QCOMPARE(script.opened[0].fragment(), QString("requirements"));

  // Leaving page 7 opens the manual again, this time without a fragment, because no home page is
  // set here.
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 8);
  QCOMPARE(Message(wizard), QString(kPageMessages[8]));
  QCOMPARE(Button(wizard, "cmdNext")->text(), QString("Finish"));
  QVERIFY(Shown(wizard, "chkLaunchzarvo"));
  expectButtons(true, false, true);
  QCOMPARE(script.opened.size(), 2);
  QCOMPARE(script.opened[1], QUrl::fromLocalFile(parent + "/zarvo/_manual/zarvo.html"));

  // Finish starts zarvo_V1 with the install folder as its work folder, recorded as
  // "program|workFolder".
  Button(wizard, "cmdNext")->click();
  QCOMPARE(script.started, QStringList{parent + "/zarvo/zarvo_V1|" + parent + "/zarvo"});
  QCOMPARE(wizard.result(), int(QDialog::Accepted));
  QVERIFY(!wizard.isVisible());
  // The whole walk asks no Yes/No question, so Cancel's question comes only from the Cancel
  // button.
  QVERIFY(script.questions.isEmpty());
}

void InstallerTests::cancelQuestionBothWays_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("yes");
  // Pages 4 and 5 are left out because the wizard passes through them by itself and cannot be
  // stopped on.
  for (int page : {0, 1, 2, 3, 6, 7, 8})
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
  // Next is pressed until the target page. On page 2 the scratch parent is chosen first, and Next
  // on the summary page installs, which lands on page 6.
  while (wizard.page() < page) {
    if (wizard.page() == 2) wizard.SelectFolder(parent);
    Button(wizard, "cmdNext")->click();
  }
  // The answer is queued only now, so no earlier question could use it up.
  script.yesNoAnswers = {yes};
  Button(wizard, "cmdCancel")->click();
  QCOMPARE(script.questions, QStringList{"Abort the zarvo installation process?"});
  // Yes closes the wizard with Rejected. No leaves it open on the same page. Neither answer starts
  // the game.
  QCOMPARE(wizard.isVisible(), !yes);
  QCOMPARE(wizard.page(), page);
  if (yes) QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QVERIFY(script.started.isEmpty());
}

void InstallerTests::cancelQuestionIsAMessageBox() {
  QString source = SmallDistribution("cancel box");
  // The desktop setup shows real message boxes. Only openAddress is replaced, so nothing is opened
  // in a browser.
  InstallerSetup setup = DesktopInstallerSetup(source, "");
  setup.openAddress = [](const QUrl&) { return true; };
  InstallWizard wizard(setup);
  wizard.show();
  QStringList seen;
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    // The zero-time timer fires in the event loop the modal box runs. It then reads the box on
    // screen and presses the chosen button.
    QTimer::singleShot(0, [&seen, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // The button flags are recorded with the text, so the test also checks that exactly Yes and
      // No are offered.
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
  // The built distribution is preferred. When its file list is absent, one is made from the
  // program folder, as it would ship.
  QString source = ZARVO_DIST_DIR;
  if (!QFileInfo::exists(source + "/zarvoFileList.txt"))
    source = DistributionFromProgramFolder(ZARVO_PROGRAM_DIR, NewFolder("dist from program folder"));
  qInfo("installing from %s", qPrintable(source));
  QString parent = NewFolder("player's games");  // a blank and a quote in the path
  QString folder = parent + "/zarvo";
  ScriptedSetup script;
  script.homePage = "https://zarvo.example/";  // as a build with ZARVO_HOME_PAGE set
  // Passing the installer program makes the install copy it into the folder as zarvoInstaller,
  // which the menu's uninstall entry and the end of this test run.
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  QVERIFY2(script.told.isEmpty(), qPrintable(script.told.join('\n')));
  wizard.grab().save(ZARVO_SHOTS_DIR "/page6-real.png");

  const QStringList listed = ReadList(source + "/zarvoFileList.txt");
  // More than ten entries makes sure a real distribution was installed, not an empty one.
  QVERIFY(listed.size() > 10);
  for (const QString& entry : listed)
    QVERIFY2(ReadFile(folder + "/" + entry) == ReadFile(source + "/zarvoSetup/" + entry), qPrintable(entry));
  for (const QString& entry : ReadList(source + "/DirList.txt")) QVERIFY2(QFileInfo(folder + "/" + entry).isDir(), qPrintable(entry));
  QVERIFY(QFileInfo(folder + "/zarvo_V1").isExecutable());
  QVERIFY(QFileInfo(folder + "/zarvoInstaller").isExecutable());
  // No file may still carry the ".zarvo-new" name once the install is done.
  QCOMPARE(FilesBelow(folder).filter(".zarvo-new"), QStringList());

  QCOMPARE(QSettings("zarvo", "zarvo").value("Install/Path").toString(), folder);

  const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
  // The applications folder must lie under the scratch HOME, so writing menu entries never touches
  // the real desktop.
  QVERIFY(apps.startsWith(QDir::homePath()));
  QStringList entries = {apps + "/zarvo-play.desktop", apps + "/zarvo-controls.desktop",
                         apps + "/zarvo-options.desktop", apps + "/zarvo-website.desktop",
                         apps + "/zarvo-manual.desktop", apps + "/zarvo-uninstall.desktop",
                         DesktopDirectoriesFolder() + "/zarvo.directory"};
  for (const QString& entry : entries) QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
  QVERIFY(QFileInfo::exists(MergedMenusFolder() + "/zarvo.menu"));
  QString play = ReadFile(apps + "/zarvo-play.desktop");
  QVERIFY2(play.contains("Name=Play zarvo\n"), qPrintable(play));
  // The desktop file escapes backslashes in its values once more, so every backslash from
  // ExecArgument appears doubled in the Exec line.
  QVERIFY2(play.contains("Exec=" + ExecArgument(folder + "/zarvo_V1").replace("\\", "\\\\") + "\n"), qPrintable(play));
  QVERIFY(play.contains("Exec=\""));
  QVERIFY(play.contains("Path=" + folder + "\n"));
  if (QFileInfo::exists(source + "/zarvoSetup/zarvo.png")) QVERIFY(play.contains("Icon=" + folder + "/zarvo.png\n"));
  QVERIFY(QString(ReadFile(apps + "/zarvo-uninstall.desktop")).contains("--uninstall --folder \""));
  QVERIFY(QString(ReadFile(MergedMenusFolder() + "/zarvo.menu")).contains("<Filename>zarvo-manual.desktop</Filename>"));
  // Validation runs only where the validator is installed; otherwise the check is skipped with a
  // warning.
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
  // This is the third Next click since page 6: 6 to 7, 7 to 8, then Finish, which records the one
  // program started.
  Button(wizard, "cmdNext")->click();
  QCOMPARE(script.started.size(), 1);
  program = script.started[0].section('|', 0, 0);
  workFolder = script.started[0].section('|', 1);
  QCOMPARE(program, folder + "/zarvo_V1");
  QProcess game;
  game.setWorkingDirectory(workFolder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The dummy drivers let SDL run without a display or sound device, so the game can run its five
  // frames headless.
  env.insert("SDL_VIDEODRIVER", "dummy");
  env.insert("SDL_AUDIODRIVER", "dummy");
  game.setProcessEnvironment(env);
  game.start(program, {"--headless", "--frames", "5"});
  QVERIFY(game.waitForFinished(60000));
  QVERIFY2(game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0, game.readAllStandardError());

  // The installed uninstaller, as the menu entry runs it, removes it all again.
  QProcess uninstaller;
  // --remove-scores removes the player's files too, so the folder must disappear entirely.
  uninstaller.start(folder + "/zarvoInstaller", {"--uninstall", "--folder", folder, "--remove-scores"});
  QVERIFY(uninstaller.waitForFinished(60000));
  QVERIFY2(uninstaller.exitCode() == 0, uninstaller.readAllStandardOutput() + uninstaller.readAllStandardError());
  QVERIFY2(!QFileInfo::exists(folder), qPrintable(FilesBelow(folder).join(", ")));
  for (const QString& entry : entries) QVERIFY2(!QFileInfo::exists(entry), qPrintable(entry));
  // The uninstaller also deletes the settings record that the install wrote.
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
  // The bad entry comes third, after two good ones, so the whole list must be checked before
  // anything is copied.
  QTest::newRow("file climbs out late") << QStringList{} << QStringList{"zarvo_V1", "Configs/Default.cfg", "Configs/../../evil.txt"}
                                        << "zarvoFileList.txt, field 3: the entry \"Configs/../../evil.txt\"";
}

void InstallerTests::pathEscapeIsRefusedBeforeCopying() {
  QFETCH(QStringList, dirs);
  QFETCH(QStringList, files);
  QFETCH(QString, named);
  QString source = NewFolder("escape");
  // The payload is the same for every row. Only the lists vary.
  WriteDistribution(source, dirs, files, {{"zarvo_V1", "x"}, {"Configs/Default.cfg", "y"}});
  QString parent = NewFolder("escape target");
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  InstallTo(wizard, parent + "/zarvo");
  // Exactly one warning is shown. It names the entry and says nothing was installed, and the
  // wizard closes as Rejected.
  QCOMPARE(script.told.size(), 1);
  QVERIFY2(script.told[0].contains(named), qPrintable(script.told[0]));
  QVERIFY(script.told[0].contains("Nothing was installed."));
  QVERIFY(!wizard.isVisible());
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QVERIFY(!QFileInfo::exists(parent + "/zarvo"));
  // Neither escape target exists, whether the climb started from the install parent or from the
  // scratch folder.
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
  // Configs/Lost.cfg is listed third but has no file in zarvoSetup/, so the copy fails after
  // zarvo_V1 and Configs/A.cfg.
  WriteDistribution(source, {"Configs", "Rally"},
                    {"zarvo_V1", "Configs/A.cfg", "Configs/Lost.cfg", "Rally/One.Track", "zarvo.ini"},
                    {{"zarvo_V1", "#!/bin/sh\n"}, {"Configs/A.cfg", "a"}, {"Rally/One.Track", "t"}, {"zarvo.ini", "i"}});
  QString folder = NewFolder("broken target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  // Answers Cancel unless it is asked during the copy, on page 4 with Next and Back off and the
  // copying frame shown. The first question gets Retry, after the missing file is written back
  // when the row asks for it.
  script.retryAnswer = [&](const QString& text) {
    // The copy is on page 4 with Next and Back off.
    if (wizard.page() != 4 || Button(wizard, "cmdNext")->isEnabled() || Button(wizard, "cmdBack")->isEnabled())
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
  // Two questions were asked: the first got Retry and the file was still missing, the second got
  // Cancel.
  QCOMPARE(script.retryTexts.size(), 2);
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QCOMPARE(script.told.size(), 1);
  // "2 of 5" counts zarvo_V1 and Configs/A.cfg, the listed files copied before the failure.
  QVERIFY2(script.told[0].contains("partly installed: 2 of 5 files"), qPrintable(script.told[0]));
  QVERIFY(script.told[0].contains("--uninstall --folder \"" + folder + "\""));
  // The install record and the installer copy are already in place when the copy fails, so the
  // uninstall command named in the warning can run.
  QCOMPARE(FilesBelow(folder), (QStringList{".zarvo-install-manifest", "Configs/A.cfg", "zarvoInstaller", "zarvo_V1"}));
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));

  UninstallReport report = Uninstall(folder, false);
  QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(", ")));
  // Four files were below the folder and three are counted, while the folder itself is gone. So
  // the install record is removed without being counted.
  QCOMPARE(report.filesRemoved, 3);
  QVERIFY(!QFileInfo::exists(folder));
}

void InstallerTests::emptyFileListCopiesNothing() {
  QString source = NewFolder("empty");
  // No folders, no files and no payload. Only the two list files and LICENSE exist in the source.
  WriteDistribution(source, {}, {}, {});
  QString folder = NewFolder("empty target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  QVERIFY(script.retryTexts.isEmpty() && script.told.isEmpty());
  // With nothing to copy, the bar stays at 0, the percent label reads "0%" and the file label
  // keeps "...".
  QCOMPARE(wizard.findChild<ProgressBox*>("prg1")->filledTo(), 0);
  QCOMPARE(wizard.findChild<QLabel*>("lblPrg")->text(), QString("0%"));
  QCOMPARE(wizard.findChild<QLabel*>("Label2")->text(), QString("..."));
  // No installer program was passed, so only the install record is written.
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
  // The new release changes Default.cfg, the manual and zarvo.ini.
  WriteFile(source + "/zarvoSetup/Configs/Default.cfg", "new shipped rules\n");
  WriteFile(source + "/zarvoSetup/_manual/zarvo.html", "<html>new</html>\n");
  WriteFile(source + "/zarvoSetup/zarvo.ini", "new shipped settings\n");
  {
    ScriptedSetup script;
    InstallWizard wizard(script.Make(source));
    InstallTo(wizard, folder);
    QCOMPARE(wizard.page(), 6);
  }
  // Files the player changed keep the player's version, whether they are game-written (zarvo.ini)
  // or shipped (Configs/Default.cfg). HighScores.txt, which never shipped, stays as well.
  QCOMPARE(ReadFile(folder + "/zarvo.ini"), QByteArray("player's settings\n"));
  QCOMPARE(ReadFile(folder + "/Neon/zarvo.ini"), QByteArray("player's neon settings\n"));
  QCOMPARE(ReadFile(folder + "/HighScores.txt"), QByteArray("scores\n"));
  QCOMPARE(ReadFile(folder + "/Configs/Default.cfg"), QByteArray("player's rules\n"));
  // The manual the player never touched takes the new release.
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
  // These are files the game and the player write after the install. Some of them are kept by
  // Uninstall(folder, true) and some are not.
  WriteFile(folder + "/HighScores.txt", "scores\n");
  WriteFile(folder + "/Neon/HighScores.txt", "neon scores\n");
  WriteFile(folder + "/resolution.txt", "1920\n");
  WriteFile(folder + "/Configs/Default.cfg", "player's rules\n");
  WriteFile(folder + "/Configs/Mine.cfg", "player's own GameStyle\n");
  WriteFile(folder + "/.zarvo.lock", "");  // left by a game that did not end cleanly
  WriteFile(folder + "/crashlog.txt", "crash\n");
  WriteFile(folder + "/LastGame1.zrec", "recording\n");  // recordings of the last games go too
  WriteFile(folder + "/LastGame3.zrec", "recording\n");

  // With true, settings, scores, resolution and the shipped rules the player changed are kept. The
  // lock file, crash log and LastGame recordings are removed.
  UninstallReport keep = Uninstall(folder, true);
  QCOMPARE(keep.kept, (QStringList{"Configs/Default.cfg", "HighScores.txt", "Neon/HighScores.txt", "Neon/zarvo.ini",
                                   "resolution.txt", "zarvo.ini"}));
  // Seven entries: five desktop entries (no home page here, so no web site entry), the directory
  // entry and the menu file.
  QCOMPARE(keep.menuEntriesRemoved, 7);
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));
  QVERIFY(!QFileInfo::exists(MergedMenusFolder() + "/zarvo.menu"));
  QVERIFY(!QSettings("zarvo", "zarvo").contains("Install/Path"));
  // The install record stays with the kept files, so a later uninstall still finds the folder as
  // zarvo's. Mine.cfg stays because no install ever recorded it.
  QCOMPARE(FilesBelow(folder), (QStringList{".zarvo-install-manifest", "Configs/Default.cfg", "Configs/Mine.cfg",
                                            "HighScores.txt", "Neon/HighScores.txt", "Neon/zarvo.ini",
                                            "resolution.txt", "zarvo.ini"}));

  // Uninstalling again, everything the installs and the game made goes; the player's own GameStyle stays.
  UninstallReport all = Uninstall(folder, false);
  QVERIFY(all.kept.isEmpty());
  QCOMPARE(FilesBelow(folder), QStringList{"Configs/Mine.cfg"});
  // Configs still holds Mine.cfg, and the install folder holds Configs, so both are reported as
  // left.
  QCOMPARE(all.leftFolders, (QStringList{"Configs", folder}));
  QVERIFY(!QFileInfo::exists(folder + "/Neon"));
  QVERIFY(UninstallReportText(folder, all).contains("Left because they still hold files: Configs"));
}

void InstallerTests::uninstallRefusesRootAndHome() {
  const QString home = QDir::homePath();
  // A record is put in home, so the refusal has to come from the home check and not from a missing
  // record.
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
  // Every case must be refused, with a reason that begins as listed.
  for (const Case& c : cases) {
    UninstallReport report = Uninstall(c.folder, false);
    QVERIFY2(report.refused && report.reason.startsWith(c.reason), qPrintable(c.folder + ": " + report.reason));
  }
  QProcess uninstaller;
  // The installer program run with --uninstall refuses the same way: exit code 1 and the reason on
  // stderr.
  uninstaller.start(ZARVO_INSTALLER, {"--uninstall", "--folder", home, "--remove-scores"});
  QVERIFY(uninstaller.waitForFinished(60000));
  QCOMPARE(uninstaller.exitCode(), 1);
  QVERIFY(uninstaller.readAllStandardError().contains("it is the home folder"));
  QVERIFY(QFileInfo::exists(home + "/keep-me.txt"));
  // The planted record and file are removed so later tests see a plain home.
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
  // Configs is replaced by a symbolic link to a folder that also has a Default.cfg.
  QVERIFY(QDir(folder + "/Configs").removeRecursively());
  QVERIFY(QFile::link(elsewhere, folder + "/Configs"));
  UninstallReport report = Uninstall(folder, false);
  QCOMPARE(ReadFile(elsewhere + "/Default.cfg"), QByteArray("not the installer's\n"));
  // The recorded Configs/Default.cfg now resolves outside the folder. It is reported as a failure
  // and the file it points at stays unchanged.
  QCOMPARE(report.failures, QStringList{"Configs/Default.cfg: lies outside the install folder"});
}

void InstallerTests::uninstallRemovesMenuEntriesOnlyFromTheMenuFolders_data() {
  QTest::addColumn<QString>("where");  // apps, dirs, menus or elsewhere, with a subfolder after them
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("removed");
  QTest::newRow("desktop entry") << "apps" << "zarvo-play.desktop" << true;
  QTest::newRow("directory entry") << "dirs" << "zarvo.directory" << true;
  QTest::newRow("menu file") << "menus" << "zarvo.menu" << true;
  QTest::newRow("zarvo's name elsewhere") << "elsewhere" << "zarvo-x.desktop" << false;
  QTest::newRow("below the applications folder") << "apps/sub" << "zarvo-x.desktop" << false;
  QTest::newRow("another program's entry") << "apps" << "firefox.desktop" << false;
  QTest::newRow("a menu file among desktop entries") << "apps" << "zarvo.menu" << false;
}

void InstallerTests::uninstallRemovesMenuEntriesOnlyFromTheMenuFolders() {
  QFETCH(QString, where);
  QFETCH(QString, name);
  QFETCH(bool, removed);
  // "apps/sub" splits into place "apps" and below "sub". A value without '/' leaves below empty.
  const QString place = where.section('/', 0, 0), below = where.section('/', 1);
  // Any place other than the three menu folders becomes a fresh scratch folder.
  QString folder = place == "apps"    ? ApplicationsFolder()
                   : place == "dirs"  ? DesktopDirectoriesFolder()
                   : place == "menus" ? MergedMenusFolder()
                                      : NewFolder("elsewhere");
  if (!below.isEmpty()) folder += "/" + below;
  const QString entry = folder + "/" + name;
  WriteFile(entry, "[Desktop Entry]\n");
  const QString install = NewFolder("menu record") + "/zarvo";
  // The record is written by hand: the folder itself and one M line with the entry's absolute
  // path.
  WriteFile(install + "/" + kManifestName, ("D .\nM " + entry + "\n").toUtf8());
  UninstallReport report = Uninstall(install, false);
  QCOMPARE(QFileInfo::exists(entry), !removed);
  QCOMPARE(report.menuEntriesRemoved, removed ? 1 : 0);
  if (removed) {
    QVERIFY(report.refusedMenuEntries.isEmpty());
  } else {
    QCOMPARE(report.refusedMenuEntries.size(), 1);
    // A refused entry is named in the report text under "Left alone".
    QVERIFY2(UninstallReportText(install, report).contains("Left alone") &&
                 UninstallReportText(install, report).contains(entry),
             qPrintable(UninstallReportText(install, report)));
  }
  // Refusing a menu entry does not stop the uninstall; the folder is still removed.
  QVERIFY(!QFileInfo::exists(install));  // the rest of the uninstall went on
}

void InstallerTests::linksAreNeverWrittenThrough_data() {
  QTest::addColumn<QString>("link");    // relative to the install folder, or "setup/..." inside zarvoSetup/
  QTest::addColumn<bool>("toFolder");   // a link to a folder, else to a file
  QTest::addColumn<QString>("named");   // what the refusal names
  QTest::newRow("a listed folder") << "Configs" << true << "holds Configs (a link to ";
  QTest::newRow("a shipped file") << "Configs/Default.cfg" << false << "holds Configs/Default.cfg (a link to ";
  QTest::newRow("the install record") << ".zarvo-install-manifest" << false << "holds .zarvo-install-manifest (a link to ";
  QTest::newRow("a folder in the distribution")
      << "setup/Neon" << true << "DirList.txt, field 2: the entry \"Neon\" comes through a symbolic link in zarvoSetup/, Neon (a link to ";
  QTest::newRow("a file in the distribution")
      << "setup/Configs/Default.cfg" << false
      << "zarvoFileList.txt, field 2: the entry \"Configs/Default.cfg\" comes through a symbolic link";
}

void InstallerTests::linksAreNeverWrittenThrough() {
  QFETCH(QString, link);
  QFETCH(bool, toFolder);
  QFETCH(QString, named);
  QString source = SmallDistribution("links");
  QString folder = NewFolder("links target") + "/zarvo";
  QString elsewhere = NewFolder("elsewhere");
  WriteFile(elsewhere + "/zarvo.ini", "not zarvo's\n");
  WriteFile(elsewhere + "/Default.cfg", "not zarvo's\n");
  const bool inDistribution = link.startsWith("setup/");
  // The "setup/" prefix, six characters, is removed to place the link inside zarvoSetup/ of the
  // source. Other links go into the install folder.
  const QString path = inDistribution ? source + "/zarvoSetup/" + link.mid(6) : folder + "/" + link;
  // A folder in the distribution must be removed before a link can take its name. QFile::remove
  // clears a file or an older link at the path.
  if (inDistribution && toFolder) QDir(path).removeRecursively();
  QFile::remove(path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The link points at the scratch folder or at its Default.cfg, neither of which the installer
  // made.
  QVERIFY(QFile::link(toFolder ? elsewhere : elsewhere + "/Default.cfg", path));

  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(script.told.size(), 1);
  QVERIFY2(script.told[0].contains(named), qPrintable(script.told[0]));
  // The linked-to folder still holds exactly its two files with their old contents.
  QCOMPARE(FilesBelow(elsewhere), (QStringList{"Default.cfg", "zarvo.ini"}));
  QCOMPARE(ReadFile(elsewhere + "/Default.cfg"), QByteArray("not zarvo's\n"));
  QCOMPARE(ReadFile(elsewhere + "/zarvo.ini"), QByteArray("not zarvo's\n"));
  QVERIFY(!QFileInfo::exists(folder + "/zarvo_V1"));
  if (inDistribution) {  // a broken distribution ends the wizard
    QVERIFY(script.told[0].contains("Nothing was installed."));
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(!wizard.isVisible());
    return;
  }
  // A link in the folder sends the player back to choose again; without it the install goes on.
  QVERIFY(wizard.isVisible());
  // A link in the install folder sends the wizard back to page 2 instead of closing it.
  QCOMPARE(wizard.page(), 2);
  QVERIFY(QFile::remove(folder + "/" + link));
  // From page 2 to the summary, then Install.
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 6);
  QCOMPARE(ReadFile(folder + "/Configs/Default.cfg"), QByteArray("shipped rules\n"));
  QVERIFY(!QFileInfo(folder + "/Configs").isSymLink());
}

void InstallerTests::copyNeverWritesThroughALeftoverTemporaryName() {
  QString folder = NewFolder("leftover");
  WriteFile(folder + "/source.cfg", "new\n");
  WriteFile(folder + "/victim.cfg", "not zarvo's\n");
  // A link already sits at the name the copy uses for its temporary file, pointing at an unrelated
  // file.
  QVERIFY(QFile::link(folder + "/victim.cfg", folder + "/target.cfg.zarvo-new"));
  QString reason;
  QVERIFY2(CopyFileReplacing(folder + "/source.cfg", folder + "/target.cfg", reason), qPrintable(reason));
  QCOMPARE(ReadFile(folder + "/victim.cfg"), QByteArray("not zarvo's\n"));
  QCOMPARE(ReadFile(folder + "/target.cfg"), QByteArray("new\n"));
  // The target ends up as a plain file with the new contents, and the victim behind the old link
  // is untouched.
  QVERIFY(!QFileInfo(folder + "/target.cfg").isSymLink());
  QVERIFY(!QFileInfo(folder + "/target.cfg.zarvo-new").isSymLink());
}

void InstallerTests::summaryShowsWhatGoesWhere() {
  QString source = SmallDistribution("summary");
  QString folder = NewFolder("summary target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  wizard.SelectFolder(QFileInfo(folder).absolutePath());
  Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.page(), 3);
  auto text = [&](const char* name) { return wizard.findChild<QLabel*>(name)->text(); };
  // The folder does not exist yet, so the summary calls it a new folder.
  QVERIFY2(text("lblSumFolder").startsWith(folder + "\nA new folder."), qPrintable(text("lblSumFolder")));
  // 5 files of 17 + 14 + 14 + 14 + 17 bytes in 3 folders.
  QVERIFY2(text("lblSumSize").startsWith("5 files in 3 folders, 76 bytes ("), qPrintable(text("lblSumSize")));
  // No home page is set, so no web site entry is listed.
  QVERIFY2(text("lblSumMenu").contains("Play zarvo, Setup Controllers, zarvo Options, zarvo Manual, Uninstall zarvo"),
           qPrintable(text("lblSumMenu")));
  // The settings record is shown relative to the home folder, with "~".
  QVERIFY2(text("lblSumRecord").contains("~/.config/zarvo/zarvo.conf"), qPrintable(text("lblSumRecord")));
  QVERIFY(!QFileInfo::exists(folder));  // nothing is written before Install
  wizard.grab().save(ZARVO_SHOTS_DIR "/page3-summary.png");
}

void InstallerTests::cancelStopsTheCopy() {
  QString source = NewFolder("long copy");
  QStringList files;
  QMap<QString, QByteArray> contents;
  for (int i = 1; i <= 10; ++i) {
    // Names are zero-padded to two digits, F01 to F10, so their sorted order is their copy order.
    files << QString("Configs/F%1.cfg").arg(i, 2, 10, QChar('0'));
    contents[files.last()] = "rules\n";
  }
  WriteDistribution(source, {"Configs"}, files, contents);
  QString folder = NewFolder("long copy target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source, ZARVO_INSTALLER));
  wizard.show();
  // The player presses Cancel while the fourth file is being copied, and answers Yes.
  bool cancelWasOn = false;
  // An interval of 0 runs the check on every pass of the event loop during the copy, and it acts
  // only once Label2 shows F04.
  QTimer player;
  player.setInterval(0);
  QObject::connect(&player, &QTimer::timeout, [&] {
    if (wizard.page() != 4 || wizard.findChild<QLabel*>("Label2")->text() != "Configs/F04.cfg") return;
    player.stop();
    // Cancel must stay enabled during the copy, unlike Next and Back.
    cancelWasOn = Button(wizard, "cmdCancel")->isEnabled();
    script.yesNoAnswers = {true};
    Button(wizard, "cmdCancel")->click();
  });
  player.start();
  InstallTo(wizard, folder);
  QVERIFY(cancelWasOn);
  QCOMPARE(script.questions, QStringList{"Abort the zarvo installation process?"});
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
  QCOMPARE(script.told.size(), 1);
  QVERIFY2(script.told[0].contains("cancelled at " + folder + "/Configs/F04.cfg"), qPrintable(script.told[0]));
  // F01 to F03 were copied before the cancel, so 3 of 10 files are installed.
  QVERIFY2(script.told[0].contains("partly installed: 3 of 10 files"), qPrintable(script.told[0]));
  // F04 is absent, and no menu entries or settings record are written after a cancel.
  QCOMPARE(FilesBelow(folder), (QStringList{".zarvo-install-manifest", "Configs/F01.cfg", "Configs/F02.cfg",
                                            "Configs/F03.cfg", "zarvoInstaller"}));
  QVERIFY(!QFileInfo::exists(ApplicationsFolder() + "/zarvo-play.desktop"));
  QVERIFY(!QSettings("zarvo", "zarvo").contains("Install/Path"));
  // The partial install can be uninstalled completely.
  UninstallReport report = Uninstall(folder, false);
  QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(", ")));
  QVERIFY(!QFileInfo::exists(folder));
}

void InstallerTests::requirementsAreTickedOnlyWhenSomethingIsMissing_data() {
  QTest::addColumn<QStringList>("missing");
  QTest::newRow("all found") << QStringList{};
  QTest::newRow("SDL 2 missing") << QStringList{"SDL 2 (libSDL2-2.0.so.0, package libsdl2-2.0-0)"};
}

void InstallerTests::requirementsAreTickedOnlyWhenSomethingIsMissing() {
  QFETCH(QStringList, missing);
  QString source = SmallDistribution("requirements");
  QString folder = NewFolder("requirements target") + "/zarvo";
  ScriptedSetup script;
  script.missing = missing;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  // chkDX is ticked only when a library is reported missing, and the "All three were found."
  // sentence appears only when none is.
  QCOMPARE(wizard.findChild<QCheckBox*>("chkDX")->isChecked(), !missing.isEmpty());
  QCOMPARE(Message(wizard).contains("All three were found."), missing.isEmpty());
  Button(wizard, "cmdNext")->click();
  // Leaving page 6 opens the requirements only when chkDX was ticked.
  QCOMPARE(script.opened.size(), missing.isEmpty() ? 0 : 1);
}

void InstallerTests::failuresToOpenOrStartAreSaid_data() {
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QString>("said");
  QTest::newRow("no browser for the requirements") << "open" << "zarvo could not open\nfile://";
  QTest::newRow("no manual") << "manual" << "The manual cannot be shown: ";
  QTest::newRow("the game does not start") << "start" << "zarvo could not be started: ";
}

void InstallerTests::failuresToOpenOrStartAreSaid() {
  QFETCH(QString, failure);
  QFETCH(QString, said);
  QString source = SmallDistribution("open");
  QString folder = NewFolder("open target") + "/zarvo";
  ScriptedSetup script;
  // A missing library ticks chkDX, so leaving page 6 tries to open the requirements, which is what
  // the "open" row makes fail.
  script.missing = {"Qt 6 (libQt6Widgets.so.6, package libqt6widgets6)"};
  script.openFails = failure == "open";
  script.startFails = failure == "start";
  InstallWizard wizard(script.Make(source));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  // The manual is removed before pages 7 and 8 try to show it.
  if (failure == "manual") QVERIFY(QFile::remove(folder + "/_manual/zarvo.html"));
  // Three clicks leave pages 6, 7 and 8. Finish still closes the wizard as Accepted, even when
  // something could not be opened or started.
  for (int page = 6; page <= 8; ++page) Button(wizard, "cmdNext")->click();
  QCOMPARE(wizard.result(), int(QDialog::Accepted));
  QVERIFY(!script.told.isEmpty());
  QVERIFY2(script.told[0].startsWith(said), qPrintable(script.told.join("\n---\n")));
  if (failure != "start") QVERIFY2(script.told[0].contains("zarvo.html"), qPrintable(script.told[0]));
}

void InstallerTests::stopMessageIsAWarning() {
  QString source = NewFolder("warning");
  // A DirList entry that climbs out makes the wizard stop before copying, with its message box.
  WriteDistribution(source, {"..\\evil"}, {}, {});
  QString folder = NewFolder("warning target") + "/zarvo";
  InstallerSetup setup = DesktopInstallerSetup(source, "");
  setup.openAddress = [](const QUrl&) { return true; };
  InstallWizard wizard(setup);
  wizard.show();
  QList<QMessageBox::Icon> icons;
  QTimer watcher;
  watcher.setInterval(10);
  // Polls every 10 ms and accepts any modal message box other than the wizard, recording its icon.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == static_cast<QWidget*>(&wizard)) return;
    icons << box->icon();
    box->accept();
  });
  watcher.start();
  InstallTo(wizard, folder);
  watcher.stop();
  // Exactly one box was shown, and it is a Warning.
  QCOMPARE(icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  QCOMPARE(wizard.result(), int(QDialog::Rejected));
}

void InstallerTests::folderListOpensAtThePreselectedFolder() {
  QString source = SmallDistribution("tree");
  // The default data folder is made, so the preselected folder exists and the tree can turn to it.
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  QTest::qWait(1500);  // the player reads the first pages while the folders are read
  Button(wizard, "cmdNext")->click();
  Button(wizard, "cmdNext")->click();
  auto* tree = wizard.findChild<QTreeView*>("Dir1");
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  // The preselected folder must be a folder under the scratch HOME.
  QVERIFY(QFileInfo(wizard.preselectedFolder()).isDir());
  QVERIFY(wizard.preselectedFolder().startsWith(QDir::homePath() + "/"));
  // The tree turns to the folder once the folders above it are read, and shows it.
  QTRY_VERIFY_WITH_TIMEOUT(model->filePath(tree->currentIndex()) == wizard.preselectedFolder() &&
                               tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())),
                           10000);
  // Every folder between the current index and the tree's root must be expanded.
  for (QModelIndex up = tree->currentIndex().parent(); up.isValid() && up != tree->rootIndex(); up = up.parent())
    QVERIFY2(tree->isExpanded(up), qPrintable(model->filePath(up)));
  wizard.grab().save(ZARVO_SHOTS_DIR "/page2-folders.png");
}

void InstallerTests::uninstallLeavesNoEmptySettingsFile_data() {
  QTest::addColumn<bool>("keepPlayerFiles");
  QTest::newRow("remove everything") << false;
  QTest::newRow("keep settings and scores") << true;
}

void InstallerTests::uninstallLeavesNoEmptySettingsFile() {
  QFETCH(bool, keepPlayerFiles);
  QString source = SmallDistribution("settings file");
  QString folder = NewFolder("settings file target") + "/zarvo";
  ScriptedSetup script;
  InstallWizard wizard(script.Make(source));
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  // main sets XDG_CONFIG_HOME to home/.config, so the record lands in zarvo/zarvo.conf there.
  const QString record = QSettings("zarvo", "zarvo").fileName();
  QCOMPARE(record, QDir::homePath() + "/.config/zarvo/zarvo.conf");
  QVERIFY(QFileInfo(record).isFile());
  Uninstall(folder, keepPlayerFiles);
  // In both modes the settings file is removed, and so is its zarvo folder.
  QVERIFY(!QFileInfo::exists(record));
  QVERIFY(!QFileInfo::exists(QFileInfo(record).absolutePath()));
}

void InstallerTests::webSiteOnlyWhenOneIsSet_data() {
  QTest::addColumn<QString>("homePage");
  QTest::newRow("no web site: the manual") << "";
  QTest::newRow("a web site set at build time") << "https://zarvo.example/";
}

void InstallerTests::webSiteOnlyWhenOneIsSet() {
  QFETCH(QString, homePage);
  QString source = SmallDistribution("home page");
  QString folder = NewFolder("home page target") + "/zarvo";
  ScriptedSetup script;
  script.homePage = homePage;
  InstallWizard wizard(script.Make(source));
  wizard.show();
  InstallTo(wizard, folder);
  QCOMPARE(wizard.page(), 6);
  const QString website = ApplicationsFolder() + "/zarvo-website.desktop";
  // The web site entry and its menu line exist only when a home page is set. The manual entry is
  // always there.
  QCOMPARE(QFileInfo::exists(website), !homePage.isEmpty());
  QVERIFY(QFileInfo::exists(ApplicationsFolder() + "/zarvo-manual.desktop"));
  QCOMPARE(QString(ReadFile(MergedMenusFolder() + "/zarvo.menu")).contains("zarvo-website.desktop"), !homePage.isEmpty());
  // The entry opens the address with xdg-open, quoted.
  if (!homePage.isEmpty()) QVERIFY(QString(ReadFile(website)).contains("Exec=xdg-open \"" + homePage + "\"\n"));
  Button(wizard, "cmdNext")->click();
  // Without a home page, page 7 shows the manual's message, and its offer does not mention a
  // homepage.
  QCOMPARE(Message(wizard), QString(homePage.isEmpty() ? kManualPageMessage : kPageMessages[7]));
  const QString offer = wizard.findChild<QCheckBox*>("chkVisitzarvo")->text();
  QCOMPARE(offer.contains("homepage"), !homePage.isEmpty());
  Button(wizard, "cmdNext")->click();
  QCOMPARE(script.opened.size(), 1);
  // The one address opened is the home page when one is set, otherwise the installed manual.
  QCOMPARE(script.opened[0], homePage.isEmpty() ? QUrl::fromLocalFile(folder + "/_manual/zarvo.html") : QUrl(homePage));
}

int main(int argc, char** argv) {
  // Every folder the installer touches lies in one scratch folder.
  QByteArray root = QDir::tempPath().toLocal8Bit() + "/zarvo-installer-tests-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place and returns null on failure. The program then
  // exits with 2 before any test runs.
  if (!mkdtemp(root.data())) return 2;
  const QByteArray home = root + "/home";
  QDir().mkpath(home + "/runtime");
  // The XDG Base Directory rules require the runtime folder to be accessible to its owner only.
  QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // HOME and the XDG variables move QStandardPaths, QSettings and the menu folders into the
  // scratch folder, so no test writes into the real home.
  setenv("HOME", home.constData(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
  // The offscreen platform shows widgets without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The last argument 0 keeps a timeout already set in the environment; otherwise each test
  // function gets 120 seconds.
  setenv("QTEST_FUNCTION_TIMEOUT", "120000", 0);
  int status;
  {
    // The application lives in a block, so it and the tests are destroyed before the scratch
    // folder is removed.
    QApplication app(argc, argv);
    InstallerTests tests;
    status = QTest::qExec(&tests, argc, argv);
  }
  // Removes the whole scratch folder, installs and menu entries included. The test status is
  // returned afterwards.
  QDir(QString::fromLocal8Bit(root)).removeRecursively();
  return status;
}

#include "installer_tests.moc"
