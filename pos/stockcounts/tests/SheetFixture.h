#pragma once
// A back office with a few products and stock sheets for the tests of the Stock Adjustments screen's
// sheets and line list: headers and lines written as the store holds them, and the screen made on them.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <memory>

#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace sheettest {

using stocktest::Currency;

// A sheet header; times default to a sheet made on the 1st of March at nine.
struct RHeader {
  int id;
  QString name;
  QString type = "qtyStockTake";
  QString status = "Pending";
  QString from = "MAIN STORE";
  QString to = "";
  QVariant hidden = false;
  QDateTime made = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
  QDateTime processed = QDateTime();
  bool isTemplate = false;
};

// A sheet line.
struct RLine {
  int id;
  int sheet;
  int product;
  double old = 0;  // QTYOLD
  QVariant qty = 0.0;
  QVariant var = 0.0;
  QDateTime added = QDateTime(QDate(2026, 3, 1), QTime(9, 5));
};

class SheetTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Cola", 5, "2.5000", "10.0000"});
    Add({2, "Bread", 10, "4.0000", "12.0000"});
    Add({3, "Apple", 30, "1.0000", "2.0000"});
    Commit();
  }
  void TearDown() override {
    // The uploads a posting or a closed screen started end before the store goes.
    if (MainForm) {
      EXPECT_TRUE(QTest::qWaitFor(
          [] {
            for (cloudsync::TUploadKind k : cloudsync::kUploadKinds)
              if (MainForm->UploadRunning(k)) return false;
            return true;
          },
          30000));
    }
    Screen.reset();
    StockServicesTest::TearDown();
  }

  void Header(const RHeader& h) {
    ExecSql(Sql(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, "
            "HIDESTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP, LOCKSTOCKTAKE, TEMPLATE_TYPE) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, false, ?)",
            {h.id, h.name, h.type, h.status, h.from, h.to, h.hidden, h.made, h.made,
             h.processed.isValid() ? QVariant(h.processed) : QVariant(QMetaType(QMetaType::QDateTime)),
             h.isTemplate ? QVariant("template") : QVariant(QMetaType(QMetaType::QString))});
    // New sheets take keys above those given here.
    ExecSql(Sql(), "execute block as declare i bigint; begin if (gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0) < " +
                       QString::number(h.id) + ") then i = gen_id(GEN_STOCKTAKES_STOCKTAKEID, " + QString::number(h.id) +
                       " - gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0)); end");
  }
  void Line(const RLine& l) {
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, QTYOLD, QTYTOLD, QTY, QUANTITY, QTYVAR, "
            "ADDDATE, ADDTIME) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {l.id, l.sheet, l.product, l.old, l.old, l.qty, l.qty, l.var, l.added, l.added});
  }
  void Location(int rack, int product, const QString& name, double qty) {
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (?, ?, ?, ?)",
            {rack, product, name, qty});
  }

  // The screen as its openers make it, on what the store holds now.
  TfrmStockTake& MakeScreen() {
    Commit();
    Screen = std::make_unique<TfrmStockTake>();
    return *Screen;
  }
  // The screen with a sheet chosen (as a click on the sheet-name box) and its lines loaded.
  TfrmStockTake& Open(int sheet, const QString& status = "Pending") {
    TfrmStockTake& s = Screen ? *Screen : MakeScreen();
    s.RefreshStockTakes(sheet, status);
    s.LoadSheetLines();
    return s;
  }
  stockcounts::TSheetLineList& Lines() { return *Screen->FDQuery1; }
  // The line list's value of a line.
  QVariant Shown(int line, const QString& field) {
    const int row = Lines().RowOfLine(line);
    EXPECT_GE(row, 0) << "line " << line << " is not listed";
    return row < 0 ? QVariant() : Lines().Value(row, field);
  }

  // A number read by a till of its own on the store at `path` (a server path), after the other's commit.
  static int CommittedAt(const QString& path, const QString& sql) {
    auto till = testsupport::OpenTill(path);
    till->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
    const int value = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    till->MainTransaction.Commit();
    return value;
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TfrmStockTake> Screen;
};

}  // namespace sheettest
