// The import of one sale file into the current-period sale tables, in one write unit.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlQuery>

#include <cmath>

#include "localserver/ImportLines.h"
#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "shared/RecipeDeduction.h"
#include "shared/UpdateConflict.h"
#include "shared/UserTypes.h"
#include "shared/WriteUnitCore.h"

namespace localserver {

namespace TC = TransactionCsv;
using platform::Currency;

namespace {

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toString().toDouble(); }

// Thrown inside the unit when some lines failed, so the unit rolls back whole.
class ELinesFailed : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// A failure that must stop the unit rather than one line: another till's change or a lost link.
bool StopsUnit(const platform::Exception& e, const TFDConnection& c) {
  // Sorts the errors met on one line. An update conflict, a lost link or a stock conflict makes
  // the rest of the unit pointless, so it is thrown on; anything else is noted against the line
  // and the next line is tried, so that the log names all bad lines at once.
  return IsUpdateConflict(e.Message()) || c.LinkLost() || dynamic_cast<const EStockConflict*>(&e) != nullptr;
}

}  // namespace

// Expects the caller to hold the import lock. On success the answer is empty and pRef holds the
// sale's number. A refusal comes back as text, with pRef naming the sale when the sale itself is
// what stands in the way; failed lines come back as an error count and an empty pRef; an error
// that stops the unit is thrown. All checks that refuse run before the first write, so their plain
// return leaves the tables untouched.
QString TServerMethods1::ImportPosFileLocked(const QString& pFileName, const QString& pTNumber, int pUserID,
                                             QString& pRef) {
  pRef.clear();
  if (!QFileInfo::exists(pFileName)) return QStringLiteral("File was not found");
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) return QStringLiteral("The file type is not correct");
  const TC::RTransactionFile file = TC::ReadTransactionFile(pFileName);
  const QList<QStringList>& rows = file.Rows;
  QStringList log = ImportLogStart(pFileName, int(rows.size()));
  if (rows.isEmpty()) return QStringLiteral("There is no information to process");
  // The first line doubles as the header: totals, status, user, table and edit counter are read
  // from it, and it has to be a "pos" line.
  const QStringList& head = rows.first();
  if (LineText(head, TC::PURPOSE).toLower() != QLatin1String("pos"))
    return QStringLiteral("Import file is not in right format. Expected type: POS");

  const QString guid = LineText(head, TC::GUID);
  const QString status = LineText(head, TC::STATUS).toLower();
  // On the first line the void reason can carry this mark instead of a reason. It turns on the
  // table number check and the barcode search, and the void rows below leave it out.
  const bool tableMode = LineText(head, TC::VReason).toUpper() == QLatin1String("TNUMBER-UNIQUE");
  const Currency total = LineMoney(head, TC::Total), discount = LineMoney(head, TC::Discount), vat = LineMoney(head, TC::VAT),
                 tax = LineMoney(head, TC::TAX), service = LineMoney(head, TC::ServiceCharge);
  const QString location = LineText(head, TC::Location);
  int patron = LineWhole(head, TC::Patron);
  // An older device's file has no Patron column, which reads as 0.
  if (patron == 0) patron = 1;
  const QString userGuid = LineNumberText(head, TC::User_GUID);
  // Only an explicit "yes" overrides the edit counter.
  const bool forcing = LineText(head, TC::ForceSync).toLower() == QLatin1String("yes");
  const int editCounter = LineWhole(head, TC::EDITCOUNTER);
  QString tnumber = pTNumber.trimmed();
  if (tnumber.isEmpty()) tnumber = LineText(head, TC::TABLENUMBER).toUpper();
  if (status != QLatin1String("closed") && status != QLatin1String("open") && status != QLatin1String("credit"))
    return QStringLiteral("Transaction status is not correct.");
  const bool credit = status == QLatin1String("credit");
  const QString side = credit ? QStringLiteral("credit") : QStringLiteral("debit");

  // These carry the outcome out of the unit. The body sets them back at its start, because it can
  // run again after a conflict and would otherwise count the lines of an earlier try too.
  QString refusal;
  int failed = 0;
  int saleId = 0;
  QStringList lineLog;
  try {
    RunWriteUnit(QueltoDBConnection, MainTransaction, [&](const QSqlDatabase& db) {
      refusal.clear();
      pRef.clear();
      failed = 0;
      saleId = 0;
      lineLog.clear();
      // A sale already moved to the permanent tables is never imported again, forced or not.
      {
        QSqlQuery q = ExecSql(db, "select first 1 OPENTABLEID, COMMENT from OPENTABEL where upper(GUID) = upper(?)",
                              {guid});
        if (q.next() && (forcing || q.value(1).toString() != QLatin1String("open"))) {
          pRef = q.value(0).toString();
          refusal = "Transaction is closed for editing - Inv: " + pRef;
          return;
        }
      }
      // The number is compared as its first 20 characters, because that is how it is stored
      // further down: longer numbers that differ only after the twentieth character do clash.
      if (tableMode && !tnumber.isEmpty()) {
        // The same sale under its own table number is not a clash.
        QSqlQuery t = ExecSql(db,
                              "select first 1 OPENTABLEID from OPENTABLETEMP where upper(TABLENUMBER) = upper(?) "
                              "and upper(coalesce(GUID, '')) <> upper(?)",
                              {tnumber.left(20), guid});
        if (t.next()) {
          refusal = tnumber + " exist. Inv " + t.value(0).toString();
          return;
        }
        QSqlQuery p = ExecSql(db,
                              "select first 1 OPENTABLEID from OPENTABEL where upper(TABLENUMBER) = upper(?) "
                              "and upper(coalesce(GUID, '')) <> upper(?)",
                              {tnumber.left(20), guid});
        if (p.next()) {
          refusal = tnumber + " exist. Inv: " + p.value(0).toString();
          return;
        }
      }
      // The user named by the file goes before the uploading one, but a GUID that matches nobody
      // falls back to pUserID. Whichever is left must exist in USERS, or the sale is refused.
      int user = pUserID;
      if (userGuid != QLatin1String("0")) {
        QSqlQuery u = ExecSql(db, "select first 1 USERID from USERS where GUID = ?", {userGuid});
        if (u.next()) user = u.value(0).toInt();
      }
      {
        QSqlQuery u = ExecSql(db, "select count(*) from USERS where USERID = ?", {user});
        if (!u.next() || u.value(0).toInt() == 0) {
          refusal = kUnknownUserMessage;
          return;
        }
      }
      // A new sale is dated now. A re-import takes the stored stamp instead, so its lines stay on
      // the day of the sale.
      QDateTime saleDate = platform::Clock::Now();
      bool existing = false;
      bool oldCredit = false;
      {
        QSqlQuery q = ExecSql(db,
                              "select first 1 OPENTABLEID, coalesce(EDITCOUNTER, 0), INVDATESTAMP, COMMENT "
                              "from OPENTABLETEMP where upper(GUID) = upper(?)",
                              {guid});
        if (q.next()) {
          existing = true;
          saleId = q.value(0).toInt();
          // With 3 stored, a file with counter 3 or lower is refused and 4 goes through, so a late
          // or repeated upload cannot undo a newer edit.
          if (q.value(1).toInt() >= editCounter && !forcing) {
            pRef = QString::number(saleId);
            refusal = QStringLiteral("Edits not allowed - Inv out of date");
            return;
          }
          if (!q.value(2).isNull()) saleDate = q.value(2).toDateTime();
          // The old status is kept apart from the new one because a sale may change between debit
          // and credit from one import to the next, and the stock has to go back with the sign it
          // was taken with.
          oldCredit = q.value(3).toString().toLower() == QLatin1String("credit");
        }
      }
      if (forcing) Log("Sale " + guid + " imported by force from device " + fUploadDevice + ", user " +
                       QString::number(user));

      TStockChangeLog changes(QueltoDBConnection);
      TRecipeDeduction recipes(QueltoDBConnection, MainTransaction, changes);

      if (existing) {
        // What the previous import of this sale took from stock goes back before the new lines take theirs.
        QList<RModifier> oldMods;
        // Has to run before the deletes below, which remove these rows. Sold_QTY is negated here,
        // so 2 sold with 1.5 of a modifier each, which took 3 from stock, now gives 3 back.
        QSqlQuery o = ExecSql(db, "select INS_PID, INS_QTY, QTY from ORDERS where INVNUMBER = ? order by ORDERINDEX",
                              {saleId});
        while (o.next()) {
          RModifier m;
          m.PID = o.value(0).isNull() ? 0 : o.value(0).toInt();
          m.INS_Qty = Num(o.value(1));
          m.Sold_QTY = -Num(o.value(2));
          m.QtyAdj = true;
          oldMods << m;
        }
        // The order by key gives the lines in the order they were imported. Lines without a
        // product were stored with product -1 and never touched stock, so they are left out.
        QSqlQuery l = ExecSql(db,
                              "select PS.PRODUCTID, SL.QUANTITY, SL.WEIGHT, PS.QTYLOCATION, "
                              "(select first 1 V.WRITEOFF from VOIDTABLE V where V.PRODUCTSSOLDID = "
                              "SL.PRODUCTSSOLDID and V.OPENTABLEID = SL.OPENTABLEID) "
                              "from SOLDLINKSTEMP SL join PRODUCTSSOLDTEMP PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID "
                              "where SL.OPENTABLEID = ? and PS.PRODUCTID >= 1 order by SL.PSLINKID",
                              {saleId});
        struct ROld { int P; double Q, W, Weight; QString Loc; };
        QList<ROld> old;
        // The list is read to its end first, so that no cursor is open while the stock statements
        // run.
        while (l.next())
          old << ROld{l.value(0).toInt(), Num(l.value(1)), Num(l.value(4)), Num(l.value(2)), l.value(3).toString()};
        bool first = true;
        for (const ROld& r : old) {
          QList<RModifier> none;
          // Negated quantity and write-off with the old status give the exact opposite of the
          // earlier change. The modifiers go with the first line, as they did at import, when the
          // first matched product took them: Deduct_Sold_Stock passes over a modifier that is the
          // line's own product, so both runs must pair them alike to cancel out.
          Deduct_Sold_Stock(recipes, changes, user, saleId, oldCredit, r.P, -r.Q, -r.W, r.Weight, r.Loc,
                            first ? oldMods : none);
          first = false;
        }
      }

      // A sale without a table number is stored below as "SC-" and its own number, such as SC-512,
      // so the column is never empty.
      const QString tableNumber = [&] {
        return tnumber.isEmpty() ? QString() : tnumber.left(20);
      }();
      if (existing) {
        ExecSql(db,
                "update OPENTABLETEMP set TABLENUMBER = ?, COMMENT = ?, TOTAL = ?, DISCOUNTED = ?, TABLEVAT = ?, "
                "TAX1 = ?, SERVICECHARGE = ?, LOCATION = ?, LASTUPDATE = ?, PATRON = ?, EDITCOUNTER = ? "
                "where OPENTABLEID = ?",
                {tableNumber.isEmpty() ? "SC-" + QString::number(saleId) : tableNumber, status, total.ToVariant(),
                 discount.ToVariant(), vat.ToVariant(), tax.ToVariant(), service.ToVariant(), location,
                 platform::Clock::Now(), patron, editCounter, saleId});
      } else {
        saleId = int(Get_Next_Key("OPENTABLETEMP"));
        ExecSql(db,
                "insert into OPENTABLETEMP (GUID, OPENTABLEID, INVREF, CREGNAMEID, USERID, OPENTABLEDATE, "
                "OPENTABLETIME, INVDATESTAMP, SALEISACREDIT, TABLENUMBER, COMMENT, TOTAL, DISCOUNTED, TABLEVAT, "
                "TAX1, SERVICECHARGE, LOCATION, LASTUPDATE, PATRON, EDITCOUNTER) "
                "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {guid, saleId, saleId, user, saleDate.date(), saleDate.time(), saleDate, credit,
                 tableNumber.isEmpty() ? "SC-" + QString::number(saleId) : tableNumber, status, total.ToVariant(),
                 discount.ToVariant(), vat.ToVariant(), tax.ToVariant(), service.ToVariant(), location,
                 platform::Clock::Now(), patron, editCounter});
      }
      // The sold products are found through SOLDLINKSTEMP, so they must go before the links do.
      // The stock given back above was read from these rows as well, which is why the deletes come
      // only now. For a new sale nothing matches.
      ExecSql(db, "delete from PRODUCTSSOLDTEMP where PRODUCTSSOLDID in (select PRODUCTSSOLDID from SOLDLINKSTEMP "
                  "where OPENTABLEID = ?)", {saleId});
      ExecSql(db, "delete from SOLDLINKSTEMP where OPENTABLEID = ?", {saleId});
      ExecSql(db, "delete from VOIDTABLE where OPENTABLEID = ?", {saleId});
      ExecSql(db, "delete from ORDERS where INVNUMBER = ?", {saleId});
      ExecSql(db, "delete from PAYMENTTEMP where OPENTABLEID = ?", {saleId});
      ExecSql(db, "delete from CLIENTTRANS where OPENTABLEID = ?", {saleId});

      // Gives -1 for the mark "-1" and 0 for a GUID that matches nothing. Both lie below 1, so
      // Deduct_Sold_Stock moves no stock for them.
      auto productIdOfGuid = [&](const QString& g) {
        if (g == QLatin1String("-1")) return -1;
        QSqlQuery q = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where GUID = ?", {g});
        return q.next() ? q.value(0).toInt() : 0;
      };
      // Modifiers are gathered in a pass of their own, because stock is moved at the first matched
      // product and that line can stand before the "orders" lines in the file.
      QList<RModifier> modifiers;
      for (const QStringList& row : rows) {
        if (LineText(row, TC::PURPOSE).toLower() != QLatin1String("orders")) continue;
        RModifier m;
        try {
          m.Retail = LineMoney(row, TC::INS_ADJ_RETAIL);
          m.Cost = LineMoney(row, TC::INS_ADJ_COST);
          m.INS_Qty = LineNumber(row, TC::INS_QTY);
          m.Sold_QTY = LineNumber(row, TC::QUANTITY);
        } catch (const platform::Exception&) {
          // The line itself fails in the second pass.
        }
        m.PID = productIdOfGuid(LineText(row, TC::INS_PID));
        m.QtyAdj = true;
        m.Group = LineText(row, TC::INS_Group);
        modifiers << m;
      }

      const Currency V = [&] {
        QSqlQuery q = ExecSql(db, "select first 1 VAT from YOURINFO where YOURKEY = 1");
        return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
      }();
      // Takes VAT out of a gross amount. With a rate of 20, 60 gives 60 - 60 * 20 / 120 = 50. The
      // rate is read once for the whole sale.
      auto excl = [&](Currency gross) {
        return V == Currency() ? gross : gross - gross * V / (V + Currency::FromDouble(100));
      };

      bool clientBooked = false;
      // The second pass writes the rows. What a column means depends on the line's purpose:
      // PRODUCT_NAME is the product on a "pos" line and the way of payment on a "payment" line,
      // and VReason is a void reason, a print location or a payment reference.
      for (const QStringList& row : rows) {
        const QString purpose = LineText(row, TC::PURPOSE).toLower();
        const QString text = row.join(u',');
        try {
          if (purpose == QLatin1String("pos")) {
            Currency T = LineMoney(row, TC::RETAIL_PRICE);
            const double Q = LineNumber(row, TC::QUANTITY);
            const double VQ = LineNumber(row, TC::VQuantity);
            const double W = LineNumber(row, TC::VWriteOff);
            Currency C = LineMoney(row, TC::Cost_Price);
            double weight = LineNumber(row, TC::Weight);
            const QString lineLocation = LineText(row, TC::QTYLOCATION).toUpper();
            const QString prodGuid = LineNumberText(row, TC::Prod_GUID);
            const QString name = LineText(row, TC::PRODUCT_NAME);
            // The product is searched by GUID, or by name when the GUID reads as "0". With the
            // table mark, a known barcode goes before both and the search runs on that product's
            // name.
            QString key = prodGuid == QLatin1String("0") ? name : prodGuid;
            const bool byName = prodGuid == QLatin1String("0");
            bool keyIsName = byName;
            if (tableMode) {
              QSqlQuery b = ExecSql(db,
                                    "select first 1 P.PRODUCTNAME from BARCODE B join PRODUCT P on P.PRODUCTID = "
                                    "B.PRODUCTID where B.BARCODE = ? and coalesce(P.PRODUCTNAME, '') <> ''",
                                    {LineText(row, TC::BAR_CODE)});
              if (b.next()) {
                key = b.value(0).toString();
                keyIsName = true;
              }
            }
            QSqlQuery p = ExecSql(db,
                                  keyIsName ? "select first 1 UNIT, PRODUCTID, GUID, PRODUCTNAME, VOLUME_CONSTRAINT, "
                                              "AIRTIME, INVDESCRIPTION, CATEGORIE, VATINC from PRODUCT "
                                              "where upper(PRODUCTNAME) = upper(?)"
                                            : "select first 1 UNIT, PRODUCTID, GUID, PRODUCTNAME, VOLUME_CONSTRAINT, "
                                              "AIRTIME, INVDESCRIPTION, CATEGORIE, VATINC from PRODUCT "
                                              "where upper(GUID) = upper(?)",
                                  {key});
            QString unit = QStringLiteral("unit"), pguid = prodGuid, pname, invDesc, category, vatInc = "yes";
            int pid = -1, airTime = -1, supplier = -1;
            QVariant volume = 0;
            if (p.next()) {
              unit = p.value(0).toString();
              pid = p.value(1).toInt();
              pguid = p.value(2).toString();
              pname = p.value(3).toString();
              volume = p.value(4);
              airTime = p.value(5).toInt();
              invDesc = p.value(6).toString();
              category = p.value(7).toString();
              vatInc = p.value(8).toString();
              QSqlQuery s = ExecSql(db,
                                    "select first 1 R.SUPPLIERID from RELATEDSUPPP R join SUPPLIER S on "
                                    "S.SUPPLIERID = R.SUPPLIERID where R.PRODUCTID = ? group by R.SUPPLIERID",
                                    {pid});
              if (s.next()) supplier = s.value(0).toInt();
              if (T == Currency()) C = Currency();
              Deduct_Sold_Stock(recipes, changes, user, saleId, credit, pid, Q, W, weight, lineLocation, modifiers);
              // The whole list went with this line, so it is emptied for the lines that follow.
              modifiers.clear();
            } else {
              // A line with a name keeps it, under the category Import. With the mark "-1" or in
              // table mode it becomes MISCELLANEOUS, with the name as description only. A nameless
              // line of the first kind is passed over without an error or a log entry.
              if (!tableMode && prodGuid != QLatin1String("-1")) {
                if (name.isEmpty()) continue;
                pname = invDesc = name;
                category = QStringLiteral("Import");
              } else {
                pname = QStringLiteral("MISCELLANEOUS");
                invDesc = name;
                category = QStringLiteral("MISCELLANEOUS");
                weight = 0;
              }
              // The unit's cost, as a matched line's: the line's cost is this times the quantity.
              const Currency unitTotal = Q == 0 ? T : T / Currency::FromDouble(std::fabs(Q));
              // With no product to tell the cost, the price without VAT stands in for it: 60 for 2
              // at a rate of 20 gives 30 each and a cost of 25. A negative total gives 0.
              C = T == Currency() ? Currency() : std::max(excl(unitTotal), Currency());
            }
            const double absQ = std::fabs(Q);
            // A line of quantity 0 is priced at its total rather than failing the sale.
            Currency price = absQ == 0 ? T : T / Currency::FromDouble(absQ);
            // 60 for 2 is a price of 30; with a weight of 1.5 it is 20 per unit of weight.
            if (weight != 0) price = price / Currency::FromDouble(weight);
            const int soldId = int(Get_Next_Key("PRODUCTSSOLDTEMP"));
            const bool hasDisc = row.size() > TC::ProdHasDisc;
            // Text is cut to fixed lengths because Firebird refuses a value longer than its
            // column, and a single refused line undoes the whole sale.
            ExecSql(db,
                    "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, UNIT, PRODUCTID, BATCHNO, BATCHID, BATCHEXDATE, "
                    "VOUCHERWEIGTH, RETAILPRICE, COSTPRICE, PRODUCTNAME, VOLUME_CONSTRAINT, AIRTIME, SERIALNUMBER, "
                    "SUPPID, INVDESCRIPTION, CATEGORIE, DISC, DISCOUNT, VATINC, PROD_GUID, QTYLOCATION) "
                    "values (?, ?, ?, '', 0, ?, 1, ?, ?, ?, ?, ?, '-1', ?, ?, ?, ?, ?, ?, ?, ?)",
                    {soldId, unit.left(4), pid, QDate(1899, 12, 30), price.ToVariant(), C.ToVariant(), pname.left(60),
                     volume, airTime, supplier, invDesc.left(60), category.left(40),
                     hasDisc ? LineNumber(row, TC::ProdDisc) : 0.0,
                     hasDisc && !LineText(row, TC::ProdHasDisc).isEmpty() ? LineText(row, TC::ProdHasDisc).left(3) : "no",
                     vatInc, pguid, lineLocation});
            // When the product is marked as not including VAT, nothing is taken out: 60 stays 60
            // instead of 50.
            const Currency lineExcl = vatInc.toLower() == QLatin1String("no") ? T : excl(T);
            // A cost of 25 for 2 gives a line cost of 50. On a weighed line the cost is taken as
            // the cost of the line and not multiplied.
            ExecSql(db,
                    "insert into SOLDLINKSTEMP (PSLINKID, SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID, INVREF, "
                    "OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, COST, EXCL, INVDATE, SELLTIME, USERID, "
                    "COMMENT) values (?, false, '', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {int(Get_Next_Key("SOLDLINKSTEMP")), QDate(1899, 12, 30), saleId, saleId, soldId, Q, weight,
                     T.ToVariant(), (weight != 0 ? C : C * Currency::FromDouble(absQ)).ToVariant(),
                     lineExcl.ToVariant(), saleDate.date(), saleDate, user, status});
            const QString why = LineText(row, TC::VReason);
            if (!why.isEmpty() && why.toUpper() != QLatin1String("TNUMBER-UNIQUE")) {
              ExecSql(db,
                      "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, WHY, VOIDDATE, QUANTITY, "
                      "WRITEOFF) values (?, ?, ?, ?, ?, ?, ?, ?)",
                      {int(Get_Next_Key("VOIDTABLE")), saleId, soldId, user, why.left(60), saleDate,
                       LineNumberText(row, TC::VQuantity) != QLatin1String("0") ? QVariant(VQ) : QVariant(),
                       LineNumberText(row, TC::VWriteOff)});
            }
            lineLog << "Success " + text;
          } else if (purpose == QLatin1String("orders")) {
            bool isNumber = false;
            const int orderPid = LineNumberText(row, TC::BAR_CODE).toInt(&isNumber);
            const QString insPid = LineText(row, TC::INS_PID);
            // INS_PID stores the product number and not the GUID, so the next import can read back
            // from ORDERS which stock to return.
            ExecSql(db,
                    "insert into ORDERS (ORDERINDEX, QTY, TIMEORDERED, DESCRIPTION, PID, TABLENUMBER, INVNUMBER, "
                    "ORDERSENT, PRINTLOCATION, BID, INS_ADJ_COST, INS_ADJ_RETAIL, INS_QTY, INS_PID, INS_GROUP, "
                    "INS_M_PNAME, INS_M_CATEGORY, INS_M_COST, INS_M_LINKEDPROD, INS_M_UNIT, INS_OWNER_PID) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {int(Get_Next_Key("ORDERS")), LineNumberText(row, TC::QUANTITY), saleDate,
                     LineText(row, TC::PRODUCT_NAME).left(150), isNumber ? orderPid : 0,
                     LineText(row, TC::TABLENUMBER).toUpper().left(20), saleId,
                     LineText(row, TC::STATUS).toLower() == QLatin1String("true") ? "True" : "False",
                     LineText(row, TC::VReason), LineWhole(row, TC::InStock), LineMoney(row, TC::INS_ADJ_COST).ToVariant(),
                     LineMoney(row, TC::INS_ADJ_RETAIL).ToVariant(), LineNumberText(row, TC::INS_QTY), productIdOfGuid(insPid),
                     LineText(row, TC::INS_Group), LineText(row, TC::INS_M_PNAME), LineText(row, TC::INS_M_CATEGORY),
                     LineText(row, TC::INS_M_COST), LineText(row, TC::INS_M_LINKEDPROD), LineText(row, TC::INS_M_UNIT),
                     LineText(row, TC::INS_OWNER_PID)});
            lineLog << "Success " + text;
          } else if (purpose == QLatin1String("payment")) {
            ExecSql(db,
                    "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE) "
                    "values (?, ?, ?, ?, ?)",
                    {int(Get_Next_Key("PAYMENTTEMP")), saleId, LineMoney(row, TC::RETAIL_PRICE).ToVariant(),
                     LineText(row, TC::PRODUCT_NAME), LineText(row, TC::VReason).toUpper()});
            lineLog << "Success " + text;
          }
          // One account row per sale: the extract names the client on every line of it.
          const QString client = LineText(row, TC::CLIENT_GUID);
          // The flag is set only once a known client is found, so a line naming an unknown one
          // makes no error and leaves the next line free to try.
          if (!client.isEmpty() && !clientBooked) {
            QSqlQuery c = ExecSql(db, "select first 1 CLIENTID from CLIENTDETAILS where GUID = ?", {client});
            if (c.next()) {
              ExecSql(db,
                      "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, ORDERNUMBER, STATUS, BRANCHID, "
                      "REPID) values (?, ?, ?, ?, ?, 0, 0)",
                      {int(Get_Next_Key("CLIENTTRANS")), c.value(0), saleId,
                       LineText(row, TC::OrderNumber).left(20).trimmed(), side});
              clientBooked = true;
            }
          }
        } catch (const platform::Exception& e) {
          if (StopsUnit(e, QueltoDBConnection)) throw;
          ++failed;
          lineLog << "Error for import line: " + text << "Exception Error: " + e.Message();
        } catch (const std::exception& e) {
          ++failed;
          lineLog << "Error for import line: " + text << "Exception Error: " + QString::fromUtf8(e.what());
        }
      }
      // A header without a total takes it from the lines, which is why this follows the loop.
      // Lines of 60 in total with 50 without VAT give a TOTAL of 60 and a TABLEVAT of 10.
      if (total == Currency())
        ExecSql(db,
                "update OPENTABLETEMP set TOTAL = (select coalesce(sum(TOTAL), 0) from SOLDLINKSTEMP where "
                "OPENTABLEID = ?), TABLEVAT = (select coalesce(sum(TOTAL), 0) - coalesce(sum(EXCL), 0) from "
                "SOLDLINKSTEMP where OPENTABLEID = ?) where OPENTABLEID = ?",
                {saleId, saleId, saleId});
      // One failed line undoes everything, stock included. Leaving by an exception is what makes
      // the unit roll back; a plain return would commit the good lines.
      if (failed > 0) throw ELinesFailed(QStringLiteral("lines failed"));
    });
  } catch (const ELinesFailed&) {
    // Nothing of the sale stays; the device sends the file again once it is put right.
  } catch (...) {
    // The unit was rolled back whole; the failure reaches the device through the transport.
    pRef.clear();
    // An error while reconnecting is swallowed here so that the throw below passes on the one that
    // stopped the unit.
    try {
      // Opens the connection again after a lost link.
      Commit_Transaction();
    } catch (...) {
      // The next call connects again.
    }
    throw;
  }
  Commit_Transaction();
  if (!refusal.isEmpty()) return refusal;
  // The line entries are joined to the log only now, so those of an earlier try of the unit do not
  // appear.
  log << lineLog << "Number of records not imported: " + QString::number(failed);
  SaveImportLog(pFileName, log);
  if (failed > 0) {
    pRef.clear();
    return "Error count: " + QString::number(failed) + " Some products was not found";
  }
  // Set only after the unit is committed, so the device never gets a number for a sale that is not
  // there.
  pRef = QString::number(saleId);
  return QString();
}

}  // namespace localserver
