// The installation wizard: nine pages shown one at a time in one dialog (welcome,
// licence, folder, summary, copying, menu entries, requirements, done, play), the
// copy, the menu entries and the settings record.
#pragma once

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "installer/installer_setup.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class ProgressBox;

// The messages of the pages, index = page. Page 7 offers the manual instead
// of the web site while the project has none.
extern const char* const kPageMessages[9];
extern const char* const kManualPageMessage;

class InstallWizard : public QDialog {
 public:
  explicit InstallWizard(InstallerSetup setup, QWidget* owner = nullptr);

  int page() const { return page_; }
  QString installFolder() const;
  // The folder list moved to folder: the install folder becomes folder + "/zarvo".
  void SelectFolder(const QString& folder);
  // Why the last install stopped ("" when it did not).
  QString stopReport() const { return stopReport_; }
  // The folder the folder list opens at.
  QString preselectedFolder() const { return preselected_; }

 protected:
  void reject() override;  // Escape asks like Cancel

 private:
  void BuildControls();
  void ShowPage(int page);
  void GoToPage(int page);
  bool CheckInstall();
  void ShowSummary();
  bool RunInstallSteps();
  bool CreateShortcuts();
  void Open(const QUrl& address);
  void RevealFolder(const QString& loaded);
  void DriveChanged(int index);
  void Next();
  void Back();
  void Cancel();

  InstallerSetup setup_;
  int page_ = 0;
  QString stopReport_;
  QString preselected_;
  QStringList missingLibraries_;
  std::vector<std::string> folderList_, fileList_;  // read and checked on the way to the summary
  bool stopRequested_ = false;                      // Cancel answered Yes while copying
  QLabel* Label1 = nullptr;
  QLabel* lblzarvo = nullptr;
  QGroupBox* fraLicense = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QComboBox* Drive1 = nullptr;
  QTreeView* Dir1 = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QLineEdit* InstDir = nullptr;
  QGroupBox* fraSummary = nullptr;
  QLabel* lblSumFolder = nullptr;
  QLabel* lblSumSize = nullptr;
  QLabel* lblSumMenu = nullptr;
  QLabel* lblSumRecord = nullptr;
  QGroupBox* fraCopying = nullptr;
  ProgressBox* prg1 = nullptr;
  QLabel* lblPrg = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* chkDX = nullptr;
  QCheckBox* chkVisitzarvo = nullptr;
  QCheckBox* chkLaunchzarvo = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdBack = nullptr;
  QPushButton* cmdNext = nullptr;
};
