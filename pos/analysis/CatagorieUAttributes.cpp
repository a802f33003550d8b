// The category screen's attributes of a node: the ledger stock account, the reporting group, the cash-off
// flag and the ZRA's item class, with the class list that is filtered as the user types. Each change is one
// write unit, its questions asked before it.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/analysis/GLPickerU.h"
#include "pos/core/MainUnit.h"

using platform::MsgType;

// Reloads from the top of the tree down. CurrentDepartment() and CurrentCategory() are read after
// LoadDepartments has run, and the look-up box is refilled before CatEdit's text goes into it, so
// CatBoxClick acts on the new entries.
void TCatagorieForm::RefreshTreeView() {
  LoadDepartments();
  refreshCatView(CurrentDepartment(), CurrentCategory());
  LoadCatBox();
  SetCatBoxText(CatEdit->text());
  CatBoxClick();
}

// A key of 0 or less means no node: KeyOf gives 0 for an empty grid.
void TCatagorieForm::EditNodeStockAccount(int key) {
  if (!fCategoryMode || key <= 0 || !MayEdit()) return;
  int account = -1;
  QString state;
  {
    // The picker lives in its own block and is gone before the write starts. When its box is
    // empty, account stays -1, and with the state "set" that -1 is what gets written.
    TfrmGLPicker picker(this);
    picker.ShowModal();
    if (!picker.CatBox->currentText().isEmpty()) account = picker.KeyValue();
    state = picker.gState;
  }
  if (state != QLatin1String("set")) return;
  Write([&](const QSqlDatabase& db) { cattree::SetStockAccount(db, key, account); });
  RefreshTreeView();
}

// The prompt starts from the group in the store, not from the grid's copy. A node that has gone
// meanwhile, or a failed read, ends the edit without a question.
void TCatagorieForm::EditNodeGroup(int key) {
  if (!fCategoryMode || key <= 0 || !MayEdit()) return;
  std::optional<cattree::RNode> node;
  if (!Read([&](const QSqlDatabase& db) { node = cattree::NodeById(db, key); }) || !node) return;
  QString group = node->GroupedBy;
  if (!platform::Dialogs::Instance().InputQuery("Set Group", "Enter new name", group, false)) return;
  // A blank answer keeps the group: it cannot be emptied here.
  if (!group.trimmed().isEmpty()) Write([&](const QSqlDatabase& db) { cattree::SetGroup(db, key, group); });
  RefreshTreeView();
}

void TCatagorieForm::Setcashoff1Click() {
  if (!fCategoryMode || MainList.IsEmpty() || !MayEdit()) return;
  // Key and flag are taken before the question and the refreshes, so the write and the closing
  // refreshCatView speak of the same category. The write stores the opposite of the flag read
  // here.
  const int key = CurrentCategory();
  const bool on = MainList.FieldValue("CASHOFFCAT").toBool();
  if (platform::MessageDlg(on ? "Disable cash off category?" : "Enable cash off category?", MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  Write([&](const QSqlDatabase& db) { cattree::SetCashOff(db, key, !on); });
  if (MainForm) MainForm->RefreshAllTables();
  LoadCatBox();
  refreshCatView(CurrentDepartment(), key);
}

// The class list's current row supplies both the code offered and the prompt's title; the grid
// only says which node receives it.
void TCatagorieForm::SetClassificationOf(TDBGrid* grid) {
  const int key = KeyOf(grid);
  if (qZRAClassification.IsEmpty()) return platform::ShowMessage("No classifications found");
  StoreClassification(key, qZRAClassification.FieldText("ZRC_CODE"), qZRAClassification.FieldText("ZRC_DESCRIPTION"));
}

// Takes the same path as setting, but offers an empty code under the title "Remove?". What is
// stored is the text standing in the prompt when it is accepted.
void TCatagorieForm::RemoveClassificationOf(TDBGrid* grid) { StoreClassification(KeyOf(grid), QString(), "Remove?"); }

// The node is read just to see that it still exists. Unlike EditNodeGroup, a blank answer is
// passed on to the write.
void TCatagorieForm::StoreClassification(int key, const QString& code, const QString& title) {
  if (key <= 0 || !fCategoryMode || !MayEdit()) return;
  std::optional<cattree::RNode> node;
  if (!Read([&](const QSqlDatabase& db) { node = cattree::NodeById(db, key); }) || !node) return;
  QString answer = code;
  if (!platform::Dialogs::Instance().InputQuery(title, "Classification Code", answer, false)) return;
  Write([&](const QSqlDatabase& db) { cattree::SetClassification(db, key, answer); });
  RefreshTreeView();
}

namespace {

// The first row the list's filter lets through, or "".
QString FirstOf(TClientDataSet& list, const char* field) {
  if (list.IsEmpty()) return {};
  // First() moves the class list's own row, so the row shown in the edits is also the one
  // SetClassificationOf, GetNewCatName and AddNode read later.
  list.First();
  return list.FieldText(field);
}

}  // namespace

// Typing a description narrows the list and puts the first match's code into the other edit. That
// setText raises the other edit's textChanged, and its focus test keeps the two handlers from
// filtering in turn.
void TCatagorieForm::edtZRA_CCodeChange() {
  if (!fZraOn || !edtZRA_CCode->hasFocus() || !MainForm) return;
  MainForm->Filter_Grid("ZRC_DESCRIPTION", "=", edtZRA_CCode->text(), &qZRAClassification, false);
  edtZRA_Code->setText(FirstOf(qZRAClassification, "ZRC_CODE"));
}

// The mirror of edtZRA_CCodeChange: the code is typed and the description follows.
void TCatagorieForm::edtZRA_CodeChange() {
  if (!fZraOn || !edtZRA_Code->hasFocus() || !MainForm) return;
  MainForm->Filter_Grid("ZRC_CODE", "=", edtZRA_Code->text(), &qZRAClassification, false);
  edtZRA_CCode->setText(FirstOf(qZRAClassification, "ZRC_DESCRIPTION"));
}

void TCatagorieForm::DBGrid5CellClick(int row) {
  if (!DBGrid5->hasFocus() || row < 0 || row >= qZRAClassification.RecordCount()) return;
  // Grid rows count from 0 and records from 1, so a click on row 0 goes to record 1.
  qZRAClassification.SetRecNo(row + 1);
  edtZRA_CCode->setText(qZRAClassification.FieldText("ZRC_DESCRIPTION"));
  edtZRA_Code->setText(qZRAClassification.FieldText("ZRC_CODE"));
}

void TCatagorieForm::ShowClassification(TDBGrid* grid) {
  if (!fZraOn) return;
  // The search below must see the whole list: a filter left from typing could hide the node's
  // class.
  qZRAClassification.SetFiltered(false);
  const TClientDataSet* data = grid->DataSet();
  const QString code = data->IsEmpty() ? QString() : data->FieldText("CLASSIFICATION").trimmed();
  bool found = false;
  if (!code.isEmpty())
    for (qZRAClassification.First(); !qZRAClassification.Eof(); qZRAClassification.Next())
      if (qZRAClassification.FieldText("ZRC_CODE").compare(code, Qt::CaseInsensitive) == 0) {
        found = true;
        break;
      }
  // Text the screen puts into the edits filters nothing: their handlers act only while they have the focus.
  edtZRA_CCode->setText(found ? qZRAClassification.FieldText("ZRC_DESCRIPTION") : QString());
  edtZRA_Code->setText(found ? qZRAClassification.FieldText("ZRC_CODE") : QString());
  // Back from record to grid row: record 3 is row 2. When no class matches, both edits are emptied
  // and the grid's selection is left as it was.
  if (found) DBGrid5->selectRow(qZRAClassification.RecNo() - 1);
}

namespace analysis {

void ShowCashOffCategories() {
  // Changing which categories the cash-off lists apart is a change of stock categories.
  if (MainForm && !MainForm->CheckAccess(19, MainForm->The_UserID, true)) return;
  // The screen is opened for its edits here, so the choice it hands back is not used.
  RCatagorieChoice choice{QStringLiteral("category"), {}, {}, {}};
  ShowCatagorieForm(choice);
}

}  // namespace analysis
