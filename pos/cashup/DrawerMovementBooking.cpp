// Booking a drawer movement on the till's store connection, and its pay-out slip.
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipPrinting.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

int SetCashFrom_Drawer(const RDrawerMovement& m) {
  if (m.Amount.IsZero()) return -1;
  if (MainForm) MainForm->RefreshAllTables();
  const QString company = m.Company.isEmpty() && MainForm ? MainForm->Get_CompInfo("Company") : m.Company;
  RBookedMovement booked;
  // Another till moving the same money account's balance at the same moment: the booking runs again.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const double taxRate = MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15;
      booked = BookDrawerMovement(db, m, company, taxRate);
    });
  } catch (const EAccountNotUpdated& e) {
    platform::ShowMessage(e.Message());
    return -1;
  }
  if (m.PrintReceipt)
    for (int copy = 0; copy < (m.Copies > 1 ? 2 : 1); ++copy)
      PrintPayOutSlip(platform::Clock::Now(), m.CashDrawer, m.UserID, m.Amount, booked.Description, m.InvoiceNo,
                      m.CreditDebit, 1, Currency());
  return booked.TransactID;
}

QStringList PayOutSlipLines(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                            const QString& pDescription, const QString& pDescription2, const QString& pCreditDebit,
                            Currency pAccBal) {
  const QString kind = pCreditDebit.toLower();
  QStringList lines;
  if (kind == QLatin1String("voucher")) {
    lines << "VOUCHER";
  } else if (kind == QLatin1String("credit")) {
    lines << "PAY-OUT" << "From Draw " + QString::number(pDrawer);
  } else {
    lines << "RECEIVED" << "To Draw " + QString::number(pDrawer);
  }
  lines << QLocale::c().toString(pDateAndTime, "dd/MM/yyyy hh:mm:ss") << (MainForm ? MainForm->DoneBy(pUserID, false) : QString())
        << pAmount.Format(2) << pDescription;
  if (!pDescription2.isEmpty()) lines << "Ref: " + pDescription2;
  if (!pAccBal.IsZero() && kind != QLatin1String("voucher")) lines << "Balance: " + pAccBal.Format(2);
  return lines;
}

void PrintPayOutSlip(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                     const QString& pDescription, const QString& pDescription2, const QString& pCreditDebit,
                     int pCopies, Currency pAccBal) {
  if (!MainForm || !MainForm->GetBool_RegInfo("Slip", "PrintClientPayout", true)) return;
  const QString printer = MainForm->SlipRawPrinter();
  if (printer.isEmpty()) return;
  platform::Report report;
  report.name = QStringLiteral("TPayoutRP");
  report.jobTitle = QStringLiteral("QueltoPayout");
  report.page.width = 80;
  report.page.continuous = true;
  report.page.leftMargin = report.page.rightMargin = 3;
  platform::ReportBand& band = report.AddBand("Body", platform::ReportBandType::ReportTitle, 10);
  const QStringList lines = PayOutSlipLines(pDateAndTime, pDrawer, pUserID, pAmount, pDescription, pDescription2,
                                            pCreditDebit, pAccBal);
  platform::ReportObject& heading = band.AddMemo("Heading", 0, 0, 74, 6, lines.first());
  heading.font.bold = true;
  heading.font.pointSize = 12;
  heading.hAlign = platform::ReportHAlign::Center;
  heading.allowExpressions = false;
  platform::ReportObject& body = band.AddMemo("Lines", 0, 7, 74, 4);
  body.allowExpressions = false;
  body.SetLines(lines.mid(1));
  try {
    PrintSlipPages(report.Prepare(), printer, std::max(1, pCopies), report.jobTitle);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The pay-out slip could not be printed.\n" + e.Message());
  }
}

}  // namespace cashup
