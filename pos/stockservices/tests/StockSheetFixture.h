#pragma once
// The back office on a store of a few products for the tests of stock sheets saved from a list and of the
// background snapshot: lists as the screens hand them over, and waiting for the snapshots started.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QProgressBar>

#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DataSet.h"
#include "testsupport/ScriptedDialogs.h"

namespace stocktest {

// One row of the list a screen hands over.
struct RRow {
  int product;
  double quantity = 0;  // "Quantity"
  double total = 0;     // "QuantityTotal"
  double variance = 0;  // "Variance"
  int line = -1;        // "TRACKQTYID"
  const char* note = "";
};

class StockSheetSaveTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Cola", 5, "2.5000", "10.0000"});
    Add({2, "Bread", 10, "4.0000", "12.0000"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (1, 1, 'ST-1', 'Stock C')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2, 1, '600100', 'Bar C')");
    Commit();
  }
  // The rows as a query of the screen's connection, with the columns the screens' lists have.
  std::unique_ptr<TFDQuery> Grid(const std::vector<RRow>& rows) {
    auto q = std::make_unique<TFDQuery>(&Db->QueltoDBConnection);
    q->Transaction = &Db->MainTransaction;
    QStringList selects;
    for (const RRow& r : rows) {
      selects << "select cast(? as integer) as ProductID, cast(? as integer) as TRACKQTYID, cast(? as double "
                 "precision) as Quantity, cast(? as double precision) as QuantityTotal, cast(? as double precision) "
                 "as Variance, cast(1 as double precision) as QTY_SINGLE, cast(2 as double precision) as QTY_PACK, "
                 "cast(3 as double precision) as QTY_CASE, cast(? as varchar(50)) as USER_NOTE from RDB$DATABASE";
      q->Params << r.product << r.line << r.quantity << r.total << r.variance << r.note;
    }
    q->SQL = rows.empty() ? "select 1 as ProductID from RDB$DATABASE where 1 = 0" : selects.join(" union all ");
    q->Open();
    return q;
  }
  struct RSaved {
    bool ok;
    int sheet;
  };
  RSaved Save(const std::vector<RRow>& rows, const QString& type, bool snapshot, int sheet = -1, bool update = false,
              QProgressBar* bar = nullptr) {
    auto grid = Grid(rows);
    int id = -7;
    const bool ok = Form->Save_In_Stock(id, *grid, bar, "Counted at", type, "Pending", snapshot, sheet, update);
    return {ok, id};
  }
  int Sheets() { return Count("select count(*) from STOCKTAKES"); }
  testsupport::ScopedDialogs Dialogs;
};

class StockSnapshotTest : public StockSheetSaveTest {
protected:
  // Waits for every snapshot started to end, processing the screen's events as the program does.
  void WaitForSnapshots() {
    QElapsedTimer t;
    t.start();
    while (Form->SnapshotsRunning() > 0 && t.elapsed() < 120000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    ASSERT_EQ(Form->SnapshotsRunning(), 0);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QList<QVariantList> Holdings() {
    return Rows("select TOTALCOST, TOTALVALUE, TOTALRETAIL, GPPER from STOCKHOLDING order by STHID");
  }
  static QVariantList Money(QVariantList row) {
    for (QVariant& v : row) v = Currency::FromVariant(v).ToString();
    return row;
  }
};

}  // namespace stocktest
