#include "pos/analysis/StockLowU.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sync/SyncImportHooks.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/PetiCashU.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/DMod6U.h"
#include "pos/core/FindRefU.h"
#include "pos/core/OptionUnit.h"
#include "pos/core/GlowButton.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/InvoiceU.h"
#include "pos/documents/SlipReportU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/PasswordU.h"
#include "pos/staff/AccesU.h"
#include "pos/staff/AddWaiterU.h"
#include "pos/staff/AttendanceU.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/staff/PayWaiterU.h"
#include "pos/staff/ClockInU.h"
#include "pos/staff/ClockStatusU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/LinkFormU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockcounts/LocationFormU.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/purchasing/GoodsRecievedU.h"

TChoiceForm* ChoiceForm = nullptr;
TSlipReport* SlipReport = nullptr;
TInvoiceR* InvoiceR = nullptr;

namespace {

// Picture kinds of AddButton besides a resource name.
constexpr const char* kColours = "";       // theme colours only
constexpr const char* kDesign = nullptr;   // the look it was designed with

// The store page of the warehouse app for Android devices.
constexpr const char* kAndroidAppUrl = "https://play.google.com/store/apps/details?id=com.quelto.warehouse";

QString Upper(const QString& s) { return s.toUpper(); }

}  // namespace

bool IsProcessRunning(const QString& pName) {
  const QString name = Upper(pName);
  const QDir proc("/proc");
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    pid.toInt(&numeric);
    if (!numeric) continue;
    // Processes of other users may not show their executable; they cannot match then.
    const QString exe = QFileInfo(proc.filePath(pid + "/exe")).symLinkTarget();
    if (exe.isEmpty()) continue;
    if (Upper(QFileInfo(exe).fileName()) == name || Upper(exe) == name) return true;
  }
  return false;
}

TChoiceForm::TChoiceForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("ChoiceForm");
  BuildControls();
  FormCreate();
}

TChoiceForm::~TChoiceForm() {
  if (SlipReport == fSlipReport.get()) SlipReport = nullptr;
  if (InvoiceR == fInvoiceR.get()) InvoiceR = nullptr;
  if (ChoiceForm == this) ChoiceForm = nullptr;
}

TAdvGlowButton* TChoiceForm::AddButton(QWidget* pPage, const QString& pCaption, const char* pPicture,
                                       std::function<void()> pClick) {
  auto* b = new TAdvGlowButton(pCaption, pPage);
  // At most the designed 169 by 120, less when the display is smaller; the picture stands above the caption.
  b->SetLayout(TAdvGlowButton::blGlyphTop);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  b->setMaximumSize(169, 120);
  b->setObjectName(pCaption);
  if (MainForm && pPicture) {
    if (*pPicture) MainForm->Set_BtnImage(b, pPicture, false);
    else MainForm->Set_BtnColors(b, false);
  }
  connect(b, &QPushButton::clicked, this, [click = std::move(pClick)] {
    // A database error in a check or a screen is told, not let through the event loop.
    try {
      click();
    } catch (const std::exception& e) {
      platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
    }
  });
  auto* grid = static_cast<QGridLayout*>(pPage->layout());
  const int n = fButtons[pPage].size();
  // The report buttons are wide: two to a row.
  const int columns = pPage == TabSheet11 ? 2 : 4;
  grid->addWidget(b, n / columns, n % columns);
  fButtons[pPage] << b;
  return b;
}

TAdvGlowButton* TChoiceForm::Button(QWidget* pPage, const QString& pCaption) const {
  for (TAdvGlowButton* b : fButtons.value(pPage))
    if (b->text() == pCaption) return b;
  return nullptr;
}

QList<QWidget*> TChoiceForm::Pages() const {
  return {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6,
          TabSheet7, TabSheet8, TabSheet9, TabSheet10, TabSheet11};
}

QStringList TChoiceForm::Captions(QWidget* pPage) const {
  QStringList captions;
  for (TAdvGlowButton* b : fButtons.value(pPage)) captions << b->text();
  return captions;
}

void TChoiceForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);

  Panel4 = new QWidget(this);
  Panel4->setVisible(false);
  auto* toolbar = new QHBoxLayout(Panel4);
  const auto speed = [&](const QString& caption, std::function<void()> click) {
    auto* b = new QPushButton(caption, Panel4);
    b->setFlat(true);
    connect(b, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    toolbar->addWidget(b);
    return b;
  };
  SpeedButton1 = speed("Start POS", [this] {
    MainForm->Start1Click(nullptr);
    InfoPanel_Open();
  });
  speed("&Stock", [this] { OpenInventory(); });
  speed("BackOffice", [this] { AdvGlowButton30Click(); });
  speed("C&lients", [this] { OpenClients(false); });
  // "Hours Worked" (right 14): the hours of each person in a period.
  const auto hoursWorked = [this] {
    if (!MainForm || !MainForm->CheckAccess(14, MainForm->The_UserID, true)) return;
    ShowCalculateClockForm(this);
    MainForm->Clear_User();
    InfoPanel_Open();
  };
  speed("S&taff", hoursWorked);
  SpeedButton9 = speed("&Lock", [this] { SpeedButton9Click(); });
  speed("Clock IN\\OUT", [this] { ShowClockInForm(this); });
  FramesButton = speed("&Framing", [] { MainForm->Frameworkout2Click(); });
  FramesButton->setVisible(false);
  root->addWidget(Panel4);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  const char* titles[] = {"Home", "Invoice", "Clients", "Inventory", "Staff", "Accounts",
                          "The Vosk", "Labels", "In-Store", "Supplier", "Reports"};
  QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,  &TabSheet5, &TabSheet6,
                        &TabSheet7, &TabSheet8, &TabSheet9, &TabSheet10, &TabSheet11};
  for (int i = 0; i < 11; ++i) {
    *sheets[i] = new QWidget;
    (*sheets[i])->setObjectName(QString("TabSheet%1").arg(i + 1));
    auto* grid = new QGridLayout(*sheets[i]);
    // The buttons grow to their largest size where there is room; the grid stays at the top, centred.
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    PageControl1->addTab(*sheets[i], titles[i]);
  }
  root->addWidget(PageControl1, 1);

  // Home
  AddButton(TabSheet1, "Point Of Sale", "QLT_IMG_1", [this] { ShowPage(TabSheet2); });
  AddButton(TabSheet1, "Inventory", "QLT_IMG_2", [this] { ShowPage(TabSheet4); });
  AddButton(TabSheet1, "Accounts", "QLT_IMG_3", [this] { ShowPage(TabSheet6); });
  AddButton(TabSheet1, "The Vosk", "QLT_IMG_4", [this] { ShowPage(TabSheet7); });
  AddButton(TabSheet1, "Attendance", "QLT_IMG_5", [] { ShowAttendance(); });
  AddButton(TabSheet1, "Users", "QLT_IMG_6", [this] { ShowPage(TabSheet5); });
  AddButton(TabSheet1, "Clients", "QLT_IMG_7", [this] { ShowPage(TabSheet3); });
  AddButton(TabSheet1, "Reports", "QLT_IMG_H_8", [this] { ShowPage(TabSheet11); });

  // Invoice
  AddButton(TabSheet2, "Start Touch Interface", "QLT_IMG_14", [this] { StartTouchInterface(); });
  AddButton(TabSheet2, "Start Scan Interface", "QLT_IMG_15", [this] { StartScanInterface(); });
  AddButton(TabSheet2, "Setup Touch", "QLT_IMG_18", [this] {
    MainForm->Setup1Click();
    ShowPage(TabSheet1);
  });
  AddButton(TabSheet2, "Find Invoice", "QLT_IMG_19", [this] { AdvGlowButton42Click(); });
  AddButton(TabSheet2, "View Items sold", "QLT_IMG_16", [] { MainForm->Stocksold1Click(); });
  AddButton(TabSheet2, "Graphs", "QLT_IMG_17", [this] {
    // The graph and the supplier payment window check their own right.
    if (!MainForm || !cashoffice::ShowGraphForm()) return;
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet2, "Cashup", "QLT_IMG_20", [this] { AdvGlowButton76Click(); });
  AddButton(TabSheet2, "Vosk Sync", "QLT_IMG_21", [this] { btnCashupSynClick(); });

  // Clients
  AddButton(TabSheet3, "Payment", "QLT_IMG_24", [this] { ClientPayment(); });
  AddButton(TabSheet3, "History", "QLT_IMG_22", [this] { OpenClients(false); });
  AddButton(TabSheet3, "Add Client", "QLT_IMG_23", [this] {
    if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
    clients::EditClient(0, this);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  // The client reports show every account: they ask for the client screen's right as its own reports do.
  AddButton(TabSheet3, "Report Outstanding", "QLT_IMG_25", [this] {
    if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
    clients::PreviewOutstandingPayments();
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet3, "Vosk Sync", "QLT_IMG_27", [] {
    if (MainForm) MainForm->Import_Updated_Clients(false);
  });
  AddButton(TabSheet3, "Sales and Note Summary", "QLT_IMG_26", [this] {
    if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
    clients::ShowClientReport(0);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet3, "Vosk Payments", kDesign, [] { cloudsync::AskVoskPayments(); });

  // Inventory
  AddButton(TabSheet4, "Inventory", "QLT_IMG_28", [this] { OpenInventory(); });
  AddButton(TabSheet4, "Purchase Order", "QLT_IMG_32", [this] { AdvGlowButton19Click(); });
  AddButton(TabSheet4, "Manufacture", kColours, [this] { AdvGlowButton20Click(); });
  AddButton(TabSheet4, "Stock Location", kColours, [this] { AdvGlowButton21Click(); });
  AddButton(TabSheet4, "Recipe", "QLT_IMG_31", [this] {
    if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
    TLinkForm form(this);
    form.ShowModal();
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet4, "Supplier History", kColours, [this] {
    if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
    purchasing::ShowGoodsRecievedModal(this, QString());
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet4, "Stocktake", "QLT_IMG_29", [this] { OpenStockTake(false); });
  AddButton(TabSheet4, "Suppliers", kColours, [this] { ShowPage(TabSheet10); });
  AddButton(TabSheet4, "Vosk Sync", kDesign, [] { cloudsync::ImportVoskDocuments(); });
  AddButton(TabSheet4, "Capture Invoice", kColours, [this] { CaptureInvoiceClick(); });
  AddButton(TabSheet4, "Promotions", "QLT_IMG_30", [this] { AdvGlowButton73Click(); });
  AddButton(TabSheet4, "Stock Low", kColours, [this] { analysis::ShowStockLow(this); });
  AddButton(TabSheet4, "Labels", kColours, [this] { ShowPage(TabSheet8); });
  AddButton(TabSheet4, "Branch Transfer", kColours, [this] { OpenStockTake(true); });
  AddButton(TabSheet4, "Movement", kColours, [this] { OpenStockRecon(false); });
  AddButton(TabSheet4, "Price Updates", kColours, [this] {
    if (!MainForm || !MainForm->CheckAccess(70, MainForm->The_UserID, true)) return;
    stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::PriceVariance);
    MainForm->Clear_User();
    InfoPanel_Open();
  });

  // Staff
  AddButton(TabSheet5, "Hours Worked", "QLT_IMG_39", hoursWorked);
  AddButton(TabSheet5, "Access", "QLT_IMG_38", [this] {
    if (!MainForm || !MainForm->CheckAccess(15, MainForm->The_UserID, true)) return;
    TAccesForm form(this);
    form.SelectUser(MainForm->The_UserID);
    form.ShowModal();
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet5, "Staff Details", "QLT_IMG_37", [this] {
    if (!MainForm || !MainForm->CheckAccess(15, MainForm->The_UserID, true)) return;
    EditStaffMember(this);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet5, "Clock In\\Out", "QLT_IMG_35", [this] { ShowClockInForm(this); });
  AddButton(TabSheet5, "Pay Staff", "QLT_IMG_36", [this] {
    if (!MainForm || !MainForm->CheckAccess(8, MainForm->The_UserID, true)) return;
    ShowPayWaiterForm(this);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet5, "Attendance", "QLT_IMG_40", [] { ShowAttendance(); });
  AddButton(TabSheet5, "Staff Clocked In", "QLT_IMG_41", [this] {
    TClockStatusForm form(this);
    form.OpenAndClose = true;
    form.ShowModal();
  });

  // Accounts
  AddButton(TabSheet6, "Profit and Loss", "QLT_IMG_45", [] {
    if (MainForm) MainForm->Profitlost1Click();
  });
  AddButton(TabSheet6, "Capture Expense", "QLT_IMG_46",
            [this] { Guarded(accounting::kEnterPettyCash, "Capture Expense"); });
  AddButton(TabSheet6, "Back Office", "QLT_IMG_42", [this] { AdvGlowButton30Click(); });
  AddButton(TabSheet6, "Clients receivable", kColours, [this] { OpenClients(true); });
  AddButton(TabSheet6, "Suppliers to settle", kColours, [this] { SuppliersToSettle(); });
  AddButton(TabSheet6, "Graphs", "QLT_IMG_47", [this] {
    // The graph and the supplier payment window check their own right.
    if (!MainForm || !cashoffice::ShowGraphForm()) return;
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet6, "Pay Supplier", "QLT_IMG_43", [this] {
    if (!MainForm || !cashoffice::ShowDebitForm(0)) return;
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet6, "Receive Payment", "QLT_IMG_44", [this] { ClientPayment(); });
  AddButton(TabSheet6, "Vosk Sync", "QLT_IMG_48", [] { cloudsync::AskVoskTransactions(); });

  // The Vosk
  AddButton(TabSheet7, "Sync Log", "QLT_IMG_55", [this] {
    if (!MainForm) return;
    MainForm->Sync1Click();
    InfoPanel_Open();
  });
  AddButton(TabSheet7, "Make Backup", "QLT_IMG_49", [] {
    if (MainForm && platform::MessageDlg("Would you like to send a copy of your database to the Vosk?",
                                         platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
      MainForm->Cloudbackup();
  });
  AddButton(TabSheet7, "Patchrun", "QLT_IMG_53", [] { MainForm->CheckforUpdates1Click(); });
  AddButton(TabSheet7, "Sign In", "QLT_IMG_52", [] { MainForm->SignIn1Click(); });
  AddButton(TabSheet7, "In-Store Apps", "QLT_IMG_8", [this] { ShowPage(TabSheet9); });
  AddButton(TabSheet7, "Import POS Buttons", "QLT_IMG_61", [] { cloudsync::AskImportPosData(); });
  AddButton(TabSheet7, "Export POS Buttons", "QLT_IMG_62", [] { MainForm->ExportPosButtons(); })
      ->setToolTip("Send Buttons and Inventory to Tablets");

  // Labels
  AddButton(TabSheet8, "Create Label", "QLT_IMG_57", [] { MainForm->SundrelLabels1Click(); });
  AddButton(TabSheet8, "Label List", "QLT_IMG_58", [] { MainForm->Viewlabellist1Click(); });

  // In-Store
  AddButton(TabSheet9, "Start Server", "QLT_IMG_59", [this] { AdvGlowButton56Click(); });
  AddButton(TabSheet9, "In-Store App", "QLT_IMG_64", [this] { StartWarehouseApp(); });
  AddButton(TabSheet9, "Android App", "QLT_IMG_63", [] {
    MainForm->ShellOpen(kAndroidAppUrl);
    platform::ShowMessage("Message was sent to your Browser to open Quelto Warehouse in the Play Store");
  });
  AddButton(TabSheet9, "Caselot Integration", "QLT_IMG_60", [] {
    if (MainForm) MainForm->CheckCaselot();
  });

  // Supplier
  AddButton(TabSheet10, "Add Supplier", "QLT_IMG_66", [this] { AdvGlowButton67Click(); });
  AddButton(TabSheet10, "Payment", "QLT_IMG_67", [this] {
    if (!MainForm || !cashoffice::ShowDebitForm(0)) return;
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet10, "Report to settle", "QLT_IMG_68", [this] { SuppliersToSettle(); });
  AddButton(TabSheet10, "Capture Supplier Invoice - GRV", "QLT_IMG_69", [this] { CaptureInvoiceClick(); });
  AddButton(TabSheet10, "History", "QLT_IMG_65", [this] {
    if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
    purchasing::ShowGoodsRecievedModal(this, QString());
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet10, "Vosk Payment", kDesign, [] { cloudsync::AskVoskPayments(); });

  // Reports
  AddButton(TabSheet11, "1. Summary View Turnover And Cash Up", kColours, [this] { AdvGlowButton78Click(); });
  AddButton(TabSheet11, "2. Hourly Sales And Basket Value", kColours, [this] {
    if (!MainForm->CheckAccess(21, MainForm->The_UserID, true)) return;
    analysis::ShowSoldPerHour(this, false);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet11, "3. Items Sold GP % For Period", kColours, [this] {
    if (!MainForm->CheckAccess(21, MainForm->The_UserID, true)) return;
    analysis::ShowItemsSold(this, true);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet11, "4. Department Sales And Purchases", kColours, [this] {
    if (!MainForm->CheckAccess(21, MainForm->The_UserID, true)) return;
    analysis::ShowDepartmentSales(this);
    MainForm->Clear_User();
    InfoPanel_Open();
  });
  AddButton(TabSheet11, "5. Stock Valuation Report", kColours, [this] { Guarded(54, "Stock Valuation"); });
  AddButton(TabSheet11, "6. Movement History Date Range", kColours, [this] { Guarded(54, "Movement History"); });
  AddButton(TabSheet11, "7. Stock Movement Report", kColours, [this] { OpenStockRecon(true); });
  AddButton(TabSheet11, "8. Stocktake Figures Entered Per Department", kColours,
            [this] { OpenStockTake(false); });
  for (TAdvGlowButton* b : fButtons.value(TabSheet11)) b->setMaximumSize(340, 60);

  SetupButton = new TAdvGlowButton("1. Main menu", this);
  SetupButton->setToolTip("Enter the main menu");
  SetupButton->setVisible(false);
  SetupButton->setEnabled(false);
  connect(SetupButton, &QPushButton::clicked, this, [this] { SetupButtonClick(); });

  Panel3 = new QWidget(this);
  auto* bar = new QHBoxLayout(Panel3);
  ChoiceImage = new QPushButton(Panel3);
  ChoiceImage->setFlat(true);
  ChoiceImage->setFixedSize(200, 64);
  ChoiceImage->setIconSize(QSize(196, 60));
  ChoiceImage->setToolTip("Open the Vosk in the web browser");
  bar->addWidget(ChoiceImage);
  bar->addStretch();
  // A cashier at the till cannot hover for a tooltip: the bar's buttons name what they do under the picture.
  const auto barButton = [&](TAdvGlowButton*& b, const char* name, const char* caption, const char* picture,
                             const char* hint, std::function<void()> click) {
    b = new TAdvGlowButton(caption, Panel3);
    b->setObjectName(name);
    b->SetLayout(TAdvGlowButton::blGlyphTop);
    b->setFixedSize(112, 64);
    b->setToolTip(hint);
    if (MainForm) MainForm->Set_BtnImage(b, picture, false);
    connect(b, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    bar->addWidget(b);
  };
  barButton(btn_Home, "btn_Home", "Home", "QLT_IMG_9", "Show the Home page", [this] { ShowPage(TabSheet1); });
  barButton(AdvGlowButton35, "AdvGlowButton35", "Lock", "QLT_IMG_10", "Lock: the next screen asks for a user code",
            [this] { SpeedButton9Click(); });
  barButton(AdvGlowButton43, "AdvGlowButton43", "Quick Find", "QLT_IMG_11", "Find a document by its number",
            [] {
              TfindRefFrm find;
              find.ShowModal();
            });
  barButton(AdvGlowButton2, "AdvGlowButton2", "Program options", "QLT_IMG_12", "Open the program options",
            [] { MainForm->Programoptions1Click(); });
  root->addWidget(Panel3);

  auto* status = new QHBoxLayout;
  InfoPanel = new QLabel(this);
  InfoPanel->setObjectName("InfoPanel");
  InfoPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont f("Arial");
  f.setBold(true);
  InfoPanel->setFont(f);
  status->addWidget(InfoPanel, 1);
  Panel_2 = new QPushButton(this);
  Panel_2->setFlat(true);
  status->addWidget(Panel_2);
  root->addLayout(status);
  connect(ChoiceImage, &QPushButton::clicked, this, [] { MainForm->ShellOpen(MainForm->fVoskURL); });
  connect(Panel_2, &QPushButton::clicked, this, [] { MainForm->About1Click(); });

  Start_Up = new QTimer(this);
  Start_Up->setInterval(2000);
  Start_Up->setSingleShot(true);
  connect(Start_Up, &QTimer::timeout, this, [this] { Start_UpTimer(); });
  tmViewMovement = new QTimer(this);
  tmViewMovement->setInterval(1000);
  tmViewMovement->setSingleShot(true);
  connect(tmViewMovement, &QTimer::timeout, this, [this] { tmViewMovementTimer(); });
}

void TChoiceForm::FormCreate() {
  // The logo keeps its proportions for one system owner only.
  const bool stretch = !(MainForm && MainForm->gSystemOwner == QLatin1String("ulvar"));
  QLabel logo;
  TMainForm::Set_Image(&logo, "QLT_LOGO_1");
  const QPixmap pic = logo.pixmap();
  ChoiceImage->setIcon(QIcon(stretch ? pic.scaled(ChoiceImage->iconSize(), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation)
                                     : pic));
  Start_Up->stop();
}

void TChoiceForm::FormShow() {
  // Pages change only through the buttons: the tabs are hidden by hiding their bar. Hiding each tab
  // would hide its page too, and a page shown again later would stay empty.
  PageControl1->tabBar()->setVisible(false);
  fKeyPreview = true;
  if (MainForm) Panel_2->setText(MainForm->TheProductName + " " + MainForm->TheVersion);
  InfoPanel_Open();
  ShowPage(TabSheet1);
  if (QPushButton* b = Button(TabSheet9, "Android App")) b->setVisible(true);
  if (QPushButton* b = Button(TabSheet9, "In-Store App")) b->setEnabled(true);
  if (QPushButton* b = Button(TabSheet9, "Start Server")) b->setEnabled(true);
}

void TChoiceForm::FormCloseQuery(bool& CanClose) {
  // Without a minimise box a close request leaves the home screen on screen; only the sales screen
  // closes it.
  CanClose = fClosingForSales;
  if (!CanClose) FormClose();
}

void TChoiceForm::FormClose() { fKeyPreview = false; }

void TChoiceForm::PlaceIn(QMdiArea* pArea) {
  // A dialog border with only a maximise box.
  SubWindow = pArea->addSubWindow(
      this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
  // Closing hides it for the sales screen; it lives until the program ends.
  SubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  SubWindow->setWindowTitle(windowTitle());
  SubWindow->showMaximized();
}

void TChoiceForm::CloseForSalesScreen() {
  fClosingForSales = true;
  if (SubWindow) SubWindow->close();
  else close();
  fClosingForSales = false;
}

void TChoiceForm::keyPressEvent(QKeyEvent* event) {
  if (fKeyPreview) FormKeyDown(event->key() == Qt::Key_Escape ? 27 : event->key());
  platform::Form::keyPressEvent(event);
}

void TChoiceForm::FormKeyDown(int Key) {
  if (!fKeyPreview) return;
  if (Key == 27) SpeedButton9Click();
}

void TChoiceForm::ShowPage(QWidget* pPage) { PageControl1->setCurrentWidget(pPage); }

void TChoiceForm::InfoPanel_Open() {
  if (MainForm && MainForm->The_UserID != 0) {
    InfoPanel->setText("Warning, please lock when not in use");
    InfoPanel->setStyleSheet("color: red;");
  } else {
    InfoPanel->setText("Locked, password will be required");
    InfoPanel->setStyleSheet("color: black;");
  }
}

void TChoiceForm::SpeedButton9Click() {
  if (MainForm) MainForm->The_UserID = 0;
  InfoPanel_Open();
}

void TChoiceForm::SetCap() {
  if (!DMod6) return;
  TFDTable& info = DMod6->YourInfo;
  bool opened = false;
  try {
    if (!info.Active()) {
      info.Open();
      opened = true;
    }
    QString caption = "Company info required!";
    if (info.Locate("YourKey", 1)) caption = info.FieldValue("Company").toString();
    setWindowTitle(caption);
    if (SubWindow) SubWindow->setWindowTitle(caption);
  } catch (const std::exception&) {
    // The caption keeps its last value.
  }
  try {
    if (opened) info.Close();
  } catch (const std::exception&) {
  }
}

void TChoiceForm::CreateForms() {
  fSlipReport = std::make_unique<TSlipReport>();
  SlipReport = fSlipReport.get();
  fInvoiceR = std::make_unique<TInvoiceR>();
  InvoiceR = fInvoiceR.get();
}

void TChoiceForm::Guarded(int pRight, const QString& pScreen, bool pClear) {
  // The screens these buttons open, by the name the button gives.
  const QHash<QString, std::function<void()>> screens{
      {"Capture Expense",
       [this] {
         MainForm->OpenPetiTables(true);
         // The back-office tables close again however the form ends.
         const auto close = qScopeGuard([] { MainForm->OpenPetiTables(false); });
         accounting::ShowPetiCashForm(this, 0);
       }},
      {"Stock Valuation", [this] { stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::Plain); }},
      {"Movement History",
       [this] { stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::StockVariance); }},
  };
  if (!MainForm || !screens.contains(pScreen) || !MainForm->CheckAccess(pRight, MainForm->The_UserID, true)) return;
  screens.value(pScreen)();
  if (!pClear) return;
  MainForm->Clear_User();
  InfoPanel_Open();
}

void TChoiceForm::OpenClients(bool pShowAllOutStanding) {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  clients::ShowViewClients(pShowAllOutStanding);
  MainForm->Clear_User();
  InfoPanel_Open();
}

void TChoiceForm::ClientPayment() {
  if (!MainForm || !MainForm->CheckAccess(63, MainForm->The_UserID, true)) return;
  clients::ShowClientPayment(-1, true);
  MainForm->Clear_User();
  InfoPanel_Open();
}

void TChoiceForm::SuppliersToSettle() {
  if (MainForm && MainForm->Goods_Vis) {
    close();
    return;
  }
  if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  purchasing::ShowSuppliersToSettle(this);
  MainForm->Clear_User();
  InfoPanel_Open();
}

void TChoiceForm::AdvGlowButton30Click() {
  if (MainForm) MainForm->Cashflow1Click();
}
void TChoiceForm::AdvGlowButton42Click() {
  if (!MainForm || !invoices::OpenInvoiceBrowser(MainForm)) return;
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::AdvGlowButton21Click() {
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  stockcounts::ShowProductLocations(this, -1);
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::OpenStockRecon(bool pGuarded) {
  if (!MainForm || (pGuarded && !MainForm->CheckAccess(20, MainForm->The_UserID, true))) return;
  stockcounts::ShowStockRecon(this);
  if (!pGuarded) return;
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::OpenStockTake(bool pBranchTransfer) {
  if (!MainForm || !MainForm->CheckAccess(53, MainForm->The_UserID, true)) return;
  stockcounts::RStockTakeOpening opening;
  opening.BranchTransfer = pBranchTransfer;
  stockcounts::ShowStockTake(this, opening);
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::AdvGlowButton19Click() {
  if (MainForm) MainForm->Process1Click();
}
void TChoiceForm::AdvGlowButton20Click() {
  if (MainForm) MainForm->Manufacture1Click();
}
void TChoiceForm::AdvGlowButton73Click() {
  // Promotions change what the till charges: on a locked till they take the code of a user who may edit
  // product details, as the other editors of the home screen do.
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  ShowPromotionsEditor(this);
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::AdvGlowButton67Click() {
  stock::OpenStockItemEditor({stock::TEditorCaller::AddSupplier});
}

void TChoiceForm::CaptureInvoiceClick() {
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  stock::OpenStockItemEditor({stock::TEditorCaller::CaptureInvoice});
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::AdvGlowButton76Click() {
  if (!MainForm || !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
  MainForm->ShowCashOffForm(false);
  MainForm->Clear_User();
  InfoPanel_Open();
}

void TChoiceForm::AdvGlowButton78Click() {
  if (!MainForm || !MainForm->CheckAccess(5, MainForm->The_UserID, true)) return;
  MainForm->RefreshAllTables();
  MainForm->ShowCashOffForm(true);
  MainForm->Clear_User();
  InfoPanel_Open();
}
void TChoiceForm::btnCashupSynClick() {
  if (!MainForm) return;
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  // Cloud clients first (when that import is part of this version), then each kind for the period.
  const QDateTime start = picker.StartDate, end = picker.EndDate;
  MainForm->Send_ItemsSold_For_Period(start, end, false, false, true);
  MainForm->Send_Voids_and_Corrections(false, start, end, false, false, true);
  MainForm->Send_CashOff_Since_LastSync(start, end, false, false, false, true);
  MainForm->Send_PayoutList(false, start, end, false, false, true);
  MainForm->Send_Clients_Since_LastSync(false);
}

void TChoiceForm::SetupButtonClick() {
  TPassword_Form prompt(this);
  prompt.PassNum = 0;
  prompt.ShowModal();
  if (prompt.UserFound) {
    TSetupOptionForm menu(this);
    menu.ShowModal();
  }
  SetCap();
}

void TChoiceForm::StartTouchInterface() {
  QString branch;
  if (DMod6) {
    TFDTable& info = DMod6->YourInfo;
    if (!info.Active()) info.Open();
    branch = info.FieldValue("WAREHOUSE_SYNC_ID").toString();
  }
  if (branch.isEmpty()) {
    platform::ShowMessage(
        "Use program options to set-link your Branch.\n\n"
        "The touch interface needs this store's link to its Vosk branch: the branch id (WAREHOUSE_SYNC_ID of the "
        "company details) that Settings, Program options set when the store is linked. Until then \"Start Scan "
        "Interface\" sells from this store's buttons too: \"Menu\" on its sales screen opens them.");
    return;
  }
  platform::Registry r;
  r.WriteBool("CReg", "ShowKeyPad", true);
  r.WriteBool("CReg", "ShowButons", true);
  r.WriteBool("Slip", "ShowScanBarcode", true);
  MainForm->ShowScanBarcode = true;
  MainForm->Start1Click(nullptr);
  ShowPage(TabSheet1);
}

void TChoiceForm::StartScanInterface() {
  platform::Registry r;
  r.WriteBool("CReg", "ShowButons", false);
  r.WriteBool("Slip", "ShowScanBarcode", true);
  MainForm->ShowScanBarcode = true;
  MainForm->Start1Click(nullptr);
  ShowPage(TabSheet1);
}

QString CompanionMissingText(const QString& pProgram) {
  return pProgram + " is not installed: " + platform::ProgramFolder() + pProgram + " was not found.";
}

void StartCompanion(const QString& pProgram) {
  if (!MainForm) return;
  const QString path = platform::ProgramFolder() + pProgram;
  if (!QFileInfo(path).isFile()) {
    platform::ShowMessage(CompanionMissingText(pProgram));
    return;
  }
  if (!MainForm->StartProgram(path, {})) platform::ShowMessage(pProgram + " could not be started.");
}

void TChoiceForm::AdvGlowButton56Click() {
  if (IsProcessRunning(kLocalServerProgram)) return;
  StartCompanion(kLocalServerProgram);
}

void TChoiceForm::StartWarehouseApp() { StartCompanion(kWarehouseProgram); }

void TChoiceForm::Start_UpTimer() {
  Start_Up->stop();
  QApplication::restoreOverrideCursor();
  if (MainForm) MainForm->Start1Click(nullptr);
}

void TChoiceForm::tmViewMovementTimer() {
  tmViewMovement->stop();
  if (TAdvGlowButton* b = Button(TabSheet11, "7. Stock Movement Report")) b->click();
}

// The inventory screen, maximised in the main window; the user is signed off as the other screens do.
void TChoiceForm::OpenInventory() {
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  ShowInventoryScreen(MainForm);
  MainForm->Clear_User();
  InfoPanel_Open();
}
