#pragma once
// The card terminal (the "innervation" integration): the settings the main form holds for it, which the
// program settings, the start-up's integration flags, the tender and the cash office's cash back read.

#include <QtCore/QString>

#include "platform/Currency.h"

struct RInnerAuth {
  QString IntType;      // "Sureswipe", "Interswitch" or "Transaction Junction"; "Sureswipe" when none is given
  QString Merchant_No;  // merchant number at the provider
  QString Terminal;     // terminal id
  QString Host_IP;      // the terminal's host, serial port or service address, by IntType
  QString Host_PORT;
  int TimeOut = 0;               // reply time-out in milliseconds
  bool Log = false;              // write the EFT log file
  bool TestMode = false;         // approve without a terminal
  bool TenderDefault = false;    // the tender opens on the card tender
  bool OverrideRPrompt = false;  // print the card receipt without asking
  bool CashBack = false;
  platform::Currency CashBackLimit;  // the highest cash-back amount
  QString pos;    // point-of-sale, store and chain ids at the card-payment service
  QString store;
  QString chain;
};
