/*
 * Reports stock movements and keeps a failed report for another try. RegisterMovement gives a
 * source its number, a TZRAStockReport reads the source's lines and turns them into an element,
 * and SendStockMovement builds the movement and stock level texts from it and starts the thread.
 * When the thread fails, its handler queues what was not accepted, and the senders installed at
 * the end post those same texts again. gStockItemsSaved guides both: it tells whether the movement
 * is already in and only the levels remain.
 */
#include "pos/fiscal/ZRAStockReport.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlQuery>

#include <charconv>
#include <cmath>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace zra {

namespace {

const QString kAuthority = QStringLiteral("ZRA");

// Each read takes the same columns, in this order.
RStockMovementLine LineOf(const QSqlQuery& q, int first) {
  // Reads by position: code, category, name, unit, VAT flag, moved quantity, stock level. A query
  // that changes this order fills the wrong fields without an error. `first` skips the head
  // columns, 2 for Sale and Purchase and 1 for StockSheet; a NULL becomes an empty text or 0.
  RStockMovementLine l;
  l.ItemCode = q.value(first).toString();
  l.Category = q.value(first + 1).toString();
  l.Name = q.value(first + 2).toString();
  l.Unit = q.value(first + 3).toString();
  l.VatInc = q.value(first + 4).toString();
  l.Qty = q.value(first + 5).toDouble();
  l.InStock = q.value(first + 6).toDouble();
  return l;
}

// A queued movement holds both of its documents: the stock levels go only after the movement.
QString Envelope(const QString& pMovement, const QString& pMaster) {
  // The documents go in as JSON strings, not as nested objects, so they come back character for
  // character as built. The saveStockItems sender reads the same two keys, so changing them makes
  // rows already queued unreadable.
  return QString::fromUtf8(
      QJsonDocument(QJsonObject{{kQueueStockItems, pMovement}, {kQueueStockMaster, pMaster}}).toJson(QJsonDocument::Compact));
}

// Status 0 means that the last post had no HTTP answer. The message is filled in last, so a "%1"
// inside it stays as it is.
QString Why(const T_ZambiaZRA_Thread& t) { return QStringLiteral("Status Code: %1 %2").arg(t.gStatusCode).arg(t.gMessage); }

QString LogFolder() { return MainForm ? MainForm->theApplocation + QStringLiteral("temp/") : QString(); }

void Queue(const QString& pKind, int pSarNo, const QString& pDocument, const QString& pWhy) {
  try {
    // The row gets a write unit of its own. A std::exception stops here and is logged, so the
    // caller's pDone still runs.
    RunWriteUnit([&](const QSqlDatabase& db) { TFiscalQueue::Add(db, kAuthority, pKind, pSarNo, pDocument, pWhy); });
  } catch (const std::exception& e) {
    if (MainForm)
      MainForm->LogError(QStringLiteral("ZRA stock report %1 not queued: %2").arg(pSarNo).arg(QString::fromUtf8(e.what())),
                         -1, "SendStockMovement");
  }
}

}  // namespace

QString QuantityText(double pValue) {
  if (!std::isfinite(pValue)) return QStringLiteral("0");
  // The store keeps quantities as FLOAT: 2.2 arrives as 2.2000000476837158 and goes out as "2.2".
  const float f = static_cast<float>(pValue);
  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same float, and
  // the fixed format keeps exponents out. The largest float needs 39 digits, so the buffer has
  // room.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
  if (result.ec != std::errc()) return QString::number(pValue, 'g', 9);
  QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<int> TZRAStockReport::MovementNumber(const QString& pType, int pID) const {
  QSqlQuery q = ExecSql(fDb, "select ZAC_ID from ZRA_COUNTER where ZAC_TYPE_ID = ? and ZAC_TYPE = ?", {pID, pType});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

RStockMovementSource TZRAStockReport::Sale(int pID) const {
  RStockMovementSource s;
  // The item code is the product's 'Stock C' barcode with the lowest BARCODEID; a product without
  // one still gives a line, with an empty code. The inner joins drop a sold line whose product row
  // is gone. An id without rows leaves the source with no lines, date or code.
  QSqlQuery q = ExecSql(fDb,
                        "select O.INVDATESTAMP, O.COMMENT, "
                        "(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and "
                        "B.TYPE = 'Stock C' order by B.BARCODEID), "
                        "PS.CATEGORIE, PS.PRODUCTNAME, PS.UNIT, PS.VATINC, S.QUANTITY, P.QUANTITY "
                        "from OPENTABLETEMP O "
                        "join SOLDLINKSTEMP S on S.OPENTABLEID = O.OPENTABLEID "
                        "join PRODUCTSSOLDTEMP PS on PS.PRODUCTSSOLDID = S.PRODUCTSSOLDID "
                        "join PRODUCT P on P.PRODUCTID = PS.PRODUCTID "
                        "where O.OPENTABLEID = ? order by S.PSLINKID",
                        {pID});
  while (q.next()) {
    if (s.Lines.isEmpty()) {
      s.Date = q.value(0).toDateTime();
      // Exact: "Credit" is not a credit note.
      s.MovementCode = q.value(1).toString() == QLatin1String("credit") ? QStringLiteral("03") : QStringLiteral("11");
    }
    s.Lines.append(LineOf(q, 2));
  }
  return s;
}

RStockMovementSource TZRAStockReport::Purchase(int pID) const {
  RStockMovementSource s;
  QSqlQuery q = ExecSql(fDb,
                        "select B.BOOKOUTDATE, B.CREDIT, I.ITEMCODE, I.CATEGORY, I.PRODUCTNAME, I.UNIT, I.VATINC, "
                        "I.QTY, P.QUANTITY "
                        "from BOOKOUT B "
                        "join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID "
                        "join PRODUCT P on P.PRODUCTID = I.PRODUCTID "
                        "where B.BOOKOUTID = ? order by I.BOOKOUTITEM",
                        {pID});
  while (q.next()) {
    if (s.Lines.isEmpty()) {
      s.Date = QDateTime(q.value(0).toDate(), QTime(0, 0));
      // Only the exact text "no" gives "02"; NULL, empty or any other value gives "03".
      s.MovementCode = q.value(1).toString() == QLatin1String("no") ? QStringLiteral("02") : QStringLiteral("03");
    }
    s.Lines.append(LineOf(q, 2));
  }
  return s;
}

RStockMovementSource TZRAStockReport::StockSheet(int pID, const QString& pMovementCode) const {
  RStockMovementSource s;
  s.MovementCode = pMovementCode;
  // Rows equal in all eight columns count once. The filter on ITEMCODE also drops NULL codes, as a
  // comparison with NULL is not true in SQL. Without an order clause the line order is the
  // database's choice.
  QSqlQuery q = ExecSql(fDb,
                        "select distinct S.DATE_STOCKTAKE, T.ITEMCODE, T.CATEGORY, T.PRODUCTNAME, P.UNIT, P.VATINC, "
                        "T.QTYVAR, P.QUANTITY "
                        "from STOCKTAKES S "
                        "join TRACKQTYUPDATE T on T.STOCKTAKEID = S.STOCKTAKEID "
                        "join PRODUCT P on P.PRODUCTID = T.PRODUCTID "
                        "where S.STOCKTAKEID = ? and T.ITEMCODE <> ''",
                        {pID});
  while (q.next()) {
    if (s.Lines.isEmpty()) s.Date = q.value(0).toDateTime();
    s.Lines.append(LineOf(q, 1));
  }
  return s;
}

QString TZRAStockReport::ItemClass(const QString& pCategory) {
  // The key is the text as given, so "Food" and "FOOD" are looked up once each. A fallback to the
  // category's own name is remembered too.
  const auto known = fClasses.constFind(pCategory);
  if (known != fClasses.constEnd()) return *known;
  QString result = pCategory;
  QSqlQuery q = ExecSql(fDb, "select CLASSIFICATION From CATEGORY where upper(category) = upper(cast(? as varchar(100)))", {pCategory});
  if (q.next()) {
    const QString value = q.value(0).toString();
    if (!value.trimmed().isEmpty()) result = value;
  }
  fClasses.insert(pCategory, result);
  return result;
}

R_ZambiaZRA_POS TZRAStockReport::Element(const R_ZambiaZRA_Auth& pAuth, int pSarNo,
                                         const RStockMovementSource& pSource) {
  R_ZambiaZRA_POS element;
  R_ZRA_StockPurchase& m = element.StockPurchase;
  m.tpin = pAuth.TPIN;
  m.bhfId = pAuth.Branch;
  m.sarNo = QString::number(pSarNo);
  m.orgSarNo = QStringLiteral("0");
  m.regTyCd = QStringLiteral("M");
  m.custTpin = m.custNm = m.custBhfId = QStringLiteral("null");
  m.sarTyCd = pSource.MovementCode;
  m.ocrnDt = pSource.Date.toString(QStringLiteral("yyyyMMdd"));
  m.totItemCnt = QString::number(pSource.Lines.size());
  m.totTaxblAmt = m.totTaxAmt = m.totAmt = QStringLiteral("0");
  m.remark = QStringLiteral("null");
  m.regrId = m.regrNm = m.modrNm = m.modrId = QStringLiteral("Admin");
  m.itemList.reserve(pSource.Lines.size());
  for (int i = 0; i < pSource.Lines.size(); ++i) {
    const RStockMovementLine& l = pSource.Lines.at(i);
    R_ZRA_StockPurchase_Item it;
    it.itemSeq = QString::number(i);
    it.itemCd = l.ItemCode;
    it.itemClsCd = ItemClass(l.Category);
    it.itemNm = l.Name;
    it.pkgUnitCd = ZRA_GetMappedUnit(l.Unit);
    it.qtyUnitCd = ZRA_GetMappedUnitQty(l.Unit);
    it.qty = QuantityText(l.Qty);
    it.prc = it.splyAmt = it.taxblAmt = QStringLiteral("0");
    it.vatCatCd = l.VatInc == QLatin1String("yes") ? QStringLiteral("A") : QStringLiteral("D");
    it.taxAmt = it.totAmt = it.totDcAmt = it.pkg = QStringLiteral("0");
    it.InStock = QuantityText(l.InStock);
    m.itemList.append(it);
  }
  return element;
}

int RegisterMovement(const QString& pType, int pID) {
  std::optional<int> number;
  // May run twice, each time in a write unit, so it looks before it inserts. The key goes in as
  // -1, and the number is then read back by kind and id, never taken from the insert.
  const auto registerOnce = [&](const QSqlDatabase& db) {
    number = TZRAStockReport(db).MovementNumber(pType, pID);
    if (number) return;
    ExecSql(db,
            "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE, ZAC_DATECREATED) values (-1, ?, ?, ?)",
            {pID, pType, platform::Clock::Now()});
    number = TZRAStockReport(db).MovementNumber(pType, pID);
  };
  try {
    RunWriteUnit(registerOnce);
  } catch (const platform::Exception& e) {
    // Another till registered it between our look and our insert: its row is the one.
    if (!e.Message().contains(QLatin1String("U_ZRA_COUNTER_TYPE_ID"), Qt::CaseInsensitive)) throw;
    // This time the look finds the other till's row and returns before the insert. An exception
    // from this run goes to the caller.
    RunWriteUnit(registerOnce);
  }
  if (!number) throw platform::Exception(QStringLiteral("ZRA_COUNTER holds no row for %1 %2").arg(pType).arg(pID));
  return *number;
}

R_ZambiaZRA_Auth ReportSettings(const R_ZambiaZRA_Auth& pAuth) {
  R_ZambiaZRA_Auth a = pAuth;
  a.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  return a;
}

void SendStockMovement(const R_ZambiaZRA_Auth& pAuth, const R_ZambiaZRA_POS& pElement, const QString& pLogFolder,
                       const QString& pParam_1, std::function<void(T_ZambiaZRA_Thread&)> pDone) {
  const TPosLinesZRA lines{pElement};
  QString error;
  // Both texts are made before anything is sent, so that a failed report can be queued exactly as
  // it went out. The error text is dropped here: the thread started from the lines builds again
  // and reports its own.
  const std::optional<QString> movement = Document(TZRADocument::StockItems, pAuth, lines, 0, error);
  const std::optional<QString> master = Document(TZRADocument::StockMasterAfterItems, pAuth, lines, 0, error);
  const int sarNo = pElement.StockPurchase.sarNo.toInt();
  const auto done = [pDone, movement, master, sarNo](T_ZambiaZRA_Thread& t) {
    // A document that cannot be built is not queued: it would fail the same way again.
    if (!t.gSuccess && movement && master) {
      // If the movement is accepted and the stock level post then times out, gStockItemsSaved is
      // true and only the levels are queued; if the movement itself fails, both go in one
      // envelope.
      if (t.gStockItemsSaved) Queue(kQueueStockMaster, sarNo, *master, Why(t));
      else Queue(kQueueStockItems, sarNo, Envelope(*movement, *master), Why(t));
    }
    if (pDone) pDone(t);
  };
  if (movement && master)
    T_ZambiaZRA_Thread::StartBuilt(QStringLiteral("saveStockItems"), pAuth,
                                   {{TZRADocument::StockItems, *movement}, {TZRADocument::StockMasterAfterItems, *master}},
                                   pLogFolder, pParam_1, done);
  else
    T_ZambiaZRA_Thread::Start(QStringLiteral("saveStockItems"), pAuth, lines, pLogFolder, pParam_1, QString(), done);
}

void InstallStockQueueSenders(TFiscalQueue& pQueue) {
  pQueue.SetSender(kAuthority, kQueueStockItems,
                   [](const RFiscalQueueRow& row, std::function<void(const RFiscalAnswer&)> done) {
                     const QJsonObject docs = QJsonDocument::fromJson(row.Document.toUtf8()).object();
                     const QString movement = docs.value(kQueueStockItems).toString();
                     const QString master = docs.value(kQueueStockMaster).toString();
                     if (movement.isEmpty() || master.isEmpty()) {
                       done({false, QStringLiteral("The queued stock report cannot be read"), {}});
                       return;
                     }
                     // Settings are read when the row is sent, so a changed host applies, while
                     // the document keeps the values it was built with.
                     const R_ZambiaZRA_Auth auth = ReportSettings(MainForm ? MainForm->ZAR_Auth : R_ZambiaZRA_Auth());
                     T_ZambiaZRA_Thread::StartBuilt(
                         QStringLiteral("saveStockItems"), auth,
                         {{TZRADocument::StockItems, movement}, {TZRADocument::StockMasterAfterItems, master}},
                         LogFolder(), QString::number(row.Source), [row, master, done](T_ZambiaZRA_Thread& t) {
                           RFiscalAnswer answer;
                           // Counts as done once the movement is in, even if the levels failed;
                           // the row added below carries those on.
                           answer.Ok = t.gSuccess || t.gStockItemsSaved;
                           answer.Error = Why(t);
                           // True whenever the last post got an HTTP answer, also a good one; a
                           // timeout leaves the status at 0 and this false.
                           answer.Refused = t.gStatusCode != 0;
                           // The movement is in; only its stock levels wait, so it is never sent twice.
                           if (!t.gSuccess && t.gStockItemsSaved) {
                             const QString why = Why(t);
                             // Holds copies and nothing of t, because the thread object is deleted
                             // after this handler.
                             answer.Record = [row, master, why](const QSqlDatabase& db) {
                               TFiscalQueue::Add(db, kAuthority, kQueueStockMaster, row.Source, master, why);
                             };
                           }
                           done(answer);
                         });
                   });
  pQueue.SetSender(kAuthority, kQueueStockMaster,
                   [](const RFiscalQueueRow& row, std::function<void(const RFiscalAnswer&)> done) {
                     const R_ZambiaZRA_Auth auth = ReportSettings(MainForm ? MainForm->ZAR_Auth : R_ZambiaZRA_Auth());
                     // The built text is found by kind, so it is filed under StockMaster, the kind
                     // this request posts, although it was built as StockMasterAfterItems.
                     T_ZambiaZRA_Thread::StartBuilt(QStringLiteral("saveStockMaster"), auth,
                                                    {{TZRADocument::StockMaster, row.Document}}, LogFolder(),
                                                    QString::number(row.Source), [done](T_ZambiaZRA_Thread& t) {
                                                      done({t.gSuccess, Why(t), {}});
                                                    });
                   });
}

}  // namespace zra
