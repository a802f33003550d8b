#include "pos/purchasing/ExchangeImport.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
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

int EnsureSupplier(const QSqlDatabase& db, const QString& pName) {
  const QString name = pName.trimmed().isEmpty() ? QStringLiteral("MISCELLANEOUS") : pName.trimmed();
  QSqlQuery q = ExecSql(db, "select first 1 SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = ? order by SUPPLIERID",
                        {name.toUpper()});
  if (q.next()) return q.value(0).toInt();
  q.finish();
  const int id = int(Key("SUPPLIER", db));
  ExecSql(db,
          "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC, STDATE, VATREGNO, CONTACT, EMAIL, WEBADD, "
          "PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, POSTALADDRESS, ACCNUMBER) values (?, ?, 'yes', 'no', '25', "
          "'', '', '', '', '', '', '', '', '', '')",
          {id, name});
  return id;
}

// The name of the product one of the row's codes already belongs to, else the row's own.
QString ProductNameFor(const QSqlDatabase& db, const RPortItem& r) {
  for (const QString& code : {r.Barcode, r.CostCode, r.ItemCode, r.PartNumber}) {
    if (code.trimmed().isEmpty()) continue;
    QSqlQuery q = ExecSql(db,
                          "select first 1 p.PRODUCTNAME from BARCODE b join PRODUCT p on p.PRODUCTID = b.PRODUCTID "
                          "where b.BARCODE = ? order by b.BARCODEID",
                          {code});
    if (q.next()) return q.value(0).toString();
  }
  return r.ProductName;
}

void AddImportedBarcode(const QSqlDatabase& db, int pid, const QString& code, const QString& type) {
  if (code.trimmed().isEmpty()) return;
  QSqlQuery q = ExecSql(db, "select first 1 1 from BARCODE where BARCODE = ? and PRODUCTID = ?", {code, pid});
  if (q.next()) return;
  q.finish();
  ExecSql(db, "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, TYPE) values (?, ?, ?, ?)",
          {Key("BARCODE", db), code, pid, type});
}

struct RStock {
  bool Found = false;
  double Qty = 0;
  Currency Cost, Retail;
  QString Category, Vat, Name;
};
RStock ReadStock(const QSqlDatabase& db, int pid) {
  QSqlQuery q = ExecSql(db,
                        "select QUANTITY, COSTPRICE, RETAILPRICE, CATEGORIE, VATINC, PRODUCTNAME from PRODUCT where "
                        "PRODUCTID = ?",
                        {pid});
  RStock s;
  if (!q.next()) return s;
  s.Found = true;
  s.Qty = q.value(0).toDouble();
  s.Cost = Currency::FromVariant(q.value(1));
  s.Retail = Currency::FromVariant(q.value(2));
  s.Category = q.value(3).toString();
  s.Vat = q.value(4).toString();
  s.Name = q.value(5).toString();
  return s;
}

}  // namespace

QString FreeInvoiceNumber(const QSqlDatabase& db, const QString& pNumber) {
  const auto taken = [&db](const QString& n) {
    QSqlQuery q = ExecSql(db, "select first 1 1 from GOODSRECIEVED where upper(INVOICENO) = ?", {n.toUpper()});
    return q.next();
  };
  if (!taken(pNumber)) return pNumber;
  for (int i = 1; i <= 99; ++i) {
    const QString candidate = pNumber + "_" + QString::number(i);
    if (!taken(candidate)) return candidate;
  }
  return pNumber;
}

QString EnsureImportCategory(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery main = ExecSql(db, "select first 1 CATEGORYID from CATEGORY where upper(CATEGORY) = 'MAIN' order by CATEGORYID");
  int mainId = 0;
  if (main.next()) {
    mainId = main.value(0).toInt();
    main.finish();
  } else {
    main.finish();
    mainId = int(Key("CATEGORY", db));
    ExecSql(db,
            "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values (?, 'MAIN', false, "
            "1, 0, ?)",
            {mainId, mainId});
  }
  const QString name = pName.trimmed().toUpper();
  // A row without a category goes into none rather than into a nameless one.
  if (name.isEmpty()) return name;
  QSqlQuery q = ExecSql(db, "select first 1 1 from CATEGORY where upper(CATEGORY) = ?", {name});
  if (!q.next()) {
    q.finish();
    ExecSql(db,
            "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) values (?, ?, false, 2, ?, ?)",
            {Key("CATEGORY", db), name, mainId, mainId});
  }
  return name;
}

QString ImportSheetName(const QDateTime& pNow) {
  return "IMPORT  " + pNow.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

bool ImportPortProduct(stock::TStockServices& s, const QSqlDatabase& db, const RPortItem& r, RImportRecord& rec,
                       const RImportOptions& o) {
  rec.SuppID = EnsureSupplier(db, r.Supplier);
  const QString name = ProductNameFor(db, r).trimmed();
  if (IsRounding(name)) {
    EnsureImportCategory(db, r.Category);
    rec.PID = 0;
    return r.GoodsID != -2;
  }

  QSqlQuery find = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where PRODUCTNAME = ? order by PRODUCTID", {name});
  const int existing = find.next() ? find.value(0).toInt() : 0;
  find.finish();
  const RStock before = existing ? ReadStock(db, existing) : RStock{};
  const bool unit = r.ProductUnit.trimmed().toLower() == QLatin1String("unit");
  const bool vatInCost = r.Vat != Currency();

  stock::RProductSave save;
  save.TargetID = existing;
  save.Now = o.Now;
  save.Guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  stock::TColumns& c = save.Columns;
  if (existing) {
    EnsureImportCategory(db, before.Category);
    if (!unit) {
      c << stock::RColumn{"SELPERKILOGRAM", "yes"}
        << stock::RColumn{"COSTPRICE", (vatInCost ? ExclVat(r.CostPrice, o.TaxPercent) : r.CostPrice).ToVariant()};
    } else {
      c << stock::RColumn{"SELPERKILOGRAM", "no"} << stock::RColumn{"COSTPRICE", r.CostPrice.ToVariant()};
      if (o.UpdateRetail) c << stock::RColumn{"RETAILPRICE", r.RetailPrice.ToVariant()};
    }
  } else {
    const QString category = EnsureImportCategory(db, r.Category);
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
  const stock::RProductSaved saved = stock::WriteProduct(db, save, services);
  rec.PID = saved.ProductID;

  // A goods row's stock comes with its posting; a product row books its own.
  if (r.GoodsID == -2)
    ExecSql(db, "update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ? where PRODUCTID = ?",
            {r.Quantity, r.Quantity, rec.PID});

  AddImportedBarcode(db, rec.PID, r.Barcode, QStringLiteral("Bar C"));
  AddImportedBarcode(db, rec.PID, r.CostCode, QStringLiteral("Cost C"));
  AddImportedBarcode(db, rec.PID, r.ItemCode, QStringLiteral("Stock C"));
  AddImportedBarcode(db, rec.PID, r.PartNumber, QStringLiteral("Part N"));
  return r.GoodsID != -2;
}

qint64 AddImportedGoodsLine(stock::TStockServices& s, const QSqlDatabase& db, const RPortItem& r,
                            const RImportRecord& rec, const RImportOptions& o) {
  const int pid = IsRounding(r.ProductName) ? 0 : rec.PID;
  QString guid = stock::InvoiceGuid(db, rec.InvNo, rec.SuppID);
  if (guid.isEmpty()) guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  const qint64 id = Key("GOODSRECIEVED", db);
  ExecSql(db,
          "insert into GOODSRECIEVED (GOODSID, GUID, STATUS, PORTSTATUS, PORTGROUP, PRODUCTNAME, CREDITFLAG, CREDITNOTE, "
          "LINKTOINVNO, SELPERKILOGRAM, DATERECEIVED, TOTAL, VAT, COSTPRICE, SUPPLIERID, PRODUCTID, CATEGORYID, "
          "INVOICENO, UPLOAD, FWTM, USERID, DATECREATED, DATALASTUPDATED, POSTDATE, POSTTIME, EXPENSECATID, QUANTITY, "
          "BONUS, CREDITQTY) values (?, ?, 'complete', 'IMPORT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?, false, "
          "'sav', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, guid, r.PortGroup, r.ProductName, r.CreditFlag, r.CreditNote, r.LinkToInvNo, r.SelPerKilogram,
           r.DateReceived, r.Total.ToVariant(), r.Vat.ToVariant(), r.CostPrice.ToVariant(), rec.SuppID, pid, rec.InvNo,
           o.UserID, o.Now, o.Now, o.Now.date(), o.Now, stock::GetStockCategory(db, -1, QString()), Two(r.Quantity),
           Two(r.Bonus), Two(r.CreditQTY)});
  if (pid != 0) {
    const RStock product = ReadStock(db, pid);
    stock::RPostingOptions posting;
    posting.LastCost = true;
    stock::Update_Product_FromInv(s, db, id, product.Cost, false, posting);
  } else {
    // Nothing to book: the line is still marked posted so that no later upload books it.
    ExecSql(db, "update GOODSRECIEVED set UPLOAD = true where GOODSID = ?", {id});
  }
  return id;
}

RImportOutcome ImportPortItems(TFDConnection& c, TFDTransaction& t, stock::TStockServices& s,
                               const QList<RPortItem>& rows, const QString& pFirstNumber, const RImportOptions& o) {
  RImportOutcome out;
  s.UserID = o.UserID;
  QString invNo = pFirstNumber;
  for (int i = 0; i < rows.size(); ++i) {
    const RPortItem& r = rows.at(i);
    const bool newNumber = i > 0 && r.InvoiceNo != rows.at(i - 1).InvoiceNo;
    QString rowNumber = invNo;
    try {
      RunWriteUnit(c, t, [&](const QSqlDatabase& db) {
        RImportRecord rec;
        rec.InvNo = newNumber ? FreeInvoiceNumber(db, r.InvoiceNo) : invNo;
        rowNumber = rec.InvNo;
        const RStock before = [&] {
          QSqlQuery q = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where PRODUCTNAME = ?", {ProductNameFor(db, r).trimmed()});
          return q.next() ? ReadStock(db, q.value(0).toInt()) : RStock{};
        }();
        const bool line = ImportPortProduct(s, db, r, rec, o);
        if (line) AddImportedGoodsLine(s, db, r, rec, o);
        if (rec.PID != 0) {
          const RStock after = ReadStock(db, rec.PID);
          stock::RStockSheet sheet{QStringLiteral("Import"), QStringLiteral("Complete"), ImportSheetName(o.Now),
                            QStringLiteral("Main Store"), {}, {}, {}, false};
          RStockChange change;
          change.StockTakeID = s.Get_StockTake_ID(sheet, -1);
          change.ProductID = rec.PID;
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
        if (o.RowWritten) o.RowWritten(i, db);
      });
    } catch (const std::exception& e) {
      out.FailedRow = i;
      out.Error = QString::fromUtf8(e.what());
      if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) out.Error = p->Message();
      return out;
    }
    invNo = rowNumber;
    ++out.Imported;
    if (o.Progress) o.Progress(i + 1, int(rows.size()));
  }
  return out;
}

}  // namespace purchasing
