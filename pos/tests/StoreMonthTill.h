#pragma once
// The till's walks that several steps of the month take: into the sales screen, a payment, back home.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "pos/tender/TenderModel.h"
#include "pos/tests/StoreMonth.h"

namespace storemonth {

// A payment on the tender form: the tender's field, what the form must show as due, what is typed, whether
// the till tries its cash drawer, and the picture of the tender form (none when empty).
struct RPay {
  tender::TTender Tender = tender::tCash;
  QString Due, Amount;
  bool Drawer = false;
  QString Shot;
};

// The sale's lines as the grid shows them: "product xQTY".
QStringList GridLines();
// A barcode into the code field and Enter, as a scanner types it.
void Scan(const QString& barcode);
double Stock(StoreMonthContext& c, const QString& productName);
// The newest stored sale or credit note.
int LastSale(StoreMonthContext& c);

// From the home screen (or the till home menu) into the sales screen under `code`; a user not clocked in
// clocks in on the way (its picture `shot` when given).
tillwalk::Walk IntoTheTill(StoreMonthContext& c, QString code, QString shot);
// From the sales screen or the till home menu back to the home screen.
tillwalk::Walk BackHome(StoreMonthContext& c);
// The till home menu's clock form: the user of `code` clocks out (its picture `shot` when given).
tillwalk::Walk ClockOut(StoreMonthContext& c, QString code, QString shot);
// PAY and the payment on the tender form.
tillwalk::Walk Pay(StoreMonthContext& c, RPay pay);
// Checks the newest stored sale (one line `lineName` of `qty`, or its weight) against `sale`, notes it in
// c.Sales and returns its key.
int CheckSale(StoreMonthContext& c, RMonthSale sale, const QString& lineName, double qty);

}  // namespace storemonth
