// The A4 copy of stored sales of both sets of sale tables: the totals and VAT summary, the "#" of lines
// without VAT, weighed lines, the document kinds with their headings and footers, the exchange rate and
// the tax-authority block with its QR code, the client blocks, the print count that only a real print
// raises, the till's reprint through the hidden browser, and a server that goes away mid-way.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/ReprintU.h"
#include "pos/invoices/A4ReprintDocument.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/tests/InvoiceFixture.h"
#include "pos/tender/SaleDocuments.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace invoicetest;
using tender::TSaleDocumentHooks;

// One row of a sale header. The defaults fit the lines that TwoLines adds (20 + 15 = 35), so a
// case names just the fields it is about. The three QVariant fields start invalid and are bound
// that way, which lets a case tell a rate that was not stored from a stored 0. Designated
// initializers must follow the order of declaration.
struct RHeader {
  int Id;
  const char* State = "closed";
  const char* Total = "35";
  const char* Vat = "4";
  const char* Discounted = "0";
  const char* Tax1 = "0";
  const char* Service = "0";
  QVariant Symbol = {};
  QVariant Rate = {};
  QVariant Destination = {};
};

// One sold line. Retail is the price of one unit and Total the stored amount of the line; the two
// are written independently, so a case has to keep them consistent itself. A Weight of 0 means an
// ordinary line counted by Qty.
struct RLine {
  const char* Desc;
  double Qty;
  const char* Retail;
  const char* Total;
  const char* VatInc = "yes";
  const char* VatRate = "";
  double Weight = 0;
  const char* Unit = "";
  double Disc = 0;
};

// Tests write rows with Header and Add, then either call Build to fill a document directly and
// inspect its controls, or commit and drive a TOpenTForm, whose output lands in Printed, Printers
// and Previewed through the hooks. The sale number decides the table set throughout: below 200 the
// permanent tables, from 200 up the TEMP ones. Header, Add and PrintCount must agree on that
// boundary.
class A4ReprintTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    Sql("update YOURINFO set VATREG = 'yes', COMPANY = 'Corner Shop', VATREGNO = '4123' where YOURKEY = 1");
    Commit();
    // The printer list is replaced so that the "Office" named in the registry below exists on
    // whatever machine runs the test.
    Form->InstalledPrinters = [] { return QStringList{"Office", "Slipper"}; };
    Reg.WriteString("Slip", "oki", "Office");
    // Both hooks capture this and record the text of the report instead of printing or showing it.
    // The printer, title and copies are joined by bars, so one string comparison checks all three.
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString& printer, int copies,
                                       const QString& title) {
      Printed << p.Text();
      Printers << printer + "|" + title + "|" + QString::number(copies);
    };
    TSaleDocumentHooks::Preview = [this](const platform::PreparedReport& p) { Previewed << p.Text(); };
  }
  void TearDown() override {
    // The hooks are static and hold a pointer to this fixture, so they are reset before it goes
    // away; otherwise a later test could call into a destroyed object.
    TSaleDocumentHooks::Reset();
    InvoiceTest::TearDown();
  }

  // Stores the sale header in the set its number selects, on kDay at 15:00, sold by kAnn. State
  // goes into the COMMENT column, which is where the document kind comes from. Nothing is
  // committed here; Build does it, and a test that opens a browser without calling Build has to do
  // it itself.
  void Header(const RHeader& h) {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, "
                "TABLEVAT, DISCOUNTED, TAX1, SERVICECHARGE, EXR_SYMBOL, EXR_RATE, EP_DEST_COUNTRY, TABLENUMBER, "
                "CREGNAMEID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T9', 1)")
            .arg(h.Id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {h.Id, kDay, QTime(15, 0), QDateTime(kDay, QTime(15, 0)), h.State, kAnn, h.Total, h.Vat, h.Discounted, h.Tax1,
         h.Service, h.Symbol, h.Rate, h.Destination});
  }
  // A line is two rows: the product as sold, and the link that ties it to the sale with quantity,
  // weight and total. Both keys come from the same counter, so the first line of a test gets 5001
  // for the product and 5002 for the link, and no key repeats within a test.
  void Add(int sale, const RLine& l) {
    const bool permanent = sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, VATINC, VATRATE, "
                "DISC, UNIT) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, 0, l.Desc, l.Desc, l.Retail, l.VatInc, l.VatRate, l.Disc, l.Unit});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, COMMENT) "
                "values (?, ?, ?, ?, ?, ?, 'closed')")
            .arg(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, l.Qty, l.Weight, l.Total});
  }
  // Bread 2 x 10.00 and Milk 15.00, prices including VAT.
  void TwoLines(int sale) {
    // Bread is marked exempted and Milk has no VAT type. On a VAT-registered shop this makes no
    // difference, as both count as taxable; once VATREG is "no", Bread's 20.00 goes to the exempt
    // sum and Milk's 15.00 to the zero rated one.
    Add(sale, {"Bread", 2, "10", "20", "yes", "exempted"});
    Add(sale, {"Milk", 1, "15", "15"});
  }

  // The copy of a stored sale as the browser fills it: found by number, its lines and payments loaded.
  std::unique_ptr<TinvoiceA4> Build(int sale, const QString& prefix = {}) {
    // Commits first so that the rows written so far are stored before the browser state reads
    // them.
    Commit();
    invoices::TBrowserState state;
    state.Inputs.InvText = QString::number(sale);
    // An ASSERT cannot be used in a function that returns a value, so a sale that is not found is
    // reported with its number and the build carries on.
    EXPECT_TRUE(state.LocateInv()) << sale;
    state.TableSelect();
    const platform::Registry registry;
    // The settings are read anew for each copy, so a test can change Reg between two Build calls
    // and see the effect in the second.
    const invoices::RA4ReprintSettings settings = invoices::RA4ReprintSettings::Read(registry);
    const invoices::RA4ReprintData data =
        invoices::ReadA4ReprintData(invoices::TBrowserState::Db(), state.List, state.Detail, settings);
    auto inv = std::make_unique<TinvoiceA4>();
    // The state, data and settings are locals that end with this function. Callers inspect and
    // prepare the document after that, so it must not depend on them once it is filled.
    invoices::A4ReprintDocument(data, settings, prefix, registry, *inv);
    return inv;
  }
  static QString T(TinvoiceA4& inv, const char* name) { return inv.Control(name).text; }
  static QStringList L(TinvoiceA4& inv, const char* name) { return inv.Control(name).Lines(); }
  static bool V(TinvoiceA4& inv, const char* name) { return inv.Control(name).visible; }
  // Header does not set PRINTCOUNT, so coalesce turns a null counter into 0 and the tests can
  // compare plain numbers.
  int PrintCount(int sale) {
    return Scalar(QString("select coalesce(PRINTCOUNT, 0) from %1 where OPENTABLEID = ?")
                      .arg(sale < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
                  {sale})
        .toInt();
  }

  platform::Registry Reg;
  // The currency symbol expected in front of amounts when the sale's own symbol is not used. It is
  // taken from the locale so that the expectations do not depend on the machine's region.
  const QString R = QLocale().currencySymbol();
  QStringList Printed, Printers, Previewed;
  int fKey = 5000;
};

// With 15% VAT included, the share of a line is total x 15 / 115: 2.6087 for Bread and 1.9565 for
// Milk, together 4.5652. The discounted case thus gives 31.50 + 3.50 - 4.5652 = 30.43, although
// its stored VAT is 4. The first case uses the stored figures: 35 - 4 - 0.5 - 1 = 29.50.
TEST_F(A4ReprintTest, TotalsAndTheVatSummaryOfStoredSales) {
  Reg.WriteBool("Statement", "InvA4PriceIncl", true);
  const struct {
    const char* name;
    RHeader header;
    const char* vatReg;
    const char* sub;
    bool discountShown;
    const char* taxable;
    const char* exempted;
    const char* zeroRated;
    QStringList descriptions;
    const char* total;
  } cases[] = {
      // Without a discount: Total - TableVAT - TAX1 - SERVICECHARGE, the stored VAT as it stands.
      {"no discount", {.Id = 150, .Vat = "4", .Tax1 = "0.5", .Service = "1"}, "yes", "29.50", false, "35.00", "0.00",
       "0.00", {"Bread", "Milk"}, "35.00"},
      // With one: Total + Discounted - the VAT share of each VAT line's stored total (4.5652).
      {"sale discount", {.Id = 250, .Total = "31.5", .Vat = "4", .Discounted = "3.5"}, "yes", "30.43", true, "35.00",
       "0.00", "0.00", {"Bread", "Milk"}, "31.50"},
      // Not registered: no line carries VAT; exempt lines by their VAT type, the rest zero rated.
      {"not registered", {.Id = 251}, "no", "31.00", false, "0.00", "20.00", "15.00", {"#Bread", "#Milk"}, "35.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before every case and stored by the commit inside Build. The last case leaves the shop
    // unregistered, which is why the setting is put back before sale 150 is built again below.
    Sql("update YOURINFO set VATREG = ? where YOURKEY = 1", {c.vatReg});
    Header(c.header);
    TwoLines(c.header.Id);
    auto inv = Build(c.header.Id);
    EXPECT_EQ(T(*inv, "SubLabel"), R + c.sub);
    EXPECT_EQ(V(*inv, "Discount"), c.discountShown);
    EXPECT_EQ(V(*inv, "DiscLabel"), c.discountShown);
    EXPECT_EQ(T(*inv, "lbTaxable"), R + c.taxable);
    EXPECT_EQ(T(*inv, "lbExempted"), R + c.exempted);
    EXPECT_EQ(T(*inv, "lbZeroRated"), R + c.zeroRated);
    EXPECT_EQ(L(*inv, "ProductMemo_1"), c.descriptions);
    EXPECT_EQ(T(*inv, "TotalLabel"), R + c.total);
    EXPECT_EQ(T(*inv, "OrderLabel"), "N\\A");
    EXPECT_EQ(T(*inv, "AccLabel"), "CASH");
    EXPECT_EQ(T(*inv, "VatInfo"), "VAT @ 15%");
  }
  // The taxes of the first: shown with their rates and amounts.
  Sql("update YOURINFO set VATREG = 'yes' where YOURKEY = 1");
  auto inv = Build(150);
  EXPECT_TRUE(V(*inv, "lbTax1"));
  EXPECT_EQ(T(*inv, "lbTax1"), R + "0.50");
  EXPECT_EQ(T(*inv, "QRLabel13"), "Service Charge 0%");
  EXPECT_EQ(T(*inv, "lbTax2"), R + "1.00");
  EXPECT_EQ(L(*inv, "PriceTMemo"), (QStringList{"20.00", "15.00"}));
  EXPECT_TRUE(V(*inv, "PriceMemoE"));
  // The amounts without VAT: 20 / 1.15 = 17.39 and 15 / 1.15 = 13.04.
  EXPECT_EQ(L(*inv, "PTEMemo"), (QStringList{"17.39", "13.04"}));
  // Prices without VAT: "Taxable" sums the amounts without VAT, the extra columns hidden.
  Reg.WriteBool("Statement", "InvA4PriceIncl", false);
  inv = Build(150);
  // 17.39 + 13.04 = 30.43. The unit price column loses its VAT too, so Bread shows 10 / 1.15 =
  // 8.70.
  EXPECT_EQ(T(*inv, "lbTaxable"), R + "30.43");
  EXPECT_EQ(L(*inv, "PriceMemo"), (QStringList{"8.70", "13.04"}));
  EXPECT_FALSE(V(*inv, "PriceMemoE"));
  EXPECT_FALSE(V(*inv, "QRLabel11"));
}

TEST_F(A4ReprintTest, AWeighedLineShowsItsWeightAndPricePerUnit) {
  Reg.WriteBool("Statement", "InvA4PriceIncl", true);
  Header({.Id = 252, .Total = "25"});
  // 0.75 kg at 20.00 per kg makes the stored total of 15.00. The quantity of 1 does not appear on
  // the copy: the weight takes its place in the quantity column and also precedes the description.
  Add(252, {"Cheese", 1, "20", "15", "yes", "", 0.75, "kg"});
  Add(252, {"Bread", 1, "10", "10"});
  auto inv = Build(252);
  // Lines come by product name: Bread first, with an empty per-unit entry keeping the rows aligned.
  EXPECT_EQ(L(*inv, "ProductMemo_1"), (QStringList{"Bread", "0.750kg Cheese"}));
  EXPECT_EQ(L(*inv, "QTYMemo"), (QStringList{"1", "0.750"}));
  EXPECT_EQ(L(*inv, "QRMSellBy"), (QStringList{"", "20.00"}));
  // For the weighed line the price column holds the line total, 15.00, because the price per
  // kilogram has its own column.
  EXPECT_EQ(L(*inv, "PriceMemo"), (QStringList{"10.00", "15.00"}));
  EXPECT_EQ(L(*inv, "PriceTMemo"), (QStringList{"10.00", "15.00"}));
  const QString text = inv->Prepare().Text();
  EXPECT_TRUE(text.contains("Per Unit"));
  EXPECT_TRUE(text.contains("0.750kg Cheese"));
  // Without VAT in the prices the per-unit price is the total without VAT over the weight.
  Reg.WriteBool("Statement", "InvA4PriceIncl", false);
  inv = Build(252);
  // 15 / 1.15 = 13.0435 without VAT, divided by 0.75 kg gives 17.39.
  EXPECT_EQ(L(*inv, "QRMSellBy"), (QStringList{"", "17.39"}));
}

TEST_F(A4ReprintTest, KindsChooseTheHeadingTheCaptionAndTheFooter) {
  Home.WriteFile("files/InvA4Comment.Txt", "A4 terms\r\nsecond line\r\n");
  const struct {
    int id;
    const char* state;
    const char* prefix;
    const char* kindFile;  // written before the copy
    const char* title;
    const char* doc;
    QStringList footer;
  } cases[] = {
      {260, "closed", "", nullptr, "TAX INVOICE", "Document No", {"A4 terms", "second line"}},
      {261, "open", "Copy", nullptr, "COPY TAX INVOICE", "Document No", {"A4 terms", "second line"}},
      {262, "quote", "", nullptr, "QUOTATION", "Quote No", {"A4 terms", "second line"}},
      {263, "quote", "Copy", "files/QuoteComment.Txt", "COPY QUOTATION", "Quote No", {"Valid 7 days"}},
      {264, "pfinv", "", "files/PfInvComment.Txt", "SALES ORDER", "Document No", {"Valid 7 days"}},
      {265, "laybuy", "", "files/LaybuyComment.Txt", "LAY-BUY", "Document No", {"Valid 7 days"}},
      {266, "credit", "Copy", nullptr, "COPY TAX CREDIT NOTE", "Copy Tax Credit Note", {"A4 terms", "second line"}},
      {267, "credit", "", "files/QuoteComment.Txt", "TAX CREDIT NOTE", "Tax Credit Note", {"A4 terms", "second line"}},
      // States compare exactly: any other text is an invoice.
      {268, "Quote", "", "files/QuoteComment.Txt", "TAX INVOICE", "Document No", {"A4 terms", "second line"}},
  };
  // Each case has its own sale number, so the sales stay stored and 260 and 262 can be built again
  // after the loop. The footer comes from the file of the kind when there is one, else from the
  // general A4 comment; credit notes keep the general one even while a quote file exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.kindFile) Home.WriteFile(c.kindFile, "Valid 7 days\r\n");
    Header({.Id = c.id, .State = c.state});
    TwoLines(c.id);
    auto inv = Build(c.id, c.prefix);
    EXPECT_EQ(T(*inv, "TitleLabel"), c.title);
    EXPECT_EQ(T(*inv, "docLabel"), c.doc);
    EXPECT_EQ(L(*inv, "CommentMemo"), c.footer);
    EXPECT_EQ(T(*inv, "RefLabel"), QString::number(c.id));
    EXPECT_EQ(T(*inv, "RepLabel"), "Ann");
    // Wrapping the state in a QByteArray compares the characters; a plain == on the two pointers
    // would not. A credit note repeats its heading as the first line of the customer block.
    if (QByteArray(c.state) == "credit") {
      EXPECT_EQ(L(*inv, "Customer_Memo").value(0), c.title);
    }
    // Removed so that no later case picks up this footer. It also frees the path of the quote
    // file, at which a directory is created further down; mkpath could not do that while a file of
    // the same name existed.
    if (c.kindFile) QFile::remove(Home.Path(c.kindFile));
  }
  // The credit note of the fixture credits 101 of the day: its reference and date follow the heading.
  auto inv = Build(102, "Copy");
  const QStringList customer = L(*inv, "Customer_Memo");
  // Stops the test here if a line is missing, since the indexing below would otherwise run past
  // the end of the list.
  ASSERT_GE(customer.size(), 2);
  EXPECT_EQ(customer[0], "COPY TAX CREDIT NOTE");
  EXPECT_EQ(customer[1], "Inv Ref: 101 Date: " + QLocale().toString(kDay, QLocale::ShortFormat));
  // A kind's file that cannot be read is no footer of its own either.
  QDir().mkpath(Home.Path("files/QuoteComment.Txt"));
  // Sale 262 is a quote, and the path of its footer file is now a directory, so reading it fails
  // and the general footer is used.
  EXPECT_EQ(L(*Build(262), "CommentMemo"), (QStringList{"A4 terms", "second line"}));
  // The invoice heading of the settings.
  Reg.WriteString("Invoice", "Header", "INVOICE");
  EXPECT_EQ(T(*Build(260, "Copy"), "TitleLabel"), "COPY INVOICE");
}

TEST_F(A4ReprintTest, ExchangeRateAndTaxAuthorityBlockFollowTheIntegrations) {
  // The three sales cover a rate that was not stored, a rate of 0 and a real one. Under ZRA the
  // first two both print 1.00, and only 271 has a destination.
  Header({.Id = 270, .Symbol = "K", .Rate = QVariant()});
  Header({.Id = 271, .Symbol = "K", .Rate = 0.0, .Destination = "Malawi"});
  Header({.Id = 272, .Symbol = "K", .Rate = 2.5});
  for (int id : {270, 271, 272}) TwoLines(id);
  // Two receipt rows for the same sale. The copy must take its values from TRS_ID 2, so "OLD"
  // showing up would mean that the wrong row was chosen.
  Sql("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_INTEGRATOR_DATE, "
      "TRS_UID_4, TRS_UID_5, TRS_MESSAGE) values (1, 272, 'OLD', '', '', '', '', '', '', '')");
  Sql("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_INTEGRATOR_DATE, "
      "TRS_UID_4, TRS_UID_5, TRS_MESSAGE) values (2, 272, 'SDC-9', 'R-77', 'SIG', 'https://tax.example/v?i=77', "
      "'20260311150507', 'DATA', 'MRC-1', '')");
  const struct {
    const char* name;
    bool zra, firs;
    int sale;
    bool rateShown;
    const char* rate;
    const char* symbol;
    bool destination;
  } cases[] = {
      {"ZRA, no rate", true, false, 270, true, "1.00", "K", false},
      {"ZRA, rate 0", true, false, 271, true, "1.00", "K", true},
      {"ZRA, rate 2.5", true, false, 272, true, "2.50", "K", false},
      {"FIRS alone", false, true, 272, false, "", "K", false},
      {"neither", false, false, 272, false, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->ZAR_Active = c.zra;
    Form->FIRS_Active = c.firs;
    auto inv = Build(c.sale);
    EXPECT_EQ(V(*inv, "QRLabel21"), c.rateShown);
    EXPECT_EQ(V(*inv, "qrExchangeRate"), c.rateShown);
    if (c.rateShown) {
      EXPECT_EQ(T(*inv, "qrExchangeRate"), c.rate);
    }
    // An empty symbol in a case means the locale's own. With neither integration active the stored
    // "K" is ignored; with either one it replaces the locale's symbol in the caption and in the
    // total.
    const QString symbol = *c.symbol ? QString(c.symbol) : R;
    EXPECT_EQ(T(*inv, "QRLabel12"), "Total " + symbol);
    EXPECT_TRUE(T(*inv, "TotalLabel").startsWith(symbol));
    EXPECT_EQ(V(*inv, "qrDest_Label"), c.destination);
    EXPECT_EQ(T(*inv, "QRLabel8"), c.zra ? "TAX Product" : "Product");
    EXPECT_EQ(V(*inv, "zraSDCID"), c.zra || c.firs);
    if (c.zra) {
      EXPECT_EQ(L(*inv, "ProductMemo_1").value(0), "D  Bread") << "the line's tax class first";
    }
  }
  // The newest receipt row of the sale signs the copy; a sale without one shows the captions alone.
  Form->ZAR_Active = true;
  auto inv = Build(272);
  EXPECT_EQ(T(*inv, "zraSDCID"), "SDC: SDC-9");
  EXPECT_EQ(T(*inv, "zraSignature"), "Sign: SIG");
  EXPECT_EQ(T(*inv, "FIRS_InvNo"), "Rcp No: R-77");
  EXPECT_EQ(T(*inv, "FIRS_InternalData"), "Data: DATA");
  EXPECT_EQ(T(*inv, "FIRS_mrcNo"), "Mrc No: MRC-1");
  // The stored 20260311150507 is year, month, day, hour, minute and second run together, shown
  // here with separators.
  EXPECT_EQ(T(*inv, "FIRS_VSDC_Date"), "VSDC Date: 2026/03/11 15:05:07");
  EXPECT_EQ(T(*inv, "zraQRCode"), "https://tax.example/v?i=77");
  EXPECT_EQ(T(*Build(270), "zraSDCID"), "SDC: ");
}

TEST_F(A4ReprintTest, CashAndAccountSalesFillTheClientAndDeliveryBlocks) {
  // A cash sale with the customer text typed at the till.
  Header({.Id = 280});
  TwoLines(280);
  // The typed text is one field with a line break in it and becomes two lines of the customer
  // block.
  Sql("insert into SLIPDETAILS (SLIPID, OPENTABLEID, CUSTOMERDETAILS) values (1, 280, ?)", {"Walk-in\nJ. Doe"});
  auto inv = Build(280);
  EXPECT_EQ(L(*inv, "Customer_Memo"), (QStringList{"Walk-in", "J. Doe"}));
  EXPECT_EQ(T(*inv, "OrderLabel"), "N\\A");
  EXPECT_EQ(T(*inv, "AccLabel"), "CASH");
  EXPECT_TRUE(L(*inv, "DeliveryMemo").isEmpty());
  // Checks the prepared page as well as the control: with an empty delivery block its heading has
  // to disappear too.
  EXPECT_FALSE(inv->Prepare().Text().contains("DELIVER TO:"));

  // The fixture's account sale of client 10 at branch North, rep Ben.
  Sql("update CLIENTDETAILS set INITIALS = 'Z', LASTNAME = 'Zulu', POSTALADDRESS = 'PO Box 1', CITYPA = 'Lusaka', "
      "POSTALCODEPA = '10101', TEL = '021 555', EMAIL = 'Acme@Example.COM', VATREGNO = ' ', COREGNO = '2020/1', "
      "VIEWADDRESS = 0 where CLIENTID = 10");
  Sql("update CLIENTTRANS set ORDERNUMBER = 'PO-88' where OPENTABLEID = 201");
  Sql("update BRANCH set STREET = '1 Main Rd', CITY = 'Ndola' where BRANCHID = 3");
  inv = Build(201);
  // VIEWADDRESS 0 selects the postal address. The VAT number holds a single blank and produces no
  // line, the email address is put in lower case, and an empty line separates the address from the
  // contact details.
  EXPECT_EQ(L(*inv, "Customer_Memo"), (QStringList{"Acme", "PO Box 1", "Lusaka", "10101", "", "Tel: 021 555",
                                                   "Email: acme@example.com", "Co Reg No: 2020/1"}));
  EXPECT_EQ(L(*inv, "DeliveryMemo"), (QStringList{"North", "1 Main Rd", "Ndola", "", "Sales Agency: Ben"}));
  EXPECT_EQ(T(*inv, "OrderLabel"), "PO-88");
  EXPECT_EQ(T(*inv, "AccLabel"), "10");
  EXPECT_TRUE(inv->Prepare().Text().contains("DELIVER TO:"));
  // The physical address when asked, with the TPIN under ZRA.
  Form->ZAR_Active = true;
  Sql("update CLIENTDETAILS set VIEWADDRESS = 2, PHYSICALADDRESS = '4 Hill St', BUILDING = '', CITYPH = 'Kitwe', "
      "POSTALCODEPH = '', ACCNUMBER = 'T123' where CLIENTID = 10");
  inv = Build(201);
  // mid(1, 4) skips the client name. The empty BUILDING leaves no gap between street and city,
  // while the empty postal code still keeps its line, so two blanks follow the city.
  EXPECT_EQ(L(*inv, "Customer_Memo").mid(1, 4), (QStringList{"4 Hill St", "Kitwe", "", ""}));
  EXPECT_TRUE(L(*inv, "Customer_Memo").contains("TPIN: T123"));
  Form->ZAR_Active = false;

  // A link to a client that is gone: no client lines, order and account empty.
  Header({.Id = 281});
  TwoLines(281);
  // Client 99 has no CLIENTDETAILS row. The link alone makes this an account sale, so order and
  // account stay empty instead of showing the "N\A" and "CASH" of a cash sale.
  Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (2, 99, 281)");
  inv = Build(281);
  EXPECT_TRUE(L(*inv, "Customer_Memo").isEmpty());
  EXPECT_EQ(T(*inv, "OrderLabel"), "");
  EXPECT_EQ(T(*inv, "AccLabel"), "");
  // Payments in their order, each after a blank; the tendered rows hidden.
  inv = Build(205);
  EXPECT_EQ(T(*inv, "PayTypeLabel"), " Credit Card Cash");
  EXPECT_TRUE(V(*inv, "PayTypeLabel"));
  EXPECT_FALSE(V(*inv, "ALabel"));
}

TEST_F(A4ReprintTest, OnlyARealPrintCountsInWhicheverSetHoldsTheSale) {
  Header({.Id = 190});
  Header({.Id = 290});
  for (int sale : {190, 290}) {
    SCOPED_TRACE(sale);
    TwoLines(sale);
    // The browser reads the sale by itself without going through Build, so the rows are committed
    // here.
    Commit();
    testsupport::ScopedDialogs dialogs;
    TOpenTForm browser;
    browser.INVEdit->setText(QString::number(sale));
    ASSERT_TRUE(browser.LocateInv());
    const int before = PrintCount(sale);
    // The first flag false gives a preview; with it true, the second flag chooses between a
    // printer (false) and a PDF file (true). Only the printer route raises PRINTCOUNT, so two
    // prints give before + 2 and everything after them leaves it there.
    browser.A4_Reprint(true, false, {});
    browser.A4_Reprint(true, false, {});
    EXPECT_EQ(PrintCount(sale), before + 2);
    EXPECT_EQ(Printers.value(0), "Office|QueltoInvoiceA4|1");
    browser.A4_Reprint(false, false, {});
    EXPECT_EQ(Previewed.size(), 1);
    browser.pFileName = Home.Path("temp/INV " + QString::number(sale) + ".PDF");
    browser.A4_Reprint(true, true, {});
    EXPECT_TRUE(QFile::exists(browser.pFileName));
    EXPECT_TRUE(testsupport::PdfText(browser.pFileName).contains("TAX INVOICE"));
    // No file named: the save dialog asks, and a cancel writes nothing.
    browser.pFileName.clear();
    // The null file name plays the part of a user who cancels the save dialog.
    dialogs->ExpectSaveFile(QString());
    browser.A4_Reprint(true, true, {});
    EXPECT_EQ(PrintCount(sale), before + 2) << "previews and files are no prints";
    // Emptied for the next sale, because the checks look at the first printer entry and at an
    // exact number of previews.
    Printed.clear();
    Printers.clear();
    Previewed.clear();
  }
  // Without an invoice printer of its own the copy goes to the default printer, and still counts.
  Reg.WriteString("Slip", "oki", "");
  TOpenTForm browser;
  browser.INVEdit->setText("290");
  ASSERT_TRUE(browser.LocateInv());
  browser.A4_Reprint(true, false, {});
  EXPECT_EQ(Printers.value(0), "|QueltoInvoiceA4|1");
  // Two prints of 290 in the loop and this one make 3.
  EXPECT_EQ(PrintCount(290), 3);
}

TEST_F(A4ReprintTest, TheBrowserRefusesTwoRowsForAPreviewAndOpensPrintOptions) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  browser.TheDate = QDateTime(kDay, QTime(9, 0));
  OnTheDay(browser.State);
  browser.DoSortQuery();
  // The next line takes the first two bookmarks, so the test must stop if the day has fewer than
  // two sales.
  ASSERT_GE(browser.State.List.RecordCount(), 2);
  browser.DBGrid1->SelectedRows = {browser.State.List.VisibleBookmarks()[0], browser.State.List.VisibleBookmarks()[1]};
  dialogs->ExpectMessage("Please select only one invoice to preview");
  browser.A4invoice2->trigger();
  EXPECT_TRUE(Previewed.isEmpty());
  browser.DBGrid1->SelectedRows.clear();
  // With no row selected, the action previews the current row, so exactly one preview is recorded.
  browser.A4invoice2->trigger();
  EXPECT_EQ(Previewed.size(), 1);
  dialogs->ExpectModal("TStatementComF", [](platform::Form&) { return platform::mrCancel; });
  browser.Printoptions1->trigger();
  // An empty list: nothing, no message.
  browser.State.List.SetData({}, {});
  browser.A4_Reprint(false, false, {});
  EXPECT_EQ(Previewed.size(), 1);
}

// The preview of a copy, as the manager sees it, and the QR code read back from its picture.
TEST_F(A4ReprintTest, ThePreviewShowsTheCopyAndItsQrCodeReadsBack) {
  Form->ZAR_Active = true;
  Reg.WriteBool("Statement", "InvA4PriceIncl", true);
  Header({.Id = 295, .Total = "61.50", .Vat = "8.02", .Symbol = "K", .Rate = 1.0, .Destination = "Malawi"});
  TwoLines(295);
  // 0.757 kg at 35.00 is 26.495, stored as 26.50. With the 35.00 of the other two lines this gives
  // the header's 61.50, and 61.50 x 15 / 115 gives its VAT of 8.02.
  Add(295, {"Cheddar", 1, "35", "26.50", "yes", "Standard", 0.757, "kg"});
  Sql("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_INTEGRATOR_DATE) "
      "values (3, 295, 'SDC-1', 'R-1', 'SIG-1', ?, '20260311150507')",
      {"https://sdc.tax.example/invoice?tpin=4123&rcpt=295&sig=SIG-1"});
  Sql("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (9001, 295, 'Cash', 61.5, 0)");
  auto inv = Build(295, "Copy");
  const platform::PreparedReport pages = inv->Prepare();
  // The code at 300 dots per inch, as a printer would have it.
  const QImage page = pages.RenderPage(0, 300).convertToFormat(QImage::Format_Grayscale8);
  // The view only borrows the pixels, so page has to outlive the decoding. The row stride is
  // passed explicitly because QImage pads each row to a multiple of four bytes, which need not
  // equal the page width.
  const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                              int(page.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  ASSERT_TRUE(result.isValid());
  EXPECT_EQ(QString::fromStdWString(result.text()), "https://sdc.tax.example/invoice?tpin=4123&rcpt=295&sig=SIG-1");

  // Without the recording hook the browser opens the real preview window, which the callback below
  // receives in place of a user.
  TSaleDocumentHooks::Preview = nullptr;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& form) {
    QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
    form.setScreen(screen);
    form.setGeometry(screen->availableGeometry());
    form.show();
    // Lets the window handle its show and layout events before its fit is measured and the picture
    // is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    testsupport::Screenshot(form, "a4-reprint-preview");
    form.hide();
    return platform::mrOk;
  });
  TOpenTForm browser;
  browser.INVEdit->setText("295");
  ASSERT_TRUE(browser.LocateInv());
  browser.A4_Reprint(false, false, "Copy");
}

// Several tills on one server: the server goes away while the manager asks for a copy.
class A4ReprintServerTest : public A4ReprintTest {
protected:
  void SetUp() override {
    A4ReprintTest::SetUp();
    Header({.Id = 296});
    TwoLines(296);
    // The sale is committed before the database moves to the private server, so it is there when
    // the test looks it up.
    Commit();
    Server = MoveToPrivateServer();
  }
  // Released only when the fixture is destroyed, which is after TearDown, so the inherited
  // clean-up still has the server.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(A4ReprintServerTest, ALostServerIsToldAndTheNextCopyPrintsAndCounts) {
  testsupport::ScopedDialogs dialogs;
  TOpenTForm browser;
  browser.INVEdit->setText("296");
  // The sale is found while the server still runs, so the loss strikes during the reprint itself,
  // and the same browser can retry later without searching again.
  ASSERT_TRUE(browser.LocateInv());
  Server->Kill();
  dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(browser.A4_Reprint(true, false, {}));
  EXPECT_TRUE(Printed.isEmpty());
  // Zero pending means that the expected message was really shown, not merely that nothing was
  // thrown.
  EXPECT_EQ(dialogs->Pending(), 0u);
  Server->Restart();
  browser.A4_Reprint(true, false, {});
  EXPECT_EQ(Printed.size(), 1);
  // The failed attempt printed nothing and must not have counted, so the only print of this sale
  // is the one after the restart.
  EXPECT_EQ(PrintCount(296), 1);
}

}  // namespace
