/*
 * Turns the texts of the cash-up screen into pairs of label and value, then lays those pairs out
 * as a report page or writes them as worksheet rows. BuildCashupSlip does the filling, and
 * CashupSlipReport and SaveCashupSlipSheet read the finished slip, so both outputs carry the same
 * lines. Most figures are copied as text; the few that are summed or re-formatted go through
 * Number, where an unreadable text ends the build with an exception.
 */
#include "pos/cashup/CashupSlip.h"

#include <QtCore/QLocale>

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Spreadsheet.h"

namespace cashup {

namespace {

constexpr double kPageMm = 80;
constexpr double kUnits = 302;  // the 80 mm page in layout units

// Layout units to millimetres: 302 units give 80 mm, and the default value column at 211 units
// starts at about 55.9 mm.
double Mm(double units) { return units * kPageMm / kUnits; }

// The C locale keeps day and month names in English on every system. With AP in the pattern the
// hours run to 12, so 14:05 prints as 02:05:00 PM.
QString SlipDate(const QDateTime& d) { return QLocale::c().toString(d, "hh:mm:ss AP ddd dd MMM yyyy"); }

// A displayed figure read back as a number and written with two decimals.
Currency Number(const QString& shown) {
  // The system locale is asked only when Currency::Parse gives no value. A text that neither can
  // read throws, so it cannot slip into a sum as zero.
  if (const auto value = Currency::Parse(shown.trimmed())) return *value;
  bool ok = false;
  const double regional = QLocale::system().toDouble(shown.trimmed(), &ok);
  if (!ok) throw platform::Exception("'" + shown + "' is not a valid floating point value");
  return Currency::FromDouble(regional);
}

QString Fixed(Currency c) { return c.Format(2); }

void AddTransactions(std::vector<std::pair<QString, QString>>& lines, const std::vector<RSlipTransaction>& rows) {
  for (const RSlipTransaction& t : rows) {
    // The sign comes from the kind of payment: anything but "debit" gets a minus in front of the
    // formatted amount.
    const QString amount =
        t.Payment.compare(QLatin1String("debit"), Qt::CaseInsensitive) == 0 ? Fixed(t.Amount) : "-" + Fixed(t.Amount);
    const QString first = t.Description.left(30).trimmed();
    // A description takes at most two lines of 30 characters, and the amount stands beside the
    // last one. With 45 characters the first line has an empty value and the second holds 15
    // characters and the amount; text after character 60 is dropped.
    if (t.Description.size() > 30) {
      lines.emplace_back(first, QString());
      lines.emplace_back(t.Description.mid(30, 30).trimmed(), amount);
    } else {
      lines.emplace_back(first, amount);
    }
  }
}

}  // namespace

// CashupSlipReport places the same header lines one by one in its own code, so a change of order
// or a new line must be made in both.
QStringList RCashupSlip::HeaderLines() const {
  QStringList h{Logo_Label, CoffLabel, DrawerLabel, qrCashupLocation, qrDoneBy, qrLocation, DateLabel};
  if (DateLabel2Visible) h << DateLabel2;
  h << QRSysData1;
  return h;
}

RCashupSlip BuildCashupSlip(const RCashupSlipData& d) {
  RCashupSlip s;
  s.qrCashupLocation = d.Location;
  s.Logo_Label = d.Company;
  s.qrLocation = d.Address;
  s.qrDoneBy = "Done by: " + d.DoneBy;
  // Three headings are possible: a range of dates, one drawer whose start and end are equal, or a
  // single picked day without a second date line. The last two leave DrawerLabel at its default
  // text.
  if (d.StartDate != d.EndDate) {
    s.DateLabel = SlipDate(d.StartDate) + (d.Time_Flag ? "  To" : "   To");
    s.DateLabel2 = SlipDate(d.EndDate);
    s.DrawerLabel = d.Time_Flag ? d.DrawerName : QStringLiteral("Totals for date");
  } else if (d.Time_Flag) {
    s.DateLabel = SlipDate(d.StartDate) + "  To";
    s.DateLabel2 = SlipDate(d.EndDate);
  } else {
    s.DateLabel = QLocale::c().toString(d.PickedDate, "dddd dd MMMM yyyy");
    s.DateLabel2Visible = false;
  }
  s.QRSysData1 = "Print Date: " + QLocale::c().toString(d.PrintDate, "dd/MM/yyyy hh:mm:ss");

  const RSlipFigures& f = d.F;
  // When the difference is not to be shown, both values become empty but their rows remain, so the
  // slip keeps its layout.
  const QString counted = d.OverShortShown ? f.CountedCash : QString();
  const QString overShort = d.OverShortShown ? f.OverShort : QString();
  auto& l = s.Lines;
  // The order here is the order on paper, and an empty pair is a spacer line that also counts
  // towards the page length. The turnover is added from displayed texts: 900.00 and 135.00 print
  // as 1035.00.
  l = {{"TENDER TYPES...", ""},
       {"Cash sales", f.CashSales},
       {"   refunds", f.CashRefunds},
       {"Credit Card", f.CardSales},
       {"   refunds", f.CardRefunds},
       {"Cheque", f.ChequeSales},
       {"   refunds", f.ChequeRefunds},
       {"Voucher", f.VoucherSales},
       {"   refunds", f.VoucherRefunds},
       {"Account", f.AccountSales},
       {"   refunds", f.AccountRefunds},
       {"Bank EFT", f.BankTransferSales},
       {"   refunds", f.BankTransferRefunds},
       {"SnapScan", f.SnapScanSales},
       {"   refunds", f.SnapScanRefunds},
       {"Zapper", f.ZapperSales},
       {"   refunds", f.ZapperRefunds},
       {"Room Charge", f.RoomChargeSales},
       {"   refunds", f.RoomChargeRefunds},
       {"User Tenders", f.UserTenderSales},
       {"   refunds", f.UserTenderRefunds},
       {"", ""},
       {"TIPS/CASH BACK...", ""},
       {"On Card", f.CardTips},
       {"On Cash", f.CashTips},
       {"Total", f.TipsTotal},
       {"", ""},
       {"TOTAL TURNOVER", Fixed(Number(f.NetSalesExVat) + Number(f.NetVat))},
       {"", ""},
       {"CASH RECON...", ""},
       {"Cash Received", f.CashSales},
       {"Receipts/Payouts", f.Payouts},  // money received into the drawer is no pay-out
       {"Balance", f.ExpectedCash},
       {"Cash Counted", counted},
       {"Discrepancy", overShort},
       {"Total Cash Holding", d.EnableMoneyDrop ? f.CashHeld : QStringLiteral("NA - Not in use")},
       {"", ""},
       {"GENERAL...", ""},
       {"Units Per Sale", f.UnitsPerSale},
       {"Receipts/Payouts", f.Payouts},
       {"Float", f.Float},
       {"Correction", f.CorrectionTotal},
       {"Void", f.VoidTotal},
       {"Waste", f.WastageTotal},
       {"Discount", f.Discounts},
       {"Returns", f.CategorySales},
       {"Cash only Credits", f.RefundsFromDrawer},
       {"No of sales", QString::number(d.Num_Off_Trans)},
       {"No of credits", QString::number(d.Num_Off_Credit_Trans)},
       {"Total Excl Credits", Fixed(Number(f.SalesExVat) + Number(f.SalesVat))},
       {"Credits", Fixed(Number(f.CreditExVat) + Number(f.CreditVat))},
       {"Tips", Fixed(Number(f.TipsTotal))},
       {"Service Charge", Fixed(Number(f.ServiceCharge))},
       {"", ""},
       {"Sold Excl, incl CR", f.NetSalesExVat},
       {"VAT", f.NetVat},
       {"", ""},
       {"Credits Excl", f.CreditExVat},
       {"VAT", f.CreditVat},
       {"", ""},
       {"Sold Excl VAT & CR", f.SalesExVat},
       {"VAT", f.SalesVat},
       {"", ""},
       {"VAT Sales (excl)", f.VatableSales},
       {"Non-VAT sales", f.ZeroRatedSales}};

  l.emplace_back("", "");
  l.emplace_back("CASH RECEIPTS/PAYOUTS", "");
  AddTransactions(l, d.Receipts);
  l.emplace_back("", "");
  l.emplace_back("BANK PAYMENTS", "");
  AddTransactions(l, d.BankPayments);

  l.emplace_back("", "");
  l.emplace_back("RETURN LIST", "Qty");
  l.emplace_back("Total returned", f.CategoryQuantity);
  l.emplace_back("", "");
  // Prices in the return list use the currency symbol and number format of the system, unlike the
  // fixed two decimals elsewhere on the slip.
  const QLocale locale = QLocale::system();
  for (const RSlipReturnRow& r : d.Returns) {
    // Products without a name are left out of the list, but the total above it comes from
    // CategoryQuantity and does not change.
    if (r.ProductName.trimmed().isEmpty()) continue;
    l.emplace_back(r.ProductName, locale.toCurrencyString(r.SelPrice.ToDouble(), locale.currencySymbol(), 2) +
                                      "   \"" + QString::number(r.QuantitySold, 'f', 2) + "\"");
  }
  if (!d.Currencies.empty()) {
    l.emplace_back("MULTI CURRENCY", "");
    for (const RSlipCurrencyRow& c : d.Currencies) l.emplace_back(c.CurrType + " " + c.WayOfPayment, Fixed(c.CurrTotal));
  }
  // "NA" means that no cash-off number was chosen; it is also the default of CoffFilter.
  s.CoffLabel = d.CoffFilter == QLatin1String("NA") ? QStringLiteral("Sales Grouped Per Date")
                                                    : "CASH OFF NO: " + d.CoffFilter;
  return s;
}

platform::Report CashupSlipReport(const RCashupSlip& slip, int rMargin, int narrow) {
  using platform::ReportHAlign;
  platform::Report r;
  r.name = "TCashUpDay";
  r.jobTitle = "QueltoCashup";
  r.page.width = Mm(kUnits - narrow);
  // Page height follows the number of line pairs, 5 mm each, but is at least 60 mm, so a slip with
  // few or no lines still has room for the header.
  r.page.height = std::max(slip.PageLengthMm(), 60.0);
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 0;
  r.page.printIfEmpty = true;
  const double width = Mm(kUnits - narrow);
  const double wide = std::max(Mm(kUnits - narrow) - 2, 10.0);
  auto& band = r.AddBand("QRBand1", platform::ReportBandType::ReportTitle, 60);
  band.frame.sides = platform::FrameTop;
  double top = 1;
  // Places one header memo at `top` and moves `top` down by 0.45 mm per point of type: 4.5 mm for
  // 10 points, 3.6 mm for 8. The order of the calls is therefore the order on paper. Expressions
  // are off, so a company name or address prints as typed.
  const auto line = [&](const char* name, const QString& text, double size, bool bold, double w) {
    auto& m = band.AddMemo(name, 1, top, w, size * 0.45, text);
    m.font.pointSize = size;
    m.font.bold = bold;
    m.allowExpressions = false;
    m.wordWrap = false;
    top += size * 0.45;
    return &m;
  };
  line("Logo_Label", slip.Logo_Label, 10, true, wide)->font.family = "Arial Narrow";
  line("CoffLabel", slip.CoffLabel, 10, false, width - 2);
  line("DrawerLabel", slip.DrawerLabel, 8, false, width - 2);
  line("qrCashupLocation", slip.qrCashupLocation, 8, false, width - 2);
  line("qrDoneBy", slip.qrDoneBy, 10, false, wide);
  line("qrLocation", slip.qrLocation, 8, false, wide);
  line("DateLabel", slip.DateLabel, 8, false, width - 2);
  if (slip.DateLabel2Visible) line("DateLabel2", slip.DateLabel2, 8, false, width - 2);
  line("QRSysData1", slip.QRSysData1, 8, false, width - 2);
  top += 2;
  // Narrowing moves the value column left by the same units as the page edge. std::clamp needs its
  // lower limit not above its upper one, so `narrow` must leave at least 15 mm of width, which
  // allows up to 245 units.
  const double valueLeft = std::clamp(Mm(rMargin - narrow), 10.0, width - 5);
  QStringList labels, values;
  for (const auto& [label, value] : slip.Lines) {
    labels << label;
    values << value;
  }
  auto& descrip = band.AddMemo("DescripMemo", 1, top, valueLeft - 1, 4);
  auto& totals = band.AddMemo("TotalsMemo", valueLeft, top, std::max(width - valueLeft - 1, 4.0), 4);
  descrip.SetLines(labels);
  totals.SetLines(values);
  totals.hAlign = ReportHAlign::Right;
  // Both columns get the same font and no word wrap. One wrapped label would push every later
  // label below its value, since the columns are matched by line number alone.
  for (auto* m : {&descrip, &totals}) {
    m->font.pointSize = 8;
    m->allowExpressions = false;
    m->wordWrap = false;
    m->stretch = platform::ReportStretch::Grow;
  }
  band.height = top + 4;
  return r;
}

// Header texts fill one cell and line pairs two. Spacer pairs are written as empty rows, so the
// sheet follows the printed order.
void SaveCashupSlipSheet(const RCashupSlip& slip, const QString& fileName) {
  QList<QStringList> rows;
  for (const QString& h : slip.HeaderLines()) rows << QStringList{h};
  for (const auto& [label, value] : slip.Lines) rows << QStringList{label, value};
  platform::SaveSpreadsheet(fileName, "QueltoCashup", rows);
}

}  // namespace cashup
