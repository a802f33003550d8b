#pragma once
// A back office with products, posted sheets of several kinds and their lines for the tests of the stock
// adjustments history: headers and lines written as the store holds them, the rights the history's
// commands ask, and the screen made on them (never shown unless a test shows it).
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <memory>

#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace historytest {

using stocktest::Currency;
using stocktest::M;

inline const QDateTime kToday(QDate(2026, 3, 20), QTime(9, 0));

struct RSheet {
  int id;
  QString name;
  QString type = "qtyStockTake";
  QString status = "Complete";
  QVariant processed = kToday;
  QDateTime made = kToday.addSecs(-3600);
};

// A line; money as text, a flag of QVariant() is stored null.
struct RLine {
  int id;
  int sheet;
  int product;
  QString name;
  double qty = 0;  // QTY = QUANTITY
  double old = 0;  // QTYOLD, QTYTOLD
  double var = 0;
  const char* neg = "0";
  const char* pos = "0";
  QVariant priceUpdate = false;
  const char* costNew = "1.0000";
  const char* retailOld = "0";
  const char* retailNew = "0";
  QString category = "FOOD";
  double qtyt = -1;  // QTYT; -1: the same as QTY
};

class HistoryTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    for (int right : {70, 86})
      ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {backoffice::kHolder, right});
    Add({1, "Cola", 5, "2.5000", "10.0000"});
    Add({2, "Bread", 10, "4.0000", "12.0000"});
    Add({3, "Apple", 30, "1.0000", "2.0000"});
    Commit();
  }
  void TearDown() override {
    View.reset();
    StockServicesTest::TearDown();
  }

  void Header(const RSheet& s) {
    ExecSql(Sql(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, HIDESTOCKTAKE, "
            "LOCKSTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP) values (?, ?, ?, ?, 'MAIN STORE', false, "
            "true, ?, ?, ?)",
            {s.id, s.name, s.type, s.status, s.made, s.made,
             s.processed.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : s.processed});
    // New sheets take keys above those given here.
    ExecSql(Sql(), "execute block as declare i bigint; begin if (gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0) < " +
                       QString::number(s.id) + ") then i = gen_id(GEN_STOCKTAKES_STOCKTAKEID, " +
                       QString::number(s.id) + " - gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0)); end");
  }
  void Line(const RLine& l) {
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, USERID, QTY, "
            "QUANTITY, QTYT, QTYOLD, QTYTOLD, QTYVAR, COSTNEG, COSTPOS, PRICEUPDATE, PRODCOSTOLD, PRODCOSTNEW, "
            "PRODRETAILOLD, PRODRETAILNEW, RETAILTYPE, VATINC, ADDDATE, ADDTIME) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RetailPrice', 'yes', ?, ?)",
            {l.id, l.sheet, l.product, l.name, l.category, backoffice::kHolder, l.qty, l.qty,
             l.qtyt < 0 ? l.qty : l.qtyt, l.old, l.old, l.var, l.neg, l.pos,
             l.priceUpdate.isNull() ? QVariant(QMetaType(QMetaType::Bool)) : l.priceUpdate, l.costNew, l.costNew,
             l.retailOld, l.retailNew, kToday, kToday});
    // Lines written later take keys above these.
    ExecSql(Sql(), "execute block as declare i bigint; begin if (gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, 0) < " +
                       QString::number(l.id) + ") then i = gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, " +
                       QString::number(l.id) + " - gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, 0)); end");
  }

  // The screen as its openers make it, on what the store holds now.
  TStockTakeViewF& Screen() {
    if (!View) {
      Commit();
      View = std::make_unique<TStockTakeViewF>();
    }
    return *View;
  }
  // The screen on one sheet, as a pick in the chooser does.
  TStockTakeViewF& Pick(int sheet) {
    TStockTakeViewF& v = Screen();
    v.ChooseSheet(sheet);
    v.LoadSheetList();
    return v;
  }
  // The picker of the next period question answers with this period (a cancel when invalid).
  void NextPeriod(const QDateTime& start, const QDateTime& end) {
    Dialogs->ExpectModal("TSelectDateForm", [start, end](platform::Form& f) {
      auto& picker = dynamic_cast<TSelectDateForm&>(f);
      if (!start.isValid()) return int(platform::mrCancel);
      picker.StartDate = start;
      picker.EndDate = end;
      return int(platform::mrOk);
    });
  }
  void NextPeriodToday() { NextPeriod(QDateTime(kToday.date(), QTime(0, 0)), QDateTime(kToday.date(), QTime(23, 59))); }

  // A field of the listed rows, in their shown order.
  QStringList Listed(const QString& field = "TRACKQTYID") {
    QStringList values;
    for (int row : View->ListedRows()) values << View->Rows->Text(row, field);
    return values;
  }
  Currency Money(const QString& sql, const QVariantList& params = {}) { return Currency::FromVariant(Scalar(sql, params)); }
  int AuditRows(const QString& like) {
    Commit();
    return Count("select count(*) from E_REPORT where ERRORLOG like ?", {like});
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TStockTakeViewF> View;
};

}  // namespace historytest
