// File actions both editors share (see editor_actions.h).
#include "editors/common/editor_actions.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A function-local static that starts empty, so AskFileName uses the real dialogs until
// SetFileDialogFunction stores a replacement.
FileDialogFunction& DialogOverride() {
  static FileDialogFunction function;
  return function;
}

// Only the real dialogs update it, and only when a file was chosen; a replaced dialog leaves it
// unchanged.
QString LastDialogFolder;  // the dialog's last folder, for dialogs without a starting folder

}  // namespace

// The result is true on Discard, save()'s own result on Save, and false on Cancel, Escape or
// closing the box.
bool ConfirmDiscardOrSave(QWidget* parent, const QString& title, const QString& documentName,
                          const std::function<bool()>& save) {
  QMessageBox box(QMessageBox::Warning, title,
                  "Do you want to save the changes to " + documentName + "?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setInformativeText("Your changes will be lost if you don't save them.");
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

bool ConfirmOverwrite(QWidget* parent, const QString& path) {
  // A path that does not exist needs no question and passes at once.
  if (!QFileInfo::exists(path)) return true;
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                  QFileInfo(path).fileName() + " already exists.\nDo you want to replace it?",
                  QMessageBox::Yes | QMessageBox::No, parent);
  // No is both the default and the Escape button, so Enter or Escape never replaces the file.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QWidget* ShowTextWindow(QWidget* parent, const QString& title, const QString& text) {
  // WA_DeleteOnClose deletes the window when it closes, so the returned pointer is valid only
  // while it is open.
  auto* window = new QDialog(parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  auto* view = new QPlainTextEdit(text, window);
  view->setObjectName("helpText");
  view->setReadOnly(true);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
  QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(view);
  layout->addWidget(buttons);
  const QFontMetrics metrics(view->font());
  // The window is sized to about 84 characters by 36 lines of the fixed-width font.
  window->resize(metrics.horizontalAdvance(QString(84, 'x')), metrics.lineSpacing() * 36);
  window->show();
  return window;
}

void OpenHelpFile(QWidget* parent, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QMessageBox::warning(parent, QCoreApplication::applicationName(),
                         "The help file " + path + " could not be opened: " + file.errorString());
    return;
  }
  const QString title = QFileInfo(path).fileName();
  // The file is read before any viewer is tried, so every fallback below has the text ready.
  const QString text = QString::fromUtf8(file.readAll());
  // The offscreen platform has no desktop to show a viewer on.
  if (QGuiApplication::platformName() == "offscreen") {
    ShowTextWindow(parent, title, text);
    return;
  }
  // Without xdg-open, QDesktopServices is tried, and its false result leads to the text window.
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
      ShowTextWindow(parent, title, text);
    return;
  }
  // xdg-open fails with a status when no viewer takes the file (a bare X server
  // has none); the text window then shows it instead.
  QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
  // The process is parented to the context object, so it is deleted along with it if neither
  // handler gets to run.
  auto* process = new QProcess(context);
  process->setWorkingDirectory(QFileInfo(path).absolutePath());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // A crash or a nonzero exit status, for example when no viewer takes the file, shows the text
  // window instead.
  QObject::connect(process, &QProcess::finished, context,
                   [=](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) ShowTextWindow(parent, title, text);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, context, [=](QProcess::ProcessError error) {
    // FailedToStart is the only error Qt does not follow with finished, so it is handled here;
    // other errors reach the finished handler.
    if (error != QProcess::FailedToStart) return;
    ShowTextWindow(parent, title, text);
    process->deleteLater();
  });
  // start returns at once; the result is seen only through the two handlers above.
  process->start(opener, {QFileInfo(path).absoluteFilePath()});
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString AskFileName(QWidget* parent, const FileDialogRequest& request) {
  if (DialogOverride()) return DialogOverride()(parent, request);
  QString start = request.folder.isEmpty() ? LastDialogFolder : request.folder;
  // A starting file name takes precedence over the folder, and QFileDialog accepts either as its
  // starting path.
  if (!request.fileName.isEmpty()) start = request.fileName;
  const QString chosen =
      request.save ? QFileDialog::getSaveFileName(parent, request.title, start, request.filter, nullptr,
                                                  QFileDialog::DontConfirmOverwrite)
                   : QFileDialog::getOpenFileName(parent, request.title, start, request.filter);
  if (!chosen.isEmpty()) LastDialogFolder = QFileInfo(chosen).absolutePath();
  return chosen;
}

void SetFileDialogFunction(FileDialogFunction function) { DialogOverride() = std::move(function); }
