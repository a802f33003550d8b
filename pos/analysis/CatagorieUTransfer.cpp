// The category screen's transfers: arming a node and dropping it onto another, the panel that gives
// department-only products a category, and the panel that re-links sub-categories hanging straight under a
// department. Each drop or panel action is one write unit, its questions asked before it.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAClassCodes.h"
#include "shared/DBConnectionModU.h"

using platform::MsgType;

namespace {

// Shown by both Button1Click and Button2Click when no product is selected.
const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// The owner is the connection's context, so the entry stops calling when the owner is destroyed.
// The lambda holds its own copy of run, which may therefore be a temporary.
QAction* AddEntry(QObject* owner, QMenu* menu, const QString& caption, std::function<void()> run) {
  QAction* a = menu->addAction(caption);
  QObject::connect(a, &QAction::triggered, owner, [run] { run(); });
  return a;
}

cattree::RNode RowNode(const TClientDataSet& data) {
  // The values are given by position, so they must keep the order of RNode's fields: id, name,
  // type, sub id, group, grouped by. Both callers catch platform::Exception around this for a row
  // that cannot be read.
  return {data.FieldValue("CATEGORYID").toInt(), data.FieldText("CATEGORY"), data.FieldValue("CATTYPE").toInt(),
          data.FieldValue("SUBID").toInt(),      data.FieldValue("CATGROUP").toInt(), data.FieldText("GROUPEDBY")};
}

}  // namespace

// Adds the transfer entries to menus made earlier and builds the side panels. CategoryMenu, the
// three pop-up menus and the layouts passed in must exist already. The tree's grids are looked at
// only when an entry is chosen.
void TCatagorieForm::BuildTransferPanels(QBoxLayout* root, QBoxLayout* panels) {
  // The menus' entries.
  TransferMenu = CategoryMenu->addMenu("Transfer");
  TransferDepartment1 = AddEntry(this, TransferMenu, "Transfer Department", [this] { DepartMentGridExecute(); });
  TransferCategory1 = AddEntry(this, TransferMenu, "Transfer Category", [this] { CategoryGridExecute(); });
  TransferSubCategory1 = AddEntry(this, TransferMenu, "Transfer Sub Category", [this] { SupCatGridExecute(); });
  Setcashoff1 = AddEntry(this, CategoryMenu, "Set cash off ", [this] { Setcashoff1Click(); });

  PopupMenu2->addSeparator();
  TransferDeps2 = AddEntry(this, PopupMenu2, "Transfer Department", [this] { DepartMentGridExecute(); });
  // KeyOf runs when the entry is chosen, not when the menu is built, so it gives the row that is
  // current at that moment.
  EditGroup1 = AddEntry(this, PopupMenu2, "Edit Group", [this] { EditNodeGroup(KeyOf(DBGrid2)); });
  Edit2 = AddEntry(this, PopupMenu2, "Edit GL Stock Account", [this] { EditNodeStockAccount(KeyOf(DBGrid2)); });
  SetClassification1 = AddEntry(this, PopupMenu2, "Set Classification", [this] { SetClassificationOf(DBGrid2); });
  RemoveClassification1 =
      AddEntry(this, PopupMenu2, "Remove Classification", [this] { RemoveClassificationOf(DBGrid2); });

  CatPopUp->addSeparator();
  TransferCats2 = AddEntry(this, CatPopUp, "Transfer selected categories", [this] { CategoryGridExecute(); });
  Setcashoffcategory1 = AddEntry(this, CatPopUp, "Set cash-off category", [this] { Setcashoff1Click(); });
  EditGroup3 = AddEntry(this, CatPopUp, "Edit Group", [this] { EditNodeGroup(KeyOf(DBGrid1)); });
  EditGLStockAccount2 =
      AddEntry(this, CatPopUp, "Edit GL Stock Account", [this] { EditNodeStockAccount(KeyOf(DBGrid1)); });
  SetClassification2 = AddEntry(this, CatPopUp, "Set Classification", [this] { SetClassificationOf(DBGrid1); });
  ClearClassification1 = AddEntry(this, CatPopUp, "Clear Classification", [this] { RemoveClassificationOf(DBGrid1); });

  PopupMenu3->addSeparator();
  TransferSubs2 = AddEntry(this, PopupMenu3, "Transfer selected Sub Categories", [this] { SupCatGridExecute(); });
  EditGroup2 = AddEntry(this, PopupMenu3, "Edit Group", [this] { EditNodeGroup(KeyOf(DBGrid3)); });
  EditGLStockAccount1 =
      AddEntry(this, PopupMenu3, "Edit GL Stock Account", [this] { EditNodeStockAccount(KeyOf(DBGrid3)); });
  SetClassificationCode1 = AddEntry(this, PopupMenu3, "Set Classification", [this] { SetClassificationOf(DBGrid3); });
  RemoveClassification2 =
      AddEntry(this, PopupMenu3, "Remove Classification", [this] { RemoveClassificationOf(DBGrid3); });

  auto* side = new QHBoxLayout;
  root->addLayout(side);

  // Products with a department only.
  Panel1 = new QWidget(this);
  auto* p1 = new QGridLayout(Panel1);
  p1->setContentsMargins(0, 0, 0, 0);
  Panel1Text = new QLabel(
      "The List of products below requires to be transfered. These products only contain a department. You will "
      "need to add a category to them as well",
      Panel1);
  Panel1Text->setWordWrap(true);
  DBGrid4 = new TDBGrid(Panel1);
  DBGrid4->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid4->verticalHeader()->hide();
  DBGrid4->setContextMenuPolicy(Qt::CustomContextMenu);
  // PRODUCTID is in the data set but not among the columns; Button2Click reads it from there for
  // each selected row.
  DBGrid4->Columns = {{"CATEGORIE", "CATEGORY", 130}, {"PRODUCTNAME", "Product", 220}};
  // The data set has no rows yet. RefreshDepartmentProducts fills it and redraws the grid.
  DBGrid4->SetDataSet(&FDQuery1);
  DBGrid4->setMinimumHeight(90);
  DBGrid4->setMaximumHeight(150);
  edtTransferCat = new QLineEdit(Panel1);
  edtTransferName = new QLineEdit(Panel1);
  // The product's name is for display, while the department beside it can be typed over, being the
  // text that Button3Click filters by.
  edtTransferName->setReadOnly(true);
  edtTransferCat->setPlaceholderText("Department");
  edtTransferName->setPlaceholderText("Product");
  Button3 = new QPushButton("Filter", Panel1);
  Button4 = new QPushButton("Undo Filter", Panel1);
  Button1 = new QPushButton("Start Transfer", Panel1);
  Button2 = new QPushButton("Do Transfer", Panel1);
  p1->addWidget(Panel1Text, 0, 0, 1, 4);
  p1->addWidget(DBGrid4, 1, 0, 1, 4);
  p1->addWidget(edtTransferCat, 2, 0, 1, 2);
  p1->addWidget(edtTransferName, 2, 2, 1, 2);
  p1->addWidget(Button3, 3, 0);
  p1->addWidget(Button4, 3, 1);
  p1->addWidget(Button1, 3, 2);
  p1->addWidget(Button2, 3, 3);
  DBGrid4Menu = new QMenu(this);
  SelectAll1 = AddEntry(this, DBGrid4Menu, "Select All", [this] { SelectAll1Click(); });
  connect(DBGrid4, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DBGrid4Menu->popup(DBGrid4->viewport()->mapToGlobal(at)); });
  connect(DBGrid4, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid4CellClick(i.row()); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  side->addWidget(Panel1, 2);

  // Sub-categories straight under a department.
  Panel4 = new QWidget(this);
  auto* p4 = new QVBoxLayout(Panel4);
  p4->setContentsMargins(0, 0, 0, 0);
  Panel4Text = new QLabel("These Sub Categories will have to be re linked to a Category.", Panel4);
  Panel4Text->setWordWrap(true);
  DBLookupComboBox1 = new QComboBox(Panel4);
  Button5 = new QPushButton("Link To Category", Panel4);
  p4->addWidget(Panel4Text);
  p4->addWidget(DBLookupComboBox1);
  p4->addWidget(Button5);
  p4->addStretch(1);
  // Qt raises activated only for a choice the user makes, so refilling the box in
  // RefreshSubCatRelink does not run the handler.
  connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  side->addWidget(Panel4, 1);

  // The ZRA's class edits and list.
  pnZRA = new QWidget(this);
  auto* z = new QGridLayout(pnZRA);
  z->setContentsMargins(0, 0, 0, 0);
  edtZRA_CCode = new QLineEdit(pnZRA);
  edtZRA_Code = new QLineEdit(pnZRA);
  z->addWidget(new QLabel("Classification", pnZRA), 0, 0);
  z->addWidget(edtZRA_CCode, 0, 1);
  z->addWidget(new QLabel("Code", pnZRA), 1, 0);
  z->addWidget(edtZRA_Code, 1, 1);
  z->setRowStretch(2, 1);
  // textChanged is raised by setText too, not only by typing. That is why both handlers test for
  // the focus before they filter.
  connect(edtZRA_CCode, &QLineEdit::textChanged, this, [this] { edtZRA_CCodeChange(); });
  connect(edtZRA_Code, &QLineEdit::textChanged, this, [this] { edtZRA_CodeChange(); });
  side->addWidget(pnZRA, 1);

  pnClassCodes = new QWidget(this);
  auto* c = new QVBoxLayout(pnClassCodes);
  c->setContentsMargins(0, 0, 0, 0);
  DBGrid5 = new TDBGrid(pnClassCodes);
  DBGrid5->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid5->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid5->verticalHeader()->hide();
  DBGrid5->Columns = {{"ZRC_DESCRIPTION", "Description", 120}, {"ZRC_CODE", "Code", 72}, {"ZRC_TYPE", "Type", 36}};
  DBGrid5->SetDataSet(&qZRAClassification);
  c->addWidget(DBGrid5);
  connect(DBGrid5, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid5CellClick(i.row()); });
  pnClassCodes->setMaximumWidth(280);
  // Position 0 puts the class list in front of whatever the panels' layout already holds.
  panels->insertWidget(0, pnClassCodes, 1);

  // Nothing shows until ShowSidePanels has looked at the mode and at the ZRA setting.
  for (QWidget* w : {Panel1, Panel4, pnZRA, pnClassCodes}) w->hide();
}

void TCatagorieForm::ShowSidePanels() {
  // Set here and relied on elsewhere: the class edits' handlers, ShowClassification, the name
  // prompt, AddNode and CloseSidePanels all go by it, so this has to run before them.
  fZraOn = MainForm && MainForm->ZAR_Active;
  pnZRA->setVisible(fZraOn);
  pnClassCodes->setVisible(fZraOn);
  if (fZraOn) {
    // The rows are read before the grid is redrawn. A failed read is not treated apart; the grid
    // then shows what the data set holds.
    Read([&](const QSqlDatabase& db) { zra::ReadClassList(db, qZRAClassification); });
    DBGrid5->RefreshGrid();
  }
  // The panels hand the look-up box's key to products as a category: only the tree's keys are names.
  if (!fCategoryMode) {
    Panel1->hide();
    Panel4->hide();
    return;
  }
  // Each of these two shows its own panel when it finds rows and hides it when it finds none.
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

// Empties the panels' data sets. The class list is emptied only when the ZRA was on, the one case
// in which ShowSidePanels loads it.
void TCatagorieForm::CloseSidePanels() {
  FDQuery1.SetData({}, {});
  FDQuery2.SetData({}, {});
  if (fZraOn) qZRAClassification.SetData({}, {});
}

// Gives 0 for an empty grid; the group, stock account and classification edits take that as no
// node and return.
int TCatagorieForm::KeyOf(TDBGrid* grid) const {
  const TClientDataSet* data = grid->DataSet();
  return data->IsEmpty() ? 0 : data->FieldValue("CATEGORYID").toInt();
}

// ---- arm and drop ----

void TCatagorieForm::ArmTransfer(TDBGrid* grid) {
  // First half of a transfer. The row's name, type, parent data and id are kept in the form's
  // fields and TransferFlag is raised; DropTransfer later finishes the move or drops it.
  if (!fCategoryMode) return;
  const TClientDataSet* data = grid->DataSet();
  if (data->IsEmpty()) return platform::ShowMessage("Please select a category name to transfer");
  if (!MayEdit()) return;
  try {
    const cattree::RNode node = RowNode(*data);
    actFrom = node.Name;
    CatType = node.Type;
    SubID = node.SubID;
    CatGroup = node.Group;
    CATID = node.Id;
  } catch (const platform::Exception&) {
    // Also cancels a transfer armed earlier, as the fields may by now hold part of another node.
    TransferFlag = false;
    return;
  }
  // OK arms the transfer; No or closing the box leaves it unarmed, even if one had been armed
  // before.
  TransferFlag = platform::MessageDlg("To transfer this category name \"" + actFrom +
                                          "\", please select the category name to transfer to.",
                                      MsgType::Confirmation, platform::mbOK | platform::mbNo) == platform::mrOk;
}

// Three pairs for the three grids: DBGrid2 holds the departments, DBGrid1 the categories, DBGrid3
// the sub-categories. The Execute methods with Grid in their name arm, the others drop.
void TCatagorieForm::DepartMentGridExecute() { ArmTransfer(DBGrid2); }
void TCatagorieForm::CategoryGridExecute() { ArmTransfer(DBGrid1); }
void TCatagorieForm::SupCatGridExecute() { ArmTransfer(DBGrid3); }
void TCatagorieForm::TransferDepartmentExecute() { DropTransfer(DBGrid2); }
void TCatagorieForm::TransferCategoryExecute() { DropTransfer(DBGrid1); }
void TCatagorieForm::TransferSubCatExecute() { DropTransfer(DBGrid3); }

// Second half of a transfer. It returns at once unless ArmTransfer has raised the flag, so calling
// it on a grid with nothing armed does no harm.
void TCatagorieForm::DropTransfer(TDBGrid* grid) {
  if (!TransferFlag) return;
  const TClientDataSet* data = grid->DataSet();
  if (data->IsEmpty()) return platform::ShowMessage("Please select a category to transfer");
  cattree::RNode target;
  try {
    target = RowNode(*data);
  } catch (const platform::Exception&) {
    TransferFlag = false;
    return;
  }
  // Clicking the armed row itself keeps the transfer armed.
  if (target.Name.compare(actFrom, Qt::CaseInsensitive) == 0) return;
  // Lowered before anything is asked, so one arming leads to one drop at most, however it ends:
  // done, refused, declined or failed.
  TransferFlag = false;
  // The pair as the store has it now: another till may have moved either meanwhile.
  std::optional<cattree::RNode> source, now;
  // Stays empty when the drop is allowed. RefuseDrop is asked only with both nodes found, since it
  // is given what the optionals hold.
  QString refused;
  if (Read([&](const QSqlDatabase& db) {
        source = cattree::NodeById(db, CATID);
        now = cattree::NodeById(db, target.Id);
        if (source && now) refused = cattree::RefuseDrop(db, *source, *now);
      })) {
    // The tests run in order: a node that has gone, then a refusal, then the user's question.
    // DropKind is looked at last, and a pair with no kind of drop between them writes nothing.
    if (!source || !now)
      platform::ShowMessage("Category Not found");
    else if (!refused.isEmpty())
      platform::ShowMessage(refused);
    else if (platform::MessageDlg("Add " + actFrom + " category, to " + target.Name + " Continue?",
                                  MsgType::Confirmation, platform::mbYesNo) == platform::mrYes &&
             cattree::DropKind(*source, *now) != cattree::TDropKind::None)
      Write([&](const QSqlDatabase& db) { cattree::DropNode(db, CATID, target.Id); });
  }
  // Runs even when nothing was written, because the screen may be behind what the Read has just
  // found in the store.
  ReloadAfterDrop();
}

void TCatagorieForm::ReloadAfterDrop() {
  LoadCatBox();
  refreshCatView(CurrentDepartment(), CurrentCategory());
  // A move can change which sub-categories lack a category, so the re-link panel is read again
  // too.
  RefreshSubCatRelink();
}

// ---- products with a department only ----

void TCatagorieForm::RefreshDepartmentProducts() {
  // The rows are gathered in a list first. If the read fails the list stays empty, and the panel
  // is hidden as it would be with no such products.
  QList<QVariantList> rows;
  Read([&](const QSqlDatabase& db) {
    for (const cattree::RDepartmentProduct& p : cattree::DepartmentProducts(db))
      rows << QVariantList{p.Categorie, p.ProductName, p.ProductID};
  });
  // The filter set by Button3Click goes before the new rows come, otherwise it would hide part of
  // them. This is also how Button4Click undoes the filter.
  FDQuery1.SetFiltered(false);
  FDQuery1.SetFilter({});
  FDQuery1.SetData({"CATEGORIE", "PRODUCTNAME", "PRODUCTID"}, rows);
  // The selection is kept as bookmarks of the old rows, so it is cleared before the new ones are
  // drawn.
  DBGrid4->ClearSelection();
  DBGrid4->RefreshGrid();
  Panel1->setVisible(fCategoryMode && !FDQuery1.IsEmpty());
}

void TCatagorieForm::DBGrid4CellClick(int row) {
  if (row < 0 || row >= FDQuery1.RecordCount()) return;
  // Grid row 0 is record 1. The clicked product's department then goes into the edit, ready for
  // Button3Click to filter by.
  FDQuery1.SetRecNo(row + 1);
  edtTransferName->setText(FDQuery1.FieldText("PRODUCTNAME"));
  edtTransferCat->setText(FDQuery1.FieldText("CATEGORIE"));
}

void TCatagorieForm::Button3Click() {
  if (!MainForm) return;
  MainForm->Filter_Grid("Categorie", "=", edtTransferCat->text(), &FDQuery1, false);
  // What the filter lets through is selected at once, so a whole department can go on to
  // Button2Click without picking its rows.
  MainForm->SelectAllRows(DBGrid4);
}

void TCatagorieForm::Button4Click() {
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

void TCatagorieForm::SelectAll1Click() {
  if (MainForm) MainForm->SelectAllRows(DBGrid4);
}

// Writes nothing: it tells the user the next step, which depends on whether products are selected
// yet.
void TCatagorieForm::Button1Click() {
  if (FDQuery1.IsEmpty() || !MayEdit()) return;
  if (!DBGrid4->SelectedRows.isEmpty())
    platform::ShowMessage("Select the Category you will be transferring to - then click Do Transfer");
  else
    platform::ShowMessage(kSelectProducts);
}

void TCatagorieForm::Button2Click() {
  if (!MayEdit()) return;
  // Copied once, so the question and the write name the same target. In the category mode this
  // text is a category's name.
  const QString target = CatTransferName;
  if (target.isEmpty()) return platform::ShowMessage("You need to select a Category to transfer to");
  if (DBGrid4->SelectedRows.isEmpty()) return platform::ShowMessage(kSelectProducts);
  if (platform::MessageDlg("The selected products category will be changed to :" + target.toUpper() + " Continue?",
                           MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The product ids are gathered after the yes and before the write, which then needs neither the
  // grid nor its data set.
  QList<int> ids;
  {
    // Reading the ids moves the data set from row to row. The controls are switched off so that
    // the grid does not follow, and the old position is restored before they come on again. A
    // bookmark that can no longer be reached is left out.
    const int keep = FDQuery1.Bookmark();
    FDQuery1.DisableControls();
    for (int b : DBGrid4->SelectedRows)
      if (FDQuery1.GotoBookmark(b)) ids << FDQuery1.FieldValue("PRODUCTID").toInt();
    FDQuery1.GotoBookmark(keep);
    FDQuery1.EnableControls();
  }
  // The products go as one list in one write unit: with three selected, either all three get the
  // category or none does.
  Write([&](const QSqlDatabase& db) { cattree::RehomeProducts(db, ids, target, platform::Clock::Now()); });
  // Moved products drop off the list here, and the selection is cleared, so a second click does
  // not send the same ones again.
  RefreshDepartmentProducts();
  RefreshSubCatRelink();
}

// ---- sub-categories straight under a department ----

void TCatagorieForm::RefreshSubCatRelink() {
  // The same rows fill both FDQuery2 and the box, in the same order. The box's index and the data
  // set's record number stay tied together by that alone.
  QList<QVariantList> rows;
  Read([&](const QSqlDatabase& db) {
    for (const cattree::RNode& n : cattree::StraySubCategories(db)) rows << QVariantList{n.Id, n.Name};
  });
  FDQuery2.SetData({"CATEGORYID", "CATEGORY"}, rows);
  DBLookupComboBox1->clear();
  for (const QVariantList& r : rows) DBLookupComboBox1->addItem(r[1].toString(), r[0]);
  // Selecting by code does not run DBLookupComboBox1Click, so the first entry matches the data set
  // only while FDQuery2 stands on its first record after SetData.
  if (!rows.isEmpty()) DBLookupComboBox1->setCurrentIndex(0);
  Panel4->setVisible(fCategoryMode && !FDQuery2.IsEmpty());
}

void TCatagorieForm::DBLookupComboBox1Click() {
  const int at = DBLookupComboBox1->currentIndex();
  // The index counts from 0 and records from 1: the third entry, index 2, is record 3. An empty
  // box has index -1 and moves nothing.
  if (at >= 0 && at < FDQuery2.RecordCount()) FDQuery2.SetRecNo(at + 1);
}

void TCatagorieForm::Button5Click() {
  if (!fCategoryMode || MainList.IsEmpty() || FDQuery2.IsEmpty() || !MayEdit()) return;
  // The sub-category comes from the panel's data set, the category from the main list's current
  // row. Both keys are taken before the question, so the write uses the pair that was on screen
  // when the button was pressed.
  const int sub = FDQuery2.FieldValue("CATEGORYID").toInt();
  const int category = CurrentCategory();
  if (platform::MessageDlg("Link " + FDQuery2.FieldText("CATEGORY") + " to " + MainList.FieldText("CATEGORY"),
                           MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  Write([&](const QSqlDatabase& db) { cattree::LinkSubCategory(db, sub, category); });
  if (MainForm) MainForm->CommitWork();
  // Read again so that a linked sub-category leaves the panel, which hides itself after the last
  // one. The view then returns to the category that received it.
  RefreshSubCatRelink();
  refreshCatView(CurrentDepartment(), category);
}
