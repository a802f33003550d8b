#pragma once
// The data a label prints from: the store's label print list PRODUCTLABELS, read whole in one read-only
// statement into memory, ordered by the label list's order fields and kept to the rows of the label's
// filter (evaluated here on the rows, never in SQL).

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "printing/PLab.h"

class TFDConnection;

namespace printworks {

inline constexpr const char* kLabelListTable = "ProductLabels";
inline constexpr const char* kLabelListConnection = "QueltoPOS";
inline constexpr const char* kNoLabelListConnection = "Connection to label list could not be established";

// Copies the connection parameters (database, account, isolation) of source into target, not its link: an
// open target keeps the link it has until it is closed, and its next Open uses the copied parameters.
void AssignConnection(TFDConnection& target, const TFDConnection& source);

class TPLTable {
public:
  // Reads every row of PRODUCTLABELS on the connection, ordered by indexFieldNames (field names joined
  // by ";", compared without case; empty keeps the table's order) and, when filtered, kept to the rows
  // filter matches. Throws platform::Exception (EDatabaseError, ELinkLost, an unknown field, a filter
  // it cannot read) and then stays closed.
  void Open(TFDConnection& connection, const QString& indexFieldNames, const QString& filter, bool filtered);
  void Close();
  // Takes the other table's fields, rows and whether it is open; its own rows are dropped first.
  void Assign(const TPLTable& source);
  bool Active() const { return fActive; }
  int RecordCount() const { return int(fRows.size()); }
  const QStringList& FieldNames() const { return fFields; }
  // Record i from 0 of the open table.
  const TPLRecord& Record(int i) const { return fRecords[size_t(i)]; }

private:
  class RowRecord : public TPLRecord {
  public:
    RowRecord(const TPLTable* table, int row) : fTable(table), fRow(row) {}
    std::optional<QVariant> Field(const QString& name) const override;

  private:
    const TPLTable* fTable;
    int fRow;
  };
  int FieldIndex(const QString& name) const { return fFieldAt.value(name.trimmed().toUpper(), -1); }

  bool fActive = false;
  QStringList fFields;
  QHash<QString, int> fFieldAt;
  QList<QVariantList> fRows;
  std::vector<RowRecord> fRecords;
};

}  // namespace printworks
