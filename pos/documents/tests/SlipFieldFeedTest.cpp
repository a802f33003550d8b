// The field feed of the report-template slip: the walk over the sale's lines, and the value of every
// field name a layout may use, under the settings and integration results that change them.
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/documents/tests/SlipTestLines.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

namespace {

using namespace slipfixture;

// Appends the lines and has the sale add them up as the last step, so figures that enter the sums,
// such as tax rates and a discount, are set before the call, as the totals test does. What Fill
// assigns itself can only be changed after it.
void Fill(TOpenSale& sale, const QList<Line>& lines) {
  sale.VATReg = "yes";
  sale.fVatTag = "#";
  sale.gCurrency.TheSymbol = "$";
  sale.PhysicalAddress = "12 Main Road ";
  sale.Building = "Suite 4";
  sale.CityPH = "Cape Town";
  sale.PostalCodePH = "8001";
  sale.Tel = "021 555 0100";
  sale.email = "Shop@Example.com";
  sale.Website = "www.example.com";
  // With the flag down the Date field is built from TableDate and TableTime below; once a test
  // raises it, the field follows the clock and the locale's twelve-hour form instead.
  sale.NewTableFlag = false;
  sale.opentable_ID_Var = 4711;
  sale.TableDate = QDate(2026, 3, 9);
  sale.TableTime = QTime(14, 5, 7);
  sale.gLoyatyInvRef = "LV-1";
  for (const Line& l : lines) sale.ProductsSold << Make(l);
  sale.AddAllToList();
}

// An unanswered field and an empty one both come back as an empty string here, so a test that has
// to tell them apart looks at isValid() on the value itself.
QString Text(const TSlipFieldFeed& feed, const char* name) { return feed.Value(name).toString(); }

class SlipFieldFeedTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // Expected texts such as 3/9/26 and 1,500.00 are written in the US manner. The default locale
    // and the clock hold for the whole process, so TearDown puts both back for the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(20, 30, 5)));
  }
  void TearDown() override {
    platform::Clock::Reset();
    QLocale::setDefault(QLocale::c());
  }
  // The feed is not handed this object, yet a value written here changes its next answer. That
  // lets a test switch a setting between two Value calls on the same feed.
  platform::Registry Registry;
};

// Cancelled lines are those with quantity 0. Of the six lines, 0 and 5 are visited because they
// are the ends of the list, 1 and 4 because something was sold, while 2 and 3 are stepped over
// together, so one Next may pass several lines.
TEST_F(SlipFieldFeedTest, WalkVisitsFirstAndLastLinesAndSkipsCancelledLinesBetween) {
  TOpenSale sale;
  Fill(sale, {L("Void").Qty(0), L("Tea").Qty(2), L("Gone").Qty(0),
              L("Gone too").Qty(0), L("Bread"), L("Void last").Qty(0)});
  TSlipFieldFeed feed(sale);
  platform::ReportDataSource& source = feed;  // what the report engine sees
  QList<int> visited;
  QStringList qty, items;
  for (source.First(); !source.Eof(); source.Next()) {
    visited << feed.gS2_POS;
    qty << source.Value("Qty").toString();
    items << source.Value("Item").toString();
    EXPECT_EQ(source.Value("Company"), feed.Value("Company")) << "every record answers the heading";
  }
  EXPECT_EQ(visited, QList<int>({0, 1, 4, 5}));
  EXPECT_EQ(qty, QStringList({"", "2", "1", ""})) << "a visited cancelled line prints an empty row";
  EXPECT_FALSE(feed.Value("Qty").isValid()) << "past the end the line fields stay unanswered";

  // The sale shrank under the feed: the position lies outside it.
  feed.gS2_POS = 3;
  // Two lines leave 0 and 1 as valid positions. Position 3 must then count as the end, since
  // reading a line there would run outside the list.
  sale.ProductsSold.resize(2);
  EXPECT_TRUE(feed.Eof());
  EXPECT_FALSE(feed.Value("Item").isValid());
}

// First lands on the end at once when there are no lines, so heading and totals must be answered
// without a current record. The caption and amount memos still have two rows each, which pair up.
TEST_F(SlipFieldFeedTest, AnEmptySaleHasNoRecordsButAnswersItsHeadingAndTotals) {
  TOpenSale sale;
  Fill(sale, {});
  TSlipFieldFeed feed(sale);
  feed.CompanyName = "Quelto Test Shop";
  feed.First();
  EXPECT_TRUE(feed.Eof());
  EXPECT_EQ(Text(feed, "Company"), "Quelto Test Shop");
  EXPECT_EQ(Text(feed, "TotalsMemo"), "VAT\nTOTAL\n");
  EXPECT_EQ(Text(feed, "PriceTotals_Memo"), "$0.00\n$0.00\n");
}

TEST_F(SlipFieldFeedTest, HeadingAndSaleFieldsByName) {
  TOpenSale sale;
  Fill(sale, {L("Tea")});
  // Slip memos hold CR LF line ends; the feed hands them out with a plain LF, which is what the
  // Customer check further down expects.
  sale.gSlipInfo.Customer_Memo = "TO: Ann\r\nCell 082";
  sale.gSlipInfo.InfoMemo = "Taxable R10.00";
  sale.gSlipInfo.OrderNumber = "  ";
  sale.gCreditDetails.CreditReason = "Damaged";
  TSlipFieldFeed feed(sale);
  feed.CompanyName = "Quelto Test Shop";

  EXPECT_EQ(Text(feed, "CompanyAddress"), "12 MAIN ROAD  SUITE 4 CAPE TOWN 8001");
  EXPECT_EQ(Text(feed, "CompanyContact"), "TEL 021 555 0100\nshop@example.com\nwww.example.com");
  EXPECT_EQ(Text(feed, "Date"), "Opened at 14:05:07 3/9/26");
  EXPECT_EQ(Text(feed, "voucherReference"), "LV-1");
  EXPECT_EQ(Text(feed, "Customer"), "TO: Ann\nCell 082");
  EXPECT_EQ(Text(feed, "InfoMemo"), "Taxable R10.00");
  EXPECT_EQ(Text(feed, "InvoiceType"), "TAX INVOICE") << "the invoice heading setting's default";
  // This is a valid value holding an empty string, unlike the invalid value the checks below look
  // for. With the setting on, a blank order number turns from the first into the second.
  EXPECT_EQ(feed.Value("OrderNumber"), QVariant(QString())) << "order numbers off: empty";
  EXPECT_FALSE(feed.Value("WhyCredit").isValid()) << "only with the Zambian tax device";
  EXPECT_FALSE(feed.Value("company").isValid()) << "names compare exactly";
  EXPECT_FALSE(feed.Value("NoSuchField").isValid());
  EXPECT_FALSE(feed.Value("QRText").isValid());
  EXPECT_FALSE(feed.Value("FIRS_SID").isValid());
  EXPECT_FALSE(feed.Value("memLoyalty").isValid());

  Registry.WriteBool("Slip", "TTableNum", true);
  EXPECT_FALSE(feed.Value("OrderNumber").isValid()) << "a blank order number stays unanswered";
  sale.gSlipInfo.OrderNumber = "T12";
  EXPECT_EQ(Text(feed, "OrderNumber"), "T12");
  // The heading is chosen in three steps: the sale's own Invoice_Type if it has one, else this
  // setting, else the default. The checks climb that order one step at a time.
  Registry.WriteString("Invoice", "Header", "QUOTATION");
  EXPECT_EQ(Text(feed, "InvoiceType"), "QUOTATION");
  sale.gSlipInfo.Invoice_Type = "CREDIT NOTE";
  EXPECT_EQ(Text(feed, "InvoiceType"), "CREDIT NOTE");

  feed.Integrations.ZAR_Active = true;
  EXPECT_EQ(Text(feed, "WhyCredit"), "Credit reason: Damaged");

  sale.NewTableFlag = true;
  // Without a city the postal code goes too, although 8001 is still set. In the contact block the
  // empty phone and mail leave no blank rows.
  sale.CityPH.clear();
  sale.Tel.clear();
  sale.email.clear();
  EXPECT_EQ(Text(feed, "Date"), "Opened at 8:30:05 PM 12/17/26");
  EXPECT_EQ(Text(feed, "CompanyAddress"), "12 MAIN ROAD  SUITE 4") << "no city: the address untrimmed";
  EXPECT_EQ(Text(feed, "CompanyContact"), "www.example.com");
}

// The item text and amount of one line under the settings that shape them.
TEST_F(SlipFieldFeedTest, ItemQtyAndTotalOfEachKindOfLine) {
  struct Case {
    const char* name;
    Line line;
    QList<QPair<const char*, QString>> settings;  // values of section "Slip"
    // The text is cut at 20 characters by default and at 12 once discounts are shown. A weight or
    // tax class in front counts towards the width: "B  Phone Charger Del" is 20 characters with
    // its prefix. The unit price comes on top, as in "@18.00 " before the 12 characters "Sparkling
    // Wa".
    const char* item;
    // The unit price less discount, times the quantity without its sign; a refund's price carries
    // the minus. Three at 20 less 10% give 3 x 18 = 54.00, and -2 at -15 gives -30.00. Without VAT
    // the amount is divided by 1.15: 172.50 becomes 150.00, and 23 less 10% is 20.70, which
    // becomes 18.00. A weight shows in the text but does not multiply the price.
    const char* total;
    bool zar = false;
  };
  const QList<Case> cases = {
      {"plain VAT line, description in its own case cut to 20", L("Phone Charger Deluxe Edition"), {},
       "Phone Charger Deluxe", "10.00"},
      {"unit price for more than one item", L("Tea").Qty(3).Price(1500), {{"ShowUnitPrice", "1"}},
       "@1,500.00 Tea", "4,500.00"},
      {"no unit price for a refund", L("Tea").Qty(-2).Price(-15), {{"ShowUnitPrice", "1"}}, "Tea",
       "-30.00"},
      {"non-VAT line tagged", L("Bread").Vat("no"), {}, "#Bread", "10.00"},
      {"weighed non-VAT line", L("Biltong").Price(40).Vat("no").Weighed(true).Weight(0.5).Unit("kg"), {},
       "#0.50kg Biltong", "40.00"},
      {"discount shown, text 12 wide",
       L("Sparkling Water").Qty(3).Price(20).Disc("yes").Discount(10),
       {{"ShowDisc", "1"}, {"ShowUnitPrice", "1"}}, "@18.00 Sparkling Wa 10.0%", "54.00"},
      {"discountable refund line counts like the sale does",
       L("Tea").Qty(-1).Price(-20).Disc("yes").Discount(10), {}, "Tea", "-18.00"},
      {"weighed VAT line without VAT: weight and description cut as one",
       L("Fresh Salmon Fillet").Price(172.5).Weighed(true).Weight(0.75).Unit("kg"),
       {{"SlipExclVAT", "1"}}, "0.75kg Fresh Salmon ", "150.00"},
      {"discounted VAT line without VAT", L("Tea").Price(23).Disc("yes").Discount(10),
       {{"SlipExclVAT", "1"}, {"ShowUnitPrice", "1"}}, "Tea", "18.00"},
      {"stock code and serial", L("Phone").Code("600100").Serial("SN9"), {}, "Phone 600100 SN:SN9",
       "10.00"},
      {"no stock code when off; airtime never shows its serial",
       L("Airtime").Code("AT10").Serial("PIN1").Airtime(1), {{"ShowSCode", "0"}}, "Airtime",
       "10.00"},
      {"CharCount 0 with discounts shown prints the texts empty",
       L("Phone").Code("600100").Serial("SN9").Mods(QList<RModifier>{Modifier("Extra cheese", "5")}),
       {{"ShowDisc", "1"}, {"CharCount", "0"}, {"ShowModifier", "1"}}, "\n&   SN:", "10.00"},
      {"CharCount 8 with discounts shown gives 28",
       L("A Very Long Product Description Here"), {{"ShowDisc", "1"}, {"CharCount", "8"}},
       "A Very Long Product Descript", "10.00"},
      {"modifiers with prices",
       L("Burger").Mods(QList<RModifier>{Modifier("Extra cheese", "5"), Modifier("No onion", "0")}),
       {{"ShowModifier", "1"}, {"ShowModPrice", "1"}}, "Burger\n& Extra cheese @5.00\n& No onion", "10.00"},
      {"only priced modifiers",
       L("Burger").Mods(QList<RModifier>{Modifier("Extra cheese", "5"), Modifier("No onion", "0")}),
       {{"ShowModifier", "1"}, {"ShowModPriceOnly", "1"}}, "Burger\n& Extra cheese", "10.00"},
      {"modifiers off", L("Burger").Mods(QList<RModifier>{Modifier("Extra cheese", "5")}), {}, "Burger", "10.00"},
      {"Zambian tax class in front, cut with the description", L("Phone Charger Deluxe Edition"), {},
       "B  Phone Charger Del", "10.00", true},
      {"Zambian tax class on a non-VAT line", L("Bread").Vat("no").Rate("zero"), {}, "C  #Bread",
       "10.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings outlive the loop pass. Without this the case with modifiers off would still find
    // ShowModifier on from the case before it.
    Registry.EraseSection("Slip");
    for (const auto& [value, text] : c.settings) Registry.WriteString("Slip", value, text);
    TOpenSale sale;
    Fill(sale, {c.line});
    TSlipFieldFeed feed(sale);
    feed.Integrations.ZAR_Active = c.zar;
    // Set in every case, so the ones without the flag also show that the tax class stays off the
    // text until ZAR_Active is on.
    feed.Integrations.ZRA_GetVATType = [](const QString& rate) { return rate == "zero" ? "C" : "B"; };
    feed.First();
    EXPECT_EQ(Text(feed, "Item"), c.item);
    EXPECT_EQ(Text(feed, "Total"), c.total);
    EXPECT_EQ(Text(feed, "Qty"), QString::number(c.line.qty));
  }
}

TEST_F(SlipFieldFeedTest, TotalsMemosUnderTheSettings) {
  struct Case {
    const char* name;
    QList<QPair<const char*, QString>> settings;  // "Section/Value"
    double tax1, tax2;
    const char* discount;
    const char* captions;
    const char* amounts;
  };
  // The price of 115 contains the taxes. With VAT alone, 115 / 1.15 = 100 and 15 is VAT; with 10%
  // and 5% added the divisor is 1.30, giving 88.46 + 8.85 + 4.42 + 13.27 = 115.00. A discount of
  // 23 leaves 92, which holds 12.00 VAT, yet the sub-total is 115 - 12 = 103.00. The margin is
  // measured on cost: (100 - 80) / 80 = 25%.
  const QList<Case> cases = {
      {"defaults", {}, 0, 0, "0", "VAT\nTOTAL\n", "$15.00\n$115.00\n"},
      {"without VAT, no other taxes: VAT before the sub-total",
       {{"Slip/SlipExclVAT", "1"}}, 0, 0, "0", "VAT\nSUB-TOTAL\nTOTAL\n", "$15.00\n$100.00\n$115.00\n"},
      {"without VAT and a discount: no TOTAL",
       {{"Slip/SlipExclVAT", "1"}}, 0, 0, "23", "VAT\nSUB-TOTAL\n**DISCOUNT**\nNEW-TOTAL\n",
       "$12.00\n$103.00\n$23.00\n$92.00\n"},
      {"without VAT, with both taxes",
       {{"Slip/SlipExclVAT", "1"}}, 10, 5, "0", "SUB-TOTAL\nConsumption Tax\nService Charge Tax\nVAT\nTOTAL\n",
       "$88.46\n$8.85\n$4.42\n$13.27\n$115.00\n"},
      {"tax lines off", {{"Slip/SlipShowVAT", "0"}}, 0, 0, "0", "TOTAL\n", "$115.00\n"},
      {"cost and margin",
       {{"Slip/ShowCost", "1"}}, 0, 0, "0", "VAT\nTOTAL\nTotal Cost Amount\nCost Margin\n",
       "$15.00\n$115.00\n$80.00\n$25.00%\n"},
      {"foreign totals", {{"CReg/MTCChange", "1"}, {"Slip/SlipShowVAT", "0"}}, 0, 0, "15",
       "TOTAL\n**DISCOUNT**\nNEW-TOTAL\nTOTAL USD\n", "$115.00\n$15.00\n$100.00\n$6.25\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Registry.EraseSection("Slip");
    Registry.EraseSection("CReg");
    for (const auto& [key, text] : c.settings)
      Registry.WriteString(QString(key).section('/', 0, 0), QString(key).section('/', 1), text);
    TOpenSale sale;
    sale.Settings = RSaleSettings::FromRates(15, c.tax1, c.tax2);
    sale.DiscountTotal = Money(c.discount);
    Line steak = L("Steak").Price(115);
    Fill(sale, {steak});
    // Assigned after Fill so that the cost is exactly 80, whatever adding up the lines left there.
    sale.TheTotalCost = 80;
    TSlipFieldFeed feed(sale);
    // Keeps the amount the feed asked to have converted and stays zero if it never asked. In the
    // last case that is 115 - 15 = 100; another non-zero amount would fail the check below.
    Currency converted;
    feed.MultiCurrencyTotals = [&](Currency total) {
      converted = total;
      // The EUR total of zero gets no row, so the expected memo ends with USD.
      return QList<RSlipExchangeTotal>{{"USD", Money("6.25")}, {"EUR", 0}};
    };
    EXPECT_EQ(Text(feed, "TotalsMemo"), c.captions);
    EXPECT_EQ(Text(feed, "PriceTotals_Memo"), c.amounts);
    if (!converted.IsZero()) {
      EXPECT_EQ(converted, Money("100")) << "the sale total less its discount";
    }
  }
}

TEST_F(SlipFieldFeedTest, TotalsEndWithTheSlipTextsOfTheSale) {
  TOpenSale sale;
  Fill(sale, {L("Steak").Price(115)});
  sale.TheTotalCost = 0;
  // These rows are read beside the amounts below, so the empty ones matter. Both texts have four
  // rows: PAYMENT stands beside an empty amount, Cash beside $115.00 and Served by beside Ann.
  // Trimming the leading breaks would shift the amounts against their captions.
  sale.gSlipInfo.TotalsMemo = "\r\nPAYMENT\r\nCash\r\nServed by: \r\n";
  sale.gSlipInfo.PriceTotals_Memo = "\r\n\r\n$115.00\r\nAnn\r\n";
  Registry.WriteBool("Slip", "ShowCost", true);
  TSlipFieldFeed feed(sale);
  EXPECT_EQ(Text(feed, "TotalsMemo"), "VAT\nTOTAL\n\nPAYMENT\nCash\nServed by: \n") << "no cost lines at cost 0";
  EXPECT_EQ(Text(feed, "PriceTotals_Memo"), "$15.00\n$115.00\n\n\n$115.00\nAnn\n");
}

TEST_F(SlipFieldFeedTest, CommentMemoCollectsBalanceAndLoyaltyReplies) {
  TOpenSale sale;
  Fill(sale, {L("Tea")});
  sale.gSlipInfo.Comment_Memo = "Thank you";
  TSlipFieldFeed feed(sale);
  int askedFor = 0;
  feed.SpendAndBalance = [&](int clientId) {
    askedFor = clientId;
    // Payments come back negative and are added to the spend: 250 + (-100.50) gives the balance of
    // 149.50 in the text below.
    return RSlipSpend{Money("250"), Money("-100.5")};
  };
  EXPECT_EQ(Text(feed, "CommentMemo"), "Thank you");

  Registry.WriteBool("CReg", "SlipAccBalance", true);
  EXPECT_EQ(Text(feed, "CommentMemo"), "Thank you") << "no client on the sale";
  EXPECT_EQ(askedFor, 0);
  sale.gClientDetails.ClientID = 12;
  RSlipIntegrations& ig = feed.Integrations;
  // The Vetro success flag governs its comment only; the earned and balance texts are added
  // without it. The blank redeem text is left out rather than giving an empty row, and the blank
  // in front of Balance is kept.
  ig.gVetroLoyaltySuccess = false;
  ig.gVetroSlipComment = "Vetro comment";
  ig.gVetroEarned = "Earned 10";
  ig.gVetroRedeem = "  ";
  ig.gVetroBalance = " Balance 90";
  ig.gInfinitySuccess = true;
  ig.gInfinitySlipComment = "Infinity says hi";
  // Active but without success yields the notice that the rewards program is unavailable. Once
  // gEL_Success is set further down, the service's own comment takes its place.
  ig.fElectroniclineActive = true;
  EXPECT_EQ(Text(feed, "CommentMemo"),
            "Thank you\nTotal Spend: 250.00  Acc Balance: 149.50\nEarned 10\n Balance 90\nInfinity says hi\n"
            "Rewards Program Temporarily Unavailable. Accumulated Points Will Reflect by End of the Day.");
  EXPECT_EQ(askedFor, 12);

  ig.gVetroLoyaltySuccess = true;
  ig.gEL_Success = true;
  ig.gEL_SlipComment = "EL points 5";
  ig.gInfinitySuccess = false;
  Registry.WriteBool("CReg", "SlipAccBalance", false);
  EXPECT_EQ(Text(feed, "CommentMemo"), "Thank you\nVetro comment\nEarned 10\n Balance 90\nEL points 5");
}

TEST_F(SlipFieldFeedTest, QrLinkTaxDeviceAndLoyaltyFields) {
  TOpenSale sale;
  Fill(sale, {L("Tea")});
  RSlipInfo& info = sale.gSlipInfo;
  info.FIRS_SID = "SDC-1";
  info.FIRS_UID = "SIG";
  info.FIRS_QRCODE = "qr-data";
  info.FIRS_InvNo = "42";
  info.FIRS_InternalData = "DATA";
  info.FIRS_mrcNo = "MRC7";
  info.FIRS_VSDC_Date = "20260309140507";
  TSlipFieldFeed feed(sale);

  Registry.WriteBool("Slip", "ShowLoyaltyQR", true);
  EXPECT_EQ(Text(feed, "QRText"), "https://vosk.quelto.com/invoice/?invoice=4711");
  Registry.WriteString("Slip", "InvoiceViewerURL", "https://invoices.example.com/");
  EXPECT_EQ(Text(feed, "QRText"), "https://invoices.example.com/?invoice=4711");

  feed.Integrations.FIRS_Active = true;
  EXPECT_EQ(Text(feed, "QRText"), "qr-data") << "the tax device's code wins";
  EXPECT_EQ(Text(feed, "FIRS_SID"), "SDC: SDC-1");
  EXPECT_EQ(Text(feed, "FIRS_UID"), "Sign: SIG");
  EXPECT_EQ(Text(feed, "FIRS_InvNo"), "Rcp No: 42");
  EXPECT_EQ(Text(feed, "FIRS_InternalData"), "Data: DATA");
  EXPECT_EQ(Text(feed, "FIRS_mrcNo"), "Mrc No: MRC7");
  EXPECT_EQ(Text(feed, "FIRS_VSDC_Date"), "VSDC Date: 2026/03/09 14:05:07");
  Registry.WriteBool("Slip", "ShowLoyaltyQR", false);
  EXPECT_EQ(Text(feed, "QRText"), "qr-data");

  feed.Integrations.fLoyaltyActive = true;
  EXPECT_FALSE(feed.Value("memLoyalty").isValid()) << "no card on the sale";
  // The backslashes are doubled, so the notes hold the characters \r\n spelled out, not a real
  // line break. The feed has to turn them into one for memLoyaltyNotes.
  feed.Integrations.fLoyaltyBalance = {"CARD-9", "", "Points: 10\\r\\nTier: Gold"};
  EXPECT_FALSE(feed.Value("memLoyalty").isValid()) << "no card type";
  EXPECT_EQ(Text(feed, "voucherReference"), "CARD-9") << "the card replaces the invoice reference";
  EXPECT_EQ(Text(feed, "memLoyaltyNotes"), "Points: 10\nTier: Gold");
  feed.Integrations.fLoyaltyBalance.card_Type = "Gold card";
  EXPECT_EQ(Text(feed, "memLoyalty"), "Gold card");
}

TEST_F(SlipFieldFeedTest, FeedsAReportOfTheEngine) {
  TOpenSale sale;
  Fill(sale, {L("Tea").Qty(2).Price(15), L("Void").Qty(0), L("Bread").Vat("no")});
  TSlipFieldFeed feed(sale);
  feed.CompanyName = "Quelto Test Shop";
  platform::Report report;
  report.page.continuous = true;
  report.AddBand("Title", platform::ReportBandType::ReportTitle, 6).AddMemo("Company", 0, 0, 70, 6, "[Company]");
  platform::ReportBand& lines = report.AddBand("Lines", platform::ReportBandType::MasterData, 5);
  // The band finds its records by this name, so it has to match the one given to SetDataSource
  // below.
  lines.dataSource = "frxSlipUserDataSet";
  lines.AddMemo("Row", 0, 0, 70, 5, "[Qty] [Item] [Total]");
  report.AddBand("Summary", platform::ReportBandType::Summary, 5).AddMemo("Totals", 0, 0, 70, 5, "[TotalsMemo]");
  report.SetDataSource("frxSlipUserDataSet", &feed);
  const QStringList text = report.Prepare().TextLines();
  EXPECT_EQ(text.mid(0, 3), QStringList({"Quelto Test Shop", "2 Tea 30.00", "1 #Bread 10.00"}));
  EXPECT_TRUE(text.contains("VAT")) << text.join('|').toStdString();
  EXPECT_TRUE(text.contains("TOTAL")) << text.join('|').toStdString();
}

// The client's spend and balance come from the data module's spend query on the store.
class SlipFeedSpendDbTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // ReadClientSpend takes nothing but the client number, so the data modules must stand before
    // the test body runs. A failed ASSERT in SetUp keeps the body from running without them.
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
  }
  TApplicationDataModules Modules;
};

TEST_F(SlipFeedSpendDbTest, SpendOfAClientFromTheStore) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL) values (501, 'closed', 120)");
  // A credit counts against the spend: 120 - 20 = 100. The rows are not committed here and are
  // counted all the same.
  ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL) values (502, 'credit', 20)");
  ExecSql(db, "insert into CLIENTTRANS (CLIENTID, OPENTABLEID) values (12, 501)");
  ExecSql(db, "insert into CLIENTTRANS (CLIENTID, OPENTABLEID) values (12, 502)");
  const RSlipSpend spend = ReadClientSpend(12);
  EXPECT_EQ(spend.TotalSpend, Money("100"));
  EXPECT_TRUE(spend.Payments.IsZero());
  EXPECT_TRUE(ReadClientSpend(13).TotalSpend.IsZero());
}

}  // namespace
