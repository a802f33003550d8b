/*
 * Captures one supplier invoice or expense line, or edits a stored one, in a modal form. Prepare
 * loads the two lists and the line before the form is shown, and whether fOpened holds a line then
 * decides between update and insert. Both amount boxes, the pop-up calculator and the account box
 * end in ShowAmounts, which keeps fAmounts, Curr1, Curr2 and the boxes in step. SaveButtonClick
 * takes its figures from fAmounts, runs its checks, asks for confirmation and writes inside one
 * WriteBooks call.
 */
#include "pos/accounting/PetiCashU.h"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/journalsU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DMod7U.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Reads through dmDBConnection without a check, so callers test that pointer first.
QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Each name serves twice: as the key under which the calculator finds its callback, and as the
// value of MainForm->Cal_Focus while that amount box is the target. Both uses must keep the same
// spelling.
const char* const kCostTarget = "Petty_Cost";
const char* const kRetailTarget = "Petty_Retail";

// No selection gives -1, the value CheckExpense refuses for supplier and account alike.
int Key(const QComboBox* pBox) { return pBox->currentIndex() < 0 ? -1 : pBox->currentData().toInt(); }

}  // namespace

// Fills CreditBox before any signal is connected, so the change to its first entry, "no", reaches
// no handler. That is why CreditBoxChange is called by hand at the end, to hide the reference
// line.
TPetiCashForm::TPetiCashForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("PetiCashForm");
  setWindowTitle("Expense details...");
  SetPosition(poScreenCenter);
  resize(600, 460);
  auto* root = new QVBoxLayout(this);
  HeadLabel = new QLabel("Capture Supplier Invoice", this);
  HeadLabel->setObjectName("HeadLabel");
  QFont head = HeadLabel->font();
  head.setBold(true);
  head.setPointSizeF(head.pointSizeF() * 1.3);
  HeadLabel->setFont(head);
  root->addWidget(HeadLabel);

  auto* grid = new QGridLayout;
  int row = 0;
  // The row counter moves on only with the second widget, which keeps the label and its field on
  // the same row.
  const auto line = [&](QLabel* label, QWidget* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  };
  const auto edit = [&](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  DateEdit = new QDateEdit(this);
  DateEdit->setObjectName("DateEdit");
  DateEdit->setCalendarPopup(true);
  line(new QLabel("Invoice date", this), DateEdit);
  InvEdit = edit("InvEdit");
  InvEdit->setMaxLength(40);
  line(new QLabel("Invoice number", this), InvEdit);
  CreditBox = new QComboBox(this);
  CreditBox->setObjectName("CreditBox");
  CreditBox->addItems({"no", "yes"});
  line(new QLabel("Credit note", this), CreditBox);
  LinkLabel = new QLabel("Invoice reference", this);
  LinkEdit = edit("LinkEdit");
  LinkEdit->setMaxLength(40);
  line(LinkLabel, LinkEdit);
  SuppBox = new QComboBox(this);
  SuppBox->setObjectName("SuppBox");
  CatBox = new QComboBox(this);
  CatBox->setObjectName("CatBox");
  for (QComboBox* box : {SuppBox, CatBox}) {
    box->setMaxVisibleItems(15);
    box->setMinimumContentsLength(30);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  line(new QLabel("Supplier", this), SuppBox);
  line(new QLabel("Account", this), CatBox);
  DescEdit = edit("DescEdit");
  DescEdit->setMaxLength(150);
  line(new QLabel("Description", this), DescEdit);
  AmountEdit = edit("AmountEdit");
  line(new QLabel("Amount excluding VAT", this), AmountEdit);
  VatEdit = edit("VatEdit");
  // The VAT is only ever worked out or read from the stored line, so the box takes neither typing
  // nor focus.
  VatEdit->setReadOnly(true);
  VatEdit->setFocusPolicy(Qt::NoFocus);
  line(new QLabel("VAT", this), VatEdit);
  AinclEdit = edit("AinclEdit");
  line(new QLabel("Amount including VAT", this), AinclEdit);
  grid->setColumnStretch(1, 1);
  root->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  SaveButton = new TAdvGlowButton("&Save", this);
  SaveButton->setObjectName("SaveButton");
  CloseButton = new TAdvGlowButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  for (TAdvGlowButton* b : {SaveButton, CloseButton}) {
    b->setMinimumSize(100, 36);
    buttons->addWidget(b);
  }
  root->addStretch(1);
  root->addLayout(buttons);
  SetCancelButton(CloseButton);

  // textEdited fires for typing but not for setText, so the other box can be rewritten from here
  // without calling back in a circle. Text that cannot be read counts as 0 for the moment;
  // SaveButtonClick refuses it later.
  connect(AmountEdit, &QLineEdit::textEdited, this, [this] {
    Curr1 = accounting::ReadMoney(AmountEdit->text()).value_or(Currency());
    On_Amount_Change();
  });
  connect(AinclEdit, &QLineEdit::textEdited, this, [this] {
    Curr2 = accounting::ReadMoney(AinclEdit->text()).value_or(Currency());
    On_Inc_Change();
  });
  connect(CatBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { CatBoxChange(); });
  connect(CreditBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { CreditBoxChange(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    SetModalResult(fSaved ? platform::mrOk : platform::mrCancel);
    close();
  });
  // The filter lets eventFilter see the focus changes that choose the calculator's target.
  for (QLineEdit* e : {AmountEdit, AinclEdit}) e->installEventFilter(this);

  // The pop-up calculator's answer goes into either amount, and the other follows.
  TCalculator::RegisterTarget(kCostTarget, this, [this](const QString& answer) {
    // setText raises no textEdited, so the callback has to set Curr1 and start the recalculation
    // itself.
    AmountEdit->setText(answer);
    Curr1 = accounting::ReadMoney(answer).value_or(Currency());
    On_Amount_Change();
  });
  TCalculator::RegisterTarget(kRetailTarget, this, [this](const QString& answer) {
    AinclEdit->setText(answer);
    Curr2 = accounting::ReadMoney(answer).value_or(Currency());
    On_Inc_Change();
  });
  CreditBoxChange();
}

// The calculator's callbacks hold this form's pointer, so they must be withdrawn before the form
// is gone. Cal_Focus is cleared as well, or it would go on naming a box that no longer exists.
TPetiCashForm::~TPetiCashForm() {
  TCalculator::UnregisterTarget(kCostTarget);
  TCalculator::UnregisterTarget(kRetailTarget);
  FormClose();
}

// Runs after PettyID is set and before the form is shown. The reads come first, then the fields
// are filled with signals held back, and the two change handlers run once at the end, when account
// and amounts are both in place.
bool TPetiCashForm::Prepare() {
  if (!dmDBConnection) return false;
  bool found = true;
  if (!accounting::TryBooks("The expense could not be opened.", [&] {
        const QSqlDatabase db = StoreDb();
        // The first entry added to an empty combo box becomes current and signals it; unblocked,
        // that would start a VAT read for an account nobody chose.
        const QSignalBlocker quiet(CatBox);
        SuppBox->clear();
        CatBox->clear();
        QSqlQuery suppliers = ExecSql(db, TDMod7::Ex_SuppSQL());
        while (suppliers.next()) SuppBox->addItem(suppliers.value(1).toString(), suppliers.value(0));
        QSqlQuery accounts = ExecSql(db, TDMod7::Exp_CatSortSQL());
        // The columns are looked up by name, so their order in the shared query does not matter
        // here.
        const int id = accounts.record().indexOf("EXPENSECATID"), caption = accounts.record().indexOf("GROUPEDCAT");
        while (accounts.next()) CatBox->addItem(accounts.value(caption).toString(), accounts.value(id));
        // An empty fOpened is what marks a new capture in the rest of the form, so a line from an
        // earlier call must not linger.
        fOpened.reset();
        if (PettyID != 0) {
          fOpened = analysis::LoadGoodsLine(db, PettyID);
          found = fOpened.has_value();
        }
      }))
    return false;
  if (!found) {
    platform::ShowMessage("This invoice line is no longer there.");
    return false;
  }
  // The earlier blocker ended with its lambda, so the boxes need new ones while they are being
  // filled.
  const QSignalBlocker quietCat(CatBox), quietCredit(CreditBox);
  if (fOpened) {
    const analysis::RStoredGoodsLine& l = *fOpened;
    HeadLabel->setText("EDIT Supplier Invoice");
    DateEdit->setDate(l.DateReceived.date());
    InvEdit->setText(l.InvoiceNo);
    CreditBox->setCurrentText(l.IsCredit() ? "yes" : "no");
    // A stock line's stock was posted as an invoice or a credit note: that stays.
    CreditBox->setEnabled(l.ProductID <= 0);
    LinkEdit->setText(l.LinkToInvNo);
    // A supplier missing from the list gives index -1; the box then shows no choice and the save
    // asks for one.
    SuppBox->setCurrentIndex(SuppBox->findData(l.SupplierID));
    CatBox->setCurrentIndex(CatBox->findData(l.ExpenseCatID));
    if (CatBox->currentIndex() < 0 && l.ExpenseCatID > 0) {
      // An account the expense list leaves out (a stock line's "STOCK") is still the line's own.
      accounting::TryBooks("The account could not be read.", [&] {
        // In SQL a null part makes the whole joined text null, hence the coalesce: a null EXPTYPE
        // with "STOCK" still reads " - STOCK".
        QSqlQuery q = ExecSql(StoreDb(), "select coalesce(EXPTYPE, '') || ' - ' || coalesce(EXPENSECAT, '') from "
                                         "EXPENSECAT where EXPENSECATID = ?",
                              {l.ExpenseCatID});
        if (q.next()) {
          CatBox->addItem(q.value(0).toString(), l.ExpenseCatID);
          CatBox->setCurrentIndex(CatBox->count() - 1);
        }
      });
    }
    DescEdit->setText(l.ProductName);
    // The stored figures are taken over as they are, not recalculated. CatBoxChange compares
    // fAmounts with the line and leaves the VAT alone only when they are equal.
    fAmounts = {l.Total, l.Vat, l.Total + l.Vat};
    Curr1 = l.Total;
    Curr2 = l.Total + l.Vat;
    AmountEdit->setText(l.Total.Format(2));
    VatEdit->setText(l.Vat.Format(2));
    AinclEdit->setText(Curr2.Format(2));
  } else {
    HeadLabel->setText("Capture Supplier Invoice");
    DateEdit->setDate(platform::Clock::Date());
    // Filling the lists left their first entries selected; clearing both makes the user choose, as
    // -1 does not pass CheckExpense.
    CatBox->setCurrentIndex(-1);
    SuppBox->setCurrentIndex(-1);
  }
  CreditBoxChange();
  CatBoxChange();
  return true;
}

void TPetiCashForm::FormShow() {
  (fOpened ? static_cast<QWidget*>(AmountEdit) : static_cast<QWidget*>(DateEdit))->setFocus();
}

// Clears the target only if it is one of this form's two, so another screen's target survives. The
// destructor and eventFilter call it too.
void TPetiCashForm::FormClose() {
  if (MainForm && (MainForm->Cal_Focus == kCostTarget || MainForm->Cal_Focus == kRetailTarget))
    MainForm->Cal_Focus.clear();
}

bool TPetiCashForm::eventFilter(QObject* watched, QEvent* event) {
  if (MainForm && (watched == AmountEdit || watched == AinclEdit)) {
    if (event->type() == QEvent::FocusIn)
      MainForm->Cal_Focus = watched == AmountEdit ? QString(kCostTarget) : QString(kRetailTarget);
    // Focus that goes to the calculator's window keeps the target; a move inside this form drops it.
    else if (event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
      FormClose();
  }
  return platform::Form::eventFilter(watched, event);
}

// pTyped is the box being typed in, or null to rewrite both. Reformatting the typed box would turn
// a first "1" into "1.00" in the middle of the entry.
void TPetiCashForm::ShowAmounts(const accounting::RExpenseAmounts& a, QLineEdit* pTyped) {
  fAmounts = a;
  Curr1 = a.Excl;
  Curr2 = a.Incl;
  VatEdit->setText(a.Vat.Format(2));
  // The line being typed keeps what was typed.
  if (pTyped != AmountEdit) AmountEdit->setText(a.Excl.Format(2));
  if (pTyped != AinclEdit) AinclEdit->setText(a.Incl.Format(2));
}

// At a rate of 15, typing 9.99 gives VAT 1.50 (1.4985 rounded) and 11.49 with VAT.
void TPetiCashForm::On_Amount_Change() {
  fInclusiveTyped = false;
  ShowAmounts(accounting::FromExclusive(Curr1, fRate), AmountEdit);
}

// At a rate of 15, typing 10.00 gives VAT 1.30 (10 less 8.6957, rounded) and 8.70 without VAT, so
// the two parts still add up to what was typed.
void TPetiCashForm::On_Inc_Change() {
  fInclusiveTyped = true;
  ShowAmounts(accounting::FromInclusive(Curr2, fRate), AinclEdit);
}

// Rereads the rate for the chosen account, 0 when none is chosen, and then reworks the amounts
// where needed.
void TPetiCashForm::CatBoxChange() {
  const int account = Key(CatBox);
  fRate = Currency();
  if (account >= 0 && dmDBConnection)
    accounting::TryBooks("The VAT of the account could not be read.",
                         [&] { fRate = accounting::ExpenseVatRate(StoreDb(), account); });
  // Nothing typed yet: the amounts stay empty. An edited line keeps its stored VAT until an amount or the
  // account changes.
  if (Curr1 == Currency() && Curr2 == Currency()) return;
  // A line stored as 100.00 with VAT 14.00 keeps the 14.00 on opening even if the rate is now 15.
  // Once another account has changed the VAT, going back to the old account works it out at the
  // current rate.
  if (fOpened && fAmounts.Excl == fOpened->Total && fAmounts.Vat == fOpened->Vat && account == fOpened->ExpenseCatID)
    return;
  // The amount typed last is held and the other moves. With 115.00 typed as inclusive, a change to
  // an account without VAT keeps 115.00 and raises the exclusive amount to it; with 100.00 typed
  // as exclusive, the inclusive amount falls to 100.00.
  ShowAmounts(fInclusiveTyped ? accounting::FromInclusive(Curr2, fRate) : accounting::FromExclusive(Curr1, fRate),
              nullptr);
}

// Hiding the reference does not empty it. The text is still captured, but the store functions
// write a reference only for a credit note.
void TPetiCashForm::CreditBoxChange() {
  const bool credit = CreditBox->currentText() == QLatin1String("yes");
  LinkLabel->setVisible(credit);
  LinkEdit->setVisible(credit);
}

// Texts go out untrimmed, as the checks and the store functions trim them. The amounts come from
// fAmounts, not from the boxes.
accounting::RExpense TPetiCashForm::Captured() const {
  accounting::RExpense e;
  e.Date = DateEdit->date();
  e.InvoiceNo = InvEdit->text();
  e.CreditNote = CreditBox->currentText() == QLatin1String("yes");
  e.LinkToInvNo = LinkEdit->text();
  e.SupplierID = Key(SuppBox);
  e.ExpenseCatID = Key(CatBox);
  e.Description = DescEdit->text();
  e.Excl = fAmounts.Excl;
  e.Vat = fAmounts.Vat;
  e.UserID = MainForm ? MainForm->The_UserID : 0;
  return e;
}

void TPetiCashForm::Refuse(QWidget* pField, const QString& pText) {
  platform::ShowMessage(pText);
  if (pField) pField->setFocus();
}

void TPetiCashForm::SaveButtonClick() {
  if (!MainForm || !dmDBConnection) return;
  // The amount as it reads now, whichever line was typed last.
  for (QLineEdit* e : {AmountEdit, AinclEdit})
    if (!e->text().trimmed().isEmpty() && !accounting::ReadMoney(e->text()))
      return Refuse(e, "Amounts entered is not in the correct format. Only use currency values");
  // Captured once, so the values checked, confirmed and written are the same ones.
  const accounting::RExpense e = Captured();
  bool open = false;
  if (!accounting::TryBooks("The lock date could not be read.", [&] {
        // For an edit both days must be open, the new one and the stored one; otherwise a line
        // could be moved out of a locked month by giving it a later date.
        open = MainForm->Is_Date_OK(e.Date.startOfDay()) &&
               (!fOpened || MainForm->Is_Date_OK(fOpened->DateReceived.date().startOfDay()));
      }))
    return;
  if (!open)
    return Refuse(DateEdit, "The date for the invoice has been closed off \n\rUse lock month to reopen period.");
  const accounting::RExpenseRefusal refusal = accounting::CheckExpense(e);
  if (refusal.Field != accounting::TExpenseField::None) {
    // Indexed by TExpenseField, so the order here must follow that enum, with None first. A value
    // added there needs its widget in the same place.
    QWidget* const fields[] = {nullptr, DateEdit, InvEdit, LinkEdit, SuppBox, CatBox, DescEdit, AmountEdit};
    return Refuse(fields[int(refusal.Field)], refusal.Message);
  }
  const QString what = (e.CreditNote ? "credit note " : "invoice ") + e.InvoiceNo.trimmed().toUpper();
  if (platform::MessageDlg((fOpened ? "Save the changes to " : "Save ") + what + " of " +
                               fAmounts.Incl.Format(2) + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Fetched before the write unit starts. InsertExpense uses it only when the supplier has no
  // document of that number yet; an edit does not use it.
  const QString guid = MainForm->Get_System_Guid();
  bool stored = true;
  // On failure the form stays open with everything typed, so the user can try again. A line that
  // has vanished is a different case: the write returns normally with stored set to false.
  if (!accounting::WriteBooks("The expense was not saved.", [&](const QSqlDatabase& db) {
        if (fOpened) stored = accounting::UpdateExpense(MainForm->StockServices(), db, *fOpened, e);
        else accounting::InsertExpense(db, e, guid);
      }))
    return;
  if (!stored) {
    platform::ShowMessage("This invoice line is no longer there.");
  } else {
    MainForm->LogError(fOpened ? "Edit Supplier Invoice" : "Capture Supplier Invoice", -1,
                       "PetiCashForm.SaveButtonClick", fOpened ? "GOODS ID: " + QString::number(PettyID) : QString(),
                       e.InvoiceNo.trimmed().toUpper());
    fSaved = true;
  }
  // A vanished line closes the form too, with a cancel result, since there is nothing left to
  // edit.
  SetModalResult(stored ? platform::mrOk : platform::mrCancel);
  close();
}

namespace accounting {

// The result says that the form was shown, not that anything was saved.
bool ShowPetiCashForm(QWidget* owner, int pPettyID) {
  TPetiCashForm form(owner);
  form.PettyID = pPettyID;
  if (!form.Prepare()) return false;
  form.ShowModal();
  return true;
}

// Through this slot the form can be opened by code that includes only BackOffice.h.
void InstallBackOfficeScreens() { TBackOfficeScreens::ShowPetiCashForm = ShowPetiCashForm; }

}  // namespace accounting
