// The stock views of the items-sold screen on a month of sales with modifiers, recipes and stock sheets:
// the movement including modifiers and recipes (a write-off sheet's deduction named as such), the parent
// counts of modifiers alone (an empty quantity text counting 0, each set of sale tables on its own), and
// the dated stock audit with its signs, weighed lines, completed sheets only and deleted products' names.
#include <gtest/gtest.h>

#include <algorithm>

#include "pos/analysis/SoldMovement.h"
#include "pos/analysis/tests/BreakdownFixture.h"

namespace {

using namespace breakdown;

QString Number(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 6); }

class SoldMovementTest : public BreakdownTest {
protected:
  // Each row as the listed fields joined by "|", numbers in their shortest form.
  QStringList Rows(const analysis::TItemsSoldQuery& q, const QStringList& fields, const QStringList& numbers) {
    const analysis::RItemsSold r = analysis::ReadItemsSold(BackOfficeTest::Sql(), q);
    QStringList out;
    for (const QVariantList& row : r.Rows) {
      QStringList cells;
      for (const QString& f : fields) {
        const int i = int(r.Fields.indexOf(f));
        EXPECT_GE(i, 0) << f.toStdString();
        if (i < 0) return out;
        cells << (numbers.contains(f) ? Number(row[i]) : row[i].toString());
      }
      out << cells.join('|');
    }
    return out;
  }
};

TEST_F(SoldMovementTest, MovementIncludingModifiersAndRecipes) {
  const QStringList rows = Rows(analysis::BuildMovementQuery("Incl Modifiers", kStart, kEnd),
                                {"CATEGORY", "ORIGIN", "PRODUCTNAME", "QUANTITYSOLD"}, {"QUANTITYSOLD"});
  // The recipe's flour; the butter its write-off sheet booked; cheese on both pies (closed sales), ice
  // on the credited cola; the open sale's ice is not there.
  for (const char* row : {"KITCHEN|Recipe|FLOUR|0.25", "KITCHEN|Recipe Write Off|BUTTER|0.1",
                          "DAIRY|Modifier|CHEESE|3", "EXTRAS|Modifier|ICE|-1", "DRINKS|Sold|COLA|5",
                          "DRINKS|Sold|COLA|-1"})
    EXPECT_TRUE(rows.contains(row)) << row << "\n" << rows.join('\n').toStdString();
  EXPECT_FALSE(rows.contains("EXTRAS|Modifier|ICE|8"));
}

TEST_F(SoldMovementTest, ModifiersOnlyCountParentsPerSetOfSaleTables) {
  const QStringList rows =
      Rows(analysis::BuildMovementQuery("Only Via Modifiers", kStart, kEnd),
           {"ITEMCOUNT", "INS_M_LINKEDPROD", "INS_M_CATEGORY", "INS_M_PNAME", "INS_PID", "ITEMID", "QTYCONSUMED"},
           {"ITEMCOUNT", "QTYCONSUMED"});
  // The pie: "2" and an empty text in the closed sale, "1" and an empty text in the current one; the
  // credited cola counts -1 and consumes 1 ice.
  EXPECT_EQ(rows, QStringList({"2|PIE|DAIRY|CHEESE|602|501|2", "1|PIE|DAIRY|CHEESE|602|501|1",
                               "-1|COLA|EXTRAS|ICE|603|500|1"}));
  EXPECT_TRUE(analysis::BuildMovementQuery("Sideways", kStart, kEnd).Text.isEmpty());
}

TEST_F(SoldMovementTest, TheStockAuditListsEveryTransactionOfThePeriod) {
  const QStringList rows = Rows(analysis::BuildStockAuditQuery(kStart, kEnd),
                                {"PRODUCTNAME", "TRANTYPE", "REFERENCE", "TRANDATE", "QUANTITY", "AMOUNT"},
                                {"QUANTITY", "AMOUNT"});
  const QString day = kDay.toString(Qt::ISODate);
  const auto row = [&day](const QString& head, const QString& tail) { return head + "|" + day + "|" + tail; };
  const struct {
    const char* Why;
    QString Row;
  } present[] = {
      {"supplier invoice", row("CHIPS|S-INV|GRV1003", "10|23")},
      {"supplier credit note", row("COLA|S-CR|GRV1002", "-4|23")},
      {"goods of every expense type", row("PIE|S-INV|GRV1005", "100|100")},
      {"a removed product's goods, named from its sales", row("OLD CRISPS|S-INV|GRV1004", "5|5")},
      {"a write-off sheet", row("BUTTER|Adjust|WO-1", "-3|1.5")},
      {"a move sheet", row("FLOUR|Moved|MV-1", "4|2")},
      {"a modifier", row("CHEESE|Modifier|INV-101", "2|0.5")},
      {"a modifier of a credit sale", row("ICE|Modifier|INV-202", "-1|0.5")},
      {"a weighed line: 2 x 0.5 kg", row("BEEF|INV|INV-103", "1|20")},
      {"its credit", row("BEEF|CR|INV-203", "-1|20")},
      {"a credited line", row("COLA|CR|INV-202", "-1|5")},
      {"a deleted product's sale", row("OLD CRISPS|INV|INV-103", "1|1")},
  };
  for (const auto& p : present) EXPECT_TRUE(rows.contains(p.Row)) << p.Why << "\n" << rows.join('\n').toStdString();
  for (const QString& r : rows) {
    EXPECT_FALSE(r.contains("COUNT-1")) << "an unfinished sheet";
    EXPECT_FALSE(r.contains("INV-204")) << "an open sale";
    EXPECT_FALSE(r.contains("INV-102")) << "March's sale";
    EXPECT_FALSE(r.startsWith("PIE|S-INV|GRV1006")) << "March's goods";
  }
  // 6 goods less March's, 2 sheet lines, 3 modifiers, 9 sold lines.
  EXPECT_EQ(rows.size(), 5 + 2 + 3 + 9);
  // Dated, earliest first.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
    return a.section('|', 3, 3) < b.section('|', 3, 3);
  }));
}

}  // namespace
