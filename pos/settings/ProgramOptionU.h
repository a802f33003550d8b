#pragma once
// "Program Options...": the settings editor of the till, ten pages over the editor's values
// (ProgramOptions.h). The show loads every page from the stores; "&Save" checks every value and stores
// them all at once, and the till uses them at once; "&Cancel" leaves without saving. The close box and
// Escape close it only after a save, asking "Save changes?" first.
//
// Page "1: Company" holds the store's company row: its name, numbers, three addresses, tax rates, price
// category, financial year, install and lock dates and the link to the cloud warehouse.

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTimeEdit>

#include "platform/Form.h"
#include "pos/settings/ProgramOptions.h"

class TProgramOptionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TProgramOptionForm(QWidget* owner = nullptr);

  // The ten pages; Pages[options::pgCompany] is "1: Company".
  QTabWidget* PageControl1;
  QWidget* Pages[options::kPageCount];
  QPushButton* BitBtn1;  // "&Cancel"
  QPushButton* BitBtn2;  // "&Save"
  QPushButton* BitBtn5;  // "&Screen Resolution"

  // Page "1: Company".
  QLineEdit* CompanyEdit;
  QLineEdit* VatNumberEdit;
  QLineEdit* CoRegEdit;
  QLineEdit* License1Edit;
  QLineEdit* License2Edit;
  QLineEdit* License3Edit;
  QLineEdit* WebEdit;
  QLineEdit* EmailEdit;
  QLineEdit* CellEdit;
  QTabWidget* AddressPages;  // "Address 1", "Address 2", "Postal Address"
  QLineEdit* StreetEdit;
  QLineEdit* BuildingEdit;
  QLineEdit* CityEdit;
  QLineEdit* PostalCodeEdit;
  QLineEdit* TelEdit;
  QLineEdit* FaxEdit;
  QLineEdit* Street2Edit;
  QLineEdit* Building2Edit;
  QLineEdit* City2Edit;
  QLineEdit* PostalCode2Edit;
  QLineEdit* Tel2Edit;
  QLineEdit* Fax2Edit;
  QLineEdit* PostalAddressEdit;
  QLineEdit* PostalCityEdit;
  QLineEdit* PostalCodePAEdit;
  QCheckBox* VATRegBox;
  QLineEdit* VATEdit;
  QLineEdit* Tax1Edit;
  QLineEdit* ServiceChargeEdit;
  QComboBox* PriceCatBox;
  QComboBox* FinMonthBox;
  QSpinBox* FinYearEdit;
  QLabel* StartDateLabel;
  QDateEdit* System_DateEdit;
  QLineEdit* LockEdit;
  QLineEdit* NextInvEdit;
  QLineEdit* SyncIdEdit;
  QPushButton* Button2;   // "Get Sync ID..."
  QPushButton* Button49;  // "Link Branch..."
  QPushButton* Button11;  // "Un-Sync"
  QPushButton* Button22;  // "Info"
  // Hidden: the opening balances and the name of bank account 1.
  QLineEdit* BankBalanceEdit;
  QLineEdit* PettyCashEdit;
  QLabel* AccNameLabel;
  QPushButton* Button7;  // "Bank Account Name"
  // The company row's values on other pages.
  QCheckBox* CostBox;     // page "3.2 : Settings": "Show cost price"
  QCheckBox* AvgCostBox;  // page "5. Other...": "Use Avg Cost"
  QLabel* GRNLabel;       // page "5. Other...": the goods-received-note prefix
  QPushButton* GRNButton;

  // Page "3.2 : Settings" (ProgramOptionTill.cpp): till mode, the price look-up, the button import, the
  // payment reference, this till's cash drawer and location, the upsell page.
  QCheckBox* TillBox;  // "Till mode": written at once, not by the save
  QLineEdit* UserEdit; // "Dedicated Till User": the user's first name
  QCheckBox* ViewAllBox;
  QCheckBox* AskBox;
  QCheckBox* cbTilUserPass;
  QCheckBox* PStockBox;
  QCheckBox* PDescBox;
  QCheckBox* PLocBox;
  QCheckBox* LinksBox;
  QCheckBox* chkQTYBox;
  QCheckBox* chkRetailBox;
  QCheckBox* cbStockTakeShowInStock;
  QCheckBox* cbPriceSearchClose;
  QCheckBox* cbBTAutoUpload;
  QCheckBox* cbBTUsersImport;
  QCheckBox* cbBTYourInfo;
  QCheckBox* cbPaymentReference;
  QCheckBox* cbPRefVoucherOnly;
  QCheckBox* cbRef_TID;
  QCheckBox* cbRef_BankName;
  QCheckBox* cbRef_Section;
  QComboBox* CRNameBox;  // cash drawers by name, the key as item data
  QComboBox* LocBox;     // stock locations, the upper-case name as item data
  QPushButton* Button15; // "Clear" beside the location
  QCheckBox* cDeductQTYLocation;
  QLineEdit* edtButtonsRefresh;  // "Top 40 - Category Name"
  QCheckBox* cbButtonsRefresh;
  QCheckBox* cbButtonsHomeScreen;
  // Ticked: the dedicated user's code is asked (hidden) and looked up; unticked or not found, staff sign in
  // again. Written to the registry at once. During the show only the dependent boxes follow.
  void TillBoxClick();
  void Button15Click();

  // Counters and maintenance actions (ProgramOptionCounters.cpp).
  QLabel* OrderNoLabel;   // page "3.3 Settings", under "Order Numbers"
  QPushButton* Button1;   // "&Set current order no"
  QPushButton* Button12;  // "Set" beside "Next Invoice Number"
  QPushButton* Button5;   // "Print options", page "2: Printing"
  // Page "5. Other...": "Scheduler - Day End" and the client-invoice exchange folders.
  QLabel* lbLastSent;
  QPushButton* Button43;  // "Reset"
  QLineEdit* ExportEdit;
  QLineEdit* ImportEdit;
  QPushButton* Button8;  // "Browse" beside "Export to directory"
  QPushButton* Button9;  // "Browse" beside "Import from directory"
  void Button1Click();
  // The next invoice number: a whole number no lower than the highest invoice key in use.
  void Button12Click();
  void Button5Click();
  // The day-end summary runs again: its last-sent date becomes yesterday.
  void Button43Click();
  // The folder chooser on the field's folder; the choice goes into the field once confirmed.
  void Button8Click();
  void Button9Click();

  // Page "8 Tender Types" (ProgramOptionTender.cpp).
  QComboBox* dbUserTenderTypes;  // PAYMETHODID as item data
  QLineEdit* edtUserTenderType;
  QComboBox* cbPaymentGroup;
  QPushButton* Button56;  // "Save New"
  QPushButton* Button58;  // "Update"
  QPushButton* Button59;  // "Delete"
  QPushButton* Button60;  // "Refresh"
  QComboBox* dbCustomDiscounts;  // DT_ID as item data
  QLineEdit* edtCustomDiscName;
  QLineEdit* edtDiscFixedAmount;
  QLineEdit* edtDiscFixedPer;
  QPushButton* Button64;  // "Save New"
  QPushButton* Button66;  // "Update"
  QPushButton* Button65;  // "Delete"
  QPushButton* Button63;  // "Refresh"
  QPushButton* Button54;  // "Edit" under "Multi Currency"
  void dbUserTenderTypesClick();
  void Button56Click();
  void Button58Click();
  void Button59Click();
  void Button60Click();
  void dbCustomDiscountsClick();
  void Button64Click();
  void Button66Click();
  void Button65Click();
  void Button63Click();
  void Button54Click();
  // The name checks of the two lists; "for update" skips the comparison with the names that exist.
  bool ValidateUserTenderName(bool pForUpdate);
  bool ValidateDiscountTypeName(bool pForUpdate);

  // Page "4: Hardware" (ProgramOptionHardware.cpp): tabs "Cash Drawer", "Pole Display", "Counter Scales",
  // with their device tests; the slip printer's cut and open commands of page "2: Printing"; the tab
  // "4 Custa Scale File" of page "7. Integration".
  QTabWidget* HardwarePages;
  QTabWidget* IntegrationPages;
  QCheckBox* chbViaSerial;
  QCheckBox* chbViaSlipKick;
  QCheckBox* chbUSBDrawer;
  QCheckBox* cbUserSerialOnly;
  QCheckBox* DrawBox;
  QCheckBox* DrawFlagCashOnly;
  QCheckBox* chSetDefault;
  QLineEdit* DataEdit;
  QCheckBox* RTSBox;
  QLineEdit* edtDrawerAddress;
  QLabel* lblDrawer_Label;
  QPushButton* BitBtn4;   // "&Open drawer", serial
  QPushButton* btn3;      // "&Comport..."
  QPushButton* btnCloseB; // "C&lose"
  QLineEdit* edUSBData;
  QLineEdit* edtUSBDriver;
  QPushButton* BitBtn6;   // "&Open drawer", USB
  QLineEdit* edsk1;
  QLineEdit* edsk2;
  QLineEdit* edsk3;
  QLineEdit* edsk4;
  QLineEdit* edsk5;
  QPushButton* BitBtn3;   // "&Open drawer", slip kick
  QCheckBox* cbUserCashDrawer;
  QPushButton* BitBtn7;   // "&Open drawer", the user's drawer
  QLineEdit* edtCashGuardDriver;
  QLineEdit* edtFingerprintDriver;
  QCheckBox* EpoleBox;
  QCheckBox* cbPoleNewLine;
  QButtonGroup* PoleGroup;  // the three models, by position
  QCheckBox* WPoleBox;
  QCheckBox* ScrollBox;
  QLineEdit* ScrollEdit;
  QLineEdit* edtLine1;
  QLineEdit* edtLine2;
  QLineEdit* edtPoleAddressEdit;
  QLabel* lblPoleLabel;
  QPushButton* btn1;     // "Comport"
  QPushButton* btn2;     // "Close"
  QPushButton* Button3;  // "&Version Test"
  QPushButton* Button4;  // "&Welcome message"
  QPushButton* Button6;  // "Clear"
  QPushButton* Button10; // "&Write"
  QCheckBox* cbEnableScale;
  QCheckBox* cbScaleHisense;
  QLineEdit* ScaleEdits[8];  // Edit1 ... Edit8: start and length of weight, tare, unit price, amount
  QCheckBox* cbScaleAutoClose;
  QCheckBox* cbShowOnScreenTara;
  QCheckBox* cbPerKGGrams;
  QLineEdit* edtHisenseDriver;
  QLabel* ScaleValues[4];  // "Weight: ", "Tare: ", "Unit Price: ", "Amount: "
  QPlainTextEdit* memScale;
  QLabel* lbScale;
  QPushButton* Button30;  // "Comport"
  QPushButton* Button35;  // "Open"
  QPushButton* Button36;  // "Read Scale"
  QPushButton* Button37;  // "Continuous Read"
  QPushButton* Button44;  // "Read Base Info"
  QPushButton* Button45;  // "Zero Scale"
  QPushButton* Button46;  // "Read Scale", Hisense
  QPushButton* Button47;  // "Zero Tara"
  QPushButton* Button48;  // "Set Tara"
  QTimer* ScaleTimer;
  QLineEdit* edtScaleOutput;
  QLineEdit* edt4CustProdName;
  QPushButton* Button41;  // "Open Counter Scales Settings"
  QCheckBox* CutBox1;
  QLineEdit* CutEdit;
  QCheckBox* OpenBox;
  QLineEdit* OpenEdit;
  QLineEdit* PortEdit;
  // Keeps exactly one open method ticked after a user's click.
  void OpenMethodClick(QCheckBox* clicked);
  void BitBtn4Click();
  void btn3Click();
  void btnCloseBClick();
  void BitBtn6Click();
  void BitBtn3Click();
  void BitBtn7Click();
  void SendCutCommandClick();
  void SendOpenCommandClick();
  void OpenPolePort();
  void btn1Click();
  void btn2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  void Button10Click();
  void ScrollEditChange();
  void EpoleBoxClick();
  void Button30Click();
  void Button35Click();
  void Button36Click();
  void Button37Click();
  void ScaleTimerTimer();
  void Button44Click();
  void Button45Click();
  void Button46Click();
  void Button47Click();
  void Button48Click();
  void Button41Click();

  // Pages "3.1 : Settings" and "3.3 Settings", the tender form's boxes of page "8 Tender Types" and the
  // tender switches of page "7. Integration" (ProgramOptionSetup.cpp). The other boxes are found by
  // their names (Control).
  QCheckBox* BarcodeBox;   // "Show scan interface"
  QCheckBox* ButtonBox;    // "Show buttons interface"
  QGroupBox* MainG;        // "Return to default interface": "Scan", "Buttons"
  QCheckBox* InvCheckBox;  // disabled: the invoice check is not for tills sharing a server
  QCheckBox* TTypeBox;     // "Set transaction type = All cash sales"
  QCheckBox* ClientBox;    // "Prompt cash or client at start of sale"
  QCheckBox* StartBox;     // hidden "Launch Program when PC Starts"
  QComboBox* cbSetup;      // the setup profile, shown from the default interface
  QCheckBox* RoundBox;
  QLineEdit* edtRound;
  QLineEdit* edtSendOrderIP;
  QLineEdit* edtSendOrderPort;
  QLineEdit* edtOrderStartValue;
  QLineEdit* edtOrderPrefix;
  QGroupBox* TenderFormGroup;  // page "8 Tender Types": "Tender Form Settings"
  QWidget* TenderOptionsTab;   // page "7. Integration": the tender switches
  // A user's choice of the default interface ticks its interface box and unticks the other.
  void MainGClick(int choice);
  // "All cash sales" and "Prompt cash or client" stay opposite when the user ticks either.
  void TTypeBoxClick();
  void ClientBoxClick();
  // Page "7. Integration" (ProgramOptionIntegration.cpp): the store's outside services beside the scale
  // file, each tab's controls named as their values (IntegrationSettings.h).
  QTabWidget* OrdersPages;  // the tabs of "Loyalty and Orders"
  QTabWidget* OtherPages;   // the tabs of "Other"
  QPushButton* btnCaselotLastOrder;  // "Edit" beside "Last Order No:", tab "Caselot"
  QPushButton* btnOnlineLastOrder;   // the same, tab "Online Store"
  // The two marketplace rows exclude each other: a tick on one unticks the other.
  void ckbCaselotActiveClick();
  void ckbOnlineOrderActiveClick();
  // "Set Last Order": the number into the main form and the marketplace's row, at once, then the order
  // check.
  void LastOrderEditClick(const QString& pIntegration);

  // The test buttons and field reactions of page "7. Integration" (ProgramOptionIntegrationActions.cpp):
  // each copies the typed values into the main form's records (the stored secret where a field still
  // shows the placeholder) and starts its service's worker, whose end reports here on the UI thread.
  // Card terminal.
  QPushButton* Button26 = nullptr;  // "Test" beside the host
  QLineEdit* edtInterswitchCom = nullptr;  // "Interswitch COM port"
  QPushButton* Button42 = nullptr;  // "Test" beside the COM port
  QList<QWidget*> fTJFields;        // "POS", "Store", "Chain" and their labels
  int EFTTimeOut();
  void ShowPaymentIntegrationFields();
  void Button26Click();
  void Button42Click();
  void edtInnerHostChange();
  void cbInnerActiveTerminalClick();
  // Cash recycler.
  QPushButton* Button29 = nullptr;  // "Log In"
  QPushButton* LogOut = nullptr;    // "Log Out"
  int CashGuardLogOutWaitMs = 2000;
  void Button29Click();
  // Online payments.
  QLineEdit* edtOnlinePayInvoice = nullptr;  // "Invoice Number:"
  QPushButton* Button55 = nullptr;  // "Test - Request Card Balance"
  QPushButton* Button67 = nullptr;  // "Collect Payment Transaction"
  QPushButton* Button69 = nullptr;  // "Clear All Addpay Transactions"
  void Button55Click();
  void Button67Click();
  void Button69Click();
  void OnlinePayCollect(const QString& pType);
  // Loyalty.
  QLineEdit* edtLoyaltyTestCard = nullptr;  // "Test Card Number:"
  QPushButton* Button28 = nullptr;
  QLabel* lbLoyaltyTestResponse = nullptr;  // "Card Test Response:"
  QWidget* ActivityIndicator1 = nullptr;
  QLineEdit* edtVetroClient = nullptr;  // "Client Number:"
  QPushButton* Button51 = nullptr;      // "Test Request"
  QPushButton* Button52 = nullptr;      // "Log In"
  QLabel* lbVetroResponse = nullptr;
  QWidget* ActivityIndicator2 = nullptr;
  QLineEdit* edtInfinityClient = nullptr;
  QPushButton* Button53 = nullptr;
  QLineEdit* edtELClient = nullptr;
  QPushButton* Button57 = nullptr;  // "Balance Enquiry"
  QLabel* lbELResponse = nullptr;   // "Response:"
  void Button28Click();
  void VetroRequest(const QString& pRequest);
  void Button53Click();
  void Button57Click();
  // Prepaid vending.
  QPushButton* Button31 = nullptr;  // "Import", "AirTime"
  QPushButton* Button32 = nullptr;  // "Bundle"
  QPushButton* Button34 = nullptr;  // "Voucher"
  QPushButton* Button33 = nullptr;  // "Bill Payments"
  void GloCellImport(const QString& pList);
  // Online orders, room charge, tax authorities.
  QPushButton* Button20 = nullptr;  // "Test - Check for Orders", "Caselot"
  QPushButton* Button25 = nullptr;  // the same, "Online Store"
  QPushButton* Button24 = nullptr;  // "Test", "Q2B"
  QPushButton* btnFIRSToken = nullptr;
  QPlainTextEdit* memFIRS = nullptr;
  QPushButton* Button70 = nullptr;  // "Initialize Device"
  QPushButton* Button71 = nullptr;  // "Get Branch Details"
  QPlainTextEdit* memZRAResponse = nullptr;
  QPlainTextEdit* memZRABranches = nullptr;
  void TestOnlineOrders(const QString& pKind);
  void SetLastOrderNumber(const QString& pKind);
  void Button24Click();
  void btnFIRSTokenClick();
  void ZRARequest(const QString& pRequest);
  // Kitchen displays.
  QPushButton* Button38 = nullptr;  // "Send New Example"
  QPushButton* Button39 = nullptr;  // "Send Resend Example"
  QPushButton* Button40 = nullptr;  // "Send Cancel Example"
  QPushButton* Button50 = nullptr;  // "Test Customer Slip"
  bool f_KDS_Orders_Thread_Running = false;
  QPointer<QObject> gSend_KDS_Orders_Thread;
  void SendKDSExampleOrder(const QString& pResend, const QString& pCancel);
  void Button50Click();
  // A value of the editor by its registry section and name, as typed; a null text while no page shows it.
  QString TypedRegistryValue(const QString& pSection, const QString& pValue) const;

  // Pages "5. Other..." and "6. Client Terminal", the cell-number bounds of page "1: Company" and the tab
  // "FTP Data Dump" of page "7. Integration" (ProgramOptionTerminal.cpp). The boxes that act do so on
  // the user's click only.
  QTabWidget* OtherSettingsPages;  // "General Settings", "Actions", "Other"
  QComboBox* cbPriceGroup;
  QCheckBox* cbThisIsAserver;
  QCheckBox* cbThisIsaClient;
  QComboBox* cbDoVoskVersionSync;
  QTimeEdit* dpSendDaily;
  QCheckBox* cbClient;
  QCheckBox* cbServer;
  QLineEdit* edtServerPath;
  QPushButton* Button16;  // "Test Connection", client page
  QPushButton* Button17;  // "Sync this client"
  QPushButton* Button18;  // "Reset GEN"
  QPushButton* Button61;  // "Find My Server"
  QPushButton* Button62;  // "Broadcast Server IP"
  QPushButton* Button19;  // "Test Connection", "Local Server Settings"
  // Client or server terminal: the other box opposite; "server" realigns the key generators.
  void cbClientClick();
  void cbServerClick();
  void Button16Click();
  void Button17Click();
  void Button18Click();
  void cbThisIsAserverClick();
  void cbThisIsaClientClick();
  void Button61Click();
  void Button62Click();
  // The local application server as stored, probed over TCP.
  void Button19Click();
  // A profile the user chose fills the sales screen's boxes.
  void cbSetupChange(int profile);
  // The program's entry among those started at log-on: written (then the main transaction committed) or
  // removed. Linux has no one-time start list: "once" writes the same entry.
  bool RunOnStartup(const QString& pTitle, const QString& pCommandLine, bool pRunOnce);
  bool DelFromReg(const QString& pTitle, const QString& pCommandLine, bool pRunOnce);

  // The editor may close: set by "&Cancel" and by a save that wrote the company row.
  bool notSave = false;
  // Set at the end of the show, so that the show's own changes to the boxes ask nothing.
  bool FirstFlag = false;
  bool fCashGuardLoggedIn = false;

  options::TProgramOptions Options;

  void BitBtn1Click();
  // Checks and saves every page; a refusal is shown on its page and the editor stays open.
  void BitBtn2Click();
  void BitBtn5Click();
  // The company page from the loaded values; without a company row it asks for steps 1 to 4.
  void LoadCompanyInfo();
  // Saves every page; true when the company row was written.
  bool SaveCompanyInfo();
  void ShowLockDate();
  // The current value of the invoice-number generator as text, "N\A" when it cannot be read.
  QString GetNextInvoiceNumber();
  // The install date: after a warning, the date picker, then a confirmation; stored by the next save.
  void System_DateEditClick();
  void LockEditClick();
  void GRNButtonClick();
  void Button7Click();
  // "Get Sync ID..." and "Link Branch...": link this database to a warehouse of the cloud account.
  void Button2Click();
  void Button11Click();
  void Button22Click();
  void LogOutClick();

  // The control that shows a value of the editor; nullptr for a value no page shows yet.
  QWidget* Control(const QString& row) const { return fControls.value(row); }

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCompanyPage();
  void BuildOtherPages();
  // The pages of their own files; each binds its values and connects its actions.
  void BuildSettings2Page();
  void BuildCountersActions();
  void BuildTenderTypesPage();
  void BuildHardwarePage();
  void BuildSetupPages();
  void BuildIntegrationPage();
  void BuildIntegrationActions();
  void ShowIntegrationActions();
  void SendKDSExample(int pDisplay, const QString& pJson);
  // After the show's load: what the values alone do not set (the till-mode boxes, the lists).
  void ShowSettings2Page();
  void ShowCounters();
  void ShowTenderTypesPage();
  // Show steps 16 to 18: the port fields, the drawer port opened for a serial drawer, the port states.
  void ShowHardwarePage();
  // The setup profile from the default interface; it changes no box.
  void ShowSetupPages();
  void BuildTerminalPages();
  void ShowTerminalPages();
  // The open method and the pole model, which no single box holds, into the editor's values.
  void FromHardwarePage();
  void ShowDrawerPortState();
  void ShowPolePortState();
  void ShowScalePortState();
  QLineEdit* Edit(const char* name, QWidget* parent);
  void Bind(QWidget* control, const QString& row);
  void ToControls();
  void FromControls();
  void ShowSyncId();
  // Writes the sync id to the company row and the registry's copy; false, shown, when it could not.
  bool StoreSyncId(const QString& pSyncId);
  bool CompanyRowExists();

  QHash<QString, QPointer<QWidget>> fControls;
  bool fLoaded = false;
  bool fLoadFailed = false;

public:
  // Page "2: Printing", the invoice header and statement date of page "1: Company", and the tabs "KDS"
  // and "Loyalty QR code" of page "7. Integration" (ProgramOptionPrinting.cpp).
  QListWidget* ListBox1;       // the installed printers, the default one selected by the show
  QPushButton* FindStockItem;  // the help button beside the list
  QListWidget* cbLocBar;       // "System Locations": the store's locations in upper case
  QGroupBox* InvGroup;         // "Invoice - default type"
  QTabWidget* pcPrinters;      // "Kitchen", "Bar", "Order Labels", "Label Printer"
  QPushButton* Button13;       // "Label File"
  QPushButton* Button14;       // "Label List File"
  QLineEdit* edtTaxHeader;
  QComboBox* STBox;            // the client statement date: "25" or "last"
  QWidget* KDSTab;             // page "7. Integration", tab "KDS"
  // The right-click menu of the printer list, one item for each printer field.
  QMenu* PrinterMenu;
  QAction* ReceiptPrinter1;
  QAction* InvoicePrinter1;
  QAction* Kitchenprinter1;
  QAction* KitchenPrinter22;
  QAction* KitchenPrinter31;
  QAction* Kitchenprinter21;
  QAction* BarPrinter21;
  QAction* BarPrinter31;
  QAction* OrderPrinter11;
  QAction* OrderPrinter21;
  QAction* OrderPrinter31;
  QAction* LabelPrinter1;
  // The selected printer into the field, its tab brought forward; nothing without a selection.
  void AssignPrinter(const QString& pField, QWidget* pTab);
  void ListBox1DblClick();
  void FindStockItemClick();
  // The label layout and label list files, stored as soon as they are chosen.
  void Button13Click();
  void Button14Click();

private:
  void BuildPrintingPage();
  void ShowPrintingPage();
};
