// Cash rounding of the amount to pay, the service and fuel charges, and the removal of zero sales.
#include <QtSql/QSqlQuery>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include "platform/Registry.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;
using saletest::Line;

namespace {

// Amounts go in as decimal text, so a case such as 12.3749 reaches Currency without passing
// through a double first.
Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// ---- the rounding rule on its own ----

struct AmountCase {
  const char* amount;
  int step;
  bool down;
  const char* line;  // nullptr: the step is not supported
};

TEST(CashRoundingAmount, RoundsTowardZeroDownAndAwayFromZeroUp) {
  const AmountCase cases[] = {
      // Rounding down, positive amounts.
      {"12.37", 5, true, "-0.02"},
      {"12.33", 5, true, "-0.03"},
      {"12.35", 5, true, "0"},
      {"12.87", 50, true, "-0.37"},
      {"12.37", 10, true, "-0.07"},
      {"12.37", 100, true, "-0.37"},
      {"12.00", 100, true, "0"},
      {"0.03", 5, true, "-0.03"},
      // Rounding up, positive amounts: the amount grows to the next step.
      {"12.37", 5, false, "0.03"},
      {"12.33", 5, false, "0.02"},
      {"12.35", 5, false, "0"},
      {"12.87", 50, false, "0.13"},
      {"12.37", 10, false, "0.03"},
      {"12.37", 100, false, "0.63"},
      // Negative amounts (refunds): down is toward zero, up away from it.
      {"-12.37", 5, true, "0.02"},
      {"-12.37", 5, false, "-0.03"},
      {"-12.35", 5, false, "0"},
      {"-12.87", 50, true, "0.37"},
      {"-12.87", 50, false, "-0.13"},
      {"-0.04", 10, true, "0.04"},
      {"0", 5, false, "0"},
      // The amount as shown, to two decimals.
      {"12.3749", 5, true, "-0.02"},
      {"12.3751", 5, true, "-0.03"},
      // Unsupported steps.
      {"12.37", 7, true, nullptr},
      {"12.37", 0, true, nullptr},
      {"12.37", 25, false, nullptr},
      {"12.37", -5, true, nullptr},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(QString("%1 step %2 %3").arg(c.amount).arg(c.step).arg(c.down ? "down" : "up").toStdString());
    // The optional separates two results that are easy to confuse: "0" means the amount already
    // lies on a step, while no value means the step is not supported.
    const std::optional<Currency> line = CashRoundingAmount(Money(c.amount), c.step, c.down);
    if (!c.line) {
      EXPECT_FALSE(line.has_value());
      continue;
    }
    ASSERT_TRUE(line.has_value());
    // Raw() counts ten-thousandths, so dividing by 100 gives cents. For 12.37 down by 5: 123700 -
    // 200 = 123500, then 1235 % 5 = 0. The amount is cut to two decimals first, because the
    // adjustment belongs to the amount as shown.
    EXPECT_EQ(*line, Money(c.line));
    // The result lies on a step.
    EXPECT_EQ(((Money(c.amount).Rounded(2) + *line).Raw() / 100) % c.step, 0);
  }
}

// With RoundUp off the direction is down, whatever the other two flags say. With RoundUp on it is
// up, except when RoundUpCreditOnly is set and the sale is not a credit note.
TEST(CashRoundingAmount, DirectionFollowsRoundUpAndTheCreditOnlyRule) {
  struct {
    bool roundUp, creditOnly, creditNote, down;
  } cases[] = {
      {false, false, false, true}, {false, true, true, true},  {true, false, false, false},
      {true, false, true, false},  {true, true, false, true},  {true, true, true, false},
  };
  for (const auto& c : cases) {
    RCashRoundingSettings s;
    s.RoundUp = c.roundUp;
    s.RoundUpCreditOnly = c.creditOnly;
    EXPECT_EQ(CashRoundingDown(s, c.creditNote), c.down) << c.roundUp << c.creditOnly << c.creditNote;
  }
}

// ---- rounding, charges and zero sales on a sale ----

class CashRoundingTest : public saletest::SaleDbTest {
protected:
  // Clears the lines left by the previous case before adding the new one. The cases share one
  // Sale, and a leftover rounding line would change both the total and the line count.
  void SaleOf(const char* amount) {
    Sale.setArrayLength(-1);
    AddLines({Line(11, "Item", 1, Money(amount).ToDouble())});
  }
  // Builds the settings by hand, so the tests that pass them do not depend on the registry.
  // RoundUpCreditOnly keeps its default, under which rounding up also applies to ordinary sales.
  RCashRoundingSettings Rounding(int step, bool up = false) {
    RCashRoundingSettings s;
    s.Round = true;
    s.CentsToRound = step;
    s.RoundUp = up;
    return s;
  }
  // Finds rounding lines by their reserved product id rather than by name or position, so the item
  // line is not counted.
  int RoundingLines() const {
    int n = 0;
    for (const RProductDetails& l : Sale.ProductsSold) n += l.PID_Array == kRoundingLinePID;
    return n;
  }
};

struct SaleRoundCase {
  const char* name;
  const char* amount;
  int step;
  bool up;
  bool credit;
  int returned;      // cents the amount to pay went down by
  const char* line;  // nullptr: no line
  int qty;
  const char* toPay;
};

TEST_F(CashRoundingTest, RoundTheSaleAddsOneRoundingLine) {
  const SaleRoundCase cases[] = {
      {"down by 5", "12.37", 5, false, false, 2, "-0.02", -1, "12.35"},
      {"down by 5, 3 cents", "12.33", 5, false, false, 3, "-0.03", -1, "12.30"},
      {"on a step", "12.35", 5, false, false, 0, nullptr, 0, "12.35"},
      {"down by 50", "12.87", 50, false, false, 37, "-0.37", -1, "12.50"},
      {"down by 10", "12.37", 10, false, false, 7, "-0.07", -1, "12.30"},
      {"up by 5", "12.37", 5, true, false, -3, "0.03", 1, "12.40"},
      {"up by 5, on a step", "12.35", 5, true, false, 0, nullptr, 0, "12.35"},
      {"up by 100", "12.37", 100, true, false, -63, "0.63", 1, "13.00"},
      {"refund down", "-12.37", 5, false, true, -2, "0.02", -1, "-12.35"},
      {"refund up", "-12.37", 5, true, true, 3, "-0.03", 1, "-12.40"},
      {"unsupported step", "12.37", 20, false, false, 0, nullptr, 0, "12.37"},
  };
  for (const SaleRoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaleOf(c.amount);
    // Set in each case, because the flag stays on the shared Sale and would otherwise carry over
    // from a refund case to the next one.
    Sale.gCreditDetails.CreditFlag = c.credit;
    const Currency r = Round_theSale(Sale, "MAIN STORE", Rounding(c.step, c.up));
    // The result is a count of cents held as whole Currency units: 12.37 rounded to 12.35 returns
    // Currency(2), not 0.02.
    EXPECT_EQ(r, Currency(c.returned));
    EXPECT_EQ(Sale.Display.ToTalEdit, c.toPay);
    // Fatal on purpose: without a rounding line, last() below would be the item line and the
    // checks after it would compare the wrong line.
    ASSERT_EQ(RoundingLines(), c.line ? 1 : 0);
    if (!c.line) continue;
    const RProductDetails& l = Sale.ProductsSold.last();
    EXPECT_EQ(Currency::FromDouble(l.P_RealRetail), Money(c.line));
    EXPECT_EQ(l.Q_Array, c.qty);
    EXPECT_EQ(l.P_NameArray, "rounding");
    EXPECT_EQ(l.P_DescArray, "rounding");
    EXPECT_EQ(l.P_SoldWith_VAT_Array, "yes");
    // The tender calls again on every key: the sale is already on a step.
    EXPECT_EQ(Round_theSale(Sale, "MAIN STORE", Rounding(c.step, c.up)), Currency());
    // The second call must leave the first rounding line in place without adding another.
    // Otherwise each key press in the tender would lengthen the sale.
    EXPECT_EQ(RoundingLines(), 1);
  }
}

TEST_F(CashRoundingTest, RoundingReadsItsSettingsFromTheRegistry) {
  // The first call runs with no rounding settings written, and must leave the sale at 12.37 with
  // no line added.
  SaleOf("12.37");
  // Rounding off by default.
  EXPECT_EQ(Round_theSale(Sale, "MAIN STORE"), Currency());
  EXPECT_EQ(RoundingLines(), 0);

  platform::Registry reg;
  reg.WriteBool("CReg", "Round", true);
  reg.WriteInteger("CReg", "CentsToRound", 10);
  reg.WriteBool("CReg", "RoundUp", true);
  reg.WriteBool("CReg", "RoundUpCreditOnly", true);
  // Not a credit note: the up rule is for credit notes only.
  EXPECT_EQ(Round_theSale(Sale, "MAIN STORE"), Currency(7));
  EXPECT_EQ(Sale.Display.ToTalEdit, "12.30");

  // The sale is built anew because the previous call left it at 12.30, which is already on a 10
  // cent step and would round by nothing.
  SaleOf("12.37");
  Sale.gCreditDetails.CreditFlag = true;
  // The same settings now round up, as the sale is a credit note: 12.37 becomes 12.40. The amount
  // to pay grew by 3 cents, so the result is negative.
  EXPECT_EQ(Round_theSale(Sale, "MAIN STORE"), Currency(-3));
  EXPECT_EQ(Sale.Display.ToTalEdit, "12.40");
}

// The rounding line takes its VAT treatment from the company. 9.99 goes down to 9.95, and with no
// VAT in the line its exclusive total is the full -0.04.
TEST_F(CashRoundingTest, RoundingLineOfACompanyWithoutVatIsZeroRated) {
  Sale.VATReg = "no";
  SaleOf("9.99");
  EXPECT_EQ(Round_theSale(Sale, "MAIN STORE", Rounding(5)), Currency(4));
  const RProductDetails& l = Sale.ProductsSold.last();
  EXPECT_EQ(l.P_SoldWith_VAT_Array, "no");
  EXPECT_EQ(l.P_VAT_Rate, "zero-rated");
  EXPECT_DOUBLE_EQ(l.P_WTotalExclArray, -0.04);
}

TEST_F(CashRoundingTest, RoundingWorksOnTheAmountAfterTheSaleDiscount) {
  AddLines({Line(11, "Item", 1, 20)});
  Sale.DiscountTotal = Money("2.37");
  // The discount is written straight into the field, so the list is rebuilt to bring it into the
  // totals before rounding. 20 - 2.37 = 17.63, which rounds down by 3 cents to 17.60. Rounding the
  // 20.00 before discount would find nothing to do.
  Sale.AddAllToList();
  EXPECT_EQ(Round_theSale(Sale, "MAIN STORE", Rounding(5)), Currency(3));
  EXPECT_EQ(Sale.Display.ToTalEdit, "17.60");
}

// A charge is added only when it is above zero; for zero or a negative amount the function returns
// false and the sale keeps its single item line.
TEST_F(CashRoundingTest, ServiceAndFuelCharges) {
  struct {
    const char* name;
    bool fuel;
    const char* amount;
    bool added;
    const char* category;
    const char* desc;
    const char* vat;
  } cases[] = {
      {"service charge", false, "10.505", true, "SERVICE CHARGE", "service charge", "yes"},
      {"fuel charge", true, "250", true, "FUEL CHARGE", "Pump 2 Diesel", "no"},
      {"zero service charge", false, "0", false, nullptr, nullptr, nullptr},
      {"negative fuel charge", true, "-5", false, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaleOf("100");
    // The fuel charge carries the caller's description, here the pump and product, while the
    // service charge has a fixed one.
    const bool added = c.fuel ? Add_Fuel_Charge(Sale, "MAIN STORE", "Pump 2 Diesel", Money(c.amount))
                              : Add_Service_Charge(Sale, "MAIN STORE", Money(c.amount));
    EXPECT_EQ(added, c.added);
    ASSERT_EQ(Sale.ProductsSold.size(), c.added ? 2 : 1);
    if (!c.added) continue;
    const RProductDetails& l = Sale.ProductsSold.last();
    // Both kinds of charge share one product id, so the category is what tells them apart.
    EXPECT_EQ(l.PID_Array, kChargeLinePID);
    EXPECT_EQ(l.Q_Array, 1);
    EXPECT_EQ(l.P_CatArray, c.category);
    EXPECT_EQ(l.P_DescArray, c.desc);
    EXPECT_EQ(l.P_SoldWith_VAT_Array, c.vat);
    // Two decimals, as the amount box shows it.
    EXPECT_EQ(Currency::FromDouble(l.P_RealRetail), Money(c.amount).Rounded(2));
    // Cost equals the total without VAT, so a charge adds no margin to the sale.
    EXPECT_EQ(Currency::FromDouble(l.P_CostArray), Currency::FromDouble(l.P_WTotalExclArray));
  }
}

// 1500 on a sale of 100 makes the function ask before adding. The answer No must come back as
// false with the sale unchanged, since callers rely on the result to know whether a line was
// added.
TEST_F(CashRoundingTest, AChargeRefusedAtTheQuestionIsNotReportedAsAdded) {
  SaleOf("100");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Continue?", platform::mrNo);
  EXPECT_FALSE(Add_Service_Charge(Sale, "MAIN STORE", Currency(1500)));
  EXPECT_EQ(Sale.ProductsSold.size(), 1);
}

TEST_F(CashRoundingTest, ServiceChargeCommandChecksTheRightStoresAndAsks) {
  AddLines({Line(11, "Steak", 2, 100)});
  Sale.DiscountTotal = Currency(20);
  Sale.AddAllToList();

  // Refused right: no save point, no dialog.
  bool asked = false;
  RServiceChargeSteps steps;
  // Refuses right 87 and grants the others. Together with the later callback, which grants only
  // 87, this pins the exact right: a check on another number would fail one of the two halves.
  steps.CheckAccess = [](int right) { return right != 87; };
  steps.StoreSale = [this] { return Store.addProduct(false, false); };
  steps.AskCharge = [&](Currency) {
    asked = true;
    return std::optional<Currency>(Currency(18));
  };
  EXPECT_FALSE(CashFormDoServiceCharge(Sale, "MAIN STORE", steps));
  EXPECT_FALSE(asked);
  // Still 0, so the refused command has not stored the sale either.
  EXPECT_EQ(Sale.opentable_ID_Var, 0);

  // Granted: the changed sale is stored, a printer error is shown and traced, the base is the net total.
  steps.CheckAccess = [](int right) { return right == 87; };
  // Sending the orders fails here. The failure must not stop the command: the message is shown,
  // the error is traced, and the charge is still asked for and added.
  steps.OrdersSendAndUpdate = [] { throw platform::Exception("paper out"); };
  Currency base;
  steps.AskCharge = [&](Currency b) {
    base = b;
    return std::optional<Currency>(Currency(18));
  };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("You have a printer error paper out");
    EXPECT_TRUE(CashFormDoServiceCharge(Sale, "MAIN STORE", steps));
  }
  // The dialog is offered the total after discount: 2 x 100 - 20 = 180. With the charge of 18 the
  // sale then comes to 198.00.
  EXPECT_EQ(base, Currency(180));
  EXPECT_NE(Sale.opentable_ID_Var, 0);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {Sale.opentable_ID_Var}), 1);
  EXPECT_EQ(Sale.ProductsSold.last().P_CatArray, "SERVICE CHARGE");
  EXPECT_EQ(Sale.Display.ToTalEdit, "198.00");
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'paper out printer error'"), 1);

  // The added charge is a change of its own until the next save point.
  EXPECT_TRUE(Sale.UpdateTableFlag);

  // A charge of 0 from the dialog, or no confirmation, adds nothing; an unchanged sale is neither stored
  // nor sent.
  Sale.UpdateTableFlag = false;
  // ADD_FAILURE is used here because FAIL returns from the function without a value, which
  // compiles only in a void lambda such as OrdersSendAndUpdate below.
  steps.StoreSale = [] {
    ADD_FAILURE() << "unchanged sale stored";
    return false;
  };
  steps.OrdersSendAndUpdate = [] { FAIL() << "orders sent for an unchanged sale"; };
  steps.AskCharge = [](Currency) { return std::optional<Currency>(Currency()); };
  EXPECT_FALSE(CashFormDoServiceCharge(Sale, "MAIN STORE", steps));
  // An empty optional stands for a dialog left without confirmation, as opposed to the confirmed
  // charge of 0 just before. The two lines counted at the end are the steak and the earlier
  // charge.
  steps.AskCharge = [](Currency) { return std::optional<Currency>(); };
  EXPECT_FALSE(CashFormDoServiceCharge(Sale, "MAIN STORE", steps));
  EXPECT_EQ(Sale.ProductsSold.size(), 2);
}

// The sales screen's own forms: the line goes into the screen's sale, at its location, and shows at once.
TEST_F(CashRoundingTest, SalesScreenFormsAddToTheScreenAndRedrawIt) {
  MainForm->theApplocation = Home.Path("") + "/";
  auto form = std::make_unique<TCashForm>();
  form->DecimalSeparator = '.';
  // The unique_ptr owns the form, so closing it must not delete it as well.
  form->FreeOnClose = false;
  form->FormCreate();
  form->VATReg = "yes";
  form->Settings = Sale.Settings;
  form->SaleState.fPOS_Location = "Bar";
  CashForm = form.get();
  // Declared after `form`, so it is destroyed first: the global pointer is cleared before the form
  // goes, also when the test ends early.
  struct Reset {
    ~Reset() { CashForm = nullptr; }
  } reset;
  form->ProductsSold << Line(11, "Item", 1, 12.37);
  form->AddAllToList();

  platform::Registry reg;
  // Only Round is written. The expected 12.35 therefore also fixes the defaults: a step of 5
  // cents, rounded down.
  reg.WriteBool("CReg", "Round", true);
  EXPECT_EQ(Round_theSale(*form), Currency(2));
  EXPECT_EQ(form->ToTalEdit->text(), "12.35");
  EXPECT_EQ(form->PInfoLabel->text(), "rounding");
  // The location "Bar" is stored on the line in capitals.
  EXPECT_EQ(form->ProductsSold.last().P_LocationQtyAdjust, "BAR");

  EXPECT_TRUE(Add_Fuel_Charge(*form, "Pump 1", Currency(40)));
  // The charge comes on top of the rounded amount: 12.35 + 40 = 52.35.
  EXPECT_EQ(form->ToTalEdit->text(), "52.35");
  EXPECT_EQ(form->PInfoLabel->text(), "Pump 1");
  form->SaleState.fCanClose = true;
  form->close();
}

// ---- zero sales ----

class ZeroSaleTest : public saletest::SaleDbTest {
protected:
  // A stored header with the total given.
  void Header(int id, const char* total) {
    // The comment 'closed' and the edit counter 2 are the starting values the tests compare with,
    // to tell an untouched header from a cancelled one.
    ExecSql(Main(),
            "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL, EDITCOUNTER) values (?, 'closed', ?, 2)",
            {id, Money(total).ToVariant()});
  }
  void Row(const QString& table, int id) {
    // One row per table and sale: the sale id serves as the row key too.
    static const QHash<QString, QString> inserts = {
        {"PAYMENTTEMP", "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL) values (?1, ?1, 0)"},
        {"SOLDLINKSTEMP", "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID) values (?1, ?1)"},
        {"MISALLANIOUS", "insert into MISALLANIOUS (MISID, OPENTABLEID) values (?1, ?1)"},
        {"BEANSSOLD", "insert into BEANSSOLD (BEANSID, OPENTABLEID) values (?1, ?1)"},
        {"VOIDBEANS", "insert into VOIDBEANS (OPENTABLEID, PRODUCTNAME) values (?1, 'Coffee')"},
        {"VOIDTABLE", "insert into VOIDTABLE (VOIDID, OPENTABLEID) values (?1, ?1)"},
        {"VOIDMISC", "insert into VOIDMISC (VOIDMISCID, OPENTABLEID) values (?1, ?1)"},
    };
    QString sql = inserts.value(table);
    // The marks are counted before they are replaced, because each ?1 becomes a positional mark
    // that needs its own value. PAYMENTTEMP uses the id twice and so binds two copies; VOIDBEANS
    // binds one.
    const int uses = int(sql.count("?1"));
    sql.replace("?1", "?");
    ExecSql(Main(), sql, QVariantList(uses, id));
  }
  // Starts the next transaction at once, so the statements that follow always have one running.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
};

// `rows` names the tables that get one row for the sale. `voidsLeft` is the sum over the three
// void tables after the call, so a case with two void rows that is only cancelled expects 2.
struct ZeroCase {
  const char* name;
  const char* total;
  QStringList rows;
  bool zeroSetting;
  const char* outcome;  // "deleted", "cancel" or "kept"
  int voidsLeft;
};

// A non-zero total, or a row for a payment, a sold link, a miscellaneous item or a weighed item,
// keeps the sale whatever the setting. Voids alone do not: they lead to a cancel with the setting
// off, and to deletion along with the sale with it on.
TEST_F(ZeroSaleTest, RemovesOrCancelsOnlyEmptySalesOfZero) {
  const ZeroCase cases[] = {
      {"empty zero sale", "0", {}, false, "deleted", 0},
      {"empty zero sale, Zero on", "0", {}, true, "deleted", 0},
      {"zero sale with voids", "0", {"VOIDTABLE", "VOIDBEANS"}, false, "cancel", 2},
      {"zero sale with a void misc", "0", {"VOIDMISC"}, false, "cancel", 1},
      {"zero sale with voids, Zero on", "0", {"VOIDTABLE", "VOIDBEANS", "VOIDMISC"}, true, "deleted", 0},
      {"a payment row keeps it", "0", {"PAYMENTTEMP"}, true, "kept", 0},
      {"a sold link keeps it", "0", {"SOLDLINKSTEMP", "VOIDTABLE"}, true, "kept", 1},
      {"a miscellaneous row keeps it", "0", {"MISALLANIOUS"}, false, "kept", 0},
      {"a weighed row keeps it", "0", {"BEANSSOLD"}, true, "kept", 0},
      {"a total keeps it", "0.01", {}, true, "kept", 0},
  };
  QStringList removedPayments;
  TNonStockHooks::check_Client_toremovePayment = [&](const QString& id) { removedPayments << id; };
  int id = 500;
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own sale id, since kept and cancelled sales stay in the tables and must
    // not mix with later cases.
    ++id;
    removedPayments.clear();
    Header(id, c.total);
    for (const QString& t : c.rows) Row(t, id);
    Commit();

    RemoveZeroInvoice(id, c.zeroSetting);
    Commit();

    const QString outcome(c.outcome);
    const QVariant comment = Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id});
    if (outcome == "deleted") {
      // An invalid value means that no header row was found, which is how deletion is told from an
      // empty comment.
      EXPECT_FALSE(comment.isValid());
      EXPECT_EQ(removedPayments, QStringList{QString::number(id)});
      EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = ?", {"Auto Remove zero invoice " + QString::number(id)}),
                1);
    } else {
      EXPECT_EQ(comment.toString(), outcome == "cancel" ? "cancel" : "closed");
      EXPECT_TRUE(removedPayments.isEmpty());
      // Cancelling counts as an edit and raises the counter from 2 to 3; a kept sale stays at 2.
      EXPECT_EQ(Count("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}), outcome == "cancel" ? 3 : 2);
    }
    int voids = 0;
    for (const char* t : {"VOIDBEANS", "VOIDTABLE", "VOIDMISC"})
      voids += Count(QString("select count(*) from %1 where OPENTABLEID = ?").arg(t), {id});
    EXPECT_EQ(voids, c.voidsLeft);
  }
  // The hook is static and its lambda refers to locals of this test, so it must not outlive them.
  TNonStockHooks::check_Client_toremovePayment = nullptr;
}

// Each kind of void found gets its own trace line. No VOIDTABLE row is stored here, so the
// "products voided" line must be absent.
TEST_F(ZeroSaleTest, ForcedRemovalTracesEachKindOfVoid) {
  Header(77, "0");
  Row("VOIDBEANS", 77);
  Row("VOIDMISC", 77);
  Commit();
  RemoveZeroInvoice(77, true);
  Commit();
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Auto Remove zero invoice 77 Beans void'"), 1);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Auto Remove zero invoice 77 void misc'"), 1);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Auto Remove zero invoice 77 products voided'"), 0);
}

// A header that does not exist must not be taken for a sale with a total of zero: nothing is
// traced as removed.
TEST_F(ZeroSaleTest, AMissingSaleIsLeftAlone) {
  RemoveZeroInvoice(123456, true);
  Commit();
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG starting with 'Auto Remove'"), 0);
}

}  // namespace
