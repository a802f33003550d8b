#pragma once
// The button pages over a fresh tablet file, with an order stand-in that notes what the presses hand to
// the sale (the sale screen's own entry rules are tested with the sale screen).
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/TabletProducts.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace tablettest {

struct NotedOrder : warehouse::ITabletSale {
  struct Line {
    int pid, qty;
    platform::Currency price;
    QString stockCode, caption;
    int buttonId;
  };
  struct KitchenEntry {
    bool insert;
    QString desc, time, pid;
    int buttonId, qty;
  };
  bool ask = false;
  QString ref;
  int tableNumber = 0;
  std::vector<Line> lines;
  std::vector<KitchenEntry> kitchen;
  QMap<QString, platform::Currency> locationPrices;  // "location/pid"

  bool AskUserRef() const override { return ask; }
  QString ServerTableNum() const override { return ref; }
  void SetServerTableNum(const QString& r) override { ref = r; }
  int TableNumber() const override { return tableNumber; }
  void SetTableNumber(int n) override { tableNumber = n; }
  // As the sale screen asks it.
  void TabelNumberCheck() override {
    QString a;
    if (platform::Dialogs::Instance().InputQuery("Tabel Number", "Reference", a)) ref = a;
  }
  platform::Currency Get_Location_Price(const QString& loc, int pid) override {
    return locationPrices.value(loc + '/' + QString::number(pid), platform::Currency::FromRaw(-10000));
  }
  QString Get_Stock_Code(int pid) override { return "SC" + QString::number(pid); }
  void Add_Product_To_Sale(int pid, int qty, platform::Currency price, const QString& sc, const QString& caption,
                           int bid) override {
    lines.push_back({pid, qty, price, sc, caption, bid});
  }
  bool OInsertFlag() const override { return false; }
  void Add_To_Order_Box(bool ins, const QString& desc, const QString& t, const QString& pid, int bid, int qty) override {
    kitchen.push_back({ins, desc, t, pid, bid, qty});
  }
};

class ButtonsTest : public TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    Pages = std::make_unique<warehouse::TButtonPages>(DM, Order);
    Products = std::make_unique<warehouse::TTabletProducts>(DM, Order, *Pages);
  }
  // The row's column (NAME, PAGE) as text; "<none>" without a row.
  QString Col(const QString& name, int page, const QString& column) {
    const QVariant v = DM.Scalar("select " + column + " from BUTTONS where NAME = ? and PAGE = ? order by rowid limit 1",
                                 {name, page});
    return v.isValid() ? v.toString() : QStringLiteral("<none>");
  }
  void Set(const QString& name, int page, const QString& column, const QVariant& value) {
    DM.Exec("update BUTTONS set " + column + " = ? where NAME = ? and PAGE = ?", {value, name, page});
    DM.CommitWork();
  }
  int Rows(int page) { return Count("select count(*) from BUTTONS where PAGE = ?", {page}); }
  const warehouse::RButtonFace& Face(const QString& name) { return *Pages->Face(name); }
  void Press(const QString& name) { Pages->EditButtonExecuteExecute(name); }
  // Menu page 1 shown, then item page `page` opened by its menu button.
  void OpenItemPage(int page) {
    Pages->ShowMenu();
    Press(QStringLiteral("Select%1").arg(page));
    ASSERT_EQ(Pages->PageNum, page);
  }
  void StartEditing() { Pages->SetEditing(true); }

  NotedOrder Order;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<warehouse::TButtonPages> Pages;
  std::unique_ptr<warehouse::TTabletProducts> Products;
};

}  // namespace tablettest
