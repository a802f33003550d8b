/*
 * Reads the client, payments and branch names of a statement, turns them into text blocks and lays
 * everything out as a prepared report. The readers and block builders supply the parts of an
 * RStatement; PrepareStatement then works from that struct alone and touches no database. The
 * account lines, meaning the balance brought forward and the payments, are parallel lists, one per
 * column, whose entries belong together by position. Sales print as detail rows below them, and
 * the ageing goes into the page footer.
 */
#include "pos/clients/StatementU.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <set>

#include "platform/TextFile.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

using platform::ReportBandType;
using platform::ReportHAlign;

// Column positions (mm from the left margin) shared by the titles, the account lines and the rows.
struct RCol {
  const char* Title;
  double Left, Width;
  ReportHAlign Align;
};
// Each column starts where the one before it ends (0 + 22 = 22, 22 + 26 = 48, and so on) and the
// last ends at 169 + 21 = 190, the width the footer boxes share. Changing one width means moving
// every column to its right.
constexpr RCol kDate{"Date", 0, 22, ReportHAlign::Left};
constexpr RCol kInv{"Inv No", 22, 26, ReportHAlign::Left};
constexpr RCol kOrder{"Order No", 48, 45, ReportHAlign::Left};
constexpr RCol kBranch{"Branch", 93, 32, ReportHAlign::Left};
constexpr RCol kDebit{"Debit", 125, 22, ReportHAlign::Right};
constexpr RCol kCredit{"Credit", 147, 22, ReportHAlign::Right};
constexpr RCol kAmount{"Amount", 169, 21, ReportHAlign::Right};

platform::ReportObject& Plain(platform::ReportBand& band, const QString& name, double left, double top, double width,
                              double height, const QString& text = {}) {
  platform::ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.allowExpressions = false;  // store and client texts are printed as they are
  return o;
}

// Unlike Plain, this leaves expressions on, because the detail row needs its "[DateText]" style
// fields evaluated. Callers that put fixed or stored text in a column switch them off themselves.
platform::ReportObject& Column(platform::ReportBand& band, const QString& name, const RCol& c, double height,
                               const QString& text = {}) {
  platform::ReportObject& o = band.AddMemo(name, c.Left, 0, c.Width, height, text);
  o.hAlign = c.Align;
  o.font.pointSize = 8;
  return o;
}

}  // namespace

RStatementClient LoadStatementClient(const QSqlDatabase& db, int pClientID) {
  QSqlQuery q = ExecSql(db,
                        "select COMPANY, FIRSTNAME, LASTNAME, VATREGNO, POSTALADDRESS, CITYPA, POSTALCODEPA, "
                        "PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, VIEWADDRESS from CLIENTDETAILS where "
                        "CLIENTID = ?",
                        {pClientID});
  RStatementClient c;
  c.ClientID = pClientID;
  // An unknown client comes back with its number and empty texts, so the statement still builds,
  // with a bare "TO: " line.
  if (!q.next()) return c;
  c.Company = Text(q.value(0));
  c.Contact = (Text(q.value(1)) + ' ' + Text(q.value(2))).trimmed();
  c.VatRegNo = Text(q.value(3));
  c.PostalAddress = Text(q.value(4));
  c.CityPA = Text(q.value(5));
  c.PostalCodePA = Text(q.value(6));
  c.PhysicalAddress = Text(q.value(7));
  c.Building = Text(q.value(8));
  c.CityPH = Text(q.value(9));
  c.PostalCodePH = Text(q.value(10));
  c.ViewAddress = q.value(11).toInt();
  return c;
}

QStringList Set_Postal(const RStatementClient& c) { return {c.PostalAddress, c.CityPA, c.PostalCodePA}; }

// Only the building line is dropped when empty; an empty city or postal code keeps its blank line.
QStringList Set_Address(const RStatementClient& c) {
  QStringList lines{c.PhysicalAddress};
  if (!c.Building.isEmpty()) lines << c.Building;
  lines << c.CityPH << c.PostalCodePH;
  return lines;
}

// ViewAddress 1 forces the postal address and 2 the physical one, even if that one is empty. Any
// other value, including the 0 that a NULL turns into, takes the postal address when its first
// line is filled and the physical one otherwise. The contact name stands in for a missing company.
QStringList CustomerBlock(const RStatementClient& c, bool pZraActive) {
  QStringList lines{"TO: " + (!c.Company.isEmpty() ? c.Company : c.Contact), QString()};
  switch (c.ViewAddress) {
    case 1: lines << Set_Postal(c); break;
    case 2: lines << Set_Address(c); break;
    default: lines << (!c.PostalAddress.isEmpty() ? Set_Postal(c) : Set_Address(c)); break;
  }
  if (!c.VatRegNo.trimmed().isEmpty())
    lines << QString() << (pZraActive ? "TPIN: " : "VAT Reg No ") + c.VatRegNo;
  return lines;
}

// Rows with the same date, reference, kind and cash-book row are summed into one. Two parts of 60
// and 40 that agree in these four therefore show as a single payment of 100. A payment with
// TRANSACTID 0 has no cash-book row to give its kind, so the query calls it debit, which
// AccountLines prints as a payment made. Both end dates are included.
std::vector<RStatementPayment> Statement_PaymentQ(const QSqlDatabase& db, int pClientID, const QDate& pStart,
                                                  const QDate& pEnd) {
  // A payment needs its user, and (unless it came from the account balance) its cash-book row with that
  // row's method and category; one without them is not listed.
  QSqlQuery q = ExecSql(
      db,
      "select P.DATERECEIVED, P.REFERENCE, case when P.TRANSACTID = 0 then 'debit' else TR.PAYMENT end, "
      "P.TRANSACTID, sum(coalesce(P.FROMACCBALANCE, 0)), sum(coalesce(P.AMOUNT, 0)), sum(coalesce(P.DISCOUNT, 0)) "
      "from CLIENTPAYMENT P join USERS U on U.USERID = P.USERID "
      "left join TRANSACT TR on TR.TRANSACTID = P.TRANSACTID and P.TRANSACTID <> 0 "
      "left join PAYMETHOD M on M.PAYMETHODID = TR.METHODID "
      "left join EXPENSECAT E on E.EXPENSECATID = TR.EXPENSECATID "
      "where P.CLIENTID = ? and P.DATERECEIVED >= ? and P.DATERECEIVED <= ? and (P.TRANSACTID = 0 or "
      "(TR.TRANSACTID is not null and M.PAYMETHODID is not null and E.EXPENSECATID is not null)) "
      "group by 1, 2, 3, 4 order by 1, 2, 4",
      {pClientID, pStart, pEnd});
  std::vector<RStatementPayment> rows;
  while (q.next()) {
    rows.push_back({q.value(0).toDate(), Text(q.value(1)), Text(q.value(2)), q.value(3).toInt(),
                    Currency::FromVariant(q.value(4)), Currency::FromVariant(q.value(5)),
                    Currency::FromVariant(q.value(6))});
  }
  return rows;
}

// Puts the locale's decimal sign in place of the point: 12.50 prints as 12,50 where the locale
// uses a comma.
QString Fixed2(Currency c) {
  QString s = c.Format(2);
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) s.replace('.', point);
  return s;
}

QString Money2(Currency c) { return c.FormatCurrency(); }

// The balance brought forward goes first and picks its column by sign: -80 lands under credit with
// its own minus, while 80, and also zero, lands under debit. Payments received follow under credit
// with a minus put in front, payouts under debit without one.
RStatementLines AccountLines(Currency pBroughtForward, const std::vector<RStatementPayment>& pPayments) {
  RStatementLines l;
  const QString bf = Fixed2(pBroughtForward);
  if (pBroughtForward < Currency()) l.SetBottom({}, {}, "BALANCE BROUGHT FORWARD", {}, bf, {});
  else l.SetBottom({}, {}, "BALANCE BROUGHT FORWARD", bf, {}, {});
  for (const RStatementPayment& p : pPayments) {
    const bool received = p.Payment.compare(QLatin1String("debit"), Qt::CaseInsensitive) == 0;
    const QString what = received ? "PAYMENT MADE" : "CASH PAYOUT";
    const QString date = QLocale().toString(p.DateReceived, QLocale::ShortFormat);
    const auto line = [&](const QString& description, Currency amount) {
      if (received) l.SetBottom(date, p.Reference, description, {}, "-" + Fixed2(amount), {});
      else l.SetBottom(date, p.Reference, description, Fixed2(amount), {}, {});
    };
    // Money taken from the account balance and money paid in count as one sum: 30 and 70 print as
    // one line of 100. The discount has its own line, so a row that holds nothing but a discount
    // prints just that, and a row with neither prints nothing.
    const Currency paid = p.FromAccBalance + p.Amount;
    if (paid != Currency()) line(what, paid);
    if (p.Discount != Currency()) line("DISCOUNT", p.Discount);
  }
  return l;
}

// A reference that starts with WH already carries its prefix and is kept. Otherwise the status
// chooses it: 1045 becomes CN1045 for a credit and INV1045 for anything else.
QString StatementRef(const RTransRow& r) {
  if (r.StInvRef.left(2) == QLatin1String("WH")) return r.StInvRef;
  return (r.Status == QLatin1String("credit") ? "CN" : "INV") + r.StInvRef;
}

// Collects the branch numbers in use first, so rows without a branch cost no query. A number not
// found in BRANCH is left out of the map, and its rows print an empty branch.
std::map<int, QString> BranchNames(const QSqlDatabase& db, const std::vector<RTransRow>& rows) {
  std::set<int> ids;
  for (const RTransRow& r : rows)
    if (r.BranchID > 0) ids.insert(r.BranchID);
  std::map<int, QString> names;
  if (ids.empty()) return names;
  QSqlQuery q = ExecSql(db, "select BRANCHID, NAME from BRANCH");
  while (q.next())
    if (ids.count(q.value(0).toInt())) names[q.value(0).toInt()] = Text(q.value(1));
  return names;
}

QStringList StatementComment(const QString& pAppLocation) {
  QFile f(pAppLocation + "/files/StateComment.Txt");
  // A missing or unreadable file simply means a statement without a comment.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = platform::DecodeText(f.readAll()).Text;
  text.replace("\r\n", "\n");
  QStringList lines = text.split('\n');
  // The line end that closes the file would otherwise count as one more blank line. Just one is
  // dropped, so blank lines left on purpose before it stay.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

platform::PreparedReport PrepareStatement(const RStatement& s) {
  platform::Report r;
  r.name = "Statement";
  r.jobTitle = "QueltoStatement";
  r.page.printIfEmpty = true;
  r.page.pageHeaderOnFirstPage = true;
  r.page.pageFooterOnLastPage = true;

  auto& head = r.AddBand("TitleBand1", ReportBandType::PageHeader, 72);
  head.frame.sides = platform::FrameAll;
  if (s.ShowLogo && !s.Logo.isNull()) {
    auto& logo = head.AddPicture("LogoImage", 2, 2, platform::MmFromDots(s.LogoWidth, 96),
                                 platform::MmFromDots(s.LogoHeight, 96));
    logo.picture = s.Logo;
    logo.keepAspect = false;  // stretched into its box
    // The caps keep the logo clear of its neighbours: from 2 mm it reaches at most 102 across,
    // with the title starting at 120, and 32 down, with the customer block starting at 36. The
    // width and height are capped separately, so an oversized logo may change its proportions.
    logo.width = std::min(logo.width, 100.0);
    logo.height = std::min(logo.height, 30.0);
  }
  auto& title = Plain(head, "TitleLabel", 120, 2, 68, 10, "STATEMENT");
  title.font.pointSize = 18;
  title.font.bold = true;
  title.hAlign = ReportHAlign::Right;
  head.AddShape("DateBox", 120, 13, 68, 18);
  Plain(head, "AccCaption", 122, 14, 34, 5, "Customer Acc No").font.pointSize = 8;
  Plain(head, "AccLabel", 156, 14, 31, 5, QString::number(s.ClientID)).font.pointSize = 8;
  Plain(head, "QRLabel2", 122, 19.5, 34, 5, s.DateCaption).font.pointSize = 8;
  Plain(head, "DateLabel", 156, 19.5, 31, 5, s.DateText).font.pointSize = 8;
  Plain(head, "PageCaption", 122, 25, 34, 5, "Page Number").font.pointSize = 8;
  // Added without Plain, because "[Page]" has to be evaluated as an expression.
  head.AddMemo("PageLabel", 156, 25, 31, 5, "[Page]").font.pointSize = 8;
  auto& customer = Plain(head, "CustomerMemo", 2, 36, 95, 34);
  customer.SetLines(s.Customer);
  customer.font.pointSize = 9;
  auto& store = Plain(head, "AddMemo", 100, 36, 88, 34);
  store.SetLines(s.Letterhead);
  store.font.pointSize = 9;

  auto& titles = r.AddBand("ChildBand3", ReportBandType::Child, 7, "TitleBand1");
  titles.frame.sides = platform::FrameBottom;
  for (const RCol* c : {&kDate, &kInv, &kOrder, &kBranch, &kDebit, &kCredit, &kAmount}) {
    auto& t = Column(titles, QString("Title") + c->Title, *c, 6, c->Title);
    t.allowExpressions = false;
    t.font.bold = true;
  }

  // The account lines print once, above the first transaction row.
  auto& group = r.AddBand("QRGroup1", ReportBandType::Header, 5);
  group.reprintHeaderOnNewPage = false;
  group.printIfDetailEmpty = true;
  // Account lines have no branch, so their description may run across that column as well: 45 + 32
  // = 77 mm, up to where Debit starts.
  const RCol orderWide{"Order No", kOrder.Left, kOrder.Width + kBranch.Width, ReportHAlign::Left};
  const std::pair<const char*, std::pair<const RCol*, const QStringList*>> memos[] = {
      {"DateMemo", {&kDate, &s.Lines.Dates}},      {"InvMemo", {&kInv, &s.Lines.Invoices}},
      {"OrderMemo", {&orderWide, &s.Lines.Orders}}, {"DebitMemo", {&kDebit, &s.Lines.Debits}},
      {"CreditMemo", {&kCredit, &s.Lines.Credits}}, {"AmountMemo", {&kAmount, &s.Lines.Amounts}}};
  for (const auto& [name, col] : memos) {
    auto& m = Column(group, name, *col.first, 4);
    m.allowExpressions = false;
    // The memos stand side by side and match line by line; one wrapped description would push the
    // rest of its column out of step with the amounts.
    m.wordWrap = false;
    m.SetLines(*col.second);
  }

  auto& detail = r.AddBand("DetailBand1", ReportBandType::MasterData, 5);
  detail.dataSource = "Trans";
  detail.header = "QRGroup1";
  Column(detail, "DateText", kDate, 4.5, "[DateText]");
  auto& id = Column(detail, "IDText", kInv, 4.5, "[IDText]");
  Column(detail, "OrderText", kOrder, 4.5, "[OrderText]").wordWrap = false;
  Column(detail, "Branch", kBranch, 4.5, "[Branch]");
  Column(detail, "DebText", kDebit, 4.5, "[DebText]");
  Column(detail, "CredText", kCredit, 4.5, "[CredText]");
  auto& amount = Column(detail, "A_Label", kAmount, 4.5, "[A_Label]");

  // The report gets this source by address, so it has to stay alive until Prepare has run.
  platform::ReportListDataSource rows;
  if (s.Rows.empty()) {
    // A statement without documents says so in the order column, and nothing else.
    id.visible = false;
    amount.visible = false;
    rows.AddRow({{"OrderText", "No transactions for period"}});
  }
  for (const RTransRow& t : s.Rows) {
    // The match is exact. A row with any other status leaves both the debit and the credit column
    // empty and shows its total in the amount column alone.
    const bool debit = t.Status == QLatin1String("debit"), credit = t.Status == QLatin1String("credit");
    const auto branch = s.Branches.find(t.BranchID);
    // A credit note may be stored negative; it prints once with its minus.
    const Currency abs = t.Total < Currency() ? -t.Total : t.Total;
    rows.AddRow({{"DateText", QLocale().toString(t.Date, QLocale::ShortFormat)},
                 {"IDText", StatementRef(t)},
                 {"OrderText", t.OrderNumber},
                 {"Branch", branch != s.Branches.end() ? branch->second : QString()},
                 {"DebText", debit ? Fixed2(t.Total) : QString()},
                 {"CredText", credit ? "-" + Fixed2(abs) : QString()},
                 {"A_Label", credit ? "-" + Fixed2(abs) : Fixed2(t.Total)}});
  }
  r.SetDataSource("Trans", &rows);

  auto& summary = r.AddBand("SummaryBand1", ReportBandType::Summary, 6);
  auto& comment = Plain(summary, "CommentMemo", 0, 2, 190, 4);
  comment.SetLines(s.Comment);
  comment.font.pointSize = 8;

  auto& foot = r.AddBand("PageFooterBand1", ReportBandType::PageFooter, 22);
  Plain(foot, "DLabel", 0, 0, 80, 5, s.ForText).font.pointSize = 8;
  // The captions and the amounts below are paired by index, oldest period first and the total
  // last, so both arrays have to change together.
  const char* ages[] = {"150 DAYS & over", "120 DAYS", "90 DAYS", "60 DAYS", "30 DAYS", "CURRENT", "TOTAL"};
  const Currency amounts[] = {s.Ageing.Day150, s.Ageing.Day120, s.Ageing.Day90, s.Ageing.Day60,
                              s.Ageing.Day30,  s.Ageing.CurTotal, s.Ageing.DTotal};
  // Seven equal boxes across the 190 mm, about 27.1 mm each.
  const double w = 190.0 / 7;
  for (int i = 0; i < 7; ++i) {
    auto& t = Plain(foot, QString("AgeTitle%1").arg(i), i * w, 6, w, 6, ages[i]);
    t.frame.sides = platform::FrameAll;
    t.hAlign = ReportHAlign::Center;
    t.font.pointSize = 7;
    t.font.bold = true;
    // The names count down while the boxes go right: i = 0 is Label7 with the oldest period, i = 6
    // is Label1 with the total.
    auto& a = Plain(foot, QString("Label%1").arg(7 - i), i * w, 12, w, 6, Money2(amounts[i]));
    a.frame.sides = platform::FrameAll;
    a.hAlign = ReportHAlign::Center;
    a.font.pointSize = 8;
  }
  platform::PreparedReport prepared = r.Prepare();
  prepared.jobTitle = r.jobTitle;
  return prepared;
}

}  // namespace clients
