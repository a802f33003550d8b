/*
 * Names and deep-copies a two-level list of aliases and their tables: a list's Assign clears its
 * own items, then refills itself through Add and the items' own Assign.
 */
#include "printing/PLabAlias.h"

namespace printworks {

namespace {
// What a collection item without a name shows.
QString DefaultDisplayName(const char* kind) { return QString::fromLatin1(kind); }
}  // namespace

void TPLTableItem::SetName(const QString& value) {
  FName = value;
  if (Caption.isEmpty()) Caption = value;
}

QString TPLTableItem::DisplayName() const { return FName.isEmpty() ? DefaultDisplayName("TPLTableItem") : FName; }

void TPLTableItem::Assign(const TPLTableItem& source) {
  SetName(source.FName);
  // Must follow SetName, which fills an empty caption with the name; this way a source's empty
  // caption stays empty.
  Caption = source.Caption;
}

TPLTableItem& TPLTables::Add() { return fItems.emplace_back(); }

void TPLTables::Assign(const TPLTables& source) {
  fItems.clear();
  for (const TPLTableItem& item : source.fItems) Add().Assign(item);
}

QString TPLAliasItem::DisplayName() const { return Name.isEmpty() ? DefaultDisplayName("TPLAliasItem") : Name; }

TPLAliasItem& TPLAlias::Add() { return fItems.emplace_back(); }

void TPLAlias::Assign(const TPLAlias& source) {
  fItems.clear();
  for (const TPLAliasItem& item : source.fItems) {
    TPLAliasItem& copy = Add();
    copy.Assign(item);
    // The item's Assign leaves the tables out, so they are copied here.
    copy.SetTables(item.Tables());
  }
}

}  // namespace printworks
