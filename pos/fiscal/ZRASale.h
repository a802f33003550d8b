#pragma once
// A finished sale or credit note as the ZRA receives it: the record of its reported lines, built from the
// sale's own values, free of any screen so that the document can be checked line by line.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/sales/SaleRecords.h"

// What the record is built from: the sale as the tender holds it at PAY.
struct RZRASaleSource {
  int OpenTableId = 0;
  QDateTime InvDate;                    // invalid: the sale has none yet
  platform::Currency TheTotalSales, DiscountTotal, Table_Vat;
  double Per_Vat = 16;
  double TotalRate = 16;                // every tax percentage together, as the price services use it
  RCurrency Currency;
  bool CreditFlag = false;
  QString CreditReason;
  QString CreditedReceiptNo;            // the credited sale's receipt number; empty when it has none
  QString ClientAccNumber;
  QString CompanyName;
  QString PaymentKind;                  // "C" cash, "D" card, "T" bank transfer, "O" other
  TProductsSold Lines;
};

// The refusal of the export check.
inline constexpr const char* kZRANoDestination = "Please set destination country";

// True when the line is reported: not a rounding line and a quantity other than 0.
bool ZRAReportedLine(const RProductDetails& pLine);

// The record of the sale; nullopt with `pRefusal` when an exports line has no destination country.
// `pSource.InvDate` and the currency are used as they stand: the caller fills in the defaults first.
std::optional<TPosLinesZRA> BuildZRASale(const RZRASaleSource& pSource, QString& pRefusal);
