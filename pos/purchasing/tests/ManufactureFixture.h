#pragma once
// The Manufacture screen on a store with a made product by the unit (Cake), one made by the loaf (Bread),
// and components (Flour by the kg in cases of 12, Eggs, Butter at 12,345.6789), for the screen's tests.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <memory>

#include "pos/core/DBLookupBox.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace manufacturescreen {

using platform::Currency;
using stocktest::M;

enum : int { kCake = 1, kFlour = 2, kEggs = 3, kBread = 4, kButter = 5 };

// One line of a run as the tests store it.
struct RRunLine {
  int pid;
  QString name;
  double qty;
  const char* cost;
  double actual = -1;  // the planned quantity unless given
};

class ManufactureScreenTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Product(kCake, "Cake", 0, "10.0000", "100.0000");
    Product(kFlour, "Flour", 100, "24.0000", "50.0000", "kg", 12, "yes");
    Product(kEggs, "Eggs", 100, "2.5000", "5.0000");
    Product(kBread, "Bread", 0, "5.0000", "50.0000", "loaf");
    Product(kButter, "Butter", 10, "12345.6789", "20000.0000");
    Commit();
  }

  void Product(int id, const QString& name, double qty, const char* cost, const char* retail,
               const QString& unit = "unit", int caseSize = 0, const QString& perKg = "no", const QString& vat = "no") {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
            "RETAILPRICE, VATINC, BOM, CASESIZE, SELPERKILOGRAM, INVDESCRIPTION, CONSIGNMENT, WHOLESALE, OTHER) "
            "values (?, ?, 'BAKERY', ?, 0, ?, ?, ?, ?, 'no', ?, ?, ?, 'no', 0, 0)",
            {id, name, qty, unit, cost, retail, vat, caseSize, perKg, name});
  }
  int Formula(const QString& name, int made = -1) {
    QSqlQuery q = ExecSql(Sql(),
                          "insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_USERID) values (-1, ?, ?, 1) "
                          "returning FOR_ID",
                          {name, made});
    q.next();
    const int id = q.value(0).toInt();
    q.finish();
    Commit();
    return id;
  }
  // A product line (pid) or a cost line (-1) of the formula.
  void FormulaLine(int formula, int pid, double qty, const char* cost, const QString& description = {}) {
    ExecSql(Sql(),
            "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, FBOM_DESCRIPTION, "
            "FBOM_TYPE) values (-1, ?, ?, ?, ?, ?, ?)",
            {formula, pid, qty, cost, description, pid == -1 ? "variable cost" : "fixed cost"});
    Commit();
  }
  // A run numbered ref that makes `made`, with its lines.
  int Run(const QString& ref, int made, const QList<RRunLine>& lines, const QString& status = "pending",
          bool yield = false, double qty = 1, const char* value = "0") {
    QSqlQuery q = ExecSql(Sql(),
                          "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_PRODUCTID, MAN_STATUS, MAN_CLIENTID, "
                          "MAN_YIELD, MAN_QTY, MAN_VALUE, MAN_FOR_ID, MAN_DESCRIPTION) values (-1, ?, ?, ?, -1, ?, ?, ?, "
                          "-1, ?) returning MAN_ID",
                          {ref, made, status, yield, qty, value, "Run " + ref});
    q.next();
    const int id = q.value(0).toInt();
    q.finish();
    for (const RRunLine& l : lines)
      ExecSql(Sql(),
              "insert into MANUFACTURE_BOM (MBOM_ID, MBOM_MAN_ID, MBOM_PID, MBOM_PNAME, MBOM_QTY, MBOM_ACTUAL, "
              "MBOM_QTYVAR, MBOM_COST, MBOM_TYPE) values (-1, ?, ?, ?, ?, ?, 0, ?, ?)",
              {id, l.pid, l.name, l.qty, l.actual < 0 ? l.qty : l.actual, l.cost,
               l.pid == -1 ? "variable cost" : "fixed cost"});
    Commit();
    return id;
  }

  std::unique_ptr<TfrmManufacture> Shown() {
    auto f = std::make_unique<TfrmManufacture>();
    f->show();
    QApplication::processEvents();
    return f;
  }
  static void Choose(TfrmManufacture& f, int formula) {
    f.comboFormulaName->SetKeyValue(formula);
    f.ShowFormula();
  }
  // The screen as maximised on each till display, under a title bar (the display's own maximising is not
  // there offscreen); `each` shows its page and checks it there.
  static void AtEachDisplay(TfrmManufacture& f, const std::function<void(const QSize&)>& each) {
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString());
      QScreen* screen = testsupport::TillScreen(size);
      ASSERT_NE(screen, nullptr);
      f.hide();
      f.setScreen(screen);
      f.show();
      f.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
      platform::KeepOnScreen(f);
      each(size);
    }
  }
  // Typed as the user types: the field's own edits run.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // The line editor holding a component, as the finder or a click on its line leaves it; then "Add".
  static void AddItem(TfrmManufacture& f, int pid, const QString& name, const QString& cost, const QString& qty) {
    f.fBOM_ID = pid;
    f.edtDescription->setText(name);
    f.edtCost->setText(cost);
    f.QuantityEdit->setText(qty);
    f.AddButtonClick();
  }
  // A cost line typed into the editor; then "Add".
  static void AddCostLine(TfrmManufacture& f, const QString& description, const QString& cost, const QString& qty) {
    Type(f.edtDescription, description);
    f.edtCost->setText(cost);
    f.QuantityEdit->setText(qty);
    f.AddButtonClick();
  }
  // The formula's stored lines: type, product, description, quantity and cost, in key order.
  QList<QVariantList> StoredLines(int formula) {
    return WithMoney(Rows("select FBOM_TYPE, FBOM_PRODUCTID, FBOM_DESCRIPTION, FBOM_QTY, cast(FBOM_COST as "
                          "decimal(15,4)) from FORMULA_BOM where FBOM_FOR_ID = ? order by FBOM_ID",
                          {formula}),
                     4);
  }
  // Rows whose column pColumn is money, as its four-decimal text.
  static QList<QVariantList> WithMoney(QList<QVariantList> rows, int pColumn) {
    for (QVariantList& r : rows) r[pColumn] = Currency::FromVariant(r[pColumn]).Format(4);
    return rows;
  }
  // A shown cell of a grid, by its field.
  static QString Cell(const TDBGrid* grid, int row, const QString& field) {
    for (int c = 0; c < grid->Columns.size(); ++c)
      if (grid->Columns[c].FieldName == field) return grid->model()->index(row, c).data().toString();
    return "(no column " + field + ")";
  }
  static QVariant Value(const TClientDataSet& data, int row, const char* field) {
    return data.Value(row, data.FieldIndex(QLatin1String(field)));
  }
  static int RowOf(const TClientDataSet& data, const QString& name) {
    for (int r = 0; r < data.RecordCount(); ++r)
      if (Value(data, r, "PRODUCTNAME").toString() == name) return r;
    return -1;
  }
  QString RunColumn(const QString& ref, const char* column) {
    return Scalar(QString("select %1 from MANUFACTURE where MAN_REFERENCE = ?").arg(column), {ref}).toString();
  }
  testsupport::ScopedDialogs Dialogs;
};

}  // namespace manufacturescreen
