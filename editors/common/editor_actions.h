// File actions both editors share: the unsaved-changes and overwrite questions,
// the help viewer, the program folder and the file dialogs.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Closing with unsaved changes asks Save / Discard / Cancel. Save runs save(),
// which returns false when the user cancelled it. True when closing may go on.
bool ConfirmDiscardOrSave(QWidget* parent, const QString& title, const QString& documentName,
                          const std::function<bool()>& save);

// True when path does not exist yet or the user agrees to replace it.
bool ConfirmOverwrite(QWidget* parent, const QString& path);

// Opens a help text with the desktop's viewer (xdg-open, without waiting for
// it); when there is none or it fails (a bare machine has no xdg-open, a bare X
// server no viewer), shows the text in a read-only window of the editor.
void OpenHelpFile(QWidget* parent, const QString& path);
// The read-only text window; returned so tests can look at it.
QWidget* ShowTextWindow(QWidget* parent, const QString& title, const QString& text);

// The folder of the running executable.
QString ProgramFolder();

// The open and save dialogs go through one replaceable function so tests can
// answer them without a file dialog. An empty result means Cancel.
struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;    // Qt filter string, pairs separated by ";;"
  QString folder;    // starting folder; empty: the dialog's last folder
  QString fileName;  // starting file name; empty: none
};
using FileDialogFunction = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;
QString AskFileName(QWidget* parent, const FileDialogRequest& request);
// Replaces the dialog (tests); an empty function brings the real dialog back.
void SetFileDialogFunction(FileDialogFunction function);
