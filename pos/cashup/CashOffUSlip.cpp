// The cash-up slip of the figures the screen shows: saved, previewed or printed.
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashupSlip.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/ReprintU.h"

namespace {

// A lookup that throws, or a missing main form, gives an empty text, so a company field that
// cannot be read leaves a blank on the slip instead of stopping it.
QString Company(const char* field) {
  if (!MainForm) return QString();
  try {
    return MainForm->Get_CompInfo(field);
  } catch (const std::exception&) {
    return QString();
  }
}

// A platform::Exception carries its text as a QString; the pointer form of dynamic_cast gives null
// for other exceptions, whose what() is read as UTF-8.
QString ErrorText(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

}  // namespace

// The figures are taken as text from the edit boxes and the lists from Figures, so the slip
// repeats the last computed period and works out nothing itself.
cashup::RCashupSlipData TCashOffForm::SlipData() const {
  cashup::RCashupSlipData d;
  d.Company = Company("Company");
  // An empty part still gets its separator: "1 High St", "" and "Town" come out with two spaces
  // before "Town".
  d.Address = QStringList{Company("PhysicalAddress"), Company("Building"), Company("CityPH")}.join(' ');
  d.DoneBy = MainForm ? MainForm->DoneBy(MainForm->The_UserID, false) : QString();
  d.Location = LocationLabel->text();
  d.StartDate = StartDate;
  d.EndDate = EndDate;
  d.PickedDate = StartDate.date();
  d.Time_Flag = Time_Flag;
  d.DrawerName = DrawerName();
  d.CoffFilter = CoffFilter;
  d.Num_Off_Trans = Num_Off_Trans;
  d.Num_Off_Credit_Trans = Num_Off_Credit_Trans;
  d.OverShortShown = true;  // the screen always shows its over/short box
  d.EnableMoneyDrop = MainForm && MainForm->EnableMoneyDrop();
  d.PrintDate = platform::Clock::Now();
  cashup::RSlipFigures& f = d.F;
  // Each pair ties a slip field to its box, and the loop below copies the text unparsed. A new
  // figure needs a pair here, or its field stays empty.
  const std::pair<QString*, QLineEdit*> boxes[] = {
      {&f.CashSales, CashEdit},           {&f.CashRefunds, CREdit},
      {&f.CardSales, CreditCardEdit},     {&f.CardRefunds, CCREdit},
      {&f.ChequeSales, ChequeEdit},       {&f.ChequeRefunds, CHREdit},
      {&f.VoucherSales, VoucherEdit},     {&f.VoucherRefunds, VREdit},
      {&f.AccountSales, AccEdit},         {&f.AccountRefunds, ACCREdit},
      {&f.BankTransferSales, BankEdit},   {&f.BankTransferRefunds, BankReEdit},
      {&f.SnapScanSales, edtSnapScan},    {&f.SnapScanRefunds, edtSnapScan_C},
      {&f.ZapperSales, edtZapper},        {&f.ZapperRefunds, edtZapper_C},
      {&f.RoomChargeSales, edtRoomCharge}, {&f.RoomChargeRefunds, edtRoomCharge_C},
      {&f.UserTenderSales, edtUserTenders}, {&f.UserTenderRefunds, edtUserRefunds},
      {&f.CardTips, edtCardTips},         {&f.CashTips, edtCashTips},
      {&f.TipsTotal, edtTip},             {&f.NetSalesExVat, SMCEdit},
      {&f.NetVat, SMCVEdit},              {&f.Payouts, FromCDEdit},
      {&f.ExpectedCash, Total_TillEdit},  {&f.CountedCash, Actual_Edit},
      {&f.OverShort, Dif_Edit},           {&f.CashHeld, edtTotal_Cash},
      {&f.UnitsPerSale, edtUnitsPerSale}, {&f.Float, FloatEdit},
      {&f.CorrectionTotal, Void_Correct_Edit}, {&f.VoidTotal, Void_Edit},
      {&f.WastageTotal, Void_Wastage_Edit}, {&f.Discounts, DiscountEdit},
      {&f.CategorySales, CatAmountEdit},  {&f.RefundsFromDrawer, CreditFDraw},
      {&f.SalesExVat, TotalEdit},         {&f.SalesVat, TotalVatEdit},
      {&f.CreditExVat, creditEdit},       {&f.CreditVat, CreditVATEdit},
      {&f.ServiceCharge, edtServiceCharge}, {&f.VatableSales, VATSalesEdit},
      {&f.ZeroRatedSales, NoVATSalesEdit}, {&f.CategoryQuantity, CatSoldEdit}};
  for (const auto& [figure, box] : boxes) *figure = box->text();
  for (const cashup::RTillTransaction& t : Figures.CashList) d.Receipts.push_back({t.Description, t.Payment, t.Amount});
  for (const cashup::RTillTransaction& t : Figures.NonCashList)
    d.BankPayments.push_back({t.Description, t.Payment, t.Amount});
  for (const cashup::RCategorySalesRow& c : Figures.CategoryRows)
    d.Returns.push_back({c.ProductName, c.SelPrice, c.QuantitySold});
  for (const cashup::RForeignCurrencyTotal& c : Figures.ForeignCurrencyTotals)
    d.Currencies.push_back({c.CurrType, c.WayOfPayment, c.CurrTotal});
  return d;
}

// Files are written first, then the slip is printed or previewed. PrintFlag wins over pPreview,
// and with both false the call ends after the files. The unnamed second flag has no effect.
void TCashOffForm::Print_SLip(bool PrintFlag, bool, const QString& pSaveToFile1, const QString& pSaveToFile2,
                              bool pPreview) {
  const platform::Registry reg;
  const bool onSlipPrinter = RegReadBool(reg, "Slip", "Invoicecash");
  const int rMargin = RegReadInteger(reg, "Cashup", "RMargin");
  int narrow = 0;
  // The narrowing is read only under the "size" setting: " 12 " gives 12, while "abc", "-3" and
  // "250" all come back to 0.
  if (RegReadText(reg, "Slip", "CutInvoice_C") == QLatin1String("size")) {
    bool ok = false;
    narrow = RegReadText(reg, "Slip", "Open_PC").trimmed().toInt(&ok);
    // A value that is no number (the open character's default) or would leave no slip is no narrowing.
    if (!ok || narrow < 0 || narrow > 200) narrow = 0;
  }
  // A figure that is not a number stops here, before anything is written.
  const cashup::RCashupSlip slip = cashup::BuildCashupSlip(SlipData());
  // Kept before the try block, so the slip's data is there even when printing fails. When
  // BuildCashupSlip throws, the exception goes to the caller and the earlier LastSlip stays.
  LastSlip = slip;
  try {
    // Preparing comes before both saves, so a layout that fails leaves no file behind.
    const platform::PreparedReport prepared = cashup::CashupSlipReport(slip, rMargin, narrow).Prepare();
    // Files need no printer; only printing and the preview do.
    if (!pSaveToFile1.isEmpty()) cashup::SaveCashupSlipSheet(slip, pSaveToFile1);
    if (!pSaveToFile2.isEmpty()) prepared.SavePdf(pSaveToFile2);
    const bool preview = !PrintFlag && pPreview && !gSilent;
    if (!PrintFlag && !preview) return;
    // A till without any printer still gets its slip: as a PDF file where the cashier says.
    if (PrintFlag && reprint::InstalledPrinterNames().isEmpty()) {
      reprint::OfferPdf(prepared, "cash-up slip",
                        "Cashup_" + platform::Clock::Now().toString("yyyyMMdd_HHmmss") + ".pdf");
      return;
    }
    // The index is used directly on ListBox1 below, so a printer that was found must also lie
    // inside the list. A preview passes through the same check as a print.
    int index = -1;
    QString printer;
    if (!MainForm || !MainForm->GetPrinterIndex(index, onSlipPrinter ? "slip_p" : "inv_p", printer) || index < 0 ||
        index >= MainForm->ListBox1.size()) {
      platform::ShowMessage("Use program options to setup printers");
      return;
    }
    if (PrintFlag) prepared.Print(MainForm->ListBox1[index]);
    else prepared.ShowPreview();
  } catch (const std::exception& e) {
    // The error ends here: the caller gets no sign of it, and files already saved stay. The logged
    // text is cut to 150 characters, prefix included.
    if (MainForm) MainForm->LogError(("Cashup slip: " + ErrorText(e)).left(150), -1, "Print_SLip");
    platform::MessageDlg("A printing error ocured", platform::MsgType::Error, platform::mbOK);
  }
}
