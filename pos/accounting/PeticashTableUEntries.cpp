// The back office's commands that change the books: editing and capturing supplier-invoice lines from the
// book, deleting a petty-cash entry with its cash-book row, adding a bank account, building and deleting
// the general ledger, journals, the monthly reconciliation and closing months for editing.
#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/BankReconU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/journalsU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using accounting::TBackOfficeScreens;
using accounting::TLinkedPayment;

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

bool Granted(int pRight) { return MainForm && MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

void Refuse(const QString& pText) { platform::MessageDlg(pText, platform::MsgType::Error, platform::mbOK); }

// The Delete key in the book runs the delete command; the grid itself deletes nothing.
class TDeleteKey : public QObject {
public:
  TDeleteKey(QObject* pOwner, std::function<void()> pDelete) : QObject(pOwner), fDelete(std::move(pDelete)) {}

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    if (pEvent->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(pEvent)->key() != Qt::Key_Delete)
      return QObject::eventFilter(pWatched, pEvent);
    fDelete();
    return true;
  }

private:
  std::function<void()> fDelete;
};

}  // namespace

void TPeticashTableForm::BuildEntryMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TPeticashTableForm::*run)()) {
    return AddMenuItem(menu, caption, name, run);
  };
  Bank1 = Ledger1->addMenu("Bank");
  Add1 = item(Bank1, "Add", "Add1", &TPeticashTableForm::Add1Click);
  BuildLedger1 = item(Ledger1, "Build Ledger", "BuildLedger1", &TPeticashTableForm::BuildLedger1Click);
  Deleteledgerentries1 =
      item(Ledger1, "Delete Built Ledger", "Deleteledgerentries1", &TPeticashTableForm::Deleteledgerentries1Click);
  Expense1 = Capture1->addMenu("Expense");
  New1 = item(Expense1, "New", "New1", &TPeticashTableForm::New1Click);
  NewExpense1 = item(Expense1, "Edit", "NewExpense1", &TPeticashTableForm::NewExpense1Click);
  Journal1 = item(Capture1, "Journal", "Journal1", &TPeticashTableForm::Journal1Click);

  // Options: Select Date, Edit, Reconciliation..., Calculator, Close Month Off, Show Legacy Tab.
  Edit1 = new QMenu("Edit", Options1);
  DeleteExpense1 = item(Edit1, "Delete Expense", "DeleteExpense1", &TPeticashTableForm::DeleteExpense1Click);
  Options1->insertMenu(Calculator1, Edit1);
  Reconciliation1 = item(Options1, "Reconciliation...", "Reconciliation1", &TPeticashTableForm::Reconciliation1Click);
  Options1->insertAction(Calculator1, Reconciliation1);
  Closemonthoff1 = item(Options1, "Close Month Off", "Closemonthoff1", &TPeticashTableForm::Closemonthoff1Click);
  Options1->insertAction(ShowLegacyTab1, Closemonthoff1);

  // The book's pop-up menu, the double click and the Delete key.
  EditExpense1 = item(EditMenu, "Edit expense", "EditExpense1", &TPeticashTableForm::EditExpense1Click);
  EditMenu->insertAction(Selectallrows1, EditExpense1);
  EditMenu->addSeparator();
  DeleteExpense2 = item(EditMenu, "Delete", "DeleteExpense2", &TPeticashTableForm::DeleteExpense2Click);
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    Book.CDataSet.SetRecNo(at.row() + 1);
    Run([this] { DBGrid1DblClick(); });
  });
  DBGrid1->installEventFilter(new TDeleteKey(DBGrid1, [this] { Run([this] { DeleteExpense1Click(); }); }));
}

// ---- edit and new ----

void TPeticashTableForm::NewExpense1Click() {
  if (Book.CDataSet.IsEmpty()) return;
  try {
    if (infostr != QLatin1String("detail")) {
      // A total of an account (or of a supplier's invoices) opens that account's rows.
      DBGrid1CellClick(Book.CDataSet.RecNo() - 1);
      ViewDetails1Click();
      return;
    }
    QString type;
    try {
      type = Book.CDataSet.FieldText("ExpType");
    } catch (const platform::Exception&) {
      // A view without account types: the row is taken as an entry.
    }
    if (type == QLatin1String("INCOME")) {
      // The sales of the period, compared with the cash-up's nett total once its view is on show.
      gCheckSalesTotal = accounting::MoneyOf(Book.CDataSet.FieldValue("TotInc"));
      PageControl1->setCurrentWidget(CashupPage);
      ViewBox->setCurrentIndex(0);
      ViewBoxChange();
      return;
    }
    if (!CanEditFlag) return;
    const int key = Book.CDataSet.FieldValue("GOODSID").toInt();
    bool line = false;
    Run([&] { line = key > 0 && ExecSql(StoreDb(), "select 1 from GOODSRECIEVED where GOODSID = ?", {key}).next(); });
    if (!line) {
      platform::ShowMessage("Entry can not be edited!");
      return;
    }
    // A screen this version lacks is said before anybody types a code for it.
    if (!TBackOfficeScreens::ShowPetiCashForm) {
      TMainForm::ScreenNotAvailable("Expense details...");
      return;
    }
    if (!Granted(accounting::kEnterPettyCash)) return;
    TBackOfficeScreens::ShowPetiCashForm(this, key);
    update_Grid();
  } catch (const platform::Exception&) {
    // The view has no such column: nothing to edit.
  }
}

// ---- delete ----

void TPeticashTableForm::DeleteExpense1Click() {
  if (infostr == QLatin1String("creditor")) {
    Refuse("This entry can not be deleted!");
    return;
  }
  int transact = 0;
  try {
    if (Book.CDataSet.IsEmpty()) return;
    transact = Book.CDataSet.FieldValue("TransActID").toInt();
  } catch (const platform::Exception&) {
    return;  // a view without cash-book rows
  }
  TLinkedPayment linked = TLinkedPayment::None;
  std::optional<accounting::RPettyEntry> entry;
  bool read = false;
  Run([&] {
    linked = accounting::LinkedPayment(StoreDb(), transact);
    entry = accounting::PettyEntryOfTransaction(StoreDb(), transact);
    read = true;
  });
  if (!read) return;
  switch (linked) {
    case TLinkedPayment::Client: return Refuse("This entry is linked to a client payment and can not be delete!");
    case TLinkedPayment::Staff: return Refuse("This entry is linked to a staff payment and can not be delete!");
    case TLinkedPayment::Supplier:
      return Refuse("This entry is linked to a payment made to one of your suppliers and can not be deleted!");
    case TLinkedPayment::None: break;
  }
  if (!CanEditFlag) {
    platform::ShowMessage("Entire category could not be deleted!");
    return;
  }
  if (!entry) {
    platform::ShowMessage("Entry can not be deleted!");
    return;
  }
  DelExpense(entry->PetiID);
  update_Grid();
}

void TPeticashTableForm::DelExpense(int PetID) {
  if (!MainForm) return;
  std::optional<accounting::RPettyEntry> entry;
  bool open = false;
  if (!accounting::TryBooks("The entry could not be read.", [&] {
        entry = accounting::PettyEntry(StoreDb(), PetID);
        if (entry) open = MainForm->Is_Date_OK(QDateTime(entry->PettyDate, QTime(0, 0)));
      }) ||
      !entry)
    return;
  if (!open) {
    platform::ShowMessage("The month has been closed off. You can not remove this entry!");
    return;
  }
  if (!Granted(accounting::kEnterPettyCash)) return;
  QString description;
  try {
    description = Book.CDataSet.FieldText("Description");
  } catch (const platform::Exception&) {
    // A view without descriptions asks without one.
  }
  if (platform::MessageDlg("Delete \"" + description + "\" from list now?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  const accounting::RPettyEntry gone = *entry;
  if (accounting::WriteBooks("The entry was not deleted.",
                             [&](const QSqlDatabase& db) { accounting::RemovePettyEntry(db, gone); }))
    MainForm->LogError("Petty cash entry deleted", MainForm->The_UserID, "DelExpense", description,
                       QString::number(gone.TransactID));
}

// ---- bank accounts ----

void TPeticashTableForm::Add1Click() {
  if (!Granted(accounting::kEnterPettyCash)) return;
  QString name;
  if (!platform::Dialogs::Instance().InputQuery("New Bank Account", "Enter New Bank Account Name", name) ||
      name.trimmed().isEmpty())
    return;
  if (name.size() > accounting::kLedgerNameLength) {
    platform::ShowMessage(QString("A bank account name may have at most %1 characters.").arg(accounting::kLedgerNameLength));
    return;
  }
  accounting::WriteBooks("The bank account was not added.",
                         [&](const QSqlDatabase& db) { accounting::AddBankAccount(db, name); });
}

// ---- the built ledger ----

void TPeticashTableForm::BuildLedger1Click() {
  if (!MainForm) return;
  if (MainForm->f_Build_GL_SyncThread_Running) {
    platform::ShowMessage(MainForm->TheProductName + " is busy building your ledger, please try again a bit later.");
    return;
  }
  platform::ShowMessage("Select a date for which you want to build your ledger");
  MainForm->Build_Ledger(StartDate, EndDate, true, true, true);
}

void TPeticashTableForm::Deleteledgerentries1Click() {
  if (!MainForm) return;
  platform::MessageDlg("All ledger entries for the selected date will be deleted. Select a date to continue?",
                       platform::MsgType::Warning, platform::mbOK);
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  if (!accounting::TryBooks("The ledger entries were not deleted.",
                            [&] { MainForm->DeleteLedger(StartDate.date(), EndDate.date()); }))
    return;
  const QLocale locale;
  platform::ShowMessage("Gl entries deleted: From " + locale.toString(StartDate.date(), QLocale::ShortFormat) +
                        " to " + locale.toString(EndDate.date(), QLocale::ShortFormat));
}

// ---- journals, reconciliation and the month lock ----

void TPeticashTableForm::Journal1Click() {
  if (!Granted(accounting::kEnterPettyCash)) return;
  TfrmJournals journals;
  journals.fBankFlag = false;
  journals.ShowModal();
  RefreshCashView();
  RefreshBankView();
}

void TPeticashTableForm::Reconciliation1Click() {
  TBankForm reconciliation(this);
  reconciliation.ShowMonth = StartDate.date();
  reconciliation.ShowModal();
}

void TPeticashTableForm::Closemonthoff1Click() {
  if (MainForm) MainForm->Set_Lock_Date();
  Get_lock_Date();
}
