#include "pos/core/ProductNameScramble.h"

#include <QtSql/QSqlQuery>
#include <vector>

#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "shared/uEncrypt.h"
#include "shared/WriteUnitCore.h"

namespace {

// Cash-up figures this far off can only come from a damaged entry.
const char* const kRepairStatements[] = {
    "update FLOATINTILL set ACTUALAMOUNT = 99999 where abs(AMOUNT) > 1000000 ",
    "update CASHDROP set CHD_VARIANCE = chd_counted, CHD_AMOUNTDUE = chd_counted where abs(CHD_VARIANCE) > 1000000 ",
    "delete from CASHDROP where CHD_VARIANCE > 10000000",
};

void RollbackQuietly(TFDTransaction& t) {
  try {
    t.Rollback();
  } catch (const platform::Exception&) {
  }
}

struct TRow {
  QVariant id;
  QVariantList old;  // the texts as listed, nulls kept
};

std::vector<TRow> ListRows(const QSqlDatabase& db, const QString& sql, int texts) {
  std::vector<TRow> rows;
  QSqlQuery q = ExecSql(db, sql);
  while (q.next()) {
    TRow r{q.value(0), {}};
    for (int i = 1; i <= texts; ++i) r.old << q.value(i);
    rows.push_back(std::move(r));
  }
  return rows;
}

// The converted texts of one row; false when a text cannot be converted (Decrypt of a plain text).
bool Convert(const QVariantList& old, TNameScramble direction, const QString& key, int upper, QVariantList& out) {
  out.clear();
  for (const QVariant& v : old) {
    // An empty field stays empty, so the round trip gives back exactly what was there.
    if (v.isNull()) {
      out << v;
      continue;
    }
    if (direction == TNameScramble::Encrypt) {
      out << ScrambleName(v.toString(), key, upper);
      continue;
    }
    QString text;
    if (!UnscrambleName(v.toString(), key, text)) return false;
    out << text;
  }
  return true;
}

}  // namespace

void RunDataRepair(TdmDBConnection& pDb) {
  RunWriteUnit(pDb.QueltoDBConnection, pDb.MainTransaction, [](const QSqlDatabase& db) {
    for (const char* sql : kRepairStatements) ExecSql(db, sql);
    // The stock-tracking generator at least at the highest key, so new rows get free keys.
    RaiseGeneratorToHighestKey(db, "TRACKQTYUPDATE", "TRACKQTYID");
  });
}

QString ScrambleName(const QString& pText, const QString& pKey, int pUpper) {
  return ScrambleText(pText, pKey, 0, pUpper);
}

bool UnscrambleName(const QString& pCode, const QString& pKey, QString& pText) {
  // One filler character, then key characters only, two for each byte.
  if (pCode.size() % 2 != 1) return false;
  if (pKey.contains(pCode[0]) || !InstallationSecrets().Symbols.contains(pCode[0])) return false;
  for (qsizetype i = 1; i < pCode.size(); ++i)
    if (!pKey.contains(pCode[i])) return false;
  const QString text = UnscrambleText(pCode, pKey);
  if (text == UnscrambleFailure()) return false;
  pText = text;
  return true;
}

TNameScrambleResult ScrambleProductNames(TdmDBConnection& pDb, TNameScramble pDirection, const QString& pKey,
                                         const TScrambleProgress& pProgress) {
  TNameScrambleResult result;
  TFDTransaction& t = pDb.MainTransaction;
  const QSqlDatabase db = pDb.QueltoDBConnection.Db();
  std::vector<TRow> products, codes;
  try {
    // Committed on purpose: the caller's work is its own, apart from the run's rows.
    t.Commit();
    t.StartTransaction();
    products = ListRows(db, "select PRODUCTID, PRODUCTNAME, INVDESCRIPTION from PRODUCT order by PRODUCTID", 2);
    codes = ListRows(db, "select BARCODEID, BARCODE from BARCODE order by BARCODEID", 1);
    // A read-only end of the listing.
    t.Commit();
  } catch (const platform::Exception& e) {
    RollbackQuietly(t);
    result.Stopped = true;
    result.Error = e.Message();
    return result;
  }

  const int total = int(products.size() + codes.size());
  int done = 0;
  // Each row by its key, and only while it still holds what was listed: another till may have renamed it.
  const auto run = [&](const std::vector<TRow>& rows, const QString& sql, int upper, int& changed) {
    for (const TRow& row : rows) {
      if (pProgress && !pProgress(done, total)) {
        result.Stopped = true;
        return false;
      }
      ++done;
      QVariantList values;
      if (!Convert(row.old, pDirection, pKey, upper, values)) {
        ++result.Skipped;
        continue;
      }
      try {
        t.StartTransaction();
        QVariantList params = values;
        params << row.id << row.old;
        const QSqlQuery q = ExecSql(db, sql, params);
        const bool hit = q.numRowsAffected() == 1;
        // One row, committed alone: a row that fails skips only itself.
        t.Commit();
        hit ? ++changed : ++result.Skipped;
      } catch (const platform::Exception& e) {
        RollbackQuietly(t);
        ++result.Skipped;
        // A text too long for its column fails its row only; a database that is gone ends the run.
        try {
          ExecSql(db, "select 1 from RDB$DATABASE");
        } catch (const platform::Exception&) {
          result.Stopped = true;
          result.Error = e.Message();
          return false;
        }
      }
    }
    return true;
  };
  const bool finished =
      run(products,
          "update PRODUCT set PRODUCTNAME = ?, INVDESCRIPTION = ? where PRODUCTID = ? and PRODUCTNAME is not "
          "distinct from ? and INVDESCRIPTION is not distinct from ?",
          0, result.Products) &&
      run(codes, "update BARCODE set BARCODE = ? where BARCODEID = ? and BARCODE is not distinct from ?", 1,
          result.Codes);
  if (finished && pProgress) pProgress(done, total);
  try {
    t.StartTransaction();
  } catch (const platform::Exception& e) {
    if (result.Error.isEmpty()) result.Error = e.Message();
  }
  return result;
}
