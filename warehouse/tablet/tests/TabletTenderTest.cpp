// The tablet tender's own parts: the keypad and its separator, the box texts, the payment rows, the close
// of a sale as one unit, and the quick till's description list.
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/TabletTender.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace {

using platform::Currency;
using warehouse::TTenderBox;

class TabletTenderPartsTest : public tablettest::TabletDbTest {
protected:
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  // An open sale with one stored payment of each given way.
  void AddOpenSale(int id, const QList<QPair<QString, QString>>& payments = {}) {
    DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, INVREF, USERID, TABLENUMBER) values (?, 'open', 0, 3, 'T1')",
            {id});
    DM.Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT, USERID) "
            "values (?, ?, 1, 1, 150, 'open', 9)",
            {id, id});
    for (const auto& [way, amount] : payments)
      DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, ?, ?, 'r')",
              {DM.GetNewPrimaryKey("PAYMENTTEMP", "PAYMENTID"), id, way, amount});
    DM.CommitWork();
  }
  QStringList Payments(int id) {
    QStringList rows;
    QSqlQuery q = DM.Exec("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", {id});
    while (q.next()) rows << q.value(0).toString() + " " + Currency::FromVariant(q.value(1)).Format(2);
    return rows;
  }
  QString Comment(const QString& table, int id) {
    return DM.Scalar("select max(COMMENT) from " + table + " where OPENTABLEID = ?", {id}).toString();
  }
  warehouse::RTenderClose Close(int id, QList<QPair<QString, Currency>> payments) {
    warehouse::RTenderClose c;
    c.OpenTableID = id;
    c.CRegID = 1;
    c.Total = Currency(150);
    c.TableVat = Currency::FromString(u"19.5652");
    c.Payments = std::move(payments);
    return c;
  }
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(TabletTenderPartsTest, TheKeypadWritesOneSeparatorAndTwoDecimalsIntoTheTappedBox) {
  struct {
    const char* Locale;
    QStringList Keys;
    QString Text;
  } cases[] = {
      {"C", {"1", "2", ".", "5"}, "12.5"},
      {"C", {"1", ".", ".", "5"}, "1.5"},
      {"C", {"7", ".", "1", "2", "9"}, "7.12"},
      {"C", {".", "5"}, ".5"},
      {"C", {"9", "9", "Back"}, "9"},
      {"C", {"Back"}, ""},
      {"C", {"4", "x", "+"}, "4"},
      {"de_DE", {"3", ".", "2", "5", "1", "."}, "3,25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((QString(c.Locale) + " " + c.Keys.join(' ')).toStdString());
    QLocale::setDefault(QLocale(c.Locale));
    warehouse::TTabletTender t(DM);
    t.ResetTender();
    t.fFocused = "zapper";
    for (const QString& k : c.Keys) t.KeypadPress(k);
    EXPECT_EQ(t.Box(TTenderBox::Zapper), c.Text);
    EXPECT_EQ(t.TZapper, warehouse::ReadTenderText(c.Text).value_or(Currency()));
    EXPECT_EQ(t.Box(TTenderBox::Cash), "");
  }
  QLocale::setDefault(QLocale::c());
  warehouse::TTabletTender t(DM);
  t.fFocused = "nowhere";
  t.KeypadPress("5");
  for (TTenderBox b : warehouse::kTenderBoxes) EXPECT_EQ(t.Box(b), "");
}

TEST_F(TabletTenderPartsTest, RecalcSumsTheBoxesAndEmptiesOneThatIsNoAmount) {
  warehouse::TTabletTender t(DM);
  t.TheTotalSales = Currency(150);
  t.Box(TTenderBox::Cash) = "100";
  t.Box(TTenderBox::Card) = "20.50";
  t.Box(TTenderBox::Voucher) = "abc";
  t.RecalcTender();
  EXPECT_EQ(t.TotalSale, Currency::FromString(u"120.5"));
  EXPECT_EQ(t.TableChange, Currency::FromString(u"-29.5"));
  EXPECT_EQ(t.Box(TTenderBox::Voucher), "");
  EXPECT_EQ(t.TVH, Currency());
  EXPECT_EQ(t.Amount_Edit, "Tender: " + Currency::FromString(u"120.5").FormatCurrency());
  EXPECT_EQ(t.ChangeEdit, "Change: " + Currency::FromString(u"-29.5").FormatCurrency());
  // "Swipe" puts the amount due into an empty card box only.
  t.Box(TTenderBox::Card).clear();
  t.Swipe();
  EXPECT_EQ(t.fFocused, "card");
  EXPECT_EQ(t.Box(TTenderBox::Card), "150.00");
  t.Box(TTenderBox::Card) = "5";
  t.Swipe();
  EXPECT_EQ(t.Box(TTenderBox::Card), "5");
}

TEST_F(TabletTenderPartsTest, PaymentRowsAreOnePerWayAndAStoredSaleShowsThemInTheirBoxes) {
  AddOpenSale(4, {{"Credit Card", "100"}, {"Cash", "50"}});
  AddOpenSale(5, {{"Cash", "9"}});
  warehouse::TTabletTender t(DM);
  t.ResetTender();
  t.LoadStoredPayments(4);
  EXPECT_EQ(t.Box(TTenderBox::Cash), "50.00");
  EXPECT_EQ(t.Box(TTenderBox::Card), "100.00");
  EXPECT_EQ(t.Box(TTenderBox::Zapper), "");
  EXPECT_EQ(t.fInputFocus, "card") << "the last way found takes the focus";
  EXPECT_EQ(t.fFocused, "cash");
  EXPECT_EQ(t.fPaymentReference, "r");

  t.fPaymentReference = "ab";
  t.SavePaymentRow(4, "60.00", "Cash");
  t.SavePaymentRow(4, "5", "Zapper");
  EXPECT_EQ(Payments(4), QStringList({"Credit Card 100.00", "Cash 60.00", "Zapper 5.00"}));
  EXPECT_EQ(DM.Scalar("select REFERENCE from PAYMENTTEMP where OPENTABLEID = 4 and WAYOFPAYMENT = 'Cash'").toString(), "AB");
  EXPECT_EQ(DM.Scalar("select max(PAYMENTID) from PAYMENTTEMP").toInt(), 4) << "the next key of the whole table";
  EXPECT_THROW(t.SavePaymentRow(4, "x", "Cash"), platform::Exception);
  t.DeletePayments(4);
  EXPECT_EQ(Payments(4), QStringList());
  EXPECT_EQ(Payments(5), QStringList({"Cash 9.00"}));
}

TEST_F(TabletTenderPartsTest, AClosedSaleHasItsTotalsStateAndPaymentsTogether) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
  AddOpenSale(4, {{"Voucher", "30"}});
  warehouse::TTabletTender t(DM);
  ASSERT_TRUE(t.CloseSale(Close(4, {{"Credit Card", Currency(100)}, {"Cash", Currency(50)}})));
  EXPECT_EQ(Comment("OPENTABLETEMP", 4), "closed");
  EXPECT_EQ(Comment("SOLDLINKSTEMP", 4), "closed");
  EXPECT_EQ(DM.Scalar("select USERID from SOLDLINKSTEMP where OPENTABLEID = 4").toInt(), 3) << "the sale's user";
  EXPECT_EQ(Currency::FromVariant(DM.Scalar("select TOTAL from OPENTABLETEMP where OPENTABLEID = 4")), Currency(150));
  EXPECT_EQ(Currency::FromVariant(DM.Scalar("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 4")),
            Currency::FromString(u"19.5652"));
  EXPECT_EQ(warehouse::ReadTabletStamp(DM.Scalar("select LASTUPDATE from OPENTABLETEMP where OPENTABLEID = 4")),
            platform::Clock::Now());
  EXPECT_EQ(Payments(4), QStringList({"Credit Card 100.00", "Cash 50.00"}));
  // A sale whose header is gone writes nothing.
  EXPECT_FALSE(t.CloseSale(Close(99, {{"Cash", Currency(1)}})));
  EXPECT_EQ(Payments(99), QStringList());
  platform::Clock::Reset();
}

TEST_F(TabletTenderPartsTest, AFaultWhileWritingThePaymentsLeavesTheSaleOpenWithItsOldPayments) {
  AddOpenSale(4, {{"Voucher", "30"}});
  const struct {
    const char* Trigger;
    const char* Message;
  } cases[] = {
      {"create trigger fail before delete on PAYMENTTEMP begin select raise(abort, 'disk full'); end",
       "error deleting payment"},
      {"create trigger fail before insert on PAYMENTTEMP begin select raise(abort, 'disk full'); end",
       "error updating payment"},
      {"create trigger fail before update of COMMENT on SOLDLINKSTEMP begin select raise(abort, 'disk full'); end",
       "disk full"},
  };
  warehouse::TTabletTender t(DM);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    DM.Exec(c.Trigger);
    DM.CommitWork();
    Dialogs->ExpectMessage(c.Message);
    EXPECT_FALSE(t.CloseSale(Close(4, {{"Cash", Currency(150)}})));
    EXPECT_EQ(Comment("OPENTABLETEMP", 4), "open");
    EXPECT_EQ(Comment("SOLDLINKSTEMP", 4), "open");
    EXPECT_EQ(Payments(4), QStringList({"Voucher 30.00"}));
    DM.Exec("drop trigger fail");
    DM.CommitWork();
  }
  ASSERT_TRUE(t.CloseSale(Close(4, {{"Cash", Currency(150)}})));
  EXPECT_EQ(Payments(4), QStringList({"Cash 150.00"}));
}

TEST_F(TabletTenderPartsTest, ADescriptionIsKeptOnceWhateverItsCaseAndBlanks) {
  warehouse::TTabletTender t(DM);
  t.LoadDescriptions();
  EXPECT_TRUE(t.Descriptions.isEmpty()) << "no file yet";
  t.AddDescription("  Delivery fee ");
  t.AddDescription("DELIVERY FEE");
  t.AddDescription("Corkage");
  t.SaveDescriptions();
  warehouse::TTabletTender again(DM);
  again.LoadDescriptions();
  EXPECT_EQ(again.Descriptions, QStringList({"Delivery fee", "Corkage"}));
  EXPECT_EQ(t.DescriptionFile(), Home.Path("Quelto WH Docs/Tenderdescription.txt"));
}

}  // namespace
