// Booking a drawer movement on the till's store connection, and its pay-out slip.
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/documents/ReprintU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/settings/PayOutRPU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

// The order matters: the zero check comes before anything is touched, the booking runs as one
// write unit, and the slip is printed only after that unit has returned. A failing printer
// therefore cannot undo a booking, and a booking that is run again does not print twice.
int SetCashFrom_Drawer(const RDrawerMovement& m) {
  if (m.Amount.IsZero()) return -1;
  if (MainForm) MainForm->RefreshAllTables();
  // && binds tighter than ?:, so the company name is looked up only when the request has none and
  // MainForm exists. Without MainForm an empty company stays empty.
  const QString company = m.Company.isEmpty() && MainForm ? MainForm->Get_CompInfo("Company") : m.Company;
  RBookedMovement booked;
  // Another till moving the same money account's balance at the same moment: the booking runs again.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const double taxRate = MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : 15;
      // The whole result is assigned on each run, so a repeated booking replaces the id and
      // description of the run before.
      booked = BookDrawerMovement(db, m, company, taxRate);
    });
  } catch (const EAccountNotUpdated& e) {
    platform::ShowMessage(e.Message());
    return -1;
  }
  // Two slips at most: Copies 5 gives two, Copies 0 or 1 gives one. Each call asks for a single
  // copy, and the zero balance passed last keeps the balance line off the slip.
  if (m.PrintReceipt)
    for (int copy = 0; copy < (m.Copies > 1 ? 2 : 1); ++copy)
      PrintPayOutSlip(platform::Clock::Now(), m.CashDrawer, m.UserID, m.Amount, booked.Description, m.InvoiceNo,
                      m.CreditDebit, 1, Currency());
  return booked.TransactID;
}

platform::Report PayOutSlipReport(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                                  const QString& pDescription, const QString& pDescription2,
                                  const QString& pCreditDebit, Currency pAccBal) {
  // Compared in lower case, so "Credit" and "credit" give the same title. Whatever is neither a
  // voucher nor a credit is titled as received.
  const QString kind = pCreditDebit.toLower();
  const bool voucher = kind == QLatin1String("voucher");
  TPayoutRP slip;
  QString title, drawer;
  if (voucher) {
    title = "VOUCHER";
    drawer = QString::number(pDrawer);
  } else if (kind == QLatin1String("credit")) {
    title = "PAY-OUT";
    drawer = "From Draw " + QString::number(pDrawer);
  } else {
    title = "RECEIVED";
    drawer = "To Draw " + QString::number(pDrawer);
  }
  slip.Label("QRLabel1").text = title;
  slip.Label("DrawerLabel").text = drawer;
  slip.Label("DateLabel").text = QLocale::c().toString(pDateAndTime, "dd/MM/yyyy hh:mm:ss");
  slip.Label("DoneByLabel").text = MainForm ? MainForm->DoneBy(pUserID, false) : QString();
  slip.Label("DescriptionLabel").text = pDescription;
  slip.Label("qrRef").text = pDescription2.isEmpty() ? QString() : "Ref: " + pDescription2;
  // Filled in for a voucher too; only the visibility set below keeps the amount off its slip.
  slip.Label("AmountLabel").text = pAmount.Format(2);
  // A voucher's slip carries neither its amount nor a balance.
  slip.Label("QRLabel4").visible = slip.Label("AmountLabel").visible = !voucher;
  // Zero stands for "no balance given", so an account whose balance is exactly zero gets no
  // balance line either.
  const bool balance = !voucher && !pAccBal.IsZero();
  slip.Label("lbAccBalLabel").visible = slip.Label("lbAccBalAmount").visible = balance;
  if (balance) slip.Label("lbAccBalAmount").text = pAccBal.Format(2);
  slip.Report.jobTitle = QStringLiteral("QueltoPayout");
  return slip.Report;
}

void PrintPayOutSlip(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                     const QString& pDescription, const QString& pDescription2, const QString& pCreditDebit,
                     int pCopies, Currency pAccBal, bool pOfferPdf) {
  if (!MainForm || !MainForm->GetBool_RegInfo("Slip", "PrintClientPayout", true)) return;
  const QString printer = MainForm->SlipRawPrinter();
  if (printer.isEmpty()) {
    // A till without any printer keeps the receipt as a PDF when the cashier wants it, as a sale's slip.
    if (!pOfferPdf || !reprint::InstalledPrinterNames().isEmpty()) return;
    const platform::Report report =
        PayOutSlipReport(pDateAndTime, pDrawer, pUserID, pAmount, pDescription, pDescription2, pCreditDebit, pAccBal);
    reprint::OfferPdf(report.Prepare(), QStringLiteral("receipt"),
                      "Receipt_" + QLocale::c().toString(pDateAndTime, QStringLiteral("yyyyMMdd_HHmmss")) + ".pdf");
    return;
  }
  const platform::Report report =
      PayOutSlipReport(pDateAndTime, pDrawer, pUserID, pAmount, pDescription, pDescription2, pCreditDebit, pAccBal);
  try {
    // A copy count of zero or less still prints one slip.
    PrintSlipPages(report.Prepare(), printer, std::max(1, pCopies), report.jobTitle);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The pay-out slip could not be printed.\n" + e.Message());
  }
}

}  // namespace cashup
