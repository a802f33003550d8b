// The formula page: the formula list, its lines and totals, the line editor, and the made product with
// its auto-manufacture settings.
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/ManufactureU.h"

using platform::Currency;
namespace mf = manufacturing;

namespace {

// An answer other than Yes, a dismissed dialog included, counts as a refusal, so callers can
// return on false without looking further.
bool Yes(int answer) { return answer == platform::mrYes; }

bool Ask(const QString& text, platform::MsgType type = platform::MsgType::Confirmation) {
  return Yes(platform::MessageDlg(text, type, platform::mbYesNo));
}

// Each call makes a new source object. ReloadFormulas depends on that: after a create, rename or
// delete the list is read through a fresh source rather than one that was filled before the
// change.
std::shared_ptr<TLookupSource> FormulaListSource() {
  // Read a page at a time along the name index: a store may keep thousands of formulas.
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select F.FOR_ID, F.FOR_NAME from FORMULA F", "F.FOR_NAME", "F.FOR_ID", {}, {}, true});
}

// Without a main form there is no signed-in user to name, and a formula is then created under user
// 0.
int UserID() { return MainForm ? MainForm->The_UserID : 0; }

}  // namespace

// The widgets must be built before this runs, because the boxes are dereferenced straight away. It
// must run once per form: a second call would connect the signals again, and one click on "Add"
// would then write two lines.
void TfrmManufacture::ConnectFormulaPage() {
  comboFormulaName->SetSource(FormulaListSource());
  comboFormulaName->OnClick = [this] { ShowFormula(); };
  connect(gridFormula, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { FormulaGridClick(i.row()); });
  connect(btnFind, &QPushButton::clicked, this, [this] { FindClick(); });
  // textEdited fires for typing only, not for setText. With textChanged, ReceiverToEditor filling
  // in a component's name would land in DescriptionEdited, which resets fBOM_ID to -1 and turns
  // the component into a cost line.
  connect(edtDescription, &QLineEdit::textEdited, this, [this] { DescriptionEdited(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { Remove1Click(); });
  connect(btnProduce, &QPushButton::clicked, this, [this] { ProduceClick(); });
  connect(btnNewFormula, &QPushButton::clicked, this, [this] { NewFormulaClick(); });
  connect(btnSaveFormula, &QPushButton::clicked, this, [this] { SaveFormulaClick(); });
  // The link box feeds the same product figures as the run page's box; -1 is passed when nothing
  // is linked.
  DBLookupComboBox2->OnClick = [this] { DBLookupComboBox1Click(DBLookupComboBox2->KeyInt(-1)); };
  connect(DBLookupComboBox2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmLink->popup(DBLookupComboBox2->mapToGlobal(at)); });
  // This empties the box on screen only. The stored link changes when SaveFormulaClick writes the
  // settings, with -1 as the product.
  connect(Clear1, &QAction::triggered, this, [this] { DBLookupComboBox2->Clear(); });
  // Enter moves on through the editor; in QTY it adds the line.
  for (QLineEdit* e : {edtDescription, edtCostCase})
    connect(e, &QLineEdit::returnPressed, this, [this] { edtCost->setFocus(); });
  for (QLineEdit* e : {edtCost, edtAutoManQty, edtTriggerQty})
    connect(e, &QLineEdit::returnPressed, this, [this] { QuantityEdit->setFocus(); });
  // Enter reaches this handler without going through the button, so a disabled "Add" has to be
  // respected here explicitly.
  connect(QuantityEdit, &QLineEdit::returnPressed, this, [this] {
    if (AddButton->isEnabled()) AddButtonClick();
  });
}

// An empty text means no formula, whatever key the box may still hold. The handlers of this page
// test for a negative result before they touch the store.
int TfrmManufacture::FormulaID() const {
  return comboFormulaName->Text().isEmpty() ? -1 : comboFormulaName->KeyInt(-1);
}

// A key of 0 still counts as a formula; only negative keys clear the box. The lines and settings
// are not read here, so a caller that moves to another formula calls ShowFormula afterwards, as
// NewFormulaClick does.
void TfrmManufacture::ReloadFormulas(int pFormulaID) {
  comboFormulaName->SetSource(FormulaListSource());
  if (pFormulaID >= 0) comboFormulaName->SetKeyValue(pFormulaID);
  else comboFormulaName->Clear();
}

// The field is ignored, so a cost line is coloured across its whole row. An empty result leaves
// the cell its normal background.
std::optional<QColor> TfrmManufacture::FormulaCellColour(int pRow, const QString&) const {
  if (!MainForm) return std::nullopt;
  const QVariant type = qFormulaLines.Value(pRow, qFormulaLines.FieldIndex("FBOM_TYPE"));
  if (type.toString() == QLatin1String(mf::kVariableCost)) return MainForm->The_CL_Quelto;
  return std::nullopt;
}

// ---- the formula and its lines ----

void TfrmManufacture::ShowFormula() {
  // Lines and settings are read in one Read call, and the widgets are filled only after it
  // succeeded. On a failure the method returns before it changes any of the fields.
  const int id = FormulaID();
  if (id < 0) return;
  std::optional<mf::RFormula> formula;
  if (!Read([&](const QSqlDatabase& db) {
        mf::LoadFormulaLines(db, id, qFormulaLines);
        formula = mf::ReadFormula(db, id);
      }))
    return;
  // If the formula's record was not found, the settings fields keep their contents, while the
  // totals below still follow the lines just read.
  if (formula) {
    memoFormula->setPlainText(formula->Notes);
    DBLookupComboBox2->SetKeyValue(formula->ProductID);
    cbAutoMan->setChecked(formula->AutoMan);
    // A quantity that was never stored shows as an empty field, not as 0, so the two stay
    // distinguishable until SaveFormulaClick fills in its defaults.
    edtAutoManQty->setText(formula->AutoManQty ? mf::PlainNumber(*formula->AutoManQty) : QString());
    cbTriggerAlways->setChecked(formula->TriggerAlways);
    edtTriggerQty->setText(formula->TriggerQty ? mf::PlainNumber(*formula->TriggerQty) : QString());
  }
  // The totals are worked out from the rows in memory, so qFormulaLines has to be loaded first.
  const mf::RFormulaTotals totals = mf::FormulaTotals(qFormulaLines);
  edtFormulaCost->setText(totals.CostText);
  edtFormulaQty->setText(totals.QtyText);
  edtUnitCostF->setText(totals.UnitCostText);
}

// ---- the line editor ----

void TfrmManufacture::EditorToReceiver() {
  // The form's widgets hide the base class's fields of the same names. Going through a base
  // reference picks the plain fields; a bare name such as edtCost is the widget.
  TfrmManufactureReceiver& r = *this;
  r.NameLabel = NameLabel->text();
  r.edtDescription = edtDescription->text();
  r.AddButtonEnabled = AddButton->isEnabled();
  r.lb_Cost = lb_Cost->text();
  r.edtCostCase = edtCostCase->text();
  r.cbDivCost = cbDivCost->isChecked();
  r.edtCost = edtCost->text();
  // The read-only state doubles as the editor's mode: an editable cost means a cost line, a locked
  // one a component. ReceiverToEditor turns it back into the mode through CostLineEditor.
  r.edtCostReadOnly = edtCost->isReadOnly();
  r.Label_2 = Label_2->text();
  r.Label6 = Label6->text();
  r.QuantityEdit = QuantityEdit->text();
}

void TfrmManufacture::ReceiverToEditor() {
  const TfrmManufactureReceiver& r = *this;
  NameLabel->setText(r.NameLabel);
  edtDescription->setText(r.edtDescription);
  AddButton->setEnabled(r.AddButtonEnabled);
  lb_Cost->setText(r.lb_Cost);
  edtCostCase->setText(r.edtCostCase);
  edtCost->setText(r.edtCost);
  Label_2->setText(r.Label_2);
  Label6->setText(r.Label6);
  QuantityEdit->setText(r.QuantityEdit);
  CostLineEditor(!r.edtCostReadOnly);
}

// Lock and colour are set together so that they cannot disagree. A component's cost comes from its
// product and is locked; a cost line's is typed and tinted.
void TfrmManufacture::CostLineEditor(bool pCostLine) {
  edtCost->setReadOnly(!pCostLine);
  const std::optional<QColor> colour =
      pCostLine && MainForm ? std::optional<QColor>(MainForm->The_CL_Quelto) : std::nullopt;
  Tint(edtDescription, colour);
  Tint(edtCost, colour);
}

void TfrmManufacture::FindClick() {
  if (FormulaID() < 0) {
    platform::ShowMessage("Please select a or create a new formula");
    return;
  }
  TPriceListForm finder(this);
  finder.ManufactureFlag = true;
  finder.AddProductFlag = false;
  finder.TopingsFlag = false;
  finder.LinkFlag = false;
  // The editor is copied out first so that fields the finder leaves alone come back unchanged.
  // Without this, closing the finder without a choice would overwrite the editor with values from
  // an earlier hand-off.
  EditorToReceiver();
  finder.ShowModal();
  ReceiverToEditor();
  QuantityEdit->setFocus();
}

void TfrmManufacture::FormulaGridClick(int pRow) {
  if (pRow < 0 || pRow >= qFormulaLines.RecordCount()) return;
  // The product is null on a cost line, and the test has to come before toInt, which would turn
  // null into 0 instead of -1.
  const QVariant pid = qFormulaLines.Value(pRow, qFormulaLines.FieldIndex("PRODUCTID"));
  EditorToReceiver();
  // A cost line has no product: the key becomes -1, so the next "Add" writes a cost line.
  if (!FillFormulaItem(*this, pid.isNull() ? -1 : pid.toInt(),
                       qFormulaLines.Value(pRow, qFormulaLines.FieldIndex("PRODUCTNAME")).toString()))
    return;
  ReceiverToEditor();
  // This must follow ReceiverToEditor, which writes the same field. The line's own quantity wins,
  // with four decimals: 0.125 shows as 0.1250.
  QuantityEdit->setText(
      QString::number(qFormulaLines.Value(pRow, qFormulaLines.FieldIndex("FBOM_QTY")).toDouble(), 'f', 4));
}

void TfrmManufacture::DescriptionEdited() {
  // Typing over a description breaks the tie to the component picked before, so the next "Add"
  // writes a cost line with the typed cost.
  fBOM_ID = -1;
  CostLineEditor(true);
  AddButton->setEnabled(true);
  Label_2->setText("QTY");
  Label6->clear();
  NameLabel->setText("Formula Cost");
  lb_Cost->setText("per unit");
}

void TfrmManufacture::AddButtonClick() {
  fBOM_Type = QString::fromLatin1(fBOM_ID == -1 ? mf::kVariableCost : mf::kFixedCost);
  const QString description = edtDescription->text().trimmed();
  if (description.isEmpty()) {
    platform::ShowMessage("Please enter description");
    return;
  }
  // An empty cost is taken as 0 and shown as such, while text that is no number is refused below.
  if (edtCost->text().trimmed().isEmpty()) edtCost->setText("0");
  const std::optional<Currency> cost = Currency::Parse(edtCost->text().trimmed());
  if (!cost) {
    platform::ShowMessage("Cost must be a number");
    return;
  }
  if (QuantityEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a quantity");
    return;
  }
  const std::optional<double> qty = platform::Number(QuantityEdit->text());
  if (!qty) {
    platform::ShowMessage("Please enter real values for quantity");
    return;
  }
  const int formula = FormulaID();
  if (formula < 0) {
    platform::ShowMessage("Please select a formula name");
    return;
  }
  // A quantity of zero or less ends here without a message, and nothing is written.
  if (*qty <= 0) return;
  mf::RFormulaLineEntry entry;
  entry.FormulaID = formula;
  // The product key tells the store work which kind of line this is: -1 for a cost line, otherwise
  // the component's product.
  entry.ProductID = fBOM_ID;
  entry.Description = edtDescription->text();
  entry.Cost = *cost;
  entry.Qty = *qty;
  entry.At = platform::Clock::Now();
  if (!Write([&](const QSqlDatabase& db) { mf::WriteFormulaLine(db, entry); })) return;
  // Reading the formula again brings in the new line and its totals. The focus then returns to the
  // finder button, ready for the next component.
  ShowFormula();
  btnFind->setFocus();
}

void TfrmManufacture::Remove1Click() {
  const int row = GridRow(gridFormula);
  if (row < 0) return;
  const QString name = qFormulaLines.Value(row, qFormulaLines.FieldIndex("PRODUCTNAME")).toString();
  if (!Ask("Remove " + name + " from the formula?")) return;
  // The FBOM_ID column is the key of the formula line. It is unrelated to the member fBOM_ID,
  // which holds the editor's product.
  const int line = qFormulaLines.Value(row, qFormulaLines.FieldIndex("FBOM_ID")).toInt();
  if (!Write([&](const QSqlDatabase& db) { mf::DeleteFormulaLine(db, line); })) return;
  ShowFormula();
}

// ---- formulas ----

namespace {

// A name the formula table can hold; told when it cannot.
bool NameFits(const QString& pName) {
  // The length is checked before any write, so an overlong name gets a clear message. A name of
  // exactly the limit passes.
  if (pName.size() <= mf::kFormulaNameLength) return true;
  platform::ShowMessage(QString("A formula name can be at most %1 characters long").arg(mf::kFormulaNameLength));
  return false;
}

}  // namespace

void TfrmManufacture::NewFormulaClick() {
  QString name;
  if (!platform::Dialogs::Instance().InputQuery("New Formula", "Please enter name", name)) return;
  if (name.trimmed().isEmpty() || !NameFits(name)) return;
  int id = -1;
  bool used = false;
  // The check for a used name and the insert share one write unit. A used name is no failure: the
  // unit still returns true, so the flag is tested separately afterwards.
  if (!Write([&](const QSqlDatabase& db) {
        used = mf::FormulaNameUsed(db, name);
        if (!used) id = mf::CreateFormula(db, name, UserID(), platform::Clock::Now());
      }))
    return;
  if (used) {
    platform::ShowMessage("The formula name already used");
    return;
  }
  ReloadFormulas(id);
  ShowFormula();
}

void TfrmManufacture::EditFormulaNameClick() {
  const int id = FormulaID();
  if (id < 0) {
    // The formula list sits on this page, so it is brought to the front before the user is told to
    // choose from it.
    ShowPage(tsFormula);
    platform::ShowMessage("Select a formula name to edit");
    return;
  }
  QString name = comboFormulaName->Text();
  if (!platform::Dialogs::Instance().InputQuery("Edit Formula Name", "Enter New Name", name)) return;
  if (name.isEmpty() || !NameFits(name)) return;
  if (!Write([&](const QSqlDatabase& db) { mf::RenameFormula(db, id, name); })) return;
  ReloadFormulas(id);
}

void TfrmManufacture::FormulaNameCaseClick(bool pUpper) {
  if (!Write([&](const QSqlDatabase& db) { mf::SetFormulaNameCase(db, pUpper); })) return;
  // The chosen formula's key is taken before the call starts, so it is read before the list is
  // replaced and cleared.
  ReloadFormulas(FormulaID());
}

void TfrmManufacture::DeleteFormulaClick() {
  const int id = FormulaID();
  if (id < 0) return;
  if (!Ask("Delete formula: " + comboFormulaName->Text(), platform::MsgType::Warning)) return;
  if (!Write([&](const QSqlDatabase& db) { mf::DeleteFormula(db, id); })) return;
  ReloadFormulas(-1);
  // ShowFormula returns at once when no formula is chosen, so the deleted formula's lines have to
  // be emptied here.
  qFormulaLines.SetData({}, {});
}

void TfrmManufacture::SaveFormulaClick() {
  const int id = FormulaID();
  if (id < 0) return;
  // Empty quantities get defaults that are also shown: make 1, trigger below 0. All checks come
  // before the write, so a refused field leaves the stored settings as they were.
  if (edtAutoManQty->text().isEmpty()) edtAutoManQty->setText("1");
  if (edtTriggerQty->text().isEmpty()) edtTriggerQty->setText("0");
  const std::optional<double> qty = platform::Number(edtAutoManQty->text());
  if (!qty) {
    platform::ShowMessage("Auto manufacturer qty not valid");
    return;
  }
  const std::optional<double> trigger = platform::Number(edtTriggerQty->text());
  if (!trigger) {
    platform::ShowMessage("Auto manufacturer trigger - less than. Not valid");
    return;
  }
  if (memoFormula->toPlainText().size() > 250) {
    platform::ShowMessage("A formula description can be at most 250 characters long");
    return;
  }
  mf::RFormula f;
  f.ID = id;
  f.Notes = memoFormula->toPlainText();
  f.ProductID = DBLookupComboBox2->KeyInt(-1);
  f.AutoMan = cbAutoMan->isChecked();
  f.AutoManQty = *qty;
  f.TriggerAlways = cbTriggerAlways->isChecked();
  f.TriggerQty = *trigger;
  if (!Write([&](const QSqlDatabase& db) { mf::SaveFormulaSettings(db, f); })) return;
  ReloadFormulas(id);
  platform::ShowMessage("Product Link Saved");
}
