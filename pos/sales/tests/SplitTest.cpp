// Split and transfer on a real store database (embedded, and through the loopback server): units of a
// table's sale moved to a new split with their own prices, discounts and weights, the totals of both sales
// adding up to the sale before, credit notes copied, and a failed split leaving everything as it was.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "pos/sales/SplitU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/sales/tests/SaleCommandFixture.h"
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;

namespace {

constexpr int kMince = 503;

class SplitTest : public salecommandtest::SaleCommandTest {
protected:
  void SetUp() override {
    SaleCommandTest::SetUp();
    Product({.id = kMince, .name = "Mince", .retail = "100.0000", .selPerKg = "yes", .unit = "kg"});
    MainForm->CommitWork();
    InstallSplitForm();
  }
  // The table: three cokes, two pies at 10% off, a chips and half a kilo of mince (140.00); stored.
  int FourLineTable() {
    Scan(salecommandtest::kCoke, 3);
    Scan(salecommandtest::kPie, 2);
    Scan(salecommandtest::kChips, 1);
    for (RProductDetails& l : Cash->ProductsSold)
      if (l.PID_Array == salecommandtest::kPie) {
        l.P_DiscArray = "yes";
        l.P_Discount = 10;
      }
    RProductDetails mince = saletest::Line(kMince, "Mince", 1, 100, 60);
    mince.U_Array = "kg";
    mince.P_SPKGArray = "yes";
    mince.P_WeightArray = 0.5;
    mince.P_WTotalArray = 50;
    mince.P_WTotalExclArray = 50 / 1.15;
    mince.P_SoldWith_VAT_Array = "yes";
    mince.P_DiscArray = "no";
    Cash->ProductsSold << mince;
    Cash->ShowSale();
    return Store();
  }
  Currency Money(const QString& sql, const QVariantList& params) { return Currency::FromVariant(Value(sql, params)); }
  Currency HeaderTotal(int id) { return Money("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id}); }
  // Runs the split command; `work` picks the units on the dialog and ends it.
  // `message` is a message the dialog shows.
  void Split(std::function<void(TSplitForm&)> work, const QString& message = {}) {
    Dialogs->ExpectModal("TSplitForm", [work](platform::Form& f) {
      auto& split = static_cast<TSplitForm&>(f);
      split.DoFormShow();
      work(split);
      return split.ModalResult();
    });
    if (!message.isEmpty()) Dialogs->ExpectMessage(message);
    Cash->SplitOrTransfer(false, 0);
  }
  // Moves the first source item whose text starts with `text` to the target list.
  static void Pick(TSplitForm& split, const QString& text) {
    for (int i = 0; i < split.OrBox->count(); ++i)
      if (split.OrBox->item(i)->text().startsWith(text)) {
        split.OrBox->setCurrentRow(i);
        split.MoveRight();
        return;
      }
    ADD_FAILURE() << "no item " << text.toStdString();
  }
  void SplitsAddUp();
};

void SplitTest::SplitsAddUp() {
  const int source = FourLineTable();
  ASSERT_EQ(HeaderTotal(source), Currency(140));
  const QString tNumber = Cash->ServerTableNum;
  Split([](TSplitForm& split) {
    EXPECT_EQ(split.OrBox->count(), 7);
    Pick(split, "Coke");
    Pick(split, "Pie");
    Pick(split, "0.5kg Mince");
    split.DoneButtonClick();
  });
  const int target = Cash->opentable_ID_Var;
  ASSERT_NE(target, source);
  EXPECT_EQ(Value("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {target}).toString(), tNumber + "-1");
  EXPECT_EQ(Value("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {target}).toInt(), source);

  // Each unit keeps its price, discount and weight; both headers carry their own totals.
  EXPECT_EQ(HeaderTotal(target), Currency::FromString(u"82.50"));
  EXPECT_EQ(HeaderTotal(source), Currency::FromString(u"57.50"));
  EXPECT_EQ(HeaderTotal(source) + HeaderTotal(target), Currency(140));
  const QString linkOf = "select %1 from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
                         "where l.OPENTABLEID = ? and p.PRODUCTID = ?";
  EXPECT_EQ(Money(linkOf.arg("l.TOTAL"), {target, salecommandtest::kPie}), Currency::FromString(u"22.50"));
  EXPECT_EQ(Money(linkOf.arg("l.TOTAL"), {source, salecommandtest::kPie}), Currency::FromString(u"22.50"));
  EXPECT_EQ(Money(linkOf.arg("l.COST"), {source, salecommandtest::kCoke}), Currency(12));
  EXPECT_EQ(Value(linkOf.arg("l.QUANTITY"), {source, salecommandtest::kCoke}).toInt(), 2);
  EXPECT_EQ(Value(linkOf.arg("l.WEIGHT"), {target, kMince}).toDouble(), 0.5);
  EXPECT_EQ(Value(linkOf.arg("count(*)"), {source, kMince}).toInt(), 0);

  // The screen shows the new split.
  EXPECT_EQ(Lines().size(), 3);
  EXPECT_EQ(Cash->ToTalEdit->text(), "82.50");
}

TEST_F(SplitTest, ASplitTableAddsUpToTheSaleBefore) { SplitsAddUp(); }

class SplitServerTest : public SplitTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(SplitServerTest, ASplitThroughTheServerAddsUpToTheSaleBefore) { SplitsAddUp(); }

TEST_F(SplitTest, AFailedSplitMovesNothing) {
  const int source = FourLineTable();
  ExecSql(Sql(), "create exception E_REFUSED 'refused'");
  MainForm->CommitWork();
  ExecSql(Sql(), "create trigger T_REFUSE for SOLDLINKSTEMP before insert as begin exception E_REFUSED; end");
  MainForm->CommitWork();
  const int headers = Value("select count(*) from OPENTABLETEMP").toInt();

  Split(
      [](TSplitForm& split) {
        Pick(split, "Chips");  // the link row itself moves
        Pick(split, "Coke");   // a unit needs a new link: refused
        split.DoneButtonClick();
      },
      "The split could not be stored; nothing was moved");
  EXPECT_EQ(Cash->opentable_ID_Var, source);
  EXPECT_EQ(Value("select count(*) from OPENTABLETEMP").toInt(), headers);
  EXPECT_EQ(Value("select sum(QUANTITY) from SOLDLINKSTEMP where OPENTABLEID = ?", {source}).toInt(), 7);
  EXPECT_EQ(HeaderTotal(source), Currency(140));
}

TEST_F(SplitTest, ACreditNoteSplitCopiesAndLeavesItsSourceAlone) {
  Cash->gCreditDetails.CreditFlag = true;
  Cash->gCreditDetails.CreditLink_OTID = 77;
  Scan(salecommandtest::kCoke, 2);
  const int source = Store();
  Split([](TSplitForm& split) {
    EXPECT_EQ(split.Panel_2->text(), "New credit note");
    Pick(split, "Coke");
    split.DoneButtonClick();
  });
  EXPECT_EQ(Cash->opentable_ID_Var, source);
  EXPECT_EQ(Value("select sum(QUANTITY) from SOLDLINKSTEMP where OPENTABLEID = ?", {source}).toInt(), 2);
  const QVariant target = Value("select OPENTABLEID from OPENTABLETEMP where OPENTABLEID <> ? and SALEISACREDIT", {source});
  ASSERT_TRUE(target.isValid());
  EXPECT_EQ(Value("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {target}).toInt(), 77);
  EXPECT_EQ(Money("select sum(TOTAL) from SOLDLINKSTEMP where OPENTABLEID = ?", {target}), Currency(10));
  EXPECT_EQ(HeaderTotal(target.toInt()), Currency(10));
}

TEST_F(SplitTest, TheDialogFitsTheTillsDisplays) {
  FourLineTable();
  TSplitForm split(*Cash);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    split.hide();
    split.setScreen(screen);
    split.show();
    QApplication::processEvents();
    if (size == QSize(1024, 768)) {
      Pick(split, "Pie");
      testsupport::Screenshot(split, "split");
    }
    EXPECT_TRUE(testsupport::Fits(split));
  }
  EXPECT_EQ(split.OrBox->count(), 6);
  split.hide();
}

TEST_F(SplitTest, SplitNumbersCountAmongTheSalesChildren) {
  const struct {
    QString tNumber;
    QStringList taken;  // T-numbers of splits of sale 500 already open
    QString next;
  } cases[] = {
      {"5", {}, "5-1"},
      {"5", {"5-1", "5-2"}, "5-3"},
      {"5-2", {"5-1"}, "5-2"},
  };
  int key = 9000;
  for (const auto& c : cases) {
    ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID >= 9000");
    for (const QString& t : c.taken)
      ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, INVREF, TABLENUMBER, COMMENT) values (?, 500, ?, 'open')",
              {key++, t});
    EXPECT_EQ(splitsale::NextSplitNumber(Sql(), c.tNumber, 500), c.next) << c.tNumber.toStdString();
  }
}

}  // namespace
