// The run page: a run written from the formula ("Produce"), loaded by its number, its lines with their
// actual quantities, its costs and totals, the parts saved on their own, its purchase orders and producing
// it ("Manufacture"). The run itself is written and produced by the main form's production services.
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/stockservices/Manufacturing.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

using platform::Currency;
namespace mf = manufacturing;

namespace {

bool Ask(const QString& text) {
  return platform::MessageDlg(text, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

// What a field holds as a number, 0 when it holds none.
double NumberIn(const QLineEdit* e) { return platform::Number(e->text()).value_or(0); }
// Trims the text and falls back to zero, so an empty or unreadable total counts as no amount.
Currency MoneyIn(const QLineEdit* e) { return Currency::Parse(e->text().trimmed()).value_or(Currency()); }

// A quantity that is not a number, as the platform tells it.
void NotANumber(const QString& text) {
  platform::MessageDlg("'" + text + "' is not a valid floating point value", platform::MsgType::Error,
                       platform::mbOK);
}

// A data set of the main connection over one of the production statements, for the production services.
std::unique_ptr<TFDQuery> Statement(const char* pSql, const char* pParam, const QVariant& pValue) {
  auto q = std::make_unique<TFDQuery>(&dmDBConnection->QueltoDBConnection);
  q->Transaction = &dmDBConnection->MainTransaction;
  q->SQL = QString::fromLatin1(pSql);
  q->SetParam(QString::fromLatin1(pParam), pValue);
  q->Open();
  return q;
}

}  // namespace

void TfrmManufacture::ConnectRunPage() {
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { AdvGlowButton7Click(); });
  connect(btnGoToFormula, &QPushButton::clicked, this, [this] { GoToFormulaClick(); });
  connect(btnDeleteRunLine, &QPushButton::clicked, this, [this] { DeleteRunLineClick(); });
  connect(btnSaveDescription, &QPushButton::clicked, this, [this] { SaveDescriptionClick(); });
  connect(btnSaveProduct, &QPushButton::clicked, this, [this] { SaveProductClick(); });
  connect(btnSaveQuantity, &QPushButton::clicked, this, [this] { SaveQuantityClick(); });
  connect(btnManufacture, &QPushButton::clicked, this, [this] { ManufactureClick(); });
  connect(btnAddPO, &QPushButton::clicked, this, [this] { AddPOClick(); });
  connect(btnOpenPO, &QPushButton::clicked, this, [this] { OpenPOClick(); });
  connect(gridPOLinks, &QAbstractItemView::doubleClicked, this, [this] { OpenPOClick(); });
  connect(btnRemovePO, &QPushButton::clicked, this, [this] { RemovePOClick(); });
  // textEdited fires for typing but not for setText, so code that fills in the run number has to
  // call LoadRun itself. The quantity field works the same way.
  connect(edtManNumber, &QLineEdit::textEdited, this, [this] { ManNumberEdited(); });
  connect(tmManNumber, &QTimer::timeout, this, [this] { LoadRun(edtManNumber->text()); });
  connect(edtQuantity, &QLineEdit::textEdited, this, [this] { QuantityEdited(); });
  // toggled also fires when code changes the box, so setChecked can run YieldClick, and with it
  // the totals, in the middle of another method. LoadRun and ProduceClick set the quantity first
  // for that reason.
  connect(cbYield, &QCheckBox::toggled, this, [this] { YieldClick(); });
  DBLookupComboBox1->OnClick = [this] { DBLookupComboBox1Click(DBLookupComboBox1->KeyInt(-1)); };
}

std::optional<QColor> TfrmManufacture::RunCellColour(int pRow, const QString& pField) const {
  if (!MainForm) return std::nullopt;
  const QVariant type = qRunLines.Value(pRow, qRunLines.FieldIndex("MBOM_TYPE"));
  // Tested before the column, so a variable-cost line has one colour across the row, its actual
  // quantity included. On other lines only the actual quantity is coloured.
  if (type.toString() == QLatin1String(mf::kVariableCost)) return MainForm->The_CL_Quelto;
  if (pField.compare(QLatin1String("MBOM_ACTUAL"), Qt::CaseInsensitive) == 0) return MainForm->The_CL_Totals;
  return std::nullopt;
}

// ---- the run number ----

void TfrmManufacture::AdvGlowButton7Click() {
  QString number;
  // When the read fails the number and the texts on the page stay as they are.
  if (!Read([&](const QSqlDatabase& db) { number = stock::NextManReference(db); })) return;
  edtManNumber->setText(number);
  edtManDescription->clear();
  memoNotes->clear();
}

// Loads at once and again when the timer fires. Each keystroke restarts the timer, so the later
// load happens after a pause in typing and picks up the number as it then stands.
void TfrmManufacture::ManNumberEdited() {
  LoadRun(edtManNumber->text());
  tmManNumber->start();
}

// ---- a run written from the formula ----

void TfrmManufacture::ProduceClick() {
  const int formula = FormulaID();
  if (formula < 0) {
    platform::ShowMessage("Please select a formula to manufacture");
    return;
  }
  if (qFormulaLines.IsEmpty()) {
    platform::ShowMessage("There are no items listed to manufacture. Please add items to your formula");
    return;
  }
  const QString formulaName = comboFormulaName->Text();
  // An empty number means a new run, so the user confirms and the next number is fetched. With a
  // number present this question is skipped, and the prompt below offers that number for change.
  if (edtManNumber->text().isEmpty()) {
    if (!Ask("Would you like to Manufacture this formula: " + formulaName)) return;
    AdvGlowButton7Click();
  }
  QString number = edtManNumber->text();
  if (!platform::Dialogs::Instance().InputQuery("Apply fromula to", "Enter Manufacture Number", number)) return;
  // A run is found by its whole number: a longer one would be cut short and could rewrite another run.
  if (number.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a manufacture number");
    return;
  }
  if (number.size() > 15) {
    platform::ShowMessage("A manufacture number can be at most 15 characters long");
    return;
  }
  int lines = 0;
  if (!Read([&](const QSqlDatabase& db) { lines = mf::RunLineCount(db, number); })) return;
  // Writing to a number that has lines already alters an existing run, hence the second question.
  if (lines > 0 && !Ask("There are already items linked to Manufacture number: " + number + "\n" +
                        "Would you like to add\\update Manufacturing?"))
    return;

  // The run is written for a quantity of 1 at the formula's cost. The quantity the user will work
  // with is set further down, after the write.
  fProduceCost = MoneyIn(edtFormulaCost);
  fProduceQuantiy = 1;
  // Totals that do not read as numbers are shown as 0, so the page agrees with what NumberIn hands
  // to the service.
  for (QLineEdit* e : {edtTotGP, edtTotRetail, edtTotMarkup})
    if (!platform::Number(e->text())) e->setText("0");
  const int made = DBLookupComboBox2->KeyInt(-1);
  QString message;
  // Without a main form the write is skipped and the method ends. The lambda leaves its connection
  // unused because the service reads the formula's lines through the query made by Statement. An
  // empty message means success; any other text is shown and the run is not loaded.
  if (!MainForm || !Write([&](const QSqlDatabase&) {
        const std::unique_ptr<TFDQuery> from = Statement(stock::kFormulaLinesSql, "FID", formula);
        message = MainForm->UpdateManufactureTables(from.get(), number, made, formula, formulaName,
                                                    memoNotes->toPlainText(), edtManDescription->text(),
                                                    cbYield->isChecked(), fProduceCost.ToDouble(), fProduceQuantiy,
                                                    NumberIn(edtTotGP), NumberIn(edtTotMarkup), NumberIn(edtTotRetail));
      }))
    return;
  DBLookupComboBox1->SetKeyValue(made);
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else {
    // A run found whatever the letter case keeps its number: the lines and links read it exactly.
    Read([&](const QSqlDatabase& db) { number = mf::StoredRunNumber(db, number); });
    edtManNumber->setText(number);
    LoadRun(number);
  }
  // Runs after a refusal by the service as well, so the history and the page change do not depend
  // on the message.
  HistoryAfterChange();
  NavigatePages("forward");

  // A product made by the unit starts as a plain run of one; any other yields the formula's quantity.
  std::optional<mf::RMadeProduct> product;
  Read([&](const QSqlDatabase& db) { product = mf::ReadMadeProduct(db, made); });
  // The unit has to be exactly "unit" in lower case; any other spelling, or a product that was not
  // found, takes the yield branch. For a formula quantity of 24 that branch shows 24 with the
  // yield box ticked. This replaces the quantity LoadRun has just shown, on the page alone,
  // without another write.
  if (product && product->Unit == QLatin1String("unit")) {
    fProduceQuantiy = 1;
    edtFormulaQty->setText("1");
    edtQuantity->setText("1");
    cbYield->setChecked(false);
  } else {
    const QString qty = edtFormulaQty->text().isEmpty() ? QStringLiteral("0") : edtFormulaQty->text();
    fProduceQuantiy = NumberIn(edtFormulaQty);
    edtQuantity->setText(qty);
    cbYield->setChecked(true);
  }
  // The labels and totals follow the quantity, whether or not the yield box changed.
  YieldClick();
}

// ---- loading a run ----

void TfrmManufacture::LoadRun(const QString& pManNumber) {
  // The number is cut to the 15 characters a run number can have: of 17 typed characters the last
  // two are ignored. PostActualQty and ManufactureClick cut it the same way, so they read the same
  // lines.
  const QString number = pManNumber.left(15);
  QString formulaName;
  if (!Read([&](const QSqlDatabase& db) {
        mf::LoadRunLines(db, number, qRunLines);
        mf::LoadPOLinks(db, number, qPOLinks);
        if (!qRunLines.IsEmpty()) formulaName = mf::FormulaName(db, qRunLines.FieldValue("MAN_FOR_ID").toInt());
      }))
    return;
  if (!qRunLines.IsEmpty()) {
    // The run's own values are repeated on its lines, so the first record is enough for the
    // description, notes, cost, quantity and product.
    qRunLines.First();
    edtFormulaUsed->setText(formulaName);
    edtManDescription->setText(qRunLines.FieldText("MAN_DESCRIPTION"));
    memoNotes->setPlainText(QString::fromUtf8(qRunLines.FieldValue("MAN_NOTES").toByteArray()));
    fProduceCost = Currency::FromVariant(qRunLines.FieldValue("MAN_VALUE"));
    fProduceQuantiy = Currency::FromVariant(qRunLines.FieldValue("MAN_QTY")).ToDouble();
    // The run's own quantity, not the last one typed, is what the figures below are worked out from.
    edtQuantity->setText(mf::PlainNumber(fProduceQuantiy));
    // May fire YieldClick at once, which works out the totals from the quantity field. That is why
    // the field was filled just before.
    cbYield->setChecked(qRunLines.FieldValue("MAN_YIELD").toBool());
    const QVariant made = qRunLines.FieldValue("MAN_PRODUCTID");
    const int pid = made.isNull() ? -1 : made.toInt();
    DBLookupComboBox1->SetKeyValue(pid);
    // Called directly to read the product's stock and prices. A run without a product passes -1,
    // which empties those fields.
    DBLookupComboBox1Click(pid);
  } else {
    edtFormulaUsed->clear();
    edtManDescription->clear();
    memoNotes->clear();
    DBLookupComboBox1->Clear();
    f_PID = -1;
    cbYield->setChecked(false);
  }
  SumRunLines();
}

// Adds up the cost of the loaded lines into fUnitCost, the base for every total on the page: lines
// of 12.50 and 3.25 give 15.75. It has to run after each reload of qRunLines. A missing cost
// column, like an empty run, gives zero.
void TfrmManufacture::SumRunLines() {
  Currency sum;
  const int cost = qRunLines.FieldIndex("MANBOMCOST");
  for (int row = 0; cost >= 0 && row < qRunLines.RecordCount(); ++row)
    sum += Currency::FromVariant(qRunLines.Value(row, cost));
  fUnitCost = sum;
  // Puts the last valid quantity back into the field, so text that could not be read does not stop
  // the recalculation that follows.
  edtQuantity->setText(mf::PlainNumber(fProduceQuantiy));
  edtProduceCost->setText(fProduceCost.Format(4));
  CalcProductionTotals();
}

// Reads the chosen product into fProduct, which the totals and the production use for its retail
// price. A negative id skips the read and clears the product, while a failed read keeps the
// previous one.
void TfrmManufacture::DBLookupComboBox1Click(int pProductID) {
  std::optional<mf::RMadeProduct> product;
  if (pProductID >= 0 && !Read([&](const QSqlDatabase& db) { product = mf::ReadMadeProduct(db, pProductID); }))
    return;
  fProduct = product;
  if (product) {
    edtInStock->setText(mf::PlainNumber(product->Quantity));
    edtCurrentCost->setText(product->Cost.ToString());
    edtCurrentRetail->setText(product->Retail.ToString());
    f_PID = pProductID;
    const bool vatInc = product->VatInc.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    // An exclusive price is passed along only for products marked as including VAT; otherwise the
    // margin is worked out from the retail price as it stands.
    edtGP->setText(mf::ProductGP(product->Retail, product->Cost,
                                 vatInc && MainForm ? std::optional<double>(MainForm->PExclVAT(product->Retail.ToDouble(), 1))
                                                    : std::nullopt));
  } else {
    for (QLineEdit* e : {edtInStock, edtCurrentCost, edtCurrentRetail, edtGP}) e->clear();
  }
  CalcProductionTotals();
}

// The one place where the page's totals are worked out, from fUnitCost, the quantity field, the
// yield box and fProduct. It also stores the quantity and the cost in fProduceQuantiy and
// fProduceCost, which saving and producing use later, so a change to any of the inputs has to end
// here.
void TfrmManufacture::CalcProductionTotals() {
  const QString text = edtQuantity->text();
  // An empty field is normal while the user retypes a quantity, so the old totals stay and no
  // message appears.
  if (text.isEmpty()) return;
  const std::optional<double> q = platform::Number(text);
  if (!q) {
    // The totals and fProduceQuantiy keep their last valid values: "12x" typed after "12" leaves
    // 12 in force.
    NotANumber(text);
    return;
  }
  fProduceQuantiy = *q;
  double retailExcl = 0;
  if (fProduct) {
    const bool vatInc = fProduct->VatInc.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    // The totals need the retail price without VAT, so a price that includes it is converted
    // first. With no product chosen the price is 0.
    retailExcl = vatInc && MainForm ? MainForm->PExclVAT(fProduct->Retail.ToDouble(), 1) : fProduct->Retail.ToDouble();
  }
  const mf::RProductionTotals t = mf::ProductionTotals(fUnitCost, *q, cbYield->isChecked(), retailExcl);
  fProduceCost = t.ProduceCost;
  edtProduceCost->setText(t.CostText);
  edtTotProduce->setText(text);
  edtTotRetail->setText(t.RetailText);
  edtTotCost->setText(t.TotalCostText);
  edtTotGP->setText(t.GPText);
  edtTotMarkup->setText(t.MarkupText);
}

void TfrmManufacture::QuantityEdited() {
  if (!edtQuantity->text().isEmpty()) CalcProductionTotals();
}

void TfrmManufacture::YieldClick() {
  const bool yield = cbYield->isChecked();
  lbQuantity->setText(yield ? "Yield Qty" : "Quantity");
  lbProduceCost->setText(yield ? "Cost per Item" : "Cost");
  // A disabled box can still be ticked, so ManufactureClick tests that it is enabled as well as
  // checked.
  cbUnique->setEnabled(yield);
  CalcProductionTotals();
}

void TfrmManufacture::LoadPOLinks() {
  Read([&](const QSqlDatabase& db) { mf::LoadPOLinks(db, edtManNumber->text(), qPOLinks); });
}

// ---- the run's lines and parts ----

void TfrmManufacture::PostActualQty(int pRow, const QString& pValue) {
  if (pRow < 0 || pRow >= qRunLines.RecordCount()) return;
  // The line is found by its id and not by its row, since the write goes to the database record.
  const QVariant line = qRunLines.Value(pRow, qRunLines.FieldIndex("MBOM_ID"));
  if (line.isNull()) return;
  const std::optional<double> actual = platform::Number(pValue);
  if (!actual) {
    NotANumber(pValue);
    // Redraws the grid so that the cell shows the stored quantity again in place of the rejected
    // text.
    gridRun->RefreshGrid();
    return;
  }
  if (!Write([&](const QSqlDatabase& db) { mf::PostActual(db, line.toInt(), *actual); })) return;
  const QString number = edtManNumber->text().left(15);
  if (!Read([&](const QSqlDatabase& db) { mf::LoadRunLines(db, number, qRunLines); })) return;
  // The reload resets the grid's position, so the same row is chosen again, held to the last one:
  // row 4 of a run that now has four lines becomes row 3.
  gridRun->setCurrentIndex(gridRun->model()->index(std::min(pRow, qRunLines.RecordCount() - 1), 0));
  // Only the lines are reloaded and summed here. A full LoadRun would put back the stored quantity
  // and texts over what the user has typed.
  SumRunLines();
}

void TfrmManufacture::DeleteRunLineClick() {
  const QVariant line = GridValue(gridRun, "MBOM_ID");
  if (line.isNull()) return;
  if (!Ask("Delete " + GridValue(gridRun, "PRODUCTNAME").toString() + " from Manufacturing?")) return;
  if (!Write([&](const QSqlDatabase& db) { mf::DeleteRunLine(db, line.toInt()); })) return;
  // Reloads the whole run, so the quantity, description, notes and product return to their stored
  // values along with the shorter list.
  LoadRun(edtManNumber->text());
}

void TfrmManufacture::SaveDescriptionClick() {
  const QString number = edtManNumber->text();
  Write([&](const QSqlDatabase& db) {
    mf::SaveRunDescription(db, number, memoNotes->toPlainText(), edtManDescription->text(), platform::Clock::Now());
  });
  HistoryAfterChange();
}

void TfrmManufacture::SaveProductClick() {
  const QString number = edtManNumber->text();
  const int pid = DBLookupComboBox1->KeyInt(-1);
  Write([&](const QSqlDatabase& db) { mf::SaveRunProduct(db, number, pid, platform::Clock::Now()); });
  HistoryAfterChange();
}

void TfrmManufacture::SaveQuantityClick() {
  const std::optional<double> q = platform::Number(edtQuantity->text());
  if (!q) {
    NotANumber(edtQuantity->text());
    return;
  }
  // The quantity is read from the field again, while the cost is the one from the last
  // calculation. The margin, markup and retail figures are taken from the text on the page, so
  // what is saved is what is shown.
  fProduceQuantiy = *q;
  mf::RRunFigures figures{fProduceCost, fProduceQuantiy, MoneyIn(edtTotGP), MoneyIn(edtTotMarkup),
                          MoneyIn(edtTotRetail)};
  const QString number = edtManNumber->text();
  Write([&](const QSqlDatabase& db) { mf::SaveRunFigures(db, number, figures, platform::Clock::Now()); });
  HistoryAfterChange();
}

void TfrmManufacture::GoToFormulaClick() {
  ShowPage(tsFormula);
  // The formula page is already open by now; without lines there is no formula to pick, and it
  // keeps the one it had.
  if (qRunLines.IsEmpty()) return;
  comboFormulaName->SetKeyValue(qRunLines.Value(0, qRunLines.FieldIndex("MAN_FOR_ID")));
  ShowFormula();
}

void TfrmManufacture::CreateOrEditFormulaClick() {
  ShowPage(tsFormula);
  edtManNumber->clear();
  // Clearing the field does not emit textEdited, so the page is reloaded by hand to match the
  // empty number.
  LoadRun(QString());
}

// ---- producing ----

void TfrmManufacture::ManufactureClick() {
  const int pid = DBLookupComboBox1->KeyInt(-1);
  if (DBLookupComboBox1->Text().isEmpty() || pid == -1) {
    platform::ShowMessage("Please select a product");
    return;
  }
  // What is produced is what "Item to produce" shows, with its figures as they are now.
  if (!fProduct || fProduct->ProductID != pid) DBLookupComboBox1Click(pid);
  // Set here because the product read stores the id only when it finds the product.
  f_PID = pid;
  if (qRunLines.IsEmpty()) {
    platform::ShowMessage("There are no items listed to produce");
    return;
  }
  // Written as a negation so that a NaN is turned away too, along with zero and negative
  // quantities.
  if (!(fProduceQuantiy > 0)) return;
  const QString number = edtManNumber->text();
  std::optional<QString> status;
  if (!Read([&](const QSqlDatabase& db) { status = mf::RunStatus(db, number); })) return;
  // The status is read from the database at this moment, so a run completed elsewhere since it was
  // loaded is not produced twice. A run without a status goes on.
  if (status && mf::RunIsComplete(*status)) {
    platform::ShowMessage(number + " production is complete, start a new one");
    return;
  }
  if (!MainForm) return;
  bool produced = false;
  // Opening the lines and producing share one try block, so a platform exception from either is
  // reported and the history is still refreshed below. The query lives until the service has
  // returned.
  try {
    const std::unique_ptr<TFDQuery> lines = Statement(stock::kRunLinesSql, "Ref", number.left(15));
    produced = MainForm->ManufactureItem(
        DBLookupComboBox1->Text(), fProduct ? fProduct->Retail.ToDouble() : 0, fUnitCost.ToDouble(), f_PID,
        lines.get(), fProduceQuantiy, cbYield->isChecked(), cbUnique->isEnabled() && cbUnique->isChecked(), number,
        memoNotes->toPlainText(), edtManDescription->text(), cbUpdateItemCost->isChecked(), fProduceCost.ToDouble(),
        NumberIn(edtTotGP), NumberIn(edtTotMarkup), NumberIn(edtTotRetail), true);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // The chosen formula is dropped only after a successful run; otherwise it stays for another try.
  if (produced) comboFormulaName->Clear();
  HistoryAfterChange();
  ShowPage(tsHistory);
  DBLookupComboBox1->update();
}

// ---- purchase orders of the run ----

void TfrmManufacture::AddPOClick() {
  if (!Ask("Would you like to add a purchase order to this manufacturing run?")) return;
  TfrmPurchaseOrder& po = ThePurchaseOrderForm();
  po.StartIndex = 0;
  po.ShowModal();
  // The order number is read after the modal form has closed, so it is the one the user ended on.
  // The links are then read again to show the new one.
  if (MainForm) MainForm->Add_PO_Link(po.edtReference->text(), edtManNumber->text());
  LoadPOLinks();
}

void TfrmManufacture::OpenPOClick() {
  const QString ref = GridValue(gridPOLinks, "POL_PO_REF").toString();
  if (GridRow(gridPOLinks) < 0) return;
  TfrmPurchaseOrder& po = ThePurchaseOrderForm();
  po.StartIndex = 2;
  // The number's field loads its order as it changes.
  if (po.edtReference->text() != ref) po.edtReference->setText(ref);
  else po.UpdateCreate(ref);
  po.ShowModal();
}

void TfrmManufacture::RemovePOClick() {
  // Checked before the question, so that the user is not asked about a row that is not there. Both
  // references of the link come from the selected row, and the list is read again afterwards.
  if (GridRow(gridPOLinks) < 0) return;
  if (!Ask("Would you like to remove the purchase order from this manufacturing run?")) return;
  if (MainForm)
    MainForm->Del_PO_Link(GridValue(gridPOLinks, "POL_PO_REF").toString(),
                          GridValue(gridPOLinks, "POL_LINK_REF").toString());
  LoadPOLinks();
}
