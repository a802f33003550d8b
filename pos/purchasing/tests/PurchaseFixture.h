#pragma once
// The back office on a store with suppliers, accounts, categories, products and purchase documents, for
// the tests of the purchase order screen and its store work.
#include <QtCore/QUuid>
#include <QtSql/QSqlRecord>

#include "pos/purchasing/PurchaseOrders.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace purchasetest {

using platform::Currency;
using stocktest::M;

constexpr int kFresh = 5;      // supplier, VAT registered
constexpr int kUnregistered = 6;  // supplier, not VAT registered
constexpr int kOperatingCosts = 70;

class PurchaseTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG) values (?, 'Fresh Foods', 'yes')", {kFresh});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG) values (?, 'Corner Farm', 'no')",
            {kUnregistered});
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID) values "
                   "(?, 'OPERATING COSTS', 'yes', 'no', 'EXPENSE', -1)",
            {kOperatingCosts});
    for (const char* c : {"Food", "DRINKS"})
      ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (gen_id(GEN_CATEGORY_CATEGORYID, 1), ?)", {c});
    // New documents, lines and products take keys above those the tests give.
    for (const char* g : {"GEN_BOOKOUT_BOOKOUTID", "GEN_BOOKOUTITEM_BOOKOUTITEM", "GEN_PRODUCT_PRODUCTID"})
      ExecSql(Sql(), QString("alter sequence %1 restart with 5000").arg(g));
    Commit();
  }

  QDateTime Now() const { return platform::Clock::Now(); }

  // A purchase document created pDaysAgo days before now.
  void Document(int id, const QString& reference, const QString& kind = "purchase order",
                const QString& status = "pending", const QString& origin = "user", int daysAgo = 0,
                int supplierID = kFresh, const QString& supplier = "Fresh Foods",
                const QVariant& referenceOther = QVariant(QMetaType(QMetaType::QString))) {
    const QDateTime created = Now().addDays(-daysAgo);
    ExecSql(Sql(),
            "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, REFERENCE, BOOKOUT_TYPE, GUID, "
            "SUPPLIERID, SUPPLIER, COST_TOTAL, VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, STATUS, CREDIT, "
            "REFERENCE_OTHER) values (?, 1, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 'no', ?)",
            {id, created.date(), created.time(), reference, kind, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(),
             supplierID, supplier, origin, created, created, status, referenceOther});
  }

  // A stock line of the document, written under the document's GUID as its job; ordered quantity and pack
  // size null unless given.
  void Line(int id, int document, const QString& name, double qty = 1, const QVariant& ordered = QVariant(),
            const char* cost = "10", const char* vat = "1.5", const QVariant& cases = QVariant(), int product = -1) {
    ExecSql(Sql(),
            "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, PRODUCTNAME, QTY, QTY_ORDERED, UNITCOST, "
            "ITEMVAT, CASESIZE, VATINC, UNIT, ITEMTYPE, EXPENSECATID, CATEGORY, UNIQUE_JOB) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, 'yes', 'unit', 'STOCK', 9, 'FOOD', (select GUID from BOOKOUT where "
            "BOOKOUTID = ?))",
            {id, document, product, name, qty, ordered, cost, vat, cases, document});
  }

  // A stock line of Fresh Foods for order pGuid, numbered PO10001, as the entry hands it to the writer.
  purchasing::ROrderLineEntry Entry(const QString& pGuid, const QString& pName, double pQty = 2,
                                    const char* pCost = "10", const char* pVat = "1.5") {
    purchasing::ROrderLineEntry e;
    e.Guid = pGuid;
    e.PONumber = "PO10001";
    e.Supplier = "Fresh Foods";
    e.SupplierID = kFresh;
    e.Name = pName;
    e.Category = "FOOD";
    e.Unit = "unit";
    e.VatInc = "yes";
    e.ItemType = "STOCK";
    e.AccountID = 9;
    e.Qty = pQty;
    e.NetUnitCost = M(pCost);
    e.UnitVat = M(pVat);
    e.UserID = backoffice::kHolder;
    e.At = Now();
    return e;
  }

  // What another till on the database at pPath (a server's) reads once the units are over.
  static QList<QVariantList> CommittedOn(const QString& pPath, const QString& sql) {
    auto till = testsupport::OpenTill(pPath);
    till->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
    QList<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      rows << row;
    }
    q.finish();
    till->MainTransaction.Rollback();
    return rows;
  }

  // A column of the document's header.
  QVariant Header(int id, const char* column) {
    return Scalar(QString("select %1 from BOOKOUT where BOOKOUTID = ?").arg(column), {id});
  }
};

}  // namespace purchasetest
