// The document a sale or credit note goes to the ZRA as: every key in its order for one plain sale, and
// the values that each kind of sale changes, read back from the text exactly as it goes on the wire.
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

#include "pos/fiscal/ZRASale.h"

namespace {

// An ordinary line: by default at the standard rate with VAT included in the price. A negative
// quantity makes it a return. The description differs from the code because the document's itemNm
// is expected to come from it.
RProductDetails Line(const QString& code, double retail, int qty, const QString& rate = "standard",
                     const QString& withVat = "yes") {
  RProductDetails l;
  l.P_SCode = code;
  l.P_NameArray = code;
  l.P_DescArray = code + " item";
  l.P_RealRetail = retail;
  // The amount for one unit, which Sale multiplies by the quantity. It equals the price except on
  // a weighed line.
  l.P_WTotalArray = retail;
  l.Q_Array = qty;
  l.P_VAT_Rate = rate;
  l.P_SoldWith_VAT_Array = withVat;
  return l;
}

// A rounding difference travels as a line of its own with quantity 1. The cases expect it not to
// appear as an item but to be added to the first real line.
RProductDetails Rounding(double amount) {
  RProductDetails l = Line("ROUND", amount, 1);
  l.P_NameArray = "Rounding";
  return l;
}

// A cash sale in kwacha with fixed number and time, so the text is the same on each run: they go
// out as cisInvcNo "4711" and cfmDt "20260314090507". Cases change single fields afterwards.
RZRASaleSource Sale(std::initializer_list<RProductDetails> lines) {
  RZRASaleSource s;
  s.OpenTableId = 4711;
  s.InvDate = QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7));
  s.Per_Vat = 16;
  s.TotalRate = 16;
  s.Currency.TheCode = "ZMW";
  s.Currency.TheRate = 1;
  s.CompanyName = "Lusaka \"Corner\" Shop";
  s.PaymentKind = "C";
  s.Lines = lines;
  // Returns count negative and rounding lines count too: 10.00, 5.00 and -0.05 give 14.95. A
  // discount set later is not taken off here; the cases expect it off the document's totAmt.
  for (const RProductDetails& l : s.Lines)
    if (l.Q_Array != 0) s.TheTotalSales += platform::Currency::FromDouble(l.P_WTotalArray * l.Q_Array);
  return s;
}

// The documents are only built as text, so the address is never called. SDC_ID is expected as
// orgSdcId on a credit note, while a plain sale has null there.
R_ZambiaZRA_Auth Auth() {
  R_ZambiaZRA_Auth a;
  a.HostAdd = "http://127.0.0.1:1/vsdc";
  a.TPIN = "1002623668";
  a.Branch = "000";
  a.SDC_ID = "SDC0010000647";
  return a;
}

// Runs both steps, the sale into lines and the lines into text. A failure comes back as text whose
// beginning names the step that stopped, so a test can check for it and a failed assertion prints
// the reason.
QString Document(const RZRASaleSource& s) {
  QString refusal, error;
  const std::optional<TPosLinesZRA> lines = BuildZRASale(s, refusal);
  if (!lines) return "refused: " + refusal;
  const std::optional<QString> text = zra::SaleDocument(Auth(), *lines, error);
  return text ? *text : "not built: " + error;
}

// The document's members as they stand in its text: the header's, and each item's.
struct RWire {
  QHash<QString, QString> header;
  QList<QHash<QString, QString>> items;
};

// Sorts the members by indentation: two spaces for the header, six for an item. Values stay raw
// text with their quotes and decimals, since a JSON parser would make 16 and 16.0000 the same. It
// therefore depends on the writer's layout of one member per line.
RWire Read(const QString& text) {
  RWire w;
  for (const QString& line : text.split('\n')) {
    const QString t = line.trimmed();
    // The brace at four spaces opens an item. This must come before the check for a quote, which
    // would skip the line, and before the item's members, which go into the last entry.
    if (line.startsWith("    {")) {
      w.items.append(QHash<QString, QString>());
      continue;
    }
    if (!t.startsWith('"')) continue;
    // For "tpin": "1" the closing quote of the key is at 5, so the key is the 4 characters from 1
    // and the value starts at 8, after quote, colon and space.
    const qsizetype colon = t.indexOf("\": ");
    const QString key = t.mid(1, colon - 1);
    QString value = t.mid(colon + 3);
    // Takes off only the comma between members; the last member of an object has none.
    if (value.endsWith(',')) value.chop(1);
    if (line.startsWith("      \"")) w.items.last()[key] = value;
    else if (line.startsWith("  \"")) w.header[key] = value;
  }
  return w;
}

// Compares the whole text, which fixes the order of the keys and the number format of each:
// taxblAmtA has two decimals, taxAmtA four and taxRtA none. The 116.00 includes 16 percent VAT,
// which gives 100 and 16.
TEST(ZRASaleDocument, APlainSaleHasEveryKeyInItsOrder) {
  RZRASaleSource s = Sale({Line("6001000000011", 116.00, 1)});
  // Sale leaves the table's VAT unset, so it is given here to match the line: 116.00 contains
  // 16.00.
  s.Table_Vat = platform::Currency::FromDouble(16);
  const QString expected = QStringLiteral(R"({
  "tpin": "1002623668",
  "bhfId": "000",
  "orgSdcId": null,
  "orgInvcNo": 0,
  "cisInvcNo": "4711",
  "custTpin": "1000000000",
  "custNm": "Lusaka \"Corner\" Shop",
  "salesTyCd": "N",
  "rcptTyCd": "S",
  "pmtTyCd": "01",
  "salesSttsCd": "02",
  "cfmDt": "20260314090507",
  "salesDt": "20260314",
  "stockRlsDt": null,
  "cnclReqDt": null,
  "cnclDt": null,
  "rfdDt": null,
  "rfdRsnCd": "",
  "totItemCnt": 1,
  "taxblAmtA": 100.00,
  "taxblAmtB": 0.00,
  "taxblAmtC1": 0.00,
  "taxblAmtC2": 0.00,
  "taxblAmtC3": 0.00,
  "taxblAmtD": 0.00,
  "taxblAmtRvat": 0.00,
  "taxblAmtE": 0.00,
  "taxblAmtF": 0.0,
  "taxblAmtIpl1": 0.0,
  "taxblAmtIpl2": 0.0,
  "taxblAmtTl": 0.0,
  "taxblAmtEcm": 0,
  "taxblAmtExeeg": 0.0,
  "taxblAmtTot": 0.0,
  "taxRtA": 16,
  "taxRtB": 16,
  "taxRtC1": 0,
  "taxRtC2": 0,
  "taxRtC3": 0,
  "taxRtD": 0,
  "taxRtRvat": 16,
  "taxRtE": 0,
  "taxRtF": 10,
  "taxRtIpl1": 5,
  "taxRtIpl2": 0,
  "taxRtTl": 1.5,
  "taxRtEcm": 5,
  "taxRtExeeg": 3,
  "taxRtTot": 0,
  "taxAmtA": 16.0000,
  "taxAmtB": 0.0,
  "taxAmtC1": 0.0,
  "taxAmtC2": 0.0,
  "taxAmtC3": 0.0,
  "taxAmtD": 0.0,
  "taxAmtRvat": 0.0,
  "taxAmtE": 0.0,
  "taxAmtF": 0.0,
  "taxAmtIpl1": 0.0,
  "taxAmtIpl2": 0.0,
  "taxAmtTl": 0.0,
  "taxAmtEcm": 0.0,
  "taxAmtExeeg": 0.0,
  "taxAmtTot": 0.00,
  "totTaxblAmt": 100.0000,
  "totTaxAmt": 16.0000,
  "totAmt": 116.00,
  "prchrAcptcYn": "Y",
  "remark": "",
  "regrId": "admin",
  "regrNm": "admin",
  "modrId": "admin",
  "modrNm": "admin",
  "saleCtyCd": "1",
  "lpoNumber": null,
  "currencyTyCd": "ZMW",
  "exchangeRt": "1.00",
  "destnCountryCd": "",
  "dbtRsnCd": "",
  "invcAdjustReason": "",
  "itemList": [
    {
      "itemSeq": 1,
      "itemCd": "6001000000011",
      "itemClsCd": "50102518",
      "itemNm": "6001000000011 item",
      "bcd": "",
      "pkgUnitCd": "EA",
      "pkg": 0.0,
      "qtyUnitCd": "BE",
      "qty": 1.00,
      "prc": 116.0000,
      "splyAmt": 116.0000,
      "dcRt": 0.0,
      "dcAmt": 0.0,
      "isrccCd": "",
      "isrccNm": "",
      "isrcRt": 0.0,
      "isrcAmt": 0.0,
      "vatCatCd": "A",
      "exciseTxCatCd": null,
      "tlCatCd": null,
      "iplCatCd": null,
      "vatTaxblAmt": 100.0000,
      "vatAmt": 16.0000,
      "exciseTaxblAmt": 0,
      "tlTaxblAmt": 0.0,
      "iplTaxblAmt": 0.0,
      "iplAmt": 0.0,
      "tlAmt": 0.0,
      "exciseTxAmt": 0,
      "totAmt": 116.0000
    }
  ]
}
)");
  const QString text = Document(s);
  EXPECT_EQ(text.toStdString(), expected.toStdString());
  // The text is put together in a fixed layout, so this checks separately that it parses, the
  // escaped quotes in the name included.
  EXPECT_TRUE(QJsonDocument::fromJson(text.toUtf8()).isObject());
}

// One sale and the members it is meant to change; members not listed are not checked. The sale is
// a function, so it is built when its test runs and not while the table is set up.
struct RCase {
  const char* name;
  std::function<RZRASaleSource()> sale;
  QHash<QString, QString> header;                // members of the header that must read so
  // The number of entries is checked as well, so an empty entry means one item with nothing to
  // compare.
  QList<QHash<QString, QString>> items;          // members of each item, in order
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// record.
void PrintTo(const RCase& c, std::ostream* os) { *os << c.name; }

// 1.250 kg at 80.00 is 100.00. The quantity stays 1, but the document is expected to report the
// weight, 1.25, as qty. Without VAT the line is 100 / 1.16 = 86.2069.
RProductDetails Weighed() {
  RProductDetails l = Line("MINCE", 80.00, 1);
  l.U_Array = "kg";
  l.P_SPKGArray = "yes";
  l.P_WeightArray = 1.250;
  l.P_WTotalArray = 100.00;
  return l;
}

// Expected values are the raw text of the document, so strings include their quotes and numbers
// their decimals. In the first two cases the rounding goes to the first real line wherever its own
// line stands: 10.00 becomes 9.95 or 10.03, and the second line keeps 5.00.
const RCase kCases[] = {
    {"rounding -0.05 lowers the first line only",
     [] { return Sale({Line("A", 10.00, 1, "zero-rated", "no"), Line("B", 5.00, 1, "zero-rated", "no"), Rounding(-0.05)}); },
     {{"totItemCnt", "2"}, {"taxblAmtC3", "14.95"}},
     {{{"itemCd", "\"A\""}, {"prc", "9.9500"}, {"totAmt", "9.9500"}}, {{"itemCd", "\"B\""}, {"prc", "5.0000"}}}},
    {"rounding +0.03 raises the first line",
     [] { return Sale({Rounding(0.03), Line("A", 10.00, 1, "zero-rated", "no"), Line("B", 5.00, 1, "zero-rated", "no")}); },
     {{"taxblAmtC3", "15.03"}},
     {{{"prc", "10.0300"}}, {{"prc", "5.0000"}}}},
    {"a sale discount is shared out up to each line's amount",
     [] {
       // The discount of 30 is used up line by line: A takes 20 and drops to 0, B takes the
       // remaining 10 and keeps 40.
       RZRASaleSource s = Sale({Line("A", 20.00, 1, "zero-rated", "no"), Line("B", 50.00, 1, "zero-rated", "no")});
       s.DiscountTotal = platform::Currency::FromDouble(30);
       return s;
     },
     {{"totAmt", "40.00"}, {"taxblAmtC3", "40.00"}},
     {{{"totAmt", "0.0000"}, {"vatTaxblAmt", "0.0000"}}, {{"totAmt", "40.0000"}, {"vatTaxblAmt", "40.0000"}}}},
    {"a discount share is capped by the line's amount, not its unit price",
     [] {
       // A is worth 3 x 10.00 = 30.00 and can take the whole 20. That leaves 10.00, or 3.3333 a
       // piece, and B stays at 50.00. With the unit price as the limit, A would take only 10 and B
       // would drop to 40.00.
       RZRASaleSource s = Sale({Line("A", 10.00, 3, "zero-rated", "no"), Line("B", 50.00, 1, "zero-rated", "no")});
       s.DiscountTotal = platform::Currency::FromDouble(20);
       return s;
     },
     {{"totAmt", "60.00"}},
     {{{"qty", "3.00"}, {"prc", "3.3333"}, {"vatTaxblAmt", "10.0000"}}, {{"totAmt", "50.0000"}}}},
    {"a VAT-inclusive line with a share loses the share's VAT-exclusive part",
     [] {
       // The share of 11.60 includes VAT: 11.60 / 1.16 = 10.00 comes off the taxable 100.00,
       // leaving 90.00 with 14.40 VAT. The price loses the full share, 116.00 - 11.60 = 104.40.
       RZRASaleSource s = Sale({Line("A", 116.00, 1)});
       s.DiscountTotal = platform::Currency::FromDouble(11.60);
       return s;
     },
     {{"taxblAmtA", "90.00"}},
     {{{"vatTaxblAmt", "90.0000"}, {"vatAmt", "14.4000"}, {"prc", "104.4000"}}}},
    {"a return of two at 10.00",
     [] { return Sale({Line("R", 10.00, -2, "exempted", "no")}); },
     {{"taxblAmtD", "20.00"}},
     {{{"qty", "-2.00"}, {"prc", "-10.0000"}, {"splyAmt", "20.0000"}, {"dcAmt", "20.0000"}, {"vatCatCd", "\"D\""}}}},
    {"\"Standard\" is in no class sum but goes as class A",
     [] { return Sale({Line("S", 116.00, 1, "Standard")}); },
     {{"taxblAmtA", "0.00"}},
     {{{"vatCatCd", "\"A\""}, {"vatTaxblAmt", "100.0000"}}}},
    {"a credit note of a sale reported offline",
     [] {
       // With no receipt number set, orgInvcNo goes as 0, but the document still is a refund with
       // reason code, SDC id and the reason text.
       RZRASaleSource s = Sale({Line("A", 10.00, -1)});
       s.CreditFlag = true;
       s.CreditReason = "Damaged";
       s.PaymentKind = "T";
       return s;
     },
     {{"orgInvcNo", "0"}, {"rcptTyCd", "\"R\""}, {"rfdRsnCd", "\"07\""}, {"orgSdcId", "\"SDC0010000647\""},
      {"invcAdjustReason", "\"Damaged\""}, {"pmtTyCd", "\"07\""}},
     {{{"qty", "-1.00"}}}},
    {"a credit note of a sale with a receipt",
     [] {
       // The receipt number is trimmed and goes out as a bare number.
       RZRASaleSource s = Sale({Line("A", 10.00, -1)});
       s.CreditFlag = true;
       s.CreditedReceiptNo = " 88 ";
       s.PaymentKind = "D";
       return s;
     },
     {{"orgInvcNo", "88"}, {"pmtTyCd", "\"02\""}},
     {{}}},
    {"a client account is the customer's TPIN, trimmed",
     [] {
       // Without an account the document has "1000000000" here, as in the plain sale above.
       RZRASaleSource s = Sale({Line("A", 10.00, 1)});
       s.ClientAccNumber = " 2000123456 ";
       return s;
     },
     {{"custTpin", "\"2000123456\""}},
     {{}}},
    {"a size text is the packaging unit",
     [] {
       // Takes the place of "EA"; the quantity unit is not touched by it.
       RProductDetails l = Line("A", 10.00, 1);
       l.P_SIZE = "500ml";
       return Sale({l});
     },
     {},
     {{{"pkgUnitCd", "\"500ml\""}, {"qtyUnitCd", "\"BE\""}}}},
    {"a weighed line reports its weight and its line total",
     [] { return Sale({Weighed()}); },
     {{"taxblAmtA", "86.21"}},
     {{{"qty", "1.25"}, {"prc", "80.0000"}, {"splyAmt", "100.0000"}, {"pkgUnitCd", "\"P\\/KG\""},
       {"qtyUnitCd", "\"KG\""}, {"vatTaxblAmt", "86.2069"}, {"vatAmt", "13.7931"}}}},
    {"an export names its destination",
     [] {
       // The destination comes from the country code of the sale's currency. An export line needs
       // it, or the sale is refused.
       RZRASaleSource s = Sale({Line("X", 10.00, 1, "exports", "no")});
       s.Currency.CountryCode = "ZA";
       return s;
     },
     {{"destnCountryCd", "\"ZA\""}, {"taxblAmtC1", "10.00"}},
     {{{"vatCatCd", "\"C1\""}}}},
};

class ZRASaleCases : public testing::TestWithParam<RCase> {};

// The parse comes first because Read goes by lines and would not notice broken syntax. A sale that
// was refused or not built also stops here, with its reason printed.
TEST_P(ZRASaleCases, ReadsOnTheWire) {
  const RCase& c = GetParam();
  const QString text = Document(c.sale());
  ASSERT_TRUE(QJsonDocument::fromJson(text.toUtf8()).isObject()) << text.toStdString();
  const RWire w = Read(text);
  // A key missing from the document reads as an empty string and so fails against the expected
  // text.
  for (auto it = c.header.cbegin(); it != c.header.cend(); ++it)
    EXPECT_EQ(w.header.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
  // Must be an ASSERT, as the loop below uses the expected count to index the items read.
  ASSERT_EQ(w.items.size(), c.items.size()) << text.toStdString();
  for (int i = 0; i < c.items.size(); ++i)
    for (auto it = c.items[i].cbegin(); it != c.items[i].cend(); ++it)
      EXPECT_EQ(w.items[i].value(it.key()).toStdString(), it.value().toStdString())
          << "item " << i + 1 << " " << it.key().toStdString();
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores: "rounding -0.05" turns into rounding__0_05. Two names must not become equal
// this way, since each has to be unique.
INSTANTIATE_TEST_SUITE_P(Sales, ZRASaleCases, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // have.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// The export is the second line, so one such line is enough to refuse the whole sale, whatever
// comes before it. Sale sets no country code.
TEST(ZRASaleDocument, AnExportWithoutCountryIsRefusedBeforeAnythingIsBuilt) {
  RZRASaleSource s = Sale({Line("A", 10.00, 1), Line("X", 10.00, 1, "exports", "no")});
  QString refusal;
  EXPECT_FALSE(BuildZRASale(s, refusal));
  EXPECT_EQ(refusal.toStdString(), "Please set destination country");
}

// Nothing to report is not a refusal: the result is present but empty, so a caller has to check
// for both.
TEST(ZRASaleDocument, ASaleOfOnlyRoundingOrEmptyLinesHasNothingToReport) {
  QString refusal;
  const std::optional<TPosLinesZRA> lines = BuildZRASale(Sale({Rounding(-0.02), Line("A", 10.00, 0)}), refusal);
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->isEmpty());
}

// The receipt number goes into the document unquoted, where this text would end the value and
// start another member "x". The prefix shows which step stops it: the lines are still built, and
// SaleDocument then returns no text.
TEST(ZRASaleDocument, AReceiptNumberThatIsNoNumberStopsTheDocument) {
  RZRASaleSource s = Sale({Line("A", 10.00, -1)});
  s.CreditFlag = true;
  s.CreditedReceiptNo = "1, \"x\": 2";
  EXPECT_TRUE(Document(s).startsWith("not built: "));
}

}  // namespace
