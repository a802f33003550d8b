// "Add Item" of the stock item editor: the checks and the question, then the invoice line and its posting
// to stock and cost in one write unit, so a line is never stored without its stock or posted twice.
#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"

namespace {

// Each read block in AddButtonClick calls this again instead of keeping a handle, so the
// transaction is started afresh for that block. With no data module it throws, and the GuardedRead
// around the call then reports failure.
QSqlDatabase AddDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

void Info(const QString& text) { platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK); }

}  // namespace

// The keyboard route to adding a line. While not_ask is up the invoice number is checked first.
// The flag then goes down, so further lines entered with Enter skip that check until something
// raises it again.
void TUpProdDBForm::AddLineFromKeyboard() {
  if (not_ask) {
    CheckInvoiceNumber();
    not_ask = false;
  }
  AddButtonClick();
}

void TUpProdDBForm::AddButtonClick() {
  // A second press while the first is busy adds nothing.
  if (fAdding || !MainForm) return;
  // The flag is needed beside the disabled button because Enter in the last field reaches this
  // method through AddLineFromKeyboard, not the button, and the message boxes below keep handling
  // events.
  fAdding = true;
  AddButton->setEnabled(false);
  // Runs on every way out, early returns and exceptions included, so a refused line never leaves
  // the button disabled.
  const auto done = qScopeGuard([this] {
    fAdding = false;
    AddButton->setEnabled(true);
  });

  const bool bookIn = Bookinproducts1->isChecked();
  const bool credit = CreditNoteMode();
  if (bookIn)
    Info("Note - This form is set to \"Book in products\"\n"
         "The setting is used to accept stock with no charge (move stock)\n"
         "Thus goods received \"invoice\" will not show a total");
  // Stays false unless the store confirms the date. A failed read leaves the method at once, so
  // the clerk is not told that a month is closed when the store simply could not be asked.
  bool open = false;
  if (!stock::GuardedRead([&] {
        AddDb();
        open = MainForm->Is_Date_OK(GoodsDate->date().startOfDay());
      }))
    return;
  if (!open) {
    Info("The date for the invoice has been closed off \n\rUse lock month to reopen period.");
    return;
  }
  const QString item = GProdNameEdit->text().trimmed();
  if (item.isEmpty()) {
    Info("Invoice item required!");
    FocusTo(IfVisible(GProdNameEdit));
    return;
  }
  if (SuppBox->KeyInt(-1) != Inv_for_Comp) {
    Info("Please reselect the supplier to represent the Invoice!");
    MarkChanged(SuppBox, false);
    FocusTo(IfVisible(SuppBox));
    return;
  }
  // A date box shows some date at all times, so its content cannot prove that the clerk chose one.
  // The flag does.
  if (!Date_set_flag) {
    Info("Enter invoice date!");
    FocusTo(IfVisible(GoodsDate));
    return;
  }
  if (GInvEdit->text().trimmed().isEmpty()) {
    Info("Indicate invoice or credit note, and enter the invoice number!");
    FocusTo(IfVisible(GInvEdit));
    return;
  }
  if (credit && LinkEdit->text().trimmed().isEmpty()) {
    Info("Enter invoice reference!");
    FocusTo(IfVisible(LinkEdit));
    return;
  }
  // A failed read counts as "not average cost", and the save below may then still run.
  const bool average = [&] {
    bool a = false;
    stock::GuardedRead([&] {
      AddDb();
      a = MainForm->Use_AvgCost();
    });
    return a;
  }();
  if (UpdateBox->isChecked() && !ProductNameEdit->text().isEmpty() && Update_Save && !average) {
    // The save primes the line afresh: what the clerk typed on it is put back.
    QList<QPair<QLineEdit*, QString>> typed;
    for (QLineEdit* e : {GQTYEdit, GBonusEdit, G_CostEdit, GVatEdit, GRetailEdit, CreditEdit}) typed << qMakePair(e, e->text());
    if (!Save_P(false)) return;
    for (const auto& [e, text] : typed) e->setText(text);
  }
  const int supplier = Inv_for_Comp;
  // Last run of the line arithmetic before the amounts are used. False means the line is not fit
  // to add, and nothing has been stored yet.
  if (!Set_net_Vat_Gross(true, false)) return;

  // An item name unknown to the store keeps product 0 and the "no" for selling by kilogram, and
  // the line goes on with those values.
  int product = 0;
  QString perKilogram = QStringLiteral("no");
  int account = -1;
  if (!stock::GuardedRead([&] {
        const QSqlDatabase db = AddDb();
        if (const std::optional<int> found = stock::FindProductByName(db, item)) {
          product = *found;
          QSqlQuery q = ExecSql(db, "select SELPERKILOGRAM from PRODUCT where PRODUCTID = ?", {product});
          if (q.next() && !q.value(0).toString().isEmpty()) perKilogram = q.value(0).toString();
        }
      }))
    return;
  if (platform::MessageDlg("Add  \"" + item + "\"" + (credit ? "  to CREDIT NOTE ?" : "  to INVOICE ?"),
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;

  if (!stock::GuardedRead([&] {
        const QSqlDatabase db = AddDb();
        // Unless the clerk answered "yes" in CredBox, the account is worked out from the goods
        // category. A result of -1 leaves the chosen account alone.
        if (CredBox->currentText() != QLatin1String("yes")) {
          const int forCategory = MainForm->GetGLAccountForCat(GoodsCatBox->KeyInt(-1), gCategory);
          if (forCategory != -1) GoodsCatBox->SetKeyValue(forCategory);
        }
        account = stock::GetStockCategory(db, GoodsCatBox->KeyInt(-1), QString());
      }))
    return;
  if (account == -1)
    platform::MessageDlg("Please restart the program as the following system category is missing: STOCK",
                         platform::MsgType::Warning, platform::mbOK);
  // Made only when empty, so lines added one after another carry the same identifier for as long
  // as nothing clears it.
  if (gGRV_GUID.isEmpty()) gGRV_GUID = MainForm->Get_System_Guid();

  stock::RGoodsLine line;
  line.NumberTyped = GInvEdit->text();
  line.Guid = gGRV_GUID;
  line.ProductName = item;
  line.SupplierID = supplier;
  line.ProductID = product;
  line.CreditNote = credit;
  line.Reference = LinkEdit->text();
  line.UserID = MainForm->The_UserID;
  line.SelPerKilogram = perKilogram;
  line.DateReceived = GoodsDate->date().startOfDay();
  // Goods booked in without charge keep the record's default amounts. The unit cost still goes to
  // the posting separately, through cost below.
  if (!bookIn) {
    line.Total = platform::Currency::FromDouble(GNet_ans);
    line.Vat = platform::Currency::FromDouble(GVAT_ans);
    line.CostPrice = platform::Currency::FromDouble(Gcost_ans);
  }
  line.ExpenseCatID = account;
  line.Restaurant = Rest1->isChecked();
  line.Qty = GQ_ans;
  line.Bonus = GB_ans;
  line.CreditsOwed = GC_ans;
  const platform::Currency cost = platform::Currency::FromDouble(Gcost_ans);

  stock::RInvoicePosting posted;
  try {
    // The posting needs the id that the insert returns, so the order is fixed. An exception from
    // either step leaves through the unit, and posted is read further down only when both went
    // through.
    RunWriteUnit([&](const QSqlDatabase& db) {
      const qint64 id = stock::InsertGoodsLine(db, line);
      posted = stock::Update_Product_FromInv(MainForm->StockServices(), db, id, cost, line.Restaurant);
    });
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A broken link can show up as its own exception type or as another error with the connection
    // found down afterwards. Both get the lost-link text instead of the driver's message.
    const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                      (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
    const QString text =
        lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what());
    MainForm->LogError(("AddButtonClick: " + text).left(150), -1, "AddButtonClick");
    platform::MessageDlg(text + "\nThe line was not added. Please try again.", platform::MsgType::Error,
                         platform::mbOK);
    // Leaves before the fields are cleared, so what the clerk typed is still there for another
    // try.
    return;
  }
  // The panel may show another product than the line's, and its figures must not be overwritten
  // with this posting's.
  if (posted.Posted && product == ChosenProduct()) {
    QtyEdit->setText(QString::number(posted.Quantity, 'f', 3));
    CreditQTYEdit->setText(QString::number(posted.CreditQty, 'f', 3));
    // Only under average costing is the product's cost on the panel replaced by the cost the
    // posting returned.
    if (average) {
      Curr1 = posted.Cost.ToDouble();
      KostPriceEdit->setText(QString::number(Curr1, 'f', 4));
    }
  }
  for (const QString& w : posted.Warnings) platform::MessageDlg(w, platform::MsgType::Warning, platform::mbOK);

  FocusTo(StockandInv->isChecked() ? IfVisible(ProductNameEdit) : IfVisible(GStockEdit));
  GetGoodsInv_Total();
  // Clearing GStockEdit also empties StockEdit through its textChanged handler. The item name,
  // unit price and sell price are not in this list and stay on the form.
  for (QLineEdit* e : {GStockEdit, GQTYEdit, CaseEdit, CasePriceEdit, GBonusEdit, GNetEdit, GVatEdit, GGrossEdit,
                       CreditEdit})
    e->clear();
  GoodsCatBox->Clear();
  AddToLabelListIfTicked();
  // A read-only refresh: the line was posted in its unit.
  if (MainForm) MainForm->CommitWork();
  SyncGoodsReceivedRegister();
  RefreshInvoiceDetails();
}
