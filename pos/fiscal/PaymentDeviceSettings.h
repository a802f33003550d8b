#pragma once
// This till's own card-terminal and cash-recycler settings, kept in files/settings.ini of its program
// folder (the store-wide ones are in the integration register). Every call reads or writes the file
// afresh, so a change made by the settings editor counts at once. Booleans are written as 1 and 0; a
// value that is no number reads as its default.

#include <QtCore/QString>

namespace paymentdevices {

// [Innervation]
bool Get_InnerTerminal_Active();      // Terminal_Active, off
QString Get_InnerTerminal();          // Terminal, this till's terminal id
QString Get_TJ_POS();                 // TJ_POS, this till's point-of-sale id at Transaction Junction
bool Get_InnerTerminal_TestMode();    // Terminal_TestMode, off
bool Get_InnerCashBackDefault();      // CashBackDefault, off: the pay-out screen opens on cash back
// The five [Innervation] values in one write.
void Set_InnerTerminal(const QString& pTerminal, const QString& pPOS, bool pActive, bool pTestMode,
                       bool pCashBackDefault);

// [CashGuard]
bool Is_CashGuard_Terminal_Active();  // TerminalActive, on: the recycler is used on this till
bool Is_CashGuard_Overpay_Active();   // Overpayment, off: the recycler may take more than is due
void Set_CashGuard_Terminal_Active(bool pActive);
void Set_CashGuard_Terminal_OverPay(bool pActive);

}  // namespace paymentdevices
