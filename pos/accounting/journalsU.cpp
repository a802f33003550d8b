/*
 * Enters a journal: an amount with its VAT credited to one ledger account and debited to another,
 * or posted to one account alone. The form fills its account lists when it is built and resets its
 * fields when shown, and a change of the amount proposes the VAT. Saving checks the fields one by
 * one, builds an RJournal with a leg per chosen account and passes it to PostJournal inside
 * WriteBooks. PostJournal writes a ledger transaction per leg and adjusts the bank total of a leg
 * whose account belongs to a bank.
 */
#include "pos/accounting/journalsU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryPrompts.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace accounting {

// Every leg carries the full amount and VAT; only account and direction differ. A journal of 100
// with a credit and a debit leg writes two transactions of 100. It opens no transaction itself, so
// the caller must wrap it, or a failure on the second leg could leave the first one stored alone.
void PostJournal(const QSqlDatabase& db, const RJournal& pJournal) {
  const QDateTime now = platform::Clock::Now();
  for (const RJournalLeg& leg : pJournal.Legs) {
    // A result of 1 or more is the bank account behind the ledger account, whose total then moves
    // in the leg's direction.
    const int bank = ExpenseCatBank(db, leg.Account);
    if (bank >= 1)
      cashup::SetAcc_NameTotal(db, bank, leg.Direction, QStringLiteral("no"), pJournal.Amount,
                               QDateTime(pJournal.Date, QTime(0, 0)));
    cashup::RTransAct t;
    t.Amount = pJournal.Amount;
    t.Vat = pJournal.Vat;
    t.Date = pJournal.Date;
    // One clock reading for the whole journal, so its legs bear the same stamp, while Date is the
    // day the user chose.
    t.Stamp = now;
    t.ExpenseCatID = leg.Account;
    t.UserID = pJournal.UserID;
    t.MethodID = pJournal.MethodID;
    t.Description = pJournal.Description;
    t.Payment = leg.Direction;
    t.CashUp = QStringLiteral("no");
    // The bank total was dealt with above through SetAcc_NameTotal, so the transaction is told to
    // leave the bank alone and names no bank account.
    t.UpdateBank = false;
    t.BankAcc = -1;
    t.ViaPOS = false;
    t.Drawer = -1;
    t.TenderPayment = false;
    cashup::AddEdit_TransAct(db, t);
  }
}

// Reads with the decimal sign of the default locale, or a point if the locale gives none. Text
// that is no amount gives nullopt.
std::optional<Currency> ReadMoney(const QString& pText) {
  const QString point = QLocale().decimalPoint();
  return entry::ReadAmountText(pText, point.isEmpty() ? QLatin1Char('.') : point.at(0));
}

}  // namespace accounting

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

TfrmJournals::TfrmJournals(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmJournals");
  setWindowTitle("Journals");
  SetPosition(poScreenCenter);
  resize(560, 330);
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Puts a label and its field on the next grid row and moves the counter on, so the order of the
  // calls is the order on screen.
  const auto line = [&](QLabel* label, QWidget* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  };
  DateTimePicker2 = new QDateEdit(this);
  DateTimePicker2->setObjectName("DateTimePicker2");
  DateTimePicker2->setCalendarPopup(true);
  line(new QLabel("Date", this), DateTimePicker2);
  DescriptionEdit = new QLineEdit(this);
  DescriptionEdit->setObjectName("DescriptionEdit");
  DescriptionEdit->setMaxLength(100);
  line(new QLabel("Description", this), DescriptionEdit);
  ac1Label = new QLabel("Credit account", this);
  ac1Label->setObjectName("ac1Label");
  ac2Label = new QLabel("Debit account", this);
  ac2Label->setObjectName("ac2Label");
  CatBox = new QComboBox(this);
  CatBox->setObjectName("CatBox");
  CatBox2 = new QComboBox(this);
  CatBox2->setObjectName("CatBox2");
  for (QComboBox* box : {CatBox, CatBox2}) {
    box->setMaxVisibleItems(15);
    box->setMinimumContentsLength(30);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  line(ac1Label, CatBox);
  line(ac2Label, CatBox2);
  AmountEdit = new QLineEdit(this);
  AmountEdit->setObjectName("AmountEdit");
  line(new QLabel("Amount", this), AmountEdit);
  VATEdit = new QLineEdit(this);
  VATEdit->setObjectName("VATEdit");
  line(new QLabel("VAT", this), VATEdit);
  cbOneLeg = new QCheckBox("One leg only", this);
  cbOneLeg->setObjectName("cbOneLeg");
  grid->addWidget(cbOneLeg, row++, 1);
  grid->setColumnStretch(1, 1);
  root->addLayout(grid);

  // This box and MethodBox stay hidden but are still read on saving: C_Box holds the direction of
  // the first account, the second gets the opposite.
  C_Box = new QComboBox(this);
  C_Box->setObjectName("C_Box");
  C_Box->addItems({"credit", "debit"});
  C_Box->hide();
  MethodBox = new QComboBox(this);
  MethodBox->setObjectName("MethodBox");
  MethodBox->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  TakeButton = new TAdvGlowButton("&Save", this);
  TakeButton->setObjectName("TakeButton");
  BitBtn1 = new TAdvGlowButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  for (TAdvGlowButton* b : {TakeButton, BitBtn1}) {
    b->setMinimumSize(100, 36);
    buttons->addWidget(b);
  }
  root->addStretch(1);
  root->addLayout(buttons);
  SetCancelButton(BitBtn1);

  connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
  connect(C_Box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { C_BoxChange(); });
  connect(TakeButton, &QPushButton::clicked, this, [this] { TakeButtonClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });

  accounting::TryBooks("The ledger accounts could not be read.", [this] {
    // Both boxes get the same accounts, each with its key as item data, which Account reads back.
    for (const accounting::RLedgerAccount& a : accounting::LedgerAccounts(StoreDb()))
      for (QComboBox* box : {CatBox, CatBox2}) box->addItem(a.GroupedCat, a.ID);
    QSqlQuery methods = ExecSql(StoreDb(), "select PAYMETHODID, METHOD from PAYMETHOD order by PAYMETHODID");
    while (methods.next()) MethodBox->addItem(methods.value(1).toString(), methods.value(0));
  });
}

// Resets the entry each time the form is shown, so nothing of an earlier journal remains in the
// account choice.
void TfrmJournals::FormShow() {
  DateTimePicker2->setDate(platform::Clock::Date());
  DescriptionEdit->setText("Journal - Correction");
  CatBox->setCurrentIndex(-1);
  CatBox2->setCurrentIndex(-1);
  C_Box->setCurrentIndex(0);
  // Called directly because setCurrentIndex sends no signal when the index was already 0.
  C_BoxChange();
  // If the store has no method with this key, findData gives -1 and TakeButtonClick refuses to
  // save.
  MethodBox->setCurrentIndex(MethodBox->findData(17));
  DescriptionEdit->setFocus();
  DescriptionEdit->selectAll();
}

// Gives 0 when nothing is selected, which the callers test as "no account".
int TfrmJournals::Account(const QComboBox* pBox) {
  return pBox->currentIndex() < 0 ? 0 : pBox->currentData().toInt();
}

// The captions follow the direction: the first account takes the side chosen in C_Box, the second
// the other.
void TfrmJournals::C_BoxChange() {
  const bool credit = C_Box->currentIndex() == 0;
  ac1Label->setText(credit ? "Credit account" : "Debit account");
  ac2Label->setText(credit ? "Debit account" : "Credit account");
}

void TfrmJournals::AmountEditChange() {
  // An empty or unreadable amount leaves the VAT field as it is, so half-typed input raises no
  // message.
  if (!MainForm || AmountEdit->text().trimmed().isEmpty()) return;
  const std::optional<Currency> amount = accounting::ReadMoney(AmountEdit->text());
  if (!amount) return;
  // The second account decides the VAT, the first only when no second is chosen. A VAT typed by
  // hand stands until the amount changes again.
  const int account = Account(CatBox2) ? Account(CatBox2) : Account(CatBox);
  // Shown and saved to the cent, however large.
  accounting::TryBooks("The VAT could not be worked out.",
                       [&] { VATEdit->setText(MainForm->CalculateExpenseCatVAT(account, *amount).Format(2)); });
}

// Returns void so that a check can show its message, set the focus and leave the handler in one
// return statement.
void TfrmJournals::Refuse(QWidget* pField, const QString& pText) {
  platform::ShowMessage(pText);
  pField->setFocus();
}

void TfrmJournals::TakeButtonClick() {
  if (!MainForm) return;
  const QDate date = DateTimePicker2->date();
  // Stays false unless the check succeeds. A lock date that cannot be read ends the save here,
  // apart from the refusal for a closed month.
  bool open = false;
  if (!accounting::TryBooks("The lock date could not be read.",
                            [&] { open = MainForm->Is_Date_OK(QDateTime(date, QTime(0, 0))); }))
    return;
  if (!open) return Refuse(DateTimePicker2, "The date is not allowed. The month has been closed off.");
  if (DescriptionEdit->text().trimmed().isEmpty()) return Refuse(DescriptionEdit, "Please enter a description");
  if (AmountEdit->text().trimmed().isEmpty()) return Refuse(AmountEdit, "Please entre the amount");
  const int first = Account(CatBox), second = Account(CatBox2);
  if (first == 0 && second == 0) return Refuse(CatBox, "Please select debit and or credit account");
  // One account is enough only with "One leg only" ticked; with neither chosen the check above has
  // already refused.
  if (!cbOneLeg->isChecked() && (first == 0 || second == 0))
    return Refuse(CatBox, "Please select debit and credit account");
  // Compares the captions shown. With a single leg the empty box has no text, so it differs from
  // the chosen account.
  if (CatBox->currentText() == CatBox2->currentText()) return Refuse(CatBox, "Accounts can not be the same");
  if (MethodBox->currentIndex() < 0) return Refuse(MethodBox, "Please enter type");
  const std::optional<Currency> amount = accounting::ReadMoney(AmountEdit->text());
  if (!amount)
    return Refuse(AmountEdit, "Amounts entered is not in the correct format. Only use currency values");
  if (VATEdit->text().trimmed().isEmpty()) return Refuse(VATEdit, "Please entre the VAT");
  // The VAT is read from the field, so a figure corrected by hand is the one posted.
  const std::optional<Currency> vat = accounting::ReadMoney(VATEdit->text());
  if (!vat) return Refuse(VATEdit, "VAT entered is not in the correct format. Only use currency values");
  if (platform::MessageDlg("Save journal?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;

  accounting::RJournal journal;
  journal.Date = date;
  journal.Description = DescriptionEdit->text().trimmed();
  journal.Amount = *amount;
  journal.Vat = *vat;
  journal.UserID = MainForm->The_UserID;
  journal.MethodID = MethodBox->currentData().toInt();
  const QString direction = C_Box->currentText();
  // The two legs take opposite sides: "credit" for the first account makes the second "debit".
  const QString other = direction == QLatin1String("credit") ? QStringLiteral("debit") : QStringLiteral("credit");
  // An account left empty adds no leg, which is how a one-legged journal comes about.
  if (first) journal.Legs << accounting::RJournalLeg{first, direction};
  if (second) journal.Legs << accounting::RJournalLeg{second, other};
  // When saving fails the form stays open with its entries; mrOk is set only after the journal has
  // been written.
  if (!accounting::WriteBooks("The journal was not saved.",
                              [&](const QSqlDatabase& db) { accounting::PostJournal(db, journal); }))
    return;
  SetModalResult(platform::mrOk);
  close();
}
