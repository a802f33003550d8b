#pragma once
// The tablet till's one open order: its header values, its line array, the product entry with prices,
// discounts and specials, the invoice list with its totals, and the save points that write it into the
// tablet database. Plain state and logic over TDM1; the sale screen (PosForm.h) shows it and fills in the
// hooks the kitchen panel and the modifiers dialog need.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlRecord>

#include "platform/Currency.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

struct RTabletOption;

// One order line of the tablet (not the till's record of the same name).
struct RProductDetails {
  int PID_Array = 0;
  QString U_Array;
  QString P_NameArray;
  int P_AirTimeArray = 0;
  QString P_DescArray;
  int P_SuppIDArray = -1;
  QString P_InstructArray;
  int Q_Array = 0;
  double P_CaseSize = 0;
  double P_Discount = 0;
  double P_RealRetail = 0;
  double P_CostArray = 0;
  QString P_SCode;
  QString P_CatArray;
  QString P_Special;
  QString P_DiscArray;
  QString P_SWVArray;
  QString P_SPKGArray;
  QString P_VoidString;
  int P_VoidQ_Array = 0;
  int P_WriteOff_Q_Array = 0;
  double P_WeightArray = 0;
  double P_WTotalArray = 0;
  double P_WTotalExclArray = 0;
  QString P_CrVoidString;
  QString P_CFromDraw;
  double P_Att_VolumeArray = 0;
  int PSLinkID = -1;
  double P_VoucherWeight = 0;
  QString P_Prod_GUID;
};
using TProductsSold = QList<RProductDetails>;

// Half away from zero to DesimalP decimals: 0.125 -> 0.13, -0.125 -> -0.13.
long double CeilRound_Up(long double num, int DesimalP);

// The text form the tablet database keeps its moments in.
QString TabletStamp(const QDateTime& pWhen);
// A moment, date or time of day as the tablet database or the store's package holds it; invalid when
// it does not read.
QDateTime ReadTabletStamp(const QVariant& pValue);
QTime ReadTabletTime(const QVariant& pValue);

class TTabletOrder {
public:
  explicit TTabletOrder(TDM1& pDM1);
  virtual ~TTabletOrder() = default;
  TTabletOrder(const TTabletOrder&) = delete;
  TTabletOrder& operator=(const TTabletOrder&) = delete;

  TDM1& DM1;

  // ---- Open-order state ----
  int opentable_ID_Var = 0;
  int previous_opentable_ID = 0;
  QString ServerTableNum;
  int TableNumber = 0;
  QString ServerName;
  int The_UserID = -1;
  int The_UserVoidID = -1;
  bool NewTableFlag = true;
  bool UpdateTableFlag = false;
  bool TranClosedForEditing = false;
  bool CreditFlag = false;
  bool SendOrder = false;
  bool SaveOrders = false;
  bool OInsertFlag = false;
  int gSelectedOrderGrid = 1;
  // Counts the orders the screen has held (NewT and ReopenT): what was begun for one order, such as an
  // open modifiers dialog, does not end in another.
  int OrderSerial = 0;
  QDate TableDate;
  QTime TableTime;
  QDateTime opentable_INVDate;
  platform::Currency DiscountTotal;
  platform::Currency TheTotalSales, Table_Vat, TableTax, TableSeviceCharge;
  double Vat = 0, Tax1 = 0, ServiceCharge = 0;
  double Per_Vat = 0, Per_Tax = 0, Per_ServiceCharge = 0;
  QString VATReg;
  int Read_CReg_ID = 1;
  QString Change, TenderAmount;
  QString fPOS_Location;
  // Mode fields the warehouse app sets before it shows the screen.
  bool AskUserRef = true, RealTimeSync = true, fSyncVosk_or_POS = true, Print_Active = false;
  QString PrintTarget;
  int SelectPage = 1;
  // Button-page state the entry reads: the item page shown, the pressed button's caption, editing on.
  int PageNum = 1;
  QString ButtonCaption;
  bool g_ButtonEdit = false;

  // ---- Entry fields of the product being entered ----
  QString P_Name, P_Prod_GUID, P_desc;
  int P_AirTime = 0;
  double P_Att_Volume = 0, P_CaseSize = 0;
  platform::Currency P_RealPrice, P_Cost;
  bool P_HasLinkFlag = false;
  QString P_Cat, P_soldPKG;
  double P_Quantity = 0, P_QLow = 0;
  QString P_QLowWarn, P_SWV, P_Unit;
  double P_Weight = 0, P_WTotal = 0;
  double P_PDiscount = 0;
  QString P_Disc, P_Special;
  bool P_Display = false;
  bool Sold_Per_Barcode = false;
  int Supp_ID = -1;
  QString P_instruction;

  // The line array.
  TProductsSold ProductsSold;

  // ---- What the screen shows of the order ----
  QStringList InvoiceList;  // the invoice tab's list, one text per entry
  QString TotalLabel = QStringLiteral("0");
  QString InfoLabel;
  QString ReferenceLabel = QStringLiteral("NEW");

  // ---- User, rights and rates ----
  void SetUserID(int pUserID) { The_UserID = pUserID; }
  int GetUserID() const { return The_UserID; }
  bool CloudMode() const { return fSyncVosk_or_POS; }
  void SetVatVars();
  bool CheckAccess(int ANum, int User, bool PromptF);

  // ---- The order's life ----
  void NewT(bool skip_client);
  void ReopenT(bool show_Option);
  // -1 empties the array (and the transaction discount and the invoice list); any other value appends an
  // empty line and gives the new number of lines.
  void setArrayLength(int& lArrayIndex);
  // Loads the stored order opentable_ID_Var.
  void addArrayItemsToList(bool pUpdateProductDB);
  bool Tran_Is_Closed(int pOTID, bool pPrompt);
  QString Get_Stock_Code(int PID);
  QString Get_POS_Location();
  void Show_Reference();
  // The reference dialog: its text becomes the order's reference; a cancel changes nothing.
  void TabelNumberCheck();

  // ---- Product entry, prices and totals ----
  platform::Currency Get_Location_Price(const QString& PriceLocation, int PID);
  void Add_Product_To_Sale(int PID, int Qty, platform::Currency Price, const QString& StockCode,
                           const QString& Caption, int ButtonID);
  bool Get_Product_Info(int PID, int Qty, platform::Currency Price);
  void Add_To_Array(int PID, int Qty, const QString& Name, const QString& Desc, platform::Currency Price,
                    const QString& StockCode);
  void Show_Modifiers(int PID, const QString& Caption);
  // The options chosen for product pOwnerPID entered by the button pCaption (TabletModifiers.cpp): one line
  // each, priced by its RETAIL, and one entry each in the pending kitchen order, printed where the dish is.
  void Add_Modifiers(int pOwnerPID, const QString& pCaption, const QList<RTabletOption>& pChosen);
  double PExclVAT(double SomePrice, int QTY) const;
  double PInclVAT(double SomePrice, int QTY) const;
  double GetDiscountP(double Retail, double Disc, int Qty) const;
  void AddAllToList(bool pCalcServiceCharge);
  int Get_Prod_Qty(int pRemoved, int pPID, int pBID, platform::Currency pWTotal) const;

  // ---- Save points ----
  // False when the order may not be changed or could not be stored; then nothing of it was written.
  bool SaveButton(bool pPrompt);
  // Writes the line array as one unit: every row or none. False (with the message shown) on failure; the
  // order in memory is then as it was before.
  bool addProduct(bool open_T, bool pUpdateProductDB);
  bool Create_OpenTable();
  int Insert_ProductsSold(const RProductDetails& pLine);
  int Save_SoldLink(int pProductsSoldID, RProductDetails& pLine);
  void Update_SoldLink(int pPSLinkID, const RProductDetails& pLine);
  void Save_Void(int pProductsSoldID, const RProductDetails& pLine);

  // ---- Hooks of the screen and the parts beside it ----
  // The invoice list, the labels or the order changed.
  virtual void OrderChanged() {}
  // Kitchen-order panel: a new entry, both grids emptied, the pending grid stored. Kept nowhere here.
  virtual void Add_To_Order_Box(bool pInsert, const QString& pDescription, const QString& pTime,
                                const QString& pPID, int pBID, int pQty);
  virtual void Clear_Order_Grids() {}
  virtual void Save_Order_Box(bool pSendOrder);
  // The modifiers dialog for a product with questions, entered by the button pCaption; the sale screen
  // shows it (an order without a screen asks nothing).
  virtual void ShowModifiersDialog(int, const QString&) {}

private:
  void EnterProduct(int PID, int Qty, platform::Currency Price, const QString& StockCode, const QString& Caption,
                    int ButtonID);
  bool ReadSpecial(const QSqlRecord& pProduct, bool& pRefused);
};

}  // namespace warehouse
