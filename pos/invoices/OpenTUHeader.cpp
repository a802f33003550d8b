// The invoice browser's corrections of a stored sale: the header's time, date, T-number, total, drawer,
// patrons and user, the dates of every listed sale, a sold line's name and VAT flag, and the clean-ups of
// the permanent tables. Every question comes first; then one write unit; then the audit row and the list.
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/invoices/HeaderCorrections.h"
#include "pos/invoices/OpenTU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/staff/ClockOutInU.h"

using platform::Clock;
using platform::MsgType;

namespace {

constexpr int kRightChangePayment = 46;  // "Change Payment method": guards what moves money or cash-ups
constexpr int kRightTransfer = 41;       // "Transfer invoice (Split)"
constexpr int kRightRename = 76;         // "Rename Item Sold"

// One write unit of a correction; a failure is told under `failure` with its cause, and nothing changed.
bool Unit(const QString& failure, const std::function<void(const QSqlDatabase& db)>& work) {
  try {
    platform::WaitCursor hourglass;
    // All writes of `work` belong to this one unit, so a correction that touches several tables is
    // kept or dropped as a whole. Messages and questions stay outside it, so no unit waits for a
    // user.
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    // Only platform::Exception is answered here, under the command's own text. Another
    // std::exception passes through to Correct, which reports it in general terms.
    platform::MessageDlg(failure + "\n" + e.Message(), MsgType::Error, platform::mbOK);
    return false;
  }
}

// A change of one header in one unit: what it replaced, or nullopt when it failed (said) or neither table
// holds the sale ("Transaction not found").
std::optional<invoices::RHeaderChange> ChangeHeader(
    const std::function<invoices::RHeaderChange(const QSqlDatabase& db)>& work) {
  // Filled inside the unit but used only after Unit has returned true, so a value from a failed
  // write never reaches the audit row.
  invoices::RHeaderChange c;
  if (!Unit("Select a transaction first", [&](const QSqlDatabase& db) { c = work(db); })) return std::nullopt;
  // The write can succeed and still have matched no sale; that case is told to the user separately
  // and ends the command like a failure, without an audit row.
  if (!c.Found()) {
    platform::ShowMessage("Transaction not found");
    return std::nullopt;
  }
  return c;
}

bool Confirmed(const QString& question, MsgType type = MsgType::Confirmation) {
  // Anything but Yes counts as a refusal, closing the box included.
  return platform::MessageDlg(question, type, platform::mbYesNo) == platform::mrYes;
}

QString NotAnInteger(const QString& text) { return "'" + text + "' is not a valid integer value"; }

QString ShortDate(const QDate& d) { return d.toString("dd/MM/yyyy"); }

}  // namespace

// ---- menus ----

QMenu* TOpenTForm::TopMenu(const QString& pCaption) {
  for (QAction* a : MainMenu->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  // The bar's usual order; a caption not in it goes last.
  static const QStringList kOrder{"File", "Edit", "View", "Print", "Options"};
  const int rank = kOrder.indexOf(pCaption);
  auto* menu = new QMenu(pCaption, MainMenu);
  for (QAction* a : MainMenu->actions()) {
    const int other = kOrder.indexOf(a->text());
    // A new menu goes in front of the first one that ranks later or is not in the order. With File
    // and Print on the bar, "View" (rank 2) passes File (0) and lands before Print (3). An
    // unlisted caption has rank -1, never passes this test and is appended.
    if (rank >= 0 && (other < 0 || other > rank)) {
      MainMenu->insertMenu(a, menu);
      return menu;
    }
  }
  MainMenu->addMenu(menu);
  return menu;
}

namespace {


// Creates an empty popup for a grid and wires it to the right click; the items are added later by
// the Build methods. The form is its parent and deletes it.
QMenu* GridPopup(TOpenTForm* form, TDBGrid* grid, const char* name) {
  auto* menu = new QMenu(form);
  menu->setObjectName(name);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Scroll areas report the click in viewport coordinates, so the viewport does the mapping;
  // mapping through the grid itself would shift the menu by the size of the headers.
  QObject::connect(grid, &QWidget::customContextMenuRequested, form,
                   [grid, menu](const QPoint& p) { menu->exec(grid->viewport()->mapToGlobal(p)); });
  return menu;
}

}  // namespace

// Adds an item without any error handling; a command that needs it is wrapped in Correct by the
// caller. The object name matters too: ToggleVATInclflag1Click finds its recalculation action by
// name.
QAction* TOpenTForm::MenuItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> run) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, std::move(run));
  return a;
}

// Creates the two popup menus that BuildCheckMenus and BuildExportCommands add to, so it must run
// before both. Each command here is wrapped in Correct.
void TOpenTForm::BuildHeaderMenus() {
  ListPopupMenu = GridPopup(this, DBGrid1, "PopupMenu1");
  LinePopupMenu = GridPopup(this, DBGrid2, "PopupMenu2");
  const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TOpenTForm::*run)()) {
    MenuItem(menu, name, caption, [this, run] { Correct([this, run] { (this->*run)(); }); });
  };
  QMenu* list = ListPopupMenu;
  item(list, "ChangeServedBy1", "Change Served By", &TOpenTForm::ChangeServedBy);
  item(list, "ChangePatronCount1", "Change Patron Count", &TOpenTForm::ChangePatronCount1Click);
  item(list, "ChangeTNumber1", "Change T Number", &TOpenTForm::ChangeTNumber1Click);
  item(list, "ChangeDrawer1", "Change Drawer", &TOpenTForm::ChangeDrawer1Click);
  item(list, "ChangeTotal1", "Change Total", &TOpenTForm::ChangeTotal1Click);
  item(list, "ChangeTime1", "Change Time", &TOpenTForm::ChangeTransactionTime);
  item(list, "Changedate1", "Change date", &TOpenTForm::ChangeTransactionDate);
  // Wrapped by hand because ChangeDateForAll takes an argument, which `item` cannot pass; 0 means
  // that a date is asked for instead of a shift in minutes.
  MenuItem(list, "Changedateforall1", "Change date for all...", [this] { Correct([this] { ChangeDateForAll(0); }); });
  item(list, "Addminutestodateforall1", "Add minutes to date for all...", &TOpenTForm::AddMinutesToDateForAll);
  item(list, "Reopen1", "Reopen...", &TOpenTForm::Reopeninvoice1Click);
  item(LinePopupMenu, "EditProductName1", "Edit Product Name", &TOpenTForm::EditProductName1Click);
  item(LinePopupMenu, "ToggleVATInclflag1", "Toggle VAT Incl flag", &TOpenTForm::ToggleVATInclflag1Click);

  QMenu* edit = TopMenu("Edit");
  item(edit, "DeleteInvoice1", "Delete invoice clones", &TOpenTForm::DeleteInvoice1Click);
  item(edit, "CloseOpenTransactions1", "Close Open Transactions", &TOpenTForm::CloseOpenTransactions1Click);
  QMenu* balance = edit->addMenu("Balance...");
  balance->setObjectName("Balance1");
  item(balance, "DeleteBalance1", "Remove Balance Entries", &TOpenTForm::DeleteBalance1Click);
  item(edit, "Reopeninvoice1", "Reopen invoice", &TOpenTForm::Reopeninvoice1Click);
}

// The outer net of the menu commands: it makes sure of the connection, runs the command and turns
// an escaping exception into an audit line and a message, so that none reaches Qt's event loop.
void TOpenTForm::Correct(const std::function<void()>& pCommand) {
  try {
    // Connects again first when the link to the server was lost since the last command.
    invoices::TBrowserState::Db();
    pCommand();
  } catch (const std::exception& e) {
    const QString message = QString::fromLocal8Bit(e.what());
    // The limit covers the prefix as well: "Invoices: " takes 10 of the 150 characters and leaves
    // 140 for the message. The box below shows the full text.
    if (MainForm) MainForm->LogError(("Invoices: " + message).left(150), -1, "TOpenTForm");
    platform::MessageDlg(message + "\nPlease try again.", MsgType::Error, platform::mbOK);
  }
}

// Gives the number of the sale to correct, or 0 when there is no sale, no main form or, if asked
// for, no right 46. A caller that gets a number may use MainForm without testing it again.
int TOpenTForm::SelectedSale(bool pRight46) {
  const int id = State.CurrentOpenTableID();
  if (id == 0 || !MainForm) return 0;
  if (pRight46 && !MainForm->CheckAccess(kRightChangePayment, MainForm->The_UserID, true)) return 0;
  return id;
}

void TOpenTForm::Corrected(const QString& pDescription, const QString& pMethod, const QString& pOld,
                           const QString& pNew) {
  // The audit row is written before the list is loaded again, so a failing reload cannot lose the
  // record of a change already stored.
  if (MainForm) MainForm->LogError(pDescription, -1, pMethod, pOld, pNew);
  updateOpenTable();
}

// ---- one header ----

void TOpenTForm::ChangeTransactionTime() {
  const int id = SelectedSale(true);
  if (id == 0) return;
  QDateTime chosen;
  // The answer comes back as a full QDateTime, of which only the time part is used here; the
  // sale's date is left to ChangeTransactionDate, which in turn uses only the date part.
  if (!MainForm->GetTime(chosen)) return;
  if (platform::MessageDlg("Change transactions date now?", MsgType::Warning, platform::mbYesNo) == platform::mrNo)
    return;
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::ChangeTime(db, id, chosen.time(), Clock::Now()); });
  // Empty means that the failure or "Transaction not found" has already been shown, so the command
  // ends silently and writes no audit row.
  if (!c) return;
  Corrected("Change Time", "ChangeTime", c->OldValue, chosen.time().toString("hh:mm:ss"));
}

void TOpenTForm::ChangeTransactionDate() {
  const int id = SelectedSale(true);
  if (id == 0) return;
  QDateTime chosen;
  if (!MainForm->GetDate(chosen)) return;
  if (platform::MessageDlg("Change transactions date now?", MsgType::Warning, platform::mbYesNo) == platform::mrNo)
    return;
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::ChangeDate(db, id, chosen.date(), Clock::Now()); });
  if (!c) return;
  Corrected("Change Date", "ChangeDate", c->OldValue, ShortDate(chosen.date()));
}

namespace {

// The keyboard's answer trimmed, when "Done" gave one that is not blank.
bool AskNonBlank(QWidget* owner, const QString& caption, QString& answer) {
  QString typed;
  // The keyboard always starts empty, not with the present value. `answer` is left untouched on a
  // cancel or a blank entry and otherwise gets the text untrimmed, so the callers trim it where
  // they need to.
  if (!entry::AskKeyboard(owner, caption, QString(), typed) || typed.trimmed().isEmpty()) return false;
  answer = typed;
  return true;
}

}  // namespace

void TOpenTForm::ChangeTNumber1Click() {
  // Right 46 is not asked for here, nor for the patron count: it guards changes to the time, date,
  // total and drawer.
  const int id = SelectedSale(false);
  if (id == 0) return;
  QString typed;
  if (!AskNonBlank(this, "Enter new table number", typed)) return;
  // The column holds 20 characters, as the till's own T-number change keeps it.
  const QString number = typed.left(20);
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::SetTableNumber(db, id, number, Clock::Now()); });
  if (!c) return;
  Corrected("Change TNumber", "ChangeTNumber1Click", c->OldValue, number.trimmed());
}

void TOpenTForm::ChangeTotal1Click() {
  const int id = SelectedSale(true);
  if (id == 0) return;
  QString typed;
  if (!AskNonBlank(this, "Enter new table total", typed)) return;
  // The text must parse as an amount before any unit starts; a failed parse gives an empty
  // optional and a message that quotes the entry as typed.
  const std::optional<platform::Currency> total = platform::Currency::Parse(typed);
  if (!total) return platform::ShowMessage("'" + typed + "' is not a valid floating point value");
  const auto c = ChangeHeader([&](const QSqlDatabase& db) { return invoices::SetTotal(db, id, *total, Clock::Now()); });
  if (!c) return;
  Corrected("Change Invoice Total", "ChangeTotal1Click", c->OldValue, typed.trimmed());
}

void TOpenTForm::ChangePatronCount1Click() {
  const int id = SelectedSale(false);
  if (id == 0) return;
  QString typed;
  if (!AskNonBlank(this, "Enter patron count", typed)) return;
  bool ok = false;
  // Accepts whole numbers only: "4" passes, "4.5" and "four" end in the message. No range is
  // checked at this point.
  const int patrons = typed.trimmed().toInt(&ok);
  if (!ok) return platform::ShowMessage(NotAnInteger(typed.trimmed()));
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::SetPatrons(db, id, patrons, Clock::Now()); });
  if (!c) return;
  Corrected("Change Patron Count", "ChangePatronCount1Click", c->OldValue, typed.trimmed());
}

void TOpenTForm::ChangeDrawer1Click() {
  const int id = SelectedSale(true);
  if (id == 0) return;
  QString answer = "1";
  if (!platform::Dialogs::Instance().InputQuery("Cash Drawer", "Enter cash drawer 1 - 20", answer)) return;
  bool ok = false;
  const int drawer = answer.trimmed().toInt(&ok);
  // The range test sees the parsed number, so "0", "21" and "abc" all end here, while " 7 " passes
  // because it was trimmed.
  if (!ok || drawer < 1 || drawer > 20) return platform::ShowMessage("Numbers only 1 - 20");
  if (!Confirmed("Set Cash drawer number to " + QString::number(drawer))) return;
  // A sale already cashed up keeps the drawer it was counted in.
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::SetDrawer(db, id, drawer, Clock::Now()); });
  if (!c) return;
  // The list stays as it is: the drawer shows with the next list.
  if (MainForm) MainForm->LogError("Change Drawer", -1, "ChangeDrawer1Click", c->OldValue, QString::number(drawer));
}

void TOpenTForm::ChangeServedBy() {
  if (!MainForm) return;
  // This command has a right of its own, 41, and shows its own refusal; that is why SelectedSale
  // is then called without right 46.
  if (!MainForm->CheckAccess(kRightTransfer, MainForm->The_UserID, false))
    return platform::ShowMessage("Access not allowed");
  const int id = SelectedSale(false);
  if (id == 0) return;
  TClockOutInForm picker(this);
  picker.setWindowTitle("Select");
  picker.Label1->setText("Transfer to user...");
  picker.ClockInButton->hide();
  picker.ClockOutButton->hide();
  // Set before ShowModal, together with the new texts and hidden clock buttons, so that the staff
  // clock window serves here just to pick a user.
  picker.StaffSelectFlag = true;
  if (picker.ShowModal() != platform::mrOk) return;
  const int user = picker.UserID();
  const QString name = picker.UserName();
  // An OK without a usable user, meaning no positive number or an empty name, ends the command
  // before the question.
  if (user <= 0 || name.isEmpty()) return;
  if (!Confirmed("Transfer invoice " + QString::number(id) + " to " + name + "?")) return;
  const auto c =
      ChangeHeader([&](const QSqlDatabase& db) { return invoices::SetServedBy(db, id, user, Clock::Now()); });
  if (!c) return;
  // The replaced value is a user number, so DoneBy turns it into a name; the audit row then shows
  // the old and the new user in the same form.
  Corrected("Transfer invoice", "ChangeServedBy", MainForm->DoneBy(c->OldValue.toInt(), false), name);
}

// ---- every listed sale ----

void TOpenTForm::ChangeDateForAll(int pMinutes) {
  // The right is asked for once, through the selected sale, and then covers every listed sale. The
  // empty list is tested first, so that no right is asked for when there is nothing to change.
  if (State.List.IsEmpty() || SelectedSale(true) == 0) return;
  ApplyDatesForAll(pMinutes);
}

// Does both mass changes: 0 minutes asks for a date and sets it on all listed sales, another
// number shifts their stamps by that much. It relies on its callers for the right and for a valid
// MainForm.
void TOpenTForm::ApplyDatesForAll(int pMinutes) {
  QDate day;
  if (pMinutes == 0) {
    QDateTime chosen;
    if (!MainForm->GetDate(chosen)) return;
    day = chosen.date();
  }
  // Of the three answers only Yes goes on; No and Cancel both leave the sales as they are.
  if (platform::MessageDlg("Change all the displayed transactions dates?", MsgType::Warning, platform::mbYesNoCancel) !=
      platform::mrYes)
    return;
  QList<int> ids;
  const int at = State.List.FieldIndex("OPENTABLEID");
  // The numbers are collected before the unit starts, by row and column index, so the selected
  // record does not move. Rows count from 0 here, while RecNo counts from 1.
  for (int row = 0; row < State.List.RecordCount(); ++row) ids << State.List.Value(row, at).toInt();
  int changed = 0;
  // One unit for the whole list: when one sale fails, the sales changed before it go back as well,
  // so the list is never left half moved.
  if (!Unit("Select a date first", [&](const QSqlDatabase& db) {
        changed = pMinutes == 0 ? invoices::ChangeDates(db, ids, day, Clock::Now())
                                : invoices::ShiftDates(db, ids, pMinutes, Clock::Now());
      }))
    return;
  const QString what = pMinutes == 0 ? ShortDate(day) : QString("%1 minutes").arg(pMinutes);
  // The audit row has no old value, because each sale had its own; it tells what was done and how
  // many sales changed, for example "-90 minutes, 12 changed".
  Corrected(pMinutes == 0 ? "Change date for all" : "Add minutes to date for all", "ChangeDateForAll", QString(),
            QString("%1, %2 changed").arg(what).arg(changed));
}

void TOpenTForm::AddMinutesToDateForAll() {
  if (State.List.IsEmpty() || SelectedSale(true) == 0) return;
  // Read before the dialogs open, so the proposal is based on the sale that was selected when the
  // command started.
  const QDateTime stamp = State.List.FieldValue("INVDATESTAMP").toDateTime();
  platform::ShowMessage("Set date and time of your last transaction");
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  // The gap between the picked moment and the selected sale's stamp is just a proposal; the user
  // can overwrite it, also with a negative number.
  QString text = QString::number(invoices::MinutesBetween(picker.StartDate, stamp));
  if (!platform::Dialogs::Instance().InputQuery("Minutes", "Enter Minutes to add\\subtract", text)) return;
  bool ok = false;
  // The number is tested before use, since 0 has a special meaning in ApplyDatesForAll: passing it
  // on would ask for a date and set it on all sales.
  const int minutes = text.trimmed().toInt(&ok);
  if (!ok) return platform::ShowMessage(NotAnInteger(text.trimmed()));
  // No minutes move nothing (the date command is its own item).
  if (minutes != 0) ApplyDatesForAll(minutes);
}

// ---- the selected sold line ----

void TOpenTForm::EditProductName1Click() {
  const TClientDataSet& lines = State.Detail.Lines;
  if (lines.IsEmpty() || !MainForm || !MainForm->CheckAccess(kRightRename, MainForm->The_UserID, true)) return;
  // Copied now, because `lines` is a reference into the browser's state; the copy serves as the
  // proposal in the box and as the old value in the audit row.
  const QString old = lines.FieldText("PRODUCTNAME");
  QString name = old;
  if (!platform::Dialogs::Instance().InputQuery("Product Name", "Enter new product name", name) ||
      name.trimmed().isEmpty())
    return;
  // The sold line and its sale are both read from the detail, so they belong together, and they
  // are read before the unit so that the write does not depend on the grid.
  const int sold = lines.FieldValue("PRODUCTSSOLDID").toInt();
  const int sale = State.Detail.OpenTableID;
  if (!Unit("Unable to rename product", [&](const QSqlDatabase& db) {
        invoices::RenameSoldLine(db, sold, sale, name.trimmed(), Clock::Now());
      }))
    return;
  MainForm->LogError("Edit Product Name", -1, "EditProductName1Click", old, name.trimmed());
}

void TOpenTForm::ToggleVATInclflag1Click() {
  const TClientDataSet& lines = State.Detail.Lines;
  if (lines.IsEmpty()) return;
  // Worked out from the flag the pane shows; the flag that was really stored comes back from
  // SetLineVatInc in `was`, and that one goes to the audit row.
  const QString flag = invoices::ToggledVatFlag(lines.FieldText("VATINC"));
  if (!Confirmed("Toggle VAT falg?")) return;
  // The link number and the name are copied before the write, because TableSelect below loads the
  // lines again and the current line may then be another one.
  const int link = lines.FieldValue("PSLINKID").toInt();
  const QString product = lines.FieldText("PRODUCTNAME");
  std::optional<QString> was;
  // Hands the till's own VAT calculation to SetLineVatInc as a function of the line's total.
  // Without a main form the total comes back unchanged.
  const auto exclOf = [](platform::Currency total) {
    return MainForm ? platform::Currency::FromDouble(MainForm->PExclVAT(total.ToDouble(), 1)) : total;
  };
  if (!Unit("Select a transaction first",
            [&](const QSqlDatabase& db) { was = invoices::SetLineVatInc(db, link, flag, exclOf); }))
    return;
  // When no old flag was handed back, `was` is still empty and the audit row gets an empty old
  // value.
  if (MainForm) MainForm->LogError(product + " " + flag, -1, "Toggle VAT falg", was.value_or(QString()), flag);
  // Reloads the detail so that the new flag is visible before the next question. Answering No
  // there keeps the flag, which is already stored, and skips just the recalculation.
  TableSelect();
  if (!Confirmed("Recalc VAT now?")) return;
  // The sale's VAT worked out again by the browser's own VAT command.
  if (QAction* recalc = findChild<QAction*>("RecalculateVAT1")) recalc->trigger();
}

// ---- the clean-ups ----

namespace {

// A clean-up of the permanent tables: right 46, its question (none for an empty one), one unit, and the
// number of rows it changed in the audit row.
void CleanUp(const QString& question, const QString& failure, const QString& description, const QString& method,
             const std::function<int(const QSqlDatabase& db)>& work) {
  // The order is right, question, write: a user without the right never sees the question, and the
  // audit row is reached only when the unit succeeded. A run that changed nothing is still logged,
  // with 0.
  if (!MainForm || !MainForm->CheckAccess(kRightChangePayment, MainForm->The_UserID, true)) return;
  if (!question.isEmpty() && !Confirmed(question)) return;
  int changed = 0;
  if (!Unit(failure, [&](const QSqlDatabase& db) { changed = work(db); })) return;
  MainForm->LogError(description, -1, method, QString(), QString::number(changed));
}

}  // namespace

void TOpenTForm::CloseOpenTransactions1Click() {
  // The empty question makes CleanUp start straight after the right check. The lambda adds the
  // time that CloseOpenTransactions needs, since CleanUp passes on nothing but the database; the
  // other two clean-ups fit as they are.
  CleanUp({}, "The open transactions could not be closed.", "Close Open Transactions", "CloseOpenTransactions1Click",
          [](const QSqlDatabase& db) { return invoices::CloseOpenTransactions(db, Clock::Now()); });
}

void TOpenTForm::DeleteInvoice1Click() {
  CleanUp("Delete invoice clones?", "The invoice clones could not be deleted.", "Delete invoice clones",
          "DeleteInvoice1Click", invoices::DeleteInvoiceClones);
}

void TOpenTForm::DeleteBalance1Click() {
  CleanUp("Remove Balance Entries?", "The balance entries could not be removed.", "Remove Balance Entries",
          "DeleteBalance1Click", invoices::RemoveBalanceEntries);
}

void TOpenTForm::Reopeninvoice1Click() {
  // Both reopen items, in the list's popup and in the Edit menu, end here: the command changes
  // nothing and sends the user to the screen where a sale is reopened.
  platform::ShowMessage("Please enter the Invoice number to reopen, on the Cashregister - Reopen screen.");
}
