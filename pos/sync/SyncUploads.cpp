/*
 * Reads the rows of one upload kind for a time range as CSV lines, packs them into a zip and keeps
 * the job in VOSK_SYNC_LOG. ExtractLines gives the lines, WritePackage the file and RecordJob a
 * PENDING row that carries the range's mark. When ConfirmJob turns that row to SUCCESS, its mark
 * becomes the one LastMark and HoldMark return, so the log table is the shared state between runs.
 * SafeMark supplies a mark that running transactions cannot undercut, and SyncLogHousekeeping
 * thins the log without losing the newest confirmed rows.
 */
#include "pos/sync/SyncUploads.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <zip.h>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

// A transaction still running may stamp its rows a little before it writes them.
constexpr int kStampMarginMs = 2000;
// A transaction idle for longer that has written nothing is the till's open main transaction.
constexpr int kIdleTransactionSecs = 600;

// The null test comes first so that an empty field gives an empty cell and not "False" or a zero.
// Dates are written day first and times in 24 hours: 5 March 2024 at 14:07:09 becomes "05/03/2024
// 14:07:09".
QString CellOf(const QVariant& v) {
  if (v.isNull()) return QString();
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default: return v.toString();
  }
}

QString MoneyCell(const QVariant& v) { return platform::Currency::FromVariant(v).ToString(); }

// Each cell is cleaned before the join, so a comma in the result always separates two cells: "A,B"
// and "5" give "A.B,5".
QString Line(const QStringList& cells) {
  QStringList out;
  out.reserve(cells.size());
  for (const QString& c : cells) out << CsvCell(c);
  return out.join(QLatin1Char(','));
}

// Every column of the table's rows in the range, in the table's column order.
QStringList TableLines(const QSqlDatabase& db, const QString& table, const QString& stamp, const QString& extra,
                       const RUploadRange& r) {
  // The range includes From and leaves out To, so a row stamped exactly at the end of one range
  // falls into the next and is sent once. The extra condition is put straight behind the range
  // test and must therefore start with " and". Table, column and condition become part of the SQL
  // text, so they have to be constants of the program; only the two times are bound.
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select * from %1 where %2 >= ? and %2 < ?%3 order by %2")
                            .arg(table, stamp, extra),
                        {r.From, r.To});
  QStringList lines;
  const QSqlRecord rec = q.record();
  while (q.next()) {
    // The header is added with the first row, so a range without rows returns an empty list and
    // not a lone header line.
    if (lines.isEmpty()) {
      QStringList header;
      for (int i = 0; i < rec.count(); ++i) header << rec.fieldName(i);
      lines << Line(header);
    }
    QStringList cells;
    for (int i = 0; i < rec.count(); ++i) cells << CellOf(q.value(i));
    lines << Line(cells);
  }
  return lines;
}

// The client layout the cloud's client download reads (P_CLIENT_IMPORT's order): each column's header and
// the store's column behind it, blank where the store keeps none; column 28 is not read.
struct RClientColumn {
  const char* Header;
  const char* Source;
};
// The order of this table is the order of both the selected columns and the cells, and ClientLines
// pairs them by position. An entry without a source still takes its place; dropping the blank one,
// position 28 counted from 0, would move ClientType and all behind it one cell to the left.
const RClientColumn kClientLayout[] = {
    {"UNIQUE_IDENTIFIER", "C.GUID"},          {"COMPANY_NAME", "C.COMPANY"},
    {"ACCNUMBER", "C.ACCNUMBER"},             {"COMPANY_REGISTRATION", "C.COREGNO"},
    {"VATREGNO", "C.VATREGNO"},               {"LIQUOR_LICENSE", "C.LIQUORLICENSE"},
    {"FIRST_NAME", "C.FIRSTNAME"},            {"LAST_NAME", "C.LASTNAME"},
    {"INITIALS", "C.INITIALS"},               {"TITLE", "C.TITLE"},
    {"IDNUMBER", "C.IDNUMBER"},               {"DATEOFBIRTH", "C.DATEOFBIRTH"},
    {"EMPLOYER", "C.EMPLOYER"},               {"ADDRESS_STREET_PH", "C.PHYSICALADDRESS"},
    {"BUILDING_PH", "C.BUILDING"},            {"CITY_PH", "C.CITYPH"},
    {"REGION_PH", "C.STATE"},                 {"POSTAL_CODE_PH", "C.POSTALCODEPH"},
    {"POSTAL_PO_BOX_PA", "C.POSTALADDRESS"},  {"POSTAL_CODE_PA", "C.POSTALCODEPA"},
    {"CITY_PA", "C.CITYPA"},                  {"COUNTRY", "C.COUNTRY"},
    {"EMAIL1", "C.EMAIL"},                    {"EMAIL2", nullptr},
    {"EMAIL3", nullptr},                      {"CELL_NUMBER", "C.CELL"},
    {"WORK_NUMBER", "C.EMPLOYERTEL"},         {"FAX_NUMBER", "C.FAX"},
    {"", nullptr},                            {"ClientType", "C.CLIENTTYPE"},
    {"PointOfContact", "C.POINTOFCONTACT"},   {"WH_GUID", "C.WH_GUID"},
    {"ACCOUNTTYPE", "A.ACCOUNTTYPE"},         {"DAYACCOUNT", "A.DAYACCOUNT"},
    {"CREDITLIMIT", "A.CREDITLIMIT"},         {"CHARGEVAT", "A.CHARGEVAT"},
    {"STATUS", "A.STATUS"},
};

// The clients changed in the range in the client layout; a client's account comes from its first account
// row. The birthday is written "dd-mmm-yyyy" in English, as the download reads it.
QStringList ClientLines(const QSqlDatabase& db, const RUploadRange& r) {
  QStringList columns;
  // A column the store does not keep is selected as the literal null, which holds its position and
  // comes out as an empty cell.
  for (const RClientColumn& c : kClientLayout) columns << (c.Source ? QString::fromLatin1(c.Source) : QStringLiteral("null"));
  // The subquery picks the lowest ACCOUNTID, so a client with two accounts still gives one line.
  // The left join keeps clients without an account, whose account cells stay empty. CLIENTID
  // settles the order of clients with equal stamps.
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select %1 from CLIENTDETAILS C left join CLIENTACCOUNTS A on A.ACCOUNTID = "
                                       "(select min(A2.ACCOUNTID) from CLIENTACCOUNTS A2 where A2.CLIENTID = C.CLIENTID) "
                                       "where C.LASTUPDATED >= ? and C.LASTUPDATED < ? order by C.LASTUPDATED, C.CLIENTID")
                            .arg(columns.join(QStringLiteral(", "))),
                        {r.From, r.To});
  QStringList lines;
  while (q.next()) {
    if (lines.isEmpty()) {
      QStringList header;
      for (const RClientColumn& c : kClientLayout) header << QString::fromLatin1(c.Header);
      lines << Line(header);
    }
    QStringList cells;
    for (int i = 0; i < int(std::size(kClientLayout)); ++i) {
      const QVariant v = q.value(i);
      // The C locale keeps the month name English whatever the machine's language: 7 March 1985
      // becomes "07-Mar-1985". A null birthday falls through to CellOf and gives an empty cell.
      if (qstrcmp(kClientLayout[i].Header, "DATEOFBIRTH") == 0 && !v.isNull())
        cells << QLocale::c().toString(v.toDate(), QStringLiteral("dd-MMM-yyyy"));
      else if (qstrcmp(kClientLayout[i].Header, "CREDITLIMIT") == 0 && !v.isNull())
        cells << MoneyCell(v);
      else
        cells << CellOf(v);
    }
    lines << Line(cells);
  }
  return lines;
}

// These 53 names must match the cells AddItemsSold builds: 25 of the sale and its line, 18 tender
// cells, 9 payment ids and the product's GUID. A column added here needs its cell at the same
// place there.
const char* const kItemsSoldHeader[] = {
    "UNIQUE_IDENTIFIER", "INVNUMBER", "INVREF", "SALEISACREDIT", "TOTAL", "VAT", "INVDISCOUNT", "quantity",
    "ItemCode", "PRODUCTNAME", "CATEGORY", "VATINC", "CostPrice", "RETAILPRICE", "RetailTotal", "RRP", "Unit",
    "PRODDISCOUNT", "INVDATE", "TRANSTATUS", "CELL", "EMAIL", "CLIENT_ID", "FROM_WH", "TO_WH", "cash", "cash_ref",
    "CreditCard", "CreditCard_ref", "Cheque", "Cheque_ref", "Voucher", "Voucher_ref", "Account", "Account_ref",
    "BankTransfer", "BankTransfer_ref", "SnapScan", "SnapScan_ref", "Zapper", "Zapper_ref", "RoomCharge",
    "RoomCharge_ref", "cash_PayID", "CreditCard_PayID", "Cheque_PayID", "Voucher_PayID", "Account_PayID",
    "BankTransfer_PayID", "SnapScan_PayID", "Zapper_PayID", "RoomCharge_PayID", "Prod_GUID"};
// Spelled as PAYMENT.WAYOFPAYMENT holds them, case included, and in the order of the header's
// pairs from "cash" to "RoomCharge_ref".
const char* const kWaysOfPayment[] = {"Cash",    "Credit Card",   "Cheque",   "Voucher", "Account",
                                      "Bank Transfer", "SnapScan", "Zapper", "Room Charge"};

// The sale lines of one sale set (closed sales, or the current period's), with the lines' columns as
// the items-sold layout gives them for a sale without lines.
void AddItemsSold(const QSqlDatabase& db, const QString& heads, const QString& links, const QString& sold,
                  const QString& payments, const RUploadRange& r, const QString& syncId, QStringList& lines) {
  // The left joins return a sale without lines as one row with a null PSLINKID. The barcode is
  // picked by the rank of its type, then by the lowest BARCODEID, so a product with several still
  // gives one code. Sales whose LOCATION is "vosk" in any case are left out, and coalesce keeps
  // those with a null LOCATION, which a plain comparison would drop.
  QSqlQuery q = ExecSql(
      db,
      QStringLiteral(
          "select o.GUID, o.OPENTABLEID, o.INVREF, o.SALEISACREDIT, o.TOTAL, o.TABLEVAT, o.DISCOUNTED, "
          "l.PSLINKID, l.QUANTITY, l.COMMENT, "
          "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID order by "
          " case b.\"TYPE\" when 'Stock C' then 1 when 'Part N' then 2 when 'Bar C' then 3 when 'Cost C' then 4 "
          " else 5 end, b.BARCODEID), "
          "p.PRODUCTNAME, p.CATEGORIE, l.TOTAL, l.EXCL, l.COST, "
          "(select first 1 pr.RETAILPRICE from PRODUCT pr where pr.PRODUCTID = p.PRODUCTID), p.UNIT, p.DISC, "
          "o.INVDATESTAMP, p.PROD_GUID "
          "from %1 o left join %2 l on l.OPENTABLEID = o.OPENTABLEID "
          "left join %3 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
          "where o.LASTUPDATE >= ? and o.LASTUPDATE < ? and coalesce(lower(o.LOCATION), '') <> 'vosk' "
          "order by o.LASTUPDATE, o.OPENTABLEID, l.PSLINKID")
          .arg(heads, links, sold),
      {r.From, r.To});
  // The cells repeat on each line of the sale, so one with three lines carries its payments three
  // times. The hash lives for one call, which keeps equal OPENTABLEID values of the closed and the
  // current sale sets apart.
  QHash<int, QStringList> paid;  // a sale's tender cells, read once per sale
  while (q.next()) {
    const int sale = q.value(1).toInt();
    if (!paid.contains(sale)) {
      QStringList cells;
      QSqlQuery p = ExecSql(
          db, QStringLiteral("select WAYOFPAYMENT, TOTAL, REFERENCE from %1 where OPENTABLEID = ?").arg(payments),
          {sale});
      QHash<QString, QPair<QString, QString>> byWay;
      while (p.next())
        if (!byWay.contains(p.value(0).toString()))
          byWay.insert(p.value(0).toString(), {MoneyCell(p.value(1)), p.value(2).toString()});
      // Two cells for each way, amount then reference, both empty when the sale has no such
      // payment. The count must stay at 18 or the later columns shift.
      for (const char* way : kWaysOfPayment) {
        const auto it = byWay.constFind(QString::fromLatin1(way));
        cells << (it == byWay.constEnd() ? QString() : it->first) << (it == byWay.constEnd() ? QString() : it->second);
      }
      paid.insert(sale, cells);
    }
    // PSLINKID is null when the sale has no line; the line's cells then take the defaults "0",
    // "NA", "MAIN", "unit" and "closed".
    const bool line = !q.value(7).isNull();
    const auto lineMoney = [&](int i) { return line ? MoneyCell(q.value(i)) : QStringLiteral("0"); };
    const auto lineText = [&](int i, const char* none) {
      const QString t = q.value(i).toString();
      return line && !q.value(i).isNull() ? t : QString::fromLatin1(none);
    };
    double qty = line ? q.value(8).toDouble() : 0;
    // A line whose comment is "credit" is counted back: a quantity of 3 is written as -3.
    if (line && q.value(9).toString().compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0) qty = -qty;
    const platform::Currency total = platform::Currency::FromVariant(q.value(13));
    const platform::Currency excl = platform::Currency::FromVariant(q.value(14));
    // The cells follow kItemsSoldHeader, not the order of the select. VATINC is the line total
    // less its amount without VAT, so 115 and 100 give 15; RETAILPRICE then takes the 100 and
    // RetailTotal the 115.
    QStringList cells{q.value(0).toString(),
                      q.value(1).toString(),
                      q.value(2).toString(),
                      CellOf(q.value(3).isNull() ? QVariant(false) : QVariant(q.value(3).toBool())),
                      MoneyCell(q.value(4)),
                      MoneyCell(q.value(5)),
                      MoneyCell(q.value(6)),
                      QString::number(qty, 'g', 15),
                      q.value(10).toString(),
                      lineText(11, "NA"),
                      lineText(12, "MAIN"),
                      line ? (total - excl).ToString() : QStringLiteral("0"),
                      lineMoney(15),
                      lineMoney(14),
                      lineMoney(13),
                      q.value(16).isNull() ? QStringLiteral("0") : MoneyCell(q.value(16)),
                      lineText(17, "unit"),
                      line && !q.value(18).isNull() ? QString::number(q.value(18).toDouble(), 'g', 15)
                                                    : QStringLiteral("0"),
                      q.value(19).toDateTime().toString(QStringLiteral("dd/MM/yyyy-hh-mm-ss")),
                      lineText(9, "closed"),
                      QString(),
                      QString(),
                      QString(),
                      syncId,
                      QString()};
    cells << paid.value(sale);
    // The nine _PayID columns are always blank, and hold the place before Prod_GUID.
    for (int i = 0; i < 9; ++i) cells << QString();
    cells << (line ? q.value(20).toString() : QString());
    lines << Line(cells);
  }
}

}  // namespace

// The name goes into both the log's job name and the package's file name. Changing one cuts the
// kind off from its rows already in the log: its mark and its open jobs would no longer be found.
QString KindName(TUploadKind pKind) {
  switch (pKind) {
    case TUploadKind::ItemsSold: return QStringLiteral("items sold");
    case TUploadKind::VoidsAndCorrections: return QStringLiteral("voids and corrections");
    case TUploadKind::CashoffTotals: return QStringLiteral("cashoff totals");
    case TUploadKind::PayoutList: return QStringLiteral("payout list");
    case TUploadKind::Clients: return QStringLiteral("clients");
    case TUploadKind::GeneralLedger: return QStringLiteral("general ledger");
    case TUploadKind::Products: return QStringLiteral("products");
    case TUploadKind::EditProd: return QStringLiteral("editprod");
    case TUploadKind::BranchTransfer: return QStringLiteral("branch transfer");
    case TUploadKind::PurchaseOrder: return QStringLiteral("purchase order");
    case TUploadKind::SupplierInvoice: return QStringLiteral("supplier invoice");
    case TUploadKind::StockTake: return QStringLiteral("stocktake");
    case TUploadKind::VarianceReport: return QStringLiteral("variance report");
    case TUploadKind::PosData: return QStringLiteral("pos data");
    case TUploadKind::Database: return QStringLiteral("database");
  }
  return QString();
}

// Upper case because the queries compare it with upper(VSL_JOB_NAME). ItemsSold for a period gives
// "UPLOAD : ITEMS SOLD PERIOD", a name of its own, so a confirmed period upload does not move the
// mark of the regular one.
QString JobName(TUploadKind pKind, bool pPeriod) {
  return (QStringLiteral("Upload : ") + KindName(pKind) + (pPeriod ? QStringLiteral(" period") : QString()))
      .toUpper();
}

// Cells are not quoted, so characters that would split a cell or a line are replaced one for one:
// "1,5;x" becomes "1.5 x", and a CR LF pair becomes two spaces.
QString CsvCell(const QString& pText) {
  QString t = pText;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  t.replace(QLatin1Char(';'), QLatin1Char(' '));
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
}

// Reads without writing or holding a row. None means that no since-the-mark upload of the kind is
// confirmed yet.
std::optional<QDateTime> LastMark(const QSqlDatabase& pDb, TUploadKind pKind) {
  QSqlQuery q = ExecSql(pDb,
                        "select max(VSL_TRANSACTION_DATE) from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) = ? "
                        "and upper(VSL_STATUS) = 'SUCCESS'",
                        {JobName(pKind, false)});
  if (q.next() && !q.value(0).isNull()) return q.value(0).toDateTime();
  return std::nullopt;
}

// Returns the mark like LastMark, but also writes its row. The update makes Firebird hold the row
// until the transaction ends, so a second run for the same kind cannot change it meanwhile. The
// caller must therefore keep the extraction and its job row in the same transaction.
QDateTime HoldMark(const QSqlDatabase& pDb, TUploadKind pKind, const QDateTime& pFirstMark, const QDateTime& pNow) {
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 VSL_ID, VSL_TRANSACTION_DATE from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) = ? "
                        "and upper(VSL_STATUS) = 'SUCCESS' order by VSL_TRANSACTION_DATE desc, VSL_ID desc",
                        {JobName(pKind, false)});
  if (!q.next()) {
    const int id = int(TdmDBConnection::GetNextGenValue(QStringLiteral("VOSK_SYNC_LOG"), pDb));
    // The first run has no row to hold, so it writes a start row that is already SUCCESS and
    // carries pFirstMark. Later calls find that row and take the update path.
    ExecSql(pDb,
            "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
            "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED) values (?, ?, ?, ?, 'SUCCESS', 'POS sync start', 1, ?)",
            {id, JobName(pKind, false), QUuid::createUuid().toString().toUpper(), pFirstMark, pNow});
    return pFirstMark;
  }
  // Only VSL_LASTUPDATED changes; the mark in VSL_TRANSACTION_DATE stays, since moving it here
  // would skip rows not yet sent.
  ExecSql(pDb, "update VOSK_SYNC_LOG set VSL_LASTUPDATED = ? where VSL_ID = ?", {pNow, q.value(0)});
  return q.value(1).toDateTime();
}

// NOT FOUND counts as open along with PENDING and PROCESSING. Period jobs have another name and
// are not looked at.
bool SinceMarkJobOpen(const QSqlDatabase& pDb, TUploadKind pKind) {
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 1 from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) = ? and upper(VSL_STATUS) in "
                        "('PENDING', 'PROCESSING', 'NOT FOUND')",
                        {JobName(pKind, false)});
  return q.next();
}

// Takes both the since-the-mark and the period jobs, oldest id first, so that they can be handled
// in the order they were made.
QList<RSyncJob> UnconfirmedJobs(const QSqlDatabase& pDb, TUploadKind pKind) {
  QSqlQuery q = ExecSql(pDb,
                        "select VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_STATUS, VSL_FILENAME, VSL_TRANSACTION_DATE "
                        "from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) in (?, ?) and upper(VSL_STATUS) in "
                        "('PENDING', 'PROCESSING', 'NOT FOUND') order by VSL_ID",
                        {JobName(pKind, false), JobName(pKind, true)});
  QList<RSyncJob> jobs;
  while (q.next())
    jobs << RSyncJob{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toDateTime()};
  return jobs;
}

// The mark must not pass the start of a transaction that is still writing: its rows cannot be read
// yet, and a next range starting at the mark would miss them once they are committed. The server's
// clock is used, so the till's own clock does not matter here.
QDateTime SafeMark(const QSqlDatabase& pDb) {
  QSqlQuery now = ExecSql(pDb, "select localtimestamp, current_transaction from RDB$DATABASE");
  if (!now.next()) throw EDatabaseError(QStringLiteral("The database server's time could not be read."));
  const QDateTime serverNow = now.value(0).toDateTime();
  QDateTime mark = serverNow.addMSecs(-kStampMarginMs);
  // Looks for the earliest start among the active, writable transactions other than this one. With
  // the server at 10:00:00, one begun at 08:00 counts if it has changed a record and is ignored if
  // it has not. One begun after 09:50:00 counts either way, as it may be about to write.
  QSqlQuery q = ExecSql(
      pDb,
      "select min(t.MON$TIMESTAMP) from MON$TRANSACTIONS t left join MON$RECORD_STATS s on s.MON$STAT_ID = "
      "t.MON$STAT_ID where t.MON$STATE = 1 and t.MON$READ_ONLY = 0 and t.MON$TRANSACTION_ID <> ? and "
      "(coalesce(s.MON$RECORD_INSERTS, 0) + coalesce(s.MON$RECORD_UPDATES, 0) + coalesce(s.MON$RECORD_DELETES, 0) "
      "> 0 or t.MON$TIMESTAMP > ?)",
      {now.value(1), serverNow.addSecs(-kIdleTransactionSecs)});
  if (q.next() && !q.value(0).isNull()) {
    // MON$TIMESTAMP carries the server's time zone; the stamps of the rows do not.
    QDateTime started = q.value(0).toDateTime();
    started = QDateTime(started.date(), started.time());
    // The earlier time wins. At 10:00:00 the margin gives 09:59:58; a writer begun at 09:55:10
    // pulls the mark back to 09:55:10, and one begun at 09:59:59 leaves it.
    if (started < mark) mark = started;
  }
  return mark;
}

// An empty list means there is nothing to send for the range; the kinds handled here never return
// a header alone.
QStringList ExtractLines(const QSqlDatabase& pDb, TUploadKind pKind, const RUploadRange& pRange,
                         const QString& pSyncId) {
  switch (pKind) {
    case TUploadKind::ItemsSold: {
      QStringList lines;
      // Closed sales come first, then the current period's. Both calls append to the same list
      // without a header, so one header can be put on top after the second.
      AddItemsSold(pDb, "OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD", "PAYMENT", pRange, pSyncId, lines);
      AddItemsSold(pDb, "OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", "PAYMENTTEMP", pRange, pSyncId, lines);
      if (lines.isEmpty()) return lines;
      QStringList header;
      for (const char* h : kItemsSoldHeader) header << QString::fromLatin1(h);
      lines.prepend(Line(header));
      return lines;
    }
    case TUploadKind::VoidsAndCorrections: return TableLines(pDb, "VOIDTABLE", "LASTUPDATED", {}, pRange);
    case TUploadKind::CashoffTotals: return TableLines(pDb, "CASHUPTOTALS", "CUT_LASTUPDATED", {}, pRange);
    case TUploadKind::PayoutList:
      // The condition starts with a blank and "and" because TableLines sets it directly behind the
      // range test.
      return TableLines(pDb, "TRANSACT", "TDATESTAMP", QStringLiteral(" and TENDERPAYMENT = true"), pRange);
    case TUploadKind::Clients: return ClientLines(pDb, pRange);
    case TUploadKind::GeneralLedger: return TableLines(pDb, "GENERALLEDGER", "GL_TXDATE", {}, pRange);
    default: return ExtractStockLines(pDb, pKind, pRange, pSyncId);
  }
}

// The lines go into a CSV file, that into a zip under a ".part" name, and the zip gets its final
// name last. ItemsSold at 14:07:09 on 5 March 2024 gives "05032024_140709_items sold.zip". Each
// step that fails throws, so a returned name stands for a finished package.
QString WritePackage(const QString& pFolder, TUploadKind pKind, const QStringList& pLines, const QDateTime& pAt) {
  if (!QDir().mkpath(pFolder)) throw platform::Exception(QStringLiteral("The folder %1 could not be made.").arg(pFolder));
  const QString base = QDir(pFolder).filePath(pAt.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QLatin1Char('_') +
                                              KindName(pKind));
  // Two packages of one kind in one second keep apart.
  QString stem = base;
  // The first free stem is taken, trying "_2", "_3" and so on. The CSV name is tested too, so a
  // text file left from an earlier run is not overwritten.
  for (int n = 2; QFile::exists(stem + ".zip") || QFile::exists(stem + ".csv"); ++n) stem = base + QString("_%1").arg(n);
  const QString csv = stem + ".csv", zipName = stem + ".zip";
  {
    // QSaveFile writes to a temporary file and puts it in place at commit, which also reports a
    // write that failed earlier. The commit must come before the zip step, which opens the file by
    // name.
    QSaveFile out(csv);
    if (!out.open(QIODevice::WriteOnly)) throw platform::Exception(QStringLiteral("%1 could not be written.").arg(csv));
    for (const QString& line : pLines) out.write(line.toUtf8() + "\r\n");
    if (!out.commit()) throw platform::Exception(QStringLiteral("%1 could not be written.").arg(csv));
  }
  int error = 0;
  const QString partial = zipName + ".part";
  QFile::remove(partial);
  zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw platform::Exception(QStringLiteral("%1 could not be made.").arg(zipName));
  // libzip reads the file when the archive is closed, not here, so the CSV must stay on disk until
  // zip_close has returned.
  zip_source_t* source = zip_source_file(zip, QFile::encodeName(csv).constData(), 0, -1);
  const zip_int64_t index =
      source ? zip_file_add(zip, QFileInfo(csv).fileName().toUtf8().constData(), source, ZIP_FL_OVERWRITE) : -1;
  // A source that was not added still belongs to this function and has to be freed; once added it
  // belongs to the archive. A source that could not be made gives -1 and takes the same path
  // without the free.
  if (index < 0) {
    if (source) zip_source_free(source);
    zip_discard(zip);
    throw platform::Exception(QStringLiteral("%1 could not be made.").arg(zipName));
  }
  zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
  // A failed close leaves the archive open, and zip_discard then releases it without writing.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw platform::Exception(QStringLiteral("%1 could not be written.").arg(zipName));
  }
  // Only a whole package carries its final name.
  if (!QFile::rename(partial, zipName)) throw platform::Exception(QStringLiteral("%1 could not be written.").arg(zipName));
  // Removed last, when the zip under its final name already holds the lines.
  QFile::remove(csv);
  return zipName;
}

// The row starts as PENDING, so its mark does not count yet: LastMark and HoldMark look at SUCCESS
// rows only. If the upload is never confirmed, the next range starts from the old mark again. The
// returned job holds the same id, GUID and mark as the row.
RSyncJob RecordJob(const QSqlDatabase& pDb, TUploadKind pKind, bool pPeriod, const QDateTime& pMark,
                   const QString& pFileName, int pUserId, const QDateTime& pNow) {
  RSyncJob job;
  job.Id = int(TdmDBConnection::GetNextGenValue(QStringLiteral("VOSK_SYNC_LOG"), pDb));
  job.JobName = JobName(pKind, pPeriod);
  job.Guid = QUuid::createUuid().toString().toUpper();
  job.Status = QStringLiteral("PENDING");
  job.FileName = pFileName;
  job.Mark = pMark;
  ExecSql(pDb,
          "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
          "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED, VSL_FILENAME) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {job.Id, job.JobName, job.Guid, pMark, job.Status, QStringLiteral("Sent to Vosk"), pUserId, pNow,
           pFileName});
  return job;
}

// This is the step that moves the mark of a since-the-mark job forward. The row is found by GUID
// whatever its state, so a cancelled job can still be confirmed, and a second confirmation just
// renews the response and the time.
void ConfirmJob(const QSqlDatabase& pDb, const QString& pGuid, const QString& pResponse, const QDateTime& pNow) {
  ExecSql(pDb,
          "update VOSK_SYNC_LOG set VSL_STATUS = 'SUCCESS', VSL_SERVER_RESPONSE = ?, VSL_LASTUPDATED = ? "
          "where VSL_GUID = ?",
          {pResponse.left(120), pNow, pGuid});
}

// Notes the reply and leaves the state alone, so the job stays open. A reply that comes after the
// confirmation changes nothing.
void NoteJobReply(const QSqlDatabase& pDb, const QString& pGuid, const QString& pResponse, const QDateTime& pNow) {
  ExecSql(pDb,
          "update VOSK_SYNC_LOG set VSL_SERVER_RESPONSE = ?, VSL_LASTUPDATED = ? where VSL_GUID = ? and "
          "upper(VSL_STATUS) <> 'SUCCESS'",
          {pResponse.left(120), pNow, pGuid});
}

// Rows older than 14 days are deleted, and younger ones from before yesterday are cancelled if
// still pending or processing. The age query covers every job in the log, while the list of rows
// to keep holds uploads only.
void SyncLogHousekeeping(const QSqlDatabase& pDb, const QDate& pToday) {
  // The newest confirmed row of every upload kind, whatever its name's case.
  QSqlQuery newest = ExecSql(pDb,
                             "select upper(VSL_JOB_NAME), max(VSL_ID) from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) "
                             "starting with 'UPLOAD : ' and upper(VSL_STATUS) = 'SUCCESS' group by 1");
  // Deleting a kind's newest confirmed row would lose its mark: LastMark would return none and
  // HoldMark would start again from pFirstMark. Period uploads group under their own name and keep
  // their newest row as well.
  QList<int> keep;
  while (newest.next()) keep << newest.value(1).toInt();
  // An unconfirmed upload whose package is still there is sent again or confirmed by the next run.
  QSqlQuery open = ExecSql(pDb,
                           "select VSL_ID, VSL_FILENAME from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) starting with "
                           "'UPLOAD : ' and upper(VSL_STATUS) in ('PENDING', 'PROCESSING', 'NOT FOUND')");
  while (open.next()) {
    const QString file = open.value(1).toString();
    // An open upload whose package is gone cannot be sent again, so it is not kept and ages like
    // any other row.
    if (!file.isEmpty() && QFile::exists(file)) keep << open.value(0).toInt();
  }
  // With today at 20 March the limits are 6 March and 19 March, both at midnight. A pending row of
  // 18 March that is not kept is cancelled, one of 5 March is deleted, and one of 19 March is not
  // read at all.
  const QDateTime oldest(pToday.addDays(-14), QTime(0, 0));
  const QDateTime yesterday(pToday.addDays(-1), QTime(0, 0));
  QSqlQuery old = ExecSql(pDb, "select VSL_ID, VSL_TRANSACTION_DATE, upper(VSL_STATUS) from VOSK_SYNC_LOG where "
                               "VSL_TRANSACTION_DATE < ?",
                          {yesterday});
  QList<int> drop, cancel;
  while (old.next()) {
    const int id = old.value(0).toInt();
    // Tested before the age, so a kind last confirmed three months ago still keeps its mark.
    if (keep.contains(id)) continue;
    if (old.value(1).toDateTime() < oldest) drop << id;
    else if (old.value(2).toString() == QLatin1String("PENDING") || old.value(2).toString() == QLatin1String("PROCESSING"))
      cancel << id;
  }
  // The changes wait until the reading loop is done, so the table is not altered under the open
  // query.
  for (int id : drop) ExecSql(pDb, "delete from VOSK_SYNC_LOG where VSL_ID = ?", {id});
  for (int id : cancel) ExecSql(pDb, "update VOSK_SYNC_LOG set VSL_STATUS = 'CANCELLED' where VSL_ID = ?", {id});
}

}  // namespace cloudsync
