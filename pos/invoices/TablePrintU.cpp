#include "pos/invoices/TablePrintU.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/documents/ReprintU.h"
#include "pos/invoices/BrowserState.h"
#include "pos/invoices/OpenTU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace invoices {

namespace {

// The listed sales as runs of near numbers: a run reads the few unlisted sales between its numbers, which
// are dropped, instead of a long "in" list the server would weigh as that many alternatives.
constexpr int kGap = 32;
constexpr int kRunsPerStatement = 50;

QList<std::pair<int, int>> Runs(QList<int> ids) {
  std::sort(ids.begin(), ids.end());
  QList<std::pair<int, int>> runs;
  for (int id : ids) {
    if (!runs.isEmpty() && id - runs.back().second <= kGap) runs.back().second = id;
    else runs.append({id, id});
  }
  return runs;
}

// Runs `sql` over the listed sales: "%1", "%2" stand for the condition on each of `columns` (each arm of a
// union its own), `row` takes each result row of a listed sale (its sale number first).
void ForIds(const QSqlDatabase& db, const QList<int>& ids, const QString& sql, const QStringList& columns,
            const std::function<void(QSqlQuery&)>& row) {
  const QSet<int> listed(ids.begin(), ids.end());
  const QList<std::pair<int, int>> runs = Runs(ids);
  for (qsizetype at = 0; at < runs.size(); at += kRunsPerStatement) {
    const QList<std::pair<int, int>> part = runs.mid(at, kRunsPerStatement);
    QString text = sql;
    QVariantList params;
    for (const QString& column : columns) {
      QStringList ors;
      for (const auto& [from, to] : part) {
        ors << column + " between ? and ?";
        params << from << to;
      }
      text = text.arg("(" + ors.join(" or ") + ")");
    }
    QSqlQuery q = ExecSql(db, text, params);
    while (q.next())
      if (listed.contains(q.value(0).toInt())) row(q);
  }
}

// The item code of each product: its first "Stock C", else first "Part N", else first "Bar C" code (first
// by key), else empty; read for all the report's products at once instead of per line.
QHash<int, QString> ItemCodes(const QSqlDatabase& db, const QList<int>& products) {
  constexpr qsizetype kPerStatement = 500;
  QHash<int, QString> codes;
  for (qsizetype at = 0; at < products.size(); at += kPerStatement) {
    const QList<int> part = products.mid(at, kPerStatement);
    const QStringList marks(part.size(), QStringLiteral("?"));
    const QVariantList params(part.begin(), part.end());
    QSqlQuery q = ExecSql(db,
                          "select PRODUCTID, case TYPE when 'Stock C' then 1 when 'Part N' then 2 else 3 end, BARCODE "
                          "from BARCODE where TYPE in ('Stock C', 'Part N', 'Bar C') and PRODUCTID in (" +
                              marks.join(", ") + ") order by 1, 2, BARCODEID",
                          params);
    // A kind's first code decides for that kind; an empty one leaves the next kind.
    int product = 0, kind = 0;
    bool decided = false;
    while (q.next()) {
      const int p = q.value(0).toInt(), k = q.value(1).toInt();
      if (p != product) {
        product = p;
        kind = 0;
        decided = false;
      }
      if (decided || k == kind) continue;
      kind = k;
      if (!q.value(2).isNull()) {
        codes.insert(p, q.value(2).toString());
        decided = true;
      }
    }
  }
  return codes;
}

// A column of the report: its caption, field, and place (mm).
struct RCol {
  const char* caption;
  const char* field;
  double left, width;
};
const RCol kProductColumns[] = {{"Product Name", "P_NAME", 4, 58}, {"Category", "P_CATEGORY", 62, 30},
                                {"Qty", "P_QTY", 92, 14},          {"Price", "P_PRICE", 106, 24},
                                {"VAT Inc", "P_VATINC", 130, 15},  {"Disc", "P_DISC", 145, 14},
                                {"Stock C", "P_CODE", 159, 31}};
const RCol kPaymentColumns[] = {{"Tendered", "PAY_TENDERED", 4, 26},   {"Way of Payment", "PAY_WAY", 30, 32},
                                {"Reference", "PAY_REFERENCE", 62, 34}, {"Section", "PAY_SECTION", 96, 24},
                                {"TID", "PAY_TID", 120, 24},            {"Bank Name", "PAY_BANK", 144, 26}};

// Each band column's caption, made once.
template <size_t N>
std::array<QString, N> Captions(const RCol (&columns)[N]) {
  std::array<QString, N> captions;
  for (size_t i = 0; i < N; ++i) captions[i] = QString::fromLatin1(columns[i].caption);
  return captions;
}

constexpr int kNoProduct = std::numeric_limits<int>::min();

// The lines of a column under its caption as its texts joined by line breaks would be: a text continues
// the last line.
class TColumnLines {
public:
  TColumnLines(const QString& caption, qsizetype room) {
    fLines.reserve(room + 2);
    fLines << caption << QString();
  }
  // The texts, one a line, the first continuing the last line.
  template <class Text>
  void Add(qsizetype count, Text text) {
    for (qsizetype k = 0; k < count; ++k) {
      if (k > 0) fLines.append(text(k));
      else if (fLines.last().isEmpty()) fLines.last() = text(0);
      else fLines.last() += text(0);
    }
  }
  void Break() { fLines.append(QString()); }
  QStringList Take() { return std::move(fLines); }

private:
  QStringList fLines;
};

// The server's order of UTF8 texts: by code point, the shorter one padded with spaces. UTF-16 units
// follow code points once the surrogates are moved above the rest of the basic plane.
int CodePointKey(char16_t c) { return c < 0xD800 ? c : c >= 0xE000 ? c - 0x800 : c + 0x2000; }
bool TextBefore(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i)
    if (a[i] != b[i]) return CodePointKey(a[i].unicode()) < CodePointKey(b[i].unicode());
  for (qsizetype i = n; i < b.size(); ++i)
    if (b[i] != u' ') return CodePointKey(b[i].unicode()) > u' ';
  for (qsizetype i = n; i < a.size(); ++i)
    if (a[i] != u' ') return CodePointKey(a[i].unicode()) < u' ';
  return false;
}

// A band's line as read, put in its place once all are in: the server is spared sorting wide rows.
struct RBandLine {
  int Sale = 0;
  int Kind = 0;
  qint64 Order = 0;
  std::array<QString, 6> Texts;
  int Product = 0;
};

// A band's lines as read and their order: by sale, kind and number, then by the first text (the product's
// name) where asked, ties in the order they came; and where each sale's lines of each kind lie in it.
class TBandLines {
public:
  std::vector<RBandLine> Lines;
  // The lines of one kind (0 to 2) of one sale: `Count` of them from `First` in the order.
  struct RSpan {
    qsizetype First = 0, Count = 0;
  };
  void Order(bool byName) {
    const auto before = [&](size_t a, size_t b) {
      const RBandLine &x = Lines[a], &y = Lines[b];
      if (x.Sale != y.Sale) return x.Sale < y.Sale;
      if (x.Kind != y.Kind) return x.Kind < y.Kind;
      if (x.Order != y.Order) return x.Order < y.Order;
      return byName && TextBefore(x.Texts[0], y.Texts[0]);
    };
    fOrder.resize(Lines.size());
    for (size_t i = 0; i < fOrder.size(); ++i) fOrder[i] = i;
    // The lines mostly come in their order already (the server walks the sale numbers' index); the
    // numbers of the lines are sorted, not the lines.
    if (!std::is_sorted(fOrder.begin(), fOrder.end(), before)) std::stable_sort(fOrder.begin(), fOrder.end(), before);
    fSpans.clear();
    fSpans.reserve(qsizetype(Lines.size()));
    for (size_t k = 0; k < fOrder.size(); ++k) {
      const RBandLine& l = Lines[fOrder[k]];
      RSpan& span = fSpans[l.Sale][size_t(std::clamp(l.Kind, 0, 2))];
      if (!span.Count) span.First = qsizetype(k);
      ++span.Count;
    }
  }
  const RBandLine& At(const RSpan& span, qsizetype k) const { return Lines[fOrder[size_t(span.First + k)]]; }
  // The spans of the sale's kinds; null when it has no lines.
  const std::array<RSpan, 3>* Of(int sale) const {
    const auto it = fSpans.constFind(sale);
    return it == fSpans.cend() ? nullptr : &it.value();
  }

private:
  std::vector<size_t> fOrder;
  QHash<int, std::array<RSpan, 3>> fSpans;
};

// Amounts as printed, each distinct one formatted once per report: a list of sales repeats few prices.
class TMoneyTexts {
public:
  QString Money(const QVariant& v) { return Format(platform::Currency::FromVariant(v)); }
  // A quantity or a discount as printed.
  QString Number(double v, char format = 'g', int precision = 6) {
    const std::tuple<double, char, int> key(v, format, precision);
    if (auto it = fNumbers.find(key); it != fNumbers.end()) return it->second;
    return fNumbers.emplace(key, QString::number(v, format, precision)).first->second;
  }
  QString Price(double retail, double disc) {
    const QPair<double, double> key(retail, disc);
    if (auto it = fPrices.constFind(key); it != fPrices.constEnd()) return it.value();
    const double price =
        MainForm ? MainForm->GetDiscountP(retail, disc, 1) : money::DiscountedInclVat(retail, disc, 1, 0);
    return fPrices.insert(key, Format(platform::Currency::FromDouble(price))).value();
  }

private:
  QString Format(platform::Currency c) {
    if (auto it = fTexts.constFind(c.Raw()); it != fTexts.constEnd()) return it.value();
    return fTexts.insert(c.Raw(), c.FormatCurrency()).value();
  }
  QHash<qint64, QString> fTexts;
  QHash<QPair<double, double>, QString> fPrices;
  std::map<std::tuple<double, char, int>, QString> fNumbers;
};


const char* const kListFields[] = {"OPENTABLETIME", "OPENTABLEDATE", "FIRSTNAME", "CLIENTNAME", "DISCOUNTED",
                                   "COMMENT", "TABLEVAT", "TOTAL", "TABLENUMBER", "OPENTABLEID"};

// The report's fields in the order each row holds them: the list's, the product and payment columns,
// then the bands' switches.
QStringList RowFields() {
  QStringList fields;
  for (const char* f : kListFields) fields << f;
  for (const RCol& c : kProductColumns) fields << c.field;
  for (const RCol& c : kPaymentColumns) fields << c.field;
  fields << "SHOW_PRODUCTS" << "SHOW_PAYMENTS" << "DETAIL_RULE" << "PRODUCT_RULE";
  return fields;
}

// The list's values as printed; a list of one period repeats few dates and times, each formatted once.
class TListTexts {
public:
  QString Text(const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::QDate:
        return Cached(fDates, v.toDate(), [](QDate d) { return d.toString("dd/MM/yyyy"); });
      case QMetaType::QTime:
        return Cached(fTimes, v.toTime(), [](QTime t) { return t.toString("hh:mm:ss"); });
      case QMetaType::QDateTime:
        return v.toDateTime().toString("dd/MM/yyyy hh:mm:ss");
      default:
        return v.toString();
    }
  }

  // The value as the one line of a memo; a list of one period repeats most of its values, each line
  // made once and shared by the memos.
  QStringList Line(const QVariant& v) {
    const QString text = Text(v);
    if (auto it = fLines.constFind(text); it != fLines.constEnd()) return it.value();
    return fLines.insert(text, QStringList{text}).value();
  }

private:
  template <class Key, class Format>
  static QString Cached(QHash<Key, QString>& cache, const Key& key, Format format) {
    if (auto it = cache.constFind(key); it != cache.constEnd()) return it.value();
    return cache.insert(key, format(key)).value();
  }
  QHash<QDate, QString> fDates;
  QHash<QTime, QString> fTimes;
  QHash<QString, QStringList> fLines;
};

}  // namespace

// The report's rows over the browser's list, each made as the layout reaches it: only the row being laid
// out is held, rather than the whole list copied first into a table the layout then walks again (after
// the last row, the last row's values are still read).
class TTableRows final : public platform::ReportDataSource {
public:
  TTableRows(TClientDataSet& list, const RTableReportOptions& options);
  QList<int> Ids;  // the sale of each row of the list
  // The product band's kinds: 0 sold, 1 weighed, 2 miscellaneous.
  TBandLines ProductLines, PaymentLines;
  QHash<int, QString> Codes;

  void First() override { fPos = 0; }
  bool Eof() const override { return fPos >= fList.RecordCount(); }
  void Next() override { ++fPos; }
  QVariant Value(const QString& field) const override { return ValueAt(ColumnOf(field)); }
  int ColumnOf(const QString& field) const override;
  QVariant ValueAt(int column) const override;

private:
  void Make(int row) const;
  TClientDataSet& fList;
  const bool fProducts, fPayments;
  const QStringList fFields = RowFields();
  QHash<QString, int> fColumns;
  std::array<QString, std::size(kProductColumns)> fProductCaptions = Captions(kProductColumns);
  std::array<QString, std::size(kPaymentColumns)> fPaymentCaptions = Captions(kPaymentColumns);
  // The payment columns of a transaction without payments: their captions over a blank line.
  std::array<QStringList, std::size(kPaymentColumns)> fNoPayments;
  std::array<int, std::size(kListFields)> fListAt;
  int fTotalAt;
  int fPos = 0;
  mutable int fMade = -1;
  mutable std::vector<QVariant> fCells;
  mutable TListTexts fListTexts;
};

TTableRows::TTableRows(TClientDataSet& list, const RTableReportOptions& options)
    : fList(list), fProducts(options.Products), fPayments(options.Payments), fTotalAt(list.FieldIndex("TOTAL")) {
  for (int i = 0; i < fFields.size(); ++i) fColumns.insert(fFields[i], i);
  for (size_t i = 0; i < fNoPayments.size(); ++i) fNoPayments[i] = {fPaymentCaptions[i], QString()};
  for (size_t i = 0; i < std::size(kListFields); ++i) fListAt[i] = list.FieldIndex(kListFields[i]);
  const int idAt = list.FieldIndex("OPENTABLEID");
  for (int row = 0; idAt >= 0 && row < list.RecordCount(); ++row) Ids << list.Value(row, idAt).toInt();
  fCells.resize(size_t(fFields.size()));
}

int TTableRows::ColumnOf(const QString& field) const {
  int column = fColumns.value(field, -1);
  for (int i = 0; column < 0 && i < fFields.size(); ++i)
    if (fFields[i].compare(field, Qt::CaseInsensitive) == 0) column = i;
  return column;
}

QVariant TTableRows::ValueAt(int column) const {
  const int rows = fList.RecordCount();
  if (rows == 0 || column < 0 || column >= fFields.size()) return {};
  const int row = std::min(fPos, rows - 1);
  if (row != fMade) Make(row);
  return fCells[size_t(column)];
}

void TTableRows::Make(int row) const {
  fMade = row;
  const auto set = [this](int column, QVariant value) { fCells[size_t(column)] = std::move(value); };
  const int productsAt = int(std::size(kListFields)), paymentsAt = productsAt + 7, flagsAt = paymentsAt + 6;
  // The client's name follows its caption in the payment band's memo; the other list fields are a
  // memo's one line each.
  static const size_t clientAt =
      size_t(std::find(std::begin(kListFields), std::end(kListFields), std::string_view("CLIENTNAME")) -
             std::begin(kListFields));
  for (size_t i = 0; i < std::size(kListFields); ++i) {
    if (fListAt[i] < 0) set(int(i), QString());
    else if (i == clientAt) set(int(i), fListTexts.Text(fList.Value(row, fListAt[i])));
    else set(int(i), fListTexts.Line(fList.Value(row, fListAt[i])));
  }
  const int id = Ids.value(row);
  // The product band: the sold lines, a blank line, the weighed items, a blank line, the miscellaneous
  // ones, each column under its caption.
  const auto* kinds = ProductLines.Of(id);
  const bool anyProducts = kinds != nullptr;
  const qsizetype lineCount = anyProducts ? (*kinds)[0].Count + (*kinds)[1].Count + (*kinds)[2].Count + 3 : 0;
  for (size_t i = 0; i < 7; ++i) {
    TColumnLines column(fProductCaptions[i], lineCount);
    if (anyProducts) {
      const auto add = [&](const TBandLines::RSpan& span) {
        column.Add(span.Count, [&](qsizetype k) {
          const RBandLine& l = ProductLines.At(span, k);
          return i < 6 ? l.Texts[i] : l.Product == kNoProduct ? QString() : Codes.value(l.Product);
        });
      };
      const auto& [soldSpan, weighedSpan, miscSpan] = *kinds;
      if (soldSpan.Count) {
        add(soldSpan);
        column.Break();
      }
      column.Break();
      if (weighedSpan.Count) {
        add(weighedSpan);
        column.Break();
      }
      if (miscSpan.Count) {
        column.Break();
        add(miscSpan);
      }
    }
    set(productsAt + int(i), column.Take());
  }
  const auto* paid = PaymentLines.Of(id);
  for (size_t i = 0; i < 6; ++i) {
    if (!paid) {
      set(paymentsAt + int(i), fNoPayments[i]);
      continue;
    }
    const TBandLines::RSpan& span = (*paid)[0];
    QStringList column;
    column.reserve(span.Count + 1);
    column.append(fPaymentCaptions[i]);
    for (qsizetype k = 0; k < span.Count; ++k) column.append(PaymentLines.At(span, k).Texts[i]);
    set(paymentsAt + int(i), std::move(column));
  }

  const bool zero = platform::Currency::FromVariant(fList.Value(row, fTotalAt)).IsZero();
  const bool showProducts = fProducts && anyProducts;
  const bool showPayments = fPayments && !zero;
  set(flagsAt, showProducts);
  set(flagsAt + 1, showPayments);
  // The detail's rule: a transaction of 0, or one with no detail options; the product band's own rule
  // when payment details are off.
  set(flagsAt + 2, zero || (!fProducts && !fPayments));
  set(flagsAt + 3, showProducts && !fPayments);
}

TTableReport::~TTableReport() = default;

TTableReport::TTableReport(const QSqlDatabase& db, TClientDataSet& list, const RTableReportOptions& options)
    : fRows(std::make_unique<TTableRows>(list, options)) {
  const QList<int>& ids = fRows->Ids;
  TMoneyTexts money;
  TBandLines &productLines = fRows->ProductLines, &paymentLines = fRows->PaymentLines;
  QHash<int, QString>& codes = fRows->Codes;
  QSet<int> products;
  std::vector<RBandLine>& other = productLines.Lines;
  // Which listed sales the day's end has moved to the permanent set: each band then reads a set's tables
  // for that set's sales only, and a list of one set's sales (most of them) reads no union. A sale listed
  // twice is in both sets and reads both. The first statement tells it, with the weighed and miscellaneous
  // lines (a weighed discount as the server writes the number) when the product band is asked.
  QSet<int> moved;
  const auto setRow = [&](QSqlQuery& q) { moved.insert(q.value(0).toInt()); };
  const QString movedArm = "select H.OPENTABLEID, 3, null, null, null, null, null, null, null, null from OPENTABEL H "
                           "where %3";
  if (options.Products) {
    const QString otherBand =
        "select B.OPENTABLEID, 1, B.PRODUCTNAME, iif(P.PRODUCTID is null, 'N/A', coalesce(P.CATEGORIE, '')), "
        "cast(B.WEIGHT as double precision), B.VATINC, cast(B.DISCOUNT as varchar(40)), B.TOTAL, B.PRODUCTID, "
        "B.BEANSID from BEANSSOLD B left join PRODUCT P on P.PRODUCTID = B.PRODUCTID where %1"
        " union all select M.OPENTABLEID, 2, M.PRODUCTNAME, 'Miscellaneous', cast(1 as double precision), 'yes', "
        "'no', M.AMOUNT, null, M.MISID from MISALLANIOUS M where %2 union all " +
        movedArm;
    ForIds(db, ids, otherBand, {"B.OPENTABLEID", "M.OPENTABLEID", "H.OPENTABLEID"}, [&](QSqlQuery& q) {
      const int kind = q.value(1).toInt();
      if (kind == 3) return setRow(q);
      const QVariant product = kind == 2 ? QVariant() : q.value(8);
      if (!product.isNull()) products.insert(product.toInt());
      other.push_back({q.value(0).toInt(), kind, q.value(9).toLongLong(),
                       {q.value(2).toString(), q.value(3).toString(), money.Number(q.value(4).toDouble()),
                        money.Money(q.value(7)), q.value(5).toString(), q.value(6).toString()},
                       product.isNull() ? kNoProduct : product.toInt()});
    });
  } else if (options.Payments) {
    ForIds(db, ids, "select OPENTABLEID from OPENTABEL where %1", {"OPENTABLEID"}, setRow);
  }
  QList<int> permanent, current;
  {
    QSet<int> seen;
    for (int id : ids) {
      if (moved.contains(id) && !seen.contains(id)) permanent << id;
      else current << id;
      seen.insert(id);
    }
  }
  // Runs a band's statement, "%T" standing for a table of the set, over each set's sales: the permanent
  // set first, as a sale in both lists those lines first.
  const auto forSets = [&](const QString& sql, const QStringList& permanentTables, const QStringList& currentTables,
                           const QString& column, const std::function<void(QSqlQuery&)>& row) {
    const auto run = [&](const QList<int>& sales, const QStringList& tables) {
      if (sales.isEmpty()) return;
      QString text = sql;
      for (qsizetype i = 0; i < tables.size(); ++i) text.replace(QString("%T%1").arg(i + 1), tables[i]);
      ForIds(db, sales, text, {column}, row);
    };
    run(permanent, permanentTables);
    run(current, currentTables);
  };
  if (options.Products) {
    // The sold lines, nearly all of the band, come by a statement of their own with only the columns they
    // print, so that each row is as small as it can be and the server sends more of them per round trip.
    // A sold line reaches its product by the product's key ("+ 0" keeps the server from walking the sold
    // products first). An empty text comes as such rather than as a null, which the driver makes more
    // work of. The lines are put in order per sale here; their item codes after, at once.
    const QString soldBand = "select L.OPENTABLEID, S.PRODUCTNAME, coalesce(S.CATEGORIE, ''), "
                             "cast(L.QUANTITY as double precision), coalesce(S.VATINC, ''), "
                             "cast(S.DISC as double precision), cast(S.RETAILPRICE as double precision), "
                             "S.PRODUCTID from %T1 L join %T2 S on S.PRODUCTSSOLDID = L.PRODUCTSSOLDID + 0 where %1";
    std::vector<RBandLine> lines;
    lines.reserve(size_t(ids.size()) * 2 + other.size());
    forSets(soldBand, {"SOLDLINKS", "PRODUCTSSOLD"}, {"SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}, "L.OPENTABLEID",
            [&](QSqlQuery& q) {
              const double disc = q.value(5).toDouble();
              const QVariant product = q.value(7);
              if (!product.isNull()) products.insert(product.toInt());
              lines.push_back({q.value(0).toInt(), 0, 0,
                               {q.value(1).toString(), q.value(2).toString(), money.Number(q.value(3).toDouble()),
                                money.Price(q.value(6).toDouble(), disc), q.value(4).toString(),
                                money.Number(disc, 'f', 2)},
                               product.isNull() ? kNoProduct : product.toInt()});
            });
    std::move(other.begin(), other.end(), std::back_inserter(lines));
    productLines.Lines = std::move(lines);
    productLines.Order(true);
    codes = ItemCodes(db, QList<int>(products.begin(), products.end()));
  }
  if (options.Payments) {
    // An empty text comes as such rather than as a null, which the driver makes more work of.
    const QString band = "select OPENTABLEID, TOTAL, coalesce(WAYOFPAYMENT, ''), coalesce(REFERENCE, ''), "
                         "coalesce(SECTION, ''), coalesce(TID, ''), coalesce(BANK, ''), PAYMENTID from %T1 where %1";
    std::vector<RBandLine>& lines = paymentLines.Lines;
    lines.reserve(size_t(ids.size()) * 2);
    forSets(band, {"PAYMENT"}, {"PAYMENTTEMP"}, "OPENTABLEID", [&](QSqlQuery& q) {
      lines.push_back({q.value(0).toInt(), 0, q.value(7).toLongLong(),
                       {money.Money(q.value(1)), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                        q.value(5).toString(), q.value(6).toString()},
                       kNoProduct});
    });
    paymentLines.Order(false);
  }

  Layout(options);
}

void TTableReport::Layout(const RTableReportOptions& o) {
  using platform::ReportBandType;
  platform::Report& rep = Report;
  rep.name = "TableReport";
  rep.jobTitle = "SalesInvoice";
  rep.page.printIfEmpty = true;

  platform::ReportBand& title = rep.AddBand("Title", ReportBandType::ReportTitle, 24);
  title.frame.sides = platform::FrameBottom;
  auto& heading = title.AddMemo("TitleLabel", 0, 0, 190, 8, "Transaction Report");
  heading.font.pointSize = 14;
  heading.font.bold = true;
  heading.hAlign = platform::ReportHAlign::Center;
  title.AddMemo("CompLabel", 0, 9, 120, 6, o.Company).allowExpressions = false;
  title.AddMemo("DateLabel", 120, 9, 70, 6, o.PrintedAt).hAlign = platform::ReportHAlign::Right;
  title.AddMemo("DateFrom_Label", 0, 16, 190, 6, o.Period).allowExpressions = false;

  platform::ReportBand& header = rep.AddBand("ColumnHeader", ReportBandType::Header, 6);
  header.frame.sides = platform::FrameBottom;
  static const RCol kDetail[] = {{"Time", "OPENTABLETIME", 0, 17},   {"Date", "OPENTABLEDATE", 17, 21},
                                 {"T-Num", "TABLENUMBER", 38, 17},   {"Comment", "COMMENT", 55, 20},
                                 {"Total", "TOTAL", 75, 22},         {"Discounted", "DISCOUNTED", 97, 22},
                                 {"User", "FIRSTNAME", 119, 27},     {"VAT", "TABLEVAT", 146, 22},
                                 {"Invoice", "OPENTABLEID", 168, 22}};
  platform::ReportBand& detail = rep.AddBand("Detail", ReportBandType::MasterData, 6);
  detail.dataSource = "List";
  detail.header = "ColumnHeader";
  for (const RCol& c : kDetail) {
    auto& caption = header.AddMemo(QString("H_") + c.field, c.left, 0, c.width, 5, c.caption);
    caption.font.bold = true;
    caption.wordWrap = false;
    detail.AddMemo(QString("D_") + c.field, c.left, 0, c.width, 5, QString("[%1]").arg(c.field)).wordWrap = false;
  }
  const auto rule = [&](const QString& name, const QString& parent, const QString& when) {
    platform::ReportBand& b = rep.AddBand(name, ReportBandType::Child, 1, parent);
    b.frame.sides = platform::FrameTop;
    b.printWhen = when;
    b.printChildIfInvisible = true;
    return &b;
  };
  rule("DetailRule", "Detail", "DETAIL_RULE");

  platform::ReportBand& products = rep.AddBand("ProductBand", ReportBandType::Child, 10, "DetailRule");
  products.printWhen = "SHOW_PRODUCTS";
  products.printChildIfInvisible = true;
  // A column's caption and its lines in one memo: a long list lays out half the memos. The band columns'
  // captions head their lines in the rows, so that each memo takes its lines as they are.
  const auto column = [](platform::ReportBand& band, const RCol& c, const QString& text) {
    band.AddMemo(c.field, c.left, 0, c.width, 8, text).wordWrap = false;
  };
  const auto field = [](const RCol& c) { return QString("[%1]").arg(c.field); };
  for (const RCol& c : kProductColumns) column(products, c, field(c));
  rule("ProductRule", "ProductBand", "PRODUCT_RULE");

  platform::ReportBand& payments = rep.AddBand("PaymentBand", ReportBandType::Child, 10, "ProductRule");
  payments.printWhen = "SHOW_PAYMENTS";
  payments.frame.sides = platform::FrameBottom;
  for (const RCol& c : kPaymentColumns) column(payments, c, field(c));
  const RCol client{"Client", "CLIENTNAME", 170, 20};
  column(payments, client, QString("%1\n[%2]").arg(client.caption, client.field));

  rep.SetDataSource("List", fRows.get());
}

platform::PreparedReport TTableReport::Prepare() const {
  platform::PreparedReport pages = Report.Prepare();
  pages.jobTitle = Report.jobTitle;
  return pages;
}

}  // namespace invoices

TTablePrintForm::TTablePrintForm(TOpenTForm* browser, QWidget* owner)
    : Form(owner, Qt::Dialog), fBrowser(browser) {
  setObjectName("TablePrintForm");
  setWindowTitle("Print Options");
  auto* root = new QVBoxLayout(this);
  GroupLabel = new QLabel("Group not selected", this);
  GroupLabel->setObjectName("GroupLabel");
  root->addWidget(GroupLabel);
  ProductCheckBox = new QCheckBox("Include Product Details", this);
  ProductCheckBox->setObjectName("ProductCheckBox");
  ProductCheckBox->setChecked(true);
  PaymentCheckBox = new QCheckBox("Include Payment Details", this);
  PaymentCheckBox->setObjectName("PaymentCheckBox");
  PaymentCheckBox->setChecked(true);
  root->addWidget(ProductCheckBox);
  root->addWidget(PaymentCheckBox);
  NoteLabel = new QLabel("Only displayed inoivces are included", this);
  root->addWidget(NoteLabel);
  auto* buttons = new QHBoxLayout;
  PrintBtn = new QPushButton("&Print", this);
  PrintBtn->setObjectName("PrintBtn");
  PreviewBtn = new QPushButton("Pre&view", this);
  PreviewBtn->setObjectName("PreviewBtn");
  CloseBtn = new QPushButton("Close", this);
  CloseBtn->setObjectName("CloseBtn");
  buttons->addWidget(PrintBtn);
  buttons->addWidget(PreviewBtn);
  buttons->addWidget(CloseBtn);
  root->addLayout(buttons);
  SetCancelButton(CloseBtn);
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintOpenT(true); });
  connect(PreviewBtn, &QPushButton::clicked, this, [this] { PrintOpenT(false); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

platform::PreparedReport TTablePrintForm::BuildReport() {
  invoices::RTableReportOptions o;
  o.Products = ProductCheckBox->isChecked();
  o.Payments = PaymentCheckBox->isChecked();
  o.PrintedAt = platform::Clock::Now().toString("dd/MM/yyyy hh:mm:ss");
  o.Period = fBrowser->StartDate.date().toString("dd/MM/yyyy") + "  to  " + fBrowser->EndDate.date().toString("dd/MM/yyyy") +
             "  TOTAL => " + fBrowser->Tot_Label->text();
  o.Company = MainForm ? MainForm->Get_CompInfo("Company") : QString();
  invoices::TTableReport report(invoices::TBrowserState::Db(), fBrowser->State.List, o);
  return report.Prepare();
}

void TTablePrintForm::PrintOpenT(bool print) {
  try {
    std::optional<platform::PreparedReport> pages;
    {
      platform::WaitCursor hourglass;
      pages = BuildReport();
    }
    if (print && reprint::InstalledPrinterNames().isEmpty()) {
      // No printer at all: the report as a file instead.
      reprint::OfferPdf(*pages, "report", "SalesInvoice.pdf");
    } else if (print) {
      // The invoice printer when one is set, else the default one.
      const QString printer = reprint::RolePrinter("inv_p").value_or(QString());
      P_Index = reprint::InstalledPrinterNames().indexOf(printer);
      reprint::PrintPages(*pages, printer, 1, pages->jobTitle);
    } else {
      reprint::PreviewPages(*pages);
    }
  } catch (const std::exception& e) {
    if (dmDBConnection) dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The transaction report could not be made. Please try again.\n" + QString::fromUtf8(e.what()));
  }
  close();
}
