// Shelf labels of the create page as label requests to a scripted local server: the copies asked for, the
// checked items of the create list, the entry's own label, and the request text itself.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "shared/LocalServerEndpoint.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "warehouse/PrintRequests.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

class PrintRequestsTest : public whtest::WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    Peer = testsupport::FakeLocalServerTls(LocalServerPasswordSetting());
    WriteSettings(QString("[Server]\nIP=127.0.0.1\nPORT=%1\n[AppSettings]\nSavedIP=yes\n").arg(Peer->Port()));
    Form = Start();
  }
  void TearDown() override { Settle(); }
  void Settle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->AniIndicator1->isVisibleTo(Form.get()); }, 20000));
  }
  // The label texts the server received.
  QStringList Labels() {
    Settle();
    QStringList texts;
    for (const auto& call : Peer->CallsOf("Print_Label_Text")) {
      EXPECT_EQ(call.Sent[0].toString(), kShippedClientPassword);
      texts << call.Sent[1].toString();
    }
    return texts;
  }
  static QJsonArray Items(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object().value("printInfo").toArray();
  }
  void AddCreateRow(const QString& name, const QString& code, double retail) {
    warehouse::RCreateRow r;
    r.Name = name;
    r.Description = name;
    r.StockCode = code;
    r.RetailPrice = retail;
    r.Quantity = 1;
    ASSERT_TRUE(Form->Lists.AddValueToExportTable(r));
  }
  // The create list view's row that shows the item.
  int ViewRow(const QString& name) const {
    for (int r = 0; r < Form->ListModel1->Count(); ++r)
      if (Form->ListModel1->Text(r).startsWith(name.toUpper())) return r;
    ADD_FAILURE() << "not listed: " << name.toStdString();
    return -1;
  }
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Form;
};

TEST(LabelJson, CompactInTheMembersOrder) {
  EXPECT_EQ(warehouse::BuildLabelJson("Rooibos \"Red\" Tea", "600123", "45.00", "R", "2"),
            R"({"printInfo":[{"DBorText":"text","itemName":"Rooibos \"Red\" Tea","itemCode":"600123",)"
            R"("itemPrice":"45.00","CurrStr":"R","DB_Rec_Count":"2"}]})");
  EXPECT_EQ(warehouse::BuildLabelJson({}), R"({"printInfo":[]})");
  const QString two = warehouse::BuildLabelJson({{"A", "1", "2.00", "R", "1"}, {"Caf\u00e9\n", "2", "3.00", "R", "1"}});
  const QJsonArray items = QJsonDocument::fromJson(two.toUtf8()).object().value("printInfo").toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1].toObject().value("itemName").toString(), "Caf\u00e9\n");
}

// The item being entered: the copies dialog decides.
TEST_F(PrintRequestsTest, TheEntrysLabelPrintsTheCopiesAskedFor) {
  struct RCase {
    const char* name;
    std::optional<QString> answer;
    QString message;
    bool sent;
  } cases[] = {{"zero", QString("0"), {}, false},        {"negative", QString("-3"), {}, false},
               {"empty", QString(" "), {}, false},       {"cancelled", std::nullopt, {}, false},
               {"not a number", QString("abc"), "Only enter numbers", false},
               {"two", QString("2"), {}, true}};
  Form->ShowCreatePage();
  Form->Edit1->setEditText("Tea, hot");
  Form->Edit2->setText("600123");
  Form->Edit4->setText("45.00");
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs->ExpectInput("Copies", c.answer);
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    Form->SpeedButton11->click();
    EXPECT_EQ(Labels().size(), c.sent ? 1 : 0);
  }
  ASSERT_EQ(Dialogs->ShownDialogs().front().value, "1") << "one copy is offered";
  const QStringList labels = Labels();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0], warehouse::BuildLabelJson("Tea", "600123", "45.00", "R", "2")) << "the name before the comma";
  EXPECT_EQ(Form->fJsonString, labels[0]);

  Form->Edit1->setEditText("  ");
  Dialogs->ExpectMessage("Enter item name");
  Form->SpeedButton11->click();
  // A port box that holds no number: said as the copies are, nothing sent.
  Form->Edit1->setEditText("Tea");
  Form->edtPORT->setText("80a");
  Dialogs->ExpectInput("Copies", QString("1")).ExpectMessage("Only enter numbers");
  Form->SpeedButton11->click();
  EXPECT_EQ(Labels().size(), 1);
}

// The checked items of the create list.
TEST_F(PrintRequestsTest, TheCheckedItemsOfTheCreateList) {
  AddCreateRow("Garden Hose 880011", "880011", 199.99);
  AddCreateRow("Hose Reel 880012", "880012", 350);
  AddCreateRow("Nozzle 880013", "880013", 25);
  Form->ShowCreateList();
  Dialogs->ExpectMessage("Select the item you want to print");
  Form->SpeedButton12->click();

  // Two checked and Yes: one request of two items, one copy each, no copies asked.
  Form->FChecked = {ViewRow("Nozzle"), ViewRow("Garden Hose")};
  Dialogs->ExpectMessage("Print selected labels? - count: 2", platform::mrNo)
      .ExpectMessage("Print selected labels? - count: 2", platform::mrYes);
  Form->SpeedButton12->click();
  EXPECT_TRUE(Labels().isEmpty()) << "No prints nothing";
  Form->SpeedButton12->click();
  QStringList labels = Labels();
  ASSERT_EQ(labels.size(), 1);
  const QJsonArray items = Items(labels[0]);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].toObject().value("itemName").toString(), "Nozzle 880013") << "in the order they were checked";
  EXPECT_EQ(items[0].toObject().value("itemPrice").toString(), "25");
  EXPECT_EQ(items[1].toObject().value("itemCode").toString(), "880011");
  for (const QJsonValue& i : items) EXPECT_EQ(i.toObject().value("DB_Rec_Count").toString(), "1");

  // One checked: its copies.
  Form->FChecked = {ViewRow("Hose Reel")};
  Dialogs->ExpectInput("Copies", QString("3"));
  Form->SpeedButton12->click();
  labels = Labels();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1], warehouse::BuildLabelJson("Hose Reel 880012", "880012", "350", "R", "3"));

  // One checked whose row has gone from the list since: nothing.
  ASSERT_TRUE(Form->Lists.FDMemTable1.LocateNoCase({"STOCK_CODE"}, {"880012"}));
  Form->Lists.FDMemTable1.Delete();
  Dialogs->ExpectInput("Copies", QString("1"));
  Form->SpeedButton12->click();
  EXPECT_EQ(Labels().size(), 2);
}

// "Print label when adding item": one label of the new item.
TEST_F(PrintRequestsTest, AnItemAddedWithLabelsOnGetsOneLabel) {
  Form->ShowCreatePage();
  Form->Switch2->setChecked(true);
  Form->Edit1->setEditText("Garden Hose, green");
  Form->Edit2->setText("880011");
  Form->Edit3->setText("115");
  Form->edtVAT->setText("15");
  Form->Edit4->setText("199.99");
  Form->Edit5->setText("4");
  Form->cb_Supplier->setEditText("Hose Co");
  Form->cb_ProductGroup->setEditText("Garden");
  Form->cb_Category->setEditText("Hoses");
  Dialogs->ExpectMessage("Add Garden Hose to your list?", platform::mrYes);
  Form->SpeedButton3->click();
  const QStringList labels = Labels();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0], warehouse::BuildLabelJson("Garden Hose", "880011", "199.99", "R", "1"));
}

}  // namespace
