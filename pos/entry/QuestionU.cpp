/*
 * Runs the modal screen on which modifier questions and their options are maintained. PID sets the
 * mode: -1 works on the global question list, a product's id on the questions linked to that
 * product, and ViewClick and GlobalClick switch between the two. The grids show copies held in
 * client data sets, so a handler asks for its input, sends the change through Write and then loads
 * the lists again. The options follow the current row of the question grid, which is why questions
 * are loaded and positioned before LoadOptions runs. ShowQuestionForm opens the screen and hands
 * back the question chosen for linking in bulk.
 */
#include "pos/entry/QuestionU.h"

#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>
#include <memory>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonPages.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/ModifierTables.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::Dialogs;

namespace {

// Three decimals for quantities and for costs worked out from them, so that 0.25 is offered as
// 0.250.
QString Fixed3(double value) { return QString::number(value, 'f', 3); }

// The conversion errors of typed numbers, as the till words them elsewhere.
std::optional<int> ReadInteger(const QString& text) {
  // Blanks around the number are accepted; an empty text, "12.5" or a value too large for an int
  // gives nullopt.
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> ReadFloat(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

QString NotInteger(const QString& text) { return "'" + text.trimmed() + "' is not a valid integer value"; }
QString NotFloat(const QString& text) { return "'" + text.trimmed() + "' is not a valid floating point value"; }

// value carries the proposed text in and the answer out. The handlers take false as a cancel and
// stop without a message.
bool Ask(const QString& caption, const QString& prompt, QString& value) {
  return Dialogs::Instance().InputQuery(caption, prompt, value);
}

// Options made from a product stand out in the main form's accent colour.
class TProductOptionDelegate : public QStyledItemDelegate {
public:
  // Keeps a plain pointer to the data set and does not own it; the form passes its own member, and
  // the delegate belongs to the grid.
  TProductOptionDelegate(const TClientDataSet* data, QObject* parent) : QStyledItemDelegate(parent), fData(data) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Instructions are stored with PID 0 and stay uncoloured. Selected rows are left out so that
    // the selection remains visible, and the fixed colour stands in when there is no main form.
    // The fill has to come before the base paint, which draws the text over it.
    if (fData->Value(index.row(), fData->FieldIndex("PID")).toInt() > 0 && !(option.state & QStyle::State_Selected))
      painter->fillRect(option.rect, MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17));
    QStyledItemDelegate::paint(painter, option, index);
  }

private:
  const TClientDataSet* fData;
};

}  // namespace

TQuestionForm::TQuestionForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("QuestionForm");
  setWindowTitle("Modifiers - Questions");
  setWindowState(Qt::WindowMaximized);

  NameLabel = new QLabel(this);
  NameLabel->setObjectName("NameLabel");
  QFont big = font();
  big.setPointSize(14);
  big.setBold(true);
  NameLabel->setFont(big);

  // Sets up what the four grids share. Editing in place is off because changes go through the
  // dialogs, and the event filter gives the form the keys first, for Enter and Delete.
  auto grid = [&](const char* name, TClientDataSet* data, QList<TColumn> columns) {
    auto* g = new TDBGrid(this);
    g->setObjectName(name);
    g->Columns = columns;
    g->SetDataSet(data);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->installEventFilter(this);
    return g;
  };
  const auto right = TAlignment::taRightJustify;
  DBGrid1 = grid("DBGrid1", &QuestionData, {{"QID_ORDER", "Seq", 30, right}, {"QUESTION", "Question", 180}, {"SELECTIONCOUNT", "Count", 60, right}});
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // No selection mode is set here, unlike for the other three grids: SelectAllClick,
  // CreateButtonsClick and ClearPageClick work on several options at once.
  DBGrid2 = grid("DBGrid2", &OptionData,
                 {{"QOPTION_ORDER", "Seq", 30, right}, {"OPTIONS", "Options", 200}, {"RETAIL", "Adjust R", 72, right},
                  {"COST", "Adjust C", 72, right}, {"QTY", "Qty", 50, right}, {"PID", "Prod ID", 64, right},
                  {"PAGENUM", "Page", 70, right}});
  DBGrid2->setItemDelegate(new TProductOptionDelegate(&OptionData, DBGrid2));
  DBGrid3 = grid("DBGrid3", &ProductData, {{"PRODUCTNAME", "Product Name", 234}});
  DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid4 = grid("DBGrid4", &ShowProductData, {{"PRODUCTNAME", "Product Name", 300}});
  DBGrid4->setSelectionMode(QAbstractItemView::NoSelection);
  DBGrid4->setMaximumHeight(64);

  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  DBLookupComboBox1->view()->setMinimumWidth(450);
  cbCostBox = new QComboBox(this);
  cbCostBox->setObjectName("cbCostBox");
  // The positions carry meaning: FormShow and cbCostBoxChange take index 1 as "modifiers make up
  // the cost" and index 0 as a fixed cost. Reordering the texts would swap the stored setting.
  cbCostBox->addItems({"Fixed item cost", "Use modifiers as item cost"});

  auto button = [&](const char* name, const QString& caption, auto handler) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumHeight(36);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  AddButton = button("AddButton", "Add", &TQuestionForm::AddClick);
  AddInstructionButton = button("AddInstructionButton", "Add Instruction", &TQuestionForm::AddInstructionClick);
  AddProductButton = button("AddProductButton", "Add Product", &TQuestionForm::AddProductClick);
  AddToProductButton = button("AddToProductButton", "Add to product", &TQuestionForm::AddToProductClick);
  RenameButton = button("RenameButton", "Rename", &TQuestionForm::RenameClick);
  RemoveQuestionButton = button("RemoveQuestionButton", "Remove", &TQuestionForm::RemoveQuestionClick);
  RemoveOptionButton = button("RemoveOptionButton", "Remove", &TQuestionForm::RemoveOptionClick);
  EditQuestionButton = button("EditQuestionButton", "Edit Question", &TQuestionForm::EditQuestion);
  EditOptionButton = button("EditOptionButton", "Edit", &TQuestionForm::EditOption);
  CopyButton = button("CopyButton", "Copy", &TQuestionForm::CopyClick);
  QuestionSequenceButton = button("QuestionSequenceButton", "Sequence", &TQuestionForm::QuestionSequenceClick);
  OptionSequenceButton = button("OptionSequenceButton", "Sequence", &TQuestionForm::OptionSequenceClick);
  CountButton = button("CountButton", "Count", &TQuestionForm::CountClick);
  LinkInBulkButton = button("LinkInBulkButton", "Link In Bulk", &TQuestionForm::LinkInBulkClick);
  ViewButton = button("ViewButton", "View", &TQuestionForm::ViewClick);
  GlobalButton = button("GlobalButton", "Switch to Global Modifier", &TQuestionForm::GlobalClick);
  ExportButton = button("ExportButton", "Export", &TQuestionForm::ExportClick);
  CreateButtonsButton = button("CreateButtonsButton", "Create Modifers as Buttons", &TQuestionForm::CreateButtonsClick);
  SelectAllButton = button("SelectAllButton", "Select All", &TQuestionForm::SelectAllClick);
  // Both stay hidden unless ShowQuestionForm is called with pButtons, as they only make sense for
  // filling a page of sales buttons.
  CreateButtonsButton->setVisible(false);
  SelectAllButton->setVisible(false);

  // Popup menus of the two grids.
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Copy Modifer - Global", this, &TQuestionForm::CopyClick);
    // A scroll area reports the position of its context menu in viewport coordinates, so the
    // viewport has to do the mapping; the grid itself would be off by its header. exec waits for
    // the choice, so the menu can live on the stack.
    menu.exec(DBGrid1->viewport()->mapToGlobal(at));
  });
  DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Select all rows", this, &TQuestionForm::SelectAllClick);
    menu.addAction("Clear Page", this, &TQuestionForm::ClearPageClick);
    menu.exec(DBGrid2->viewport()->mapToGlobal(at));
  });

  // Layout: questions on the left, options in the middle, the products and global list on the right.
  auto* layout = new QGridLayout(this);
  layout->addWidget(NameLabel, 0, 0, 1, 3);
  auto column = [&](int col, std::initializer_list<QWidget*> top, std::initializer_list<TAdvGlowButton*> buttons) {
    auto* box = new QVBoxLayout;
    // The full lists and the filler share the spare height; labels, combo boxes and the one-line
    // DBGrid4 keep their own. fRightStretch is read when column runs, so it must be created before
    // the first call.
    for (QWidget* w : top) box->addWidget(w, (qobject_cast<TDBGrid*>(w) && w != DBGrid4) || w == fRightStretch ? 1 : 0);
    auto* holder = new QWidget(this);
    auto* flow = new platform::FlowLayout(holder);
    for (TAdvGlowButton* b : buttons) flow->addWidget(b);
    box->addWidget(holder);
    layout->addLayout(box, 1, col);
  };
  auto* questionsCaption = new QLabel("Questions", this);
  auto* optionsCaption = new QLabel("Options", this);
  auto* globalCaption = new QLabel("Global Questions", this);
  fProductsCaption = new QLabel("Products with modifiers", this);
  auto* productsCaption = fProductsCaption;
  // Takes the room of the products list while the list is hidden.
  fRightStretch = new QWidget(this);
  fRightStretch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  column(0, {questionsCaption, DBGrid1},
         {AddButton, EditQuestionButton, RemoveQuestionButton, QuestionSequenceButton, CountButton, CopyButton});
  column(1, {optionsCaption, DBGrid2, DBGrid4},
         {AddInstructionButton, AddProductButton, EditOptionButton, RemoveOptionButton, OptionSequenceButton,
          SelectAllButton, CreateButtonsButton, ExportButton});
  column(2, {globalCaption, DBLookupComboBox1, cbCostBox, productsCaption, DBGrid3, fRightStretch},
         {AddToProductButton, RenameButton, LinkInBulkButton, ViewButton, GlobalButton});
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 4);
  layout->setColumnStretch(2, 3);
  resize(1000, 700);

  // Covers the mouse only; moving through the questions by keyboard reaches LoadOptions through
  // eventFilter.
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { LoadOptions(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { EditQuestion(); });
  connect(DBGrid2, &QAbstractItemView::clicked, this, [this] { OptionClick(); });
  connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { EditOption(); });
  connect(DBGrid3, &QAbstractItemView::doubleClicked, this, [this] { ViewClick(); });
  connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this] {
    // In the global list the combo box and the grid show the same questions, so a choice moves the
    // grid along. For a product the combo box only names a question to add, rename or link in
    // bulk, and the grid keeps its row.
    if (PID == -1) GotoQuestion(ChosenQuestion());
    LoadOptions();
  });
  // activated fires for a user's choice and not for setCurrentIndex, so FormShow can set the box
  // without writing the value back to the product.
  connect(cbCostBox, qOverload<int>(&QComboBox::activated), this, [this] { cbCostBoxChange(); });
}

// ---- helpers ----

bool TQuestionForm::Write(const std::function<void(const QSqlDatabase&)>& work,
                          const std::function<QString(const QString&)>& onError) {
  // Only a platform::Exception becomes a message; anything else passes through to the caller. The
  // false result tells a handler to skip its reload and leave the lists as they are.
  try {
    RunWriteUnit(work);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(onError(e.Message()));
    return false;
  }
  return true;
}

QVariant TQuestionForm::Current(TDBGrid* grid, const QString& field) const {
  TClientDataSet* data = grid->DataSet();
  const int index = data->FieldIndex(field);
  // An unknown field throws instead of giving an empty value. QuestionSequenceClick uses this to
  // turn away the global list, which carries no QID_ORDER.
  if (index < 0) throw platform::Exception("Field '" + field + "' not found");
  int row = grid->currentIndex().row();
  // With no current cell the first row stands in. An empty data set has no such row, so callers
  // test HasCurrent first.
  if (row < 0) row = 0;
  return data->Value(row, index);
}

// Asks whether there are rows at all, not whether one was picked; Current then supplies the first
// row if need be.
bool TQuestionForm::HasCurrent(TDBGrid* grid) const { return grid->DataSet() && !grid->DataSet()->IsEmpty(); }

bool TQuestionForm::AskEntryText(const QString& caption, const QString& prompt, QString& text) {
  // An empty answer counts as a cancel. On each refusal the text is cleared as well, so a rejected
  // entry cannot be used by mistake.
  if (!Ask(caption, prompt, text) || text.isEmpty()) {
    text.clear();
    return false;
  }
  if (text.contains(',') || text.contains('!')) {
    platform::ShowMessage("The characters \",!\" are not allowed.");
    text.clear();
    return false;
  }
  return true;
}

qint64 TQuestionForm::ChosenQuestion() const {
  // The combo box holds only texts; its index leads into fGlobalCounts, which LoadGlobalList fills
  // in the same order. -1 means nothing is chosen, which callers test as below 0.
  const int i = DBLookupComboBox1->currentIndex();
  return i >= 0 && i < fGlobalCounts.size() ? fGlobalCounts[i].first : -1;
}

void TQuestionForm::ChooseQuestion(qint64 qid) {
  for (int i = 0; i < fGlobalCounts.size(); ++i)
    if (fGlobalCounts[i].first == qid) {
      DBLookupComboBox1->setCurrentIndex(i);
      return;
    }
  // A question no longer in the list, for instance one just deleted, leaves the box without a
  // choice.
  DBLookupComboBox1->setCurrentIndex(-1);
}

// Returns false and leaves the current row alone when the question is not in the grid, so
// LoadQuestions can fall back to the first row.
bool TQuestionForm::GotoQuestion(qint64 qid) {
  const int field = QuestionData.FieldIndex("QID");
  for (int r = 0; r < QuestionData.RecordCount(); ++r)
    if (QuestionData.Value(r, field).toLongLong() == qid) {
      DBGrid1->setCurrentIndex(DBGrid1->model()->index(r, 1));
      return true;
    }
  return false;
}

// Moving through the options selects none of them: a selection is made on purpose, for the page buttons.
void TQuestionForm::GotoOption(int row) {
  DBGrid2->selectionModel()->setCurrentIndex(DBGrid2->model()->index(row, 1), QItemSelectionModel::NoUpdate);
}

// ---- loading ----

void TQuestionForm::LoadGlobalList() {
  // The choice is remembered by QID, since clearing the box loses it and the index may mean
  // another question after the reload.
  const qint64 chosen = ChosenQuestion();
  DBLookupComboBox1->clear();
  fGlobalCounts.clear();
  for (const modifiers::RQuestion& q : modifiers::GlobalQuestions(TSaleLifecycle::Db())) {
    DBLookupComboBox1->addItem(q.Question);
    // The count is kept beside the id because AddToProductClick gives it to the new link.
    fGlobalCounts << std::pair{q.QID, q.SelectionCount};
  }
  ChooseQuestion(chosen);
}

void TQuestionForm::LoadQuestions() {
  // Remembers the question by its id, as row numbers can change with the reload.
  const qint64 current = HasCurrent(DBGrid1) ? Current(DBGrid1, "QID").toLongLong() : -1;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    QList<QVariantList> rows;
    // The two modes load different fields: the global list has no QID_ORDER and no QLID, because
    // both belong to a product's link. Code that reads either must only run for a product or be
    // ready for Current to throw.
    if (PID == -1) {
      QList<QVariantList> products;
      for (const modifiers::RProductName& p : modifiers::ProductsWithQuestions(db)) products << QVariantList{p.Name, p.ProductID};
      ProductData.SetData({"PRODUCTNAME", "PRODUCTID"}, products);
      for (const modifiers::RQuestion& q : modifiers::GlobalQuestions(db))
        rows << QVariantList{q.PID, q.QID, q.Question, q.SelectionCount};
      QuestionData.SetData({"PID", "QID", "QUESTION", "SELECTIONCOUNT"}, rows);
      AddToProductButton->setVisible(false);
    } else {
      for (const modifiers::RQuestion& q : modifiers::ProductQuestions(db, PID))
        rows << QVariantList{q.Order, q.Question, q.PID, q.QID, q.QLID, q.SelectionCount};
      QuestionData.SetData({"QID_ORDER", "QUESTION", "PID", "QID", "QLID", "SELECTIONCOUNT"}, rows);
      // Empties the product list, which is hidden in this mode. ViewClick therefore has to take
      // what it needs from that list before it loads again.
      ProductData.SetData({"PRODUCTNAME", "PRODUCTID"}, {});
      AddToProductButton->setVisible(true);
    }
    DBGrid3->setVisible(PID == -1);
    fProductsCaption->setVisible(PID == -1);
    fRightStretch->setVisible(PID != -1);
    LoadGlobalList();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The modifier questions could not be read: " + e.Message());
  }
  // Returns to the earlier question, or to the first row when there was none or it has gone.
  if (current < 0 || !GotoQuestion(current)) DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 1));
}

void TQuestionForm::LoadOptions() {
  // Stays empty when no question is current or the read fails, so the grid is emptied and does not
  // go on showing another question's options.
  QList<QVariantList> rows;
  try {
    if (HasCurrent(DBGrid1)) {
      // Prices go in as text with two decimals, and EditOption later offers that same text for
      // editing.
      for (const modifiers::ROption& o :
           modifiers::QuestionOptions(TSaleLifecycle::Db(), Current(DBGrid1, "QID").toLongLong()))
        rows << QVariantList{o.Order,           o.Options, o.Retail.Format(2), o.Cost.Format(2),
                             o.Qty,             o.PID,     o.PageNum,          o.OID,
                             o.QID};
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The options could not be read: " + e.Message());
  }
  // The selection consists of bookmarks into the old rows, so it is dropped before the rows are
  // replaced.
  DBGrid2->ClearSelection();
  OptionData.SetData({"QOPTION_ORDER", "OPTIONS", "RETAIL", "COST", "QTY", "PID", "PAGENUM", "OID", "QID"}, rows);
  GotoOption(0);
}

void TQuestionForm::FormShow() {
  // The options are read for the current question, so the order of these two calls matters.
  // ViewClick and GlobalClick also come through here after changing PID.
  LoadQuestions();
  LoadOptions();
  // Whether the modifiers make up the item's cost is a setting of one product, so the box has no
  // place in the global list.
  if (PID > 0) {
    cbCostBox->setVisible(true);
    try {
      cbCostBox->setCurrentIndex(modifiers::ProductModifierCost(TSaleLifecycle::Db(), PID) ? 1 : 0);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The product could not be read: " + e.Message());
    }
  } else {
    cbCostBox->setVisible(false);
  }
}

void TQuestionForm::OptionClick() {
  QList<QVariantList> rows;
  if (HasCurrent(DBGrid2)) {
    try {
      const int pid = Current(DBGrid2, "PID").toInt();
      const QString name = modifiers::ProductName(TSaleLifecycle::Db(), pid);
      // An instruction has no product: the list stays empty and the small grid is cleared of the
      // name shown for the previous option.
      if (pid > 0 && !name.isEmpty()) rows << QVariantList{name};
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The product could not be read: " + e.Message());
    }
  }
  ShowProductData.SetData({"PRODUCTNAME"}, rows);
}

// ---- questions ----

void TQuestionForm::AddClick() {
  QString text;
  if (!AskEntryText("Add question", "Enter question", text)) return;
  if (Write(
          [&](const QSqlDatabase& db) {
            // The key is drawn inside the write unit, so a failure to get one is reported through
            // the same message as a failed insert. Outside a product the question is stored with
            // -1.
            modifiers::AddQuestion(db, TSaleLifecycle::NextKey("QPRODUCT"), PID > 0 ? PID : -1, text);
          },
          [](const QString& m) { return "The question could not be added: " + m; })) {
    LoadQuestions();
    LoadOptions();
  }
}

void TQuestionForm::AddToProductClick() {
  const qint64 qid = ChosenQuestion();
  if (qid < 0) {
    platform::ShowMessage("Please select a question");
    return;
  }
  try {
    // Looked up before the confirmation, so that a question is not linked to the same product
    // twice.
    if (modifiers::IsLinked(TSaleLifecycle::Db(), qid, PID)) {
      platform::ShowMessage("The Questions has already been added to this item");
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The links could not be read: " + e.Message());
    return;
  }
  if (platform::MessageDlg("Would you like to link\n" + DBLookupComboBox1->currentText() + "\nTo the existing product?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // A valid qid came from this same index, so the access is within the list. The link starts with
  // the question's own selection count; CountClick can change it afterwards for this product
  // alone.
  const int count = fGlobalCounts[DBLookupComboBox1->currentIndex()].second;
  if (Write([&](const QSqlDatabase& db) { modifiers::LinkQuestion(db, qid, PID, count); },
            [](const QString& m) { return "The question could not be linked: " + m; })) {
    LoadQuestions();
    LoadOptions();
  }
}

void TQuestionForm::RenameClick() {
  // Works on the question chosen in the combo box, while EditQuestion works on the current row of
  // the grid.
  const qint64 qid = ChosenQuestion();
  if (qid < 0) {
    platform::ShowMessage("Please select a question");
    return;
  }
  QString text = DBLookupComboBox1->currentText();
  if (!AskEntryText("Add question", "Enter question", text)) return;
  if (Write([&](const QSqlDatabase& db) { modifiers::RenameQuestion(db, qid, text); },
            [](const QString& m) { return "The question could not be renamed: " + m; }))
    LoadQuestions();
}

void TQuestionForm::EditQuestion() {
  if (!HasCurrent(DBGrid1)) return;
  const qint64 qid = Current(DBGrid1, "QID").toLongLong();
  QString text = Current(DBGrid1, "QUESTION").toString();
  if (!Ask("Question", "Edit", text) || text.trimmed().isEmpty()) return;
  // The change goes by QID and so to the question itself, not to the product's link, even when a
  // product is open.
  if (Write([&](const QSqlDatabase& db) { modifiers::RenameQuestion(db, qid, text.trimmed()); },
            [](const QString& m) { return "The question could not be changed: " + m; })) {
    LoadQuestions();
    // Puts the grid back on the renamed question. Its options have not changed, so they are not
    // read again.
    GotoQuestion(qid);
  }
}

void TQuestionForm::RemoveQuestionClick() {
  // The same button means two things: in the global list it deletes the question, for a product it
  // only takes away the link.
  if (PID == -1) RemoveGlobalQuestion();
  else RemoveProductQuestion();
}

void TQuestionForm::RemoveGlobalQuestion() {
  // Deletes what the combo box shows, not the current row of the grid; choosing in the box moves
  // the grid too, but clicking in the grid does not change the box.
  const qint64 qid = ChosenQuestion();
  if (qid < 0) {
    platform::ShowMessage("Please select a question");
    return;
  }
  try {
    // A question still linked to some product is refused; its links have to be removed first.
    if (modifiers::IsLinkedToAny(TSaleLifecycle::Db(), qid)) {
      platform::ShowMessage("Question can not be deleted. It is linked to a product");
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The links could not be read: " + e.Message());
    return;
  }
  if (platform::MessageDlg("Remove the selected question entry?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return;
  if (Write([&](const QSqlDatabase& db) { modifiers::DeleteQuestion(db, qid); },
            [](const QString& m) { return "The question could not be removed: " + m; })) {
    LoadQuestions();
    LoadOptions();
  }
}

void TQuestionForm::RemoveProductQuestion() {
  if (!HasCurrent(DBGrid1)) return;
  if (platform::MessageDlg("Remove the selected question entry from the product?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return;
  // QLID names the link between question and product. Deleting by it leaves the question in the
  // global list and with other products.
  const qint64 qlid = Current(DBGrid1, "QLID").toLongLong();
  if (Write([&](const QSqlDatabase& db) { modifiers::DeleteLink(db, qlid); },
            [](const QString& m) { return "The question could not be removed: " + m; })) {
    LoadQuestions();
    LoadOptions();
  }
}

void TQuestionForm::QuestionSequenceClick() {
  if (!HasCurrent(DBGrid1)) return;
  // Read ahead of the dialog: in the global list the first Current throws "Field 'QID_ORDER' not
  // found", and its message ends the action before anything is asked.
  qint64 qlid = -1;
  QString text;
  try {
    // The global list has no sequence of its own.
    text = Current(DBGrid1, "QID_ORDER").toString();
    qlid = Current(DBGrid1, "QLID").toLongLong();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  const qint64 qid = Current(DBGrid1, "QID").toLongLong();
  if (!Ask("Sequence Number", "Enter order of question", text) || text.trimmed().isEmpty()) return;
  // An entry such as "2.5" is refused rather than rounded. A failed write shows the same text,
  // because the handler below ignores the database's message.
  const std::optional<int> order = ReadInteger(text);
  if (!order) {
    platform::ShowMessage("Only enter integer values");
    return;
  }
  if (Write([&](const QSqlDatabase& db) { modifiers::SetLinkOrder(db, qlid, *order); },
            [](const QString&) { return QStringLiteral("Only enter integer values"); })) {
    LoadQuestions();
    // The row must be restored before LoadOptions, which reads the options of whichever question
    // is current.
    GotoQuestion(qid);
    LoadOptions();
  }
}

void TQuestionForm::CountClick() {
  if (!HasCurrent(DBGrid1)) return;
  QString text = Current(DBGrid1, "SELECTIONCOUNT").toString();
  if (!Ask("Selection Count", "Enter a fix quantity", text) || text.trimmed().isEmpty()) return;
  const std::optional<int> count = ReadInteger(text);
  if (!count) {
    platform::ShowMessage("Error " + NotInteger(text));
    return;
  }
  const qint64 qid = Current(DBGrid1, "QID").toLongLong();
  // Holds one of two changes so that the write and the reload after it are shared.
  std::function<void(const QSqlDatabase&)> work;
  if (PID > 0) {
    const qint64 qlid = Current(DBGrid1, "QLID").toLongLong();
    // qlid is captured by value because it ends with this block, before Write calls the work;
    // count lives to the end of the method, so a reference is enough.
    work = [&, qlid](const QSqlDatabase& db) { modifiers::SetLinkCount(db, qlid, *count); };
  } else {
    // Outside a product the count is set on the question, and the user is warned that this reaches
    // the products linked to it. For an open product only the one link changes.
    if (platform::MessageDlg("This will override your counts for all products linked to this modifier. Continue?",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return;
    work = [&, qid](const QSqlDatabase& db) { modifiers::SetQuestionCount(db, qid, *count); };
  }
  if (Write(work, [](const QString& m) { return "Error " + m; })) {
    LoadQuestions();
    GotoQuestion(qid);
  }
}

void TQuestionForm::CopyClick() {
  if (!HasCurrent(DBGrid1)) return;
  const qint64 qid = Current(DBGrid1, "QID").toLongLong();
  // Declared outside the work so that the new key is still known when the lists are loaded and the
  // copy is looked for.
  qint64 newQid = -1;
  if (!Write(
          [&](const QSqlDatabase& db) {
            // On a client terminal the key comes from the server, like every other new question.
            newQid = TSaleLifecycle::NextKey("QPRODUCT");
            modifiers::CopyQuestion(db, qid, newQid);
          },
          [](const QString& m) { return "The question could not be copied: " + m; }))
    return;
  LoadQuestions();
  GotoQuestion(newQid);
  LoadOptions();
  EditQuestion();
}

void TQuestionForm::LinkInBulkClick() {
  // ShowQuestionForm returns this value after the form closes; it is -1 when no question is chosen
  // in the combo box.
  gModifierID = int(ChosenQuestion());
  SetModalResult(platform::mrOk);
  close();
}

void TQuestionForm::ViewClick() {
  if (!HasCurrent(DBGrid3)) return;
  // PID and the name are both taken before FormShow, which empties the product list once PID names
  // a product.
  PID = Current(DBGrid3, "PRODUCTID").toInt();
  NameLabel->setText(Current(DBGrid3, "PRODUCTNAME").toString());
  DBGrid1->setCurrentIndex(QModelIndex());
  FormShow();
}

void TQuestionForm::GlobalClick() {
  // Has to change before FormShow, since PID decides which lists are loaded and which controls are
  // visible.
  PID = -1;
  NameLabel->setText("Global Modifiers");
  DBGrid1->setCurrentIndex(QModelIndex());
  FormShow();
}

void TQuestionForm::cbCostBoxChange() {
  // Only a product has this setting, and PID is -1 in the global list.
  if (PID <= 0) return;
  const bool on = cbCostBox->currentIndex() == 1;
  Write([&](const QSqlDatabase& db) { modifiers::SetProductModifierCost(db, PID, on); },
        [](const QString& m) { return "The product could not be changed: " + m; });
}

// ---- options ----

void TQuestionForm::AddModifier(Currency pCost, Currency pRetail, double pQty, const QString& pProductName, int pPID) {
  // An option belongs to a question; without one it would be lost.
  if (!HasCurrent(DBGrid1)) {
    platform::ShowMessage("Please select a question");
    return;
  }
  // Both texts and products end up as the same kind of option; pPID 0 marks an instruction without
  // a product, as AddInstructionClick passes it.
  modifiers::ROption o;
  o.QID = Current(DBGrid1, "QID").toLongLong();
  o.Options = pProductName;
  o.Retail = pRetail;
  o.Cost = pCost;
  o.Qty = pQty;
  o.PID = pPID;
  if (Write(
          [&](const QSqlDatabase& db) {
            // o is captured by reference, so the key set here is already in place when AddOption
            // stores the row on the next line.
            o.OID = TSaleLifecycle::NextKey("QOPTION");
            modifiers::AddOption(db, o);
          },
          [](const QString& m) { return "The option could not be added: " + m; }))
    LoadOptions();
}

void TQuestionForm::AddInstructionClick() {
  // AddModifier makes the same test, but only after three dialogs; checking here spares the user
  // from typing answers that would be dropped.
  if (!HasCurrent(DBGrid1)) {
    platform::ShowMessage("Please select a question");
    return;
  }
  QString text;
  if (!AskEntryText("Instructions...", "Enter Instructions", text)) return;
  QString costText = "0";
  if (!Ask("Adjust cost price", "Enter excl cost adjustment?", costText)) return;
  QString retailText = "0";
  if (!Ask("Adjust retail price", "Enter retail price adjustment?", retailText)) return;
  // Both amounts are checked together after the last dialog, and if either cannot be read nothing
  // is stored. An instruction with "0" and "2.50" becomes an option with quantity 1, cost 0 and
  // retail 2.50.
  const std::optional<Currency> cost = Currency::Parse(costText);
  const std::optional<Currency> retail = Currency::Parse(retailText);
  if (!cost || !retail) {
    platform::ShowMessage("Please enter a valid price adjustment");
    return;
  }
  AddModifier(*cost, *retail, 1, text, 0);
}

void TQuestionForm::AddProductClick() {
  // The finder is reached through a hook, so this code does not depend on that screen; with no
  // hook set, the user gets the usual message.
  if (TModifierHooks::ShowProductFinder) TModifierHooks::ShowProductFinder(*this);
  else TMainForm::ScreenNotAvailable("Find...");
}

void TQuestionForm::EditOption() {
  if (!HasCurrent(DBGrid2)) return;
  const qint64 oid = Current(DBGrid2, "OID").toLongLong();
  const int pid = Current(DBGrid2, "PID").toInt();
  // The dialogs run in a fixed order because the cost offered second depends on the quantity
  // entered first. Cancelling any of them leaves the option as it was, since the only write is at
  // the end.
  QString qtyText = Fixed3(Current(DBGrid2, "QTY").toDouble());
  if (!Ask("Adjust quantiy", "Enter item quantity?", qtyText)) return;
  const std::optional<double> qty = ReadFloat(qtyText);
  if (!qty) {
    platform::ShowMessage(NotFloat(qtyText));
    return;
  }
  QString costText = Current(DBGrid2, "COST").toString();
  try {
    // For a product the cost is worked out afresh from its cost price and the new quantity, in
    // place of the stored one: 12.40 at a quantity of 0.25 offers 3.100. An instruction keeps
    // offering its stored cost.
    if (pid > 0) costText = Fixed3(modifiers::ProductCostPrice(TSaleLifecycle::Db(), pid) * *qty);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The product could not be read: " + e.Message());
    return;
  }
  if (!Ask("Cost in relation to QTY", "Enter excl cost adjustment?", costText)) return;
  const std::optional<Currency> cost = Currency::Parse(costText);
  if (!cost) {
    platform::ShowMessage(NotFloat(costText));
    return;
  }
  QString retailText = Current(DBGrid2, "RETAIL").toString();
  if (!Ask("Adjust retail price", "Enter retail price adjustment?", retailText)) return;
  const std::optional<Currency> retail = Currency::Parse(retailText);
  if (!retail) {
    platform::ShowMessage(NotFloat(retailText));
    return;
  }
  QString name = Current(DBGrid2, "OPTIONS").toString();
  if (!Ask("Modifier Name", "Enter Description", name) || name.trimmed().isEmpty()) return;
  // Taken before the reload, because LoadOptions moves to the first row.
  const int row = DBGrid2->currentIndex().row();
  if (Write([&](const QSqlDatabase& db) { modifiers::UpdateOption(db, oid, *cost, *retail, name.trimmed(), *qty); },
            [](const QString& m) { return "The option could not be changed: " + m; })) {
    LoadOptions();
    GotoOption(row);
  }
}

void TQuestionForm::RemoveOptionClick() {
  if (!HasCurrent(DBGrid2)) return;
  if (platform::MessageDlg("Remove the selected option entry?", platform::MsgType::Confirmation, platform::mbYesNo) ==
      platform::mrNo)
    return;
  const qint64 oid = Current(DBGrid2, "OID").toLongLong();
  if (Write([&](const QSqlDatabase& db) { modifiers::DeleteOption(db, oid); },
            [](const QString& m) { return "The option could not be removed: " + m; }))
    LoadOptions();
}

void TQuestionForm::OptionSequenceClick() {
  if (!HasCurrent(DBGrid2)) return;
  // Read before the dialog, so the write goes to the option that was current when the button was
  // pressed.
  const qint64 oid = Current(DBGrid2, "OID").toLongLong();
  QString text = Current(DBGrid2, "QOPTION_ORDER").toString();
  if (!Ask("Sequence Number", "Enter order of modifier", text) || text.trimmed().isEmpty()) return;
  // Whole numbers only; the failure handler below gives the same message for a failed write.
  const std::optional<int> order = ReadInteger(text);
  if (!order) {
    platform::ShowMessage("Only enter integer values");
    return;
  }
  if (Write([&](const QSqlDatabase& db) { modifiers::SetOptionOrder(db, oid, *order); },
            [](const QString&) { return QStringLiteral("Only enter integer values"); }))
    LoadOptions();
}

void TQuestionForm::SelectAllClick() {
  // The selection is kept as bookmarks, not row numbers, so each row is translated first.
  // CreateButtonsClick and ClearPageClick translate back the same way.
  for (int r = 0; r < OptionData.RecordCount(); ++r) DBGrid2->SelectBookmark(OptionData.VisibleBookmarks()[r]);
}

// Shared gate of CreateButtonsClick and ClearPageClick: it explains each refusal itself and
// returns true only after the user has answered Yes, so the callers just stop on false.
bool TQuestionForm::ButtonSelectionChecks() {
  const qsizetype selected = DBGrid2->SelectedRows.size();
  if (selected == 0) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" or \"Shift\" button \n and the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return false;
  }
  if (OptionData.IsEmpty()) {
    platform::MessageDlg("There is no modifiers to add!", platform::MsgType::Information, platform::mbOK);
    return false;
  }
  // CreateButtonsClick keeps BitBtn1 for the way back, so 64 options take up BitBtn2 to BitBtn65.
  if (selected > 64) {
    platform::ShowMessage("A maximum of 64 modifiers are allowed. You have selected " + QString::number(selected));
    return false;
  }
  return platform::MessageDlg("All the displayed buttons will be replaced with your selected list. Would you like to "
                              "continue?",
                              platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes;
}

void TQuestionForm::CreateButtonsClick() {
  if (!ButtonSelectionChecks()) return;
  if (CashForm) {
    // This hook does the actual work, so without it nothing is started. The hiding and colouring
    // hooks are optional and are tested one by one below.
    if (!TModifierHooks::SetButtonName) {
      TMainForm::ScreenNotAvailable("Edit buttons");
      return;
    }
    TCashForm& cash = *CashForm;
    // Works on a copy of the selection and takes the field number once, so the loop does not
    // depend on what the hooks do to the grid.
    const QList<int> selected = DBGrid2->SelectedRows;
    const int oidField = OptionData.FieldIndex("OID");
    // Errors here leave what was done; the buttons are the page's own business.
    try {
      if (TModifierHooks::HideAllPanelButtons) TModifierHooks::HideAllPanelButtons(cash, false);
      // The hook is given no button name; it is told which button is meant through ButtonName,
      // which must therefore be set before each call.
      cash.ButtonName = "BitBtn1";
      TModifierHooks::SetButtonName(cash, "<== back", QString(), true, false);
      if (TModifierHooks::Set_Button_color)
        TModifierHooks::Set_Button_color(cash, "BitBtn1", entry::kButtonFaceColor, true);
      const QSqlDatabase db = TSaleLifecycle::Db();
      for (int i = 0; i < selected.size(); ++i) {
        // A bookmark that is no longer among the visible rows gives -1 and is skipped. Its button
        // number is skipped too, since the number comes from i.
        const int row = int(OptionData.VisibleBookmarks().indexOf(selected[i]));
        if (row < 0) continue;
        // Counts from 2 because BitBtn1 holds "<== back": the first selected option goes to
        // BitBtn2, the second to BitBtn3.
        cash.ButtonName = "BitBtn" + QString::number(i + 2);
        TModifierHooks::SetButtonName(cash, OptionData.Value(row, OptionData.FieldIndex("OPTIONS")).toString(),
                                      OptionData.Value(row, OptionData.FieldIndex("PID")).toString(), true, true);
        // Records on the option which page its button was put on; the Page column shows it after
        // the reload, and ClearPageClick sets it back to 0.
        modifiers::SetOptionPage(db, OptionData.Value(row, oidField).toLongLong(), cash.PageNum);
      }
      // Kept direct on purpose: each button is saved on its own and what was done stays; this stores the
      // last option's page.
      if (MainForm) MainForm->CommitWork();
    } catch (const platform::Exception&) {
    }
  }
  platform::ShowMessage("Button(s) added");
  LoadOptions();
}

void TQuestionForm::ClearPageClick() {
  if (!ButtonSelectionChecks()) return;
  const QList<int> selected = DBGrid2->SelectedRows;
  const int oidField = OptionData.FieldIndex("OID");
  // The ids are collected before the write, so the work inside the unit touches only the database
  // and not the grid.
  QList<qint64> oids;
  for (int bookmark : selected) {
    const int row = int(OptionData.VisibleBookmarks().indexOf(bookmark));
    if (row >= 0) oids << OptionData.Value(row, oidField).toLongLong();
  }
  if (Write(
          [&](const QSqlDatabase& db) {
            // All the options are changed in one write unit, unlike in CreateButtonsClick, where
            // each button is saved separately.
            for (qint64 oid : oids) modifiers::SetOptionPage(db, oid, 0);
          },
          [](const QString& m) { return "The page could not be cleared: " + m; }))
    LoadOptions();
}

void TQuestionForm::ExportClick() {
  if (!MainForm) return;
  TClientDataSet data;
  try {
    // The join keeps only options that have a matching PRODUCT row, so instructions stored with
    // PID 0 and no such product are not exported.
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          " select upper(OPTIONS) as Modifier ,  upper(PRODUCT.PRODUCTNAME) as ProductName "
                          ",upper(PRODUCT.INVDESCRIPTION) as InvDesc  from QOPTION,PRODUCT  where PRODUCT.PRODUCTID = "
                          "QOPTION.PID ");
    data.LoadFrom(q);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The modifiers could not be read: " + e.Message());
    return;
  }
  // The export routines take a grid, so one is built only to carry the columns and is never shown.
  // It is declared after data and so destroyed before it, which keeps its pointer to the data set
  // valid for as long as it exists.
  TDBGrid hidden;
  hidden.Columns = {{"MODIFIER", "MODIFIER"}, {"PRODUCTNAME", "PRODUCTNAME"}, {"INVDESC", "INVDESC"}};
  hidden.SetDataSet(&data);
  MainForm->SelectAllRows(&hidden);
  MainForm->ClearCSVBOX();
  // The file is saved only when the export reports success.
  if (MainForm->ExportToCSV(&hidden, "ModifierExport", false, QString())) MainForm->SaveCSV_FILE("ModifierExport.csv");
}

bool TQuestionForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Delete does nothing in the lists; Enter edits.
    if (key == Qt::Key_Delete && (watched == DBGrid1 || watched == DBGrid3 || watched == DBGrid4 || watched == DBGrid2))
      return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == DBGrid1 || watched == DBGrid3) {
        EditQuestion();
        return true;
      }
      if (watched == DBGrid2) {
        EditOption();
        return true;
      }
    }
  }
  // Runs on release, when the press has already moved the current row, so the options belong to
  // the new question. The event is still passed on afterwards.
  if (event->type() == QEvent::KeyRelease && watched == DBGrid1) LoadOptions();
  return Form::eventFilter(watched, event);
}

int ShowQuestionForm(QWidget* owner, int pid, const QString& nameLabel, bool pButtons) {
  TQuestionForm form(owner);
  // Set before ShowModal, because PID decides what the form loads when it fills its lists.
  form.PID = pid;
  form.NameLabel->setText(nameLabel);
  form.SelectAllButton->setVisible(pButtons);
  form.CreateButtonsButton->setVisible(pButtons);
  form.ShowModal();
  // The result is read while the form still exists and does not depend on how it was closed;
  // LinkInBulkClick is the handler that fills it.
  return form.gModifierID;
}
