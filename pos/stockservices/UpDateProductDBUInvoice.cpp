// The stock item editor's invoice panels: the header of the document being captured (invoice, credit note
// or stock booked in without charge), its number check and total, the details of its stored lines,
// completing it, and the hand-offs to the register and to the supplier payment.
#include <QtCore/QFile>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "pos/purchasing/GoodsRecievedU.h"

namespace {

// Starts the main transaction, then gives out the connection. It throws when there is no data
// module; most callers run it inside GuardedRead, while ReadSupplierVatReg catches the error
// itself.
QSqlDatabase HeaderDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

const QColor kBrand(0x1f, 0x4e, 0x8c);

// The palette is copied, changed in its text colour only and set back, so the label's other
// colours stay.
void Paint(QLabel* l, const QString& text, const QColor& colour) {
  l->setText(text);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
}

// Gives two decimals with a point and no thousands separator, whatever the locale: 1234.5 becomes
// "1234.50".
QString Fixed2(platform::Currency c) { return QString::number(c.ToDouble(), 'f', 2); }

}  // namespace

// The mode is not stored anywhere but read from the box's text each time, so CreditBox has to be
// set before anything that depends on the mode is called.
bool TUpProdDBForm::CreditNoteMode() const { return CreditBox->currentText() == QLatin1String("yes"); }

// The rule names the widget's class so that the colour does not spread to child widgets of other
// classes. What is neither a combo box nor a date edit gets the line edit rule. Unmarking removes
// the widget's whole style sheet.
void TUpProdDBForm::MarkChanged(QWidget* w, bool changed) {
  const char* type = qobject_cast<QComboBox*>(w)   ? "QComboBox"
                     : qobject_cast<QDateEdit*>(w) ? "QDateEdit"
                                                   : "QLineEdit";
  w->setStyleSheet(changed ? QString("%1 { background-color: #FFFFE1; }").arg(type) : QString());
}

// Whether the invoice supplier is VAT registered; an empty or unreadable answer keeps what was known.
void TUpProdDBForm::ReadSupplierVatReg() {
  const int supplier = SuppBox->KeyInt(-1);
  if (supplier < 0) return;
  try {
    QSqlQuery q = ExecSql(HeaderDb(), "select VATREG from SUPPLIER where SUPPLIERID = ?", {supplier});
    if (!q.next()) return;
    const QString reg = q.value(0).toString().trimmed();
    // Exactly "no" means not registered; any other text that is not blank counts as registered.
    if (!reg.isEmpty()) Sup_Vat = reg != QLatin1String("no");
  } catch (const EDatabaseError&) {
  }
}

void TUpProdDBForm::ShowInvoiceMoneyFields(bool show) {
  for (QWidget* w : std::initializer_list<QWidget*>{btnVAT, GTotalEdit, lbGTotal, lbGVat, lbGNet, lbGGross, GNetEdit,
                                                    GVatEdit, GGrossEdit})
    w->setVisible(show);
}

void TUpProdDBForm::SetBookInMode() {
  Label19->setText("Book Products In");
  ShowInvoiceMoneyFields(false);
}

// Lays out the header for the mode CreditBox shows. It also empties both number fields and drops
// the change marks, so calling it discards a number already typed; the chosen supplier and date
// themselves stay.
void TUpProdDBForm::CheckForCredit() {
  for (QLineEdit* e : {GInvEdit, LinkEdit}) {
    e->clear();
    MarkChanged(e, false);
  }
  MarkChanged(GoodsDate, false);
  MarkChanged(SuppBox, false);
  Date_set_flag = false;
  const bool retail = !Rest1->isChecked();
  if (!CreditNoteMode()) {
    CreditBox->setStyleSheet(QString());
    Bookinproducts1->setVisible(true);
    LinkEdit->hide();
    lbLink->hide();
    // These are shown again because the credit note branch may have hidden them.
    for (QWidget* w : std::initializer_list<QWidget*>{CreditEdit, lbCreditEdit, GBonusEdit, lbGBonus}) w->show();
    lbGInv->setText("Invoice No");
    lbGoodsDate->setText("Invoice date");
    lbSuppBox->setText("Supplier of Invoice");
    Paint(lbGProdName, "Invoice Item", kBrand);
    if (Bookinproducts1->isChecked()) {
      SetBookInMode();
    } else {
      Label19->setText("Capture Invoice");
      ShowInvoiceMoneyFields(true);
    }
    return;
  }
  CreditBox->setStyleSheet("QComboBox { background-color: red; color: white; }");
  LinkEdit->show();
  lbLink->show();
  if (retail) {
    // The bonus is set to zero before the field is hidden, so an amount left from an invoice does
    // not stay behind out of sight.
    GBonusEdit->setText("0");
    for (QWidget* w : std::initializer_list<QWidget*>{GBonusEdit, lbGBonus, CreditEdit, lbCreditEdit}) w->hide();
  }
  lbGInv->setText("Credit note No");
  lbGoodsDate->setText("Credit note date");
  lbSuppBox->setText("Supplier of credit note");
  Paint(lbGProdName, "Credit note item", Qt::red);
  // Booking in without charge does not go together with a credit note. setChecked does not emit
  // triggered, so Bookinproducts1Click is not called from here.
  Bookinproducts1->setChecked(false);
  Bookinproducts1->setVisible(false);
  Label19->setText("Capture Credit Note");
  ShowInvoiceMoneyFields(true);
}

void TUpProdDBForm::Bookinproducts1Click() {
  // Switching booking in on only changes the caption and hides the amounts. Switching it off goes
  // through CheckForCredit and so also empties the number fields.
  if (Bookinproducts1->isChecked()) {
    SetBookInMode();
    return;
  }
  {
    const QSignalBlocker quiet(CreditBox);
    CreditBox->setCurrentIndex(1);
  }
  CheckForCredit();
}

// A supplier chosen by the user for the document.
void TUpProdDBForm::SuppBoxClick() {
  // The focus test is what tells a user's choice: a call that arrives while the box has no focus
  // is ignored.
  if (!SuppBox->hasFocus()) return;
  ReadSupplierVatReg();
  InvoiceSupplierChanged();
}

void TUpProdDBForm::InvoiceSupplierChanged() {
  const int chosen = SuppBox->KeyInt(-1);
  // Inv_for_Comp is -1 until a supplier is fixed for the document, so the first choice keeps a
  // number already typed. Changing from supplier 5 to 8 clears the header, which puts Inv_for_Comp
  // back to -1; Set_Comp_Click then records 8.
  if (Inv_for_Comp != -1 && Inv_for_Comp != chosen) {
    // Another supplier's document: the header starts again, on the supplier just chosen.
    const QSignalBlocker quiet(SuppBox);
    ToolButton11Click();
    SuppBox->SetKeyValue(chosen);
  }
  Set_Comp_Click();
}

void TUpProdDBForm::Set_Comp_Click() {
  MarkChanged(SuppBox, true);
  Inv_for_Comp = SuppBox->KeyInt(-1);
  // Up to here only the supplier is recorded. The rest copies it to the product's supplier box and
  // selects the invoice item again for it, and so runs only with the invoice panel in view and the
  // user in SuppBox.
  if (!GoodsScroll->isVisibleTo(this) || !SuppBox->hasFocus()) return;
  CompNameBox->SetKeyValue(SuppBox->KeyValue());
  CompNameBoxClick();
  if (!GProdBox->Text().isEmpty()) {
    SelectInvoiceItemProduct(true);
    G_GName();
  }
}

void TUpProdDBForm::GoodsDateChange() {
  // dateChanged also fires for dates set in code, so the date that CheckInvoiceNumber fills in
  // counts as set too.
  Date_set_flag = true;
  MarkChanged(GoodsDate, true);
}

// A number already used is a warning, not a refusal: every path returns true. The caption is reset
// first so that a warning about an earlier number does not linger.
bool TUpProdDBForm::CheckInvoiceNumber() {
  Paint(lbGInv, "Invoice No", kBrand);
  if (GInvEdit->text().trimmed().isEmpty()) return true;
  // Typing a number empties the total, so an empty field means it has not been read for this
  // number yet.
  if (GTotalEdit->text().isEmpty()) GetGoodsInv_Total();
  SyncGoodsReceivedRegister();
  stock::GuardedRead([&] {
    if (const std::optional<QDateTime> used = stock::InvoiceNumberUsed(HeaderDb(), GInvEdit->text())) {
      Paint(lbGInv, "Invoice number used", Qt::red);
      // The document already stored under this number supplies the date.
      GoodsDate->setDate(used->date());
    }
  });
  ReadSupplierVatReg();
  RefreshInvoiceDetails();
  return true;
}

void TUpProdDBForm::GetGoodsInv_Total() {
  const platform::WaitCursor wait;
  if (GInvEdit->text().trimmed().isEmpty()) {
    // Without a number there is no document, so its GUID goes together with the totals; otherwise
    // the GUID of the previous one would remain.
    gGRV_GUID.clear();
    GTotalEdit->clear();
    edtInvTotal->clear();
    return;
  }
  stock::GuardedRead([&] {
    const QSqlDatabase db = HeaderDb();
    // The GUID and the total are both looked up by number and supplier together, with -1 standing
    // for no supplier chosen.
    const int supplier = SuppBox->KeyInt(-1);
    gGRV_GUID = stock::InvoiceGuid(db, GInvEdit->text(), supplier);
    const QString total = Fixed2(stock::InvoiceTotal(db, GInvEdit->text(), supplier));
    GTotalEdit->setText(total);
    edtInvTotal->setText(total);
  });
}

void TUpProdDBForm::RefreshInvoiceDetails() {
  QList<stock::RInvoiceDetail> rows;
  // The rows are read in full before the grid is touched, so a failed read leaves the earlier
  // lines on display.
  if (!stock::GuardedRead([&] { rows = stock::InvoiceDetails(HeaderDb(), GInvEdit->text()); })) return;
  DBGrid2->setRowCount(int(rows.size()));
  const auto date = [](const QDateTime& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); };
  for (int r = 0; r < rows.size(); ++r) {
    const stock::RInvoiceDetail& d = rows[r];
    // The order here is the grid's column order; a column added or moved in one must be added or
    // moved in the other.
    const QStringList cells{d.Status,
                            date(d.DateReceived),
                            d.InvDescription,
                            d.ProductName,
                            QString::number(d.Qty, 'f', 2),
                            QString::number(d.Bonus, 'f', 2),
                            d.CostPrice.ToString(),
                            d.Total.ToString(),
                            d.Vat.ToString(),
                            d.TotalIncl.ToString(),
                            Fixed2(d.Balance),
                            QString::number(d.CreditQty, 'f', 2),
                            d.RetailPrice.ToString(),
                            d.CompanyName,
                            d.TypeOfAcc,
                            date(d.PostDate),
                            d.InvoiceNo,
                            d.LinkToInvNo,
                            d.PostTime.isValid() ? d.PostTime.toString("HH:mm:ss") : QString(),
                            d.SelPerKilogram,
                            d.Fwtm,
                            d.CreditNote,
                            d.CreditFlag,
                            d.DateCreated.isValid() ? d.DateCreated.toString("dd/MM/yyyy HH:mm:ss") : QString()};
    // The table takes ownership of each new item and deletes the one it replaces, so refilling
    // needs no clearing first.
    for (int c = 0; c < cells.size(); ++c) DBGrid2->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  // Copies the total already on screen, so GetGoodsInv_Total has to run first for a new number.
  edtInvTotal->setText(GTotalEdit->text());
}

void TUpProdDBForm::ToolButton11Click() {
  for (QLineEdit* e : {GInvEdit, LinkEdit}) {
    e->clear();
    MarkChanged(e, false);
  }
  {
    const QSignalBlocker quiet(CreditBox);
    // The box must be set before CheckForCredit is called, since that lays out the header from the
    // box's text.
    CreditBox->setCurrentIndex(1);
  }
  CheckForCredit();
  MarkChanged(CreditBox, false);
  gGRV_GUID.clear();
  GTotalEdit->clear();
  edtInvTotal->clear();
  MarkChanged(GoodsDate, false);
  MarkChanged(SuppBox, false);
  Date_set_flag = false;
  // With no supplier fixed any more, the next choice counts as a first one and does not clear the
  // header again.
  Inv_for_Comp = -1;
}

void TUpProdDBForm::AdvGlowButton5Click() {
  SuppBox->Clear();
  // The totals are set to "0" here, not emptied as in ToolButton11Click.
  GTotalEdit->setText("0");
  edtInvTotal->setText("0");
  GInvEdit->clear();
  DBGrid2->setRowCount(0);
}

void TUpProdDBForm::AdvGlowButton1Click() {
  if (platform::MessageDlg("Would you like to finalize this invoice?", platform::MsgType::Confirmation,
                           platform::mbYes) != platform::mrYes)
    return;
  // Only this supplier's lines: another supplier may use the same number for its own invoice.
  const int supplier = SuppBox->KeyInt(-1);
  // Number and supplier are read before the write starts, so the invoice completed is the one on
  // screen at the moment of the yes.
  const QString number = GInvEdit->text();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { stock::CompleteInvoice(db, number, supplier); });
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::MessageDlg((pe ? pe->Message() : QString::fromUtf8(e.what())) + "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    // After a failure the header and lines stay, so the user can try again; they are cleared only
    // once the write has succeeded.
    return;
  }
  AdvGlowButton5Click();
}

void TUpProdDBForm::Button8Click() {
  // The total and GUID are read afresh first, so the screen is current even if access is then
  // refused.
  GetGoodsInv_Total();
  if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  // This is a note only; the document is opened afterwards all the same.
  if (Bookinproducts1->isChecked())
    platform::MessageDlg("Note - This form is set to \"Book in products\"\n"
                         "The setting is used to accept stock with no charge (move stock)\n"
                         "Thus goods received \"invoice\" will not show a total",
                         platform::MsgType::Information, platform::mbOK);
  purchasing::ShowGoodsRecievedInvoice(this, GInvEdit->text(), CreditNoteMode(), ChosenSupplier());
}

void TUpProdDBForm::Button9Click() {
  // The program folder's file, whatever folder the program was started from.
  const QString file = stock::EditorOptionsFile();
  if (QFile::exists(file)) QFile::remove(file);
  SuppBox->Clear();
  MarkChanged(SuppBox, false);
  {
    const QSignalBlocker quiet(CredBox);
    // The entry is found by its text, so the order of the list does not matter. The blocker keeps
    // the box's listeners from running.
    CredBox->setCurrentIndex(CredBox->findText("no"));
  }
  MarkChanged(GoodsDate, false);
  GInvEdit->clear();
  LinkEdit->clear();
  ViewSuppBox->setChecked(false);
}

void TUpProdDBForm::Makepayment1Click() {
  // Both supplier keys are saved before the payment form opens and put back afterwards, so choices
  // changed meanwhile do not carry over into the product or the invoice.
  const QVariant productSupplier = CompNameBox->KeyValue();
  const QVariant invoiceSupplier = SuppBox->KeyValue();
  // A key of 42 is passed as 42; no supplier, read as -1, is passed as 0.
  cashoffice::ShowDebitForm(SuppBox->KeyInt(-1) > 0 ? SuppBox->KeyInt(-1) : 0);
  for (auto [box, key] : {std::pair{CompNameBox, productSupplier}, std::pair{SuppBox, invoiceSupplier}}) {
    // A box that had no supplier has no key to restore, so it is cleared instead.
    if (key.isValid() && !key.isNull()) box->SetKeyValue(key);
    else box->Clear();
  }
}

// --- The number field ---

void TUpProdDBForm::GInvEditEnter() {
  // While not_ask is true, the number still has to be checked; the check sets it to false so that
  // it runs once per visit to the field.
  not_ask = true;
  if (GInvEdit->text().isEmpty() && !SuppBox->Text().isEmpty()) {
    // The first three characters of the supplier's name are offered as a start, "Nor" for
    // "Northern Foods". They are selected, so typing replaces them at once.
    GInvEdit->setText(SuppBox->Text().left(3));
    GInvEdit->selectAll();
  }
}

void TUpProdDBForm::GInvEditTyped() {
  // The GUID and totals belong to the number as it was before this keystroke. Emptying them makes
  // CheckInvoiceNumber read the total anew.
  gGRV_GUID.clear();
  GTotalEdit->clear();
  edtInvTotal->clear();
  MarkChanged(CreditBox, true);
  MarkChanged(GInvEdit, true);
}

void TUpProdDBForm::GInvEditExit() {
  if (GInvEdit->text().isEmpty()) return;
  // The total is read on every exit with a number, but the check follows only if it is still due.
  // The flag is lowered first, so another exit during the check does not start it again.
  GetGoodsInv_Total();
  if (!not_ask) return;
  not_ask = false;
  CheckInvoiceNumber();
}

void TUpProdDBForm::ApplyGLAccountChoice() {
  const bool account = CredBox->currentText() == QLatin1String("yes");
  // The account is cleared before its box is hidden, so a choice that no longer applies is not
  // kept unseen.
  if (!account) GoodsCatBox->Clear();
  GoodsCatBox->setVisible(account);
  lbGoodsCat->setVisible(account);
  GRetailEdit->setVisible(!account);
  lbGRetail->setVisible(!account);
}

void TUpProdDBForm::ToggleInvoicePanels() {
  // Both panels follow the state of GoodsScroll, so they end up alike even if they differed
  // before.
  const bool show = !InvoicePanelVisible();
  GoodsScroll->setVisible(show);
  Panel1->setVisible(show);
}

// Asks whether the panel would show within its window. Plain isVisible would also say no while the
// window itself is not shown yet.
bool TUpProdDBForm::InvoicePanelVisible() const { return GoodsScroll->isVisibleTo(GoodsScroll->window()); }

namespace {

// Passes each event of the watched widgets to one handler, which saves subclassing every field.
// The parent given to the constructor owns and deletes it.
class THeaderEvents : public QObject {
public:
  using Handler = std::function<void(QObject*, QEvent*)>;
  THeaderEvents(QObject* parent, Handler handler) : QObject(parent), fHandler(std::move(handler)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    fHandler(watched, event);
    // False lets the event go on to the widget, so a click still places the cursor and focus
    // changes still take effect.
    return false;
  }

private:
  Handler fHandler;
};

}  // namespace

// Call this once per form: a second call would connect everything again and run each action twice.
void TUpProdDBForm::ConnectInvoiceHeader() {
  // The user's choice of the box, not the program's setting of it.
  connect(CreditBox, &QComboBox::activated, this, [this] { CheckForCredit(); });
  connect(Bookinproducts1, &QAction::triggered, this, [this] { Bookinproducts1Click(); });
  SuppBox->OnClick = [this] { SuppBoxClick(); };
  connect(GoodsDate, &QDateEdit::dateChanged, this, [this] { GoodsDateChange(); });
  // textEdited comes from the user's typing only, so the start text that GInvEditEnter puts in
  // does not clear the totals.
  connect(GInvEdit, &QLineEdit::textEdited, this, [this] { GInvEditTyped(); });
  connect(LinkEdit, &QLineEdit::textEdited, this, [this] {
    MarkChanged(CreditBox, true);
    MarkChanged(LinkEdit, true);
  });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { CheckInvoiceNumber(); });
  connect(ToolButton11, &QPushButton::clicked, this, [this] { ToolButton11Click(); });
  connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { AdvGlowButton5Click(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  connect(ViewInvoice1, &QAction::triggered, this, [this] { Button8Click(); });
  connect(AdvGlowButton8, &QPushButton::clicked, this, [this] {
    // The flag is set before Button8Click opens the document. Button8 and the menu entry call the
    // same method without setting it and so use its last value.
    gprintGRV = false;
    Button8Click();
  });
  connect(AdvGlowButton11, &QPushButton::clicked, this, [this] {
    gprintGRV = true;
    Button8Click();
  });
  connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
  connect(Clearsaveddetails1, &QAction::triggered, this, [this] { Button9Click(); });
  connect(Makepayment1, &QAction::triggered, this, [this] { Makepayment1Click(); });
  connect(PaymentButton, &QPushButton::clicked, this, [this] { Makepayment1Click(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });

  OnEnter(CreditBox, [this] { return SuppBox; });
  OnEnter(SuppBox, [this] { return GoodsDate; });
  OnEnter(GoodsDate, [this] { return GInvEdit; });
  OnEnter(GInvEdit, [this]() -> QWidget* {
    // Enter runs the check itself and then lowers the flag, so the exit that follows when the
    // focus moves on does not check the number a second time.
    if (not_ask) {
      CheckInvoiceNumber();
      not_ask = false;
    }
    // A credit note goes on to the linked invoice number; an invoice skips that field and goes
    // straight to the item.
    return CreditNoteMode() ? IfVisible(LinkEdit) : IfVisible(GStockEdit);
  });
  OnEnter(LinkEdit, [this]() -> QWidget* { return IfVisible(GStockEdit); });

  auto* events = new THeaderEvents(this, [this](QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == GInvEdit) GInvEditEnter();
    // A click into the field while it already has the focus brings no FocusIn, so the check is
    // made due again here.
    if (event->type() == QEvent::MouseButtonPress && watched == GInvEdit) not_ask = true;
    if (event->type() == QEvent::FocusOut && watched == GInvEdit) {
      // Switching to another window or opening a popup menu also takes the focus, but the user has
      // not finished with the number, so neither counts as leaving the field.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) GInvEditExit();
    }
    // Pressing the mouse on either total opens the supplier payment.
    if (event->type() == QEvent::MouseButtonPress && (watched == GTotalEdit || watched == edtInvTotal))
      Makepayment1Click();
    // The product panel's "Sell By Days" and "Consignment" captions add the line too.
    if (event->type() == QEvent::MouseButtonRelease && (watched == lbSellBy || watched == lbConsignment))
      AddButtonClick();
  });
  // The handler sees only widgets in this list, so one tested above must also be entered here.
  for (QWidget* w : std::initializer_list<QWidget*>{GInvEdit, GTotalEdit, edtInvTotal, lbSellBy, lbConsignment})
    w->installEventFilter(events);
}
