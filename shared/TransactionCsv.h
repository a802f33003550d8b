#pragma once
// The transaction file, the one exchange format between the store's local server and its devices: 44
// comma-separated columns from GUID to EDITCOUNTER, a header line first, UTF-8 without byte-order mark,
// CR LF lines, one row per sold line ("pos"), kitchen-order line ("orders") or payment ("payment").
// The till, the local server and the warehouse app write it through TTransactionTable and read it through
// ReadTransactionFile, so all of them keep one layout.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

#include "platform/Currency.h"

namespace TransactionCsv {

using platform::Currency;

enum TColumn {
  GUID, TABLENUMBER, PRODUCT_NAME, TIMESTAMP, QUANTITY, InStock, BAR_CODE, STATUS, PURPOSE, RETAIL_PRICE,
  VReason, VQuantity, VWriteOff, VOIDDATE, Total, Discount, VAT, TAX, ServiceCharge, Location, ItemID,
  Prod_GUID, CLIENT_GUID, OrderNumber, Weight, QTYLOCATION, Cost_Price, INS_PID, INS_QTY, INS_ADJ_COST,
  INS_ADJ_RETAIL, INS_Group, INS_M_PNAME, INS_M_CATEGORY, INS_M_COST, INS_M_LINKEDPROD, INS_M_UNIT,
  INS_OWNER_PID, Patron, User_GUID, ProdDisc, ProdHasDisc, ForceSync, EDITCOUNTER
};
inline constexpr int kColumnCount = 44;

struct RColumn {
  const char* Name;
  int Width;    // most characters a value may have
  bool Number;  // a number column: a missing value reads as "0"
};
const std::array<RColumn, kColumnCount>& Columns();
// The header line: the 44 names joined by commas.
QString HeaderLine();

// "DD/MM/YYYY-hh-mm-ss"; a missing (invalid) date time is the date time zero, "30/12/1899-00-00-00".
QString TimeStamp(const QDateTime& at);
// The date time of such a text; invalid when it is none.
QDateTime ParseTimeStamp(const QString& text);
// A number as the file writes it: a point, no thousands separators, no trailing zeros ("2", "1.5");
// `digits` significant digits (7 for a single-precision column).
QString NumberText(double value, int digits = 15);

// One value as it stands in a line: every comma becomes a full stop; a value with a blank, a double
// quote or a control character is quoted with its quotes doubled.
QString FileValue(const QString& value);

// The typed values of one row as the server's writer takes them; money is Currency, never a double.
struct RRow {
  QString GUID, TABLENUMBER, PRODUCT_NAME;
  QDateTime TIMESTAMP;
  QString QUANTITY, InStock, BAR_CODE, STATUS, PURPOSE, RETAIL_PRICE, VReason, VQuantity, VWriteOff;
  QDateTime VOIDDATE;
  Currency Total, Discount, VAT, TAX, ServiceCharge;
  QString Location, ItemID, Prod_GUID, CLIENT_GUID, OrderNumber, Weight, QTYLOCATION;
  Currency Cost_Price;
  QString INS_PID, INS_QTY;
  Currency INS_ADJ_COST, INS_ADJ_RETAIL;
  QString INS_Group, INS_M_PNAME, INS_M_CATEGORY, INS_M_COST, INS_M_LINKEDPROD, INS_M_UNIT, INS_OWNER_PID;
  int Patron = 0;
  QString User_GUID;
  double ProdDisc = 0;  // a percentage
  QString ProdHasDisc;
  bool ForceSync = false;
  int EDITCOUNTER = 0;

  // The 44 texts: PRODUCT_NAME trimmed, numbers as NumberText, money as its shortest exact text, the two
  // date times as TimeStamp, ProdHasDisc "no" when empty, ForceSync "yes"/"no".
  QStringList Texts() const;
};

// The rows of one file in the order they were added.
class TTransactionTable {
public:
  // What a value longer than its column does: fail the row (the server's exports), or be cut to the width
  // (the till's online orders, whose own rule that is).
  enum class TOverflow { Fail, Cut };

  void Clear() { fRows.clear(); }
  int RowCount() const { return int(fRows.size()); }
  const QStringList& Row(int i) const { return fRows.at(i); }
  const QList<QStringList>& Rows() const { return fRows; }

  // Adds 44 texts (fewer are padded with empty ones). With Fail, a value over its width throws
  // platform::Exception naming the column and nothing is added.
  void AddRow(QStringList texts, TOverflow overflow = TOverflow::Fail);

  // The header and one line per row, in the order added.
  QStringList Lines() const;
  // Writes the lines, CR LF each, UTF-8 without mark; the file is replaced whole or not at all. Throws
  // platform::Exception when it cannot be written.
  void Write(const QString& path) const;

private:
  QList<QStringList> fRows;
};

// A file read back: its header names as written and its rows, each with 44 values. A row shorter than
// the layout (an older device's file) gets "" for each missing text column and "0" for each missing number
// column; values are taken as they stand (quoting undone, nothing trimmed). Empty lines are skipped.
struct RTransactionFile {
  QStringList Header;
  QList<QStringList> Rows;
};
RTransactionFile ReadTransactionText(const QString& text);
// Reads a file (byte-order mark honoured); throws platform::Exception when it cannot be read.
RTransactionFile ReadTransactionFile(const QString& path);

// A file as the scanner's stock-count, purchase-order and product uploads are read: every double quote
// removed, the line trimmed, then split on commas only (a comma that stood inside quotes splits too, as
// those devices expect). Values stay as they stand; a position past a line's end reads as "" (so a number
// cleaned from it is "0"). Lines blank after trimming are skipped.
struct RPlainLine {
  QString Text;        // the line without its quotes, trimmed: what the import log quotes
  QStringList Values;
};
struct RPlainFile {
  QString Header;
  QList<RPlainLine> Rows;
};
RPlainFile ReadQuoteStrippedText(const QString& text);
// Reads a file (byte-order mark honoured, else UTF-8, else Windows-1252); throws platform::Exception when it
// cannot be read.
RPlainFile ReadQuoteStrippedFile(const QString& path);

}  // namespace TransactionCsv
