// Save points of the tablet order: the header, the sold products, their links to the order and the
// removals, written as one unit of the tablet database.
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

using platform::Currency;

namespace {

// A save point step that failed, with the message the user is shown for it.
class ESaveStep : public platform::Exception {
public:
  // The step's message goes to the base class while the cause stays apart in Reason, so that
  // addProduct can show the two on separate lines.
  ESaveStep(const QString& message, const QString& reason)
      : platform::Exception(message), Reason(reason) {}
  QString Reason;
};

// Runs one step of a save and hands its result through. A std::exception leaving the work comes
// out as an ESaveStep with the step's message, and the text of what() becomes its reason.
template <typename F>
auto Step(const char* message, F&& work) {
  try {
    return work();
  } catch (const ESaveStep&) {
    // A step nested in another keeps its own, more exact message; without this branch the outer
    // step would replace it.
    throw;
  } catch (const std::exception& e) {
    throw ESaveStep(QString::fromLatin1(message), QString::fromStdString(e.what()));
  }
}

QVariant Money(double v) { return Currency::FromDouble(v).ToVariant(); }

// A NULL column reads as an empty string here, so it equals an empty field of the line.
bool SameText(const QVariant& a, const QString& b) {
  return a.toString().compare(b, Qt::CaseInsensitive) == 0;
}

// The eight values a sold product is shared by. Options of a dish without a product of their own all
// carry product 0: their name tells them apart, so that each keeps its own row.
bool SameSoldProduct(const QSqlRecord& q, const RProductDetails& l) {
  // Prices are compared as Currency and DISC with a tolerance of 1e-9, because doubles that went
  // through the database need not come back bit for bit. Product 5 matches whatever its name,
  // while two lines of product 0 named "Extra cheese" and "No onion" stay apart.
  return q.value("PRODUCTID").toInt() == l.PID_Array &&
         (l.PID_Array != 0 || SameText(q.value("PRODUCTNAME"), l.P_NameArray)) &&
         Currency::FromVariant(q.value("RETAILPRICE")) == Currency::FromDouble(l.P_RealRetail) &&
         Currency::FromVariant(q.value("COSTPRICE")) == Currency::FromDouble(l.P_CostArray) &&
         SameText(q.value("DISCOUNT"), l.P_DiscArray) && SameText(q.value("VATINC"), l.P_SWVArray) &&
         std::abs(q.value("DISC").toDouble() - l.P_Discount) < 1e-9 && SameText(q.value("CATEGORIE"), l.P_CatArray) &&
         SameText(q.value("PROD_GUID"), l.P_Prod_GUID);
}

}  // namespace

bool TTabletOrder::SaveButton(bool pPrompt) {
  // The order box is saved only after addProduct has committed. An order without lines also gets
  // that far, since addProduct returns true for it.
  if (Tran_Is_Closed(opentable_ID_Var, pPrompt)) return false;
  if (!addProduct(true, true)) return false;
  UpdateTableFlag = false;
  Save_Order_Box(SendOrder);
  return true;
}

// Overwrites the order's key and dates before the insert has succeeded, so a caller must be able
// to put them back; addProduct keeps copies for that. Failure shows as an exception, as the only
// result is true.
bool TTabletOrder::Create_OpenTable() {
  opentable_ID_Var = DM1.GetNewPrimaryKey("opentabletemp", "opentableid");
  opentable_INVDate = platform::Clock::Now();
  // One stamp fills LASTUPDATE, the date, the time and INVDATESTAMP, so the four columns of a new
  // header agree.
  const QString stamp = TabletStamp(opentable_INVDate);
  DM1.Exec(
      "insert into OPENTABLETEMP (GUID, OPENTABLEID, LASTUPDATE, INVREF, COMMENT, CREGNAMEID, USERID, TABLENUMBER, "
      "OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, SALEISACREDIT, TAX1, SERVICECHARGE, LOCATION) "
      "values (?, ?, ?, ?, 'open', ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
      {QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), opentable_ID_Var, stamp,
       CloudMode() ? opentable_ID_Var : 0, Read_CReg_ID, The_UserID, ServerTableNum, stamp, stamp, stamp,
       CreditFlag ? QStringLiteral("true") : QStringLiteral("false"), Get_POS_Location()});
  TableDate = opentable_INVDate.date();
  TableTime = opentable_INVDate.time();
  return true;
}

// Returns the new key, which the caller needs for the link row. It does not look for an equal row
// first; addProduct does that before calling.
int TTabletOrder::Insert_ProductsSold(const RProductDetails& l) {
  const int id = DM1.GetNewPrimaryKey("PRODUCTSSOLDTEMP", "PRODUCTSSOLDID");
  DM1.Exec(
      "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, UNIT, PRODUCTID, BATCHNO, BATCHID, BATCHEXDATE, RETAILPRICE, "
      "COSTPRICE, PRODUCTNAME, VOLUME_CONSTRAINT, PROD_GUID, AIRTIME, SUPPID, INVDESCRIPTION, CATEGORIE, DISCOUNT, "
      "DISC, VATINC) values (?, ?, ?, '', -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, l.U_Array, l.PID_Array, TabletStamp(platform::Clock::Now()), Money(l.P_RealRetail), Money(l.P_CostArray),
       l.P_NameArray, l.P_Att_VolumeArray, l.P_Prod_GUID, l.P_AirTimeArray, l.P_SuppIDArray, l.P_DescArray,
       l.P_CatArray, l.P_DiscArray, l.P_DiscArray != QLatin1String("no") ? l.P_Discount : 0.0, l.P_SWVArray});
  return id;
}

namespace {

struct RLinkAmounts {
  QVariant Total, Excl, Cost;
};

// The three amounts of a link, as an insert and an update both write them.
RLinkAmounts LinkAmounts(const TTabletOrder& o, const RProductDetails& l) {
  // The cost covers the whole line: unit cost 5 and quantity 2 give 10. With quantity -2 the
  // product is -10, and taking the absolute value first keeps the stored cost at -10 even if the
  // unit cost itself were -5.
  const double cost = l.P_CostArray * l.Q_Array;
  return {Money(o.GetDiscountP(l.P_WTotalArray, l.P_Discount, l.Q_Array)),
          Money(o.GetDiscountP(l.P_WTotalExclArray, l.P_Discount, l.Q_Array)),
          // Returned lines (below one) always lower the cost.
          Money(l.Q_Array < 1 ? -std::abs(cost) : cost)};
}

}  // namespace

int TTabletOrder::Save_SoldLink(int pProductsSoldID, RProductDetails& l) {
  const RLinkAmounts a = LinkAmounts(*this, l);
  const bool exists =
      l.PSLinkID >= 0 &&
      DM1.Scalar("select count(*) from SOLDLINKSTEMP where PRODUCTSSOLDID = ? and PSLINKID = ? and OPENTABLEID = ?",
                 {pProductsSoldID, l.PSLinkID, opentable_ID_Var})
              .toInt() > 0;
  const QString now = TabletStamp(platform::Clock::Now());
  // An order without a valid invoice date gets the current time instead.
  const QString invDate = TabletStamp(opentable_INVDate.isValid() ? opentable_INVDate : platform::Clock::Now());
  int id = l.PSLinkID;
  if (exists) {
    DM1.Exec(
        "update SOLDLINKSTEMP set SOLDONSPECIAL = ?, BATCHNO = '', BATCHEXDATE = ?, BATCHID = -1, INVREF = ?, "
        "SELLTIME = ?, QUANTITY = ?, WEIGHT = ?, TOTAL = ?, EXCL = ?, COST = ?, INVDATE = ?, COMMENT = 'open' "
        "where PSLINKID = ?",
        {l.P_Special, now, opentable_ID_Var, now, l.Q_Array, l.P_WeightArray, a.Total, a.Excl, a.Cost, invDate, id});
  } else {
    id = DM1.GetNewPrimaryKey("SOLDLINKSTEMP", "PSLINKID");
    DM1.Exec(
        "insert into SOLDLINKSTEMP (PSLINKID, SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID, INVREF, PRODUCTSSOLDID, "
        "OPENTABLEID, SELLTIME, QUANTITY, WEIGHT, TOTAL, EXCL, COST, INVDATE, COMMENT) "
        "values (?, ?, '', ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open')",
        {id, l.P_Special, now, opentable_ID_Var, pProductsSoldID, opentable_ID_Var, now, l.Q_Array, l.P_WeightArray,
         a.Total, a.Excl, a.Cost, invDate});
  }
  // The line remembers its row, so the next save finds it by key. This is the field addProduct
  // restores when the unit fails.
  l.PSLinkID = id;
  return id;
}

// Rewrites only quantity, weight and amounts. The sell time, invoice date and special mark stay as
// they were when the link was first stored.
void TTabletOrder::Update_SoldLink(int pPSLinkID, const RProductDetails& l) {
  const RLinkAmounts a = LinkAmounts(*this, l);
  DM1.Exec("update SOLDLINKSTEMP set QUANTITY = ?, WEIGHT = ?, TOTAL = ?, EXCL = ?, COST = ? where PSLINKID = ?",
           {l.Q_Array, l.P_WeightArray, a.Total, a.Excl, a.Cost, pPSLinkID});
}

void TTabletOrder::Save_Void(int pProductsSoldID, const RProductDetails& l) {
  // Nothing is recorded for the rounding line, for a removal without a reason text, or for a
  // removed quantity of zero.
  if (l.P_NameArray.compare(QLatin1String("rounding"), Qt::CaseInsensitive) == 0 || l.P_VoidString.isEmpty() ||
      l.P_VoidQ_Array == 0)
    return;
  double v = l.P_VoidQ_Array;
  const double w = l.P_WriteOff_Q_Array;
  // The weight is taken without its sign, so the removed quantity keeps its own: -2 pieces at
  // weight 0.5 give -1.
  if (l.P_SPKGArray == QLatin1String("yes")) v *= std::abs(l.P_WeightArray);
  // Removed quantities are kept negative.
  if (v > 0) return;
  // A removal is looked up by order and sold product, so saving the same order again does not add
  // a second row for it.
  QSqlQuery q = DM1.Exec("select VOIDID from VOIDTABLE where OPENTABLEID = ? and PRODUCTSSOLDID = ? limit 1",
                         {opentable_ID_Var, pProductsSoldID});
  if (q.next()) {
    DM1.Exec("update VOIDTABLE set QUANTITY = ? where VOIDID = ?", {std::abs(l.P_VoidQ_Array), q.value(0)});
    return;
  }
  DM1.Exec(
      "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, WHY, VOIDDATE, QUANTITY, WRITEOFF) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)",
      {DM1.GetNewPrimaryKey("VOIDTABLE", "VOIDID"), opentable_ID_Var, pProductsSoldID, The_UserVoidID,
       l.P_VoidString, TabletStamp(platform::Clock::Now()), std::abs(v), std::abs(w)});
}

// Both parameters are unnamed and have no effect. The result is true when everything was committed
// or there was nothing to save, and false after a rollback that the user has been told about.
bool TTabletOrder::addProduct(bool, bool) {
  if (ProductsSold.isEmpty()) return true;
  // What a failed unit puts back, so the order stays on the screen as it was.
  const bool newTable = NewTableFlag;
  // Create_OpenTable overwrites these members, and a rollback in the database does not bring them
  // back.
  const int id = opentable_ID_Var;
  const QDateTime invDate = opentable_INVDate;
  const QDate tableDate = TableDate;
  const QTime tableTime = TableTime;
  // Only the lines' link keys change; the array itself is not copied, so what other forms hold of it stays.
  QList<int> links;
  for (const RProductDetails& l : ProductsSold) links << l.PSLinkID;
  try {
    // The unit starts on a fresh transaction, so it sees what other connections stored.
    DM1.CommitWork();
    QList<QSqlRecord> stored;
    // Reads opentable_ID_Var when it is called, not when it is defined, so the call after
    // Create_OpenTable already uses the new key.
    auto readLines = [&] {
      stored.clear();
      QSqlQuery q = DM1.ExecNamed(tabletsql::SLinkOTIDTempQ, {{"OTID", opentable_ID_Var}});
      while (q.next()) stored << q.record();
    };
    if (!NewTableFlag) Step("Tables could not be opend", readLines);
    for (RProductDetails& l : ProductsSold) {
      if (NewTableFlag) {
        // Cleared before the header is written, so that the remaining lines join the same order
        // instead of creating one each. The catch block sets it again from its copy.
        NewTableFlag = false;
        Step("The order could not be saved", [&] { return Create_OpenTable(); });
        Step("Tables could not be opend", readLines);
      }
      // The stored line of this line's link first: two lines may share one sold product.
      int soldID = -1;
      int linkID = -1;
      // Pass 0 accepts the row with the line's own link key, pass 1 any row with equal values. If
      // links 7 and 8 share a sold product and the line holds 8, pass 0 skips 7; a single pass
      // without the key would update 7 instead.
      for (int pass = 0; pass < 2 && soldID < 0; ++pass) {
        for (const QSqlRecord& r : stored) {
          if ((pass == 0 && r.value("PSLINKID").toInt() != l.PSLinkID) || !SameSoldProduct(r, l)) continue;
          soldID = r.value("PRODUCTSSOLDID").toInt();
          linkID = r.value("PSLINKID").toInt();
          break;
        }
      }
      if (soldID >= 0) {
        if (l.Q_Array != 0) {
          Step("sold links was not updated", [&] { Update_SoldLink(linkID, l); });
          // The second pass may have found a row with another key, which the line now takes over.
          l.PSLinkID = linkID;
        } else {
          // The sold product's row stays, since other links may use it and Save_Void below still
          // refers to it.
          Step("Item could not be removed from invoice",
               [&] { DM1.Exec("delete from SOLDLINKSTEMP where PSLINKID = ?", {linkID}); });
          // Without a link key, a later quantity above zero is stored as a new link.
          l.PSLinkID = -1;
        }
      } else if (l.Q_Array != 0) {
        // Reuses an equal sold product from any order; the query narrows by number and
        // SameSoldProduct decides. In a new order with two equal lines, the first inserts the
        // product and the second finds it, and each gets its own link.
        soldID = Step("The order could not be saved", [&] {
          QSqlQuery q = DM1.Exec(
              "select PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE, DISCOUNT, VATINC, DISC, "
              "CATEGORIE, PROD_GUID from PRODUCTSSOLDTEMP where PRODUCTID = ?",
              {l.PID_Array});
          while (q.next())
            if (SameSoldProduct(q.record(), l)) return q.value(0).toInt();
          return Insert_ProductsSold(l);
        });
        Step("The order could not be saved", [&] {
          // The description is not among the compared values, so a reused row may still hold a
          // different one.
          DM1.Exec("update PRODUCTSSOLDTEMP set INVDESCRIPTION = ? where PRODUCTSSOLDID = ?", {l.P_DescArray, soldID});
          return Save_SoldLink(soldID, l);
        });
      }
      // Also runs after a link was deleted, so a fully removed line is still recorded. A line with
      // quantity zero that was never stored has no sold product and is passed over.
      if (soldID >= 0) Step("Void table was not updated", [&] { Save_Void(soldID, l); });
    }
    // Inside the try block, so a failing commit is rolled back and reported like a failing step.
    DM1.CommitWork();
    return true;
  } catch (const std::exception& e) {
    // An exception from the rollback must not escape, or the members below would not be restored.
    try {
      DM1.Rollback();
    } catch (const std::exception&) {
      // The message below says the order is not stored; the next save starts afresh.
    }
    NewTableFlag = newTable;
    opentable_ID_Var = id;
    opentable_INVDate = invDate;
    TableDate = tableDate;
    TableTime = tableTime;
    for (qsizetype i = 0; i < ProductsSold.size() && i < links.size(); ++i) ProductsSold[i].PSLinkID = links[i];
    // Errors raised outside Step, such as those of the two commits, carry no step message and get
    // the general one.
    const auto* step = dynamic_cast<const ESaveStep*>(&e);
    const QString reason = step ? step->Reason : QString::fromStdString(e.what());
    const QString message = step ? step->Message() : QStringLiteral("The order could not be saved");
    platform::ShowMessage(message + "\n" + reason + "\nNothing of the order was stored; please save again.");
    return false;
  }
}

}  // namespace warehouse
