// Every named query of the data modules prepares against a new store database, with exactly its
// parameters, over the tables it reads, yielding the columns the screens use.
#include <ibase.h>

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtSql/QSqlResult>
#include <gtest/gtest.h>

#include "pos/core/DataModuleBase.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StatementPlan.h"
#include "testsupport/StoreDb.h"

namespace {

// One line of the expectation table. Module and Name together find the query in the catalogue;
// Params and Reads are then held against its statement. All four are plain text, so a change to a
// query's name, parameters or tables has to be repeated here.
struct RExpectedQuery {
  // Part of the key, because names recur between modules: WageQuery exists in TDataModule1 with
  // three parameters and in TDataModule2 with two, and DiscountQuery in both TDataModule2 and
  // TDMod4.
  const char* Module;
  // Compared with its letter case: PayMentQuery of TDataModule3 and PaymentQuery of TDMod4 are two
  // different queries.
  const char* Name;
  // Joined by commas without blanks, just as the test joins the parsed names, and empty for a
  // query without parameters. The order counts: qSpendandBal_Pre has CutOffDate,CID and
  // qSpendandBal_Post has CID,CutOffDate. A parameter used several times is listed once, in the
  // spelling of its first use.
  const char* Params;  // in order of first use
  // Joined by commas without blanks. The check goes one way: each table listed here must occur in
  // the statement, while a table the statement names and this list lacks is not reported. An empty
  // text also switches off the parameter check, as there is no statement to parse.
  const char* Reads;   // tables the statement names; empty for statements set at run time
};

// Shared by two tests that together keep this table and the catalogue equal. A query added to the
// catalogue needs a line here, or the count at the end of the preparing test is off; a query
// removed or renamed there leaves a line here that the completeness test reports by name. The
// order of the lines does not matter.
const RExpectedQuery kExpected[] = {
  {"TDataModule1", "ClockTimeQuery", "SDate,EDate", "USERS,CLOCKINTIME"},
  {"TDataModule1", "ClockQuery", "UID,SDate,EDate", "USERS,CLOCKIN"},
  {"TDataModule1", "OpenTableQuery", "StDate,EDate,Comment", "CLIENTDETAILS,CLIENTTRANS,USERS,OPENTABEL,OPENTABLETEMP"},
  {"TDataModule1", "ReopenTable_TempQ", "TheUserID,comment1,comment2,comment3,comment4", "CLIENTDETAILS,CLIENTTRANS,OPENTABLETEMP,USERS"},
  {"TDataModule1", "Temp_OpenQ", "", "CLIENTDETAILS,CLIENTTRANS,OPENTABLETEMP,USERS"},
  {"TDataModule1", "MiscQuery", "TableID", "MISALLANIOUS"},
  {"TDataModule1", "VoidQuery", "TableID", "VOIDTABLE,USERS"},
  {"TDataModule1", "VoidMiscQuery", "TableID", "VOIDMISC"},
  {"TDataModule1", "BeansQuery", "TableID", "BEANSSOLD"},
  {"TDataModule1", "AllTablesQuery", "StDate,EDate", "CLIENTDETAILS,CLIENTTRANS,OPENTABEL,USERS,OPENTABLETEMP"},
  {"TDataModule1", "WageQuery", "StartDate,EndDate,user", "PAYED"},
  {"TDataModule1", "ClockInUserQuery", "user,SDate,EDate", "CLOCKINTIME"},
  {"TDataModule1", "WaiterTableQuery", "user", "OPENTABEL"},
  {"TDataModule1", "WaiterDateTableQuery", "user,CalendarDate", "OPENTABEL"},
  {"TDataModule1", "CompFPQ", "planNumber", "RELATEDSUPPP,SUPPLIER,PRODUCT"},
  {"TDataModule1", "WageAllQ", "StartDate,EndDate", "PAYED,USERS"},
  {"TDataModule1", "All_UsersWorkTimes", "Sdate,Edate", "USERS,CLOCKINTIME"},
  {"TDataModule1", "Users_TotalHoursWork", "Sdate,Edate", "CLOCKINTIME,USERS"},
  {"TDataModule1", "Users_TotalHoursWork_Detail", "SDate,EDate", "USERS,CLOCKIN"},
  {"TDataModule1", "qOnlineOrders", "", "CLIENTDETAILS,CLIENTTRANS,OPENTABLETEMP,USERS"},
  {"TDataModule1", "qUpdateVoidPSID", "NewPID,OldPID", "VOIDTABLE"},
  {"TDataModule1", "qTempTable", "", "PRODUCT"},
  {"TDataModule1", "qTempTable_2", "", "PRODUCT"},
  {"TDataModule2", "WaiterVoidQuery", "StartDate,EndDate", "USERS,OPENTABLETEMP,VOIDTABLE,PRODUCTSSOLDTEMP,OPENTABEL,PRODUCTSSOLD"},
  {"TDataModule2", "BeansTotalQuery", "StartDate,EndDate", "BEANSSOLD"},
  {"TDataModule2", "MiscTotalQuery", "StartDate,EndDate", "MISALLANIOUS,OPENTABEL"},
  {"TDataModule2", "TotalWageQuery", "StartDate,EndDate,comment", "PAYED"},
  {"TDataModule2", "P_soldQ", "StartDate,EndDate,Pname,Com", "PRODUCTSSOLD,OPENTABEL,SOLDLINKS"},
  {"TDataModule2", "CatComBoQuery", "", "PRODUCTSSOLD,PRODUCTSSOLDTEMP,CATEGORY"},
  {"TDataModule2", "ProductComboQuery", "", "PRODUCT"},
  {"TDataModule2", "CatComBo_2Query", "", "CATEGORY,PRODUCT"},
  {"TDataModule2", "PerKg_Q", "StartDate,EndDate,Name,Com", "BEANSSOLD,OPENTABEL,PRODUCT"},
  {"TDataModule2", "PerKgNameQ", "", "BEANSSOLD"},
  {"TDataModule2", "PerKg2_Q", "StartDate,EndDate,Com", "BEANSSOLD,OPENTABEL"},
  {"TDataModule2", "DiscountQuery", "", "DISCOUNT,PRODUCT"},
  {"TDataModule2", "MiscQ", "StartDate,EndDate,Com", "MISALLANIOUS,OPENTABEL,USERS"},
  {"TDataModule2", "WageQuery", "StartDate,EndDate", "PAYED,USERS"},
  {"TDataModule2", "WageT2Query", "StartDate,EndDate", "PAYED"},
  {"TDataModule2", "WageT3Query", "StartDate,EndDate,user", "PAYED"},
  {"TDataModule2", "GiveDiscount_Query", "TheDate,EndDate", "OPENTABEL,OPENTABLETEMP"},
  {"TDataModule2", "GSuppQ", "SID,SDate,EDate", "GOODSRECIEVED,SUPPLIER,GOODSDEBIT,TRANSACT"},
  {"TDataModule2", "GoodsAllQuery", "SDate,EDate,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDataModule2", "Goods_ProductQuery", "StartDate,EndDate,Cnote,Product", "GOODSRECIEVED,SUPPLIER"},
  {"TDataModule2", "GoodsAllTotalQuery", "StartDate,EndDate", "GOODSRECIEVED"},
  {"TDataModule2", "TotalWage2Query", "StartDate,EndDate,comment", "PAYED"},
  {"TDataModule2", "TotalSales_Query", "StartDate,EndDate,comment", "OPENTABEL,OPENTABLETEMP"},
  {"TDataModule2", "GoodsTotalQuery", "StartDate,EndDate,CNote", "GOODSRECIEVED"},
  {"TDataModule2", "GoodsCatQuery", "", "GOODSRECIEVED"},
  {"TDataModule2", "GoodsCatTotalQuery", "StartDate,EndDate,CatSt", "GOODSRECIEVED"},
  {"TDataModule2", "WVInvQ", "OTID", "USERS,OPENTABEL,VOIDTABLE,PRODUCTSSOLD,OPENTABLETEMP,PRODUCTSSOLDTEMP"},
  {"TDataModule2", "WVBInvQ", "OTID", "VOIDBEANS,USERS,OPENTABEL"},
  {"TDataModule2", "WVMINVQ", "OTID", "OPENTABEL,VOIDMISC,USERS"},
  {"TDataModule2", "G_TotQ", "StartDate,EndDate", "GOODSRECIEVED"},
  {"TDataModule2", "InvPayedQ", "GDID", "GOODSRECIEVED,SUPPLIER,CREDITORDOWNPAY"},
  {"TDataModule2", "MiscTempQ", "StartDate,EndDate,Com", "MISALLANIOUS,OPENTABLETEMP,USERS"},
  {"TDataModule2", "PerKg2_TempQ", "StartDate,EndDate,Com", "BEANSSOLD,OPENTABLETEMP"},
  {"TDataModule2", "Categorie_Q_", "StartDate,EndDate,Com,cat", "PRODUCTSSOLD,OPENTABEL,SOLDLINKS,PRODUCTSSOLDTEMP,OPENTABLETEMP,SOLDLINKSTEMP"},
  {"TDataModule2", "WVBInvTempQ", "OTID", "VOIDBEANS,USERS,OPENTABLETEMP"},
  {"TDataModule2", "WVMINVTEMPQ", "OTID", "OPENTABLETEMP,VOIDMISC,USERS"},
  {"TDataModule2", "GoodsForDate", "SDate,EDate", "GOODSRECIEVED,SUPPLIER,GOODSDEBIT,TRANSACT"},
  {"TDataModule2", "TotalSales_BackOffice", "StartDate,EndDate,comment", "OPENTABEL,CLIENTTRANS,OPENTABLETEMP"},
  {"TDataModule2", "GoodsForDate_Rep", "SDate,EDate", "GOODSRECIEVED,SUPPLIER,GOODSDEBIT,TRANSACT"},
  {"TDataModule3", "LinkTotalQuery", "PID", "MAKE"},
  {"TDataModule3", "COTDQuery", "", "PRODUCT"},
  {"TDataModule3", "LinkPerKgQuery", "PID", "MAKE"},
  {"TDataModule3", "GProdSortQ", "", "GOODSRECIEVED"},
  {"TDataModule3", "Make_ProductQuery", "VATPer", "SUPPLIER,RELATEDSUPPP,PRODUCT,MAKE"},
  {"TDataModule3", "FindMakeQuery", "Link", "PRODUCT,MAKE,SUPPLIER,RELATEDSUPPP"},
  {"TDataModule3", "PMistakeTQuery", "StartDate,EndDate", "PRODUCTSSOLD,VOIDTABLE"},
  {"TDataModule3", "PVoidTQuery", "StartDate,EndDate", "PRODUCTSSOLD,VOIDTABLE"},
  {"TDataModule3", "MiscVTQuery", "StartDate,EndDate", "VOIDMISC"},
  {"TDataModule3", "MiscMTQuery", "StartDate,EndDate", "VOIDMISC"},
  {"TDataModule3", "BVTQuery", "StartDate,EndDate", "VOIDBEANS"},
  {"TDataModule3", "BMTQuery", "StartDate,EndDate", "VOIDBEANS"},
  {"TDataModule3", "TipQuery", "StartDate,EndDate", "TIP"},
  {"TDataModule3", "SortSupplierQuery", "", "SUPPLIER,CLIENTBANK"},
  {"TDataModule3", "Goods_Query", "StartDate,EndDate,MoneyF,CNote", "GOODSRECIEVED"},
  {"TDataModule3", "Goods_CatQuery", "StartDate,EndDate,Cat,CNote", "GOODSRECIEVED,CATEGORY,SUPPLIER"},
  {"TDataModule3", "MFT_Query", "StartDate,EndDate,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDataModule3", "LastWorkedQuery", "UID", "CLOCKINTIME"},
  {"TDataModule3", "PayedLastQuery", "UID", "PAYED"},
  {"TDataModule3", "PettyTFTQ", "TheDate,EndDate,Status", "PETICASH,TRANSACT"},
  {"TDataModule3", "FloatQuery", "StartDate,EndDate", "FLOATINTILL"},
  {"TDataModule3", "Float_SortQuery", "StartDate,EndDate,CName", "FLOATINTILL,USERS"},
  {"TDataModule3", "CatGoodsQ", "", "CATEGORY,GOODSRECIEVED"},
  {"TDataModule3", "PayMentQuery", "TableID", "PAYMENT,OPENTABEL,PAYMENTTEMP,OPENTABLETEMP"},
  {"TDataModule3", "ProductSortQuery", "", "PRODUCT"},
  {"TDataModule3", "Link2Q", "PID", "MAKE"},
  {"TDataModule3", "LinkQTopings", "PID", "MAKE,PRODUCT"},
  {"TDataModule3", "Last_COff_Query", "CD", "FLOATINTILL"},
  {"TDataModule3", "Linked_Prods1", "PID", "MAKE"},
  {"TDataModule3", "Linked_Prods2", "PID", "MAKE"},
  {"TDataModule3", "Linked_Prods3", "PID", "MAKE"},
  {"TDataModule3", "Linked_Prods4", "PID", "MAKE"},
  {"TDataModule3", "Link_Query", "PID", "MAKE,PRODUCT"},
  {"TDataModule3", "LinkedUnitCost", "PID", "MAKE"},
  {"TDataModule3", "qSupSort", "", "SUPPLIER,CLIENTBANK"},
  {"TDataModule3", "SortSupplierQuery_1", "", "SUPPLIER,CLIENTBANK"},
  {"TDataModule3", "qCurrentFloatID", "CREGNAMEID", "FLOATINTILL"},
  {"TDataModule3", "qDeleteCashupTotals", "StartDate,EndDate", "CASHUPTOTALS"},
  {"TDataModule3", "qHouseKeeping", "", ""},
  {"TDMod4", "PaymentQuery", "StartDate,EndDate,comment,Payment", "OPENTABEL,PAYMENT,OPENTABLETEMP,PAYMENTTEMP"},
  {"TDMod4", "PSoldCat_Query", "StartDate,EndDate", "PRODUCTSSOLD,SOLDLINKS,OPENTABEL,PRODUCTSSOLDTEMP,SOLDLINKSTEMP,OPENTABLETEMP"},
  {"TDMod4", "LocateBcodeQ", "BCode", "BARCODE,MAKE,PRODUCT"},
  {"TDMod4", "Button_PQuery", "PNumber", "BUTTONS,PRODUCT,DISCOUNT,LOCATION"},
  {"TDMod4", "AllBCodesQuery", "", "BARCODE,PRODUCT"},
  {"TDMod4", "ProductB_Query", "BPID", "BARCODE,PRODUCT,MAKER"},
  {"TDMod4", "StockTotal_Query", "", "LOCATION,PRODUCT"},
  {"TDMod4", "LocationSortQuery", "", "LOCATION,OPENTABEL,OPENTABLETEMP"},
  {"TDMod4", "LocationQuery", "TID", "PRODUCT,LOCATION"},
  {"TDMod4", "Location_All_Query", "", "PRODUCT,LOCATION"},
  {"TDMod4", "LocStrQuery", "LStr", "LOCATION,PRODUCT"},
  {"TDMod4", "CatSortQuery", "", "CATEGORY"},
  {"TDMod4", "BCodeAllQ", "BCode", "BARCODE,PRODUCT,MAKER"},
  {"TDMod4", "SLinkOTIDQ", "OTID", "PRODUCT,VOIDTABLE,SOLDLINKS,PRODUCTSSOLD,SOLDLINKSTEMP,PRODUCTSSOLDTEMP"},
  {"TDMod4", "DiscountQuery", "StartDate,EndDate", "USERS,OPENTABEL,GIVEDISCOUNT,OPENTABLETEMP"},
  {"TDMod4", "ProductB_Query2", "BPID", "BARCODE,PRODUCT"},
  {"TDMod4", "qryLinksOTID", "OTID", "SOLDLINKS,PRODUCTSSOLD"},
  {"TDMod4", "SLinkOTIDTempQ", "OTID", "VOIDTABLE,SOLDLINKSTEMP,PRODUCTSSOLDTEMP"},
  {"TDMod4", "ItemCodeMatch", "Bcode", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod4", "StockHoldingQ", "SDate,EDate", "STOCKHOLDING"},
  {"TDMod4", "SoldLinksQ", "OTID", "SOLDLINKS,PRODUCTSSOLD"},
  {"TDMod4", "Locate_Barcode_Search", "BCode", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod4", "Locate_BcodeQ_NotBin", "BCode", "BARCODE,MAKE,PRODUCT"},
  {"TDMod5", "SomeQuery", "", "SUPPLIER,SOLDLINKS,PRODUCTSSOLD,SOLDLINKSTEMP,PRODUCTSSOLDTEMP"},
  {"TDMod5", "User_SortQuery", "", "USERS"},
  {"TDMod5", "CostAvgQuery", "PID", "GOODSRECIEVED"},
  {"TDMod5", "GSCSearchQuery", "BCode,StartDate,EndDate", "GOODSRECIEVED,BARCODE,SUPPLIER"},
  {"TDMod5", "GUserSearchQuery", "UID,StartDate,EndDate", "GOODSRECIEVED,USERS,SUPPLIER"},
  {"TDMod5", "OpenTableTempQ", "comment1,comment2,comment3,comment4", "CLIENTDETAILS,CLIENTTRANS,OPENTABLETEMP,USERS"},
  {"TDMod5", "OTRefQuery", "OTID", "CLIENTDETAILS,CLIENTTRANS,OPENTABEL,USERS,OPENTABLETEMP"},
  {"TDMod5", "G_InvNoQ", "InvNo,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod5", "G_T_otalQ", "InvNo,SID,CNOTE", "GOODSRECIEVED"},
  {"TDMod5", "Credit_Q", "StartD,EndD", "OPENTABEL,PRODUCTCREDIT,OPENTABLETEMP"},
  {"TDMod5", "Credit_LinkQ", "INVNO", "CLIENTDETAILS,CLIENTTRANS,USERS,OPENTABEL,PRODUCTCREDIT,OPENTABLETEMP"},
  {"TDMod5", "Link_TotalQ", "INVNO", "USERS,OPENTABEL,PRODUCTCREDIT"},
  {"TDMod5", "MakerSortQ", "", "MAKER"},
  {"TDMod5", "G_PostDQ", "SDate,EDate,CNote", "GOODSRECIEVED"},
  {"TDMod5", "G_AllTotalQ", "InvNo", "GOODSRECIEVED"},
  {"TDMod5", "Inv_Q", "InvNo,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod5", "Inv2_Q", "InvNo,SID", "GOODSRECIEVED"},
  {"TDMod5", "SomeQuery2", "SID,Sdate,Edate", "SUPPLIER,SOLDLINKS,PRODUCTSSOLD,PRODUCT,SOLDLINKSTEMP,PRODUCTSSOLDTEMP"},
  {"TDMod5", "G_InvSID_NoQ", "InvNo", "SUPPLIER,GOODSRECIEVED,PRODUCT"},
  {"TDMod5", "Inv_SIDQ", "InvNo,CNote,SID", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod5", "Credit_TempQ", "StartD,EndD", "OPENTABLETEMP,PRODUCTCREDIT"},
  {"TDMod5", "InvRefQ", "OTID", "CLIENTDETAILS,CLIENTTRANS,OPENTABEL,USERS,OPENTABLETEMP"},
  {"TDMod5", "UsersArcvoskd", "", "USERS"},
  {"TDMod5", "G_InvNoQ_ID", "GID", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod5", "qGRV_GUID", "INVOICENO,SUPPLIERID", "GOODSRECIEVED"},
  {"TDMod5", "G_DetailPeriod", "SDate,EDate", "SUPPLIER,GOODSRECIEVED,PRODUCT"},
  {"TDMod6", "ClientPayMentQ", "StartD,EndD", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT,CLIENTDETAILS"},
  {"TDMod6", "ClientS_PaymentQ", "StartD,EndD,CID", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "OTProd_NQ", "SDate,EDate,PName", "CLIENTDETAILS,CLIENTTRANS,OPENTABEL,PRODUCTSSOLD,SOLDLINKS,USERS,OPENTABLETEMP,PRODUCTSSOLDTEMP,SOLDLINKSTEMP"},
  {"TDMod6", "OTStockQ", "SDate,EDate,SCode", "CLIENTDETAILS,CLIENTTRANS,OPENTABEL,PRODUCTSSOLD,SOLDLINKS,BARCODE,USERS,OPENTABLETEMP,PRODUCTSSOLDTEMP,SOLDLINKSTEMP"},
  {"TDMod6", "Client_Sales_Q", "StartDate,EndDate", "OPENTABEL,CLIENTTRANS,OPENTABLETEMP"},
  {"TDMod6", "ClientSalesIQ", "StartDate,EndDate,CID", "OPENTABEL,CLIENTTRANS"},
  {"TDMod6", "DayTotalQ", "StartDate,EndDate,Com,CID,State", "CLIENTTRANS,OPENTABEL,OPENTABLETEMP"},
  {"TDMod6", "GetInvQ", "CID,Com,InvID,State", "OPENTABEL,CLIENTTRANS"},
  {"TDMod6", "DayAccQ", "StartDate,EndDate,Com,CID,State", "CLIENTTRANS,OPENTABEL,OPENTABLETEMP"},
  {"TDMod6", "SNQ", "SN", "SNLINK,PRODUCT"},
  {"TDMod6", "SNInvQ", "InvNo", "SNLINK,PRODUCT"},
  {"TDMod6", "SNPIDQ", "PID", "SNLINK,PRODUCT"},
  {"TDMod6", "SNAllQ", "", "SNLINK,PRODUCT"},
  {"TDMod6", "SNOTIDQ", "OTID", "SNLINK,PRODUCT"},
  {"TDMod6", "TInvQ", "INV", "CLIENTTRANS,OPENTABEL"},
  {"TDMod6", "PRefQ", "REF", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "Stock_Low_Q", "", "PRODUCT"},
  {"TDMod6", "WFromTillQ", "StartDate,EndDate,comment", "PAYED"},
  {"TDMod6", "PriceList_Q", "PName", "LOCATION,BARCODE,MAKE,SUPPLIER,RELATEDSUPPP,PRODUCT,MAKER"},
  {"TDMod6", "DownP_Q", "StDate,EDate,AccCred,cid,State", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "DownSaleQ", "PID", "CLIENTDOWNPAYMENT,OPENTABEL,CLIENTTRANS"},
  {"TDMod6", "TDownSaleQ", "OTID", "CLIENTPAYMENT,CLIENTDOWNPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "C_CreditQ", "StartDate,EndDate,Com", "OPENTABEL,CLIENTTRANS"},
  {"TDMod6", "ClientDetailsQ", "", "CLIENTDETAILS,CLIENTACCOUNTS"},
  {"TDMod6", "Day_AllTotalQ", "StartDate,EndDate,Com,State", "CLIENTTRANS,OPENTABEL,OPENTABLETEMP"},
  {"TDMod6", "DownP_AllQ", "StDate,EDate,AccCred,State", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "CPayQ", "StDate,EDate,AccCred,cid,State", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "Stock_LowSuppQ", "SID", "PRODUCT,RELATEDSUPPP"},
  {"TDMod6", "ClientListQ", "", "CLIENTDETAILS"},
  {"TDMod6", "CPaymetDownQ", "StartD,EndD", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT,CLIENTDETAILS"},
  {"TDMod6", "CsPaymetDownQ", "StartD,EndD,CID", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "OTStockQTemp", "SDate,EDate,SCode", "OPENTABLETEMP,PRODUCTSSOLDTEMP,SOLDLINKSTEMP,BARCODE,USERS"},
  {"TDMod6", "OTStockBQTemp", "SDate,EDate,SCode", "OPENTABLETEMP,BEANSSOLD,BARCODE,USERS"},
  {"TDMod6", "PriceListQ2", "PName", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod6", "qryCashedOff", "", "FLOATINTILL"},
  {"TDMod6", "qrySetCashoff", "Fdate,FID", "FLOATINTILL"},
  {"TDMod6", "qryGetCashup", "StartDate,EndDate,DrawerID", "OPENTABLETEMP"},
  {"TDMod6", "DownP2_Q", "StDate,EDate,AccCred,cid,State", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "ClientPayMent_user_Q", "StartD,EndD,UID", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "CPayAllQ", "StDate,EDate,AccCred,State", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "qBank_AndPettyBalance", "BYear,BMonth,BType", "BANKRECON"},
  {"TDMod6", "qBank_AndPettyFinTotals", "BYear,BMonth,BType,EYear,EMonth", "BANKACC,BANKRECON"},
  {"TDMod6", "qClientOutstanding", "CID", "CLIENTTRANS,OPENTABLETEMP,OPENTABEL,CLIENTPAYMENT,TRANSACT"},
  {"TDMod6", "Statement_PaymentQ", "StartD,EndD,CID", "CLIENTPAYMENT,USERS,TRANSACT,PAYMETHOD,EXPENSECAT"},
  {"TDMod6", "qBank_TotalsAll", "BYear,BMonth,BType,EYear,EMonth", "BANKACC,BANKRECON"},
  {"TDMod6", "CascadePriceListQ", "PName", "MAKE,LOCATION,BARCODE,PRODUCT"},
  {"TDMod6", "qCashupRunning", "", "YTERMINALS"},
  {"TDMod6", "qUpdateCashupRun", "PName", "LOCATION,BARCODE,SUPPLIER,RELATEDSUPPP,PRODUCT,MAKER"},
  {"TDMod6", "PriceListQ2_Count", "PName", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod7", "ClientTotalQ", "Com,CID,State", "CLIENTTRANS,OPENTABEL,OPENTABLETEMP"},
  {"TDMod7", "ClientDownP_Q", "CID", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod7", "ClientDiscP_Q", "CID", "CLIENTPAYMENT,TRANSACT"},
  {"TDMod7", "GPFlagQ", "CFlag", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod7", "GoodsTotQ", "SDate,EDate,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod7", "Client_SQAll", "StartDate,EndDate,CID", "OPENTABEL,CLIENTTRANS,OPENTABLETEMP"},
  {"TDMod7", "ClientComp", "", "CLIENTDETAILS"},
  {"TDMod7", "ClientContact", "", "CLIENTDETAILS"},
  {"TDMod7", "OTIDPayQ", "OTID", "CLIENTDOWNPAYMENT"},
  {"TDMod7", "Exp_CatSortQ", "", "EXPENSECAT"},
  {"TDMod7", "Ex_SuppQ", "", "SUPPLIER"},
  {"TDMod7", "Exp_P_DetailQ", "SDate,EDate,Acc,CType", "EXPENSECAT,PAYMETHOD,TRANSACT"},
  {"TDMod7", "ExpAllPLCatQ", "", ""},
  {"TDMod7", "ExpCat_Q", "SDate,EDate,CATID", "TRANSACT,EXPENSECAT,GOODSRECIEVED"},
  {"TDMod7", "PettyInvQ", "PInv", "PETICASH,USERS,EXPENSECAT,EXPENSESUPP,TRANSACT,PAYMETHOD"},
  {"TDMod7", "PettyDescQ", "Desc", "PETICASH,USERS,EXPENSECAT,EXPENSESUPP,TRANSACT,PAYMETHOD"},
  {"TDMod7", "ExpSuppQ", "SDate,EDate,SuppID", "PETICASH,USERS,EXPENSESUPP,EXPENSECAT,PAYMETHOD,TRANSACT"},
  {"TDMod7", "AllGoodsDQ", "SDate,EDate,CATID", "GOODSDEBIT,TRANSACT,EXPENSECAT,PAYMETHOD,SUPPLIER"},
  {"TDMod7", "AllSalaryDQ", "SDate,EDate,CATID", "TRANSACT,EXPENSECAT,PAYMETHOD,PAYED,USERS"},
  {"TDMod7", "AllCreditorsDQ", "SDate,EDate,CATID", "GOODSRECIEVED,EXPENSECAT,SUPPLIER"},
  {"TDMod7", "Acc_AllQ", "SDate,EDate,CType", "TRANSACT,EXPENSECAT"},
  {"TDMod7", "AllClientsDQ", "SDate,EDate,CATID", "CLIENTPAYMENT,TRANSACT,EXPENSECAT,PAYMETHOD"},
  {"TDMod7", "AllCreditorsQ", "SDate,EDate", "GOODSRECIEVED,EXPENSECAT"},
  {"TDMod7", "EXPFixedPLQ", "SDate,EDate,Fixed", "PETICASH,TRANSACT,EXPENSECAT"},
  {"TDMod7", "CashFlowDetailQ", "SDate,EDate", "EXPENSECAT,PAYMETHOD,TRANSACT"},
  {"TDMod7", "ProductSearchQry", "Pname", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod7", "Acc_GroupedQ", "SDate,EDate,CType", "TRANSACT,EXPENSECAT"},
  {"TDMod7", "Exp_All_DetailQ", "SDate,EDate,CType", "EXPENSECAT,PAYMETHOD,TRANSACT"},
  {"TDMod7", "Exp_Cat_CashFlowQ", "", "EXPENSECAT"},
  {"TDMod7", "Exp_Cat_All", "", "EXPENSECAT"},
  {"TDMod7", "Client_SQ_Statement", "StartDate,EndDate,CID", "OPENTABEL,CLIENTTRANS,OPENTABLETEMP"},
  {"TDMod7", "BatchSupplierList", "", "CLIENTDETAILS,SUPPLIER"},
  {"TDMod7", "BankAccNames", "", "BANKACC"},
  {"TDMod7", "ImportDataList", "IMPName", "IMPORTDATA"},
  {"TDMod7", "ImportDataName", "", "IMPORTDATA"},
  {"TDMod7", "Exp_Cat2_All", "", "EXPENSECAT"},
  {"TDMod7", "Exp_CatSortQ2", "", "EXPENSECAT"},
  {"TDMod7", "ClientBranchLink", "", "CLIENTDETAILS,BOOKOUT"},
  {"TDMod7", "ProductSearchQry_Count", "Pname", "LOCATION,BARCODE,MAKE,PRODUCT"},
  {"TDMod8", "TraAcc_AllQ", "SDate,EDate", "PAYMETHOD,EXPENSECAT,EXPENSESUPP,TRANSACT,PETICASH"},
  {"TDMod8", "TraAccQ", "SDate,EDate,TACCID", "PAYMETHOD,EXPENSECAT,EXPENSESUPP,TRANSACT,PETICASH"},
  {"TDMod8", "TAccMethodQ", "SDate,EDate,MID", "TRANSACT,PAYMETHOD"},
  {"TDMod8", "Petty_TQ", "TheDate,EndDate,EType,CNote,Status", "GOODSRECIEVED,EXPENSECAT,TRANSACT"},
  {"TDMod8", "GPayTotalQ", "SDate,EDate,SID,Pay", "GOODSDEBIT,TRANSACT"},
  {"TDMod8", "GGoodsTQ", "SDate,EDate,SID,CNote", "GOODSRECIEVED"},
  {"TDMod8", "GInvQ", "SDate,EDate,SID,CNote", "GOODSRECIEVED"},
  {"TDMod8", "GetPayQ", "SDate,EDate,SID", "GOODSDEBIT,SUPPLIER,PAYMETHOD,TRANSACT,EXPENSECAT"},
  {"TDMod8", "GetAllPayQ", "SDate,EDate", "GOODSDEBIT,SUPPLIER,PAYMETHOD,TRANSACT,EXPENSECAT"},
  {"TDMod8", "G_Inv_Q", "InvNo,SID", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod8", "GoodsPostQ", "SDate,EDate,CNote", "GOODSRECIEVED,SUPPLIER"},
  {"TDMod8", "Prod_soldQ", "StartDate,EndDate,Com", "OPENTABEL,SOLDLINKS,PRODUCTSSOLD,PRODUCT"},
  {"TDMod8", "Misc_Q", "StartDate,EndDate,Com", "MISALLANIOUS,OPENTABEL"},
  {"TDMod8", "CashFlowQ", "SDate,EDate", "TRANSACT,EXPENSECAT,GOODSRECIEVED,PETICASH,GOODSDEBIT"},
  {"TDMod8", "TraGroupQAll", "SDate,EDate", "TRANSACT,PAYMETHOD"},
  {"TDMod8", "TraGroupQ", "SDate,EDate,TACCID", "TRANSACT,PAYMETHOD"},
  {"TDMod8", "PayMadeQ", "SName,INV", "CREDITORDOWNPAY,GOODSDEBIT,SUPPLIER,PAYMETHOD,TRANSACT,EXPENSECAT"},
  {"TDMod8", "GPayDateTQ", "SDate,EDate,SID,Pay", "GOODSDEBIT,TRANSACT"},
  {"TDMod8", "SoldNameQ", "PID,Name", "PRODUCTSSOLD"},
  {"TDMod8", "SortFExtra", "", "FEXTRAC"},
  {"TDMod8", "QuickFQ", "SDate,Edate", "FTYPE,FDETAIL,CLIENTDETAILS"},
  {"TDMod8", "ReadM", "ONID", "FMOUNT"},
  {"TDMod8", "ReadPL", "ONID", "FPRICELIST"},
  {"TDMod8", "ClientAllName", "", "CLIENTDETAILS"},
  {"TDMod8", "ReadGRND", "GRNID", "FGRNDESC"},
  {"TDMod8", "QuickFGRNQ", "SDate,Edate", "FGRNOTE,CLIENTDETAILS"},
  {"TDMod8", "ProdLinkQ", "ONID", "FPRODLINK,SUPPLIER,RELATEDSUPPP,PRODUCT,MAKER"},
  {"TDMod8", "SoldQ", "S_Date,E_Date,Com,PID", "OPENTABEL,SOLDLINKS,PRODUCTSSOLD"},
  {"TDMod8", "G_BoughtQ", "StartDate,EndDate,Cnote,PTime,PSTime,PID", "GOODSRECIEVED"},
  {"TDMod8", "QuickF_Phrase", "SDate,Edate,Desc", "FTYPE,FDETAIL,CLIENTDETAILS"},
  {"TDMod8", "FixedExpPLQ", "SDate,EDate,Fixed", "PAYMETHOD,EXPENSECAT,EXPENSESUPP,TRANSACT,PETICASH"},
  {"TDMod8", "TrackQTYQ", "PID", "TRACKQTYUPDATE,USERS"},
  {"TDMod8", "TrackInvDelQ", "StartDate,EndDate,Cnote,PTime,PSTime,PID", "TRACKINVOICE"},
  {"TDMod8", "DelInvQ", "PID", "TRACKINVOICE,USERS"},
  {"TDMod8", "DelProductQ", "", "TRACKPRODUCT,USERS"},
  {"TDMod8", "RemovedQ", "S_Date,E_Date,STime,PSTime,Com,PID", "OPENTABEL,PRODUCTSSOLD,VOIDTABLE"},
  {"TDMod8", "ProductSoldQ", "", "PRODUCTSSOLD"},
  {"TDMod8", "QCoFramingTotals", "", "FDETAIL,CLIENTDETAILS"},
  {"TDMod8", "QClFramingTotals", "", "FDETAIL,CLIENTDETAILS"},
  {"TDMod8", "PettyGroupedQ", "TheDate,EndDate,Status,EType,CNote", "TRANSACT,EXPENSECAT,GOODSDEBIT,GOODSRECIEVED"},
  {"TDMod8", "TraAccGroupedQ", "SDate,EDate,TACCID", "PAYMETHOD,EXPENSECAT,EXPENSESUPP,TRANSACT,PETICASH"},
  {"TDMod8", "G_GoodsT_AllQ", "SDate,EDate,CNote", "GOODSRECIEVED"},
  {"TDMod8", "GPayDateAllTQ", "SDate,EDate,Pay", "GOODSDEBIT,TRANSACT"},
  {"TDMod8", "qStock_Cost_OfSale", "sOpenDate,Edate,sdate", "STOCKHOLDING,GOODSRECIEVED"},  // "Edate" and "edate" are one parameter
  {"TDMod9", "SuppProdQ", "PID", "SUPPLIER,RELATEDSUPPP"},
  {"TDMod9", "FirstCashOffQ", "CName", "OPENTABEL,OPENTABLETEMP"},
  {"TDMod9", "CreditTimeQ", "StartD,EndD,CName", "OPENTABEL,PRODUCTCREDIT,OPENTABLETEMP"},
  {"TDMod9", "GiveDiscountTimeQ", "TheDate,EndDate,CName", "OPENTABEL,OPENTABLETEMP"},
  {"TDMod9", "PaymentTimeQ", "StartDate,EndDate,CName,comment,Payment", "OPENTABEL,PAYMENT,OPENTABLETEMP,PAYMENTTEMP"},
  {"TDMod9", "PettyTFTTimeQ", "TheDate,EndDate,STime,ETime,Status", "PETICASH,TRANSACT"},
  {"TDMod9", "WFromTillTimeQ", "StartDate,EndDate,STime,ETime,comment", "PAYED"},
  {"TDMod9", "Goods_TimeQ", "StartDate,EndDate,STime,ETime,MoneyF,CNote", "GOODSRECIEVED"},
  {"TDMod9", "PSoldCatTimeQ", "StartDate,EndDate,CName", "PRODUCTSSOLD,SOLDLINKS,OPENTABEL,PRODUCTSSOLDTEMP,SOLDLINKSTEMP,OPENTABLETEMP"},
  {"TDMod9", "CategorieTimeQ_", "StartDate,EndDate,CName,Com,cat", "PRODUCTSSOLD,OPENTABEL,SOLDLINKS,PRODUCTSSOLDTEMP,OPENTABLETEMP,SOLDLINKSTEMP"},
  {"TDMod9", "TillFloatTimeQ", "SDate,EDate,CName", "FLOATINTILL"},
  {"TDMod9", "TotalSalesTimeQ", "StartDate,EndDate,CName,comment", "OPENTABEL,OPENTABLETEMP"},
  {"TDMod9", "OpenTDrawerQ", "CName", "USERS,OPENTABEL"},
  {"TDMod9", "RentQ", "OutFlag", "BRRENT,CLIENTDETAILS,PRODUCT"},
  {"TDMod9", "ProductDateQ", "SDate,Edate", "PRODUCT"},
  {"TDMod9", "Num_OfInvQ", "StartDate,EndDate,CName,comment", "OPENTABEL,OPENTABLETEMP"},
  {"TDMod9", "Num_OfInvQ2", "StartDate,EndDate,comment", "OPENTABEL,OPENTABLETEMP"},
  {"TDMod9", "OpenTDrawerTempQ", "CName", "USERS,OPENTABLETEMP"},
  {"TDMod9", "Batch_Query", "PID,Active", "PRODUCTBATCH"},
  {"TDMod9", "qrySetBatchQTY", "UpdateQTY,BID", "PRODUCTBATCH"},
  {"TDMod9", "BatchStockTake", "UpdateQTY,BID", "PRODUCTBATCH"},
  {"TDMod9", "BatchQTYUpdate", "PID", "PRODUCTBATCH"},
  {"TDMod9", "BranchQ", "CID", "BRANCH,BRANCHCLIENTS"},
  {"TDMod9", "ClientQ", "", "CLIENTDETAILS"},
  {"TDMod9", "qryStrockTakes", "", "STOCKTAKES"},
  {"TDMod9", "Vosk_Sync_Log_Query", "", "VOSK_SYNC_LOG"},
  {"TDMod9", "VoskSyncDateCheck", "", "VOSK_SYNC_LOG"},
  {"TDMod9", "VoskSync_Temp", "", ""},
  {"TDMod9", "qryCompleteStockTakes", "status", "STOCKTAKES"},
  {"TDMod9", "qSpendandBal", "CID", "CLIENTTRANS,OPENTABLETEMP,OPENTABEL,CLIENTPAYMENT,TRANSACT"},
  {"TDMod9", "qUpdateSyncLog", "VSL_STATUS,VSL_SERVER_RESPONSE,VSL_LASTUPDATED,VSL_GUID", "VOSK_SYNC_LOG"},
  {"TDMod9", "qInsertSyncLog", "VSL_ID,VSL_JOB_NAME,VSL_GUID,VSL_TRANSACTION_DATE,VSL_STATUS,VSL_SERVER_RESPONSE,VSL_USER,VSL_LASTUPDATED", "VOSK_SYNC_LOG"},
  {"TDMod9", "qSpendandBal_Pre", "CutOffDate,CID", "CLIENTTRANS,OPENTABLETEMP,OPENTABEL,CLIENTPAYMENT,TRANSACT"},
  {"TDMod9", "qSpendandBal_Post", "CID,CutOffDate", "CLIENTTRANS,OPENTABLETEMP,OPENTABEL,CLIENTPAYMENT,TRANSACT"},
  {"TDMod9", "qUpdateSyncLog_Success", "VSL_STATUS,VSL_SERVER_RESPONSE,VSL_LASTUPDATED,VSL_GUID", "VOSK_SYNC_LOG"},
};

// Result columns screens read by name.
const std::vector<std::pair<const char*, QStringList>> kColumns = {
    {"OpenTableQuery", {"OPENTABLEID", "FIRSTNAME", "LASTNAME", "CLIENTNAME", "COMMENT", "TOTAL"}},
    {"AllTablesQuery", {"OPENTABLEID", "CLIENTNAME"}},
    {"ReopenTable_TempQ", {"OPENTABLEID", "CLIENT"}},
    {"Temp_OpenQ", {"OPENTABLEID", "CLIENT"}},
    {"qOnlineOrders", {"OPENTABLEID", "TABLENUMBER"}},
    {"All_UsersWorkTimes", {"STAFFREF", "OCCUPATION", "PERSON", "TOTALTIME", "TOTALTIME_OLD", "TOTALTIME_ADJ",
                            "TIMEADJUSTED", "LASTUPDATED", "UPDATEDBY", "CLOCKINDATE", "USERID", "MINUTES",
                            "MINUTES_OLD"}},
    {"Users_TotalHoursWork", {"PERSON", "STAFFREF", "OCCUPATION", "TOTALTIME", "TOTALTIME_ADJ"}},
    {"WageAllQ", {"LASTNAME", "FIRSTNAME", "MONTHLYWAGE", "HOURLYWAGE", "AMOUNT"}},
    {"PayMentQuery", {"WAYOFPAYMENT", "TOTAL", "CURRENCY", "TID", "BANK", "SECTION", "FIELD_1", "FIELD1_2", "TIP"}},
    {"Link_Query", {"PRODUCTLINK", "QUANTITY", "MAKETYPE", "CASESIZE", "PRODUCTNAME", "UCOSTQTY", "PERKG", "COSTPRICE",
                    "USEPRODUCTOTD", "RETAILPRICE", "LISTONINV", "LINKID", "CATEGORIE", "RQTY", "BOM", "PLINKEDFLAG",
                    "ONHOLD", "CONSIGNMENT", "UNIT", "USER_NOTE", "PACK", "PACKQTY"}},
    {"LinkQTopings", {"PRODUCTNAME", "RETAILPRICE"}},
    {"LocateBcodeQ", {"PRODUCTID", "PRODUCTNAME", "RETAILPRICE", "QUANTITY", "UNIT", "ORDERQTY", "BAR_CODE",
                      "STOCK_CODE", "PART_NUMBER", "COST_CODE", "MAKETYPE", "THECASE", "THEPACK", "ATT_4"}},
    {"Button_PQuery", {"NAME", "PRODUCTNAME", "CAPTION", "PAGE", "SUBMENU", "SUBPAGENUM", "HINT", "LISTPRICE",
                       "IMAGEPATH", "PRINTLOCATION", "BID", "PRODUCTID", "PRICEONBUTTON", "USERACCESS", "RETAILPRICE",
                       "CATEGORIE", "UNIT", "DISC", "PRICELOCATION", "QTYLOCATION"}},
    {"SLinkOTIDQ", {"PSLINKID", "PRODUCTID", "PRODUCTNAME", "QUANTITY", "RETAILPRICE", "REMOVESTR", "REMOVEQTY",
                    "WRITEOFFQTY", "INSTOCK", "PRODUCTSSOLDID"}},
    {"OTRefQuery", {"OPENTABLEID", "CLIENTNAME"}},
    {"OpenTableTempQ", {"OPENTABLEID", "CLIENT"}},
    {"G_InvSID_NoQ", {"TOTAL", "VAT"}},
};

// Adds nothing to the store fixture; it gives the tests that need a database a suite name of their
// own. The completeness test at the end compares two lists only and therefore runs without this
// fixture.
class NamedQueriesTest : public testsupport::StoreDbTest {};

// For each expected query the test finds the catalogue entry, compares the parsed parameters,
// looks for the table names in the text, then has the server prepare and run the statement and
// checks the result's columns. The text checks come first, so their findings are already reported
// when a statement fails to prepare and ends the test.
TEST_F(NamedQueriesTest, EveryQueryPreparesWithItsParametersTablesAndColumns) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // Started before the first statement runs, so that all of them fall into this one transaction; a
  // statement of the catalogue that changes rows thus leaves nothing behind in the store.
  Db->MainTransaction.StartTransaction();
  // Bound once for the whole test, because q below points at an element of this container and is
  // used long after the search loop has ended.
  const auto& catalogue = NamedQueryCatalogue();
  // Holds Module.Name of the queries found in both lists. Being a set, it counts a line repeated
  // in the expectation table once, so a repeated line cannot make up for a query that nobody
  // expects.
  QSet<QString> seen;
  // Runs over the expectations and not over the catalogue, so a catalogue query without a line in
  // the table is not examined here; it shows up only in the count after the loop.
  for (const RExpectedQuery& e : kExpected) {
    // Puts the query's full name into each failure message of this round, which would otherwise
    // show the same source line for hundreds of queries.
    SCOPED_TRACE(QString("%1.%2").arg(e.Module, e.Name).toStdString());
    // Set back to null for each expectation; otherwise a query absent from the catalogue would be
    // checked against the entry found in the round before.
    const RNamedQuery* q = nullptr;
    // Module and name must both match. The expectation's fields are character pointers, so one
    // side is made a QString to compare the texts and not the addresses. If the catalogue held the
    // same pair twice, the later one would be tested, and the final count would fail because the
    // set holds the pair once.
    for (const RNamedQuery& c : catalogue)
      if (QString(c.Module) == e.Module && QString(c.Name) == e.Name) q = &c;
    // Skipping keeps one absent query from ending the test for all those after it. The
    // completeness test names the absent ones.
    if (!q) continue;  // completeness is checked below
    // Noted before any check, so that queries whose statement is set at run time, which leave the
    // round early, are counted too.
    seen << QString("%1.%2").arg(e.Module, e.Name);
    const QString sql = QString::fromUtf8(q->SQL);
    // Queries such as qHouseKeeping and VoskSync_Temp get their text from the code that uses them.
    // For these the catalogue must hold an empty statement, and there is nothing to parse, prepare
    // or run. A statement given to one of them in the catalogue fails here until its tables are
    // listed.
    if (QString(e.Reads).isEmpty()) {
      EXPECT_TRUE(sql.isEmpty()) << "its statement is set at run time";
      continue;
    }
    // Serves only to parse the statement: the test sets the text and reads back the parameter
    // names, and does not open this query. A new one per round keeps the names of the previous
    // statement out.
    TFDQuery query;
    query.SQL = sql;
    // One comparison of the joined names covers their number, spelling, letter case and order.
    // ClockQuery must yield UID,SDate,EDate; the same three names in another order, or a fourth
    // one, would fail. An EXPECT, so the remaining checks of the query still run.
    EXPECT_EQ(query.ParamNames().join(','), QString(e.Params));
    // The parts are not trimmed, so a blank after a comma in the table would become part of the
    // word searched for.
    for (const QString& table : QString(e.Reads).split(',')) {
      // The word boundaries keep a longer name from standing in for a shorter one: CLOCKIN is not
      // found inside CLOCKINTIME, nor PRODUCT inside PRODUCTSSOLD. The underscore counts as a
      // letter here. Case is ignored because statements may write table names in any case, and the
      // names contain no characters that would need escaping.
      const QRegularExpression word("\\b" + table + "\\b", QRegularExpression::CaseInsensitiveOption);
      EXPECT_TRUE(word.match(sql).hasMatch()) << "does not read " << table.toStdString();
    }
    // The statement goes to the store's own connection and not through the parsing query above, so
    // it is the database server that judges whether the tables and columns exist.
    QSqlQuery prepared(db);
    // Preparing makes the server resolve each table and column name, so an error in the text shows
    // up here without any data in the store. The ASSERT ends the whole test at the first such
    // statement: later queries are not looked at and the count is not reached.
    ASSERT_TRUE(prepared.prepare(sql)) << prepared.lastError().text().toStdString();
    // Run with every parameter null (no row qualifies), to read the result's shape; all in one transaction
    // that is never committed.
    for (int i = 0; i < SqlParamPlaces(sql).size(); ++i) prepared.addBindValue(QVariant());
    // By now one null has been bound for each entry of SqlParamPlaces, not for each name in
    // ParamNames, since the values are bound by position. Running the statement also shows errors
    // that preparing does not, and it has to come before the record is read.
    ASSERT_TRUE(prepared.exec()) << prepared.lastError().text().toStdString();
    // Only queries listed in kColumns have their result columns checked; for the others preparing
    // and running is enough. The list is searched by query name alone, without the module, so a
    // name entered there should be one that a single module uses.
    for (const auto& [name, columns] : kColumns) {
      // A comparison of whole names with their letter case, so the columns of PayMentQuery are not
      // demanded of PaymentQuery, nor those of Users_TotalHoursWork of
      // Users_TotalHoursWork_Detail.
      if (QString(name) != e.Name) continue;
      // The record describes the result's columns even when no row came back, which is the usual
      // outcome with null parameters.
      const QSqlRecord record = prepared.record();
      // Each listed column must be present, wherever it stands in the result; additional columns
      // are accepted. indexOf gives -1 for an unknown name, and each missing column is reported on
      // its own.
      for (const QString& column : columns)
        EXPECT_GE(record.indexOf(column), 0) << "no column " << column.toStdString();
    }
  }
  // Compares the matched queries with the size of the catalogue, not with the expectation table.
  // If the catalogue has five queries and four match, 4 against 5 fails here. If it has four and
  // all match while a fifth is expected, 4 equals 4 passes, and only the completeness test reports
  // the fifth.
  EXPECT_EQ(seen.size(), static_cast<int>(catalogue.size())) << "the catalogue holds a query nobody expects";
}

// The till's queries while selling read through the indexes the index step makes for them, not through a
// walk of a table that grows with the store.
TEST_F(NamedQueriesTest, TillQueriesReadThroughTheirIndexes) {
  // A query has one line for each access that matters, so LocateBcodeQ appears four times, and its
  // plan is read again for each line. The statements are taken from the catalogue; only the
  // expected pieces of their plans are written here.
  const struct {
    // Needed beside the name for the same reason as in the expectation table: a query name alone
    // may belong to two modules.
    const char* Module;
    // Must be spelled as in the catalogue; with another spelling no statement is found and the
    // check has no plan to look into.
    const char* Name;
    // A literal piece of the server's plan. ORDER means the table is walked in the order of that
    // index, INDEX that rows are looked up through it. The word in front is the table's alias in
    // the statement, or the table name if it has none, so renaming an alias breaks the
    // expectation. A closing bracket demands that no further index follows in the list; where it
    // is left off, more may follow.
    const char* Index;
  } cases[] = {
      {"TDMod4", "LocateBcodeQ", "I_BARCODE_LOWER)"},
      {"TDMod4", "LocateBcodeQ", "X ORDER I_BARCODE_PID_ID"},
      {"TDMod4", "LocateBcodeQ", "M ORDER I_MAKE_PID_LINKID"},
      {"TDMod4", "LocateBcodeQ", "X ORDER I_MAKE_LINK_LINKID"},
      {"TDataModule1", "OpenTableQuery", "O INDEX (I_OPENTABEL_STATE_DAY)"},
      {"TDataModule1", "OpenTableQuery", "O INDEX (I_OPENTABLETEMP_STATE_DAY)"},
      {"TDataModule2", "TotalSales_Query", "OPENTABEL INDEX (I_OPENTABEL_STATE_DAY)"},
      {"TDataModule2", "TotalSales_Query", "OPENTABLETEMP INDEX (I_OPENTABLETEMP_STATE_DAY)"},
      // Newest first: walked down the descending key, one user's rows through their own index.
      {"TDataModule1", "ReopenTable_TempQ", "O ORDER I_OPENTABLETEMP_ID_DESC INDEX (I_OPENTABLETEMP_USER_ID_DESC"},
      {"TDataModule1", "Temp_OpenQ", "O ORDER I_OPENTABLETEMP_ID_DESC INDEX (I_OPENTABLETEMP_STATE_USER"},
      {"TDMod5", "OpenTableTempQ", "O INDEX (I_OPENTABLETEMP_STATE_USER"},
      {"TDataModule1", "MiscQuery", "I_MISALLANIOUS_OTID"},
  };
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // Open while all the plans are read and rolled back at the end, as this test has nothing to
  // keep.
  Db->MainTransaction.StartTransaction();
  for (const auto& c : cases) {
    // Declared inside the loop, so that a query the catalogue lacks leaves an empty text here and
    // not the statement of the line before.
    QString sql;
    // The plan is asked for the very text the catalogue holds, so an edit to a statement that
    // makes the server turn away from an index is noticed without any change to this test.
    for (const RNamedQuery& q : NamedQueryCatalogue())
      if (QString(q.Module) == c.Module && QString(q.Name) == c.Name) sql = QString::fromUtf8(q.SQL);
    // The plan shows how the server means to reach the rows, so an unsuitable access is found in a
    // nearly empty store, where measuring time would show no difference.
    const QString plan = testsupport::PlanOf(db, sql);
    // A plain search that minds case and blanks, so the expected piece must be written just as the
    // server prints it. The message carries the full plan, which shows what was chosen instead,
    // and the EXPECT lets the remaining lines run.
    EXPECT_TRUE(plan.contains(c.Index)) << c.Name << ": " << plan.toStdString();
  }
  // Reached even when a plan does not match, because the checks above do not end the test.
  Db->MainTransaction.Rollback();
}

// The other half of the comparison with the catalogue. The count in the preparing test finds
// queries the catalogue has beyond the expected ones; this test finds expected ones that the
// catalogue lacks. Neither suffices alone, so both have to stay.
TEST(NamedQueryCatalogue, HoldsEveryQueryOfEveryModule) {
  // Collects the names and does not fail at the first, so that one run lists all the queries still
  // to be added.
  QStringList missing;
  for (const RExpectedQuery& e : kExpected) {
    // Starts afresh for each expectation; once it is true, the remaining catalogue entries of the
    // round cannot set it back.
    bool found = false;
    for (const RNamedQuery& c : NamedQueryCatalogue())
      found = found || (QString(c.Module) == e.Module && QString(c.Name) == e.Name);
    // Module and name are written together, since the name alone would not tell which of two
    // modules lacks its query.
    if (!found) missing << QString("%1.%2").arg(e.Module, e.Name);
  }
  // A single check after the loop, so that the result is one message with the number and the full
  // list, not a failure per query.
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing: " << missing.join(", ").toStdString();
}

}  // namespace
