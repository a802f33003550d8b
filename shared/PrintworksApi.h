#pragma once
// The exports of the printing library Printworks that the till calls, as plain C. Texts are UTF-16 and
// end with a zero; a stream is its bytes and their count (nullptr and 0 for none); date-times are day
// counts since 30 December 1899 with the time as the fraction.

#include <cstdint>

extern "C" {

// Prints the table's order tickets per print location, or with the mode "per item" the order labels,
// from the two box snapshots (shared/OrderSnapshot.h). The library writes any text to show into
// pMessage, at most pMessageSize units with its closing zero.
using Print_Orders_t = void (*)(int32_t pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                                const char16_t* pPrinter, const char16_t* pServerTableNum,
                                const char16_t* pGet_POS_Location, const char16_t* pServerName, double pTableTime,
                                double pTableDate, int32_t popentable_ID_Var, int32_t pPatrons,
                                const uint8_t* Stream_Order_Box, int64_t Order_Box_Size,
                                const uint8_t* Stream_Confirmed_Box, int64_t Confirmed_Box_Size,
                                const char16_t* pPrintTyp_Ins, char16_t* pMessage, int32_t pMessageSize);

// The online order's report, shown as a preview, from its order, address and item lines.
using Print_Caselot_Order_t = void (*)(const char16_t* pOrderLines, const char16_t* pAddressLines,
                                       const char16_t* pItemLines);

// Prints shelf and product labels: on the first printer whose name holds Printer (the default printer
// when none does), laid out by the label file, one set of labels per object of the JSON text's array
// "printInfo", as many as its "DB_Rec_Count".
using Print_db_Labels_t = void (*)(const char16_t* Printer, const char16_t* LabelFile, const char16_t* JsonString);

// The warehouse app's receipt slip from its seven prepared texts, printed on the default printer or
// shown as a preview.
using Print_App_Receipt_t = void (*)(bool PreviewFlag, const char16_t* pClientName, const char16_t* pSlipAddress,
                                     const char16_t* pClientAddress, const char16_t* pInvoiceDate,
                                     const char16_t* pOrderItems, const char16_t* pTotals, const char16_t* pSummary);
}

namespace printworks {
// The library's file in the program folder.
inline constexpr const char* kLibraryFile = "libPrintworks.so";
// What the cashier is told when the library is not in the program folder.
inline constexpr const char* kLibraryMissing = "libPrintworks.so not found / not loaded";
// Room for the message Print_Orders writes, closing zero included.
inline constexpr int32_t kMessageSize = 4096;
}  // namespace printworks
