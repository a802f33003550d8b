#pragma once
// The kitchen-display messages of the till: a sent, re-sent or cancelled order, and the running bill for a
// display that faces the customer. One JSON object on one line, its keys in the order the display reads
// them; every character outside 7-bit ASCII travels as a "\uXXXX" escape, so the line survives the display's
// 7-bit reading whole.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "pos/sales/SaleRecords.h"

namespace orders {
class TOrderBox;
}

namespace documents {

// What an order message says about the sale, beside its rows.
struct RKdsOrder {
  QString TakeOut;         // the take-away location of the sale; empty for none
  int Row = 0;             // the selected confirmed row plus one (re-send and cancel)
  bool Resend = false;
  bool Cancel = false;     // with Resend: cancel the order
  QString ServerTableNum;
  QString ServerName;
  QDate TableDate;
  int OpenTableId = 0;     // 0 before the sale is stored
};

// The header values both messages share.
struct RKdsHeader {
  QString Location;  // this till's stock location
  QDateTime SendDate;
  QDateTime TimeSent;
};

// A new order lists the rows of `orderBox`; a re-send or cancel the selected confirmed row and the "#" rows
// under it.
QString KdsOrderMessage(const RKdsOrder& order, const orders::TOrderBox& orderBox,
                        const orders::TOrderBox& confirmedBox, const RKdsHeader& header);

struct RKdsBill {
  QString ServerName;
  QDate TableDate;
  int OpenTableId = 0;
  QString Total;  // as the sales screen shows it
  bool ShowModifier = false;
  bool ShowModPrice = false;
};

// The customer's bill of the sale's lines; empty when no line has a quantity (nothing to show).
QString KdsCustomerBill(const RKdsBill& bill, const TProductsSold& lines, const RKdsHeader& header);

}  // namespace documents
