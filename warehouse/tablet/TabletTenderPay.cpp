// The tender over the sale screen's open order: its showing, the close of the sale, and "Pay" in sale
// and till mode.
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/TabletTender.h"

namespace warehouse {

using platform::Currency;

// Empties the tender first and then fills it from the open order, so nothing of the previous
// showing is left. Without a sale the total is zero and no payments are read.
void TTabletTender::FormShow() {
  LoadDescriptions();
  ResetTender();
  fInputFocus.clear();
  TheTotalSales = Sale ? Sale->TheTotalSales : Currency();
  // Stored payments are read only for an order that is not flagged new and has an ID other than 0.
  // They come before RecalcTender so that its result covers them.
  if (Sale && !Sale->NewTableFlag && Sale->opentable_ID_Var != 0) LoadStoredPayments(Sale->opentable_ID_Var);
  RecalcTender();
  ChangeEdit = "Change: 0";
  Amount_Edit = "Tender: " + Currency().Format(0);
  lbTotal = "Due: " + TheTotalSales.Format(0);
}

// Makes its refusals first, then saves the order, then closes it; false means the sale was not
// closed. The boxes, TotalSale and the texts may already be filled by then, so a second press
// starts from those values and not from an empty tender.
bool TTabletTender::ProcessPayment() {
  fPaymentReference.clear();
  if (!Sale) return false;
  TTabletOrder& s = *Sale;
  TheTotalSales = s.TheTotalSales;
  if (s.Read_CReg_ID == 0) {
    platform::ShowMessage("CRegID not set");
    return false;
  }
  if (s.ProductsSold.isEmpty()) {
    platform::ShowMessage("Transaction contains no details");
    return false;
  }
  if (TotalSale == Currency()) {
    // Nothing tendered: the exact amount, in the box that has the focus.
    TotalSale = TheTotalSales;
    // Cash stays the target when fInputFocus is empty or matches none of the keys.
    TTenderBox target = TTenderBox::Cash;
    for (TTenderBox b : {TTenderBox::Cash, TTenderBox::Voucher, TTenderBox::SnapScan, TTenderBox::Zapper,
                         TTenderBox::Card})
      if (fInputFocus == TenderKey(b)) target = b;
    Box(target) = TenderText(TheTotalSales);
    // A negative total is money to hand back. With -50 due the box holds -50 and the change text
    // shows 50; TotalSale becomes 0, which passes the check below because 0 is not less than -50.
    // TableChange stays zero, so a cash row is later stored as -50.
    if (TotalSale < Currency()) {
      Amount_Edit = "Tender: " + Currency().FormatCurrency();
      ChangeEdit = "Change: " + (-TotalSale).FormatCurrency();
      TotalSale = Currency();
      TableChange = Currency();
    } else {
      TableChange = Currency();
      ChangeEdit = "Change: " + Currency().FormatCurrency();
      Amount_Edit = "Tender: " + TotalSale.FormatCurrency();
    }
  }
  if (TotalSale < TheTotalSales) {
    platform::ShowMessage("The Tendered Amount Is Not Enough!");
    return false;
  }
  Currency nonCash;
  for (TTenderBox b : {TTenderBox::Card, TTenderBox::SnapScan, TTenderBox::Zapper, TTenderBox::Voucher}) {
    if (Box(b).trimmed().isEmpty()) continue;
    if (const auto amount = ReadTenderText(Box(b))) nonCash += *amount;
    else platform::ShowMessage("Get currency error");
  }
  // Change comes out of the cash only: a card or voucher above the amount due would leave it on no row.
  const bool over = TheTotalSales >= Currency() ? nonCash > TheTotalSales
                                                : nonCash != Currency() && (nonCash > Currency() || nonCash < TheTotalSales);
  // With 100 due, a card of 120 is refused, while a card of 60 and cash of 50 pass, the 10 change
  // coming out of the cash. With -50 due, a card of -50 passes, but -60 and 10 are both refused.
  if (over) {
    platform::ShowMessage("The non-cash tender is more than the amount due");
    return false;
  }
  // Saving comes after the refusals above, so a refused tender stores nothing, and before the
  // close record takes its ID and totals from the order.
  if (!s.SaveButton(true)) return false;

  // A zero sale drops whatever the boxes hold. The step after it then puts "0" in the cash box, so
  // the close still carries one payment row.
  if (TheTotalSales == Currency())
    for (QString& b : Boxes) b.clear();
  bool anyBox = false;
  for (const QString& b : Boxes) anyBox = anyBox || !b.trimmed().isEmpty();
  if (!anyBox) Box(TTenderBox::Cash) = "0";

  RTenderClose close;
  close.OpenTableID = s.opentable_ID_Var;
  close.CRegID = s.Read_CReg_ID;
  close.Total = (TheTotalSales - s.DiscountTotal).Rounded(2);
  close.Discounted = s.DiscountTotal;
  close.TableVat = s.Table_Vat;
  close.Tax1 = s.TableTax;
  close.ServiceCharge = s.TableSeviceCharge;
  for (TTenderBox b : {TTenderBox::Card, TTenderBox::SnapScan, TTenderBox::Zapper, TTenderBox::Voucher}) {
    if (Box(b).trimmed().isEmpty()) continue;
    if (const auto amount = ReadTenderText(Box(b))) close.Payments << qMakePair(TenderWay(b), *amount);
  }
  // The cash row is what the sale keeps, not what was handed over: 100 in the box with a
  // TableChange of 20 is stored as 80. Cash text that can't be read counts as zero.
  if (!Box(TTenderBox::Cash).trimmed().isEmpty())
    close.Payments << qMakePair(TenderWay(TTenderBox::Cash),
                                (ReadTenderText(Box(TTenderBox::Cash)).value_or(Currency()) - TableChange).Rounded(2));
  if (!CloseSale(close)) return false;
  s.Change = ChangeEdit;
  s.TenderAmount = Amount_Edit;
  return true;
}

// An order that is already closed is turned away before ProcessPayment, so it is not paid twice.
// pClosedText is written only when the result is true.
bool TTabletTender::PaySale(QString& pClosedText) {
  if (!Sale) return false;
  TTabletOrder& s = *Sale;
  if (s.Tran_Is_Closed(s.opentable_ID_Var, true) || !ProcessPayment()) return false;
  // The ID is copied, and the slip printed and the data sent, before NewT(true) moves the sale
  // screen off this order.
  s.previous_opentable_ID = s.opentable_ID_Var;
  if (PrintSwitch) {
    if (PrintData) PrintData(s.opentable_ID_Var);
  } else if (OpenDrawer) {
    OpenDrawer();
  }
  if (SendData) SendData();
  s.NewT(true);
  pClosedText = Amount_Edit + "\n\nSale Closed\n\n" + ChangeEdit;
  return true;
}

// Turns the entered amount into an order of one line under the typed description, then closes it
// through ProcessPayment like any other sale. The form stays ready for the next amount.
void TTabletTender::PayTill() {
  if (!Sale) return;
  TTabletOrder& s = *Sale;
  if (TotalSale == Currency()) {
    platform::ShowMessage("Please enter amount");
    return;
  }
  const QString description = Description.trimmed();
  if (description.isEmpty()) {
    platform::ShowMessage("Enter description");
    return;
  }
  s.NewT(true);
  TableChange = Currency();
  // The rates first: the quick till may run before the sale screen was ever shown.
  s.SetVatVars();
  const double amount = TotalSale.ToDouble();
  s.TheTotalSales = TotalSale;
  s.DiscountTotal = Currency();
  // The VAT is the difference between the amount and its exclusive part: if PExclVAT gives 100 for
  // 115, Table_Vat is 15.
  s.Table_Vat = Currency::FromDouble(amount - s.PExclVAT(amount, 1));
  s.TableTax = Currency();
  s.TableSeviceCharge = Currency();
  int n = 0;
  // n goes in as 0 and must come back as at least 1, because n - 1 is the index of the line filled
  // below.
  s.setArrayLength(n);
  RProductDetails& l = s.ProductsSold[n - 1];
  l.U_Array = "unit";
  l.P_NameArray = description;
  l.P_DescArray = description;
  l.P_CatArray = "MISCELLANEOUS";
  l.Q_Array = 1;
  l.PID_Array = -1;
  l.P_SuppIDArray = -1;
  l.P_AirTimeArray = -1;
  l.P_Discount = 0;
  l.P_RealRetail = amount;
  l.P_WTotalArray = amount;
  l.P_WeightArray = 0;
  l.P_VoucherWeight = 1.0;
  l.P_DiscArray = "no";
  l.P_SPKGArray = "no";
  l.P_SCode.clear();
  l.P_VoidString.clear();
  l.P_CrVoidString.clear();
  l.P_CFromDraw.clear();
  l.P_VoidQ_Array = 0;
  l.P_WriteOff_Q_Array = 0;
  l.P_Special = "FALSE";
  // Lower case, so that the comparison with "yes" in the next step holds however VATReg is
  // written.
  l.P_SWVArray = s.VATReg.toLower();
  l.P_WTotalExclArray = l.P_SWVArray != "yes" ? amount : s.PExclVAT(amount, 1);
  l.P_CostArray = l.P_WTotalExclArray;
  if (s.Tran_Is_Closed(s.opentable_ID_Var, true) || !ProcessPayment()) return;
  if (SendData) SendData();
  s.NewT(true);
  AddDescription(description);
  ResetTender();
  // Set after ResetTender, so the message is what remains on the form.
  lbTotal = "Sale Closed";
}

}  // namespace warehouse
