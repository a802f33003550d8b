// The register's payments panel (the supplier payments of the search period, their invoices, their
// corrections and removal) and the age panel (the chosen supplier's balance in six statement periods).
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/cashup/DebitU.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/SupplierPayments.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Runs a handler on a click (labels and read-only boxes have no click of their own) and swallows a key.
class TClickFilter : public QObject {
public:
  // Either function may be left empty and is then skipped. The parent owns the filter, so passing
  // the watched widget as parent frees both together.
  TClickFilter(QObject* parent, std::function<void()> click, std::function<bool(int)> key = {})
      : QObject(parent), fClick(std::move(click)), fKey(std::move(key)) {}

protected:
  // The click handler runs before the widget gets the event, and the event is still passed on. A
  // key is different: when fKey answers true, the event ends here and the widget never sees it.
  bool eventFilter(QObject* o, QEvent* e) override {
    // A right click opens the pop-up menu instead.
    if (fClick && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      fClick();
    if (fKey && e->type() == QEvent::KeyPress && fKey(static_cast<QKeyEvent*>(e)->key())) return true;
    return QObject::eventFilter(o, e);
  }

private:
  std::function<void()> fClick;
  std::function<bool(int)> fKey;
};

// The reads of this panel take their connection from here, so the main transaction is started
// before the query runs. Writes go through RunWriteUnit instead.
QSqlDatabase MainDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A write that failed: the screen's message, why when the server was lost, and that it may be tried again.
void WriteFailed(const QString& pWhat, const std::exception& e) {
  // The link is only looked at, to choose the message. The log gets the technical text, cut to 150
  // characters, while the user sees the screen's own sentence and, for a lost server, the
  // invitation to try again.
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  if (MainForm) MainForm->LogError((pWhat + ": " + e.what()).left(150), -1, "TGoodsRecievedForm");
  platform::MessageDlg(lost ? pWhat + "\n" + kLostLinkMessage + "\nPlease try again." : pWhat,
                       platform::MsgType::Error, platform::mbOK);
}

// The right, checked with the prompt; a lost server while checking is said as the command's failure.
bool Allowed(int pRight, const QString& pFailure) {
  // The check can throw, and that counts as a refusal: the failure has been shown by then, and the
  // caller only has to return.
  try {
    return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true);
  } catch (const std::exception& e) {
    WriteFailed(pFailure, e);
    return false;
  }
}

}  // namespace

// Returns the menu with this title, or its sub-menu when pSub is given, making whatever is not
// there yet. Calling it again with the same titles gives the same menu, so groups of commands can
// be added in any order.
QMenu* TGoodsRecievedForm::TopMenu(const QString& pTitle, const QString& pSub) {
  // One menu bar for the register, made on first use; each group of commands finds its menus on it by title.
  auto* bar = findChild<QMenuBar*>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly);
  if (!bar) {
    bar = new QMenuBar(this);
    // The object name is what findChild looks for on the next call; without it each call would add
    // another bar.
    bar->setObjectName(QStringLiteral("MainMenu"));
    layout()->setMenuBar(bar);
  }
  // The ampersand that marks a shortcut letter is removed before comparing, so a menu written
  // "&File" is found as "File". Actions without a menu are passed over, even if their text
  // matches.
  const auto named = [](const QList<QAction*>& pActions, const QString& pText) -> QMenu* {
    for (QAction* a : pActions)
      if (a->menu() && a->text().remove(QLatin1Char('&')) == pText) return a->menu();
    return nullptr;
  };
  QMenu* menu = named(bar->actions(), pTitle);
  if (!menu) menu = bar->addMenu(pTitle);
  if (pSub.isEmpty()) return menu;
  QMenu* sub = named(menu->actions(), pSub);
  return sub ? sub : menu->addMenu(pSub);
}

// Runs once the form's layout holds AgePanel and BottomPanel, since both new panels are placed by
// the position of those two. The widgets made here are the ones the rest of the panel code reads
// and fills.
void TGoodsRecievedForm::BuildPaymentsPanel() {
  auto* root = qobject_cast<QVBoxLayout*>(layout());

  // The age panel under the caption line.
  I_Panel = new QWidget(this);
  I_Panel->setObjectName("I_Panel");
  auto* age = new QGridLayout(I_Panel);
  age->setContentsMargins(0, 0, 0, 0);
  // A single menu serves all the age boxes; each box only decides where it pops up.
  auto* bands = new QMenu(this);  // the view pop-up of the bands
  // Each entry holds the address of the form's own pointer, which the loop fills in. The band
  // numbers must agree with the order of the boxes in Set_Totals and with the step of 30 days in
  // AgeBandClick.
  const struct {
    const char* caption;
    const char* name;
    QLineEdit** box;
    int band;  // -1: the total
  } boxes[] = {{"TOTAL", "DebTEdit", &DebTEdit, -1},          {"Current", "CurEdit", &CurEdit, 0},
               {"30-60 Days", "ThEdit", &ThEdit, 1},          {"60-90 Days", "sixEdit", &sixEdit, 2},
               {"90-120 Days", "nEdit", &nEdit, 3},           {"120-150 Days", "onetEdit", &onetEdit, 4},
               {"150 Days & over", "onefEdit", &onefEdit, 5}};
  // An action group is exclusive by default, so ticking one band clears the tick of the one
  // before.
  auto* group = new QActionGroup(bands);
  int col = 0;
  for (const auto& b : boxes) {
    auto* label = new QLabel(b.caption, I_Panel);
    auto* edit = new QLineEdit(I_Panel);
    edit->setObjectName(b.name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(110);
    // Replaces the edit box's built-in copy and paste menu with the bands menu.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [bands, edit](const QPoint& p) {
      bands->popup(edit->mapToGlobal(p));
    });
    *b.box = edit;
    age->addWidget(label, 0, col);
    age->addWidget(edit, 1, col++);
    // The total stands for no single band, so it gets neither a click nor a menu entry, but it
    // still opens the menu on a right click.
    if (b.band < 0) continue;
    // A copy for the handlers, which are called long after the loop and its table are gone.
    const int band = b.band;
    // The caption and the box answer a click alike. Each has its own filter, owned by the widget
    // it watches.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)})
      w->installEventFilter(new TClickFilter(w, [this, band] { AgeBandClick(band); }));
    QAction* a = bands->addAction(band == 5 ? QStringLiteral("150 & Over") : QString::fromLatin1(b.caption));
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, band] { AgeBandClick(band); });
  }
  // One past the index of AgePanel puts the panel directly below it.
  root->insertWidget(root->indexOf(AgePanel) + 1, I_Panel);

  // The payments list above the payment total.
  PaymentsPanel = new QWidget(this);
  PaymentsPanel->setObjectName("PaymentsPanel");
  auto* pay = new QVBoxLayout(PaymentsPanel);
  pay->setContentsMargins(0, 0, 0, 0);
  PayGrid = new TDBGrid(PaymentsPanel);
  PayGrid->setObjectName("PayGrid");
  PayGrid->setMinimumHeight(110);
  PayGrid->setMaximumHeight(180);
  PayGrid->verticalHeader()->setVisible(false);
  // The grid stays bound to PayData for good. Period lists and the payments of one invoice are
  // both loaded into this same data set, so a load only has to be followed by RefreshGrid.
  PayGrid->SetDataSet(&PayData);
  const struct {
    const char *field, *caption;
    int width;
  } cols[] = {{"CompanyName", "CompanyName", 160}, {"T_Date", "Date Payed", 75},  {"PostDate", "For Period", 75},
              {"Description", "Description", 150}, {"Amount", "Amount", 70},      {"Discount", "Discount", 60},
              {"Reference", "Reference", 90},      {"ExpenseCat", "Category", 90}, {"Method", "Method", 70},
              {"Payment", "Payment", 60}};
  for (const auto& c : cols) {
    TColumn column;
    column.FieldName = c.field;
    column.Caption = c.caption;
    column.Width = c.width;
    // The two money columns show two decimals and line up on the right; the others keep the
    // defaults of TColumn.
    if (QLatin1String(c.field) == QLatin1String("Amount") || QLatin1String(c.field) == QLatin1String("Discount")) {
      column.Decimals = 2;
      column.Alignment = TAlignment::taRightJustify;
    }
    PayGrid->Columns << column;
  }
  PayGrid->RefreshGrid();
  // The click is left empty and only the key is watched, so mouse events reach the grid unchanged.
  PayGrid->installEventFilter(new TClickFilter(PayGrid, {}, [this](int key) { return PayGridKeyDown(key); }));
  connect(PayGrid, &QAbstractItemView::doubleClicked, this, [this] { PayGridDblClick(); });
  // With this policy the widget's own actions form the pop-up menu, in the order they are added
  // below.
  PayGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The action belongs to the widget it is added to, while the handler is tied to the form.
  const auto payItem = [this](QWidget* target, const QString& caption, const std::function<void()>& run) {
    auto* a = new QAction(caption, target);
    connect(a, &QAction::triggered, this, run);
    target->addAction(a);
    return a;
  };
  payItem(PayGrid, "Find Invoice", [this] { F_Invoice(); });
  payItem(PayGrid, "Edit receive date", [this] { PostToDate("PayDate"); });
  payItem(PayGrid, "Edit description", [this] { PostToDate("Description"); });
  payItem(PayGrid, "Edit reference", [this] { PostToDate("Reference"); });
  auto* forPeriod = new QMenu("Edit for period date", PayGrid);
  connect(forPeriod->addAction("Change payment allocation date"), &QAction::triggered, this,
          [this] { PostToDate("PostDate"); });
  SplitPayment1 = forPeriod->addAction("Split payment");
  SplitPayment1->setObjectName("SplitPayment1");
  SplitPayment1->setEnabled(false);
  PayGrid->addAction(forPeriod->menuAction());
  payItem(PayGrid, "Change category", [this] { ChangeCategory1Click(); });
  payItem(PayGrid, "Remove payment", [this] { DeletePayment1Click(); });
  payItem(PayGrid, "Done by..", [this] { Doneby2Click(); });
  pay->addWidget(PayGrid);
  // Inserting at the index of BottomPanel pushes that panel down, so the list stands right above
  // the payment total.
  root->insertWidget(root->indexOf(BottomPanel), PaymentsPanel);

  StLabel->setContextMenuPolicy(Qt::ActionsContextMenu);
  payItem(StLabel, "Edit Statement date", [this] { EditStDate(); });
  // The filter reacts to the left button only, which leaves the right button to the pop-up menu
  // set just above.
  StLabel->installEventFilter(new TClickFilter(StLabel, [this] { EditStDate(); }));

  payItem(GoodsGrid, "View Payments made", [this] { F_Payment(); });
  payItem(GoodsGrid, "Done by...", [this] { Doneby1Click(); });

  ToolBar1->addAction("Make payment", this, [this] { MakePayments1Click(); });
  ToolBar1->addAction("Find Payment", this, [this] { FindPaymentClick(); });
  ToolBar1->addAction("For period", this, [this] { ToolButton9Click(); });

  QMenu* file = TopMenu("File");
  connect(file->addAction("Vosk Payments"), &QAction::triggered, this, [this] { VoskPayments1Click(); });
  QMenu* edit = TopMenu("Edit");
  connect(edit->addAction("Statement Date"), &QAction::triggered, this, [this] { EditStDate(); });
  QMenu* view = TopMenu("View");
  connect(view->addAction("Payments..."), &QAction::triggered, this, [this] { Payments1Click(); });
  connect(view->addAction("Invoices for posted date"), &QAction::triggered, this,
          [this] { FindInvForPostDate1Click(); });
  QMenu* options = TopMenu("Options");
  connect(options->addAction("Make payments"), &QAction::triggered, this, [this] { MakePayments1Click(); });
}

// isHidden tells whether the panel itself was switched off. isVisible would also be false while
// the whole form is not on screen. The test for null covers calls made before the panel is built.
bool TGoodsRecievedForm::PaymentsShown() const { return PaymentsPanel && !PaymentsPanel->isHidden(); }
bool TGoodsRecievedForm::AgeShown() const { return I_Panel && !I_Panel->isHidden(); }

// The widgets are shown before the list is read, because LoadPaymentList returns at once while the
// panel is hidden. The new state comes from the panel alone, so the others follow it even if they
// were out of step.
void TGoodsRecievedForm::FindPaymentClick() {
  const bool show = !PaymentsShown();
  for (QWidget* w : {PaymentsPanel, BottomPanel, static_cast<QWidget*>(PayTotalLabel),
                     static_cast<QWidget*>(Pay_Edit), static_cast<QWidget*>(StLabel)})
    w->setVisible(show);
  if (show) FindPayment();
}

void TGoodsRecievedForm::Payments1Click() {
  const bool show = !PaymentsShown();
  PaymentsPanel->setVisible(show);
  BottomPanel->setVisible(show);
  if (show) FindPayment();
}

// Set_Totals is called in both directions: on showing it reads the balance, on hiding it only
// resets St.S_ID to 0.
void TGoodsRecievedForm::ToolButton9Click() {
  I_Panel->setVisible(!AgeShown());
  Set_Totals();
}

// Reads a whole number from the current row by field name, and serves TransActID and UserID as
// well as the payment. The answer is -1 for an unknown field, no current row or a null, so callers
// can test for a negative value.
int TGoodsRecievedForm::CurrentPayID(const char* pField) const {
  const int f = PayData.FieldIndex(QString::fromLatin1(pField));
  const int row = PayData.Bookmark();
  if (f < 0 || row < 0) return -1;
  const QVariant v = PayData.Value(row, f);
  return v.isNull() ? -1 : v.toInt();
}

void TGoodsRecievedForm::Get_P_Total() { Pay_Edit->setText(purchasing::PaymentsTotal(PayData).Format(2)); }

// Without a chosen supplier nothing is read and the list stays as it is; Find_All_Payment is the
// call that needs no supplier.
void TGoodsRecievedForm::FindPayment() {
  if (SupplierBox->currentIndex() < 0) return;
  LoadPaymentList(SupplierBox->currentData().toInt(), 2);
}

// Here -1 stands for no particular supplier, and the 1 marks the list as that of all suppliers.
void TGoodsRecievedForm::Find_All_Payment() { LoadPaymentList(-1, 1); }

void TGoodsRecievedForm::LoadPaymentList(int pSupplierID, int pFindPay) {
  if (!PaymentsShown() || !dmDBConnection) return;
  platform::WaitCursor wait;
  // Taken before the load replaces the rows and put back afterwards, so a refresh after a
  // correction stays near the row the user was on.
  const int recNo = PayData.RecNo();
  try {
    purchasing::LoadPayments(MainDb(), PayData, St.StartDate.date(), St.EndDate.date(), pSupplierID);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier payments could not be read."), e);
    return;
  }
  PayGrid->RefreshGrid();
  PayData.SetRecNo(recNo);
  // Set only after a successful read: 1 for all suppliers, 2 for the chosen one. ReloadPayments
  // repeats the list by this mark.
  St.Find_Pay = pFindPay;
  Get_P_Total();
}

void TGoodsRecievedForm::F_Payment() {
  // FindPaymentClick switches the panel over, so it may be called only while the panel is hidden;
  // otherwise it would close it. The period list it loads is then replaced by the payments of the
  // current invoice.
  if (!PaymentsShown()) FindPaymentClick();
  if (!dmDBConnection) return;
  const QString company = CurrentValue("CompanyName").toString();
  const QString number = CurrentValue("InvoiceNo").toString();
  platform::WaitCursor wait;
  try {
    purchasing::LoadPaymentsOfInvoice(MainDb(), PayData, company, number);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier payments could not be read."), e);
    return;
  }
  // St.Find_Pay is left alone here, so the next reload goes back to a list of the search period
  // and not to this invoice.
  PayGrid->RefreshGrid();
  Get_P_Total();
}

// The reverse of F_Payment: the invoices of the current payment take the place of the list in
// GoodsGrid. Without a payment number nothing is read.
void TGoodsRecievedForm::F_Invoice() {
  const int payment = CurrentPayID("GoodsDebit");
  if (payment < 0 || !dmDBConnection) return;
  platform::WaitCursor wait;
  try {
    purchasing::LoadInvoicesOfPayment(MainDb(), GoodsData, payment);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier invoices could not be read."), e);
    return;
  }
  // The flags change only after the read has succeeded, and before SetInvGrid and update_Totals
  // run. A failed read leaves them as they were.
  St.PostFlag = true;
  St.TotalFlag = false;
  SetInvGrid();
  GoodsGrid->RefreshGrid();
  update_Totals();
}

void TGoodsRecievedForm::FindInvForPostDate1Click() {
  TSelectDateForm dates(this);
  if (dates.ShowModal() != platform::mrOk) return;
  // The chosen days become the search period of the whole form, so the payments read further down,
  // and later reloads, use them too.
  St.StartDate = dates.StartDate;
  St.EndDate = dates.EndDate;
  if (MainForm) MainForm->RefreshAllTables();
  try {
    // Declared inside the block, so the wait cursor ends before a failure message is shown.
    platform::WaitCursor wait;
    purchasing::LoadPostedInvoices(MainDb(), GoodsData, St.StartDate.date(), St.EndDate.date(), St.CNoteS);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier invoices could not be read."), e);
    return;
  }
  St.PostFlag = true;
  St.TotalFlag = false;
  SetInvGrid();
  GoodsGrid->RefreshGrid();
  // Does nothing while the payments panel is hidden, so the invoices can be listed on their own.
  Find_All_Payment();
  update_Totals();
}

// For use after a write: repeats the kind of list last loaded, then brings the supplier's balance
// up to date, as a changed payment can move it.
void TGoodsRecievedForm::ReloadPayments() {
  if (St.Find_Pay == 1) Find_All_Payment();
  else FindPayment();
  Set_Totals();
}

// One path for the four corrections: the flag becomes a kind, the kind decides whether a date or a
// text is asked for, and CorrectPayment gets both. An unknown flag ends it silently, before the
// right is checked.
void TGoodsRecievedForm::PostToDate(const QString& S_Flag) {
  purchasing::TPayCorrection kind;
  if (!purchasing::PayCorrectionFromFlag(S_Flag, kind)) return;
  if (!Allowed(37, QStringLiteral("Select a payment first"))) return;
  if (PayData.IsEmpty()) return;
  const int payment = CurrentPayID("GoodsDebit");
  QVariant value;
  QString question;
  if (kind == purchasing::TPayCorrection::PostDate || kind == purchasing::TPayCorrection::PayDate) {
    QDateTime date;
    if (!MainForm || !MainForm->GetDate(date)) return;
    // Only the day is kept; the time that came with it is dropped.
    value = date.date();
    question = kind == purchasing::TPayCorrection::PostDate ? "Change Post date now?" : "Change Payment date now?";
  } else {
    const bool description = kind == purchasing::TPayCorrection::Description;
    const int f = PayData.FieldIndex(description ? "Description" : "Reference");
    // The box opens with the present text, so a small correction needs no retyping. A missing
    // field or row gives an empty start.
    QString text = f >= 0 && PayData.Bookmark() >= 0 ? PayData.Value(PayData.Bookmark(), f).toString() : QString();
    if (!platform::Dialogs::Instance().InputQuery(description ? "Description..." : "Reference...",
                                                  description ? "Enter new description" : "Enter new Reference",
                                                  text))
      return;
    value = text;
    question = description ? "Change Description now?" : "Change Reference now?";
  }
  if (platform::MessageDlg(question, platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes) return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { purchasing::CorrectPayment(db, payment, kind, value); });
  } catch (const std::exception& e) {
    WriteFailed(QStringLiteral("Select a payment first"), e);
    return;
  }
  // Reached only when the write did not throw, so the list read again shows the saved value.
  ReloadPayments();
  if (MainForm) MainForm->CommitWork();
}

void TGoodsRecievedForm::DeletePayment1Click() {
  if (!Allowed(37, QStringLiteral("Nothing to delete"))) return;
  if (platform::MessageDlg("Delete Payment now?", platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (PayData.IsEmpty()) return;
  const int payment = CurrentPayID("GoodsDebit");
  // A row without a payment number is left alone; -1 must not reach the removal.
  if (payment < 0) return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { purchasing::RemovePayment(db, payment); });
  } catch (const std::exception& e) {
    WriteFailed(QStringLiteral("Nothing to delete"), e);
    return;
  }
  ReloadPayments();
}

void TGoodsRecievedForm::ChangeCategory1Click() {
  if (!Allowed(37, QStringLiteral("Select a payment first"))) return;
  if (PayData.IsEmpty()) return;
  if (platform::MessageDlg("Select the Category and click the Close button", platform::MsgType::Information,
                           platform::mbOKCancel) != platform::mrOk)
    return;
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("ExpCategory");
  ShowCatagorieForm(choice);
  bool ok = false;
  // Closing the list without a choice leaves a key that is no number. The change is then dropped
  // without a message.
  const int category = choice.Key.toInt(&ok);
  if (!ok) return;
  // The category is changed by the number of the transaction, TransActID, while the other
  // corrections go by GoodsDebit. The two are not interchangeable.
  const int transact = CurrentPayID("TransActID");
  bool found = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { found = purchasing::ChangePaymentCategory(db, transact, category); });
  } catch (const std::exception& e) {
    WriteFailed(QStringLiteral("Select a payment first"), e);
    return;
  }
  // The write can succeed without finding the transaction; that is told apart from an exception
  // and gets its own message.
  if (!found) {
    platform::ShowMessage("No changes was made");
    return;
  }
  // The list is chosen by the supplier box here, not by St.Find_Pay as in ReloadPayments, and the
  // balance is not read again.
  if (SupplierBox->currentIndex() >= 0) FindPayment();
  else Find_All_Payment();
}

void TGoodsRecievedForm::MakePayments1Click() {
  // With no supplier chosen the payment screen is opened with 0. Invoices and balance are read
  // again after it closes, whatever was done there.
  const int supplier = SupplierBox->currentIndex() >= 0 ? SupplierBox->currentData().toInt() : 0;
  TDebitForm::Execute(supplier, this);
  SortGoods();
  Set_Totals();
}

// True makes the filter swallow the Delete key, so it never reaches the grid. Removing a payment
// goes through the menu, with its right and its question.
bool TGoodsRecievedForm::PayGridKeyDown(int pKey) { return pKey == Qt::Key_Delete; }

// Turns the band into the days where it begins: band 0 gives 0, band 3 gives 90 and band 5 gives
// 150. The days are counted from the statement date that Set_Totals or EditStDate last stored.
void TGoodsRecievedForm::AgeBandClick(int pBand) { AgeBand(pBand * 30, St.Set_Date.date()); }

// The balance is read only while the age panel is shown and a supplier is chosen. In every other
// case St.S_ID becomes 0 and the boxes keep their last figures.
void TGoodsRecievedForm::Set_Totals() {
  if (SupplierBox->currentIndex() < 0 || !AgeShown() || !MainForm || !dmDBConnection) {
    St.S_ID = 0;
    return;
  }
  const int supplier = SupplierBox->currentData().toInt();
  St.S_ID = supplier;
  MainForm->RefreshAllTables();
  try {
    // The supplier's own statement date has to be known first, because the six periods are counted
    // from it.
    St.Set_Date = QDateTime(MainForm->get_stDate_supplier(supplier), QTime(0, 0));
    StLabel->setText("ST Date: " + QLocale().toString(St.Set_Date.date(), QLocale::ShortFormat));
    platform::WaitCursor wait;
    const cashup::RAgeing a = cashup::SupplierAgeing(MainDb(), supplier, St.Set_Date.date(), MainForm->System_StartDate);
    DebTEdit->setText(a.Total.Format(2));
    // The order must follow the band numbers, from the current period at 0 to the oldest at 5. A
    // swap here would show right amounts under wrong captions without any error.
    QLineEdit* bands[] = {CurEdit, ThEdit, sixEdit, nEdit, onetEdit, onefEdit};
    for (size_t i = 0; i < 6; ++i) bands[i]->setText(a.Bands[i].Format(2));
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier's balance could not be read."), e);
  }
}

void TGoodsRecievedForm::EditStDate() {
  if (SupplierBox->currentIndex() < 0) {
    platform::ShowMessage("Please select a supplier");
    return;
  }
  TSelectDateForm dates(this);
  // The date window is shared with the period searches, so the controls for a range, a month or a
  // year are switched off and one day is left to choose.
  for (QWidget* w : {static_cast<QWidget*>(dates.FromPicker), static_cast<QWidget*>(dates.ToPicker),
                     static_cast<QWidget*>(dates.YearEdit), static_cast<QWidget*>(dates.MonthComboBox),
                     static_cast<QWidget*>(dates.BitBtn2), static_cast<QWidget*>(dates.MonthButton)})
    w->setEnabled(false);
  // One day, starting at the supplier's statement day.
  dates.CurrentDate = false;
  // The window works with a start and an end, so the single day runs from midnight to 23:59:59.
  // Only the start is used afterwards.
  dates.StartDate = QDateTime(St.Set_Date.date(), QTime(0, 0));
  dates.EndDate = QDateTime(St.Set_Date.date(), QTime(23, 59, 59));
  if (dates.ShowModal() != platform::mrOk) return;
  if (!MainForm) return;
  try {
    MainForm->Save_stDate_supplier(SupplierBox->currentData().toInt(), dates.StartDate);
  } catch (const std::exception& e) {
    WriteFailed(QStringLiteral("The statement date was not saved."), e);
    return;
  }
  // Date and label are set here as well, because Set_Totals returns early while the age panel is
  // hidden and the label would then keep the old date.
  St.Set_Date = QDateTime(dates.StartDate.date(), QTime(0, 0));
  StLabel->setText("ST Date: " + QLocale().toString(St.Set_Date.date(), QLocale::ShortFormat));
  Set_Totals();
}

void TGoodsRecievedForm::VoskPayments1Click() {
  if (platform::MessageDlg("Would you like import Supplier Payments from the Vosk?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (MainForm) MainForm->Get_Vosk_Transactions(true, QStringLiteral("sync"));
}

void TGoodsRecievedForm::Doneby1Click() {
  bool ok = false;
  // A missing or unreadable user becomes 0.
  const int user = CurrentValue("UserID").toInt(&ok);
  if (MainForm) MainForm->DoneBy(ok ? user : 0, true);
}

void TGoodsRecievedForm::Doneby2Click() {
  const int user = CurrentPayID("UserID");
  // CurrentPayID answers -1 for a missing user; it is turned into 0 so that DoneBy gets the same
  // value as from the invoice grid.
  if (MainForm) MainForm->DoneBy(user < 0 ? 0 : user, true);
}
