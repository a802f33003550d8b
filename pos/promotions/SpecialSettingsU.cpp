// The specials and promotions editor: the form, its pages and navigation, and the "Specials" page.
#include "pos/promotions/SpecialSettingsU.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

using namespace promosetup;

// Both hooks are static, so they belong to no one window and start out empty. Calling an empty
// std::function throws std::bad_function_call, so a caller has to test the hook first.
std::function<void(TSpecialSettingsForm&, bool)> TSpecialSettingsForm::ShowProductFinder;
std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)>
    TSpecialSettingsForm::Send_SMSNotify;

namespace {

// Calls StartTransaction before it hands out the connection, so what the caller reads belongs to
// the main transaction. Nothing here ends that transaction.
QSqlDatabase MainDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Reads for the screen; a failure is shown and leaves what the screen shows.
template <typename F>
bool Read(F&& work) {
  try {
    // `work` gets its connection inside the try, so a failure to connect or to start the
    // transaction is reported in the same way as a failed query.
    work(MainDb());
    return true;
  } catch (const platform::Exception& e) {
    // The test for null is needed because MainDb throws just when dmDBConnection is missing, and
    // that path may end here too.
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The promotion set-up could not be read.\n" + e.Message());
    return false;
  }
}

// Index 0 is Monday, as in the Days, DayStart and DayEnd arrays of RSpecial; the page uses one
// index for all of them, so the order must not change.
const char* const kDayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// Used for the object names of the day time edits, such as "msk_Mon_start", not for text on the
// screen.
const char* const kDayShort[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

// Refills a box and keeps its choice by key, since positions may shift when entries are added or
// removed. If the key is no longer listed, the box ends with nothing chosen.
void FillLookup(QComboBox* box, const QList<RListEntry>& entries) {
  const int key = LookupKey(box);
  box->clear();
  for (const RListEntry& e : entries) box->addItem(e.Text, e.Key);
  // Needed even when nothing was chosen: a combo box that was empty selects its first entry as
  // soon as one is added, so key -1 has to be set again.
  SetLookupKey(box, key);
}

// Tests the index first because currentData() of a box without a choice is an invalid QVariant,
// whose toInt() gives 0 and not -1.
int LookupKey(const QComboBox* box) { return box->currentIndex() < 0 ? -1 : box->currentData().toInt(); }

// findData returns -1 for a key that is not in the list, so an unknown key clears the box just as
// -1 does.
void SetLookupKey(QComboBox* box, int key) { box->setCurrentIndex(key == -1 ? -1 : box->findData(key)); }

// Builds all four pages once, without touching the database; FormShow fills them on opening. The
// stacked widget has no tabs, so ShowPage is what moves between pages.
TSpecialSettingsForm::TSpecialSettingsForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("SpecialSettingsForm");
  setWindowTitle("Special and Promotions");
  SetPosition(poScreenCenter);
  PageControl1 = new QStackedWidget(this);
  TabSheet1 = BuildSpecialsPage();
  TabSheet2 = BuildCombosPage();
  tbGrid = BuildListPage();
  TabSheet3 = BuildLoyaltyPage();
  for (QWidget* page : {TabSheet1, TabSheet2, tbGrid, TabSheet3}) PageControl1->addWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(PageControl1);
  setFixedSize(980, 700);
}

// Finds the caption by comparing page pointers; a widget that is none of the four pages gives an
// empty string.
QString TSpecialSettingsForm::PageCaption(QWidget* page) const {
  if (page == TabSheet1) return "Specials";
  if (page == TabSheet2) return "Combos";
  if (page == tbGrid) return "Promotion List...";
  if (page == TabSheet3) return "Loyalty Vouchers";
  return {};
}

void TSpecialSettingsForm::ShowPage(QWidget* page) { PageControl1->setCurrentWidget(page); }

// Makes a button owned by the form; the layout it is added to moves it to its page. A null handler
// leaves the click unconnected, for callers that connect a lambda themselves.
TAdvGlowButton* TSpecialSettingsForm::Button(const char* name, const QString& caption,
                                             void (TSpecialSettingsForm::*handler)()) {
  auto* b = new TAdvGlowButton(caption, this);
  b->setObjectName(name);
  b->setMinimumHeight(32);
  if (handler) connect(b, &QPushButton::clicked, this, handler);
  return b;
}

// The mask matches what TimeText writes, such as "02:30:00PM": ">" turns the marker to upper case
// and each "A" demands a letter. It does not limit the values, so "99:99:99XX" fits too and the
// text must still be checked on saving.
QLineEdit* TSpecialSettingsForm::TimeEdit(const char* name) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  // Hours (the first digit may be blank), minutes, seconds and the morning or afternoon marker.
  e->setInputMask("09:99:99>AA");
  e->setMinimumWidth(100);
  return e;
}

QWidget* TSpecialSettingsForm::BuildSpecialsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TabSheet1");
  auto* heading = new QLabel("Specials", page);
  QFont big = heading->font();
  big.setPointSize(14);
  big.setBold(true);
  heading->setFont(big);

  SpecialGroupBox = new QComboBox(page);
  SpecialGroupBox->setObjectName("SpecialGroupBox");
  SpecialGroupBox->setMinimumWidth(300);
  // `activated` fires only when the user picks an entry. Refilling the box or setting its key in
  // code therefore does not load a special over what is on the page.
  connect(SpecialGroupBox, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::SpecialGroupBoxClick);
  BitBtn7 = Button("BitBtn7", "Delete", &TSpecialSettingsForm::BitBtn7Click);
  BitBtn16 = Button("BitBtn16", "New", &TSpecialSettingsForm::BitBtn16Click);
  auto* toList = Button("AdvGlowButton4", "Promotion List...", nullptr);
  toList->setToolTip("View Client Notes");
  connect(toList, &QPushButton::clicked, this, [this] { ShowPage(tbGrid); });

  SpecialGroupEdit = new QLineEdit(page);
  SpecialGroupEdit->setObjectName("SpecialGroupEdit");
  SpecialGroupEdit->setMaxLength(100);
  ActiveBox = new QCheckBox("Active", page);
  ActiveBox->setObjectName("ActiveBox");
  ActiveBox->setChecked(true);
  cbLoyaltyInvoice = new QCheckBox("Loyalty Invoice Voucher with discount%", page);
  cbLoyaltyInvoice->setObjectName("cbLoyaltyInvoice");
  edtLoyaltyInvoiceDiscount = new QLineEdit(page);
  edtLoyaltyInvoiceDiscount->setObjectName("edtLoyaltyInvoiceDiscount");
  edtLoyaltyInvoiceDiscount->setMaximumWidth(70);
  edtLoyaltyDaysValid = new QLineEdit(page);
  edtLoyaltyDaysValid->setObjectName("edtLoyaltyDaysValid");
  edtLoyaltyDaysValid->setMaximumWidth(70);
  cbLoyaltyInvoiceSame = new QCheckBox("Voucher requires same items", page);
  cbLoyaltyInvoiceSame->setObjectName("cbLoyaltyInvoiceSame");
  CatAllBox = new QComboBox(page);
  CatAllBox->setObjectName("CatAllBox");
  CatAllBox->setMinimumWidth(250);
  CatAllBox->setEnabled(false);
  CatAllBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The box cannot be edited and has no blank entry, so this menu entry is the user's way back to
  // no category.
  auto* clear = new QAction("Clear", CatAllBox);
  connect(clear, &QAction::triggered, this, &TSpecialSettingsForm::Clear1Click);
  CatAllBox->addAction(clear);
  cb_AllowOnly = new QCheckBox("Block Sale Of Product - Allow sales only for this period", page);
  cb_AllowOnly->setObjectName("cb_AllowOnly");
  // All three boxes share one handler, but it looks only at cb_AllowOnly; a click on either
  // loyalty box leaves the category box as it was.
  for (QCheckBox* box : {cb_AllowOnly, cbLoyaltyInvoice, cbLoyaltyInvoiceSame})
    connect(box, &QCheckBox::clicked, this, &TSpecialSettingsForm::cb_AllowOnlyClick);

  // Clicking these labels saves too, as the page always did.
  auto saveLabel = [&](const QString& text) {
    auto* l = new QLabel(text, page);
    // A QLabel has no click signal, so the form watches its events; the "saves" property is how
    // eventFilter tells these labels from other watched widgets.
    l->installEventFilter(this);
    l->setProperty("saves", true);
    return l;
  };

  auto* top = new QGridLayout;
  top->addWidget(SpecialGroupBox, 0, 0, 1, 2);
  top->addWidget(BitBtn7, 0, 2);
  top->addWidget(BitBtn16, 0, 3);
  top->addWidget(toList, 0, 4);
  top->addWidget(saveLabel("Name"), 1, 0);
  top->addWidget(SpecialGroupEdit, 1, 1, 1, 2);
  top->addWidget(ActiveBox, 1, 3);
  auto* loyalty = new QHBoxLayout;
  loyalty->addWidget(cbLoyaltyInvoice);
  loyalty->addWidget(edtLoyaltyInvoiceDiscount);
  loyalty->addWidget(saveLabel("valid for"));
  loyalty->addWidget(edtLoyaltyDaysValid);
  loyalty->addWidget(saveLabel("days"));
  loyalty->addWidget(cbLoyaltyInvoiceSame);
  loyalty->addStretch();
  top->addLayout(loyalty, 2, 0, 1, 5);
  top->addWidget(saveLabel("Link to category"), 3, 0);
  top->addWidget(CatAllBox, 3, 1, 1, 2);
  top->addWidget(cb_AllowOnly, 4, 0, 1, 5);

  auto* period = new QGroupBox("Specific Period", page);
  STimePicker = new QDateEdit(page);
  STimePicker->setObjectName("STimePicker");
  STimePicker->setCalendarPopup(true);
  ETimePicker = new QDateEdit(page);
  ETimePicker->setObjectName("ETimePicker");
  ETimePicker->setCalendarPopup(true);
  StimeEdit = TimeEdit("StimeEdit");
  ETimeEdit = TimeEdit("ETimeEdit");
  // The labels and edits get their final parent here: adding them to the group box's layout makes
  // them children of the group box.
  auto* periodLayout = new QGridLayout(period);
  periodLayout->addWidget(new QLabel("Start date", page), 0, 0);
  periodLayout->addWidget(STimePicker, 0, 1);
  periodLayout->addWidget(new QLabel("Start time", page), 0, 2);
  periodLayout->addWidget(StimeEdit, 0, 3);
  periodLayout->addWidget(new QLabel("End date", page), 1, 0);
  periodLayout->addWidget(ETimePicker, 1, 1);
  periodLayout->addWidget(new QLabel("End time", page), 1, 2);
  periodLayout->addWidget(ETimeEdit, 1, 3);

  auto* days = new QGroupBox("Specific Days", page);
  auto* daysLayout = new QGridLayout(days);
  daysLayout->addWidget(new QLabel("Start and", page), 0, 1);
  daysLayout->addWidget(new QLabel("End time", page), 0, 2);
  // Grid row 0 holds the headings, so day d goes in row d + 1. For d = 0 this makes "CheckBox1",
  // "msk_Mon_start" and "msk_Mon_end" in row 1.
  for (int d = 0; d < 7; ++d) {
    DayBoxes[d] = new QCheckBox(kDayNames[d], page);
    DayBoxes[d]->setObjectName(QString("CheckBox%1").arg(d + 1));
    // The temporary byte array behind constData() lives until the call returns, which is long
    // enough because TimeEdit stores the name as a QString of its own.
    DayStarts[d] = TimeEdit(QString("msk_%1_start").arg(kDayShort[d]).toLatin1().constData());
    DayEnds[d] = TimeEdit(QString("msk_%1_end").arg(kDayShort[d]).toLatin1().constData());
    daysLayout->addWidget(DayBoxes[d], d + 1, 0);
    daysLayout->addWidget(DayStarts[d], d + 1, 1);
    daysLayout->addWidget(DayEnds[d], d + 1, 2);
  }

  auto* conditions = new QGroupBox("Conditions", page);
  SetDailyButton = new QRadioButton("Set daily", conditions);
  SetPeriodButton = new QRadioButton("Set for period", conditions);
  SetDaysButton = new QRadioButton("Set specific days of the week", conditions);
  ConditionsGroup = new QButtonGroup(this);
  // The button ids are the TCondition values, so the id of the checked button can be stored as the
  // special's condition without conversion.
  ConditionsGroup->addButton(SetDailyButton, kSetDaily);
  ConditionsGroup->addButton(SetPeriodButton, kSetForPeriod);
  ConditionsGroup->addButton(SetDaysButton, kSetSpecificDays);
  // idClicked comes from clicks and not from setChecked, so loading a special does not bring up
  // the explanation in ConditionsGroupClick.
  connect(ConditionsGroup, &QButtonGroup::idClicked, this, &TSpecialSettingsForm::ConditionsGroupClick);
  auto* conditionsLayout = new QVBoxLayout(conditions);
  for (QRadioButton* r : {SetDailyButton, SetPeriodButton, SetDaysButton}) conditionsLayout->addWidget(r);
  conditionsLayout->addStretch();

  BitBtn2 = Button("BitBtn2", "Close", nullptr);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
  SetCancelButton(BitBtn2);
  BitBtn1 = Button("BitBtn1", "Save", &TSpecialSettingsForm::BitBtn1Click);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(period);
  left->addWidget(conditions);
  middle->addLayout(left, 1);
  middle->addWidget(days, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(BitBtn2);
  bottom->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(heading);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  return page;
}

bool TSpecialSettingsForm::eventFilter(QObject* watched, QEvent* event) {
  // A widget without the property returns an invalid QVariant, which reads as false, so other
  // watched widgets fall through to the tests below.
  if (event->type() == QEvent::MouseButtonRelease && watched->property("saves").toBool()) {
    BitBtn1Click();
    return true;
  }
  if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid2)) {
    // The Delete key does nothing in the two grids.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) return true;
  }
  return Form::eventFilter(watched, event);
}

// ---- show and close ----

void TSpecialSettingsForm::FormShow() {
  // The opener sets SpecialID and the flags before showing the form; this call already selects
  // that special in the box.
  RefreshSpecialLists();
  cbAccess->clear();
  cbAccess->addItems(kAccessTexts);
  cbAccess->setCurrentIndex(0);
  gComboID = -1;
  Read([this](const QSqlDatabase& db) {
    // Both lists are read before a box is changed, so if the second query fails all the boxes keep
    // their entries.
    const QList<RListEntry> categories = CategoryList(db);
    const QList<RListEntry> products = ProductList(db);
    FillLookup(DBLookupComboBox1, categories);
    FillLookup(DBLookupComboBox2, categories);
    FillLookup(DBLookupComboBox3, products);
    FillLookup(DBLookupComboBox4, products);
    FillLookup(cbGroupItems, products);
    QStringList names;
    for (const RListEntry& e : categories) names << e.Text;
    names.sort();
    // This box holds plain names without keys, so LookupKey is of no use on it; a category is
    // found and saved by its text. The index is reset because addItems selects the first name.
    CatAllBox->clear();
    CatAllBox->addItems(names);
    CatAllBox->setCurrentIndex(-1);
  });
  // When both flags are set, the second line wins and the loyalty kind stays chosen.
  if (ShowCombo) ComboType->setCurrentIndex(0);
  if (ShowVoucher) ComboType->setCurrentIndex(1);
  ArrangeTriggerFields();
  // The clock is read once, so all start and end times and both dates show the same moment.
  const QDateTime now = platform::Clock::Now();
  for (QLineEdit* e : {StimeEdit, ETimeEdit}) e->setText(TimeText(now.time()));
  for (int d = 0; d < 7; ++d) {
    DayStarts[d]->setText(TimeText(now.time()));
    DayEnds[d]->setText(TimeText(now.time()));
  }
  STimePicker->setDate(now.date());
  ETimePicker->setDate(now.date());
  // Has to follow the defaults above, which would otherwise overwrite the loaded dates and times,
  // and the filling of CatAllBox, in which the category is looked up.
  if (Edit_Flag) LoadSpecial();
  ShowPage(ShowCombo || ShowVoucher ? tbGrid : TabSheet1);
  RefreshPromotionList();
}

void TSpecialSettingsForm::FormClose() {
  RuleData.SetData({}, {});
  GroupData.SetData({}, {});
}

// ---- "Specials" ----

void TSpecialSettingsForm::RefreshSpecialLists() {
  // One query serves the box on this page and the one on the rule page, so both list the same
  // specials.
  Read([this](const QSqlDatabase& db) {
    const QList<RListEntry> specials = SpecialList(db);
    FillLookup(SpecialGroupBox, specials);
    FillLookup(DBLookupComboBox5, specials);
  });
  // Selects the current special over the key that FillLookup kept. After saving a new special with
  // key 12, for example, the box had no choice before and now shows 12. The name edit then takes
  // the listed text.
  if (SpecialID != 0) {
    SetLookupKey(SpecialGroupBox, SpecialID);
    SpecialGroupEdit->setText(SpecialGroupBox->currentText());
  }
}

// SpecialID must be set before LoadSpecial, which reads it; Edit_Flag makes the next save update
// this row.
void TSpecialSettingsForm::SpecialGroupBoxClick() {
  SpecialID = LookupKey(SpecialGroupBox);
  Edit_Flag = true;
  LoadSpecial();
}

// Prepares for a new special without writing anything: with Edit_Flag false, BitBtn1Click passes
// id 0 and SaveSpecial adds a row.
void TSpecialSettingsForm::BitBtn16Click() {
  SetLookupKey(SpecialGroupBox, -1);
  Edit_Flag = false;
  SpecialID = 0;
  SpecialGroupEdit->setText("Enter new name here");
}

void TSpecialSettingsForm::BitBtn7Click() {
  // The key is taken once at the start, so the question, the deletion and the log entry all
  // concern the same special.
  const int id = LookupKey(SpecialGroupBox);
  if (id == -1) return;
  if (platform::MessageDlg("Would you like to delete the special \"" + SpecialGroupBox->currentText() + "\"?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (!MayDelete()) return;
  // Stays empty when the row was already gone, for instance deleted at another till. Then nothing
  // is logged, but the lists are still refreshed so that the entry disappears.
  std::optional<QString> removed;
  if (!RunWrite([&](const QSqlDatabase& db) { removed = DeleteSpecial(db, id); })) return;
  // The name is filled in last, so a "%1" or "%2" within it is not taken for a placeholder.
  if (removed) LogRemoval("Delete special", QString("Special %1: \"%2\"").arg(id).arg(*removed));
  RefreshSpecialLists();
  // Comes after the refresh, because RefreshSpecialLists still uses the deleted SpecialID and sets
  // the name edit; this call resets the id and puts the prompt for a new name there.
  BitBtn16Click();
}

// Only switches the box on or off; the category chosen in it stays.
void TSpecialSettingsForm::cb_AllowOnlyClick() { CatAllBox->setEnabled(cb_AllowOnly->isChecked()); }

void TSpecialSettingsForm::Clear1Click() { CatAllBox->setCurrentIndex(-1); }

// checkedId() gives -1 when no button is checked, which is the value of kNoCondition.
int TSpecialSettingsForm::Condition() const { return ConditionsGroup->checkedId(); }

void TSpecialSettingsForm::SetCondition(int condition) {
  if (QAbstractButton* b = ConditionsGroup->button(condition)) b->setChecked(true);
}

void TSpecialSettingsForm::LoadSpecial() {
  std::optional<RSpecial> s;
  // The promosetup:: prefix is required: inside the class, the plain name means this method and
  // hides the function that reads the row.
  if (!Read([&](const QSqlDatabase& db) { s = promosetup::LoadSpecial(db, SpecialID); })) return;
  // The read worked but there is no such row; the page keeps its values, as it does after a failed
  // read.
  if (!s) {
    platform::ShowMessage("Unable to get info");
    return;
  }
  SpecialGroupEdit->setText(s->Description);
  ActiveBox->setChecked(s->Active);
  cb_AllowOnly->setChecked(s->AllowOnly);
  cbLoyaltyInvoice->setChecked(s->LoyaltyInv);
  cbLoyaltyInvoiceSame->setChecked(s->LoyaltyInvSame);
  edtLoyaltyInvoiceDiscount->setText(s->LoyaltyInvDisc);
  edtLoyaltyDaysValid->setText(s->LoyaltyDaysValid);
  STimePicker->setDate(s->StartDate);
  ETimePicker->setDate(s->EndDate);
  StimeEdit->setText(TimeText(s->StartTime));
  ETimeEdit->setText(TimeText(s->EndTime));
  for (int d = 0; d < 7; ++d) {
    DayBoxes[d]->setChecked(s->Days[d]);
    DayStarts[d]->setText(TimeText(s->DayStart[d]));
    DayEnds[d]->setText(TimeText(s->DayEnd[d]));
  }
  // A category that is no longer in the list gives index -1, so the box shows no choice.
  CatAllBox->setCurrentIndex(CatAllBox->findText(s->Category, Qt::MatchExactly));
  // setChecked does not emit `clicked`, so cb_AllowOnlyClick has not run and the box must be
  // switched here.
  CatAllBox->setEnabled(cb_AllowOnly->isChecked());
  SetCondition(s->Condition);
}

// Gathers the page, has it checked, then writes it as one unit. A refusal or a failed write
// returns early with SpecialID and Edit_Flag unchanged, so trying again repeats the same insert or
// update.
void TSpecialSettingsForm::BitBtn1Click() {
  RSpecialTexts texts;
  texts.StartTime = StimeEdit->text();
  texts.EndTime = ETimeEdit->text();
  for (int d = 0; d < 7; ++d) {
    texts.DayStart[d] = DayStarts[d]->text();
    texts.DayEnd[d] = DayEnds[d]->text();
  }
  texts.LoyaltyInvDisc = edtLoyaltyInvoiceDiscount->text();
  texts.LoyaltyDaysValid = edtLoyaltyDaysValid->text();
  RSpecial s;
  s.Description = SpecialGroupEdit->text();
  // CheckSpecial fills the times and the two loyalty numbers of `s` from the texts; the values
  // that need no parsing are copied from the page only after it accepts.
  const QString refusal = CheckSpecial(texts, s);
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return;
  }
  // Puts the numbers back as CheckSpecial left them, so the page shows what is about to be saved.
  edtLoyaltyInvoiceDiscount->setText(s.LoyaltyInvDisc);
  edtLoyaltyDaysValid->setText(s.LoyaltyDaysValid);
  s.Active = ActiveBox->isChecked();
  s.AllowOnly = cb_AllowOnly->isChecked();
  s.StartDate = STimePicker->date();
  s.EndDate = ETimePicker->date();
  s.LoyaltyInv = cbLoyaltyInvoice->isChecked();
  s.LoyaltyInvSame = cbLoyaltyInvoiceSame->isChecked();
  s.Condition = Condition();
  for (int d = 0; d < 7; ++d) s.Days[d] = DayBoxes[d]->isChecked();
  // With no category chosen currentText() is empty, and that is what is saved.
  s.Category = CatAllBox->currentText();
  int saved = 0;
  if (!RunWrite([&](const QSqlDatabase& db) { saved = SaveSpecial(db, Edit_Flag ? SpecialID : 0, s); })) return;
  // A second save edits the special this one made instead of adding another.
  SpecialID = saved;
  // Both values must be set before RefreshSpecialLists, which selects SpecialID in the box.
  Edit_Flag = true;
  platform::ShowMessage("Info saved");
  RefreshSpecialLists();
}

// Enables the fields that the chosen condition uses: dates for a period only, the common times for
// daily and period, and the seven day rows for specific days only. Then it explains the choice in
// a message.
void TSpecialSettingsForm::ConditionsGroupClick() {
  const int c = Condition();
  const bool daily = c == kSetDaily, period = c == kSetForPeriod, days = c == kSetSpecificDays;
  if (!daily && !period && !days) return;
  // The casts give the list a single element type; without them the loop could not deduce one for
  // different widget classes.
  for (QWidget* w : {static_cast<QWidget*>(STimePicker), static_cast<QWidget*>(ETimePicker)}) w->setEnabled(period);
  for (QWidget* w : {StimeEdit, ETimeEdit}) w->setEnabled(!days);
  for (int d = 0; d < 7; ++d)
    for (QWidget* w : {static_cast<QWidget*>(DayBoxes[d]), static_cast<QWidget*>(DayStarts[d]),
                       static_cast<QWidget*>(DayEnds[d])})
      w->setEnabled(days);
  const QString crlf = "\r\n";
  QString message;
  if (daily)
    message = "Specific Period" + crlf + crlf + "It will be applied everyday" + crlf +
              "Set applicable Time only for this Special";
  else if (period)
    message = "Specific Period" + crlf + crlf + "It will be applied daily for the given period." + crlf +
              "Set the start Date and Time for this Special";
  else
    message = "Specific Days" + crlf + crlf + "It will only apply to selected days." + crlf +
              "Set day of week and applicable time";
  platform::MessageDlg(message, platform::MsgType::Information, platform::mbOK);
}

// ---- rights and the removal log ----

bool TSpecialSettingsForm::MayDelete() {
  // Removing set-up takes the right to change product details.
  return !MainForm || MainForm->CheckAccess(40, MainForm->The_UserID, true);
}

// Called only after RunWrite has returned true, so a removal that was rolled back leaves no log
// entry. Without a MainForm nothing is logged.
void TSpecialSettingsForm::LogRemoval(const QString& method, const QString& what) {
  if (MainForm) MainForm->LogError("Promotion set-up removed", MainForm->The_User_GrantAccess, method, what);
}

void ShowPromotionsEditor(QWidget* owner) {
  {
    // The inner block destroys the form before the commit below. The flags must be set before
    // ShowModal, since FormShow reads them; ShowCombo makes it open on the promotion list.
    TSpecialSettingsForm form(owner);
    form.Edit_Flag = false;
    form.ShowCombo = true;
    form.ShowModal();
  }
  // A read-only refresh: the editor saved in its own units.
  if (MainForm) MainForm->CommitWork();
}
