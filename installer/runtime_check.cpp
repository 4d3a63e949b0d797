// Looking for the shared libraries the game and the editors load.
#include "installer/runtime_check.h"

#include <QLibrary>

// Each library: the name shown to the player, the file name the loader looks for, and the Debian
// package that provides it.
QList<RuntimeLibrary> RuntimeLibraries() {
  return {
      {"SDL 2", "libSDL2-2.0.so.0", "libsdl2-2.0-0"},
      {"SDL2_mixer", "libSDL2_mixer-2.0.so.0", "libsdl2-mixer-2.0-0"},
      {"Qt 6", "libQt6Widgets.so.6", "libqt6widgets6"},
  };
}

// Tries to load each library by its file name through the system's loader; each failure gives an
// entry such as "SDL 2 (libSDL2-2.0.so.0, package libsdl2-2.0-0)".
QStringList MissingRuntimeLibraries() {
  QStringList missing;
  for (const RuntimeLibrary& library : RuntimeLibraries()) {
    QLibrary lib(library.soname);
    if (!lib.load()) missing << library.name + " (" + library.soname + ", package " + library.package + ")";
  }
  return missing;
}

// An empty list reports all three as found; otherwise the missing ones are named, comma-separated.
QString RuntimePageMessage(const QStringList& missing) {
  QString text = "zarvo requires SDL 2, SDL2_mixer and Qt 6 to be installed on your system.";
  if (missing.isEmpty())
    text += " All three were found.";
  else
    text += " Not found: " + missing.join(", ") + ".";
  return text + " Would you like to read the requirements in the manual now?";
}
