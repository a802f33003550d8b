/*
 * Computes the debtors and creditors lists and lays out three printed reports from finished
 * figures. TDeterReport works in two steps: Run fills Rows, Summary and the running totals, then
 * Prepare and Sheet only read them, so Run has to come first. GoodsStr picks ageing or period
 * totals and DebtorFlag picks clients or suppliers. Both outputs go by the same Shown flags, which
 * a caller narrows with SetPeriodColumns. The client status and payments reports are free
 * functions that take a filled struct and share the layout helpers here.
 */
#include "pos/clients/DeterReportU.h"

#include <QtCore/QLocale>

#include "pos/cashup/SupplierPayment.h"
#include "pos/clients/ClientTotals.h"
#include "pos/clients/StatementU.h"
#include "pos/core/MainUnit.h"

namespace clients {

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

// Returns the new object by reference so that callers can chain a setting, such as bold or right
// alignment, onto the call. With expressions off, a client named "[Page]" is printed with its
// brackets instead of being evaluated.
platform::ReportObject& Plain(platform::ReportBand& band, const QString& name, double left, double top, double width,
                              double height, const QString& text, double points = 8) {
  platform::ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.allowExpressions = false;  // names and amounts are printed as they are
  o.font.pointSize = points;
  o.wordWrap = false;
  return o;
}

// The title band all list reports share: title, company, print time and page.
void TitleBand(platform::Report& r, const QString& title, const QString& company, const QDateTime& printed,
               double width) {
  // The band name matters: the ColumnTitles bands attach themselves to "TitleBand" by that name.
  auto& t = r.AddBand("TitleBand", ReportBandType::PageHeader, 16);
  Plain(t, "QRLabel1", 0, 0, width - 60, 7, title, 13).font.bold = true;
  Plain(t, "CompLabel", 0, 8, width - 60, 6, company, 10);
  Plain(t, "PrintedLabel", width - 60, 0, 60, 5, QLocale().toString(printed, QLocale::ShortFormat)).hAlign =
      ReportHAlign::Right;
  // Made with AddMemo and not Plain, because [Page] has to be evaluated as an expression.
  auto& page = t.AddMemo("PageLabel", width - 60, 6, 60, 5, "page [Page]");
  page.hAlign = ReportHAlign::Right;
  page.font.pointSize = 8;
}

}  // namespace

// Columns 1, 3 and 5 are the ones Run fills outside the ageing modes; the other cells stay empty
// there, so they are hidden. Run does not call this itself, so the caller must do so before
// Prepare or Sheet.
void TDeterReport::SetPeriodColumns() {
  Titles[1] = "Total";
  Titles[3] = "Payment";
  Titles[5] = "Outstanding";
  Shown = {false, true, false, true, false, true, false};
  SummaryShown = {false, true, false, true, false, true, false};
}

void TDeterReport::Run(const QSqlDatabase& db, const std::vector<RListed>& pList) {
  // Everything that is summed below starts from zero, so the same object can be run again without
  // carrying over the last run.
  Tc = T3 = T6 = T9 = T12 = T15 = TT = TotalDue = Total_Payment = Total_Sales = Currency();
  Rows.clear();
  // Just these two values select ageing; any other GoodsStr falls through to the period totals.
  const bool ageing = GoodsStr == QLatin1String("prod_out") || GoodsStr == QLatin1String("out_st");
  // Clients are aged or totalled in one grouped pass over the store.
  std::map<int, RClientAgeing> ages;
  std::map<int, RClientPeriodTotal> periods;
  if (DebtorFlag && ageing) ages = GetTotalsAll(db, fStatementDate, SystemStart);
  if (DebtorFlag && !ageing) periods = ClientPeriodTotals(db, fStatementDate, f_EDate);
  // Suppliers are aged each at its own statement date, all in one grouped pass.
  std::map<int, cashup::RAgeing> supplierAges;
  if (!DebtorFlag && ageing) {
    std::map<int, QDate> dates;
    // The statement date of a supplier comes from the callback if one is set, else from the main
    // form, else from fStatementDate.
    for (const RListed& l : pList)
      dates[l.ID] = get_stDate_supplier ? get_stDate_supplier(l.ID)
                    : MainForm          ? MainForm->get_stDate_supplier(l.ID)
                                        : fStatementDate;
    supplierAges = cashup::SupplierAgeingAll(db, dates, SystemStart);
  }
  int done = 0;
  for (const RListed& l : pList) {
    // Progress gets the number of rows finished so far, 0 for the first. On a stop the rows
    // already computed stay, and the summary below covers only those.
    if (Progress && !Progress(done++, int(pList.size()), l.Name)) break;
    // The terms are left blank in the period totals of clients; the other modes keep them.
    RDeterRow row{l.Name, DebtorFlag && !ageing ? QString() : l.Terms, {}};
    bool print = false;
    if (ageing) {
      std::array<Currency, 6> bands;
      Currency total;
      if (DebtorFlag) {
        const auto a = ages.find(l.ID);
        // A client without an entry in the map is not skipped; it goes on with a default-built
        // record.
        const RClientAgeing g = a != ages.end() ? a->second : RClientAgeing();
        bands = {g.CurTotal, g.Day30, g.Day60, g.Day90, g.Day120, g.Day150};
        total = g.DTotal;
      } else {
        // operator[] adds a default entry for a supplier that was not aged, so the lookup cannot
        // fail.
        const cashup::RAgeing g = supplierAges[l.ID];
        bands = g.Bands;
        total = g.Total;
      }
      To_ans = total;
      for (size_t i = 0; i < 6; ++i) row.Cells[i] = Money2(bands[i]);
      row.Cells[6] = Money2(total);
      // A negative total is printed too. Bands of 50 and -50 make a total of 0, so that row is
      // dropped unless ShowZeroTotals is set.
      print = total != Currency() || ShowZeroTotals;
      if (print) {
        // The pointers stand in the same order as bands, from current to 150 days. Only printed
        // rows are added, so each summary amount matches the cells above it.
        Currency* sums[] = {&Tc, &T3, &T6, &T9, &T12, &T15};
        for (size_t i = 0; i < 6; ++i) *sums[i] += bands[i];
        TT += total;
      }
    } else {
      if (DebtorFlag) {
        const auto p = periods.find(l.ID);
        const RClientPeriodTotal t = p != periods.end() ? p->second : RClientPeriodTotal();
        To_Total = t.Total;
        To_pay = t.Payment();
        To_ans = t.Outstanding();
      } else {
        // Suppliers are queried one by one here, while the clients were totalled in one pass
        // before the loop.
        const cashup::RSupplierPeriodTotal t = cashup::SupplierPeriodTotal(db, l.ID, fStatementDate, f_EDate);
        To_Total = t.Total;
        To_pay = t.Payment;
        To_ans = t.Outstanding();
      }
      // A row without sales is not printed; its payments still count.
      TotalDue += To_ans;
      Total_Payment += To_pay;
      Total_Sales += To_Total;
      row.Cells[1] = Money2(To_Total);
      row.Cells[3] = Money2(To_pay);
      row.Cells[5] = Money2(To_ans);
      // With sales of 0 and payments of 200, Total_Payment grows by 200 but no row appears. The
      // summary can therefore differ from the sum of the printed cells.
      print = To_Total != Currency();
    }
    if (print) Rows.push_back(std::move(row));
  }
  if (ageing) {
    // The order must follow Titles, with the grand total in the last place.
    const Currency sums[] = {Tc, T3, T6, T9, T12, T15, TT};
    for (size_t i = 0; i < 7; ++i) Summary[i] = Money2(sums[i]);
  } else {
    // Clears what an earlier ageing run may have left in cells 0, 2, 4 and 6, which this mode does
    // not set.
    Summary = {};
    Summary[1] = Money2(Total_Sales);
    Summary[3] = Money2(Total_Payment);
    Summary[5] = Money2(TotalDue);
  }
}

platform::PreparedReport TDeterReport::Prepare(const QDateTime& pPrinted) const {
  platform::Report r;
  r.name = "DeterReport";
  r.jobTitle = "QueltoDebtor";
  // Rows may be empty when nothing passed the print test in Run; the report is still wanted then.
  r.page.printIfEmpty = true;
  TitleBand(r, QRLabel1, CompLabel, pPrinted, 190);
  // The seven cells end at 62 + 7 * 18.2 = 189.4, just inside the width of 190 given to the title
  // band. Changing one width means checking this sum again.
  constexpr double kName = 0, kNameW = 50, kTerms = 50, kTermsW = 12, kFirst = 62, kCellW = 18.2;
  auto& titles = r.AddBand("ColumnTitles", ReportBandType::Child, 7, "TitleBand");
  titles.frame.sides = platform::FrameBottom;
  Plain(titles, "Client", kName, 1, kNameW, 5, Client).font.bold = true;
  Plain(titles, "QRLabel3", kTerms, 1, kTermsW, 5, "Terms").font.bold = true;
  // The position depends on i alone, so a hidden column leaves a gap. In the period layout the
  // visible columns start at 80.2, 116.6 and 153.
  for (size_t i = 0; i < 7; ++i) {
    auto& t = Plain(titles, QString("Title%1").arg(i), kFirst + double(i) * kCellW, 1, kCellW, 5, Titles[i]);
    t.font.bold = true;
    t.hAlign = ReportHAlign::Right;
    t.visible = Shown[i];
  }
  auto& detail = r.AddBand("DetailBand1", ReportBandType::MasterData, 5);
  // This name must equal the one given to SetDataSource, and the bracketed names in the memos must
  // equal the keys of the row maps below.
  detail.dataSource = "Rows";
  detail.AddMemo("SuppText", kName, 0, kNameW, 5, "[Name]").font.pointSize = 8;
  detail.AddMemo("TermText", kTerms, 0, kTermsW, 5, "[Terms]").font.pointSize = 8;
  for (size_t i = 0; i < 7; ++i) {
    auto& c = detail.AddMemo(QString("Cell%1").arg(i), kFirst + double(i) * kCellW, 0, kCellW, 5,
                             QString("[C%1]").arg(i));
    c.font.pointSize = 8;
    c.hAlign = ReportHAlign::Right;
    c.visible = Shown[i];
  }
  // The report is handed a pointer to this local, so it has to live until r.Prepare() has run.
  platform::ReportListDataSource rows;
  for (const RDeterRow& row : Rows) {
    QVariantMap m{{"Name", row.Name}, {"Terms", row.Terms}};
    for (size_t i = 0; i < 7; ++i) m[QString("C%1").arg(i)] = row.Cells[i];
    rows.AddRow(m);
  }
  r.SetDataSource("Rows", &rows);
  auto& summary = r.AddBand("SummaryBand1", ReportBandType::Summary, 7);
  summary.frame.sides = platform::FrameTop;
  for (size_t i = 0; i < 7; ++i) {
    auto& s = Plain(summary, QString("Summary%1").arg(i), kFirst + double(i) * kCellW, 1, kCellW, 5, Summary[i]);
    s.hAlign = ReportHAlign::Right;
    s.font.bold = true;
    // An empty summary cell is hidden even where its column is shown.
    s.visible = SummaryShown[i] && !Summary[i].isEmpty();
  }
  platform::PreparedReport p = r.Prepare();
  p.jobTitle = r.jobTitle;
  return p;
}

// Hidden columns are left out here instead of leaving a gap as on paper. The period layout gives
// five columns: name, terms and three amounts.
QList<QStringList> TDeterReport::Sheet() const {
  QList<QStringList> sheet{{QRLabel1}, {CompLabel}, {}};
  QStringList head{Client, "Terms"};
  for (size_t i = 0; i < 7; ++i)
    if (Shown[i]) head << Titles[i];
  sheet << head;
  for (const RDeterRow& row : Rows) {
    QStringList l{row.Name, row.Terms};
    for (size_t i = 0; i < 7; ++i)
      if (Shown[i]) l << row.Cells[i];
    sheet << l;
  }
  // The blank under "Terms" keeps the totals below their own columns; a shown column without a
  // summary gets a blank for the same reason.
  QStringList total{"Total", QString()};
  for (size_t i = 0; i < 7; ++i)
    if (Shown[i]) total << (SummaryShown[i] ? Summary[i] : QString());
  sheet << total;
  return sheet;
}

// Every listed client gets a row, in the order of pList, even with nothing to report. Unlike Run,
// no zero test drops rows, so TotalDue is the sum of all the rows.
RClientStatusReport ClientStatusReport(const QSqlDatabase& db, const std::vector<RListed>& pList,
                                       const QString& pCompany) {
  RClientStatusReport r;
  r.Company = pCompany;
  const std::map<int, RClientStatus> all = ClientStatusTotals(db);
  for (const RListed& l : pList) {
    const auto s = all.find(l.ID);
    const RClientStatus t = s != all.end() ? s->second : RClientStatus();
    r.Rows.push_back({l.Name, t.AccBalance, t.Credits, t.Transactions(), t.Payments, t.Disc, t.TotalDue()});
    r.TotalDue += t.TotalDue();
  }
  return r;
}

platform::PreparedReport PrepareClientStatus(const RClientStatusReport& s, const QDateTime& pPrinted) {
  platform::Report r;
  r.name = "ClientStatusR";
  r.jobTitle = "QueltoClientStatus";
  r.page.printIfEmpty = true;
  TitleBand(r, "Client Status Report", s.Company, pPrinted, 190);
  const char* titles[] = {"Client", "Acc Balance", "Credits", "Transactions", "Payments", "Disc", "Total Due"};
  // Each left edge is the previous one plus its width, and the last column ends at 168 + 22 = 190.
  // Titles, edges and the keys C0 to C6 share one index, so a new column must be added to all of
  // them.
  const double left[] = {0, 58, 80, 102, 126, 148, 168}, width[] = {58, 22, 22, 24, 22, 20, 22};
  auto& head = r.AddBand("ColumnTitles", ReportBandType::Child, 7, "TitleBand");
  head.frame.sides = platform::FrameBottom;
  for (int i = 0; i < 7; ++i) {
    auto& t = Plain(head, QString("Title%1").arg(i), left[i], 1, width[i], 5, titles[i]);
    t.font.bold = true;
    if (i > 0) t.hAlign = ReportHAlign::Right;
  }
  auto& detail = r.AddBand("DetailBand1", ReportBandType::MasterData, 5);
  detail.dataSource = "Rows";
  for (int i = 0; i < 7; ++i) {
    auto& c = detail.AddMemo(QString("Cell%1").arg(i), left[i], 0, width[i], 5, QString("[C%1]").arg(i));
    c.font.pointSize = 8;
    c.wordWrap = false;
    if (i > 0) c.hAlign = ReportHAlign::Right;
  }
  platform::ReportListDataSource rows;
  for (const RStatusRow& row : s.Rows) {
    rows.AddRow({{"C0", row.Client},
                 {"C1", row.AccBalance.Format(2)},
                 {"C2", row.Credits.Format(2)},
                 {"C3", row.Transactions.Format(2)},
                 {"C4", row.Payments.Format(2)},
                 {"C5", row.Disc.Format(2)},
                 {"C6", row.TotalDue.Format(2)}});
  }
  r.SetDataSource("Rows", &rows);
  auto& summary = r.AddBand("SummaryBand1", ReportBandType::Summary, 8);
  summary.frame.sides = platform::FrameTop;
  Plain(summary, "SummaryCaption", 80, 1, 66, 5, "Outstanding client payments").font.bold = true;
  // Spans the last two columns, 148 to 190, so the amount ends flush with the "Total Due" cells.
  auto& due = Plain(summary, "DueLabel", 148, 1, 42, 5, Money2(s.TotalDue));
  due.hAlign = ReportHAlign::Right;
  due.font.bold = true;
  platform::PreparedReport p = r.Prepare();
  p.jobTitle = r.jobTitle;
  return p;
}

platform::PreparedReport PreparePaymentReport(const RPaymentReport& s, const QDateTime& pPrinted) {
  platform::Report r;
  r.name = "PaymentR";
  r.jobTitle = "QueltoPayment";
  // A landscape page: nine columns need 277 of width, where the other reports use 190.
  r.page.width = 297;
  r.page.height = 210;
  r.page.printIfEmpty = true;
  // Built here and not by TitleBand, since it also holds the customer and letterhead blocks. It
  // keeps the same name for ColumnTitles to attach to.
  auto& t = r.AddBand("TitleBand", ReportBandType::PageHeader, 40);
  Plain(t, "TitleLabel", 0, 0, 120, 7, "Client payments", 13).font.bold = true;
  Plain(t, "QRLabel4", 0, 8, 160, 5, s.Period, 9);
  Plain(t, "PrintedLabel", 217, 0, 60, 5, QLocale().toString(pPrinted, QLocale::ShortFormat)).hAlign =
      ReportHAlign::Right;
  auto& customer = Plain(t, "CustomerMemo", 0, 14, 130, 25, {}, 9);
  customer.SetLines(s.Customer);
  auto& store = Plain(t, "AddMemo", 150, 6, 127, 33, {}, 9);
  store.SetLines(s.Letterhead);
  const char* titles[] = {"Account No", "Debit/Credit", "Received", "Discount", "Amount",
                          "Pay method", "Description",  "Reference", "Done by"};
  // The last column ends at 242 + 35 = 277, the same right edge as the print time, the letterhead
  // and the totals.
  const double left[] = {0, 28, 50, 72, 94, 118, 146, 206, 242}, width[] = {28, 22, 22, 22, 24, 28, 60, 36, 35};
  auto& head = r.AddBand("ColumnTitles", ReportBandType::Child, 7, "TitleBand");
  head.frame.sides = platform::FrameBottom;
  for (int i = 0; i < 9; ++i) Plain(head, QString("Title%1").arg(i), left[i], 1, width[i], 5, titles[i]).font.bold = true;
  auto& detail = r.AddBand("DetailBand1", ReportBandType::MasterData, 5);
  detail.dataSource = "Rows";
  for (int i = 0; i < 9; ++i) {
    auto& c = detail.AddMemo(QString("Cell%1").arg(i), left[i], 0, width[i], 5, QString("[C%1]").arg(i));
    c.font.pointSize = 8;
    c.wordWrap = false;
  }
  platform::ReportListDataSource rows;
  for (const RPaymentRow& p : s.Rows) {
    rows.AddRow({{"C0", p.AccNumber},
                 {"C1", p.Payment},
                 {"C2", QLocale().toString(p.DateReceived, QLocale::ShortFormat)},
                 {"C3", Fixed2(p.Discount)},
                 {"C4", Fixed2(p.Amount)},
                 {"C5", p.Method},
                 {"C6", p.Reason},
                 {"C7", p.Reference},
                 {"C8", p.FirstName}});
  }
  r.SetDataSource("Rows", &rows);
  auto& summary = r.AddBand("SummaryBand1", ReportBandType::Summary, 20);
  summary.frame.sides = platform::FrameTop;
  auto& comment = Plain(summary, "CommentMemo", 0, 1, 140, 5, {});
  comment.SetLines(s.Comment);
  // Plain switches wrapping off; the comment is free text, so it is switched on again.
  comment.wordWrap = true;
  Plain(summary, "PayCaption", 180, 1, 40, 5, "Payment Total").font.bold = true;
  // Both totals arrive as finished text and are not added up from the rows here, so the caller
  // must keep them in step with s.Rows.
  Plain(summary, "QRLabel14", 220, 1, 57, 5, s.PaymentTotal).hAlign = ReportHAlign::Right;
  Plain(summary, "DiscCaption", 180, 7, 40, 5, "Discount Total").font.bold = true;
  Plain(summary, "QRLabel15", 220, 7, 57, 5, s.DiscountTotal).hAlign = ReportHAlign::Right;
  platform::PreparedReport p = r.Prepare();
  p.jobTitle = r.jobTitle;
  return p;
}

}  // namespace clients
