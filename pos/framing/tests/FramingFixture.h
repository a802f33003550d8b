#pragma once
// A store for the framing tests: the stock editor's store and main form, with the three pricing matrices
// filled small enough to read at a glance.
//   MOLDINGWIDTH  UNITEDCM 100: M10 = 112, M20 = 100        UNITEDCM 90: M10 = 95
//   PRICECODE     UNITEDCM 100: P1 = 150.00, UNITEDCM 110: P1 = 160.00, UNITEDCM 120: P1 = 180.00
//   MATERIALS     UNITEDCM 100: GLASS = 40.00, BOARD = 25.00 (nothing at 90)
//   FEXTRAC       "HANGER" 12.50; FTYPE "ORDER", "Quotation", "REPAIR"
#include "pos/stockservices/tests/EditorFixture.h"

namespace framingtest {

class FramingDbTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    for (int right : {32, 34, 35}) Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {editortest::kClerk, right});
    Exec("alter table MOLDINGWIDTH add M10 INTEGER, add M20 INTEGER");
    Exec("alter table PRICECODE add P1 NUMERIC(15,4)");
    Exec("alter table MATERIALS add GLASS NUMERIC(15,4), add BOARD NUMERIC(15,4)");
    Commit();
    Exec("insert into MOLDINGWIDTH (MOLDINGWIDTHID, UNITEDCM, M10, M20) values (1, 100, 112, 100)");
    Exec("insert into MOLDINGWIDTH (MOLDINGWIDTHID, UNITEDCM, M10) values (2, 90, 95)");
    for (const auto& [id, size, price] : {std::tuple{1, 100, "150.00"}, {2, 110, "160.00"}, {3, 120, "180.00"}})
      Exec("insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (?, ?, ?)", {id, size, price});
    Exec("insert into MATERIALS (MATERIALSID, UNITEDCM, GLASS, BOARD) values (1, 100, 40, 25)");
    Exec("insert into FEXTRAC (EXTRACID, DESCRIPTION, PRICE) values (1, 'HANGER', 12.5)");
    Exec("insert into FTYPE (TYPEID, DESCRIPTION) values (1, 'ORDER')");
    Exec("insert into FTYPE (TYPEID, DESCRIPTION) values (2, 'Quotation')");
    Exec("insert into FTYPE (TYPEID, DESCRIPTION) values (3, 'REPAIR')");
    Commit();
  }
};

}  // namespace framingtest
