// A new store database carries every table and column the programs read and write, each with a type
// that holds the values stored in it, and says it is at release "3.4.84.0".
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// One line per table ("TABLE: COLUMN family, ..."); indented lines continue the table above. Families:
//   int       INTEGER                       bigint    INTEGER or BIGINT
//   money     NUMERIC/DECIMAL with at least 2 decimals and 9 whole digits
//   float     FLOAT or DOUBLE PRECISION     num       money or float (a number with decimals)
//   textN     CHAR/VARCHAR of at least N characters
//   text      any CHAR/VARCHAR or a text blob
//   flag3     CHAR/VARCHAR of at least 3 characters: "yes"/"no"
//   bool      BOOLEAN
//   date      DATE or TIMESTAMP             ts        TIMESTAMP (date and time of day)
//   time      TIME
//   blobtext  BLOB SUB_TYPE TEXT            blobbin   BLOB SUB_TYPE BINARY
//   any       the column exists; nothing says what it holds
// "a|b" accepts either. A table without columns only has to exist (its columns are nowhere fixed).
// Decisions worth knowing:
// - MAKE.QUANTITY is float: recipe quantities are fractions of a unit.
// - VOIDTABLE.RETAIL/TOTAL, TRACKQTYUPDATE.QTY_PALLET, SOLDLINKS(TEMP).SOLDONSPECIAL, MANUFACTURE.MAN_NOTES
//   accept both types they have been given; either holds the values written.
// - PRODUCTLABELS name and code columns must hold a whole product name (150) and item code (150).
const char* const kStoreTables = R"(
ACCESS: ACCESSID any, ACCESSNUMBER any, USERID any, BATCHUPDATE text60
AIRTIME: AIRTIMEID any, PRODUCTID any, NETWORK any, STOCKID any, MANUFACTUREID any, PRICE money,
    DESCRIPTION any, HEADERTEXT any, INSTRUCTIONTEXT any, ADVERTTEXT any, FOOTERTEXT any,
    PINDESCRIPTION any, PIN any, ABREVIATION any, CARDNUMBER any, SALESUSER any, EXPIRES any, SALEDATE any,
    BARCODE any, USERID any, OPENTABLEID any, STATUS any, VOUCHERDATESTAMP ts, SOLDDATESTAMP ts,
    CANCELEDDATESTAMP ts, CREGNAMEID int, SERIALNUMBER_POS text60, SYSTEMRESPONSE text120,
    SYSTEMMESSAGE text120, SYSTEMSTATUSCODE int, REFERENCE text60, VENDORREFERENCE text60, FSPNUMBER text60,
    ACCHOLDER text120, CONVENIENCEFEE money, TENDERTYPE text20, VENDORINFO text120, VENDORSERIAL text60,
    VENDORMESSAGE text60
BANKACC: BANKACCID any, ACCNAME any, BALANCE any
BANKRECON: BANKRECON bigint, TYPE text, MONTH bigint, YEAR bigint, OPENBALANCE money, PLUS_OS_PAY money,
    LESS_OS_DEP money, ADJUP money, ADJDOWN money, CLOSINGBALANCE money, ACCID int
BARCODE: BARCODEID any, PRODUCTID any, TYPE text7, BARCODE text150
BEANSSOLD: BEANSID any, SELLDATE any, CATEGORY any, OPENTABLEID any, PRODUCTID any, PRODUCTNAME any,
    QUANTITY any, WEIGHT any, TOTAL any, SUPPID any, VATINC any, DISCOUNT any
BOOKOUT: BOOKOUTID bigint, USERID bigint, BOOKOUTDATE date, BOOKOUTTIME time, CLIENTID bigint,
    BOOKOUT_TYPE text15, GUID text60, SUPPLIERID int, DATE_DUE ts, COST_TOTAL money, ORIGIN text15,
    DATECREATED ts, LASTUPDATED ts, SUPPLIER text200, STATUS text15, VAT_TOTAL money, CREDIT text3,
    REFERENCE_OTHER text220, CLIENT_GUID text60, FROM_WH text60, TO_WH text60, REFERENCE text200,
    STOCKTAKEID int, USER_GUID text60, STATUS_BRANCH text15, BRANCH_NOTES text200, BRANCH_GUID text200
BOOKOUTITEM: BOOKOUTITEM bigint, PRODUCTID bigint, QTY float, BOOKOUTID bigint, MOVED text20,
    UNITCOST money, PRODUCTNAME text150, UNIQUE_JOB text50, ITEMCODE text150, CATEGORY text100,
    UNITRETAIL money, VATINC text3, ITEMVAT money, UNIT text4, EXPENSECATID int, ITEMTYPE text7,
    MAN_REF text15, LOCATION text20, PRODUCT_GUID text60, PRODUCT_SUPPLIER text120, REFERENCE text200,
    QTY_2 float, QTY_3 float, QTY_NOTE text200, BONUS float, POSTNOTE text200, CASESIZE float,
    QTY_ORDERED float, QTY_BACKORDER float, INVDESCRIPTION text150, BAR_CODE text150, STOCK_CODE text150,
    PART_NUMBER text150, COST_CODE text150
BRANCH: BRANCHID bigint, NAME text, REPID bigint, BUILDING text, STREET text, CITY text, POSTALCODE text,
    TEL text, FAX text
BRANCHCLIENTS: BCID bigint, CLIENTSID any, BRANCHID any
BRRENT: DATEOUT any, OTID any, CID any
BUTTONS: BID bigint, PRODUCTID bigint, VISIBLE text5, LISTPRICE bool, PAGE bigint, SUBMENU bool,
    SUBPAGENUM bigint, NAME text, SIZE bigint, BOLD text5, COLOR bigint, BCOLOR bigint, IMAGEPATH text,
    TOP bigint, WIDTH bigint, HEIGHT bigint, MARGIN bigint, ALIGNMENT bigint, PRINTLOCATION text20,
    PRICELOCATION text20, PRICEONBUTTON bool, USERACCESS bool, QTYLOCATION text20, CAPTION text150,
    HINT text150
CASHDROP: CHD_ID int, CHD_FLOATID int, CHD_TRANSACTIONID int, CHD_DATECREATED ts, CHD_LASTUPDATED ts,
    CHD_USERID int, CHD_SUPERVISOR int, CHD_CREGID int, CHD_1C money, CHD_2C money, CHD_5C money,
    CHD_10C money, CHD_20C money, CHD_50C money, CHD_R1 money, CHD_R2 money, CHD_R5 money, CHD_R10 money,
    CHD_R20 money, CHD_R50 money, CHD_R100 money, CHD_R200 money, CHD_COUNTED money, CHD_VARIANCE money,
    CHD_TYPE text10, CHD_STATUS text10, CHD_NOTES text150, CHD_REFERENCE1 text20, CHD_REFERENCE2 text20,
    CHD_LOCATION text20, CHD_AMOUNTDUE money, CHD_FLOAT money, CHD_FLOAT_INCLUDED bool, CHD_TURNOVER money,
    CHD_CASHONHAND money, CHD_DEBITCARD money, CHD_CHEQUE money, CHD_VOUCHER money, CHD_ACCOUNT money,
    CHD_BANKTRANSFER money, CHD_SNAPSCAN money, CHD_ZAPPER money, CHD_ROOMCHARGE money, CHD_SBALANCE money,
    CHD_RECEIVED money, CHD_PAYOUT money, CHD_TOTAL money, CHD_TBALANCE money
CASHUPDETAILS: CDT_ID int, CDT_CREGNAMEID int, CDT_FLOATIDID int, CDT_GUID text60, CDT_CREATED ts,
    CDT_LASTUPDATED ts, CDT_DATE ts, CDT_SHIFTSTART ts, CDT_SHIFTEND ts, CDT_CASHEDOFFDATE ts,
    CDT_TYPE text25, CDT_GROUP text40, CDT_LOCATION text20, CDT_DESCRIPTION text60, CDT_SYSTEMVALUE money,
    CDT_USERVALUE money, CDT_QTY float, CDT_QTYVALUE float, CDT_VALUE_DESC text60
CASHUPTOTALS: CUT_ID int, CUT_CREGNAMEID int, CUT_FLOATIDID int, CUT_GUID text60, CUT_CREATED ts,
    CUT_LASTUPDATED ts, CUT_DATE ts, CUT_SHIFTSTART ts, CUT_SHIFTEND ts, CUT_CASHEDOFFDATE ts,
    CUT_TYPE text15, CUT_LOCATION text20, CUT_SHIFTFLOAT money, CUT_CASHEDOFF bool, CUT_ACTUALAMOUNT money,
    CUT_DIFFERENCE money, CUT_AMOUNT money, CUT_DISCOUNTS money, CUT_CORRECTIONS money, CUT_TIPS money,
    CUT_PAYOUTS money, CUT_TURNOVER money, CUT_TVAT money, CUT_CREDITS money, CUT_CVAT money,
    CUT_CASHONHAND money, CUT_CASHSALES money, CUT_CASHSALES_R money, CUT_CARDSALES money,
    CUT_CARDSALES_R money, CUT_CHEQUE money, CUT_CHEQUE_R money, CUT_VOUCHER money, CUT_VOUCHER_R money,
    CUT_ACCOUNT money, CUT_ACCOUNT_R money, CUT_BANKEFT money, CUT_BANKEFT_R money, CUT_SNAPSCAN money,
    CUT_SNAPSCAN_R money, CUT_ZAPPER money, CUT_ZAPPER_R money, CUT_ROOMCHARGE money,
    CUT_ROOMCHARGE_R money, CUT_CARDSALES_OH money, CUT_CHEQUE_OH money, CUT_VOUCHER_OH money,
    CUT_ACCOUNT_OH money, CUT_BANKEFT_OH money, CUT_SNAPSCAN_OH money, CUT_ZAPPER_OH money,
    CUT_ROOMCHARGE_OH money, CUT_TIPS_OH money, CUT_PAYOUTS_OH money, CUT_USERTENDERS money,
    CUT_USERTENDERS_R money, CUT_USERTENDERS_OH money
CATEGORY: CATEGORYID bigint, SUBID bigint, CATTYPE bigint, CASHOFFCAT bool, CATGROUP bigint,
    CATEGORY text100, GROUPEDBY text20, STOCK_ACC int, SALE_ACC int, COST_ACC int, COS_ADJ_ACC int,
    STOCK_ADJ_ACC int, CLASSIFICATION text15
CLIENTACCOUNTS: ACCOUNTID bigint, ACCOUNTBALANCE money, ACCOUNTTYPE text7, CLIENTID bigint,
    DAYACCOUNT bigint, CHARGEVAT bool, CREDITLIMIT money, STARTDATE date, STATUS text6
CLIENTBANK: BANKID bigint, CLIENTID bigint, KEY bigint, ACCOUNTNUMBER text, BRANCHCODE text, BANKNAME text,
    ACCOUNTTYPE text, ACCNAME text60
CLIENTDETAILS: CLIENTID bigint, FIRSTNAME text50, LASTNAME text50, EMAIL text150, PRICECAT bigint,
    CDISC num, IDNUMBER text20, VIEWADDRESS bigint, REGISTEREDNAME text, TYPEOFBUSINESS text,
    VATREGNO text30, COREGNO text30, DATEEST date, WEBADDRESS text, INITIALS text10, TITLE text10,
    EMPLOYERTEL text100, DATEOFBIRTH date, STARTDATE date, ZIPCODE text, USERID bigint,
    LIQUORLICENSE text30, LASTUPDATED ts, GUID text60, WH_GUID text60, APPLYVOLUME bool, APPLYLOYALTY bool,
    CLIENTTYPE text30, POINTOFCONTACT text100, ATT_1 text60, ATT_2 text60, ATT_3 text60, ATT_4 text60,
    COMPANY text300, PHYSICALADDRESS text250, POSTALADDRESS text250, EMPLOYER text100, BUILDING text100,
    CITYPH text100, CITYPA text100, COUNTRY text100, POSTALCODEPH text30, POSTALCODEPA text100,
    STATE text100, ACCNUMBER text60, CELL text100, TEL text100, FAX text100
CLIENTDOWNPAYMENT: DOWNID bigint, PAYMENTID bigint, OPENTABLEID bigint
CLIENTNOTE: CN_ID int, CN_LASTUPDATED ts, CN_DATECREATED ts, CN_CLIENTID int, CN_NOTE blobtext
CLIENTPAYMENT: PAYMENTID bigint, AMOUNT money, USERID bigint, CLIENTID bigint, TRANSACTID bigint,
    DATERECEIVED date, DOWNDATE date, TOSETTLE money, REFERENCE text, REASON text, CREDITACC text,
    ACCBALANCE money, FROMACCBALANCE money, DISC money, DISCOUNT money, PAYMENTPOSTED ts, UNIQUEID text60,
    ORIGIN text10
CLIENTTRANS: TRANSACTIONID bigint, BRANCHID bigint, REPID bigint, CLIENTID bigint, OPENTABLEID bigint,
    STATUS text6, ORDERNUMBER text40
CLOCKIN: USERID any, CLOCKINDATE any, CLOCKOUTDATE any, AUTOCLOCKOUT bool, AUTOCLOCKTIME ts, GUID text60
CLOCKINTIME: CLOCKINDATE any, TOTALTIME any, USERID any, LASTUPDATED ts, UPDATEDBY int, TOTALTIME_OLD float,
    TOTALTIME_NEW float, TOTALTIME_ADJ float, TIMEADJUSTED bool
COMBOS: COM_ID int, COM_GROUP int, COM_TRIGGERCATID int, COM_TRIGGERPRODID int, COM_FREECATID int,
    COM_FREEPRODID int, COM_DATECREATED ts, COM_BUYQTY money, COM_GETQTY money, COM_TYPE text15,
    COM_TRIGERTYPE text15, COM_GETDISC money, COM_BUYTOQTY money, COM_FIXEDPRICE money, COM_PRICECAT text15,
    COM_SLIDING bool, COM_ACCESSID int, COM_ACCESSDESC text20, COM_SENDSMS bool, COM_MESSAGE text250,
    COM_SPECIAL bool, COM_SPECIAL_ID int, COM_APPLYALWAYS bool, COM_GROUPNAME text60, COM_BUYQTY_1 money,
    COM_GETQTY_1 money, COM_STARTDATE_1 ts, COM_GUID text60, COM_REMOVED bool, COM_SPECIAL_GUID text60
CREDITORDOWNPAY: CREDITORID bigint, SUPPLIERID any, INVNO any, GOODSDEBIT bigint
CREGNAME: CREGNAMEID bigint, NAME text9
DESCRIPTION: DESCRIPTIONID any, NOTE text1000|blobtext, TABLEID any
DISCOUNT: DISCOUNTID bigint, PRODUCTID bigint, DISC num, PAGE bigint, CAPTION text150
DISCOUNT_TYPES: DT_ID int, DT_NAME text40, DT_CATEGORY text40, DT_FIXEDAMOUNT money, DT_TYPE text7,
    DT_GUID text60, DT_ACTIVE bool, DT_FIXEDDISC money
EXCHANGE_PAYMENT: EXP_ID int, EXP_CURRENCY text60, EXP_RATE money, EXP_INV int, EXP_WAYOFPAY text20,
    EXP_AMOUNT money
EXCHANGE_RATE: EXR_ID int, EXR_CURRENCY text60, EXR_RATE money, EXR_DATECREATED ts, EXR_ACTIVE bool,
    EXR_USERID int, EXR_LASTUPDATED ts, EXR_CODE text5, EXR_SYMBOL text5
EXPENSECAT: EXPENSECATID bigint, EXPENSECAT text40, VAT flag3, FIXED flag3, EXPTYPE text25, EXP_ACCID int
EXPENSESUPP: EXPENSESUPPID any, SUPPLIER any
EXTRAVAT:
E_REPORT: ERP_ID int, ERRORTIME ts, ERRORLOG text, ERP_METHOD text150, ERP_OLDVALUE text150,
    ERP_NEWVALUE text150, ERP_USERID int
FDETAIL: ORDERNUMID bigint, USERID bigint, DISCOUNT text, DISCP text, UNITEDCM text, TOTAL money,
    SHOPPRINT money, CLIENTID any, FDATE date, DUEDATE date, URGENT bool, QTY text, TYPEID bigint,
    CONNOTE text, SENDTO text, GOODSRNOTE text, OF1 text, OF2 text, DESCRIPTION text, SPECIAL text,
    DORM bool, CLEAR bool, NOREF bool, MIRROR bool, BEVELLED bool, UNBEVELLED bool, GOTHER text, SOE bool,
    MTOM bool, TOPIC bool, TASM bool, ASIS bool, REGLAZE bool, BOX bool, STANDB bool, WPROOF bool,
    FLOAT bigint
FEXTRAC: EXTRACID any, DESCRIPTION any, PRICE money
FGRNDESC: GRNDESC any, GRNOTEID any, DESCRIPTION any, AMOUNT any
FGRNOTE: GRNOTEID any, USERID any, CLIENTID any, RECEIVED any, SENDTO any, FDATE any
FLOATINTILL: FLOATID bigint, ACTUALAMOUNT money, ENDSHIFT ts, CREGNAMEID bigint, STARTSHIFT ts,
    DIFFERENCE money, FLOATFORSHIFT money, SHIFTDATE ts, SHIFTTIME ts, USERID bigint, AMOUNT money,
    CASHEDOFF bool, CASHEDOFFDATE ts, LOCATION text20
FLOORPLAN: FLP_ID int, FLP_AREA text150, FLP_ITEMTYPE text60, FLP_PREFIX text25, FLP_CAPTION text150,
    FLP_USER text150, FLP_NOTE text150, FLP_GROUP text150, FLP_RESERVED text60, FLP_RESERVED_DATE ts,
    FLP_TOP int, FLP_LEFT int, FLP_NUMBER int, FLP_CAPACITY int, FLP_TAG int, FLP_OTID int, FLP_COLOR_1 int,
    FLP_DEFAULT text60, FLP_INDEX text60, FLP_ROTATE int, FLP_HEIGHT int, FLP_WIDTH int
FMOUNT: MOUNTID bigint, ORDERNUMID bigint, DESCRIPTION text, ACROSS text, DOWN text, L text, R text, T text,
    B text
FORMULA: FOR_ID int, FOR_USERID int, FOR_CREATED ts, FOR_LASTUPDATED ts, FOR_NOTES text250, FOR_NAME text60,
    FOR_PRODUCTID int, FOR_AUTOMAN bool, FOR_AUTOMAN_QTY float, FOR_TRIGGERALWAYS bool, FOR_TRIGGERQTY float
FORMULA_BOM: FBOM_ID int, FBOM_FOR_ID int, FBOM_CREATED ts, FBOM_LASTUPDATED ts, FBOM_PRODUCTID int,
    FBOM_QTY float, FBOM_DESCRIPTION text60, FBOM_TYPE text15, FBOM_COST money
FPRICELIST: PLIST bigint, ORDERNUMID bigint, DESCRIPTION text, TYPE text, MEDIUM text, SUPPLIER text,
    CODE text, COSTCODE text, TOTAL money, PRODUCTID any
FPRODLINK: PRODLINKID bigint, PRODUCTID bigint, ORDERNUMID bigint
FTYPE: TYPEID any, DESCRIPTION any
GENERALLEDGER: GL_ID int, GL_TABLEKEY text25, GL_ACCOUNT text55, GL_GLTYPE text25, GL_TXDATE date,
    GL_REFERENCE text100, GL_DESCRIPTION text150, GL_AMOUNT money, GL_DEBIT money, GL_CREDIT money,
    GL_ENTRYTYPE text6, GL_DC text2, GL_VATRATE money, GL_VATAMOUNT money, GL_VATMAIN text25,
    GL_DEBTOR text65, GL_CREDITOR text65, GL_CREATED ts, GL_LASTUPDATED ts, GL_REPORT_TYPE text15,
    GL_ACC_BALANCE money
GIVEDISCOUNT: GIVEDISCOUNTID bigint, USERID any, OPENTABLEID any, REASON text250, STAFFDISCOUNT int
GOODSDEBIT: GOODSDEBIT bigint, REFERENCE any, POSTDATE any, SUPPLIERID any, DISCOUNT money, TRANSACTID any,
    UNIQUEID text60, ORIGIN text10
GOODSRECIEVED: GOODSID bigint, DATERECEIVED ts, EXPENSECATID bigint, INVOICENO text, SUPPLIERID bigint,
    PORTSTATUS text, PORTGROUP text, PRODUCTID bigint, UPLOAD bool, FWTM text, CREDITFLAG flag3,
    CREDITNOTE flag3, LINKTOINVNO text, USERID bigint, SELPERKILOGRAM flag3, POSTDATE ts, POSTTIME ts,
    TOTAL money, VAT money, COSTPRICE money, CATEGORYID bigint, QUANTITY float, BONUS float,
    CREDITQTY float, RETAILPRICE money, EXPORTDATE date, GUID text60, DATECREATED ts, DATALASTUPDATED ts,
    PRODUCTNAME text150, STATUS text15, PACKSIZE float, PACKPRICE float
IMPORTDATA: IMP_ID int, IMP_NAME text60, IMP_COLUMN int, IMP_TYPE text50, IMP_FORMAT text50,
    IMP_HASRULE bool, IMP_SRICT bool, IMP_CREATEDBY int, IMP_CREATEDON ts, IMP_UPDATEDON ts
INTEGRATION: INT_ID int, INT_NAME text150, INT_IP text100, INT_PORT int, INT_SETTING1_NAME text100,
    INT_SETTING1_VALUE text100, INT_SETTING2_NAME text100, INT_SETTING2_VALUE text100,
    INT_SETTING3_NAME text100, INT_SETTING3_VALUE text100, INT_SETTING4_NAME text100,
    INT_SETTING4_VALUE text100, INT_SETTING5_NAME text100, INT_SETTING5_VALUE text100, INT_ACTIVE bool,
    INT_TOKEN text1000, INT_SETTING6_NAME text100, INT_SETTING6_VALUE text100, INT_SETTING7_NAME text100,
    INT_SETTING7_VALUE text100, INT_SETTING8_NAME text100, INT_SETTING8_VALUE text100,
    INT_SETTING9_NAME text100, INT_SETTING9_VALUE text100, INT_SETTING10_NAME text100,
    INT_SETTING10_VALUE text100, INT_SETTING11_NAME text100, INT_SETTING11_VALUE text100,
    INT_SETTING12_NAME text100, INT_SETTING12_VALUE text100
INTEGRATION_LOG: INL_ID int, INL_NAME text50, INL_JOB_NAME text50, INL_GUID text60, INL_TRANSACTION_DATE ts,
    INL_STATUS text50, INL_SERVER_RESPONSE text250, INL_LASTUPDATED ts, INL_NOTES text250, INL_BLOB blobtext
INT_FUEL: ILF_ID int, ILF_GUID text60, ILF_TRANTYPE text30, ILF_OPENTABLEID int, ILF_DATECREATED ts,
    ILF_LASTUPDATED ts, ILF_USERID int, ILF_TBL_STATUS text60, ILF_NUMBER text10, ILF_TIME text10,
    ILF_DATE text10, ILF_PUMPNUMBER text10, ILF_AMOUNT money, ILF_DESCRIPTION text30,
    ILF_PRODUCTCODE text15, ILF_QUANTITY float, ILF_UNITPRICE money, ILF_ATTENDANT text60,
    ILF_TRANSACTIONID text60, ILF_STATUS text60, ILF_RESPONSE text60, ILF_REF_1 text60, ILF_REF_2 text60,
    ILF_REF_3 text60
INT_LOYALTY: ILO_ID int, ILO_TRANTYPE text30, ILO_OPENTABLEID int, ILO_DATECREATED ts, ILO_CARDTYPE text30,
    ILO_CARDNUMBER text30, ILO_MEMBERNAME text50, ILO_BIRTHDATE text20, ILO_LOADTHRESHOLD money,
    ILO_CHANGETHRESHOLD money, ILO_GIFTCARD money, ILO_POINTS money, ILO_CHANGEBANKED money,
    ILO_DISCOUNTVOUCHER money, ILO_VOUCHER money, ILO_AVAILABLEBALANCE money, ILO_AVAILABLEBEFORE money,
    ILO_STATUS text30, ILO_CARD_GUID text60, ILO_REVERSAL text3, ILO_REF_1 text250, ILO_REF_2 text250,
    ILO_REF_3 text250, ILO_RETRYDATE ts
INT_RECEIPT: IRE_ID int, IRE_TYPE text50, IRE_TRANTYPE text50, IRE_OPENTABLEID int, IRE_INVDATE ts,
    IRE_DATECREATED ts, IRE_MERCHANTID text30, IRE_TERMINALID text30, IRE_MERCHANTREF text30,
    IRE_AMOUNT money, IRE_AUTHREF text20, IRE_CARDNUMBER text30, IRE_UUID text60, IRE_RESPONSECODE text10,
    IRE_RESPONSEDESC text100, IRE_EMV_APP text35, IRE_EMV_AID text35, IRE_EMV_TVR text35,
    IRE_EMV_TSI text35, IRE_EMV_TC text35, IRE_CARDNAME text50, IRE_REF_GUID text60, IRE_STAN text30,
    IRE_PAN text30, IRE_PRN text30, IRE_SIGN text5, IRE_CASH money, IRE_CORRECTED text150,
    IRE_RESPONSE float
INT_TERMINAL: ITT_ID int, ITT_INT_ID int, ITT_NAME text50, ITT_TERMINALID text50, ITT_GUID text60,
    ITT_HOST text50, ITT_PORT text50, ITT_USEHOST bool, ITT_USEPORT bool, ITT_DATECREATED ts
INVCONSTRAINTS: INVC_ID int, INVC_NAME text15, INVC_DATECREATED ts, INVC_STATUS text1,
    INVC_FIELD_NAME text25, INVC_CONSTRAINT float
LASTCLOCKED:
LOCATION: RACKID any, TABLEID any, LOCATION text20, QUANTITY float, LASTUPDATED ts, QUANTITYADDED float,
    RETAILPRICE money, USERETAILPRICE bool
LOYALTY_VOUCHERS: LOY_ID int, LOY_OPENTABLEID int, LOY_CLIENTID int, LOY_USERID int, LOY_DATECREATED ts,
    LOY_REDEEMDATE ts, LOY_EXPIREDATE ts, LOY_EXPIRES bool, LOY_TYPE text25, LOY_DISC_AMOUNT money,
    LOY_AMOUNT money, LOY_DIS_PER money, LOY_STATUS text10, LOY_PRODUCTNAME text150,
    LOY_VOUCHERDESC text350, LOY_REFERENCE text60, LOY_REDEEMID int
MAKE: LINKID any, PRODUCTID any, PRODUCTLINK any, COSTPRICE money, MAKETYPE text, QUANTITY float,
    LISTONINV bool, PERKG text, USEPRODUCTOTD text, UCOSTQTY bool, TOPINGSFLAG bool, ZEROPRICE bool,
    DISPLAYFLAG bool, USER_NOTE text10, PACK bool, PACKQTY float
MAKER: MAKERID any, PRODUCER text100
MANUFACTURE: MAN_ID int, MAN_FOR_ID int, MAN_USERID int, MAN_CLIENTID int, MAN_REFERENCE text15,
    MAN_CREATED ts, MAN_LASTUPDATED ts, MAN_NOTES blobbin|blobtext, MAN_STATUS text15,
    MAN_DESCRIPTION text60, MAN_FOR_NAME text60, MAN_VALUE money, MAN_QTY float, MAN_GP money,
    MAN_MARKUP money, MAN_RETAIL money, MAN_PRODUCTID int, MAN_YIELD bool
MANUFACTURE_BOM: MBOM_ID int, MBOM_MAN_ID int, MBOM_CREATED ts, MBOM_LASTUPDATED ts, MBOM_PNAME text150,
    MBOM_PID int, MBOM_QTY float, MBOM_COST money, MBOM_TYPE text15, MBOM_ACTUAL float, MBOM_QTYVAR float
MATERIALS: MATERIALSID any, UNITEDCM any
MISALLANIOUS: MISID any, OPENTABLEID any, PRODUCTNAME any, AMOUNT any, COSTPRICE any
MOLDINGWIDTH: MOLDINGWIDTHID any, UNITEDCM bigint
MONTHLYBALANCE: POSTDATE any, DMONTH any, CALCOBALANCE any, GOODSRECEIVED any, STOCKSOLD any,
    CALCCBALANCE any, DIFFERENCE any, ACTOBALANCE any, ACTCBALANCE any, ACTUALDIFF any, OPSID any,
    UPDATED bool
OPENTABEL: OPENTABLEID bigint, OPENTABLEDATE date, INVDATESTAMP ts, INVREF bigint, CREGNAMEID any,
    TABLENUMBER any, COMMENT text6, USERID bigint, TOTAL money, TABLEVAT money, DISCOUNTED money,
    SALEISACREDIT bool, OPENTABLETIME time, GUID text40, TAX1 money, SERVICECHARGE money, LOCATION text20,
    LASTUPDATE ts, PATRON int, EDITCOUNTER int, PRINTCOUNT int, ORDERSENDCOUNT int, ORDERRESENDCOUNT int,
    UID_1 text60, UID_2 text60, EXR_SYMBOL text5, EXR_RATE float, EXR_CODE text5, EP_COUNTRY_CODE text5,
    EP_DEST_COUNTRY text50
OPENTABLETEMP: OPENTABLEID bigint, OPENTABLEDATE date, OPENTABLETIME time, INVDATESTAMP ts, INVREF bigint,
    CREGNAMEID any, TABLENUMBER any, COMMENT text6, USERID bigint, TOTAL money, TABLEVAT money,
    DISCOUNTED money, SALEISACREDIT bool, GUID text40, TAX1 money, SERVICECHARGE money, LOCATION text20,
    LASTUPDATE ts, PATRON int, EDITCOUNTER int, PRINTCOUNT int, ORDERSENDCOUNT int, ORDERRESENDCOUNT int,
    UID_1 text60, UID_2 text60, EXR_SYMBOL text5, EXR_RATE float, EXR_CODE text5, EP_COUNTRY_CODE text5,
    EP_DEST_COUNTRY text50
ORDERS: ORDERINDEX any, INVNUMBER bigint, DESCRIPTION any, ORDERSENT any, TIMEORDERED ts, PID any,
    TABLENUMBER any, PRINTLOCATION text20, BID int, QTY text20, INS_PID int, INS_QTY float,
    INS_ADJ_COST money, INS_ADJ_RETAIL money, INS_LASTUPDATED ts, INS_M_PNAME text150,
    INS_M_CATEGORY text150, INS_GROUP text60, INS_M_COST money, INS_M_LINKEDPROD text60, INS_M_UNIT text4,
    INS_OWNER_PID int
ORDERSREMAIN: OR_ID int, OR_PID int, OR_LOCATION text20, OR_SET_TO float, OR_REMAIN float, OR_CREATED ts,
    OR_ACTIVE bool
PARAMETERMAP: PAR_ID int, PAR_GROUP text10, PAR_PROD_GUID text60, PAR_POS_VALUE text60,
    PAR_PARAM_MAP text60, PAR_MAP_VALUE text60, PAR_MAP_CREATED ts, PAR_MAP_UPDATED ts
PAYED: AMOUNT any, PAYDATE any, USERID any
PAYMENT: PAYMENTID any, OPENTABLEID any, TOTAL any, REFERENCE text60, WAYOFPAYMENT text40, TIP money,
    CURRENCY money, CURRENCYNAME text20, TID text25, BANK text40, SECTION text40, FIELD_1 text40,
    FIELD1_2 text40
PAYMENTTEMP: PAYMENTID any, OPENTABLEID any, TOTAL any, REFERENCE text60, WAYOFPAYMENT text40, TIP money,
    CURRENCY money, CURRENCYNAME text20, TID text25, BANK text40, SECTION text40, FIELD_1 text40,
    FIELD1_2 text40
PAYMETHOD: PAYMETHODID bigint, METHOD text40, METHODTYPE text7, PAYMENTGROUP text15
PERBARCODE: PERBARCODEID bigint, FLAG text2, CODESIZE bigint, PRICESIZE bigint, BARTYPE text15
PETICASH: PETIID any, PETTYDATE date, DESCRIPTION any, TRANSACTID any, SUPPLIERID any, FIXEDE flag3,
    PDATESTAMP ts, AMOUNT money, VAT money, MONEYFROMDRAW flag3, USERID any, CREGNAMEID any, INVNO text30
PORTITEMS: PORTID bigint, PORTGROUP any, PORTSTATUS any, PRODUCTNAME any, SUPPLIER any, INVOICENO any,
    LINKTOINVNO any, CREDITFLAG any, CREDITNOTE any, UPLOAD any, FWTM any, USERNAME any, PRODUCTUNIT any,
    SELPERKILOGRAM any, DATERECEIVED ts, POSTDATE ts, POSTTIME ts, EXPORTDATE ts, GOODSID any, TOTAL any,
    VAT any, COSTPRICE any, RETAILPRICE money, QUANTITY any, BONUS any, CREDITQTY any, CATEGORY any,
    CASESIZE bigint, PRODVAT any, BARCODE any, COSTCODE any, ITEMCODE any, PARTNUMBER any
PO_LINK: POL_ID int, POL_LINK_REF text15, POL_CREATED ts, POL_TYPE text3, POL_PO_REF text15, POL_USERID int
PRICECODE: PRICECODEID any, UNITEDCM any
PRODUCT: PRODUCTID any, QUANTITY float, QUANTITYTOTAL any, VATINC text3, UNIT text4, PLINKEDFLAG bool,
    DATESOLD any, RETAILPRICE money, SELPERKILOGRAM text3, COSTPRICE money, AIRTIME any, CASESIZE bigint,
    SERIALNUMBER flag3, WHOLESALE money, OTHER money, ALLOWCLIENTDISC bool, MAXDISCOUNT float,
    SPECIALID any, SPECIALPRICE money, PERBARCODE bool, PRICEID any, CONSIGNMENT text3, QLOWWARNING text3,
    QLOWINDICATOR float, INVDATE date, PRODUCTDATE date, MAKERID bigint, LOGQTY any, MINMARKUP float,
    SPECIALCOST money, STOCKDATE ts, LOGDATE ts, VOLUME_CONSTRAINT float, BOM text3, ONHOLD text3,
    MODIFIERCOST bool, GUID text60, SOLDNEGATIVE text3, OTHER2 money, MIN_QTY float, MAX_QTY float,
    ORDER_QTY float, PRODUCTNAME text150, INVDESCRIPTION text150, LAST_COST money, LAST_AVGCOST money,
    MIN_AMOUNT money, MAX_AMOUNT money, SELLBY_DAYS int, USEBY_DAYS int, DISALLOWRETURN text3,
    EXCHANGEITEM text3, BASEGP money, BRAND text100, MODEL text100, COLOUR text100, SIZE text100,
    CATEGORIE text100, FLAVOUR text100, RRP_1 money, RRP_2 money, ATT_1 text100, ATT_2 text100,
    ATT_3 text100, ATT_4 text100, CREDITQTY float
PRODUCTBATCH: BATCHID any, QTY any, PRODUCTID any, DESCRIPTION any, EXPIRYDATE date, ACTIVEBATCH bool
PRODUCTCREDIT: PCREDITID bigint, MFDRAW any, LINKTOOTID any, OPENTABLEID any
PRODUCTLABELS: PRODUCTNAME text150, CATEGORY text100, ITEMCODE text150, STOCKCODE text150, BARCODE text150,
    COSTCODE text150, RETAILPRICE text10, DATEADDED date, TIMEADDED time, WHOLESALE text10, OTHER text10
PRODUCTSSOLD: PRODUCTSSOLDID bigint, UNIT any, PRODUCTID bigint, RETAILPRICE money, COSTPRICE money,
    DISCOUNT flag3, DISC float, VATINC flag3, SERIALNUMBER text, AIRTIME bigint, SUPPID bigint,
    BATCHNO text, BATCHEXDATE date, BATCHID bigint, VOLUME_CONSTRAINT float, MODIFIERCOST bool,
    VOUCHERWEIGTH float, PROD_GUID text60, PRODUCTNAME text150, CATEGORIE text100, INVDESCRIPTION text150,
    QTYLOCATION text20, VATRATE text30
PRODUCTSSOLDTEMP: PRODUCTSSOLDID bigint, UNIT any, PRODUCTID bigint, RETAILPRICE money, COSTPRICE money,
    DISCOUNT flag3, DISC float, VATINC flag3, SERIALNUMBER text, AIRTIME bigint, SUPPID bigint,
    BATCHNO text, BATCHEXDATE date, BATCHID bigint, VOLUME_CONSTRAINT float, MODIFIERCOST bool,
    VOUCHERWEIGTH float, PROD_GUID text60, PRODUCTNAME text150, CATEGORIE text100, INVDESCRIPTION text150,
    QTYLOCATION text20, VATRATE text30
PRODUCT_IMAGE: PRI_ID int, PRI_PRODUCTID int, PRI_IMAGENAME text100, PRI_LOOKUP text100,
    PRI_PATH_URL text500, PRI_LOCAL bool, PRI_VIEW text5, PRI_ACTIVE bool
QOPTION: OID bigint, OPTIONS text, QID bigint, RETAIL money, COST money, QTY float, PID int,
    QOPTION_ORDER int, PAGENUM int
QPRODUCT: QID bigint, PID bigint, QUESTION text255, SELECTIONCOUNT int
QPRODUCTLINK: QLID int, QID int, PID int, QID_ORDER int, SELECTIONCOUNT int
QSOLD: PID int, QTY float, RETAIL money, COST money, PSID int
RELATEDSUPPP: RELATEDSUPPPID bigint, PRODUCTID any, SUPPLIERID any
SLIPDETAILS: SLIPID bigint, OPENTABLEID bigint, CUSTOMERDETAILS text
SNLINK: SNLINKID bigint, SERIALNUMBER any, INVOICENO any, OPENTABLEID bigint, PRODUCTID any
SOLDLINKS: PSLINKID bigint, OPENTABLEID bigint, INVREF bigint, PRODUCTSSOLDID bigint, QUANTITY any,
    WEIGHT float, TOTAL money, EXCL money, COST money, BATCHNO text, BATCHEXDATE date, BATCHID bigint,
    SELLTIME ts, INVDATE date, COMMENT text6, USERID any, SOLDONSPECIAL bool|text5
SOLDLINKSTEMP: PSLINKID bigint, OPENTABLEID bigint, INVREF bigint, PRODUCTSSOLDID bigint, QUANTITY any,
    WEIGHT float, TOTAL money, EXCL money, COST money, BATCHNO text, BATCHEXDATE date, BATCHID bigint,
    SELLTIME ts, INVDATE date, COMMENT text6, USERID any, SOLDONSPECIAL bool|text5
SPECIALPRICECAT: PRICESPECIALID bigint, ACTIVE bool, PERDAYSPECIAL bool, STARTTIME time, ENDTIME time,
    STARTDATE date, ENDDATE date, DESCRIPTION text, PRICEFLAG bool, SPECIALFLAG bool, SPECIALPRICE money,
    SPECIALCOST money, ALLOWONLY text30, CATEGORY text40, SPECIFICDAYS bool, MONDAY bool, TUESDAY bool,
    WEDNESDAY bool, THURSDAY bool, FRIDAY bool, SATURDAY bool, SUNDAY bool, MON_START time, MON_END time,
    TUE_START time, TUE_END time, WED_START time, WED_END time, THU_START time, THU_END time,
    FRI_START time, FRI_END time, SAT_START time, SAT_END time, SUN_START time, SUN_END time,
    LOYALTYINV bool, LOYALTYINVDISC float, LOYALTYDAYSVALID int, LOYALTYINVSAME bool, SP_GUID text60
STOCKHOLDING: STHID int, TOTALCOST money, TOTALRETAIL money, TOTALVALUE money, GPPER money, DATECAPTURED ts
STOCKTAKECAT:
STOCKTAKES: STOCKTAKEID bigint, STOCKTAKE text, LOCKSTOCKTAKE bool, STOCKTAKE_TYPE text15,
    DATE_STOCKTAKE ts, PROCESS_TIMESTAMP ts, PROCESS_STATUS text15, GUID text60, MOVED_TO text20,
    MOVED_FROM text20, MOVED_OUT text60, DESCRIPTION text250, HIDESTOCKTAKE bool, DATE_CALCULATE ts,
    TEMPLATE_TYPE text60, LASTUPDATED ts, ST_ADJ_PROCESSED ts, ST_ADJ_STID int, ST_ADJ_TYPE text15
SUPPLIER: SUPPLIERID any, TYPEOFACC flag3, STDATE any, VATREG flag3, AIRTIME any, BUILDING any,
    POSTALCODEPH any, CONTACT any, WEBADD any, VATREGNO any, CONSIGNMENT money, COMPANYNAME text200,
    SUP_VENDORID text60, EMAIL text100, POSTALADDRESS text100, PHYSICALADDRESS text100, CITYPH text40,
    ACCNUMBER text60, SUPPLIERCODE text30, COREGNO text30, PHONE text30, FAX text30, MOBILE text30, CITYPA text60,
    POSTALCODEPA text10, STATE text60, ZIPCODE text10, COUNTRY text50
TIP: AMOUNT any
TRACKFDETAIL: FDTRACK bigint, DDATE date, DTIME ts, DUSERID bigint, ORDERNUMID bigint, TYPEID bigint,
    FLOAT bigint, DISCOUNT text, DISCP text, UNITEDCM text, QTY text, CONNOTE text, SENDTO text,
    GOODSRNOTE text, OF1 text, OF2 text, DESCRIPTION text, SPECIAL text, GOTHER text, TOTAL money,
    SHOPPRINT money, CLIENTID money|bigint, FDATE ts, DUEDATE ts, URGENT bool, DORM bool, CLEAR bool,
    NOREF bool, MIRROR bool, BEVELLED bool, UNBEVELLED bool, SOE bool, MTOM bool, TOPIC bool, TASM bool,
    ASIS bool, REGLAZE bool, BOX bool, STANDB bool, WPROOF bool
TRACKFMOUNT: TRACKMOUNTID bigint, DDATE date, DTIME ts, DUSERID bigint, MOUNTID bigint, ORDERNUMID bigint,
    DESCRIPTION text, L text, R text, T text, B text, ACROSS text, DOWN text
TRACKFPRICELIST: TRACKPRICEID bigint, DDATE date, DTIME ts, DUSERID bigint, PLIST bigint, ORDERNUMID bigint,
    DESCRIPTION text, TYPE text, MEDIUM text, SUPPLIER text, CODE text, COSTCODE text, TOTAL text,
    PRODUCTID text
TRACKINVOICE: GTRACKID any, DDATE date, DTIME ts, DUSERID any, GOODSID any, PRODUCTNAME any, SUPPLIERID any,
    PRODUCTID any, FWTM any, CREDITFLAG any, CREDITNOTE any, INVOICENO any, LINKTOINVNO any, USERID any,
    SELPERKILOGRAM any, DATERECEIVED any, POSTDATE any, COSTPRICE any, TOTAL any, VAT any, EXPENSECATID any,
    QUANTITY text, BONUS text, CREDITQTY text, REPLACEQTY bool
TRACKPRODUCT: PTRACKID any, DDATE date, DTIME ts, DUSERID any, PRODUCTID any, SUPPID any, PRODUCTNAME any,
    MAKERID any, COSTPRICE any, RETAILPRICE any, QUANTITY any, QUANTITYTOTAL any, UNIT any,
    QLOWINDICATOR any, QLOWWARNING any, SELPERKILOGRAM any, SERIALNUMBER any, CATEGORIE any, VATINC any,
    CONSIGNMENT any, MINMARKUP any, MAXDISCOUNT any, ITEMCODE any, PRODUCTNAMEOLD text60, TRANTIMESTAMP ts,
    TTYPE text10
TRACKQTYUPDATE: TRACKQTYID bigint, STOCKTAKEID bigint, PRODUCTID bigint, USERID bigint, ADDTIME ts,
    QTY float, QUANTITY float, QTYT float, QTYOLD float, QTYTOLD float, QTYVAR float, COSTPRICE money,
    COSTNEG money, COSTPOS money, PRODCOSTOLD money, PRODCOSTNEW money, PRODRETAILOLD money,
    PRODRETAILNEW money, PRICEUPDATE bool, CATEGORY text, RETAILTYPE text, VATINC text, ADDDATE ts,
    NOTES text250, PRODUCTNAME text150, ITEMCODE text150, OTID_LINK int, USER_NOTE text250,
    QTY_SINGLE money, QTY_PACK money, QTY_CASE money, QTY_PALLET money|bigint, SINGLE_NOTE text10,
    PACK_NOTE text10, CASE_NOTE text10, PALLE_NOTE text10, COUNT_1 float, COUNT_2 float, COUNT_3 float,
    COUNT_4 float, COUNT_5 float
TRACK_RECIPE: TRP_ID int, TRP_OPENTABLEID int, TRP_DATE ts, TRP_PRODUCTID int, TRP_QUANTITY float,
    TRP_WEIGHT float
TRANSACT: TRANSACTID any, T_DATE date, PAYMENT text6, TDATESTAMP ts, AMOUNT money, METHODID any,
    DESCRIPTION text, USERID any, VAT money, EXPENSECATID any, ACCID any, CASHUP flag3, VIAPOS bool,
    CREGNAMEID int, TENDERPAYMENT bool, UNIQUEID text60, TEMP_1 text6, TEMP_2 int, ORIGIN text10,
    T_DATE_TS ts
TRANSENT: TRS_ID int, TRS_OPENTABLEID int, TRS_DATE ts, TRS_TYPE text25, TRS_STATUS text25,
    TRS_UID_1 text60, TRS_UID_2 text60, TRS_UID_3 text60, TRS_QR_CODE text500, TRS_PAYMENTTYPE text5,
    TRS_TOTAL money, TRS_VAT money, TRS_VAT_AMOUNT money, TRS_TAX money, TRS_TAX_AMOUNT money,
    TRS_TAX2 money, TRS_TAX2_AMOUNT money, TRS_MESSAGE text250, TRS_TRAN_DATE text40,
    TRS_INTEGRATOR_DATE text20, TRS_UID_4 text60, TRS_UID_5 text60, TRS_UID_6 text60, TRS_UID_7 text60
TRANSFERSOLD: SOLDDATE any, SUPPLIER any, SOLD_INC any, COST_EXC any, VAT any, PRODUCT any
USERS: USERID any, USERKEY any, FIRSTNAME any, LASTNAME any, DATEOFBIRTH any, TELHOME any, TELMOBILE any,
    ACCESSCODE any, DATEEMPLOYED any, PHYSICALADDRESS any, EMAIL any, CITYPH any, POSTALCODEPH any,
    BUILDING any, DISC any, OCCUPATION any, MONTHLYWAGE any, HOURLYWAGE any, UACTIVE bool, STAFFREF text15,
    AUTOCLOCKOUT bool, CLOCKOUTHOURS money, GUID text60, CREG_NAME int, CREG_PORT text10
USER_FINGER: UF_ID int, UF_USERID int, UF_FINGER_ID int, UF_TEMPLATE blobbin, UF_DATECREATED ts,
    UF_LASTUPDATED ts, UF_ACTIVE bool, UF_TYPE text10
VOIDBEANS: WHY any, TOTAL any, OPENTABLEID any
VOIDMISC: VOIDMISCID any, OPENTABLEID any, PRODUCTNAME any, AMOUNT any, USERID any, WHY any
VOIDTABLE: VOIDID bigint, OPENTABLEID any, PRODUCTSSOLDID any, USERID any, WHY text, QUANTITY float,
    VOIDDATE date, VAT any, WRITEOFF float, ORDERSENT bool, LASTUPDATED ts, PRODUCTNAME text150, RETAIL num,
    TOTAL num
VOSK_SYNC_LOG: VSL_ID int, VSL_JOB_NAME text50, VSL_GUID text60, VSL_TRANSACTION_DATE ts, VSL_STATUS text50,
    VSL_SERVER_RESPONSE text120, VSL_USER int, VSL_LASTUPDATED ts, VSL_PVID int, VSL_BP_SYSTEMID text5,
    VSL_FILENAME text260, VSL_WH_SYNCID text60, VSL_WH_ID int
YOURINFO: MYINFOID any, DBVERSION text8, YOURKEY bigint, VERSION text, GRNPREFIX any, STARTDATE date,
    BANKBALANCE any, PETTYCASH any, COMPANY any, VATREGNO any, COREGNO any, WEBADDRESS any, EMAIL any,
    CELL any, PHYSICALADDRESS any, BUILDING any, CITYPH any, POSTALCODEPH any, TEL any, FAX any,
    PHYSICALADDRESS2 any, CITYPH2 any, POSTALCODEPH2 any, TEL2 any, FAX2 any, POSTALADDRESS any, CITYPA any,
    POSTALCODEPA any, VATREG flag3, COST flag3, BUILDING2 text, LOCKDATE ts, SIGNEDIN bool, FCPREFIX any,
    FPSUPP any, FPCAT any, WAREHOUSE_SYNC_ID text60, LIQUORLICENSE text30, LIQUORLICENSE_2 text30,
    LIQUORLICENSE_3 text30, VAT money, TAX1 money, SERVICECHARGE money, FINMONTHEND text15,
    FINYEAREND money, CLIENTPRICECAT int, USE_AVGCOST bool
YTERMINALS: YT_ID int, YT_GUID text60, YT_LASTCHECKIN ts, YT_DATECREATED ts, YT_KEY text40,
    YT_MACHINEID text40, YT_MACHINEID2 text40, YT_IP text20, YT_PCNAME text40, YT_ACTIVE bool,
    YT_VOSKSTATUS text10, YT_CASHUP_RUNNING bool
ZRACLSLIST: ZRC_ID int, ZRC_CODE text25, ZRC_TYPE text20, ZRC_DESCRIPTION text250
ZRA_COUNTER: ZAC_ID int, ZAC_TYPE_ID int, ZAC_TYPE text25, ZAC_DATECREATED ts
ZRA_COUNTRY: ZRC_ID int, ZRC_CREATED ts, ZRC_CODE text20, ZRC_COUNTRY text50
ZRA_IMPORTS: ZRI_ID int, ZRI_GUID text60, ZRI_CREATED ts, ZRI_TASKCD text20, ZRI_DCLDE text20,
    ZRI_ITEMSEQ int, ZRI_DCLNO text30, ZRI_HSCD text20, ZRI_ITEMNM text150, ZRI_IMPTITEMSTTSCD text10,
    ZRI_ORGNNATCD text10, ZRI_EXPTNATCD text10, ZRI_PKG text20, ZRI_PKGUNITCD text20, ZRI_QTY float,
    ZRI_QTYUNITCD text10, ZRI_TOTWT float, ZRI_NETWT float, ZRI_SPPLRN text200, ZRI_AGNTNM text150,
    ZRI_INVCFCURAMT float, ZRI_INVCFCURCD text10, ZRI_INVCFCUREXCRT float, ZRI_USERQTY float,
    ZRI_ACCEPT text3
)";

// One wanted column, taken from an item such as "BATCHUPDATE text60". The schema test looks the
// name up in the catalogue and hands the family to DbColumn::Fits. Alternatives stay together in
// one string, so "bool|text5" is a single ColumnSpec and is split only when it is judged.
struct ColumnSpec {
  // Matched exactly, case included, against the name Firebird stores, so a lower case spelling in
  // the list would be reported as a missing column.
  QString Name;
  // ParseTables stores it only after KnownFamily has accepted every alternative in it. Fits relies
  // on that when it turns the digits of a textN family into a number without checking the
  // conversion.
  QString Family;
};

// The parameter of one schema test: each table in the list becomes a TableSpec, and each TableSpec
// one test. Columns may be empty, as for EXTRAVAT, and then the test asks only that the table
// exists.
struct TableSpec {
  // A std::string because gtest wants one for test names and can stream it into messages; the test
  // turns it back into a QString for the lookup. It also ends up in the test's name, so it must be
  // unique and made of letters, digits and underscores.
  std::string Name;
  // Kept in the order of the list, so the faults of a table are reported in the order in which a
  // reader finds its columns there.
  std::vector<ColumnSpec> Columns;
};

// Gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TableSpec. Without it, gtest would print a parameter as a dump of its raw bytes, both in failure
// messages and when it lists the tests.
void PrintTo(const TableSpec& t, std::ostream* os) { *os << t.Name; }

// True only when every alternative is known, so one misspelt half spoils the whole family. For
// "bool|text5", "bool" is in the plain list and "text5" passes as "text" followed by a positive
// number.
bool KnownFamily(const QString& family) {
  // The families that carry no length to check. Each of them has its own test in DbColumn::Fits,
  // and a new family needs an entry in both places: left out here, its columns are thrown out of
  // the list, and left out there, no column ever fits it except through another alternative.
  static const QStringList plain = {"int",  "bigint", "money", "float", "num",      "text",    "flag3",
                                    "bool", "date",   "ts",    "time",  "blobtext", "blobbin", "any"};
  // The split keeps empty parts, so a stray bar as in "bool|" yields an empty alternative, which
  // is neither plain nor a textN and makes the family unknown.
  for (const QString& f : family.split('|')) {
    if (plain.contains(f)) continue;
    bool ok = false;
    // The conditions run from left to right, so toInt has set ok by the time it is read. "text150"
    // gives 150 and passes; "text0" fails for its value, and "textual" fails because "ual" is no
    // number.
    if (!f.startsWith("text") || f.mid(4).toInt(&ok) <= 0 || !ok) return false;
  }
  return true;
}

// The list above, parsed; faults of the list itself go to `errors`.
std::vector<TableSpec> ParseTables(QStringList* errors = nullptr) {
  // Works in two passes: indented lines are first joined to the table they continue, then each
  // joined entry is cut into a name and its columns. Without an errors list, bad columns are
  // dropped silently, so the caller that only wants the tables still gets all the rest.
  QStringList joined;
  for (const QString& line : QString::fromUtf8(kStoreTables).split('\n')) {
    // The raw string begins and ends with a line break, so the split yields blank pieces. They
    // must go before the next test, because front() may not be called on an empty string.
    if (line.trimmed().isEmpty()) continue;
    // Looks at the line before it is trimmed, as the indentation is the only mark of a
    // continuation. An indented line with no table before it has nothing to be added to, so it
    // starts an entry of its own.
    if (line.front().isSpace() && !joined.isEmpty())
      joined.back() += ' ' + line.trimmed();
    else
      joined << line.trimmed();
  }
  std::vector<TableSpec> tables;
  // Gathers the names met so far, in the form they are compared in, so a table listed twice can be
  // reported. It holds bad entries as well as good ones.
  QStringList seenTables;
  for (const QString& entry : joined) {
    // Without a colon this is -1. Then left(-1) returns the whole entry as the name and mid(0)
    // offers the whole entry as columns, so nothing is read out of range and the entry is reported
    // as bad.
    const qsizetype colon = entry.indexOf(':');
    TableSpec table;
    table.Name = entry.left(colon).trimmed().toStdString();
    // Only reports: a repeated table is still added to the result. The message carries at most the
    // first 40 characters, enough to find the entry without printing a table of a hundred columns.
    if (errors && (colon < 0 || seenTables.contains(QString::fromStdString(table.Name))))
      *errors << "bad or repeated table: " + entry.left(40);
    // Has to follow the check for repeats, or every table would be found in the list as its own
    // duplicate.
    seenTables << QString::fromStdString(table.Name);
    // Starts empty for each table, because the same column name in different tables is normal:
    // PRODUCTID stands in BARCODE and in PRODUCT. Only a name repeated within one table counts as
    // a fault.
    QStringList seenColumns;
    // Nothing follows the colon in an entry such as "LASTCLOCKED:", and skipping empty parts turns
    // that into no columns at all instead of one empty, faulty column.
    for (const QString& item : entry.mid(colon + 1).split(',', Qt::SkipEmptyParts)) {
      // Simplified trims the item and folds runs of spaces into one, so extra spaces between name
      // and family do no harm. A forgotten comma shows up here: "QTY float BOOKOUTID bigint" gives
      // four parts instead of two.
      const QStringList parts = item.simplified().split(' ');
      // The size is tested first because the later conditions read parts[0] and parts[1], which
      // exist for certain only when there are exactly two parts.
      if (parts.size() != 2 || !KnownFamily(parts[1]) || seenColumns.contains(parts[0])) {
        if (errors) *errors << QString::fromStdString(table.Name) + ": bad or repeated column \"" + item.simplified() + '"';
        // Leaves out just this item and goes on with the next, so a single pass reports every bad
        // column of the list. It runs whether or not anybody asked for the errors.
        continue;
      }
      // Reached by accepted items only. A column first given with an unknown family is therefore
      // not held against a later, correct entry of the same name.
      seenColumns << parts[0];
      table.Columns.push_back({parts[0], parts[1]});
    }
    // The table is moved from, so its name has to be read for the list of seen tables before this
    // point.
    tables.push_back(std::move(table));
  }
  return tables;
}

// A column as the database declares it (RDB$FIELDS).
struct DbColumn {
  // Firebird's numeric type code, which decides how the other fields are to be read; Describe
  // pairs each code handled here with its SQL name. The default 0 is none of them, so a column
  // that was never filled in fits "any" and nothing else.
  int Type = 0;
  // Read for blobs only, where 1 is text and 0 is binary. Firebird also uses it on whole number
  // types to tell NUMERIC from DECIMAL, a difference that does not matter here.
  int SubType = 0;
  int Scale = 0;  // negative: decimals
  // Counts all digits, decimals included. As Scale is negative for decimals, Precision + Scale is
  // the number of digits before the decimal point.
  int Precision = 0;
  int Chars = 0;  // length of CHAR/VARCHAR in characters

  // Firebird stores NUMERIC and DECIMAL in the same types as whole numbers and tells them apart by
  // scale, so the test for scale 0 keeps a NUMERIC(18,2) from passing as a BIGINT. SMALLINT, type
  // 7, is refused in both cases, as it ends at 32767.
  bool Integral(bool allowBig) const { return Scale == 0 && (Type == 8 || (allowBig && Type == 16)); }
  // Accepts scaled whole numbers with enough room on both sides of the decimal point.
  // NUMERIC(15,2) has scale -2 and 15 - 2 = 13 whole digits, so it passes; NUMERIC(9,2) has only 7
  // and fails, and NUMERIC(15,1) fails for its single decimal.
  bool Fixed() const { return (Type == 7 || Type == 8 || Type == 16) && Scale <= -2 && Precision + Scale >= 9; }
  // Takes single and double precision alike; nothing here asks how many digits a floating column
  // keeps.
  bool Floating() const { return Type == 10 || Type == 27; }
  // Covers CHAR and VARCHAR but not text blobs. Chars is a length in characters only where this is
  // true, so the tests in Fits call it before they compare lengths.
  bool Char() const { return Type == 14 || Type == 37; }
  // The subtype must match exactly, so a text blob never passes for a binary one or the other way
  // round.
  bool Blob(int subType) const { return Type == 261 && SubType == subType; }

  // Words the column's declared type for a fault message, so that the reader can compare it with
  // the wanted family. No check depends on the text.
  QString Describe() const {
    switch (Type) {
      case 7: case 8: case 16:
        // Scale is stored negative and turned round for display: precision 15 with scale -2 reads
        // NUMERIC(15,2). A DECIMAL column is shown as NUMERIC too, since only the type, scale and
        // precision are looked at.
        if (Scale < 0) return QString("NUMERIC(%1,%2)").arg(Precision).arg(-Scale);
        return Type == 7 ? "SMALLINT" : Type == 8 ? "INTEGER" : "BIGINT";
      case 10: return "FLOAT";
      case 27: return "DOUBLE PRECISION";
      case 12: return "DATE";
      case 13: return "TIME";
      case 35: return "TIMESTAMP";
      case 14: return QString("CHAR(%1)").arg(Chars);
      case 37: return QString("VARCHAR(%1)").arg(Chars);
      case 23: return "BOOLEAN";
      // Shows the subtype as a number, because that is what makes a blob fit or fail: a column
      // wanted as blobtext but declared binary reads "BLOB SUB_TYPE 0".
      case 261: return QString("BLOB SUB_TYPE %1").arg(SubType);
      // Keeps the bare code for a type without a name here, so that the message still says what
      // the database holds.
      default: return QString("type %1").arg(Type);
    }
  }

  // One fitting alternative is enough, and the first one ends the search. With "bool|text5", a
  // VARCHAR(5) fails "bool" because its type is 37 and not 23, then passes "text5" because 5
  // characters are at least 5.
  bool Fits(const QString& family) const {
    for (const QString& f : family.split('|')) {
      // Comes before any look at the type, so the column may be anything, even a type that has no
      // family here. What remains checked is that the column exists, which the caller does before
      // it calls this.
      if (f == "any") return true;
      // The strict one of the two: a BIGINT column fails "int", while "bigint" takes either size.
      // A column that may be declared both ways therefore has to be listed as "bigint".
      if (f == "int" && Integral(false)) return true;
      if (f == "bigint" && Integral(true)) return true;
      // Together with the next test this makes "num" the union of the two: it takes a
      // NUMERIC(15,2) and a DOUBLE PRECISION. "money" alone refuses floating types, which cannot
      // hold most cent amounts exactly.
      if ((f == "money" || f == "num") && Fixed()) return true;
      if ((f == "float" || f == "num") && Floating()) return true;
      // Without a number no length is asked for, so even a VARCHAR(1) fits. This is also the one
      // text family that accepts a text blob; textN wants a real CHAR or VARCHAR.
      if (f == "text" && (Char() || Blob(1))) return true;
      // Three characters are what "yes" needs; a CHAR(2) column would take "no" but not "yes".
      // Longer columns pass as well.
      if (f == "flag3" && Char() && Chars >= 3) return true;
      // The number is the least length, not the exact one: for text150, a VARCHAR(150) or
      // VARCHAR(200) fits and a VARCHAR(100) does not. Firebird refuses to store a text longer
      // than its column, so a shorter column would make such writes fail.
      if (f.startsWith("text") && f.size() > 4 && Char() && Chars >= f.mid(4).toInt()) return true;
      if (f == "bool" && Type == 23) return true;
      // A TIMESTAMP can hold a plain date, so it is accepted here. The reverse does not hold: "ts"
      // refuses a DATE column, which would lose the time of day.
      if (f == "date" && (Type == 12 || Type == 35)) return true;
      if (f == "ts" && Type == 35) return true;
      // Only TIME itself passes. A TIMESTAMP is refused, although it contains a time of day,
      // because it would bring a date along with it.
      if (f == "time" && Type == 13) return true;
      // Unlike plain "text", this refuses a CHAR or VARCHAR of any length. Where both are
      // acceptable the list says so, as DESCRIPTION.NOTE does with "text1000|blobtext".
      if (f == "blobtext" && Blob(1)) return true;
      if (f == "blobbin" && Blob(0)) return true;
    }
    // Reached when no alternative fitted. A family unknown to all the tests ends here too, so a
    // misspelling would count against the column and not pass unnoticed.
    return false;
  }
};

using Catalogue = QHash<QString, QHash<QString, DbColumn>>;

// Every user table's columns, read once per test program (the template is the same for every test).
const Catalogue& ReadCatalogue(const QSqlDatabase& db) {
  // Empty until the first call has finished, and kept until the program ends, so the returned
  // reference stays valid for every caller. The database passed in matters on that first call
  // only; later calls return before they use it.
  static std::optional<Catalogue> catalogue;
  if (catalogue) return *catalogue;
  Catalogue c;
  // Joins three system tables: one row per table column, the relation it belongs to for leaving
  // out system tables, and the field definition that holds the type. Firebird pads these names
  // with spaces, hence the trim, without which no lookup would match. Attributes that do not apply
  // to a type may be null and are read as 0.
  QSqlQuery q = ExecSql(db,
                        "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, "
                        "coalesce(f.rdb$field_sub_type, 0), coalesce(f.rdb$field_scale, 0), "
                        "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$character_length, f.rdb$field_length, 0) "
                        "from rdb$relation_fields rf "
                        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                        "where coalesce(r.rdb$system_flag, 0) = 0");
  // The value positions follow the order of the select list, so a column added to the query or
  // moved within it has to be changed here as well.
  while (q.next()) {
    DbColumn col;
    col.Type = q.value(2).toInt();
    col.SubType = q.value(3).toInt();
    col.Scale = q.value(4).toInt();
    col.Precision = q.value(5).toInt();
    // For types that are not text there is no character length, and the query falls back to the
    // field length in bytes. An INTEGER therefore arrives with 4 here, a number with no meaning
    // for Fits, which reads Chars only once Char() is true.
    col.Chars = q.value(6).toInt();
    // The outer lookup creates the table's entry when its first column arrives, so the rows may
    // come in any order and need no grouping by table.
    c[q.value(0).toString()][q.value(1).toString()] = col;
  }
  // Stored only when complete. An exception while reading would leave the static empty, and the
  // next test would read again instead of judging its table by half a catalogue.
  catalogue = std::move(c);
  return *catalogue;
}

// Checks the list by itself, without a store database. The tests per table are made from a parse
// that drops bad columns silently, so a typing error would merely shrink what they check; this is
// where it comes to light.
TEST(SchemaColumnsList, IsWellFormed) {
  QStringList errors;
  // Does the parsing that fills errors, so it has to come before the check below. The lower bound
  // on the number of tables catches a list that has been cut short or joined into a few entries,
  // which need not produce a single error.
  EXPECT_GT(ParseTables(&errors).size(), 100u);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Combines the store fixture with access to the parameter. StoreDbTest already brings gtest's own
// Test base along, so only the parameter interface is added; TestWithParam would bring in a second
// Test base.
class SchemaColumnsTest : public testsupport::StoreDbTest, public ::testing::WithParamInterface<TableSpec> {};

// Goes from the list to the database and not back: a column that the store has but the list lacks
// is never reported. A new column is covered only once it has been entered in the list.
TEST_P(SchemaColumnsTest, ColumnsHoldTheirValues) {
  const TableSpec& expected = GetParam();
  const Catalogue& catalogue = ReadCatalogue(Db->QueltoDBConnection.Db());
  const QString table = QString::fromStdString(expected.Name);
  // Ends the test for a missing table. Going on would look up each column in an empty table and
  // bury the one real fault under a message for every column.
  ASSERT_TRUE(catalogue.contains(table)) << "table " << expected.Name << " is missing";
  // On a const QHash the subscript returns a value, not a reference into the hash. Binding it to a
  // const reference keeps that value alive to the end of the test, and Qt's implicit sharing makes
  // the copy cheap.
  const QHash<QString, DbColumn>& columns = catalogue[table];
  // Collects everything wrong with the table before anything fails, so one run shows all columns
  // to be corrected and not just the first.
  QStringList faults;
  for (const ColumnSpec& want : expected.Columns) {
    // Names are declared upper case (quoted or not) so that the programs' unquoted names find them.
    const auto it = columns.find(want.Name);
    // The missing case has to be handled first, because the iterator may be read only when it is
    // not the end. A column of the wrong type gives a message such as "PRICE is INTEGER (want
    // money)".
    if (it == columns.end())
      faults << want.Name + " missing (want " + want.Family + ")";
    else if (!it->Fits(want.Family))
      faults << want.Name + " is " + it->Describe() + " (want " + want.Family + ")";
  }
  EXPECT_TRUE(faults.isEmpty()) << expected.Name << ": " << faults.join("; ").toStdString();
}

// Parses the list while gtest registers its tests, before any test body runs. The last argument
// names each test after its table, as in
// StoreTables/SchemaColumnsTest.ColumnsHoldTheirValues/BARCODE, so a single table can be picked
// with a filter. Gtest stops the program when such a name is repeated or contains anything but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StoreTables, SchemaColumnsTest, ::testing::ValuesIn(ParseTables()),
                         [](const ::testing::TestParamInfo<TableSpec>& info) { return info.param.Name; });

// A fixture of its own without a parameter, so the release is checked once and not again for every
// table.
class SchemaVersionTest : public testsupport::StoreDbTest {};

TEST_F(SchemaVersionTest, CompanyRowCarriesTheRelease) {
  // Picks the company row by its key without limiting the number of rows, so that the last check
  // of the test can notice a second one.
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select DBVERSION from YOURINFO where YOURKEY = 1");
  // Has to stop the test when there is no row, because the value read next exists only after
  // next() has succeeded.
  ASSERT_TRUE(q.next()) << "no company row with YOURKEY 1";
  EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("3.4.84.0"));
  // Asks for a further row and expects none. With two rows for the key, the release a program
  // reads could depend on which of them the database returns first.
  EXPECT_FALSE(q.next()) << "more than one company row with YOURKEY 1";
}

}  // namespace
