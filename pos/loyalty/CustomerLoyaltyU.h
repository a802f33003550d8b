#pragma once
// "Customer Loyalty": finds the customer of the open sale by cell number, e-mail, card or finger, in the
// store database or at the cloud service, shows the client's purchases and notes, adds or completes the
// client's details and links the client to the sale.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/loyalty/CustomerLoyalty.h"
#include "pos/promotions/PromotionRules.h"
#include "pos/sales/SaleRecords.h"
#include "shared/ConnectionUnit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTimer;
class TCashForm;
class TTouchKeyboard;
class TfrmCustomerLoyalty;
namespace enrolment {
class TFingerEnrolment;
}

// A loyalty discount ready to be put on the sale.
struct RVoucher {
  platform::Currency Amount;
  platform::Currency Cost;
  QString Product;
  int Product_ID = 0;
  int VWeight = 1;
  QString DiscDesc;
};

// The cloud requests of the screen: the client search (tcClientVoucher) and the client's transactions
// (tcClientTransactions).
struct RCloudRequest {
  QString pTran_Number, pClient_ID, pCell, pEmail, pFrom_WH;
};
struct RCloudReply {
  QString ServerReply{};  // the reply text, or a coded failure "-201;..."
  bool Client_Found = false;
  RLoyalty Loyalty{};
  // The client's transactions (request 45).
  QStringList Fields{};
  QList<QVariantList> Rows{};
};

// Services of other parts of the program that the screen reaches. An empty one, or one left at its
// default, says that it is not available in this version (or, for the silent ones, does nothing).
struct TLoyaltyHooks {
  // The sales screen's client search with the voucher rules; defaults to the store look-up.
  static std::function<loyalty::RClientFound(const loyalty::RClientSearch&, promotions::TComboArray&)> SearchForClient;
  // Puts the client on the open sale: reset to the walk-in customer, then the record, the panels, the
  // client picker on that client, and the promotion pass and save when `save`. False when it did not.
  static std::function<bool(TCashForm&, const RClientDetails&, bool save)> PutClientOnSale;
  // The loyalty discounts the client has earned of a kind, appended to fVoucherDetail (silent).
  static std::function<void(TfrmCustomerLoyalty&, int clientId, const QString& kind)> LoadVoucherDetail;
  // Puts fVoucherDetail on the sale; false when it did not.
  static std::function<bool(TfrmCustomerLoyalty&, bool prompt, bool bypassVoucherCheck)> ApplyTheVoucher;
  // "Apply Items", "Apply Loyalty And Continue", "Discount Voucher".
  static std::function<void(TfrmCustomerLoyalty&)> ApplyItems, ApplyLoyaltyAndContinue, DiscountVoucher;
  // An outside loyalty service: starts a look-up of a card or cell number; Busy while its answer is awaited.
  struct RService {
    std::function<void(const QString& number)> Start;
    std::function<bool()> Busy;
  };
  static RService QueltoLoyalty, ElectroLine, Vetro, Infinity;
  // Vetro: registers a member; true when the main form already holds a Vetro member.
  static std::function<void(const QString& cell, const QString& first, const QString& last)> VetroLoyalty_Reg;
  static std::function<bool()> VetroHasMember;
  // Vetro: puts the redeemed voucher on the sale and closes the window (silent when not available).
  static std::function<void(TfrmCustomerLoyalty&)> DoVetroLoyaltyAdd;
  // Starts a cloud request; its session object lives while the request runs and is null when none could
  // start. `done` runs on the UI thread. By default CloudSessionRequest.
  static std::function<QObject*(int requestType, const RCloudRequest&, std::function<void(const RCloudReply&)> done)>
      StartCloudRequest;
  // The request through a cloud session (TManageConnection) and its request thread, to the server of
  // files/settings.ini, with the remembered provider id.
  static QObject* CloudSessionRequest(int requestType, const RCloudRequest& request,
                                      std::function<void(const RCloudReply&)> done);
  // Downloads the clients changed at the cloud and imports them.
  static std::function<void(bool showMessage)> Import_Updated_Clients;
  // The program options (for the cloud id).
  static std::function<void()> Programoptions;
};

class TfrmCustomerLoyalty : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmCustomerLoyalty(QWidget* owner = nullptr);
  ~TfrmCustomerLoyalty() override;

  // --- Set by the caller ---
  bool Do_Quelto_LoyaltyChecks = false, Do_EL_LoyaltyChecks = false, Do_Vetro_LoyaltyChecks = false,
       Do_InfinityLoyaltyChecks = false;
  QString fSearchDetail;

  // --- State ---
  int fClientID = -1;
  int fPriceCat = 1;
  double fDiscount = 0;
  bool fApplyLoyalty = true;
  bool fClientSearch = false;
  bool fFoundOnVosk = false;
  QString gClient_GUID;
  QString gACCNUMBER;
  int gClient_UserID = -1;
  bool gSendSMS = false;
  QString gSMSMessage;
  bool gApply_Voucher = false;
  double gSold = 0, gBucket = 0, gBucketVoucher = 0, g_BucketDiff = 0, gVoucherTotal = 0, gDiscVoucherCount = 0,
         gGetVoucher_Count = 0;
  promotions::TComboArray CombosArray;
  QList<RVoucher> fVoucherDetail;
  QString TheLoyaltyNum;
  // Cleared by the ElectroLine answer when the card holds a balance; the client search is then skipped.
  bool gNotaVoucher = true;
  bool fEnrollFinger = false;
  QPointer<QObject> fManageCon_VoucherSearch, fManageCon_ItemSearch;
  // The loyalty SMS text the cloud search leaves for the sale.
  QString gSmsLoyaltyDisVoucher;

  // --- Controls ---
  QLabel* Label1;               // "Search..."
  QLineEdit* EDTCELL;
  QPlainTextEdit* Memo2;
  QLabel* lb_Info;
  TTouchKeyboard* TouchKeyboard1;
  TAdvGlowButton* btClientSearch;
  TAdvGlowButton* btOflineSearch;  // "Local"
  TAdvGlowButton* btFingerAccess;  // "Access"
  TAdvGlowButton* AdvGlowButton7;  // "Client"
  TAdvGlowButton* AdvGlowButton8;  // "Notes"
  QLabel* AniIndicator1;
  QStackedWidget* PageControl1;
  QWidget* TabSheet1;  // "Transactions"
  QWidget* TabSheet2;  // "Client"
  QWidget* TabSheet3;  // "Notes"
  // "Transactions"
  QLabel* lbHistory;  // "Transaction History"
  TDBGrid* DBGrid1;
  TClientDataSet qTransactions;
  TClientDataSet ClientDataSet1;
  QMenu* PopupMenu1;
  QLabel* lbVoucher;
  TDBGrid* DBGrid2;
  TAdvGlowButton* AdvGlowButton11;  // "Refresh Vosk Clients"
  TAdvGlowButton* btSearchVosk;
  TAdvGlowButton* btnCheck;         // "Apply Items"
  TAdvGlowButton* AdvGlowButton13;  // "Discount Voucher"
  TAdvGlowButton* AdvGlowButton1;   // "Apply Loyalty And Continue"
  TAdvGlowButton* AdvGlowButton6;   // "Yes Continue"
  TAdvGlowButton* AdvGlowButton2;   // "No To Cancel"
  // "Client"
  QTabWidget* ClientPages;  // "Client Details", "Address"
  QLineEdit* edtAddCell;
  QLineEdit* edtAddEmail;
  QLineEdit* edtAddName;
  QLineEdit* edtClientCard;
  QComboBox* cbClientType;
  QComboBox* cbPointOfContact;
  TAdvGlowButton* AdvGlowButton4;  // "Search Vosk"
  TAdvGlowButton* AdvGlowButton3;  // "Enrol Finger"
  TTouchKeyboard* TouchKeyboard2;
  QPlainTextEdit* AddressMemo;
  QLineEdit* BuildingEdit;
  QLineEdit* PhAddEdit;
  QLineEdit* CityPHEdit;
  QLineEdit* PCPHEdit;
  TAdvGlowButton* AdvGlowButton12;  // "Search Vosk"
  TAdvGlowButton* AdvGlowButton5;   // "Save Client Details"
  // "Notes"
  QLabel* lbNotes;  // "Client Notes"
  TDBGrid* DBGrid3;
  TClientDataSet qClientNotes;
  QPlainTextEdit* Memo1;
  TAdvGlowButton* AdvGlowButton10;  // "New Note"
  TAdvGlowButton* AdvGlowButton9;   // "Save Note"
  QTimer* Timer1;
  QTimer* Timer2;

  // --- Finding and linking the client ---
  bool Do_OnShow();
  bool DoClientSearch();
  bool DoLocalSearch(int pClientID);
  void SearchLocalClient(const QString& pCell, const QString& pEmail, const QString& pCard, int pClientID,
                         bool pFill);
  bool DoVoskSearch();
  void btSearchVoskClick();
  void VoskVoucherSearchDone(const RCloudReply& reply);
  void VoskSearchFailed(const QString& pText);
  bool SearchVoskTransactions();
  void VoskTransactionsDone(const RCloudReply& reply);
  bool LinkClientToSale(bool pSave);
  // The client record LinkClientToSale puts on the sale.
  RClientDetails ClientDetailsForSale() const;
  void AdvGlowButton6Click();  // "Yes Continue"
  void AdvGlowButton2Click();  // "No To Cancel"
  void btOflineSearchClick();  // "Local"

  // --- Loyalty discounts on the sale (CustomerLoyaltyUVoucher.cpp) ---
  // Appends what the client has earned of `kind` to fVoucherDetail; shows the last-discount date.
  void LoadVoucherDetail(int pClientID, const QString& pKind);
  bool ProductInCategory(int pProductID, const QDateTime& pDate, const QString& pCategory);
  void GetProductPrices(int pProductID, platform::Currency& pRetail, platform::Currency& pCost);
  bool ApplyTheVoucher(bool pPrompt, bool pBypassVoucherCheck);
  bool DoAppySale();
  bool IsCreditSale(bool pPrompt);
  void btnCheckClick();        // "Apply Items"
  void AdvGlowButton1Click();  // "Apply Loyalty And Continue"
  void AdvGlowButton13Click(); // "Discount Voucher"
  void DoVetroLoyaltyAdd();

  // --- Adding and saving a client ---
  bool ShowAddClient();
  void AdvGlowButton5Click();  // "Save Client Details"
  bool AddLocalClient(const loyalty::RClientEntry& pEntry, bool pPost);

  // --- Notes, history, fingerprints and housekeeping ---
  void AdvGlowButton8Click();   // "Notes"
  void AdvGlowButton10Click();  // "New Note"
  void AdvGlowButton9Click();   // "Save Note"
  void DBGrid3CellClick();
  void RenameItem1Click();
  void Export1Click();
  void btFingerAccessClick();
  void Timer1Timer();
  void AdvGlowButton3Click();  // "Enrol Finger"
  // A checked message of the enrolment program: the templates it stored under `number`.
  void HandleEnrolMessage(int number);
  void AdvGlowButton11Click();  // "Refresh Vosk Clients"
  void Timer2Timer();
  void Label1Click();
  void EDTCELLClick();
  void EDTCELLChange();
  void SetKeyPadTarget();
  // The enrolment in progress, for its private folder and the started program (null when none).
  enrolment::TFingerEnrolment* Enrolment() const { return fEnrolment; }
  // The enrolment program's path: "Touchprint" in the program folder.
  static QString TouchprintProgram();

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
public:
  // Shows a page; the letter keyboard goes with the "Client" page, the digits with the others.
  void ShowTab(QWidget* tab);

private:
  void FillDetails(const QString& name, const QString& cell, const QString& email, const QString& card,
                   const QString& building, const QString& street, const QString& city, const QString& code,
                   const QString& clientType, const QString& pointOfContact);
  void RebuildAddress();
  void ReloadTransactions();
  void ReloadNotes(int keepRecNo = 0);
  void SetInfo(const QString& text, const QColor& color);
  loyalty::RClientEntry Entry() const;
  // Looks up the number at an outside service and waits for its answer; false when the window went away
  // while waiting.
  bool AskService(const TLoyaltyHooks::RService& service, const QString& number);
  void StartIndicator(bool on);
  enrolment::TFingerEnrolment* fEnrolment = nullptr;
  bool fShowKeyPad = true;
};

// The window open for the customer (the outside services' answers write into it); null when none is.
extern QPointer<TfrmCustomerLoyalty> frmCustomerLoyalty;

// A client's contact for fSearchDetail: the cell, else the card, else the e-mail; empty for no client.
QString ClientContactKey(int clientId);

// Gives the sales screen its hidden customer loyalty window (for its "Reward" button).
void InstallCustomerLoyalty();
// Points the screen's voucher hooks at the window's own voucher methods.
void InstallLoyaltyVouchers();
