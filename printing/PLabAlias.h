#pragma once
// The label's catalogue of data sources: aliases, each with the tables a label may name, looked up by
// name by the label properties dialog. Kept with the canvas and copied whole; printing does not read it.

#include <QtCore/QString>
#include <vector>

namespace printworks {

class TPLTableItem {
public:
  const QString& Name() const { return FName; }
  // Also the caption while the caption is empty.
  void SetName(const QString& value);
  QString Caption;
  // Name, or the default display name when it has none.
  QString DisplayName() const;
  // Sets the name, then the caption.
  void Assign(const TPLTableItem& source);

private:
  QString FName;
};

class TPLTables {
public:
  TPLTableItem& Add();
  int Count() const { return int(fItems.size()); }
  TPLTableItem& GetItem(int index) { return fItems.at(size_t(index)); }
  const TPLTableItem& GetItem(int index) const { return fItems.at(size_t(index)); }
  void SetItem(int index, const TPLTableItem& item) { fItems.at(size_t(index)).Assign(item); }
  void Assign(const TPLTables& source);

private:
  std::vector<TPLTableItem> fItems;
};

class TPLAliasItem {
public:
  QString Name;
  const TPLTables& Tables() const { return FTables; }
  TPLTables& Tables() { return FTables; }
  void SetTables(const TPLTables& value) { FTables.Assign(value); }
  QString DisplayName() const;
  // Copies the name only.
  void Assign(const TPLAliasItem& source) { Name = source.Name; }

private:
  TPLTables FTables;
};

class TPLAlias {
public:
  TPLAliasItem& Add();
  int Count() const { return int(fItems.size()); }
  TPLAliasItem& GetItem(int index) { return fItems.at(size_t(index)); }
  const TPLAliasItem& GetItem(int index) const { return fItems.at(size_t(index)); }
  void SetItem(int index, const TPLAliasItem& item) { fItems.at(size_t(index)).Assign(item); }
  // The whole catalogue: every alias with its name and tables.
  void Assign(const TPLAlias& source);

private:
  std::vector<TPLAliasItem> fItems;
};

}  // namespace printworks
