/*
 * Edits the recipe of the product PID: the stock items linked to it, with their quantity, cost,
 * note and pack settings. The finder opened from the search button picks an item, CalculateCost
 * prices the quantity typed for it, and AddButtonClick checks and stores the link. The pick is
 * held in plain fields that ShowPick copies to the controls, so code that changes those fields has
 * to call it afterwards. The handlers that change a link store it first and then call updateGrid,
 * which reads the list, the total cost and the type lock afresh. PID must be set before FormShow,
 * and Done passes the recipe's cost on to the product.
 */
#include "pos/stockservices/MakeFormU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/RecipeLinks.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;

// The store for a read; a link lost before connects again here.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A file name proposed from a product's name: its path separators would name another folder.
QString FileNamePart(QString text) {
  // A product called FISH/CHIPS gives FISH-CHIPS.
  for (QChar& c : text)
    if (c == '/' || c == '\\') c = '-';
  return text;
}

}  // namespace

// Builds the controls and connects them; nothing is read from the store until FormShow. The
// closing ResetPick leaves the quantity locked and Add disabled until a product has been picked.
TMakeForm::TMakeForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("MakeForm");
  setWindowTitle("Mange product recipe - link items");
  SetPosition(poOwnerFormCenter);
  resize(1000, 640);
  auto* root = new QVBoxLayout(this);

  Panel1 = new QLabel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setStyleSheet("font-size: 16pt; font-weight: bold; padding: 6px;");
  root->addWidget(Panel1);

  auto* grid = new QGridLayout;
  auto* typeLabel = new QLabel("Type?", this);
  gTypeBox = new QComboBox(this);
  gTypeBox->setObjectName("gTypeBox");
  // The order counts: FormShow and GetMakeType take index 0 as cascade and index 1 as recipe.
  gTypeBox->addItems({"Cascade - (beer single)", "Recipe (pizza\\burger)"});
  AdvGlowButton12 = new QPushButton("Search", this);
  AdvGlowButton12->setObjectName("AdvGlowButton12");
  AdvGlowButton12->setToolTip("Find Item");
  AdvGlowButton12->setMinimumSize(100, 34);
  NameLabelCtrl = new QLabel("Product Name", this);
  NameLabelCtrl->setObjectName("NameLabel");
  NameLabelCtrl->setStyleSheet("font-weight: bold;");
  lb_CostCtrl = new QLabel("Cost Price", this);
  lb_CostCtrl->setObjectName("lb_Cost");
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(gTypeBox, 0, 1);
  grid->addWidget(AdvGlowButton12, 0, 2);
  grid->addWidget(NameLabelCtrl, 0, 3, 1, 2);
  grid->addWidget(lb_CostCtrl, 0, 5);

  Label_2Ctrl = new QLabel("QTY", this);
  Label_2Ctrl->setObjectName("Label_2");
  QuantityEditCtrl = new QLineEdit(this);
  QuantityEditCtrl->setObjectName("QuantityEdit");
  Label6Ctrl = new QLabel("Per Unit", this);
  Label6Ctrl->setObjectName("Label6");
  auto* costLabel = new QLabel("Cost", this);
  CostEditCtrl = new QLineEdit(this);
  CostEditCtrl->setObjectName("CostEdit");
  CostEditCtrl->setReadOnly(true);
  AddButton = new QPushButton("Add", this);
  AddButton->setObjectName("AddButton");
  AddButton->setMinimumSize(100, 34);
  grid->addWidget(Label_2Ctrl, 1, 0);
  grid->addWidget(QuantityEditCtrl, 1, 1);
  grid->addWidget(Label6Ctrl, 1, 2);
  grid->addWidget(costLabel, 1, 3);
  grid->addWidget(CostEditCtrl, 1, 4);
  grid->addWidget(AddButton, 1, 5);

  auto* noteLabel = new QLabel("Note", this);
  cbNotes = new QComboBox(this);
  cbNotes->setObjectName("cbNotes");
  cbNotes->setEditable(true);
  // The limit holds for typed text and also for a note that DBGrid1CellClick puts here.
  cbNotes->lineEdit()->setMaxLength(10);
  FindStockItem = new QPushButton("Set Note", this);
  FindStockItem->setObjectName("FindStockItem");
  auto* packLabel = new QLabel("Part Of Pack", this);
  cbPack = new QComboBox(this);
  cbPack->setObjectName("cbPack");
  // The adding and storing code compares the text with "yes", and DBGrid1CellClick selects by
  // index, so neither the words nor their order can change alone.
  cbPack->addItems({"no", "yes"});
  edtPackQty = new QLineEdit("1", this);
  edtPackQty->setObjectName("edtPackQty");
  edtPackQty->setPlaceholderText("Pack Deduct Qty");
  AdvGlowButton1 = new QPushButton("Set Pack", this);
  AdvGlowButton1->setObjectName("AdvGlowButton1");
  grid->addWidget(noteLabel, 2, 0);
  grid->addWidget(cbNotes, 2, 1);
  grid->addWidget(FindStockItem, 2, 2);
  grid->addWidget(packLabel, 2, 3);
  auto* packRow = new QHBoxLayout;
  packRow->addWidget(cbPack);
  packRow->addWidget(edtPackQty);
  grid->addLayout(packRow, 2, 4);
  grid->addWidget(AdvGlowButton1, 2, 5);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  root->addLayout(grid);

  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const auto col = [](const char* field, const char* caption, int width, int decimals = -1) {
    TColumn c;
    c.FieldName = field;
    c.Caption = caption;
    c.Width = width;
    c.Decimals = decimals;
    return c;
  };
  DBGrid1->Columns = {col("PRODUCTNAME", "Linked Item Name", 170), col("COSTPRICE", "Unit Cost", 75, 2),
                      col("UCOSTQTY", "Update cost & Qty", 125),    col("PERKG", "per Qty Unit", 90),
                      col("QUANTITY", "Qty", 50),                     col("UNIT", "Unit", 45),
                      col("USEPRODUCTOTD", "Use product of day", 135), col("LISTONINV", "List on invoice", 105),
                      col("MAKETYPE", "Type", 70),                    col("RQTY", "Receipt Cost", 95, 2),
                      col("PACK", "Part Of Pack", 90),                col("PACKQTY", "Pack Deduct Qty", 115),
                      col("USER_NOTE", "Note", 80),
                      // The export finds each component's item codes by this column.
                      col("PRODUCTLINK", "ProductID", 75)};
  // The grid keeps a pointer to Link_Query, which the destructor has to take back.
  DBGrid1->SetDataSet(&Link_Query);
  DBGrid1->installEventFilter(this);
  // With this policy the actions added to the grid below form its context menu.
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  Remove1 = new QAction("Remove", this);
  auto* flags = new QMenu(this);
  // A doubled ampersand shows as one; a single one would mark a shortcut key.
  UpdateCost1 = flags->addAction("Update cost && qty");
  NoUpdateCost1 = flags->addAction("Do not update cost && qty");
  ListOnInvoice1 = flags->addAction("List on invoice (add/remove)");
  auto* flagsItem = new QAction("Set flags", this);
  flagsItem->setMenu(flags);
  SelectAll1 = new QAction("Select all rows", this);
  ExportToCSV1 = new QAction("Export to CSV", this);
  DBGrid1->addActions({Remove1, flagsItem, SelectAll1, ExportToCSV1});
  root->addWidget(DBGrid1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Recipe cost", this));
  CostTotalEdit = new QLineEdit(this);
  CostTotalEdit->setObjectName("CostTotalEdit");
  CostTotalEdit->setReadOnly(true);
  CostTotalEdit->setMaximumWidth(140);
  bottom->addWidget(CostTotalEdit);
  bottom->addStretch(1);
  Button3 = new QPushButton("Remove Item", this);
  Button3->setObjectName("Button3");
  BitBtn1 = new QPushButton("&Done", this);
  BitBtn1->setObjectName("BitBtn1");
  for (QPushButton* b : {Button3, BitBtn1}) {
    b->setMinimumSize(120, 40);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);

  Timer1.setInterval(500);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    Timer1.stop();
    // The finder opens by itself only for a product that has no linked items yet.
    if (Link_Query.IsEmpty()) AdvGlowButton12Click();
  });
  connect(AdvGlowButton12, &QPushButton::clicked, this, [this] { AdvGlowButton12Click(); });
  // textEdited fires for the user's typing only, so ShowPick can set the text without starting a
  // calculation or a message.
  connect(QuantityEditCtrl, &QLineEdit::textEdited, this, [this] { CalculateCost(); });
  connect(QuantityEditCtrl, &QLineEdit::returnPressed, this, [this] {
    CalculateCost();
    CostEditCtrl->setFocus();
  });
  QuantityEditCtrl->installEventFilter(this);
  connect(CostEditCtrl, &QLineEdit::returnPressed, this, [this] { AddButton->setFocus(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(FindStockItem, &QPushButton::clicked, this, [this] { FindStockItemClick(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Remove1, &QAction::triggered, this, [this] { Button2Click(); });
  connect(UpdateCost1, &QAction::triggered, this, [this] { SetUpdateCost(true); });
  connect(NoUpdateCost1, &QAction::triggered, this, [this] { SetUpdateCost(false); });
  connect(ListOnInvoice1, &QAction::triggered, this, [this] { ToggleListOnInvoice(); });
  connect(SelectAll1, &QAction::triggered, this, [this] {
    if (MainForm) MainForm->SelectAllRows(DBGrid1);
  });
  connect(ExportToCSV1, &QAction::triggered, this, [this] { ExportToCSVClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });
  ResetPick();
}

// The grid is a child widget and is deleted by the base class after the members, Link_Query among
// them, are gone. Detaching it here keeps it from reaching a destroyed data set.
TMakeForm::~TMakeForm() { DBGrid1->SetDataSet(nullptr); }

// Tells the user that a store change failed. The error's own text appears only while the link
// stands; a lost link gets the common message instead.
void TMakeForm::WriteFailed(const QString& what, const platform::Exception& e) {
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  platform::MessageDlg(what + "\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                           "\nNothing was changed. Please try again.",
                       platform::MsgType::Error, platform::mbOK);
}

// Returns to the state with no item picked. PLINKID 0 is what AddButtonClick refuses, and the
// read-only quantity is what makes the event filter ask for a product first.
void TMakeForm::ResetPick() {
  PLINKID = 0;
  NameLabel = QStringLiteral("Product Name");
  lb_Cost = QStringLiteral("Cost Price");
  Label_2 = QStringLiteral("QTY");
  Label6 = QStringLiteral("Per Unit");
  CANS = Currency();
  CostAns2 = Currency();
  QFlag = false;
  CaseSize = 0;
  QuantityEdit.clear();
  CostEdit.clear();
  QuantityEditReadOnly = true;
  AddButtonEnabled = false;
  ShowPick();
}

// Copies one way, from the fields to the controls. Typed text survives it only because
// CalculateCost has stored the quantity in QuantityEdit before.
void TMakeForm::ShowPick() {
  NameLabelCtrl->setText(NameLabel);
  lb_CostCtrl->setText(lb_Cost);
  Label_2Ctrl->setText(Label_2);
  Label6Ctrl->setText(Label6);
  QuantityEditCtrl->setText(QuantityEdit);
  CostEditCtrl->setText(CostEdit);
  QuantityEditCtrl->setReadOnly(QuantityEditReadOnly);
  AddButton->setEnabled(AddButtonEnabled);
}

// gRecepeType only proposes the type. If the product already has links, the type of the first one
// wins and the box is locked, so a recipe is not continued with another type.
void TMakeForm::FormShow() {
  try {
    gTypeBox->setCurrentIndex(gRecepeType == 0 ? 0 : 1);
    const QString type = stock::FirstLinkType(Db(), PID);
    // A null string means that there is no link yet, which is not the same as a link with an empty
    // type.
    if (!type.isNull()) {
      gTypeBox->setCurrentIndex(type == QLatin1String(stock::kCascade) ? 0 : 1);
      gTypeBox->setEnabled(false);
    }
    QSqlQuery p = ExecSql(Db(), "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {PID});
    QString name;
    if (p.next()) name = p.value(0).toString();
    else platform::ShowMessage("Product was not found");
    ResetPick();
    Panel1->setText(name.toUpper());
    updateGrid();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // The finder is modal, so it is started from the timer half a second later and not from within
  // this method.
  if (Show_Search) Timer1.start();
}

// Reloads everything that depends on the links. The type can be chosen only while the list is
// empty, so removing the last item unlocks it again.
void TMakeForm::updateGrid() {
  stock::LoadRows(Link_Query, stock::ReadRows(Db(), stock::ComponentsSql(), {PID}));
  DBGrid1->RefreshGrid();
  CostTotalEdit->setText(stock::LinkedUnitCost(Db(), PID).Format(2));
  gTypeBox->setEnabled(Link_Query.IsEmpty());
}

// Gives -1 for an empty list, otherwise a row that exists. Without a valid current row it falls
// back to the first: if row 5 was current and only 3 rows are left, the result is 0.
int TMakeForm::CurrentRow() const {
  if (Link_Query.IsEmpty()) return -1;
  const QModelIndex i = DBGrid1->currentIndex();
  return i.isValid() && i.row() < Link_Query.RecordCount() ? i.row() : 0;
}

// The handlers below take a negative result as "nothing to work on" and return without a message.
int TMakeForm::CurrentLinkID() const {
  const int row = CurrentRow();
  return row < 0 ? -1 : Link_Query.Value(row, Link_Query.FieldIndex("LINKID")).toInt();
}

// Loads the row's note and pack settings into the entry controls, so that Set Note and Set Pack
// start from what is stored. AddButtonClick reads the same controls, so a new item takes these
// values unless they are changed.
void TMakeForm::DBGrid1CellClick() {
  const int row = CurrentRow();
  if (row < 0) return;
  cbNotes->setEditText(Link_Query.Value(row, Link_Query.FieldIndex("USER_NOTE")).toString());
  cbPack->setCurrentIndex(Link_Query.Value(row, Link_Query.FieldIndex("PACK")).toBool() ? 1 : 0);
  edtPackQty->setText(Link_Query.Value(row, Link_Query.FieldIndex("PACKQTY")).toString());
}

// Multiplies the picked item's unit cost in CANS by the quantity: 12.50 times 0.3 gives 3.75. An
// empty or unreadable quantity leaves the previous cost standing.
void TMakeForm::CalculateCost() {
  QuantityEdit = QuantityEditCtrl->text();
  if (QuantityEdit.isEmpty()) return;
  bool ok = false;
  // This conversion always expects a decimal point, whatever the regional settings, so "0,3" is
  // refused with the hint.
  const double qty = QuantityEdit.trimmed().toDouble(&ok);
  if (!ok) {
    platform::ShowMessage(stock::kQuantityHint);
    return;
  }
  // CostAns2 keeps the amount that will be stored; the edit shows it at two decimals only.
  CostAns2 = Currency::FromDouble(CANS.ToDouble() * qty);
  CostEdit = CostAns2.Format(2);
  CostEditCtrl->setText(CostEdit);
}

// The search starts from the name of the product being edited. ShowPick runs once the modal finder
// has closed, so changes made to the pick fields meanwhile reach the controls.
void TMakeForm::AdvGlowButton12Click() {
  TPriceListForm finder(this);
  finder.AddProductFlag = false;
  finder.TopingsFlag = false;
  finder.LinkFlag = true;
  finder.SearchOn = Panel1->text();
  finder.ShowModal();
  ShowPick();
  QuantityEditCtrl->setFocus();
}

QString TMakeForm::GetMakeType() const {
  return QString::fromLatin1(gTypeBox->currentIndex() == 0 ? stock::kCascade : stock::kRecipe);
}

// Checks from the simplest to the dearest before anything is written: an item is picked, it is not
// the product itself, it would not close a loop, and quantity and cost are usable. Each refusal
// gives its own message and leaves the entry as typed.
void TMakeForm::AddButtonClick() {
  // Covers a quantity whose cost has not been worked out yet; a cost already shown is kept.
  if (CostEditCtrl->text().trimmed().isEmpty()) CalculateCost();
  if (PLINKID == 0 || NameLabel.trimmed().isEmpty()) {
    platform::ShowMessage("First select a product.");
    return;
  }
  if (PID == PLINKID) {
    platform::ShowMessage(stock::kLinkToSelf);
    return;
  }
  try {
    // If product A already contains B, linking A into B would make each part of the other, and a
    // cost built up from components would have no end.
    if (stock::ClosesLinkLoop(Db(), PID, PLINKID)) {
      platform::ShowMessage(stock::kCircularLinking);
      return;
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (QuantityEditCtrl->text().trimmed().isEmpty() || CostEditCtrl->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter Qty and New Cost.");
    return;
  }
  // The cost per unit is the cost divided by the quantity: 0 or less is no quantity.
  if (!stock::RecipeQuantity(QuantityEditCtrl->text())) {
    platform::ShowMessage(stock::kQuantityHint);
    return;
  }
  stock::RRecipeComponent c;
  c.ProductID = PID;
  c.ComponentID = PLINKID;
  c.Quantity = QuantityEditCtrl->text();
  // The calculated amount is stored and not the two-decimal text in the edit.
  c.Cost = CostAns2;
  c.PerKg = QFlag;
  c.MakeType = GetMakeType();
  c.Note = cbNotes->currentText();
  c.Pack = cbPack->currentText() == QLatin1String("yes");
  // The text goes back into the edit before it is used, so the user sees exactly the pack quantity
  // that is stored.
  edtPackQty->setText(stock::PackQtyText(edtPackQty->text()));
  c.PackQty = edtPackQty->text();
  QString refusal;
  try {
    refusal = stock::AddRecipeComponent(c);
  } catch (const platform::Exception& e) {
    WriteFailed("The item could not be linked.", e);
    return;
  }
  // A refusal is an answer and not a failure: the text says why the item was not linked, while
  // store errors arrive as exceptions above.
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return;
  }
  // The link is already stored at this point. A failed reload is therefore reported as a read
  // failure, because WriteFailed would say that nothing was changed.
  try {
    updateGrid();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

// Stores the pack choice and quantity for the current row only, however many rows are selected.
void TMakeForm::AdvGlowButton1Click() {
  const int link = CurrentLinkID();
  if (link < 0) return;
  edtPackQty->setText(stock::PackQtyText(edtPackQty->text()));
  try {
    stock::StoreRecipePack(link, cbPack->currentText() == QLatin1String("yes"), edtPackQty->text());
    updateGrid();
  } catch (const platform::Exception& e) {
    WriteFailed("The pack settings could not be stored.", e);
  }
}

void TMakeForm::FindStockItemClick() {
  const int link = CurrentLinkID();
  if (link < 0) return;
  try {
    stock::StoreRecipeNote(link, cbNotes->currentText());
    updateGrid();
  } catch (const platform::Exception& e) {
    WriteFailed("The note could not be stored.", e);
  }
}

// Serves the Remove Item button, the context menu and the Delete key alike, and removes the
// current row's link without asking first.
void TMakeForm::Button2Click() {
  if (Link_Query.IsEmpty()) {
    platform::ShowMessage("There is nothing to delete!");
    return;
  }
  try {
    if (stock::RemoveRecipeComponent(PID, CurrentLinkID()) == stock::TRemoveResult::NotFound)
      platform::ShowMessage("Item could not be removed.");
  } catch (const platform::Exception& e) {
    WriteFailed("Item could not be removed.", e);
  }
  // Runs after a failed or fruitless removal too, so a link that is already gone from the store
  // also leaves the list.
  try {
    updateGrid();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

// Sets the flag to the given state, so repeating the same menu choice changes nothing more, unlike
// ToggleListOnInvoice, where it reverses the last one.
void TMakeForm::SetUpdateCost(bool on) {
  const int link = CurrentLinkID();
  if (link < 0) return;
  try {
    stock::SetRecipeUpdateCost(link, on);
    updateGrid();
  } catch (const platform::Exception& e) {
    WriteFailed("The flag could not be set.", e);
  }
}

void TMakeForm::ToggleListOnInvoice() {
  const int link = CurrentLinkID();
  if (link < 0) return;
  try {
    stock::ToggleRecipeListOnInvoice(link);
    updateGrid();
  } catch (const platform::Exception& e) {
    WriteFailed("The flag could not be set.", e);
  }
}

void TMakeForm::ExportToCSVClick() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  // The file is saved only if the export succeeded. The name comes from the heading, which
  // FormShow put in capitals, with its path separators replaced.
  if (MainForm->ExportToCSV(DBGrid1, "Recipe", true, QString()))
    MainForm->SaveCSV_FILE("Product_Recipe_" + FileNamePart(Panel1->text()) + ".CSV");
}

// Passes the recipe's cost on in one of two ways. With the product editor open, the cost goes
// through its fields and its own save, so that the editor does not keep an older cost; otherwise
// FinishRecipe hands it to the main form through the callback.
void TMakeForm::BitBtn1Click() {
  try {
    if (UpProdDBForm) {
      // The editor saves the product with the recipe's cost; without a recipe it keeps its own.
      if (stock::HasLinks(Db(), PID)) {
        const Currency cost = stock::LinkedUnitCost(Db(), PID);
        // Curr1 receives the full amount and the edit its two-decimal text; both must be set
        // before the editor's save is called.
        UpProdDBForm->Curr1 = cost.ToDouble();
        UpProdDBForm->KostPriceEdit->setText(cost.Format(2));
        UpProdDBForm->UpdateProductButtonClick();
      }
      // Comes after the editor's save and also runs for a product without links.
      stock::MarkLinked(PID);
    } else {
      stock::FinishRecipe(PID, [](int product, Currency cost) {
        if (MainForm) MainForm->Make_Update_Product_Cost(product, cost);
      });
    }
  } catch (const platform::Exception& e) {
    WriteFailed("The product's cost could not be updated.", e);
    // The form stays open, so Done can be pressed again once the store answers.
    return;
  }
  SetModalResult(platform::mrOk);
  close();
}

bool TMakeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Button2Click();
    // Returning true ends the key press here, so the grid does not handle it as well.
    return true;
  }
  // A read-only quantity means that no product is picked; the click is answered with the reason
  // instead of leaving the user in a field that takes no typing.
  if (watched == QuantityEditCtrl && event->type() == QEvent::MouseButtonPress && QuantityEditCtrl->isReadOnly()) {
    platform::ShowMessage("First select a product!");
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}
