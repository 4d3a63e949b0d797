// zarvoOptions: the GameStyle editor.
#include <QApplication>
#include <QTimer>

#include "editors/common/editor_actions.h"
#include "editors/gamestyle/options_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("zarvoOptions");
  OptionsWindow window(ProgramFolder());
  window.show();
  // The window opens with the first Load dialog over it.
  QTimer::singleShot(0, &window, [&window] { StartOptionsEditor(window); });
  return app.exec();
}
