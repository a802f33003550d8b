// Product audit rows written for many products at once: the catalogue-wide audit of a cloud
// reconciliation writes one statement per few hundred products instead of a read and an insert each.
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Clock.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

namespace stock {

namespace {

// Ids per statement. A short last chunk repeats its last id, so one prepared statement serves every chunk
// (a repeated id matches its product once).
constexpr qsizetype kChunk = 400;

QString BatchSql(const QString& pGenerator) {
  QStringList marks;
  for (qsizetype i = 0; i < kChunk; ++i) marks << QStringLiteral("?");
  // The columns and text widths of Track_Product, read from the product in the same statement.
  return QString(
             "insert into TRACKPRODUCT (PTRACKID, TTYPE, DDATE, DTIME, TRANTIMESTAMP, DUSERID, PRODUCTID, SUPPID, "
             "PRODUCTNAME, PRODUCTNAMEOLD, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, "
             "QLOWINDICATOR, QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, MINMARKUP, "
             "MAXDISCOUNT, ITEMCODE) "
             "select gen_id(%1, 1), cast(? as varchar(10)), cast(? as date), cast(? as timestamp), "
             "cast(? as timestamp), cast(? as integer), P.PRODUCTID, cast(? as integer), "
             "substring(P.PRODUCTNAME from 1 for 60), substring(P.PRODUCTNAME from 1 for 60), P.MAKERID, "
             "P.COSTPRICE, P.RETAILPRICE, P.QUANTITY, P.QUANTITYTOTAL, substring(P.UNIT from 1 for 4), "
             "P.QLOWINDICATOR, P.QLOWWARNING, P.SELPERKILOGRAM, P.SERIALNUMBER, substring(P.CATEGORIE from 1 for 40), "
             "P.VATINC, P.CONSIGNMENT, P.MINMARKUP, P.MAXDISCOUNT, substring(coalesce(%3, '') from 1 for 20) "
             "from PRODUCT P where P.PRODUCTID in (%2) order by P.PRODUCTID")
      .arg(pGenerator, marks.join(", "), ItemCodeSql("P.PRODUCTID"));
}

}  // namespace

int TStockServices::Track_Products(const QList<int>& pPIDs, int SID, const QString& pTranType,
                                   const std::function<void(qsizetype pDone, qsizetype pTotal)>& pProgress) {
  // Each product once, in id order, whichever order or repeats the caller's list has.
  QList<int> ids = pPIDs;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (ids.isEmpty()) return 0;
  const QSqlDatabase db = Db();
  // The key generator Track_Product draws from, named by the database and never by a caller.
  const QString generator = DataSetGeneratorName(QStringLiteral("TRACKPRODUCT"), db);
  const QString sql = BatchSql(generator);
  TPreparedStatements statements(db);
  const QDateTime now = platform::Clock::Now();
  const QVariantList fixed{pTranType.left(10), now.date(), now, now, UserID, SID};
  int rows = 0;
  for (qsizetype from = 0; from < ids.size(); from += kChunk) {
    QVariantList values = fixed;
    const qsizetype last = std::min(ids.size(), from + kChunk) - 1;
    for (qsizetype i = 0; i < kChunk; ++i) values << ids[std::min(from + i, last)];
    rows += std::max(0, statements.Exec(sql, values).numRowsAffected());
    if (pProgress) pProgress(last + 1, ids.size());
  }
  return rows;
}

}  // namespace stock
