// The installation wizard: nine pages shown one at a time in one dialog, the
// copy, the menu entries and the settings record.
#pragma once

#include <QDialog>
#include <QStringList>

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

// The messages of the pages, index = page.
extern const char* const kPageMessages[9];

class InstallWizard : public QDialog {
 public:
  explicit InstallWizard(InstallerSetup setup, QWidget* owner = nullptr);

  int page() const { return page_; }
  QString installFolder() const;
  // The folder list moved to folder: the install folder becomes folder + "/zarvo".
  void SelectFolder(const QString& folder);
  // Why the last install stopped ("" when it did not).
  QString stopReport() const { return stopReport_; }

 protected:
  void reject() override;  // Escape asks like Cancel

 private:
  void BuildControls();
  void ShowPage(int page);
  void GoToPage(int page);
  bool RunInstallSteps();
  bool CreateShortcuts();
  void DriveChanged(int index);
  void Next();
  void Back();
  void Cancel();

  InstallerSetup setup_;
  int page_ = 0;
  QString stopReport_;
  QStringList missingLibraries_;
  QLabel* Label1 = nullptr;
  QLabel* lblzarvo = nullptr;
  QGroupBox* fraLicense = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QComboBox* Drive1 = nullptr;
  QTreeView* Dir1 = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QLineEdit* InstDir = nullptr;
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
