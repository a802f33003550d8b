#pragma once
// The tender without widgets: the amount fields per tender type, the tender list, the running totals
// (tendered, change or tip, the fiscal payment letter), the opening of the form for a sale, and the PAY
// press as a sequence of steps that ends in one hand-off to the completion (TTenderCompletion::Do_Done).
// TTenderForm shows it; tests drive it directly on a sales screen that is never shown.
//
// The model works on the open sale of the sales screen it is given and reaches the main form's settings
// and devices through the global MainForm (a missing main form means: no devices, no integrations).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Currency.h"
#include "pos/sales/SaleRecords.h"

class TCashForm;
class QObject;
class TSlipText;

namespace tender {

// The tender types of the form, in the order of the tender list.
enum TTender : int { tCash, tCard, tCheque, tVoucher, tAccount, tBank, tSnapScan, tZapper, tRoomCharge, tUser };
inline constexpr int kTenders = 10;
inline constexpr int kListRows = 18;
inline constexpr int kNoFocus = -1;  // the tender list (or nothing) has the focus

// The list position of a type: 0, 2 .. 16; the user tender 17.
int ListPosition(TTender t);
// The type a list position selects: 0-1 cash, 2-3 card .. 16 room charge, 17 the user tender.
std::optional<TTender> TenderAt(int position);
// "      Cash" .. "      Room Charge"; empty for the user tender, which has no line of its own.
QString ListCaption(TTender t);
// The name of the type in payments and summaries ("Cash", "Credit Card" ..); the user tender's is chosen.
QString PaymentName(TTender t);
// The control name the on-screen key pad types into ("CashEdit", "CcEdit" ..; empty for the user tender).
QString KeyPadName(TTender t);
// The amount field's own name ("CashEdit", "CCEdit" .. "edtUserTender").
QString FieldName(TTender t);
// The fiscal payment letter of a type: "C" cash, "D" card, "T" bank transfer, "O" the others.
QString FiscalLetter(TTender t);

// Key codes the fields and the list react to.
enum TKey : int { kKeyEnter = 13, kKeyEsc = 27, kKeyUp = 38, kKeyDown = 40, kKeyF11 = 122 };

struct RTenderField {
  QString Text;
  bool ReadOnly = false;
  bool Visible = true;
};

class TTenderModel;

// The press that started an asynchronous step (a tax-authority record, a loyalty wait). Its answer reaches
// that press only: an answer for a press that has ended, or from a form that has closed, is ignored.
class TPressTicket {
public:
  void Resume(bool goOn) const;
  int Press() const { return fPress; }
  // The press's model still exists.
  bool Alive() const { return !fAlive.expired() && fModel; }

private:
  friend class TTenderModel;
  std::weak_ptr<int> fAlive;
  TTenderModel* fModel = nullptr;
  int fPress = 0;
};

// Screens of later work the tender opens; each does nothing but say so until it is set.
struct TTenderHooks {
  // Settles the forecourt's fuel transaction of the sale (its INT_FUEL transaction id).
  static std::function<void(TTenderModel&, const QString& transactionId)> SettleFuel;
  // The client picker for a client sale: true when it ended with OK. `found`: the sale's client is in it.
  static std::function<bool(TTenderModel&, bool found)> ClientLink;
  // The account check of a client sale: a refusal text, or nullopt when the account may be used.
  static std::function<std::optional<QString>(int clientId, int saleKey)> Acc_StatusOk;
  // Records a client-account payment from the tender amounts; true with the summary on success.
  static std::function<bool(TTenderModel&, const QString& reference, bool debit, QString& summary)>
      ReceiveClientPayment;
  // Prints the client payment's receipt.
  static std::function<void(TTenderModel&, platform::Currency amount, const QString& description, bool credit)>
      PrintPayOutSlip;
};

struct RClientPaymentReceipt {
  QString Description;        // the client's name, then "tender : amount", each line ended by CR LF
  platform::Currency Total;   // the amounts summed
};
// Reads the summary of a client payment: parts separated by backslash, backslash, "n"; the first is the
// client's name, each next one amount "::" tender name ending in a backslash. Stops at the first part that
// does not fit.
RClientPaymentReceipt ClientPaymentReceipt(const QString& summary);

// A stored payment of a reopened sale.
struct RStoredPayment {
  QString WayOfPayment;
  platform::Currency Total;
  platform::Currency Tip;
  QString Reference, TID, Bank, Section;
};

class TAddPayBroadcast;

class TTenderModel {
public:
  explicit TTenderModel(TCashForm& cash);
  ~TTenderModel();
  TTenderModel(const TTenderModel&) = delete;
  TTenderModel& operator=(const TTenderModel&) = delete;

  TCashForm& Cash;

  // --- What the form shows ---
  std::array<RTenderField, kTenders> Fields;
  QStringList WayOfPayBox;       // the eighteen lines of the tender list
  int ItemIndex = 0;             // the selected line; -1 none
  int Focus = kNoFocus;          // the field with the focus (a TTender), or kNoFocus
  QStringList UserTenderTypes;   // the names of cbUserTender
  QString UserTenderName;        // cbUserTender's text; empty: none chosen
  QString Amount_Edit;           // symbol and the tendered total
  QString ChangeEdit;            // symbol and the change, or "N/A"
  bool ChangeRed = false;
  QString Discount_Edit;
  QString edt_Mail;
  QString DetailMemo;
  bool DetailFieldsVisible = true;
  QString Caption = QStringLiteral("Payment type...");
  bool PayEnabled = true;
  bool PriceLevelsVisible = false;  // lbPriceAdjust and cbPriceUpdate
  bool SimpleView = false;          // the extra buttons are hidden
  bool VoucherRedeemVisible = true;
  bool CashGuardReturnEnabled = true;
  bool RoomChargeButtonEnabled = true;
  bool ClientPaymentMode = false;   // "INV DISC" off, "Send invoice to client" shown, e-mail hidden
  int Left = 0, Top = 0;            // where the form opens
  QString InvoiceTitle;             // heading of the A4 invoice

  // --- Tender state ---
  QString gAddPayUID;
  QString gCHANGELabel = QStringLiteral("CHANGE");
  platform::Currency gMC_Round;
  QString gRoom;
  bool gDoRoomCharge = false;
  QChar lDesimal = QLatin1Char('.');
  QString num;
  platform::Currency TCash, TCC, TRCS, TCH, TUT, TVH, TAcc, TBank;
  platform::Currency TotalSale_NoCash;
  platform::Currency TableChange;
  platform::Currency TZapper, TRoomCharge, TSnapScan;
  bool printFlag = false;
  bool AlwaysPrint = false;
  bool DisplayPromt = true;
  bool Prompt = false;
  bool AlreadyPrinted = false;
  QString fPagePrintType;
  bool LoyaltyLoadSuccess = false;
  QString TenderList;
  platform::Currency TotalSale;
  QString gFIRS_PaymentType = QStringLiteral("C");
  bool gCardPayment = false;
  bool gMultiTender = false;
  QString fEftPaymentType;
  // The card amount the terminal approved in this form and the reference it was charged under: a later
  // PAY of the form with that amount does not charge the card again.
  std::optional<platform::Currency> gApprovedCard;
  QString gApprovedCardRef;
  // "Send Payment..." is enabled; the remote request's broadcast while it runs.
  bool SendPaymentEnabled = true;
  std::unique_ptr<TAddPayBroadcast> AddPayBroadcast;
  // "Confirm Offline Card Payment" is enabled (off while its request runs); the requests of the model
  // answer only while this lives.
  bool ConfirmPaymentEnabled = true;
  std::unique_ptr<QObject> OnlinePayContext;
  QString fPaymentReference;
  QString fRef_TID, fRef_BankName, fRef_Section;
  QString fPayMentTypeString;
  QString fChange;
  QString f_Menue_Panel_Cap;
  bool C_Flag = false;
  bool ClientSale = false;
  bool OK_Done = false;
  // Rows of an outside service that commit with the sale's final save (a tax report made offline).
  std::function<void(const QSqlDatabase&)> FiscalRows;
  bool gCloseFlag = false;
  // The slip text the press built for the completion.
  std::unique_ptr<TSlipText> SlipText;
  // The credited invoice has a client transaction (LocateCreditClientTrans).
  bool CreditClientTransFound = false;

  // --- Sale completion: the document texts of PAY and the completion's own state ---
  QString SlipHeading;              // the slip's heading (QRLabel2): "TAX INVOICE" or "TAX CREDIT NOTE"
  QString SlipOrderLabel;           // lb_OrderNumber, shown when enabled
  bool SlipOrderEnabled = false;
  QStringList SlipAddressMemo;      // AddressMemo of the slip
  bool PreviewBox = false;          // "Preview Invoice"
  bool cbSendInv_ToClient = false;  // "Send invoice to client"
  QString DeliveryMemo;             // the A4 invoice's delivery address
  bool DeliverToVisible = false;    // the A4 invoice's "DELIVER TO:" label

  // The form closes (set by the form; without one the model only records it).
  std::function<void()> CloseForm;
  bool CloseRequested = false;
  // The form shows the model again after a change it did not make itself.
  std::function<void()> Changed;

  // --- Opening (TenderModelShow.cpp) ---
  void FormCreate();
  void FormShow();
  // The stored payments of a reopened sale into the fields, and its stored customer details.
  bool ReloadStoredPayments(const QList<RStoredPayment>& rows);

  // --- Entry and running totals (TenderModel.cpp) ---
  platform::Currency SaleTotal() const;   // the sales screen's total as shown; 0 when blank or unreadable
  bool SaleTotalBlank() const;
  QString Symbol() const;
  void RecalcTenderTotals();
  void CalcTender() { RecalcTenderTotals(); }
  // The change handler of an amount field (after its text changed).
  void AmountChanged(TTender t);
  // Sets a field's text as the form would and runs its change handler.
  void SetFieldText(TTender t, const QString& text);
  // A field got the focus: the list follows, the detail fields and the key pad target are set, num cleared.
  void FieldEntered(TTender t);
  // Moves the focus to a field (when it is visible) and selects its line.
  void FocusField(TTender t);
  // A click on the tender list (WayOfPayBoxClick).
  void WayOfPayBoxClick(int position);
  void WayOfPayBoxKeyUp(int position);
  // KeyDown on the list: the focus move, then Enter presses PAY.
  void WayOfPayBoxKeyDown(int key);
  // Up, Down or Enter in a field.
  void FieldKeyDown(TTender t, int key);
  void cbUserTenderChange(const QString& name);
  void AddQuickAmount(int amount);
  void ClearAmounts();  // "C"
  void RouteArrowKey(int key);
  void ShowDetailFields(bool visible);
  int GetTenderIndex() const { return ItemIndex; }
  // The tender words of the non-empty fields for the documents.
  QString BuildTenderList() const;
  // Text read as currency and written with two decimals; "0" after "Get currency error" when unreadable.
  QString FormatTenderAmount(const QString& text) const;
  // The amount of a field; nullopt when it is empty, read-only or not a number.
  std::optional<platform::Currency> FieldAmount(TTender t) const;

  // --- PAY (TenderModelPress.cpp) ---
  void Pay_ButtonClick();
  // Enter in an amount field other than the account field.
  void CompleteFromEdit(TTender t);
  // Enter in the account field.
  void AccountEnter();
  bool Tender_Press();
  bool StartClientSale();
  bool CheckPaymentReferences();
  bool CheckEmailAddress(const QString& text);
  void ProcessClientPayment();
  bool LocateCreditClientTrans();
  // The close check and the close (position, key pad, the next sale on the sales screen).
  bool FormCloseQuery();
  void FormClose(int screenWidth, int screenHeight);
  // The press running now (0: none) and whether it waits for an asynchronous step.
  int PressRunning() const { return fPress; }
  bool PressWaiting() const { return fWaiting; }
  // The ticket of the running press.
  TPressTicket Ticket();
  // A step of the press that may wait (a loyalty voucher, the gift-card loads): `rest` runs when the step
  // answers go on through its ticket, now or later; a stop ends the press. PAY stays disabled meanwhile.
  void StepThen(const std::function<void(const TPressTicket&)>& step, std::function<void()> rest);
  // The form is on the screen (FormShow until FormClose); a press on a hidden form does nothing.
  bool FormVisible = false;

private:
  friend class TPressTicket;
  // A press begins at PAY (or Enter): PAY stays disabled until it has finished or failed.
  bool BeginPress();
  void EndPress();
  void Resume(int press, bool goOn);
  void HandOver();
  void DoDone();
  // Client, AllCash or the chooser decide between a cash sale and a client sale; fromEdit: Enter in a
  // field (the chooser's Client then needs no writable account field).
  void RouteSale(bool fromEdit);
  // 0 cancelled, 1 cash, 2 client.
  int ShowTenderOption();
  void Notify();
  bool PressSteps();
  // The press from the gift-card loads on: the save and the hand-over.
  bool PressAfterGiftCards();
  // Runs a press's work; a failure of the store or a device is shown and logged and ends the press.
  bool Guarded(const std::function<bool()>& work);
  // The automatic tender; false stops the press (result says what it returns).
  bool AutoTender(platform::Currency total, bool& result);
  bool UserTenderWithoutType();
  void OpenDrawers();
  bool AccountTenderInUse() const;

  std::shared_ptr<int> fAlive = std::make_shared<int>(0);
  int fPress = 0;
  int fPressCount = 0;
  bool fWaiting = false;
  // The rest of the press after the step that waits; a step's answer given before it returned.
  std::function<void()> fRest;
  bool fInStep = false;
  std::optional<bool> fAnswer;
};

// The user tender types (PAYMETHOD rows of type "user"), by PAYMETHODID.
QStringList UserTenderTypes();
// The payments stored for a sale (taken and staged), in the store's order.
QList<RStoredPayment> StoredPayments(int openTableId);
// The customer details stored with a sale (SLIPDETAILS); empty when none.
QString Get_SlipDetail(int openTableId);
// Stores the customer details with the sale; an empty text removes them. Runs in the main transaction.
void Save_SlipDetail(int openTableId, const QString& details);

}  // namespace tender
