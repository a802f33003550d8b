#pragma once
// The home screen: the launcher a store user sees whenever the sales screen is not open. Eleven pages of
// large picture buttons that open back-office screens after an access check, start the sales screen and
// the companion programs; a bottom bar with Home, Lock, Quick Find and Program options; and the lock
// panel saying whether a user is signed in. It owns no data: it works on the main form's fields.

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

#include "platform/Form.h"

class QLabel;
class QMdiSubWindow;
class QPushButton;
class QTabWidget;
class QTimer;
class TAdvGlowButton;
class TSlipReport;
class TInvoiceR;

// File names of the companion programs in the program folder.
inline constexpr const char* kLocalServerProgram = "QueltoLocalServer";
inline constexpr const char* kWarehouseProgram = "QueltoWarehouse";

// True when a running process's executable has the file name pName, or is the path pName, in any case.
bool IsProcessRunning(const QString& pName);
// What "Start Server", "In-Store App" and the label programs say when their program is not in the program
// folder.
QString CompanionMissingText(const QString& pProgram);
// Starts a companion program from the program folder; a missing or failing program is named.
void StartCompanion(const QString& pProgram);

class TChoiceForm : public platform::Form {
  Q_OBJECT
public:
  explicit TChoiceForm(QWidget* owner = nullptr);
  ~TChoiceForm() override;

  // --- Controls ---
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;   // "Home"
  QWidget* TabSheet2 = nullptr;   // "Invoice"
  QWidget* TabSheet3 = nullptr;   // "Clients"
  QWidget* TabSheet4 = nullptr;   // "Inventory"
  QWidget* TabSheet5 = nullptr;   // "Staff"
  QWidget* TabSheet6 = nullptr;   // "Accounts"
  QWidget* TabSheet7 = nullptr;   // "The Vosk"
  QWidget* TabSheet8 = nullptr;   // "Labels"
  QWidget* TabSheet9 = nullptr;   // "In-Store"
  QWidget* TabSheet10 = nullptr;  // "Supplier"
  QWidget* TabSheet11 = nullptr;  // "Reports"
  QWidget* Panel3 = nullptr;      // bottom bar
  QPushButton* ChoiceImage = nullptr;  // the logo
  TAdvGlowButton* btn_Home = nullptr;
  TAdvGlowButton* AdvGlowButton35 = nullptr;  // lock
  TAdvGlowButton* AdvGlowButton43 = nullptr;  // Quick Find
  TAdvGlowButton* AdvGlowButton2 = nullptr;   // Program options
  QLabel* InfoPanel = nullptr;                // the lock panel
  QPushButton* Panel_2 = nullptr;             // product name and version
  QWidget* Panel4 = nullptr;                  // hidden toolbar
  QPushButton* SpeedButton1 = nullptr;        // "Start POS"
  QPushButton* SpeedButton9 = nullptr;        // "&Lock"
  QPushButton* FramesButton = nullptr;        // "&Framing"
  TAdvGlowButton* SetupButton = nullptr;      // "1. Main menu"
  QTimer* Start_Up = nullptr;
  QTimer* tmViewMovement = nullptr;

  // The button with this caption on that page; nullptr when there is none.
  TAdvGlowButton* Button(QWidget* pPage, const QString& pCaption) const;
  // Every page with its buttons' captions, in order.
  QList<QWidget*> Pages() const;
  QStringList Captions(QWidget* pPage) const;

  // --- Operations other screens call ---
  void SetCap();
  void InfoPanel_Open();
  // The report layouts and the miscellaneous-item dialog the sales screen needs.
  void CreateForms();
  void AdvGlowButton56Click();  // "Start Server"
  void btnCashupSynClick();     // period upload ("Vosk Sync" of the invoice page)
  void AdvGlowButton30Click();  // "Back Office"
  void AdvGlowButton42Click();  // "Find Invoice"
  void AdvGlowButton21Click();  // "Stock Location"
  // "Stocktake" and "Branch Transfer": the Stock Adjustments screen, right 53.
  void OpenStockTake(bool pBranchTransfer);
  // "Movement" opens the stock movement plainly; "7. Stock Movement Report" behind right 20.
  void OpenStockRecon(bool pGuarded);
  void AdvGlowButton19Click();  // "Purchase Order"
  void AdvGlowButton20Click();  // "Manufacture"
  void AdvGlowButton73Click();  // "Promotions"
  void AdvGlowButton67Click();  // "Add Supplier"
  void CaptureInvoiceClick();   // "Capture Invoice", "Capture Supplier Invoice - GRV"
  void AdvGlowButton76Click();  // "Cashup"
  void AdvGlowButton78Click();  // "1. Summary View Turnover And Cash Up"
  void SpeedButton9Click();     // Lock
  void SetupButtonClick();      // "1. Main menu"
  void StartTouchInterface();
  void StartScanInterface();
  void StartWarehouseApp();     // "In-Store App"
  void FormKeyDown(int Key);
  void Start_UpTimer();
  void tmViewMovementTimer();
  void ShowPage(QWidget* pPage);

  // The lock panel's Escape handling runs only while the form is shown.
  bool KeyPreview() const { return fKeyPreview; }
  // Makes the home screen a maximised child of the main form's MDI area (it is freed with the area).
  void PlaceIn(class QMdiArea* pArea);
  QMdiSubWindow* SubWindow = nullptr;
  // Closes the home screen for real (the sales screen takes the place); a plain close request leaves it.
  void CloseForSalesScreen();

  // Made by CreateForms, owned by the home screen; the previous ones are replaced.
  std::unique_ptr<TSlipReport> fSlipReport;
  std::unique_ptr<TInvoiceR> fInvoiceR;

protected:
  void FormCreate();
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  void keyPressEvent(class QKeyEvent* event) override;

private:
  void BuildControls();
  TAdvGlowButton* AddButton(QWidget* pPage, const QString& pCaption, const char* pPicture,
                            std::function<void()> pClick);
  // Check the right (prompting for another user's code), open the screen, then forget the user.
  void Guarded(int pRight, const QString& pScreen, bool pClear = true);
  // "Inventory" (right 20).
  void OpenInventory();
  // "Clients": the client accounts screen, behind its access right.
  // "Payment" and "Receive Payment": a client payment after right 63, the client picked in the form.
  void ClientPayment();
  void OpenClients(bool pShowAllOutStanding);
  void SuppliersToSettle();
  bool fKeyPreview = false;
  bool fClosingForSales = false;
  QHash<QWidget*, QList<TAdvGlowButton*>> fButtons;
};

// The one home screen, made at start-up.
extern TChoiceForm* ChoiceForm;
// The till-slip and invoice layouts made for the open sales screen.
extern TSlipReport* SlipReport;
extern TInvoiceR* InvoiceR;
