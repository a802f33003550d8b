#pragma once
// The update the updater leaves for the next start ("Updates/updater/patchrun.zip"): its files go into
// the program folder. The archive comes from outside the program, so it is checked whole first: every
// entry is unpacked beside its target and only then renamed over it, and a damaged or cut-short archive
// leaves every installed file as it was.

#include <QtCore/QString>
#include <QtCore/QStringList>

struct TUpdateInstall {
  bool Installed = false;
  QString Error;         // why nothing was installed, for the log and the message
  QStringList Skipped;   // entry names that would land outside the folder
};

// Unpacks `archive` into `folder`, overwriting. Names that would land outside the folder (absolute, or
// climbing with "..") are skipped. Never throws.
TUpdateInstall InstallUpdateArchive(const QString& archive, const QString& folder);
