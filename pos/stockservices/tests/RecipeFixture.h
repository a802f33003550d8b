#pragma once
// A store for the recipe editor and the products-and-links list: a pizza shop's products (a recipe, its
// ingredients, weighed goods, a pack) bought from suppliers, and read-backs of the recipe rows.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/RecipeLinks.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace recipetest {

using platform::Currency;

enum : int { kPizza = 1, kFlour = 2, kCheese = 3, kTomato = 4, kBeer = 5, kBeerCase = 6, kDough = 7, kSalad = 8 };

class RecipeTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Add({kPizza, "Pizza", "0.0000", "115.0000"});
    Add({kFlour, "Flour", "12.0000", "20.0000", "no", "kg"});
    Add({kCheese, "Cheese", "80.0000", "120.0000", "no", "kg"});
    Add({kTomato, "Tomato", "3.0000", "5.0000", "no"});
    Add({kBeer, "Beer", "10.0000", "20.0000"});
    Add({kBeerCase, "Beer case", "240.0000", "400.0000"});
    Add({kDough, "Dough", "5.0000", "9.0000", "no", "kg"});
    Add({kSalad, "Salad", "6.0000", "30.0000", "no", "unit", false, "no", "BAKERY", {}});  // no supplier
    for (int weighed : {kFlour, kCheese, kDough})
      Exec("update PRODUCT set SELPERKILOGRAM = 'yes' where PRODUCTID = ?", {weighed});
    Commit();
  }

  // The product finder in link mode: what it leaves on the editor for the product.
  void Pick(TMakeForm& f, int product) {
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME, COSTPRICE, CASESIZE, SELPERKILOGRAM, UNIT from PRODUCT "
                                 "where PRODUCTID = ?", {product});
    ASSERT_TRUE(q.next());
    f.NameLabel = q.value(0).toString();
    f.PLINKID = product;
    f.CANS = Currency::FromVariant(q.value(1));
    f.lb_Cost = "Cost Price " + f.CANS.Format(2);
    f.CaseSize = q.value(2).toInt();
    f.QFlag = q.value(3).toString() == "yes";
    f.Label_2 = f.QFlag ? "QTY in " + q.value(4).toString() : QString("QTY");
    f.Label6 = f.QFlag ? QString("per kg") : QString("per unit");
    f.QuantityEdit.clear();
    f.CostEdit.clear();
    f.QuantityEditReadOnly = false;
    f.AddButtonEnabled = true;
    f.ShowPick();
  }
  // Picks the component, types the quantity and presses "Add".
  void AddItem(TMakeForm& f, int component, const QString& qty) {
    Pick(f, component);
    f.QuantityEditCtrl->setText(qty);
    f.CalculateCost();
    f.AddButtonClick();
  }
  // The editor of the product, shown as its caller leaves it.
  std::unique_ptr<TMakeForm> Editor(int product, bool showSearch = false, int type = 1) {
    auto f = std::make_unique<TMakeForm>();
    f->PID = product;
    f->Show_Search = showSearch;
    f->gRecepeType = type;
    f->resize(1024, 700);
    f->show();
    QCoreApplication::processEvents();
    return f;
  }
  void Link(int product, int component, double qty, const QString& type = "units", const char* cost = "0",
            const QString& perKg = "no") {
    Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE, PERKG, UCOSTQTY, "
         "USEPRODUCTOTD, LISTONINV, PACK, PACKQTY) values (-1, ?, ?, ?, ?, ?, ?, true, 'no', false, false, 1)",
         {product, component, qty, type, cost, perKg});
  }
  // Each row of the product: component, quantity, cost per unit, UCOSTQTY, MAKETYPE.
  QList<QVariantList> Rows(int product) {
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTLINK, QUANTITY, COSTPRICE, UCOSTQTY, MAKETYPE from MAKE where "
                                 "PRODUCTID = ? order by LINKID", {product});
    while (q.next())
      rows << QVariantList{q.value(0).toInt(), q.value(1).toDouble(), Currency::FromVariant(q.value(2)).ToString(),
                           q.value(3).toBool(), q.value(4).toString()};
    return rows;
  }
  bool Linked(int product) { return Scalar("select PLINKEDFLAG from PRODUCT where PRODUCTID = ?", {product}).toBool(); }
  Currency Cost(int product) {
    return Currency::FromVariant(Scalar("select COSTPRICE from PRODUCT where PRODUCTID = ?", {product}));
  }
  // Sees what other connections committed.
  void Reread() {
    Db->MainTransaction.Rollback();
    Db->MainTransaction.StartTransaction();
  }
};

}  // namespace recipetest
