#pragma once
// The rows of a long select read straight from the store's statement. Qt's driver makes a QVariant of
// every value of every row, which on a wide list of many rows costs more than the store's own work; here
// each row's values are kept as the store's bytes, compact, and turned into numbers and texts where they
// are used (another thread may do that).
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <memory>
#include <vector>

class QSqlQuery;

// Rows as the store sent them, one after the other, with the types of their columns.
class TRawRows {
public:
  struct RColumn {
    short Type = 0;   // the client library's type, without the null flag
    short Scale = 0;  // below zero for a NUMERIC or DECIMAL: the places after the point
  };
  using RLayout = std::shared_ptr<const std::vector<RColumn>>;

  TRawRows() = default;
  explicit TRawRows(RLayout layout) : fLayout(std::move(layout)) {}
  int Columns() const { return fLayout ? int(fLayout->size()) : 0; }
  size_t Rows() const { return fStarts.size(); }
  size_t Bytes() const { return fBytes.size(); }

private:
  friend class TRawRow;
  friend class TRowReader;
  RLayout fLayout;
  std::vector<char> fBytes;  // per value: its length in two bytes (0xFFFF null), then its bytes
  std::vector<quint32> fStarts;
};

// One row of TRawRows, its values by column. Null reads as 0, false or "".
class TRawRow {
public:
  // Row `row` of `rows`, which must outlive this view.
  void Read(const TRawRows& rows, size_t row);
  bool IsNull(int c) const { return fValues[size_t(c)].Size < 0; }
  // An integer column's value (a scaled one truncated), a FLOAT or DOUBLE truncated, a BOOLEAN as 0 or 1.
  qint64 Int(int c) const;
  double Double(int c) const;
  bool Bool(int c) const { return Int(c) != 0; }
  // A text column as it stands (UTF-8; a CHAR padded to its bytes, as the driver gives it); an integer in decimals; a scaled integer exactly, with all its
  // places ("10.5000"); a FLOAT or DOUBLE in its shortest form; a BOOLEAN as "true" or "false".
  QString Text(int c) const;

private:
  struct RValue {
    const char* Data = nullptr;
    int Size = -1;
  };
  const std::vector<TRawRows::RColumn>* fColumns = nullptr;
  std::vector<RValue> fValues;
};

// Reads the rows of `q`, a select that ExecSql ran (forward-only, no row read yet), past the driver. The
// query must stay alive and unread by others while the reader is in use; `sql` names the statement in a
// failure. Columns of a type the reader does not know (BLOB, dates) throw EDatabaseError at once.
class TRowReader {
public:
  TRowReader(const QSqlDatabase& db, QSqlQuery& q, const QString& sql);
  ~TRowReader();
  TRowReader(const TRowReader&) = delete;
  TRowReader& operator=(const TRowReader&) = delete;

  int Columns() const { return int(fLayout->size()); }
  // An empty batch of this reader's columns.
  TRawRows NewRows() const { return TRawRows(fLayout); }
  // Appends the next row to `rows`; false after the last. A failed row throws as ExecSql does
  // (EDatabaseError with the store's message, or ELinkLost).
  bool Next(TRawRows& rows);

private:
  struct RState;
  QSqlDatabase fDb;
  QSqlQuery& fQuery;
  QString fSql;
  TRawRows::RLayout fLayout;
  std::unique_ptr<RState> fState;
};
