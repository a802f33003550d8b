// What the continuous-paper and A4 invoices print of an open sale: the line kinds (VAT, weighed,
// discounted), the page split, the header switches, the totals, the VAT classes and the taxes.
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/documents/InvoiceU.h"
#include "pos/sales/OpenSale.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Builds a small sale, has TInvoiceContent fill a report from it and compares the report's named
// controls with expected texts. A test describes a sold item as an RLine, which Make turns into an
// RProductDetails and Add appends to Sale. AddAllToList runs once the items are in and before an
// invoice is made. MakeInvoice or MakeInvoice_A4 then writes into the report, Lines reads a memo
// back row by row, and Prepare gives the finished pages. Switches come from the Registry and from
// the content's Ports.
struct RLine {
  const char* desc;
  int qty = 1;
  // The price of one unit, with VAT in it when vat is true: at 15 % the default 115 is 100 plus
  // 15. For a weighed line it is the price of the whole pack, not of a kilogram.
  double price = 115;
  bool vat = true;
  bool weighed = false;
  double weight = 0;
  double disc = -1;  // a discount percentage; below 0 none
  const char* rate = "standard";
};

RProductDetails Make(const RLine& l) {
  RProductDetails d;
  d.P_DescArray = l.desc;
  d.P_SCode = QString("SC-") + l.desc;
  d.Q_Array = l.qty;
  d.P_RealRetail = l.price;
  // One unit's price goes in here whatever the quantity. Two units at 115 are expected to print
  // 230.00, so the amount of the line is worked out later.
  d.P_WTotalArray = l.price;
  d.P_SoldWith_VAT_Array = l.vat ? "yes" : "no";
  d.P_VAT_Rate = l.rate;
  d.P_SPKGArray = l.weighed ? "yes" : "no";
  d.U_Array = l.weighed ? "kg" : "unit";
  d.P_WeightArray = l.weight;
  d.P_DiscArray = l.disc >= 0 ? "yes" : "no";
  d.P_Discount = l.disc >= 0 ? l.disc : 0;
  return d;
}

class InvoiceContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The date label is compared with text from the default locale, and amounts such as 1,000.00
    // need a known grouping sign, so the machine's own locale must not count.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Sale.VATReg = "yes";
    Sale.fVatTag = "#";
    Sale.gCurrency.TheSymbol = "R";
    Sale.Settings = RSaleSettings::FromRates(15, 0, 0);
    Sale.ServerName = "Casey";
    Sale.VATRegNo = "4123456789";
    Sale.CoRegNo = "2001/1234/07";
    Sale.PhysicalAddress = "12 Main Road";
    Sale.CityPH = "Cape Town";
    Sale.PostalCodePH = "8001";
    Sale.PostalAddress = "PO Box 9";
    Sale.CityPA = "Rondebosch";
    Sale.PostalCodePA = "7700";
    Sale.Tel = "021 555 0100";
    Sale.TableDate = QDate(2026, 3, 9);
    Sale.TableTime = QTime(14, 5, 7);
  }
  void Add(const RLine& l) { Sale.ProductsSold << Make(l); }
  QStringList Lines(TInvoiceR& inv, const char* name) { return inv.Control(name).Lines(); }
  QStringList Lines(TinvoiceA4& inv, const char* name) { return inv.Control(name).Lines(); }

  // Members are destroyed in reverse order, so the temporary folder exists before Reg and Sale and
  // outlives both.
  testsupport::TempProgramFolder Home;
  platform::Registry Reg;
  TOpenSale Sale;
};

// Sale shows the rule: 115 / 1.15 = 100.00 stays in the price column, and 2 x 100.00 less 10 %
// gives the amount 180.00. A line sold without VAT skips the division, so Cut is 230.00 less 10 %,
// 207.00. Weights print with two decimals, but with three on a discounted line.
TEST_F(InvoiceContentTest, ContinuousLinesShowPricesWithoutVatAndOnlyAmountsDiscounted) {
  const struct {
    RLine line;
    const char* desc;
    const char* price;
    const char* amount;
    const char* disc;
  } cases[] = {
      {{.desc = "Plain", .qty = 2, .vat = false}, "#Plain", "115.00", "230.00", ""},
      {{.desc = "Loose", .qty = 1, .price = 50, .vat = false, .weighed = true, .weight = 1.25}, "#1.25kg Loose", "50.00",
       "50.00", ""},
      {{.desc = "Taxed", .qty = 2}, "Taxed", "100.00", "200.00", ""},
      {{.desc = "Meat", .qty = 1, .price = 57.5, .weighed = true, .weight = 0.5}, "0.50kg Meat", "50.00", "50.00", ""},
      {{.desc = "Cut", .qty = 2, .vat = false, .disc = 10}, "#Cut", "115.00", "207.00", "10.0000"},
      {{.desc = "Sale", .qty = 2, .disc = 10}, "Sale", "100.00", "180.00", "10.0000"},
      {{.desc = "Fish", .qty = 1, .price = 57.5, .weighed = true, .weight = 0.5, .disc = 20}, "0.500kg Fish", "50.00",
       "40.00", "20.0000"},
      {{.desc = "Big", .qty = 10, .price = 1150}, "Big", "1,000.00", "10,000.00", ""},
  };
  for (const auto& c : cases) Add(c.line);
  Sale.AddAllToList();
  TInvoiceR inv;
  // Passed by reference, it ends as the index of the last item printed; -1 stands before the
  // first. Eight lines leave it at 7.
  int pos = -1;
  TInvoiceContent(Sale).MakeInvoice(inv, 1, 1, pos, int(std::size(cases)), 140, Reg);
  const QStringList desc = Lines(inv, "ProductMemo"), price = Lines(inv, "PriceMemo"),
                    amount = Lines(inv, "PriceTMemo"), disc = Lines(inv, "DiscMemo");
  ASSERT_EQ(desc.size(), qsizetype(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].desc);
    EXPECT_EQ(desc[i], cases[i].desc);
    EXPECT_EQ(price[i], cases[i].price);
    EXPECT_EQ(amount[i], cases[i].amount);
    EXPECT_EQ(disc[i], cases[i].disc);
  }
  EXPECT_EQ(Lines(inv, "PartNMemo").first(), "SC-Plain");
  EXPECT_EQ(pos, int(std::size(cases)) - 1);
}

TEST_F(InvoiceContentTest, PagesSplitThePrintableLinesAndRepeatTheTotals) {
  for (int i = 1; i <= 18; ++i) Add({.desc = "L", .qty = i == 5 ? 0 : 1, .price = 11.5});
  Sale.ProductsSold[0].P_DescArray = "First";
  Sale.ProductsSold.last().P_DescArray = "Last";
  Sale.AddAllToList();
  int lines = 0;
  const int pages = GetPageNum(Sale, 8, lines);
  EXPECT_EQ(lines, 17);
  ASSERT_EQ(pages, 3);
  TInvoiceR inv;
  TInvoiceContent content(Sale);
  int resets = 0;
  // Adds up page numbers instead of counting calls: a call for each of the three pages would give
  // 6, while the expected 1 points to page 1.
  content.Ports.Set_LastPageNum = [&](int page) { resets += page; };
  int pos = 99;  // page 1 starts over whatever the caller left
  // 8 + 8 + 1 = 17. The item with quantity 0 falls within the first page and must not use up one
  // of its places.
  const int take[] = {8, 8, 1};
  for (int page = 1; page <= 3; ++page) {
    // The same pos goes into each call, so a page goes on where the last one stopped and the pages
    // must be made in order.
    content.MakeInvoice(inv, page, pages, pos, take[page - 1], 140, Reg);
    EXPECT_EQ(inv.Control("PageLabel").text, QString("%1 of 3").arg(page));
    EXPECT_EQ(Lines(inv, "ProductMemo").size(), take[page - 1]);
    EXPECT_EQ(inv.Control("TotalLabel").text, "R195.50");
    EXPECT_EQ(inv.Control("VATLabel").text, "R25.50");
    EXPECT_EQ(inv.Control("SubLabel").text, "R170.00");
    const QString text = inv.Prepare().Text();
    EXPECT_TRUE(text.contains("R195.50"));
  }
  EXPECT_EQ(Lines(inv, "ProductMemo"), QStringList{"Last"});
  EXPECT_EQ(resets, 1);

  // The same 17 lines at other page sizes. A size of zero or less is taken as one page for
  // everything.
  const struct {
    int perPage, pages;
  } counts[] = {{16, 2}, {17, 1}, {1, 17}, {0, 1}, {-3, 1}};
  for (const auto& c : counts) EXPECT_EQ(GetPageNum(Sale, c.perPage, lines), c.pages) << c.perPage;
  // With nothing to print there are 0 pages, and this goes before the rule that a page size of 0
  // means one page.
  for (auto& l : Sale.ProductsSold) l.Q_Array = 0;
  EXPECT_EQ(GetPageNum(Sale, 8, lines), 0);
  EXPECT_EQ(GetPageNum(Sale, 0, lines), 0);
  EXPECT_EQ(lines, 0);
}

// The second half reuses inv and content with fields cleared and settings changed. Controls the
// first invoice showed must be hidden again, and the settings must be read anew.
TEST_F(InvoiceContentTest, ContinuousHeaderFollowsTheCompanyAndTheSettings) {
  Add({.desc = "Sale", .qty = 2, .disc = 10});
  Sale.AddAllToList();
  TInvoiceR inv;
  int pos = -1;
  TInvoiceContent content(Sale);
  content.Ports.CompanyName = "Corner Shop";
  content.MakeInvoice(inv, 1, 1, pos, 1, 140, Reg);
  EXPECT_EQ(inv.Control("NameLabel").text, "Corner Shop");
  EXPECT_EQ(inv.Control("UserLabel").text, "SALESMAN: Casey");
  EXPECT_EQ(inv.Control("AccLabel").text, "CASH");
  EXPECT_TRUE(inv.Control("VatReg").visible);
  EXPECT_EQ(Lines(inv, "AddMemo"), (QStringList{"12 Main Road", "Cape Town", "8001", "TEL 021 555 0100", ""}));
  EXPECT_EQ(inv.Control("DateLabel").text, QLocale().toString(QDate(2026, 3, 9), QLocale::ShortFormat) + " 14:05:07");
  EXPECT_TRUE(inv.Control("DiscMemo").visible);
  // DiscLabel belongs to DiscountTotal and stays hidden while that is zero; the line's own 10 %
  // shows in DiscMemo.
  EXPECT_FALSE(inv.Control("DiscLabel").visible);
  EXPECT_EQ(inv.Prepare().pages.front().height, 140);

  Sale.VATRegNo.clear();
  Sale.CoRegNo.clear();
  // CityPH and PostalCodePH stay filled: an empty PhysicalAddress alone switches the whole block
  // to the postal address.
  Sale.PhysicalAddress.clear();
  // AddAllToList is not run again, so MakeInvoice has to take the 7 off itself: 2 x 115.00 less 10
  // % is 207.00, less 7.00 is 200.00.
  Sale.DiscountTotal = platform::Currency(7);
  Reg.WriteBool("Statement", "InvDisc", false);
  Reg.WriteInteger("Invoice", "TopMargin", 12);
  content.MakeInvoice(inv, 1, 1, pos, 1, 210, Reg);
  EXPECT_FALSE(inv.Control("VatReg").visible);
  EXPECT_FALSE(inv.Control("LabelVat").visible);
  EXPECT_FALSE(inv.Control("CoReg").visible);
  EXPECT_EQ(Lines(inv, "AddMemo"), (QStringList{"PO Box 9", "Rondebosch", "7700", "TEL 021 555 0100", ""}));
  EXPECT_FALSE(inv.Control("DiscMemo").visible);
  EXPECT_FALSE(inv.Control("DiscTitle").visible);
  EXPECT_EQ(Lines(inv, "PriceTMemo"), QStringList{"180.00"});
  EXPECT_TRUE(inv.Control("DiscLabel").visible);
  EXPECT_EQ(inv.Control("DiscLabel").text, "R7.00");
  EXPECT_EQ(inv.Control("TotalLabel").text, "R200.00");
  const platform::PreparedReport pages = inv.Prepare();
  EXPECT_EQ(pages.pages.front().height, 210);
  EXPECT_FALSE(pages.Text().contains("VAT REG No"));
  EXPECT_FALSE(pages.Text().contains("DISC%"));
  EXPECT_EQ(inv.QuickRep.page.topMargin, 12);
}

TEST_F(InvoiceContentTest, A4ColumnsByVatAndPriceSetting) {
  Add({.desc = "Taxed", .qty = 1});
  // 50.00 for 1.25 kg gives 40.00 a kilogram in QRMSellBy, and the quantity column shows the
  // weight in place of the 1.
  Add({.desc = "Loose", .qty = 1, .price = 50, .vat = false, .weighed = true, .weight = 1.25, .rate = "exempted"});
  Add({.desc = "Zero", .qty = 3, .price = 10, .vat = false, .rate = "zero"});
  Add({.desc = "Gone", .qty = 0});
  Sale.AddAllToList();
  TinvoiceA4 inv;
  TInvoiceContent content(Sale);
  content.MakeInvoice_A4(inv, Reg);
  EXPECT_EQ(Lines(inv, "ProductMemo_1"), (QStringList{"Taxed", "#1.250kg Loose", "#Zero"}));
  EXPECT_EQ(Lines(inv, "QTYMemo"), (QStringList{"1", "1.250", "3"}));
  EXPECT_EQ(Lines(inv, "PriceMemo"), (QStringList{"100.00", "50.00", "10.00"}));
  EXPECT_EQ(Lines(inv, "PriceTMemo"), (QStringList{"100.00", "50.00", "30.00"}));
  EXPECT_EQ(Lines(inv, "QRMSellBy"), (QStringList{"", "40.00", ""}));
  EXPECT_FALSE(inv.Control("PriceMemoE").visible);
  EXPECT_FALSE(inv.Control("QRLabel11").visible);
  EXPECT_EQ(inv.Control("lbTaxable").text, "R100.00");
  EXPECT_EQ(inv.Control("lbExempted").text, "R50.00");
  EXPECT_EQ(inv.Control("lbZeroRated").text, "R30.00");
  EXPECT_EQ(inv.Control("QRLabel8").text, "Product");
  EXPECT_EQ(inv.Control("QRLabel12").text, "Total R");
  EXPECT_FALSE(inv.Control("qrDest_Label").visible);
  EXPECT_FALSE(inv.Control("zraSDCID").visible);

  // PriceMemo and PriceTMemo now carry the price with VAT, and the net figures go to PriceMemoE
  // and PTEMemo. The taxable class follows, from 100.00 to 115.00.
  Reg.WriteBool("Statement", "InvA4PriceIncl", true);
  content.MakeInvoice_A4(inv, Reg);
  EXPECT_EQ(Lines(inv, "PriceMemo").first(), "115.00");
  EXPECT_EQ(Lines(inv, "PriceMemoE").first(), "100.00");
  EXPECT_EQ(Lines(inv, "PriceTMemo").first(), "115.00");
  EXPECT_EQ(Lines(inv, "PTEMemo").first(), "100.00");
  EXPECT_TRUE(inv.Control("PriceMemoE").visible);
  EXPECT_EQ(inv.Control("lbTaxable").text, "R115.00");
  const QString text = inv.Prepare().Text();
  EXPECT_TRUE(text.contains("Price Excl"));
  EXPECT_TRUE(text.contains("#1.250kg Loose"));
  EXPECT_TRUE(text.contains("page 1"));

  // Not VAT registered: plain prices, nothing taxable, no tag.
  Sale.VATReg = "no";
  Sale.fVatTag.clear();
  // The lines are worked out again after the change of VAT registration; 115.00 is then the plain
  // price with no VAT to take out.
  Sale.AddAllToList();
  Reg.WriteBool("Statement", "A4Disc", false);
  content.MakeInvoice_A4(inv, Reg);
  EXPECT_EQ(Lines(inv, "PriceMemo").first(), "115.00");
  EXPECT_EQ(inv.Control("lbTaxable").text, "R0.00");
  EXPECT_FALSE(inv.Control("DiscMemo").visible);
  EXPECT_FALSE(inv.Prepare().Text().contains("#"));
}

TEST_F(InvoiceContentTest, A4FiscalTaxesCreditNoteAndLogo) {
  Add({.desc = "Levy", .qty = 1, .rate = "rvat"});
  // Set before AddAllToList so that the sale is worked out with these rates. The second and third
  // appear in the tax labels as 7.5% and 10%, without trailing zeros.
  Sale.Settings = RSaleSettings::FromRates(15, 7.5, 10);
  Sale.AddAllToList();
  Sale.gCurrency.Country = "";
  Sale.gCurrency.TheRate = 1.5;
  Sale.gCreditDetails.CreditFlag = true;
  Sale.gCreditDetails.CreditReason = "Damaged";
  Sale.gSlipInfo.FIRS_SID = "SDC-7";
  Sale.gSlipInfo.FIRS_QRCODE = "https://tax.example/v?i=1";
  Sale.gSlipInfo.FIRS_VSDC_Date = "20260309140507";
  TinvoiceA4 inv;
  TInvoiceContent content(Sale);
  content.Ports.ZAR_Active = true;
  // Three characters of the class go straight before the name: RVAT and Levy give RVALevy, under
  // the heading TAX Product.
  content.Ports.ZRA_GetVATType = [](const QString& r) { return r == "rvat" ? QString("RVAT") : QString("B"); };
  content.MakeInvoice_A4(inv, Reg);
  EXPECT_TRUE(Lines(inv, "ProductMemo_1").first().startsWith("RVALevy"));
  EXPECT_EQ(inv.Control("QRLabel8").text, "TAX Product");
  EXPECT_TRUE(inv.Control("qrExchangeRate").visible);
  EXPECT_EQ(inv.Control("qrExchangeRate").text, "1.50");
  EXPECT_FALSE(inv.Control("qrDest_Label").visible);
  EXPECT_TRUE(inv.Control("lbTax1").visible);
  EXPECT_EQ(inv.Control("QRLabel5").text, "Consumption Tax 7.5%");
  EXPECT_EQ(inv.Control("QRLabel13").text, "Service Charge Tax 10%");
  EXPECT_EQ(inv.Control("zraSDCID").text, "SDC: SDC-7");
  EXPECT_EQ(inv.Control("FIRS_VSDC_Date").text, "VSDC Date: 2026/03/09 14:05:07");
  EXPECT_TRUE(inv.Control("zraQRCode").visible);
  EXPECT_EQ(Lines(inv, "Customer_Memo"), (QStringList{"TAX CREDIT NOTE", "Credit Reason: Damaged"}));
  EXPECT_FALSE(inv.Control("LogoImage").visible);

  testsupport::ScopedDialogs dialogs;
  // Announced before the call that raises it. No test creates missing.png, so loading fails, the
  // message appears and the invoice is still made without a picture.
  dialogs->ExpectMessage("Logo could not be loaded");
  Reg.WriteBool("Statement", "ShowLogo", true);
  Reg.WriteString("Statement", "LogoLoc", Home.Path("missing.png"));
  content.MakeInvoice_A4(inv, Reg);
  EXPECT_FALSE(inv.Control("LogoImage").visible);
  EXPECT_TRUE(inv.Prepare().Text().contains("TAX CREDIT NOTE"));
}

}  // namespace
