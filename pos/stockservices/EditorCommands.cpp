/*
 * Runs the stock editor's small reads and writes on the caller's connection, next to a few text
 * helpers that use no database. A missing row is reported as nullopt or false, not as an error.
 * Where one row is wanted and several may match, the lowest key is taken, so repeated calls agree.
 * A new barcode layout must pass CheckBarcodeFlag before InsertBarcodeFlag, which converts the
 * sizes without testing them again.
 */
#include "pos/stockservices/EditorCommands.h"

#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

// nullopt means that there is no row; a row whose NOTE is null gives an empty string instead.
std::optional<QString> ProductNote(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q =
      ExecSql(db, "select first 1 NOTE from DESCRIPTION where TABLEID = ? order by DESCRIPTIONID", {pProductID});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

// Picks its row by the same order as ProductNote, so the note changed is the one that is read
// back. Other rows of the product stay as they are, and a key is drawn only when a row must be
// inserted.
void StoreProductNote(const QSqlDatabase& db, int pProductID, const QString& pNote) {
  QSqlQuery q =
      ExecSql(db, "select first 1 DESCRIPTIONID from DESCRIPTION where TABLEID = ? order by DESCRIPTIONID", {pProductID});
  if (q.next()) {
    ExecSql(db, "update DESCRIPTION set NOTE = ? where DESCRIPTIONID = ?", {pNote, q.value(0)});
    return;
  }
  ExecSql(db, "insert into DESCRIPTION (DESCRIPTIONID, NOTE, TABLEID) values (?, ?, ?)",
          {NextGeneratorValue("DESCRIPTION", db), pNote, pProductID});
}

// When several products share the name, the lowest PRODUCTID wins. Ignoring case, "Oak Frame"
// finds "OAK FRAME"; the name is not trimmed in either case.
std::optional<int> ProductIdByName(const QSqlDatabase& db, const QString& pName, bool pIgnoreCase) {
  QSqlQuery q = pIgnoreCase ? ExecSql(db,
                                      "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(?) "
                                      "order by PRODUCTID",
                                      {pName})
                            : ExecSql(db, "select first 1 PRODUCTID from PRODUCT where PRODUCTNAME = ? order by PRODUCTID",
                                      {pName});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

bool HasLinkRows(const QSqlDatabase& db, int pProductID) {
  return ExecSql(db, "select first 1 1 from MAKE where PRODUCTID = ?", {pProductID}).next();
}

// Only ever sets the flag, so calling it again for the same product changes nothing.
void SetLinkedFlag(const QSqlDatabase& db, int pProductID) {
  ExecSql(db, "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {pProductID});
}

// The number is trimmed and matched without regard to case, but the credit note value must match
// exactly. Adding 0 keeps the GOODSID order yet makes it an expression, so the database sorts the
// matching lines rather than walking an index on GOODSID.
QList<RDocumentLine> DocumentLines(const QSqlDatabase& db, const QString& pNumber, const QString& pCreditNote) {
  QSqlQuery q = ExecSql(db,
                        "select GOODSID, PRODUCTID, PRODUCTNAME, QUANTITY from GOODSRECIEVED where upper(INVOICENO) = "
                        "upper(?) and CREDITNOTE = ? order by GOODSID + 0",
                        {pNumber.trimmed(), pCreditNote});
  QList<RDocumentLine> lines;
  while (q.next())
    lines << RDocumentLine{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble()};
  return lines;
}

std::optional<double> AverageReceivedCost(const QSqlDatabase& db, int pProductID) {
  // Summed as money and divided once, so that the average is that of the stored four-decimal costs.
  QSqlQuery q = ExecSql(db, "select count(COSTPRICE), sum(COSTPRICE) from GOODSRECIEVED where PRODUCTID = ?",
                        {pProductID});
  // Both count and sum skip null costs: 10, 11 and a null give 21 / 2 = 10.5. A count of 0, from
  // no lines or from null costs alone, returns here before the division.
  if (!q.next() || q.value(0).toLongLong() == 0) return std::nullopt;
  return Currency::FromVariant(q.value(1)).ToDouble() / double(q.value(0).toLongLong());
}

// A code of blanks counts as empty: " ", "600123" and "P7" give "600123". If all three are blank
// the result is empty.
QString FramePictureCode(const QString& pStockCode, const QString& pBarcode, const QString& pPartNumber) {
  for (const QString& c : {pStockCode, pBarcode, pPartNumber})
    if (!c.trimmed().isEmpty()) return c.trimmed();
  return QString();
}

// "12.50" plus 7.25 gives "19.75". Text that does not parse starts the total afresh, here at
// "7.25". The result has a decimal point whatever the system locale.
QString AddToPrintTotal(const QString& pTotal, Currency pRetail) {
  const std::optional<Currency> total = Currency::Parse(pTotal.trimmed());
  const Currency sum = total ? *total + pRetail : pRetail;
  return QString::number(sum.ToDouble(), 'f', 2);
}

// The first failing test decides the message, so empty fields are reported before non-integers,
// and the database is asked last. The flag is compared trimmed, as InsertBarcodeFlag stores it: "
// 21 " collides with a stored "21".
std::optional<QString> CheckBarcodeFlag(const QSqlDatabase& db, const RNewBarcodeFlag& pFlag) {
  const QString flag = pFlag.Flag.trimmed();
  if (flag.isEmpty()) return QStringLiteral("Enter barcode flag");
  if (pFlag.CodeSize.trimmed().isEmpty()) return QStringLiteral("Enter code size");
  if (pFlag.PriceSize.trimmed().isEmpty()) return QStringLiteral("Enter price size");
  bool priceOk = false, codeOk = false;
  pFlag.PriceSize.trimmed().toInt(&priceOk);
  pFlag.CodeSize.trimmed().toInt(&codeOk);
  if (!priceOk || !codeOk) return QStringLiteral("Code and price size are integer values");
  if (ExecSql(db, "select first 1 1 from PERBARCODE where FLAG = ?", {flag}).next())
    return QStringLiteral("Flag already exist");
  return std::nullopt;
}

// toInt yields 0 for text that is no integer, so an unchecked size would be stored as 0.
int InsertBarcodeFlag(const QSqlDatabase& db, const RNewBarcodeFlag& pFlag) {
  const int id = int(NextGeneratorValue("PERBARCODE", db));
  ExecSql(db, "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (?, ?, ?, ?, ?)",
          {id, pFlag.Flag.trimmed(), pFlag.CodeSize.trimmed().toInt(), pFlag.PriceSize.trimmed().toInt(),
           pFlag.Weight ? QStringLiteral("weight") : QStringLiteral("price")});
  return id;
}

// No affected row means the layout was already gone, for example deleted from another till.
bool DeleteBarcodeFlag(const QSqlDatabase& db, int pPerBarcodeID) {
  return ExecSql(db, "delete from PERBARCODE where PERBARCODEID = ?", {pPerBarcodeID}).numRowsAffected() > 0;
}

// Built on the first call and shared by reference afterwards. Each entry must begin with a code
// that has no space in it, because PackagingUnitCode cuts there.
const QStringList& PackagingUnits() {
  static const QStringList units{
      "B/L Black Lug Refers to a lug or container that is black in color.",
      "BIN Bin A container for storing or transporting goods.",
      "BOTT Bottle A container typically used for liquids.",
      "BOUQ Bouquet A collection of flowers or other items bundled together.",
      "BOWL Bowl A round or oval container used for holding food or other items.",
      "BOX Box A rectangular container typically used for packaging and storage.",
      "BUBG Budget Bag A bag designed for economical or budget-conscious purposes.",
      "BULK Bulk Pack Packaging designed for large quantities of items.",
      "BUNC Bunch A grouping or collection of items, often tied together.",
      "BUND Bundle A group of items bound or packaged together.",
      "CLEA Clear Lid A lid or covering that is transparent or see-through.",
      "EA Each Indicates individual units or items.",
      "EACH Each Similar to \"EA,\" denotes individual units or items.",
      "ECON Economy Bag A bag designed for cost-effective or budget-friendly use.",
      "ECPO Econo Poc Sell Refers to an economical or budget-friendly pocket for selling items.",
      "G/L Green Lugs Lugs or containers that are green in color.",
      "KARR Karripoc Specific packaging or container type.",
      "LABE Labels Refers to adhesive labels used for marking or identifying items.",
      "MESH Mesh Packaging material made of interconnected strands or fibers.",
      "NETL Netlon Refers to a type of net or netting used in packaging.",
      "P/KG Per Kilogram Indicates pricing or packaging based on weight in kilograms.",
      "PACK PACK General term for packaging or packaging units.",
      "PCRT PCRT Specific type of packaging or container.",
      "PILP Pilpac Specific type of packaging or container.",
      "POC Pocket A small container or compartment.",
      "POCS Poc Sell Refers to a pocket or small container used for selling items.",
      "POLY Poly Bags Bags made of polyethylene or similar materials.",
      "POT Pots Containers typically used for planting or holding plants.",
      "PREP Prepack Items or units that are prepackaged or prepared.",
      "PUND Pun DTray Refers to a tray or container for specific items.",
      "PUNN Punnet - Packaging A specific type of packaging often used for fruits or vegetables.",
      "SLEE Sleeve A covering or protective layer.",
      "SOCK Sock A fabric covering often used for protection or packaging.",
      "TRAY Tray A flat, shallow container used for holding or displaying items.",
      "TRSE Tray Sell Refers to a tray or container specifically designed for selling items.",
      "TUB TUB A container typically with a round shape and open top.",
      "UNWR Unwrap Indicates items that are not wrapped or packaged.",
      "WRAP Wraped Indicates items that are wrapped or packaged.",
  };
  return units;
}

// "P/KG Per Kilogram ..." gives "P/KG"; text without a space comes back whole.
QString PackagingUnitCode(const QString& pEntry) { return pEntry.section(QLatin1Char(' '), 0, 0); }

}  // namespace stock
