#pragma once
// TBookOutReport: the move or transfer note, A4 landscape. The page header carries the company and its
// letterhead, the client's details and the move's number, reference, dates, user and totals; each line its
// quantity, product, direction, location (or supplier), category, the product's four codes, cost (when
// shown) and retail price; the last page two signature blocks, for the sender and the receiver.

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Report.h"

class TClientDataSet;

class TBookOutReport {
public:
  TBookOutReport();

  QString Company;
  QStringList Letterhead;
  QStringList ClientDetails;
  QDateTime Printed;
  QString MoveNumber, Reference, CreatedDate, ProcessDate, DoneBy, RetailTotal, CostTotal;
  // "Show supplier": the fourth column shows the product's supplier (COMPANYNAME) instead of the line's
  // location under "Location".
  bool ShowSupplier = false;
  // "Show cost": the cost column and its heading print.
  bool ShowCost = false;
  QString PrinterName;  // empty: the default printer

  // The layout, its objects named as the note's fields (CompLabel, AddMemo1, ClientMemo, QtyText, ...).
  platform::Report Report;

  // Lays the note out over `lines` (the move-stock form's line query: PRODUCTID, QTY, PRODUCTNAME, MOVED,
  // LOCATION, COMPANYNAME, CATEGORIE, COSTPRICE, RETAILPRICE, in their order); each product's codes are
  // read from the store, the last code of a kind winning.
  platform::PreparedReport Prepare(const QSqlDatabase& db, const TClientDataSet& lines);
};
