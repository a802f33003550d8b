/*
 * Turns a browser filter into the text of one statement and the list of values bound to it. The
 * constructor builds both at once by calling Arm for the current-period tables and then for the
 * permanent ones, and joins the two selects. Arm writes its conditions with question marks and
 * appends the matching values to the shared fParams, so the order of the calls and of the
 * conditions decides which value meets which mark.
 */
#include "pos/invoices/BrowserQuery.h"

#include "shared/FDConnection.h"

namespace invoices {

namespace {

const QStringList kStates = {"open", "closed", "credit", "quote", "pfinv", "laybuy"};

// Table names cannot be bound as values, so they enter the statement as text from these constants.
struct RArmTables {
  const char* Header;
  const char* Payment;
  const char* SoldLinks;
};
const RArmTables kTemp{"OPENTABLETEMP", "PAYMENTTEMP", "SOLDLINKSTEMP"};
const RArmTables kPermanent{"OPENTABEL", "PAYMENT", "SOLDLINKS"};

// The fixed join and condition of a check list in one arm; "%P" and "%L" stand for the arm's payment and
// sold-link tables.
struct RCheckText {
  const char* Join;
  const char* Condition;
};

// The checks with a join give one row per matching payment or sold line, so a sale with two
// payments above 50000 appears twice. The others test inside the condition and leave one row a
// sale.
RCheckText CheckText(TCheckList list) {
  switch (list) {
    case TCheckList::PaymentAsBarcode:
      return {"join %P CP on CP.OPENTABLEID = H.OPENTABLEID", "CP.TOTAL > 50000"};
    case TCheckList::PaymentIsZero:
      return {"join %P CP on CP.OPENTABLEID = H.OPENTABLEID", "CP.TOTAL = 0"};
    // The sum over no rows is null, and a comparison with null is not true, which keeps a sale
    // without payments out.
    case TCheckList::PaymentOutstanding:
      // The sale's payments together, once a sale: 50 + 50 pays 100. A sale without any is a waiting one.
      return {"", "(select sum(CP.TOTAL) from %P CP where CP.OPENTABLEID = H.OPENTABLEID) < H.TOTAL"};
    case TCheckList::ItemPriceAsBarcode:
      return {"join %L CL on CL.OPENTABLEID = H.OPENTABLEID", "CL.TOTAL > 50000"};
    case TCheckList::WaitingPayments:
      return {"", "not exists (select 1 from %P CP where CP.OPENTABLEID = H.OPENTABLEID)"};
    case TCheckList::VatIsZero:
      return {"", "H.TABLEVAT = 0 and H.TOTAL <> 0"};
    case TCheckList::None:
      break;
  }
  return {"", ""};
}

// With kTemp, "join %P CP" becomes "join PAYMENTTEMP CP".
QString ForArm(const char* text, const RArmTables& arm) {
  return QString::fromLatin1(text).replace("%P", arm.Payment).replace("%L", arm.SoldLinks);
}

}  // namespace

bool IsBrowserState(const QString& state) { return kStates.contains(state); }

// Empty pieces stay: "12,,34" gives three pieces, the middle one empty, and an empty box gives one
// empty piece.
QStringList TNumberPieces(const QString& box) { return box.split(','); }

BrowserQuery::BrowserQuery(const RBrowserFilter& filter) : fFilter(filter) {
  // Two separate statements fix the order in which the arms append their values; inside one "+"
  // expression that order would not be guaranteed.
  const QString temp = Arm(false);
  const QString permanent = Arm(true);
  fSql = "select * from (\n" + temp + "\nunion all\n" + permanent + "\n) order by OPENTABLEID desc";
}

QString BrowserQuery::Arm(bool permanent) {
  const RArmTables& t = permanent ? kPermanent : kTemp;
  // The sale stays listed when its user was removed; its client comes from one join, not a look-up per row.
  QString sql = QString(
                    "select U.FIRSTNAME, U.LASTNAME, H.OPENTABLEID, H.INVDATESTAMP, H.OPENTABLEDATE, H.USERID, "
                    "H.CREGNAMEID, H.TABLENUMBER, H.COMMENT, H.TOTAL, H.DISCOUNTED, H.TABLEVAT, H.INVREF, H.TAX1, "
                    "H.SERVICECHARGE, H.LOCATION, H.PATRON, H.PRINTCOUNT, H.ORDERSENDCOUNT, H.ORDERRESENDCOUNT, "
                    "H.EXR_SYMBOL, H.EXR_RATE, H.EXR_CODE, H.EP_COUNTRY_CODE, H.EP_DEST_COUNTRY,\n"
                    " case when T.TRANSACTIONID is null then 'Cash Sale' else trim(coalesce(C.COMPANY, '') || ' ' || "
                    "coalesce(C.FIRSTNAME, '') || ' TPIN: ' || coalesce(C.ACCNUMBER, '')) end as CLIENTNAME\n"
                    "from %1 H left join USERS U on U.USERID = H.USERID\n"
                    " left join CLIENTTRANS T on T.OPENTABLEID = H.OPENTABLEID left join CLIENTDETAILS C on "
                    "C.CLIENTID = T.CLIENTID")
                    .arg(t.Header);
  const RCheckText check = CheckText(fFilter.CheckList);
  if (*check.Join) sql += "\n " + ForArm(check.Join, t);
  // The alias P differs from the CP of the check lists, so both joins can stand together. They
  // match payments independently: the way may come from one payment and the checked amount from
  // another.
  if (fFilter.WayOfPayment) sql += QString("\n join %1 P on P.OPENTABLEID = H.OPENTABLEID").arg(t.Payment);

  QStringList where{"H.INVDATESTAMP >= ?", "H.INVDATESTAMP <= ?"};
  fParams << fFilter.StartDate << fFilter.EndDate;
  if (*check.Condition) where << ForArm(check.Condition, t);
  if (fFilter.Total) {
    where << "H.TOTAL >= ?" << "H.TOTAL <= ?";
    fParams << fFilter.Total->From.ToVariant() << fFilter.Total->To.ToVariant();
  }
  if (fFilter.UserID) {
    where << "H.USERID = ?";
    fParams << *fFilter.UserID;
  }
  // An empty list is skipped because "in ()" is not valid SQL. Three pieces give "in (?, ?, ?)"
  // and three values.
  if (fFilter.TNumbers && !fFilter.TNumbers->isEmpty()) {
    QStringList places;
    for (const QString& piece : *fFilter.TNumbers) {
      places << "?";
      fParams << NotNullText(piece);
    }
    where << "H.TABLENUMBER in (" + places.join(", ") + ")";
  }
  if (fFilter.WayOfPayment) {
    where << "P.WAYOFPAYMENT = ?";
    fParams << NotNullText(*fFilter.WayOfPayment);
  }
  if (fFilter.Drawer) {
    where << "H.CREGNAMEID = ?";
    fParams << *fFilter.Drawer;
  }
  if (fFilter.RadioString.isEmpty()) {
    where << "H.COMMENT in ('closed', 'credit')";
  } else if (IsBrowserState(fFilter.RadioString)) {
    where << "H.COMMENT = ?";
    fParams << fFilter.RadioString;
  }
  // With the dates and the state "open" alone, an arm has three marks, and fParams ends with six
  // values.
  return sql + "\nwhere " + where.join(" and ");
}

}  // namespace invoices
