// The audit copies of a framing job's rows: its detail row, its mounts and its price-list lines.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/stockservices/StockServices.h"

namespace stock {

namespace {

const char* kDetailColumns =
    "ORDERNUMID, TYPEID, \"FLOAT\", DISCOUNT, DISCP, UNITEDCM, QTY, CONNOTE, SENDTO, GOODSRNOTE, OF1, OF2, "
    "DESCRIPTION, SPECIAL, GOTHER, TOTAL, SHOPPRINT, CLIENTID, FDATE, DUEDATE, URGENT, DORM, CLEAR, NOREF, MIRROR, "
    "BEVELLED, UNBEVELLED, SOE, MTOM, TOPIC, TASM, ASIS, REGLAZE, BOX, STANDB, WPROOF";
const char* kMountColumns = "MOUNTID, ORDERNUMID, DESCRIPTION, L, R, T, B, ACROSS, DOWN";

}  // namespace

// Each copies the row its id names in one statement, so the copy is that row whatever a screen's grid
// stands on; no row, no copy.

void TStockServices::TrackFDetail(int pOrderNumID) {
  const QSqlDatabase db = Db();
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          QString("insert into TRACKFDETAIL (FDTRACK, DDATE, DTIME, DUSERID, %1) select ?, ?, ?, ?, %1 from FDETAIL "
                  "where ORDERNUMID = ?")
              .arg(kDetailColumns),
          {NextKey("TRACKFDETAIL", false), now.date(), now, UserID, pOrderNumID});
}

void TStockServices::TrackFMount(int pMountID) {
  const QSqlDatabase db = Db();
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          QString("insert into TRACKFMOUNT (TRACKMOUNTID, DDATE, DTIME, DUSERID, %1) select ?, ?, ?, ?, %1 from FMOUNT "
                  "where MOUNTID = ?")
              .arg(kMountColumns),
          {NextKey("TRACKFMOUNT", false), now.date(), now, UserID, pMountID});
}

void TStockServices::TrackFPriceL(int pPList) {
  const QSqlDatabase db = Db();
  QSqlQuery p = ExecSql(db,
                        "select PLIST, ORDERNUMID, DESCRIPTION, TYPE, MEDIUM, SUPPLIER, CODE, COSTCODE, TOTAL, "
                        "PRODUCTID from FPRICELIST where PLIST = ?",
                        {pPList});
  if (!p.next()) return;
  QVariantList row;
  for (int i = 0; i < 10; ++i) row << p.value(i);
  p.finish();
  // The total is kept as the text the line showed: "125.5", not the column's "125.5000".
  const QVariant total = row[8].isNull() ? row[8] : QVariant(platform::Currency::FromVariant(row[8]).ToString());
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          "insert into TRACKFPRICELIST (TRACKPRICEID, DDATE, DTIME, DUSERID, PLIST, ORDERNUMID, DESCRIPTION, TYPE, "
          "MEDIUM, SUPPLIER, CODE, COSTCODE, TOTAL, PRODUCTID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {NextKey("TRACKFPRICELIST", false), now.date(), now, UserID, row[0], row[1], row[2], row[3], row[4], row[5],
           row[6], row[7], total, row[9]});
}

}  // namespace stock
