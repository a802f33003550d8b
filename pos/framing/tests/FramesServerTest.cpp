// The frame construction screen while the database server goes away: a price that cannot be read adds no
// line and says so, the product defaults that cannot be written say so, and both work once it is back.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/framing/FPDetailU.h"
#include "pos/framing/FramesU.h"
#include "pos/framing/tests/FramingFixture.h"
#include "shared/FDConnection.h"

namespace {

// The test's store is moved to a private server of its own, which the test can kill and restart
// while its forms stay open.
class FramesServerTest : public framingtest::FramingDbTest {
protected:
  void SetUp() override {
    FramingDbTest::SetUp();
    // The 100 cm frame in moulding M10 needs 112 cm, between the fixture's sizes 110 (160.00) and
    // 120 (180.00). This row at 117 is the nearest size above, so its 200.00 is the price expected
    // at the end.
    Exec("insert into PRICECODE (PRICECODEID, UNITEDCM, P1) values (4, 117, 200)");
    Commit();
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    // The base fixture is torn down first, while the server its store was moved to still exists.
    FramingDbTest::TearDown();
    Server.reset();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(FramesServerTest, NothingIsAddedOrWrittenWhileTheServerIsGoneAndAllWorksOnceItIsBack) {
  TFramesMainForm f;
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.ShowPage(2);
  f.UnitedEdit->setText("100");
  f.PriceBox->setCurrentIndex(f.PriceBox->findText("P1"));
  f.MoldingBox->setCurrentIndex(f.MoldingBox->findText("M10"));
  // The category is committed before the dialog is built, so that the dialog can find key 9 while
  // the server still answers.
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (9, 'Frames', 2, 1, 1)");
  Commit();
  TFPDetailForm d;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  d.CompNameBox->SetKeyValue(editortest::kAcme);
  d.CatDBComboBox->SetKeyValue(9);
  ASSERT_TRUE(d.CatDBComboBox->KeyValue().isValid());
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please try again once the server answers");
    f.MoldingAddB->click();
  }
  // Two rows is the grid without lines; the first line added makes three and stands in row 1.
  EXPECT_EQ(f.SGrid->rowCount(), 2) << "no line";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("There is a proble with \"Your info\". (code 1)");
    d.OKB->click();
  }
  EXPECT_FALSE(d.isVisible()) << "the dialog closes all the same";
  Server->Restart();
  {
    testsupport::ScopedDialogs dialogs;
    // The supplier question is left without an answer, and the line is still expected.
    dialogs->ExpectInput("Enter description", QString("oak")).ExpectInput("Enter supplier", std::nullopt);
    dialogs->ExpectInput("Enter Frame Code", QString("F1"));
    f.MoldingAddB->click();
  }
  ASSERT_EQ(f.SGrid->rowCount(), 3);
  EXPECT_EQ(f.SGrid->item(1, 6)->text(), "200.00");
  EXPECT_EQ(f.TotExEdit->text(), "200.00");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Do you want to Save the changes you made!", platform::mrNo);
    f.close();
  }
  // A second dialog is used because the first closed without saving its choices.
  TFPDetailForm again;
  again.show();
  again.CompNameBox->SetKeyValue(editortest::kAcme);
  again.CatDBComboBox->SetKeyValue(9);
  again.OKB->click();
  EXPECT_EQ(Scalar("select FPSUPP || '/' || FPCAT from YOURINFO where YOURKEY = 1").toString(), "1/9");
}

}  // namespace
