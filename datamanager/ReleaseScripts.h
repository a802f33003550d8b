#pragma once
// The schema history of the store database: the numbered release scripts (8 to 453) and the two apply
// lists that give each script the release at which it became due.

#include <QtCore/QString>
#include <vector>

// The text of release script `n`, a Firebird script in one of the forms the script engine takes;
// empty for a number that has no script.
QString ReleaseScriptText(int n);

struct ApplyListEntry {
  int Number;       // release script
  const char* Tag;  // the release at which it is due ("3.0.0.02")
};

// Edition "Quelto Retail", ending at "3.4.84.0".
const std::vector<ApplyListEntry>& RetailApplyList();
// Edition "Quelto Provider", ending at "3.0.0.08".
const std::vector<ApplyListEntry>& ProviderApplyList();

// The texts by range, one source file each.
QString ReleaseScriptText008(int n);  // 8 to 174
QString ReleaseScriptText175(int n);  // 175 to 314
QString ReleaseScriptText315(int n);  // 315 to 453
