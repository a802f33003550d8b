#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/SharedReportsU.h"
#include "pos/analysis/StockLowU.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/fiscal/AirtimeVending.h"
#include "pos/core/ProgramStartUp.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <cstdio>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "pos/core/CalculatorU.h"
#include "pos/accounting/PetiCashU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/catalogue/Unit1.h"
#include "platform/TerminationSignals.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/LogInU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/SplashUnit.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/documents/SalePrinting.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/payments/InfinityLoyalty.h"
#include "pos/documents/ReprintFormU.h"
#include "pos/core/StartUpUnit.h"
#include "pos/staff/AddWaiterU.h"
#include "pos/sync/SyncImportHooks.h"
#include "pos/entry/PerKgU.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SaleCommands.h"
#include "pos/sales/InfoU.h"
#include "pos/sales/IndDiscU.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashupPromptU.h"
#include "pos/sales/CreditNote.h"
#include "pos/sales/SplitU.h"
#include "pos/stockservices/StockServiceHooks.h"
#include "pos/stockservices/ProductPictures.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/TenderForm.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/tender/LoyaltyTenderU.h"
#include "pos/links/SelectWarehouseU.h"
#include "pos/core/RegistrySettings.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/frmCaselotNotificationU.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/stockcounts/LocationFormU.h"
#include "pos/stockcounts/StockTakeU.h"

namespace {

bool gTerminationRequested = false;

// Modal dialogs and forms are ended from the outside in, a round of the event loop apart, so that each
// one's own loop returns before the next is closed; one that will not close holds the main form's close
// back only for a few rounds.
void EndModalsThenClose(int round) {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && round < 20) {
    if (auto* form = qobject_cast<platform::Form*>(modal)) form->EndModal(platform::mrCancel);
    else if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    else modal->close();
    QTimer::singleShot(0, [round] { EndModalsThenClose(round + 1); });
    return;
  }
  if (MainForm && MainForm->isVisible()) MainForm->close();
}

// `./quelto run` passes the moment it started: the time its user waited for the log-in window is told
// once, on the command's own output.
void ReportTimeToLogIn() {
  bool ok = false;
  const double started = qEnvironmentVariable("QUELTO_RUN_STARTED").toDouble(&ok);
  if (!ok) return;
  qunsetenv("QUELTO_RUN_STARTED");  // a restart after an update is another road
  const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - started;
  std::printf("quelto: the log-in window is up, %.1f s after ./quelto run started\n", seconds);
  std::fflush(stdout);
}

}  // namespace

void CloseOnTerminationSignal() {
  gTerminationRequested = true;
  EndModalsThenClose(0);
}

bool TerminationRequested() { return gTerminationRequested; }

void HandleTerminationSignals() {
  platform::OnTerminationSignal(CloseOnTerminationSignal);
  KeepDatabaseConnectionsOnTerminationSignals();
}

void InstallProgramHooks(TMainForm& pMainForm) {
  InstallUserCodePrompt(pMainForm);
  InstallSelectForm();
  InstallWeighingForm();
  InstallModifiers();
  InstallButtonPages();
  InstallTenderForm();
  documents::InstallSalePrinting();
  InstallDiscountDialogs();
  InstallReopenList();
  InstallCustomerLoyalty();
  InstallCloudLoyalty();
  InstallElectroLine();
  InstallVetro();
  InstallInfinity();
  InstallSaleDocumentScreens();
  clients::InstallClients();
  InstallStaffEditor();
  cloudsync::InstallSyncImportHooks();
  InstallSaleCommands();
  InstallOrderBox();
  // Refunds, kept documents, split and transfer, the cash-up chooser.
  InstallCreditNote();
  InstallSaleDocuments();
  InstallSplitForm();
  InstallCashupPrompt();
  cashoffice::InstallCashOffice();
  staff::InstallStaffScreens();
  // The back office's and the home screen's expense form.
  accounting::InstallBackOfficeScreens();
  stock::InstallStockServiceHooks();
  InstallProductFinder();
  // The inventory screen from the launcher.
  InstallInventoryScreen();
  purchasing::InstallGoodsRecieved();
  // The inventory's "Legacy Move": the move-stock screen.
  stockcounts::InstallMoveStock();
  // The inventory's report of one sheet: the stock adjustments history on that sheet.
  stockcounts::InstallStockHistory();
  stockcounts::InstallStockRecon();
  stockcounts::InstallVarianceReports();
  // The purchase order screen, made once for the whole run.
  purchasing::InstallPurchaseOrder();
  // The inventory's product locations and stock allocation: the locations dialog.
  stockcounts::InstallProductLocations();
  stockcounts::InstallStockTake();
  // The gift-card and loyalty-card tender on each sales screen.
  InstallLoyaltyTender();
  // SMS and invoice e-mail through the cloud, the card payment of the other screens, the ZRA customer requests.
  fiscal::InstallNotifications();
  // The cloud uploads of the date sync after a cash-up.
  pMainForm.InstallCloudUploads();
  // The cloud warehouse picker of the client editor.
  links::InstallWarehousePicker();
  // Product pictures in the finder and the inventory.
  stock::InstallPictureHooks();
  // The online-order marketplace after each sale.
  orders::InstallCaselot();
  // The Online Orders window, and "Print Online Orders" of the open-sales list through it.
  orders::InstallOnlineOrdersScreen();
  // Prepaid vending after each sale.
  InstallAirtimeVending();
  // The inventory's category commands: the category screen.
  analysis::InstallCategoryScreens();
  // The items-sold PDF of the daily e-mailed reports.
  analysis::InstallItemsSoldReports();
  // The home screen's "Hourly Sales": the items-sold screen on the month's hourly report.
  analysis::InstallHourlySales();
  // The till's "Forecast": the forecasting and suggested-orders screen.
  analysis::InstallStockLow();
  // Each finished sale to the exchange file when "ExportFile" is on; the export never fails the sale.
  tender::TCompletionHooks::ExportInvoice = [](int pSale, bool pCredit) {
    if (MainForm) MainForm->ExportInvoice(pSale, pCredit);
  };
}

namespace {

// Everything the program block creates lives until the program ends, freed in reverse order.
struct StartUpObjects {
  std::unique_ptr<TLoginForm> loginForm;
  std::unique_ptr<TdmDBConnection> connection;
  std::unique_ptr<TMainForm> mainForm;
  std::unique_ptr<TKeyPadF> keyPad;
  std::unique_ptr<TfrmKeyboard> keyboard;
  std::unique_ptr<TCalculator> calculator;
  std::unique_ptr<TInfo_Form> infoForm;
  ~StartUpObjects() {
    infoForm.reset();
    calculator.reset();
    KeyPadF = nullptr;
    keyPad.reset();
    frmKeyboard = nullptr;
    keyboard.reset();
    ChoiceForm = nullptr;
    MainForm = nullptr;
    mainForm.reset();
    dmDBConnection = nullptr;
    connection.reset();
    LoginForm = nullptr;
    loginForm.reset();
  }
};

int Run(QApplication& app) {
  gTerminationRequested = false;
  HandleTerminationSignals();
  platform::SingleInstance instance(kSingleInstanceName);
  // The buttons' pictures; without them the buttons show their captions.
  pictures::LoadTheme(pictures::DefaultThemeFile());
  StartUpObjects objects;
  bool showLogIn = true;
  {
    platform::Registry registry;
    if (!RegReadBool(registry, "General", "Multiple") && !instance.TryAcquire()) {
      // Another copy runs: end at once, silently.
      return 0;
    }
    showLogIn = registry.ReadBool("General", "LogIn", true);
  }
  // The log-in form picks the database profile and writes it to files/setup.ini [StartUp] "db"; without
  // it the profile chosen last stays in force. Closing it without logging on ends the program.
  if (showLogIn) {
    objects.loginForm = std::make_unique<TLoginForm>();
    LoginForm = objects.loginForm.get();
    QTimer::singleShot(0, qApp, ReportTimeToLogIn);  // runs once the form's own loop shows it
    LoginForm->ShowModal();
    if (!LoginForm->Ok_Flag || gTerminationRequested) return 0;
  }

  auto splash = std::make_unique<TSplashForm>();
  SplashForm = splash.get();
  splash->show();
  splash->repaint();

  QApplication::setApplicationName("QueltoPointOfSale");
  QApplication::setApplicationDisplayName("Quelto Point Of Sale");

  objects.connection = std::make_unique<TdmDBConnection>();
  dmDBConnection = objects.connection.get();
  objects.mainForm = std::make_unique<TMainForm>();
  MainForm = objects.mainForm.get();
  // The home screen: the main form's maximised MDI child, freed with it.
  ChoiceForm = new TChoiceForm;
  ChoiceForm->PlaceIn(MainForm->MdiArea);
  // The shared forms: the floating key pad, the touch keyboard, and the user-code prompt behind CheckAccess.
  objects.keyPad = std::make_unique<TKeyPadF>();
  KeyPadF = objects.keyPad.get();
  objects.keyboard = std::make_unique<TfrmKeyboard>();
  frmKeyboard = objects.keyboard.get();
  // The pop-up calculator and the "please wait" box, one each for the whole run.
  objects.calculator = std::make_unique<TCalculator>();
  Calculator = objects.calculator.get();
  objects.infoForm = std::make_unique<TInfo_Form>();
  Info_Form = objects.infoForm.get();
  InstallProgramHooks(*MainForm);
  splash->repaint();
  // The application data modules, in their order; one that cannot be made ends the program at once.
  TApplicationDataModules dataModules;
  if (!CreateApplicationDataModules(dataModules, [&](int i) {
        if (i < 8) splash->repaint();
      })) {
    splash->hide();
    ChoiceForm->Start_Up->stop();
    return 1;
  }

  // The splash stays until its timer has fired, however fast the forms were made.
  while (!splash->CanClose() && !gTerminationRequested)
    app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  splash->hide();
  SplashForm = nullptr;
  splash.reset();
  // Asked to end before the main form started anything: nothing to close yet.
  if (gTerminationRequested) {
    ChoiceForm->Start_Up->stop();
    return 0;
  }

  // Maximised; without a window manager (a bare X server) take the screen's size ourselves.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) MainForm->setGeometry(screen->availableGeometry());
  MainForm->showMaximized();
  return app.exec();
}

}  // namespace

int RunPointOfSale(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunPointOfSaleIn(app);
}

int RunPointOfSaleIn(QApplication& app) {
  try {
    return Run(app);
  } catch (const std::exception& e) {
    // The last-chance handler: say what went wrong and end.
    std::fprintf(stderr, "QueltoPointOfSale: %s\n", e.what());
    platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
    return 1;
  }
}
