#pragma once
// The warehouse app's in-memory lists (scan list, create list, product list): ordered rows of text values
// with a current row, as the app's screens walk and edit them. Free of widgets.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

namespace warehouse {

struct TMemColumn {
  enum TType { ftInteger, ftString };
  QString Name;
  TType Type = ftString;
  int Size = 0;  // maximum length of a text column
};

class TWarehouseMemTable {
public:
  void DefineColumns(std::vector<TMemColumn> columns);
  // Puts `columns` in place of the present ones, keeping the rows; false when their number differs.
  bool ReplaceColumns(std::vector<TMemColumn> columns);
  const std::vector<TMemColumn>& Columns() const { return fColumns; }
  int ColumnCount() const { return int(fColumns.size()); }
  // Position of a column by name (ignoring case), -1 when there is none.
  int FieldIndex(const QString& name) const;

  bool Active() const { return fActive; }
  void Open() { fActive = true; }
  void Close() { fActive = false; }

  int RecordCount() const { return int(fRows.size()); }
  bool IsEmpty() const { return fRows.empty(); }
  // The current row (0-based); -1 when the table is empty.
  int RecNo() const { return fCurrent; }
  void SetRecNo(int row);
  void First();
  void Last();
  // Moves on; false (and stays) at the end.
  bool Next();
  bool Prior();

  // Values of the current row.
  QString Value(const QString& column) const;
  QString Value(int column) const;
  void SetValue(const QString& column, const QString& value);
  const QStringList& Row(int row) const { return fRows[size_t(row)]; }
  const std::vector<QStringList>& AllRows() const { return fRows; }

  // Inserts an empty row in front of the current row (the first row of an empty table); it becomes current.
  void Insert();
  // Adds an empty row after the last one; it becomes current.
  void Append();
  // Makes the first row (from the top) that `match` takes current and returns true; false leaves the
  // current row where it was.
  bool Locate(const std::function<bool(const TWarehouseMemTable&, int row)>& match);
  // The same on column values compared without case.
  bool LocateNoCase(const QStringList& columns, const QStringList& values);
  // Deletes the current row; the following row (for the last row, the new last row) becomes current.
  void Delete();
  // Removes every row, keeps the columns.
  void EmptyDataSet();

  // Columns and rows as JSON; the current row is left where it is.
  QByteArray ToJson() const;
  // Replaces columns and rows by the file's; throws platform::Exception when it is no table file.
  void FromJson(const QByteArray& json);
  // Written whole or not at all (platform::Exception on failure).
  void SaveToFile(const QString& fileName) const;
  void LoadFromFile(const QString& fileName);

  // The comma-separated file the local server reads by position: a header of the column names without
  // the leading "MemIndex", then the rows from the last to the first. Leaves the first row current.
  QByteArray CsvText();
  void SaveToCSV(const QString& fileName);

private:
  std::vector<TMemColumn> fColumns;
  std::vector<QStringList> fRows;
  int fCurrent = -1;
  bool fActive = false;
};

// The largest value of `column` above 0 that reads as an integer; 0 when there is none. Walks from the
// first row and leaves the last row current.
qint64 MaxMemIndex(TWarehouseMemTable& table, const QString& column);

// One value as the list files write it: commas become points; a value holding a double quote, a space or
// a control character is quoted with its quotes doubled.
QString ListCsvValue(const QString& value);

}  // namespace warehouse
