#pragma once
// The card-terminal settings record filled from the store's "innervation" integration row and this till's
// files/settings.ini [Innervation], where the main form reads its integration flags.

#include <QtSql/QSqlDatabase>

#include "pos/payments/Innervation.h"

// This till's own card-terminal settings (files/settings.ini [Innervation]).
QString Get_InnerTerminal();          // "Terminal", empty by default
QString Get_TJ_POS();                 // "TJ_POS", empty by default
bool Get_InnerTerminal_Active();      // "Terminal_Active", false by default
bool Get_InnerTerminal_TestMode();    // "Terminal_TestMode", false by default

// A setting's text as a Boolean: "true"/"false" in any case or a number (0 is false); anything else false.
bool InnerSettingBool(const QString& pText);

// Fills pAuth and this till's terminal switch from the "innervation" row when that row exists and is active
// (true); otherwise leaves both as they were (false). pInterswitchPort is the serial port an Interswitch
// terminal hangs on.
bool ReadInnerAuth(const QSqlDatabase& pDb, const QString& pInterswitchPort, RInnerAuth& pAuth,
                   bool& pTerminalActive);
