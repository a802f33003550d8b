#pragma once
// Products, buttons and a till for the tests of product entry and of what follows it (tender, slips).
// A test rings up product N as a cashier would with PressButton (a touch button of the page) or with
// form.AddNew (the scan path).
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/tests/TillFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace entrytest {

// A PRODUCT row with its supplier link and item codes. Texts of money columns are exact.
struct RProduct {
  int id = 0;
  QString name{};
  const char* retail = "10.0000";
  const char* cost = "6.0000";
  const char* wholesale = "0";
  const char* other = "0";
  const char* other2 = "0";
  double qty = 50;
  QString soldNegative = "yes";
  QString category = "FOOD";
  QString vatInc = "yes";
  QString selPerKg = "no";
  QString unit = "unit";
  bool supplier = true;  // a RELATEDSUPPP row
  QString onHold = "no";
  QString exchangeItem = "no";
  QString disallowReturn = "no";
  QString serialNumber = "no";
  int airtime = 0;
  double volume = 0;
  bool linked = false;
  bool perBarcode = false;
  const char* minAmount = nullptr;  // null: the margin test is on
  int specialId = 0;
  const char* specialPrice = "0";
  const char* specialCost = "0";
  bool allowClientDisc = true;
  double maxDiscount = 100;
  QString stockCode{};
  QString barCode{};
};

inline void AddProduct(const QSqlDatabase& db, const RProduct& p) {
  ExecSql(db,
          "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, RETAILPRICE, COSTPRICE, WHOLESALE, "
          "OTHER, OTHER2, QUANTITY, QUANTITYTOTAL, SOLDNEGATIVE, VATINC, SELPERKILOGRAM, UNIT, ONHOLD, EXCHANGEITEM, "
          "DISALLOWRETURN, SERIALNUMBER, AIRTIME, VOLUME_CONSTRAINT, PLINKEDFLAG, PERBARCODE, MIN_AMOUNT, SPECIALID, "
          "SPECIALPRICE, SPECIALCOST, ALLOWCLIENTDISC, MAXDISCOUNT, ATT_3, GUID, CASESIZE) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'standard', ?, 1)",
          {p.id, p.name, p.name, p.category, p.retail, p.cost, p.wholesale, p.other, p.other2, p.qty, p.soldNegative,
           p.vatInc, p.selPerKg, p.unit, p.onHold, p.exchangeItem, p.disallowReturn, p.serialNumber, p.airtime,
           p.volume, p.linked, p.perBarcode, p.minAmount ? QVariant(p.minAmount) : QVariant(), p.specialId,
           p.specialPrice, p.specialCost, p.allowClientDisc, p.maxDiscount, QString("GUID-%1").arg(p.id)});
  if (p.supplier)
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, 3)", {p.id});
  if (!p.stockCode.isEmpty())
    ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Stock C', ?)",
            {p.id, p.stockCode});
  if (!p.barCode.isEmpty())
    ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Bar C', ?)",
            {p.id, p.barCode});
}

// A BUTTONS row.
struct RButton {
  QString name{};
  int page = 1;
  int pid = 0;
  QString caption{};
  bool listPrice = true;  // false: a modifier button (pid 1 or more) or a note button (pid 0)
  int subPage = 0;
  bool subMenu = false;
  QString priceLocation{};
  QString qtyLocation{};
  QString hint{};
  bool userAccess = false;
};

// The new row's BID.
inline int AddButton(const QSqlDatabase& db, const RButton& b) {
  QSqlQuery q = ExecSql(db,
                        "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBPAGENUM, "
                        "SUBMENU, PRICELOCATION, QTYLOCATION, HINT, USERACCESS) "
                        "values (-1, ?, ?, ?, ?, 'true', ?, ?, ?, ?, ?, ?, ?) returning BID",
                        {b.name, b.page, b.caption, b.pid, b.listPrice, b.subPage, b.subMenu, b.priceLocation,
                         b.qtyLocation, b.hint, b.userAccess});
  return q.next() ? q.value(0).toInt() : -1;
}

// A press on the touch button `name` (caption as shown) of the form's current page, with quantity qty.
inline void PressButton(TCashForm& form, const QString& name, const QString& caption, int qty = 1) {
  TAdvGlowButton button(caption);
  button.setObjectName(name);
  form.ButtonsClicked(&button, qty);
}

// Users of the till: Sam holds every right product entry asks, Casey none of them.
inline constexpr int kSam = 11, kCasey = 12;

// A store database, the main form and a sales screen in sale mode with an empty sale; Casey signed in.
class EntryTest : public testsupport::StoreDbTest {
protected:
  // Tills on one server: the store is reached through the loopback Firebird server.
  virtual bool ThroughServer() const { return false; }
  void SetUp() override {
    StoreDbTest::SetUp();
    if (ThroughServer()) {
      Db->QueltoDBConnection.Close();
      Db->QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
      Db->QueltoDBConnection.Open();
    }
    Db->MainTransaction.StartTransaction();
    const tillfixture::RTillUser users[] = {
        {kSam, "Sam", "2222", {2, 23, 30, 68, 69, 72, 88}, true},
        {kCasey, "Casey", "1111", {}, true},
    };
    for (const auto& u : users) tillfixture::AddTillUser(Sql(), u);
    ExecSql(Sql(), "update YOURINFO set VATREG = 'yes' where YOURKEY = 1");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main, Cash, Home.Path("") + "/", Reg);
    MainForm->Per_Vat = 15;
    Cash->SaleState.ClickFlag = true;
    Cash->VATReg = "yes";
    Cash->Settings = RSaleSettings::FromRates(15, 0, 0);
    Cash->gCurrency.TheSymbol = "R";
    SignIn(kCasey);
  }
  void TearDown() override {
    TEntryHooks::StartPage = nullptr;
    TEntryHooks::ButtonEditHome = nullptr;
    TEntryHooks::Action4Execute = nullptr;
    TEntryHooks::ShowProductImage = nullptr;
    TEntryHooks::Add_ModifierButton = nullptr;
    TEntryHooks::Get_Modifiers = nullptr;
    TEntryHooks::GetButtonKitchenLocation = nullptr;
    TEntryHooks::Add_To_Order_Box = nullptr;
    TEntryHooks::Display_order = nullptr;
    TEntryHooks::ShowWeighingForm = nullptr;
    TEntryHooks::RemoveWasteItem = nullptr;
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void SignIn(int user) {
    MainForm->The_UserID = user;
    MainForm->The_User_GrantAccess = user;
  }
  void Product(const RProduct& p) { AddProduct(Sql(), p); }
  int Button(const RButton& b) { return AddButton(Sql(), b); }
  void Press(const QString& name, const QString& caption, int qty = 1) { PressButton(*Cash, name, caption, qty); }
  // The scan path: product pid at the till's own location, as a code typed on the scan tab hands it over.
  void Scan(int pid, int qty = 1) {
    Cash->AddNew(pid, qty, platform::Currency(), QString(), QString(), Cash->Get_POSLocation(), QString(), -1, false,
                 QString());
  }
  const TProductsSold& Lines() const { return Cash->ProductsSold; }

  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Main;
  std::unique_ptr<TCashForm> Cash;
};

}  // namespace entrytest
