/*
 * Works out the VAT of listed sales afresh and stores it where it has changed. The percentage is
 * first turned into a share of a VAT-inclusive price, then the sale keys go through in chunks: one
 * query reads a chunk from both sets of tables, VatOfSale gives each sale its figure, and those
 * that differ are written back per set. Since the transaction is the caller's, an exception part
 * way leaves the updates of earlier chunks for the caller to roll back.
 */
#include "pos/accounting/VatCalcs.h"

#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/Currency.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace accounting {

using platform::Currency;

// At 15% the share is 15/115. Lines of 120, a total of 90 and a discount of 10 give 120 > 100, so
// the whole total counts: 90 * 15/115 = 11.74. Lines of 60 with the same total and discount give
// (60 - 10) * 15/115 = 6.52.
double VatOfSale(double pVatIncLines, double pTotal, double pDiscounted, double pVatShare) {
  const double lines = std::max(0.0, pVatIncLines);
  const double vat = lines > pTotal + pDiscounted ? pTotal * pVatShare : (lines - pDiscounted) * pVatShare;
  return std::max(0.0, vat);
}

namespace {

// Sales per statement: an "in" list of keys reads each sale through its index.
constexpr int kChunk = 100;

double VatShare(const QSqlDatabase& db, const QString& pVatPercent) {
  // Blank text falls back to the company's rate; if that row is absent too, the text stays empty
  // and the check below throws.
  QString text = pVatPercent.trimmed();
  if (text.isEmpty()) {
    QSqlQuery q = ExecSql(db, "select VAT from YOURINFO where YOURKEY = 1");
    text = q.next() ? q.value(0).toString().trimmed() : QString();
  }
  bool ok = false;
  const double rate = text.toDouble(&ok);
  if (!ok || rate < 0 || !std::isfinite(rate)) throw EVatPercent("The VAT percentage \"" + text + "\" is not a number");
  return rate / (rate + 100);
}

struct RSale {
  int Id = 0;
  bool Permanent = false;
  Currency Total, Discounted, TableVat;
  double VatIncLines = 0;
};

QString Places(int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(", ");
}

// The headers of one chunk of sales from both sets, each with the total of its VAT-inclusive lines of
// both sets, in one statement.
std::vector<RSale> ReadChunk(const QSqlDatabase& db, const QVariantList& ids) {
  const QString lines = "coalesce((select sum(L.TOTAL) from %1 L join %2 P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
                        "where L.OPENTABLEID = H.OPENTABLEID and P.VATINC = 'yes'), 0)";
  // The line tables are filled in first, so the only %1 and %2 left in the arm are its own set
  // number and header table.
  const QString vatInc = lines.arg("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " + " + lines.arg("SOLDLINKS", "PRODUCTSSOLD");
  const QString arm = "select %1, H.OPENTABLEID, H.TOTAL, H.DISCOUNTED, H.TABLEVAT, " + vatInc +
                      " from %2 H where H.OPENTABLEID in (" + Places(int(ids.size())) + ")";
  // Each arm has its own list of marks, so the keys are bound twice.
  QSqlQuery q = ExecSql(db, arm.arg("0", "OPENTABLETEMP") + " union all " + arm.arg("1", "OPENTABEL"), ids + ids);
  std::vector<RSale> sales;
  while (q.next())
    sales.push_back({q.value(1).toInt(), q.value(0).toInt() == 1, Currency::FromVariant(q.value(2)),
                     Currency::FromVariant(q.value(3)), Currency::FromVariant(q.value(4)),
                     Currency::FromVariant(q.value(5)).ToDouble()});
  return sales;
}

// The new VAT of the changed sales of one set, in one statement (one trip to the server).
void WriteChunk(const QSqlDatabase& db, const char* header, const std::vector<std::pair<int, Currency>>& changed) {
  if (changed.empty()) return;
  QStringList inputs, updates;
  QVariantList params;
  for (size_t n = 0; n < changed.size(); ++n) {
    inputs << QString("i%1 integer = ?, v%1 numeric(15,4) = ?").arg(n);
    updates << QString("update %1 set TABLEVAT = :v%2 where OPENTABLEID = :i%2;").arg(header).arg(n);
    // Key before VAT, the order in which the block declares its inputs.
    params << changed[n].first << changed[n].second.ToVariant();
  }
  ExecSql(db, "execute block (" + inputs.join(", ") + ") as begin " + updates.join(" ") + " end", params);
}

}  // namespace

int DoVATCalcs(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, const QString& pVatPercent) {
  const double share = VatShare(db, pVatPercent);
  // The set drops repeated keys, so a sale listed twice is worked out and counted once.
  const std::set<int> unique(pOpenTableIDs.begin(), pOpenTableIDs.end());
  const std::vector<int> ids(unique.begin(), unique.end());
  int changed = 0;
  for (size_t from = 0; from < ids.size(); from += kChunk) {
    QVariantList chunk;
    for (size_t i = from; i < std::min(ids.size(), from + kChunk); ++i) chunk << ids[i];
    std::vector<std::pair<int, Currency>> temp, permanent;
    for (const RSale& s : ReadChunk(db, chunk)) {
      // A credit note stored negative is worked out on its amounts' sizes and keeps its sign.
      const bool negative = s.Total < Currency();
      const double vat = negative ? -VatOfSale(std::fabs(s.VatIncLines), std::fabs(s.Total.ToDouble()),
                                               std::fabs(s.Discounted.ToDouble()), share)
                                  : VatOfSale(s.VatIncLines, s.Total.ToDouble(), s.Discounted.ToDouble(), share);
      // Equal at four decimals, the scale WriteChunk stores, means no write and no count.
      if (RoundTo(vat, 4) == RoundTo(s.TableVat.ToDouble(), 4)) continue;
      (s.Permanent ? permanent : temp).emplace_back(s.Id, Currency::FromDouble(RoundTo(vat, 4)));
    }
    WriteChunk(db, "OPENTABLETEMP", temp);
    WriteChunk(db, "OPENTABEL", permanent);
    changed += int(temp.size() + permanent.size());
  }
  return changed;
}

}  // namespace accounting
