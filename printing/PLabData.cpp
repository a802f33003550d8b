// The label's binding to the store's label list, and the two settings it keeps in files/setup.ini.
#include "printing/PLabData.h"

#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <atomic>

#include "platform/IniFile.h"
#include "platform/RowFilter.h"
#include "printing/LabFilter.h"
#include "printing/PLMessages.h"
#include "shared/FDConnection.h"
#include "shared/SetupIni.h"

namespace printworks {

// Copies the parameters only, not the state of the link; a target that is already open has to be
// closed and opened again to use them, as SetConnection arranges.
void AssignConnection(TFDConnection& target, const TFDConnection& source) {
  if (&source == &target) return;
  target.Database = source.Database;
  target.UserName = source.UserName;
  target.Password = source.Password;
  target.ReadCommitted = source.ReadCommitted;
}

// TPLTable

std::optional<QVariant> TPLTable::RowRecord::Field(const QString& name) const {
  // An unknown field gives nullopt, while a database null gives a null QVariant. The row is looked
  // up by number in the table's current rows, so a record must not be used after the table is
  // closed or reopened.
  const int at = fTable->FieldIndex(name);
  if (at < 0) return std::nullopt;
  return fTable->fRows[fRow][at];
}

// Fills the table with a sorted and filtered copy of the list, held in memory. The work is done in
// local variables and taken over at the end, so an exception leaves the table closed and without
// rows.
void TPLTable::Open(TFDConnection& connection, const QString& indexFieldNames, const QString& filter, bool filtered) {
  Close();
  QStringList fields;
  QList<QVariantList> rows;
  {
    TFDTransaction transaction(connection);
    transaction.StartTransaction();
    try {
      // Whatever table name a label file carries, the engine reads the label list alone.
      QSqlQuery q = ExecSql(connection.Db(), QStringLiteral("select * from PRODUCTLABELS"));
      const QSqlRecord record = q.record();
      for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i).trimmed();
      while (q.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) row << q.value(i);
        rows << std::move(row);
      }
    } catch (...) {
      if (transaction.Active()) transaction.Rollback();
      // Rethrown with its type kept, because OpenData tells a lost link from other errors by that
      // type.
      throw;
    }
    // Nothing was written: the read ends without a commit.
    if (transaction.Active()) transaction.Rollback();
  }
  QHash<QString, int> at;
  // Runs backwards so that the first of two columns with the same name wins: for A, B, A it
  // inserts 2 for A, then overwrites it with 0.
  for (int i = int(fields.size()) - 1; i >= 0; --i) at.insert(fields[i].toUpper(), i);
  const auto index = [&at](const QString& name) { return at.value(name.trimmed().toUpper(), -1); };

  QList<int> keys;
  for (const QString& name : indexFieldNames.split(';', Qt::SkipEmptyParts)) {
    if (name.trimmed().isEmpty()) continue;
    const int key = index(name);
    if (key < 0) throw platform::Exception("Field '" + name.trimmed() + "' not found");
    keys << key;
  }
  if (!keys.isEmpty()) {
    // Nulls first, as the database orders them.
    std::stable_sort(rows.begin(), rows.end(), [&keys](const QVariantList& a, const QVariantList& b) {
      // The first key that differs decides, and two nulls count as equal. Rows equal in every key
      // keep the order they were read in. Sorting B, null, A by one key gives null, A, B.
      for (int k : keys) {
        const QVariant &x = a[k], &y = b[k];
        if (x.isNull() || y.isNull()) {
          if (x.isNull() != y.isNull()) return x.isNull();
          continue;
        }
        const QPartialOrdering o = QVariant::compare(x, y);
        if (o == QPartialOrdering::Less) return true;
        if (o == QPartialOrdering::Greater) return false;
      }
      return false;
    });
  }
  if (filtered && !filter.trimmed().isEmpty()) {
    const auto conditions = ParseLabelFilter(filter, index, fields, rows);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&conditions](const QVariantList& row) { return !MatchesAll(conditions, row); }),
               rows.end());
  }
  // Nothing of the table was replaced before this point. The records are made once the rows are in
  // place, one for each row.
  fFields = fields;
  fFieldAt = at;
  fRows = std::move(rows);
  fRecords.clear();
  fRecords.reserve(size_t(fRows.size()));
  for (int i = 0; i < fRows.size(); ++i) fRecords.emplace_back(this, i);
  fActive = true;
}

// Drops the rows and the records that point into them, but keeps the field names and leaves the
// connection alone.
void TPLTable::Close() {
  fActive = false;
  fRecords.clear();
  fRows.clear();
}

void TPLTable::Assign(const TPLTable& source) {
  if (&source == this) return;
  Close();
  fFields = source.fFields;
  fFieldAt = source.fFieldAt;
  fRows = source.fRows;
  // The records read this table's rows, not the source's.
  fRecords.reserve(size_t(fRows.size()));
  for (int i = 0; i < fRows.size(); ++i) fRecords.emplace_back(this, i);
  fActive = source.fActive;
}

// TPLLab

QString TPLLab::GetCurrentDBPath() {
  // A missing file and a failed read both give an empty path, which ConnectList takes as having no
  // database.
  try {
    if (!QFileInfo::exists(SetupIniFileName())) return QString();
    return platform::IniFile(SetupIniFileName()).ReadString("StartUp", "db", QString());
  } catch (...) {
    return QString();
  }
}

// The result depends on what is missing: without the file the order is empty, and Open then does
// not sort; without the entry, or after a failed read, it is PRODUCTNAME.
QString TPLLab::GetDataSetOrder() {
  try {
    if (!QFileInfo::exists(SetupIniFileName())) return QString();
    return platform::IniFile(SetupIniFileName()).ReadString("LabelList", "Order", QStringLiteral("PRODUCTNAME"));
  } catch (...) {
    return QStringLiteral("PRODUCTNAME");
  }
}

// Changes the file only: FIndexFieldNames keeps its value until NewListConnection reads the order
// again. A missing file is not created, and a failed write is ignored.
void TPLLab::SetDataSetOrder(const QString& pOrderText) {
  try {
    if (!QFileInfo::exists(SetupIniFileName())) return;
    platform::IniFile(SetupIniFileName()).WriteString("LabelList", "Order", pOrderText);
  } catch (...) {
  }
}

void TPLLab::SetData(const TPLTable* value) {
  if (value) FTable->Assign(*value);
}

// Once this has set FConnection, ConnectList uses it and no longer takes the database path from
// setup.ini. A null value changes nothing.
void TPLLab::SetConnection(const TFDConnection* value) {
  if (!value) return;
  if (!FConnection) {
    FConnection = NewListConnection();
  } else {
    // The next read opens on the copied parameters, not on the link made with the old ones.
    FConnection->Close();
  }
  AssignConnection(*FConnection, *value);
}

// Returns a connection that is not yet open and, on the way, resets the label's table name,
// connection name and sort order, which is why ConnectList saves them first.
std::unique_ptr<TFDConnection> TPLLab::NewListConnection() {
  // A name of its own: several labels (and the till's own connection) may be open in one process.
  static std::atomic<int> serial{0};
  auto connection =
      std::make_unique<TFDConnection>(QStringLiteral("%1-label-%2").arg(kLabelListConnection).arg(++serial));
  DataTableName = QString::fromLatin1(kLabelListTable);
  DataConnectionName = QString::fromLatin1(kLabelListConnection);
  FIndexFieldNames = GetDataSetOrder();
  return connection;
}

bool TPLLab::ConnectList() {
  try {
    if (FConnection) {
      // Open for the life of the label; opened again after a lost link.
      if (!FConnection->Connected() || FConnection->LinkLost()) FConnection->Open();
      return FConnection->Connected();
    }
    // The installation's account for the database (files/firebird.ini), never one built in.
    const QString database = GetCurrentDBPath();
    if (database.isEmpty()) return false;
    const QString table = DataTableName, connectionName = DataConnectionName, order = FIndexFieldNames;
    auto connection = NewListConnection();
    connection->Database = database;
    try {
      connection->Open();
    } catch (...) {
      // Undoes what NewListConnection changed, so a failed attempt leaves the label's settings as
      // they were. FConnection is still null, and the next call starts afresh.
      DataTableName = table;
      DataConnectionName = connectionName;
      FIndexFieldNames = order;
      throw;
    }
    // The first connection that opens fixes the database, the table and its order for the label's life.
    FConnection = std::move(connection);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TPLLab::OpenData(QString* error, bool* connectFailed) {
  *connectFailed = false;
  if (!ConnectList()) {
    *connectFailed = true;
    *error = QString::fromLatin1(kNoLabelListConnection);
    return false;
  }
  try {
    FTable->Open(*FConnection, FIndexFieldNames, DataFilter, DataFiltered);
    return true;
  } catch (const ELinkLost&) {
    *connectFailed = true;
    *error = QString::fromLatin1(kNoLabelListConnection);
  } catch (const platform::Exception& e) {
    // A lost link can also surface as an ordinary database error, so the connection itself is
    // asked before the message is chosen.
    if (FConnection->LinkLost() || FConnection->DropIfLost()) {
      *connectFailed = true;
      *error = QString::fromLatin1(kNoLabelListConnection);
      return false;
    }
    *error = "The label list could not be read: " + e.Message();
  } catch (const std::exception& e) {
    *error = "The label list could not be read: " + QString::fromLocal8Bit(e.what());
  }
  return false;
}

void TPLLab::CloseData() { FTable->Close(); }

// Makes sure of the connection without reading the list; a failure is reported here.
bool TPLLab::MakeDBConnection() {
  if (ConnectList()) return true;
  EngineMessage(QString::fromLatin1(kNoLabelListConnection));
  return false;
}

bool TPLLab::ValidData() {
  FVaDa = false;
  if (!ExtractData) return false;
  QString error;
  bool connectFailed = false;
  FVaDa = OpenData(&error, &connectFailed);
  // Only a failed connection goes to EngineMessage; a read error, such as an unknown sort field,
  // just makes the result false.
  if (connectFailed) EngineMessage(error);
  return FVaDa;
}

}  // namespace printworks
