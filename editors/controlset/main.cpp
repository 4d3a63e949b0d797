// zarvoControls: the control-set editor.
#include <QApplication>
#include <QTimer>

#include "editors/common/editor_actions.h"
#include "editors/controlset/controls_window.h"
#include "platform/joystick_reader.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("zarvoControls");
  std::unique_ptr<JoystickReader> joysticks = MakeSdlJoystickReader();  // null: no joysticks listed
  ControlsWindow window(ProgramFolder(), joysticks.get());
  window.show();
  // The window opens with the first Load dialog over it.
  QTimer::singleShot(0, &window, [&window] { StartControlsEditor(window); });
  return app.exec();
}
