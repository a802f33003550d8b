#pragma once
// What the transactions list needs of staff, time and wages: the staff sales of a period (payments and
// tips per sale, sales per location and category, totals per waiter), the waiter's sales slip and
// clocking a waiter out.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Report.h"

class TClientDataSet;

namespace staff {

// Each fills the two data sets for the period, closed and credited sales only; user -1 is all staff.
// Details with payments and tips: USERNAME, OPENTABLEID, TABLENUMBER, WAYOFPAYMENT, PAYMENTAMOUNT,
// INVTOTAL, INVREF, INVDATESTAMP, TIP; summary: WAYOFPAYMENT, PAYMENTAMOUNT, TIP.
void Refresh_UserDetails(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                         const QDateTime& pStartDate, const QDateTime& pEndDate);
// Summary only: USERNAME, Location, Categorie, Comment, Total.
void Refresh_UserSalesGrouped(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                              const QDateTime& pStartDate, const QDateTime& pEndDate);
// Summary only: userName, ExclSales, BillCount, PATRON, BillAvg, PATRONAvg.
void Totals_Per_Waiter(int pUserID, TClientDataSet& pWaiterDetail, TClientDataSet& pWaiterSummary,
                       const QDateTime& pStartDate, const QDateTime& pEndDate);

// The "Totals Per Waiter" A4 report over a totals-per-waiter summary.
platform::PreparedReport TotalsPerWaiterReport(const TClientDataSet& pSummary, const QString& pCompany,
                                               const QString& pPeriod);

// The staff sales slip of the view's data sets.
platform::PreparedReport StaffSalesSlip(int pViewInt, const TClientDataSet& pDetail, const TClientDataSet& pSummary,
                                        const QString& pStaffMember, const QDateTime& pStartDate,
                                        const QDateTime& pEndDate, bool pDetails);

// True when the user has open sales in OPENTABLETEMP.
bool HasOpenTables(int pUserID);
// Clocks the user out at pDateTime in one write unit (each open row closed with its minutes); refuses
// (false, pMessage set and shown when pPrompt) while the user has open sales or when the write fails.
bool ClockUserOut(const QDateTime& pDateTime, int pUserID, QString& pMessage, bool pPrompt);

}  // namespace staff
