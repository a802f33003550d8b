// Order lines: a product from the button pages into the line array, with its hold flag, price overrides,
// button discounts and special-price windows; the price functions; the invoice list and its totals.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

using platform::Currency;

namespace {

// Flags of the store's package: Booleans as text ("T", "true", "1") or numbers.
bool Flag(const QVariant& v) {
  const QString t = v.toString().trimmed().toLower();
  return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("yes") ||
         t == QLatin1String("y") || t == QLatin1String("1");
}

// Fractions go before a window is tested: 08:00:00.400 becomes 08:00:00, equal to a start of
// 08:00:00 and so still outside; that window opens at 08:00:01.
QTime WholeSeconds(const QTime& t) { return QTime(t.hour(), t.minute(), t.second()); }

// Strict at both ends; a start later than the end passes midnight.
bool InTimeWindow(const QTime& start, const QTime& now, const QTime& end) {
  // From 22:00 to 02:00, 23:30 passes by the first test and 01:15 by the second. An equal start
  // and end leave no moment inside.
  if (start > end) return now > start || now < end;
  return now > start && now < end;
}

bool InDateTimeWindow(const QDateTime& start, const QDateTime& moment, const QDateTime& end) {
  return start < moment && moment < end;
}

QString Fixed(double x) { return Currency::FromDouble(x).Format(2); }
QString MoneyText(double x) { return Currency::FromDouble(x).FormatCurrency(); }

}  // namespace

// Vat is the share inside an inclusive price, Per_Vat the percentage on top of an exclusive one,
// so this and PInclVAT undo each other: at 15 percent 115 becomes 100 and then 115 again. Before
// SetVatVars both rates are 0 and change nothing.
double TTabletOrder::PExclVAT(double SomePrice, int QTY) const { return SomePrice * QTY - SomePrice * QTY * Vat; }

double TTabletOrder::PInclVAT(double SomePrice, int QTY) const {
  return SomePrice * QTY + SomePrice * QTY * (Per_Vat / 100);
}

// The discount comes off the price without VAT, then VAT goes back on, each step rounded to six
// places. With 15 percent VAT, two units of 115.00 at 10 percent off are 2 * 100 = 200, less 20 is
// 180, with VAT 207.00. Only the size of Qty counts; a credit takes its minus from Retail.
double TTabletOrder::GetDiscountP(double Retail, double Disc, int Qty) const {
  const int m = std::abs(Qty);
  if (Disc == 0) return Retail * m;
  const long double a = CeilRound_Up(PExclVAT(Retail, 1), 6);
  const long double b = CeilRound_Up(a * m - a * m * (Disc / 100), 6);
  return double(CeilRound_Up(PInclVAT(double(b), 1), 6));
}

// -1 stands for no price here: no location, no row, or a first column that is null or not above 0.
// Passed on as a Price, it would be ignored by Get_Product_Info, which takes only prices above 0.
Currency TTabletOrder::Get_Location_Price(const QString& PriceLocation, int PID) {
  if (PriceLocation.isEmpty()) return -1;
  QSqlQuery q = DM1.ExecNamed(tabletsql::qLocationPrice, {{"PLocation", PriceLocation}, {"PID", PID}});
  if (q.next() && !q.value(0).isNull() && q.value(0).toInt() > 0) return Currency::FromVariant(q.value(1));
  return -1;
}

void TTabletOrder::Add_Product_To_Sale(int PID, int Qty, Currency Price, const QString& StockCode,
                                       const QString& Caption, int ButtonID) {
  // A tap never takes a database fault past the screen. The reads before the line is added change nothing;
  // a fault in the modifiers look-up after it leaves the line and its kitchen entry together.
  try {
    EnterProduct(PID, Qty, Price, StockCode, Caption, ButtonID);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
}

void TTabletOrder::EnterProduct(int PID, int Qty, Currency Price, const QString& StockCode, const QString& Caption,
                                int ButtonID) {
  InfoLabel = QStringLiteral("Product not assigned");
  // Must be set before Get_Product_Info, which looks up the button's discount by this caption.
  ButtonCaption = Caption;
  if (!Get_Product_Info(PID, Qty, Price)) {
    OrderChanged();
    return;
  }
  InfoLabel = "Price " + P_RealPrice.Format(2);
  if (g_ButtonEdit) {
    OrderChanged();
    return;
  }
  previous_opentable_ID = 0;
  const QString description = P_soldPKG == QLatin1String("yes")
                                  ? QString::number(P_Weight) + P_Unit + ' ' + Caption
                                  : Caption;
  Add_To_Order_Box(OInsertFlag, description, platform::Clock::Time().toString(QStringLiteral("HH:mm:ss")),
                   QString::number(PID), ButtonID, Qty);
  Add_To_Array(PID, Qty, P_Name, P_desc, P_RealPrice, StockCode);
  AddAllToList(true);
  Show_Modifiers(PID, Caption);
}

// Fills the P_ fields that Add_To_Array copies into a line. They belong together only when this
// returns true: a refusal halfway, such as an item on hold, leaves some of this product beside
// some of the one before, so a caller has to stop on false.
bool TTabletOrder::Get_Product_Info(int PID, int, Currency Price) {
  P_HasLinkFlag = false;
  if (ServerTableNum.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Please enter tabel number"));
    return false;
  }
  if (Tran_Is_Closed(opentable_ID_Var, true)) return false;
  QSqlQuery q = DM1.Exec("select * from PRODUCT where PRODUCTID = ? limit 1", {PID});
  if (!q.next()) {
    if (!g_ButtonEdit) platform::ShowMessage(QStringLiteral("Price not found"));
    return false;
  }
  const QSqlRecord p = q.record();
  Supp_ID = -1;
  P_Name = p.value("PRODUCTNAME").toString();
  P_Prod_GUID = p.value("GUID").toString();
  P_Display = true;
  P_desc = p.value("INVDESCRIPTION").toString();
  P_AirTime = p.value("AIRTIME").toInt();
  P_Att_Volume = p.value("VOLUME_CONSTRAINT").toDouble();
  P_CaseSize = p.value("CASESIZE").toDouble();
  if (p.value("ONHOLD").toString().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
    platform::ShowMessage(QStringLiteral("Item is on hold"));
    return false;
  }
  P_RealPrice = Currency::FromVariant(p.value("RETAILPRICE"));
  P_HasLinkFlag = Flag(p.value("PLINKEDFLAG"));
  // A price of 0 or below keeps the retail price. A special found further down replaces either
  // one.
  if (Price > 0) P_RealPrice = Price;
  P_Cost = Currency::FromVariant(p.value("COSTPRICE"));
  P_Cat = p.value("CATEGORIE").toString();
  P_soldPKG = p.value("SELPERKILOGRAM").toString();
  P_Quantity = p.value("QUANTITY").toDouble();
  P_QLow = p.value("QLOWINDICATOR").toDouble();
  P_QLowWarn = p.value("QLOWWARNING").toString();
  P_SWV = p.value("VATINC").toString();
  P_Weight = 0;
  P_WTotal = 0;
  P_Unit = p.value("UNIT").toString();
  if (P_Unit.trimmed().isEmpty()) {
    P_Unit = QStringLiteral("unit");
    P_soldPKG = QStringLiteral("no");
  }

  P_PDiscount = 0;
  // The product's discount on page 0 wins; the one for this button and item page is asked for only
  // without it. A row marks the line as discounted even at 0 percent.
  QSqlQuery d = DM1.Exec(
      "select DISC from DISCOUNT where lower(CAPTION) = 'discounted' and PRODUCTID = ? and PAGE = 0 limit 1", {PID});
  if (d.next()) {
    P_PDiscount = d.value(0).toDouble();
    P_Disc = QStringLiteral("yes");
  } else {
    P_Disc = QStringLiteral("no");
    QSqlQuery b = DM1.Exec(
        "select DISC from DISCOUNT where lower(CAPTION) = lower(?) and PRODUCTID = ? and PAGE = ? limit 1",
        {ButtonCaption, PID, PageNum});
    if (b.next()) {
      P_PDiscount = b.value(0).toDouble();
      P_Disc = QStringLiteral("yes");
    }
  }

  P_Special = QStringLiteral("FALSE");
  // A special price at or below cost is passed over together with its rule's time limit: with cost
  // 40 and special 35 the product sells at the price found so far.
  if (P_Cost < Currency::FromVariant(p.value("SPECIALPRICE"))) {
    bool refused = false;
    ReadSpecial(p, refused);
    if (refused) {
      platform::ShowMessage(QStringLiteral("Product can not be sold outside the allocated time"));
      return false;
    }
  }
  Sold_Per_Barcode = false;
  // Taken after ReadSpecial so that it holds the final price; Add_To_Array compares it, which
  // keeps units at a special price off the line of those at full price.
  P_WTotal = P_RealPrice.ToDouble();
  return true;
}

// Finds the rule, then its window, and sets price, cost and P_Special when the present moment lies
// inside. pRefused turns true only outside the window of an ALLOWONLY rule; no rule, an inactive
// one or another weekday leaves the price as it was and the sale goes on.
bool TTabletOrder::ReadSpecial(const QSqlRecord& pProduct, bool& pRefused) {
  pRefused = false;
  try {
    // An allow-only rule for the category goes before the product's own SPECIALID, so it also
    // binds a product that names another rule.
    QSqlQuery r = DM1.Exec(
        "select * from SPECIALPRICECAT where lower(CATEGORY) = lower(?) and upper(ALLOWONLY) = 'T' limit 1",
        {pProduct.value("CATEGORIE").toString()});
    if (!r.next()) {
      r = DM1.Exec("select * from SPECIALPRICECAT where PRICESPECIALID = ? limit 1", {pProduct.value("SPECIALID")});
      if (!r.next()) return false;
    }
    const QSqlRecord rule = r.record();
    if (!Flag(rule.value("ACTIVE"))) return false;
    const QDateTime now = platform::Clock::Now();
    const QTime time = WholeSeconds(now.time());
    bool inside = false;
    if (Flag(rule.value("SPECIFICDAYS"))) {
      static const char* const days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
      static const char* const blocks[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
      // dayOfWeek runs from 1 for Monday to 7 for Sunday; less 1 it indexes both tables, so
      // Wednesday reads WEDNESDAY, WED_START and WED_END.
      const int day = now.date().dayOfWeek() - 1;
      // Not one of the rule's days: no window at all, so neither a special nor a refusal.
      if (!Flag(rule.value(days[day]))) return false;
      const QString block = QString::fromLatin1(blocks[day]);
      inside = InTimeWindow(ReadTabletTime(rule.value(block + "_START")), time,
                            ReadTabletTime(rule.value(block + "_END")));
    } else if (Flag(rule.value("PERDAYSPECIAL"))) {
      inside = InTimeWindow(ReadTabletTime(rule.value("STARTTIME")), time, ReadTabletTime(rule.value("ENDTIME")));
    } else {
      // One unbroken span, not daily hours: from Monday 08:00 to Wednesday 17:00, Tuesday 23:00 is
      // inside.
      const QDateTime start(ReadTabletStamp(rule.value("STARTDATE")).date(), ReadTabletTime(rule.value("STARTTIME")));
      const QDateTime end(ReadTabletStamp(rule.value("ENDDATE")).date(), ReadTabletTime(rule.value("ENDTIME")));
      inside = InDateTimeWindow(start, QDateTime(now.date(), time), end);
    }
    if (inside) {
      P_RealPrice = Currency::FromVariant(pProduct.value("SPECIALPRICE"));
      P_Cost = Currency::FromVariant(pProduct.value("SPECIALCOST"));
      P_Special = QStringLiteral("TRUE");
      return true;
    }
    pRefused = Flag(rule.value("ALLOWONLY"));
  } catch (const std::exception&) {
    // A rule that does not read leaves the prices found so far.
  }
  return false;
}

void TTabletOrder::Add_To_Array(int PID, int Qty, const QString& Name, const QString& Desc, Currency,
                                const QString& StockCode) {
  UpdateTableFlag = true;
  // A negative price counts down: at -10.00 a Qty of 1 is stored as -1. AddAllToList multiplies by
  // the absolute quantity, so the amount stays -10.00 and the minus is not applied twice.
  const bool negative = P_RealPrice < 0;
  const int q = negative ? -std::abs(Qty) : Qty;
  if (!Sold_Per_Barcode) {
    for (RProductDetails& l : ProductsSold) {
      // The same product is not enough: a line holds one discount, VAT flag, weight and price for
      // all its units, so a difference in any of them needs a line of its own.
      if (l.PID_Array == PID && l.P_DiscArray == P_Disc && l.P_SWVArray == P_SWV && l.P_SPKGArray == P_soldPKG &&
          l.P_WeightArray == P_Weight && l.P_WTotalArray == P_WTotal && l.P_Discount == P_PDiscount) {
        l.Q_Array += q;
        l.P_SCode = StockCode;
        l.P_InstructArray += P_instruction;
        return;
      }
    }
  }
  RProductDetails l;
  l.PSLinkID = -1;
  l.P_SCode = StockCode;
  l.U_Array = P_Unit;
  l.P_WeightArray = P_Weight;
  l.P_WTotalArray = P_soldPKG == QLatin1String("yes") ? P_WTotal : P_RealPrice.ToDouble();
  l.P_WTotalExclArray = l.P_WTotalArray;
  l.PID_Array = PID;
  l.P_SuppIDArray = Supp_ID;
  l.P_NameArray = Name;
  l.P_Att_VolumeArray = P_Att_Volume;
  l.P_CaseSize = P_CaseSize;
  l.P_AirTimeArray = P_AirTime;
  l.P_DescArray = Desc;
  l.P_InstructArray = P_instruction;
  l.P_CatArray = P_Cat;
  l.P_Special = P_Special;
  l.P_Discount = P_PDiscount;
  l.P_RealRetail = P_RealPrice.ToDouble();
  l.P_CostArray = P_Cost.ToDouble();
  l.P_VoucherWeight = 1;
  l.P_Prod_GUID = P_Prod_GUID;
  l.Q_Array = q;
  l.P_SWVArray = P_SWV;
  l.P_SPKGArray = P_soldPKG;
  l.P_DiscArray = P_Disc;
  l.P_VoidQ_Array = 0;
  l.P_WriteOff_Q_Array = 0;
  ProductsSold.append(l);
}

void TTabletOrder::Show_Modifiers(int PID, const QString& Caption) {
  if (DM1.Scalar("select count(*) from QPRODUCTLINK where PID = ?", {PID}).toInt() == 0) return;
  // Add_Modifiers hands this flag on with each option's kitchen entry, so it is cleared before the
  // dialog opens.
  OInsertFlag = false;
  ShowModifiersDialog(PID, Caption);
}

// Rebuilds list and totals from ProductsSold, so it can run after each change without counting
// twice; DiscountTotal is input and stays. Taxes and service charge are worked out of the
// inclusive total, not added to it.
void TTabletOrder::AddAllToList(bool) {
  TheTotalSales = 0;
  Table_Vat = 0;
  TableTax = 0;
  TableSeviceCharge = 0;
  InvoiceList.clear();
  int count = 0;
  for (const RProductDetails& l : ProductsSold) count += l.Q_Array;
  InvoiceList << "Item Count:  " + QString::number(count);

  double vatBase = 0;
  for (const RProductDetails& l : ProductsSold) {
    if (l.Q_Array == 0) continue;
    const bool discounted = l.P_DiscArray != QLatin1String("no");
    const bool vatBearing = l.P_SWVArray == QLatin1String("yes");
    const bool perKg = l.P_SPKGArray == QLatin1String("yes");
    const QString q = QString::number(l.Q_Array);
    const int m = std::abs(l.Q_Array);
    const QString d = l.P_DescArray.left(40).trimmed();
    const QString w = QString::number(l.P_WeightArray, 'f', 3);
    const QString u = l.U_Array;
    const double disc = l.P_Discount;
    QString text;
    if (discounted) {
      if (!perKg) {
        const double unit = GetDiscountP(l.P_RealRetail, disc, 1);
        text = q + "  " + d + "  " + (vatBearing ? Fixed(unit) : MoneyText(unit));
        if (vatBearing) vatBase += GetDiscountP(l.P_RealRetail, disc, l.Q_Array);
      } else {
        text = q + (vatBearing ? " " : "  ") + w + u + ' ' + d + ' ' +
               MoneyText(GetDiscountP(l.P_WTotalArray, disc, 1));
        if (vatBearing) vatBase += GetDiscountP(l.P_WTotalArray, disc, l.Q_Array);
      }
    } else if (!perKg) {
      text = q + "  " + d + "  " + MoneyText(m * l.P_RealRetail);
      if (vatBearing) vatBase += l.P_RealRetail * m;
    } else {
      text = q + (vatBearing ? " " : "  ") + w + u + ' ' + d + ' ' + MoneyText(l.P_WTotalArray);
      if (vatBearing) vatBase += l.P_WTotalArray * m;
    }
    InvoiceList << text;
    if (discounted) InvoiceList << QString::number(l.P_Discount, 'f', 3) + "% **Disc** ";
    const double v = perKg ? l.P_WTotalArray : l.P_RealRetail;
    TheTotalSales = Currency::FromDouble(TheTotalSales.ToDouble() + GetDiscountP(v, disc, l.Q_Array));
  }
  // The transaction discount comes off before VAT is taken: 115.00 less 23.00 is 92.00, of which
  // 15 / 115 is 12.00.
  Table_Vat = Currency::FromDouble((vatBase - DiscountTotal.ToDouble()) * Vat);
  // With a second tax, both are taken together out of the whole discounted total and replace the
  // VAT above. VAT 15 and tax 10 make 25: 125.00 contains 25.00, split into 15.00 and 10.00.
  if (Tax1 != 0) {
    const double s = Per_Tax + Per_Vat;
    const double c = (TheTotalSales - DiscountTotal).ToDouble() * s / (s + 100);
    Table_Vat = Currency::FromDouble(Per_Vat / s * c);
    TableTax = Currency::FromDouble(Per_Tax / s * c);
  }
  if (Table_Vat < 0) Table_Vat = 0;
  if (TableTax < 0) TableTax = 0;
  // Needs the taxes settled first: 230.00 with 30.00 VAT leaves 200.00, and a 10 percent charge
  // contained in that is 200 * 10 / 110, about 18.18.
  if (Per_ServiceCharge > 0) {
    TableSeviceCharge = Currency::FromDouble((TheTotalSales - Table_Vat - TableTax).ToDouble() * Per_ServiceCharge /
                                             (Per_ServiceCharge + 100));
  }
  InvoiceList << QString() << QString();
  if (!DiscountTotal.IsZero()) {
    InvoiceList << "TOTAL ==> " + TheTotalSales.FormatCurrency() << QString() << QStringLiteral("**Transaction Disc**")
                << "** " + DiscountTotal.FormatCurrency() << QString();
  }
  TotalLabel = (TheTotalSales - DiscountTotal).Format(2);
  OrderChanged();
}

// Adds up one product's units at one discounted unit price. With pRemoved -1 it takes the lines
// that count down and turns the price negative to match: 25.00 looks for -25.00, and a line of -2
// gives -2.
int TTabletOrder::Get_Prod_Qty(int pRemoved, int pPID, int, Currency pWTotal) const {
  if (pRemoved == -1 && pWTotal > 0) pWTotal = -pWTotal;
  const QString wanted = pWTotal.Format(2);
  int total = 0;
  for (const RProductDetails& l : ProductsSold) {
    if (l.PID_Array != pPID) continue;
    // Compared as text with two decimals, so that the finer decimals of GetDiscountP do not hide a
    // match.
    if (Currency::FromDouble(GetDiscountP(l.P_WTotalArray, l.P_Discount, 1)).Format(2) != wanted) continue;
    if (pRemoved != -1 ? l.Q_Array >= 0 : l.Q_Array <= 0) total += l.Q_Array;
  }
  return total;
}

}  // namespace warehouse
