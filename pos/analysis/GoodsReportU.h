#pragma once
// The printed list of supplier-invoice lines (goods received or credit notes). The register that prints
// it fills the lines and the captions; the layout looks up each line's item code itself.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Report.h"

// One received line as the list prints it.
struct RGoodsReportLine {
  QString CompanyName, ProductName;
  int ProductID = 0;  // 0: a free-text line, printed without an item code
  QString InvoiceNo;
  QDateTime DateReceived;
  double Quantity = 0;
  platform::Currency CostPrice, Total, Vat;
  // Header and total rows.
  QString TranType;
  platform::Currency TotInc, Balance;
};

// The item code each product prints with: its stock code, else its part number, else its bar code;
// products with none are left out. Read once per distinct product.
QHash<int, QString> GoodsItemCodes(const QSqlDatabase& db, const QList<int>& pProductIDs);

class TGoodsReport {
public:
  QList<RGoodsReportLine> Lines;
  // The page header's captions, as the register sets them.
  QString TitleLabel;
  QString CompLabel;
  QString TotalLabel;  // beside "Total (Excl VAT)"
  QString VatLabel;    // beside "VAT"
  QString TotLabel;    // beside "Total"
  QString SupLabel;    // beside "From supplier"
  QString InvLabel;    // beside "Invoice:"
  QString PrinterName;  // empty: the default printer
  // What the list shows: lines; the lines of one invoice (supplier and number stand in the header);
  // invoice headers with their balance; supplier totals.
  enum class TLayout { Lines, OneInvoice, Headers, Totals };
  TLayout Layout = TLayout::Lines;

  // Lays the list out, each line with its item code.
  platform::PreparedReport Prepare(const QSqlDatabase& db) const;
  // The column captions and one row of texts per line, as the list prints them.
  QList<QStringList> Table(const QSqlDatabase& db) const;
  // The list saved for another program, by the file's ending: ".csv", ".txt", ".htm"/".html", else a
  // spreadsheet (".xls"). platform::Exception when it cannot be written.
  void Export(const QSqlDatabase& db, const QString& pFileName) const;

private:
  struct RColumn {
    int Field;
    const char* Caption;
    double Width;
  };
  QList<RColumn> Shown() const;
  QList<QStringList> Rows(const QHash<int, QString>& codes) const;
  QHash<int, QString> Codes(const QSqlDatabase& db) const;
};
