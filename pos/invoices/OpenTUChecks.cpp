// The invoice browser's ready-made check lists (payments that look like scanned barcodes, zero or short
// payments, sales without payment, prices keyed as barcodes, missing VAT), the credit notes of a sale, and
// the small commands around the selected sale: its card receipt, airtime slip, delivery note and drawer,
// and the windows for discounts, open sales, stock sold, FIRS receipts, the month lock and loyalty.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMenu>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/frmDeliveryNote.h"
#include "pos/fiscal/AirtimeVending.h"
#include "pos/invoices/FIRSListU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/TableSelect.h"
#include "pos/sales/TheOpenTablesU.h"
#include "pos/sales/TotalDiscountU.h"
#include "shared/FDConnection.h"

using invoices::TCheckList;

namespace {

constexpr int kRightStockSold = 21;  // "View stock sold"

}  // namespace

// Fills the menus with commands that all go through Correct, so an exception in one ends in a
// message. ListPopupMenu and LinePopupMenu are created in BuildHeaderMenus, which therefore has to
// run first; the menu bar's own menus come from TopMenu, which creates a missing one.
void TOpenTForm::BuildCheckMenus() {
  const auto item = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // `run` is captured by value because the action outlives this call; a reference to the
    // parameter would dangle by the time the item is clicked.
    connect(a, &QAction::triggered, this, [this, run] { Correct(run); });
  };
  // Turns a pointer to a method without parameters into a callable for `item`; `check` below does
  // the same for a list that RunCheckList needs as its argument.
  const auto handler = [this](void (TOpenTForm::*run)()) { return [this, run] { (this->*run)(); }; };
  const auto check = [this](TCheckList list) { return [this, list] { RunCheckList(list); }; };

  QMenu* view = TopMenu("View");
  view->addSeparator();
  item(view, "Paymentreceivedasbarcode1", "Payment received as barcode", check(TCheckList::PaymentAsBarcode));
  item(view, "PaymentisZero1", "Payment is Zero", check(TCheckList::PaymentIsZero));
  item(view, "PaymentOutstanding1", "Payment Outstanding", check(TCheckList::PaymentOutstanding));
  item(view, "Itempricesetasbarcode1", "Item price set as barcode", check(TCheckList::ItemPriceAsBarcode));
  item(view, "WaitingPayments1", "Waiting Payments", check(TCheckList::WaitingPayments));
  item(view, "VATiszero1", "VAT is zero", check(TCheckList::VatIsZero));
  view->addSeparator();
  item(view, "CorrectionVoidWastage1", "Correction, Void, Wastage", handler(&TOpenTForm::Correction_Void_Wastage));
  item(view, "Discountsgiven1", "Discounts given", handler(&TOpenTForm::Discountsgiven1Click));
  item(view, "Allopentransactions1", "All open transactions", handler(&TOpenTForm::Allopentransactions1Click));
  item(view, "Stocksold1", "Stock sold", handler(&TOpenTForm::Stocksold1Click));
  item(view, "FIRS1", "FIRS", handler(&TOpenTForm::FIRS1Click));

  item(TopMenu("Edit"), "Lockdate1", "Lock date", handler(&TOpenTForm::Lockdate1Click));
  item(TopMenu("Print"), "PrintEFTReceipt1", "Print EFT Receipt", handler(&TOpenTForm::PrintEFTReceipt1Click));
  item(TopMenu("Options"), "RunfailedLoyalty1", "Run failed Loyalty - Electronic Line",
       handler(&TOpenTForm::RunfailedLoyalty1Click));

  item(ListPopupMenu, "CreditslinkedtoInv1", "Credits linked to Inv", handler(&TOpenTForm::CreditslinkedtoInv1Click));
  item(ListPopupMenu, "DeliveryNote1", "Delivery Note", handler(&TOpenTForm::DeliveryNote1Click));
  item(ListPopupMenu, "Fromcashdrawer1", "From cash drawer...", handler(&TOpenTForm::Fromcashdrawer1Click));
  // Sits in the popup of the lines grid because it works on the current sold line, while the three
  // items above work on the selected sale.
  item(LinePopupMenu, "ReprintAirtime1", "Reprint Airtime", handler(&TOpenTForm::ReprintAirtime1Click));
}

void TOpenTForm::RunCheckList(TCheckList pList) {
  // "All" states with the list's condition; it stays for the sorts that follow, also when the period
  // question is cancelled, until a state button clears it.
  Command([this, pList] {
    // An empty RadioString and the new condition must both be in place before DateSortClick, since
    // that call asks for the period and loads the list; set afterwards, they would miss the list
    // just loaded.
    State.RadioString.clear();
    State.CheckList = pList;
    State.DateSortClick();
  });
}

void TOpenTForm::CreditslinkedtoInv1Click() {
  // Leaves at once on an empty list, and also on a row whose COMMENT is exactly "credit": no
  // linked credits are looked up for such a row.
  if (State.List.IsEmpty() || State.List.FieldText("COMMENT") == QLatin1String("credit")) return;
  TClientDataSet credits;
  {
    // The inner block ends the hourglass and the query before a message box can open, so the user
    // never answers a message under a wait cursor. The rows live on in `credits`, declared outside
    // the block.
    platform::WaitCursor hourglass;
    QSqlQuery q = invoices::ExecNamedQuery(invoices::TBrowserState::Db(), "TDMod5", "Credit_LinkQ",
                                           {{"INVNO", State.CurrentOpenTableID()}});
    credits.LoadFrom(q);
  }
  // Tested before State.List is touched: a sale without credits leaves the list and its selected
  // row as they were.
  if (credits.IsEmpty()) return platform::ShowMessage("No products were credited");
  // One row per credited product; the list mode stays, so a refresh goes back to the list before.
  QList<QVariantList> rows;
  // Copies the result into plain rows with the values in FieldNames() order, the same order handed
  // to SetData, so value and column stay matched. Two credited products with five fields become
  // two lists of five values.
  for (int row = 0; row < credits.RecordCount(); ++row) {
    QVariantList values;
    for (int field = 0; field < credits.FieldNames().size(); ++field) values << credits.Value(row, field);
    rows << values;
  }
  // From here the browser's list holds the credits instead of the sales. The total label and the
  // detail are worked out from the new rows first, and ShowState comes last so that the form shows
  // the finished state.
  State.List.SetData(credits.FieldNames(), rows);
  State.setTotLabel();
  State.TableSelect();
  ShowState();
}

void TOpenTForm::PrintEFTReceipt1Click() {
  // The selected sale is only a proposal: the user may type another number, and with an empty list
  // the box starts blank.
  QString text = State.List.IsEmpty() ? QString() : QString::number(State.CurrentOpenTableID());
  if (!platform::Dialogs::Instance().InputQuery("Print EFT Receipt", "Enter Inv Number", text) ||
      text.trimmed().isEmpty())
    return;
  bool ok = false;
  // toInt refuses text such as "12a" or "1.5" and also a number too large for an int, such as
  // 3000000000; `ok` tells these apart from a typed 0.
  const int sale = text.trimmed().toInt(&ok);
  if (!ok) return platform::ShowMessage("Only enter integer values for inv number");
  if (MainForm) MainForm->PrintEFTReceipt("MERCHANT COPY", sale, QString(), false);
}

void TOpenTForm::ReprintAirtime1Click() {
  const TClientDataSet& lines = State.Detail.Lines;
  if (lines.IsEmpty()) return;
  // The sale number comes from State.Detail, not from the list row, because the serial number is
  // read from the detail's lines; both then belong to the same sale.
  airtime::PrintAirtime(State.Detail.OpenTableID, lines.FieldText("SERIALNUMBER"));
}

void TOpenTForm::DeliveryNote1Click() {
  const int sale = State.CurrentOpenTableID();
  // CurrentOpenTableID gives 0 when there is no sale to work on, so no window opens for it.
  if (sale == 0) return;
  TfrmDelivery note(this);
  // Has to be set before ShowModal, which returns only after the window is closed.
  note.fOpentableID = sale;
  note.ShowModal();
}

void TOpenTForm::Fromcashdrawer1Click() {
  const int sale = State.CurrentOpenTableID();
  if (sale == 0) return;
  // The drawer number comes from the list row and is bound as a parameter. A null number matches
  // no row in SQL, so it ends in the same message as an unknown drawer.
  QSqlQuery q = ExecSql(invoices::TBrowserState::Db(), "select NAME from CREGNAME where CREGNAMEID = ?",
                        {State.List.FieldValue("CREGNAMEID")});
  if (!q.next()) return platform::ShowMessage("Information is not available!");
  platform::ShowMessage("Invoice " + QString::number(sale) + " was closed @ " + q.value(0).toString());
}

void TOpenTForm::Discountsgiven1Click() {
  TTotalDiscountForm discounts(this);
  // The window starts with the browser's own period, so its discounts cover the same days as the
  // list.
  discounts.StartDate = StartDate;
  discounts.EndDate = EndDate;
  discounts.ShowModal();
}

void TOpenTForm::Allopentransactions1Click() {
  TTheOpenTableForm open(this);
  open.ShowModal();
}

void TOpenTForm::Stocksold1Click() {
  // Without a main form there is nobody to ask for the right, which counts as a refusal. The test
  // order matters: MainForm is used in the second half of the condition.
  if (!MainForm || !MainForm->CheckAccess(kRightStockSold, MainForm->The_UserID, true)) return;
  analysis::ShowItemsSold(this);
}

void TOpenTForm::FIRS1Click() { invoices::ShowFIRSList(this); }

void TOpenTForm::Lockdate1Click() {
  if (MainForm) MainForm->Set_Lock_Date();
}

void TOpenTForm::RunfailedLoyalty1Click() {
  if (MainForm) MainForm->EL_EarnPoints_Processed_Failed();
}
