#include "pos/accounting/VatCalcs.h"

#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/Currency.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace accounting {

using platform::Currency;

double VatOfSale(double pVatIncLines, double pTotal, double pDiscounted, double pVatShare) {
  const double lines = std::max(0.0, pVatIncLines);
  const double vat = lines > pTotal + pDiscounted ? pTotal * pVatShare : (lines - pDiscounted) * pVatShare;
  return std::max(0.0, vat);
}

namespace {

// Sales per statement: an "in" list of keys reads each sale through its index.
constexpr int kChunk = 100;

double VatShare(const QSqlDatabase& db, const QString& pVatPercent) {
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
  bool Permanent = false;
  Currency Total, Discounted, TableVat;
  double VatIncLines = 0;
};

QString Places(int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(", ");
}

// The headers and VAT-inclusive line totals of one chunk of sales, from both sets.
void ReadChunk(const QSqlDatabase& db, const QVariantList& ids, std::map<int, RSale>& sales) {
  const QString in = "(" + Places(int(ids.size())) + ")";
  const QVariantList twice = ids + ids;
  QSqlQuery h = ExecSql(db,
                        "select 0, OPENTABLEID, TOTAL, DISCOUNTED, TABLEVAT from OPENTABLETEMP where OPENTABLEID in " + in +
                            " union all select 1, OPENTABLEID, TOTAL, DISCOUNTED, TABLEVAT from OPENTABEL where "
                            "OPENTABLEID in " + in,
                        twice);
  while (h.next()) {
    RSale& s = sales[h.value(1).toInt()];
    s.Permanent = h.value(0).toInt() == 1;
    s.Total = Currency::FromVariant(h.value(2));
    s.Discounted = Currency::FromVariant(h.value(3));
    s.TableVat = Currency::FromVariant(h.value(4));
  }
  h.finish();
  const QString lines =
      "select L.OPENTABLEID, sum(L.TOTAL) from %1 L join %2 P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID where "
      "L.OPENTABLEID in " + in + " and P.VATINC = 'yes' group by L.OPENTABLEID";
  QSqlQuery l = ExecSql(db,
                        lines.arg("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all " + lines.arg("SOLDLINKS", "PRODUCTSSOLD"),
                        twice);
  while (l.next()) {
    const auto it = sales.find(l.value(0).toInt());
    if (it != sales.end()) it->second.VatIncLines += Currency::FromVariant(l.value(1)).ToDouble();
  }
}

}  // namespace

int DoVATCalcs(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, const QString& pVatPercent) {
  const double share = VatShare(db, pVatPercent);
  const std::set<int> unique(pOpenTableIDs.begin(), pOpenTableIDs.end());
  const std::vector<int> ids(unique.begin(), unique.end());
  int changed = 0;
  for (size_t from = 0; from < ids.size(); from += kChunk) {
    QVariantList chunk;
    for (size_t i = from; i < std::min(ids.size(), from + kChunk); ++i) chunk << ids[i];
    std::map<int, RSale> sales;
    ReadChunk(db, chunk, sales);
    for (const auto& [id, s] : sales) {
      // A credit note stored negative is worked out on its amounts' sizes and keeps its sign.
      const bool negative = s.Total < Currency();
      const double vat = negative ? -VatOfSale(std::fabs(s.VatIncLines), std::fabs(s.Total.ToDouble()),
                                               std::fabs(s.Discounted.ToDouble()), share)
                                  : VatOfSale(s.VatIncLines, s.Total.ToDouble(), s.Discounted.ToDouble(), share);
      if (RoundTo(vat, 4) == RoundTo(s.TableVat.ToDouble(), 4)) continue;
      ExecSql(db,
              QString("update %1 set TABLEVAT = ? where OPENTABLEID = ?").arg(s.Permanent ? "OPENTABEL" : "OPENTABLETEMP"),
              {Currency::FromDouble(RoundTo(vat, 4)).ToVariant(), id});
      ++changed;
    }
  }
  return changed;
}

}  // namespace accounting
