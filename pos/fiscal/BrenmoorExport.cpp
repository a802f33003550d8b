/*
 * Writes the sales of a period and the current stock as semicolon-separated text files, and keeps
 * files that were not uploaded for the next attempt. SalesLines and StockLines turn query rows
 * into lines, SaveLines puts them on disk, and the two Write functions join these steps. The
 * upload itself is left to the caller: KeptFiles lists what earlier runs left behind, and
 * SettleUpload afterwards deletes what went up and moves the rest aside. Paths are built by
 * joining text, so the folder passed in must end with a slash.
 */
#include "pos/fiscal/BrenmoorExport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace brenmoor {

namespace {

QString Stamp(const QDate& d) { return d.toString("ddMMyyyy"); }

// The sale lines of one set of sale tables; the first barcode of each kind by its key.
QString SalesPart(const char* sales, const char* links, const char* sold) {
  return QString(
             "select o.GUID, o.INVDATESTAMP, o.OPENTABLEID, o.TOTAL, o.DISCOUNTED, o.USERID, o.COMMENT, "
             "l.QUANTITY, l.TOTAL, l.EXCL, p.DISC, p.PRODUCTID, l.PSLINKID "
             "from %1 o left join %2 l on l.OPENTABLEID = o.OPENTABLEID "
             "left join %3 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
             "where o.INVDATESTAMP between ? and ? and o.COMMENT in ('closed', 'credit') and o.TOTAL <> 0 "
             "and coalesce(lower(o.LOCATION), '') <> 'vosk'")
      .arg(sales, links, sold);
}

// Forward-only has to be set before the query runs; it spares Qt from caching rows that are read
// just once. Values are bound in the order of the question marks, and a failure in either step is
// thrown with the driver's text.
QSqlQuery Run(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw EDatabaseError("Brenmoor export: " + q.lastError().text());
  for (const QVariant& v : params) q.addBindValue(v);
  if (!q.exec()) throw EDatabaseError("Brenmoor export: " + q.lastError().text());
  return q;
}

QString Money(const Currency& c) { return c.Format(2); }
// Amounts lose their minus here because the direction of a sale line is carried by its separate
// sign field.
QString AbsMoney(const Currency& c) { return (c < Currency() ? -c : c).Format(2); }

}  // namespace

// The day is written as ddMMyyyy without separators, so a second export for the same branch and
// day produces the same name and replaces the first file.
QString SalesFileName(const RExportSettings& pSettings) {
  return pSettings.Folder + "FRQ_VMI_VTA_" + pSettings.BranchCode + "_" + Stamp(pSettings.Day) + ".TXT";
}

QString StockFileName(const RExportSettings& pSettings) {
  return pSettings.Folder + "FRQ_VMI_INV_" + pSettings.BranchCode + "_" + Stamp(pSettings.Day) + ".TXT";
}

QStringList SalesLines(const QSqlDatabase& db, const RExportSettings& pSettings, const QDateTime& pStart,
                       const QDateTime& pEnd, const TProgress& pProgress) {
  QStringList lines;
  // A cancelled period dialog leaves no period: nothing matches.
  if (!pStart.isValid() || !pEnd.isValid()) return lines;
  // The ordering uses column positions: time stamp, sale number, then link id. It keeps the lines
  // of a sale together, which the header test in the loop depends on. Both halves have their own
  // period, hence four bound values.
  const QString sql = SalesPart("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all " +
                      SalesPart("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + " order by 2, 3, 13";
  QSqlQuery q = Run(db, sql, {pStart, pEnd, pStart, pEnd});
  // A month repeats the same products many times: each product's two codes are looked up once.
  struct RCodes {
    QString BarC, StockC;
  };
  QHash<qint64, RCodes> codes;
  // Prepared once and executed again for each new product; finish() ends the previous result
  // before the next run.
  QSqlQuery lookup(db);
  lookup.setForwardOnly(true);
  if (!lookup.prepare("select TYPE, BARCODE from BARCODE where PRODUCTID = ? and TYPE in ('Bar C', 'Stock C') "
                      "order by BARCODEID"))
    throw EDatabaseError("Brenmoor export: " + lookup.lastError().text());
  const auto codesOf = [&](const QVariant& product) -> RCodes {
    if (product.isNull()) return {};
    const qint64 id = product.toLongLong();
    if (const auto found = codes.constFind(id); found != codes.cend()) return *found;
    RCodes c;
    lookup.addBindValue(id);
    if (!lookup.exec()) throw EDatabaseError("Brenmoor export: " + lookup.lastError().text());
    // Flags mark the first code of each type, not a test for empty text, so a first code that is
    // empty still wins over a later one. Products without any code are cached too.
    bool barC = false, stockC = false;
    while (lookup.next()) {
      const QString type = lookup.value(0).toString();
      if (type == QLatin1String("Bar C") && !barC) {
        c.BarC = lookup.value(1).toString();
        barC = true;
      } else if (type == QLatin1String("Stock C") && !stockC) {
        c.StockC = lookup.value(1).toString();
        stockC = true;
      }
    }
    lookup.finish();
    codes.insert(id, c);
    return c;
  };
  // The sale's identifier with its number: two sales without a GUID are still two sales.
  QString previous;
  bool first = true;
  qint64 rows = 0;
  while (q.next()) {
    const QString guid = q.value(0).toString();
    const QDateTime stamp = q.value(1).toDateTime();
    const qint64 number = q.value(2).toLongLong();
    const QString state = q.value(6).toString();
    // The separator character keeps the two parts apart: without it, GUID "A1" with sale 23 and
    // GUID "A12" with sale 3 would both read "A123".
    const QString identity = guid + '\x1f' + QString::number(number);
    double qty = q.value(7).isNull() ? 0.0 : q.value(7).toDouble();
    // Two units on a closed sale are written as "-" and 2. On a credit they become -2, which is
    // written as "+" and 2, and a negative quantity on a closed sale also turns to "+" further
    // down.
    if (state == QLatin1String("credit")) qty = -qty;
    QString sign = (state == QLatin1String("closed") || state == QLatin1String("open")) ? QStringLiteral("-")
                                                                                       : QStringLiteral("+");
    if (first || identity != previous) {
      // Sale 1234 becomes 000001234, and with branch number 12 the field reads 12T000001234.
      // Numbers of more than nine digits are written in full.
      QString saleNo = QString::number(number);
      if (saleNo.size() < 9) saleNo = saleNo.rightJustified(9, '0');
      // "/" and ":" whatever the machine's locale says.
      lines << QStringList{"00",
                           pSettings.BranchCode,
                           stamp.date().toString("dd/MM/yyyy"),
                           stamp.time().toString("HH:mm:ss"),
                           pSettings.BranchNumber + "T" + saleNo,
                           "ZAR",
                           "000001",
                           "0000000001",
                           Money(Currency::FromVariant(q.value(3))),
                           Money(Currency::FromVariant(q.value(4))),
                           q.value(5).toString()}
                   .join(';');
      previous = identity;
      first = false;
    }
    if (qty < 0) sign = QStringLiteral("+");
    const Currency incl = Currency::FromVariant(q.value(8));
    const Currency excl = Currency::FromVariant(q.value(9));
    const double disc = q.value(10).isNull() ? 0.0 : q.value(10).toDouble();
    // A discount moves the line total to the next field. A total of 90.00 with a discount of 10.00
    // gives 0.00;90.00;10.00, and without a discount it gives 90.00;0.00;0.00.
    const bool discounted = disc != 0.0;
    const Currency lineDisc = Currency::FromDouble(disc);
    const RCodes c = codesOf(q.value(11));
    lines << QStringList{"01",
                         "003",
                         c.BarC,
                         sign,
                         QString::number(std::abs(qty), 'f', QLocale::FloatingPointShortest),
                         discounted ? QStringLiteral("0.00") : AbsMoney(incl),
                         discounted ? AbsMoney(incl) : QStringLiteral("0.00"),
                         AbsMoney(lineDisc),
                         "0.00",
                         AbsMoney(excl),
                         AbsMoney(incl - excl),
                         pSettings.VatRate,
                         "99",
                         c.StockC}
                 .join(';');
    // Counting happens only when there is a callback. For 2500 lines it is called with 1000, 2000
    // and, after the loop, 2500.
    if (pProgress && (++rows % 1000) == 0) pProgress(rows);
  }
  if (pProgress) pProgress(rows);
  return lines;
}

QStringList StockLines(const QSqlDatabase& db, const RExportSettings& pSettings) {
  QStringList lines;
  // Only products with stock above zero are listed. One without a "Bar C" code keeps its line,
  // with that field empty.
  QSqlQuery q = Run(db,
                    "select p.QUANTITY, (select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID "
                    "and b.TYPE = 'Bar C' order by b.BARCODEID) from PRODUCT p where p.QUANTITY > 0 "
                    "order by p.PRODUCTID",
                    {});
  const QString day = pSettings.Day.toString("yyyyMMdd");
  while (q.next())
    lines << QStringList{pSettings.BranchCode, "003", q.value(1).toString(),
                         QString::number(q.value(0).toDouble(), 'f', QLocale::FloatingPointShortest), day}
                 .join(';');
  return lines;
}

// Every line ends in CR LF, the last one included, and the text is written as Windows-1252 rather
// than UTF-8.
QByteArray FileBytes(const QStringList& pLines) {
  QByteArray bytes;
  for (const QString& line : pLines) {
    bytes += platform::EncodeWindows1252(line);
    bytes += "\r\n";
  }
  return bytes;
}

QString SaveLines(const QString& pFileName, const QStringList& pLines) {
  // No lines means no file: the empty result tells the caller there is nothing to upload, and a
  // file already there under that name is left as it is.
  if (pLines.isEmpty()) return QString();
  QDir().mkpath(QFileInfo(pFileName).absolutePath());
  // Whole or not at all: a stopped export never leaves half a file to be uploaded.
  QSaveFile file(pFileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(FileBytes(pLines)) < 0 || !file.commit())
    throw platform::Exception("The file " + pFileName + " could not be written: " + file.errorString());
  return QFile::exists(pFileName) ? pFileName : QString();
}

QString WriteSalesFile(const QSqlDatabase& db, const RExportSettings& pSettings, const QDateTime& pStart,
                       const QDateTime& pEnd, const TProgress& pProgress) {
  // The lines are complete before the file is opened, so a failing query throws without touching
  // the disk.
  return SaveLines(SalesFileName(pSettings), SalesLines(db, pSettings, pStart, pEnd, pProgress));
}

QString WriteStockFile(const QSqlDatabase& db, const RExportSettings& pSettings) {
  return SaveLines(StockFileName(pSettings), StockLines(db, pSettings));
}

QString UnsentFolder(const QString& pFolder) { return pFolder + "unsent/"; }

QStringList KeptFiles(const QString& pFolder) {
  QStringList files;
  const QDir unsent(UnsentFolder(pFolder));
  // Folder names are the upload's time stamp: by name is oldest first.
  for (const QString& run : unsent.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    // Within one run the sales files are put ahead of the others; the stable sort keeps the name
    // order inside both groups.
    QStringList names = QDir(unsent.filePath(run)).entryList(QDir::Files, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      return a.startsWith("FRQ_VMI_VTA_") && !b.startsWith("FRQ_VMI_VTA_");
    });
    for (const QString& name : names) files << unsent.filePath(run) + "/" + name;
  }
  return files;
}

QStringList SettleUpload(const QString& pFolder, const QStringList& pListed, const QStringList& pUploaded,
                         const QDateTime& pNow) {
  QStringList notUploaded;
  QString keep;
  const QString own = QDir(pFolder).absolutePath();
  for (const QString& path : pListed) {
    if (path.isEmpty()) continue;
    const QFileInfo info(path);
    // Paths are compared as plain text, so both lists must spell a file the same way.
    if (pUploaded.contains(path)) {
      QFile::remove(path);
      continue;
    }
    if (!info.isFile()) continue;
    notUploaded << info.fileName();
    // A file kept by an earlier run lies outside the export folder; it is reported as not uploaded
    // but stays where it is, and so keeps its age.
    if (info.absolutePath() != own) continue;
    // The folder is made only when the first file needs it and then shared by the rest of this
    // call. If the time stamp is already taken, "_2", "_3" and so on are tried.
    if (keep.isEmpty()) {
      const QString base = UnsentFolder(pFolder) + pNow.toString("yyyyMMdd_HHmmss_zzz");
      keep = base;
      for (int n = 2; QFileInfo::exists(keep); ++n) keep = base + "_" + QString::number(n);
      QDir().mkpath(keep);
    }
    // A failed move stops the call at this file: files handled earlier stay deleted or moved, and
    // later ones are not touched.
    if (!QFile::rename(path, keep + "/" + info.fileName()))
      throw platform::Exception("The file " + info.fileName() + " could not be kept for the next upload");
  }
  // An upload folder whose files all went up is done with.
  const QDir unsent(UnsentFolder(pFolder));
  for (const QString& run : unsent.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    unsent.rmdir(run);  // only when empty
  return notUploaded;
}

}  // namespace brenmoor
