// The specials and promotions editor: one rule ("Combos"), the rule list and the loyalty voucher bucket.
#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "shared/DBConnectionModU.h"

using namespace promosetup;

namespace {

// Reads on this form get their connection here. It refuses when the data module is missing, and
// begins the transaction before returning the database, so a query run on the result falls inside
// it. Writes take the handle that RunWrite passes to their lambda instead.
QSqlDatabase MainDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont big = l->font();
  big.setPointSize(14);
  big.setBold(true);
  l->setFont(big);
  return l;
}

// The grid belongs to its parent widget, but the data set is only pointed at, so it has to outlive
// the grid. Both users pass a data set that is a member of the form. Editing is off and one
// selection at a time is allowed, because the handlers act on the grid's single current row.
TDBGrid* ReadOnlyGrid(const char* name, TClientDataSet* data, const QList<TColumn>& columns, QWidget* parent) {
  auto* g = new TDBGrid(parent);
  g->setObjectName(name);
  g->Columns = columns;
  g->SetDataSet(data);
  g->verticalHeader()->setVisible(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// The box comes back empty and without a signal connected. Filling it and choosing what happens on
// a pick are left to the caller.
QComboBox* Lookup(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setMinimumWidth(220);
  box->setMaxVisibleItems(25);
  return box;
}

// A missing main form or a failed lookup both give an empty string, so callers can build titles,
// file names and messages without handling an error of their own.
QString CompanyName(const char* field) {
  if (!MainForm) return {};
  try {
    return MainForm->Get_CompInfo(field);
  } catch (const platform::Exception&) {
    return {};
  }
}

}  // namespace

// ---- building the pages ----

QWidget* TSpecialSettingsForm::BuildCombosPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TabSheet2");
  DBLookupComboBox5 = Lookup("DBLookupComboBox5", page);
  BitBtn19 = Button("BitBtn19", "Clear", &TSpecialSettingsForm::BitBtn19Click);
  ComboType = new QComboBox(page);
  ComboType->setObjectName("ComboType");
  // The order of kRuleKinds matters: RuleInput stores the box's index as the rule kind, and
  // LoadPromotionRule selects by that index again.
  ComboType->addItems(kRuleKinds);
  // Qt selects the first entry when items are added to an empty box. Index -1 undoes that, so the
  // user starts with no kind chosen and ComboText gives an empty string.
  ComboType->setCurrentIndex(-1);
  cbAccess = new QComboBox(page);
  cbAccess->setObjectName("cbAccess");
  cbAccess->setToolTip("Apply Combo or Voucher to....");
  // Unlike the rule kind, this box keeps the first entry selected after filling, which matches the
  // 0 that BitBtn4Click and GetAccessIndex fall back to.
  cbAccess->addItems(kAccessTexts);
  edtBuy = new QLineEdit("1", page);
  edtBuy->setObjectName("edtBuy");
  Label16 = new QLabel("To", page);
  Label16->setObjectName("Label16");
  edtBuyTo = new QLineEdit("1", page);
  edtBuyTo->setObjectName("edtBuyTo");
  Label8 = new QLabel("And Get", page);
  Label8->setObjectName("Label8");
  edtFree = new QLineEdit("1", page);
  edtFree->setObjectName("edtFree");
  for (QLineEdit* e : {edtBuy, edtBuyTo, edtFree}) e->setMaximumWidth(90);
  cb_TriggerType = new QComboBox(page);
  cb_TriggerType->setObjectName("cb_TriggerType");
  // ArrangeTriggerFields switches on positions 0 to 5 of this list, and UpdateBandLabel tests for
  // position 1. Reordering kTriggerTypes therefore means changing both methods.
  cb_TriggerType->addItems(kTriggerTypes);
  // No trigger type is preselected. BitBtn5Click relies on the negative index to tell that the
  // user still has to choose one.
  cb_TriggerType->setCurrentIndex(-1);
  connect(ComboType, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::ArrangeTriggerFields);
  connect(cbAccess, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::ArrangeTriggerFields);
  // Only the user's own choice re-arranges the fields.
  connect(cb_TriggerType, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::ArrangeTriggerFields);
  // textChanged also fires when code calls setText, so the label follows values written by a load,
  // a clear or a save as well as typing.
  for (QLineEdit* e : {edtBuy, edtBuyTo})
    connect(e, &QLineEdit::textChanged, this, &TSpecialSettingsForm::UpdateBandLabel);
  auto* toList = Button("AdvGlowButton14", "Promotion List...", nullptr);
  toList->setToolTip("View Client Notes");
  // The lambda reads tbGrid when the button is clicked, not when it is connected, so the list page
  // need not exist yet while this page is being built.
  connect(toList, &QPushButton::clicked, this, [this] { ShowPage(tbGrid); });
  auto* toSpecials = Button("AdvGlowButton15", "Period Setup", nullptr);
  connect(toSpecials, &QPushButton::clicked, this, [this] { ShowPage(TabSheet1); });

  // This grid has no parent widget yet. Its widgets are placed under the page when the grid is
  // added to the page's own layout at the end of the method.
  auto* top = new QGridLayout;
  top->addWidget(new QLabel("Special", page), 0, 0);
  top->addWidget(DBLookupComboBox5, 0, 1, 1, 3);
  top->addWidget(BitBtn19, 0, 4);
  top->addWidget(toSpecials, 0, 5);
  top->addWidget(toList, 0, 6);
  top->addWidget(ComboType, 1, 0, 1, 4);
  top->addWidget(cbAccess, 1, 4, 1, 3);
  auto* band = new QHBoxLayout;
  band->addWidget(cb_TriggerType);
  band->addWidget(new QLabel("Take", page));
  band->addWidget(edtBuy);
  band->addWidget(Label16);
  band->addWidget(edtBuyTo);
  band->addWidget(Label8);
  band->addWidget(edtFree);
  band->addStretch();
  top->addLayout(band, 2, 0, 1, 7);

  // "Singel products"
  auto* single = new QWidget(page);
  // The four boxes form two pairs: 1 and 3 hold the trigger category and product, 2 and 4 the
  // category and product that the promotion applies to. The click handlers keep a category and a
  // product from standing together within a pair.
  DBLookupComboBox1 = Lookup("DBLookupComboBox1", single);
  DBLookupComboBox2 = Lookup("DBLookupComboBox2", single);
  DBLookupComboBox3 = Lookup("DBLookupComboBox3", single);
  DBLookupComboBox4 = Lookup("DBLookupComboBox4", single);
  connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::DBLookupComboBox1Click);
  connect(DBLookupComboBox2, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::DBLookupComboBox2Click);
  connect(DBLookupComboBox3, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::DBLookupComboBox3Click);
  connect(DBLookupComboBox4, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::DBLookupComboBox4Click);
  FreeCatLabel = new QLabel("For Any Item In This Categroy", single);
  FreeProdLabel = new QLabel("For Single Item", single);
  AdvGlowButton12 = Button("AdvGlowButton12", "Search", &TSpecialSettingsForm::AdvGlowButton12Click);
  AdvGlowButton12->setToolTip("Find Item");
  BitBtn4 = Button("BitBtn4", "Clear", &TSpecialSettingsForm::BitBtn4Click);
  BitBtn3 = Button("BitBtn3", "Save", &TSpecialSettingsForm::BitBtn3Click);
  cbSliding = new QCheckBox("Sliding Scale", single);
  cbSliding->setObjectName("cbSliding");
  cbSliding->setChecked(true);
  cbSliding->setToolTip("Price Qty will be adjusted from first item bought");
  cbItemsPerCat = new QCheckBox("Save promo for each item in trigger category", single);
  cbItemsPerCat->setObjectName("cbItemsPerCat");
  cbItemsPerCat->setToolTip("All items listed in trigger category will be created.");
  auto* singleLayout = new QGridLayout(single);
  singleLayout->addWidget(new QLabel("Trigger Category", single), 0, 0);
  singleLayout->addWidget(DBLookupComboBox1, 0, 1);
  singleLayout->addWidget(FreeCatLabel, 0, 2);
  singleLayout->addWidget(DBLookupComboBox2, 0, 3);
  singleLayout->addWidget(new QLabel("combine with", single), 1, 1, Qt::AlignCenter);
  singleLayout->addWidget(new QLabel("Trigger Product", single), 2, 0);
  singleLayout->addWidget(DBLookupComboBox3, 2, 1);
  singleLayout->addWidget(FreeProdLabel, 2, 2);
  singleLayout->addWidget(DBLookupComboBox4, 2, 3);
  singleLayout->addWidget(AdvGlowButton12, 3, 1);
  singleLayout->addWidget(cbSliding, 4, 0, 1, 2);
  singleLayout->addWidget(cbItemsPerCat, 5, 0, 1, 4);
  auto* singleButtons = new QHBoxLayout;
  singleButtons->addStretch();
  singleButtons->addWidget(BitBtn4);
  singleButtons->addWidget(BitBtn3);
  singleLayout->addLayout(singleButtons, 6, 0, 1, 4);
  singleLayout->setRowStretch(7, 1);
  singleLayout->setColumnStretch(1, 1);
  singleLayout->setColumnStretch(3, 1);

  // "Grouped Products"
  auto* grouped = new QWidget(page);
  edtGroupName = new QLineEdit(grouped);
  edtGroupName->setObjectName("edtGroupName");
  // ShowGroupItems cuts the name to the same 60 characters before it queries, so the two limits
  // have to change together.
  edtGroupName->setMaxLength(60);
  CatAllButton = Button("CatAllButton", "Go", &TSpecialSettingsForm::ShowGroupItems);
  cbGroupItems = Lookup("cbGroupItems", grouped);
  // Picking an item to add reuses the handler of the single-product box, which clears the category
  // in DBLookupComboBox2.
  connect(cbGroupItems, qOverload<int>(&QComboBox::activated), this, &TSpecialSettingsForm::DBLookupComboBox4Click);
  AdvGlowButton13 = Button("AdvGlowButton13", "Search", &TSpecialSettingsForm::AdvGlowButton13Click);
  BitBtn5 = Button("BitBtn5", "Add Item To Group", &TSpecialSettingsForm::BitBtn5Click);
  BitBtn6 = Button("BitBtn6", "Save", &TSpecialSettingsForm::BitBtn6Click);
  // The columns name fields of the result that ShowGroupItems loads into GroupData. COM_ID is not
  // displayed, yet the query must return it, because SpeedButton1Click uses it to find the rule to
  // remove.
  DBGrid2 = ReadOnlyGrid("DBGrid2", &GroupData,
                         {{"PRODUCTNAME", "Name", 260},
                          {"RETAILPRICE", "Retail", 90, TAlignment::taRightJustify},
                          {"COM_FIXEDPRICE", "Group Price", 90, TAlignment::taRightJustify},
                          {"COM_TRIGERTYPE", "Type", 110}},
                         grouped);
  // The form's eventFilter sees this grid's events before the grid itself handles them.
  DBGrid2->installEventFilter(this);
  SpeedButton1 = Button("SpeedButton1", "Remove", &TSpecialSettingsForm::SpeedButton1Click);
  auto* groupedLayout = new QGridLayout(grouped);
  groupedLayout->addWidget(new QLabel("Grouped Items - Set Name", grouped), 0, 0);
  groupedLayout->addWidget(edtGroupName, 0, 1);
  groupedLayout->addWidget(CatAllButton, 0, 2);
  groupedLayout->addWidget(new QLabel("Item To Add", grouped), 1, 0);
  groupedLayout->addWidget(cbGroupItems, 1, 1);
  groupedLayout->addWidget(AdvGlowButton13, 1, 2);
  auto* groupButtons = new QHBoxLayout;
  groupButtons->addWidget(BitBtn5);
  groupButtons->addWidget(SpeedButton1);
  groupButtons->addStretch();
  groupButtons->addWidget(BitBtn6);
  groupedLayout->addWidget(DBGrid2, 2, 0, 1, 3);
  groupedLayout->addLayout(groupButtons, 3, 0, 1, 3);
  groupedLayout->setColumnStretch(1, 1);

  RulePages = new QTabWidget(page);
  RulePages->setObjectName("RulePages");
  RulePages->addTab(single, "Singel products");
  RulePages->addTab(grouped, "Grouped Products");

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Heading("Combos", page));
  layout->addLayout(top);
  layout->addWidget(RulePages, 1);
  return page;
}

QWidget* TSpecialSettingsForm::BuildListPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tbGrid");
  AdvGlowButton8 = Button("AdvGlowButton8", "View Selected", &TSpecialSettingsForm::AdvGlowButton8Click);
  AdvGlowButton7 = Button("AdvGlowButton7", "Period Setup", nullptr);
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { ShowPage(TabSheet1); });
  AdvGlowButton9 = Button("AdvGlowButton9", "Combos", &TSpecialSettingsForm::AdvGlowButton9Click);
  AdvGlowButton10 = Button("AdvGlowButton10", "Loyalty", &TSpecialSettingsForm::AdvGlowButton10Click);
  AdvGlowButton11 = Button("AdvGlowButton11", "Exit", nullptr);
  connect(AdvGlowButton11, &QPushButton::clicked, this, [this] { close(); });
  AdvGlowButton3 = Button("AdvGlowButton3", "Delete", &TSpecialSettingsForm::AdvGlowButton3Click);
  AdvGlowButton6 = Button("AdvGlowButton6", "Delete All", &TSpecialSettingsForm::AdvGlowButton6Click);
  AdvGlowButton5 = Button("AdvGlowButton5", "Export to CSV", &TSpecialSettingsForm::AdvGlowButton5Click);
  const auto right = TAlignment::taRightJustify;
  // COM_TRIGERTYPE is more than a display column: AdvGlowButton8Click and AdvGlowButton10Click
  // compare it with kDiscVoucher to tell the voucher bucket from ordinary rules. COM_ID is read
  // from the same data set without being shown.
  DBGrid1 = ReadOnlyGrid("DBGrid1", &RuleData,
                         {{"COM_TRIGERTYPE", "Promo Type", 90},
                          {"COM_GROUPNAME", "Grouped Items", 110},
                          {"TRIGGERTEXT", "Buy Item", 140},
                          {"COM_BUYQTY", "Buy Qty", 55, right},
                          {"COM_BUYTOQTY", "To Qty", 55, right},
                          {"COM_GETQTY", "Get Free", 60, right},
                          {"COM_GETDISC", "Disc %", 55, right},
                          {"COM_FIXEDPRICE", "Fixed Price", 80, right},
                          {"COM_PRICECAT", "Price Cat", 80},
                          {"FREETEXT", "Promo Item", 150},
                          {"COM_TYPE", "Type", 60},
                          {"COM_ACCESSDESC", "Allow", 120},
                          {"COM_DATECREATED", "Created", 130}},
                         page);
  DBGrid1->installEventFilter(this);
  // A double click does the same as "View Selected", so both routes share the choice between the
  // Combos and Loyalty pages.
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TSpecialSettingsForm::AdvGlowButton8Click);
  auto* tools = new QHBoxLayout;
  for (TAdvGlowButton* b : {AdvGlowButton8, AdvGlowButton7, AdvGlowButton9, AdvGlowButton10}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(AdvGlowButton11);
  auto* bottom = new QHBoxLayout;
  for (TAdvGlowButton* b : {AdvGlowButton3, AdvGlowButton6, AdvGlowButton5}) bottom->addWidget(b);
  bottom->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Heading("Promotion List...", page));
  layout->addLayout(tools);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(bottom);
  return page;
}

QWidget* TSpecialSettingsForm::BuildLoyaltyPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TabSheet3");
  // The lambda captures by reference, which is fine because it is called only while this method
  // runs. The signal is connected after the initial text is set, so filling in the defaults does
  // not trigger the slot.
  auto edit = [&](const char* name, const QString& text) {
    auto* e = new QLineEdit(text, page);
    e->setObjectName(name);
    e->setMaximumWidth(120);
    connect(e, &QLineEdit::textChanged, this, &TSpecialSettingsForm::UpdateBandLabel);
    return e;
  };
  edtBucket = edit("edtBucket", "5000");
  edtBucketVoucher = edit("edtBucketVoucher", "250");
  edtBucketNew = edit("edtBucketNew", "0");
  edtBucketVoucherNew = edit("edtBucketVoucherNew", "0");
  dpBucketEffectiveDate = new QDateEdit(page);
  dpBucketEffectiveDate->setObjectName("dpBucketEffectiveDate");
  dpBucketEffectiveDate->setCalendarPopup(true);
  dpBucketEffectiveDate->setDate(platform::Clock::Now().date());
  cbBucketActive = new QCheckBox("Active", page);
  cbBucketActive->setObjectName("cbBucketActive");
  cbBucketActive->setToolTip("Make bucket active");
  memSMS = new QPlainTextEdit(page);
  memSMS->setObjectName("memSMS");
  memSMS->setToolTip("Place holders: AAA = amount to spend. VVV  = voucher amount");
  // This is only the text shown until a stored bucket is loaded. If the loaded message is blank,
  // LoadVoucherBucket puts DefaultBucketMessage here instead.
  memSMS->setPlainText(
      "Thank you for your purchase at {Your Company}. Spend AAA to receive your FREE loyalty voucher worth VVV worth "
      "of {Your Company} \nproducts!");
  cbSendSMS = new QCheckBox("Enable Loyalty Discount SMS after each client sale", page);
  cbSendSMS->setObjectName("cbSendSMS");
  cbVoucher = new QCheckBox("Apply Voucher on sale when available", page);
  cbVoucher->setObjectName("cbVoucher");
  BitBtn11 = Button("BitBtn11", "Save", &TSpecialSettingsForm::BitBtn11Click);
  BitBtn12 = Button("BitBtn12", "Clear", &TSpecialSettingsForm::BitBtn12Click);
  BitBtn14 = Button("BitBtn14", "Send Test SMS", &TSpecialSettingsForm::BitBtn14Click);
  auto* toList = Button("AdvGlowButton16", "Promotion List...", nullptr);
  toList->setToolTip("View Client Notes");
  connect(toList, &QPushButton::clicked, this, [this] { ShowPage(tbGrid); });
  auto* note = new QLabel(
      "Loyalty Discount Vouchers \n\nSet your bucket amount. The amount of sales to accumulate that will trigger a "
      "discount voucher.\n\nSet the discount voucher amount for your bucket.\n\nWhen the client accumulates sales "
      "greater than the bucket amount, a voucher will become available for them.",
      page);
  note->setWordWrap(true);
  note->setFrameShape(QFrame::StyledPanel);
  note->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  auto* form = new QGridLayout;
  // The position in this list is the grid row, so a new amount needs just one more entry. The
  // checkbox and the note take their place from rows.size().
  const QList<std::pair<QString, QWidget*>> rows{{"Old Bucket Amount", edtBucket},
                                                 {"Old Voucher Amount Per Bucket", edtBucketVoucher},
                                                 {"New Bucket Amount", edtBucketNew},
                                                 {"New Voucher Amount Per Bucket", edtBucketVoucherNew},
                                                 {"New Bucket Effective Date", dpBucketEffectiveDate}};
  for (int i = 0; i < rows.size(); ++i) {
    form->addWidget(new QLabel(rows[i].first, page), i, 0);
    form->addWidget(rows[i].second, i, 1);
  }
  form->addWidget(cbBucketActive, int(rows.size()), 1);
  // With five entries the rows are 0 to 4 and the checkbox sits in row 5, so the note spans 5 + 1
  // = 6 rows and ends level with the checkbox.
  form->addWidget(note, 0, 2, int(rows.size()) + 1, 1);
  form->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(toList);
  buttons->addStretch();
  for (TAdvGlowButton* b : {BitBtn14, BitBtn12, BitBtn11}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Heading("Loyalty Vouchers", page));
  layout->addLayout(form);
  layout->addWidget(new QLabel("Sms Message (lenght 160)", page));
  layout->addWidget(memSMS, 1);
  layout->addWidget(cbSendSMS);
  layout->addWidget(cbVoucher);
  layout->addLayout(buttons);
  return page;
}

// ---- "Combos" ----

QString TSpecialSettingsForm::ComboText(QComboBox* box) const { return box->currentIndex() < 0 ? QString() : box->currentText(); }

// Fits captions and visible fields to the trigger type. It has to be called by hand after code
// changes cb_TriggerType, as LoadPromotionRule does, because setCurrentIndex does not emit
// activated.
void TSpecialSettingsForm::ArrangeTriggerFields() {
  const int t = cb_TriggerType->currentIndex();
  // Start from the plain caption each time. UpdateBandLabel returns early for types other than 1,
  // so without this line "and discount" would remain after switching from type 1 to type 2.
  Label16->setText("To");
  switch (t) {
    case 0:
      Label16->setVisible(false);
      edtBuyTo->setVisible(false);
      Label8->setText("And Get");
      edtFree->setVisible(true);
      // The casts give the list one element type. A braced list mixing QLabel and QComboBox
      // pointers would not compile in this loop.
      for (QWidget* w : {static_cast<QWidget*>(FreeCatLabel), static_cast<QWidget*>(FreeProdLabel),
                         static_cast<QWidget*>(DBLookupComboBox2), static_cast<QWidget*>(DBLookupComboBox4)})
        w->setVisible(true);
      break;
    // Types 1 and 2 use both ends of the quantity range and the amount field, which is captioned
    // "At". For type 1 the range caption can still change in the UpdateBandLabel call below.
    case 1:
    case 2:
      Label16->setVisible(true);
      edtBuyTo->setVisible(true);
      Label8->setText("At");
      edtFree->setVisible(true);
      break;
    case 3:
    case 4:
    case 5:
      Label16->setVisible(true);
      edtBuyTo->setVisible(true);
      Label8->setText("At this price");
      edtFree->setVisible(false);
      break;
    // With nothing selected the index is -1, and the fields keep the visibility and the "And Get"
    // caption they had before.
    default:
      break;
  }
  UpdateBandLabel();
}

// For trigger type 1 the second number has two readings, told apart by its size. Take 3 and 10
// gives "To", a range from 3 to 10; take 3 and 1 gives "and discount", as 1 is less than 3. Equal
// numbers read as "To".
void TSpecialSettingsForm::UpdateBandLabel() {
  if (cb_TriggerType->currentIndex() != 1 || edtBuy->text().isEmpty() || edtBuyTo->text().isEmpty()) return;
  bool takeOk = false, toOk = false;
  const int take = edtBuy->text().trimmed().toInt(&takeOk);
  const int to = edtBuyTo->text().trimmed().toInt(&toOk);
  // Half-typed or non-integer text such as "2.5" leaves the caption alone until both fields parse
  // as whole numbers.
  if (!takeOk || !toOk) return;
  Label16->setText(to < take ? "and discount" : "To");
}

// An access box with nothing selected reports -1, which is raised to 0 so that a rule is saved
// with the first access entry.
int TSpecialSettingsForm::GetAccessIndex() const { return std::max(0, cbAccess->currentIndex()); }

// Choosing a trigger category drops both products and copies the category to the other side.
// Picking key 7 leaves boxes 1 and 2 at 7 and boxes 3 and 4 at -1. Setting a box from code does
// not emit activated, so these handlers do not set each other off.
void TSpecialSettingsForm::DBLookupComboBox1Click() {
  SetLookupKey(DBLookupComboBox3, -1);
  SetLookupKey(DBLookupComboBox2, LookupKey(DBLookupComboBox1));
  SetLookupKey(DBLookupComboBox4, -1);
}

void TSpecialSettingsForm::DBLookupComboBox2Click() { SetLookupKey(DBLookupComboBox4, -1); }

// The mirror image of the category handler: the trigger product is copied to the promotion side
// and both categories are cleared. The user can then pick something else there, and the trigger
// stays as chosen.
void TSpecialSettingsForm::DBLookupComboBox3Click() {
  SetLookupKey(DBLookupComboBox1, -1);
  SetLookupKey(DBLookupComboBox4, LookupKey(DBLookupComboBox3));
  SetLookupKey(DBLookupComboBox2, -1);
}

void TSpecialSettingsForm::DBLookupComboBox4Click() { SetLookupKey(DBLookupComboBox2, -1); }

void TSpecialSettingsForm::BitBtn19Click() { SetLookupKey(DBLookupComboBox5, -1); }

// ShowProductFinder is a hook that may be unset, in which case the user is told that the screen is
// not available. The flag is false for the single-product page and true in AdvGlowButton13Click
// for the grouped page.
void TSpecialSettingsForm::AdvGlowButton12Click() {
  if (ShowProductFinder) ShowProductFinder(*this, false);
  else TMainForm::ScreenNotAvailable("Find...");
}

void TSpecialSettingsForm::AdvGlowButton13Click() {
  if (ShowProductFinder) ShowProductFinder(*this, true);
  else TMainForm::ScreenNotAvailable("Find...");
}

// The found product becomes both trigger and promotion item, the same state that picking it in
// DBLookupComboBox3 gives.
void TSpecialSettingsForm::FinderPickSingle(int productId) {
  SetLookupKey(DBLookupComboBox1, -1);
  SetLookupKey(DBLookupComboBox2, -1);
  SetLookupKey(DBLookupComboBox3, productId);
  SetLookupKey(DBLookupComboBox4, productId);
}

// The four single-product boxes are emptied first, so the group item is the only product or
// category left selected for RuleInput to collect.
void TSpecialSettingsForm::FinderPickGroup(int productId) {
  for (QComboBox* box : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4})
    SetLookupKey(box, -1);
  SetLookupKey(cbGroupItems, productId);
}

void TSpecialSettingsForm::BitBtn4Click() {
  // gComboID says which stored rule the next save writes to, and -1 means a new one. Without this
  // reset, saving after "Clear" would overwrite the rule that was loaded before.
  gComboID = -1;
  cbItemsPerCat->setChecked(false);
  cbAccess->setCurrentIndex(0);
  edtBuy->setText("1");
  edtFree->setText("1");
  cbSliding->setChecked(true);
  for (QComboBox* box : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4, DBLookupComboBox5})
    SetLookupKey(box, -1);
}

// Takes a snapshot of the page without checking it. Numbers stay as typed text, and lookups
// without a selection come through as -1. Judging the values is left to CheckRule.
RRuleInput TSpecialSettingsForm::RuleInput() const {
  RRuleInput r;
  r.SpecialID = LookupKey(DBLookupComboBox5);
  r.RuleKind = ComboType->currentIndex();
  r.AccessIndex = GetAccessIndex();
  r.Take = edtBuy->text();
  r.To = edtBuyTo->text();
  r.Amount = edtFree->text();
  r.TriggerType = cb_TriggerType->currentIndex();
  r.Sliding = cbSliding->isChecked();
  r.GroupName = edtGroupName->text();
  r.TriggerCat = LookupKey(DBLookupComboBox1);
  r.FreeCat = LookupKey(DBLookupComboBox2);
  r.TriggerProd = LookupKey(DBLookupComboBox3);
  r.FreeProd = LookupKey(DBLookupComboBox4);
  r.GroupItem = LookupKey(cbGroupItems);
  return r;
}

// Fills the Combos page from one stored rule. It does not set gComboID on success, so the caller
// must have set it to the same id, or a later save would go to another rule.
void TSpecialSettingsForm::LoadPromotionRule(int ruleId) {
  std::optional<RRuleInput> rule;
  try {
    rule = LoadRule(MainDb(), ruleId);
  } catch (const platform::Exception& e) {
    // A lost connection is dropped here so that it is not kept for the next query. The method then
    // returns before any field has been touched.
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The promotion set-up could not be read.\n" + e.Message());
    return;
  }
  if (!rule) {
    // The rule may have been deleted since the list was read. Forgetting its id makes the next
    // save create a new rule instead of updating one that is gone.
    gComboID = -1;
    platform::ShowMessage("Combo Not Found");
  } else {
    SetLookupKey(DBLookupComboBox5, rule->SpecialID);
    SetLookupKey(DBLookupComboBox1, rule->TriggerCat);
    SetLookupKey(DBLookupComboBox2, rule->FreeCat);
    SetLookupKey(DBLookupComboBox3, rule->TriggerProd);
    SetLookupKey(DBLookupComboBox4, rule->FreeProd);
    edtBuy->setText(rule->Take);
    edtBuyTo->setText(rule->To);
    cbSliding->setChecked(rule->Sliding);
    cbAccess->setCurrentIndex(rule->AccessIndex);
    edtGroupName->setText(rule->GroupName);
    // A negative trigger type means that no entry fits the stored rule. The type box and the
    // amount then keep their present contents, because the amount is only meaningful together with
    // its type.
    if (rule->TriggerType >= 0) {
      cb_TriggerType->setCurrentIndex(rule->TriggerType);
      edtFree->setText(rule->Amount);
    }
    if (rule->RuleKind >= 0) ComboType->setCurrentIndex(rule->RuleKind);
  }
  // Blank quantities fall back to 1, the value that a cleared form shows. This also runs when the
  // rule was not found.
  if (edtBuy->text().isEmpty()) edtBuy->setText("1");
  if (edtFree->text().isEmpty()) edtFree->setText("1");
  // The setText calls above may have updated the caption while the previous trigger type was still
  // selected. Arranging the fields once everything is loaded settles it for the new type.
  ArrangeTriggerFields();
  ShowGroupItems();
}

// Shared by the single and the grouped page; the flag tells SaveRule which kind is being stored.
// It returns true only after the write has succeeded, and gComboID then names the saved rule, so
// saving again updates that same rule.
bool TSpecialSettingsForm::SavePromotionRule(bool grouped) {
  RRuleInput r = RuleInput();
  const QString refusal = CheckRule(r);
  // The three numbers are written back from r before the refusal is tested, so the user sees the
  // values that were judged even when the rule is turned down.
  edtBuy->setText(r.Take);
  edtFree->setText(r.Amount);
  edtBuyTo->setText(r.To);
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return false;
  }
  int saved = -1;
  // The id is caught in a local variable and copied to gComboID only after RunWrite reports
  // success, so a failed write leaves the form pointing at the rule it had before.
  if (!RunWrite([&](const QSqlDatabase& db) { saved = SaveRule(db, gComboID, r, grouped, platform::Clock::Now()); }))
    return false;
  gComboID = saved;
  return true;
}

void TSpecialSettingsForm::BitBtn3Click() {
  if (!cbItemsPerCat->isChecked()) {
    if (!SavePromotionRule(false)) return;
  } else {
    const int category = LookupKey(DBLookupComboBox1);
    if (category == -1) {
      platform::ShowMessage("Please select a trigger category");
      return;
    }
    // CategoryProducts is given the category's displayed name, not its key, so the text is taken
    // while the selection still stands.
    const QString name = DBLookupComboBox1->currentText();
    if (platform::MessageDlg("All the items listed in " + name +
                                 " will be added to your promo list. Would you like to continue?",
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return;
    // The input is checked once, while the category is still in r. The loop then changes only the
    // product keys, so the quantities, type and access setting are the same for each product.
    RRuleInput r = RuleInput();
    const QString refusal = CheckRule(r);
    edtBuy->setText(r.Take);
    edtFree->setText(r.Amount);
    edtBuyTo->setText(r.To);
    if (!refusal.isEmpty()) {
      platform::ShowMessage(refusal);
      return;
    }
    // Each saved rule is tied to a product, so the category is removed from both sides. Otherwise
    // each of them would carry the whole category as well.
    r.TriggerCat = r.FreeCat = -1;
    int last = -1;
    // One unit: every product's rule is saved, or none is. A loaded rule becomes the first product's.
    const bool saved = RunWrite([&](const QSqlDatabase& db) {
      // A local copy is used so that a failed write leaves gComboID unchanged. With rule 12 loaded
      // and three products, the first save updates rule 12 and the other two pass -1 and create
      // new rules.
      int comboId = gComboID;
      for (const RListEntry& product : CategoryProducts(db, name)) {
        r.TriggerProd = r.FreeProd = product.Key;
        SaveRule(db, comboId, r, false, platform::Clock::Now());
        comboId = -1;
        last = product.Key;
      }
    });
    if (!saved) return;
    // The page is left showing the last product handled instead of the category, and gComboID is
    // reset because no single rule stands for the whole batch.
    SetLookupKey(DBLookupComboBox1, -1);
    SetLookupKey(DBLookupComboBox2, -1);
    SetLookupKey(DBLookupComboBox3, last);
    SetLookupKey(DBLookupComboBox4, last);
    gComboID = -1;
  }
  platform::ShowMessage("Setup was saved: " + ComboText(ComboType));
  // The list has to be read again before LocateRule, which searches only the rows already in
  // RuleData and would miss a rule that has just been created.
  RefreshPromotionList();
  ShowPage(tbGrid);
  LocateRule(gComboID);
}

void TSpecialSettingsForm::ShowGroupItems() {
  // Emptying the grid first means that a blank name or a failed read shows no members, instead of
  // those of the group shown before.
  GroupData.SetData({}, {});
  const QString name = edtGroupName->text();
  if (name.isEmpty()) return;
  try {
    QSqlQuery q = ExecSql(MainDb(), kGroupMembersSql, {name.left(60)});
    GroupData.LoadFrom(q);
  } catch (const platform::Exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The promotion set-up could not be read.\n" + e.Message());
  }
}

// Adds one product to the named group as a rule of its own, so a group of four items is four rows
// sharing a group name. The three checks run before any box or gComboID is changed.
void TSpecialSettingsForm::BitBtn5Click() {
  if (edtGroupName->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter Name Of Product Group");
    return;
  }
  if (LookupKey(cbGroupItems) == -1) {
    platform::ShowMessage("Please select item to add");
    return;
  }
  if (cb_TriggerType->currentIndex() < 0) {
    platform::ShowMessage("Please select option");
    // The list is opened only when the box can be seen, since a popup needs a visible box to hang
    // from.
    if (cb_TriggerType->isVisible()) cb_TriggerType->showPopup();
    return;
  }
  // RuleInput reads the single-product boxes too, so a selection left on the other tab would
  // otherwise be saved with this group item.
  for (QComboBox* box : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4})
    SetLookupKey(box, -1);
  // The id is cleared twice for different reasons. Here it keeps a loaded rule from being
  // overwritten by the new member; after the save, which sets gComboID to the new row, it keeps
  // the next item added from replacing this one.
  gComboID = -1;
  if (!SavePromotionRule(true)) return;
  gComboID = -1;
  platform::ShowMessage("Item added " + cbGroupItems->currentText());
  RefreshPromotionList();
  ShowGroupItems();
}

// Removal goes through the promotion list: the member's COM_ID is located there, made current and
// deleted by the ordinary delete handler, with its question, permission check and log entry.
void TSpecialSettingsForm::SpeedButton1Click() {
  if (GroupData.IsEmpty()) return;
  int row = DBGrid2->currentIndex().row();
  if (row < 0) row = 0;
  const int member = GroupData.Value(row, GroupData.FieldIndex("COM_ID")).toInt();
  // The delete handler acts on whatever row is current in DBGrid1. If the member is not in that
  // list, stopping here prevents some other rule from being offered for deletion.
  if (!LocateRule(member)) return;
  AdvGlowButton3Click();
  ShowGroupItems();
}

void TSpecialSettingsForm::BitBtn6Click() { ShowPage(tbGrid); }

// ---- "Promotion List..." ----

void TSpecialSettingsForm::RefreshPromotionList() {
  try {
    QSqlQuery q = ExecSql(MainDb(), kRuleListSql);
    RuleData.LoadFrom(q);
    DBGrid1->ClearSelection();
    // The first row is made current after each reload, so earlier selections are lost. Callers
    // that want a particular rule selected call LocateRule afterwards.
    if (!RuleData.IsEmpty()) DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
  } catch (const platform::Exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The promotion set-up could not be read.\n" + e.Message());
  }
}

// Makes the first row with this id current and says whether there was one. When nothing matches,
// the current row stays as it was, so callers that go on to act on it must check the result.
bool TSpecialSettingsForm::LocateRule(int ruleId) {
  const int field = RuleData.FieldIndex("COM_ID");
  for (int row = 0; row < RuleData.RecordCount(); ++row) {
    if (RuleData.Value(row, field).toInt() == ruleId) {
      DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0));
      return true;
    }
  }
  return false;
}

// Without a current cell Qt reports row -1, which is raised to 0, so the first rule counts as
// selected. An empty list gives -1, the same value that means "no rule" in gComboID.
int TSpecialSettingsForm::CurrentRule() const {
  if (RuleData.IsEmpty()) return -1;
  const int row = std::max(0, DBGrid1->currentIndex().row());
  return RuleData.Value(row, RuleData.FieldIndex("COM_ID")).toInt();
}

// Opens the selected row on the page that can edit it, judged by its type. With an empty list the
// type stays blank, so the Combos page is used with whatever gComboID already holds.
void TSpecialSettingsForm::AdvGlowButton8Click() {
  QString type;
  if (!RuleData.IsEmpty()) {
    gComboID = CurrentRule();
    const int row = std::max(0, DBGrid1->currentIndex().row());
    type = RuleData.Value(row, RuleData.FieldIndex("COM_TRIGERTYPE")).toString();
  }
  if (type != QLatin1String(kDiscVoucher)) {
    LoadPromotionRule(gComboID);
    ShowPage(TabSheet2);
  } else {
    LoadVoucherBucket();
    ShowPage(TabSheet3);
  }
}

void TSpecialSettingsForm::AdvGlowButton9Click() {
  gComboID = -1;
  BitBtn4Click();
  ShowPage(TabSheet2);
}

// Looks for the first voucher row so that gComboID matches the bucket about to be shown.
// LoadVoucherBucket finds the bucket by itself and does not use that id.
void TSpecialSettingsForm::AdvGlowButton10Click() {
  gComboID = -1;
  const int typeField = RuleData.FieldIndex("COM_TRIGERTYPE");
  for (int row = 0; row < RuleData.RecordCount(); ++row)
    if (RuleData.Value(row, typeField).toString() == QLatin1String(kDiscVoucher)) {
      gComboID = RuleData.Value(row, RuleData.FieldIndex("COM_ID")).toInt();
      break;
    }
  LoadVoucherBucket();
  ShowPage(TabSheet3);
}

// The question comes before the permission check, so a user who answers no is not bothered with
// it. SpeedButton1Click also uses this handler, after making the group member's row current.
void TSpecialSettingsForm::AdvGlowButton3Click() {
  if (RuleData.IsEmpty()) return;
  if (platform::MessageDlg("Would you like to delete the selected promo setup?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (!MayDelete()) return;
  const int id = CurrentRule();
  std::optional<QString> removed;
  if (!RunWrite([&](const QSqlDatabase& db) { removed = DeleteRule(db, id); })) return;
  // Logging waits until the write has succeeded, and is skipped when DeleteRule returns nothing.
  // The list is reloaded in both cases, so a row that is already gone disappears from the screen.
  if (removed) LogRemoval("Delete promo setup", *removed);
  RefreshPromotionList();
}

void TSpecialSettingsForm::AdvGlowButton6Click() {
  if (RuleData.IsEmpty()) return;
  if (platform::MessageDlg("Would you like to delete all the promo items below?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (!MayDelete()) return;
  int removed = 0;
  if (!RunWrite([&](const QSqlDatabase& db) { removed = DeleteAllRules(db); })) return;
  // The count comes from the delete itself and not from the grid. Twelve deleted rows are logged
  // as "12 rows of COMBOS".
  LogRemoval("Delete all promo setups", QString("%1 rows of COMBOS").arg(removed));
  RefreshPromotionList();
}

void TSpecialSettingsForm::AdvGlowButton5Click() {
  if (!MainForm) return;
  const QString company = CompanyName("Company");
  // The order matters: the export buffer is emptied of earlier content, then all rows are selected
  // so the export is not limited to the current one. The file is saved only if the export reports
  // success.
  MainForm->ClearCSVBOX();
  MainForm->SelectAllRows(DBGrid1);
  // The company name goes into the title as it is, but passes through SafeFileNamePart for the
  // file name, where some characters are not allowed.
  if (MainForm->ExportToCSV(DBGrid1, "Promotions " + company, false, QString()))
    MainForm->SaveCSV_FILE("Promotions_Export_" + SafeFileNamePart(company) + ".csv");
}

// ---- "Loyalty Vouchers" ----

RBucket TSpecialSettingsForm::BucketInput() const {
  RBucket b;
  b.Bucket = edtBucket->text();
  b.BucketVoucher = edtBucketVoucher->text();
  b.BucketNew = edtBucketNew->text();
  b.BucketVoucherNew = edtBucketVoucherNew->text();
  b.EffectiveDate = dpBucketEffectiveDate->date();
  b.Active = cbBucketActive->isChecked();
  b.Message = memSMS->toPlainText();
  b.SendSms = cbSendSMS->isChecked();
  b.ApplyAlways = cbVoucher->isChecked();
  b.GroupName = edtGroupName->text();
  return b;
}

void TSpecialSettingsForm::LoadVoucherBucket() {
  std::optional<RBucket> bucket;
  try {
    bucket = LoadBucket(MainDb());
  } catch (const platform::Exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The promotion set-up could not be read.\n" + e.Message());
    return;
  }
  if (!bucket) {
    // Having no stored bucket is not an error. The fields keep what they show, which on a fresh
    // form are the built-in defaults, and the id is cleared because there is no row behind them.
    gComboID = -1;
    return;
  }
  for (QComboBox* box : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, DBLookupComboBox4})
    SetLookupKey(box, -1);
  edtBucket->setText(bucket->Bucket);
  edtBucketVoucher->setText(bucket->BucketVoucher);
  edtBucketNew->setText(bucket->BucketNew);
  edtBucketVoucherNew->setText(bucket->BucketVoucherNew);
  dpBucketEffectiveDate->setDate(bucket->EffectiveDate);
  cbBucketActive->setChecked(bucket->Active);
  memSMS->setPlainText(bucket->Message);
  cbSendSMS->setChecked(bucket->SendSms);
  cbVoucher->setChecked(bucket->ApplyAlways);
  // The fallback is applied after loading and only on screen; it is stored when the user next
  // saves. A message of nothing but spaces counts as blank.
  if (memSMS->toPlainText().trimmed().isEmpty()) memSMS->setPlainText(DefaultBucketMessage(CompanyName("company")));
}

void TSpecialSettingsForm::BitBtn11Click() {
  RBucket b = BucketInput();
  const QString refusal = CheckBucket(b);
  if (refusal.isEmpty()) {
    // Only accepted input is written back, so a refused form keeps exactly what the user typed for
    // correction.
    edtBucketNew->setText(b.BucketNew);
    edtBucketVoucherNew->setText(b.BucketVoucherNew);
  }
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return;
  }
  int saved = -1;
  if (!RunWrite([&](const QSqlDatabase& db) { saved = SaveBucket(db, b, platform::Clock::Now()); })) return;
  gComboID = saved;
  // Reload, locate and view must run in this order: the view handler reads the current row, which
  // has to be the bucket just saved for the Loyalty page to open with the stored values.
  RefreshPromotionList();
  LocateRule(saved);
  AdvGlowButton8Click();
  // The view handler has just set gComboID to the voucher's row. Clearing it keeps a later save on
  // the Combos page from writing a product rule over the bucket.
  gComboID = -1;
}

// This empties the screen only; the stored bucket is unchanged until "Save". The message, the
// effective date and the two sending options stay as they are.
void TSpecialSettingsForm::BitBtn12Click() {
  cbBucketActive->setChecked(false);
  for (QLineEdit* e : {edtBucket, edtBucketVoucher, edtBucketNew, edtBucketVoucherNew}) e->clear();
}

void TSpecialSettingsForm::BitBtn14Click() {
  const QString memo = memSMS->toPlainText();
  if (memo.trimmed().isEmpty()) {
    platform::ShowMessage("First enter sms message");
    return;
  }
  // The length is measured on the template, with AAA and VVV still in place. Filling in the
  // amounts afterwards can change it: replacing VVV with 250 keeps the length, while replacing AAA
  // with 5000 adds one character.
  if (memo.size() > kSmsLength) {
    platform::ShowMessage("Sms message is to long. Only 160 chars allowed");
    return;
  }
  QString number;
  // A cancelled prompt and a blank number both end the test silently, as neither needs an error
  // message.
  if (!platform::Dialogs::Instance().InputQuery("Cell Number", "Enter Cell Number", number)) return;
  if (number.trimmed().isEmpty()) return;
  if (MainForm && !MainForm->ValidCellNumber(number.trimmed())) {
    platform::ShowMessage("Cell number is not in a valid format: " + number);
    return;
  }
  const QString text = BucketTestText(BucketInput());
  // Sending is a hook that may be unset. In that case the attempt is written to the error log,
  // provided there is a main form to log through.
  if (Send_SMSNotify) Send_SMSNotify("singleSMS", number.trimmed(), "Quelto Promo Test", "0", text.trimmed());
  else if (MainForm) MainForm->LogError("Text message not sent: no cloud link", -1, "Send_SMSNotify", "singleSMS");
}
