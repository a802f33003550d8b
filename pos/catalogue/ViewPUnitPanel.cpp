// The inventory screen's search panel: the code-start and phrase searches and their "Go" buttons, the
// listing order, the File menu's refresh, filter and column entries, and the view toggles.
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/TouchKeyboard.h"

namespace {

// Adds the search, ordering and menu controls to the inventory form and runs two of the searches
// behind them. BuildSearchPanel creates the buttons and connects them to the form's methods; a
// search then loads its list through OpenProductList, where the position of the filled argument
// decides what is searched. SearchInt holds the number of the search last run, and a load that
// fails is told to the user while the handler carries on. The view toggles keep their state in
// fDetailsShown, fPanelShown and fPanelHidden, so each click undoes the one before.
struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Runs `run` when the watched box takes the focus.
class TFocusIn : public QObject {
public:
  TFocusIn(QObject* parent, std::function<void()> run) : QObject(parent), fRun(std::move(run)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) fRun();
    // The base class answers false, so the box still receives its focus event.
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> fRun;
};

using inventory::SubMenu;

void ShowListFailure(const std::exception& e) {
  // A platform exception carries its text as a QString; another exception's bytes are read in the
  // system's local encoding.
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  platform::ShowMessage(pe ? pe->Message() : QString::fromLocal8Bit(e.what()));
}

}  // namespace

void TViewPForm::BuildSearchPanel() {
  // Takes the button member by reference and fills it, so the member is set once this returns.
  // Placing the button in a layout is left to the caller.
  const auto go = [this](QPushButton*& b, QWidget* parent, std::function<void()> run) {
    b = new QPushButton("Go", parent);
    b->setMaximumWidth(48);
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
  };
  // The search tab: phrase, field search and codes starting with a text.
  QWidget* search = PageControl1->widget(0);
  auto* sg = qobject_cast<QGridLayout*>(search->layout());
  go(SpeedButton5, search, [this] { PhraseSearch(); });
  go(SpeedButton1, search, [this] { FindName(); });
  ItemEdit = new QLineEdit(search);
  ItemEdit->setObjectName("ItemEdit");
  ItemEdit->setPlaceholderText("Codes starting...");
  go(SpeedButton6, search, [this] { FindByItemCode(); });
  sg->addWidget(SpeedButton5, 0, 4);
  sg->addWidget(SpeedButton1, 1, 4);
  sg->addWidget(new QLabel("Codes starting...", search), 2, 0);
  sg->addWidget(ItemEdit, 2, 1, 1, 3);
  sg->addWidget(SpeedButton6, 2, 4);
  sg->setVerticalSpacing(2);
  PageControl1->setMaximumHeight(124);
  connect(PhraseEdit, &QLineEdit::returnPressed, this, [this] { PhraseSearch(); });
  connect(ItemEdit, &QLineEdit::returnPressed, this, [this] { FindByItemCode(); });
  // The box is the filter's parent because installEventFilter takes no ownership; the two are
  // destroyed together. Entering the phrase box therefore resets the filter before a phrase is
  // typed.
  PhraseEdit->installEventFilter(new TFocusIn(PhraseEdit, [this] { ResetFilter1Click(); }));

  // "Go" beside the item code and beside the makes.
  // Each shares its box's cell, so the screen grows no wider.
  if (auto* cg = qobject_cast<QGridLayout*>(ItemCodeEdit->parentWidget()->layout())) {
    QWidget* page = ItemCodeEdit->parentWidget();
    auto* cell = new QWidget(page);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The box leaves the grid before it moves into the new cell, which then takes row 1, column 4
    // with box and button side by side.
    cg->removeWidget(ItemCodeEdit);
    ItemCodeEdit->setParent(cell);
    go(SpeedButton4, cell, [this] { GetBCode(); });
    row->addWidget(ItemCodeEdit, 1);
    row->addWidget(SpeedButton4);
    cg->addWidget(cell, 1, 4);
  }
  if (auto* vg = qobject_cast<QGridLayout*>(MakeBox->parentWidget()->layout())) {
    go(SpeedButton3, MakeBox->parentWidget(), [this] { MakeBoxClick(); });
    vg->addWidget(SpeedButton3, 2, 1, Qt::AlignRight);
  }
  // `activated` fires on the user's choice and not when code sets the index, so restoring a saved
  // order does not save it again.
  connect(rgOrderBy, qOverload<int>(&QComboBox::activated), this, [this] { rgOrderByClick(); });

  // The File menu's view, filter and column entries.
  QMenu* file = nullptr;
  for (QAction* a : MainMenu->actions())
    if (a->menu() && a->text() == QLatin1String("File")) file = a->menu();
  if (!file) file = MainMenu->addMenu("File");
  // Stays null when the menu has no "Exit"; inserting before a null action appends, so the entries
  // then land at the end.
  QAction* exit = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == QLatin1String("Exit")) exit = a;
  QMenu* view = new QMenu("View", file);
  file->insertMenu(exit, view);
  connect(view->addAction("Refresh"), &QAction::triggered, this, [this] { Refresh1Click(); });
  connect(view->addAction("Toggle search panel"), &QAction::triggered, this, [this] { ogglesearchpanel1Click(); });
  QAction* reset = new QAction("Reset Filter", file);
  file->insertAction(exit, reset);
  connect(reset, &QAction::triggered, this, [this] { ResetFilter1Click(); });
  connect(SubMenu(file, "Columns")->addAction("Reset columns"), &QAction::triggered, this,
          [this] { Resetcolumns1Click(); });
}

// ---- searches ----

void TViewPForm::FindByItemCode() {
  const QString code = ItemEdit->text().trimmed();
  if (code.isEmpty()) return;
  const RCursor cursor;
  SearchInt = 7;
  // 0 means that no position is known. A failure to remember one is ignored, since the search can
  // run without it.
  int recNo = 0;
  try {
    recNo = RememberRecNo();
  } catch (const std::exception&) {
  }
  rbAllProducts->setChecked(true);
  ResetFilter1Click();
  SetSortLabel("Sorted by barcode");
  try {
    // The code goes in as the eighth argument; the phrase search fills the seventh.
    OpenProductList({}, {}, {}, {}, {}, {}, {}, code);
  } catch (const std::exception& e) {
    ShowListFailure(e);
  }
  if (recNo > 0) {
    try {
      ReturnToRecNo(recNo);
    } catch (const std::exception&) {
    }
  }
  // Written again after the reset and the load, so 7 is the value left when the search ends.
  SearchInt = 7;
}

void TViewPForm::PhraseSearch() {
  SearchInt = 14;
  {
    // The inner block restores the normal cursor before the totals are worked out.
    const RCursor cursor;
    try {
      // "milk" is sent as "%milk%". An empty box sends "%%" and still loads a list, unlike the
      // code search, which stops on empty text.
      OpenProductList({}, {}, {}, {}, {}, {}, "%" + PhraseEdit->text() + "%");
    } catch (const std::exception& e) {
      ShowListFailure(e);
    }
  }
  ShowGridTotals();
  ShowStockValueTotals();
}

void TViewPForm::rgOrderByClick() {
  // Index 1 is saved as 1; another index, including -1 for no choice, is saved as 0.
  if (MainForm) MainForm->SaveStockOrderBy(rgOrderBy->currentIndex() == 1 ? 1 : 0);
}

// ---- columns and view toggles ----

void TViewPForm::Resetcolumns1Click() {
  if (MainForm) MainForm->Del_Columns(ColumnFile());
}

void TViewPForm::AdvGlowButton14Click() {
  fDetailsShown = !fDetailsShown;
  // The keyboard and the side panel take turns: one is shown exactly when the other is hidden. The
  // details are read when the panel appears, not when it goes.
  TouchKeyboard1->setVisible(!fDetailsShown);
  SidePanel->setVisible(fDetailsShown);
  if (fDetailsShown) {
    ShowDescriptionAndLocations();
    ShowCodesAndSuppliers();
  }
}

void TViewPForm::ogglesearchpanel1Click() {
  if (fPanelShown) {
    // The totals strip and the detail panes, as they are shown now.
    QList<QWidget*> panel{SidePanel, TouchKeyboard1};
    // The progress bar and the activity indicator come and go with their work: left alone.
    if (QLayout* root = layout())
      for (int i = 0; i < root->count(); ++i)
        if (QLayout* l = root->itemAt(i)->layout(); l && l->indexOf(CostEdit) >= 0)
          for (int j = 0; j < l->count(); ++j)
            if (QWidget* w = l->itemAt(j)->widget(); w && w != ProgressBar1 && w != ActivityIndicator1) panel << w;
    fPanelHidden.clear();
    for (QWidget* w : panel)
      if (!w->isHidden()) {
        // Only widgets that were showing are remembered, so the next toggle does not reveal one
        // that was already hidden. A widget listed twice is stored once, because it is hidden by
        // its second turn.
        fPanelHidden << w;
        w->hide();
      }
  } else {
    for (QWidget* w : fPanelHidden) w->show();
    fPanelHidden.clear();
  }
  fPanelShown = !fPanelShown;
}
