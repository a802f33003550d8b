/*
 * Keeps a sale as a list of lines and derives from it the figures and texts shown to the cashier.
 * SetPDetails turns the staged P_ fields into a line or adds them to an equal one, and
 * CreditProduct books removals on lines with negated money. Both change the lines but not the
 * totals, so AddAllToList has to run after them. It clears the display and sums, passes the lines
 * with a quantity to AddLineToDisplay, then settles discount, VAT and further taxes in that order.
 * DropStoredSaleDiscount carries a dropped discount into the database.
 */
#include "pos/sales/OpenSale.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlDatabase>
#include <cmath>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString ShortDate(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

}  // namespace

QString FormatFixed(double value, int decimals) {
  // Through Currency so that a double such as 1.005 shows as its decimal reading (1.01), as the till
  // always printed it; beyond Currency's range fall back to plain formatting.
  if (std::isfinite(value) && std::fabs(value) < 1e14) return Currency::FromDouble(value).Format(decimals);
  return QString::number(value, 'f', decimals);
}

// Each factor is the share of its tax in an amount that includes that tax alone: a rate of 15
// gives 15 / 115, about 0.1304. With further taxes AddAllToList works from TotalRate instead and
// uses their factors just to see whether such a tax is set.
RSaleSettings RSaleSettings::FromRates(double vat, double tax1, double tax2) {
  RSaleSettings s;
  s.Per_Vat = vat;
  s.Per_Tax = tax1;
  s.Per_Tax2 = tax2;
  s.Vat = vat / (vat + 100);
  s.Tax1_factor = tax1 / (tax1 + 100);
  s.Tax2_factor = tax2 / (tax2 + 100);
  return s;
}

TOpenSale::TOpenSale() { ClearBarcodeGrid(); }

double TOpenSale::LineAmount(const RProductDetails& line, double qty) const {
  return money::DiscountedInclVat(UnitAmount(line), line.P_Discount, qty, Settings.TotalRate());
}

QString TOpenSale::Money(double amount) const { return gCurrency.TheSymbol + FormatFixed(amount, 2); }
QString TOpenSale::Money(Currency amount) const { return gCurrency.TheSymbol + amount.Format(2); }

QList<RModifier> TOpenSale::CopyModifiers(const QList<RModifier>& from) const {
  QList<RModifier> to;
  to.reserve(from.size());
  for (const RModifier& m : from) {
    RModifier c;
    c.Name = m.Name;
    c.Retail = m.Retail;
    c.Cost = m.Cost;
    c.INS_Qty = m.INS_Qty;
    c.Sold_QTY = m.Sold_QTY;
    c.PID = m.PID;
    c.PID_Owner = m.PID_Owner;
    c.QtyAdj = m.QtyAdj;
    c.Group = m.Group;
    c.OrderSent = m.OrderSent;
    // QtyMultiply, Qty_Sold and ProductName belong to the answer form, not to the line.
    to.append(c);
  }
  return to;
}

void TOpenSale::SetPDetails(int PID, int Qua, const QString& P_Name, const QString& P_desc, Currency /*P_Price*/,
                            const QString& BCodes, const QString& pLocationQtyAdjust, const RBatch& P_BatchDetails,
                            bool pExchange, const QString& pExcReason) {
  UpdateTableFlag = true;
  // A negative price always makes a negative quantity, whatever sign the entry had.
  const int qty = P_Real_Price < 0 ? -std::abs(Qua) : Qua;
  const QString batchNo = P_BatchDetails.BatchNo.trimmed();

  // Entries with their own serial or modifiers stay lines of their own, so that neither is lost in a
  // line that stands for several items.
  const bool entryHasSerial = !P_Serial.isEmpty() && P_Serial != QLatin1String("-1");
  const bool entryCanMerge = !Sold_Per_Barcode && !entryHasSerial && P_instruction.isEmpty();
  qsizetype match = -1;
  if (entryCanMerge) {
    for (qsizetype i = 0; i < ProductsSold.size(); ++i) {
      const RProductDetails& l = ProductsSold[i];
      // When P_soldPKG is not "yes" the line holds P_Real_Price in P_WTotalArray, so P_WTotal must
      // have been staged with the same amount for the entry to merge. The sign counts too, which
      // keeps sold items off lines with negated money.
      if (l.PID_Array == PID && l.P_Batch.BatchNo.trimmed() == batchNo && l.P_DiscArray == P_Disc &&
          l.P_SoldWith_VAT_Array == P_SWVAT && l.P_SPKGArray == P_soldPKG &&
          money::Truncate2dp(l.P_WeightArray) == money::Truncate2dp(P_Weight) &&
          money::Truncate2dp(l.P_WTotalArray) == money::Truncate2dp(P_WTotal) &&
          SameText(l.P_LocationQtyAdjust, pLocationQtyAdjust) && l.P_Discount == P_P_Discount &&
          l.P_Serial_Num == QLatin1String("-1") && l.P_InstructArray.isEmpty()) {
        match = i;
        break;
      }
    }
  }

  if (match >= 0) {
    RProductDetails& l = ProductsSold[match];
    l.Q_Array += qty;
    l.P_SCode = BCodes;
    l.P_InstructArray += CopyModifiers(P_instruction);
  } else {
    setArrayLength(0);
    RProductDetails& l = ProductsSold.last();
    l.P_Batch = P_BatchDetails;
    l.P_Batch.BatchNo = batchNo;
    l.PSLinkID = -1;
    l.P_CrVoidString.clear();
    l.P_CFromDraw.clear();
    l.P_SCode = BCodes;
    l.U_Array = P_Unit;
    l.P_WeightArray = P_Weight;
    l.P_FLAVOUR = P_Flavour;
    l.P_SIZE = P_Size;
    l.P_SoldWith_VAT_Array = P_SWVAT;  // kept as entered, also when empty
    // This holds the amount of one unit for every kind of line, not the amount for the quantity;
    // CreditProduct and Get_Prod_Qty identify a line by it.
    l.P_WTotalArray = P_soldPKG == QLatin1String("yes") ? P_WTotal : P_Real_Price;
    if (P_SWVAT.isEmpty()) P_SWVAT = QStringLiteral("yes");
    l.P_WTotalExclArray = P_SWVAT != QLatin1String("yes")
                              ? l.P_WTotalArray
                              : money::ExclVat(l.P_WTotalArray, 1, Settings.TotalRate());
    l.PID_Array = PID;
    l.P_SuppIDArray = Supp_ID;
    l.P_NameArray = P_Name;
    l.P_AttVolumeArray = P_Att_Volume;
    l.P_ModifierCost = P_ModifierCost;
    l.P_VoucherWeight = P_VoucherWeight;
    l.P_Prod_GUID = P_Prod_GUID;
    l.P_CaseSize = P_CaseSize;
    l.P_AirTimeArray = P_AirTime;
    l.P_DescArray = P_desc;
    l.P_Serial_Num = P_Serial;
    l.P_LocationQtyAdjust = pLocationQtyAdjust;
    l.P_InstructArray = CopyModifiers(P_instruction);
    l.P_CatArray = P_Cat;
    l.P_Special = P_Special;
    l.P_Discount = P_P_Discount;
    l.P_RealRetail = P_Real_Price;
    l.P_Wholesale1 = P_Wholesale1;
    l.P_Wholesale2 = P_Wholesale2;
    l.P_Wholesale3 = P_Wholesale3;
    l.P_CostArray = P_Cost;
    l.Q_Array = qty;
    l.P_VAT_Rate = P_VAT_Rate;
    l.P_SPKGArray = P_soldPKG;
    l.P_DiscArray = P_Disc;
    if (pExchange) {
      QString reason = pExcReason.trimmed();
      if (reason.isEmpty()) reason = QStringLiteral("Item Exchange");
      l.P_Void_String = reason.left(39).trimmed();
      l.P_VoidQ_Array = l.Q_Array;
    } else {
      l.P_VoidOrderSent = false;
      l.P_Void_String.clear();
      l.P_VoidQ_Array = 0;
    }
    l.P_WriteOff_Q_Array = 0;
  }

  if (ApplyPromotions) ApplyPromotions(ProductsSold);
}

// Emptying also clears the sale discount, so it cannot pass to the next sale. The totals and the
// grid keep their old content until AddAllToList runs. For an append, the index of the new line is
// the result minus one.
int TOpenSale::setArrayLength(int lArrayIndex) {
  if (lArrayIndex == -1) {
    ProductsSold.clear();
    DiscountTotal = Currency();
    Display.ListBox1.clear();
    return 0;
  }
  ProductsSold.append(RProductDetails());
  return int(ProductsSold.size());
}

// Leaves the source line as it is and books the removal on a line of opposite quantity and money.
// Taking 1 from a line of 3 at 10.00 gives a line with quantity -1 and unit amount -10.00, which
// lowers the total by 10.00 at the next rebuild. Taking 1 more joins that line, which then stands
// at -2. The sign of pQtyToRemove is the caller's duty and is not checked.
void TOpenSale::CreditProduct(int pArrayIndex, int pPID, int pBID, int pQtyToRemove, const QString& pSerial,
                              const QString& pLocationQtyAdjust, Currency ItemSoldAmount, bool pVoid) {
  if (pArrayIndex < 0 || pArrayIndex >= ProductsSold.size()) return;
  UpdateTableFlag = true;
  // A sold line (positive amount) is reversed onto a line of the opposite sign; a reversal is undone
  // onto a sold line.
  const bool soldSource = ItemSoldAmount > Currency();
  const double wanted = soldSource ? -ItemSoldAmount.ToDouble() : std::fabs(ItemSoldAmount.ToDouble());
  const QString wantedText = FormatFixed(wanted, 2);

  qsizetype join = -1;
  for (qsizetype i = ProductsSold.size() - 1; i >= 0; --i) {
    const RProductDetails& l = ProductsSold[i];
    if (l.PID_Array != pPID || l.P_Batch.BatchID != pBID || l.P_Serial_Num != pSerial ||
        !SameText(l.P_LocationQtyAdjust, pLocationQtyAdjust))
      continue;
    if (soldSource ? l.Q_Array > 0 : l.Q_Array < 0) continue;
    // The comparison uses the discounted unit amount as text with two decimals, so tiny
    // differences between doubles do not prevent a match. ItemSoldAmount must therefore be the
    // discounted amount of one unit as well.
    const double unit = money::DiscountedInclVat(l.P_WTotalArray, l.P_Discount, 1, Settings.TotalRate());
    if (FormatFixed(unit, 2) != wantedText) continue;
    join = i;
    break;
  }

  if (join < 0) {
    // A copy, not a reference: the append below can move the list's elements.
    const RProductDetails src = ProductsSold[pArrayIndex];
    setArrayLength(0);
    RProductDetails& l = ProductsSold.last();
    l.P_Batch = src.P_Batch;
    l.P_Batch.BatchNo = src.P_Batch.BatchNo.trimmed();
    l.P_CFromDraw = src.P_CFromDraw;
    l.P_CrVoidString = src.P_CrVoidString;
    l.P_SCode = src.P_SCode;
    l.U_Array = src.U_Array;
    l.P_FLAVOUR = src.P_FLAVOUR;
    l.P_SIZE = src.P_SIZE;
    l.PID_Array = src.PID_Array;
    l.P_NameArray = src.P_NameArray;
    l.P_AttVolumeArray = src.P_AttVolumeArray;
    l.P_ModifierCost = src.P_ModifierCost;
    l.P_VoucherWeight = src.P_VoucherWeight;
    l.P_Prod_GUID = src.P_Prod_GUID;
    l.P_AirTimeArray = src.P_AirTimeArray;
    l.P_DescArray = src.P_DescArray;
    l.P_Serial_Num = src.P_Serial_Num;
    l.P_SuppIDArray = src.P_SuppIDArray;
    l.P_CaseSize = src.P_CaseSize;
    l.P_Discount = src.P_Discount;
    l.P_CatArray = src.P_CatArray;
    l.P_Special = src.P_Special;
    l.P_DiscArray = src.P_DiscArray;
    l.P_SoldWith_VAT_Array = src.P_SoldWith_VAT_Array;
    l.P_VAT_Rate = src.P_VAT_Rate;
    l.P_SPKGArray = src.P_SPKGArray;
    l.P_Void_String = src.P_Void_String;
    l.P_VoidOrderSent = src.P_VoidOrderSent;
    l.P_LocationQtyAdjust = src.P_LocationQtyAdjust;
    // Negated unit money makes the line lower the totals, because AddLineToDisplay works with the
    // absolute quantity and leaves the sign to the unit amount. The discount percentage is copied
    // unchanged.
    l.P_WeightArray = -src.P_WeightArray;
    l.P_WTotalArray = -src.P_WTotalArray;
    l.P_WTotalExclArray = -src.P_WTotalExclArray;
    l.P_RealRetail = -src.P_RealRetail;
    l.P_CostArray = -src.P_CostArray;
    l.PSLinkID = -1;
    l.P_Wholesale1 = l.P_Wholesale2 = l.P_Wholesale3 = 0;
    l.Q_Array = pQtyToRemove;
    l.P_VoidQ_Array = pQtyToRemove;
    l.P_WriteOff_Q_Array = pVoid ? 0 : pQtyToRemove;
    return;
  }

  RProductDetails& l = ProductsSold[join];
  l.Q_Array += pQtyToRemove;
  l.P_VoidQ_Array += pQtyToRemove;
  if (!pVoid) l.P_WriteOff_Q_Array += pQtyToRemove;
  // AddAllToList leaves out lines with quantity zero, and the changed PID keeps this one from
  // being matched as the old product again.
  if (l.Q_Array == 0) l.PID_Array = kFullyReversedLinePID;
}

// Adds signed quantities, so the reversal side gives zero or less. With 3 sold at 10.00 and 1
// taken back, the result is -1 for pRemoved -1 and 3 otherwise, and their sum is the 2 still sold.
// A positive pWTotal is negated for the reversal side, so the caller can pass the sold amount of
// one unit in both cases.
int TOpenSale::Get_Prod_Qty(int pRemoved, int pPID, int pBID, const QString& pSerial,
                            const QString& pLocationQtyAdjust, Currency pWTotal) const {
  const bool reversals = pRemoved == -1;
  double wanted = pWTotal.ToDouble();
  if (reversals && wanted > 0) wanted = -wanted;
  const QString wantedText = FormatFixed(wanted, 2);
  int sum = 0;
  for (const RProductDetails& l : ProductsSold) {
    if (l.PID_Array != pPID || l.P_Batch.BatchID != pBID || l.P_Serial_Num != pSerial ||
        !SameText(l.P_LocationQtyAdjust, pLocationQtyAdjust))
      continue;
    if (reversals ? l.Q_Array > 0 : l.Q_Array < 0) continue;
    const double unit = money::DiscountedInclVat(l.P_WTotalArray, l.P_Discount, 1, Settings.TotalRate());
    if (FormatFixed(unit, 2) != wantedText) continue;
    sum += l.Q_Array;
  }
  return sum;
}

// Headings and widths have to grow together, since ColCount counts the widths and the rows are
// sized by it. AddLineToDisplay fills the optional columns in this same order under the same
// settings, so a change to one needs the other.
void TOpenSale::ClearBarcodeGrid() {
  TGridText& g = Display.BarcodeGrid;
  QStringList header{"Item code", "Product", "Price", "Qty", "Total", "Disc %"};
  g.ColWidths = {200, 450, 120, 55, 120, 100};
  if (Settings.gBatchTracking) {
    header << "Batch No" << "Expiry Date";
    g.ColWidths << 110 << 110;
  }
  if (Settings.gShowCase) {
    header << "Cases";
    g.ColWidths << 70;
  }
  g.Cells = {header, QStringList(header.size(), QString())};
}

void TOpenSale::ClrCashDisplay() {
  Display.ListBox1.clear();
  Display.ToTalEdit.clear();
}

void TOpenSale::AddLineToDisplay(const RProductDetails& line, Currency& vatable) {
  const QString q = QString::number(line.Q_Array);
  const bool D = line.P_DiscArray != QLatin1String("no");
  const bool N = line.P_SoldWith_VAT_Array != QLatin1String("yes") || VATReg != QLatin1String("yes");
  const bool W = line.IsWeighed();
  const QString& T = fVatTag;
  const QString S = line.P_DescArray.left(40).trimmed();
  const QString w = FormatFixed(line.P_WeightArray, 3) + line.U_Array;
  const QString& C = gCurrency.TheSymbol;
  // The sign comes from the unit amount. On a reversal quantity and unit amount are both negative,
  // and multiplying them as they stand would turn -1 times -10.00 into a positive 10.00.
  const double absQty = std::abs(line.Q_Array);
  const double unit = UnitAmount(line);
  const double lineAmount = LineAmount(line, line.Q_Array);
  const QString pct = FormatFixed(line.P_Discount, 4);

  // Customer-invoice text.
  QString item;
  if (D) {
    const QString one = FormatFixed(LineAmount(line, 1), 2);
    if (N && !W) item = q + " " + T + " " + S + "  " + C + one;
    else if (N && W) item = q + " " + T + " " + C + w + " " + S + " " + one;
    else if (!W) item = q + "  " + S + "  " + C + one;
    else item = q + " " + C + w + " " + S + " " + one;
  } else {
    if (N && !W) item = q + " " + T + " " + S + "  " + C + FormatFixed(line.P_RealRetail * absQty, 2);
    else if (N && W) item = q + " " + T + " " + w + " " + S + " " + C + FormatFixed(line.P_WTotalArray, 2);
    else if (!W) item = q + "  " + S + "  " + C + FormatFixed(line.P_RealRetail * absQty, 2);
    else item = q + " " + C + w + " " + S + " " + FormatFixed(line.P_WTotalArray, 2);
  }
  Display.ListBox1 << item;
  if (D) Display.ListBox1 << pct + "% **Disc** ";

  // Grid row: the reset leaves one empty row to fill, and each line adds the next.
  TGridText& g = Display.BarcodeGrid;
  QStringList& row = g.Cells.last();
  QString product = line.P_DescArray;
  if (N) product = T + product;
  if (W) product = w + " " + product;
  row[0] = line.P_SCode;
  row[1] = product;
  row[2] = Money(unit);
  row[3] = q;
  row[4] = Money(D ? lineAmount : unit * absQty);
  row[5] = D ? "  " + pct + (N && W ? "% " : "%") : QString();
  int col = 6;
  if (Settings.gBatchTracking) {
    row[col++] = line.P_Batch.BatchNo.trimmed();
    row[col++] = line.P_Batch.BatchExDate.isValid() ? ShortDate(line.P_Batch.BatchExDate) : QString();
  }
  // 18 items in cases of 12 show as 1.50. The cell stays blank without a case size, which also
  // avoids a division by zero.
  if (Settings.gShowCase)
    row[col] = line.P_CaseSize > 0 ? FormatFixed(double(line.Q_Array) / line.P_CaseSize, 2) : QString();
  g.Cells.append(QStringList(g.ColCount(), QString()));

  // Only lines that carry VAT make up the amount VAT is taken from.
  if (!N) vatable += Currency::FromDouble(D ? lineAmount : unit * absQty);
  TheTotalSales += Currency::FromDouble(lineAmount);
  TheTotalCost += Currency::FromDouble(line.P_CostArray * absQty);
}

bool TOpenSale::AddAllToList(bool /*pCalcServiceCharge*/) {
  ClearBarcodeGrid();
  // AddLineToDisplay adds to the running sums, so without this reset a second rebuild would count
  // the lines again.
  TheTotalSales = TheTotalCost = Table_Cost_Amount = Currency();
  Table_Vat = Table_Vat_Amount = Currency();
  Table_Tax1 = Table_Tax1_Amount = Table_Tax2 = Table_Tax2_Amount = Currency();
  Currency vatable;
  Display.ListBox1.clear();

  Display.BDateLabel = ShortDate(TableDate);
  Display.BTimeLabel = TableTime.toString(QStringLiteral("HH:mm:ss"));

  int count = 0;
  for (const RProductDetails& l : ProductsSold)
    if (l.Q_Array != 0 && !l.IsDiscountLine()) count += l.Q_Array;
  Display.CountLabel = QString::number(count);

  Display.ListBox1 << Display.BTimeLabel + "   " + Display.BDateLabel << QString();

  for (const RProductDetails& l : ProductsSold)
    if (l.Q_Array != 0) AddLineToDisplay(l, vatable);

  // A sale discount above the total would charge a negative amount while the stored sale says no
  // discount; it is dropped here so that the screen, the charge, the VAT and the stored sale agree.
  const bool dropDiscount = !DiscountTotal.IsZero() && DiscountTotal > TheTotalSales;
  // A discount equal to the total is kept and leaves nothing to pay. The check has to come before
  // VAT, which is worked out after the discount.
  if (dropDiscount) DiscountTotal = Currency();

  const double vatFraction = Settings.Vat;
  // Lines without VAT can bring the total below the VAT lines: 115.00 with VAT and -20.00 without
  // leave 95.00, and VAT is then taken from 95.00.
  if (vatable > TheTotalSales) {
    Table_Vat_Amount = TheTotalSales - DiscountTotal;
    Table_Vat = Currency::FromDouble(Table_Vat_Amount.ToDouble() * vatFraction);
  } else if (vatable < Currency()) {
    Table_Vat_Amount = Table_Vat = Currency();
  } else {
    // The whole sale discount comes off the VAT part: 230.00 with a discount of 115.00 leaves
    // 115.00, of which 15.00 is VAT at 15 percent. A discount larger than the VAT part gives a
    // negative figure, which the last step of this branch sets to zero.
    Table_Vat_Amount = vatable - DiscountTotal;
    Table_Vat = Currency::FromDouble(Table_Vat_Amount.ToDouble() * vatFraction);
    if (Table_Vat < Currency() && !DiscountTotal.IsZero()) Table_Vat_Amount = Table_Vat = Currency();
  }

  Table_Cost_Amount = TheTotalCost;

  // With further taxes the VAT found above is replaced. Here x is the amount without any tax:
  // rates of 15, 5 and 0 make s 20, so 120.00 gives 100, with VAT 15.00 and first tax 5.00. The
  // three base amounts start as the total less the discount.
  if (Settings.Tax1_factor + Settings.Tax2_factor != 0) {
    const double s = Settings.TotalRate();
    const double a = Table_Vat_Amount.ToDouble();
    const double x = a - a * s / (s + 100);
    Table_Vat_Amount = Table_Tax1_Amount = Table_Tax2_Amount = TheTotalSales - DiscountTotal;
    Table_Vat = Currency::FromDouble(Settings.Per_Vat / 100 * x);
    Table_Tax1 = Currency::FromDouble(Settings.Per_Tax / 100 * x);
    Table_Tax2 = Currency::FromDouble(Settings.Per_Tax2 / 100 * x);
    if (Table_Tax1 < Currency()) Table_Tax1 = Table_Tax1_Amount = Currency();
    if (Table_Tax2 < Currency()) Table_Tax2 = Table_Tax2_Amount = Currency();
  }

  Display.ListBox1 << QString() << QString();
  if (!DiscountTotal.IsZero()) {
    Display.ListBox1 << "TOTAL ==> " + Money(TheTotalSales) << QString() << "**Transaction Disc**"
                     << "** " + Money(DiscountTotal) << QString();
    Display.DiscLabel = Money(DiscountTotal) + " Disc";
    Display.DiscLabelVisible = true;
  } else {
    Display.DiscLabelVisible = false;
  }

  Display.ToTalEdit = (TheTotalSales - DiscountTotal).Format(2);

  // An id of 0 means the sale was not stored yet, so there is nothing to correct. The call comes
  // this late because it needs the recalculated VAT.
  if (dropDiscount && opentable_ID_Var != 0)
    DropStoredSaleDiscount(opentable_ID_Var, TheTotalSales.Rounded(2), Table_Vat);

  ShowTender = true;
  return dropDiscount;
}

RChangeTexts ChangeAmountTexts(const QString& Amount, const QString& Tender, const QString& Total, int formWidth) {
  RChangeTexts t;
  t.Menue_Panel = formWidth >= 850 ? "Ch: " + Amount : Amount;
  t.PInfoLabel = Total + " Total " + Tender + " Tendered";
  return t;
}

// Logs first, so the entry is made even when there is no connection. If starting the transaction
// fails, neither statement runs. This function does not commit; both changes stay within the main
// transaction.
void DropStoredSaleDiscount(int openTableId, Currency total, Currency tableVat) {
  if (MainForm) MainForm->LogError("Journey", -1, "AddAllToList_EditCounter", QString::number(openTableId));
  if (!dmDBConnection) return;
  QSqlDatabase db;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    db = dmDBConnection->QueltoDBConnection.Db();
  } catch (const EDatabaseError&) {
    return;  // no connection: the next save point writes the header
  }
  // The two statements have their own handlers so that a failed header update does not keep the
  // discount row from being deleted. In the update, coalesce lets a null counter become 1, since
  // null plus 1 stays null in SQL.
  try {
    // The total goes with the discount: a total less a discount that is no longer there would stay
    // negative.
    ExecSql(db,
            "update OPENTABLETEMP set TOTAL = ?, DISCOUNTED = 0, TABLEVAT = ?, LASTUPDATE = ?, "
            "EDITCOUNTER = coalesce(EDITCOUNTER, 0) + 1 where OPENTABLEID = ?",
            {total.ToVariant(), tableVat.ToVariant(), platform::Clock::Now(), openTableId});
  } catch (const EDatabaseError&) {
    // The header is written again at the next save point.
  }
  try {
    ExecSql(db, "delete from GIVEDISCOUNT where OPENTABLEID = ?", {openTableId});
  } catch (const EDatabaseError&) {
    platform::ShowMessage("Discount error");
  }
}
