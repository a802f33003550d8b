// The category screen's edits of its flat lists: ledger accounts, product makes, extra charges and
// suppliers. Every question comes first; each change is then one write unit.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/BankPickerU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/ListEditors.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockItemEditor.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

using platform::MsgType;
using listedit::TList;

namespace {

void RefreshShared() {
  if (MainForm) MainForm->RefreshAllTables();
}

void Commit() {
  if (MainForm) MainForm->CommitWork();
}

// Only the Yes button counts; every other way out of the box is a no.
bool Yes(const QString& question) {
  return platform::MessageDlg(question, MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

QString Quoted(const QString& text) { return '"' + text + '"'; }

}  // namespace

// Builds the menus of every list once; ApplyListMode then shows the one that fits the mode. The
// form's layout and its menu bar must be in place before this runs, as the bar is used at once.
void TCatagorieForm::BuildListMenus() {
  QMenuBar* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  // The form is the connection's context, so the entry stops calling once the form is destroyed.
  // The inner lambda drops the checked flag that triggered carries.
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  MakeMenu = bar->addMenu("&Make");
  Add2 = add(MakeMenu, "Add", [this] { Add2Click(); });

  LedgerMenu = bar->addMenu("&Ledger Account");
  QMenu* addMenu = LedgerMenu->addMenu("Add");
  Add3 = add(addMenu, "Expense", [this] { Add3Click(); });
  Stockcostofsales2 = add(addMenu, "Stock (cost of sales)", [this] { Stockcostofsales2Click(); });
  IncomeOther2 = add(addMenu, "Income Other", [this] { IncomeOther2Click(); });
  Asset1 = add(addMenu, "Current Assets", [this] { Asset1Click(); });
  LongTermAsset1 = add(addMenu, "Long Term Assets", [this] { LongTermAsset1Click(); });
  Equity2 = add(addMenu, "Equity", [this] { Equity2Click(); });
  LongTermLiabilities2 = add(addMenu, "Long Term Liabilities", [this] { LongTermLiabilities2Click(); });
  BankLedger1 = add(addMenu, "Bank", [this] { BankLedger1Click(); });
  CashOnHand1 = add(addMenu, "Cash On Hand", [this] { CashOnHand1Click(); });
  // The entry is wired but not shown; its handler would take the same path through AddAccount as
  // the other kinds.
  CashOnHand1->setVisible(false);
  QMenu* setMenu = LedgerMenu->addMenu("Set");
  Expense2 = add(setMenu, "Expense", [this] { Expense2Click(); });
  Stockcostofsales1 = add(setMenu, "Stock (cost of sales)", [this] { Stockcostofsales1Click(); });
  IncomeOther1 = add(setMenu, "Income Other", [this] { IncomeOther1Click(); });
  Asset2 = add(setMenu, "Asset", [this] { Asset2Click(); });
  EQUITY1 = add(setMenu, "Equity", [this] { EQUITY1Click(); });
  LongTermLiabilities1 = add(setMenu, "Long Term Liabilities", [this] { LongTermLiabilities1Click(); });

  SupplierMenu = bar->addMenu("&Supplier");
  Add4 = add(SupplierMenu, "Add", [this] { Add4Click(); });
  More1 = add(SupplierMenu, "Edit...", [this] { More1Click(); });
  ExtraMenu = bar->addMenu("C&ategory");
  Add5 = add(ExtraMenu, "Add", [this] { Add5Click(); });
  // Hiding a menu's own action takes its title off the bar, entries and all. They stay hidden
  // until ApplyListMode has seen the mode.
  for (QMenu* m : {MakeMenu, LedgerMenu, SupplierMenu, ExtraMenu}) m->menuAction()->setVisible(false);

  // The ledger grid's right-click menu; opening it chooses the row, so its questions name it.
  PopupMenu1 = new QMenu(this);
  QMenu* typeMenu = PopupMenu1->addMenu("Set Type");
  Expense1 = add(typeMenu, "Expense", [this] { Expense1Click(); });
  Stock1 = add(typeMenu, "Stock (cost of sales)", [this] { Stock1Click(); });
  Income1 = add(typeMenu, "Income Other", [this] { Income1Click(); });
  CashFlow1 = add(typeMenu, "Cash Flow", [this] { CashFlow1Click(); });
  CashFlow1->setVisible(false);
  YES1 = add(PopupMenu1, "VAT = YES", [this] { YES1Click(); });
  NO1 = add(PopupMenu1, "VAT = NO", [this] { NO1Click(); });
  FixedexpenseYES1 = add(PopupMenu1, "Fixed expense = YES", [this] { FixedexpenseYES1Click(); });
  FixedexpenseNO1 = add(PopupMenu1, "Fixed expense = NO", [this] { FixedexpenseNO1Click(); });
  FixedexpenseYES1->setVisible(false);
  FixedexpenseNO1->setVisible(false);
  // The right-click menu belongs to the ledger list; in the other modes the click does nothing
  // here. A click below the last row has no valid index, so the menu then opens for the row that
  // was already current. The point is in the viewport's coordinates, hence the mapping through the
  // viewport.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (MakerString != QLatin1String("ExpCategory")) return;
    const QModelIndex i = DBGrid1->indexAt(at);
    if (i.isValid()) DBGrid1CellClick(i.row());
    PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
  });
}

void TCatagorieForm::ApplyListMode() {
  // Empty for a mode that is no flat list, the tree among them. An empty optional equals none of
  // the list values, so the four comparisons below then hide all four menus.
  const std::optional<TList> list = listedit::ListOfMode(MakerString);
  MakeMenu->menuAction()->setVisible(list == listedit::lMakes);
  LedgerMenu->menuAction()->setVisible(list == listedit::lAccounts);
  SupplierMenu->menuAction()->setVisible(list == listedit::lSuppliers);
  ExtraMenu->menuAction()->setVisible(list == listedit::lExtras);
  // The main list's own title follows the mode, as the look-up box's label does.
  static const char* const titles[] = {"Accounts", "Make", "Extra", "Supplier"};
  // The titles are picked by the list's enum value, so their order must follow that of TList. The
  // label is the first one found directly under the grid's parent; another label placed before it
  // there would receive the title instead.
  if (auto* title = DBGrid1->parentWidget()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    title->setText(list ? titles[*list] : "Category");
  // Without a list the common entries and buttons keep the state they have.
  if (!list) return;
  // Rename, case and delete come through the common entries in every list.
  EditMenu->menuAction()->setVisible(true);
  AdvGlowButton3->setVisible(true);
  // Suppliers are the one list with this button, since outside the category mode
  // AdvGlowButton1Click leads to Add4Click, which serves no other list.
  AdvGlowButton1->setVisible(list == listedit::lSuppliers);
}

// The ledger has its own right, 18, apart from the 40 that MayEdit asks for the tree. Without a
// main form the answer is no.
bool TCatagorieForm::MayEditLedger() { return MainForm && MainForm->CheckAccess(18, MainForm->The_UserID, true); }

// Runs the work as one write unit and tells the user when it fails. True means the unit went
// through, so callers may use an id the work has set only after a true result. Exceptions of other
// kinds than the two caught here pass on to the caller.
bool TCatagorieForm::WriteList(const std::function<void(const QSqlDatabase&)>& work) {
  try {
    RunWriteUnit(work);
    return true;
  } catch (const cattree::ECategoryRefused& e) {
    // A refusal carries its own explanation, so it is shown as information and without the words
    // about a failed change. It has to be caught ahead of the general handler to be told apart.
    platform::MessageDlg(e.Message(), MsgType::Information, platform::mbOK);
  } catch (const platform::Exception& e) {
    QString text = "The list could not be changed.\n" + e.Message() + "\nNothing was changed.";
    // A lost link is known by the exception's type and comes first; a conflict with another till
    // is known by its message text. Anything else keeps the general wording above with the error's
    // own message.
    if (dynamic_cast<const ELinkLost*>(&e))
      text = QString::fromLatin1(kLostLinkMessage) + " Nothing was changed; please try again.";
    else if (IsUpdateConflict(e.Message()))
      text = "The list was being changed on another till at the same time. Nothing was changed; please try again.";
    platform::MessageDlg(text, MsgType::Error, platform::mbOK);
  }
  return false;
}

// Key and name are written only when the result is true. The column names come from the list's
// table entry, so one method serves all the flat lists.
bool TCatagorieForm::CurrentListRow(int& key, QString& name) const {
  const std::optional<TList> list = listedit::ListOfMode(MakerString);
  if (!list || MainList.IsEmpty()) return false;
  key = MainList.FieldValue(listedit::TableOf(*list).Key).toInt();
  name = MainList.FieldText(listedit::TableOf(*list).Name);
  return true;
}

void TCatagorieForm::ChooseKey(int key, const QString& name) {
  // The reload comes first because it refills the look-up box; an entry added before it would not
  // last.
  ReloadList(key);
  // An account the list leaves out (income, bank) is still the screen's choice.
  if (CatBox->findData(key) < 0) CatBox->addItem(name, key);
  CatBox->setCurrentIndex(CatBox->findData(key));
  // The key is kept as text. ShowCatagorieForm turns it back into a number for its caller: key 57
  // is stored as "57" and returned as 57.
  CatTransferName = QString::number(key);
}

// ---- adds ----

void TCatagorieForm::AddAccount(int kind) {
  // One course for every kind of ledger account. The kind supplies the noun for the prompt, the
  // type word and the account number; the bank kind alone has its account picked by the user.
  if (MakerString != QLatin1String("ExpCategory") || !MayEditLedger()) return;
  const listedit::RAccountKind& k = listedit::AccountKind(listedit::TAccountKind(kind));
  int account = k.AccId;
  if (kind == listedit::akBank) {
    const std::optional<accounting::RBankAccount> bank = accounting::PickBankAccount(this);
    // A cancelled picker gives -1, so the one test below turns away both a cancel and account 1.
    account = bank ? bank->ID : -1;
    // The cash on hand (account 1) is no bank account.
    if (account <= 1) return platform::ShowMessage("Please select a bank account");
  }
  QString group;
  const QString name = GetNewCatName(k.Noun, group);
  if (name.isEmpty()) return;
  bool taken = false;
  // The name is looked up before the remaining questions, so the user does not answer them for a
  // name that is taken. A failed read ends the add as well.
  if (!Read([&](const QSqlDatabase& db) { taken = listedit::NameExists(db, listedit::lAccounts, name); })) return;
  if (taken) return platform::ShowMessage(name + " already exists!");
  if (!Yes("Add " + name + " to your list. Continue?")) return;
  // No is an answer here, not a way out: it stores "no" and the add goes on. The question before
  // it is the last chance to stop.
  const QString vat = Yes("YES if category contains VAT, NO if it does not!") ? "yes" : "no";
  RefreshShared();
  // Set inside the write unit and used only once WriteList has returned true.
  int id = 0;
  if (!WriteList([&](const QSqlDatabase& db) { id = listedit::AddAccount(db, name, k.TypeWord, account, vat); }))
    return;
  // The new account becomes the screen's choice before the form closes, because ShowCatagorieForm
  // reads CatTransferName and the box's text after the modal loop has ended.
  ChooseKey(id, name);
  CatEdit->clear();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
  RefreshShared();
  close();
}

// The handlers from here to CashOnHand1Click name a kind and nothing more; what sets the kinds
// apart is looked up in AddAccount.
void TCatagorieForm::Add3Click() { AddAccount(listedit::akExpense); }
void TCatagorieForm::Stockcostofsales2Click() { AddAccount(listedit::akStock); }
void TCatagorieForm::IncomeOther2Click() { AddAccount(listedit::akIncome); }
void TCatagorieForm::Asset1Click() { AddAccount(listedit::akCurrentAssets); }
void TCatagorieForm::LongTermAsset1Click() { AddAccount(listedit::akLongTermAssets); }
void TCatagorieForm::Equity2Click() { AddAccount(listedit::akEquity); }
void TCatagorieForm::LongTermLiabilities2Click() { AddAccount(listedit::akLiabilities); }
void TCatagorieForm::BankLedger1Click() { AddAccount(listedit::akBank); }
void TCatagorieForm::CashOnHand1Click() { AddAccount(listedit::akCashOnHand); }

// Follows the course of AddAccount without an account, a type or a VAT question. It also does not
// call ChooseKey or close the form, so adding a make does not by itself make it the screen's
// choice.
void TCatagorieForm::Add2Click() {
  if (MakerString != QLatin1String("maker")) return;
  QString group;
  const QString name = GetNewCatName("Make", group);
  if (name.isEmpty()) return;
  bool taken = false;
  if (!Read([&](const QSqlDatabase& db) { taken = listedit::NameExists(db, listedit::lMakes, name); })) return;
  if (taken) return platform::ShowMessage(name + " already exists!");
  if (!Yes("Add " + name + " to your list?")) return;
  RefreshShared();
  int id = 0;
  if (!WriteList([&](const QSqlDatabase& db) { id = listedit::AddMake(db, name); })) return;
  RefreshShared();
  // The screen stays open for the next make.
  ReloadList(id);
  CatEdit->clear();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

// As the other adds, with a price asked after the confirmation. Each way out before RefreshShared
// leaves the list as it was.
void TCatagorieForm::Add5Click() {
  if (MakerString != QLatin1String("fextra")) return;
  QString group;
  const QString name = GetNewCatName("Supplier", group);
  if (name.isEmpty()) return;
  bool taken = false;
  if (!Read([&](const QSqlDatabase& db) { taken = listedit::NameExists(db, listedit::lExtras, name); })) return;
  if (taken) return platform::ShowMessage(name + " already exists!");
  if (!Yes("Add " + name + " to your list. Continue?")) return;
  QString answer;
  if (!platform::Dialogs::Instance().InputQuery("Price", "Enter Price (excl VAT)", answer, false) ||
      answer.trimmed().isEmpty())
    return;
  // ParsePrice gives nothing for text that is no amount, and the user is told. An amount of zero
  // does parse, but the add then ends without a message.
  const std::optional<platform::Currency> price = listedit::ParsePrice(answer);
  if (!price) return platform::ShowMessage("Only enter currency values!");
  if (*price == platform::Currency()) return;
  RefreshShared();
  int id = 0;
  if (!WriteList([&](const QSqlDatabase& db) { id = listedit::AddExtra(db, name, *price); })) return;
  // ChooseKey also puts the new extra into the box when the reload has not listed it, so there is
  // always an entry to select.
  ChooseKey(id, name);
  CatEdit->clear();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
  RefreshShared();
  close();
}

// The supplier needs a name alone; like an account or an extra it becomes the choice and the form
// closes on it.
void TCatagorieForm::Add4Click() {
  if (MakerString != QLatin1String("ExpSupp")) return;
  QString group;
  const QString name = GetNewCatName("Supplier", group);
  if (name.isEmpty()) return;
  bool taken = false;
  if (!Read([&](const QSqlDatabase& db) { taken = listedit::NameExists(db, listedit::lSuppliers, name); })) return;
  if (taken) return platform::ShowMessage(name + " already exists!");
  if (!Yes("Add " + name + " to your list. Continue?")) return;
  RefreshShared();
  int id = 0;
  if (!WriteList([&](const QSqlDatabase& db) { id = listedit::AddSupplier(db, name); })) return;
  ChooseKey(id, name);
  CatEdit->clear();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
  RefreshShared();
  close();
}

// One button for two modes. In a flat list other than the suppliers, Add4Click's own test of the
// mode returns at once.
void TCatagorieForm::AdvGlowButton1Click() {
  if (fCategoryMode) Category1Click();
  else Add4Click();
}

void TCatagorieForm::More1Click() {
  if (MakerString != QLatin1String("ExpSupp")) return;
  // The editor keeps no key of what it saved: the newest supplier it added becomes the choice.
  int before = 0;
  if (!Read([&](const QSqlDatabase& db) {
        // The highest key before the editor opens is the mark that new suppliers are told by;
        // coalesce makes it 0 for an empty table. If this read fails the editor is not opened, as
        // there would be no mark to compare with.
        QSqlQuery q = ExecSql(db, "select coalesce(max(SUPPLIERID), 0) from SUPPLIER");
        if (q.next()) before = q.value(0).toInt();
      }))
    return;
  // The second Read follows directly, so it depends on this call coming back only when the editor
  // is done.
  stock::OpenStockItemEditor({stock::TEditorCaller::AddSupplier});
  int added = 0;
  QString name;
  // Takes the highest key above the mark: with 41 before and 42 and 43 added, 43 becomes the
  // choice. No row, or a failed read, leaves added at 0, and the list is just reloaded on the
  // choice it had.
  Read([&](const QSqlDatabase& db) {
    QSqlQuery q = ExecSql(db, "select first 1 SUPPLIERID, COMPANYNAME from SUPPLIER where SUPPLIERID > ? order by "
                              "SUPPLIERID desc", {before});
    if (q.next()) {
      added = q.value(0).toInt();
      name = q.value(1).toString();
    }
  });
  if (added > 0) ChooseKey(added, name);
  else ReloadList(CatTransferName.isEmpty() ? QVariant() : QVariant(CatTransferName));
}

// ---- the ledger account's type, VAT and fixed flag ----

void TCatagorieForm::SetAccountType(const QString& pType) {
  // SetAccountType, setVatTo and setFixed share one course: the current row, the ledger right, the
  // account fresh from the store, a question, the write, then a reload on the same key.
  int id = 0;
  QString name;
  if (MakerString != QLatin1String("ExpCategory") || !CurrentListRow(id, name) || !MayEditLedger()) return;
  // Read again so that the question names the type now stored, and so that an account deleted
  // meanwhile is reported rather than written to.
  std::optional<listedit::RAccount> account;
  if (!Read([&](const QSqlDatabase& db) { account = listedit::AccountById(db, id); })) return;
  if (!account) return platform::ShowMessage("Category was not found!");
  if (!Yes("Change TYPE " + Quoted(account->Type) + " to " + Quoted(pType) + "?")) return;
  WriteList([&](const QSqlDatabase& db) { listedit::SetAccountType(db, id, pType); });
  // The write's result is not tested: after a failure too the reload shows what the store holds,
  // and the account remains the screen's choice.
  ReloadList(id);
  CatTransferName = QString::number(id);
}

void TCatagorieForm::setVatTo(const QString& VAT_STr) {
  int id = 0;
  QString name;
  if (MakerString != QLatin1String("ExpCategory") || !CurrentListRow(id, name) || !MayEditLedger()) return;
  std::optional<listedit::RAccount> account;
  if (!Read([&](const QSqlDatabase& db) { account = listedit::AccountById(db, id); })) return;
  if (!account) return platform::ShowMessage("Category was not found!");
  // The name in the question comes from the look-up box, the id in the write from the main list's
  // row. Both must stand on the same account, so whatever moves the row has to move the box as
  // well.
  if (!Yes("Change category " + Quoted(CatBox->currentText()) + " VAT to " + Quoted(VAT_STr))) return;
  WriteList([&](const QSqlDatabase& db) { listedit::SetVat(db, id, VAT_STr); });
  ReloadList(id);
  CatTransferName = QString::number(id);
}

void TCatagorieForm::setFixed(const QString& F_STr) {
  int id = 0;
  QString name;
  if (MakerString != QLatin1String("ExpCategory") || !CurrentListRow(id, name) || !MayEditLedger()) return;
  std::optional<listedit::RAccount> account;
  if (!Read([&](const QSqlDatabase& db) { account = listedit::AccountById(db, id); })) return;
  if (!account) return platform::ShowMessage("Category was not found!");
  if (!Yes("Change category " + Quoted(CatBox->currentText()) + " Fixed expense to " + Quoted(F_STr))) return;
  // The type comes from the store's copy read above and is compared in upper case, so "Expense"
  // and "EXPENSE" both pass. It is tested after the question, so a yes can still end in this
  // message.
  if (account->Type.toUpper() != QLatin1String("EXPENSE")) return platform::ShowMessage("Only Expense type can be fixed");
  WriteList([&](const QSqlDatabase& db) { listedit::SetFixed(db, id, F_STr); });
  ReloadList(id);
  CatTransferName = QString::number(id);
}

// ---- rename, delete and case, through the common entries ----

void TCatagorieForm::ListRename() {
  // Rename1Click comes here in every mode but the tree's. The list found from the mode decides the
  // prompt, the right that is asked and the table that is written.
  const std::optional<TList> list = listedit::ListOfMode(MakerString);
  if (!list) return;
  if (*list == listedit::lAccounts && !MayEditLedger()) return;
  int id = 0;
  QString old;
  if (!CurrentListRow(id, old)) return;
  const char* prompt = *list == listedit::lAccounts    ? "Enter new Category"
                       : *list == listedit::lSuppliers ? "Enter new Supplier Name"
                                                       : "Enter new Name";
  // The prompt starts from the present name. An accepted blank writes nothing but still reloads; a
  // cancel skips the reload too.
  QString typed = old;
  if (platform::Dialogs::Instance().InputQuery("Rename " + old, prompt, typed, false)) {
    if (!typed.trimmed().isEmpty()) WriteList([&](const QSqlDatabase& db) { listedit::Rename(db, *list, id, typed); });
    ReloadList(id);
  }
  // Reached after a cancelled prompt and a failed write as well as after a rename.
  Commit();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

void TCatagorieForm::ListDelete() {
  const std::optional<TList> list = listedit::ListOfMode(MakerString);
  if (!list) return;
  int id = 0;
  QString name;
  if (!CurrentListRow(id, name)) return;
  if (*list == listedit::lAccounts && !MayEditLedger()) return;
  // Empty means the row may be deleted. Any other text is the reason to show.
  QString refused;
  if (!Read([&](const QSqlDatabase& db) { refused = listedit::DeleteRefusal(db, *list, id, name); })) return;
  // A row that is already gone is the one refusal that leaves the list on screen out of date, so
  // this branch reloads it. The other refusals leave the row where it is and need no reload.
  if (refused == QLatin1String(listedit::kNotFound)) {
    platform::ShowMessage(refused);
    ReloadList();
    return Commit();
  }
  if (!refused.isEmpty()) return platform::ShowMessage(refused);
  if (!Yes("Delete " + name + " from your list?")) return;
  // The shared tables are reread only when the row has gone. The reload below names no key, since
  // the deleted one could not be found again.
  if (WriteList([&](const QSqlDatabase& db) { listedit::Delete(db, *list, id, name); })) RefreshShared();
  ReloadList();
  Commit();
}

void TCatagorieForm::ListChangeCase(bool upper) {
  const std::optional<TList> list = listedit::ListOfMode(MakerString);
  if (!list || MainList.IsEmpty()) return;
  if (*list == listedit::lAccounts && !MayEditLedger()) return;
  const QString question = !upper ? "Change all to lower case?"
                           : *list == listedit::lExtras ? "Change all to uppercase case?"
                                                        : "Change all to upper case?";
  if (!Yes(question)) return;
  // The row is remembered so that the reload can return to it. The list was seen not to be empty
  // above, so CurrentListRow finds a row here.
  int id = 0;
  QString name;
  CurrentListRow(id, name);
  {
    // The wait cursor covers the write and ends with this block, before the reload.
    const platform::WaitCursor wait;
    WriteList([&](const QSqlDatabase& db) { listedit::ChangeCase(db, *list, upper); });
  }
  ReloadList(id);
}
