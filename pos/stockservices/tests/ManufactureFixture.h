#pragma once
// A store with a made product, its components and a pending run, for the production-run tests: the run's
// arguments as the manufacturing screen passes them, and read-backs of what a run wrote.
#include <memory>

#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DataSet.h"
#include "testsupport/ScriptedDialogs.h"

namespace manufacturetest {

using namespace stocktest;

// What the manufacturing screen passes to ManufactureItem; the defaults are a plain run of one.
struct RRunArgs {
  QString name = "Cake";
  double retail = 100;
  double unitCost = 0;
  int pid = 1;
  double q = 1;
  bool yield = false;
  bool unique = false;
  QString ref = "MAN10001";
  bool updateCost = false;
  bool prompt = false;
};

class ManufactureTest : public StockServicesTest {
protected:
  void Product(int id, const QString& name, double qty, const char* cost = "1.0000", const char* retail = "100.0000",
               const char* vat = "no", const char* bom = "no") {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
            "RETAILPRICE, VATINC, BOM, INVDESCRIPTION, CONSIGNMENT, WHOLESALE, OTHER) "
            "values (?, ?, 'BAKERY', ?, 0, 'unit', ?, ?, ?, ?, ?, 'no', 80, 70)",
            {id, name, qty, cost, retail, vat, bom, name + " (desc)"});
    // Products the run makes take keys above those given here.
    ExecSql(Sql(), QString("execute block as declare i bigint; begin if (gen_id(GEN_PRODUCT_PRODUCTID, 0) < %1) then "
                           "i = gen_id(GEN_PRODUCT_PRODUCTID, %1 - gen_id(GEN_PRODUCT_PRODUCTID, 0)); end")
                       .arg(id));
  }
  // A pending run making `made` from the lines (product, MBOM_QTY).
  void Run(const QString& ref, int made, const QList<QPair<int, double>>& lines) {
    const int id = ++fRunId;
    ExecSql(Sql(),
            "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_PRODUCTID, MAN_STATUS, MAN_CLIENTID) "
            "values (?, ?, ?, 'pending', -1)",
            {id, ref, made});
    for (const auto& [pid, qty] : lines)
      ExecSql(Sql(),
              "insert into MANUFACTURE_BOM (MBOM_ID, MBOM_MAN_ID, MBOM_PID, MBOM_PNAME, MBOM_QTY, MBOM_ACTUAL) "
              "values (-1, ?, ?, ?, ?, ?)",
              {id, pid, QString("Part %1").arg(pid), qty, qty});
  }
  // The run's lines as the manufacturing screen holds them (and the sale's automatic run reads them).
  std::unique_ptr<TFDQuery> RunLines(const QString& ref) {
    auto q = std::make_unique<TFDQuery>(&Db->QueltoDBConnection);
    q->Transaction = &Db->MainTransaction;
    q->SQL = "select B.MBOM_PID as PRODUCTID, B.MBOM_QTY from MANUFACTURE M left join MANUFACTURE_BOM B on "
             "B.MBOM_MAN_ID = M.MAN_ID where M.MAN_REFERENCE = :Ref order by B.MBOM_ID";
    q->SetParam("Ref", ref);
    q->Open();
    return q;
  }
  bool Produce(const RRunArgs& a) {
    auto lines = RunLines(a.ref);
    return Form->ManufactureItem(a.name, a.retail, a.unitCost, a.pid, lines.get(), a.q, a.yield, a.unique, a.ref,
                                 "memo", "desc", a.updateCost, 12.5, 1, 2, 3, a.prompt);
  }
  int Sheets() { return Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'"); }
  QString Status(const QString& ref = "MAN10001") {
    return Scalar("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = ?", {ref}).toString();
  }
  // Commits DDL (a trigger that makes a step fail) to this test's copy of the store.
  void Ddl(const QString& sql) {
    ExecSql(Sql(), sql);
    Commit();
  }
  // Makes every update of product `pid` fail, as a lost row or a broken constraint would.
  void FailUpdatesOf(int pid) {
    Ddl("create exception E_TEST_FAIL 'injected failure'");
    Ddl(QString("create trigger TEST_FAIL_UPDATE for PRODUCT before update as begin if (new.PRODUCTID = %1) "
                "then exception E_TEST_FAIL; end")
            .arg(pid));
  }

private:
  int fRunId = 100;
};

}  // namespace manufacturetest
