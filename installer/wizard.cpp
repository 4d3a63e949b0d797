// The wizard's controls, its page table and the work of pages 3 to 5 and Finish.
#include "installer/wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdio>
#include <tuple>

#include "common/data_error.h"
#include "installer/install_copy.h"
#include "installer/install_lists.h"
#include "installer/install_manifest.h"
#include "installer/menu_entries.h"
#include "installer/progress_box.h"
#include "installer/runtime_check.h"

// Indexed by page number 0 to 8; ShowPage keeps Label1's text where an entry is nullptr and sets
// page 6's text itself.
const char* const kPageMessages[9] = {
    "Welcome to zarvo Installation. This program will set up zarvo on your computer.",
    "Please read the software license and terms of use before continuing. You must agree with these terms "
    "before continuing with installation.",
    "Select the location where zarvo will be installed.",
    "Ready to install zarvo. Check what goes where, then choose Install; Back changes the folder.",
    "Installing zarvo game components...",
    "Creating shortcuts on the start menu...",
    nullptr,  // page 6 says what this system lacks
    "Installation complete! Would you like to visit the official zarvo homepage?",
    "Would you like to play zarvo now?",
};
// Replaces page 7's question when there is no home page, since Open then shows the manual.
const char* const kManualPageMessage = "Installation complete! Would you like to read the zarvo manual?";

namespace {

// Handles pending events so labels and the progress box are drawn during work on the GUI thread;
// this is also where a click on Cancel during the copy reaches Cancel() and sets stopRequested_.
void Repaint() { QCoreApplication::processEvents(); }

// A path under the home folder as "~/...", for the summary.
QString Short(const QString& path) {
  const QString home = QDir::homePath();
  return path.startsWith(home + "/") ? "~" + path.mid(home.size()) : path;
}

// E.g. 1 gives "1 file", 0 and 3 give "0 files" and "3 files".
QString Count(qint64 n, const QString& thing) { return QString::number(n) + " " + thing + (n == 1 ? "" : "s"); }

// Is folder the path itself or one of the folders above it?
bool IsAtOrAbove(const QString& folder, const QString& path) {
  if (folder == path) return true;
  return path.startsWith(folder.endsWith('/') ? folder : folder + "/");
}

// The first of the two files that opens is shown; when neither opens, the licence page shows this
// message.
QString LicenceText(const QString& source) {
  for (const QString& path : {source + "/LICENSE", source + "/zarvoSetup/LICENSE"}) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  }
  return "The licence file LICENSE is missing from " + source + ".";
}

}  // namespace

// Controls are built first since everything below fills them; the folder list, the proposed folder
// and the missing libraries are set up before the first page is shown.
InstallWizard::InstallWizard(InstallerSetup setup, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), setup_(std::move(setup)) {
  setObjectName("zarvoInstall");
  setWindowTitle("zarvo Installation");
  setModal(true);
  BuildControls();

  // Drives are the mounted volumes; the default folder is the user's own data
  // folder, since the game writes its settings and scores beside itself.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) Drive1->addItem(volume.rootPath());
  const QString start = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString shown = start;  // the nearest folder that exists, for the folder list
  while (!QFileInfo(shown).isDir() && QFileInfo(shown).absolutePath() != shown) shown = QFileInfo(shown).absolutePath();
  QString drive = QStorageInfo(shown).rootPath();
  // A volume that was not ready or valid when listed is still added, so the proposed folder's
  // drive can be chosen.
  if (Drive1->findText(drive) < 0) Drive1->addItem(drive);
  // Done before DriveChanged is connected, so this selection does not replace the proposed folder
  // with the drive's root.
  Drive1->setCurrentIndex(Drive1->findText(drive));
  folders_->setRootPath(drive);
  Dir1->setRootIndex(folders_->index(drive));
  connect(Drive1, &QComboBox::currentIndexChanged, this, &InstallWizard::DriveChanged);
  // The folder list fills as its folders are read: it turns to the preselected
  // folder again each time one of the folders above it has been read.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, &InstallWizard::RevealFolder);
  // RevealFolder scrolls to this folder as the model reads the folders above it.
  preselected_ = shown;
  SelectFolder(shown);
  // Set after SelectFolder because that proposed the nearest existing folder plus "/zarvo", while
  // the default is the data folder plus "/zarvo" even when that folder does not exist yet.
  InstDir->setText(start + "/zarvo");  // created by the install when it does not exist yet
  // Falls back to the real check when the setup gives no function.
  missingLibraries_ = setup_.missingLibraries ? setup_.missingLibraries() : MissingRuntimeLibraries();
  // Overrides the checked state BuildControls gives every box.
  chkDX->setChecked(!missingLibraries_.isEmpty());  // the requirements are offered when something is missing
  if (setup_.homePage.isEmpty()) chkVisitzarvo->setText("Yes, please show me the zarvo manual.");
  GoToPage(0);
}

// Every page's widgets are made once in one vertical layout; ShowPage hides them all and shows the
// current page's.
void InstallWizard::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label1->setWordWrap(true);
  Label1->setMinimumHeight(64);
  Label1->setMargin(6);
  layout->addWidget(Label1);

  lblzarvo = new QLabel("zarvo", this);
  lblzarvo->setObjectName("lblzarvo");
  lblzarvo->setFont(QFont("Arial", 72));
  lblzarvo->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblzarvo, 1);

  fraLicense = new QGroupBox("zarvo License Agreement", this);
  fraLicense->setObjectName("fraLicense");
  Text1 = new QPlainTextEdit(LicenceText(setup_.sourceFolder), fraLicense);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  (new QVBoxLayout(fraLicense))->addWidget(Text1);
  layout->addWidget(fraLicense, 1);

  Drive1 = new QComboBox(this);
  Drive1->setObjectName("Drive1");
  layout->addWidget(Drive1);
  folders_ = new QFileSystemModel(this);
  // Hidden folders are listed too, so folders under the data location can be chosen.
  folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  Dir1 = new QTreeView(this);
  Dir1->setObjectName("Dir1");
  Dir1->setModel(folders_);
  // Only the name column stays; the model's size, type and date columns are hidden.
  for (int column = 1; column < folders_->columnCount(); ++column) Dir1->hideColumn(column);
  Dir1->header()->hide();
  // Choosing a folder in the list proposes that folder plus "/zarvo" as the install folder.
  connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { SelectFolder(folders_->filePath(index)); });
  layout->addWidget(Dir1, 1);
  InstDir = new QLineEdit(this);
  InstDir->setObjectName("InstDir");
  InstDir->setReadOnly(true);
  layout->addWidget(InstDir);

  fraSummary = new QGroupBox("Ready to Install", this);
  fraSummary->setObjectName("fraSummary");
  auto* summary = new QFormLayout(fraSummary);
  summary->setRowWrapPolicy(QFormLayout::DontWrapRows);
  // Each tuple holds the row's label, the object name and the member to receive the label.
  for (auto [label, name, field] : {std::tuple{"Folder:", "lblSumFolder", &lblSumFolder},
                                    std::tuple{"Size:", "lblSumSize", &lblSumSize},
                                    std::tuple{"Menu entries:", "lblSumMenu", &lblSumMenu},
                                    std::tuple{"Settings record:", "lblSumRecord", &lblSumRecord}}) {
    *field = new QLabel(fraSummary);
    (*field)->setObjectName(name);
    (*field)->setWordWrap(true);
    (*field)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary->addRow(label, *field);
  }
  layout->addWidget(fraSummary, 1);

  fraCopying = new QGroupBox("Copying zarvo Files", this);
  fraCopying->setObjectName("fraCopying");
  auto* copying = new QVBoxLayout(fraCopying);
  prg1 = new ProgressBox(fraCopying);
  // The percentage is a child of the box, covering it, so ProgressText can draw over the fill.
  lblPrg = new ProgressText("0%", prg1);
  lblPrg->setObjectName("lblPrg");
  lblPrg->setGeometry(prg1->rect());
  lblPrg->setAlignment(Qt::AlignCenter);
  copying->addWidget(prg1, 0, Qt::AlignHCenter);
  Label2 = new QLabel("...", fraCopying);
  Label2->setObjectName("Label2");
  Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
  copying->addWidget(Label2);
  layout->addWidget(fraCopying);

  chkDX = new QCheckBox("Yes, please show me the requirements.", this);
  chkDX->setObjectName("chkDX");
  chkVisitzarvo = new QCheckBox("Yes, please take me to the zarvo homepage.", this);
  chkVisitzarvo->setObjectName("chkVisitzarvo");
  chkLaunchzarvo = new QCheckBox("Yes, please launch zarvo now.", this);
  chkLaunchzarvo->setObjectName("chkLaunchzarvo");
  // All three start checked; the constructor then sets chkDX from the library check.
  for (QCheckBox* box : {chkDX, chkVisitzarvo, chkLaunchzarvo}) {  // chkDX is set once the libraries are known
    box->setChecked(true);
    layout->addWidget(box);
  }

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdBack = new QPushButton("<- Back", this);
  cmdBack->setObjectName("cmdBack");
  cmdNext = new QPushButton("Next ->", this);
  cmdNext->setObjectName("cmdNext");
  for (QPushButton* button : {cmdCancel, cmdBack, cmdNext}) {
    // Without auto-default no button takes Enter.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(cmdNext, &QPushButton::clicked, this, &InstallWizard::Next);
  connect(cmdBack, &QPushButton::clicked, this, &InstallWizard::Back);
  connect(cmdCancel, &QPushButton::clicked, this, &InstallWizard::Cancel);
  // The size is fixed before centring, since move uses rect().
  setFixedSize(620, 460);
  // Centred on the screen, also where no window manager places dialogs.
  QRect screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->geometry();
  move(screen.center() - rect().center());
}

// Trailing slashes are cut but a lone "/" stays; e.g. "/a/zarvo//" gives "/a/zarvo".
QString InstallWizard::installFolder() const {
  QString folder = InstDir->text();
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder;
}

// The install folder is always the chosen folder plus "/zarvo"; the root gives "/zarvo" because
// all its slashes are cut first.
void InstallWizard::SelectFolder(const QString& folder) {
  QString parent = folder;
  while (parent.endsWith('/')) parent.chop(1);  // the root "/" gives "/zarvo"
  InstDir->setText(parent + "/zarvo");
  // The index is invalid while the model has not read that folder yet; RevealFolder brings it into
  // view later.
  QModelIndex index = folders_->index(folder);
  if (index.isValid() && Dir1->currentIndex() != index) {
    // Blocks the selection's signals so setting the current row does not call SelectFolder again
    // through currentChanged.
    QSignalBlocker quiet(Dir1->selectionModel());
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
  }
}

// Called for each folder the model finishes reading; it scrolls only when that folder is the
// preselected one or above it and the preselected folder is still the current row.
void InstallWizard::RevealFolder(const QString& loaded) {
  if (!IsAtOrAbove(loaded, preselected_)) return;
  QModelIndex index = folders_->index(preselected_);
  if (index.isValid() && Dir1->currentIndex() == index) Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// Shows the new drive's folders and proposes its root plus "/zarvo".
void InstallWizard::DriveChanged(int index) {
  QString drive = Drive1->itemText(index);
  folders_->setRootPath(drive);
  Dir1->setRootIndex(folders_->index(drive));
  SelectFolder(drive);
}

void InstallWizard::ShowPage(int page) {
  for (QWidget* w : std::initializer_list<QWidget*>{Drive1, Dir1, InstDir, chkDX, chkVisitzarvo, chkLaunchzarvo,
                                                    fraLicense, lblzarvo, fraCopying, fraSummary})
    w->hide();
  // Pages with a nullptr message keep the text already in Label1.
  if (kPageMessages[page]) Label1->setText(kPageMessages[page]);
  if (page == 6) Label1->setText(RuntimePageMessage(missingLibraries_));
  if (page == 7 && setup_.homePage.isEmpty()) Label1->setText(kManualPageMessage);
  const bool working = page == 4 || page == 5;
  cmdNext->setEnabled(!working);
  // Back works only up to the summary; once the copy has begun there is no way back.
  cmdBack->setEnabled(page >= 1 && page <= 3);
  // Escape also follows this state, since reject() only cancels while the button is enabled.
  cmdCancel->setEnabled(page != 5);  // the copy on page 4 can be cancelled; the menu entries take no time
  cmdNext->setText(page == 8 ? "Finish" : page == 3 ? "Install" : "Next ->");
  switch (page) {
    case 1: fraLicense->show(); break;
    case 2:
      Drive1->show();
      Dir1->show();
      // The deferred call runs after the list is shown, when scrolling takes effect.
      InstDir->show();
      // A hidden list cannot scroll: the folders may all have been read while
      // the first pages were shown, so the chosen one is brought into view here.
      QTimer::singleShot(0, this, [this] {
        if (Dir1->currentIndex().isValid()) Dir1->scrollTo(Dir1->currentIndex(), QAbstractItemView::PositionAtCenter);
      });
      break;
    case 3: fraSummary->show(); break;
    case 6: lblzarvo->show(); chkDX->show(); break;
    case 7:
      // The requirements box was shown on page 6; its state is acted on when the player leaves
      // that page, opening the manual at its requirements section.
      if (chkDX->isChecked()) {
        QUrl requirements = QUrl::fromLocalFile(installFolder() + "/_manual/zarvo.html");
        requirements.setFragment("requirements");
        Open(requirements);
      }
      lblzarvo->show();
      chkVisitzarvo->show();
      break;
    case 8:
      // Like page 7: the box of the page just left decides; with no home page the manual is opened
      // instead.
      if (chkVisitzarvo->isChecked())
        Open(setup_.homePage.isEmpty() ? QUrl::fromLocalFile(installFolder() + "/_manual/zarvo.html")
                                       : QUrl(setup_.homePage));
      lblzarvo->show();
      chkLaunchzarvo->show();
      break;
    default: lblzarvo->show(); break;
  }
}

// The summary page checks the lists and the folder first; pages 4 and 5 do
// their work and move on by themselves.
void InstallWizard::GoToPage(int page) {
  // The check runs before page_ changes, so a failed check leaves the wizard on the page it came
  // from.
  if (page == 3 && !CheckInstall()) return;
  page_ = page;
  ShowPage(page);
  if (page == 3) {
    ShowSummary();
  } else if (page == 4) {
    // Pages 4 and 5 move on by calling GoToPage again, so one Next from the summary runs the copy
    // and the shortcuts and ends on page 6.
    if (RunInstallSteps()) GoToPage(5);
  } else if (page == 5) {
    // Its result is not checked: a failure is warned about inside and the wizard still goes on.
    CreateShortcuts();
    Repaint();
    GoToPage(6);
  }
}

// Reads both lists (no entry may leave the install folder or come through a
// link in zarvoSetup/) and looks for links in the install folder. A bad list
// ends the wizard; a link in the folder sends the player back to choose again.
bool InstallWizard::CheckInstall() {
  const QString setupFolder = setup_.sourceFolder + "/zarvoSetup";
  // Returns the reason an entry is refused, or "" when no symbolic link lies on its path below
  // zarvoSetup/.
  auto throughNoLink = [&](const std::string& entry) -> std::string {
    QString link = LinkOnPath(setupFolder, QString::fromStdString(entry));
    if (link.isEmpty()) return "";
    return ("comes through a symbolic link in zarvoSetup/, " + link +
            "; the distribution must hold the files themselves")
        .toStdString();
  };
  try {
    // Both lists are read again on each check, so edits to the distribution since the last check
    // are seen.
    folderList_ = ReadInstallListFile(QFile::encodeName(setup_.sourceFolder + "/DirList.txt").toStdString(), throughNoLink);
    fileList_ = ReadInstallListFile(QFile::encodeName(setup_.sourceFolder + "/zarvoFileList.txt").toStdString(), throughNoLink);
  } catch (const DataError& e) {
    stopReport_ = QString::fromStdString(e.what()) + "\nNothing was installed.";
    std::fprintf(stderr, "zarvoInstaller: %s\n", qPrintable(stopReport_));
    setup_.warn(this, stopReport_);
    // QDialog::reject is called directly because this class's own reject() would ask the player
    // first.
    QDialog::reject();
    return false;
  }
  const QStringList links = LinksInInstallFolder(installFolder(), folderList_, fileList_);
  if (!links.isEmpty()) {
    stopReport_ = "zarvo was not installed into \"" + installFolder() +
                  "\": zarvo never writes through a symbolic link in its folder, and this one holds " +
                  links.join(", ") + ".\nRemove the link or choose another folder.";
    std::fprintf(stderr, "zarvoInstaller: %s\n", qPrintable(stopReport_));
    setup_.warn(this, stopReport_);
    // From the summary check page_ is still 2 and the wizard just stays; from the copy step it
    // goes back to the folder page.
    if (page_ != 2) GoToPage(2);
    return false;
  }
  return true;
}

// What the install will do: the folder, what is copied and how much room it
// takes, the menu entries and the settings record.
void InstallWizard::ShowSummary() {
  // The size counts the source files as they are in zarvoSetup/, plus the installer program when
  // it is copied too; a missing source file counts 0 bytes.
  const QString folder = installFolder();
  const QString setupFolder = setup_.sourceFolder + "/zarvoSetup";
  qint64 bytes = 0;
  int files = 0;
  for (const std::string& entry : fileList_) {
    bytes += QFileInfo(setupFolder + "/" + QString::fromStdString(entry)).size();
    ++files;
  }
  if (!setup_.installerProgram.isEmpty()) {
    bytes += QFileInfo(setup_.installerProgram).size();
    ++files;
  }
  QString state;
  // The install record in the folder marks an earlier install.
  if (QFileInfo::exists(folder + "/" + kManifestName))
    state = "zarvo is installed there already: your settings, high scores and the files you changed stay as they are.";
  else if (QFileInfo(folder).isDir())
    state = "The folder exists: files in it that zarvo did not put there stay as they are.";
  else
    state = "A new folder.";
  lblSumFolder->setText(folder + "\n" + state);

  QString existing = folder;  // the free room of the volume the folder will be on
  // Walks up to the nearest existing folder to find the volume a new folder would be on.
  while (!QFileInfo(existing).isDir() && QFileInfo(existing).absolutePath() != existing)
    existing = QFileInfo(existing).absolutePath();
  QStorageInfo volume(existing);
  const QLocale locale;
  QString size = Count(files, "file") + " in " + Count(static_cast<qint64>(folderList_.size()), "folder") + ", " +
                 locale.formattedDataSize(bytes);
  if (volume.isValid()) {
    size += " (" + locale.formattedDataSize(volume.bytesAvailable()) + " free there)";
    // Only a warning; Install stays enabled.
    if (volume.bytesAvailable() < bytes) size += "\nThere is not enough room on that volume.";
  }
  lblSumSize->setText(size);

  QStringList captions;
  // The same list CreateShortcuts writes, so the summary names exactly those entries.
  for (const MenuShortcut& shortcut : ShortcutsFor(folder, setup_.homePage)) captions << shortcut.caption;
  lblSumMenu->setText("A \"zarvo\" submenu with " + captions.join(", ") + ", in " + Short(ApplicationsFolder()) + ".");
  lblSumRecord->setText("The install folder is noted in " + Short(QSettings("zarvo", "zarvo").fileName()) + ".");
}

// Returns true only after a complete copy; a bad list or a cancelled copy rejects the dialog, and
// a link in the folder sends the player back to page 2.
bool InstallWizard::RunInstallSteps() {
  if (!CheckInstall()) return false;  // the folder may have changed while the summary was shown
  const QString folder = installFolder();
  const std::vector<std::string> folderList = folderList_, fileList = fileList_;
  // Reset for each run, so a cancel from an earlier step is not carried over.
  stopRequested_ = false;

  fraCopying->show();
  prg1->Clear();
  lblPrg->setText("0%");
  Label2->setText("...");
  Repaint();
  CopyObserver observer;
  observer.folderDone = [](const QString&) { Repaint(); };
  observer.fileStarting = [this](int k, int n, const QString& entry) {
    prg1->ShowEntry(k, n);
    // Integer percent: k = 3 of n = 8 gives 37%.
    lblPrg->setText(QString::number(static_cast<long long>(k) * 100 / n) + "%");
    Label2->setText(entry);
    Repaint();
  };
  observer.retry = [this](const QString& path, const QString& reason) {
    return setup_.askRetry(this, "zarvo could not install\n" + path + "\nbecause " + reason + ".");
  };
  // Polled by the copy; set by Cancel() when a click is handled during Repaint.
  observer.stopRequested = [this] { return stopRequested_; };
  CopyResult result = CopyGameFiles(setup_.sourceFolder + "/zarvoSetup", folder, folderList, fileList,
                                    setup_.installerProgram, observer);
  cmdCancel->setEnabled(false);  // past the copy there is nothing left to cancel
  fraCopying->hide();
  if (!result.kept.isEmpty())
    std::fprintf(stderr, "zarvoInstaller: kept your own files: %s\n", qPrintable(result.kept.join(", ")));
  // The message counts files handled against the list's length; the record written so far lets the
  // uninstaller remove them.
  if (!result.completed) {
    stopReport_ = QString("The installation was cancelled at %1.\nzarvo is only partly installed: %2 of %3 files are in %4.\n"
                          "To remove them, choose \"Uninstall zarvo\" in the zarvo menu or run:\n"
                          "zarvoInstaller --uninstall --folder \"%4\"")
                      .arg(result.stoppedAt)
                      .arg(result.filesHandled)
                      .arg(fileList.size())
                      .arg(folder);
    std::fprintf(stderr, "zarvoInstaller: %s\n", qPrintable(stopReport_));
    setup_.warn(this, stopReport_);
    QDialog::reject();
    return false;
  }
  // Written only after a complete copy; the uninstaller uses it when run without --folder and
  // removes it again.
  QSettings settings("zarvo", "zarvo");
  settings.beginGroup("Install");
  settings.setValue("Path", folder);
  settings.endGroup();
  settings.sync();
  Repaint();
  return true;
}

// Menu entries are appended to the install record as each one is written, so the uninstaller finds
// them even when writing stops partway.
bool InstallWizard::CreateShortcuts() {
  const QString folder = installFolder();
  ManifestWriter record;
  AppendToManifest(record, QFile::encodeName(folder + "/" + kManifestName).toStdString());
  QString reason;
  bool written = WriteMenuEntries(
      ShortcutsFor(folder, setup_.homePage),
      [&](const QString& path) { RecordMenuEntry(record, QFile::encodeName(path).toStdString()); }, reason);
  // Closed before any warning, so the lines are in the record whatever the player does next.
  CloseManifest(record);
  if (!written) setup_.warn(this, "The zarvo menu entries could not be written: " + reason);
  return written;
}

// Opens the manual or a web page; says so when that cannot be done.
void InstallWizard::Open(const QUrl& address) {
  // A local file that is missing is reported here without asking the desktop to open it.
  if (address.isLocalFile() && !QFileInfo::exists(address.toLocalFile())) {
    setup_.warn(this, "The manual cannot be shown: " + address.toLocalFile() + " is missing.");
    return;
  }
  if (!setup_.openAddress(address))
    setup_.warn(this, "zarvo could not open\n" + address.toDisplayString() +
                          "\nNo web browser or viewer is set up to open it; you can open it yourself.");
}

// On Finish the game is started from the install folder with that folder as its working folder;
// the wizard is accepted even when the start fails.
void InstallWizard::Next() {
  if (page_ == 8) {
    const QString game = installFolder() + "/zarvo_V1";
    if (chkLaunchzarvo->isChecked() && !setup_.startProgram(game, {}, installFolder()))
      setup_.warn(this, "zarvo could not be started: " + game + ".\nStart it from the zarvo menu.");
    accept();
    return;
  }
  GoToPage(page_ + 1);
}

void InstallWizard::Back() {
  if (page_ > 0) GoToPage(page_ - 1);
}

// During the copy Cancel only asks the copy to stop; RunInstallSteps then reports what is in place
// and rejects the dialog.
void InstallWizard::Cancel() {
  if (!setup_.askYesNo(this, "Abort the zarvo installation process?")) return;
  if (page_ == 4) {
    stopRequested_ = true;  // the copy stops before its next file and says what is in place
    return;
  }
  QDialog::reject();
}

// Escape comes here; while Cancel is disabled (on page 5, and on page 4 once the copy is over) it
// is ignored.
void InstallWizard::reject() {
  if (cmdCancel->isEnabled()) Cancel();
}
