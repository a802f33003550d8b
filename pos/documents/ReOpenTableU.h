#pragma once
// "Transactions": the till's list of stored sales that can be taken up again (open tables and tabs,
// quotes, pro-forma invoices and lay-bys of the current period). The cashier opens one into the sales
// screen by its row or its number, or corrects its header from the grid's menu. In pick mode the split
// screen takes the chosen row's numbers instead.

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <functional>
#include <optional>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/documents/ReopenSale.h"

class QSortFilterProxyModel;
class TCashForm;
class TSelectForm;
class TFloorPlanChannel;

// What the client picker is asked when a client-linked sale is reopened.
struct RClientPickRequest {
  int SaleID = 0;
  int ClientID = 0;  // the stored client, 0 for a new link
  QString OrderNumber;
  int BranchID = -1;
  int RepID = -1;
};

// Screens and services of other parts of the program that the list reaches; an empty one says that it is
// not available in this version.
struct TReopenHooks {
  // The client picker in pick-only mode; its modal result (OK confirms, and puts the client on the sale).
  static std::function<int(TCashForm&, const RClientPickRequest&)> ShowClientPicker;
  // Copies a stored quote, pro-forma invoice or lay-by into a new open sale; false when it did not.
  static std::function<bool(TCashForm&, int id)> Clone_OpenTable;
  // Prints a logged marketplace order.
  static std::function<void(const QString& orderNumber, bool preview, const QString& type)> PrintOnlineOrder;
  // The client documents page ("Quotes", "Laybuy") and the staff transactions page.
  static std::function<void(class TPickATableForm&, const QString& type)> ShowClientDocuments;
  static std::function<void(class TPickATableForm&)> ShowStaffTransactions;
  // The Vetro loyalty look-up of the client's cell number.
  static std::function<void(const QString& cell)> VetroLoyalty_GetMember;
};

class TPickATableForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPickATableForm(QWidget* owner = nullptr);
  ~TPickATableForm() override;

  // --- Set by the caller ---
  bool OpenTFlag = true;        // true: the chosen sale is loaded; false: pick mode
  bool checkForSelect = false;  // started from the till home menu
  bool gShowFloorPlan = false;  // start the floor-plan program when the list shows
  QPointer<TSelectForm> HomeMenu;

  // --- State ---
  bool freopen = false;           // closed after a reopen or a pick
  bool fUpdateProductDB = false;  // load flag for the sales screen
  bool gLinkAClient = false;      // a client link is to be made when gLinkClientOTID is reopened
  int gLinkClientOTID = -12;
  int ViewInt = 1;
  QDateTime StartDate, EndDate;
  QString lSearchType;
  // Pick mode: the chosen row's T-number and invoice number.
  QString PickedTNumber;
  int PickedTID = 0;

  // --- Controls ---
  QStackedWidget* Pages;
  QLabel* LCaption;
  QLineEdit* NumEdit;
  TAdvGlowButton* Ok_Button;         // "Open"
  TAdvGlowButton* AdvGlowButton14;   // "Key"
  TAdvGlowButton* edtCaselot;        // "Print Online Orders"
  TAdvGlowButton* AdvGlowButton23;   // "View My Orders"
  TAdvGlowButton* AllButton;         // "View All (F2)"
  TAdvGlowButton* Button1;           // "FloorPlan"
  QLineEdit* edtCellSearch;
  TAdvGlowButton* Button2;           // "Search On Cell"
  TAdvGlowButton* UpButton;
  TAdvGlowButton* DownButton;
  TAdvGlowButton* BitBtn1;           // "Change Served by.."
  TAdvGlowButton* AdvGlowButton12;   // "Edit T-Number"
  TAdvGlowButton* AdvGlowButton2;    // "User Transactions"
  TAdvGlowButton* AdvGlowButton15;   // "Quotes"
  TAdvGlowButton* AdvGlowButton25;   // "Laybuy"
  TAdvGlowButton* AdvGlowButton1;    // "Exit"
  QTableView* DBGrid1;
  QMenu* PopupMenu1;

  // The row sources: one user's sales (filtered by the cell search), every user's (till mode), "View
  // All" and the online orders.
  reopen::TReopenRows* ReopenTable_TempQ;
  reopen::TReopenRows* OpenTableTempQ;
  reopen::TReopenRows* Temp_OpenQ;
  reopen::TReopenRows* qOnlineOrders;
  QSortFilterProxyModel* CellFilter;

  // The source the grid shows, and its current row (nullptr / -1 when it has none).
  reopen::TReopenRows* Shown() const { return fShown; }
  const reopen::RRow* CurrentRow() const;
  void SelectRow(int sourceRow);

  // --- Handlers ---
  void FormCreate();
  void Reload();  // the show handler, also the list's reload
  void Ok_ButtonClick();
  void AdvGlowButton14Click();
  void edtCaselotClick();
  void AdvGlowButton23Click();
  void AllButtonClick();
  void Button1Click();
  void edtCellSearchClick();
  void Button2Click();
  void UpButtonClick();
  void DownButtonClick();
  void DBGrid1CellClick();
  void DBGrid1DblClick();
  void SaveColumnOrder1Click();
  void ResetColumns1Click();
  void ShowSelectedNumber();
  void ShowPeriod();
  // A message of the floor-plan program: wParam 999999 opens invoice lParam, anything else starts a new
  // sale for that user and table on the home menu and closes the list.
  void FloorPlanMessage(qint64 wParam, qint64 lParam);

  // --- Reopening ---
  void OpenByNumber();
  void AskCreditLink(int id);
  void ReopenStoredSale(const reopen::RHeader& header);
  void ReopenSelected();

  // --- Corrections ---
  void ChangedServedby1Click();  // also "Change Served by.."
  void ChangeCashDrawer1Click();
  void ChangeTNumber1Click();    // also "Edit T-Number"
  void ChangePatrons1Click();
  void ChangeCompany1Click();    // "Remove account details..."
  void LinkInvoicetonewaccount1Click();
  // Unlinks the selected sale from its client; with Ask it asks first and reports a sale without client.
  // False when it was refused or could not be written.
  bool RemoveAccountDetails(bool Ask);

  // The grid layout file, "files/ReopenGrid.ini" in the program folder.
  QString GridFile() const;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void ShowSource(reopen::TReopenRows* rows);
  void OpenOwnView();
  void ApplyColumns(const QList<struct TColumn>& columns);
  void Say(const QString& text);
  // The Open action on a sale id (the number box's, or the row the relink chose).
  void OpenById(int id);
  // The right, asked of the signed-in user with the authorising prompt; a supervisor's code grants the
  // one action and signs nobody in.
  bool Allowed(int right);
  // Runs a correction's write; a failure is told and the list reloads either way.
  void Correct(const std::function<void()>& write);
  // The on-screen keyboard with a caption; false unless OK with a non-blank text.
  bool AskKeyboard(const QString& caption, QString& text);

  reopen::TReopenRows* fShown = nullptr;
  // Loads a row of the list, or a stored sale it does not show, into the sales screen once every check and
  // question has passed; a stored sale is put back to work first, in one unit.
  void ReopenRow(const reopen::RRow& row);

  // Sale whose owner check ReopenStoredSale passed; ReopenSelected does not ask again.
  int fOwnerGranted = 0;
  // A stored sale the list does not show, to be put back to work (state, client payments, stock) once the
  // cashier can no longer cancel: its state as the checks saw it.
  struct RStoredReopen {
    int Id = 0;
    QString State;
    bool Credit = false;
  };
  std::optional<RStoredReopen> fStoredReopen;
  // The credited invoice a credit note was linked to, applied once the sale loads.
  std::optional<int> fPendingCreditLink;
  TFloorPlanChannel* fFloorPlan = nullptr;
};

// Fills the hooks of the sales screen and the till home menu that open the list.
void InstallReopenList();
