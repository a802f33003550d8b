#pragma once
// The tablet's open order on a fresh tablet file: products, rates and specials put in by SQL as the
// store's package brings them, scripted dialogs, and an order that records what it hands the kitchen panel.
#include <QtCore/QMap>

#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace tablettest {

// A product row as the store's package brings it; `more` sets further PRODUCT columns by name.
inline void AddProduct(warehouse::TDM1& DM, int id, const QString& name, const QString& retail, const QString& cost,
                       const QMap<QString, QVariant>& more = {}) {
  QStringList columns{"PRODUCTID", "PRODUCTNAME", "INVDESCRIPTION", "RETAILPRICE", "COSTPRICE", "UNIT",
                      "VATINC", "SELPERKILOGRAM", "CATEGORIE", "GUID", "ONHOLD"};
  QVariantList values{id, name, name, retail, cost, "unit", "yes", "no", "Food", "{P" + QString::number(id) + "}",
                      "no"};
  for (auto it = more.begin(); it != more.end(); ++it) {
    const qsizetype i = columns.indexOf(it.key());
    if (i >= 0) {
      values[i] = it.value();
    } else {
      columns << it.key();
      values << it.value();
    }
  }
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
  DM.Exec("insert into PRODUCT (" + columns.join(", ") + ") values (" + marks.join(", ") + ")", values);
}

// The order with the kitchen panel's and the modifiers dialog's hooks recorded.
struct RecordingOrder : warehouse::TTabletOrder {
  using TTabletOrder::TTabletOrder;
  struct RKitchen {
    QString Description, PID;
    int BID, Qty;
  };
  std::vector<RKitchen> Kitchen;
  int GridsCleared = 0, KitchenSaves = 0;
  std::vector<int> Modifiers;
  void Add_To_Order_Box(bool, const QString& d, const QString&, const QString& pid, int bid, int qty) override {
    Kitchen.push_back({d, pid, bid, qty});
  }
  void Clear_Order_Grids() override { ++GridsCleared; }
  void Save_Order_Box(bool) override { ++KitchenSaves; }
  void ShowModifiersDialog(int pid, const QString&) override { Modifiers.push_back(pid); }
};

class TabletOrderTest : public TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    // A Monday afternoon.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(14, 30, 0)));
    DM.fUserID = 7;
    DM.fUserName = "Ann Lee";
    DM.fLocation = "Bar";
    Order.SetVatVars();
    Order.NewT(false);
    Order.ServerTableNum = "T1";
  }
  void TearDown() override { platform::Clock::Reset(); }

  void Product(int id, const QString& name, const QString& retail, const QString& cost,
               const QMap<QString, QVariant>& more = {}) {
    AddProduct(DM, id, name, retail, cost, more);
  }
  void Rates(const QVariant& vat, const QVariant& tax, const QVariant& service = "0") {
    DM.Exec("update YOURINFO set VAT = ?, TAX1 = ?, SERVICECHARGE = ? where YOURKEY = 1", {vat, tax, service});
    Order.SetVatVars();
  }
  // A button tap of one product with no location price.
  void Tap(int pid, const QString& caption = "Button", int qty = 1) {
    Order.Add_Product_To_Sale(pid, qty, -1, Order.Get_Stock_Code(pid), caption, 1);
  }
  QString Money(const char* amount) const { return platform::Currency::FromString(QString(amount)).FormatCurrency(); }

  testsupport::ScopedDialogs Dialogs;
  RecordingOrder Order{DM};
};

}  // namespace tablettest
