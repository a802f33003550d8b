// The inventory screen's price groups and special groups: the "Price group" and "Specials" tabs, their
// Edit menus and the "Search..." tab's two buttons. Every command acts on the key of the chosen list
// entry and commits as one unit (off the screen's thread); the writes are in InventoryPriceGroups.
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/catalogue/InventoryPriceGroups.h"
#include "pos/catalogue/PriceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using inventory::TGroupKind;
using platform::Currency;
using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

// Builds the two group tabs and runs the commands that create, delete, view and fill price groups
// and special groups. A command usually checks the user's right, takes the chosen group or asks
// for one, confirms where needed, and hands its write to RunGroupUnit, which returns an error text
// that is empty on success. Results such as missing products come back through captured locals and
// are told afterwards on the screen's thread. Reads go through Guarded, which turns an exception
// into a message. After a change the group list or the product list is loaded again, so the screen
// follows the store.
const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";
const char* const kPerBarcode = "This product is sold per barcode and can not have a special price";
const char* const kNotFound = "Product not found!";

// The screen's own connection, for reads on the screen's thread. The write units use the `db` they
// are given instead, since a Qt database connection belongs to the thread that opened it.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

struct RBusy {
  // Override cursors stack, so each one set must be restored once. The destructor does that on an
  // early return or an exception as well.
  RBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RBusy() { QGuiApplication::restoreOverrideCursor(); }
};

// A lost link wins over the exception's own text: it is recognised by the exception's type or by
// the state of the connection, since a dropped server can also surface as an ordinary query error.
QString ErrorText(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dynamic_cast<const ELinkLost*>(&e) || (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  return lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromLocal8Bit(e.what());
}

// A read of the store that fails (the server gone) is said and ends the command.
bool Guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
  }
  return false;
}

// A check that throws counts as a refusal: Guarded shows the error and returns false, and
// `allowed` is not looked at. The order of the && matters, because `allowed` is filled by the call
// on its left.
bool Allowed40() {
  bool allowed = false;
  return Guarded([&] { allowed = !MainForm || MainForm->CheckAccess(40, MainForm->The_UserID, true); }) && allowed;
}

// Closing the question without an answer counts as No.
bool Confirmed(const QString& text) { return MessageDlg(text, MsgType::Confirmation, platform::mbYesNo) == platform::mrYes; }

// Shows one message per key, so three missing products give three boxes and an empty list gives
// none.
void SayEach(const QList<int>& ids, const char* text) {
  for (qsizetype i = 0; i < ids.size(); ++i) ShowMessage(text);
}

// Tells the user that nothing was changed, which relies on the failed unit having been undone as a
// whole. Do not use it after a step that has already been committed.
void SayFailure(const QString& error) {
  MessageDlg(error + "\nNothing was changed. Please try again.", MsgType::Error, platform::mbOK);
}

// A group list that reads its groups when it first drops down, so the screen opens without them.
class TGroupBox : public QComboBox {
public:
  // `load` is expected to fill this same box. It runs in the middle of showPopup, before the base
  // class draws the list, so the entries are there when it opens.
  TGroupBox(QWidget* parent, std::function<void()> load) : QComboBox(parent), fLoad(std::move(load)) {}
  // Set by Fill after the entries are in. A read that fails leaves it false, and the next
  // drop-down tries again.
  bool Loaded = false;
  void showPopup() override {
    if (!Loaded) fLoad();
    QComboBox::showPopup();
  }

private:
  std::function<void()> fLoad;
};

// The chosen entry: a group counts as chosen when its text, trimmed, is not empty.
std::optional<inventory::RGroup> Chosen(const QComboBox* box) {
  if (!box || box->currentIndex() < 0 || box->currentText().trimmed().isEmpty()) return std::nullopt;
  // Returns a copy of the key and name, so the caller may reload the list and still use them.
  return inventory::RGroup{box->currentData().toInt(), box->currentText()};
}

// Refills the box and keeps the chosen group by its key, not by its position, as groups may have
// been added or removed. The box must be a TGroupBox, because the cast at the end is not checked.
void Fill(QComboBox* box, const QList<inventory::RGroup>& groups) {
  const QVariant chosen = box->currentData();
  box->clear();
  for (const inventory::RGroup& g : groups) box->addItem(g.Description, g.ID);
  // Qt selects the first entry when items are added to an empty box, so "nothing chosen" has to be
  // set back to -1. A chosen group that is no longer listed also gives -1, because findData does
  // not find it.
  box->setCurrentIndex(chosen.isValid() ? box->findData(chosen) : -1);
  static_cast<TGroupBox*>(box)->Loaded = true;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// ---- controls and menus ----

void TViewPForm::BuildPriceGroupControls() {
  // "Price group", before the Specials tab.
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  auto* pg = new QGridLayout(TabSheet3);
  pg->setContentsMargins(4, 4, 4, 4);
  pg->setVerticalSpacing(2);
  PriceGroupBox = new TGroupBox(TabSheet3, [this] { LoadPriceGroups(); });
  PriceGroupBox->setObjectName("PriceGroupBox");
  PriceGroupBox->setMinimumWidth(170);
  PGroupEdit = new QLineEdit(TabSheet3);
  PGroupEdit->setObjectName("PGroupEdit");
  PGroupEdit->setPlaceholderText("Enter new price group name");
  Button5 = Button(TabSheet3, "Button5", "View");
  Button3 = Button(TabSheet3, "Button3", "Delete");
  Button4 = Button(TabSheet3, "Button4", "Create New");
  Button16 = Button(TabSheet3, "Button16", "Info");
  Button17 = Button(TabSheet3, "Button17", "Add Products");
  pg->addWidget(PriceGroupBox, 0, 0);
  pg->addWidget(Button5, 0, 1);
  pg->addWidget(Button3, 0, 2);
  pg->addWidget(Button17, 0, 3);
  pg->addWidget(PGroupEdit, 1, 0);
  pg->addWidget(Button4, 1, 1);
  pg->addWidget(Button16, 1, 2);
  pg->setColumnStretch(0, 1);

  // "Specials": the discount button of the price commands joins the tab's own controls.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->tabText(i) == QLatin1String("Specials")) TabSheet4 = PageControl1->widget(i);
  // Without a "Specials" tab one is added at the end, so the rest of the method can rely on
  // TabSheet4.
  if (!TabSheet4) {
    TabSheet4 = new QWidget;
    PageControl1->addTab(TabSheet4, "Specials");
  }
  TabSheet4->setObjectName("TabSheet4");
  // The index is looked up after the possible addition, so the new page lands directly before
  // "Specials" in both cases.
  PageControl1->insertTab(PageControl1->indexOf(TabSheet4), TabSheet3, "Price group");
  // A widget can hold one layout, so the old one must go before the new grid is set. Deleting a
  // layout does not delete the widgets it arranged; they remain children of the page and can be
  // placed again.
  delete TabSheet4->layout();
  auto* sg = new QGridLayout(TabSheet4);
  sg->setContentsMargins(4, 4, 4, 4);
  sg->setHorizontalSpacing(4);
  sg->setVerticalSpacing(2);
  SpecialGroupBox = new TGroupBox(TabSheet4, [this] { LoadSpecialGroups(); });
  SpecialGroupBox->setObjectName("SpecialGroupBox");
  SpecialGroupBox->setMinimumWidth(150);
  Button8 = Button(TabSheet4, "Button8", "View =>");
  Button7 = Button(TabSheet4, "Button7", "New");
  Button9 = Button(TabSheet4, "Button9", "Edit");
  Button6 = Button(TabSheet4, "Button6", "Delete");
  Button15 = Button(TabSheet4, "Button15", "Info");
  Button12 = Button(TabSheet4, "Button12", "Promotions");
  Button13 = Button(TabSheet4, "Button13", "Set Price");
  Button24 = Button(TabSheet4, "Button24", "Find On Special");
  Button23 = Button(TabSheet4, "Button23", "Round");
  cbSpecialPrice = new QCheckBox("Set Price On Enter", TabSheet4);
  cbSpecialDisc = new QCheckBox("Set Disc On Enter", TabSheet4);
  // "99" is the starting value of the round-off digits that Button23Click reads.
  edtSpecialRound = new QLineEdit("99", TabSheet4);
  edtSpecialRound->setObjectName("edtSpecialRound");
  edtSpecialRound->setAlignment(Qt::AlignCenter);
  edtSpecialRound->setMaximumWidth(36);
  auto* roundRow = new QHBoxLayout;
  roundRow->setSpacing(2);
  roundRow->addWidget(new QLabel("Round To", TabSheet4));
  roundRow->addWidget(edtSpecialRound);
  roundRow->addWidget(Button23);
  sg->addWidget(SpecialGroupBox, 0, 0, 1, 2);
  sg->addWidget(Button8, 0, 2);
  sg->addWidget(Button7, 0, 3);
  sg->addWidget(Button9, 0, 4);
  sg->addWidget(Button6, 0, 5);
  sg->addWidget(Button15, 0, 6);
  sg->addWidget(Button13, 1, 0);
  // Button20 is not made here. When it is absent, its cell stays empty.
  if (Button20) sg->addWidget(Button20, 1, 1);
  sg->addWidget(Button24, 1, 2, 1, 2);
  sg->addLayout(roundRow, 1, 4, 1, 2);
  sg->addWidget(Button12, 1, 6);
  sg->addWidget(cbSpecialPrice, 2, 0, 1, 2);
  sg->addWidget(cbSpecialDisc, 2, 2, 1, 3);
  for (QPushButton* b : {Button8, Button7, Button9, Button6, Button15, Button12, Button13, Button24, Button23})
    b->setStyleSheet("padding: 1px 4px");
  if (Button20) Button20->setStyleSheet("padding: 1px 4px");
  for (QPushButton* b : {Button5, Button3, Button4, Button16, Button17}) b->setStyleSheet("padding: 1px 4px");

  // The "Search..." tab's two buttons, after its "Go" buttons.
  if (auto* search = qobject_cast<QGridLayout*>(PageControl1->widget(0)->layout())) {
    Button21 = Button(PageControl1->widget(0), "Button21", "Add To Price Group");
    Button22 = Button(PageControl1->widget(0), "Button22", "Add To Special");
    search->addWidget(Button21, 0, 5);
    search->addWidget(Button22, 1, 5);
  }

  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  // `activated` answers to the user's choice alone. Setting the index from code, as Fill and
  // Button4Click do, does not start this handler.
  connect(PriceGroupBox, qOverload<int>(&QComboBox::activated), this, [this] { PriceGroupBoxClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button16, &QPushButton::clicked, this, [this] { Button16Click(); });
  connect(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  connect(SpecialGroupBox, qOverload<int>(&QComboBox::activated), this, [this] { SpecialGroupBoxClick(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
  connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
  connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
  connect(Button24, &QPushButton::clicked, this, [this] { Button24Click(); });
  connect(Button23, &QPushButton::clicked, this, [this] { Button23Click(); });
  // This button runs the same handler as "Add Products" on the price group tab, so a change there
  // affects both.
  if (Button21) connect(Button21, &QPushButton::clicked, this, [this] { Button17Click(); });
  if (Button22) connect(Button22, &QPushButton::clicked, this, [this] { Button22Click(); });
  // The tab's boxes and the Options menu's entries are one setting each.
  connect(cbSpecialPrice, &QCheckBox::toggled, SetPriceOnEnter1, &QAction::setChecked);
  // Box and menu entry drive each other. This does not loop, because setChecked emits `toggled`
  // only when the state really changes: the echo finds the value already set and stops.
  connect(SetPriceOnEnter1, &QAction::toggled, cbSpecialPrice, &QCheckBox::setChecked);
  connect(cbSpecialDisc, &QCheckBox::toggled, SetDiscOnEnter1, &QAction::setChecked);
  connect(SetDiscOnEnter1, &QAction::toggled, cbSpecialDisc, &QCheckBox::setChecked);
}

// Adds its entries under an "Edit" submenu of the given menu, split into price groups and
// specials. The captions differ little, so check the handler: "selected items" works on the whole
// selection, while "Add or Edit selected item" works on the current product.
void TViewPForm::AddPriceGroupPopupEntries(QMenu* pPopup) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  QMenu* edit = inventory::SubMenu(pPopup, "Edit");
  QMenu* price = inventory::SubMenu(edit, "Price group");
  item(price, "Add selected items", [this] { Addall1Click(); });
  item(price, "Add or Edit selected item", [this] { Add1Click(); });
  item(price, "Remove selected item", [this] { Removefromgroup1Click(); });
  QMenu* specials = inventory::SubMenu(edit, "Specials");
  item(specials, "Add or Edit selected item", [this] { Addselected1Click(); });
  item(specials, "Add selected items", [this] { Addalltospecilagroup1Click(); });
  item(specials, "Remove selected item", [this] { Removefromgroup2Click(); });
}

// On a failed read the message is shown and the box keeps its old entries, since GroupList throws
// before Fill starts to clear.
void TViewPForm::LoadPriceGroups() {
  Guarded([this] { Fill(PriceGroupBox, inventory::GroupList(Store(), TGroupKind::Price)); });
}

void TViewPForm::LoadSpecialGroups() {
  Guarded([this] { Fill(SpecialGroupBox, inventory::GroupList(Store(), TGroupKind::Special)); });
}

// Runs one write unit with the form's commands switched off, so a second command cannot start
// while the first is working. The callers read their captured locals right after this returns, so
// the work must be finished by then.
QString TViewPForm::RunGroupUnit(
    int pSteps, std::function<void(const QSqlDatabase& db, const std::function<void(qint64, qint64)>& progress)> pWork) {
  SetCommandsEnabled(false);
  QString error;
  // Exceptions become the returned text. That keeps one way of reporting failures and makes sure
  // the commands are switched on again below.
  try {
    error = RunStoreUnit(pSteps, std::move(pWork));
  } catch (const std::exception& e) {
    error = ErrorText(e);
  }
  SetCommandsEnabled(true);
  return error;
}

// ---- the group views ----

void TViewPForm::ShowGroupView(bool pPriceGroup, int pID) {
  {
    const RBusy busy;
    // The old filter is dropped before the load, so it cannot narrow the group's list.
    fFilter.reset();
    const QString id = QString::number(pID);
    if (pPriceGroup)
      OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, id);
    else
      OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, id);
    SetSortLabel(pPriceGroup ? "Sorted by price group" : "Sorted by special group");
    // The search number and the viewed group are recorded after the load. If the load throws,
    // these lines are skipped and the earlier values stay. A price group sets 8 and a special
    // group 9.
    SearchInt = pPriceGroup ? 8 : 9;
    (pPriceGroup ? fViewedPriceGroup : fViewedSpecialGroup) = pID;
    ShowItemCount();
  }
  // Runs outside the block above, so the busy cursor is gone while the totals are worked out.
  ShowGridTotals();
}

namespace {

// The chosen group, or the message, the tab and the list's focus that ask for one.
std::optional<inventory::RGroup> AskGroup(TViewPForm& f, bool pPriceGroup, const char* pMessage = nullptr) {
  // Looks at the box that belongs to the asked kind; the two kinds have separate lists and keys.
  const std::optional<inventory::RGroup> g = Chosen(pPriceGroup ? f.PriceGroupBox : f.SpecialGroupBox);
  if (g) return g;
  ShowMessage(pMessage ? pMessage : pPriceGroup ? "Please select a price group" : "Please select a special group");
  // The tab is brought forward before the focus is set, because a box on a hidden page cannot take
  // the focus.
  f.PageControl1->setCurrentWidget(pPriceGroup ? f.TabSheet3 : f.TabSheet4);
  (pPriceGroup ? f.PriceGroupBox : f.SpecialGroupBox)->setFocus();
  return std::nullopt;
}

}  // namespace

void TViewPForm::Button5Click() {
  const std::optional<inventory::RGroup> g = AskGroup(*this, true);
  if (!g) return;
  // The load inside ShowGroupView may throw, and an exception must not leave a Qt slot.
  Guarded([&] { ShowGroupView(true, g->ID); });
}

void TViewPForm::Button8Click() {
  const std::optional<inventory::RGroup> g = AskGroup(*this, false);
  if (!g) return;
  Guarded([&] { ShowGroupView(false, g->ID); });
}

// ---- making and deleting groups ----

void TViewPForm::Button4Click() {
  // The trimmed text is used for the test alone; the name is passed on as typed, with its outer
  // spaces.
  const QString name = PGroupEdit->text();
  if (name.trimmed().isEmpty()) return;
  if (!Allowed40()) return;
  int id = 0;
  // The new key is written into `id` by the unit and used below to select the group.
  const QString error = RunGroupUnit(1, [&](const QSqlDatabase& db, const auto&) { id = inventory::CreatePriceGroup(db, name); });
  if (!error.isEmpty()) return SayFailure(error);
  LoadPriceGroups();
  // The list is read again first, because the new group is not in the box until then. If that read
  // failed, findData gives -1 and nothing is selected.
  PriceGroupBox->setCurrentIndex(PriceGroupBox->findData(id));
  if (isVisible()) PriceGroupBox->showPopup();
}

// Serves both kinds; the flag picks the list, the wording, the kind passed to the store and the
// view shown afterwards.
void TViewPForm::DeleteGroupClick(bool pPriceGroup) {
  if (!Allowed40()) return;
  const std::optional<inventory::RGroup> g = AskGroup(*this, pPriceGroup);
  if (!g) return;
  if (!Confirmed(QString(pPriceGroup ? "Delete price group " : "Delete special group ") + g->Description + "?"))
    return;
  // The time is taken once, before the unit starts, so the whole deletion works with one value.
  const QDateTime now = platform::Clock::Now();
  const QString error = RunGroupUnit(1, [&](const QSqlDatabase& db, const auto&) {
    inventory::DeleteGroup(db, pPriceGroup ? TGroupKind::Price : TGroupKind::Special, g->ID, now);
  });
  if (!error.isEmpty()) return SayFailure(error);
  if (pPriceGroup) LoadPriceGroups();
  else LoadSpecialGroups();
  // `g` is a copy, so its key is still valid although the list has just been reloaded. The view is
  // opened for that key to show what the deletion left.
  Guarded([&] { ShowGroupView(pPriceGroup, g->ID); });
}

void TViewPForm::Button3Click() { DeleteGroupClick(true); }
void TViewPForm::Button6Click() { DeleteGroupClick(false); }

void TViewPForm::Button16Click() {
  ShowMessage(
      "Use price groups to:\n"
      "-Group items under the same cost and retail\n"
      "-All items linked to a price group will have the same retail and cost price.\n"
      "-Changes will come into effect when an item in the group undergo a price change.");
}

void TViewPForm::Button15Click() {
  ShowMessage(
      "Use specials to:\n"
      "-Control what is sold when - liquor store trading hours\n"
      "-Set special price and cost for item during certain date or time");
}

// ---- price-group members ----

void TViewPForm::Add1Click() {
  if (!Allowed40()) return;
  const std::optional<inventory::RGroup> g = AskGroup(*this, true);
  if (!g) return;
  // This command works on the current row's product, not on the selection. A key of 0 or less
  // means there is no product.
  const int pid = CurrentProductID();
  if (pid <= 0) return ShowMessage(kNotFound);
  const QString name = fRows->Value(CurrentRow(), "PRODUCTNAME").toString();
  if (!Confirmed("Add " + name + " to price group " + g->Description + "?")) return;
  const QDateTime now = platform::Clock::Now();
  inventory::RMembership r;
  // The single product is passed as a list of one, so this shares its write with the command for
  // many products.
  const QString error = RunGroupUnit(1, [&](const QSqlDatabase& db, const auto& progress) {
    r = inventory::SetPriceGroup(db, g->ID, {pid}, now, progress);
  });
  if (!error.isEmpty()) return SayFailure(error);
  SayEach(r.Missing, kNotFound);
}

void TViewPForm::Addall1Click() {
  if (!Allowed40()) return;
  // The selection is copied as keys before the questions are asked, so the write covers the
  // products that were selected when the command began.
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) return ShowMessage(kSelectProducts);
  const std::optional<inventory::RGroup> g = AskGroup(*this, true);
  if (!g) return;
  if (!Confirmed("Add selected products to price group " + g->Description + "?")) return;
  const QDateTime now = platform::Clock::Now();
  inventory::RMembership r;
  // The step count is the number of products, and `progress` is handed down so the store function
  // can report how far it is.
  const QString error = RunGroupUnit(int(selected.size()), [&](const QSqlDatabase& db, const auto& progress) {
    r = inventory::SetPriceGroup(db, g->ID, selected, now, progress);
  });
  if (!error.isEmpty()) return SayFailure(error);
  // Missing products do not undo the others: the unit has succeeded by now, and this tells which
  // were skipped.
  SayEach(r.Missing, kNotFound);
  DBGrid1->viewport()->update();
}

void TViewPForm::Removefromgroup1Click() {
  if (!Allowed40()) return;
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) return ShowMessage(kSelectProducts);
  const QDateTime now = platform::Clock::Now();
  inventory::RMembership r;
  const QString error = RunGroupUnit(int(selected.size()), [&](const QSqlDatabase& db, const auto& progress) {
    // Removing is the same write as adding, with kNoPriceGroup as the target. The products leave
    // whatever price group they are in, not just the one chosen in the box.
    r = inventory::SetPriceGroup(db, inventory::kNoPriceGroup, selected, now, progress);
  });
  if (!error.isEmpty()) return SayFailure(error);
  SayEach(r.Missing, kNotFound);
  // The group's list again; with no group chosen, the list that was shown.
  if (Chosen(PriceGroupBox))
    Button5Click();
  else
    sortSearch();
}

// ---- special-group members and special prices ----

void TViewPForm::Addselected1Click() {
  if (!Allowed40()) return;
  const std::optional<inventory::RGroup> g = AskGroup(*this, false);
  if (!g) return;
  const int pid = CurrentProductID();
  std::optional<inventory::RSpecialProduct> p;
  // Without a current product the read is skipped and `p` stays empty, which leads to the "not
  // found" message. A failed read has already been told by Guarded, so the command ends without a
  // second message.
  if (pid > 0 && !Guarded([&] { p = inventory::SpecialProduct(Store(), pid); })) return;
  if (!p) {
    ShowMessage(kNotFound);
    return sortSearch();
  }
  // Products sold per barcode are turned away before the prompts, so no price is asked for one
  // that cannot take it.
  if (p->PerBarcode) {
    ShowMessage(kPerBarcode);
    return sortSearch();
  }
  const QString caption = "Special: " + g->Description;
  // The prompts start from the stored special price and cost, so editing an existing member means
  // confirming or changing its values.
  QString priceText = p->Special.ToString();
  if (!platform::Dialogs::Instance().InputQuery(caption, "Enter the special price - Retail", priceText)) return;
  // Text that is no amount ends the command before anything is written. So does cancelling either
  // prompt.
  const std::optional<Currency> price = Currency::Parse(priceText.trimmed());
  if (!price) return ShowMessage("Only enter currency values");
  QString costText = p->Cost.ToString();
  if (!platform::Dialogs::Instance().InputQuery(caption, "Enter the adjusted cost price", costText)) return;
  // An empty cost means 0, so clearing the field is a valid answer.
  if (costText.trimmed().isEmpty()) costText = "0";
  const std::optional<Currency> cost = Currency::Parse(costText.trimmed());
  if (!cost) return ShowMessage("Only enter currency values");
  if (*price < p->Cost)
    MessageDlg("Please note. The selling price can not be less than the cost price.", MsgType::Warning, platform::mbOK);
  const QDateTime now = platform::Clock::Now();
  bool found = true;
  const QString error = RunGroupUnit(1, [&](const QSqlDatabase& db, const auto&) {
    // The unit reports whether the product was still there, as it may have gone between the read
    // above and this write. A missing product is not an error: `error` stays empty and `found`
    // turns false.
    found = inventory::SetSpecialPrice(db, pid, g->ID, *price, *cost, now);
  });
  if (!error.isEmpty()) return SayFailure(error);
  if (!found) ShowMessage(kNotFound);
  sortSearch();
}

void TViewPForm::Addalltospecilagroup1Click() {
  if (!Allowed40()) return;
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) return ShowMessage(kSelectProducts);
  const std::optional<inventory::RGroup> g = AskGroup(*this, false);
  if (!g) return;
  if (!Confirmed("Add the selected products to the specials group " + g->Description + "?")) return;
  const QDateTime now = platform::Clock::Now();
  inventory::RMembership r;
  const QString error = RunGroupUnit(int(selected.size()), [&](const QSqlDatabase& db, const auto& progress) {
    // JoinSpecialGroup returns two lists of products it left out: those not found and those sold
    // per barcode. They are told separately below, one message for each product.
    r = inventory::JoinSpecialGroup(db, g->ID, selected, now, progress);
  });
  if (!error.isEmpty()) return SayFailure(error);
  SayEach(r.Missing, kNotFound);
  SayEach(r.PerBarcode, kPerBarcode);
  DBGrid1->viewport()->update();
  sortSearch();
}

void TViewPForm::Removefromgroup2Click() {
  if (!Allowed40()) return;
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) return ShowMessage(kSelectProducts);
  const QDateTime now = platform::Clock::Now();
  inventory::RMembership r;
  const QString error = RunGroupUnit(int(selected.size()), [&](const QSqlDatabase& db, const auto& progress) {
    // No group is passed: the products leave the special group they are in, whichever entry the
    // box shows.
    r = inventory::LeaveSpecialGroup(db, selected, now, progress);
  });
  if (!error.isEmpty()) return SayFailure(error);
  SayEach(r.Missing, kNotFound);
  MessageDlg("Done", MsgType::Confirmation, platform::mbOK);
  // With a group chosen its view is opened again, so the removed products vanish from the list.
  // Otherwise the search that was shown is repeated.
  if (Chosen(SpecialGroupBox))
    Button8Click();
  else
    sortSearch();
}

// ---- the specials editor ----

void TViewPForm::Button7Click() {
  {
    // The block destroys the editor before the list is read again.
    TSpecialSettingsForm editor(this);
    editor.Edit_Flag = false;
    editor.ShowModal();
  }
  // A read-only refresh: the editor saved in its own unit.
  Guarded([] {
    if (MainForm) MainForm->CommitWork();
  });
  // The list is reloaded however the editor was closed, so a new group appears at once and a
  // cancelled edit changes nothing.
  LoadSpecialGroups();
}

void TViewPForm::Button9Click() {
  const std::optional<inventory::RGroup> g = Chosen(SpecialGroupBox);
  if (!g) return ShowMessage("Please select a special group to edit");
  // The box keeps what it read when it was loaded, so the group may have been deleted since. The
  // store is asked again before the editor opens on its key.
  bool exists = false;
  if (!Guarded([&] {
        exists = ExecSql(Store(), "select 1 from SPECIALPRICECAT where PRICESPECIALID = ? and SPECIALFLAG = true", {g->ID})
                     .next();
      }))
    return;
  if (!exists) return ShowMessage("Special group was not found");
  {
    TSpecialSettingsForm editor(this);
    // The key and the edit flag must be set before ShowModal, which does not return until the
    // editor is closed.
    editor.SpecialID = g->ID;
    editor.Edit_Flag = true;
    editor.ShowModal();
  }
  // A read-only refresh: the editor saved in its own unit.
  Guarded([] {
    if (MainForm) MainForm->CommitWork();
  });
  LoadSpecialGroups();
}

void TViewPForm::Button12Click() {
  {
    TSpecialSettingsForm editor(this);
    editor.Edit_Flag = false;
    // Opens the same editor as "New", with ShowCombo switched off.
    editor.ShowCombo = false;
    editor.ShowModal();
  }
  // A read-only refresh: the editor saved in its own unit.
  Guarded([] {
    if (MainForm) MainForm->CommitWork();
  });
  LoadSpecialGroups();
}

// ---- the round-off and the products on special ----

void TViewPForm::Button23Click() {
  // The keys are taken before the tables are refreshed, so a change of the grid's selection during
  // the refresh does not alter which products are rounded.
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) return ShowMessage(kSelectProducts);
  if (!Allowed40()) return;
  {
    const RBusy busy;
    if (!Guarded([] {
          if (MainForm) MainForm->RefreshAllTables();
        }))
      return;
  }
  // Tested after the refresh, because the refresh may leave the list empty.
  if (fRows->Count() == 0) return ShowMessage("No products available");
  int cents = 0;
  // CheckRoundDigits judges the text and fills `cents`; an answer other than Ok ends the command.
  // Two digits are wanted, so "95" is the form the message gives, and `Nothing` ends without a
  // message.
  switch (inventory::CheckRoundDigits(edtSpecialRound->text(), cents)) {
    case inventory::TRoundDigits::NotANumber: return ShowMessage("Only enter real values");
    case inventory::TRoundDigits::NotTwoDigits: return ShowMessage("Enter two digits for rounding - example 95");
    case inventory::TRoundDigits::Nothing: return;
    case inventory::TRoundDigits::Ok: break;
  }
  // The rounding goes through the shared price update, with SPECIALPRICE as the field and the
  // digits as its amount.
  RunPriceUpdate(int(prices::TPriceCommand::RoundSpecial), "SPECIALPRICE", cents, selected);
}

void TViewPForm::Button24Click() {
  PageControl1->setCurrentIndex(0);
  fFilter.reset();
  CountedQueryString.clear();
  // The full list is loaded first, so the search below starts from all products and not from an
  // earlier result. If that load fails, the search boxes are left as they were.
  if (!Guarded([this] { ViewAllProducts(); })) return;
  // The three boxes are filled as a user would fill them to ask for SPECIALPRICE <> 0, and
  // FindName then runs that search. The first tab was opened above, so the user sees the condition
  // used.
  CompareBox->setCurrentIndex(CompareBox->findText("<>"));
  FieldSearchEdit->setText("0");
  // The field is added when the list lacks it; otherwise findText would give -1 and no field would
  // be selected. The test also prevents a second entry on later clicks.
  if (FieldBox->findText("SPECIALPRICE") < 0) FieldBox->addItem("SPECIALPRICE");
  FieldBox->setCurrentIndex(FieldBox->findText("SPECIALPRICE"));
  // The field search updates both totals.
  Guarded([this] { FindName(); });
}
