#pragma once
// Whether a program runs on this machine, from the process list in /proc.
#include <QtCore/QString>

namespace warehouse {

// True when a running process has `pExeName` as its executable's file name or full path, compared
// without case.
bool IsProcessRunning(const QString& pExeName);

}  // namespace warehouse
