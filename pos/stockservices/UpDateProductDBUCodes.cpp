// The stock item editor: the next free item code, the department, category and sub-category boxes, the
// product's make and the bill-of-materials flag.
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/UpDateProductDBUWidgets.h"
#include "shared/DBConnectionModU.h"

namespace {

// Starts the main transaction before handing out the connection. Without a data module it throws,
// so callers need GuardedRead or a handler of their own.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Signals stay blocked until the function returns. The boxes' change handlers refill other boxes
// through this function, and without the blocker each refill would set off the next handler and
// count as a user's change.
void SetItems(QComboBox* box, const QStringList& items, const QString& selected) {
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(items);
  // The index is set explicitly because a combo box may select its first entry when an empty list
  // is filled. A name that is not in the list gives -1 from findText and so also leaves nothing
  // selected.
  box->setCurrentIndex(selected.isEmpty() ? -1 : box->findText(selected));
}

}  // namespace

void TUpProdDBForm::ConnectCodesAndCategories() {
  for (QLineEdit* e : {SCBarEdit, SCSCEdit, SCPartNumEdit, SCCostCEdit}) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) {
      // exec returns only when the menu has closed, and the chosen action runs before that.
      // fMenuField therefore names the right field during the action, even if the popup has taken
      // the focus, and is null again afterwards.
      fMenuField = e;
      menItemCode->exec(e->mapToGlobal(at));
      fMenuField = nullptr;
    });
  }
  // An empty type tells FillNextItemCode to work out the code's kind from the field.
  connect(Getnextvalue1, &QAction::triggered, this, [this] { FillNextItemCode(QString()); });

  for (QComboBox* box : {DepCatBox, CategoryBox, SubCatBox}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
      // CategoryClear reads this number to know which box to empty: 1 department, 2 category, 3
      // sub-category.
      CatFocus = box == DepCatBox ? 1 : box == CategoryBox ? 2 : 3;
      PopupMenu1->exec(box->mapToGlobal(at));
    });
  }
  // currentIndexChanged also fires for changes made in code, which is why SetItems blocks signals
  // while it fills these boxes.
  connect(DepCatBox, &QComboBox::currentIndexChanged, this, [this] { DepCatBoxChange(); });
  connect(CategoryBox, &QComboBox::currentIndexChanged, this, [this] { CategoryBoxChange(); });
  connect(SubCatBox, &QComboBox::currentIndexChanged, this, [this] { SubCatBoxChange(); });
  connect(Category2, &QAction::triggered, this, [this] { CategoryScreen(); });
  connect(Clear1, &QAction::triggered, this, [this] { CategoryClear(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { CategoryScreen(); });

  for (QWidget* box : {static_cast<QWidget*>(MakeBox), static_cast<QWidget*>(GoodsCatBox)}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
      // MakeClear serves both boxes and tells them apart by this pointer, so it must be set before
      // the menu opens.
      fMenuField = box;
      CatMenu->exec(box->mapToGlobal(at));
      fMenuField = nullptr;
    });
  }
  connect(AddMake1, &QAction::triggered, this, [this] { MakeScreen(); });
  connect(Clear2, &QAction::triggered, this, [this] { MakeClear(); });
  connect(cbBOM, &QComboBox::currentIndexChanged, this, [this] { cbBOMChange(); });

  // Enter walks from department to category, sub-category and make.
  OnEnter(DepCatBox, [this] { return CategoryBox; });
  OnEnter(CategoryBox, [this] { return SubCatBox; });
  OnEnter(SubCatBox, [this] { return MakeBox; });
  OnEnter(cbBOM, [this] { return UnitBox; });
}

// Works in two directions: with an empty pType the field decides the kind of code, otherwise the
// kind decides the field. For example, kCodeBarcode fills SCBarEdit even when the focus is
// elsewhere. If no pair matches, nothing is read or changed.
void TUpProdDBForm::FillNextItemCode(const QString& pType) {
  stock::GuardedRead([&] {
    const QList<QPair<QLineEdit*, const char*>> fields{{SCBarEdit, stock::kCodeBarcode},
                                                       {SCSCEdit, stock::kCodeStock},
                                                       {SCPartNumEdit, stock::kCodePart},
                                                       {SCCostCEdit, stock::kCodeCost}};
    QLineEdit* target = nullptr;
    QString type = pType;
    if (type.isEmpty()) {
      // The code field the menu was opened on, else the one that has the focus.
      QWidget* focused = fMenuField ? fMenuField : QApplication::focusWidget();
      for (const auto& [field, kind] : fields)
        if (field == focused) {
          target = field;
          type = QLatin1String(kind);
        }
      // This leaves only the lambda; GuardedRead itself still finishes normally.
      if (!target) return;
    } else {
      for (const auto& [field, kind] : fields)
        if (type == QLatin1String(kind)) target = field;
      if (!target) return;
    }
    // Fetched outside the try on purpose: a missing connection also throws EDatabaseError, and
    // inside it would reach the handler that speaks about the item code.
    const QSqlDatabase db = StoreDb();
    try {
      // A next value of 1042 is written as "1042"; no value empties the field. If the query
      // throws, the field keeps its text.
      const std::optional<qint64> next = stock::NextItemCode(db, type);
      target->setText(next ? QString::number(*next) : QString());
    } catch (const EDatabaseError&) {
      // A server gone away is told as such, not as a code that cannot count on.
      if (dmDBConnection->QueltoDBConnection.LinkLost() || dmDBConnection->QueltoDBConnection.DropIfLost())
        throw ELinkLost();
      platform::ShowMessage("Item code contains string value and can not increment");
    }
  });
}

// Replaces the cached list that the category methods below work from. The boxes are not refilled
// here, and a database error passes on to the caller.
void TUpProdDBForm::ReloadCategories() { fCategories = stock::ReadCategories(StoreDb()); }

void TUpProdDBForm::SelectCategoryByName(const QString& pName) {
  const stock::RCategoryIds ids = stock::CategoryIdsByName(fCategories, pName);
  FillCategoryBoxes(ids.Department, ids.Category, ids.SubCategory);
}

// The model works out all three lists and selections from the cached categories. SetItems fills
// the boxes silently, so the change handlers do not run and cannot empty the lower boxes again;
// that is why gCategory has to be set here directly.
void TUpProdDBForm::FillCategoryBoxes(int pDep, int pCat, int pSub) {
  const stock::RCategoryBoxes b = stock::FillCategoryBoxes(fCategories, pDep, pCat, pSub);
  SetItems(DepCatBox, b.Departments, b.Department);
  SetItems(CategoryBox, b.Categories, b.Category);
  SetItems(SubCatBox, b.SubCategories, b.SubCategory);
  gCategory = b.gCategory;
}

// A new department makes the old category and sub-category meaningless, so both boxes are emptied
// before the new children are looked up. If there are none to be had, the category box stays
// empty.
void TUpProdDBForm::DepCatBoxChange() {
  SetItems(CategoryBox, {}, {});
  SetItems(SubCatBox, {}, {});
  const QString department = DepCatBox->currentText();
  if (!department.isEmpty())
    if (const std::optional<QStringList> children = stock::ChildrenOf(fCategories, department)) {
      QStringList sorted = *children;
      // The default sort is case-sensitive, so "Zinc" comes before "apple".
      sorted.sort();
      SetItems(CategoryBox, sorted, {});
    }
  Panel.Changed();
}

// An empty choice clears gCategory. A category for which ChildrenOf gives an answer is stored
// there and its children are offered; without an answer gCategory stays as it was.
void TUpProdDBForm::CategoryBoxChange() {
  SetItems(SubCatBox, {}, {});
  const QString category = CategoryBox->currentText();
  if (category.isEmpty()) {
    gCategory.clear();
  } else if (const std::optional<QStringList> children = stock::ChildrenOf(fCategories, category)) {
    QStringList sorted = *children;
    sorted.sort();
    SetItems(SubCatBox, sorted, {});
    gCategory = category;
  }
  Panel.Changed();
}

void TUpProdDBForm::SubCatBoxChange() {
  // The more specific choice wins: this replaces the category name that CategoryBoxChange stored.
  gCategory = SubCatBox->currentText();
  Panel.Changed();
}

void TUpProdDBForm::CategoryClear() {
  // Any CatFocus value other than 1, 2 or 3 gives no box, and the action does nothing.
  QComboBox* box = CatFocus == 1 ? DepCatBox : CatFocus == 2 ? CategoryBox : CatFocus == 3 ? SubCatBox : nullptr;
  if (!box) return;
  const QSignalBlocker block(box);
  box->setCurrentIndex(-1);
}

void TUpProdDBForm::CategoryScreen() {
  if (MainForm && !MainForm->CheckAccess(19, MainForm->The_UserID, true)) return;
  // The screen opens on the deepest level that is filled. With department "Food", category "Dairy"
  // and no sub-category it opens on "Dairy".
  const QString opened = !SubCatBox->currentText().isEmpty()   ? SubCatBox->currentText()
                         : !CategoryBox->currentText().isEmpty() ? CategoryBox->currentText()
                                                                 : DepCatBox->currentText();
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("category");
  choice.StartUpQuery = opened;
  if (!ShowCatagorieForm(choice)) return;
  // Coming back with the same name asks nothing. Another name is applied only after a yes, and
  // SelectCategoryByName then sets all three boxes from it.
  if (choice.Text != opened &&
      platform::MessageDlg("Update category?", platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    SelectCategoryByName(choice.Text);
}

void TUpProdDBForm::MakeScreen() {
  stock::GuardedRead([&] {
    if (MainForm && !MainForm->CheckAccess(19, MainForm->The_UserID, true)) return;
    RCatagorieChoice choice;
    choice.MakerString = QStringLiteral("maker");
    if (!ShowCatagorieForm(choice)) return;
    // Makes are taken over by key, whereas CategoryScreen goes by the returned name.
    MakeBox->SetKeyValue(choice.Key);
    MakeBox->setFocus();
  });
}

void TUpProdDBForm::MakeClear() {
  // The box the menu was opened on comes first, since the open menu may have moved the focus; the
  // focused widget is the fallback.
  QWidget* focused = fMenuField ? fMenuField : QApplication::focusWidget();
  if (focused == MakeBox) MakeBox->Clear();
  else if (focused == GoodsCatBox) GoodsCatBox->Clear();
}

void TUpProdDBForm::cbBOMChange() {
  // While the form is being filled, a change of the box is not an edit. ApplyBOMMode is skipped
  // too, so the filling code has to call it itself if the layout must follow.
  if (fFilling) return;
  Panel.Changed();
  ApplyBOMMode();
}

void TUpProdDBForm::ApplyBOMMode() {
  // Index 1 is the bill-of-materials choice; any other index, including -1 for no selection, gives
  // the normal selling layout.
  const bool bom = cbBOM->currentIndex() == 1;
  lbSoldUsed->setText(bom ? "Used" : "Sold");
  const QList<QWidget*> selling{ProfitPerEdit, lbProfitPer,     ProfitEdit,     lbProfit,       MinMEdit,
                                lbMinM,        MarkUpEdit,      lbMarkUp,       RetailPriceEdit, lbRetail,
                                lbRetailUnit,  WholesaleEdit,   lbWholesale,    OtherEdit,      lbOther,
                                OtherEdit2,    lbOther2,        edtRRP_1,       lbRRP1,         edtRRP_2,
                                lbRRP2,        edtSpecialPrice, lbSpecialPrice, edtSpecialCost, lbSpecialCost,
                                GRetailEdit,   lbGRetail,       btIncVAT};
  // Only visibility changes. The hidden price fields keep their texts.
  for (QWidget* w : selling) w->setVisible(!bom);
}
