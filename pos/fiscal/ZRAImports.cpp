/*
 * Keeps fetched import declarations in ZRA_IMPORTS, where the rows of one fetch share a GUID and a
 * timestamp, and prepares them for review, reporting and stock import. StoreImportFetch writes a
 * set, NewestImportFetch finds the latest one, and ImportTasks and LinkedItems read it by task and
 * by matching product. SetImportDecision changes only the table, while ImportDecisionsElement and
 * WriteImportQuantityFile work on a list already in memory. After a decision the caller must
 * therefore run LinkedItems again before using either of them.
 */
#include "pos/fiscal/ZRAImports.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Csv.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/FDConnection.h"

namespace zra {

const char* const kImportListSql = "select * from ZRA_IMPORTS where ZRI_GUID = ? order by ZRI_ID";

// Joining NULL to text gives NULL in SQL, so without coalesce a missing code or date would blank
// the whole entry. The distinct covers code and date together: one code declared with two dates
// gives two entries.
const char* const kImportTasksSql =
    "select distinct 'Task: ' || coalesce(ZRI_TASKCD, '') || ' ' || ' Date: ' || coalesce(ZRI_DCLDE, '') as DISPLAY, "
    "ZRI_TASKCD, ZRI_DCLDE from ZRA_IMPORTS where ZRI_GUID = ?";

// The name is matched through the index on upper(PRODUCTNAME): the same expression on both sides.
const char* const kLinkedItemsSql =
    "select distinct P.PRODUCTNAME, P.CATEGORIE, P.QUANTITY, B.BARCODE, Z.ZRI_QTY, Z.ZRI_DCLDE, Z.ZRI_HSCD, "
    "Z.ZRI_ITEMSEQ, Z.ZRI_IMPTITEMSTTSCD, Z.ZRI_TASKCD, coalesce(Z.ZRI_ACCEPT, '') as ZRI_ACCEPT, Z.ZRI_ID "
    "from ZRA_IMPORTS Z "
    "join PRODUCT P on upper(P.PRODUCTNAME) = upper(Z.ZRI_ITEMNM) "
    "join BARCODE B on B.PRODUCTID = P.PRODUCTID "
    "where Z.ZRI_GUID = ? and Z.ZRI_TASKCD = ? and B.BARCODE <> '' and B.TYPE = 'Stock C' "
    "order by Z.ZRI_ID, B.BARCODE";

namespace {

const QString kQuantityHeader = QStringLiteral("PRODUCTNAME,QUANTITY,ITEMCODE,COUNTED");

// A value the authority left out is no value, not an empty text the number columns would refuse.
QVariant Text(const QString& pValue) { return pValue.isEmpty() ? QVariant() : QVariant(pValue); }

// A number column's value. The driver would turn a text that is no number into 0 without a word, so a
// declaration that cannot be read is refused here, like a value the database refuses.
QVariant Number(const QString& pValue, bool pWhole, const char* pColumn, const R_ZRA_ImportedItem& pItem) {
  // Blank text becomes NULL. Qt parses here in the C locale, so "12.5" passes and "12,5" is
  // refused; a whole-number column refuses "3.0" as well.
  const QString text = pValue.trimmed();
  if (text.isEmpty()) return QVariant();
  bool ok = false;
  if (pWhole) {
    const int n = text.toInt(&ok);
    if (ok) return n;
  } else {
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d)) return d;
  }
  // The four values go into one arg call, so a "%1" inside an item name stays plain text.
  throw platform::Exception(QStringLiteral("%1 of item %2 (%3) is no number: \"%4\"")
                                .arg(QString::fromLatin1(pColumn), pItem.itemSeq, pItem.itemNm, pValue));
}

}  // namespace

std::optional<RImportFetch> NewestImportFetch(const QSqlDatabase& pDb) {
  QSqlQuery q = ExecSql(pDb, "select first 1 ZRI_CREATED, ZRI_GUID from ZRA_IMPORTS order by ZRI_CREATED desc");
  if (!q.next()) return std::nullopt;
  return RImportFetch{q.value(0).toDateTime(), q.value(1).toString()};
}

// The name is exact to the second: a time of 09:05:02 ends it in "090502.csv", and two calls
// within one second give the same name.
QString ImportFileName(const QDateTime& pAt) {
  return QStringLiteral("ZRA_Imported_") + pAt.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".csv");
}

QString StoreImportFetch(const TZRA_ImportedItem& pItems, const QDateTime& pAt, const QString& pGuid,
                         const QString& pFolder) {
  // Number throws inside the write unit, so one unreadable value leaves no row of the fetch
  // behind. The values bind by position and must keep the order of the column list after ZRI_ID.
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (const R_ZRA_ImportedItem& i : pItems)
      ExecSql(db,
              "insert into ZRA_IMPORTS (ZRI_ID, ZRI_GUID, ZRI_CREATED, ZRI_TASKCD, ZRI_DCLDE, ZRI_ITEMSEQ, ZRI_DCLNO, "
              "ZRI_HSCD, ZRI_ITEMNM, ZRI_IMPTITEMSTTSCD, ZRI_ORGNNATCD, ZRI_EXPTNATCD, ZRI_PKG, ZRI_PKGUNITCD, "
              "ZRI_QTY, ZRI_QTYUNITCD, ZRI_TOTWT, ZRI_NETWT, ZRI_SPPLRN, ZRI_AGNTNM, ZRI_INVCFCURAMT, "
              "ZRI_INVCFCURCD, ZRI_INVCFCUREXCRT) "
              "values (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {pGuid, pAt, Text(i.taskCd), Text(i.dclDe), Number(i.itemSeq, true, "ZRI_ITEMSEQ", i), Text(i.dclNo),
               Text(i.hsCd), Text(i.itemNm), Text(i.imptItemsttsCd), Text(i.orgnNatCd), Text(i.exptNatCd),
               Text(i.pkg), Text(i.pkgUnitCd), Number(i.qty, false, "ZRI_QTY", i), Text(i.qtyUnitCd),
               Number(i.totWt, false, "ZRI_TOTWT", i), Number(i.netWt, false, "ZRI_NETWT", i), Text(i.spplrNm),
               Text(i.agntNm), Number(i.invcFcurAmt, false, "ZRI_INVCFCURAMT", i), Text(i.invcFcurCd),
               Number(i.invcFcurExcrt, false, "ZRI_INVCFCUREXCRT", i)});
  });
  // The record comes after the write unit, so a file error cannot undo the stored rows. It takes
  // the quantity text as received, not the parsed number.
  QStringList lines{kQuantityHeader};
  for (const R_ZRA_ImportedItem& i : pItems) lines << platform::CsvLine({i.itemNm, i.qty, QString(), QString()});
  const QString path = QDir(pFolder).filePath(ImportFileName(pAt));
  platform::WriteCsvFile(path, lines);
  return path;
}

QList<RImportTask> ImportTasks(const QSqlDatabase& pDb, const QString& pGuid) {
  QList<RImportTask> tasks;
  QSqlQuery q = ExecSql(pDb, kImportTasksSql, {pGuid});
  while (q.next()) tasks.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  return tasks;
}

QList<RLinkedItem> LinkedItems(const QSqlDatabase& pDb, const QString& pGuid, const QString& pTaskCd) {
  QList<RLinkedItem> items;
  // The column numbers below follow the select list of kLinkedItemsSql and must change with it. A
  // NULL number reads as 0.
  QSqlQuery q = ExecSql(pDb, kLinkedItemsSql, {pGuid, pTaskCd});
  while (q.next()) {
    RLinkedItem i;
    i.ProductName = q.value(0).toString();
    i.Category = q.value(1).toString();
    i.Quantity = q.value(2).toDouble();
    i.Barcode = q.value(3).toString();
    i.ImpQty = q.value(4).toDouble();
    i.DclDe = q.value(5).toString();
    i.HsCd = q.value(6).toString();
    i.ItemSeq = q.value(7).toInt();
    i.ImptItemSttsCd = q.value(8).toString();
    i.TaskCd = q.value(9).toString();
    // Blanks around the flag would defeat the later tests for "yes" and for an empty, undecided
    // value.
    i.Accept = q.value(10).toString().trimmed();
    i.ZriId = q.value(11).toInt();
    items.append(i);
  }
  return items;
}

void SetImportDecision(const QList<int>& pZriIds, const QString& pAccept) {
  if (pZriIds.isEmpty()) return;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // An id may occur twice in the list; the second update just sets the same value again.
    for (int id : pZriIds) ExecSql(db, "update ZRA_IMPORTS set ZRI_ACCEPT = ? where ZRI_ID = ?", {pAccept, id});
  });
}

R_ZambiaZRA_POS ImportDecisionsElement(const RImportTask& pTask, const QList<RLinkedItem>& pLinked,
                                       const std::function<QString(const QString&)>& pItemClass) {
  R_ZambiaZRA_POS element;
  element.ImportItems.taskCd = pTask.TaskCd;
  element.ImportItems.dclDe = pTask.DclDe;
  for (const RLinkedItem& l : pLinked) {
    R_ZRA_ImportedList d;
    d.itemSeq = QString::number(l.ItemSeq);
    d.hsCd = l.HsCd;
    d.itemClsCd = pItemClass ? pItemClass(l.Category) : l.Category;
    d.itemCd = l.Barcode;
    // An undecided row would go out as "4" too, which is why Button1Click first has
    // TaskChosenAndDecided check the flags.
    d.imptItemSttsCd = l.Accept == QLatin1String("yes") ? QStringLiteral("3") : QStringLiteral("4");
    d.modrNm = d.modrId = QStringLiteral("Admin");
    element.ImportItems.ItemList.append(d);
  }
  return element;
}

int WriteImportQuantityFile(const QString& pPath, const QList<RLinkedItem>& pLinked) {
  QStringList lines{kQuantityHeader};
  // Holds the ZRI_IDs already written. If item 7 with quantity 10 is linked through two codes, the
  // first row writes 10 and the second is skipped, so the file adds 10 and not 20.
  QSet<int> taken;
  for (const RLinkedItem& l : pLinked) {
    // A product with two item codes is linked twice; its quantity arrived once.
    if (l.Accept != QLatin1String("yes") || taken.contains(l.ZriId)) continue;
    taken.insert(l.ZriId);
    lines << platform::CsvLine({l.ProductName, QuantityText(l.ImpQty), QString(), QString()});
  }
  if (taken.isEmpty()) return 0;
  platform::WriteCsvFile(pPath, lines);
  return int(taken.size());
}

}  // namespace zra
