/*
 * Builds and runs the till's sale screen, from its widgets and settings to closing it and handing
 * the main form back. The constructor makes the widgets, FormCreate loads company data, opens the
 * data sets and creates the satellite forms, FormShow applies the till's settings, and FormClose
 * and FormDestroy undo this. The sale is drawn in two steps: ShowSale brings the Display model up
 * to date, then ShowDisplay copies that model into the widgets. Other screens are reached through
 * the function slots of TCashFormHooks, so this code does not depend on their classes. MainForm
 * may be null in much of the code, and the screen then comes up without store data.
 */
#include "pos/sales/CashRegisterUnit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "platform/FormTeardown.h"
#include "platform/Registry.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM3U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/DMod6U.h"
#include "pos/core/Dmod4U.h"
#include "pos/core/GlowButton.h"
#include "pos/documents/SalePrintButtons.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/orders/OrderGrid.h"
#include "shared/FDConnection.h"
#include <QtSql/QSqlQuery>

// The current sale screen. ShowDisplay compares itself with it before sending to the customer
// display, and the destructor clears it only if it still points at the form being destroyed, so a
// newer form's pointer survives.
TCashForm* CashForm = nullptr;
// True from the start of FormCreate until FormClose has put the button layout and the drawer port
// away. Reg_isopen covers a shorter span: it is set after the satellite forms exist and cleared
// early in FormClose.
bool TCashForm::CashFormVis = false;
bool TCashForm::Reg_isopen = false;

// These slots start empty unless a default is given. Calling an empty std::function throws
// std::bad_function_call, so test a slot before use, as the code below does.
std::function<platform::Form*(TCashForm*)> TCashFormHooks::CreateTenderOptionForm;
std::function<void(TCashForm&)> TCashFormHooks::OpenPrintForm;
std::function<void(TCashForm&)> TCashFormHooks::ShowReprintForm;
std::function<platform::Form*(TCashForm*)> TCashFormHooks::CreateLoyaltyTenderForm;
std::function<platform::Form*(TCashForm*)> TCashFormHooks::CreateClientLinkForm;
std::function<platform::Form*(TCashForm*)> TCashFormHooks::CreateCustomerLoyaltyForm;
std::function<QByteArray(const QString&)> TCashFormHooks::BuiltInReport;
std::function<void(TCashForm&, RTenderHandOff&)> TCashFormHooks::ShowTenderForm;
std::function<void(TCashForm&)> TCashFormHooks::btnLoyaltyDiscClick;
std::function<void(TCashForm&)> TCashFormHooks::ClientLookupClick;
// Has a default that runs the form's own method, so it works without being assigned and can still
// be replaced.
std::function<void(TCashForm&)> TCashFormHooks::OrdersSendAndUpdate = [](TCashForm& f) { f.OrdersSendAndUpdate(); };
std::function<void(const QString&)> TCashFormHooks::DoAutoSync;
std::function<void(TCashForm&, bool, bool, const QString&)> TCashFormHooks::Print_Order;
std::function<void(TCashForm&, bool)> TCashFormHooks::SaveOrsendorder;
std::function<void(TCashForm&)> TCashFormHooks::setCreditCaption;
std::function<void(TCashForm&)> TCashFormHooks::ShowSelectForm;
std::function<void(TCashForm&)> TCashFormHooks::SelectTakeOut;
std::function<void(TCashForm&)> TCashFormHooks::PickATable;
std::function<void(TCashForm&, int)> TCashFormHooks::MoveButtonPage;
std::function<void(TCashForm&)> TCashFormHooks::SaveButtonPositions;
std::function<void(TCashForm&)> TCashFormHooks::ResetLoyaltyState;

namespace {

bool Reg(const char* section, const char* value) {
  return RegReadBool(platform::Registry(), section, value);
}

// Writes the built-in copies of the report templates, only into a folder made here: existing templates
// are the shop's own.
void WriteReportTemplates(const QString& home) {
  // Without a source for the templates no folder is created either. That matters because a folder
  // that already exists is never filled later.
  if (!TCashFormHooks::BuiltInReport) return;
  // Skips a template that has no built-in copy and leaves a file that is already there untouched.
  const auto save = [](const QString& path, const QString& name) {
    const QByteArray data = TCashFormHooks::BuiltInReport(name);
    if (data.isEmpty() || QFile::exists(path)) return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
  };
  QDir dir(home);
  // The folder tests go through QDir, but the file paths are joined as plain text, so home has to
  // end with a separator.
  if (!dir.exists("reports") && dir.mkpath("reports") && dir.mkpath("reports/slip"))
    save(home + "reports/slip/CashSlip.fr3", "CashSlip.fr3");
  // Tested apart from the folder above: a shop that has reports but no kitchenOrder gets just the
  // two kitchen templates.
  if (!dir.exists("reports/kitchenOrder") && dir.mkpath("reports/kitchenOrder")) {
    save(home + "reports/kitchenOrder/KitchenOrder.fr3", "KitchenOrder.fr3");
    save(home + "reports/kitchenOrder/OrderPerProduct.fr3", "OrderPerProduct.fr3");
  }
}

// The designed column widths, narrowed in proportion when the grid is narrower than their sum.
void FitColumns(QTableWidget& grid, const QList<int>& widths) {
  // Summed in 64 bits so that width times room below cannot overflow an int. Example: widths 100,
  // 200, 100 make 400; with room for 300 they become 75, 150, 75. Division rounds down, so three
  // columns of 100 in a room of 200 become 66 each and leave 2 pixels over rather than calling for
  // a scroll bar.
  qint64 total = 0;
  for (int w : widths) total += w;
  const int room = grid.viewport()->width();
  // Stops at the shorter of the two counts, since the list of widths and the grid's columns need
  // not match.
  for (int c = 0; c < widths.size() && c < grid.columnCount(); ++c) {
    const int width = total > room && total > 0 ? int(widths[c] * qint64(room) / total) : widths[c];
    // Setting a width triggers layout work, so a column that already fits is left alone.
    if (grid.columnWidth(c) != width) grid.setColumnWidth(c, width);
  }
}

// Fits the sale's grid to its width whenever that changes.
class TFitColumnsFilter : public QObject {
public:
  // Takes a function rather than a list, so that each resize uses the widths valid at that moment.
  // The grid becomes the filter's parent and deletes it, which is why the caller keeps no pointer.
  TFitColumnsFilter(QTableWidget& grid, std::function<QList<int>()> widths)
      : QObject(&grid), fGrid(grid), fWidths(std::move(widths)) {
    grid.viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport is watched, not the grid, because FitColumns measures the viewport, which also
    // changes size when a scroll bar appears.
    if (event->type() == QEvent::Resize && watched == fGrid.viewport()) FitColumns(fGrid, fWidths());
    // Passes the event on. Returning true here would keep the resize from the grid itself.
    return QObject::eventFilter(watched, event);
  }

private:
  QTableWidget& fGrid;
  std::function<QList<int>()> fWidths;
};

TAdvGlowButton* Button(const QString& caption, QWidget* parent, QLayout* layout) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumHeight(40);
  layout->addWidget(b);
  return b;
}

}  // namespace

TCashForm::TCashForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("CashForm");
  setWindowTitle("Point Of Sale");
  // Kept as a single character. FormShow compares it with a comma to warn the cashier.
  DecimalSeparator = QLocale().decimalPoint().at(0);
  BuildControls();
  // A maximum of 0 or less hides the bar. The range is still set to at least 1, because a
  // QProgressBar with both minimum and maximum at 0 turns into a busy indicator. These callbacks
  // use ProgressBar, so they are installed after BuildControls.
  Store.ShowProgress = [this](int max) {
    ProgressBar->setVisible(max > 0);
    ProgressBar->setMaximum(std::max(max, 1));
    ProgressBar->setValue(0);
  };
  Store.StepProgress = [this](int pos) { ProgressBar->setValue(pos); };
}

TCashForm::~TCashForm() {
  // The scan tab's key and focus handlers would otherwise hear the widgets go after the members.
  platform::ReleaseHandlers(*this);
  // FormClose may not have run when the form is destroyed, so the remaining cleanup is repeated
  // here. Doing it twice is harmless, because the list of satellites and the shortcut pointers are
  // emptied as they are freed.
  FormDestroy();
  if (CashForm == this) CashForm = nullptr;
}

void TCashForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  HomeButton = Button("", this, top);
  HomeButton->setToolTip("Return To POS Home Screen");
  AdvGlowButton1 = Button("", this, top);
  AdvGlowButton1->setToolTip("Menu - See more options");
  Label_4 = new QLabel("Inv no:", this);
  BTN_Label = new QLabel("NEW", this);
  TnumPanel = new QLabel(this);
  UserLabel = new QLabel(this);
  Tipe_Label = new QLabel("Scan items for new sale", this);
  for (QLabel* l : {Label_4, BTN_Label, TnumPanel, UserLabel, Tipe_Label}) top->addWidget(l);
  top->addStretch();

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 3);
  Menue_Panel = new QLabel("0", this);
  left->addWidget(Menue_Panel);
  PageControl = new QTabWidget(this);
  TabSheet2 = new QWidget;
  TabSheet1 = new QWidget;
  TabSheet14 = new QWidget;
  // The order of these calls fixes the page indexes that FormShow tests: 0 is Menu and 2 is Scan.
  PageControl->addTab(TabSheet2, "Menu");
  PageControl->addTab(TabSheet1, "Items");
  PageControl->addTab(TabSheet14, "Scan");
  auto* scan = new QVBoxLayout(TabSheet14);
  CodeEdit = new QLineEdit(TabSheet14);
  CodeEdit->setObjectName("CodeEdit");
  scan->addWidget(CodeEdit);
  BarcodeGrid = new QTableWidget(TabSheet14);
  BarcodeGrid->setObjectName("BarcodeGrid");
  BarcodeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BarcodeGrid->verticalHeader()->setVisible(false);
  BarcodeGrid->horizontalHeader()->setVisible(false);
  // Looks unused but is owned by the grid. It reads the widths from Display at each resize, so new
  // widths need no second registration.
  new TFitColumnsFilter(*BarcodeGrid, [this] { return Display.BarcodeGrid.ColWidths; });
  scan->addWidget(BarcodeGrid);
  left->addWidget(PageControl, 1);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setVisible(false);
  left->addWidget(ProgressBar);
  auto* info = new QHBoxLayout;
  PInfoLabel = new QLabel("Product info", this);
  QTYLabel = new QLabel("QTY", this);
  pInfoPannel = new QLabel(this);
  // Where the last pressed product is kept; shown only for a product with a location.
  LocationLabel = new QLabel("Location", this);
  LocationLabel->setObjectName("LocationLabel");
  LocationLabel->setVisible(false);
  for (QLabel* l : {PInfoLabel, QTYLabel, pInfoPannel, LocationLabel}) info->addWidget(l);
  left->addLayout(info);

  auto* right = new QVBoxLayout;
  body->addLayout(right, 2);
  RightPageControl = new QTabWidget(this);
  OrderTab = new QWidget;
  InvoiceTab = new QWidget;
  // Kitchen orders get index 0 and the invoice index 1, the numbers FormShow uses to make both
  // tabs visible.
  RightPageControl->addTab(OrderTab, "Kitchen Order");
  RightPageControl->addTab(InvoiceTab, "Customer Invoice");
  auto* orders = new QVBoxLayout(OrderTab);
  Order_Box = new TOrderGrid(OrderTab);
  Order_Box->setObjectName("Order_Box");
  Confirmed_Box = new TOrderGrid(OrderTab);
  Confirmed_Box->setObjectName("Confirmed_Box");
  orders->addWidget(Order_Box, 2);
  orders->addWidget(Confirmed_Box, 1);
  auto* invoice = new QVBoxLayout(InvoiceTab);
  ListBox1 = new QListWidget(InvoiceTab);
  invoice->addWidget(ListBox1);
  right->addWidget(RightPageControl, 1);
  auto* totals = new QGridLayout;
  CountLabel = new QLabel("0", this);
  BDateLabel = new QLabel(this);
  BTimeLabel = new QLabel(this);
  DiscLabel = new QLabel(this);
  DiscLabel->setVisible(false);
  ToTalEdit = new QLabel("0", this);
  ToTalEdit->setObjectName("ToTalEdit");
  QFont big = ToTalEdit->font();
  big.setPointSize(big.pointSize() * 2);
  ToTalEdit->setFont(big);
  totals->addWidget(new QLabel("Items:", this), 0, 0);
  totals->addWidget(CountLabel, 0, 1);
  totals->addWidget(BDateLabel, 1, 0);
  totals->addWidget(BTimeLabel, 1, 1);
  totals->addWidget(DiscLabel, 2, 0, 1, 2);
  totals->addWidget(new QLabel("Total:", this), 3, 0);
  totals->addWidget(ToTalEdit, 3, 1);
  right->addLayout(totals);
  // QTY and PAY stay in sight below the total: the button panel is hidden whenever the screen shows.
  auto* payRow = new QHBoxLayout;
  AdvGlowButton27 = Button("QTY", this, payRow);
  AdvGlowButton27->setObjectName("AdvGlowButton27");
  AdvGlowButton28 = Button("PAY", this, payRow);
  AdvGlowButton28->setObjectName("AdvGlowButton28");
  AdvGlowButton28->setToolTip("Tender - Receive Payment");
  payRow->setStretch(1, 2);
  right->addLayout(payRow);

  ButtonPanel = new QWidget(this);
  // As many rows as the screen's width needs.
  auto* buttons = new platform::FlowLayout(ButtonPanel);
  NewButton = Button("New", ButtonPanel, buttons);
  OpenButton = Button("Open", ButtonPanel, buttons);
  AdvGlowButton8 = Button("Save", ButtonPanel, buttons);
  AdvGlowButton3 = Button("Print...", ButtonPanel, buttons);
  AdvGlowButton41 = Button("Reprint", ButtonPanel, buttons);
  SplitButton = Button("Split", ButtonPanel, buttons);
  TransferButton = Button("Transfer", ButtonPanel, buttons);
  ClearItemsButton = Button("Clear Items", ButtonPanel, buttons);
  NoChargeButton = Button("No Charge", ButtonPanel, buttons);
  ReturnButton = Button("Return", ButtonPanel, buttons);
  ServiceChargeButton = Button("Service Charge", ButtonPanel, buttons);
  FuelButton = Button("Fuel", ButtonPanel, buttons);
  ExportDestinationButton = Button("Export Destination", ButtonPanel, buttons);
  SetCurrencyButton = Button("Set Currency", ButtonPanel, buttons);
  root->addWidget(ButtonPanel);
  // The keyboard's buttons: hidden, reached through their keys.
  PayTButton = Button("PAY (0)", this, buttons);
  DoneButton = Button("Save (7)", this, buttons);
  BCButton = Button("Scan (6)", this, buttons);
  for (TAdvGlowButton* b : {PayTButton, DoneButton, BCButton}) b->setVisible(false);

  // Set to one minute per tick but not started here; FormClose stops it.
  tmLock = new QTimer(this);
  tmLock->setInterval(60000);
  connect(tmLock, &QTimer::timeout, this, [this] { tmLockTimer(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(NewButton, &QPushButton::clicked, this, [this] { BitBtn604Click(); });
  connect(OpenButton, &QPushButton::clicked, this, [this] { BitBtn605Click(); });
  // The visible PAY button and the hidden keyboard button share one handler, so both ways of
  // paying behave alike.
  connect(AdvGlowButton28, &QPushButton::clicked, this, [this] { PayTButtonClick(); });
  connect(PayTButton, &QPushButton::clicked, this, [this] { PayTButtonClick(); });
  connect(AdvGlowButton8, &QPushButton::clicked, this, [this] { AdvGlowButton8Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(AdvGlowButton41, &QPushButton::clicked, this, [this] { AdvGlowButton41Click(); });
  connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButtonClick(); });
  connect(FuelButton, &QPushButton::clicked, this, [this] { btnFuelClick(); });
  // These run after the pages, panels and layouts above have been created, so they can rely on
  // those pointers.
  BuildEntryControls();
  BuildButtonPages();
  BuildPromotionControls();
  BuildCommandControls();
  BuildDocumentControls();
  BuildOrderControls();
}

// Copies the user, the till number, the product name and the rates from the main form. Returns
// false only when the link is lost while the till number is read; the rest is filled in even then,
// and the till number keeps its earlier value. Without a main form nothing is changed and the
// result is true.
bool TCashForm::ReadEnvironment() {
  if (!MainForm) return true;
  Env.The_UserID = MainForm->The_UserID;
  Env.The_User_GrantAccess = MainForm->The_User_GrantAccess;
  bool reached = true;
  try {
    Env.CRegID = MainForm->Read_CReg_ID();
  } catch (const ELinkLost&) {
    reached = false;
  }
  Env.MyCompName = MainForm->fProductName;
  // The callbacks are set only while empty, so one installed earlier stays in place and repeated
  // calls from FormShow do not replace it.
  if (!Env.GetfloatDate) Env.GetfloatDate = [] { return MainForm->GetfloatDate(); };
  // Reads the user when the check is made, not when the lambda is created. After a change of user
  // the check therefore follows at once, while the copy in Env waits for the next ReadEnvironment.
  if (!Env.CheckAccess) Env.CheckAccess = [](int right) { return MainForm->CheckAccess(right, MainForm->The_UserID, true); };
  if (!Env.getStockCode) Env.getStockCode = [](int pid) { return MainForm->getStockCode(pid); };
  if (!Env.GetWholesalePrice)
    Env.GetWholesalePrice = [this](int pid, double& w1, double& w2, double& w3) { GetWholesalePrice(pid, w1, w2, w3); };
  Env.fVetroLoyaltyActive = MainForm->fVetroLoyaltyActive;
  if (!Env.InsertVetroLoyaltyLog)
    Env.InsertVetroLoyaltyLog = [](int otid) { MainForm->VetroLoyalty_SavedRows(TSaleLifecycle::Db(), otid); };
  // Rebuilt on each call, so changed tax rates apply the next time the screen is shown.
  Settings = RSaleSettings::FromRates(MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2);
  return reached;
}

// Takes the wording from a temporary ELinkLost, so this dialog and the exception read the same.
void TCashForm::StoreUnreachable() {
  platform::MessageDlg(ELinkLost().Message() + QStringLiteral("\nNothing was changed."), platform::MsgType::Error,
                       platform::mbOK);
}

// One-time setup, in contrast to FormShow, which applies what may change between showings. The
// order counts: the buttons exist already from the constructor, Open_Tables comes before the
// satellite forms, and the main form receives its pointers into this form near the end.
void TCashForm::FormCreate() {
  gScanQtySticky = false;
  gSendOrderBusy = false;
  gIsWasteButton = false;
  CashFormVis = true;
  if (MainForm) WriteReportTemplates(MainForm->theApplocation);

  if (MainForm) {
    const std::pair<TAdvGlowButton*, const char*> pictures[] = {
        {HomeButton, "QLT_IMG_108"},     {AdvGlowButton1, "QLT_IMG_109"}, {AdvGlowButton28, "QLT_IMG_112"},
        {MenuButton, "QLT_IMG_113"},     {MiscButton, "QLT_IMG_115"},     {AdvGlowButton27, "QLT_IMG_119"},
        {OpenButton, "QLT_IMG_120"},     {NewButton, "QLT_IMG_121"},      {AdvGlowButton8, "QLT_IMG_122"},
        {AdvGlowButton3, "QLT_IMG_123"}, {RemoveButton, "QLT_IMG_124"},   {SplitButton, "QLT_IMG_125"},
        {TransferButton, "QLT_IMG_125"}, {FindButton, "GLB_IMG_SEARCH"}};
    for (const auto& [b, image] : pictures) {
      MainForm->Set_BtnImage(b, image, false);
      // The panel's rows stay low so that the sale's lines keep their room.
      if (b->parentWidget() == ButtonPanel) b->setIconSize(QSize(32, 32));
    }
    for (TAdvGlowButton* b : {ClearItemsButton, NoChargeButton, ReturnButton, ServiceChargeButton, FuelButton})
      MainForm->Set_BtnColors(b, false);
  }

  fAllowNegativeSale = Reg("CReg", "AllowNegativeSale");
  try {
    // The tag is "#" only when the setting reads exactly "yes". Without a main form, or when the
    // setting cannot be read, it is empty and the screen still opens.
    fVatTag = MainForm && MainForm->Get_CompInfo("VATReg") == QLatin1String("yes") ? QStringLiteral("#") : QString();
  } catch (const platform::Exception&) {
    fVatTag.clear();
  }
  fSaleCount = 0;
  lLastSentFlag = platform::Clock::Now();
  // A read-only refresh: the screen reads what other tills committed.
  if (MainForm) MainForm->CommitWork();

  gSaveOnShowTender = gForceClientSale = g_ButtonEdit = false;
  Edit_Cat_ButtonFlag = Edit_Prod_ButtonFlag = Flag_For_Drag = false;
  SelectPage = 1;
  ShowTender = false;

  // Comes before the satellite forms are created, so that their factories are given a form whose
  // company data has already been asked for.
  Open_Tables();
  SaleState.ShowSelect = true;

  // Holds pointers to the slots instead of copies of the functions, each paired with the message
  // for its failure.
  const std::pair<std::function<platform::Form*(TCashForm*)>*, const char*> satellites[] = {
      {&TCashFormHooks::CreateTenderOptionForm, "Tender form could not be loaded"},
      {&TCashFormHooks::CreateLoyaltyTenderForm, "Loyalty tender form could not be loaded"},
      {&TCashFormHooks::CreateClientLinkForm, "Client link form could not be loaded"},
      {&TCashFormHooks::CreateCustomerLoyaltyForm, "Error on reward check"}};
  // Each factory has its own try block: one that fails shows its message and the remaining forms
  // are still created. An empty slot is skipped silently, and a factory that returns null adds
  // nothing to the list.
  for (const auto& [factory, failure] : satellites) {
    if (!*factory) continue;
    try {
      // From here the form owns the satellite: FormClose deletes it, or FormDestroy if the form
      // never closed.
      if (platform::Form* f = (*factory)(this)) SatelliteForms << f;
    } catch (const std::exception&) {
      platform::ShowMessage(failure);
    }
  }

  Reg_isopen = true;
  SplitCreditFlag = SplitFlag = false;
  if (MainForm) {
    // Lends the main form the address of a member. FormDestroy has to take it back, or the main
    // form would keep a pointer into a deleted object.
    MainForm->CashFormCreditDetails = &gCreditDetails;
    // Captures this form and reads the totals when called, so the trace sees the sale as it is
    // then. It has to be withdrawn together with the pointer above.
    MainForm->SaleTotalsForTrace = [this](double& pTotal, double& pTableVat) {
      pTotal = Life.StoredTotal().ToDouble();
      pTableVat = Table_Vat.ToDouble();
    };
  }
  RegisterHotKeys();
  TakeOut.clear();
  Set_POS_Location();
}

// Loads the company details, then opens the data sets. The two parts have separate try blocks, so
// a failure to read the details does not keep the tables closed.
void TCashForm::Open_Tables() {
  // Set before the early return: the default "yes" stays when there is no main form, no row with
  // key 1, or a failed query.
  VATReg = "yes";
  if (!MainForm) return;
  try {
    // The values are fetched by position, so a column added or moved here means renumbering the
    // reads below. VATREG, for instance, is the eighth column and is read as 7.
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select PHYSICALADDRESS, POSTALADDRESS, BUILDING, CITYPH, TEL, WEBADDRESS, EMAIL, VATREG, "
                          "VATREGNO, COST, COREGNO, CITYPA, POSTALCODEPA, POSTALCODEPH from YOURINFO where YOURKEY = 1");
    if (q.next()) {
      PhysicalAddress = q.value(0).toString();
      PostalAddress = q.value(1).toString();
      Building = q.value(2).toString();
      CityPH = q.value(3).toString();
      Tel = q.value(4).toString();
      Website = q.value(5).toString();
      email = q.value(6).toString();
      VATReg = q.value(7).toString();
      VATRegNo = q.value(8).toString();
      Cost = q.value(9).toString();
      CoRegNo = q.value(10).toString();
      CityPA = q.value(11).toString();
      PostalCodePA = q.value(12).toString();
      PostalCodePH = q.value(13).toString();
    }
  } catch (const platform::Exception&) {
    platform::ShowMessage("Your info could not be loaded");
  }
  // The data sets the sale works with, in their order; PAY refuses while the users table is not open.
  try {
    // All seven modules have to exist, because the list takes the addresses of their members. If
    // one is missing, none of these tables is opened here, yet the refresh below still runs.
    if (DataModule1 && DataModule2 && DataModule3 && DMod4 && DMod5 && DMod6 && DMod9) {
      const QList<TFDTable*> order = {
          &DMod4->ButtonTable,     &DataModule1->ProductTabel,     &DMod9->QoptionTable,   &DMod9->QproductTable,
          &DMod9->QPRODUCTLINK,    &DataModule1->RelatedSuppPTable, &DataModule2->DiscountTable,
          &DMod9->SpecialPriceCat, &DataModule3->MakeTable,         &DataModule1->UserTable, &DMod6->ClientTrans,
          &DMod5->SlipDetails,     &DMod9->QSoldTable,              &DMod4->BarcodeTable,   &DMod4->DescriptionTable,
          &DMod4->AccessTable,     &DMod5->LastClocked,             &DMod4->LocationTable,  &DataModule1->MiscTable,
          &DMod9->perbarcode,      &DMod9->Combos};
      // The first table that throws ends the loop: the ones after it stay unopened,
      // RefreshAllTables is skipped, and the cashier sees a single warning.
      for (TFDTable* table : order) table->Open();
    }
    MainForm->RefreshAllTables();
  } catch (const platform::Exception&) {
    platform::MessageDlg("One or more tables could not be opend.", platform::MsgType::Warning, platform::mbOK);
  }
}

// Runs at each showing and reads the registry settings afresh, so a changed option takes effect
// without creating the form again. A lost link does not stop the screen from coming up.
void TCashForm::FormShow() {
  ReadEnvironment();
  // The sale's currency and destination are for the ZRA smart invoice.
  ExportDestinationButton->setVisible(MainForm && MainForm->ZAR_Active);
  SetCurrencyButton->setVisible(MainForm && MainForm->ZAR_Active);
  ItemsSelected = QList<bool>(50, false);
  ServiceChargeButton->setVisible(!(MainForm && MainForm->SimpleView()));
  FuelButton->setVisible(MainForm && MainForm->fFuel_Ulvvar_Active);
  // FormCloseQuery answers with this flag, so the screen refuses to close until other code sets it
  // to true.
  SaleState.fCanClose = false;
  Set_POS_Location();
  if (DecimalSeparator == QLatin1Char(','))
    platform::ShowMessage("Friendly reminder, your currency decimal seperator is set to ,");
  // Both tabs are made visible before the page is chosen, since a tab may have been hidden during
  // an earlier showing. The page picked by ShowOrders then replaces the first one selected here.
  RightPageControl->setCurrentIndex(0);
  RightPageControl->setTabVisible(0, true);
  RightPageControl->setTabVisible(1, true);
  Rec_Num = 0;

  RightPageControl->setCurrentWidget(Reg("CReg", "ShowOrders") ? OrderTab : InvoiceTab);
  HideBPanel = Reg("CReg", "HideBPanel");
  MiscOnly = Reg("CReg", "MiscSales");
  CDesc = Reg("CReg", "Description");
  // Chooses the opening page: 0 selects Scan and any other number selects Menu, provided that tab
  // is visible. With a value of 1 and the Menu tab hidden, the current page stays. While buttons
  // are being set up the value is ignored and the code merely moves off the Scan page.
  const int main = RegReadInteger(platform::Registry(), "CReg", "Main");
  // Setting up the buttons ("Setup Touch") opens on the button pages, whatever the till sells from.
  if (g_ButtonEdit) {
    if (PageControl->currentWidget() == TabSheet14) PageControl->setCurrentWidget(TabSheet2);
  } else if (main != 0 && PageControl->isTabVisible(0)) PageControl->setCurrentWidget(TabSheet2);
  else if (main == 0 && PageControl->isTabVisible(2)) PageControl->setCurrentWidget(TabSheet14);
  ClearItemsButton->setVisible(Reg("CReg", "ClearItems"));
  NoChargeButton->setVisible(Reg("General", "NoCharge"));
  gSaveOnShowTender = Reg("CReg", "SaveTenderFrom");
  ReturnButton->setVisible(MainForm && MainForm->GetReturnGoods());
  SaleState.OInsertFlag = false;
  if (HideBPanel) ButtonPanel->setVisible(false);
  ShowSale();
}

void TCashForm::FormCloseQuery(bool& CanClose) { CanClose = SaleState.fCanClose; }

// The order matters. The button layout is saved first, while the tables are still open; the
// satellite forms go before the tables are closed, and the commit also precedes that. A form
// marked FreeOnClose is released through deleteLater, because deleting it directly would destroy
// the object while its own method is running.
void TCashForm::FormClose() {
  if (TCashFormHooks::SaveButtonPositions) TCashFormHooks::SaveButtonPositions(*this);
  Reg_isopen = false;
  if (MainForm) {
    MainForm->setWindowTitle("Point Of Sale");
    if (MainForm->gDrawer_Type == QLatin1String("serial") && MainForm->cp_Drawer_G.isOpen()) {
      // QSerialPort::close returns nothing, so a failure has to be read from error() afterwards.
      MainForm->cp_Drawer_G.close();
      if (MainForm->cp_Drawer_G.error() != QSerialPort::NoError)
        platform::ShowMessage("There was a error closing the com port");
    }
  }
  CashFormVis = false;
  if (MainForm) {
    // Back to the home screen and the main menu, in the window state the main form had before the sale.
    MainForm->Hide_ChoiceForm(false);
    MainForm->CashFormVis = false;
    MainForm->setWindowState(MainForm->Temp_wSate);
  }
  tmLock->stop();
  // Clearing the list right after the deletes keeps FormDestroy from deleting the same forms
  // again.
  for (platform::Form* f : SatelliteForms) delete f;
  SatelliteForms.clear();
  if (MainForm) {
    // Committed on purpose: the screen closes on what it saved.
    MainForm->CommitWork();
    MainForm->Close_All_Tables();
    // A button layout set up here reaches the tablets without a manual export.
    if (g_ButtonEdit && MainForm->BT_AutoUpload()) MainForm->SendPOSDataTo_Vosk(true);
  }
  // The form frees itself once closed.
  if (FreeOnClose) deleteLater();
}

// Withdraws whatever refers to this form from outside and frees what is left. The destructor calls
// it, so it must also work when FormClose has already run or FormCreate never did.
void TCashForm::FormDestroy() {
  UnregisterHotKeys();
  // The address shows whose registration it is. If another sale screen has put its own details
  // there since, both that pointer and its totals callback are left alone.
  if (MainForm && MainForm->CashFormCreditDetails == &gCreditDetails) {
    MainForm->CashFormCreditDetails = nullptr;
    MainForm->SaleTotalsForTrace = nullptr;
  }
  for (platform::Form* f : SatelliteForms) delete f;
  SatelliteForms.clear();
}

// Connects just when a host address is configured, a terminal object exists and its login state is
// 0; otherwise it returns without a message. The terminal's response is shown only when the
// connection fails.
void TCashForm::logInToCashGuard() {
  if (!MainForm || MainForm->fCashGuardAuth.Host_IP.isEmpty()) return;
  TCashGuard_Connection* cg = MainForm->CashGuard_Terminal();
  if (!cg || cg->fLogInState != 0) return;
  QString response;
  if (!cg->Make_CG_Connection(response)) platform::ShowMessage(response);
}

void TCashForm::AdvGlowButton1Click() { ButtonPanel->setVisible(!ButtonPanel->isVisible()); }

void TCashForm::RegisterHotKeys() {
  // Makes repeated calls harmless. Two shortcuts on the same key would be ambiguous to Qt, and
  // neither would then send activated.
  if (fUpHotkey) return;
  fUpHotkey = new QShortcut(QKeySequence(Qt::Key_Up), this);
  fDownHotkey = new QShortcut(QKeySequence(Qt::Key_Down), this);
  // The keys work whichever window of the program is active, not only this one. That is why the
  // reprint button is given callbacks to remove them and bring them back.
  fUpHotkey->setContext(Qt::ApplicationShortcut);
  fDownHotkey->setContext(Qt::ApplicationShortcut);
  connect(fUpHotkey, &QShortcut::activated, this, [this] {
    // -1 stands for the Up key and 1 for Down. The slot is tested at each key press, so it can be
    // assigned after the shortcuts are made.
    if (TCashFormHooks::MoveButtonPage) TCashFormHooks::MoveButtonPage(*this, -1);
  });
  connect(fDownHotkey, &QShortcut::activated, this, [this] {
    if (TCashFormHooks::MoveButtonPage) TCashFormHooks::MoveButtonPage(*this, 1);
  });
}

void TCashForm::UnregisterHotKeys() {
  delete fUpHotkey;
  delete fDownHotkey;
  // Resetting both pointers lets RegisterHotKeys create the shortcuts again, and makes a second
  // call here a delete of null, which does nothing.
  fUpHotkey = fDownHotkey = nullptr;
}

// ---- showing the sale ----

void TCashForm::ShowDisplay() {
  // The cells are updated in place: a redraw after each entry then costs the same on a long sale as on a
  // short one, where making every item anew did not.
  const TGridText& g = Display.BarcodeGrid;
  // Holds back repainting while the cells change. It has to be switched on again below, or the
  // grid would stay frozen on screen.
  BarcodeGrid->setUpdatesEnabled(false);
  // Reducing the count also deletes the items of the removed rows, so lines of a longer sale do
  // not linger.
  BarcodeGrid->setRowCount(g.RowCount());
  BarcodeGrid->setColumnCount(g.ColCount());
  FitColumns(*BarcodeGrid, g.ColWidths);
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c) {
      // A row may hold fewer cells than the grid has columns; the missing ones count as empty
      // text, which also wipes what an earlier sale left there.
      const QString text = c < g.Cells[r].size() ? g.Cells[r][c] : QString();
      if (QTableWidgetItem* item = BarcodeGrid->item(r, c)) {
        // An unchanged text is not set again, because setText signals a change and causes a
        // repaint. A blank cell without an item gets none, which keeps the grid light.
        if (item->text() != text) item->setText(text);
      } else if (!text.isEmpty()) {
        BarcodeGrid->setItem(r, c, new QTableWidgetItem(text));
      }
    }
  BarcodeGrid->setUpdatesEnabled(true);
  // The list is matched the same way. Going from 5 lines to 3 removes two from the end and
  // compares the other three; going on to 4 appends one. takeItem hands the item over to the
  // caller, hence the delete.
  const int lines = int(Display.ListBox1.size());
  while (ListBox1->count() > lines) delete ListBox1->takeItem(ListBox1->count() - 1);
  for (int i = 0; i < lines; ++i) {
    if (i < ListBox1->count()) {
      if (ListBox1->item(i)->text() != Display.ListBox1[i]) ListBox1->item(i)->setText(Display.ListBox1[i]);
    } else {
      ListBox1->addItem(Display.ListBox1[i]);
    }
  }
  CountLabel->setText(Display.CountLabel);
  BDateLabel->setText(Display.BDateLabel);
  BTimeLabel->setText(Display.BTimeLabel);
  ToTalEdit->setText(Display.ToTalEdit);
  DiscLabel->setText(Display.DiscLabel);
  DiscLabel->setVisible(Display.DiscLabelVisible);
  Set_Grid_Focus();
  // Kitchen display 3 facing the customer follows every change of the sale.
  if (MainForm && CashForm == this && MainForm->KDS_CustDisplay("3")) {
    // Sent last, because the total is read back from the label that was set above. A form that is
    // not the current CashForm sends nothing.
    QString message;
    MainForm->Send_KDS_Cust_Bill(TakeOut, ServerTableNum, Get_POSLocation(), ServerName, QDateTime(TableDate, TableTime),
                                 QDateTime(TableDate, TableTime), opentable_ID_Var, ToTalEdit->text(), message);
  }
}

// Use this when the sale itself was replaced or the screen opens; ShowDisplay alone only paints
// what Display already holds.
void TCashForm::ShowSale() {
  if (ProductsSold.isEmpty()) {
    // An empty sale shows nothing of the sale before it.
    ClearBarcodeGrid();
    ClrCashDisplay();
    // Written to Display and not to the labels, since ShowDisplay would overwrite the labels from
    // it.
    Display.ToTalEdit = QStringLiteral("0");
    Display.CountLabel = QStringLiteral("0");
    Display.DiscLabelVisible = false;
  } else {
    AddAllToList();
  }
  ShowDisplay();
  // The table number and the server's name are not part of Display, so they are set separately.
  SetTnumLabel(NewTableFlag);
  UserLabel->setText(ServerName);
}

// Packs what the print button may do to the screen into callbacks and leaves the decisions to
// PrintButtonClick. An empty print slot leads to a notice instead of a call that would throw.
void TCashForm::AdvGlowButton3Click() {
  RSalePrintButtons screen;
  screen.HideBPanel = HideBPanel;
  screen.HideButtonPanel = [this] { ButtonPanel->setVisible(false); };
  screen.OpenPrintForm = [this] {
    if (TCashFormHooks::OpenPrintForm) TCashFormHooks::OpenPrintForm(*this);
    else TMainForm::ScreenNotAvailable("Print");
  };
  PrintButtonClick(screen);
}

void TCashForm::AdvGlowButton41Click() {
  RSalePrintButtons screen;
  // Without a main form the right is refused, since nobody could be checked.
  screen.CheckAccess = [](int right) { return MainForm && MainForm->CheckAccess(right, MainForm->The_UserID, true); };
  screen.UnregisterArrowHotKeys = [this] { UnregisterHotKeys(); };
  screen.ShowReprintForm = [this] {
    if (TCashFormHooks::ShowReprintForm) TCashFormHooks::ShowReprintForm(*this);
    else TMainForm::ScreenNotAvailable("Reprint");
  };
  // Evaluated when called, so it reports the page open at that moment and not the one open when
  // the button was pressed.
  screen.OnScanPage = [this] { return PageControl->currentWidget() == TabSheet14; };
  screen.RegisterArrowHotKeys = [this] { RegisterHotKeys(); };
  // The same handler as the New button, so a sale started after a reprint begins in the same way.
  screen.NewSale = [this] { BitBtn604Click(); };
  ReprintButtonClick(screen);
}
