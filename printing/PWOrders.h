#pragma once
// The order tickets of a table per print location, the app receipt and the case-lot order.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace printworks {

class TfrmReportForm;

// Whether an order row's location cell sends the row to that location through a word with "all".
bool Location_Matches(const QString& cell, const QString& location);

// The printer and copies of a location's printer key, from the registry key "CR", section "Slip".
struct RLocationPrinter {
  bool Found = false;
  // The system has no printer at all (or its list cannot be read): nothing is found.
  bool NoPrinters = false;
  QString Name;
  int Copies = 1;
};
RLocationPrinter Get_Location_Printer(const QString& printerKey);

// One call of the order export, its arguments already in our own types.
struct ROrderJob {
  bool PreviewFlag = false, ResendFlag = false, ResendFlag_Cancel = false;
  QString pServerTableNum, pGet_POS_Location, pServerName;
  QDate pTableDate;
  int popentable_ID_Var = 0, pPatrons = 0;
  QByteArray Stream_Order_Box, Stream_Confirmed_Box;
  QString pPrintTyp_Ins;
};

// Prints (or previews) the job's tickets; returns what did not print, empty when all did.
QString Print_Orders_Job(const ROrderJob& job);
// The receipt slip of the seven texts, previewed or printed once on the default printer (platform::Exception).
void Print_App_Receipt_Job(bool PreviewFlag, const QStringList& texts);
// The case-lot order previewed (platform::Exception).
void Print_Caselot_Order_Job(const QString& order_detail, const QString& order_address, const QString& order_items);

}  // namespace printworks
