// One supplier-invoice line worked out without a window: packs, bonus and credits, discount and other cost,
// cases, the VAT by the supplier's registration and the product's class, and what each bad entry says.
#include <gtest/gtest.h>

#include <functional>

#include "pos/stockservices/InvoiceLine.h"

namespace {

using stock::RLineNote;
using stock::TInvoiceLine;
using stock::TLineField;

// Fills a line's text fields the way a clerk would, calls one calculation and reads back the
// fields, the working numbers ending in _ans, the notes, and the field to focus or select. The
// restaurant setting changes what two fields mean: Bonus and Credit then hold pack size and pack
// price, while in retail they are a real bonus and credit. Each case starts from a fresh line
// built here, with a store VAT of 15 %, so nothing carries over between cases. Three tests cover
// the worked cases, the choice of VAT, and refused entries.
TInvoiceLine Line(bool restaurant = true, bool supplierVat = true, bool standard = true) {
  TInvoiceLine m;
  m.Settings = {restaurant, supplierVat, standard, {15, 0, 0}};
  return m;
}

// Expected notes are compared by kind as well as text, so the right words under the wrong kind
// still fail.
RLineNote Error(const char* text) { return {RLineNote::Error, text}; }

TEST(InvoiceLineTest, TheLinesCasesWorkOutAsTheClerkExpects) {
  const struct {
    const char* what;
    bool restaurant;
    // The lambdas capture nothing and share only the line passed to them. A case of two stages
    // checks the first inside run, because check sees only the final state.
    std::function<void(TInvoiceLine&)> run;
    std::function<void(const TInvoiceLine&)> check;
  } cases[] = {
      {"restaurant: 3 packs of 12 at pack price 60", true,
       [](TInvoiceLine& m) {
         m.Fields.Qty = "3";
         m.Fields.Bonus = "12";
         m.Fields.Credit = "60";
         // The unit price is 60 / 12 = 5, the quantity is 3 x 12 = 36 pieces, and the net is 36 x
         // 5 = 180.
         m.PackPriceToUnitPrice();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Unit, "5.0000");
         EXPECT_DOUBLE_EQ(m.Gcost_ans, 5);
         EXPECT_DOUBLE_EQ(m.GQ_ans, 36);
         EXPECT_EQ(m.Fields.Net, "180");
         // Set once the unit price calculation has run; the bad pack entries further down expect
         // it to stay false.
         EXPECT_TRUE(m.UnitPriceRan);
       }},
      {"restaurant: a pack size written \"0\" is none", true,
       [](TInvoiceLine& m) {
         // The text "0" means no pack, so the quantity stays 3 and the net is 3 x 5 = 15. The next
         // case has the same value written differently and gets another result, so replacing the
         // text test with a numeric one would change it.
         m.Fields = {.Qty = "3", .Bonus = "0", .Cost = "5"};
         EXPECT_TRUE(m.Set_net_Vat_Gross(false, true));
       },
       [](const TInvoiceLine& m) {
         EXPECT_DOUBLE_EQ(m.GQ_ans, 3);
         EXPECT_EQ(m.Fields.Net, "15");
       }},
      {"restaurant: a pack size written \"0.0\" multiplies to nothing", true,
       [](TInvoiceLine& m) {
         // Taken as a real pack size: 3 x 0 = 0 pieces and a net of 0, yet the call still
         // succeeds.
         m.Fields = {.Qty = "3", .Bonus = "0.0", .Cost = "5"};
         EXPECT_TRUE(m.Set_net_Vat_Gross(false, true));
       },
       [](const TInvoiceLine& m) {
         EXPECT_DOUBLE_EQ(m.GQ_ans, 0);
         EXPECT_EQ(m.Fields.Net, "0");
       }},
      {"retail: the bonus is received, not charged", false,
       [](TInvoiceLine& m) {
         // Net is 10 x 4 = 40 and gross is 40 + 15 % = 46.00. The 2 bonus units are kept apart in
         // GB_ans and enter neither amount.
         m.Fields = {.Qty = "10", .Bonus = "2", .Unit = "4"};
         m.CalcUnitPrice();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Cost, "4");
         EXPECT_DOUBLE_EQ(m.GQ_ans, 10);
         EXPECT_DOUBLE_EQ(m.GB_ans, 2);
         EXPECT_EQ(m.Fields.Net, "40");
         EXPECT_EQ(m.Fields.Gross, "46.00");
       }},
      {"unit 100, other cost 10, 10 % off", false,
       [](TInvoiceLine& m) {
         // Other cost is added before the discount: (100 + 10) less 10 % is 99. Taking the
         // discount off the unit price alone would give 100.
         m.Fields = {.Qty = "1", .Unit = "100", .OtherCost = "10", .Disc = "10"};
         m.CalcUnitPrice();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Cost, "99");
         EXPECT_EQ(m.Fields.Net, "99");
       }},
      {"unit 100, other cost 10, no discount", false,
       [](TInvoiceLine& m) {
         m.Fields = {.Qty = "1", .Unit = "100", .OtherCost = "10"};
         m.CalcUnitPrice();
       },
       [](const TInvoiceLine& m) { EXPECT_EQ(m.Fields.Cost, "110"); }},
      {"an other cost that is no number counts as none under a discount", false,
       [](TInvoiceLine& m) {
         // The unreadable text is also overwritten with "0", and the cost is 100 less 10 % = 90,
         // with no other cost in it.
         m.Fields = {.Qty = "1", .Unit = "100", .OtherCost = "x", .Disc = "10"};
         m.CalcUnitPrice();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.OtherCost, "0");
         EXPECT_EQ(m.Fields.Cost, "90");
       }},
      {"discount 5 on a unit price \"abc\"", false,
       [](TInvoiceLine& m) {
         // A unit price that can't be read gives a cost of 0 and a single note, not a discount
         // worked on some leftover number.
         m.Fields = {.Qty = "1", .Unit = "abc", .Disc = "5"};
         m.CostFromUnitPrice();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Cost, "0");
         EXPECT_EQ(m.Notes,
                   QList<RLineNote>({{RLineNote::Confirmation, "Only enter currency values for Unit Price and Disc%"}}));
       }},
      {"cases: size 6, 2 cases, total 120 typed, then 3 cases typed", true,
       [](TInvoiceLine& m) {
         // Passing true says the total was typed, so the unit price follows from it: 120 / (2 x 6)
         // = 10. Passing false says the number of cases was typed, and then the quantity and the
         // total are the fields rewritten.
         m.Fields = {.CaseQty = "2", .CasePrice = "120", .CaseSize = "6"};
         m.CaseToUnitPrice(true);
         EXPECT_EQ(m.Fields.Qty, "2");
         EXPECT_EQ(m.Fields.Unit, "10.00000");
         m.Fields.CaseQty = "3";
         m.CaseToUnitPrice(false);
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Qty, "3");
         EXPECT_EQ(m.Fields.CasePrice, "30");
         EXPECT_TRUE(m.Notes.isEmpty());
       }},
      {"cases: an empty case size", true,
       [](TInvoiceLine& m) {
         // With no size there is nothing to divide by; the size is written back as "0" and the
         // unit price becomes zero instead of an infinity.
         m.Fields = {.CaseQty = "2", .CasePrice = "120"};
         m.CaseToUnitPrice(true);
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.CaseSize, "0");
         EXPECT_EQ(m.Fields.Unit, "0.00000");
       }},
      {"cases: a size that is no whole number", true,
       [](TInvoiceLine& m) {
         // Unlike the empty size above, a fractional one is refused: the quantity drops to "0",
         // but the unit price of 7 already on the line survives.
         m.Fields = {.CaseQty = "2", .CasePrice = "120", .CaseSize = "2.5", .Unit = "7"};
         m.CaseToUnitPrice(true);
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Qty, "0");
         EXPECT_EQ(m.Fields.Unit, "7");
         EXPECT_EQ(m.Notes, QList<RLineNote>{Error("Case size must be integer value")});
       }},
      {"cases: \"Calculate VAT\" takes the VAT out of the total and prices from it", true,
       [](TInvoiceLine& m) {
         // 115 / 1.15 = 100 without VAT, and 100 / (2 x 5) = 10 for each unit. Focus returns to
         // the total that was just rewritten.
         m.Fields = {.CaseQty = "2", .CasePrice = "115", .CaseSize = "5"};
         m.CasePriceExclVat();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.CasePrice, "100.00000");
         EXPECT_EQ(m.Fields.Unit, "10.00000");
         EXPECT_EQ(m.Focus, TLineField::CasePrice);
       }},
      {"cases: \"Calculate VAT\" without a total", true, [](TInvoiceLine& m) { m.CasePriceExclVat(); },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Notes, QList<RLineNote>({{RLineNote::Information, "Case amount required!"}}));
       }},
      {"\"Excl VAT\" on the unit price", false,
       [](TInvoiceLine& m) {
         // 23 / 1.15 = 20, and the net is recalculated from the new price: 2 x 20 = 40.
         m.Fields = {.Qty = "2", .Unit = "23"};
         m.UnitPriceExclVat();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Unit, "20.00000");
         EXPECT_EQ(m.Fields.Net, "40");
       }},
      {"VAT 15 typed on a net of 100, then cleared", false,
       [](TInvoiceLine& m) {
         // The VAT field holds an amount that is added to the net, so 100 + 15 = 115. Clearing it
         // brings the gross back to the net, but GVAT_ans keeps the last amount read.
         m.Fields = {.Net = "100", .Vat = "15"};
         m.VatTyped();
         EXPECT_EQ(m.Fields.Gross, "115.00");
         m.Fields.Vat.clear();
         m.VatTyped();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Gross, "100.00");
         EXPECT_DOUBLE_EQ(m.GVAT_ans, 15) << "an empty VAT leaves the working VAT";
       }},
      {"VAT typed before any net", false,
       [](TInvoiceLine& m) {
         m.Fields.Vat = "15";
         m.VatTyped();
       },
       [](const TInvoiceLine& m) {
         // Both notes are expected, in this order: the list comparison fails if either is missing
         // or they are swapped.
         EXPECT_EQ(m.Notes, QList<RLineNote>({{RLineNote::Warning, "Enter Net price first"},
                                              Error("Use real values for Net price")}));
         EXPECT_EQ(m.Focus, TLineField::Net);
       }},
      {"\"Calculate VAT\" for a supplier without VAT: the store's rates all the same", false,
       [](TInvoiceLine& m) {
         m.Settings.SupplierVat = false;
         m.Fields = {.Qty = "1", .Cost = "100"};
         // Run first because it writes the net that CalculateVat needs; on its own it gives this
         // supplier a VAT of 0.00. CalculateVat then ignores the supplier setting and takes 15 %
         // of 100.
         m.Set_net_Vat_Gross(true, true);
         EXPECT_EQ(m.Fields.Vat, "0.00");
         EXPECT_EQ(m.Fields.Gross, "100.00");
         m.CalculateVat();
       },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Fields.Vat, "15.00");
         EXPECT_EQ(m.Fields.Gross, "115.00");
         EXPECT_DOUBLE_EQ(m.GVAT_ans, 15);
       }},
      {"\"Calculate VAT\" without a net", false, [](TInvoiceLine& m) { m.CalculateVat(); },
       [](const TInvoiceLine& m) {
         EXPECT_EQ(m.Notes, QList<RLineNote>({{RLineNote::Information, "Nett price required!"}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TInvoiceLine m = Line(c.restaurant);
    c.run(m);
    c.check(m);
  }
}

// Gross is 115.00 only when the supplier charges VAT and the product is standard, whatever the
// recalculate flag. The flag governs the VAT field: when on, VAT is worked out afresh; when off,
// the typed 10 stays for a standard product and becomes 0 for any other. So gross need not be net
// plus the VAT shown: with the flag off and both settings true, VAT reads 10 while gross is
// 115.00.
TEST(InvoiceLineTest, VatAndGrossFollowTheSupplierAndTheProductsClass) {
  // A net of 100 with a VAT of 10 typed; the store's VAT is 15 %.
  const struct {
    bool recalculate, supplierVat, standard;
    double vat;
    const char* gross;
  } cases[] = {
      {true, true, true, 15, "115.00"},  {true, true, false, 0, "100.00"},  {true, false, true, 0, "100.00"},
      {true, false, false, 0, "100.00"}, {false, true, true, 10, "115.00"}, {false, true, false, 0, "100.00"},
      {false, false, true, 10, "100.00"}, {false, false, false, 0, "100.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "recalculate " << c.recalculate << ", supplier VAT " << c.supplierVat
                                    << ", standard " << c.standard);
    TInvoiceLine m = Line(false, c.supplierVat, c.standard);
    // 4 x 25 gives the net of 100 in every row, so only the VAT side varies.
    m.Fields = {.Qty = "4", .Cost = "25", .Vat = "10"};
    ASSERT_TRUE(m.Set_net_Vat_Gross(true, c.recalculate));
    EXPECT_DOUBLE_EQ(m.GNet_ans, 100);
    EXPECT_EQ(m.Fields.Net, "100");
    // Compared with a tolerance because the VAT may come from floating-point arithmetic; the text
    // below is checked exactly, to two decimals.
    EXPECT_NEAR(m.GVAT_ans, c.vat, 1e-9);
    EXPECT_EQ(m.Fields.Vat, QString::number(c.vat, 'f', 2));
    EXPECT_EQ(m.Fields.Gross, c.gross);
  }
}

TEST(InvoiceLineTest, BadEntriesStopTheTotalsAndSayWhatIsWrong) {
  const struct {
    const char* what;
    stock::RInvoiceLineFields fields;
    bool restaurant, recalculate;
    QList<RLineNote> said;  // with the messages asked for
    // Two ways of pointing at the faulty entry: quantity, bonus and credit troubles set Focus,
    // while a bad cost or typed VAT sets Select. A bad pack size sends the focus to the quantity
    // and says nothing, whereas the same "x" as a retail bonus brings an error.
    TLineField focus, select;
  } cases[] = {
      {"no quantity", {.Qty = " ", .Cost = "5"}, false, true, {}, TLineField::Qty, TLineField::None},
      {"a quantity that is no number", {.Qty = "abc", .Cost = "5"}, false, true, {}, TLineField::Qty, TLineField::None},
      {"a pack size that is no number", {.Qty = "2", .Bonus = "x"}, true, true, {}, TLineField::Qty, TLineField::None},
      {"a bonus that is no number", {.Qty = "2", .Bonus = "x"}, false, true, {Error("Use real values for bonus")},
       TLineField::Bonus, TLineField::None},
      {"a credit that is no number", {.Qty = "2", .Credit = "x"}, false, true,
       {Error("Use real values for credit outstanding")}, TLineField::Credit, TLineField::None},
      {"a cost that is no number", {.Qty = "2", .Cost = "1,5"}, false, true, {}, TLineField::None, TLineField::Cost},
      {"a typed VAT that is no number", {.Qty = "2", .Cost = "5", .Vat = "x"}, false, false,
       {{RLineNote::Information, "Enter real values for VAT"}}, TLineField::None, TLineField::Vat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both passes must refuse the entry. The flag only decides whether the line also leaves a note
    // and points at a field.
    for (bool say : {true, false}) {
      TInvoiceLine m = Line(c.restaurant);
      m.Fields = c.fields;
      // A marker no calculation could produce, so any write to the net before the refusal shows
      // up.
      m.Fields.Net = "old";
      EXPECT_FALSE(m.Set_net_Vat_Gross(say, c.recalculate));
      EXPECT_EQ(m.Fields.Net, "old") << "the totals stay as they were";
      EXPECT_EQ(m.Notes, say ? c.said : QList<RLineNote>());
      EXPECT_EQ(m.Focus, say ? c.focus : TLineField::None);
      EXPECT_EQ(m.Select, say ? c.select : TLineField::None);
    }
  }

  // A negative quantity, bonus or credit is refused whether or not messages were asked for.
  for (const char* field : {"qty", "bonus", "credit"}) {
    for (bool say : {true, false}) {
      SCOPED_TRACE(testing::Message() << field << " " << say);
      TInvoiceLine m = Line(false);
      // All the values start out valid and just one is then set to -1, so the refusal can only
      // come from that field.
      m.Fields = {.Qty = "2", .Bonus = "1", .Credit = "1", .Cost = "5"};
      (QString(field) == "qty" ? m.Fields.Qty : QString(field) == "bonus" ? m.Fields.Bonus : m.Fields.Credit) = "-1";
      EXPECT_FALSE(m.Set_net_Vat_Gross(say, true));
      // Expected even when say is false, unlike the entries in the table above, which stay silent
      // then.
      EXPECT_EQ(m.Notes, QList<RLineNote>{Error("Use positive values for Qty, Bonus and credit os")});
      EXPECT_TRUE(m.Fields.Net.isEmpty());
    }
  }

  // Empty bonus and credit read as 0 and are written so.
  TInvoiceLine m = Line(false);
  m.Fields = {.Qty = "2", .Cost = "5"};
  EXPECT_TRUE(m.Set_net_Vat_Gross(true, true));
  EXPECT_EQ(m.Fields.Bonus, "0");
  EXPECT_EQ(m.Fields.Credit, "0");
  EXPECT_DOUBLE_EQ(m.Gcost_ans, 5);

  // Pack entries that are no numbers, and a pack size of 0, leave the unit price alone.
  const struct {
    const char* size;
    const char* price;
    QList<RLineNote> said;
  } packs[] = {{"x", "60", {{RLineNote::Plain, "Pack size must be a real number"}}},
               {"12", "x", {{RLineNote::Plain, "Pack price must be a real number"}}},
               {"0", "60", {}},
               {"", "", {}}};
  for (const auto& p : packs) {
    SCOPED_TRACE(p.size);
    TInvoiceLine k = Line(true);
    // 7 is the price that must survive; a pack of 12 at 60 would have replaced it with 5. Text
    // that is no number brings a note, while a size of 0 or empty fields are passed over silently.
    k.Fields = {.Qty = "3", .Bonus = p.size, .Credit = p.price, .Unit = "7"};
    k.PackPriceToUnitPrice();
    EXPECT_EQ(k.Fields.Unit, "7");
    EXPECT_EQ(k.Notes, p.said);
    EXPECT_FALSE(k.UnitPriceRan);
  }
  // Retail capture has no packs.
  TInvoiceLine r = Line(false);
  // The same 12 and 60 that make a unit price of 5 for a restaurant are a plain bonus and credit
  // here, so the price stays 7.
  r.Fields = {.Qty = "3", .Bonus = "12", .Credit = "60", .Unit = "7"};
  r.PackPriceToUnitPrice();
  EXPECT_EQ(r.Fields.Unit, "7");
}

}  // namespace
