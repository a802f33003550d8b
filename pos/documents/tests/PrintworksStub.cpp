// A stand-in of the printing library for tests: each call is appended to the file named by
// QUELTO_PRINTWORKS_LOG, one "key=value" line per argument and an empty line after the call, with
// texts as UTF-8 and streams as hexadecimal bytes. Print_Orders answers QUELTO_PRINTWORKS_MESSAGE, and
// counts its calls since this copy was loaded ("call="), so a test sees whether the library stayed
// loaded. Built with QUELTO_SIM_PARTIAL it lacks Print_Orders, Print_Caselot_Order and Print_db_Labels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/PrintworksApi.h"

namespace {

#ifndef QUELTO_SIM_PARTIAL
int gCalls = 0;
#endif

std::string Utf8(const char16_t* text) {
  std::string out;
  if (!text) return "(null)";
  for (; *text; ++text) {
    uint32_t c = *text;
    if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[1]) - 0xDC00);
      ++text;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

#ifndef QUELTO_SIM_PARTIAL
std::string Hex(const uint8_t* bytes, int64_t size) {
  if (!bytes) return "(none)";
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int64_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  return buffer;
}

#endif

void Record(const std::string& lines) {
  const char* path = std::getenv("QUELTO_PRINTWORKS_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fputs((lines + "\n").c_str(), f);
    std::fclose(f);
  }
}

#ifndef QUELTO_SIM_PARTIAL
const char* B(bool b) { return b ? "true" : "false"; }
#endif

}  // namespace

extern "C" {

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) void Print_Orders(
    int32_t pRow, bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const char16_t* pPrinter,
    const char16_t* pServerTableNum, const char16_t* pGet_POS_Location, const char16_t* pServerName,
    double pTableTime, double pTableDate, int32_t popentable_ID_Var, int32_t pPatrons,
    const uint8_t* Stream_Order_Box, int64_t Order_Box_Size, const uint8_t* Stream_Confirmed_Box,
    int64_t Confirmed_Box_Size, const char16_t* pPrintTyp_Ins, char16_t* pMessage, int32_t pMessageSize) {
  ++gCalls;
  std::string r = "export=Print_Orders\ncall=" + std::to_string(gCalls) + "\nrow=" + std::to_string(pRow) +
                  "\npreview=" + B(PreviewFlag) + "\nresend=" + B(ResendFlag) + "\ncancel=" + B(ResendFlag_Cancel) +
                  "\nprinter=" + Utf8(pPrinter) + "\ntable=" + Utf8(pServerTableNum) +
                  "\nlocation=" + Utf8(pGet_POS_Location) + "\nwaiter=" + Utf8(pServerName) +
                  "\ntime=" + Number(pTableTime) + "\ndate=" + Number(pTableDate) +
                  "\nid=" + std::to_string(popentable_ID_Var) + "\npatrons=" + std::to_string(pPatrons) +
                  "\norderbox=" + Hex(Stream_Order_Box, Order_Box_Size) +
                  "\nconfirmedbox=" + Hex(Stream_Confirmed_Box, Confirmed_Box_Size) + "\nmode=" + Utf8(pPrintTyp_Ins) +
                  "\nmessagesize=" + std::to_string(pMessageSize) + "\n";
  Record(r);
  const char* answer = std::getenv("QUELTO_PRINTWORKS_MESSAGE");
  int32_t i = 0;
  if (pMessage && pMessageSize > 0) {
    for (; answer && answer[i] && i + 1 < pMessageSize; ++i) pMessage[i] = char16_t(static_cast<unsigned char>(answer[i]));
    pMessage[i] = 0;
  }
}
#endif

#ifndef QUELTO_SIM_PARTIAL
__attribute__((visibility("default"))) void Print_Caselot_Order(const char16_t* pOrderLines,
                                                                const char16_t* pAddressLines,
                                                                const char16_t* pItemLines) {
  Record("export=Print_Caselot_Order\norder=" + Utf8(pOrderLines) + "\naddress=" + Utf8(pAddressLines) +
         "\nitems=" + Utf8(pItemLines) + "\n");
}

__attribute__((visibility("default"))) void Print_db_Labels(const char16_t* Printer, const char16_t* LabelFile,
                                                            const char16_t* JsonString) {
  Record("export=Print_db_Labels\nprinter=" + Utf8(Printer) + "\nlabelfile=" + Utf8(LabelFile) +
         "\njson=" + Utf8(JsonString) + "\n");
}
#endif
}
