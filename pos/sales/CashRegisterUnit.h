#pragma once
// The sales screen: the window in which the cashier rings up sales. It holds the open sale (TOpenSale)
// and shows it; the sale's storage and life are the plain classes TSaleStore and TSaleLifecycle beside
// it. Screens of other subsystems it opens or owns are reached through TCashFormHooks, filled by their own
// units.

#include <QtCore/QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Form.h"
#include "pos/promotions/PromotionRules.h"
#include "pos/sales/OpenSale.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/SaleRecords.h"
#include "pos/sales/SaleStore.h"
#include "pos/entry/ScanLookup.h"
#include "pos/payments/LoyaltyAPI.h"
#include "pos/orders/KitchenOutbox.h"

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QShortcut;
class QTabWidget;
class QTableWidget;
class QTimer;
class TAdvGlowButton;
class TCashForm;
class TOrderGrid;
struct ROrderBoxRow;
class QPainter;

class TStretchHandle;
class TfrmButtonEdit;
class QMenu;
class QAction;

// What PAY and the client payment hand the tender form, and what it gives back.
struct RTenderHandOff {
  QStringList DetailMemo;      // "Invoice/Client details"
  // Client payment: "INV DISC" disabled, "Send invoice to client" shown, edt_Mail hidden.
  bool ClientPayment = false;
  bool OK_Done = false;        // the tender completed the sale
  bool C_Flag = false;         // show the change on the sales screen
  QString ChangeEdit;          // the change as text
  QString Amount_Edit;         // the tendered amount as text
};

// What the sales screen reaches of other screens. Each is set by the unit that builds that screen; an
// empty hook does nothing (or answers false).
struct TCashFormHooks {
  // Satellite forms owned by the sales screen; a factory that throws shows its failure message.
  static std::function<platform::Form*(TCashForm* owner)> CreateTenderOptionForm;
  static std::function<platform::Form*(TCashForm* owner)> CreateLoyaltyTenderForm;
  static std::function<platform::Form*(TCashForm* owner)> CreateClientLinkForm;
  static std::function<platform::Form*(TCashForm* owner)> CreateCustomerLoyaltyForm;
  // The built-in copy of a report template ("CashSlip.fr3", "KitchenOrder.fr3", "OrderPerProduct.fr3").
  static std::function<QByteArray(const QString& name)> BuiltInReport;
  // The tender form: created, handed the sale (the sales screen) and the hand-off, shown modally, freed.
  static std::function<void(TCashForm&, RTenderHandOff&)> ShowTenderForm;
  // The print chooser of the open sale ("Print...") and the slip reprint dialog ("Reprint"), modal.
  static std::function<void(TCashForm&)> OpenPrintForm;
  static std::function<void(TCashForm&)> ShowReprintForm;
  // Loyalty at PAY: the reward check ("Reward") and the loyalty look-up ("Loyalty").
  static std::function<void(TCashForm&)> btnLoyaltyDiscClick;
  static std::function<void(TCashForm&)> ClientLookupClick;
  // The main form's automatic cloud sync of a kind ("syncAll").
  static std::function<void(const QString& kind)> DoAutoSync;
  // Kitchen orders: the tickets of the sale and the order rows saved (or sent when pSend).
  static std::function<void(TCashForm&, bool PreviewFlag, bool ResendFlag, const QString& pPrinter)> Print_Order;
  static std::function<void(TCashForm&, bool pSend)> SaveOrsendorder;
  // The kitchen-order step of a save point for code outside the form: TCashForm::OrdersSendAndUpdate.
  static std::function<void(TCashForm&)> OrdersSendAndUpdate;
  // The credit-note caption of the screen.
  static std::function<void(TCashForm&)> setCreditCaption;
  // The till home menu shown modally.
  static std::function<void(TCashForm&)> ShowSelectForm;
  // The take-away picker; fills TakeOut.
  static std::function<void(TCashForm&)> SelectTakeOut;
  // The transactions list for reopening: it runs ReopenT and loads the chosen sale.
  static std::function<void(TCashForm&)> PickATable;
  // Up/Down through the button pages.
  static std::function<void(TCashForm&, int direction)> MoveButtonPage;
  // Saves the category and product button positions without asking.
  static std::function<void(TCashForm&)> SaveButtonPositions;
  // Loyalty state of the sale on the satellite forms and the main form.
  static std::function<void(TCashForm&)> ResetLoyaltyState;
};

class TCashForm : public platform::Form, public TOpenSale {
  Q_OBJECT
public:
  explicit TCashForm(QWidget* owner = nullptr);
  ~TCashForm() override;

  // --- The sale's life and storage (plain classes; see SaleLifecycle.h and SaleStore.h) ---
  RSaleState SaleState;
  RSaleEnv Env;
  TSaleLifecycle Life{*this, SaleState, Env};
  TSaleStore Store{Life};

  // --- Cloud loyalty of the sale: the last balance reply, and the redemptions and gift-card loads due ---
  RLoyaltyBalance fLoyaltyBalance;
  TLoyaltyRedeem fRedeemArray;
  TLoyaltyRedeem fLoadArray;

  // --- Controls ---
  QTabWidget* PageControl = nullptr;        // left: "Menu", "Items", "Scan"
  QWidget* TabSheet2 = nullptr;             // "Menu"
  QWidget* TabSheet1 = nullptr;             // "Items"
  QWidget* TabSheet14 = nullptr;            // "Scan"
  QTabWidget* RightPageControl = nullptr;   // "Kitchen Order", "Customer Invoice"
  QWidget* OrderTab = nullptr;
  QWidget* InvoiceTab = nullptr;
  QTableWidget* BarcodeGrid = nullptr;      // the sale's lines
  QListWidget* ListBox1 = nullptr;          // the customer invoice
  TOrderGrid* Order_Box = nullptr;       // the kitchen order lines not sent yet
  TOrderGrid* Confirmed_Box = nullptr;   // the ones sent
  QLineEdit* CodeEdit = nullptr;            // the code edit of the scan tab
  QLabel* ToTalEdit = nullptr;
  QLabel* CountLabel = nullptr;
  QLabel* DiscLabel = nullptr;
  QLabel* Menue_Panel = nullptr;
  QLabel* TnumPanel = nullptr;
  QLabel* Label_4 = nullptr;
  QLabel* BTN_Label = nullptr;
  QLabel* UserLabel = nullptr;
  QLabel* Tipe_Label = nullptr;
  QLabel* PInfoLabel = nullptr;
  QLabel* QTYLabel = nullptr;
  QLabel* pInfoPannel = nullptr;
  QLabel* BDateLabel = nullptr;
  QLabel* BTimeLabel = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QWidget* ButtonPanel = nullptr;
  TAdvGlowButton* AdvGlowButton1 = nullptr;  // the menu button
  TAdvGlowButton* HomeButton = nullptr;      // "Return To POS Home Screen"
  TAdvGlowButton* AdvGlowButton28 = nullptr;  // "PAY", below the total
  TAdvGlowButton* NewButton = nullptr;
  TAdvGlowButton* OpenButton = nullptr;
  TAdvGlowButton* AdvGlowButton8 = nullptr;   // "Save"
  TAdvGlowButton* AdvGlowButton3 = nullptr;   // "Print..."
  TAdvGlowButton* AdvGlowButton41 = nullptr;  // "Reprint"
  TAdvGlowButton* PayTButton = nullptr;       // hidden "PAY (0)"
  TAdvGlowButton* DoneButton = nullptr;       // hidden "Save (7)"
  TAdvGlowButton* BCButton = nullptr;         // "Scan (6)"
  TAdvGlowButton* SplitButton = nullptr;
  TAdvGlowButton* TransferButton = nullptr;
  TAdvGlowButton* ClearItemsButton = nullptr;
  TAdvGlowButton* NoChargeButton = nullptr;
  TAdvGlowButton* ReturnButton = nullptr;
  TAdvGlowButton* ServiceChargeButton = nullptr;
  TAdvGlowButton* FuelButton = nullptr;
  TAdvGlowButton* ExportDestinationButton = nullptr;
  TAdvGlowButton* SetCurrencyButton = nullptr;
  QTimer* tmLock = nullptr;

  // --- Form state ---
  QList<bool> ItemsSelected;
  bool HideBPanel = true;
  bool CDesc = true;
  bool gSaveOnShowTender = false;
  bool gForceClientSale = false;
  bool g_ButtonEdit = false;
  bool Edit_Cat_ButtonFlag = false;
  bool Edit_Prod_ButtonFlag = false;
  bool Flag_For_Drag = false;
  bool gSendOrderBusy = false;
  bool gIsWasteButton = false;
  bool gScanQtySticky = false;
  int SelectPage = 1;
  int Rec_Num = 0;
  int fSaleCount = 0;
  QDateTime lLastSentFlag;
  QString pClientInfo;
  QString TempCap;
  // Keys reach the form's key handler before the focused control.
  bool KeyPreview = true;
  QList<platform::Form*> SatelliteForms;  // tender options, loyalty tender, client link, customer loyalty
  // Sale completion: the last sale's change, T-number and invoice, for the screen after it.
  QString ChangeText;
  // While the sales screen lives (the main form's CashFormVis and Reg_isopen).
  static bool CashFormVis;
  static bool Reg_isopen;
  // Closing frees the form (its owner may keep it instead).
  bool FreeOnClose = true;
  // The main form's window state to return to.
  Qt::WindowStates Temp_wSate = Qt::WindowMaximized;

  // --- Life of the form ---
  void FormCreate();
  void FormDestroy();
  void Open_Tables();
  void logInToCashGuard();
  void AdvGlowButton1Click();
  // Text of the program's decimal separator (the locale's; tests set it).
  QChar DecimalSeparator;

  // --- The sale ---
  void StartTheCashReg();
  void New_T(bool skip_client, const QString& pTNumber);
  void ReopenT(bool show_Option);
  bool Check_InvNumbers();
  bool Set_InvNo(int pInvRef) { return Life.Set_InvNo(pInvRef); }
  bool Get_LAST_P_SoldID(int i2, int& newId) { return Life.Get_LAST_P_SoldID(i2, newId); }
  int Get_LAST_SoldID(bool pProHasCorrect, const QDateTime& pINVDate, int PSID, int OTID, int QTY, double pWeight,
                      double pTotal, double pTotalExcl, double pTotalCost, double pDisc, const QString& BatchNo,
                      const QDate& BatchExDate, int BatchID, int PSLinkID, const QString& pSpecial) {
    return Life.Get_LAST_SoldID(pProHasCorrect, pINVDate, PSID, OTID, QTY, pWeight, pTotal, pTotalExcl, pTotalCost,
                                pDisc, BatchNo, BatchExDate, BatchID, PSLinkID, pSpecial);
  }
  bool Get_LAST_PayMentID(int OTID, platform::Currency CurrAns, const QString& WOP, const QString& pReference,
                          const QString& pRef_TID, const QString& pRef_BankName, const QString& pRef_Section,
                          platform::Currency pTip) {
    return Life.Get_LAST_PayMentID(OTID, CurrAns, WOP, pReference, pRef_TID, pRef_BankName, pRef_Section, pTip);
  }
  void Set_POS_Location();
  QString Get_POSLocation() const { return Life.Get_POSLocation(); }
  bool UpateOpentableComment(int pInvRef, const QString& pComment) { return Life.UpateOpentableComment(pInvRef, pComment); }
  void SetTnumLabel(bool NewFlag);
  bool GetTnumState() const;
  void BitBtn604Click();  // "New (F2)"
  void BitBtn605Click();  // "Reopen (F4)"
  void btnFuelClick();    // "Fuel": the pump transactions (pos/entry/FulePumpsU.cpp)
  void tmLockTimer();

  // --- Closing the sale: PAY, the Done step, kitchen orders, client payment, pole total ---
  void PayTButtonClick();
  void DoneSale(QObject* Sender = nullptr);
  // The Done step leaving a credit note that was never paid removes its stored rows (CreditNote.h).
  void DropUnpaidCreditNote();
  void DoneButtonClick();
  void AdvGlowButton8Click();  // "Save"
  void AdvGlowButton3Click();   // "Print...": the print chooser of the open sale
  void AdvGlowButton41Click();  // "Reprint": a stored slip again, right 51
  void Save1Click();           // "Main menu"
  void OrdersSendAndUpdate();
  bool Check_SendOrder() const;
  bool UpdateOrderSent(const QString& pGUID);
  void Process_Client_Payment();
  void DisplayPoleTotal();
  void Set_Change_Amount(const QString& Amount, const QString& Tender, const QString& Total, const QColor& TheColor);

  // --- Storing and loading ---
  bool addProduct(bool Open_T, bool pUpdateProductDB);
  bool UpdateOpentableCounter() { return Store.UpdateOpentableCounter(); }
  bool Enter_Void(int PSOLDid, int i2) { return Store.Enter_Void(PSOLDid, i2); }
  double addArrayItemsToList(bool pUpdateProductDB);

  // Rebuilds the totals and shows the lines, totals and labels.
  void ShowSale();
  // The grid, list and totals from TOpenSale::Display.
  void ShowDisplay();
  // Fills Env from the main form (signed-in user, till, company). False when the store could not be
  // reached for the till's number (Env keeps the one read last): the caller tells the cashier with
  // StoreUnreachable and stops before any save.
  bool ReadEnvironment();
  // The one message of a piece of work for which the store could not be reached.
  static void StoreUnreachable();
  // Global hot keys Up and Down of the button pages (application shortcuts here).
  void RegisterHotKeys();
  void UnregisterHotKeys();

  // --- Product entry: button presses, price resolution, quantities, batches, price levels (pos/entry) ---
  // The page shown, the last pressed button (caption without its price) and the page trail of "<== back".
  int PageNum = 1;
  QString ButtonName;
  QString ButtonCaption;
  QList<int> fLastPageNum{1};
  bool gHasSubMenu = false;
  // The till takes miscellaneous amounts at the scan point only.
  bool MiscOnly = false;
  // Current-product fields the open sale does not keep.
  double P_Quantity = 0;
  bool P_HasLinkFlag = false;
  double AmountPerKg = 0;
  QLabel* ButtonNameLabel = nullptr;
  QLabel* ButtonPriceLabel = nullptr;
  TAdvGlowButton* AdvGlowButton27 = nullptr;  // "QTY" beside PAY, below the total
  TAdvGlowButton* AdvGlowButton37 = nullptr;  // "QTY" of the scan tab
  TAdvGlowButton* AdvGlowButton40 = nullptr;  // "QTY" of the product tab
  TAdvGlowButton* MiscButton = nullptr;       // "Misc" of the button panel
  // Makes the controls above and hands them their handlers.
  void BuildEntryControls();

  // A press on a touch button of the pages with quantity Qua; any other sender is ignored.
  void ButtonsClicked(QObject* Sender, int Qua);
  // Adds product PID as the button, scan, finder and voucher paths do: one line (new or merged), its
  // order-box rows, its listed links as lines of their own, and the sale shown again. Nothing happens
  // when the product is refused (the refusal has been shown).
  void AddNew(int PID, int Qua, platform::Currency pButtonLocationPrice, const QString& BCODES, const QString& BCap,
              const QString& pLocationQtyAdjust, const QString& pPrintLocation, int pButtonID, bool pExchange,
              const QString& pExcReason);
  // Resolves product ButtonsID into the current-product fields; false when it may not be sold (the
  // reason has been shown and the fields must not be used).
  bool GetButtonAmmount(int ButtonsID, int p_Qty, platform::Currency pButtonLocationPrice,
                        const QString& pLocationQtyAdjust, bool& pExchange);
  // True when the sale's volume plus pQty units of pVolume stays within the active limit; pLimit gets the
  // limit as text.
  bool Check_VolumeConstraint(double pVolume, double pQty, QString& pLimit);
  // The removal of sale lines in waste mode, after a waste button's product was added.
  void Remove_WasteItem();
  // The QTY buttons.
  void AdvGlowButton27Click();
  // The quantity (or batch and quantity) for the product finder; false when none was chosen.
  bool GetQTY_and_BatchDetails(const QString& pProductName, int ProductID, int& pQTY, RBatch& BatchDetails);
  // Re-prices the sale at a price level ("retailprice", "wholesale_1" .. "wholesale_3", "rrp_1", "rrp_2").
  void RecalcRetail(const QString& pResetPrice);
  // The product's three wholesale prices in the sale currency; all 0 without the product.
  void GetWholesalePrice(int pPID, double& pWholesale1, double& pWholesale2, double& pWholesale3);
  // The location's retail price of the product, -1.00 when there is none.
  platform::Currency Get_LocationPrice(const QString& pLocation, int pPID);
  // The stock location of a button, upper case; the till's own unless the button names a known one.
  QString Get_QtyLocation(int pBID);
  double Get_LocationQty(const QString& pLocation, int pPID);
  // "Misc (5)": a non-stock item.
  void MiscButtonClick();
  // A product button's caption with its price, remaining orders or discount.
  QString Get_ButtonPriceCaption(const QString& pCaption, int pPID, int pPage);
  // The unit text of sale line ans (from 0).
  QString getUnit(int ans) const;
  // The page trail.
  void Set_LastPageNum(int pPage);
  int Get_LastPageNum();
  // The caption without a trailing bracketed price: "Coke (R 12.50)" gives "Coke".
  static QString StripCaptionPrice(const QString& pCaption);
  // Ctrl+O or Ctrl with the numeric-pad divide key in the code edit: the cash drawer, for a user who holds
  // right 23 or is granted it.
  void OpenDrawerShortcut();

  // --- The scan tab: code entry, its keys, the scan grid and "Price Adjust" (pos/entry/CashRegisterUnitScan.cpp) ---
  QLabel* DescPanel = nullptr;            // the scanned product's description; hidden after a failed look-up
  QComboBox* cbPriceUpdate = nullptr;     // "Price Adjust": price level of the whole sale
  TAdvGlowButton* BitBtn604 = nullptr;    // "New (F2)" on the scan tab
  TAdvGlowButton* BitBtn605 = nullptr;    // "Reopen (F4)"
  TAdvGlowButton* Button4 = nullptr;      // "Reprint (F3)"
  int fLastTab = -1;                      // the page shown before the current one
  void BuildScanControls();
  // The code edit's key handler with Windows key codes (13 Enter, 27 Esc, 112 F1, ...); true when the key
  // was used and must not reach the edit.
  bool BarcodeEditKeyDown(int Key, Qt::KeyboardModifiers Shift);
  void BarcodeEditKeyUp(int Key);
  void BarcodeEditEnter();
  void BarcodeEditExit();
  void BarcodeEditClick();
  void FocusTheBarcodeEdit();
  void TabSheet14Enter();
  void TabSheet14Show();
  void TabSheet14Exit();
  void TabSheet14ContextPopup();
  void BCButtonClick();
  void BarcodeGridEnter();
  void BarcodeGridKeyDown(int Key);
  void BarcodeGridDblClick();
  void cbPriceUpdateChange();
  // Ctrl+Enter on a product button: the press with a typed quantity.
  void BitBtn1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
  // The product finder in add-to-sale mode, with the code edit's text searched first unless pNoPreSearch.
  void OpenProductFinder(bool pExchange, bool pNoPreSearch);
  // Esc and Enter in the code edit.
  void BarcodeEditEscape();
  void BarcodeEditReturn(bool pCtrl);
  // The look-up of a typed or scanned code: the number of products found (the first in pRow). Leaves an
  // embedded price or weight in the main form's Barcode_Type and Barcode_Price.
  int LocateBarcode(const QString& pText, entry::RScanRow& pRow);
  // Hands one found product to AddNew with the typed, pending or sticky quantity; false when the
  // Ctrl+Enter quantity prompt was cancelled or its answer refused.
  bool AddScannedProduct(const entry::RScanRow& pRow, const QString& pText, bool pCtrl);
  // Exactly "0", "4", "5", "8" or "9".
  static bool IsCommandDigit(const QString& pText);
  // --- Modifier questions and modifier buttons (pos/entry/CashRegisterUnitModifiers.cpp) ---
  // Asks product PID's modifier questions for Qua units; leaves the chosen modifiers in P_instruction (in
  // the sale currency) and their retail and cost sums in the till's own currency in pRetail and pCost (0
  // when none were chosen). pAnswered is false when the questions were left with Cancel. With
  // pModifierCost the item cost pItemCost may become the sum of the options' product costs.
  void Get_Modifiers(int Qua, int PID, const QString& pDesc, bool& pAnswered, double& pRetail, double& pCost,
                     double& pItemCost, double pPrice, bool pModifierCost, const QString& pVAT, const QString& pGroup);
  // The item cost from the chosen options' products, when pModifierCost and the price allows it.
  void Get_ModifierCost(bool pModifierCost, const QList<RModifier>& pOptions, double pPrice, double& pCost,
                        const QString& pVAT);
  // A modifier button: attaches product pProductID's option to the line of the product resolved last.
  void Add_ModifierButton(int Qua, int pProductID);
  // --- Button pages: category and product buttons from BUTTONS, the top-sellers page, assigning
  // products to buttons (pos/entry/CashRegisterUnitButtons*.cpp) ---
  QWidget* MainPanel = nullptr;              // the category buttons "Select1".."Select33"
  QWidget* T1Panel = nullptr;                // the product buttons "BitBtn1".."BitBtn65"
  QList<TAdvGlowButton*> SelectButtons;      // [n - 1] is "Select<n>"
  QList<TAdvGlowButton*> ProductButtons;     // [n - 1] is "BitBtn<n>"
  QObject* gSelectedButton = nullptr;        // the last pressed button, or the last one a build showed
  int ButtonTag = 0;
  int TabsheetNumber = 0;                    // 1 on the product tab, 13 on the scan tab
  QTimer* tmRefreshTop10 = nullptr;          // the hourly top-sellers fill
  bool TopSellersRunning = false;            // a fill is reading its list off the screen's thread
  // Remembered by "Add product to Button" between uses.
  int ProductFormRow = 0;
  QString ProductFormCategory;
  QString ProductFormSearchField;
  void BuildButtonPages();
  // Builds product page pPageNum (raised on category page 2); false when a navigation sender toggled
  // the category page instead.
  bool StartPage(int& pPageNum, QObject* Sender);
  // Builds category page SelectPage and the scan button's row.
  void AddsetupButtons();
  void EditButtonExecute(QObject* Sender);
  void CategoryButtonPress();
  void SubMenuClickExecute(QObject* Sender);
  void Get_Next_SelectPage();
  void Action4Execute(QObject* Sender);
  // "Main menu": the category tab with category page 1.
  void SelectButtonClick();
  void setTabPage1();
  void TabSheet2Show();
  // The Up (-1) and Down (1) hot keys.
  void HotKeyMove(int direction);
  void StepButtonFocus(QWidget* panel, int direction, int step);
  // Layout saves: only in edit mode with the matching flag set.
  void save_P_Button_positions();
  void save_CAT_Buttons_positions();
  // Names (and links) button ButtonName of page PageNum; false when the caption is taken on the page.
  bool SetButtonName(const QString& NewCaption, const QString& PID, bool ChFlag, bool pModifier);
  void HideAllPanelButtons(bool pAsk);
  void Set_Button_color(const QString& pName, qint64 pColor, bool pAsk);
  // The picture of the current button; a path outside the images folder is refused with a message.
  bool SetButtonImage(const QString& pPath, bool pProductPage);
  // The program's folder of button pictures.
  static QString ButtonImagesFolder();
  // The top-sellers fill: the list is read off the screen's thread, the buttons written when it is in.
  void tmRefreshTop10Timer();
  // Called on the screen's thread when a fill has ended, written or not (tests wait for it).
  std::function<void()> OnTopSellersDone;
  // "Add product to Button" for ButtonName on PageNum.
  void AddProductToButton();
  // --- Editing button pages in edit mode: page operations, move and resize, the button edit dialog, the
  // products-on-buttons list (pos/entry/CashRegisterUnitButtonEdit*.cpp) ---
  TStretchHandle* StretchHandle1 = nullptr;  // the move-and-resize frame; its selection is what sizes apply to
  bool inReposition = false;                 // a press on a touch button in move-and-resize mode
  QMenu* CategoryPopup = nullptr;            // the category panel's menu (edit mode only)
  QMenu* ProductPopup = nullptr;             // the product panel's menu (edit mode only)
  QAction* Moveandresize2 = nullptr;         // "Move and resize" of the category menu
  QAction* Moveandresize3 = nullptr;         // "Move and resize" of the product menu
  void BuildButtonEditControls();
  TfrmButtonEdit* ButtonEditForm();
  bool HasButtonEditForm() const;
  void DoButtonSaveAfterResize();
  void setButtonPosition(int pH, int pW, int pT, int pL);
  void Savebuttonpositions3Click();
  void Savebuttonpositions2Click();
  void ChangeSubButtonName(const QString& pCaption);
  void ClearSubButton();
  void SetSubbackbutton();
  void HideSubbButton();
  void Hideall1Click();
  void HideallSubb();
  void Addabutton1Click();
  bool SetButtonSubMenu(const QString& pCaption, int pPage, bool pIsSubMenu);
  bool ChangeSubPageButtonIndex(const QString& pCaption, int pPage);
  bool ChangeSubButtonIndex(const QString& pCaption, int pPage);
  void Createsubmenu();
  void SetSubNextbutton() { Createsubmenu(); }
  void Clearsubpage();
  void Clearsubmenu();
  void FontSizeSubb();
  void SetAllFontSizeSubb();
  void PanelButtonsFonts(QWidget* pPanel, int pSize);
  void ColorSubb();
  void Buttoncolor();
  void AllSubFontColor();
  void AllSubbbuttoncolor();
  // Writes whole-number `pValue` into column "color" or "Bcolor" of every product row of the page.
  void SetPageButtonsValue(const QString& pColumn, qint64 pValue);
  void AddSubbImage(bool pAdd);
  void ResetProductButtons(int pTop, int pLeft, int pWidth, int pHeight, int pVert, int pHor, int pCount);
  void Resetbuttons(int pTop, int pLeft, int pWidth, int pHeight, int pVert, int pHor, int pCount);
  void Addtobuttonwidth1Click();
  void Removefrombuttonwidth1Click();
  void LinkInventoryItemtoButton1Click();
  void ViewSubButtDetails();
  void SetCatButtonName(const QString& pName);
  void Select_SetName(const QString& pCaption);
  void RemoveCategory();
  void AddCategory();
  void AddPage2Click() { AddCategory(); }
  void Setasbackbutton();
  void FontSize();
  void FontColor();
  void ButtoncolorCat();
  void CategoryAddImage(bool pAdd);
  void Moveandresize();
  void ControlMouseDown(QObject* Sender);
  void ControlMouseMove(QObject* Sender);
  void ControlMouseUp(QObject* Sender);
  void MainPanelClick();
  void T1PanelClick();
  // A button's width never goes below this.
  static constexpr int kMinButtonWidth = 20;

  // --- Promotions and discounts at the till (pos/promotions) ---
  // The rules of one type (COM_TYPE) and the schedules that limit them, from one load to the next.
  promotions::TComboArray gCombosArray;
  promotions::TSchedules gPromoSchedules;
  // Empties pCombosArray and fills it with the rules of pComboType; the schedules are read with them. A
  // read failure is shown and leaves no rules.
  void CatOrProdTrigger(promotions::TComboArray& pCombosArray, const QString& pComboType);
  // A new or reopened sale: the "combo" rules, and the pass after every change of the sale's lines. False
  // when the store could not be reached: the rules of the last sale stay, and the caller tells the cashier.
  bool LoadSalePromotions();
  // The promotion pass over the open sale at the clock's time (ApplyPromotions runs it).
  void RunPromotionPass();
  void AddPromoDiscount(double pRetail, double pCost, const QString& pProductName, int pPromoID,
                        const QString& pPromoType, int pPromoWeight, bool pDoLoyaltyCard,
                        const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code);
  void Add_Loyalty_Discount(double pRetail, double pCost, const QString& pProductName, int pPromoID,
                            const QString& pPromoType, int pPromoWeight, bool pDoLoyaltyCard,
                            const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code);
  // The line discount (false) or cost-plus price (true) of the line selected in the scan grid.
  void GiveDiscount(bool Cost_flag);
  // A discount of one of the store's discount types off the whole sale.
  void DoCustomDiscount();
  // Adds a "CUSTOM DISCOUNT" line of minus pAmount named pType; false when the amount is not above 0.
  bool Add_Custom_Discount(const QString& pType, double pAmount);
  // The sale line shown in row `row` of the scan grid (row 0 is the header); -1 when none.
  int LineOfGridRow(int row) const;
  TAdvGlowButton* BitBtn66 = nullptr;             // "Disc (F11)"
  TAdvGlowButton* CustomDiscountButton = nullptr;  // "Custom Discount"
  // The discount buttons, the sale grid's popup entries and the keys F10 and F11.
  void BuildPromotionControls();

  // --- Sales screen commands: the keys, leaving the sale, removing lines, split and transfer, merge, the
  // sale's currency and export destination, clearing, return and find (CashRegisterUnitCommands.cpp) ---
  TAdvGlowButton* RemoveButton = nullptr;     // "Remove"
  TAdvGlowButton* MenuButton = nullptr;       // "Menu": the category page
  TAdvGlowButton* MergeButton = nullptr;      // "Merge"
  TAdvGlowButton* FindButton = nullptr;       // the product finder, no caption
  TAdvGlowButton* PayOutButton = nullptr;     // "PAY OUT"
  // The keyboard table with Windows key codes; Shift carries the numeric-pad flag.
  void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
  // Esc and "Return To POS Home Screen".
  void EscapeSale();
  // The removal form over the sale's lines; true when something was removed.
  bool RemoveSaleItem(bool pFromOrderBox, bool pCorrection, bool pWaste);
  void CorrectionButtonClick();
  void SplitOrTransfer(bool pTransfer, int pTransferOTID);
  void AdvGlowButton10Click();  // "Merge"
  void AdvGlowButton18Click();  // "Set Currency"
  void AdvGlowButton35Click();  // "Export Destination"
  void ClearItemsClick();
  void AdvGlowButton30Click();  // "Return"
  void AdvGlowButton32Click();  // the find button
  void BitBtnOld51Click();      // "Pay out (F5)"
  void ClientDetailsClick();    // menu "Client Details"
  void ProductList1Click();     // menu "Product list..."
  void SaveAndReload();
  void setCreditCaption();
  void Set_Grid_Focus();
  void BuildCommandControls();

  // --- Quotes, pro-forma invoices and lay-byes, the no-charge mode; reopening a kept document
  // (CashRegisterUnitDocuments.cpp) ---
  TAdvGlowButton* AdvGlowButton38 = nullptr;  // "Quote"
  TAdvGlowButton* AdvGlowButton39 = nullptr;  // "Laybuy"
  void BuildDocumentControls();
  void SaveasQuote1Click();
  void SaveasProforma1Click();
  void SaveasLaybuy1Click();
  void AdvGlowButton38Click();  // "Quote"
  void AdvGlowButton39Click();  // "Laybuy"
  void btnNoChargeClick();
  // Moves quote, pro-forma invoice or lay-by pIDToClone, with its lines and deposits, from the permanent
  // tables back into the current period under its own number; false (told) when it did not.
  bool Clone_OpenTable(int pIDToClone);

  // --- The kitchen order box: lines entering it, their print location, the tab's buttons and the
  // corrections (pos/orders/CashRegisterUnitOrders.cpp) ---
  TAdvGlowButton* AdvGlowButton21 = nullptr;  // up
  TAdvGlowButton* AdvGlowButton22 = nullptr;  // down
  TAdvGlowButton* AdvGlowButton23 = nullptr;  // "View Invoice"
  TAdvGlowButton* AdvGlowButton24 = nullptr;  // "View Order"
  TAdvGlowButton* AdvGlowButton25 = nullptr;  // "Keypad"
  TAdvGlowButton* AdvGlowButton17 = nullptr;  // "Modifier"
  TAdvGlowButton* AdvGlowButton26 = nullptr;  // "Note"
  TAdvGlowButton* AdvGlowButton19 = nullptr;  // remove the selected line
  QLabel* LocationLabel = nullptr;            // "Location": where the last pressed product is kept
  void BuildOrderControls();
  // Set by every change of the order box; the unsent lines are written to the store while it is set.
  bool SaveOrders() const;
  void SetSaveOrders(bool pSave);
  void Add_To_Order_Box(const ROrderBoxRow& pRow);
  QString GetButtonKitchenLocation(int pButtonID, const QString& pPID, const QString& pButtonCaption,
                                   QString& pLocationQtyAdjust);
  void Order_BoxClick();
  void SHLocation(int pPID);
  void AdvGlowButton21Click();
  void AdvGlowButton22Click();
  void AdvGlowButton23Click();
  void AdvGlowButton24Click();
  void AdvGlowButton25Click();
  void AdvGlowButton17Click();
  void AdvGlowButton26Click();
  void AdvGlowButton19Click();
  // Brings the order rows of group pGroup (or "remove all") in line with the sale; false when they were
  // left as they were (the reason has been shown).
  bool RemoveFromOrderBox(const QString& pGroup, bool pKeepLines);
  bool AskInstruction(const QString& pHeading, QString& pText);
  // Empties both order boxes (a new sale).
  void ClearOrderBoxes();

  // --- Sending and saving orders: the order lines stored with the sale, "Send Order" and "Do Not Send",
  // the sent lines' reprint marks, the bill's "Print", the tickets and display messages through the
  // kitchen outbox (pos/orders/CashRegisterUnitSend.cpp) ---
  TAdvGlowButton* btnSendOrder = nullptr;     // "Send Order"
  TAdvGlowButton* btnADVQty = nullptr;        // "Do Not Send"
  TAdvGlowButton* AdvGlowButton36 = nullptr;  // "Print": the bill of the open sale
  TAdvGlowButton* btnKitchenAgain = nullptr;  // "Print Again": orders whose arrival is not known
  QLabel* KitchenWaitingLabel = nullptr;      // which printer or display lacks an order
  QTimer* tmKitchenOutbox = nullptr;          // tries the waiting orders again
  orders::TKitchenOutbox* KitchenOutbox = nullptr;
  void BuildSendControls();
  // Writes the order box as the sale's unsent lines (sent when SendOr); false when nothing was written.
  bool SaveOrsendorder(bool SendOr);
  void Display_order();
  void ClearOrderGrids();
  void SendOrderLines(bool print);
  void btnSendOrderClick();
  void btnADVQtyClick();
  void Confirmed_BoxMouseUp();
  void Confirmed_BoxDrawCell(QPainter& canvas, const QRect& rect, int row, int col);
  void AdvGlowButton36Click();
  void Print_Order(bool PreviewFlag, bool ResendFlag, const QString& pPrinter);
  void PrintCancelOrder(const QString& pQty, const QString& pItemName, const QString& pReason,
                        const QString& pPrinter, bool pPreview);
  // Tells the cashier which printer or display lacks an order.
  void ShowKitchenWaiting();
  void btnKitchenAgainClick();
  // Set by a send that prints (the printer role) until its save has stored the tickets with the lines.
  QString fTicketsDue;
  bool fTicketsDueSet = false;
  // Jobs of a send whose tickets were asked for before its save; the save stores them with the lines.
  std::optional<QList<orders::RKitchenJob>> fStagedJobs;
  int fStagedCounts = 0;
  // The save of the last send stored its jobs (the print that follows delivers them), or failed.
  bool fSendStored = false;
  bool fLastSaveFailed = false;
  // The sale whose lines the order box holds (as loaded or saved last).
  int fOrderBoxOTID = -1;
  QString fOrderBoxTable;

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  // Keys reach FormKeyDown while KeyPreview is on.
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildControls();
  QShortcut* fUpHotkey = nullptr;
  QShortcut* fDownHotkey = nullptr;
  // The button edit dialog, made on the first press in edit mode and freed with the screen.
  QPointer<TfrmButtonEdit> fButtonEditForm;
};

// The one sales screen while it exists.
extern TCashForm* CashForm;

// The print chooser of the sales screen's documents ("Print..." with the print type "quote" or "laybuy"),
// modal; it keeps the sale under the document's word. Empty: the sale is kept without printing.
struct TDocumentHooks {
  static std::function<void(TCashForm&, const QString& printType)> OpenPrintForm;
};
// Makes the transactions list bring kept documents back through the sales screen.
void InstallSaleDocuments();
// Makes product entry, the void form and the commands reach the sales screen's kitchen order box, and a
// new sale ask for the take-away choice.
void InstallOrderBox();
// Makes the save points store the kitchen order lines and their sends reach the kitchen.
void InstallOrderSending();
