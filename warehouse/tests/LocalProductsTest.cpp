// "Load Local" against the real local server: the store's products arrive in the product list and, item by
// item, in the tablet database.
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>

#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tests/LocalServerFixture.h"

namespace {

class LocalProductsTest : public whtest::LocalServerTest {};

TEST_F(LocalProductsTest, LoadLocalBringsTheStoresProductsIntoTheProductListAndTheTablet) {
  StartServer();
  warehouse::TTabletServices tablet;
  auto form = Start(&tablet);
  tablet.Attach(form.get());
  tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));
  form->cb_Category->setEditText("From the store");
  form->MasterButton->click();
  Dialogs->ExpectMessage("Products was loaded");
  form->ClickMenu("Load Local");
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Find);
  EXPECT_FALSE(form->MultiViewPanel->isVisible());
  ASSERT_TRUE(Answered(*form));
  EXPECT_EQ(Dialogs->Pending(), 0u) << Dialogs->Messages().join("|").toStdString();

  // Every product of the store, by name and first bar code, and the tablet holds each of them.
  QStringList store;
  Own().Db().transaction();
  {
    QSqlQuery q(Own().Db());
    ASSERT_TRUE(q.exec("select trim(P.PRODUCTNAME) || '|' || coalesce((select first 1 trim(B.BARCODE) from BARCODE B "
                       "where B.PRODUCTID = P.PRODUCTID and B.TYPE = 'Bar C' order by B.BARCODEID), '') from PRODUCT P"));
    while (q.next()) store << q.value(0).toString();
  }
  Own().Db().commit();
  ASSERT_FALSE(store.isEmpty());
  QStringList listed;
  warehouse::TWarehouseMemTable& t = form->Lists.mtProducts;
  for (int r = 0; r < t.RecordCount(); ++r)
    listed << t.Row(r).value(t.FieldIndex("PRODUCTNAME")) + '|' + t.Row(r).value(t.FieldIndex("BAR_CODE"));
  store.sort();
  listed.sort();
  EXPECT_EQ(listed, store);
  tablet.DM1.CommitWork();
  // Products are kept by name: one tablet product per name of the store.
  QSet<QString> names;
  for (const QString& s : store) names.insert(s.section('|', 0, 0).toLower());
  EXPECT_EQ(tablet.DM1.Scalar("select count(*) from PRODUCT where CATEGORIE = 'From the store'").toInt(), names.size());
  EXPECT_FALSE(QFile::exists(Doc("Quelto_WHApp_Products_Local.CSV"))) << "the download goes once imported";
}

}  // namespace
