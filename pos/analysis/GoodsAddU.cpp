/*
 * Corrects one stored line of a received invoice in a modal dialog. ShowAddGoodsForm reads the
 * line, LoadLine puts it in the fields and keeps the opened copy, and FormShow then sets which
 * rows are visible. While the user types, Get_qty_cost works out net, VAT and gross from the field
 * texts and keeps the parsed amounts in the _ans members. Save checks the fields, runs that
 * calculation once more, asks for confirmation and hands the old and new values to
 * SaveLineCorrection inside one write unit. An event filter moves the focus on Enter and tells the
 * main form which field the pop-up calculator serves.
 */
#include "pos/analysis/GoodsAddU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/InvoiceLine.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::MsgType;

namespace {

// Needs dmDBConnection to be set; the entry points below test it before they get here.
QSqlDatabase StoreDb() {
  // Also connects again when the link to the server was lost since the last piece of work.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

stock::RTaxRates Rates() {
  stock::RTaxRates r;
  if (MainForm) r = {MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2};
  return r;
}

void Say(const QString& text, MsgType kind = MsgType::Information) {
  platform::MessageDlg(text, kind, platform::mbOK);
}

QLineEdit* Edit(QWidget* parent, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(readOnly);
  return e;
}

// The first item starts as the current one, so the order of `items` sets the default: "no" for
// Sell Per Qty, "yes" for the others.
QComboBox* YesNo(QWidget* parent, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->addItems(items);
  return c;
}

}  // namespace

TAddGoodsForm::TAddGoodsForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("AddGoodsForm");
  setWindowTitle("Edit invoice...");
  SetPosition(poScreenCenter);
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Puts a caption and its field on the next row, the field across two columns. Rows with a button
  // in the third column are laid out by hand and must step `row` themselves. `label` hands back a
  // caption that is hidden or reworded later.
  const auto add = [&](const QString& caption, QWidget* field, QLabel** label = nullptr) {
    auto* l = new QLabel(caption, this);
    if (label) *label = l;
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1, 1, 2);
    ++row;
  };
  InvDate = new QDateEdit(this);
  InvDate->setCalendarPopup(true);
  InvDate->setDisplayFormat("dd/MM/yyyy");
  add("Invoice Date", InvDate);
  GInvEdit = Edit(this);
  add("Invoice No", GInvEdit);
  CreditBox = YesNo(this, {"yes", "no"});
  // Shows the kind of the stored line, which cannot be changed here; LoadLine sets it.
  CreditBox->setEnabled(false);
  add("Credit Note", CreditBox);
  LinkEdit = Edit(this);
  add("Inv Ref No", LinkEdit, &lbLink);
  CompNameBox = new TDBLookupBox(this);
  add("Supplier Name", CompNameBox);
  ProductEdit = Edit(this);
  add("Description", ProductEdit, &lbProduct);
  TypeEdit2 = YesNo(this, {"yes", "no"});
  add("Cash flow", TypeEdit2);
  CatBox = new TDBLookupBox(this);
  CatBox->setContextMenuPolicy(Qt::CustomContextMenu);
  Button4 = new QPushButton("ADD", this);
  lbCat = new QLabel("Category", this);
  grid->addWidget(lbCat, row, 0);
  grid->addWidget(CatBox, row, 1);
  grid->addWidget(Button4, row, 2);
  ++row;
  Quantity_Edit = Edit(this);
  add("Quantity", Quantity_Edit);
  Bonus_Edit = Edit(this);
  add("Bonus", Bonus_Edit, &lbBonus);
  PerkgComboBox = YesNo(this, {"no", "yes"});
  add("Sell Per Qty?", PerkgComboBox);
  CostEdit = Edit(this);
  add("Cost/Unit (excl VAT)", CostEdit);
  NetEdit = Edit(this, true);
  add("NETT Price (excl VAT)", NetEdit);
  VatEdit = Edit(this);
  Button1 = new QPushButton("&VAT", this);
  grid->addWidget(new QLabel("VAT", this), row, 0);
  grid->addWidget(VatEdit, row, 1);
  grid->addWidget(Button1, row, 2);
  ++row;
  GrossEdit = Edit(this, true);
  add("GROSS TOTAL (incl VAT)", GrossEdit);
  auto* buttons = new QHBoxLayout;
  AddButton = new QPushButton("&Edit", this);
  CancelButton = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(AddButton);
  buttons->addWidget(CancelButton);
  grid->addLayout(buttons, row, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  SetCancelButton(CancelButton);
  resize(460, 520);

  if (dmDBConnection) {
    CompNameBox->SetSource(stock::SupplierListSource());
    CatBox->SetSource(stock::ExpenseCategoriesSource());
  }
  CompNameBox->OnClick = [this] { CompNameBoxClick(); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  // Fires for changes made in code too, so LoadLine can set off TypeEdit2Change before the form is
  // shown.
  connect(TypeEdit2, &QComboBox::currentIndexChanged, this, [this] { TypeEdit2Change(); });
  connect(CatBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Clear Category", this, [this] { CatBox->SetKeyValue(-1); });
    menu.exec(CatBox->mapToGlobal(at));
  });
  // textEdited fires for the user's typing alone. The setText calls in LoadLine and Get_qty_cost
  // therefore neither recalculate a stored line on loading nor loop back here.
  for (QLineEdit* e : {Quantity_Edit, Bonus_Edit, CostEdit})
    connect(e, &QLineEdit::textEdited, this, [this] { Get_qty_cost(true); });
  connect(PerkgComboBox, &QComboBox::currentIndexChanged, this, [this] {
    // The index also changes when LoadLine sets the text; the focus test keeps that from
    // recalculating the stored amounts.
    if (PerkgComboBox->hasFocus()) Get_qty_cost(true);
  });
  connect(VatEdit, &QLineEdit::textEdited, this, [this] { VatEditChange(); });
  // eventFilter casts what it watches to QWidget, so install it on widgets only. A new field also
  // needs a place in NextField for Enter to move on from it.
  for (QWidget* w : {static_cast<QWidget*>(InvDate), static_cast<QWidget*>(GInvEdit), static_cast<QWidget*>(CreditBox),
                     static_cast<QWidget*>(LinkEdit), static_cast<QWidget*>(CompNameBox),
                     static_cast<QWidget*>(ProductEdit), static_cast<QWidget*>(TypeEdit2), static_cast<QWidget*>(CatBox),
                     static_cast<QWidget*>(Quantity_Edit), static_cast<QWidget*>(Bonus_Edit),
                     static_cast<QWidget*>(PerkgComboBox), static_cast<QWidget*>(CostEdit),
                     static_cast<QWidget*>(NetEdit), static_cast<QWidget*>(VatEdit)})
    w->installEventFilter(this);

  // The pop-up calculator's answer goes into the cost or the net, and the line follows it.
  TCalculator::RegisterTarget("Goods_Cost", this, [this](const QString& answer) {
    // setText does not raise textEdited, so the recalculation has to be called by hand.
    CostEdit->setText(answer);
    Get_qty_cost(true);
  });
  TCalculator::RegisterTarget("Goods_Total", this, [this](const QString& answer) {
    NetEdit->setText(answer);
    Get_qty_cost(true);
  });
}

// The calculator's callbacks hold `this`, so they must go before the form does. Cal_Focus is
// cleared with them, so that it does not name a target that is no longer registered.
TAddGoodsForm::~TAddGoodsForm() {
  TCalculator::UnregisterTarget("Goods_Cost");
  TCalculator::UnregisterTarget("Goods_Total");
  if (MainForm && (MainForm->Cal_Focus == "Goods_Cost" || MainForm->Cal_Focus == "Goods_Total"))
    MainForm->Cal_Focus.clear();
}

void TAddGoodsForm::LoadLine(const analysis::RStoredGoodsLine& l) {
  // The line as it was when opened; Save passes it on next to the new values.
  Opened = l;
  GoodsID = l.GoodsID;
  PID_Edit = l.ProductID;
  // Includes the bonus, unlike the quantity field: a stored 12 with a bonus of 2 shows as 10 and
  // 2.
  OPENQTY = l.Quantity;
  InvDate->setDate(l.DateReceived.date());
  GInvEdit->setText(l.InvoiceNo);
  CreditBox->setCurrentText(l.IsCredit() ? "yes" : "no");
  LinkEdit->setText(l.LinkToInvNo);
  CompNameBox->SetKeyValue(l.SupplierID);
  TypeEdit2->setCurrentText(l.ExpenseCatID >= 1 ? "yes" : "no");
  CatBox->SetKeyValue(l.ExpenseCatID);
  ProductEdit->setText(l.ProductName);
  // A line tied to a product keeps that product's name and its Sell Per Qty setting; only a line
  // without one has a free description.
  const bool product = l.ProductID > 0;
  ProductEdit->setReadOnly(product);
  lbProduct->setText(product ? "Product name" : "Description");
  PerkgComboBox->setEnabled(!product);
  PerkgComboBox->setCurrentText(l.SelPerKilogram == QLatin1String("yes") ? "yes" : "no");
  Quantity_Edit->setText(stock::FormatFixed(l.Quantity - l.Bonus, 3));
  Bonus_Edit->setText(stock::PlainNumber(l.Bonus));
  // Two decimals, or every decimal the cost has: a cost of 5.555 shown as 5.56 would be saved as 5.56.
  CostEdit->setText(l.CostPrice.Rounded(2) == l.CostPrice ? l.CostPrice.Format(2) : l.CostPrice.ToString());
  NetEdit->setText(l.Total.ToString());
  VatEdit->setText(l.Vat.ToString());
  GrossEdit->setText((l.Total + l.Vat).Format(2));
  // Until another supplier is picked, the VAT the line already carries decides whether VAT
  // applies.
  SupVat = l.Vat > Currency(0);
}

// Expects LoadLine to have run. The two handlers are called directly because CreditBox has no
// signal connected, and TypeEdit2 raises none when the loaded text was already current.
void TAddGoodsForm::FormShow() {
  InvDate->setFocus();
  CreditBoxChange();
  TypeEdit2Change();
  editQty = true;
  // Quantity and bonus as first shown, 10 and 2 giving 12; text that is no number counts as 0.
  // OPENQTY holds the stored figure, this one the figure after formatting for display.
  Qty_Total = platform::Number(Quantity_Edit->text()).value_or(0) + platform::Number(Bonus_Edit->text()).value_or(0);
}

void TAddGoodsForm::FormClose() {
  // Clears just this form's two targets, so that a target named by another form stays.
  if (MainForm && (MainForm->Cal_Focus == "Goods_Cost" || MainForm->Cal_Focus == "Goods_Total"))
    MainForm->Cal_Focus.clear();
}

// A credit note shows the reference row, any other line the bonus row. Hiding a field keeps its
// text, and Get_qty_cost still reads the bonus.
void TAddGoodsForm::CreditBoxChange() {
  const bool credit = CreditBox->currentText() == "yes";
  lbLink->setVisible(credit);
  LinkEdit->setVisible(credit);
  lbBonus->setVisible(!credit);
  Bonus_Edit->setVisible(!credit);
}

void TAddGoodsForm::TypeEdit2Change() {
  const bool cashFlow = TypeEdit2->currentText() == "yes";
  // Save sends whatever key the category box holds, so it is emptied before it is hidden.
  if (!cashFlow) CatBox->SetKeyValue(-1);
  for (QWidget* w : {static_cast<QWidget*>(lbCat), static_cast<QWidget*>(CatBox), static_cast<QWidget*>(Button4)})
    w->setVisible(cashFlow);
}

void TAddGoodsForm::Button4Click() {
  RCatagorieChoice choice;
  choice.MakerString = "ExpCategory";
  if (!ShowCatagorieForm(choice)) return;
  CatBox->SetKeyValue(choice.Key);
  if (CatBox->isVisible()) CatBox->setFocus();
}

void TAddGoodsForm::CompNameBoxClick() {
  try {
    QSqlQuery q = ExecSql(StoreDb(), "select VATREG from SUPPLIER where SUPPLIERID = ?", {CompNameBox->KeyInt()});
    // Any value but "no" counts as registered, NULL included; a supplier not found does not. A
    // failed read leaves SupVat as it was. The amounts on screen stay until the next calculation
    // uses the new value.
    SupVat = q.next() && q.value(0).toString() != QLatin1String("no");
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

void TAddGoodsForm::FocusField(analysis::TLineField f) {
  using analysis::TLineField;
  QLineEdit* e = f == TLineField::Qty     ? Quantity_Edit
                 : f == TLineField::Bonus ? Bonus_Edit
                 : f == TLineField::Cost  ? CostEdit
                 : f == TLineField::Net   ? NetEdit
                 : f == TLineField::Vat   ? VatEdit
                                          : nullptr;
  // A hidden field is passed over, such as the bonus on a credit note.
  if (e && e->isVisible()) e->setFocus();
}

// Takes the texts as they stand and returns false after telling the user what is wrong with them.
// Edits to the line pass true for UpDate_vat and Save passes false; the VAT text goes in either
// way.
bool TAddGoodsForm::Get_qty_cost(bool UpDate_vat) {
  const analysis::RLineCheck c = analysis::Get_qty_cost(
      {Quantity_Edit->text(), Bonus_Edit->text(), CostEdit->text(), VatEdit->text()}, UpDate_vat, SupVat, Rates());
  // These three are taken over even when the check fails. Net, VAT and the displayed totals change
  // only on success, so after a failure they still belong to the last good calculation.
  Q_ans = c.Q_ans;
  B_ans = c.B_ans;
  C_ans = c.C_ans;
  if (!c.Ok) {
    Say(c.Message, c.Kind);
    return false;
  }
  Net_ans = c.Net_ans;
  V_ans = c.V_ans;
  NetEdit->setText(c.NetText);
  GrossEdit->setText(c.GrossText);
  VatEdit->setText(c.VatText);
  return true;
}

// Follows a VAT amount typed by hand: only the gross changes, so a net of 100 with a VAT of 15
// shows 115.00. Net and cost stay as they are.
void TAddGoodsForm::VatEditChange() {
  if (NetEdit->text().trimmed().isEmpty()) return Say("Enter Net price first", MsgType::Warning);
  const std::optional<Currency> net = Currency::Parse(NetEdit->text());
  if (!net) {
    Say("Use real values for Net price", MsgType::Warning);
    NetEdit->setFocus();
    return;
  }
  // No VAT yet means the gross equals the net. V_ans keeps its earlier value here; Save sets it
  // again through Get_qty_cost.
  if (VatEdit->text().trimmed().isEmpty()) {
    GrossEdit->setText(net->Format(2));
    return;
  }
  const std::optional<Currency> vat = Currency::Parse(VatEdit->text());
  if (!vat) {
    Say("Use real values for VAT", MsgType::Warning);
    VatEdit->setFocus();
    return;
  }
  V_ans = *vat;
  GrossEdit->setText((*net + *vat).Format(2));
}

// Puts VAT on the net at the main form's rates, whatever SupVat says. Setting the VAT text does
// not run VatEditChange, so the gross and V_ans are set here as well.
void TAddGoodsForm::Button1Click() {
  const std::optional<Currency> net = Currency::Parse(NetEdit->text());
  if (!net) return Say("Nett price required!");
  const analysis::RVatOnNet v = analysis::AddVat(*net, Rates());
  GrossEdit->setText(v.Gross.Format(2));
  V_ans = v.Vat;
  VatEdit->setText(v.Vat.Format(2));
  VatEdit->setFocus();
}

void TAddGoodsForm::AddButtonClick() {
  // Save uses both without testing them again. The button and Enter in the VAT field both come
  // through here.
  if (!MainForm || !dmDBConnection) return;
  try {
    Save();
  } catch (const platform::Exception& e) {
    // Nothing of the correction was stored; the dialog stays open for another try.
    Say(e.Message(), MsgType::Error);
  }
}

// Checks, confirmation and write follow in that order, and each early return leaves the dialog
// open with what was typed. Failures of the database reach AddButtonClick as exceptions.
void TAddGoodsForm::Save() {
  // Called for its effect alone: the transaction is started, and a lost link restored, before the
  // checks that follow.
  StoreDb();
  if (!MainForm->Is_Date_OK(InvDate->date().startOfDay()))
    return Say("The month has been closed off and purchases can not be edited!");
  MainForm->RefreshAllTables();
  if (GInvEdit->text().trimmed().isEmpty()) {
    Say("Enter invoive number!");
    GInvEdit->setFocus();
    return;
  }
  const bool credit = CreditBox->currentText() != "no";
  if (credit && LinkEdit->text().trimmed().isEmpty()) {
    Say("Enter inv ref no!");
    LinkEdit->setFocus();
    return;
  }
  if (CompNameBox->KeyInt() < 0) {
    Say("Select supplier");
    CompNameBox->setFocus();
    return;
  }
  if (ProductEdit->text().trimmed().isEmpty()) return Say("Enter description!");
  // The _ans members can lag behind the fields, for instance after the VAT was emptied, so they
  // are worked out again from the texts before they are sent.
  if (!Get_qty_cost(false)) return;
  // The line may have been removed since the dialog opened; then there is nothing left to correct.
  if (!analysis::LoadGoodsLine(StoreDb(), GoodsID)) return;
  if (platform::MessageDlg("EDIT \"" + ProductEdit->text() + "\" INVOICE " + GInvEdit->text(), MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;

  analysis::RLineCorrection l;
  l.Opened = Opened;
  l.PID_Edit = PID_Edit;
  l.OPENQTY = OPENQTY;
  l.Qty_Total = Qty_Total;
  l.Description = ProductEdit->text();
  l.InvoiceNo = GInvEdit->text();
  l.LinkToInvNo = LinkEdit->text();
  l.CreditNote = CreditBox->currentText();
  l.SelPerKilogram = PerkgComboBox->currentText();
  l.SupplierID = CompNameBox->KeyInt();
  l.InvDate = InvDate->date().startOfDay();
  // -1 stands for no category, which is also what TypeEdit2Change leaves when cash flow is "no".
  l.ExpenseCatID = CatBox->KeyInt(-1);
  l.UserID = MainForm->The_UserID;
  l.Q_ans = Q_ans;
  l.B_ans = B_ans;
  l.C_ans = C_ans;
  l.Net_ans = Net_ans;
  l.V_ans = V_ans;
  analysis::RCorrectionResult r;
  {
    // The inner block ends the wait cursor before any of the messages below appear.
    platform::WaitCursor hourglass;
    RunWriteUnit([&](const QSqlDatabase& db) { r = analysis::SaveLineCorrection(MainForm->StockServices(), db, l); });
  }
  // A refusal without an exception ends here: nothing is logged and the dialog stays open.
  if (!r.Saved) return;
  // The save may come back with a cost of its own, which then replaces the one typed.
  if (r.Cost) C_ans = *r.Cost;
  MainForm->LogError("Edit Goods Received", -1, "AddGoodsForm.AddButtonClick", "GOODS ID: " + QString::number(GoodsID),
                     l.InvoiceNo.trimmed().toUpper());
  MainForm->RefreshAllTables();
  for (const QString& w : r.Warnings) Say(w, MsgType::Warning);
  MainForm->SaveStockHolding = true;
  // ShowAddGoodsForm returns this flag, so it is set only once the correction is stored.
  Saved = true;
  SetModalResult(platform::mrOk);
  close();
}

// Gives the next field that is visible and enabled, or null after the last. From the invoice
// number, Enter skips the disabled credit box and lands on the reference for a credit note,
// otherwise on the supplier.
QWidget* TAddGoodsForm::NextField(QWidget* from) const {
  const QList<QWidget*> order = {InvDate,     GInvEdit,   CreditBox,     LinkEdit, CompNameBox, ProductEdit, CatBox,
                                 Quantity_Edit, Bonus_Edit, PerkgComboBox, CostEdit, VatEdit};
  // indexOf gives -1 for a widget not in the list, so `i` starts at 0 and the loop does not run.
  // Enter in the cash flow or net field therefore moves nowhere.
  for (qsizetype i = order.indexOf(from) + 1; i > 0 && i < order.size(); ++i) {
    QWidget* w = order[i];
    if (w->isVisible() && w->isEnabled()) return w;
  }
  return nullptr;
}

bool TAddGoodsForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (MainForm && (watched == CostEdit || watched == NetEdit)) {
      // The calculator's answer goes to the field named here, so the name lasts only while that
      // field has the focus. Focus events still go on to the base class.
      if (event->type() == QEvent::FocusOut) MainForm->Cal_Focus.clear();
      else MainForm->Cal_Focus = watched == CostEdit ? QStringLiteral("Goods_Cost") : QStringLiteral("Goods_Total");
    }
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == VatEdit) {
        AddButtonClick();
      } else if (QWidget* next = NextField(static_cast<QWidget*>(watched))) {
        next->setFocus();
      }
      // Enter is used up even when there is no next field, so that it does not also press a button
      // of the dialog.
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

// True only when a correction was stored. Without a connection, after a failed read, for a line
// that does not exist or after a cancel it returns false, so the caller can use the result to
// decide whether to refresh.
bool ShowAddGoodsForm(int pGoodsID) {
  if (!dmDBConnection) return false;
  std::optional<analysis::RStoredGoodsLine> line;
  try {
    line = analysis::LoadGoodsLine(StoreDb(), pGoodsID);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  if (!line) return false;
  TAddGoodsForm form;
  form.LoadLine(*line);
  form.ShowModal();
  return form.Saved;
}
