// The modifier question editor on a real store: questions of a product and global ones, links and their
// refusals, removal, copies with new keys, sequence numbers left empty, pick counts for one product or all,
// options and their edits, the export of options made from products, options as buttons of a page, and
// the same editing through the loopback server.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>

#include "platform/Csv.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/sales/SelectU.h"
#include "pos/entry/tests/ModifierFixture.h"
#include "testsupport/LayoutCheck.h"

using namespace entrytest;
using namespace modifiertest;
using platform::Currency;

namespace {

// Drives the modifier question editor through its button handlers and checks the outcome twice
// over: in the form's own data sets and in the QPRODUCT, QPRODUCTLINK and QOPTION rows. A test
// seeds rows with the fixture helpers, opens the form for a product id or for -1, the global view,
// and queues dialog answers in `Dialogs` before the click that will ask for them. The queued
// answers must follow the order in which the handler asks. Products 200 to 202 exist in all these
// tests and their ids are used directly. The derived fixture near the end runs the same helpers
// with ThroughServer switched on.
class QuestionEditorTest : public ModifierTest {
protected:
  // The costs matter later: 201 costs 3, so an option of 2 is handed over at cost 6 and an edit to
  // quantity 3 is answered with 9.
  void SetUp() override {
    ModifierTest::SetUp();
    Product({.id = 200, .name = "Burger"});
    Product({.id = 201, .name = "Cheese", .cost = "3.0000"});
    Product({.id = 202, .name = "Bacon", .cost = "5.0000"});
  }
  // PID has to be set before show(): the tests read QuestionData right after Open without loading
  // it, so showing the form must already know which product to list. The caller owns the form, and
  // a test may hold two at once, one global and one for a product.
  std::unique_ptr<TQuestionForm> Open(int pid) {
    auto form = std::make_unique<TQuestionForm>();
    form->PID = pid;
    form->NameLabel->setText(pid == -1 ? "Global View" : modifiers::ProductName(Sql(), pid));
    form->show();
    return form;
  }
  // Gives one field as text in the data set's row order, so a comparison checks order as well as
  // content. An empty data set gives an empty list.
  QStringList Column(TClientDataSet& data, const QString& field) {
    QStringList list;
    for (int r = 0; r < data.RecordCount(); ++r) list << data.Value(r, data.FieldIndex(field)).toString();
    return list;
  }
  // Count serves here to fetch a value, not to count: the query selects the key itself. The text
  // should be unique within the test, since nothing else tells two questions apart.
  qint64 QuestionNamed(const QString& text) { return Count("select QID from QPRODUCT where QUESTION = ?", {text}); }
};

// For product 200 the new question carries PID 200 and gets one link row; from the global view it
// carries -1 and gets none.
TEST_F(QuestionEditorTest, AddBelongsToTheProductOrIsGlobal) {
  const struct {
    int pid;
    qint64 links;
  } cases[] = {{200, 1}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    auto form = Open(c.pid);
    const QString text = QString("Sauce for %1").arg(c.pid);
    Dialogs->ExpectInput("Enter question", text);
    form->AddClick();
    const qint64 qid = QuestionNamed(text);
    // Stops the test if the question was not stored, as the queries below would otherwise look for
    // a key that does not exist.
    ASSERT_GT(qid, 0);
    EXPECT_EQ(Count("select PID from QPRODUCT where QID = ?", {qid}), c.pid);
    EXPECT_EQ(Count("select count(*) from QPRODUCTLINK where QID = ?", {qid}), c.links);
    // The form must list the new question by itself; the test does not reload it.
    EXPECT_TRUE(Column(form->QuestionData, "QUESTION").contains(text));
  }
}

// Two refused texts, a cancelled prompt and an empty answer: four clicks in all, and QPRODUCT
// still has no row.
TEST_F(QuestionEditorTest, QuestionTextsRefuseCommaAndExclamationMark) {
  auto form = Open(200);
  for (const char* text : {"Sauce, please", "Sauce!"}) {
    Dialogs->ExpectInput("Enter question", QString(text));
    Dialogs->ExpectMessage("The characters \",!\" are not allowed.");
    form->AddClick();
  }
  // std::nullopt stands for a cancelled prompt and the empty QString for one confirmed without
  // text. No message is queued for either, so both are expected to end quietly.
  Dialogs->ExpectInput("Enter question", std::nullopt);
  form->AddClick();
  Dialogs->ExpectInput("Enter question", QString());
  form->AddClick();
  EXPECT_EQ(Count("select count(*) from QPRODUCT"), 0);
}

// The link to 201 has a pick count of 2. That is the only 2 set up here, so finding it on the new
// link to 200 shows that the count was taken over.
TEST_F(QuestionEditorTest, LinkingAGlobalQuestion) {
  const qint64 sauce = AddQuestion(Sql(), "Sauce");
  Link(Sql(), sauce, 201, 2);
  auto form = Open(200);

  // No question has been chosen yet, so the click ends at this message and makes no link.
  Dialogs->ExpectMessage("Please select a question");
  form->AddToProductClick();

  form->ChooseQuestion(sauce);
  Dialogs->ExpectMessage("Would you like to link\nSauce\nTo the existing product?", platform::mrYes);
  form->AddToProductClick();
  EXPECT_EQ(Count("select SELECTIONCOUNT from QPRODUCTLINK where QID = ? and PID = 200", {sauce}), 2);
  EXPECT_EQ(Column(form->QuestionData, "QUESTION"), QStringList{"Sauce"});

  // The second attempt is stopped before any confirmation is asked.
  Dialogs->ExpectMessage("The Questions has already been added to this item");
  form->AddToProductClick();
  // Two links are right: the seeded one to 201 and the new one to 200. A third would mean that the
  // refused click stored a duplicate.
  EXPECT_EQ(Count("select count(*) from QPRODUCTLINK where QID = ?", {sauce}), 2);
}

// Removal depends on the view. Globally it deletes the question with its options, but only while
// no product is linked; from a product it deletes the link and leaves the question.
TEST_F(QuestionEditorTest, RemovingQuestionsAndOptions) {
  const qint64 linked = AddQuestion(Sql(), "Linked");
  Link(Sql(), linked, 200);
  const qint64 loose = AddQuestion(Sql(), "Loose");
  AddOption(Sql(), loose, {.name = "A"});
  AddOption(Sql(), loose, {.name = "B"});
  AddOption(Sql(), linked, {.name = "Kept"});
  auto global = Open(-1);

  global->ChooseQuestion(linked);
  // The refusal comes instead of the confirmation, so no answer to a "Remove" prompt is queued for
  // this click.
  Dialogs->ExpectMessage("Question can not be deleted. It is linked to a product");
  global->RemoveQuestionClick();
  global->ChooseQuestion(loose);
  // Answered with No first, to show that the row survives until the user agrees.
  Dialogs->ExpectMessage("Remove the selected question entry?", platform::mrNo);
  global->RemoveQuestionClick();
  EXPECT_EQ(Count("select count(*) from QPRODUCT where QID = ?", {loose}), 1);
  Dialogs->ExpectMessage("Remove the selected question entry?", platform::mrYes);
  global->RemoveQuestionClick();
  EXPECT_EQ(Count("select count(*) from QPRODUCT where QID = ?", {loose}), 0);
  // Options A and B must go with their question, or rows would remain whose QID matches no
  // question.
  EXPECT_EQ(Count("select count(*) from QOPTION where QID = ?", {loose}), 0);

  // From a product only the link goes.
  auto product = Open(200);
  // Product 200 has a single question, so the list already stands on it and no choice is made
  // first.
  Dialogs->ExpectMessage("Remove the selected question entry from the product?", platform::mrYes);
  product->RemoveQuestionClick();
  EXPECT_EQ(Count("select count(*) from QPRODUCTLINK"), 0);
  EXPECT_EQ(Count("select count(*) from QPRODUCT where QID = ?", {linked}), 1);
  EXPECT_TRUE(product->QuestionData.IsEmpty());

  // The link is gone now, but the question still exists with its option. LoadOptions comes after
  // GotoQuestion so that OptionData holds this question's options when the removal is clicked.
  global->ChooseQuestion(linked);
  global->GotoQuestion(linked);
  global->LoadOptions();
  Dialogs->ExpectMessage("Remove the selected option entry?", platform::mrYes);
  global->RemoveOptionClick();
  EXPECT_EQ(Count("select count(*) from QOPTION where QID = ?", {linked}), 0);
}

// The copy becomes global even though its source belongs to product 200: its PID is -1 and it has
// no link. The pick count and the option fields are carried over.
TEST_F(QuestionEditorTest, CopyIsAGlobalQuestionWithCopiesOfTheOptions) {
  const qint64 sauce = AddQuestion(Sql(), "Sauce", 200);
  Link(Sql(), sauce, 200, 0);
  // The question's own count is set to 2 while its link was made with 0, so the 2 found on the
  // copy can only come from QPRODUCT.
  ExecSql(Sql(), "update QPRODUCT set SELECTIONCOUNT = 2 where QID = ?", {sauce});
  const QList<ROptionRow> options{{.name = "Tomato", .retail = "1.5", .order = 5, .page = 3},
                                  {.name = "Cheese", .pid = 201, .cost = "3", .qty = 0.5},
                                  {.name = "Mayo", .order = 11, .page = 4}};
  for (const ROptionRow& o : options) AddOption(Sql(), sauce, o);
  auto form = Open(-1);
  form->GotoQuestion(sauce);
  // The copy is already named when this prompt appears; cancelling it leaves the question text
  // with " Copy" added, as the server test below relies on.
  Dialogs->ExpectInput("Edit", QString("Sauce Copy 2"));  // opens on the copy
  form->CopyClick();

  const qint64 copy = QuestionNamed("Sauce Copy 2");
  ASSERT_GT(copy, 0);
  EXPECT_NE(copy, sauce);
  EXPECT_EQ(Count("select PID from QPRODUCT where QID = ?", {copy}), -1);
  EXPECT_EQ(Count("select SELECTIONCOUNT from QPRODUCT where QID = ?", {copy}), 2);
  EXPECT_EQ(Count("select count(*) from QPRODUCTLINK where QID = ?", {copy}), 0);
  // Turns a question's options into comparable lines. OID is left out because the copies have
  // other keys, and the rows are sorted by name so that key order cannot affect the comparison.
  const auto read = [&](qint64 qid) {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(),
                          "select OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM from QOPTION where QID = ? "
                          "order by OPTIONS",
                          {qid});
    while (q.next()) {
      QStringList cells;
      // The 7 must match the number of columns in the select above; a column added there is not
      // compared until this changes too.
      for (int i = 0; i < 7; ++i) cells << q.value(i).toString();
      rows << cells.join('|');
    }
    return rows;
  };
  EXPECT_EQ(read(copy), read(sauce));
  // Guards against two empty results, which would also be equal.
  EXPECT_EQ(read(copy).size(), 3);
  // Three options and three copies give 6 distinct keys; a reused key would make it fewer.
  EXPECT_EQ(Count("select count(distinct OID) from QOPTION"), 6);  // new keys

  // A copy that cannot be stored leaves nothing behind.
  const qint64 longOne = AddQuestion(Sql(), QString(253, 'x'));
  // Committed before the failing copy, so that undoing the copy cannot take the seeded rows with
  // it.
  MainForm->CommitWork();
  // The form was opened before this question existed and has to read its list again before
  // GotoQuestion can find it.
  form->LoadQuestions();
  form->GotoQuestion(longOne);
  Dialogs->ExpectMessage("The question could not be copied");
  form->CopyClick();
  // Sauce, its copy and the long question make 3; the failed copy must not be a fourth, nor add to
  // the 6 options.
  EXPECT_EQ(Count("select count(*) from QPRODUCT"), 3);
  EXPECT_EQ(Count("select count(*) from QOPTION"), 6);
}

// A missing sequence number counts as 10, both for sorting and in the number shown: between 5 and
// 11 it takes the middle place. The order is numeric, for as texts "10" and "11" would come before
// "5".
TEST_F(QuestionEditorTest, EmptySequenceNumbersSortAsTen) {
  // The invalid QVariant is stored as null, which is the empty number under test.
  const std::pair<const char*, QVariant> sequences[] = {{"Eleven", 11}, {"Empty", QVariant()}, {"Five", 5}};
  // Each question is created and linked in one step, with its sequence number on the link and not
  // on the question.
  for (const auto& [text, order] : sequences) Link(Sql(), AddQuestion(Sql(), text, 200), 200, 0, order);
  const qint64 q = QuestionNamed("Five");
  for (const auto& [text, order] : sequences) AddOption(Sql(), q, {.name = text, .order = order});
  auto form = Open(200);
  EXPECT_EQ(Column(form->QuestionData, "QUESTION"), (QStringList{"Five", "Empty", "Eleven"}));
  EXPECT_EQ(Column(form->QuestionData, "QID_ORDER"), (QStringList{"5", "10", "11"}));
  form->GotoQuestion(q);
  form->LoadOptions();
  EXPECT_EQ(Column(form->OptionData, "OPTIONS"), (QStringList{"Five", "Empty", "Eleven"}));
  EXPECT_EQ(Column(form->OptionData, "QOPTION_ORDER"), (QStringList{"5", "10", "11"}));
  // The till asks them in the same order.
  QStringList asked;
  for (const modifiers::RQuestion& r : modifiers::ProductQuestions(Sql(), 200)) asked << r.Question;
  EXPECT_EQ(asked, (QStringList{"Five", "Empty", "Eleven"}));

  // A new sequence moves the question; a text that is no number is refused.
  form->GotoQuestion(QuestionNamed("Eleven"));
  // 1 is lower than the 5 of the first row, so "Eleven" moves from last to first.
  Dialogs->ExpectInput("Enter order of question", QString("1"));
  form->QuestionSequenceClick();
  EXPECT_EQ(Column(form->QuestionData, "QUESTION").first(), "Eleven");
  // Here two things are queued for one click: the answer to the prompt, then the message that
  // refuses it.
  Dialogs->ExpectInput("Enter order of question", QString("first"));
  Dialogs->ExpectMessage("Only enter integer values");
  form->QuestionSequenceClick();
  form->GotoQuestion(q);
  form->LoadOptions();
  // The row index used next is only meaningful when all three options are loaded.
  ASSERT_EQ(form->OptionData.RecordCount(), 3);
  // Rows count from 0, so this is "Empty", shown as 10. With the new number 2 it passes "Five"
  // with its 5 and becomes the first.
  form->GotoOption(1);
  Dialogs->ExpectInput("Enter order of modifier", QString("2"));
  form->OptionSequenceClick();
  EXPECT_EQ(Column(form->OptionData, "OPTIONS"), (QStringList{"Empty", "Five", "Eleven"}));

  // The global list has no sequence of its own.
  auto global = Open(-1);
  // The sequence belongs to the link between product and question, so the global list has no such
  // field and the click ends in this message.
  Dialogs->ExpectMessage("Field 'QID_ORDER' not found");
  global->QuestionSequenceClick();
}

// The pick count is kept for each link. From a product only its own link changes; from the global
// view all links of the question change, after a confirmation.
TEST_F(QuestionEditorTest, CountForOneProductOrEveryProductOfTheQuestion) {
  const qint64 sauce = AddQuestion(Sql(), "Sauce");
  Link(Sql(), sauce, 200, 1);
  Link(Sql(), sauce, 201, 1);
  // Reads the links afresh at each call, ordered by product, so the first number is that of 200
  // and the second that of 201.
  const auto counts = [&] {
    QList<int> list;
    QSqlQuery q = ExecSql(Sql(), "select SELECTIONCOUNT from QPRODUCTLINK where QID = ? order by PID", {sauce});
    while (q.next()) list << q.value(0).toInt();
    return list;
  };
  auto product = Open(200);
  Dialogs->ExpectInput("Enter a fix quantity", QString("3"));
  product->CountClick();
  EXPECT_EQ(counts(), (QList<int>{3, 1}));
  // The prompt takes any text; one that is no whole number gives the error and leaves the count as
  // it was, which the {3, 1} further down confirms.
  Dialogs->ExpectInput("Enter a fix quantity", QString("three"));
  Dialogs->ExpectMessage("Error 'three' is not a valid integer value");
  product->CountClick();

  auto global = Open(-1);
  global->GotoQuestion(sauce);
  Dialogs->ExpectInput("Enter a fix quantity", QString("2"));
  Dialogs->ExpectMessage("This will override your counts for all products linked to this modifier. Continue?",
                         platform::mrNo);
  global->CountClick();
  EXPECT_EQ(counts(), (QList<int>{3, 1}));
  Dialogs->ExpectInput("Enter a fix quantity", QString("2"));
  // Only the beginning of the message is given here, against the full text above: an expected
  // message may be a part of the one shown.
  Dialogs->ExpectMessage("This will override your counts", platform::mrYes);
  global->CountClick();
  EXPECT_EQ(counts(), (QList<int>{2, 2}));
}

TEST_F(QuestionEditorTest, OptionsAddedEditedAndRefused) {
  const qint64 sauce = AddQuestion(Sql(), "Sauce", 200);
  Link(Sql(), sauce, 200);
  auto form = Open(200);

  // The prompts come in the order text, cost, retail price. Answers queued in another order would
  // not fit them.
  Dialogs->ExpectInput("Enter Instructions", QString("No onions"));
  Dialogs->ExpectInput("Enter excl cost adjustment?", QString("0.25"));
  Dialogs->ExpectInput("Enter retail price adjustment?", QString("1.5"));
  form->AddInstructionClick();
  Dialogs->ExpectInput("Enter Instructions", QString("Extra salt"));
  Dialogs->ExpectInput("Enter excl cost adjustment?", QString("0"));
  // The cost is accepted and the price is not, so the whole instruction is dropped: "Extra salt"
  // is absent from the rows read below.
  Dialogs->ExpectInput("Enter retail price adjustment?", QString("much"));
  Dialogs->ExpectMessage("Please enter a valid price adjustment");
  form->AddInstructionClick();
  // The product finder's hand-over.
  form->AddModifier(Currency(6), Currency(9), 2, "Double cheese", 201);
  // No product finder is installed in this test, so the button can only report that the screen is
  // not available.
  Dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Find..."));
  form->AddProductClick();

  // Ordered by key, which follows the order of adding.
  QSqlQuery q = ExecSql(Sql(), "select OPTIONS, RETAIL, COST, QTY, PID from QOPTION where QID = ? order by OID", {sauce});
  QStringList rows;
  while (q.next()) rows << QString("%1|%2|%3|%4|%5").arg(q.value(0).toString(), Currency::FromVariant(q.value(1)).ToString(),
                                                          Currency::FromVariant(q.value(2)).ToString(),
                                                          q.value(3).toString(), q.value(4).toString());
  // An instruction has quantity 1 and product 0. The product option keeps the values handed over;
  // note that AddModifier takes the cost before the retail price while these lines show the retail
  // price first.
  EXPECT_EQ(rows, (QStringList{"No onions|1.5|0.25|1|0", "Double cheese|9|6|2|201"}));
  EXPECT_EQ(Column(form->OptionData, "OPTIONS"), (QStringList{"No onions", "Double cheese"}));

  // Editing the product option: the cost is offered from the product's cost for the new quantity.
  form->GotoOption(1);
  // For quantity 3 the product's cost of 3 gives 9, the figure confirmed at the next prompt.
  Dialogs->ExpectInput("Enter item quantity?", QString("3"));
  Dialogs->ExpectInput("Enter excl cost adjustment?", QString("9"));
  Dialogs->ExpectInput("Enter retail price adjustment?", QString("12"));
  // The blanks around the name are there to be trimmed; the checks below look for "Triple cheese"
  // without them.
  Dialogs->ExpectInput("Enter Description", QString(" Triple cheese "));
  form->EditOption();
  EXPECT_EQ(Column(form->OptionData, "OPTIONS"), (QStringList{"No onions", "Triple cheese"}));
  EXPECT_EQ(Count("select count(*) from QOPTION where OPTIONS = 'Triple cheese' and QTY = 3 and RETAIL = 12 and COST = 9"), 1);

  // A number that does not read, a cancel or an empty name stores nothing.
  const struct {
    const char* name;
    // One answer for each prompt up to the point where the edit should end. A shorter list also
    // claims that no further prompt appears.
    QList<std::optional<QString>> answers;
    QString message;
  } refused[] = {
      {"quantity", {QString("lots")}, "'lots' is not a valid floating point value"},
      {"cost", {QString("1"), QString("x")}, "'x' is not a valid floating point value"},
      {"cancelled", {QString("1"), QString("1"), std::nullopt}, QString()},
      {"empty name", {QString("1"), QString("1"), QString("1"), QString("  ")}, QString()},
  };
  // Indexed by the answer's position, so the order must be that in which EditOption asks.
  const char* prompts[] = {"Enter item quantity?", "Enter excl cost adjustment?", "Enter retail price adjustment?",
                           "Enter Description"};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.answers.size(); ++i) Dialogs->ExpectInput(prompts[i], c.answers[i]);
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    // Row 0 is "No onions". It is selected again on every pass so that a case does not depend on
    // where the one before left the list.
    form->GotoOption(0);
    form->EditOption();
    // The answers given are 1, while the stored price is 1.5. In the cancelled case quantity and
    // cost were already accepted, yet the row must still read as before.
    EXPECT_EQ(Count("select count(*) from QOPTION where OPTIONS = 'No onions' and QTY = 1 and RETAIL = 1.5"), 1);
  }
}

// The choice is stored with the product as MODIFIERCOST; index 1 sets it. It has no meaning
// without a product, so the box is hidden in the global view.
TEST_F(QuestionEditorTest, CostChoiceOfTheProduct) {
  auto form = Open(200);
  EXPECT_TRUE(form->cbCostBox->isVisible());
  EXPECT_EQ(form->cbCostBox->currentText(), "Fixed item cost");
  form->cbCostBox->setCurrentIndex(1);
  form->cbCostBoxChange();
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = 200 and MODIFIERCOST"), 1);
  // A second form reads the choice from the store, which shows that it does not live only in the
  // first form's box.
  auto again = Open(200);
  EXPECT_EQ(again->cbCostBox->currentText(), "Use modifiers as item cost");
  EXPECT_FALSE(Open(-1)->cbCostBox->isVisible());
}

TEST_F(QuestionEditorTest, ExportHoldsOnlyOptionsMadeFromProducts) {
  // The comma in the description makes the export quote the field; without that it would be read
  // back as two fields.
  ExecSql(Sql(), "update PRODUCT set INVDESCRIPTION = 'Cheddar, aged' where PRODUCTID = 201");
  const qint64 q = AddQuestion(Sql(), "Extras");
  AddOption(Sql(), q, {.name = "Cheese slice", .pid = 201});
  // An instruction without a product, which the export has to leave out.
  AddOption(Sql(), q, {.name = "No onions"});
  AddOption(Sql(), q, {.name = "Bacon bits", .pid = 202});
  auto form = Open(-1);
  const QString file = Home.Path("ModifierExport.csv");
  Dialogs->ExpectSaveFile(file);
  form->ExportClick();
  QList<QStringList> rows;
  for (const platform::CsvRecord& r : platform::ReadCsvFile(file)) rows << r.Fields;
  // One title row, one heading row and two options. Asserted because the rows are indexed below.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], QStringList{"ModifierExport"});
  EXPECT_EQ(rows[1], (QStringList{"MODIFIER", "PRODUCTNAME", "INVDESC"}));
  QList<QStringList> body{rows[2], rows[3]};
  // Sorted first, since the test does not depend on the order in which the export writes the
  // options.
  std::sort(body.begin(), body.end());
  EXPECT_EQ(body, (QList<QStringList>{{"BACON BITS", "BACON", "BACON"}, {"CHEESE SLICE", "CHEESE", "CHEDDAR, AGED"}}));
}

// Options placed on the sales screen's page: the back button and up to 64 modifier buttons.
TEST_F(QuestionEditorTest, OptionsBecomeModifierButtonsOfThePage) {
  // 65 options are one more than the 64 that a page can take beside its back button.
  const qint64 q = AddQuestion(Sql(), "Toppings");
  for (int i = 1; i <= 65; ++i) AddOption(Sql(), q, {.name = QString("Topping %1").arg(i), .pid = 201, .order = i});
  QStringList named;
  int hidden = 0;
  // Counts the calls; a refused or declined attempt must not hide the page's buttons.
  TModifierHooks::HideAllPanelButtons = [&](TCashForm&, bool ask) {
    EXPECT_FALSE(ask);
    ++hidden;
  };
  // Records what would be placed, as name=caption/product/modifier. The button to be filled is
  // read from the form's ButtonName, so that has to be set before each call.
  TModifierHooks::SetButtonName = [&](TCashForm& cash, const QString& caption, const QString& pid, bool, bool modifier) {
    named << QString("%1=%2/%3/%4").arg(cash.ButtonName, caption, pid).arg(int(modifier));
    return true;
  };
  TModifierHooks::Set_Button_color = [](TCashForm&, const QString& name, qint64, bool ask) {
    EXPECT_EQ(name, "BitBtn1");
    EXPECT_TRUE(ask);
  };
  // The options placed receive this page number in PAGENUM, which the counts below look for.
  Cash->PageNum = 40;
  auto form = Open(-1);
  form->GotoQuestion(q);
  form->LoadOptions();

  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" or \"Shift\" button \n and the mouse.");
  form->CreateButtonsClick();
  form->SelectAllClick();
  Dialogs->ExpectMessage("A maximum of 64 modifiers are allowed. You have selected 65");
  form->CreateButtonsClick();
  EXPECT_TRUE(named.isEmpty());

  form->DBGrid2->ClearSelection();
  // Selects rows 64 down to 1 and leaves out row 0, "Topping 1". That makes exactly 64, picked in
  // reverse to show that selection order decides the placing.
  for (int r = 64; r >= 1; --r) form->DBGrid2->SelectBookmark(form->OptionData.VisibleBookmarks()[r]);
  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrNo);
  form->CreateButtonsClick();
  EXPECT_TRUE(named.isEmpty());
  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  form->CreateButtonsClick();
  EXPECT_EQ(hidden, 1);
  // The back button and 64 options.
  ASSERT_EQ(named.size(), 65);
  EXPECT_EQ(named[0], "BitBtn1=<== back//0");
  EXPECT_EQ(named[1], "BitBtn2=Topping 65/201/1");  // in the order selected
  EXPECT_EQ(named[64], "BitBtn65=Topping 2/201/1");
  EXPECT_EQ(Count("select count(*) from QOPTION where PAGENUM = 40"), 64);
  // The option left out of the selection keeps page 0.
  EXPECT_EQ(Count("select count(*) from QOPTION where OPTIONS = 'Topping 1' and PAGENUM = 0"), 1);

  form->DBGrid2->ClearSelection();
  // Row 1 is "Topping 2". Clearing works on the selection alone, so 63 of the 64 options stay on
  // the page.
  form->DBGrid2->SelectBookmark(form->OptionData.VisibleBookmarks()[1]);
  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrYes);
  form->ClearPageClick();
  EXPECT_EQ(Count("select count(*) from QOPTION where PAGENUM = 40"), 63);
}

// "Edit buttons" with the sales screen's own button commands, as the program installs them: the page's
// buttons hidden, the back button in the colour picked for it, the chosen options as modifier buttons.
TEST_F(QuestionEditorTest, EditButtonsFillTheSalesScreensPage) {
  InstallButtonPages();
  qint64 offered = -1;
  // Keeps the colour the dialog would open with and answers with another, so the starting value
  // and the chosen one can be checked apart.
  TButtonPageHooks::PickColor = [&offered](TCashForm&, qint64 start) -> std::optional<qint64> {
    offered = start;
    return 0x0080FF;
  };
  const qint64 q = AddQuestion(Sql(), "Toppings");
  AddOption(Sql(), q, {.name = "Cheese", .pid = 201, .order = 1});
  AddOption(Sql(), q, {.name = "Bacon", .pid = 202, .order = 2});
  // Four old buttons, though the back button and two options need only three; the fourth shows
  // what happens to a button left over.
  for (int i = 1; i <= 4; ++i)
    AddButton(Sql(), {.name = QString("BitBtn%1").arg(i), .page = 40, .pid = 200, .caption = QString("Old %1").arg(i)});
  ExecSql(Sql(), "update BUTTONS set BCOLOR = 255 where NAME = 'BitBtn1' and PAGE = 40");
  Cash->PageNum = 40;
  auto form = Open(-1);
  form->GotoQuestion(q);
  form->LoadOptions();
  form->SelectAllClick();
  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  form->CreateButtonsClick();
  QStringList page;
  QSqlQuery b = ExecSql(Sql(), "select NAME, CAPTION, PRODUCTID, VISIBLE, LISTPRICE from BUTTONS where PAGE = 40 and "
                               "NAME in ('BitBtn1', 'BitBtn2', 'BitBtn3', 'BitBtn4') order by NAME");
  while (b.next())
    page << QString("%1 %2 %3 %4 %5")
                .arg(b.value(0).toString(), b.value(1).toString())
                .arg(b.value(2).toInt())
                .arg(b.value(3).toString())
                .arg(b.value(4).toBool());
  // The back button keeps product 200, the next two take their option's product, and the fourth
  // keeps its contents but is hidden.
  EXPECT_EQ(page, QStringList({"BitBtn1 <== back 200 true 1", "BitBtn2 Cheese 201 true 0", "BitBtn3 Bacon 202 true 0",
                               "BitBtn4 Old 4 200 false 1"}));
  EXPECT_EQ(Count("select BCOLOR from BUTTONS where PAGE = 40 and NAME = 'BitBtn1'"), 0x0080FF);
  EXPECT_EQ(offered, 255) << "the colour dialog starts from the back button's colour";
  EXPECT_EQ(Count("select count(*) from QOPTION where PAGENUM = 40"), 2);
  // The hooks are shared by the whole program and would stay set for later tests. The checks above
  // use EXPECT, which goes on after a failure; a failed ASSERT would return before these lines.
  TEntryHooks::Action4Execute = nullptr;
  TEntryHooks::StartPage = nullptr;
  TEntryHooks::ButtonEditHome = nullptr;
  TCashFormHooks::MoveButtonPage = nullptr;
  TCashFormHooks::SaveButtonPositions = nullptr;
  TButtonPageHooks::EditButton = nullptr;
  TButtonPageHooks::PickColor = nullptr;
  SelectLinks.ShowUpsell = nullptr;
}

TEST_F(QuestionEditorTest, ViewAndSwitchBetweenAProductAndTheGlobalView) {
  const qint64 sauce = AddQuestion(Sql(), "Sauce");
  // The question is linked to 202 while its option is made from 201, so the two product lists of
  // the form cannot be mistaken for each other.
  Link(Sql(), sauce, 202);
  AddOption(Sql(), sauce, {.name = "Cheese slice", .pid = 201});
  auto form = Open(-1);
  EXPECT_FALSE(form->AddToProductButton->isVisible());
  EXPECT_EQ(Column(form->ProductData, "PRODUCTNAME"), QStringList{"Bacon"});
  // Switches the same form from the question to the product it is linked to; PID, label and the
  // link button follow.
  form->ViewClick();
  EXPECT_EQ(form->PID, 202);
  EXPECT_EQ(form->NameLabel->text(), "Bacon");
  EXPECT_TRUE(form->AddToProductButton->isVisible());
  EXPECT_EQ(Column(form->QuestionData, "QLID").size(), 1);
  form->OptionClick();
  EXPECT_EQ(Column(form->ShowProductData, "PRODUCTNAME"), QStringList{"Cheese"});
  form->GlobalClick();
  EXPECT_EQ(form->PID, -1);
  EXPECT_EQ(form->NameLabel->text(), "Global Modifiers");

  form->ChooseQuestion(sauce);
  // Bulk linking takes the chosen question over into gModifierID.
  form->LinkInBulkClick();
  EXPECT_EQ(form->gModifierID, sauce);
}

TEST_F(QuestionEditorTest, EditorFitsTheTillDisplays) {
  // Six questions with longish texts and four options each, so the layout is measured with filled
  // lists.
  for (int i = 0; i < 6; ++i) {
    const qint64 q = AddQuestion(Sql(), QString("Question %1 about the burger").arg(i + 1), 200);
    Link(Sql(), q, 200, i % 3, i);
    for (int o = 0; o < 4; ++o) AddOption(Sql(), q, {.name = QString("Option %1").arg(o + 1), .pid = o % 2 ? 201 : 0, .retail = "2.5"});
  }
  auto form = Open(200);
  // Shown by hand so that the fit is also checked with these two buttons taking up room.
  form->SelectAllButton->setVisible(true);
  form->CreateButtonsButton->setVisible(true);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry());
    form->showMaximized();
    // Lets the pending move, resize and layout events run, or the check would measure the old
    // geometry.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "modifier-editor-1024x768");
  }
}

class QuestionEditorServerTest : public QuestionEditorTest {
protected:
  // Only the way to the store changes; products, helpers and form are those of the base fixture.
  bool ThroughServer() const override { return true; }
};

// Another till's editor sees what this one committed.
TEST_F(QuestionEditorServerTest, ChangesAreCommittedForOtherTills) {
  auto form = Open(200);
  Dialogs->ExpectInput("Enter question", QString("Sauce"));
  form->AddClick();
  form->GotoQuestion(QuestionNamed("Sauce"));
  form->AddModifier(Currency(1), Currency(2), 1, "Cheese", 201);
  form->GotoQuestion(QuestionNamed("Sauce"));
  // The rename is cancelled, so the copy keeps the name made for it, "Sauce Copy".
  Dialogs->ExpectInput("Edit", std::nullopt);
  form->CopyClick();

  // A second connection with a transaction of its own sees only committed rows, so the test fails
  // if the editor leaves its work open.
  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction otherWork(other);
  otherWork.StartTransaction();
  const QSqlDatabase db = other.Db();
  QStringList questions;
  for (const modifiers::RQuestion& q : modifiers::GlobalQuestions(db)) questions << q.Question;
  EXPECT_EQ(questions, (QStringList{"Sauce", "Sauce Copy"}));
  // The copy is global and not linked, so product 200 still has one question.
  EXPECT_EQ(modifiers::ProductQuestions(db, 200).size(), 1);
  for (const QString& text : questions) {
    QSqlQuery q = ExecSql(db, "select QID from QPRODUCT where QUESTION = ?", {text});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(modifiers::QuestionOptions(db, q.value(0).toLongLong()).size(), 1) << text.toStdString();
  }
  otherWork.Commit();
}

}  // namespace
