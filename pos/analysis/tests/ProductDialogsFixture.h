#pragma once
// A coffee shop's store for the product dialogs: cappuccino (1), latte (2) and espresso (3) with modifier
// options, sale lines of both periods, supplier-invoice lines and two suppliers; coffee beans sold by
// weight (5, 6) beside tea (7) for the product of the day, with recipe lines marked to use it.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <initializer_list>
#include <tuple>

#include "pos/analysis/NameChangeU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace productdialogs {

constexpr int kAcme = 1;
constexpr int kBeans = 2;

class ProductDialogsTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Seed();
  }

  void Seed() {
    for (const char* t : {"PRODUCT", "QOPTION", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "GOODSRECIEVED", "TRACKPRODUCT",
                          "RELATEDSUPPP", "SUPPLIER", "MAKE"})
      ExecSql(Sql(), QString("delete from %1").arg(t));
    Add({1, "Cappuccino", 10});
    Add({2, "Latte", 10});
    Add({3, "Espresso", 10});
    ExecSql(Sql(), "update PRODUCT set INVDESCRIPTION = 'Capp' where PRODUCTID = 1");
    for (const char* option : {"cappuccino", "Latte"})
      ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS) values (-1, 1, ?)", {option});
    // A closed line under an older name, and this period's lines with and without a closed twin.
    for (const auto& [table, id, pid, name] : std::initializer_list<std::tuple<const char*, int, int, const char*>>{
             {"PRODUCTSSOLD", 100, 1, "Cappuccino"},
             {"PRODUCTSSOLD", 101, 1, "Capuccino"},
             {"PRODUCTSSOLD", 102, 2, "Latte"},
             {"PRODUCTSSOLDTEMP", 100, 1, "Cappuccino"},
             {"PRODUCTSSOLDTEMP", 200, 1, "Cappuccino"}})
      ExecSql(Sql(),
              QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION) values (?, ?, ?, 'x')")
                  .arg(table),
              {id, pid, name});
    // The product's own line, another product's line of the same name, and a free-text line.
    for (const auto& [id, pid, name] : std::initializer_list<std::tuple<int, int, const char*>>{
             {1, 1, "Cappuccino"}, {2, 2, "CAPPUCCINO"}, {3, 0, "Latte"}})
      ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, PRODUCTID, PRODUCTNAME) values (?, 1, ?, ?)",
              {id, pid, name});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'ACME FOODS')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'BEAN BROKERS')");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (-1, 1, 2)");
    Add({5, "House Blend", 3});
    Add({6, "Kenya AA", 3});
    Add({7, "Tea", 3});
    ExecSql(Sql(), "update PRODUCT set SELPERKILOGRAM = case when PRODUCTID in (5, 6) then 'yes' else 'no' end");
    // Cappuccino and latte take the product of the day; espresso always the house blend.
    for (const auto& [link, pid, mark] : std::initializer_list<std::tuple<int, int, const char*>>{
             {1, 1, "yes"}, {2, 2, "yes"}, {3, 3, "no"}})
      ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, USEPRODUCTOTD) values (?, ?, 5, 1, ?)",
              {link, pid, mark});
    Commit();
  }

  // Values of `sql` joined with "|".
  QString Joined(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : Rows(sql)) out << r.value(0).toString();
    return out.join('|');
  }

  // The rename dialog on product `pid`, shown as the inventory shows it.
  TNameChangeForm& OpenRename(int pid) {
    Rename = std::make_unique<TNameChangeForm>();
    Rename->ProductBox->SetKeyValue(pid);
    Rename->show();
    Rename->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Rename.get()));
    return *Rename;
  }

  void TearDown() override {
    Rename.reset();
    StockServicesTest::TearDown();
  }

  std::unique_ptr<TNameChangeForm> Rename;
};

}  // namespace productdialogs
