// The graphics-runtime page: what the game needs on Linux and whether this system has it.
#pragma once

#include <QString>
#include <QStringList>

struct RuntimeLibrary {
  QString name;      // "SDL 2"
  QString soname;    // "libSDL2-2.0.so.0"
  QString package;   // Debian package that provides it
};

QList<RuntimeLibrary> RuntimeLibraries();
// Names of the libraries that cannot be loaded here.
QStringList MissingRuntimeLibraries();
// The page's message, naming what is missing.
QString RuntimePageMessage(const QStringList& missing);
