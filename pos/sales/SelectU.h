#pragma once
// The till home menu: the full-screen form a cashier sees between two sales. It signs the cashier in
// and starts or reopens a sale on the one sales screen (`CashForm`), and reaches the till's other
// commands. It holds no sale data and closes only when a sale was started or reopened, or on exit.

#include <QtWidgets/QLabel>
#include <functional>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class QTimer;
class TSelectForm;

// Screens of other parts of the program that the menu opens, each set by the unit that builds it. An
// empty one makes its command say that it is not available on this till yet.
struct TSelectFormLinks {
  // The user-code prompt of a new sale ("PASSWORD"): signs the user in, checks the clock-in, takes the
  // T-number (tNumber is what its T-number edit starts with) and closes the menu. floorPlanUser > 0:
  // pressed from code for that user and table.
  std::function<void(TSelectForm&, const QString& tNumber, int floorPlanUser, int floorPlanTable)> UserCodePrompt;
  // The transactions list for a reopen (OpenTFlag and checkForSelect true); it sets closeFlag when it
  // opens a sale.
  std::function<void(TSelectForm&, bool gShowFloorPlan)> ShowReopenList;
  std::function<void(TSelectForm&)> ShowReprintForm;    // "Reprint Slip"
  std::function<void(TSelectForm&)> ShowClockInForm;    // "Clock In\Out"
  std::function<void(TSelectForm&)> ShowPayOutForm;
  std::function<void(TSelectForm&)> ShowPriceListForm;  // "Find...", AddProductFlag false
  std::function<void(TSelectForm&)> ShowMenuForm;       // "Menu"
  std::function<void(TSelectForm&)> ShowLogoForm;       // "Company Logo"
  std::function<void(TSelectForm&, const QString& gFormType)> ShowCashupPrompt;  // "payouts", "cashup"
  std::function<void(TSelectForm&)> ShowCreditNote;
  std::function<void(TSelectForm&)> ShowViewPForm;      // "Inventory", ShowCreate
  std::function<void(TSelectForm&)> ShowStockTake;      // "Stock Adjustments", CountOnly
  std::function<void(TSelectForm&)> ShowUpsell;         // "Your Top 40 Items"
  std::function<void(TSelectForm&)> ShowHourlySales;    // "Items sold and credited"
  std::function<void(TSelectForm&)> ShowForecast;       // "Forecasting and Suggested Orders"
  // The sales screen's receipt of a client payment for the chosen client.
  std::function<void()> ProcessClientPayment;
  // The client picker for a payment with no client on the sale: true when a client was chosen onto it.
  std::function<bool()> PickClientForPayment;
  // The clock check against the last cash-up; false stops a new sale or reopen (it tells the user).
  std::function<bool()> GetfloatDate;
  // The cloud sync of "Vosk Sync".
  std::function<void()> CloudSync;
  // The cloud sync after a stock count (DoAutoSync with "Products_EditProd").
  std::function<void()> AutoSyncAfterCount;
};
extern TSelectFormLinks SelectLinks;

class TSelectForm : public platform::Form {
  Q_OBJECT
public:
  // Sets closeFlag, hides and closes the menu.
  void CloseMenu();
  // The sale's number and the T-number panel, with the client's name in front when the sale has one.
  void SetSaleNumber(const QString& number);
  explicit TSelectForm(QWidget* owner = nullptr);
  ~TSelectForm() override;

  bool gShowFloorPlan = false;
  bool closeFlag = false;
  int FloorPlanUser = -1;
  int FloorPlanTBL = 1;

  // The visible menu.
  TAdvGlowButton* CashSale_B;      // "Cash Sale 1"
  TAdvGlowButton* Reopen_B;        // "Reopen 2"
  TAdvGlowButton* Reprint_B;       // "Reprint 3"
  TAdvGlowButton* Find_B;          // "Find"
  TAdvGlowButton* Exit_B;          // "Exit"
  TAdvGlowButton* Client_B;        // "Client 6"
  TAdvGlowButton* PayOut_B;        // "Payout or Gift Card Load"
  TAdvGlowButton* Menu_B;          // "Menu"
  TAdvGlowButton* Refund_B;        // "Refund 9"
  TAdvGlowButton* Lock_B;          // "Lock"
  TAdvGlowButton* ClockIn_B;       // "Clock In"
  TAdvGlowButton* SetPass_B;       // "Set Pass"
  TAdvGlowButton* VoskSync_B;      // "Vosk Sync"
  TAdvGlowButton* OpenDrawer_B;    // "Open Drawer"
  TAdvGlowButton* SupplierInv_B;   // "Supplier Invoice"
  TAdvGlowButton* Cashup_B;        // "Cashup"
  TAdvGlowButton* CountStock_B;    // "Count Stock..."
  TAdvGlowButton* Top40_B;         // "Top 40 Items last 30 days"
  TAdvGlowButton* HourlySales_B;   // "Hourly Sales"
  TAdvGlowButton* Forecast_B;      // "Forecast"
  TAdvGlowButton* FloorPlan_B;     // "Floor Plan"
  // The numbered buttons, never shown; the number keys reach their handlers.
  TAdvGlowButton *NewSale_N, *Reopen_N, *Reprint_N, *Products_N, *Exit_N, *ClientSale_N, *PayOut_N, *Menu_N,
      *Credits_N, *Lock_N, *ClockInOut_N;
  QWidget* Panel1;
  QLabel* LogoImage;
  QLabel* StatusBar1;  // change text of the last sale
  QLabel* StatusBar2;  // lock state
  QTimer* Timer1;
  QTimer* ScrollTimer;
  QTimer* Timer3;
  QTimer* tmNewFloorPlanSale;

  void FormCreate();
  void StartNewSale(int pFloorPlanUser, int pFloorPlanTable);
  void VeryTillUser();
  void ReopenTillTable();
  void CheckPass();

  // Commands.
  void CashSaleClick();
  void ReopenButtonClick();      // "Reopen 2"
  void Reopen();                 // "2. Reopen"
  void ReprintClick();
  void FindClick();
  void ExitClick();              // with the backup test
  void Exit();                   // "5 Exit"
  void ClientClick();            // "Client 6"
  void ClientSaleClick();        // "6.Client sale"
  void PayOutPromptClick();      // "Payout or Gift Card Load"
  void CashD_BClick();           // the pay-out
  void MenuClick();
  void RefundClick();
  void Lock();
  void ClockInClick();
  void SetPassClick();
  void VoskSyncClick();
  void OpenDrawerClick();
  void SupplierInvoiceClick();
  void CashupClick();
  void CountStockClick();
  void Top40Click();
  void HourlySalesClick();
  void ForecastClick();
  void FloorPlanClick();
  void ProgramOptionsKey();
  void EscapeKey();
  void RunKey(int key, Qt::KeyboardModifiers modifiers);

  void Timer1Timer();
  void ScrollTimerTimer();
  void Timer3Timer();
  void tmNewFloorPlanSaleTimer();
  void LogoImageDblClick();
  void Panel1DblClick() { LogoImageDblClick(); }
  void EditCompanyLogo1Click() { LogoImageDblClick(); }

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Runs `action` when the signed-in user holds `right` or another user authorises it with a code. An
  // authoriser is never left signed in: the till's user is who it was; the grant stays on record.
  bool WithRight(int right, const std::function<void()>& action);
  // The screen behind a link, or word that it is not there yet.
  void Open(const std::function<void(TSelectForm&)>& link, const QString& what);
  bool MonthClosed();
  bool FloatDateOk();
  void OpenTables();
  void CloseAllTables();
  void PleaseClockIN();
  void PoleWelcome();
  bool fKeyPreview = false;
};

// Makes the sales screen show this menu (TCashFormHooks::ShowSelectForm) and gives the reopen prompt the
// menu's floor-plan choice and the sales screen's server name.
void InstallSelectForm();
