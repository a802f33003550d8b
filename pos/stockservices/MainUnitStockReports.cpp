// The main form's stock movement queries, the calculated GP fields of product lists, and the stock
// reports it e-mails through the cloud notifications, one by one or as the daily summary.
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/RegistrySettings.h"
#include "pos/stockservices/StockMovement.h"
#include "pos/stockservices/StockReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace stock {

// The one registry of report builders, created on the first call and returned by reference, so a
// builder put in through it is found by the Email methods below. An entry left unset makes them
// report a missing screen.
RStockReportScreens& StockReportScreens() {
  static RStockReportScreens screens;
  return screens;
}

// Lists a product once, even when it has several item codes or none: the left join keeps a product
// without codes, and its ITEMCODE is then null. A quantity of -0.004 is left out, while -0.005 is
// listed.
RNegativeStock NegativeStock(const QSqlDatabase& pDb) {
  // "Below 0 at two decimals" as a plain bound on the column, so that its index finds the few rows. The
  // rows come with every item code of the product; the first code is kept and the names sorted here: a
  // sort, or a first-code subquery per row, in the statement cost more than reading the rows.
  QSqlQuery q = ExecSql(pDb,
                        "select p.PRODUCTID, p.PRODUCTNAME, cast(p.QUANTITY as decimal(15, 3)), p.CATEGORIE, "
                        "b.BARCODEID, b.BARCODE from PRODUCT p left join BARCODE b on b.PRODUCTID = p.PRODUCTID "
                        "where p.QUANTITY <= -0.005");
  // CodeId stays outside Values because it only decides which item code wins and is not a column
  // of the result.
  struct RRow {
    QVariantList Values;
    qint64 CodeId = 0;
  };
  QList<RRow> rows;
  // Product ID to position in rows. Positions stay valid while rows grows, which pointers into the
  // list would not.
  QHash<int, qsizetype> rowOf;
  while (q.next()) {
    const int productId = q.value(0).toInt();
    const QVariant codeId = q.value(4);
    const auto at = rowOf.constFind(productId);
    // The first row read for a product makes its entry; a later one can only replace the item
    // code, and only with a lower BARCODEID. Codes read with IDs 12, 7 and 9 end with the code of
    // 7, whatever order the database returns them in.
    if (at == rowOf.cend()) {
      rowOf.insert(productId, rows.size());
      rows.append({{q.value(1), q.value(2), q.value(3), q.value(5)}, codeId.toLongLong()});
    } else if (!codeId.isNull() && codeId.toLongLong() < rows[*at].CodeId) {
      rows[*at].Values[3] = q.value(5);
      rows[*at].CodeId = codeId.toLongLong();
    }
  }
  q.finish();
  // The comparison is case sensitive and by character code, so "Zinc" comes before "apple".
  // Products with equal names keep the order in which they were read.
  std::stable_sort(rows.begin(), rows.end(), [](const RRow& a, const RRow& b) {
    return a.Values[0].toString().compare(b.Values[0].toString()) < 0;
  });
  RNegativeStock list;
  // These names pair by position with Values as filled above, so a new column has to be added in
  // the same place in both.
  list.Fields = {"PRODUCTNAME", "QUANTITY", "CATEGORY", "ITEMCODE"};
  list.Rows.reserve(rows.size());
  for (RRow& r : rows) list.Rows.append(std::move(r.Values));
  return list;
}

// Returns the profit per unit and puts the margin in pGP as a percentage of the selling price, not
// of the cost. pVat is a fraction that is taken off the price when pVatInc is set: cost 60, price
// 100 and pVat 0.13 give a price of 87, a profit of 27 and a margin of about 31.03. A cost above
// the price gives a negative profit and margin.
double GrossProfit(double& pGP, double pCost, double pRetail, bool pVatInc, double pVat) {
  if (pVatInc) pRetail -= pRetail * pVat;
  const double profit = pRetail - pCost;
  // Set before the tests, so that a zero price, a zero profit or a result that is not finite
  // leaves 0 and not the caller's old value.
  pGP = 0;
  if (profit != 0 && pRetail != 0) {
    const double gp = profit / pRetail * 100;
    if (std::isfinite(gp)) pGP = gp;
  }
  // Only the returned profit goes through Currency; the percentage above was worked out from the
  // unrounded figures.
  return Currency::FromDouble(profit).ToDouble();
}

namespace {

QString Fixed2(double pValue) {
  // The regional separator, without grouping: "0.00".
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(pValue, 'f', 2);
}

}  // namespace

// Works out one product's line against the totals of the whole list. With 4 in stock at 25 and
// pTotSell 400, Value is 100 and ValueRatio "25.00". The three percentages are regional text for
// display, while Value stays a number.
RQryFields QryFields(double pCost, double pRetail, const QString& pVatInc, double pQuantity, double pTotSell,
                     double pTotGp, double pVat) {
  RQryFields f;
  double gp = 0;
  const double profit = GrossProfit(gp, pCost, pRetail, pVatInc == QLatin1String("yes"), pVat);
  f.Gp = Fixed2(gp);
  double gpValue = 0;
  if (pQuantity != 0) {
    // Value uses the price as passed in, whereas the profit below comes from GrossProfit, which
    // has already taken the VAT off a price that includes it.
    f.Value = Currency::FromDouble(pQuantity * pRetail).ToDouble();
    gpValue = Currency::FromDouble(profit * pQuantity).ToDouble();
  }
  // An empty or worthless list has totals of 0; the ratios are then zero instead of a division by
  // 0.
  f.ValueRatio = Fixed2(pTotSell == 0 ? 0 : f.Value / pTotSell * 100);
  f.GPRatio = Fixed2(pTotGp == 0 ? 0 : gpValue / pTotGp * 100);
  return f;
}

}  // namespace stock

namespace {

// The C locale gives English month names whatever the regional settings, and the pattern has no
// slash or colon, so the stamp can go into a file name.
QString EndStamp(const QDateTime& pAt) { return QLocale::c().toString(pAt, "ddMMMyyyy_HHmmss"); }

// A record without the field is left as it is, so the same calculation serves queries that select
// only some of these fields.
void SetIfPresent(QSqlRecord& pRow, const char* pField, const QVariant& pValue) {
  if (pRow.indexOf(pField) < 0) return;
  try {
    pRow.setValue(pField, pValue);
  } catch (const std::exception&) {
  }
}

}  // namespace

// ---- stock movement queries ----

QString TMainForm::Get_Stock_Move_Detail_Q(const QString& pName, const QString&, const QString&, const QString&,
                                           const QString&, const QString&, const QString&, const QString&,
                                           const QString&) {
  // Only whether a name was given shapes the statement. The name itself does not go into the text,
  // and the other arguments are ignored.
  return stock::StockMoveDetailSql(!pName.isEmpty());
}

QString TMainForm::Get_Stock_Move_Qty() { return stock::StockMoveQtySql(); }

QString TMainForm::Get_Last_Stock_Move_Date() { return stock::LastStockMoveDateSql(); }

// ---- calculated fields ----

Currency TMainForm::Get_GP(double& GP, double Cost, double Retail, const QString& VAT) {
  // Only the exact lower-case text "yes" counts as a price including VAT; anything else is taken
  // as excluding it. GP receives the percentage and the profit is returned.
  return Currency::FromDouble(stock::GrossProfit(GP, Cost, Retail, VAT == QLatin1String("yes"), Vat));
}

// The totals must already be known when a row is calculated, since the ratios are shares of them.
// The results go into the same record the inputs are read from.
void TMainForm::QryCalculate(QSqlRecord& Qry, Currency TotSell, Currency TotGp) {
  const stock::RQryFields f = stock::QryFields(
      Currency::FromVariant(Qry.value("CostPrice")).ToDouble(), Currency::FromVariant(Qry.value("RetailPrice")).ToDouble(),
      Qry.value("VatInc").toString(), Qry.value("Quantity").toDouble(), TotSell.ToDouble(), TotGp.ToDouble(), Vat);
  // Each field on its own: one that cannot be written leaves the others.
  SetIfPresent(Qry, "gp", f.Gp);
  SetIfPresent(Qry, "Value", f.Value);
  SetIfPresent(Qry, "ValueRatio", f.ValueRatio);
  SetIfPresent(Qry, "GPRatio", f.GPRatio);
}

// ---- e-mailed stock reports ----

namespace {

// A report screen that is missing: said, or logged when nobody is there to read it.
QString ReportScreenMissing(const QString& pScreen) {
  TMainForm::ScreenNotAvailable(pScreen);
  // Empty stands for "no report" where a builder would have returned its file name.
  return QString();
}

QString CompanyName(TMainForm& pForm) {
  try {
    return pForm.Get_CompInfo("Company");
  } catch (const std::exception&) {
    // The name only decorates a subject line, so failing to read it must not stop the e-mail.
    return QString();
  }
}

}  // namespace

QString TMainForm::EmailStockMovement(bool pSendMail) {
  const auto& build = stock::StockReportScreens().StockMovement;
  return build ? build(pSendMail) : ReportScreenMissing("Stock movement");
}

QString TMainForm::EmailStockVariance(bool pSendMail) {
  const auto& build = stock::StockReportScreens().StockVariance;
  return build ? build(pSendMail) : ReportScreenMissing("Stock adjustments");
}

QString TMainForm::EmailPriceVariance(bool pSendMail) {
  const auto& build = stock::StockReportScreens().PriceVariance;
  return build ? build(pSendMail) : ReportScreenMissing("Stock adjustments");
}

// Here the file name is chosen first and handed to the builder, which returns nothing that is
// used. The name is returned in every case; whether the file exists is checked only before the
// e-mail.
QString TMainForm::SendEmailItemsSoldA4(const QDateTime& pStartDate, const QDateTime& pEndDate, bool pSendMail) {
  const QString file = TempFolder() + "StockSoldA4_" + EndStamp(pEndDate) + ".pdf";
  const auto& build = stock::StockReportScreens().StockSold;
  if (build)
    build(pStartDate, pEndDate, file);
  else
    ReportScreenMissing("Items sold analysis");
  if (pSendMail && QFile::exists(file))
    SendServerNotifyMessage("pos_itemssold", "Stock Sold", "Stock Sold " + EndStamp(pEndDate), file, QString(),
                            QString(), QString(), QString(), false, false, true);
  return file;
}

// Sends the list as a CSV attachment through the same grid export the screens use, with a grid
// that is never shown. An empty result means that there was nothing to report or that the export
// failed, and no e-mail goes out.
QString TMainForm::EmailStockNegatives() {
  dmDBConnection->MainTransaction.StartTransaction();
  stock::RNegativeStock negative = stock::NegativeStock(dmDBConnection->QueltoDBConnection.Db());
  // Declared before the grid, which keeps a pointer to it: locals are destroyed in reverse order,
  // so the data outlives the grid.
  TClientDataSet data;
  data.SetData(negative.Fields, negative.Rows);
  if (data.IsEmpty()) return QString();
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const QString& f : data.FieldNames()) grid.Columns.append({f, f, 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  // The export takes the selected rows, so without this the list would count as having none.
  SelectAllRows(&grid);
  // ExportToCSV leaves its lines in ListBox2, which the main form's other exports share; it is
  // emptied first and written to the file afterwards.
  ClearCSVBOX();
  const QString title = "Negative Stock Qty " + QLocale::c().toString(platform::Clock::Now().date(), "dd MMM yyyy");
  if (!ExportToCSV(&grid, title, false, "Negative Stock Qty")) return QString();
  const QString file = TempFolder() + "NegativeStockItems.CSV";
  platform::WriteCsvFile(file, ListBox2);
  if (QFile::exists(file))
    SendServerNotifyMessage("pos_stockmovement", CompanyName(*this) + " Negative Stock Qty",
                            "Please see attached negative stock quantity report", file, QString(), QString(), QString(),
                            QString(), false, false, true);
  return file;
}

// Builds three reports without mailing them and sends them as attachments of one message, then
// runs the cash-off summary, the negative stock list with its own e-mail, and last the optional
// snapshot.
void TMainForm::SendDailyStockReports() {
  const TUnattendedWork unattended(*this);
  // Nobody answers at night: whatever a screen would ask or say is logged instead.
  cashup::TUnattendedScope noDialogs([this](const QString& text) {
    // The limit of 150 includes the prefix: "Daily reports: " takes 15 characters, which leaves
    // 135 for the message.
    LogError(("Daily reports: " + text).left(150), -1, "SendDailyStockReports");
  });
  const QDate today = platform::Clock::Now().date();
  // The period runs to the last millisecond of today, so sales made late in the evening still
  // count.
  const QDateTime start(today, QTime(0, 0)), end(today, QTime(23, 59, 59, 999));
  const QString movement = EmailStockMovement(false);
  const QString sold = SendEmailItemsSoldA4(start, end, false);
  const QString variance = EmailStockVariance(false);
  SendServerNotifyMessage("pos_stockmovement", CompanyName(*this) + " Stock Movement",
                          "Please see attached stock movement reports", movement, sold, variance, QString(), QString(),
                          false, false, false);
  {
    // The inner block destroys the form before the remaining reports start.
    TCashOffForm cashOff(this);
    cashOff.gSilent = true;
    // A failure of the summary is logged and the negative stock list and snapshot still follow.
    // The other steps have no such guard here, so an exception leaving one of them ends the run.
    try {
      cashOff.DoFormShow();
      cashOff.SummaryDayEndReport(start, end);
    } catch (const std::exception& e) {
      LogError(("Daily summary: " + QString::fromLocal8Bit(e.what())).left(150), -1, "SendDailyStockReports");
    }
  }
  EmailStockNegatives();
  if (RegReadBool(platform::Registry(), "CReg", "ProdSnapShot_Daily")) Run_TheSnapshot();
}
