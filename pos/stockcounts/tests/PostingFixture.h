#pragma once
// A back office that may post stock sheets: the sheets' fixture with the posting right, a barcode on each
// product, sales written as the till writes them, and "Process" pressed as a manager presses it.
#include <QtWidgets/QPushButton>

#include "pos/stockcounts/tests/SheetFixture.h"

namespace sheettest {

class PostingTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 54)", {backoffice::kHolder});
    for (int p : {1, 2, 3})
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, 'Bar C', ?)",
              {p, p, QString("60010%1").arg(p)});
    Commit();
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  }
  // A posting shows the posted sheet's report for printing, then says it is done.
  void ExpectPostedSheetShown() {
    Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
    Dialogs->ExpectMessage("Stock sheet was successfully processed");
  }
  // A closed sale of qty of the product at that time, in the current sale tables.
  void Sale(int id, int product, double qty, const QDateTime& at) {
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT) values (?, ?, 'closed')", {id, at});
    ExecSql(Sql(),
            "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) select ?, PRODUCTID, "
            "PRODUCTNAME, CATEGORIE from PRODUCT where PRODUCTID = ?",
            {id, product});
    ExecSql(Sql(),
            "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, COMMENT, INVDATE) values "
            "(?, ?, ?, ?, 'closed', ?)",
            {id, id, id, qty, at});
  }
  // A pending line as saving leaves it: a count holds the counted quantity, any other kind the captured one
  // as its variance.
  void Pending(int line, int sheet, int product, double old, double counted, bool isCount) {
    Line({line, sheet, product, old, isCount ? counted : old + counted, isCount ? counted - old : counted});
  }
  double At(int product, const QString& location) {
    const QVariant v = Scalar("select sum(QUANTITY) from LOCATION where TABLEID = ? and LOCATION = ?", {product, location});
    return v.isNull() ? -1 : v.toDouble();
  }
  QString Status(int sheet) { return Scalar("select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toString(); }
  // Presses "Process" on the chosen sheet, answering the confirmation with `answer`; the dialogs that
  // follow are the test's to expect before.
  void Press(TfrmStockTake& s) {
    ASSERT_TRUE(s.AdvGlowButton10->isEnabled());
    s.AdvGlowButton10->click();
  }
  // Posts a sheet as a manager does: chosen, "Process", Yes, and the success message.
  void Process(int sheet) {
    TfrmStockTake& s = Open(sheet);
    Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
    ExpectPostedSheetShown();
    Press(s);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // Everything a posting could change, as text: products, locations, lines, headers, documents.
  QStringList Everything() {
    QStringList out;
    for (const char* sql :
         {"select PRODUCTID, QUANTITY, QUANTITYTOTAL, COSTPRICE from PRODUCT order by 1",
          "select TABLEID, LOCATION, QUANTITY from LOCATION order by 1, 2",
          "select TRACKQTYID, STOCKTAKEID, QTY, QTYT, QTYOLD, QTYVAR, COSTNEG, COSTPOS, USERID from TRACKQTYUPDATE "
          "order by 1",
          "select STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, MOVED_FROM, MOVED_TO from "
          "STOCKTAKES order by 1",
          "select BOOKOUTID, STATUS from BOOKOUT order by 1", "select count(*) from BOOKOUTITEM"})
      for (const QVariantList& r : Rows(sql)) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        out << cells.join('|');
      }
    return out;
  }
};

}  // namespace sheettest
