#pragma once
// A store for the stock item editor's tests: the data modules and the main form on a fresh store database,
// a user holding the rights the editor's openers ask for and one holding none, two suppliers, a small
// category tree, makes, and products made with their codes and supplier links as the tests need them.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace editortest {

constexpr int kClerk = 10;   // rights 19, 20 and 40
constexpr int kNobody = 11;  // no rights
constexpr int kAcme = 1;     // "ACME FOODS", VAT registered
constexpr int kBeta = 2;     // "BETA SUPPLIES"

class TTestMainForm : public TMainForm {
public:
  // The pages and programs the screens asked for, in order, instead of opening them.
  QStringList Opened;
  void ShellOpen(const QString& pUrl) override { Opened << pUrl; }
  bool StartProgram(const QString& pProgram, const QStringList&) override {
    Opened << pProgram;
    return true;
  }

protected:
  void FormShow() override {}
};

struct RProduct {
  int id;
  QString name;
  const char* cost = "10.0000";
  const char* retail = "20.0000";
  QString vatInc = "yes";
  QString unit = "unit";
  bool perBarcode = false;
  QString bom = "no";
  QString category = "BAKERY";
  QList<int> suppliers = {kAcme};
  QList<QPair<QString, QString>> codes = {};  // (type, code)
};

class EditorDbTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    for (int user : {kClerk, kNobody})
      Exec("insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'F', 'L', ?, true)",
           {user, StoredAccessCode(QString::number(user * 1111))});
    for (int right : {19, 20, 40}) Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kClerk, right});
    Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (1, 'ACME FOODS', 'yes', 'yes')");
    Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (2, 'BETA SUPPLIES', 'no', 'no')");
    // Departments FOOD and DRINKS; BAKERY (with BREAD) and DAIRY under FOOD; SNACKS both a department
    // and, later in the table, a category under DRINKS.
    const struct {
      int id;
      const char* name;
      int type, sub, group;
    } tree[] = {{1, "Food", 1, 0, 0},     {2, "Bakery", 2, 1, 1}, {3, "Dairy", 2, 1, 1},  {4, "Bread", 3, 2, 1},
                {5, "Drinks", 1, 0, 0},   {6, "Snacks", 1, 0, 0}, {7, "Snacks", 2, 5, 5}, {8, "Juice", 2, 5, 5}};
    for (const auto& c : tree)
      Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (?, ?, ?, ?, ?)",
           {c.id, c.name, c.type, c.sub, c.group});
    Exec("insert into MAKER (MAKERID, PRODUCER) values (1, 'ZEBRA')");
    Exec("insert into MAKER (MAKERID, PRODUCER) values (2, 'ACME')");
    Exec("update YOURINFO set VATREG = 'yes' where YOURKEY = 1");
    Commit();
    Form = std::make_unique<TTestMainForm>();
    MainForm = Form.get();
    Form->The_UserID = kClerk;
  }
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }

  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Exec(const QString& sql, const QVariantList& params = {}) { ExecSql(Sql(), sql, params); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  void Add(const RProduct& p) {
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, PERBARCODE, QUANTITY, "
         "COSTPRICE, RETAILPRICE, VATINC, ATT_3, BOM, SELPERKILOGRAM, CASESIZE, QLOWWARNING, QLOWINDICATOR, "
         "PRODUCTDATE) values (?, ?, ?, ?, ?, ?, 12.5, ?, ?, ?, ?, ?, 'no', 6, 'yes', 4, '2024-03-01')",
         {p.id, p.name, p.name, p.category, p.unit, p.perBarcode, p.cost, p.retail, p.vatInc,
          p.vatInc == "yes" ? "standard" : "zero-rated", p.bom});
    for (int s : p.suppliers)
      Exec("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, ?)", {p.id, s});
    for (const auto& [type, code] : p.codes)
      Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {p.id, type, code});
  }

  TApplicationDataModules Modules;
  std::unique_ptr<TTestMainForm> Form;
};

}  // namespace editortest
