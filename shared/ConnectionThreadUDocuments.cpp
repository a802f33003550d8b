// Cloud documents in the store: invoices and credit notes, branch invoices, stock transfers and requests and
// goods received staged line by line through the document import procedure; staged invoices booked as
// finished sales on account, staged transfers turned into pending stock sheets, and cloud suppliers.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/ConnectionThreadU.h"
#include "shared/StockSheets.h"
#include "shared/DataSet.h"
#include "shared/WriteUnitCore.h"

using platform::Currency;

namespace {

// Selects the column layout in Step_Document. It is passed there as an int, because a type from
// this unnamed namespace cannot appear in the class declaration.
enum class TDocLayout { VoskInvoice, BranchInvoice, Transfer, Grv };

// Str and Num index the line directly, so they may be used only for columns covered by the size
// check in Step_Document. Optional is for the columns beyond it and gives a null value when the
// line is too short.
QString Str(const QStringList& f, int col) { return TLoadThread::Typed_CSVValue(f[col], QStringLiteral("string")); }
QString Num(const QStringList& f, int col) { return TLoadThread::Typed_CSVValue(f[col], QStringLiteral("number")); }
QVariant Optional(const QStringList& f, int col) { return col < f.size() ? QVariant(Str(f, col)) : QVariant(); }

// Day zero of the Delphi date scale, written where a sale or its lines have no real date to give.
const QDateTime kZeroDateTime(QDate(1899, 12, 30), QTime(0, 0));

// Today's rows of a LASTUPDATED column, as a range the index can serve.
QVariantList TodayRange() {
  // The end is the next midnight and is compared with "less than": on 5 March the range runs from
  // 5 March 00:00 up to, but not including, 6 March 00:00, so no time of the day is lost.
  const QDate today = platform::Clock::Date();
  return {QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0))};
}

QString Replaced(QString text, const QString& from, const QString& to) { return text.replace(from, to, Qt::CaseSensitive); }

}  // namespace

// Stages one line of a document through the import procedure. Each line repeats the document's own
// data beside that of its item, and column 0 identifies the document. The result is empty on
// success; failures are reported by exception.
QString TLoadThread::Step_Document(const QStringList& f, int pLayout) {
  const auto layout = TDocLayout(pLayout);
  // Each minimum is the highest column read without a check, plus one: a transfer reads column 34,
  // a goods-received line column 19 and an invoice column 26. Reading a further column with Str or
  // Num means raising the number here.
  const int need = layout == TDocLayout::Transfer ? 35 : layout == TDocLayout::Grv ? 20 : 27;
  if (f.size() < need)
    throw platform::Exception(QStringLiteral("The line has %1 columns; it needs at least %2.").arg(f.size()).arg(need));
  Prepare_StoredProc();
  const auto set = [this](const char* name, const QVariant& v) { SetProcParam(QLatin1String(name), v); };
  set("UNIQUE_JOB", fJobID);
  set("UNIQUE_IDENTIFIER", Str(f, 0));
  set("SUPPLIERID", QStringLiteral("-1"));
  set("USERID", Valid_UserID(fThreadType.SyncInfo.UserID));
  set("EXPCATID", QStringLiteral("-1"));
  switch (layout) {
    // The two invoice layouts share their columns and differ in the retail price, ORIGEN and
    // ORDER_TYPE. Import_VoskInvoices later looks for the type "vosk invoice", so that text must
    // stay the same in both places.
    case TDocLayout::VoskInvoice:
    case TDocLayout::BranchInvoice: {
      const bool vosk = layout == TDocLayout::VoskInvoice;
      set("INV_REF", Str(f, 2));
      set("CREDIT", Str(f, 3));
      set("TOTAL", Str(f, 4));
      set("VAT", Str(f, 5));
      set("QUANTITY", Str(f, 7));
      set("ITEMCODE", Str(f, 8));
      set("PRODUCTNAME", Str(f, 9));
      set("CATEGORY", Str(f, 10));
      set("VATINC", Str(f, 11));
      set("COSTPRICE", Num(f, 12));
      set("ITEMVAT", Num(f, 14));
      // A vosk invoice has its retail price in column 13. A branch invoice has it in column 15,
      // and when that is zero the price is column 13 plus the item's VAT: "100" and "15" give 115.
      if (vosk) {
        set("RETAILPRICE", Num(f, 13));
      } else if (Num(f, 15) != QLatin1String("0")) {
        set("RETAILPRICE", Num(f, 15));
      } else {
        // Read as the ledger import reads amounts, so that every machine stages the same price.
        const auto cost = LedgerMoney(Num(f, 13)), vat = LedgerMoney(Num(f, 14));
        if (!cost || !vat)
          throw platform::Exception(QStringLiteral("The retail price cannot be read from '%1' and '%2'.").arg(Num(f, 13), Num(f, 14)));
        set("RETAILPRICE", (*cost + *vat).ToVariant());
      }
      set("UNIT", Num(f, 16));
      set("INVDATE", Str(f, 18));
      set("SUPPLIER", Str(f, 23));
      set("CLIENT_GUID", Str(f, 24));
      set("FROM_WH", Str(f, 25));
      set("TO_WH", Str(f, 26));
      set("INVDESCRIPTION", Optional(f, 27));
      // Columns 28 to 31 come as a group: a missing one leaves it and the ones after it empty.
      const char* group[] = {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"};
      // A line of 30 columns ends at column 29, so BAR_CODE and STOCK_CODE are filled while
      // PART_NUMBER and COST_CODE are null.
      for (int i = 0; i < 4; ++i) set(group[i], Optional(f, 28 + i));
      set("ORIGEN", vosk ? QStringLiteral("staging") : QStringLiteral("import"));
      set("ORDER_TYPE", vosk ? QStringLiteral("vosk invoice") : QStringLiteral("branch invoice"));
      for (const char* empty : {"EXPENSECAT", "EXPTYPE", "PRODUCT_GUID", "USER_GUID", "LOCATION", "MOVED"})
        set(empty, QStringLiteral(""));
      set("STOCKTAKEID", QStringLiteral("-1"));
      set("ITEMTYPE", QStringLiteral("STOCK"));
      break;
    }
    case TDocLayout::Transfer: {
      // A re-sent transfer keeps the stock sheet its document already has.
      QSqlQuery sheet = ExecSql(fDataConnection->Db(), QStringLiteral("select STOCKTAKEID from BOOKOUT where GUID = ?"), {Str(f, 0)});
      // With no staged document, or one without a sheet, -1 is passed on, and
      // Import_StockTransfers then finds or makes the sheet by its reference.
      const int stocktakeID = sheet.next() && !sheet.value(0).isNull() ? sheet.value(0).toInt() : -1;
      // Closes the lookup's cursor before the import procedure runs on the same connection.
      sheet.finish();
      set("INV_REF", Str(f, 29));
      set("CREDIT", QStringLiteral("no"));
      set("TOTAL", Str(f, 5));
      set("VAT", Str(f, 6));
      set("QUANTITY", Num(f, 12));
      set("ITEMCODE", Str(f, 8));
      set("PRODUCTNAME", Str(f, 7));
      set("CATEGORY", Str(f, 11));
      set("VATINC", Str(f, 15));
      set("COSTPRICE", Num(f, 14));
      set("ITEMVAT", Num(f, 16));
      set("RETAILPRICE", Num(f, 17));
      set("UNIT", Num(f, 18));
      set("INVDATE", Str(f, 2));
      set("SUPPLIER", Str(f, 4));
      set("CLIENT_GUID", Str(f, 25));
      set("FROM_WH", Str(f, 26));
      set("TO_WH", Str(f, 27));
      set("ORIGEN", Replaced(Str(f, 28), QStringLiteral("pos"), QStringLiteral("vosk")));
      set("ORDER_TYPE", Replaced(Str(f, 31), QStringLiteral("branch"), QStringLiteral("vosk")));
      set("EXPENSECAT", QStringLiteral(""));
      set("EXPTYPE", QStringLiteral(""));
      set("PRODUCT_GUID", Str(f, 10));
      set("USER_GUID", Str(f, 24));
      set("LOCATION", Str(f, 23));
      set("MOVED", Str(f, 13));
      set("Reference", QStringLiteral(""));
      set("REFERENCE_OTHER", Str(f, 32));
      set("STATUS_BRANCH", Str(f, 33));
      set("QTY_2", Num(f, 34));
      // Column 35 lies beyond the required 35 columns, so it is tested separately. A line without
      // it and a line with it empty both become "pending".
      const QString status = f.size() > 35 ? Str(f, 35) : QString();
      set("BT_STATUS", status.isEmpty() ? QStringLiteral("pending") : status);
      set("STOCKTAKEID", stocktakeID);
      set("ITEMTYPE", QStringLiteral("STOCK"));
      break;
    }
    // Column 16 is used twice: as the expense category and to choose the item type. Only the exact
    // text "STOCK" makes a stock item; anything else, "stock" included, is staged as an expense.
    case TDocLayout::Grv:
      set("INV_REF", Str(f, 1));
      set("CREDIT", Str(f, 2));
      set("TOTAL", Str(f, 17));
      set("VAT", Str(f, 18));
      set("QUANTITY", Str(f, 5));
      set("ITEMCODE", Str(f, 6));
      set("PRODUCTNAME", Str(f, 7));
      set("CATEGORY", Str(f, 8));
      set("VATINC", Str(f, 9));
      set("COSTPRICE", Num(f, 10));
      set("ITEMVAT", Num(f, 11));
      set("RETAILPRICE", Num(f, 12));
      // A unit is a word: an empty one is left to the procedure, which takes "unit".
      set("UNIT", Str(f, 13));
      set("INVDATE", Str(f, 14));
      set("SUPPLIER", Str(f, 15));
      set("ORIGEN", QStringLiteral("import"));
      set("ORDER_TYPE", QStringLiteral("vosk grv"));
      set("EXPENSECAT", Str(f, 16));
      set("EXPTYPE", Str(f, 19));
      set("ITEMTYPE", Str(f, 16) == QLatin1String("STOCK") ? QStringLiteral("STOCK") : QStringLiteral("EXPENSE"));
      break;
  }
  Exec_StoredProc();
  return {};
}

// These wrappers fix the layout, so that callers outside this unit need no knowledge of
// TDocLayout.
QString TLoadThread::Step_VoskInvoice(const QStringList& f) { return Step_Document(f, int(TDocLayout::VoskInvoice)); }
QString TLoadThread::Step_BranchInvoice(const QStringList& f) { return Step_Document(f, int(TDocLayout::BranchInvoice)); }
QString TLoadThread::Step_Transfer(const QStringList& f) { return Step_Document(f, int(TDocLayout::Transfer)); }
QString TLoadThread::Step_Grv(const QStringList& f) { return Step_Document(f, int(TDocLayout::Grv)); }

// ---------------------------------------------------------------------------------------------------------
// Follow-ups: each document is booked as one unit in a transaction of its own, so that a failing one is
// rolled back, stays staged and is reported while the others go on.

bool TLoadThread::Book_Document(const QString& pWhat, const std::function<void()>& pBook) {
  // Logs the document and the reason as two entries when there is a package log, and returns false
  // so that both branches can pass its result straight on.
  const auto notBooked = [&](const QString& why) {
    if (fPackageLog) *fPackageLog << QStringLiteral("Document not booked: ") + pWhat << QStringLiteral("Exception Error: ") + why;
    return false;
  };
  if (!fTranCommit->Active()) {
    try {
      RunWriteUnit(*fDataConnection, *fTranCommit, [&](const QSqlDatabase&) { pBook(); });
      return true;
    } catch (const platform::Exception& e) {
      return notBooked(e.Message());
    }
  }
  // Inside the package's unit: a document that fails is undone alone and stays staged.
  const QSqlDatabase db = fDataConnection->Db();
  // Rolling back the whole transaction would also undo the documents booked before this one, so
  // the savepoint marks where this document's writes begin.
  ExecSql(db, QStringLiteral("savepoint SYNC_DOCUMENT"));
  QString failure;
  try {
    pBook();
  } catch (const platform::Exception& e) {
    // An error that Line_MayFail does not accept is passed on with the savepoint still set,
    // leaving the enclosing transaction to its owner; other documents are then not attempted.
    if (!Line_MayFail(e)) throw;
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  if (!failure.isNull()) ExecSql(db, QStringLiteral("rollback to savepoint SYNC_DOCUMENT"));
  // Rolling back to a savepoint does not remove it, so it is released after success and failure
  // alike. With "only", Firebird releases this savepoint and no later ones.
  ExecSql(db, QStringLiteral("release savepoint SYNC_DOCUMENT only"));
  return failure.isNull() ? true : notBooked(failure);
}

// Turns each pending invoice touched today into a sale with its lines, client link and payment on
// account. Documents are booked separately, and the result of Book_Document is not needed here: a
// failed one keeps its pending status and is selected again by a later run on which its
// LASTUPDATED is in range.
void TLoadThread::Import_VoskInvoices() {
  const QSqlDatabase db = fDataConnection->Db();
  struct RDoc {
    int ID;
    QString GUID, Reference, ClientGUID, Credit;
    QDateTime Date;
    int UserID;
    Currency Total, VAT;
  };
  // All documents are read into memory first, and the query ends with its block. The booking that
  // follows changes BOOKOUT and may commit, which must not happen under an open cursor on the same
  // table.
  QList<RDoc> docs;
  {
    QVariantList params{QStringLiteral("vosk invoice"), QStringLiteral("pending")};
    // This appends the two bounds as separate values, making four for the four question marks in
    // the query.
    params << TodayRange();
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select BOOKOUTID, GUID, REFERENCE, BOOKOUTDATE, BOOKOUTTIME, USERID, CLIENT_GUID, "
                                         "CREDIT, COST_TOTAL, VAT_TOTAL from BOOKOUT where BOOKOUT_TYPE = ? and STATUS = ? "
                                         "and LASTUPDATED >= ? and LASTUPDATED < ? order by BOOKOUTID"),
                          params);
    while (q.next())
      docs << RDoc{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(6).toString(),
                   q.value(7).toString(), QDateTime(q.value(3).toDate(), q.value(4).isNull() ? QTime(0, 0) : q.value(4).toTime()),
                   q.value(5).toInt(), Currency::FromVariant(q.value(8)), Currency::FromVariant(q.value(9))};
  }
  for (const RDoc& d : docs) {
    Book_Document(QStringLiteral("invoice ") + d.Reference, [&] {
      // The comparison is exact: only "no" makes a normal sale, and every other text makes a
      // credit note.
      const bool credit = d.Credit != QLatin1String("no");
      const QString state = credit ? QStringLiteral("credit") : QStringLiteral("closed");
      const int userID = Valid_UserID(d.UserID);
      QSqlQuery found = ExecSql(db, QStringLiteral("select first 1 OPENTABLEID from OPENTABEL where upper(GUID) = upper(?) "
                                                   "order by OPENTABLEID"),
                                {d.GUID});
      // Zero stands for "no sale yet", which works because usable keys start at 1. The GUID is
      // compared without regard to case, and the lowest key wins if several sales match.
      qint64 saleID = found.next() ? found.value(0).toLongLong() : 0;
      found.finish();
      // The nine values are in the order of the question marks in the update and at the end of the
      // insert. A column added to one statement has to be added to the other and, at the same
      // position, to this list.
      const QVariantList common{credit, d.Reference, state, d.Total.ToVariant(), d.VAT.ToVariant(), kZeroDateTime,
                                d.Date.date(), d.Date, d.Date};
      const QString columns = QStringLiteral(
          "SALEISACREDIT = ?, TABLENUMBER = ?, COMMENT = ?, TOTAL = ?, DISCOUNTED = 0, TAX1 = 0, SERVICECHARGE = 0, "
          "TABLEVAT = ?, LOCATION = 'Vosk', LASTUPDATE = ?, OPENTABLEDATE = ?, OPENTABLETIME = ?, INVDATESTAMP = ?");
      if (saleID > 0) {
        // An earlier sale is reused under its own key. Its INVREF and USERID are not in the column
        // list and stay as first written; the current user goes into the new SOLDLINKS rows.
        ExecSql(db, QStringLiteral("update OPENTABEL set ") + columns + QStringLiteral(" where OPENTABLEID = ?"),
                QVariantList(common) << saleID);
      } else {
        // The generated key also serves as INVREF, both in the sale and in its lines.
        saleID = Get_NextGeneratorValue(QStringLiteral("OPENTABLETEMP"));
        if (saleID < 1) throw platform::Exception(QStringLiteral("No key for the sale"));
        ExecSql(db,
                QStringLiteral("insert into OPENTABEL (GUID, OPENTABLEID, INVREF, CREGNAMEID, USERID, SALEISACREDIT, "
                               "TABLENUMBER, COMMENT, TOTAL, DISCOUNTED, TAX1, SERVICECHARGE, TABLEVAT, LOCATION, LASTUPDATE, "
                               "OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP) values (?, ?, ?, 1, ?, ?, ?, ?, ?, 0, 0, 0, ?, "
                               "'Vosk', ?, ?, ?, ?)"),
                QVariantList{d.GUID, saleID, saleID, userID} + common);
      }
      // What an earlier booking of the same document left.
      ExecSql(db, QStringLiteral("delete from PRODUCTSSOLD where PRODUCTSSOLDID in "
                                 "(select PRODUCTSSOLDID from SOLDLINKS where OPENTABLEID = ?)"),
              {saleID});
      // SOLDLINKS may be emptied only now, because the statement above finds the PRODUCTSSOLD rows
      // through it; in the other order they would be left behind. Table names cannot be bound as
      // parameters, so they come from this fixed list.
      for (const char* table : {"SOLDLINKS", "PAYMENT", "CLIENTTRANS", "VOIDTABLE"})
        ExecSql(db, QStringLiteral("delete from %1 where OPENTABLEID = ?").arg(QLatin1String(table)), {saleID});
      ExecSql(db, QStringLiteral("delete from ORDERS where INVNUMBER = ?"), {saleID});

      QSqlQuery lines = ExecSql(db,
                                QStringLiteral("select PRODUCTNAME, QTY, UNITCOST, UNITRETAIL, ITEMVAT, VATINC, UNIT, CATEGORY "
                                               "from BOOKOUTITEM where BOOKOUTID = ? order by BOOKOUTITEM"),
                                {d.ID});
      struct RLine {
        QString Name;
        double Qty;
        Currency Cost, Retail, ItemVAT;
        QString VATInc, Unit, Category;
      };
      // The staged lines are copied and their cursor closed before the inserts below begin.
      QList<RLine> items;
      while (lines.next())
        items << RLine{lines.value(0).toString(), lines.value(1).toDouble(), Currency::FromVariant(lines.value(2)),
                       Currency::FromVariant(lines.value(3)), Currency::FromVariant(lines.value(4)),
                       lines.value(5).toString(), lines.value(6).toString(), lines.value(7).toString()};
      lines.finish();
      for (const RLine& l : items) {
        // Each line becomes two rows: PRODUCTSSOLD holds what was sold and SOLDLINKS ties it to
        // the sale with quantity and amounts. The key is fetched beforehand because both rows need
        // it. PRODUCTID is -1, so the name, category and prices are taken from the document and
        // not from the product list.
        const qint64 soldID = Get_NextGeneratorValue(QStringLiteral("PRODUCTSSOLD"));
        ExecSql(db,
                QStringLiteral("insert into PRODUCTSSOLD (PRODUCTSSOLDID, UNIT, PRODUCTID, BATCHID, SUPPID, BATCHNO, "
                               "BATCHEXDATE, RETAILPRICE, COSTPRICE, VOLUME_CONSTRAINT, AIRTIME, SERIALNUMBER, DISCOUNT, "
                               "DISC, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC) values (?, ?, -1, -1, -1, '-1', ?, ?, "
                               "?, 0, 0, '', 'no', 0, ?, ?, ?, ?)"),
                {soldID, l.Unit, kZeroDateTime.date(), l.Retail.ToVariant(), l.Cost.ToVariant(), l.Name, l.Name,
                 l.Category, l.VATInc});
        // Currency products round to the nearest ten-thousandth, ties to even.
        const Currency qty = Currency::FromDouble(l.Qty);
        const Currency total = l.Retail * qty;
        // ItemVAT is the tax on one unit. With a retail price of 115, VAT of 15 and a quantity of
        // 3, the total is 345 and the amount without tax 300. When VATINC is "no" in any case, the
        // price holds no tax and both amounts are 345.
        const Currency excl = l.VATInc.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ? total : (l.Retail - l.ItemVAT) * qty;
        ExecSql(db,
                QStringLiteral("insert into SOLDLINKS (PSLINKID, SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID, INVREF, "
                               "OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, EXCL, COST, INVDATE, SELLTIME, USERID, "
                               "COMMENT) values (?, false, '-1', ?, -1, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                {Get_NextGeneratorValue(QStringLiteral("SOLDLINKS")), kZeroDateTime.date(), saleID, saleID,
                 soldID, l.Qty, total.ToVariant(), excl.ToVariant(), (l.Cost * qty).ToVariant(), d.Date.date(), d.Date,
                 userID, state});
      }
      QSqlQuery client = ExecSql(db, QStringLiteral("select first 1 CLIENTID from CLIENTDETAILS where GUID = ? order by CLIENTID"),
                                 {d.ClientGUID});
      // A client unknown to this store does not stop the booking: no CLIENTTRANS row is written,
      // and the payment carries a fixed remark in place of the document's reference.
      const bool hasClient = client.next();
      const int clientID = hasClient ? client.value(0).toInt() : 0;
      client.finish();
      if (hasClient)
        ExecSql(db, QStringLiteral("insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (?, ?, ?, ?)"),
                {Get_NextGeneratorValue(QStringLiteral("CLIENTTRANS")), saleID, clientID,
                 credit ? QStringLiteral("credit") : QStringLiteral("debit")});
      ExecSql(db, QStringLiteral("insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE) "
                                 "values (?, ?, ?, 'Account', ?)"),
              {Get_NextGeneratorValue(QStringLiteral("PAYMENT")), saleID, d.Total.ToVariant(),
               hasClient ? d.Reference : QStringLiteral("No Client - Vosk Inv")});
      // Marked last and inside the same unit, so the status changes only together with a complete
      // sale. If any step above fails, the document is still pending.
      ExecSql(db, QStringLiteral("update BOOKOUT set STATUS = 'processed' where BOOKOUTID = ?"), {d.ID});
    });
  }
}

// Builds a pending stock sheet from each staged transfer or request touched today. There is no
// filter on a document status: a document may come round again, and its sheet is then rebuilt for
// as long as it is pending.
void TLoadThread::Import_StockTransfers() {
  const QSqlDatabase db = fDataConnection->Db();
  struct RDoc {
    int ID, SheetID;
    QString Type, Reference, ReferenceOther, UserGUID, FromWH;
  };
  QList<RDoc> docs;
  {
    QVariantList params{QStringLiteral("vosk transfer"), QStringLiteral("vosk request")};
    params << TodayRange();
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select BOOKOUTID, STOCKTAKEID, BOOKOUT_TYPE, REFERENCE, REFERENCE_OTHER, USER_GUID, "
                                         "FROM_WH from BOOKOUT where BOOKOUT_TYPE in (?, ?) and LASTUPDATED >= ? and "
                                         "LASTUPDATED < ? order by BOOKOUTID"),
                          params);
    // A missing sheet number becomes -1, which the lookup by number below is not expected to
    // match.
    while (q.next())
      docs << RDoc{q.value(0).toInt(), q.value(1).isNull() ? -1 : q.value(1).toInt(), q.value(2).toString(),
                   q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
  }
  if (docs.isEmpty()) return;
  QSqlQuery info = ExecSql(db, QStringLiteral("select first 1 WAREHOUSE_SYNC_ID from YOURINFO order by MYINFOID"));
  // This store's own warehouse, compared below with each document's FROM_WH to tell whether the
  // store sends or receives. It is read once, before any document is booked.
  const QString ownSyncID = info.next() ? info.value(0).toString() : QString();
  info.finish();
  for (const RDoc& d : docs) {
    Book_Document(QStringLiteral("stock sheet ") + d.Reference, [&] {
      const bool transfer = d.Type == QLatin1String("vosk transfer");
      // Used for three things: the type of a new sheet, the check on a sheet found by name, and
      // the NOTES of its lines.
      const QString kind = transfer ? QStringLiteral("stockTransfer") : QStringLiteral("stockRequest");
      const QDateTime now = platform::Clock::Now();
      int sheetID = -1;
      QSqlQuery sheet = ExecSql(db, QStringLiteral("select STOCKTAKEID, PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?"),
                                {d.SheetID});
      if (sheet.next()) {
        // A sheet posted (or being posted) keeps its lines: only a pending one is rebuilt.
        if (sheet.value(1).toString() != QLatin1String("Pending")) return;
        sheetID = sheet.value(0).toInt();
      }
      sheet.finish();
      // Reached when the document has no sheet yet or when the one it names is gone; in both cases
      // the document's reference becomes the sheet's name.
      if (sheetID < 0) {
        // Found or made under the sheet lock every sheet takes, so a till making a sheet of this name at the
        // same time cannot make a second one.
        const stock::RStockSheet made{kind, QStringLiteral("Pending"), d.Reference, QStringLiteral("Main Store"),
                                      QString(), transfer ? QStringLiteral("TRANSFER") : QString(), d.ReferenceOther,
                                      false};
        sheetID = stock::FindOrMakeStockSheet(db, made, [this] {
          const qint64 key = Get_NextGeneratorValue(QStringLiteral("STOCKTAKES"));
          if (key < 1) throw platform::Exception(QStringLiteral("No key for the stock sheet"));
          return key;
        });
        // A sheet of that name that was there already is only rebuilt when it is a pending one of this kind:
        // a posted sheet keeps its lines, and another kind of sheet is not this document's.
        QSqlQuery found = ExecSql(db, QStringLiteral("select PROCESS_STATUS, STOCKTAKE_TYPE from STOCKTAKES where STOCKTAKEID = ?"),
                                  {sheetID});
        // Leaving here ends only this document's booking, with nothing written to its lines and
        // nothing logged. A sheet of another kind is an error instead, so it is logged and the
        // document can be looked into.
        if (!found.next() || found.value(0).toString() != QLatin1String("Pending")) return;
        if (found.value(1).toString() != kind)
          throw platform::Exception(QStringLiteral("The stock sheet \"") + d.Reference.trimmed() +
                                    QStringLiteral("\" is a sheet of another kind"));
      }
      // The lines are written anew below, so the old ones go first; otherwise each further run
      // would add the same quantities again.
      ExecSql(db, QStringLiteral("delete from TRACKQTYUPDATE where STOCKTAKEID = ?"), {sheetID});
      // Ties the document to its sheet, so that the next run finds it by number and a re-sent
      // transfer passes the same number on in Step_Document.
      ExecSql(db, QStringLiteral("update BOOKOUT set STOCKTAKEID = ? where BOOKOUTID = ?"), {sheetID, d.ID});

      QSqlQuery user = ExecSql(db, QStringLiteral("select first 1 USERID from USERS where GUID = ? order by USERID"), {d.UserGUID});
      // A user GUID that this store does not know is booked under user 1.
      const int userID = user.next() ? user.value(0).toInt() : 1;
      user.finish();
      const bool sender = ownSyncID == d.FromWH;
      QSqlQuery lines = ExecSql(db,
                                QStringLiteral("select PRODUCTNAME, PRODUCT_GUID, QTY, QTY_2, MOVED from BOOKOUTITEM "
                                               "where BOOKOUTID = ? order by BOOKOUTITEM"),
                                {d.ID});
      struct RLine {
        QString Name, GUID;
        double Qty, Qty2;
        QString Moved;
      };
      QList<RLine> items;
      while (lines.next())
        items << RLine{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toDouble(),
                       lines.value(3).toDouble(), lines.value(4).toString()};
      lines.finish();
      for (const RLine& l : items) {
        // The product is sought by GUID and, if that finds none, by name without regard to case.
        // If both fail the line is still written, with product -1 and the name from the document.
        int productID = l.GUID.isEmpty() ? 0 : Get_ProductIDByGUID(l.GUID);
        if (productID < 1) {
          QSqlQuery byName = ExecSql(db, QStringLiteral("select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(?) "
                                                        "order by PRODUCTID"),
                                     {l.Name});
          productID = byName.next() ? byName.value(0).toInt() : -1;
        }
        QString moved = l.Moved;
        // MOVED is given from the sender's side, so any other warehouse reads it the other way
        // round. A line of 5 moved "out" counts as -5 at the sender and, turned to "in", as +5 at
        // the receiver.
        if (!sender) {
          // The second test has to be an "else": run on its own, it would turn the freshly set
          // "out" back to "in".
          if (moved == QLatin1String("in")) moved = QStringLiteral("out");
          else if (moved == QLatin1String("out")) moved = QStringLiteral("in");
        }
        // Only "in" adds stock; any other text, an empty one included, is taken as a removal.
        const double qty = moved == QLatin1String("in") ? l.Qty : -l.Qty;
        // QTY_2 is stored without its sign and fills QTYT, QTYOLD and QTYTOLD alike, while the
        // signed quantity goes into both QTY and QTYVAR.
        const double counted = std::abs(l.Qty2);
        // A line that cannot be written fails the whole sheet, which stays as it was.
        ExecSql(db,
                QStringLiteral("insert into TRACKQTYUPDATE (TRACKQTYID, ADDDATE, ADDTIME, PRODUCTID, USERID, QTY, QTYVAR, QTYT, "
                               "QTYOLD, QTYTOLD, STOCKTAKEID, PRODUCTNAME, NOTES) values (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {now, now, productID, userID, qty, qty, counted, counted, counted, sheetID, l.Name, kind});
      }
    });
  }
}

// Updates the supplier of the same name, or adds one. v is the line without its first column, so
// v.value(n) is column n + 1; value() gives an empty text for a position that does not exist.
// pResult is only cleared, and errors are thrown.
void TLoadThread::Import_Suppliers(QString& pResult, const QStringList& v) {
  pResult.clear();
  const QString name = v.value(0).trimmed();
  // A line without a company name is passed over silently, since the name is the only key by which
  // a supplier is matched.
  if (name.isEmpty()) return;
  const QSqlDatabase db = fDataConnection->Db();
  const QString stDate = v.value(10);
  // Names are matched without regard to case, but only the downloaded one is trimmed. Of several
  // matches, the one with the lowest SUPPLIERID is updated.
  QSqlQuery found = ExecSql(db, QStringLiteral("select first 1 SUPPLIERID from SUPPLIER where lower(COMPANYNAME) = lower(?) "
                                               "order by SUPPLIERID"),
                            {name});
  if (found.next()) {
    const int id = found.value(0).toInt();
    found.finish();
    // An empty downloaded value keeps what the store has.
    const char* columns[] = {"PHYSICALADDRESS", "PHONE", "MOBILE", "FAX", "COREGNO", "VATREG", "WEBADD", "EMAIL", "TYPEOFACC"};
    // Each number is the position in v of the column at the same place in the list above, so the
    // two arrays must be changed together.
    const int fields[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    QStringList sets;
    QVariantList params;
    // Column texts and values grow side by side, which keeps the question marks in step with
    // params. If only phone and fax are filled, the result is "PHONE = ?, FAX = ?" with two
    // values.
    for (int i = 0; i < 9; ++i) {
      if (v.value(fields[i]).isEmpty()) continue;
      sets << QLatin1String(columns[i]) + QStringLiteral(" = ?");
      params << v.value(fields[i]);
    }
    if (!v.value(11).isEmpty()) {
      sets << QStringLiteral("SUPPLIERCODE = ?");
      params << v.value(11);
    }
    // The statement day is typed as a number, so "0" and not an empty text means that none was
    // sent, and the stored day is kept.
    if (stDate != QLatin1String("0")) {
      sets << QStringLiteral("STDATE = ?");
      params << stDate;
    }
    // With nothing to change, the statement would have an empty "set" list, which is not valid
    // SQL.
    if (sets.isEmpty()) return;
    // The key is added last because its question mark, in the "where" clause, is the last in the
    // statement.
    params << id;
    ExecSql(db, QStringLiteral("update SUPPLIER set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where SUPPLIERID = ?"),
            params);
    return;
  }
  found.finish();
  // For a new supplier, an empty VATREG or TYPEOFACC becomes "yes". An update never applies this
  // default, since it skips empty values.
  const auto orYes = [](const QString& s) { return s.isEmpty() ? QStringLiteral("yes") : s; };
  // A new row has no earlier values to keep, so every column gets something: the statement day
  // becomes "31" when none was sent, and the other empty texts go through NotNullText.
  ExecSql(db,
          QStringLiteral("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, PHYSICALADDRESS, PHONE, MOBILE, FAX, COREGNO, VATREG, "
                         "WEBADD, EMAIL, TYPEOFACC, STDATE, SUPPLIERCODE, AIRTIME) values (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
          {name, NotNullText(v.value(1)), NotNullText(v.value(2)), NotNullText(v.value(3)), NotNullText(v.value(4)),
           NotNullText(v.value(5)), orYes(v.value(6)), NotNullText(v.value(7)), NotNullText(v.value(8)), orYes(v.value(9)),
           stDate == QLatin1String("0") ? QStringLiteral("31") : NotNullText(stDate), NotNullText(v.value(11))});
}

QString TLoadThread::Step_Supplier(const QStringList& f) {
  // Column 0 is not read; the statement day is a number, so an empty one arrives as "0".
  if (f.size() < 13) throw platform::Exception(QStringLiteral("The line has %1 columns; it needs at least 13.").arg(f.size()));
  QStringList values;
  // Columns 1 to 12 become positions 0 to 11, so the statement day in column 11 is v.value(10) and
  // the supplier code in column 12 is v.value(11).
  for (int i = 1; i <= 12; ++i) values << Typed_CSVValue(f[i], i == 11 ? QStringLiteral("number") : QStringLiteral("string"));
  QString result;
  Import_Suppliers(result, values);
  return result;
}
