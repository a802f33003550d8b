#pragma once
// Permanent sale rows written straight into a test store: a header, a sold line with its sold product,
// and a payment, as the clean-up and the invoice repair find them.
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "shared/FDConnection.h"

namespace salerows {

inline void Sale(const QSqlDatabase& db, int id, const QString& state, const char* total, const char* discount = "0") {
  ExecSql(db,
          "insert into OPENTABEL (OPENTABLEID, COMMENT, TOTAL, DISCOUNTED, INVDATESTAMP, OPENTABLEDATE, USERID) "
          "values (?, ?, ?, ?, '2026-03-19 12:00:00', '2026-03-19', 7)",
          {id, state, total, discount});
}

inline void Line(const QSqlDatabase& db, int link, int sale, int sold, const char* total) {
  ExecSql(db, "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (?, 1, 'Cola')", {sold});
  ExecSql(db, "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, 1, ?)",
          {link, sale, sold, total});
}

inline void Paid(const QSqlDatabase& db, int id, int sale, const char* total) {
  ExecSql(db, "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (?, ?, ?, 'Card')",
          {id, sale, total});
}

}  // namespace salerows
