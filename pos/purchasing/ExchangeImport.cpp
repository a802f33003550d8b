#include "pos/purchasing/ExchangeImport.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"

namespace purchasing {

using platform::Currency;

namespace {

double Two(double v) { return std::round(v * 100) / 100; }

bool IsRounding(const QString& name) { return name.trimmed().toLower() == QLatin1String("rounding"); }

qint64 Key(const QString& table, const QSqlDatabase& db) { return NextGeneratorValue(table, db); }

// The amount without the VAT and taxes it includes.
Currency ExclVat(Currency amount, double taxPercent) {
  const double a = amount.ToDouble();
  return Currency::FromDouble(a - a * taxPercent / (taxPercent + 100));
}

// What a run has learnt of the store in its transaction, so that each row does not ask again: the
// suppliers and categories there or made, the run's sheet, the stock expense category and the documents'
// GUIDs. It holds only while the transaction does: a unit that fails puts it back as it was before the
// unit, and another link to the server, or a batch that failed, forgets it.
struct RRunMemory {
  quint64 Serial = 0;
  QHash<QString, int> Suppliers;  // by upper-cased name
  int MainCategory = 0;
  QSet<QString> Categories;  // upper-cased
  int Sheet = 0;
  std::optional<int> ExpenseCat;
  QHash<QString, QString> Guids;  // by number and supplier
};

// One row's statements, prepared once per transaction of the run (or per call, for a row on its own).
struct RRowContext {
  QSqlDatabase Db;
  TPreparedStatements& Sql;
  RRunMemory& Memory;
  QSqlQuery& Exec(const QString& sql, const QVariantList& params = {}) { return Sql.Exec(sql, params); }
  // The first column of the first row, or an invalid variant.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery& q = Sql.Exec(sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
  }
  // A new row's key taken by the insert itself.
  QString NextKey(const QString& table) { return "next value for " + DataSetGeneratorName(table, Db); }
};

int EnsureSupplier(RRowContext& x, const QString& pName) {
  const QString name = pName.trimmed().isEmpty() ? QStringLiteral("MISCELLANEOUS") : pName.trimmed();
  const QString key = name.toUpper();
  if (const auto it = x.Memory.Suppliers.constFind(key); it != x.Memory.Suppliers.cend()) return *it;
  QVariant id =
      x.Value("select first 1 SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = ? order by SUPPLIERID", {key});
  if (!id.isValid())
    id = x.Value("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC, STDATE, VATREGNO, CONTACT, EMAIL, "
                 "WEBADD, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, POSTALADDRESS, ACCNUMBER) values (" +
                     x.NextKey("SUPPLIER") +
                     ", ?, 'yes', 'no', '25', '', '', '', '', '', '', '', '', '', '') returning SUPPLIERID",
                 {name});
  x.Memory.Suppliers.insert(key, id.toInt());
  return id.toInt();
}

QString EnsureCategory(RRowContext& x, const QString& pName) {
  if (!x.Memory.MainCategory) {
    const QVariant main =
        x.Value("select first 1 CATEGORYID from CATEGORY where upper(CATEGORY) = 'MAIN' order by CATEGORYID");
    if (main.isValid()) {
      x.Memory.MainCategory = main.toInt();
    } else {
      const int id = int(Key("CATEGORY", x.Db));
      x.Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values (?, 'MAIN', "
             "false, 1, 0, ?)",
             {id, id});
      x.Memory.MainCategory = id;
    }
  }
  const QString name = pName.trimmed().toUpper();
  // A row without a category goes into none rather than into a nameless one.
  if (name.isEmpty() || x.Memory.Categories.contains(name)) return name;
  if (!x.Value("select first 1 1 from CATEGORY where upper(CATEGORY) = ?", {name}).isValid())
    x.Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values (" +
               x.NextKey("CATEGORY") + ", ?, false, 2, ?, ?)",
           {name, x.Memory.MainCategory, x.Memory.MainCategory});
  x.Memory.Categories.insert(name);
  return name;
}

// The name of the product one of the row's codes already belongs to, else the row's own.
QString ProductNameFor(RRowContext& x, const RPortItem& r) {
  for (const QString& code : {r.Barcode, r.CostCode, r.ItemCode, r.PartNumber}) {
    if (code.trimmed().isEmpty()) continue;
    const QVariant name = x.Value("select first 1 p.PRODUCTNAME from BARCODE b join PRODUCT p on p.PRODUCTID = "
                                  "b.PRODUCTID where b.BARCODE = ? order by b.BARCODEID",
                                  {code});
    if (name.isValid()) return name.toString();
  }
  return r.ProductName;
}

void AddImportedBarcode(RRowContext& x, int pid, const QString& code, const QString& type) {
  if (code.trimmed().isEmpty()) return;
  if (x.Value("select first 1 1 from BARCODE where BARCODE = ? and PRODUCTID = ?", {code, pid}).isValid()) return;
  x.Exec("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, TYPE) values (" + x.NextKey("BARCODE") + ", ?, ?, ?)",
         {code, pid, type});
}

struct RStock {
  bool Found = false;
  double Qty = 0;
  Currency Cost, Retail;
  QString Category, Vat, Name;
};
RStock ReadStock(RRowContext& x, int pid) {
  QSqlQuery& q = x.Exec(
      "select QUANTITY, COSTPRICE, RETAILPRICE, CATEGORIE, VATINC, PRODUCTNAME from PRODUCT where PRODUCTID = ?",
      {pid});
  RStock s;
  if (q.next()) {
    s.Found = true;
    s.Qty = q.value(0).toDouble();
    s.Cost = Currency::FromVariant(q.value(1));
    s.Retail = Currency::FromVariant(q.value(2));
    s.Category = q.value(3).toString();
    s.Vat = q.value(4).toString();
    s.Name = q.value(5).toString();
  }
  q.finish();
  return s;
}

QString FreeNumber(RRowContext& x, const QString& pNumber) {
  const auto taken = [&x](const QString& n) {
    return x.Value("select first 1 1 from GOODSRECIEVED where upper(INVOICENO) = ?", {n.toUpper()}).isValid();
  };
  if (!taken(pNumber)) return pNumber;
  for (int i = 1; i <= 99; ++i) {
    const QString candidate = pNumber + "_" + QString::number(i);
    if (!taken(candidate)) return candidate;
  }
  return pNumber;
}

// The product side of one row; `before` gets the product as it stood (not found for a new one).
bool PortProduct(stock::TStockServices& s, RRowContext& x, const RPortItem& r, RImportRecord& rec,
                 const RImportOptions& o, RStock& before) {
  const QSqlDatabase& db = x.Db;
  rec.SuppID = EnsureSupplier(x, r.Supplier);
  const QString name = ProductNameFor(x, r).trimmed();
  before = RStock{};
  if (IsRounding(name)) {
    EnsureCategory(x, r.Category);
    rec.PID = 0;
    return r.GoodsID != -2;
  }

  const int existing =
      x.Value("select first 1 PRODUCTID from PRODUCT where PRODUCTNAME = ? order by PRODUCTID", {name}).toInt();
  if (existing) before = ReadStock(x, existing);
  const bool unit = r.ProductUnit.trimmed().toLower() == QLatin1String("unit");
  const bool vatInCost = r.Vat != Currency();

  stock::RProductSave save;
  save.TargetID = existing;
  save.Now = o.Now;
  save.Guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  stock::TColumns& c = save.Columns;
  if (existing) {
    EnsureCategory(x, before.Category);
    if (!unit) {
      c << stock::RColumn{"SELPERKILOGRAM", "yes"}
        << stock::RColumn{"COSTPRICE", (vatInCost ? ExclVat(r.CostPrice, o.TaxPercent) : r.CostPrice).ToVariant()};
    } else {
      c << stock::RColumn{"SELPERKILOGRAM", "no"} << stock::RColumn{"COSTPRICE", r.CostPrice.ToVariant()};
      if (o.UpdateRetail) c << stock::RColumn{"RETAILPRICE", r.RetailPrice.ToVariant()};
    }
  } else {
    const QString category = EnsureCategory(x, r.Category);
    Currency cost = r.CostPrice;
    if (!unit) {
      // A weighed row carries the cost of everything it weighs.
      if (r.Quantity != 0) cost = Currency::FromDouble(cost.ToDouble() / r.Quantity);
      if (vatInCost) cost = ExclVat(cost, o.TaxPercent);
    }
    c << stock::RColumn{"PRODUCTNAME", name} << stock::RColumn{"INVDESCRIPTION", name}
      << stock::RColumn{"MAKERID", 999999} << stock::RColumn{"UNIT", r.ProductUnit.left(4)}
      << stock::RColumn{"SELPERKILOGRAM", unit ? "no" : "yes"} << stock::RColumn{"COSTPRICE", cost.ToVariant()}
      << stock::RColumn{"RETAILPRICE", r.RetailPrice.ToVariant()} << stock::RColumn{"QLOWINDICATOR", 0}
      << stock::RColumn{"QLOWWARNING", "no"} << stock::RColumn{"MINMARKUP", 0} << stock::RColumn{"MAXDISCOUNT", 0}
      << stock::RColumn{"PRODUCTDATE", o.Now.date()} << stock::RColumn{"SERIALNUMBER", "no"}
      << stock::RColumn{"CATEGORIE", category} << stock::RColumn{"CONSIGNMENT", "no"}
      << stock::RColumn{"PERBARCODE", false};
    save.SupplierID = rec.SuppID;
  }
  c << stock::RColumn{"CASESIZE", r.CaseSize} << stock::RColumn{"VATINC", r.ProdVAT.left(3)}
    << stock::RColumn{"WHOLESALE", Currency().ToVariant()} << stock::RColumn{"OTHER", Currency().ToVariant()};

  stock::RSaveServices services;
  services.NextKey = [&db](const QString& table) { return Key(table, db); };
  services.PriceSheet = [] { return -1; };
  // The run's own sheet line below tells the old and new prices.
  services.PriceLine = [](int, const QString&, const QString&, const QString&, const QString&, const stock::RPriceLine&,
                          int) {};
  services.UpdateModCost = [&s](int pid, Currency cost) { s.Update_Mod_Cost(pid, cost); };
  services.RollCost = [&s](int pid, Currency cost) { s.Make_Update_Product_Cost(pid, cost); };
  services.Statements = &x.Sql;
  const stock::RProductSaved saved = stock::WriteProduct(db, save, services);
  rec.PID = saved.ProductID;

  // A goods row's stock comes with its posting; a product row books its own.
  if (r.GoodsID == -2)
    x.Exec("update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ? where PRODUCTID = ?",
           {r.Quantity, r.Quantity, rec.PID});

  AddImportedBarcode(x, rec.PID, r.Barcode, QStringLiteral("Bar C"));
  AddImportedBarcode(x, rec.PID, r.CostCode, QStringLiteral("Cost C"));
  AddImportedBarcode(x, rec.PID, r.ItemCode, QStringLiteral("Stock C"));
  AddImportedBarcode(x, rec.PID, r.PartNumber, QStringLiteral("Part N"));
  return r.GoodsID != -2;
}

qint64 GoodsLine(stock::TStockServices& s, RRowContext& x, const RPortItem& r, const RImportRecord& rec,
                 const RImportOptions& o) {
  const int pid = IsRounding(r.ProductName) ? 0 : rec.PID;
  const QString document = rec.InvNo + '\n' + QString::number(rec.SuppID);
  QString guid = x.Memory.Guids.value(document);
  if (guid.isEmpty()) guid = stock::InvoiceGuid(x.Db, rec.InvNo, rec.SuppID);
  if (guid.isEmpty()) guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  x.Memory.Guids.insert(document, guid);
  if (!x.Memory.ExpenseCat) x.Memory.ExpenseCat = stock::GetStockCategory(x.Db, -1, QString());
  const qint64 id =
      x.Value("insert into GOODSRECIEVED (GOODSID, GUID, STATUS, PORTSTATUS, PORTGROUP, PRODUCTNAME, CREDITFLAG, "
              "CREDITNOTE, LINKTOINVNO, SELPERKILOGRAM, DATERECEIVED, TOTAL, VAT, COSTPRICE, SUPPLIERID, PRODUCTID, "
              "CATEGORYID, INVOICENO, UPLOAD, FWTM, USERID, DATECREATED, DATALASTUPDATED, POSTDATE, POSTTIME, "
              "EXPENSECATID, QUANTITY, BONUS, CREDITQTY) values (" +
                  x.NextKey("GOODSRECIEVED") +
                  ", ?, 'complete', 'IMPORT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?, 'sav', ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?) returning GOODSID",
              {guid, r.PortGroup, r.ProductName, r.CreditFlag, r.CreditNote, r.LinkToInvNo, r.SelPerKilogram,
               r.DateReceived, r.Total.ToVariant(), r.Vat.ToVariant(), r.CostPrice.ToVariant(), rec.SuppID, pid,
               rec.InvNo, pid == 0, o.UserID, o.Now, o.Now, o.Now.date(), o.Now, *x.Memory.ExpenseCat, Two(r.Quantity),
               Two(r.Bonus), Two(r.CreditQTY)})
          .toLongLong();
  // A line without a product has nothing to book: it is stored posted, so that no later upload books it.
  if (pid != 0) {
    stock::RPostingOptions posting;
    posting.LastCost = true;
    posting.Statements = &x.Sql;
    stock::Update_Product_FromInv(s, x.Db, id, ReadStock(x, pid).Cost, false, posting);
  }
  return id;
}

// The row's line on the run's stock sheet: its quantity, cost and retail before and after.
void SheetLine(stock::TStockServices& s, RRowContext& x, int pid, const RStock& before, const RImportOptions& o) {
  const RStock after = ReadStock(x, pid);
  if (!x.Memory.Sheet) {
    const stock::RStockSheet sheet{QStringLiteral("Import"), QStringLiteral("Complete"), ImportSheetName(o.Now),
                                   QStringLiteral("Main Store"), {}, {}, {}, false};
    x.Memory.Sheet = s.Get_StockTake_ID(sheet, -1);
  }
  RStockChange change;
  change.StockTakeID = x.Memory.Sheet;
  change.ProductID = pid;
  change.ProductName = after.Name;
  change.Category = after.Category;
  change.QTYold = change.QTYTold = before.Qty;
  change.QTY = change.QTYT = after.Qty;
  change.QtyVAR = after.Qty - before.Qty;
  change.ProdCostOld = before.Cost;
  change.ProdCostNew = after.Cost;
  change.CostPrice = after.Cost;
  change.ProdRetailOld = before.Found ? before.Retail : Currency();
  change.ProdRetailNew = after.Retail;
  change.RetailType = QStringLiteral("RetailPrice");
  change.VatInc = after.Vat;
  change.Note = QStringLiteral("Import");
  s.TrackQTYUpdate(change);
}

QString FailureText(const std::exception& e) {
  if (const auto* own = dynamic_cast<const platform::Exception*>(&e)) return own->Message();
  return QString::fromUtf8(e.what());
}

void AddField(QByteArray& out, const QString& value) {
  out += value.toUtf8();
  out += '\x1f';
}

}  // namespace

QString FreeInvoiceNumber(const QSqlDatabase& db, const QString& pNumber) {
  TPreparedStatements sql(db);
  RRunMemory memory;
  RRowContext x{db, sql, memory};
  return FreeNumber(x, pNumber);
}

QString EnsureImportCategory(const QSqlDatabase& db, const QString& pName) {
  TPreparedStatements sql(db);
  RRunMemory memory;
  RRowContext x{db, sql, memory};
  return EnsureCategory(x, pName);
}

QString ImportSheetName(const QDateTime& pNow) {
  return "IMPORT  " + pNow.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

bool ImportPortProduct(stock::TStockServices& s, const QSqlDatabase& db, const RPortItem& r, RImportRecord& rec,
                       const RImportOptions& o) {
  TPreparedStatements sql(db);
  RRunMemory memory;
  RRowContext x{db, sql, memory};
  RStock before;
  return PortProduct(s, x, r, rec, o, before);
}

qint64 AddImportedGoodsLine(stock::TStockServices& s, const QSqlDatabase& db, const RPortItem& r,
                            const RImportRecord& rec, const RImportOptions& o) {
  TPreparedStatements sql(db);
  RRunMemory memory;
  RRowContext x{db, sql, memory};
  return GoodsLine(s, x, r, rec, o);
}

QString ImportRowKey(const RPortItem& r) {
  QByteArray text;
  AddField(text, QString::number(r.PortID));
  for (const QString* f : {&r.PortGroup, &r.PortStatus, &r.ProductName, &r.Supplier, &r.InvoiceNo, &r.LinkToInvNo,
                           &r.CreditFlag, &r.CreditNote, &r.Upload, &r.FWTM, &r.UserName, &r.ProductUnit,
                           &r.SelPerKilogram, &r.Category, &r.ProdVAT, &r.Barcode, &r.CostCode, &r.ItemCode,
                           &r.PartNumber})
    AddField(text, *f);
  for (const QDateTime* d : {&r.DateReceived, &r.PostDate, &r.PostTime, &r.ExportDate})
    AddField(text, d->toString(Qt::ISODateWithMs));
  AddField(text, QString::number(r.GoodsID));
  for (const Currency* c : {&r.Total, &r.Vat, &r.CostPrice, &r.RetailPrice}) AddField(text, QString::number(c->Raw()));
  for (double v : {r.Quantity, r.Bonus, r.CreditQTY}) AddField(text, QString::number(v, 'g', 17));
  AddField(text, QString::number(r.CaseSize));
  return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
}

int RImportPlan::AlreadyIn() const {
  int n = 0;
  for (const QString& s : Stored) n += s.isEmpty() ? 0 : 1;
  return n;
}

QString RImportPlan::NumberFor(int pRow, const QList<RPortItem>& pRows) const {
  if (!Stored.value(pRow).isEmpty()) return Stored.at(pRow);
  return Numbers.value(pRows.at(pRow).InvoiceNo);
}

RImportPlan PlanImport(const QSqlDatabase& db, const QList<RPortItem>& rows) {
  RImportPlan plan;
  struct RKeyed {
    int Pass = 0;
    QString Run, Number, FileNumber;
    bool Closed = false;
  };
  // Every pass of the rows' batches, by row key.
  QMultiHash<QString, RKeyed> keyed;
  QSet<QString> batches;
  for (const RPortItem& r : rows) batches.insert(r.PortGroup.left(100));
  TPreparedStatements sql(db);
  for (const QString& batch : batches) {
    QSqlQuery& q = sql.Exec(
        "select w.EXW_ROWKEY, w.EXW_PASS, w.EXW_RUN, w.EXW_INVOICENO, w.EXW_FILENO, r.EXR_CLOSED from "
        "EXCHANGEIMPORTROW w left join EXCHANGEIMPORTRUN r on r.EXR_RUN = w.EXW_RUN where w.EXW_BATCH = ?",
        {batch});
    while (q.next())
      keyed.insert(q.value(0).toString(), RKeyed{q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                                                 q.value(4).toString(), !q.value(5).isNull()});
    q.finish();
  }
  // The rows' last pass, and whether its import ran through.
  int last = 0;
  QString run;
  bool closed = true;
  for (const RPortItem& r : rows) {
    const QString key = ImportRowKey(r);
    plan.Keys << key;
    for (auto it = keyed.constFind(key); it != keyed.cend() && it.key() == key; ++it)
      if (it->Pass > last || (it->Pass == last && !it->Closed && closed)) {
        last = it->Pass;
        run = it->Run;
        closed = it->Closed;
      }
  }
  plan.Stored = QStringList(plan.Keys.size(), QString());
  if (last == 0 || closed) {
    plan.Run = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    plan.Pass = last + 1;
    return plan;
  }
  plan.Run = run;
  plan.Pass = last;
  plan.Resumed = true;
  for (const RKeyed& k : keyed)
    if (k.Run == run && !plan.Numbers.contains(k.FileNumber)) plan.Numbers.insert(k.FileNumber, k.Number);
  for (int i = 0; i < plan.Keys.size(); ++i)
    for (auto it = keyed.constFind(plan.Keys[i]); it != keyed.cend() && it.key() == plan.Keys[i]; ++it)
      if (it->Pass == last) plan.Stored[i] = it->Number;
  return plan;
}

RImportOutcome ImportPortItems(TFDConnection& c, TFDTransaction& t, stock::TStockServices& s,
                               const QList<RPortItem>& rows, const RImportPlan& plan, const QString& pFirstNumber,
                               const RImportOptions& o) {
  RImportOutcome out;
  s.UserID = o.UserID;
  const int count = int(rows.size());
  // A new pass is known before its first row goes in, so that a run stopped at any row resumes it.
  if (!plan.Resumed && count > 0) {
    try {
      RunWriteUnit(c, t, [&](const QSqlDatabase& db) {
        ExecSql(db, "insert into EXCHANGEIMPORTRUN (EXR_RUN, EXR_STARTED) values (?, ?)", {plan.Run, o.Now});
      });
    } catch (const std::exception& e) {
      out.FailedRow = 0;
      out.Error = FailureText(e);
      for (int i = 0; i < count; ++i) out.Failed << i;
      return out;
    }
  }

  // Rows of one invoice number one after the other are one document: the pass's number for it, else the
  // agreed number for the first, else the first free one, found by the document's first row.
  QList<int> documents;
  QStringList numbers;
  for (int i = 0; i < count; ++i) {
    if (i == 0 || rows.at(i).InvoiceNo != rows.at(i - 1).InvoiceNo) {
      const QString kept = plan.Numbers.value(rows.at(i).InvoiceNo);
      numbers << (!kept.isEmpty() ? kept : i == 0 ? pFirstNumber : QString());
    }
    documents << int(numbers.size()) - 1;
  }
  for (int i = 0; i < count; ++i)
    if (!plan.Stored.value(i).isEmpty()) numbers[documents[i]] = plan.Stored[i];
  const QStringList preset = numbers;

  enum class TState { Failed, Imported, Skipped };
  std::vector<TState> state(static_cast<size_t>(count), TState::Failed);
  std::vector<QString> errors(static_cast<size_t>(count));
  RRunMemory memory;
  RLineUnitBatch batch;
  batch.CommitEveryMs = o.CommitEveryMs;
  // A row that fails ends the run there: the rows before it stay in, the rows after it are not tried.
  bool stopped = false;
  RunLineUnits(
      c, t, count,
      [&](int i, TPreparedStatements& sql) {
        state[size_t(i)] = TState::Failed;
        if (stopped) return;
        const RPortItem& r = rows.at(i);
        const QSqlDatabase db = c.Db();
        if (memory.Serial != ConnectionSerial(db)) memory = RRunMemory{ConnectionSerial(db)};
        const RRunMemory kept = memory;
        RRowContext x{db, sql, memory};
        // The stock services' cost updates go through the batch's statements while the row runs.
        struct RShared {
          stock::TStockServices& Services;
          ~RShared() { Services.Statements = nullptr; }
        } shared{s};
        s.Statements = &sql;
        // The row's writes, and what became of it: in before, or in now.
        const auto write = [&]() -> TState {
          const int document = documents[i];
          if (!plan.Stored.value(i).isEmpty()) return TState::Skipped;
          // In since the plan was read: another till's run of the same pass.
          const QVariant in =
              x.Value("select EXW_INVOICENO from EXCHANGEIMPORTROW where EXW_ROWKEY = ? and EXW_PASS = ?",
                      {plan.Keys[i], plan.Pass});
          if (in.isValid()) {
            numbers[document] = in.toString();
            return TState::Skipped;
          }
          // The document's first row finds its number; a later row of it takes the same.
          const bool first = i == 0 || documents[i - 1] != document;
          if (preset[document].isEmpty() && first) numbers[document] = FreeNumber(x, r.InvoiceNo);
          RImportRecord rec;
          rec.InvNo = numbers[document];
          RStock before;
          qint64 line = 0;
          if (PortProduct(s, x, r, rec, o, before)) line = GoodsLine(s, x, r, rec, o);
          if (rec.PID != 0) SheetLine(s, x, rec.PID, before, o);
          if (o.RowWritten) o.RowWritten(i, db);
          x.Exec("insert into EXCHANGEIMPORTROW (EXW_ROWKEY, EXW_PASS, EXW_RUN, EXW_BATCH, EXW_FILENO, EXW_INVOICENO, "
                 "EXW_GOODSID, EXW_IMPORTED) values (?, ?, ?, ?, ?, ?, ?, ?)",
                 {plan.Keys[i], plan.Pass, plan.Run, r.PortGroup.left(100), r.InvoiceNo.left(100), rec.InvNo,
                  line ? QVariant(line) : QVariant(QMetaType(QMetaType::LongLong)), o.Now});
          return TState::Imported;
        };
        try {
          state[size_t(i)] = write();
        } catch (...) {
          memory = kept;
          throw;
        }
        if (o.Progress) o.Progress(i + 1, count);
      },
      [&](int i, const std::exception& e) {
        state[size_t(i)] = TState::Failed;
        errors[size_t(i)] = FailureText(e);
        stopped = true;
        // What the run learnt may have gone with the failed batch.
        memory = RRunMemory{};
      },
      batch);

  for (int i = 0; i < count; ++i) {
    switch (state[size_t(i)]) {
      case TState::Imported: ++out.Imported; break;
      case TState::Skipped: ++out.Skipped; break;
      case TState::Failed:
        if (out.Failed.isEmpty()) {
          out.FailedRow = i;
          out.Error = errors[size_t(i)];
        }
        out.Failed << i;
        break;
    }
  }
  if (!out.Failed.isEmpty() || c.LinkLost()) return out;
  // Every row is in: a later import of the same rows is a pass of its own.
  try {
    RunWriteUnit(c, t, [&](const QSqlDatabase& db) {
      ExecSql(db, "update EXCHANGEIMPORTRUN set EXR_CLOSED = ? where EXR_RUN = ?", {platform::Clock::Now(), plan.Run});
    });
  } catch (const std::exception& e) {
    out.Error = FailureText(e);
  }
  return out;
}

}  // namespace purchasing
