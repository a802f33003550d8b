/*
 * Takes another store's export in two stages that share nothing but a list of entries.
 * ReadPosDataFile unpacks the zip and has TScriptReader turn each text into rows, without touching
 * the database, so a malformed file is refused before anything changes. ApplyPosData then checks
 * the columns, replaces the tables, and puts back the stock and staff codes it read beforehand. It
 * opens no transaction, so the caller must run it inside one and roll back if it throws.
 */
#include "pos/sync/PosDataImport.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "platform/ZipArchive.h"
#include "shared/DMGlobal.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

// 256 MiB, or 268435456 bytes, handed to Extract as the limit for one entry's unpacked text, since
// each text is held whole in memory.
constexpr qint64 kMaxEntryBytes = qint64(256) << 20;
// Counted over the whole zip directory, folders and skipped tables included, before any entry is
// unpacked.
constexpr int kMaxEntries = 100;

// The key columns of the tables whose generators follow the imported keys.
const QList<QPair<QString, QString>>& KeyColumns() {
  // The table and key also make the generator's name: PRODUCT with PRODUCTID gives
  // GEN_PRODUCT_PRODUCTID. A pair whose generator the store lacks is passed over, so an extra line
  // here does no harm, but a missing one leaves its generator behind the imported keys.
  static const QList<QPair<QString, QString>> keys = {
      {"ACCESS", "ACCESSID"},       {"BARCODE", "BARCODEID"},   {"BUTTONS", "BID"},
      {"DISCOUNT", "DISCOUNTID"},   {"FORMULA", "FOR_ID"},      {"FORMULA_BOM", "FBOM_ID"},
      {"LOCATION", "RACKID"},       {"MAKE", "LINKID"},         {"PRODUCT", "PRODUCTID"},
      {"CATEGORY", "CATEGORYID"},   {"QOPTION", "OID"},         {"QPRODUCT", "QID"},
      {"QPRODUCTLINK", "QLID"},     {"RELATEDSUPPP", "RELATEDSUPPPID"}, {"SPECIALPRICECAT", "PRICESPECIALID"},
      {"USERS", "USERID"},          {"YOURINFO", "MYINFOID"},   {"SUPPLIER", "SUPPLIERID"},
      {"COMBOS", "COM_ID"},
  };
  return keys;
}

// Reads one statement after another from the text.
class TScriptReader {
public:
  // The text is kept by reference and must outlive the reader. The table name is raised to upper
  // case because Identifier returns names that way and Next compares them exactly.
  TScriptReader(const QString& text, const QString& table) : fText(text), fTable(table.toUpper()) {}

  // Skips blanks first, so line ends after the last statement are not taken for the start of
  // another.
  bool AtEnd() {
    SkipBlanks();
    return fAt >= fText.size();
  }

  // Reads one statement of the form INSERT INTO T (A, B) VALUES (1, 'x'); and leaves the position
  // just behind it. The semicolon is required, after the last statement too. Each list needs at
  // least one item, since an item is read before the closing bracket is looked for.
  RInsertRow Next() {
    Word("INSERT");
    Word("INTO");
    const QString table = Identifier(fTable);
    if (table != fTable) Fail(QStringLiteral("a statement for another table (%1)").arg(table));
    Symbol(u'(');
    RInsertRow row;
    for (;;) {
      const qsizetype i = row.Columns.size();
      // The column at the same place in the previous statement is offered as a guess. It merely
      // saves a copy: a different name is still read as written.
      row.Columns << Identifier(i < fLastColumns.size() ? fLastColumns[i] : QString());
      if (Optional(u')')) break;
      Symbol(u',');
    }
    Word("VALUES");
    Symbol(u'(');
    for (;;) {
      row.Values << Value();
      if (Optional(u')')) break;
      Symbol(u',');
    }
    Symbol(u';');
    // Compared here because the values are bound by position later; a missing one would shift the
    // rest into the wrong columns.
    if (row.Values.size() != row.Columns.size()) Fail(QStringLiteral("a statement whose values do not match its columns"));
    // One statement a line: what follows on the same line is another statement.
    while (fAt < fText.size() && (fText[fAt] == u' ' || fText[fAt] == u'\t')) ++fAt;
    if (fAt < fText.size() && fText[fAt] != u'\r' && fText[fAt] != u'\n') Fail(QStringLiteral("a second statement in a line"));
    // Qt lists share their data when assigned, so the rows of a table with an unchanged column
    // list hold one list between them instead of one each.
    if (row.Columns == fLastColumns) row.Columns = fLastColumns;
    fLastColumns = row.Columns;
    return row;
  }

private:
  [[noreturn]] void Fail(const QString& what) const {
    // fAt counts from 0 and the message from 1. The position is where reading stopped, which may
    // be just behind the offending word.
    throw platform::Exception(QStringLiteral("%1: %2 at character %3").arg(fTable, what).arg(fAt + 1));
  }
  void SkipBlanks() {
    while (fAt < fText.size() && fText[fAt].isSpace()) ++fAt;
  }
  void Word(const char* word) {
    SkipBlanks();
    const QLatin1StringView w(word);
    if (QStringView(fText).mid(fAt, w.size()).compare(w, Qt::CaseInsensitive) != 0)
      Fail(QStringLiteral("\"%1\" expected").arg(w));
    fAt += w.size();
    // The word must end here: "INTOX" begins with INTO but is refused.
    if (fAt < fText.size() && (fText[fAt].isLetterOrNumber() || fText[fAt] == u'_')) Fail(QStringLiteral("\"%1\" expected").arg(w));
  }
  void Symbol(QChar c) {
    SkipBlanks();
    if (fAt >= fText.size() || fText[fAt] != c) Fail(QStringLiteral("\"%1\" expected").arg(c));
    ++fAt;
  }
  // Consumes the character only when it matches, so the caller can go on to demand another one,
  // such as the comma after a missing bracket.
  bool Optional(QChar c) {
    SkipBlanks();
    if (fAt < fText.size() && fText[fAt] == c) {
      ++fAt;
      return true;
    }
    return false;
  }
  // Scanned by hand: a regular expression matched at an offset reads the whole text each time, which
  // made a large table's script take quadratic time.
  static bool AsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
  static bool Digit(QChar c) { return c >= u'0' && c <= u'9'; }
  static bool NameChar(QChar c) { return AsciiLetter(c) || Digit(c) || c == u'_' || c == u'$'; }
  // The next character ends a value: not a letter, digit, "_" or "(".
  bool EndsValue(qsizetype at) const {
    // The bracket is in the list so that a function call is not read as a value followed by
    // something else. The end of the text counts as an end of the value.
    return at >= fText.size() || !(AsciiLetter(fText[at]) || Digit(fText[at]) || fText[at] == u'_' || fText[at] == u'(');
  }
  // Returns the position just behind the name, or -1 when no ASCII letter stands at the start, so
  // names cannot begin with a digit or "_".
  qsizetype NameEnd(qsizetype at) const {
    if (at >= fText.size() || !AsciiLetter(fText[at])) return -1;
    ++at;
    while (at < fText.size() && NameChar(fText[at])) ++at;
    return at;
  }
  // `known`: the name a statement of the same table most likely holds here, shared rather than copied.
  QString Identifier(const QString& known = {}) {
    SkipBlanks();
    // A quoted name is tried first, and `after` stays -1 unless both quotes are there. The plain
    // reading then fails on the opening quote, so a half-quoted name is refused.
    qsizetype from = fAt, end = -1, after = -1;
    if (fAt < fText.size() && fText[fAt] == u'"') {
      end = NameEnd(fAt + 1);
      if (end > 0 && end < fText.size() && fText[end] == u'"') {
        from = fAt + 1;
        after = end + 1;
      }
    }
    if (after < 0) {
      end = NameEnd(fAt);
      if (end < 0) Fail(QStringLiteral("a name expected"));
      after = end;
    }
    const QStringView name = QStringView(fText).mid(from, end - from);
    fAt = after;
    // The guess is already upper case, so returning it gives the same text as the line below
    // without a new string.
    if (!known.isEmpty() && name.compare(known, Qt::CaseInsensitive) == 0) return known;
    return name.toString().toUpper();
  }
  // -?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)? ending the value, or -1.
  qsizetype NumberEnd(qsizetype at) const {
    // "-12.50" is taken whole. A point or exponent without digits is not included: "5." ends
    // before the point, where the caller then finds no comma or bracket, and "1e" gives -1 because
    // a letter follows the 1.
    if (at < fText.size() && fText[at] == u'-') ++at;
    const auto digits = [&](qsizetype from) {
      qsizetype i = from;
      while (i < fText.size() && Digit(fText[i])) ++i;
      return i;
    };
    qsizetype end = digits(at);
    if (end == at) return -1;
    if (end < fText.size() && fText[end] == u'.') {
      const qsizetype fraction = digits(end + 1);
      if (fraction > end + 1) end = fraction;
    }
    if (end < fText.size() && (fText[end] == u'e' || fText[end] == u'E')) {
      qsizetype e = end + 1;
      if (e < fText.size() && (fText[e] == u'-' || fText[e] == u'+')) ++e;
      const qsizetype exponent = digits(e);
      if (exponent > e) end = exponent;
    }
    return EndsValue(end) ? end : -1;
  }
  // NULL, a plain number or a text in single quotes: nothing that is worked out.
  QVariant Value() {
    SkipBlanks();
    if (fAt < fText.size() && fText[fAt] == u'\'') {
      const qsizetype end = fText.indexOf(u'\'', fAt + 1);
      if (end < 0) Fail(QStringLiteral("a text that is not closed"));
      // The text is taken exactly as it stands between the quotes, blanks and line breaks
      // included.
      const QString text = fText.mid(fAt + 1, end - fAt - 1);
      fAt = end + 1;
      return text;
    }
    const qsizetype number = NumberEnd(fAt);
    if (number > 0) {
      // Numbers stay text, so "0.10" is not rounded through a floating-point value; the database
      // converts it when the row is inserted.
      const QString text = fText.mid(fAt, number - fAt);
      fAt = number;
      return text;
    }
    // EndsValue keeps NULLIF(...) from passing as NULL.
    if (QStringView(fText).mid(fAt, 4).compare(u"NULL", Qt::CaseInsensitive) == 0 && EndsValue(fAt + 4)) {
      fAt += 4;
      return QVariant(QMetaType(QMetaType::QString));
    }
    Fail(QStringLiteral("a value that is not a plain value"));
  }

  const QString& fText;
  QString fTable;
  QStringList fLastColumns;
  qsizetype fAt = 0;
};

// Firebird pads its system names with blanks, hence the trim. The table name is compared exactly
// and must be in upper case; an empty list means that there is no such table.
QStringList TableColumns(const QSqlDatabase& db, const QString& table) {
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ?"),
                        {table});
  QStringList columns;
  while (q.next()) columns << q.value(0).toString().toUpper();
  return columns;
}

bool GeneratorExists(const QSqlDatabase& db, const QString& name) {
  if (name.size() > 31) return false;  // longer than a name the store can hold
  QSqlQuery q = ExecSql(db, QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?"), {name});
  return q.next();
}

}  // namespace

QList<RInsertRow> ReadInsertScript(const QString& pText, const QString& pTable) {
  QList<RInsertRow> rows;
  ForEachInsertRow(pText, pTable, [&rows](const RInsertRow& row) { rows << row; });
  return rows;
}

// Rows are handed over as they are read, so when a later statement is malformed the callback has
// already had the earlier ones.
void ForEachInsertRow(const QString& pText, const QString& pTable, const std::function<void(const RInsertRow&)>& pRow) {
  TScriptReader reader(pText, pTable);
  while (!reader.AtEnd()) pRow(reader.Next());
}

QList<RPosDataEntry> ReadPosDataFile(const QString& pFile, const RPosDataOptions& pOptions) {
  const platform::ZipReader zip(pFile);
  const QList<platform::ZipEntry> entries = zip.Entries();
  if (entries.size() > kMaxEntries) throw platform::Exception(QStringLiteral("The POS data file holds too many entries."));
  // One plain name and one extension: "product.txt" gives PRODUCT, while "a/product.txt" does not
  // match and refuses the file.
  static const QRegularExpression entryName(QStringLiteral("^([A-Za-z][A-Za-z0-9_]*)\\.[A-Za-z0-9]+$"));
  QList<RPosDataEntry> out;
  for (const platform::ZipEntry& e : entries) {
    if (e.Folder) continue;
    const auto m = entryName.match(e.Name);
    const QString table = m.hasMatch() ? m.captured(1).toUpper() : QString();
    if (e.Link || table.isEmpty() || !TDM_Global::ExportTables().contains(table))
      throw platform::Exception(QStringLiteral("The POS data file holds an entry that is not a table of the export: ") + e.Name);
    // Entries the caller did not ask for are skipped before unpacking, but after the name check,
    // so their contents are not examined.
    if ((table == QLatin1String("ACCESS") || table == QLatin1String("USERS")) && !pOptions.ImportUsers) continue;
    if (table == QLatin1String("YOURINFO") && !pOptions.ImportYourInfo) continue;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    zip.Extract(e, buffer, kMaxEntryBytes);
    const QString text = QString::fromUtf8(bytes);
    if (text.trimmed().isEmpty()) continue;  // an empty script leaves its table as it is
    out.append({table, ReadInsertScript(text, table)});
  }
  return out;
}

void ApplyPosData(const QSqlDatabase& pDb, const QList<RPosDataEntry>& pEntries) {
  // What stays this store's own: its stock and its staff's codes.
  QHash<qint64, QVariant> quantities;
  {
    // Both lists must be read before the first delete, as PRODUCT and USERS may be among the
    // tables replaced.
    QSqlQuery q = ExecSql(pDb, QStringLiteral("select PRODUCTID, QUANTITY from PRODUCT"));
    while (q.next()) quantities.insert(q.value(0).toLongLong(), q.value(1));
  }
  QHash<qint64, QPair<QVariant, QVariant>> codes;
  {
    QSqlQuery q = ExecSql(pDb, QStringLiteral("select USERID, USERKEY, ACCESSCODE from USERS"));
    while (q.next()) codes.insert(q.value(0).toLongLong(), {q.value(1), q.value(2)});
  }
  for (const RPosDataEntry& entry : pEntries) {
    // A full pass over all entries before the first delete. Column names go into the insert as
    // text and cannot be bound, so a name must be one the table really has, and not one the export
    // leaves out.
    const QStringList known = TableColumns(pDb, entry.Table);
    if (known.isEmpty()) throw platform::Exception(QStringLiteral("The store has no table ") + entry.Table);
    for (const RInsertRow& row : entry.Rows)
      for (const QString& c : row.Columns)
        if (!known.contains(c) || TDM_Global::LeftOutColumns(entry.Table).contains(c, Qt::CaseInsensitive))
          throw platform::Exception(QStringLiteral("%1 has no column %2 to take in").arg(entry.Table, c));
  }
  for (const RPosDataEntry& entry : pEntries) {
    // The whole table is emptied, so rows this store had and the export lacks are gone afterwards.
    ExecSql(pDb, QStringLiteral("delete from ") + entry.Table);
    for (const RInsertRow& row : entry.Rows) {
      // Names and marks grow together, one pair per column, in the order of row.Values. Columns A
      // and B give ("A","B") and two casts.
      QStringList names, marks;
      for (const QString& c : row.Columns) {
        names << u'"' + c + u'"';
        // The database turns each text into its column's type, as the statement's literal would have been.
        marks << QStringLiteral("cast(? as varchar(8191))");
      }
      ExecSql(pDb,
              QStringLiteral("insert into %1 (%2) values (%3)").arg(entry.Table, names.join(u','), marks.join(u',')),
              row.Values);
    }
  }
  for (const auto& [table, key] : KeyColumns()) {
    const QString generator = QStringLiteral("GEN_%1_%2").arg(table, key);
    // The inserts bring their own keys, so the generator has to be lifted past them or the next
    // new row could get a key already in use.
    if (GeneratorExists(pDb, generator)) RaiseGeneratorToHighestKey(pDb, table, key, generator);
  }
  // Clearing first keeps the other store's stock out. If product 12 held 5 here and product 40 is
  // new, 12 ends with 5 and 40 with 0. A former null also becomes 0, and a product no longer
  // present matches no row.
  ExecSql(pDb, QStringLiteral("update PRODUCT set QUANTITY = 0"));
  for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
    if (!it.value().isNull() && it.value().toDouble() != 0)
      ExecSql(pDb, QStringLiteral("update PRODUCT set QUANTITY = ? where PRODUCTID = ?"), {it.value(), it.key()});
  // Runs whether or not USERS was imported; if not, the same values are written back. Users new to
  // this store are not in the list and are left as inserted.
  for (auto it = codes.cbegin(); it != codes.cend(); ++it)
    ExecSql(pDb, QStringLiteral("update USERS set USERKEY = ?, ACCESSCODE = ? where USERID = ?"),
            {it.value().first, it.value().second, it.key()});
}

// The row with the lowest LINKID decides for the whole recipe: "units" there excludes it even if
// later rows differ. A null make type counts as "units", and the join drops components that have
// no PRODUCT row.
QList<int> RecipeComponentsToRework(const QSqlDatabase& pDb) {
  QSqlQuery q = ExecSql(pDb, QStringLiteral(
                                 "select distinct M.PRODUCTLINK from MAKE M join PRODUCT C on C.PRODUCTID = M.PRODUCTLINK "
                                 "where coalesce((select first 1 F.MAKETYPE from MAKE F where F.PRODUCTID = M.PRODUCTID "
                                 "order by F.LINKID), 'units') <> 'units' order by 1"));
  QList<int> components;
  while (q.next()) components << q.value(0).toInt();
  return components;
}

}  // namespace cloudsync
