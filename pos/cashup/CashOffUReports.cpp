// The cash-up slip, the management summary package sent at day end and after a close, the "Cashup Report"
// of one row per day, and the report variables that hand the reports the figures as the screen shows them.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTextStream>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ManagementSummary.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::Report;
using platform::ReportBandType;

namespace {

// Starts the main transaction before handing out the store connection, here for the stock reads of
// a period. Figures flow one way: the chosen dates go into updateTotals(), which has to run first,
// and the report lookups then read the screen's boxes and Summary.Boxes. The summary package turns
// those values into PDFs and passes them to the main form, while the day report repeats the
// computation for each day.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QString Text(Currency c) { return c.Format(2); }
QString CompanyName() {
  if (!MainForm) return QString();
  // A name that cannot be read becomes an empty string, so a failed lookup does not stop a report.
  try {
    return MainForm->Get_CompInfo("Company");
  } catch (const std::exception&) {
    return QString();
  }
}

// A report of label and value lines under a title, on A4 or on the slip roll.
Report LinesReport(const QString& title, const QStringList& header, const std::vector<std::pair<QString, QString>>& lines,
                   double width = 190) {
  Report r;
  r.name = title;
  r.jobTitle = title;
  r.page.width = width + 20;
  auto& t = r.AddBand("Title", ReportBandType::ReportTitle, 8 + 5 * double(header.size()));
  t.AddMemo("TitleMemo", 0, 0, width, 7, title).font.bold = true;
  for (int i = 0; i < header.size(); ++i)
    t.AddMemo("Header" + QString::number(i), 0, 8 + 5 * i, width, 5, header[i]).allowExpressions = false;
  auto& d = r.AddBand("Lines", ReportBandType::Summary, 5 * double(lines.size()) + 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& label = d.AddMemo("L" + QString::number(i), 0, 5 * double(i), width * 0.6, 5, lines[i].first);
    // Labels and values are printed as they stand. With expressions allowed, square brackets in a
    // text could be taken for a field, which is how CashupReport() uses them.
    label.allowExpressions = false;
    auto& value = d.AddMemo("V" + QString::number(i), width * 0.6, 5 * double(i), width * 0.4, 5, lines[i].second);
    value.allowExpressions = false;
    value.hAlign = platform::ReportHAlign::Right;
  }
  return r;
}

}  // namespace

// ---- the summary of a period ----

std::vector<TCashOffForm::RMovementTotal> TCashOffForm::OpenMovementTotals() {
  std::vector<RMovementTotal> rows;
  for (const cashup::RMovementCost& m : cashup::MovementTotals(StoreDb(), StartDate, EndDate))
    rows.push_back({m.Type, m.CostNeg, m.CostPos});
  return rows;
}

void TCashOffForm::DoPeriodTotals() {
  // Time_Flag and the shift filter are cleared before updateTotals(), as a period summary belongs
  // to no single shift. The flag is put back afterwards; CoffFilter stays "NA" and so ends up in
  // the name of the cash-up file.
  const bool keepTimeFlag = Time_Flag;
  Time_Flag = false;
  CoffFilter = QStringLiteral("NA");
  updateTotals(QString());
  Time_Flag = keepTimeFlag;
  auto& b = Summary.Boxes;
  b.clear();
  const cashup::RCashupFigures& f = Figures;
  b["grossSales"] = Text(f.Turnover);
  b["GrossSaleExcl"] = Text(f.NetSalesExVat);
  b["custCount"] = QString::number(f.InvoiceCount);
  // The average per invoice: 1200.00 over 48 invoices gives 25.00. The test for zero avoids a
  // division by zero in a period without invoices.
  b["basket"] = Text(f.InvoiceCount ? Currency::FromDouble(f.Turnover.ToDouble() / f.InvoiceCount) : Currency());
  b["voids"] = Text(f.VoidTotal);
  b["corrections"] = Text(f.CorrectionTotal);
  b["wastage"] = Text(f.WastageTotal);
  // The number of box names decides how a type is booked: one name takes the net cost, two names
  // take the negative cost first and the positive cost second.
  const std::map<QString, QStringList> movement{
      {"qtyUpdate", {"mQtyAdjust"}},     {"qtyStockTake", {"mStockTake"}}, {"WriteOff", {"mWriteOff"}},
      {"Leftover", {"mLeftover"}},       {"Damage", {"mDamage"}},          {"Wastage", {"mWastage"}},
      {"Consumption", {"mConsumption"}}, {"Manufacture", {"mManufactureOut", "mManufactureIn"}},
      {"stockTransfer", {"mTransferOut", "mTransferIn"}}};
  // Each box starts at 0.00, so a type that OpenMovementTotals() does not list still shows a value
  // in the summary instead of a blank.
  for (const auto& [type, names] : movement)
    for (const QString& n : names) b[n] = "0.00";
  for (const RMovementTotal& m : OpenMovementTotals()) {
    // Types that are not in the map are left out of the summary.
    const auto it = movement.find(m.Type);
    if (it == movement.end()) continue;
    // Costs of -30.00 and 12.00 on a transfer fill mTransferOut with -30.00 and mTransferIn with
    // 12.00; the same costs on a write-off give a single -18.00.
    if (it->second.size() == 2) {
      b[it->second[0]] = Text(m.CostNeg);
      b[it->second[1]] = Text(m.CostPos);
    } else {
      b[it->second[0]] = Text(m.CostNeg + m.CostPos);
    }
  }
  // Takes the newest stock holding captured up to the end of the period; between two with the same
  // time the higher STHID wins. Without one, both boxes show a default Currency().
  QSqlQuery q = ExecSql(StoreDb(), "select first 1 TOTALCOST from STOCKHOLDING where DATECAPTURED <= ? "
                                   "order by DATECAPTURED desc, STHID desc",
                        {EndDate});
  b["stockHolding"] = b["ActClosingStock"] = Text(q.next() ? Currency::FromVariant(q.value(0)) : Currency());
  // Set last, once the boxes are filled, because SendSummaryReport() does nothing while this is
  // false.
  fSummaryDone = true;
}

QVariant TCashOffForm::frxUserSummaryGetValue(const QString& VarName) const {
  // Names are tried in a fixed order: the two computed here, then the screen's boxes, then
  // Summary.Boxes. The match is case-sensitive, so "Cardsales" and "cashSales" must be written
  // exactly so. An unknown name gives an invalid QVariant, which SendSummaryReport() turns into a
  // blank value without an error.
  if (VarName == QLatin1String("dateRange"))
    return QLocale::c().toString(StartDate, "ddMMyyyy") + " " + QLocale::c().toString(EndDate, "ddMMyyyy");
  if (VarName == QLatin1String("company")) return CompanyName();
  const std::map<QString, QLineEdit*> boxes{
      {"VAT", SMCVEdit},           {"nonVatSales", NoVATSalesEdit}, {"discount", DiscountEdit},
      {"cashonhand", Total_TillEdit}, {"counted", Actual_Edit},     {"tip", edtTip},
      {"FromCD", FromCDEdit},      {"DebtorTotal", edtDebtorTotal}, {"cashSales", CashEdit},
      {"CREdit", CREdit},          {"Cardsales", CreditCardEdit},   {"CCREdit", CCREdit},
      {"cheque", ChequeEdit},      {"CHREdit", CHREdit},            {"voucher", VoucherEdit},
      {"VREdit", VREdit},          {"account", AccEdit},            {"ACCREdit", ACCREdit},
      {"bank", BankEdit},          {"BankReEdit", BankReEdit},      {"snapscan", edtSnapScan},
      {"edtSnapScan_C", edtSnapScan_C}, {"zapper", edtZapper},      {"edtZapper_C", edtZapper_C},
      {"roomcharge", edtRoomCharge}, {"edtRoomCharge_C", edtRoomCharge_C}, {"usertender", edtUserTenders},
      {"usertender_r", edtUserRefunds}};
  if (const auto it = boxes.find(VarName); it != boxes.end()) return it->second->text();
  if (const auto it = Summary.Boxes.find(VarName); it != Summary.Boxes.end()) return it->second;
  return QVariant();
}

QVariant TCashOffForm::frxUserDataSet1GetValue(const QString& VarName) const {
  // Reads the form as it stands at the moment of the call, which is what lets CashupReport() use
  // it for one day after another.
  if (VarName == QLatin1String("cashupDate")) return QLocale::c().toString(StartDate, "ddMMyyyy");
  if (VarName == QLatin1String("turnover")) return SalesTotalEdit->text();
  if (VarName == QLatin1String("cashupNo")) return CoffFilter;
  if (VarName == QLatin1String("company")) return CompanyName();
  const std::map<QString, QLineEdit*> boxes{{"cashonhand", Total_TillEdit}, {"Cardsales", CreditCardEdit},
                                            {"cheque", ChequeEdit},         {"voucher", VoucherEdit},
                                            {"account", AccEdit},           {"bank", BankEdit},
                                            {"snapscan", edtSnapScan},      {"zapper", edtZapper},
                                            {"roomcharge", edtRoomCharge}};
  if (const auto it = boxes.find(VarName); it != boxes.end()) return it->second->text();
  return QVariant();
}

QVariant TCashOffForm::frxUserDataSet2GetValue(const QString& VarName) const {
  const QLocale locale = QLocale::system();
  if (VarName == QLatin1String("startdate")) return locale.toString(StartDate, QLocale::ShortFormat);
  if (VarName == QLatin1String("enddate")) return locale.toString(EndDate, QLocale::ShortFormat);
  if (VarName == QLatin1String("drawer"))
    return !DrawerName().trimmed().isEmpty() && Time_Flag ? "Drawer " + QString::number(DrawerID()) : QStringLiteral("ALL");
  if (VarName == QLatin1String("Company")) return CompanyName();
  if (VarName == QLatin1String("Payment")) return gPayment;
  return QVariant();
}

platform::PreparedReport TCashOffForm::CashupReport(const QDateTime& pStart, const QDateTime& pEnd) {
  // Both ends come from pStart's date, so the first row covers one whole day; pEnd only limits how
  // far the rows go on. This day has to be computed before Prepare(), as onFirst computes nothing.
  StartDate = QDateTime(pStart.date(), QTime(0, 0));
  EndDate = QDateTime(pStart.date(), QTime(23, 59, 59, 999));
  fEndDate = pEnd;
  updateTotals(QString());
  const QStringList fields{"cashupDate", "turnover", "cashonhand", "Cardsales", "cheque", "voucher",
                           "account",    "bank",     "snapscan",   "zapper",    "roomcharge"};
  // Each next row moves the day on and computes it; the last row is the day that holds the chosen end, and
  // the screen is left on it.
  bool past = false;
  platform::ReportCallbackDataSource days;
  days.onFirst = [&] { past = false; };
  days.onEof = [&] { return past; };
  days.onNext = [&] {
    // With a start of 1 March and an end of 3 March 18:00, rows follow for 2 and 3 March; 4 March
    // 00:00 lies past the end and stops the report without moving the dates.
    if (StartDate.addDays(1) > fEndDate) {
      past = true;
      return;
    }
    StartDate = StartDate.addDays(1);
    EndDate = EndDate.addDays(1);
    updateTotals(QString());
  };
  days.onValue = [&](const QString& f) { return frxUserDataSet1GetValue(f); };
  Report r;
  r.name = "Cashup Report";
  r.page.width = 297;
  r.page.height = 210;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 14);
  title.AddMemo("TitleMemo", 0, 0, 150, 7, "Cashup Report").font.bold = true;
  title.AddMemo("Printed", 150, 0, 127, 7, QLocale::c().toString(platform::Clock::Now(), "dd/MM/yyyy HH:mm"))
      .hAlign = platform::ReportHAlign::Right;
  auto& header = r.AddBand("Header", ReportBandType::Header, 6);
  // Captions and fields are paired by position, eleven of each, so a new column has to be added to
  // both lists. The width then adapts: 277 / 11 is about 25.2 per column.
  const QStringList captions{"Date", "Turnover", "Cash on hand", "Card", "Cheque", "Voucher",
                             "Account", "Bank", "SnapScan", "Zapper", "Room charge"};
  const double w = 277.0 / double(fields.size());
  for (int i = 0; i < captions.size(); ++i) header.AddMemo("H" + fields[i], w * i, 0, w, 6, captions[i]);
  auto& data = r.AddBand("Days", ReportBandType::MasterData, 6);
  data.dataSource = "Days";
  data.header = "Header";
  for (int i = 0; i < fields.size(); ++i) {
    // The brackets make the memo a field, fetched through onValue for the current day. A new field
    // name therefore also needs an entry in frxUserDataSet1GetValue().
    auto& m = data.AddMemo("D" + fields[i], w * i, 0, w, 6, "[" + fields[i] + "]");
    if (i) m.hAlign = platform::ReportHAlign::Right;
  }
  r.SetDataSource("Days", &days);
  // Prepare() has to run before this method returns: the report was given a pointer to the local
  // data source, and its callbacks use local variables by reference.
  return r.Prepare();
}

// ---- the summary package ----

void TCashOffForm::SendSummaryReport() {
  // Without computed totals nothing is written or sent, and the caller is not told.
  if (!fSummaryDone) return;
  const QString folder = MainForm ? MainForm->TempFolder() : QString();
  // The three names built here share the stamp of the period's end, which keeps them together as
  // one package. After DoPeriodTotals() the cash-up file of drawer 2 starts with
  // "CashUp_NA_Drawer_2_Ending_".
  const QString stamp = cashup::FileStamp(EndDate);
  const QString summaryFile = folder + "Summary_Ending_" + stamp + ".pdf";
  const QString correctionsFile = folder + "Corrections_Ending_" + stamp + ".pdf";
  const QString cashupFile =
      folder + "CashUp_" + CoffFilter + "_Drawer_" + QString::number(DrawerID()) + "_Ending_" + stamp + ".pdf";
  Print_SLip(false, true, QString(), cashupFile, false);

  const auto value = [this](const char* name) { return frxUserSummaryGetValue(name).toString(); };
  std::vector<std::pair<QString, QString>> summary{
      {"Gross Sales Incl", value("grossSales")},     {"Gross Sales Excl", value("GrossSaleExcl")},
      {"VAT", value("VAT")},                         {"Non-VAT Sales", value("nonVatSales")},
      {"Discount", value("discount")},               {"Cust Count", value("custCount")},
      {"Avg Cust Spend", value("basket")},           {"Voids", value("voids")},
      {"Corrections", value("corrections")},         {"Wastage", value("wastage")},
      {"Cash Sales", value("cashSales")},            {"Cash Refunds", value("CREdit")},
      {"Card Sales", value("Cardsales")},            {"Card Refunds", value("CCREdit")},
      {"Cheque", value("cheque")},                   {"Voucher", value("voucher")},
      {"Account", value("account")},                 {"Bank Transfer", value("bank")},
      {"SnapScan", value("snapscan")},               {"Zapper", value("zapper")},
      {"Room Charge", value("roomcharge")},          {"User Tenders", value("usertender")},
      {"Tips", value("tip")},                        {"Payouts", value("FromCD")},
      {"Debtor Payments", value("DebtorTotal")},     {"Cash On Hand", value("cashonhand")},
      {"Counted", value("counted")},                 {"Stockholding", value("stockHolding")},
      {"Qty Adjust", value("mQtyAdjust")},           {"Stock Take", value("mStockTake")},
      {"Write Off", value("mWriteOff")},             {"Wastage (stock)", value("mWastage")},
      {"Transfer Out", value("mTransferOut")},       {"Transfer In", value("mTransferIn")}};
  LinesReport("Management Summary Report", {value("company"), value("dateRange")}, summary).Prepare().SavePdf(summaryFile);
  LinesReport("Corrections", {value("company"), value("dateRange")},
              {{"Voids", value("voids")}, {"Corrections", value("corrections")}, {"Wastage", value("wastage")}})
      .Prepare()
      .SavePdf(correctionsFile);

  // The hourly sales report of the period, as the hourly mail sends it; none without turnover.
  const QString hourlyFile = MakeHourlySalesReport(false);

  // Noted before sending and also without a main form, in which case no message goes out.
  LastSummaryFiles = {summaryFile, correctionsFile, hourlyFile, cashupFile};
  if (MainForm)
    MainForm->SendServerNotifyMessage("pos_summaryreport", CompanyName() + " Summary Report", "Summary " + stamp,
                                      summaryFile, correctionsFile, hourlyFile, cashupFile, QString(), false, false,
                                      true);
}

void TCashOffForm::SummaryDayEndReport(const QDateTime& pStartDate, const QDateTime& pEndDate) {
  // The screen's own dates are moved to the given period and stay there. Exceptions go on to the
  // caller, unlike in the two click handlers below.
  StartDate = pStartDate;
  EndDate = pEndDate;
  DoPeriodTotals();
  SendSummaryReport();
}

void TCashOffForm::SummaryReport2Click() {
  try {
    // Uses the totals that are already there; unlike the month-to-date entry, it computes nothing
    // first.
    SendSummaryReport();
  } catch (const std::exception& e) {
    ShowError("The summary report could not be sent.", e);
  }
}

void TCashOffForm::SummaryReportMonthtodate1Click() {
  try {
    // One reading of the clock serves both ends, so the month cannot change between them. On 14
    // March at 10:30 the period runs from 1 March 00:00 to 14 March 10:30.
    const QDateTime now = platform::Clock::Now();
    StartDate = QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    EndDate = now;
    DoPeriodTotals();
    SendSummaryReport();
  } catch (const std::exception& e) {
    ShowError("The summary report could not be sent.", e);
  }
}
