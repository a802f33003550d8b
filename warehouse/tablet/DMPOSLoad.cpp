// The store's master data into the tablet file, the staff list and the product upkeep of the imports.
#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtSql/QSqlError>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/ZipArchive.h"
#include "pos/sync/PosDataImport.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

namespace {

// A table's script is text; far more than any store's master data is a broken or hostile entry.
constexpr qint64 kMaxEntryBytes = qint64(1) << 30;

// Tables of the store's package the tablet never takes.
bool SkippedTable(const QString& base) {
  // The entries must stay in lower case, since the name is lowered before the comparison.
  static const QStringList skipped{"combos", "supplier", "category", "formula", "formula_bom", "make"};
  return skipped.contains(base.toLower());
}

// The table of the file named `name` in any case, or empty.
QString FileTable(const QSqlDatabase& db, const QString& name) {
  // Returns the file's own spelling, so the table name that later goes into the SQL text comes
  // from the database and not from the package.
  for (const QString& t : db.tables())
    if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
  return {};
}

// Holds one load's connection and takes it out of Qt's registry at the end of the scope, also when
// an exception leaves it.
class ScopedConnection {
public:
  explicit ScopedConnection(const QString& file) : fDb(OpenTabletConnection(file, QStringLiteral("load-"))) {}
  ~ScopedConnection() {
    const QString name = fDb.connectionName();
    fDb.close();
    // removeDatabase wants no QSqlDatabase object left on the connection, so the member is swapped
    // for an empty one first. The name has to be read before that, as the empty one has none.
    fDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
  QSqlDatabase& Db() { return fDb; }

private:
  QSqlDatabase fDb;
};

// Prices are bound as Currency's text and not as a raw double, so the product rows get one number
// format.
QString Money(double value) { return platform::Currency::FromDouble(value).ToString(); }

}  // namespace

void LoadTableEntry(const QSqlDatabase& pDb, const QString& pTable, const QString& pText) {
  const QSqlRecord record = pDb.record(pTable);
  QHash<QString, QString> known;
  // Maps the upper-case name to the file's own spelling, so a column "Price" is found under
  // "PRICE". The names in row.Columns are looked up as they come and must therefore be in upper
  // case.
  for (int i = 0; i < record.count(); ++i) known.insert(record.fieldName(i).toUpper(), record.fieldName(i));

  // Copies of a QSqlDatabase share one connection; the copy is there because transaction() cannot
  // be called on the const reference.
  QSqlDatabase db = pDb;
  if (!db.transaction()) throw platform::Exception("Cannot start a transaction: " + db.lastError().text());
  try {
    QSqlQuery del(db);
    // Runs inside the transaction, so a later throw brings the rows back. If no row is delivered
    // and nothing throws, the commit leaves the table empty.
    if (!del.exec("DELETE FROM \"" + pTable + '"')) throw platform::Exception(del.lastError().text());
    QSqlQuery insert(db);
    QStringList prepared;
    // Only plain INSERTs into this table, their values bound: nothing in the package runs as SQL. A
    // statement that is anything else ends the load with the table's old rows back.
    cloudsync::ForEachInsertRow(pText, pTable, [&](const cloudsync::RInsertRow& row) {
      // Prepares again only when the column list differs from the previous row's: a thousand rows
      // with the same columns share one prepared statement.
      if (row.Columns != prepared) {
        QStringList names, marks;
        for (const QString& c : row.Columns) {
          // A column name from the package serves just as a look-up key; what enters the SQL is
          // the file's spelling from known.
          if (!known.contains(c)) throw platform::Exception(pTable + " has no column " + c);
          names << '"' + known.value(c) + '"';
          marks << QStringLiteral("?");
        }
        insert = QSqlQuery(db);
        if (!insert.prepare("INSERT INTO \"" + pTable + "\" (" + names.join(',') + ") VALUES (" + marks.join(',') + ")"))
          throw platform::Exception(insert.lastError().text());
        prepared = row.Columns;
      }
      // Value i belongs to column i of the same row, the order in which the marks were built.
      for (int i = 0; i < row.Values.size(); ++i) insert.bindValue(i, row.Values[i]);
      if (!insert.exec()) throw platform::Exception(insert.lastError().text());
    });
    // Ends the insert statement before the commit, so it is no longer active when the transaction
    // closes.
    insert.finish();
    if (!db.commit()) throw platform::Exception("Cannot save " + pTable + ": " + db.lastError().text());
  } catch (...) {
    // Restores the deleted rows; the rethrow lets SyncWithServer report the entry by name.
    db.rollback();
    throw;
  }
}

bool TDM1::SyncWithServer(QString& pMessage, const QString& pButtonFile) {
  pMessage.clear();
  if (!QFileInfo::exists(pButtonFile)) {
    pMessage = QStringLiteral("POS data file not found");
    return false;
  }
  const QString failed = QStringLiteral("Please try again. Error Loading ");
  try {
    const platform::ZipReader zip(pButtonFile);
    const QList<platform::ZipEntry> entries = zip.Entries();
    // A Qt SQL connection belongs to the thread that created it, and this method may run on a
    // worker. It also keeps each table's transaction apart from the one the main connection holds
    // open.
    ScopedConnection connection(fFile);
    QSqlDatabase& db = connection.Db();
    for (const platform::ZipEntry& e : entries) {
      // Each entry succeeds or fails by itself: a fault is noted in pMessage and the loop goes on,
      // so tables loaded before and after it stay committed.
      try {
        // A name that would leave the folder, a folder or a link is never taken, not even its base name.
        if (!platform::IsSafeZipEntryName(e.Name) || e.Folder || e.Link || e.Name.contains('/') || e.Name.contains('\\'))
          throw platform::Exception("refused entry");
        // Splits at the first dot: "PRODUCT.txt" gives the table PRODUCT and the ending "txt",
        // while "PRODUCT.old.txt" gives "old.txt" and is refused below.
        const QString base = e.Name.section('.', 0, 0);
        // Comes before the check of the ending, so a skipped table does not count as a failure
        // whatever its file is called.
        if (SkippedTable(base)) continue;
        if (e.Name.section('.', 1).compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
          throw platform::Exception("not a table script");
        const QString table = FileTable(db, base);
        if (table.isEmpty()) throw platform::Exception("no such table");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The limit is per entry, 1,073,741,824 bytes. The text is held in memory whole, and once
        // more as UTF-16 for the parser.
        zip.Extract(e, buffer, kMaxEntryBytes);
        LoadTableEntry(db, table, QString::fromUtf8(bytes));
      } catch (const std::exception&) {
        // A later failure replaces an earlier one, so when the second and the fifth entry fail,
        // the fifth is named.
        pMessage = failed + e.Name;
      }
    }
  } catch (const std::exception& e) {
    // An archive that does not open, or a file that cannot be reached: nothing was changed.
    pMessage = failed + QFileInfo(pButtonFile).fileName();
    return false;
  }
  // pMessage doubles as the failure flag. False here can mean a partial load, unlike the returns
  // above, where no table was touched.
  if (!pMessage.isEmpty()) return false;
  pMessage = QStringLiteral("Sync completed successfully");
  return true;
}

QString TDM1::GetPOSUsers(TWarehouseMemTable& pUserDataSet) {
  try {
    QSqlQuery q = Exec(QStringLiteral("select FIRSTNAME as Staff, USERID from USERS order by USERID"));
    pUserDataSet.DefineColumns({{"Staff"}, {"USERID"}});
    pUserDataSet.Open();
    // Drops rows that an earlier use of the caller's data set may have left.
    pUserDataSet.EmptyDataSet();
    QList<QPair<QString, QString>> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString()});
    // A row goes in front of the current one: last first.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
      pUserDataSet.First();
      pUserDataSet.Insert();
      pUserDataSet.SetValue(QStringLiteral("Staff"), it->first);
      pUserDataSet.SetValue(QStringLiteral("USERID"), it->second);
    }
    // An empty staff list is reported as a text although the query worked; the data set is then
    // open and empty.
    if (pUserDataSet.IsEmpty()) return QStringLiteral("No users was found");
    pUserDataSet.First();
    return {};
  } catch (const std::exception& e) {
    return QStringLiteral("User info error ") + QString::fromStdString(e.what());
  }
}

// Looks the product up by its old name, updates or inserts it, then brings its four codes in line.
// It returns true or throws, so a caller learns of a failure through the exception.
bool TDM1::AddEditItem(const QString& pOldName, const QString& pProductName, const QString& pUnit,
                       const QString& pBAR_CODE, const QString& pSTOCK_CODE, const QString& pPART_NUMBER,
                       const QString& pCOST_CODE, const QString& pCategory, double pCost, double pWholesale,
                       double pRetail, double pQuantity, const QString& pGUID) {
  QString unit = pUnit;
  QString perKilogram = QStringLiteral("no");
  // The test ignores case but the caller's spelling is kept: "KG" stays "KG" with perKilogram
  // "yes". "uos" is kept with "no", and anything else, an empty unit included, is stored as "unit"
  // with "no".
  const QString lower = pUnit.toLower();
  if (lower == QLatin1String("kg") || lower == QLatin1String("l") || lower == QLatin1String("m"))
    perKilogram = QStringLiteral("yes");
  else if (lower != QLatin1String("uos"))
    unit = QStringLiteral("unit");
  // A blank old name means the name has not changed, so the new one is looked up.
  const QString oldName = pOldName.trimmed().isEmpty() ? pProductName : pOldName;
  const QString now = platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

  // The product row and its codes are saved together or not at all.
  Exec(QStringLiteral("SAVEPOINT AddEditItem"));
  try {
    // With several products of the same name the lowest PRODUCTID is taken, so repeated imports
    // hit the same row.
    const QVariant found = Scalar(QStringLiteral("select PRODUCTID from PRODUCT where PRODUCTNAME = ? collate nocase "
                                                 "order by PRODUCTID limit 1"),
                                  {oldName});
    int productId = 0;
    if (found.isValid() && !found.isNull()) {
      productId = found.toInt();
      // The GUID is bound twice, trimmed for the test and as given for the value, so a blank one
      // keeps the stored GUID. The value list must follow the order of the question marks.
      Exec(QStringLiteral("update PRODUCT set PRODUCTNAME = ?, INVDESCRIPTION = ?, CATEGORIE = ?, QUANTITY = ?, "
                          "COSTPRICE = ?, WHOLESALE = ?, RETAILPRICE = ?, GUID = case when ? = '' then GUID else ? end, "
                          "UNIT = ?, PERBARCODE = 'false', SELPERKILOGRAM = ?, LOGDATE = ?, VATINC = 'yes', "
                          "PRODUCTDATE = ? where PRODUCTID = ?"),
           {pProductName, pProductName, pCategory, pQuantity, Money(pCost), Money(pWholesale), Money(pRetail),
            pGUID.trimmed(), pGUID, unit, perKilogram, now, now, productId});
    } else {
      // The key is read and not reserved: with 41 as the largest it is 42, and the insert has to
      // follow before another key is asked for.
      productId = GetNewPrimaryKey(QStringLiteral("Product"), QStringLiteral("ProductID"));
      Exec(QStringLiteral("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY, COSTPRICE, "
                          "WHOLESALE, RETAILPRICE, GUID, UNIT, PERBARCODE, SELPERKILOGRAM, LOGDATE, VATINC, PRODUCTDATE) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'false', ?, ?, 'yes', ?)"),
           {productId, pProductName, pProductName, pCategory, pQuantity, Money(pCost), Money(pWholesale),
            Money(pRetail), pGUID, unit, perKilogram, now, now});
    }
    const QList<QPair<QString, QString>> codes{
        {pBAR_CODE, "Bar C"}, {pSTOCK_CODE, "Stock C"}, {pPART_NUMBER, "Part N"}, {pCOST_CODE, "Cost C"}};
    for (const auto& [code, type] : codes) {
      // For an empty code this finds a stored blank row of that type, as null and empty text
      // compare equal here.
      const QVariant row = Scalar(QStringLiteral("select BARCODEID from BARCODE where coalesce(BARCODE, '') = ? collate nocase "
                                                 "and TYPE = ? collate nocase and PRODUCTID = ? limit 1"),
                                  {code, type, productId});
      const bool exists = row.isValid() && !row.isNull();
      // A code that is found is rewritten, which can change its letter case ("abc1" to "ABC1"). An
      // empty code removes a blank row, and an unknown code is added beside other codes of that
      // type.
      if (exists && !code.isEmpty())
        Exec(QStringLiteral("update BARCODE set BARCODE = ? where BARCODEID = ? and PRODUCTID = ?"), {code, row, productId});
      else if (exists)
        Exec(QStringLiteral("delete from BARCODE where BARCODEID = ? and PRODUCTID = ? and coalesce(BARCODE, '') = ''"),
             {row, productId});
      else if (!code.isEmpty())
        Exec(QStringLiteral("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, TYPE) values (?, ?, ?, ?)"),
             {GetNewPrimaryKey(QStringLiteral("BARCODE"), QStringLiteral("BARCODEID")), code, productId, type});
    }
    Exec(QStringLiteral("RELEASE SAVEPOINT AddEditItem"));
  } catch (...) {
    try {
      // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE has to
      // follow. Earlier work in the open transaction survives both.
      Exec(QStringLiteral("ROLLBACK TO SAVEPOINT AddEditItem"));
      Exec(QStringLiteral("RELEASE SAVEPOINT AddEditItem"));
    } catch (const std::exception&) {
    }
    // Passes on the first fault; one raised while undoing is dropped above so that it cannot hide
    // it.
    throw;
  }
  // Releasing the savepoint merely merged the changes into the open transaction; this saves them,
  // together with whatever that transaction already held.
  CommitWork();
  return true;
}

}  // namespace warehouse
