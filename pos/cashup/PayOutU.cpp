// The pay-out window: its touch layout per kind, the action's checks, cash back with and without an
// approving card terminal, the supplier kinds through the supplier payment window, and adding a supplier.
#include "pos/cashup/PayOutU.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <functional>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffice.h"
#include "pos/cashup/DebitU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/TouchKeyboard.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace cashup {

// The position in this list is the kind: Kind() casts the PayBox index straight to TPayOutKind. A
// change of order here needs the same change in the enum, or "cash back" at index 3 would run
// another kind's action.
const char* const kPayOutKinds[4] = {"pay supplier", "reverse payment", "capture invoice", "cash back"};

// The result holds digits only, because CardCashBack converts it to an int. The largest value, on
// the 31st at 23:59:59, is 31235959, which fits in 32 bits.
QString CashBackReference(const QDateTime& pNow) {
  const QTime t = pNow.time();
  return QString::number(pNow.date().day()) + QString::number(t.hour()) + QString::number(t.minute()) +
         QStringLiteral("%1").arg(t.second(), 2, 10, QChar('0'));
}

void CaptureInvoice(const QSqlDatabase& db, const RCapturedInvoice& i, double pTaxRate) {
  const QDateTime now = platform::Clock::Now();
  QString invoiceNo = i.InvoiceNo.trimmed();
  // An invoice without a number is stored under the supplier name followed by the day, month and
  // year. PORTGROUP below still receives the number as typed, so it stays blank in that case.
  if (invoiceNo.isEmpty()) invoiceNo = i.SupplierName + QLocale::c().toString(now.date(), "ddMMyyyy");
  Currency total = i.Amount, vat;
  if (i.VAT != QLatin1String("no") && pTaxRate != 0) {
    const Currency rate = Currency::FromDouble(pTaxRate);
    // The amount includes VAT, so the tax is taken out of it rather than added. With 115.00 at 15
    // percent, 115 * 15 / 115 = 15.00 is VAT and the total becomes 100.00.
    total = i.Amount - i.Amount * rate / (rate + Currency(100));
    // VAT is the remainder of the subtraction, so net and VAT add up to the entered amount
    // whatever the rounding.
    vat = i.Amount - total;
  }
  // One unit is received at a cost price equal to the net total. The three date columns share the
  // one clock reading taken at the top.
  ExecSql(db,
          "insert into GOODSRECIEVED (GOODSID, GUID, PORTSTATUS, PORTGROUP, PRODUCTNAME, SUPPLIERID, PRODUCTID, "
          "CATEGORYID, INVOICENO, UPLOAD, FWTM, CREDITFLAG, CREDITNOTE, LINKTOINVNO, USERID, SELPERKILOGRAM, "
          "DATERECEIVED, POSTDATE, POSTTIME, TOTAL, VAT, COSTPRICE, EXPENSECATID, QUANTITY, BONUS, CREDITQTY) "
          "values (?, ?, 'NONE', ?, ?, ?, 0, -1, ?, false, 'sav', 'no', 'no', '', ?, 'no', ?, ?, ?, ?, ?, ?, ?, 1, 0, 0)",
          {int(NextGeneratorValue("GOODSRECIEVED", db)), QUuid::createUuid().toString(QUuid::WithBraces).toUpper(),
           i.InvoiceNo.trimmed(), i.Description, i.SupplierID, invoiceNo, i.UserID, now, now, now, total.ToVariant(),
           vat.ToVariant(), total.ToVariant(), i.ExpenseCatID});
}

}  // namespace cashup

namespace {

using cashup::TPayOutKind;

// Starts the main transaction before handing out its connection. The list and lookup reads of this
// window use it, while the writes get their connection from RunUnit.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A percentage, not a fraction: the three configured rates are added, and CaptureInvoice adds 100
// to the result. Without a main window the rate is 15.
double TaxRate() { return MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15; }

// Runs pWork as one committed unit on the main transaction; a lost race with another till runs it again.
// False, with the reason shown and nothing written, when it fails.
bool RunUnit(const QString& pWhat, const std::function<void(const QSqlDatabase&)>& pWork) {
  if (MainForm) MainForm->RefreshAllTables();
  try {
    // pWork may run more than once, so it must reset any result it collects outside the database
    // at its start.
    RunWriteUnit(pWork);
    return true;
  } catch (const cashup::EAccountNotUpdated& e) {
    // This message is shown as it is, without an error log entry or the retry text.
    platform::ShowMessage(e.Message());
  } catch (const platform::Exception& e) {
    // The log text is cut to 150 characters, with the name of the failed work first so that it
    // survives the cut.
    if (MainForm) MainForm->LogError((pWhat + ": " + e.Message()).left(150), -1, "TPayOutForm");
    // When the link is gone, a fixed explanation replaces the database's own error text.
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg(pWhat + "\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                             "\nNothing was saved. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
  return false;
}

TAdvGlowButton* RoundButton(const QString& caption, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumSize(130, 48);
  return b;
}

QFont BigFont(QFont f) {
  f.setPointSize(14);
  return f;
}

}  // namespace

TPayOutForm::TPayOutForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("PayOutForm");
  setWindowTitle("Pay out");
  SetPosition(poOwnerFormCenter);
  setFont(BigFont(font()));
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Puts a caption and its field on the same grid row and then moves on to the next. The event
  // filter installed here is what makes Enter move from field to field.
  const auto add = [&](QLabel* caption, QWidget* w) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(w, row++, 1);
    w->setMinimumHeight(40);
    w->installEventFilter(this);
  };
  PayBox = new QComboBox(this);
  PayBox->setObjectName("PayBox");
  for (const char* k : cashup::kPayOutKinds) PayBox->addItem(k);
  add(new QLabel("Pay out", this), PayBox);
  AmountEdit = new QLineEdit(this);
  AmountEdit->setObjectName("AmountEdit");
  add(new QLabel("Amount", this), AmountEdit);
  VATBox = new QComboBox(this);
  VATBox->addItems({"yes", "no"});
  // The label is kept in a member because PayBoxChange hides it together with its box. Captions
  // that stay visible for all kinds are not kept.
  add(VATLabel = new QLabel("VAT", this), VATBox);
  DescriptionEdit = new QLineEdit(this);
  DescriptionEdit->setMaxLength(100);
  add(new QLabel("Description", this), DescriptionEdit);
  InvNoEdit = new QLineEdit(this);
  InvNoEdit->setMaxLength(30);
  add(InvNoLabel = new QLabel("Inv No", this), InvNoEdit);
  SupplierBox = new QComboBox(this);
  SupplierBox->setToolTip("Select supplier name receiving payout");
  add(SupplierLabel = new QLabel("Pay Supplier", this), SupplierBox);
  ExpenseTypeBox = new QComboBox(this);
  add(ExpenseLabel = new QLabel("Expense Type", this), ExpenseTypeBox);
  grid->setColumnStretch(1, 1);
  root->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  btnAddSupplier = RoundButton("Add Supplier", this);
  btnPayStaff = RoundButton("Pay Staff", this);
  AdvGlowButton2 = RoundButton("Pay Out", this);
  AdvGlowButton1 = RoundButton("Exit", this);
  buttons->addWidget(btnAddSupplier);
  buttons->addWidget(btnPayStaff);
  buttons->addStretch(1);
  buttons->addWidget(AdvGlowButton2);
  buttons->addWidget(AdvGlowButton1);
  root->addLayout(buttons);
  Keyboard = new TTouchKeyboard(this);
  Keyboard->SetKeyboardType("Standard");
  root->addWidget(Keyboard, 0, Qt::AlignHCenter);

  // Connected only after the list is filled: adding the first item changes the current index, and
  // PayBoxChange would then touch labels and boxes that did not exist yet.
  connect(PayBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { PayBoxChange(); });
  // The activated signal comes from a choice by the user, not from code, so refilling the list in
  // ReadExpenseTypes does not change the VAT choice.
  connect(ExpenseTypeBox, QOverload<int>::of(&QComboBox::activated), this, [this] { PayoutGLClick(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(btnAddSupplier, &QPushButton::clicked, this, [this] { btnAddSupplierClick(); });
  connect(btnPayStaff, &QPushButton::clicked, this, [this] { btnPayStaffClick(); });
  SetCancelButton(AdvGlowButton1);
  // Runs last because it sets the button images and fills SupplierBox, which must exist by then.
  FormCreate();
}

void TPayOutForm::FormCreate() {
  if (MainForm) {
    MainForm->Set_BtnImage(AdvGlowButton2, "GLB_IMG_OK", false);
    MainForm->Set_BtnImage(AdvGlowButton1, "GLB_IMG_EXIT", false);
    MainForm->Set_BtnImage(btnAddSupplier, "QLT_IMG_95", false);
    MainForm->Set_BtnImage(btnPayStaff, "QLT_IMG_96", false);
  }
  // The drawer number is read once here and used for the movements, the slips and the supplier
  // payment. Without a main window it stays at drawer 1.
  fCashDrawer = MainForm ? MainForm->Read_CReg_ID() : 1;
  try {
    // A failed read is reported but does not stop the window from being built. Cash back needs no
    // supplier, and the other kinds are refused until one is selected.
    ReadSuppliers();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The suppliers could not be read.\n") + e.what());
  }
}

void TPayOutForm::ReadSuppliers(const QString& pSelect) {
  // The current name must be taken before clear(), which empties the box.
  const QString keep = pSelect.isEmpty() ? SupplierBox->currentText() : pSelect;
  SupplierBox->clear();
  QSqlQuery q = ExecSql(Db(), "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
  while (q.next()) SupplierBox->addItem(q.value(1).toString(), q.value(0).toInt());
  // Filling an empty box selects its first entry, so the index is set explicitly afterwards. With
  // no name to keep, or a name no longer in the list, it becomes -1 and the user has to choose a
  // supplier.
  SupplierBox->setCurrentIndex(keep.isEmpty() ? -1 : SupplierBox->findText(keep, Qt::MatchFixedString));
}

void TPayOutForm::ReadExpenseTypes() {
  ExpenseTypeBox->clear();
  QSqlQuery q = ExecSql(Db(), "select EXPENSECATID, EXPENSECAT from EXPENSECAT where EXPTYPE = 'EXPENSE' "
                              "order by EXPENSECAT");
  while (q.next()) ExpenseTypeBox->addItem(q.value(1).toString(), q.value(0).toInt());
  // Undoes the automatic selection of the first entry, so that the check in AdvGlowButton2Click
  // really asks for a choice.
  ExpenseTypeBox->setCurrentIndex(-1);
}

void TPayOutForm::FormShow() {
  try {
    ReadExpenseTypes();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The expense types could not be read.\n") + e.what());
  }
  // These two strings equal the object names given to the amount field and the window in the
  // constructor.
  KeyPad_CompName = QStringLiteral("AmountEdit");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("PayOutForm");
  VATBox->setCurrentText("no");
  AmountEdit->setFocus();
  const bool cashBack = cashoffice::Get_InnerCashBackDefault();
  PayBox->setCurrentIndex(cashBack ? int(TPayOutKind::CashBack) : int(TPayOutKind::PaySupplier));
  // Called directly because setCurrentIndex sends no signal when the index is already the wanted
  // one, as with "pay supplier" on the first showing. A second run after a real change does no
  // harm.
  PayBoxChange();
}

// A completed cash back has cleared fPendingCashBack before Finish closes the window, so the entry
// is written only for one that was approved and then abandoned.
void TPayOutForm::FormClose() {
  // Left with the card charged and the cash not booked: on record for the cash-up.
  if (fPendingCashBack && MainForm)
    MainForm->LogError("Cash back " + fPendingCashBack->Amount.Format(2) + " ref " + fPendingCashBack->Reference +
                           " approved but not booked",
                       -1, "TPayOutForm");
  CloseKeyPad();
}

// Shows the fields the chosen kind needs. The visibility set here also steers other code:
// AdvGlowButton2Click checks the expense type and invoice number only while they are shown, and
// the Enter key skips a hidden supplier or expense box.
void TPayOutForm::PayBoxChange() {
  const TPayOutKind kind = Kind();
  const bool supplier = kind != TPayOutKind::CashBack;
  const bool capture = kind == TPayOutKind::CaptureInvoice;
  SupplierLabel->setVisible(supplier);
  SupplierBox->setVisible(supplier);
  btnAddSupplier->setVisible(supplier);
  // The casts give the list a single element type; pointers to different widget classes would not
  // compile in it.
  for (QWidget* w : {static_cast<QWidget*>(ExpenseLabel), static_cast<QWidget*>(ExpenseTypeBox),
                     static_cast<QWidget*>(InvNoLabel), static_cast<QWidget*>(InvNoEdit),
                     static_cast<QWidget*>(VATLabel), static_cast<QWidget*>(VATBox)})
    w->setVisible(capture);
  // Capturing starts with VAT on; choosing an expense type can then change it through
  // PayoutGLClick.
  if (capture) VATBox->setCurrentText("yes");
  AdvGlowButton2->setText(kind == TPayOutKind::ReversePayment ? "Receive Money"
                          : kind == TPayOutKind::CashBack     ? "Cash Back"
                                                              : "Pay Out");
}

void TPayOutForm::PayoutGLClick() {
  if (!MainForm || ExpenseTypeBox->currentIndex() < 0) return;
  try {
    // Only a business registered for VAT takes the setting from the expense type; otherwise the
    // user's choice stands.
    if (MainForm->Get_CompInfo("VATReg").toLower() != QLatin1String("yes")) return;
    QSqlQuery q = ExecSql(Db(), "select VAT from EXPENSECAT where EXPENSECATID = ?", {ExpenseTypeBox->currentData()});
    // A missing row, or a value other than exactly "yes", selects "no".
    VATBox->setCurrentText(q.next() && q.value(0).toString() == QLatin1String("yes") ? "yes" : "no");
  } catch (const std::exception&) {
    // The VAT choice stays as it was; the user can set it.
  }
}

// Checks the entries, asks for confirmation and hands over to CashBack or SupplierKind. Each
// refused check returns false and, apart from a blank amount, leaves the window open with its
// entries.
bool TPayOutForm::AdvGlowButton2Click() {
  // The Enter key calls this method directly, not through the button, so the disabled state has to
  // be tested here. The button is disabled while a card request or a supplier payment is running.
  if (!AdvGlowButton2->isEnabled()) return false;
  try {
    if (MainForm && !MainForm->GetfloatDate()) return false;
    const QString company = MainForm ? MainForm->Get_CompInfo("Company").trimmed() : QStringLiteral("Shop");
    if (company.isEmpty()) {
      platform::ShowMessage("Please use program options to enter your company name before you continue");
      return false;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The pay-out cannot start.\n") + e.what());
    return false;
  }
  // Expense type and invoice number are required only when shown, which means only for a captured
  // invoice.
  if (ExpenseTypeBox->isVisible() && ExpenseTypeBox->currentText().trimmed().isEmpty()) {
    platform::ShowMessage("Please select Expense Type");
    return false;
  }
  if (InvNoEdit->isVisible() && InvNoEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please inter invoice number");
    return false;
  }
  const TPayOutKind kind = Kind();
  const char* question = kind == TPayOutKind::PaySupplier      ? "Pay a Supplier?"
                         : kind == TPayOutKind::ReversePayment ? "Receive\\reverse payment?"
                         : kind == TPayOutKind::CaptureInvoice ? "Capture Invoice?"
                                                               : "Proceed with Cash Back - EFT Withdrawal";
  if (kind != TPayOutKind::CashBack && SupplierBox->currentText().trimmed().isEmpty()) {
    platform::ShowMessage("Please select a supplier");
    return false;
  }
  // A blank amount counts as leaving: the window closes without a message. This is reached only
  // once the checks above have passed.
  if (AmountEdit->text().trimmed().isEmpty()) {
    close();
    return false;
  }
  // Parse yields no value for text that is not an amount, and the user can then correct the field.
  const std::optional<Currency> amount = Currency::Parse(AmountEdit->text());
  if (!amount) {
    platform::ShowMessage("Please enter currency values only");
    return false;
  }
  if (platform::MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;
  return kind == TPayOutKind::CashBack ? CashBack(*amount) : SupplierKind(*amount);
}

QString TPayOutForm::ManualCashBackReference() {
  if (!MainForm) return QString();
  // No terminal approved this card: a supervisor vouches for the standalone terminal's approval.
  const int cashier = MainForm->The_UserID, granted = MainForm->The_User_GrantAccess;
  // The access check can leave another user signed in on the main window. That is why the
  // cashier's id and access level are saved before it.
  const bool allowed = MainForm->CheckAccess(23, 0, true);
  // The id is read before the cashier is put back, since the log entry below must name the person
  // who approved. The cashier is restored on refusal too, so the movements are booked under the
  // cashier.
  const int supervisor = MainForm->The_UserID;
  MainForm->The_UserID = cashier;
  MainForm->The_User_GrantAccess = granted;
  if (!allowed) {
    platform::ShowMessage("Cash back was not approved by a card terminal");
    return QString();
  }
  QString reference;
  // Cancelling and typing only blanks are treated alike. The empty result tells CashBack to stop
  // before anything is recorded as approved.
  if (!platform::Dialogs::Instance().InputQuery("Cash Back", "Card terminal approval reference", reference) ||
      reference.trimmed().isEmpty()) {
    platform::ShowMessage("Cash back was not approved by a card terminal");
    return QString();
  }
  MainForm->LogError("Cash back granted without an integrated terminal, terminal ref " + reference.trimmed(),
                     supervisor, "TPayOutForm");
  return reference.trimmed();
}

// Works in two steps that can fail separately: first the approval, then the booking. The approval
// is held in fPendingCashBack between them, so a failed booking can be repeated without charging
// the card again.
bool TPayOutForm::CashBack(Currency pAmount) {
  const RInnerAuth auth = MainForm ? MainForm->fInnerAuth : RInnerAuth();
  if (!auth.CashBack) {
    platform::ShowMessage("Cash back is not enabled");
    return false;
  }
  const Currency limit = auth.CashBackLimit;
  // The limit itself is allowed: with 500.00, a request for 500.00 passes and 500.01 is refused.
  if (pAmount > limit) {
    platform::ShowMessage("Cash back limit can not exceed: " + limit.Format(2));
    return false;
  }
  // Skipped when an earlier press was approved but not booked. A refusal returns before the
  // approval is stored, so the next press asks again with a new reference.
  if (!fPendingCashBack) {
    RPendingCashBack approved{pAmount, cashup::CashBackReference(platform::Clock::Now()), QString()};
    // Both flags must be set to use the integrated terminal; in every other case a supervisor has
    // to supply the reference.
    if (MainForm && MainForm->fInnerTActie && MainForm->fInnerGActie) {
      if (!CardCashBack(approved.Reference, pAmount)) return false;
    } else {
      approved.TerminalRef = ManualCashBackReference();
      if (approved.TerminalRef.isEmpty()) return false;
    }
    // From here the card is charged: a booking that fails is tried again with this approval.
    fPendingCashBack = approved;
    // Kind and amount are locked so that the window keeps showing what was approved until it is
    // booked.
    PayBox->setEnabled(false);
    AmountEdit->setReadOnly(true);
  }
  // What the terminal approved is what is booked.
  pAmount = fPendingCashBack->Amount;
  const QString reference = fPendingCashBack->Reference;
  const QString terminalRef = fPendingCashBack->TerminalRef;
  const int user = MainForm ? MainForm->The_UserID : 0;
  // The withdrawal is two movements of the same amount and reference: a credit with payment type 1
  // for the cash and a debit with payment type 2 for the card.
  cashup::RDrawerMovement cash;
  cash.Amount = pAmount;
  cash.VAT = VATBox->currentText();
  cash.Description = QStringLiteral("cash back");
  cash.CashDrawer = fCashDrawer;
  cash.UserID = user;
  cash.PrintReceipt = true;
  cash.CreditDebit = QStringLiteral("credit");
  cash.InvoiceNo = reference;
  cash.TenderPayment = cash.ViaPOS = true;
  cash.PaymentType = 1;
  cash.ACCID = 1;
  // Copied after the cash half is complete, so only the differences are set below. A field added
  // for both halves belongs above this line.
  cashup::RDrawerMovement card = cash;
  card.CreditDebit = QStringLiteral("debit");
  card.PaymentType = 2;
  // Only the manual route fills the terminal reference; with the integrated terminal the
  // description stays "cash back".
  if (!terminalRef.isEmpty()) card.Description = "cash back, terminal ref: " + terminalRef;
  // Both halves of the withdrawal or neither.
  std::vector<cashup::RBookedMovement> booked;
  if (!RunUnit("The cash back was not booked.", [&](const QSqlDatabase& db) {
        // A repeated run starts from an empty list. Otherwise the entries at 0 and 1, used for the
        // slips, would come from the run that was rolled back.
        booked.clear();
        const QString company = MainForm ? MainForm->Get_CompInfo("Company") : QString();
        booked.push_back(cashup::BookDrawerMovement(db, cash, company, TaxRate()));
        booked.push_back(cashup::BookDrawerMovement(db, card, company, TaxRate()));
      }))
    return false;
  // Cleared only after the booking is committed, and before Finish, because closing the window
  // logs an approval that is still pending.
  fPendingCashBack.reset();
  PayBox->setEnabled(true);
  AmountEdit->setReadOnly(false);
  const QDateTime now = platform::Clock::Now();
  // Slips are printed after the commit, so a failed booking leaves no paper. Index 0 is the cash
  // half and index 1 the card half, in the order they were booked.
  cashup::PrintPayOutSlip(now, fCashDrawer, user, pAmount, booked[0].Description, reference, "credit", 1, Currency());
  cashup::PrintPayOutSlip(now, fCashDrawer, user, pAmount, booked[1].Description, reference, "debit", 1, Currency());
  Finish();
  return true;
}

// Fills in the supplier payment window from code and has it save, so supplier payments made here
// go through the same code as those entered there.
bool TPayOutForm::SupplierKind(Currency pAmount) {
  const TPayOutKind kind = Kind();
  TDebitForm debit(this);
  // Blocks a second press and the Exit button until the payment has been dealt with.
  AdvGlowButton2->setEnabled(false);
  debit.SelectSupplier(SupplierBox->currentData().toInt());
  debit.cbFrom_Drawer->setChecked(true);
  debit.fTenderPayment = true;
  debit.SelectPayMethod(1);
  // Money coming back from a supplier is a debit; paying a supplier and paying a captured invoice
  // are both credits.
  debit.PayTypeBox->setCurrentText(kind == TPayOutKind::ReversePayment ? "debit" : "credit");
  debit.AmountEdit->setText(AmountEdit->text());
  // The description follows a fixed prefix: "bread" becomes "POS payment: bread", or "POS Receipt:
  // bread" for a reversed payment.
  debit.RefEdit->setText((kind == TPayOutKind::ReversePayment ? "POS Receipt: " : "POS payment: ") +
                         DescriptionEdit->text().trimmed());
  debit.CashDrawerEdit->setText(QString::number(fCashDrawer));
  debit.PeriodButtons[0]->setChecked(true);
  debit.DownDate = platform::Clock::Date();
  if (kind == TPayOutKind::CaptureInvoice) {
    // The invoice is only captured with the payment that pays it.
    cashup::RCapturedInvoice invoice;
    invoice.SupplierID = SupplierBox->currentData().toInt();
    invoice.SupplierName = SupplierBox->currentText();
    invoice.ExpenseCatID = ExpenseTypeBox->currentData().toInt();
    invoice.Description = DescriptionEdit->text();
    invoice.InvoiceNo = InvNoEdit->text();
    invoice.VAT = VATBox->currentText();
    invoice.Amount = pAmount;
    invoice.UserID = MainForm ? MainForm->The_UserID : 0;
    const double rate = TaxRate();
    // The invoice and rate are captured by value because the callback is stored in debit and runs
    // after this block has ended; references would point to destroyed variables.
    debit.PaymentRows = [invoice, rate](const QSqlDatabase& db) { cashup::CaptureInvoice(db, invoice, rate); };
  }
  debit.SavePayment(false);
  // The outcome is read from a flag on the payment window. Without success this window stays open
  // and keeps its entries for another try.
  const bool saved = debit.fSuccess;
  AdvGlowButton2->setEnabled(true);
  if (saved) Finish();
  return saved;
}

// The common end of both routes, called only after the money has been booked, so the drawer does
// not open for a failed pay-out.
void TPayOutForm::Finish() {
  if (MainForm) {
    if (MainForm->DrawFlag) MainForm->OpenDrawer();
    // A read-only refresh: the payment committed in its own unit.
    MainForm->CommitWork();
  }
  close();
}

bool TPayOutForm::CardCashBack(const QString& pReference, Currency pAmount) {
  if (!MainForm || !MainForm->fInnerTActie) return false;
  AdvGlowButton2->setEnabled(false);
  QString message;
  Currency tendered;
  // The reference serves twice: as a number, and with a prefix as the invoice text, so 514709 is
  // also sent as "CB514709".
  const bool approved = cashoffice::DoEFTPayment(pReference.toInt(), platform::Clock::Now(), pAmount, pAmount,
                                               "CB" + pReference, "Cash Back", message, tendered);
  // On refusal the terminal's message is shown and CashBack stops without storing an approval.
  if (!approved) platform::ShowMessage(message);
  AdvGlowButton2->setEnabled(true);
  return approved;
}

void TPayOutForm::AdvGlowButton1Click() {
  // The action button is disabled while a payment is running, so the window cannot be left through
  // Exit in the middle of it.
  if (!AdvGlowButton2->isEnabled()) return;
  close();
}

void TPayOutForm::btnAddSupplierClick() {
  TfrmKeyboard local(this);
  // The shared keyboard window is used when there is one, otherwise the local one, which lives
  // until this method returns.
  TfrmKeyboard& keyboard = frmKeyboard ? *frmKeyboard : local;
  keyboard.setWindowTitle("New Supplier");
  keyboard.lbInfo->setText("New Supplier");
  // The shared window may still hold text from an earlier use.
  keyboard.Edit1->clear();
  if (keyboard.ShowModal() != platform::mrOk) return;
  const QString name = keyboard.Edit1->text().trimmed();
  if (name.isEmpty()) return;
  bool exists = false;
  if (!RunUnit("The supplier was not added.", [&](const QSqlDatabase& db) {
        QSqlQuery q = ExecSql(db, "select count(*) from SUPPLIER where upper(COMPANYNAME) = upper(?)", {name});
        // Set inside the unit, next to the insert, so that a repeated run checks again. Case is
        // ignored: "abc" counts as existing when "ABC" is stored.
        exists = q.next() && q.value(0).toInt() > 0;
        // Leaving early still counts as a successful unit, so RunUnit returns true and the flag
        // must be tested afterwards.
        if (exists) return;
        ExecSql(db,
                "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG, AIRTIME) "
                "values (-1, ?, 'yes', '31', 'yes', 0)",
                {name});
      }))
    return;
  if (exists) {
    platform::ShowMessage("Supplier already exist");
    return;
  }
  try {
    // Selects the new supplier in the reread list. An error here is passed over because the
    // supplier is already stored, and the success message still holds.
    ReadSuppliers(name);
  } catch (const std::exception&) {
  }
  platform::ShowMessage("Supplier added");
  SupplierBox->setFocus();
}

void TPayOutForm::btnPayStaffClick() {
  // Checked for the user who is signed in; without the right, or without a main window, nothing
  // opens and this window stays.
  if (!MainForm || !MainForm->CheckAccess(8, MainForm->The_UserID, true)) return;
  cashoffice::ShowPayWaiterForm();
  close();
}

// Turns Enter into a step to the next field, and into the action after the last one. Capturing
// goes from amount to description, supplier, expense type and then the action; for a cash back the
// action follows the description directly.
bool TPayOutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Qt reports the main Enter key and the one on the numeric pad as different keys. Other keys go
  // on to the field as usual.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  const bool supplierShown = SupplierBox->isVisible();
  const bool expenseShown = ExpenseTypeBox->isVisible();
  QWidget* next = nullptr;
  if (watched == PayBox) next = AmountEdit;
  else if (watched == AmountEdit || watched == VATBox) next = DescriptionEdit;
  else if (watched == DescriptionEdit || watched == InvNoEdit) next = supplierShown ? SupplierBox : nullptr;
  else if (watched == SupplierBox) next = expenseShown ? ExpenseTypeBox : nullptr;
  else if (watched != ExpenseTypeBox) return false;
  if (next) next->setFocus();
  else AdvGlowButton2Click();
  // The key is used up here, so neither the field nor the window handles the same press again.
  return true;
}
