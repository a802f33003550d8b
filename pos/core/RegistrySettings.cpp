/*
 * Gives each named registry setting one type and one default, and reads settings through that
 * table so that every caller of these functions gets the same fallback. The rows and the
 * head-office list are fixed arrays; each gets an index, built on first use and keyed by the
 * folded section and value names. A typed read looks up its row, checks the row's type, turns the
 * default text into a bool, an int or a string, and hands that to the registry as the fallback. An
 * unlisted name or a wrong type raises std::logic_error, while FindRegSetting and HeadOfficeMaySet
 * answer null or false for unknown names.
 */
#include "pos/core/RegistrySettings.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <stdexcept>

#include "platform/Registry.h"

namespace {

// One-letter names keep each row of the table on one line. A row's type decides which reader
// accepts it, since Typed compares it exactly. The default of a Boolean row is text like all the
// others: "0" is false and anything else is true, so a new row should carry "0" or "1" and not a
// word such as "false", which would read as true.
constexpr TRegType B = TRegType::Boolean;
// The default of an Integer row has to be a plain decimal number that fits an int, with a minus
// sign where needed, as in the "-1" of General\CregID. It is converted only when it is asked for,
// so a mistyped number is not noticed by the compiler and comes out as 0.
constexpr TRegType I = TRegType::Integer;
// A Text row's default is handed out unchanged, even where it looks like a number: CDraw\Esc1
// holds "27" and Invoice\PageLength holds "140". Their callers have to read them as text and
// convert them on their own; an integer read of such a row throws.
constexpr TRegType T = TRegType::Text;

// Where two screens once read a value with different defaults, the default of the screen that acts on
// the value is kept here; the comments name the values where the settings editor or another screen
// used to show another one.
constexpr TRegSetting kSettings[] = {
    // General
    // The settings editor showed it off; the program start reads it on.
    {"General", "LogIn", B, "1", "program start shows the database-profile log-in form"},
    {"General", "Multiple", B, "0", "several copies of the program may run at once"},
    {"General", "AutoServerConnect", B, "0", "take the database host from the LAN discovery"},
    {"General", "ServerOrClient", T, "", "this PC's role in the LAN discovery: \"server\" or \"client\""},
    // The settings editor showed it off; the start-up reads it on.
    {"General", "RemindSignIn", B, "1", "cloud sign-in reminder on"},
    {"General", "BatchTracking", B, "0", "product batches are tracked"},
    {"General", "ShowCaseSize", B, "0", "case sizes are shown"},
    {"General", "InStoreServer", B, "0", "start the local application server from the home screen"},
    {"General", "VoskGlobalSettings", B, "0", "apply the global settings file at start-up and after a cloud import"},
    {"General", "CregID", I, "-1", "this till's cash-register number; -1 means not set"},
    {"General", "OrderPrefix", T, "", "prefix of order numbers"},
    {"General", "CellLower", I, "9", "a cell-phone number must be longer than this"},
    {"General", "CellUpper", I, "12", "a cell-phone number must be shorter than this"},
    {"General", "NoCharge", B, "0", "no-charge items allowed on the sales screen"},
    {"General", "NoChargeSticky", B, "0", "the no-charge choice stays set between lines"},
    {"General", "ReturnGoods", B, "1", "returned goods go back into stock"},
    {"General", "ScaleOutPut", T, "", "folder of the scale label files"},
    // Read by the cloud request thread, which cannot reach this table, with the same default.
    {"General", "POSGovernPrice", B, "1", "a cloud product import keeps the prices of products already on file"},
    // The settings editor showed it on; the daily summary timer runs only when it is set.
    {"General", "SendDaily", B, "0", "run the daily summary"},
    {"General", "SendDailyAt", T, "23:00:00", "time of day after which the daily summary is due"},
    // The daily summary timer takes an empty value as yesterday.
    {"General", "SendDailyLast", T, "", "date of the last daily summary"},
    {"General", "BackupAfterSum", B, "0", "back the database up to the cloud after the daily summary"},
    {"General", "ResetOrder", B, "1", "reset the order numbers every day"},
    {"General", "ResetOrder_date", T, "0", "moment of the next order-number reset, as a date-time number"},
    {"General", "OrderStartValue", I, "0", "value the order numbers are reset to"},
    {"General", "AutoSync", B, "0", "automatic cloud sync on"},
    {"General", "EnableMoneyDrop", B, "0", "money drops in the cash-up"},
    {"General", "PreventPricePrompt", B, "0", "no price prompt when a product is added"},
    {"General", "TakeOutOption", B, "0", "take-out choice for a new sale"},
    {"General", "VoskClientSearch", B, "0", "client search through the cloud service"},
    {"General", "BackupDaily", B, "0", "cloud backup after a shift close"},
    {"General", "ForceMoneyCount", B, "1", "the cash-up needs a money count"},
    {"General", "ManageUsersInVosk", B, "0", "users are managed in the cloud"},
    {"General", "PrintCashupWB", B, "0", "print the cash-up"},
    {"General", "PrintMoneyCount", B, "1", "print the money count"},
    {"General", "VarReportInvDesc", B, "0", "variance report shows the invoice description"},
    {"General", "OnScreenCredits", B, "0", "removed lines are booked as separate reversal lines"},
    {"General", "Vosk_Sync_Version_2", T, "V2", "\"V2\" selects the second cloud sync version"},

    // CReg
    {"CReg", "terminal", T, "", "this terminal's branch identity in the LAN and the cloud"},
    {"CReg", "ClientTerminal", B, "0", "this PC is a client terminal"},
    {"CReg", "BtnInterfaceImage", B, "0", "pictures on buttons"},
    {"CReg", "UseFingerPrint", B, "0", "staff sign in by fingerprint"},
    {"CReg", "Use_Client_FingerPrint", B, "0", "clients identified by fingerprint"},
    {"CReg", "ShowKeyPad", B, "0", "on-screen key pad"},
    {"CReg", "ShowButons", B, "0", "the sales screen shows the product buttons"},
    {"CReg", "TotalPos", T, "right", "side of the totals panel on the sales screen"},
    {"CReg", "Main", I, "0", "not 0: the sales screen shows the \"Menu\" tab first, 0: the \"Scan\" tab"},
    {"CReg", "ClearItems", B, "1", "the \"Clear Items\" button is visible"},
    {"CReg", "Description", B, "1", "show the product description"},
    // The settings editor showed it off; the sales screen hides the panel unless it is set off.
    {"CReg", "HideBPanel", B, "1", "the button panel is hidden when the sales screen shows"},
    {"CReg", "SaveTenderFrom", B, "0", "store the sale when the tender form shows"},
    {"CReg", "ShowOrders", B, "0", "the sales screen opens on the kitchen-order page"},
    {"CReg", "Client", B, "0", "a new sale asks for the client"},
    {"CReg", "UseOrders", B, "0", "the sale must be sent as an order"},
    {"CReg", "InvCheck", B, "0", "check invoice numbers"},
    {"CReg", "AllowNegativeSale", B, "0", "selling below zero stock allowed"},
    {"CReg", "AutoLockPOS", B, "0", "the sales screen locks itself"},
    {"CReg", "AutoCloseShift", B, "0", "close the shift silently before the daily summary"},
    // The settings editor showed rounding on with a step of 10; the sale rounding reads off and 5.
    {"CReg", "Round", B, "0", "cash rounding on"},
    {"CReg", "CentsToRound", I, "5", "rounding step in cents"},
    {"CReg", "MiscSales", B, "0", "the sales screen sells miscellaneous items only"},
    {"CReg", "PassToClosePOS", B, "0", "leaving the sales screen needs a password"},
    {"CReg", "DisableShortcuts", B, "0", "keyboard shortcuts off"},
    {"CReg", "QtyAdjuFromLocation", B, "0", "quantity adjustments come from a location"},
    {"CReg", "STCountColumns", B, "0", "stock sheets show the count columns"},
    {"CReg", "ScanQtySticky", B, "1", "the scan quantity stays set between scans"},
    {"CReg", "SendOrderNewSale", B, "1", "kitchen orders are sent when a new sale starts"},
    {"CReg", "AskForPass", B, "0", "back-office commands keep the signed-in user"},
    {"CReg", "CustDisplay_3", B, "0", "kitchen display 3 also serves as customer display"},
    {"CReg", "ForceVoskSync", B, "0", "cloud sync forced on the partner edition"},
    {"CReg", "StockTakeShowInStock", B, "1", "stock take shows the quantity in stock"},
    {"CReg", "HideLoyaltyKeyPad", B, "0", "the loyalty screen hides its key pad"},
    {"CReg", "ForceStocktake", B, "0", "the user cash-up needs a stock take"},
    {"CReg", "PrintCancelOrder", B, "0", "print a cancellation slip for removed order lines"},
    {"CReg", "CashupClockOut", B, "1", "the user cash-up clocks the user out"},
    {"CReg", "AutoBackup", B, "0", "the seven-day cloud backup reminder is not shown"},
    {"CReg", "LoyaltyPrompt", B, "0", "PAY asks for the loyalty card"},
    {"CReg", "ForceTenderAmount", B, "0", "the tender needs an amount"},
    {"CReg", "DisableCheque", B, "0", "hide the cheque tender"},
    {"CReg", "DisableZapper", B, "0", "hide the Zapper tender"},
    {"CReg", "DisableAccount", B, "0", "hide the account tender"},
    {"CReg", "DisableCash", B, "0", "hide the cash tender"},
    {"CReg", "DisableCard", B, "0", "hide the card tender"},
    {"CReg", "DisableVoucher", B, "0", "hide the voucher tender"},
    {"CReg", "DisableEFT", B, "0", "hide the EFT tender"},
    {"CReg", "DisableSnapscan", B, "0", "hide the SnapScan tender"},
    {"CReg", "DisableCashGuard", B, "0", "hide the cash-recycler tender"},
    {"CReg", "DisableUserTender", B, "0", "hide the user tender"},
    {"CReg", "DisableRoomCharge", B, "0", "hide the room-charge tender"},
    {"CReg", "DisableServiceCharge", B, "0", "hide the service charge"},
    {"CReg", "MTCChange", B, "0", "change offered in the other currencies"},
    {"CReg", "CloseAddProduct", B, "1", "the price list closes after adding a product"},
    {"CReg", "SimpleViewSelect", B, "0", "the till home menu uses the simple view"},
    {"CReg", "SimpleView", B, "0", "the sales screen and tender use the simple view"},
    {"CReg", "TenderPriceUpdate", B, "0", "the tender form may update prices"},
    // The settings editor showed it on; the rounding reads it off.
    {"CReg", "RoundUpCreditOnly", B, "0", "the other rounding rule only for credit notes"},
    {"CReg", "RoundUp", B, "0", "the other rounding rule"},
    {"CReg", "RoundCashOnly", B, "1", "round cash tenders only"},
    {"CReg", "ForceLoyalty", B, "0", "the loyalty screen is required"},
    {"CReg", "StockViewOrderBy", I, "0", "sort choice of the inventory screen"},
    {"CReg", "SendStockTakeOnProcess", B, "0", "e-mail the stock take when it is processed"},
    {"CReg", "ClientLinkIndex", I, "2", "search choice of the client link screen"},
    {"CReg", "SMSCustomerOrder", B, "0", "text the customer about the order"},
    {"CReg", "SMSCustomerTotal", B, "0", "text the customer the sale total"},
    {"CReg", "RewardTenderCheck", B, "0", "PAY checks reward tenders"},
    {"CReg", "ModTapNext", B, "1", "a tap on a modifier answer moves to the next question"},
    {"CReg", "DefaultPrintKitchen", B, "0", "a product without a button prints in the kitchen"},
    {"CReg", "KitchenPrompt", B, "0", "ask the cashier for the print location"},
    {"CReg", "KitchenPromptForce", B, "0", "the print location must be chosen"},
    {"CReg", "CardMaxMatchInv", B, "0", "card amount may not exceed the invoice"},
    {"CReg", "CashupSnapShotProduct", B, "0", "stock snapshot at the cash-up"},
    {"CReg", "DefaultRoomCharge", B, "0", "room charge is the default tender"},
    {"CReg", "EmailCasup", B, "1", "e-mail the cash-up"},
    {"CReg", "EmailItemsSold", B, "0", "e-mail the items sold"},
    {"CReg", "EmailPriceVariance", B, "1", "e-mail the price variance"},
    {"CReg", "EmailProductsPerHour", B, "1", "e-mail the products sold per hour"},
    {"CReg", "EmailStockLow", B, "1", "e-mail the low-stock list"},
    {"CReg", "EmailStockSoldA4", B, "1", "e-mail the stock sold on A4"},
    {"CReg", "EmailSummary", B, "1", "e-mail the summary"},
    {"CReg", "EmailVariance", B, "1", "e-mail the variance"},
    {"CReg", "ExitModifiers", B, "0", "modifier questions may be left"},
    {"CReg", "ProdSnapShot_Daily", B, "0", "daily stock snapshot"},
    {"CReg", "SearchModifiers", B, "0", "modifiers can be searched"},
    {"CReg", "ClientOverrideMaxDisc", B, "1", "a client's discount may pass the product's maximum discount"},
    {"CReg", "SlipAccBalance", B, "0", "the slip shows the account balance"},
    {"CReg", "freePrintDll", B, "1", "free the print library after printing"},
    {"CReg", "CheckOrderNum", B, "1", "check the order number on the client link screen"},
    {"CReg", "Zero", B, "0", "zero sales are removed even when they carry voids"},
    {"CReg", "SelectReturn", B, "0", "after a sale the screen returns to the till home menu"},
    {"CReg", "WaitorForceClockOff", B, "0", "waiters clock out before their report is printed"},
    {"CReg", "DisableKitchPrinter", B, "0", "sent orders print no kitchen tickets"},
    {"CReg", "POSCashBack", B, "0", "a card payment above the amount due is taken as cash back"},
    {"CReg", "AddPayAddress", T, "255.255.255.255", "where \"Send Payment...\" sends the remote card request"},
    {"CReg", "AddPayPort", I, "5321", "the UDP port of the remote card request"},

    // Slip
    {"Slip", "SlipNumber", I, "1", "next slip number"},
    {"Slip", "AskNumber", B, "0", "ask for a number on the slip"},
    {"Slip", "ShowScanBarcode", B, "1", "show the barcode entry line"},
    {"Slip", "ShowStockLowB", B, "0", "show the low-stock button"},
    {"Slip", "ShowTel", B, "0", "show the telephone number on the slip"},
    {"Slip", "Vat", T, "15", "VAT percentage that seeds an empty company row"},
    {"Slip", "Tax1", T, "", "second tax percentage that seeds an empty company row"},
    {"Slip", "ServiceCharge", T, "", "service charge percentage that seeds an empty company row"},
    {"Slip", "TableNumber", I, "1", "next order number"},
    {"Slip", "GlobalOrderNum", B, "1", "order numbers come from the database's shared counter"},
    // The tender read it on; the sales screen and the till home menu, which ask for the T-number, read off.
    {"Slip", "TNum", B, "0", "every sale asks for a T-number"},
    {"Slip", "oki", T, "", "printer of the role \"inv_p\""},
    {"Slip", "thermal", T, "", "printer of the role \"slip_p\""},
    {"Slip", "kitchen", T, "", "printer of the role \"kitchen_p\""},
    {"Slip", "kitchen2", T, "", "printer of the role \"kitchen2_p\""},
    {"Slip", "kitchen3", T, "", "printer of the role \"kitchen3_p\""},
    {"Slip", "kitchen4", T, "", "printer of the role \"kitchen4_p\""},
    {"Slip", "kitchen5", T, "", "printer of the role \"kitchen5_p\""},
    {"Slip", "kitchen6", T, "", "printer of the role \"kitchen6_p\""},
    {"Slip", "kitchen_name", T, "Kitchen", "name of the first kitchen printer"},
    {"Slip", "kitchen2_name", T, "Bar", "name of the second kitchen printer"},
    {"Slip", "kitchen3_name", T, "Kitchen 2", "name of the third kitchen printer"},
    {"Slip", "kitchen4_name", T, "Bar 2", "name of the fourth kitchen printer"},
    {"Slip", "kitchen5_name", T, "Kitchen 3", "name of the fifth kitchen printer"},
    {"Slip", "kitchen6_name", T, "Bar 3", "name of the sixth kitchen printer"},
    {"Slip", "PreventTip", B, "0", "the tender form takes no tip"},
    {"Slip", "PrintClientPayout", B, "1", "print the client pay-out slip"},
    {"Slip", "ShowDiscountReason", B, "0", "the slip shows the discount reason"},
    {"Slip", "TipPrompt", B, "0", "ask for a tip at the end of the sale"},
    {"Slip", "Image", B, "0", "the slip carries the logo"},
    {"Slip", "OrderSplit", B, "0", "kitchen orders are split"},
    {"Slip", "ShowLoyaltyQR", B, "0", "the slip shows the loyalty QR code"},
    {"Slip", "TipPayout", B, "1", "tips are paid out"},
    // The settings editor showed it off; the kitchen-order sending reads it on.
    {"Slip", "KDS_Old", B, "1", "kitchen orders go through the older kitchen-display server call"},
    {"Slip", "KDS_Active", B, "0", "sent orders also go to the kitchen displays"},
    {"Slip", "SlipNoToPrint", I, "1", "copies of a slip"},
    {"Slip", "CutInvoice", B, "0", "send the paper cut after each slip"},
    {"Slip", "CutInvoice_C", T, "m", "the character sent after ESC to cut"},
    {"Slip", "ProtName", T, "", "raw printer target of the cut: a CUPS queue, a device path or tcp://host:port"},
    {"Slip", "Open_C", B, "0", "kick the drawer through the slip printer after each slip"},
    {"Slip", "Open_PC", T, "a", "the characters sent after ESC to kick the drawer through the slip printer"},
    // Till slip content and its report fields.
    {"Slip", "ShowSCode", B, "1", "the slip shows each line's stock code"},
    {"Slip", "ShowUnitPrice", B, "0", "slip lines of more than one item start with the unit price"},
    {"Slip", "SlipExclVAT", B, "0", "slip amounts of VAT lines without VAT, with a sub-total before the taxes"},
    {"Slip", "ShowDisc", B, "0", "the slip shows line discount percentages"},
    {"Slip", "CharCount", I, "20", "width of slip descriptions in characters"},
    {"Slip", "CharWrapCount", I, "200", "characters that fit on one line of the slip's description column"},
    {"Slip", "SlipShowVAT", B, "1", "the slip's totals show the tax lines"},
    {"Slip", "LMargin", I, "0", "left margin of the slip in millimetres"},
    {"Slip", "TShift", I, "0", "narrows the slip layout by this many design pixels"},
    {"Slip", "ShowModifier", B, "0", "the slip lists each line's modifiers"},
    {"Slip", "ShowModPriceOnly", B, "0", "the slip lists only modifiers with a price"},
    {"Slip", "ShowModPrice", B, "0", "the slip shows modifier prices"},
    {"Slip", "TTableNum", B, "0", "the slip shows the order number"},
    {"Slip", "ShowCost", B, "0", "the slip's totals show the cost and the margin"},
    {"Slip", "InvoiceViewerURL", T, "https://vosk.quelto.com/invoice",
     "online client-invoice viewer of the slip's QR link"},

    // TillMode
    {"TillMode", "getuser", B, "0", "false until the program has run once for this user"},
    {"TillMode", "UserInfo", T, "0", "user preset in the till-user dialog"},
    {"TillMode", "Startup", B, "0", "open the sales screen at the end of start-up"},
    {"TillMode", "IsTillMode", B, "1", "till mode"},
    {"TillMode", "frames", T, "no", "\"yes\" switches the picture-framing screens on"},
    {"TillMode", "Attendence", B, "0", "open the attendance screen after start-up"},
    {"TillMode", "win Startup", B, "0", "start with the operating system"},

    // CDraw: cash drawer and pole display
    {"CDraw", "Port", T, "COM1", "cash drawer port"},
    {"CDraw", "BaudRate", T, "br9600", "cash drawer baud rate"},
    {"CDraw", "DataBits", T, "dbEight", "cash drawer data bits"},
    {"CDraw", "StopBits", T, "sbOneStopBit", "cash drawer stop bits"},
    {"CDraw", "Port2", T, "COM3", "pole display port"},
    {"CDraw", "BaudRate2", T, "br9600", "pole display baud rate"},
    {"CDraw", "DataBits2", T, "dbEight", "pole display data bits"},
    {"CDraw", "StopBits2", T, "sbOneStopBit", "pole display stop bits"},
    {"CDraw", "Data", T, "07", "data sent to open the drawer"},
    {"CDraw", "USBData", T, "7", "data sent to open a USB drawer"},
    {"CDraw", "OpenVia", T, "serial", "how the drawer is opened"},
    {"CDraw", "Open", B, "0", "cash drawer in use"},
    {"CDraw", "DrawFlagCashOnly", B, "0", "open the drawer for cash sales only"},
    {"CDraw", "RTSTogle", B, "0", "RTS toggle flow control on the drawer port"},
    {"CDraw", "SetDefaultPrinter", B, "1", "set the default printer (stored only)"},
    {"CDraw", "TillUserCheckPass", B, "1", "the till-user dialog asks for the password"},
    {"CDraw", "Esc1", T, "27", "first byte of the raw drawer command, decimal"},
    {"CDraw", "Esc2", T, "112", "second byte of the raw drawer command"},
    {"CDraw", "Esc3", T, "48", "third byte of the raw drawer command"},
    {"CDraw", "Esc4", T, "112", "fourth byte of the raw drawer command"},
    {"CDraw", "Esc5", T, "", "fifth byte of the raw drawer command"},
    {"CDraw", "UserDrawer", T, "", "\"user\": each user has a drawer of their own"},
    {"CDraw", "Port4", T, "Com4", "per-user drawer port, as the settings editor sets it"},
    {"CDraw", "BaudRate4", T, "br9600", "per-user drawer baud rate"},
    {"CDraw", "DataBits4", T, "dbEight", "per-user drawer data bits"},
    {"CDraw", "StopBits4", T, "sbOneStopBit", "per-user drawer stop bits"},
    {"CDraw", "USBDriver", T, "libusbcr.so", "USB cash-drawer driver library: a path, or a file name in the program folder or the library path"},
    {"CReg", "FingerprintDriver", T, "libfingerprint.so", "fingerprint reader driver library: a path, or a file name in the program folder or the library path"},
    {"CReg", "CashGuardDriver", T, "libcashguard.so", "cash recycler driver library: a path, or a file name in the program folder or the library path"},

    // Scale
    {"Scale", "Port3", T, "COM2", "scale port"},
    {"Scale", "BaudRate3", T, "br9600", "scale baud rate"},
    {"Scale", "DataBits3", T, "dbEight", "scale data bits"},
    {"Scale", "StopBits3", T, "sbOneStopBit", "scale stop bits"},
    {"Scale", "DP_Weight_1", I, "5", "position of the weight in the scale's reply"},
    {"Scale", "DP_Weight_2", I, "6", "length of the weight"},
    {"Scale", "DP_Tara_1", I, "13", "position of the tare"},
    {"Scale", "DP_Tara_2", I, "6", "length of the tare"},
    {"Scale", "DP_UnitPrice_1", I, "21", "position of the unit price"},
    {"Scale", "DP_UnitPrice_2", I, "6", "length of the unit price"},
    {"Scale", "DP_Amount_1", I, "29", "position of the amount"},
    {"Scale", "DP_Amount_2", I, "7", "length of the amount"},
    {"Scale", "Open", B, "0", "serial scale in use"},
    {"Scale", "Hisense", B, "0", "the Hisense counter scale in use"},
    {"Scale", "MeasureInGrams", B, "0", "weights are entered in grams"},
    {"Scale", "ShowTara", B, "0", "the weighed-item dialog shows the tare"},
    {"Scale", "AutoClose", B, "0", "the weighed-item dialog closes by itself"},
    {"Scale", "4CustProdName", I, "21", "length of the product name in the scale file"},
    {"Scale", "HisenseDriver", T, "libpos_ad.so", "Hisense scale driver library: a path, or a file name in the program folder or the library path"},

    // Other sections
    {"COTD", "COTDP1", T, "N\\A", "coffee-of-the-day slot 1"},
    {"COTD", "COTDP2", T, "N\\A", "coffee-of-the-day slot 2"},
    {"COTD", "COTDP3", T, "N\\A", "coffee-of-the-day slot 3"},
    {"COTD", "COTDP4", T, "N\\A", "coffee-of-the-day slot 4"},
    {"COTD", "COTDP5", T, "N\\A", "coffee-of-the-day slot 5"},
    {"COTD", "COTDP6", T, "N\\A", "coffee-of-the-day slot 6"},
    {"COTD", "COTDPID", I, "0", "coffee of the day"},
    // The float dialog showed "300" as the current float; the start-up takes the float as 0.
    {"Float", "Amount", T, "0", "the till float"},
    {"FinYear", "Year", I, "2003", "the financial year"},
    {"FinYear", "StartMonth", I, "1", "first month of the financial year"},
    {"FinYear", "VATReg", B, "1", "VAT registered"},
    {"Program", "Location", T, "", "the program folder at the last close"},
    {"Invoice", "Header", T, "TAX INVOICE", "heading of printed invoices and slips"},
    {"Invoice", "ProdPerPage", I, "8", "lines per page of the continuous-paper invoice; 0: all on one page"},
    {"Invoice", "PageLength", T, "140", "page length of the continuous-paper invoice in millimetres, a decimal number"},
    {"Invoice", "TopMargin", I, "0", "top margin of the continuous-paper invoice"},
    {"Cashup", "RMargin", I, "211", "right margin of the cash-up slip report"},
    {"Integration", "Q2BDescription", T, "Room Charge", "text of room-charge lines"},
    {"Integration", "Interswitch_PORT", T, "", "port of the Interswitch terminal"},
    {"Statement", "LogoLoc", T, "", "logo file printed on slips and statements"},
    {"Statement", "ShowLogo", B, "0", "statements show the logo"},
    {"Statement", "ShowSalesRep", B, "1", "statements show the sales representative"},
    {"Statement", "TenderAmount", B, "1", "statements show the tendered amount"},
    {"Statement", "Clients", T, "25", "day of the month of client statements"},
    {"CompanyLogo", "PicPath", T, "", "company logo picture on the till home menu"},
    {"CompanyLogo", "AutoSize", B, "1", "the logo sizes itself"},
    {"CompanyLogo", "Height", I, "190", "logo height"},
    {"CompanyLogo", "Left", I, "10", "logo left"},
    {"CompanyLogo", "Top", I, "10", "logo top"},
    {"CompanyLogo", "Width", I, "500", "logo width"},
    {"KeyPad", "Left", I, "0", "key pad position, left"},
    {"KeyPad", "Top", I, "0", "key pad position, top"},
    {"Buttons", "UpsellButtonPage", I, "0", "button page of the upsell buttons"},
    {"Buttons", "UpsellButtons", T, "", "name of the upsell button set"},
    {"Buttons", "RefreshDaily", B, "0", "the upsell buttons refresh daily"},
    {"Buttons", "ButtonsHomeScreen", B, "0", "the upsell buttons show on the sales screen start"},
    {"ButtonImport", "AutoUpload", B, "0", "upload the buttons automatically"},
    {"ButtonImport", "Users", B, "0", "the cloud import brings users and access"},
    {"ButtonImport", "YourInfo", B, "0", "the cloud import brings the company row"},
    {"Stocktake", "Showcost", B, "1", "stock take shows the cost"},
    {"inventory", "viewall", B, "1", "the inventory shows every product"},
    {"keyboard", "pricelist", B, "0", "on-screen keyboard on the price list"},
    {"PriceList", "Links", B, "1", "the product finder shows a product's linked items"},
    {"PriceList", "StockCodes", B, "1", "the product finder shows a product's item codes"},
    {"PriceList", "Location", B, "1", "the product finder shows a product's locations"},
    {"PriceList", "Description", B, "1", "the product finder shows a product's description"},
    {"CReg", "ShowRetailPrice", B, "1", "the product finder shows the retail price"},
    {"CReg", "ShowQTY", B, "1", "the product finder shows the quantity in stock"},
    {"keyboard", "stocktake", B, "1", "on-screen keyboard on the stock take"},
    {"Pole", "EnablePole", B, "0", "the pole display is in use"},
    {"Pole", "Port", T, "COM3", "the pole display's port name, written by the settings editor"},
    {"Pole", "Scroll", B, "0", "the pole display scrolls its welcome text"},
    {"Pole", "PosiFlex", B, "1", "the clear command includes the byte 0x0E"},
    {"Pole", "DigiPos", B, "0", "the clear command includes 0x0C; the display is cleared before each write"},
    {"Pole", "ProLineVFD335", B, "0", "the second line is placed with ESC \"H\" 0x00"},
    {"Pole", "PoleNewLine", B, "0", "the first line starts with 0x05 instead of 0x0E"},
    {"Pole", "MessageEnable", B, "0", "a welcome text is shown while the till is idle"},
    {"Pole", "Message", T, "Point of sale powered by Quelto", "the welcome text"},
    {"FIRS", "Device", T, "", "fiscal device id of the FIRS integration"},

    // The scan tab and item codes.
    {"CReg", "EscCancel", B, "0", "Esc on the scan tab drops the sale's unsaved mark"},
    {"General", "DuplicateItemCodes", B, "0", "an item code may be given to more than one product"},

    // The calculator's own key "CR\Calc", section "Options".
    {"Calc\\Options", "VATName", T, "VAT", "the calculator's tax name"},
    // The calculator's options dialog offered 15; the calculator computes with 14.
    {"Calc\\Options", "VAT", T, "14", "the calculator's VAT rate in percent"},
    {"Calc\\Options", "NumOfDes", I, "2", "decimals of the calculator"},
    {"Calc\\Options", "Top", I, "195", "calculator position, top"},
    {"Calc\\Options", "Left", I, "135", "calculator position, left"},
    {"Calc\\Options", "IconTray", B, "0", "start the calculator with the system"},

    // Kitchen displays and order tickets.
    {"Slip", "KDS_IP", T, "", "address of kitchen display 1; unset: this computer's own, empty: not used"},
    {"Slip", "KDS_IP2", T, "", "address of kitchen display 2; unset: this computer's own, empty: not used"},
    {"Slip", "KDS_IP3", T, "", "address of kitchen display 3; unset: this computer's own, empty: not used"},
    {"Slip", "KDS_PORT", T, "209", "TCP port of kitchen display 1"},
    {"Slip", "KDS_PORT2", T, "209", "TCP port of kitchen display 2"},
    {"Slip", "KDS_PORT3", T, "209", "TCP port of kitchen display 3"},
    {"Slip", "SendOrderViaServer", B, "0", "order tickets are printed by the local application server"},
    {"Slip", "SendOrderIP", T, "localhost", "host of the local application server that prints order tickets"},
    {"Slip", "SendOrderPort", I, "210", "port of the local application server that prints order tickets"},

    // The stand-alone cash-up.
    {"CReg", "ExCashup", B, "1", "this PC runs the stand-alone cash-up after a shift close (the server only)"},
    // Till mode and the tender's payment-reference prompts.
    {"CReg", "ViewAll", B, "0", "in till mode the open-table list shows every transaction"},
    {"CReg", "ForcePayReference", B, "0", "the tender asks for a payment reference"},
    {"CReg", "FPRef_VoucherOnly", B, "0", "the payment reference is asked on voucher tenders only"},
    {"CReg", "Ref_TID", B, "0", "the tender asks for the card terminal's id"},
    {"CReg", "Ref_BankName", B, "0", "the tender asks for the bank name"},
    {"CReg", "Ref_Section", B, "0", "the tender asks for the section"},
    // The folders of the client-invoice exchange files.
    {"General", "ExportFileDir", T, "", "the folder of the invoice and product exchange files"},
    {"General", "ImportFileDir", T, "", "the folder invoices are imported from"},
    // The setup options of the sales screen, the tender and the cash-up.
    // The settings editor showed it on; the tender reads it off.
    {"CReg", "AllCash", B, "0", "every sale is a cash sale unless the cashier changes it"},
    {"CReg", "CC_Prompt", B, "0", "a card tender asks whether its amount is correct"},
    {"CReg", "ClientZeroPay", B, "0", "a client account payment may be taken on an invoice of zero"},
    {"CReg", "ShowDeliveryNote", B, "0", "an account sale offers a delivery note"},
    {"CReg", "ClientBioAccSale", B, "0", "an account sale needs the client's fingerprint"},
    {"CReg", "EmailCashDrop", B, "1", "e-mail the cash drops (stored only)"},
    {"CReg", "EmailMovement", B, "1", "e-mail the stock movement (stored only)"},
    // This terminal's price level, name and role on the store network, and the client-invoice exchange.
    {"CReg", "PriceGroup", T, "PriceGroup0", "the price level of this terminal"},
    {"General", "TerminalName", T, "", "this terminal's name, as the cloud service knows it"},
    {"General", "SyncOnSave", B, "0", "start a cloud sync when a record is saved (stored only)"},
    {"General", "ExportFile", B, "0", "a finished sale is exported to the exchange folder"},
    {"General", "ExportFileUserSave", B, "0", "the export asks where to save"},
    {"General", "ImportFileAuto", B, "0", "invoices are imported automatically (stored only)"},
    // The scheduled sales and stock export uploaded by SFTP.
    {"FTPDump", "FTPBrenmoor", B, "0", "the scheduled sales and stock export is on"},
    {"FTPDump", "FTPBranch", T, "", "branch code used in the export file names"},
    {"FTPDump", "FTPBranch_Number", T, "", "branch number written into the export"},
    {"FTPDump", "FTPHost", T, "", "the SFTP server of the export"},
    {"FTPDump", "FTPPort", T, "8022", "its port"},
    {"FTPDump", "FTPUserName", T, "", "the SFTP user"},
    {"FTPDump", "FTPPassword", T, "", "the SFTP password, scrambled"},
    // The printing page: the receipt, the tender's print prompt, the invoices, the kitchen, bar and
    // order-label printers. Where a reader used a default of its own, it is the one kept here.
    {"Slip", "Invoice", B, "1", "restaurant invoicing: the tender's slip has gratuity and total lines to fill in"},
    {"Slip", "ShowTotal", B, "0", "the slip report prints only the total"},
    {"Slip", "SlipShowTax", B, "1", "the slip shows the consumption-tax and service-charge lines"},
    {"CReg", "PrintSlip", B, "0", "the tender prints the receipt without asking"},
    {"CReg", "PromptDisplay", B, "1", "the tender asks whether to print the receipt"},
    {"CReg", "Prompt", B, "0", "without that question the receipt is printed"},
    {"CReg", "NewSlip", B, "1", "the receipt uses the new layout"},
    {"Slip", "Invoicecash", B, "1", "the tender's default document is the cash slip on the receipt printer"},
    {"Slip", "A4Invoice", B, "0", "the tender's default document is the A4 invoice; wins over the cash slip"},
    {"Slip", "Invdotmatrix", B, "0", "the tender's default document is the continuous-paper invoice; wins over both"},
    {"Slip", "Cash_Invoice", B, "0", "the tender asks whether to print the invoice or the cash slip"},
    {"Statement", "A4Disc", B, "1", "A4 invoice lines show the discount"},
    {"Statement", "InvA4PriceIncl", B, "0", "A4 invoice lines show prices including VAT"},
    {"Statement", "InvDisc", B, "1", "continuous-paper invoice lines show the discount"},
    {"Slip", "kitchen_qty", I, "1", "tickets printed on kitchen printer 1"},
    {"Slip", "kitchen2_qty", I, "1", "tickets printed on bar printer 1"},
    {"Slip", "kitchen3_qty", I, "1", "tickets printed on kitchen printer 2"},
    {"Slip", "kitchen4_qty", I, "1", "tickets printed on bar printer 2"},
    {"Slip", "kitchen5_qty", I, "1", "tickets printed on kitchen printer 3"},
    {"Slip", "kitchen6_qty", I, "1", "tickets printed on bar printer 3"},
    {"Slip", "qty_loc_kitchen", T, "", "stock location of the lines printed on kitchen printer 1"},
    {"Slip", "qty_loc_kitchen2", T, "", "stock location of the lines printed on kitchen printer 2"},
    {"Slip", "qty_loc_kitchen3", T, "", "stock location of the lines printed on kitchen printer 3"},
    {"Slip", "qty_loc_bar", T, "", "stock location of the lines printed on bar printer 1"},
    {"Slip", "qty_loc_bar2", T, "", "stock location of the lines printed on bar printer 2"},
    {"Slip", "qty_loc_bar3", T, "", "stock location of the lines printed on bar printer 3"},
    {"Slip", "Order_Label_1", T, "", "printer of the print location \"Order_Label_1\""},
    {"Slip", "Order_Label_2", T, "", "printer of the print location \"Order_Label_2\""},
    {"Slip", "Order_Label_3", T, "", "printer of the print location \"Order_Label_3\""},
    {"Slip", "Order_Label_1_Qty", I, "1", "labels printed on order-label printer 1"},
    {"Slip", "Order_Label_2_Qty", I, "1", "labels printed on order-label printer 2"},
    {"Slip", "Order_Label_3_Qty", I, "1", "labels printed on order-label printer 3"},
};

// The values a head office may set for every till through the global settings file (each one listed in
// kSettings). Sign-in, single copy, client terminal, password prompts, user and access imports, paths,
// printers, ports, devices and driver libraries stay with each till.
constexpr std::pair<const char*, const char*> kHeadOfficeSettings[] = {
    {"General", "BatchTracking"}, {"General", "ShowCaseSize"}, {"General", "OrderPrefix"},
    {"General", "CellLower"}, {"General", "CellUpper"}, {"General", "NoCharge"}, {"General", "NoChargeSticky"},
    {"General", "ReturnGoods"}, {"General", "ResetOrder"}, {"General", "OrderStartValue"},
    {"General", "EnableMoneyDrop"}, {"General", "PreventPricePrompt"}, {"General", "TakeOutOption"},
    {"General", "ForceMoneyCount"}, {"General", "PrintCashupWB"}, {"General", "PrintMoneyCount"},
    {"General", "VarReportInvDesc"}, {"General", "OnScreenCredits"},
    {"CReg", "BtnInterfaceImage"}, {"CReg", "ShowKeyPad"}, {"CReg", "ShowButons"}, {"CReg", "TotalPos"},
    {"CReg", "Main"}, {"CReg", "ClearItems"}, {"CReg", "Description"}, {"CReg", "HideBPanel"},
    {"CReg", "SaveTenderFrom"}, {"CReg", "ShowOrders"}, {"CReg", "Client"}, {"CReg", "UseOrders"},
    {"CReg", "InvCheck"}, {"CReg", "AllowNegativeSale"}, {"CReg", "Round"}, {"CReg", "CentsToRound"},
    {"CReg", "MiscSales"}, {"CReg", "ScanQtySticky"}, {"CReg", "StockTakeShowInStock"},
    {"CReg", "ForceStocktake"}, {"CReg", "PrintCancelOrder"}, {"CReg", "CashupClockOut"},
    {"CReg", "LoyaltyPrompt"}, {"CReg", "ForceTenderAmount"}, {"CReg", "DisableCheque"},
    {"CReg", "DisableZapper"}, {"CReg", "DisableAccount"}, {"CReg", "DisableCash"}, {"CReg", "DisableCard"},
    {"CReg", "DisableVoucher"}, {"CReg", "DisableEFT"}, {"CReg", "DisableSnapscan"},
    {"CReg", "DisableCashGuard"}, {"CReg", "DisableUserTender"}, {"CReg", "DisableRoomCharge"},
    {"CReg", "DisableServiceCharge"}, {"CReg", "MTCChange"}, {"CReg", "CloseAddProduct"},
    {"CReg", "SimpleViewSelect"}, {"CReg", "SimpleView"}, {"CReg", "TenderPriceUpdate"},
    {"CReg", "RoundUpCreditOnly"}, {"CReg", "RoundUp"}, {"CReg", "RoundCashOnly"}, {"CReg", "ForceLoyalty"},
    {"CReg", "SMSCustomerOrder"}, {"CReg", "SMSCustomerTotal"}, {"CReg", "RewardTenderCheck"},
    {"CReg", "ModTapNext"}, {"CReg", "DefaultPrintKitchen"}, {"CReg", "KitchenPrompt"},
    {"CReg", "KitchenPromptForce"}, {"CReg", "CardMaxMatchInv"}, {"CReg", "EmailCasup"},
    {"CReg", "EmailItemsSold"}, {"CReg", "EmailPriceVariance"}, {"CReg", "EmailProductsPerHour"},
    {"CReg", "EmailStockLow"}, {"CReg", "EmailStockSoldA4"}, {"CReg", "EmailSummary"},
    {"CReg", "EmailVariance"}, {"CReg", "ExitModifiers"}, {"CReg", "SearchModifiers"},
    {"CReg", "SlipAccBalance"}, {"CReg", "Zero"}, {"CReg", "SelectReturn"}, {"CReg", "WaitorForceClockOff"},
    {"CReg", "POSCashBack"},
    {"Slip", "SlipNumber"}, {"Slip", "AskNumber"}, {"Slip", "ShowScanBarcode"}, {"Slip", "ShowStockLowB"},
    {"Slip", "ShowTel"}, {"Slip", "Vat"}, {"Slip", "Tax1"}, {"Slip", "ServiceCharge"},
    {"Slip", "GlobalOrderNum"}, {"Slip", "TNum"}, {"Slip", "PreventTip"}, {"Slip", "PrintClientPayout"},
    {"Slip", "ShowDiscountReason"}, {"Slip", "TipPrompt"}, {"Slip", "Image"}, {"Slip", "OrderSplit"},
    {"Slip", "ShowLoyaltyQR"}, {"Slip", "TipPayout"}, {"Slip", "SlipNoToPrint"}, {"Slip", "ShowSCode"},
    {"Slip", "ShowUnitPrice"}, {"Slip", "SlipExclVAT"}, {"Slip", "ShowDisc"}, {"Slip", "CharCount"},
    {"Slip", "CharWrapCount"}, {"Slip", "SlipShowVAT"}, {"Slip", "ShowModifier"}, {"Slip", "ShowModPriceOnly"},
    {"Slip", "ShowModPrice"}, {"Slip", "TTableNum"}, {"Slip", "ShowCost"},
    {"TillMode", "Startup"}, {"TillMode", "IsTillMode"}, {"TillMode", "frames"},
    {"FinYear", "Year"}, {"FinYear", "StartMonth"}, {"FinYear", "VATReg"},
    {"Invoice", "Header"}, {"Invoice", "ProdPerPage"},
    {"Integration", "Q2BDescription"},
    {"Statement", "ShowLogo"}, {"Statement", "ShowSalesRep"}, {"Statement", "TenderAmount"},
    {"Statement", "Clients"},
    {"Buttons", "UpsellButtonPage"}, {"Buttons", "UpsellButtons"}, {"Buttons", "RefreshDaily"},
    {"Buttons", "ButtonsHomeScreen"},
    {"Stocktake", "Showcost"},
    {"inventory", "viewall"},
    {"Pole", "Scroll"}, {"Pole", "MessageEnable"}, {"Pole", "Message"},
};

// Makes the lookup key that both indexes share. They must be filled and searched through this one
// function: a change to the folding then reaches the stored keys and the searched ones together,
// and a key built any other way would miss rows that exist. Both names are part of the key because
// value names repeat between sections: "Open" is listed under CDraw and under Scale, "Description"
// under CReg and under PriceList.
QString Key(const QString& section, const QString& value) {
  // Spaces at the ends and differences of case are dropped, so " creg " with "ROUND" gives the
  // same key as "CReg" with "Round": "creg", the character 0x1f, "round". Spaces inside a name
  // stay, and "win Startup" becomes "win startup". The control character marks where the section
  // ends; without it section "ab" with value "c" and section "a" with value "bc" would both become
  // "abc" and one row would hide the other.
  return section.trimmed().toCaseFolded() + QChar(0x1f) + value.trimmed().toCaseFolded();
}

// Maps each key to its row in kSettings, so that a lookup does not walk the whole table. The hash
// stores pointers and not copies; they stay valid because the array lives as long as the program,
// and this is what lets FindRegSetting and RegSetting hand out rows that a caller may keep.
const QHash<QString, const TRegSetting*>& Index() {
  // The lambda is called on the spot, and its result initialises the static the first time control
  // gets here; later calls skip it. C++ makes other threads wait while the first one builds the
  // hash. Since kSettings is a compile-time constant, the table is complete even when the first
  // call comes from the initialiser of a global in another source file.
  static const QHash<QString, const TRegSetting*> index = [] {
    // The hash is filled as a local and then becomes the const static, so no caller can reach it
    // half filled or change it afterwards.
    QHash<QString, const TRegSetting*> h;
    // The loop variable has to be a reference: &s must be the address of the row in the array,
    // whereas the address of a copy would dangle after its round of the loop. Inserting a key that
    // is already there replaces its pointer, so if two rows had names that fold to the same key,
    // the later one would win without any message. Look for an existing row, in any spelling,
    // before adding one.
    for (const TRegSetting& s : kSettings) h.insert(Key(s.Section, s.Value), &s);
    return h;
  }();
  // Handing out a reference spares the callers a copy. It stays valid after the call because the
  // hash is static, and being const it allows lookups only.
  return index;
}

// The same scheme for the head-office list, but as a set: only membership matters here, because
// type and default stay in kSettings and are not repeated. Keeping the permission in a list of its
// own means that a new row in kSettings is closed to the head office until someone also adds its
// name there.
const QSet<QString>& HeadOfficeIndex() {
  // Built once on the first question and kept for the rest of the run, like the index of the
  // settings. Both lists are compiled in, so nothing can make the set go stale while the program
  // runs.
  static const QSet<QString> index = [] {
    QSet<QString> h;
    // The names pass through Key just as the searched ones do, so the spelling in the list need
    // not match kSettings in case. A name listed twice leaves one entry and does no harm. Nothing
    // is compared with kSettings at this point; a listed name without a row there is turned down
    // later, in HeadOfficeMaySet.
    for (const auto& [section, value] : kHeadOfficeSettings) h.insert(Key(section, value));
    return h;
  }();
  return index;
}

// The gate in front of the three default readers: it returns the row only when the name is listed
// and the caller asks for the type the table gives it. Both failures are programming mistakes and
// not states of the till, hence std::logic_error and not a quiet fallback that would let two
// screens disagree about a value.
const TRegSetting& Typed(const QString& section, const QString& value, TRegType type) {
  // RegSetting throws for an unknown name before the type is looked at, so a misspelt name is
  // reported as having no listed default and not as a wrong type. The result is bound by reference
  // to the row in the static table, which is why it can be returned below.
  const TRegSetting& s = RegSetting(section, value);
  // The types must be equal; nothing is converted, even where the text would allow it. CReg\Main
  // is an Integer row whose meaning is zero or not zero, yet a Boolean read of it throws. In the
  // same way Slip\Vat, a Text row holding "15", cannot be read as an integer. Changing the type of
  // a row therefore means changing every reader of it in the same step.
  if (s.Type != type)
    throw std::logic_error(QString("registry value %1\\%2 read with the wrong type").arg(section, value).toStdString());
  return s;
}

}  // namespace

// The whole table in the order it is written, for callers that go through all settings. The span
// takes its length from the array, so a new row is included without further work, and it may be
// kept because the array is static. Defaults come as raw text, and whoever walks the rows has to
// interpret them by each row's type.
std::span<const TRegSetting> RegistrySettings() { return kSettings; }

// The lookup that does not throw: an unlisted name gives nullptr, which the caller must test
// before using the row. It suits names that come from outside the program's own code, where an
// unknown one is an ordinary case. The row belongs to the table and must not be deleted.
const TRegSetting* FindRegSetting(const QString& section, const QString& value) {
  // The second argument is what the hash returns when the key is missing. A lookup with value()
  // does not insert anything, so asking for unknown names leaves the index as it was.
  return Index().value(Key(section, value), nullptr);
}

// The head-office names as they are written, not folded, and in list order. The list alone does
// not decide: a pair in it that had no row in kSettings would still appear here, while
// HeadOfficeMaySet would refuse it. Code that applies a value should therefore ask
// HeadOfficeMaySet and not search this span.
std::span<const std::pair<const char*, const char*>> HeadOfficeSettings() { return kHeadOfficeSettings; }

// Answers whether a value named in a global settings file may be applied to this till. It judges
// the name only: it neither checks that the new value fits the row's type nor writes anything, so
// both remain with the caller. Unknown names give false and no exception, and one odd entry need
// not stop the rest of a file from being applied.
bool HeadOfficeMaySet(const QString& section, const QString& value) {
  // Both conditions must hold. CReg\Round has a row and is on the list, so the answer is true,
  // also when it is spelt "creg\round". General\LogIn has a row but is not on the list, so each
  // till keeps its own. A name without a row fails the first test, and the set is not searched at
  // all.
  return FindRegSetting(section, value) && HeadOfficeIndex().contains(Key(section, value));
}

// The strict counterpart of FindRegSetting, for names written in the program's code. It returns a
// reference because there is a row whenever it returns at all, so callers need no null test.
// Throwing makes a missing row show up the first time the code runs, where a made-up default could
// go unnoticed.
const TRegSetting& RegSetting(const QString& section, const QString& value) {
  const TRegSetting* s = FindRegSetting(section, value);
  // The message carries the names as the caller passed them, not the folded key, so they can be
  // searched for in the source. Both are filled in by a single arg call, which replaces the two
  // places in one pass; with two chained calls a "%2" inside the section name would be taken for a
  // place of its own. During start-up such an error ends in the handler of RunPointOfSaleIn, which
  // shows the text and returns 1.
  if (!s)
    throw std::logic_error(QString("registry value %1\\%2 has no listed default").arg(section, value).toStdString());
  return *s;
}

// The listed default alone, without looking at what this till has stored. Use RegReadBool for the
// value in force; this one suits places that need the starting value, such as a reset. It throws
// for an unlisted name and for a row that is not Boolean.
bool RegDefaultBool(const QString& section, const QString& value) {
  // The default is a C string, so it is wrapped in a QString to compare its text; comparing the
  // bare pointer with "0" would compare addresses. Only exactly "0" is false: "1" for
  // CReg\RoundCashOnly gives true, but so would an empty default or "00".
  return QString(Typed(section, value, TRegType::Boolean).Default) != "0";
}

// The listed default of an Integer row as a number: "5" for CReg\CentsToRound gives 5, and "-1"
// for General\CregID gives -1. As with the other two default readers, the stored value plays no
// part in the result.
int RegDefaultInteger(const QString& section, const QString& value) {
  // toInt reads base 10 and returns 0 for text that is not a number or does not fit an int. Its
  // success flag is not asked for, so a 0 from here may be a real default, as for Slip\LMargin, or
  // the result of a bad row; the table has to be right in the first place.
  return QString(Typed(section, value, TRegType::Integer).Default).toInt();
}

// The listed default of a Text row, copied into a string of the caller's own. An empty default
// comes back as an empty string, not a null one, so test it with isEmpty and not with isNull. An
// empty result also does not mean that the name is unknown, because that case throws.
QString RegDefaultText(const QString& section, const QString& value) {
  return QString(Typed(section, value, TRegType::Text).Default);
}

// Reads what this till has stored and falls back to the table's default. The caller supplies the
// registry object and can use one for several reads, as the program start does with its own. That
// start takes General\Multiple through this function but reads General\LogIn straight from the
// registry with a literal true, so a new default for LogIn has to be changed in the table and
// there.
bool RegReadBool(const platform::Registry& registry, const QString& section, const QString& value) {
  // The default is worked out before the registry is asked, so name and type are checked on every
  // read, even on a till where the value is stored; a mistake in a call does not wait for a fresh
  // machine to show. The registry receives the names exactly as the caller wrote them, because the
  // folding in Key serves the table lookup only. Keep to the table's spelling in calls.
  return registry.ReadBool(section, value, RegDefaultBool(section, value));
}

// The same path for whole numbers. The result is not held to a range: what is stored is passed on
// as the registry returns it, so a caller that divides by it or uses it as a count or a size, for
// instance CReg\CentsToRound or Slip\SlipNoToPrint, has to deal with zero and negative values
// itself.
int RegReadInteger(const platform::Registry& registry, const QString& section, const QString& value) {
  // With nothing stored for Invoice\ProdPerPage, Typed finds the Integer row, its "8" becomes 8,
  // and that 8 is what the registry gets as the fallback. Asking for Invoice\PageLength this way
  // throws before the registry is touched, because that row is Text.
  return registry.ReadInteger(section, value, RegDefaultInteger(section, value));
}

// The same path for text, and also the one for settings that hold a number, a time or a date as
// text, such as General\SendDailyAt with "23:00:00" or FTPDump\FTPPort with "8022". The caller
// does the conversion and must expect text that does not convert, since nothing here checks the
// form of a stored value.
QString RegReadText(const platform::Registry& registry, const QString& section, const QString& value) {
  // The registry calls this kind of value a string while the table calls it Text; the two belong
  // together. A caller that must tell an unset value from one stored as empty cannot do so from
  // the result where the default is empty too, as for Slip\KDS_IP, and has to ask the registry
  // itself.
  return registry.ReadString(section, value, RegDefaultText(section, value));
}
