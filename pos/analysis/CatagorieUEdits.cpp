// The category screen's edits of the tree: add, rename, delete and the case of every name. Each edit is
// one write unit; the questions come before it.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/CategoryTree.h"
#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

using platform::MsgType;

namespace {

void RefreshShared() {
  if (MainForm) MainForm->RefreshAllTables();
}

void Commit() {
  if (MainForm) MainForm->CommitWork();
}

}  // namespace

// Answers false without a main form, so the tree cannot be edited then.
bool TCatagorieForm::MayEdit() { return MainForm && MainForm->CheckAccess(40, MainForm->The_UserID, true); }

// An empty result means no name: the prompt was cancelled or left blank, the name is reserved, or
// the edit's rule cleared it. Callers need test nothing else. The group comes back through the
// reference.
QString TCatagorieForm::GetNewCatName(const QString& noun, QString& group) {
  QString answer;
  // With the ZRA on, a new name starts from the class chosen in the list.
  if (fZraOn && !qZRAClassification.IsEmpty()) answer = qZRAClassification.FieldText("ZRC_DESCRIPTION");
  if (!platform::Dialogs::Instance().InputQuery("Add " + noun, "Enter name", answer, false) ||
      answer.trimmed().isEmpty())
    return {};
  group.clear();
  // Cancelling this second question does not cancel the add; the name goes on with an empty group.
  if (!platform::Dialogs::Instance().InputQuery("Group by", "Example: Food, Beverage...", group, false)) group.clear();
  // The reserved name is compared after NewName has given the answer its final form, so the test
  // sees the name that would be stored.
  const QString name = cattree::NewName(answer);
  if (name.compare(QLatin1String(cattree::kReservedName), Qt::CaseInsensitive) == 0) {
    platform::ShowMessage("Name is reserved");
    return {};
  }
  CatString.clear();
  // The edit's length rule clears a name that is too long, and says so.
  CatEdit->setText(name);
  // Read back from the edit, not from name, so that a name the edit has cleared reaches the caller
  // as empty.
  return CatEdit->text();
}

// Finds the parent first, then asks every question, and writes last; leaving at a question or a
// refusal changes nothing in the tree.
void TCatagorieForm::AddNode(int type) {
  if (!fCategoryMode || !MayEdit()) return;
  QString noun = "Department";
  // A department keeps parent 0. A category takes the current department, a sub-category the
  // current category.
  int parent = 0;
  if (type == cattree::ctCategory) {
    if (Departments.IsEmpty()) return platform::ShowMessage("Select a department first");
    noun = "Department " + Departments.FieldText("CATEGORY");
    parent = CurrentDepartment();
  } else if (type == cattree::ctSubCategory) {
    if (MainList.IsEmpty()) return platform::ShowMessage("Select a category first");
    noun = "Category " + MainList.FieldText("CATEGORY");
    parent = CurrentCategory();
  }
  QString group;
  const QString name = GetNewCatName(noun, group);
  if (name.isEmpty()) return;
  // A name another node holds moves that node aside, and its products and sales with the name: asked first.
  std::optional<cattree::RNode> holder;
  QString aside;
  // Holder and spare name come from one Read. For a name "Food" that is already held, the spare
  // one is of the form Food_0; an empty one means that no suffix is free.
  if (!Read([&](const QSqlDatabase& db) {
        holder = cattree::NameHolder(db, name);
        if (holder) aside = cattree::FreeSuffixName(db, name);
      }))
    return;
  if (holder && aside.isEmpty()) {
    platform::ShowMessage(name + " and " + name + "_0 to " + name + "_10 are all in use. Give it another name.");
    return;
  }
  if (holder && platform::MessageDlg(holder->Name + " is already in your list. Its products and sales will belong to the new " +
                                         name + ", and the one there now becomes " + aside + ". Continue?",
                                     MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The class chosen in the list is offered for the new node, asked before anything is written.
  std::optional<QString> classification;
  // Three outcomes: no class in the list's edit or a cancelled prompt leaves classification unset
  // and the node is added without one; an accepted prompt passes its text on, even when blank.
  if (fZraOn && !edtZRA_Code->text().trimmed().isEmpty() && !qZRAClassification.IsEmpty()) {
    QString code = qZRAClassification.FieldText("ZRC_CODE");
    if (platform::Dialogs::Instance().InputQuery(qZRAClassification.FieldText("ZRC_DESCRIPTION"), "Classification Code",
                                                 code, false))
      classification = code;
  }
  RefreshShared();
  // The new node's id is needed for its class, and both steps share one write unit, so the node is
  // not stored without the class that was accepted for it.
  if (!Write([&](const QSqlDatabase& db) {
        const int id = cattree::AddNode(db, cattree::TCatType(type), name, group, parent);
        if (classification) cattree::SetClassification(db, id, *classification);
      }))
    return;
  LoadDepartments();
  refreshCatView(CurrentDepartment(), CurrentCategory());
  LoadCatBox();
  // The new name is put into the refilled box and CatBoxClick run, as if the user had picked it.
  // CatEdit is emptied afterwards, ready for the next name.
  SetCatBoxText(name);
  CatBoxClick();
  CatEdit->clear();
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

void TCatagorieForm::Department1Click() { AddNode(cattree::ctDepartment); }
void TCatagorieForm::Category1Click() { AddNode(cattree::ctCategory); }
void TCatagorieForm::Subcategory1Click() { AddNode(cattree::ctSubCategory); }

// Outside the category mode the same menu entry renames a row of the flat list instead.
void TCatagorieForm::Rename1Click() {
  if (!fCategoryMode) return ListRename();
  if (!MayEdit()) return;
  RefreshShared();
  // GridClicked chooses the grid: 2 is the departments, 3 the sub-categories, and any other value
  // falls to the main list of categories.
  TDBGrid* grid = GridClicked == 2 ? DBGrid2 : GridClicked == 3 ? DBGrid3 : DBGrid1;
  TClientDataSet* data = grid->DataSet();
  if (!data->IsEmpty()) {
    // The old name and the id are read after RefreshShared, so they belong to the row that is
    // current once the tables have been reread.
    const QString old = data->FieldText("CATEGORY");
    const int id = data->FieldValue("CATEGORYID").toInt();
    QString typed = old;
    // The answer is taken as typed: the weighed lines keep its letter case.
    if (platform::Dialogs::Instance().InputQuery("Rename " + old, "Enter new Name", typed, false) &&
        !typed.trimmed().isEmpty())
      Write([&](const QSqlDatabase& db) { cattree::RenameNode(db, id, old, typed, platform::Clock::Now()); });
    // The reload also follows a cancelled prompt or a failed write. The departments are read again
    // just when the rename was made in their grid.
    LoadCatBox();
    if (GridClicked == 2) LoadDepartments();
    refreshCatView(CurrentDepartment(), CurrentCategory());
    if (!MainList.IsEmpty()) {
      SetCatBoxText(MainList.FieldText("CATEGORY").toUpper());
      CatBox->setFocus();
      CatBoxClick();
    }
    RefreshDepartmentProducts();
    RefreshSubCatRelink();
  }
  Commit();
}

void TCatagorieForm::Delete1Click() {
  if (!fCategoryMode) return ListDelete();
  // The grid is tested here and again after RefreshShared, since the refresh may leave it without
  // rows.
  if (!SomDBG || SomDBG->DataSet()->IsEmpty() || !MayEdit()) return;
  RefreshShared();
  TClientDataSet* data = SomDBG->DataSet();
  if (data->IsEmpty()) return;
  const int id = data->FieldValue("CATEGORYID").toInt();
  const QString name = data->FieldText("CATEGORY");
  // CanDeleteCategory answers with the reason against the delete; an empty text means it may go
  // ahead.
  QString refused;
  if (!Read([&](const QSqlDatabase& db) { refused = cattree::CanDeleteCategory(db, id); })) return;
  if (!refused.isEmpty()) {
    platform::ShowMessage(refused);
    // This is matched by its exact wording, so the text here and the one CanDeleteCategory returns
    // must change together.
    if (refused == QLatin1String("Category Not found")) Commit();
    return;
  }
  if (platform::MessageDlg("Delete " + name + " from your category list?", MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // The lists are reloaded only after a successful delete; Commit runs either way.
  if (Write([&](const QSqlDatabase& db) { cattree::DeleteNode(db, id); })) {
    RefreshShared();
    LoadCatBox();
    LoadDepartments();
    refreshCatView(CurrentDepartment(), CurrentCategory());
  }
  Commit();
}

void TCatagorieForm::ChangeCase(bool upper) {
  if (!fCategoryMode) return ListChangeCase(upper);
  if (!MayEdit()) return;
  RefreshShared();
  // Cancel and No do the same: anything but Yes leaves the names alone.
  if (platform::MessageDlg(upper ? "Change all categories to upper case?" : "Change all categories to lower case?",
                           MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes)
    return;
  {
    // The wait cursor lasts for the write alone and is gone before the lists are reloaded.
    const platform::WaitCursor wait;
    Write([&](const QSqlDatabase& db) { cattree::ChangeCaseOfAll(db, upper, platform::Clock::Now()); });
  }
  RefreshShared();
  LoadCatBox();
  LoadDepartments();
  refreshCatView(CurrentDepartment(), CurrentCategory());
}

void TCatagorieForm::Makealluppercase1Click() { ChangeCase(true); }
void TCatagorieForm::Makealllowercase1Click() { ChangeCase(false); }

// Runs the screen modally and returns what was chosen. An empty CatTransferName means no choice:
// the result is false and pChoice keeps what the caller put in it.
bool ShowCatagorieForm(RCatagorieChoice& pChoice) {
  if (!dmDBConnection) return false;
  TCatagorieForm form;
  form.MakerString = pChoice.MakerString;
  form.StartUpQuery = pChoice.StartUpQuery;
  form.ShowModal();
  if (form.CatTransferName.isEmpty()) return false;
  bool number = false;
  const int key = form.CatTransferName.toInt(&number);
  // In the "category" mode the key stays text, even when it looks like a number: "12" stays "12".
  // In another mode "12" becomes the number 12, and text that is no number is handed over as it
  // is.
  pChoice.Key = form.MakerString == QLatin1String("category") || !number ? QVariant(form.CatTransferName) : QVariant(key);
  pChoice.Text = form.CatBox->currentText();
  return true;
}

namespace analysis {

// Fills hooks that the stock and product screens own. Each call builds a fresh choice, so nothing
// is carried from one opening to the next.
void InstallCategoryScreens() {
  // An empty string tells the caller that nothing was chosen.
  inventory::TInventoryScreens::ChooseCategory = [](TViewPForm&) {
    RCatagorieChoice choice{QStringLiteral("category"), {}, {}, {}};
    return ShowCatagorieForm(choice) ? choice.Key.toString() : QString();
  };
  inventory::TInventoryScreens::EditCategories = [](TViewPForm&) {
    RCatagorieChoice choice{QStringLiteral("category"), {}, {}, {}};
    ShowCatagorieForm(choice);
  };
  // Here no choice is nullopt, so it cannot be mistaken for a make's key.
  TViewPForm::ChooseMake = [](TViewPForm&) -> std::optional<std::pair<int, QString>> {
    RCatagorieChoice choice{QStringLiteral("maker"), {}, {}, {}};
    if (!ShowCatagorieForm(choice)) return std::nullopt;
    return std::make_pair(choice.Key.toInt(), choice.Text);
  };
}

}  // namespace analysis
