#pragma once
// The settings the main form holds for two outside devices: the card terminal and the fuel forecourt
// controller.

#include <QtCore/QString>

#include "platform/Currency.h"

// The card terminal (the "innervation" integration).
struct RInnerAuth {
  QString IntType;  // terminal kind, "Sureswipe" when none is given
  QString Merchant_No;
  QString Terminal;
  QString Host_IP;
  QString Host_PORT;
  int TimeOut = 0;
  bool Log = false;  // request and response logs
  bool TestMode = false;
  bool TenderDefault = false;    // the card terminal is the default tender
  bool OverrideRPrompt = false;  // override the receipt prompt
  bool CashBack = false;
  platform::Currency CashBackLimit;
  QString pos;
  QString store;
  QString chain;
};

// The fuel forecourt controller's address (the "fuel_ulvvar" integration); PORT is a number as text.
struct RFuel_Ulvvar {
  QString IP;
  QString PORT;
};
