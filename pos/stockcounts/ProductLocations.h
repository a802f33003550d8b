#pragma once
// Stock kept at named locations other than the Main Store, without widgets: the names a location may take,
// the rows the locations dialog lists, a product put at a location, a location renamed everywhere it is
// named, a count at a location booked as a stock take, and the location prices. The Main Store is the
// product's own quantity and never a LOCATION row.
//
// Each change runs in one write unit of its own (RunWriteUnit): all of it or none of it.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Report.h"

class TClientDataSet;

namespace stockcounts {

// --- Names ---
// A location as the store keeps it: trimmed, upper case, at most 20 characters.
QString StoredLocationName(const QString& pName);
// "Main Store", whatever the case and the blanks around it.
bool IsMainStoreName(const QString& pName);
// A name no location may take when it is added: "Main Store" and "Vosk".
bool IsReservedLocationName(const QString& pName);
// The message of a reserved name.
QString ReservedNameText(const QString& pName);

// Every location name the store knows: those of the products' locations and of both periods' sales,
// once each, in order.
QStringList StockLocationNames(const QSqlDatabase& db);

// --- The dialog's rows ---
// What the grid lists: every location row, the rows of one product, or the rows of one location.
enum class TLocationView { All = 1, Product = 2, Location = 3 };
// The statement of a view, with its one parameter (none for All): RACKID, TABLEID, LOCATION, PRODUCTNAME,
// QUANTITY, RETAILPRICE (the location price when above 0, else the product's), BASEPRICE, USERETAILPRICE,
// QUANTITYADDED, LASTUPDATED.
QString LocationViewSql(TLocationView pView);

// A row as a command works on it.
struct RLocationRow {
  int RackID = 0;
  int ProductID = 0;
  QString Location;
};

// --- Products at locations ---
// True when the product has a row at that location (names compared without case).
bool HasLocation(const QSqlDatabase& db, int pProductID, const QString& pLocation);
// The stored name of that location when any product has it; empty when none does.
QString KnownLocation(const QSqlDatabase& db, const QString& pLocation);
// Puts the product at the location (stored name), with no quantity and no location price; nothing when it
// is there already. Returns the stored name.
QString AddToLocation(int pProductID, const QString& pLocation);
// Gives every row, button and pending stock sheet that names pOld (any case) the stored new name. False,
// writing nothing, when the two names are the same but for case.
bool RenameLocation(const QString& pOld, const QString& pNew);

// --- Counts ---
// Books pCounted as the count of every row, each against the quantity its row holds when booked: the row
// takes the difference, and a completed "qtyStockTake" sheet named after pSheetLocation (with the time)
// gets a line per row, its note pReason. The products' own quantities stay. Rows no longer there are
// skipped. Returns the sheet.
int CountAtLocation(const QList<RLocationRow>& pRows, const QString& pSheetLocation, double pCounted,
                    const QString& pReason);

// --- Location prices --- (false: the row is gone)
bool SetLocationPrice(const RLocationRow& pRow, platform::Currency pPrice);
bool ToggleUseLocationPrice(const RLocationRow& pRow);
// The location price back to none, so the product's own price is shown; the flag stays.
void SetToBasePrice(const QList<RLocationRow>& pRows);
void SetUseLocationPrice(const QList<RLocationRow>& pRows, bool pUse);

// --- The printed list ---
// "Stock per location" on Letter paper over rows of the view's columns.
platform::PreparedReport StockPerLocationReport(const TClientDataSet& pRows);

}  // namespace stockcounts
