// The back office's "Batch Processing" tab: the bank batch in a grid whose cells are edited in place (a
// date picker over the Date cell, drop-downs for the type, the origin and the account), its totals against
// the chosen bank account's last closing balance, the statement import, and the run that posts it.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/frmImport.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReprintU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace accounting;
using platform::Currency;

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// The order is shared by kBatchCaptions, kChecked, the widths and the cells array in ShowBatch,
// and up to cVAT also by the fields array in the print. A column added or moved here has to be
// added or moved in those lists as well.
enum TBatchGridColumn { cType, cDate, cOrigin, cAccount, cReference, cDescription, cRecieved, cPayment, cVAT, cNotes };
const char* const kBatchCaptions[] = {"Type",        "Date",     "Transaction Origin", "Account", "Reference",
                                      "Description", "Recieved", "Payment",            "VAT",     "Notes"};
// Translates a grid column to the column CheckBatchRow knows. SetBatchCell indexes it with the
// grid's column number, so it has an entry for the hidden Notes column too.
const TBatchColumn kChecked[] = {TBatchColumn::Type,      TBatchColumn::Date,        TBatchColumn::Origin,
                                 TBatchColumn::Account,   TBatchColumn::Reference,   TBatchColumn::Description,
                                 TBatchColumn::Recieved,  TBatchColumn::Payment,     TBatchColumn::VAT,
                                 TBatchColumn::Other};

// Edits a batch cell in place and hands the value to the screen.
class TBatchDelegate : public QStyledItemDelegate {
public:
  // A view takes no ownership of its delegate, so the grid is made the parent and deletes it. The
  // grid must therefore exist before the delegate is built.
  explicit TBatchDelegate(TPeticashTableForm& pForm) : QStyledItemDelegate(pForm.DBGrid4), fForm(pForm) {}
  // The Date cell gets a calendar, three cells get drop-downs and the rest the default editor. The
  // drop-downs carry IDs as item data, and setEditorData and setModelData work with those IDs and
  // not with the shown text.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    switch (index.column()) {
      case cDate: {
        auto* picker = new QDateEdit(parent);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        return picker;
      }
      case cType:
      case cOrigin:
      case cAccount: {
        auto* box = new QComboBox(parent);
        box->setMaxVisibleItems(25);
        if (index.column() == cType)
          for (int t : {kBatchSupplier, kBatchClient, kBatchLedger}) box->addItem(BatchTypeText(t), t);
        else if (index.column() == cOrigin)
          for (const RBatchOrigin& o : fForm.BatchOrigins) box->addItem(o.Text(), o.SubID);
        else
          for (const RLedgerAccount& a : fForm.BatchAccounts) box->addItem(a.GroupedCat, a.ID);
        return box;
      }
      default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Dates and choices are taken from the batch line, since the cell holds formatted text that
    // would have to be parsed back. This needs the grid and BatchRows to agree row by row, which
    // ShowBatch sets up.
    const RBatchRow& row = fForm.BatchRows.at(index.row());
    if (auto* picker = qobject_cast<QDateEdit*>(editor)) {
      // A line with no date opens at today, and committing that editor stores today.
      picker->setDate(row.Date.isNull() ? platform::Clock::Date() : row.Date);
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const QVariant key = index.column() == cType      ? (row.TypeID ? QVariant(*row.TypeID) : QVariant())
                           : index.column() == cOrigin ? QVariant(row.SubID)
                                                       : (row.AccountID ? QVariant(*row.AccountID) : QVariant());
      // An unset type or account gives an invalid key, which matches no entry; findData returns -1
      // and the box opens with nothing chosen.
      box->setCurrentIndex(box->findData(key));
    } else {
      QStyledItemDelegate::setEditorData(editor, index);
    }
  }
  // Tab from the date picker goes on to the row's origin; Enter posts the row being edited.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
      if (key->key() == Qt::Key_Tab && plain && qobject_cast<QDateEdit*>(editor)) {
        const int row = fForm.DBGrid4->currentRow();
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The move waits in the event queue. commitData has already run SetBatchCell, which queued
        // ShowBatch, so the redraw comes first and the current cell is set on the redrawn grid.
        // Since CurrentChanged is an edit trigger, reaching the origin cell opens its drop-down.
        // The row test covers a grid that has become shorter meanwhile.
        QMetaObject::invokeMethod(fForm.DBGrid4, [grid = fForm.DBGrid4, row] {
          if (row < grid->rowCount()) grid->setCurrentCell(row, cOrigin);
        }, Qt::QueuedConnection);
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit commitData(editor);
        // NoHint leaves the current cell where it is, so Enter does not open the next cell's
        // editor.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }
  // Nothing is written to the grid's model: the value goes to SetBatchCell, and the cell text is
  // renewed when ShowBatch runs. A drop-down with nothing chosen hands over an invalid value,
  // which clears the type or the account.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QVariant value;
    if (auto* picker = qobject_cast<QDateEdit*>(editor)) value = picker->date();
    else if (auto* box = qobject_cast<QComboBox*>(editor)) value = box->currentData();
    else if (auto* line = qobject_cast<QLineEdit*>(editor)) value = line->text();
    fForm.SetBatchCell(index.row(), index.column(), value);
  }

private:
  TPeticashTableForm& fForm;
};

// Zero is shown as an empty cell, and SetBatchCell turns an empty cell back into zero.
QString Money(Currency c) { return c.IsZero() ? QString() : c.Format(2); }

// The grid's own Delete deletes nothing: rows go only through the Delete button.
class TSwallowDelete : public QObject {
public:
  using QObject::QObject;
  // The filter sits on the grid. While a cell is being edited the key goes to the editor first, so
  // Delete still removes characters there.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void TPeticashTableForm::BuildBatchTab() {
  auto* page = new QVBoxLayout(TabSheet7);
  page->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Bank Account", TabSheet7));
  dbBankBox2 = new QComboBox(TabSheet7);
  dbBankBox2->setObjectName("dbBankBox2");
  dbBankBox2->setMinimumWidth(170);
  top->addWidget(dbBankBox2);
  top->addSpacing(12);
  const auto total = [&](const char* name, const char* caption, bool editable) {
    top->addWidget(new QLabel(caption, TabSheet7));
    auto* edit = new QLineEdit(TabSheet7);
    edit->setObjectName(name);
    edit->setReadOnly(!editable);
    edit->setMaximumWidth(100);
    edit->setAlignment(Qt::AlignRight);
    top->addWidget(edit);
    return edit;
  };
  edtOpen = total("edtOpen", "Open Balance", true);
  edtReceived = total("edtReceived", "Received", false);
  edtPayment = total("edtPayment", "Payment", false);
  edtClose = total("edtClose", "Closing Balance", false);
  top->addStretch();
  page->addLayout(top);

  auto* bar = new QHBoxLayout;
  AdvGlowButton15 = AddButton(TabSheet7, "AdvGlowButton15", "New", "New", &TPeticashTableForm::AdvGlowButton15Click);
  AdvGlowButton14 = AddButton(TabSheet7, "AdvGlowButton14", "Post", "Save", &TPeticashTableForm::ShowBatch);
  AdvGlowButton13 = AddButton(TabSheet7, "AdvGlowButton13", "Delete", "Delete", &TPeticashTableForm::AdvGlowButton13Click);
  AdvGlowButton12 = AddButton(TabSheet7, "AdvGlowButton12", "Supplier", "Add Supplier - Creditors",
                              &TPeticashTableForm::AdvGlowButton12Click);
  AdvGlowButton16 = AddButton(TabSheet7, "AdvGlowButton16", "Client", "Add Client - Debtors",
                              &TPeticashTableForm::AdvGlowButton16Click);
  AdvGlowButton17 = AddButton(TabSheet7, "AdvGlowButton17", "Process", "Process the batch",
                              &TPeticashTableForm::AdvGlowButton17Click);
  AdvGlowButton19 = AddButton(TabSheet7, "AdvGlowButton19", "Save", "Save", &TPeticashTableForm::AdvGlowButton19Click);
  AdvGlowButton20 = AddButton(TabSheet7, "AdvGlowButton20", "Clear", "Clear", &TPeticashTableForm::AdvGlowButton20Click);
  AdvGlowButton21 = AddButton(TabSheet7, "AdvGlowButton21", "Import", "Import", &TPeticashTableForm::AdvGlowButton21Click);
  AdvGlowButton18 = AddButton(TabSheet7, "AdvGlowButton18", "Print", "Print", &TPeticashTableForm::AdvGlowButton18Click);
  for (QWidget* b : {AdvGlowButton15, AdvGlowButton14, AdvGlowButton13, AdvGlowButton12, AdvGlowButton16,
                     AdvGlowButton17, AdvGlowButton19, AdvGlowButton20, AdvGlowButton21, AdvGlowButton18})
    bar->addWidget(b);
  bar->addStretch();
  page->addLayout(bar);

  DBGrid4 = new QTableWidget(0, int(std::size(kBatchCaptions)), TabSheet7);
  DBGrid4->setObjectName("DBGrid4");
  QStringList captions;
  for (const char* c : kBatchCaptions) captions << c;
  DBGrid4->setHorizontalHeaderLabels(captions);
  DBGrid4->setColumnHidden(cNotes, true);
  DBGrid4->setItemDelegate(new TBatchDelegate(*this));
  DBGrid4->installEventFilter(new TSwallowDelete(DBGrid4));
  // Moving to a cell is enough to open its editor, so code that calls setCurrentCell also starts
  // an edit if the cell is editable.
  DBGrid4->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::AnyKeyPressed);
  const int widths[] = {60, 100, 200, 220, 110, 220, 90, 90, 80};
  for (int c = 0; c < int(std::size(widths)); ++c) DBGrid4->setColumnWidth(c, widths[c]);
  page->addWidget(DBGrid4, 1);

  connect(dbBankBox2, &QComboBox::activated, this, [this] { Run([this] { dbBankBox2Click(); }); });
  connect(edtOpen, &QLineEdit::editingFinished, this, [this] { GetTotals(); });
  BatchFile = BatchFilePath();
}

void TPeticashTableForm::CreateBatchTable() {
  // Reads the three lists the tab chooses from: ledger accounts, origins and bank accounts. The
  // first two also turn the IDs in the lines into text, so they have to be loaded before ShowBatch
  // can fill those cells.
  BatchAccounts = LedgerAccounts(StoreDb());
  LoadBatchOrigins();
  dbBankBox2->clear();
  for (const RBankAccount& a : BankAccNames(StoreDb())) dbBankBox2->addItem(a.Name, a.ID);
  // The account with ID 2 is preselected; when there is none, findData gives -1 and no account is
  // chosen.
  dbBankBox2->setCurrentIndex(dbBankBox2->findData(2));
}

void TPeticashTableForm::LoadBatchOrigins() { BatchOrigins = accounting::LoadBatchOrigins(StoreDb()); }

void TPeticashTableForm::LoadSavedBatch() {
  fBatchEdit = false;
  BatchRows = LoadBatch(BatchFile);
  Run([this] {
    CreateBatchTable();
    // Choosing the account from code does not raise activated, so the opening balance is fetched
    // by a direct call.
    if (dbBankBox2->currentIndex() >= 0) dbBankBox2Click();
  });
  ShowBatch();
}

void TPeticashTableForm::ShowBatch() {
  // The grid is redrawn from BatchRows with fresh items, and its signals are blocked meanwhile so
  // that the refill is not reported as a series of cell changes. The totals follow at the end.
  const QSignalBlocker block(DBGrid4);
  DBGrid4->setRowCount(int(BatchRows.size()));
  for (int r = 0; r < BatchRows.size(); ++r) {
    const RBatchRow& row = BatchRows[r];
    QString account;
    // An account ID that is not in the list leaves the cell empty; the ID itself stays in the
    // line.
    for (const RLedgerAccount& a : BatchAccounts)
      if (row.AccountID == a.ID) account = a.GroupedCat;
    const QString cells[] = {row.TypeID ? BatchTypeText(*row.TypeID) : QString(),
                             row.Date.isNull() ? QString() : QLocale().toString(row.Date, QLocale::ShortFormat),
                             OriginText(BatchOrigins, row.SubID),
                             account,
                             row.Reference,
                             row.Description,
                             Money(row.Recieved),
                             Money(row.Payment),
                             Money(row.VAT),
                             row.Notes};
    for (int c = 0; c < int(std::size(cells)); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c >= cRecieved && c <= cVAT) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // A posted line is in the books: it is shown, not edited.
      if (row.PaymentPosted.isValid()) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      DBGrid4->setItem(r, c, item);
    }
  }
  GetTotals();
}

void TPeticashTableForm::GetTotals() {
  // While the import dialog is open fImport is set and the totals are left alone.
  if (fImport) return;
  if (edtOpen->text().trimmed().isEmpty()) edtOpen->setText("0");
  const RBatchTotals t = BatchTotals(BatchRows);
  edtReceived->setText(t.Received.Format(2));
  edtPayment->setText(t.Payment.Format(2));
  bool ok = false;
  // The text is read in the user's locale. With 1000 open, 250 received and 75.50 paid, the
  // closing balance becomes 1000 + 250 - 75.50 = 1174.50.
  const double open = QLocale().toDouble(edtOpen->text().trimmed(), &ok);
  // An opening balance that is not a number leaves the closing balance as it was.
  if (ok) edtClose->setText((Currency::FromDouble(open) + t.Received - t.Payment).Format(2));
}

bool TPeticashTableForm::SaveBatch() {
  try {
    accounting::SaveBatch(BatchFile, BatchRows);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  if (BatchRows.isEmpty()) GetTotals();
  fBatchEdit = false;
  return true;
}

void TPeticashTableForm::SetBatchCell(int pRow, int pColumn, const QVariant& pValue) {
  // A posted line is refused here as well as by the item flags, so no path through this method
  // alters it. A row outside the batch is ignored.
  if (pRow < 0 || pRow >= BatchRows.size() || BatchRows[pRow].PaymentPosted.isValid()) return;
  RBatchRow& row = BatchRows[pRow];
  const RBatchOrigin* picked = nullptr;
  // Empty text sets zero, and text that is no number leaves the old amount. The group separator is
  // removed before the decimal point is replaced: "1.234,50" in a German locale gives "1234,50"
  // and then "1234.50", whereas the other order would remove the new point too.
  const auto money = [&](Currency& field) {
    const QString text = pValue.toString().trimmed();
    if (text.isEmpty()) field = Currency();
    else if (const auto v = Currency::Parse(QString(text).remove(QLocale().groupSeparator()).replace(QLocale().decimalPoint(), "."))) field = *v;
  };
  switch (pColumn) {
    case cType: row.TypeID = pValue.isValid() ? std::optional<int>(pValue.toInt()) : std::nullopt; break;
    case cDate: row.Date = pValue.toDate(); break;
    case cOrigin:
      for (const RBatchOrigin& o : BatchOrigins)
        if (o.SubID == pValue.toString()) picked = &o;
      break;
    case cAccount: row.AccountID = pValue.isValid() ? std::optional<int>(pValue.toInt()) : std::nullopt; break;
    case cReference: row.Reference = pValue.toString().left(80); break;
    case cDescription: row.Description = pValue.toString().left(100); break;
    case cRecieved: money(row.Recieved); break;
    case cPayment: money(row.Payment); break;
    case cVAT: money(row.VAT); break;
    default: break;
  }
  QString refused;
  Run([&] {
    // The value is stored before the check, so the check sees the line with its new content.
    // picked is null unless an origin from the list was chosen. A refusal is shown to the user,
    // and the batch is then saved and redrawn whether or not there was one.
    refused = CheckBatchRow(row, kChecked[pColumn], picked, platform::Clock::Date(),
                            [](int account, Currency amount) { return ExpenseCatVAT(StoreDb(), account, amount); });
  });
  if (!refused.isEmpty()) platform::ShowMessage(refused);
  fBatchEdit = true;
  SaveBatch();
  // This runs inside the delegate's commit, while the editor still belongs to the grid. The redraw
  // replaces the items, so it is put off until control is back in the event loop.
  QMetaObject::invokeMethod(this, [this] { ShowBatch(); }, Qt::QueuedConnection);
}

void TPeticashTableForm::dbBankBox2Click() {
  if (dbBankBox2->currentIndex() < 0) return;
  // The query takes the account's row with the highest BANKRECON value; an account with no such
  // row opens at 0.00. The result replaces an opening balance typed earlier.
  QSqlQuery q = ExecSql(StoreDb(),
                        "select first 1 CLOSINGBALANCE from BANKRECON where ACCID = ? and TYPE = 'bank' "
                        "order by BANKRECON desc",
                        {dbBankBox2->currentData()});
  edtOpen->setText((q.next() ? Currency::FromVariant(q.value(0)) : Currency()).Format(2));
  GetTotals();
}

void TPeticashTableForm::AdvGlowButton15Click() {
  BatchRows.append(RBatchRow());
  KeyBatchLines(BatchRows);
  fBatchEdit = true;
  ShowBatch();
  // The new row exists in the grid once ShowBatch has run, and moving to its Type cell opens the
  // drop-down there.
  DBGrid4->setCurrentCell(int(BatchRows.size()) - 1, 0);
}

void TPeticashTableForm::AdvGlowButton13Click() {
  const int row = DBGrid4->currentRow();
  // currentRow is -1 when no cell is current. The removal is marked in fBatchEdit but not written
  // to the file here; a later SaveBatch does that, and the same goes for Clear.
  if (row < 0 || row >= BatchRows.size()) return;
  BatchRows.removeAt(row);
  fBatchEdit = true;
  ShowBatch();
}

void TPeticashTableForm::AdvGlowButton20Click() {
  if (platform::MessageDlg("Do you want to clear your batch list?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  BatchRows.clear();
  fBatchEdit = true;
  ShowBatch();
}

void TPeticashTableForm::AdvGlowButton21Click() {
  TfrmImportData import(BatchRows, this);
  if (MainForm) import.The_UserID = MainForm->The_UserID;
  // The flag holds GetTotals back for as long as the dialog is open. It has to be cleared before
  // ShowBatch, or the totals would stay at their old values.
  fImport = true;
  import.ShowModal();
  fImport = false;
  fBatchEdit = true;
  SaveBatch();
  ShowBatch();
}

namespace {
// After the suppliers or clients were edited: the lines whose origin was removed there are named.
void TellMissingOrigins(const TPeticashTableForm& f) {
  const QString missing = MissingOriginsMessage(f.BatchRows, f.BatchOrigins);
  if (!missing.isEmpty()) platform::ShowMessage(missing);
}
}  // namespace

void TPeticashTableForm::AdvGlowButton12Click() {
  RCatagorieChoice choice{QStringLiteral("ExpSupp"), {}, {}, {}};
  ShowCatagorieForm(choice);
  // The edited suppliers are read in before the missing ones are named and the grid is redrawn,
  // since both steps look origins up in BatchOrigins. The client button keeps the same order.
  Run([this] { LoadBatchOrigins(); });
  TellMissingOrigins(*this);
  ShowBatch();
}

void TPeticashTableForm::AdvGlowButton16Click() {
  if (MainForm) MainForm->Addclient1Click();
  Run([this] { LoadBatchOrigins(); });
  TellMissingOrigins(*this);
  ShowBatch();
}

void TPeticashTableForm::AdvGlowButton17Click() {
  // Nothing is posted until the account, the lines, the user's right and the user's answer have
  // passed. Then the batch is saved, posted with the marks written to the file as they come, saved
  // again and printed, and the Cash and Bank tabs are read anew.
  if (dbBankBox2->currentIndex() < 0) {
    platform::ShowMessage("Please select a bank account");
    return;
  }
  if (BatchRows.isEmpty()) return;
  int bad = -1;
  const QString error = CheckBatch(BatchRows, bad);
  if (!error.isEmpty()) {
    DBGrid4->setCurrentCell(bad, 0);
    platform::ShowMessage(error);
    return;
  }
  qsizetype unposted = 0;
  // Of five lines with two posted earlier, three are counted, and the question below names three.
  for (const RBatchRow& r : BatchRows) unposted += r.PaymentPosted.isValid() ? 0 : 1;
  if (unposted == 0) {
    platform::ShowMessage("Every line of this batch is posted already");
    return;
  }
  // Without a main form the run ends here, which is why The_UserID can be read further down
  // without another test.
  if (!MainForm || !MainForm->CheckAccess(kBatchPostRight, MainForm->The_UserID, true)) return;
  if (platform::MessageDlg("Would you like to process " + dbBankBox2->currentText() + " batch of " +
                               QString::number(unposted) + " entrie(s)?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  {
    platform::WaitCursor wait;
    // The batch as it stands is on file first, with every line's key, so that a crash loses at most a mark
    // and the books' record of the key keeps the line from going in twice.
    KeyBatchLines(BatchRows);
    SaveBatch();
    PostBatch(BatchRows, {dbBankBox2->currentData().toInt(), MainForm->The_UserID},
              [](const QString& m) { platform::ShowMessage(m); },
              [this](const QList<RBatchRow>& rows, int i) {
                try {
                  // The index serves as the line's place in the file too, which holds because the
                  // whole batch was saved just before. An error in writing the mark is shown and
                  // goes no further, so it does not break off the posting of the remaining lines.
                  MarkBatchLinePosted(BatchFile, i, rows[i].PaymentPosted);
                } catch (const platform::Exception& e) {
                  platform::ShowMessage(e.Message());
                }
              });
  }
  SaveBatch();
  // The print reads its texts from the grid, so the grid is redrawn before AdvGlowButton18Click.
  ShowBatch();
  platform::ShowMessage("Your batch run is complete");
  AdvGlowButton18Click();
  RefreshCashView();
  // This follows the account chosen on the Bank tab, not the one just posted to, and does nothing
  // when none is chosen there.
  RefreshBankView();
}

void TPeticashTableForm::AdvGlowButton18Click() {
  if (dbBankBox2->currentIndex() < 0) {
    platform::ShowMessage("Please select a bank account");
    return;
  }
  if (BatchRows.isEmpty()) {
    platform::ShowMessage("There is no info to print");
    return;
  }
  platform::Report report;
  report.name = QStringLiteral("frxBatchProcessing");
  report.jobTitle = QStringLiteral("Batch Processing");
  // The preview's Print goes to the invoice printer when one is set, else the system's own.
  const bool printers = !reprint::InstalledPrinterNames().isEmpty();
  if (printers) report.printerName = reprint::RolePrinter(QStringLiteral("inv_p")).value_or(QString());
  platform::ReportBand& title = report.AddBand("Title", platform::ReportBandType::ReportTitle, 30);
  platform::ReportObject& caption = title.AddMemo("TitleMemo", 0, 0, 190, 8, report.jobTitle);
  caption.font.bold = true;
  caption.font.pointSize = 14;
  title.AddMemo("AccountMemo", 0, 9, 190, 5, "Account Name: " + dbBankBox2->currentText());
  title.AddMemo("PrintDateMemo", 0, 15, 190, 5,
                "Print Date: " + QLocale::c().toString(platform::Clock::Now(), "hh:mm ap, dd MMMM yyyy"));
  title.AddMemo("DoneByMemo", 0, 21, 190, 5, "Done by: " + (MainForm ? MainForm->DoneBy(MainForm->The_UserID, false) : QString()));
  // header is used again after the Detail band is added, so AddBand must leave earlier bands where
  // they are in memory.
  platform::ReportBand& header = report.AddBand("ColumnHeader", platform::ReportBandType::Header, 7);
  platform::ReportBand& detail = report.AddBand("Detail", platform::ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("Rows");
  detail.header = header.name;
  const struct {
    const char *caption, *field;
    double width;
  } columns[] = {{"Transaction Origin", "ORIGIN", 34}, {"Type", "TYPE", 10},  {"Account", "ACCOUNT", 32},
                 {"Reference", "REFERENCE", 20},      {"Description", "DESCRIPTION", 34}, {"Date", "DATE", 18},
                 {"Receive", "RECEIVE", 14},          {"Payment", "PAYMENT", 14}, {"VAT", "VAT", 14}};
  // The widths add up to 190, the width of the title lines. Each column starts where the one
  // before it ends: Type at 34, Account at 34 + 10 = 44.
  double left = 0;
  for (const auto& c : columns) {
    header.AddMemo(QString("Caption_") + c.field, left, 0, c.width, 6, c.caption).font.bold = true;
    detail.AddMemo(c.field, left, 0, c.width, 5, QString("[") + c.field + "]").font.pointSize = 8;
    left += c.width;
  }
  platform::ReportBand& summary = report.AddBand("Summary", platform::ReportBandType::Summary, 16);
  summary.AddMemo("ProcessedMemo", 0, 8, 190, 5,
                  "Processed____________________________ On ______________________   Payment: " + edtPayment->text() +
                      "   Received: " + edtReceived->text());
  std::vector<QVariantMap> rows;
  for (int r = 0; r < BatchRows.size(); ++r) {
    QVariantMap m;
    // These names follow the grid's column order, not the report's, because their index is used to
    // read the cell. They have to match the field names in columns above.
    const char* const fields[] = {"TYPE", "DATE", "ORIGIN", "ACCOUNT", "REFERENCE", "DESCRIPTION", "RECEIVE", "PAYMENT", "VAT"};
    for (int c = 0; c < int(std::size(fields)); ++c) m[fields[c]] = DBGrid4->item(r, c) ? DBGrid4->item(r, c)->text() : QString();
    rows.push_back(m);
  }
  for (const auto& [name, value] : {std::pair{"bankAccountName", dbBankBox2->currentText()}, std::pair{"status", QString("pending")},
                                    std::pair{"receiveTotal", edtReceived->text()}, std::pair{"paymentTotal", edtPayment->text()}})
    report.SetVariable(name, value);
  // Prepare reads the rows through this local object. Being declared later, it is destroyed before
  // report, so the link to it is removed once the pages are prepared.
  platform::ReportListDataSource source(std::move(rows));
  report.SetDataSource("Rows", &source);
  const platform::PreparedReport prepared = report.Prepare();
  report.SetDataSource("Rows", nullptr);
  // Without any printer the preview could not print: the batch is offered as a file instead.
  if (!printers)
    reprint::OfferPdf(prepared, QStringLiteral("batch"),
                      "BatchProcessing_" + platform::Clock::Now().toString("yyyyMMdd_HHmmss") + ".pdf");
  else prepared.ShowPreview();
}
