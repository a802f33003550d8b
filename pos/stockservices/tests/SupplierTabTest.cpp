// The stock item editor's supplier tab on a real store: adding a supplier with its bank details, editing
// one whose name differs only in letter case, what a load shows, the refusals, renaming, the export of
// the supplier list, the Enter order, and its picture.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QDesktopServices>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;

// CLIENTBANK holds the rows of both clients and suppliers under CLIENTID, so the id 2 alone is
// ambiguous. The KEY column separates them: 1 on this client's row, 2 on a supplier's.
constexpr int kClientOfId2 = 2;  // a client sharing BETA's id, with bank details of its own

// Prepares ACME with contact and bank details, BETA without a bank row, and a client whose bank
// row carries BETA's id. Tests drive the tab through Shown and Pick and read the stored result
// back with Column and Bank, so what the screen displays and what the database holds are checked
// separately.
class SupplierTabTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Exec("update SUPPLIER set STDATE = '25', PHONE = '021 555', CITYPA = 'Lusaka' where SUPPLIERID = 1");
    // KEY 2 makes this the bank row of supplier 1. Its account number, branch code and account
    // type stay unset, which the export test relies on when it expects empty columns.
    Exec("insert into CLIENTBANK (BANKID, CLIENTID, \"KEY\", ACCNAME, BANKNAME) values (-1, 1, 2, 'ACME LTD', 'ZANACO')");
    Exec("insert into CLIENTBANK (BANKID, CLIENTID, \"KEY\", ACCNAME, BANKNAME) values (-1, ?, 1, 'A CLIENT', "
         "'CLIENT BANK')",
         {kClientOfId2});
    Commit();
    // The two suppliers came with their own keys: new ones follow them.
    Exec("set generator GEN_SUPPLIER_SUPPLIERID to 2");
    Commit();
  }
  // The editor is prepared for its caller before it is shown. The wait for activation matters
  // because Qt reports a focus widget only for the active window, and several tests check or move
  // the focus.
  std::unique_ptr<TUpProdDBForm> Shown(stock::REditorOpening opening = {stock::TEditorCaller::AddSupplier}) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, opening);
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_TRUE(f->IsSupplierTabActive());
    return f;
  }
  // Sets the key and then runs the click handler directly, which loads the supplier into the tab.
  // Picking the same supplier again reads it afresh.
  static void Pick(TUpProdDBForm& f, int supplier) {
    f.EditCompBox->SetKeyValue(supplier);
    f.EditCompBoxClick();
  }
  int Suppliers() { return Scalar("select count(*) from SUPPLIER").toInt(); }
  // A column name cannot be bound as a parameter, so it is joined into the statement; callers pass
  // fixed names and only the key is bound.
  QVariant Column(int supplier, const QString& column) {
    return Scalar("select " + column + " from SUPPLIER where SUPPLIERID = ?", {supplier});
  }
  // The owner is a supplier when key is 2 and a client when it is 1. The column may be any select
  // expression: one test passes count(*) to count the rows.
  QVariant Bank(int owner, int key, const QString& column) {
    return Scalar("select " + column + " from CLIENTBANK where CLIENTID = ? and \"KEY\" = ?", {owner, key});
  }
  // Compares the prepared texts and a sample of the fields. The statement day is empty on a new
  // tab; the default 31 appears only when a save is attempted.
  static bool TabIsNew(const TUpProdDBForm& f) {
    return f.NameLabel->text() == "NEW supplier name" && f.CompNameEdit->text() == "Enter new supplier name here" &&
           f.VATBox->currentText() == "yes" && f.TypeEdit->currentText() == "yes" && f.PhoneEdit->text().isEmpty() &&
           f.StEdit->text().isEmpty() && f.BNameEdit->text().isEmpty() && f.CountryEdit->text().isEmpty();
  }
};

TEST_F(SupplierTabTest, ANewSupplierIsWrittenWithItsBankDetailsAndTheTabEmptiedForTheNext) {
  auto f = Shown();
  EXPECT_TRUE(TabIsNew(*f));
  // The name starts with a space on purpose for the checks below: the question shows it trimmed,
  // while the stored name keeps the space.
  const QList<std::pair<QLineEdit*, const char*>> typed{
      {f->CompNameEdit, " Fresh Farms"}, {f->SCodeEdit, "FF1"},        {f->VatRegEdit, "4000123"},
      {f->CoRegEdit, "2001/1"},          {f->AccNoEdit, "AC-9"},       {f->StEdit, "15"},
      {f->edtConsignment, "12.5"},       {f->PhoneEdit, "021 1"},      {f->FaxEdit, "021 2"},
      {f->MobileEdit, "082 3"},          {f->EmailEdit, "a@ff.zm"},    {f->WebEdit, "ff.zm"},
      {f->ContactEdit, "Jo"},            {f->CompAddEdit, "1 Road"},   {f->BuildingEdit, "Block A"},
      {f->CityPHEdit, "Ndola"},          {f->PCPHEdit, "10101"},       {f->PostalEdit, "Box 5"},
      {f->CityPAEdit, "Kitwe"},          {f->PCPAEdit, "20202"},       {f->StateEdit, "Copperbelt"},
      {f->ZipEdit, "Z1"},                {f->CountryEdit, "Zambia"},   {f->BAccNameEdit, "FRESH FARMS LTD"},
      {f->BNameEdit, "STANBIC"},         {f->AccTypeEdit, "Cheque"},   {f->AccNumEdit, "99887766"},
      {f->BCodeEdit, "0401"}};
  for (const auto& [edit, text] : typed) {
    edit->setFocus();
    // Selecting everything first lets the typed keys replace the text already there, such as the
    // prepared supplier name.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Index 1 is "no". VATBox stays at its prepared "yes", so the two stored flags differ and a
  // mix-up of the columns would be noticed.
  f->TypeEdit->setCurrentIndex(1);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("ADD New company! \"Fresh Farms\" to your list of suppliers?", platform::mrYes);
    f->AddCompButton->click();
  }
  ASSERT_EQ(Suppliers(), 3);
  const int id = Scalar("select SUPPLIERID from SUPPLIER where COMPANYNAME = ' Fresh Farms'").toInt();
  // A key above BETA's shows that the supplier was added and did not overwrite one of the two
  // already there.
  EXPECT_GT(id, kBeta) << "a new key, the name kept as typed";
  const QList<std::pair<const char*, QVariant>> columns{
      {"SUPPLIERCODE", "FF1"},   {"VATREG", "yes"},         {"VATREGNO", "4000123"},   {"COREGNO", "2001/1"},
      {"TYPEOFACC", "no"},       {"ACCNUMBER", "AC-9"},     {"STDATE", "15"},          {"PHONE", "021 1"},
      {"FAX", "021 2"},          {"MOBILE", "082 3"},       {"EMAIL", "a@ff.zm"},      {"WEBADD", "ff.zm"},
      {"CONTACT", "Jo"},         {"PHYSICALADDRESS", "1 Road"}, {"BUILDING", "Block A"}, {"CITYPH", "Ndola"},
      {"POSTALCODEPH", "10101"}, {"POSTALADDRESS", "Box 5"}, {"CITYPA", "Kitwe"},       {"POSTALCODEPA", "20202"},
      {"STATE", "Copperbelt"},   {"ZIPCODE", "Z1"},         {"COUNTRY", "Zambia"},     {"AIRTIME", 0}};
  // Compared as text so that one table can hold strings and the number 0 of AIRTIME alike.
  for (const auto& [column, value] : columns) EXPECT_EQ(Column(id, column).toString(), value.toString()) << column;
  // Compared as an amount, because the column may give 12.5 back with another number of decimals.
  EXPECT_EQ(platform::Currency::FromVariant(Column(id, "CONSIGNMENT")), platform::Currency::FromString(u"12.5"));
  EXPECT_EQ(Scalar("select count(*) from CLIENTBANK where CLIENTID = ?", {id}).toInt(), 1);
  const QList<std::pair<const char*, const char*>> bank{{"ACCNAME", "FRESH FARMS LTD"}, {"BANKNAME", "STANBIC"},
                                                        {"ACCOUNTTYPE", "Cheque"},      {"ACCOUNTNUMBER", "99887766"},
                                                        {"BRANCHCODE", "0401"}};
  for (const auto& [column, value] : bank) EXPECT_EQ(Bank(id, 2, column).toString(), value) << column;

  EXPECT_TRUE(TabIsNew(*f)) << "emptied for the next supplier";
  // The name field has the focus again, so the next supplier can be typed straight away.
  EXPECT_EQ(QApplication::focusWidget(), f->CompNameEdit);
  EXPECT_TRUE(f->EditCompBox->ChooseText(" Fresh")) << "the list shows it at once";
  EXPECT_TRUE(f->CompNameBox->ChooseText(" Fresh")) << "and so do the other supplier boxes";
}

TEST_F(SupplierTabTest, TheProductPanelAddsASupplierByItsNameAlone) {
  auto f = std::make_unique<TUpProdDBForm>();
  // Opened for capturing an invoice, so the supplier is added from the product panel and the
  // fields of the supplier tab play no part.
  stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
  f->show();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("New Supplier", "Green Grocers");
  // The name was entered in mixed case but is asked for, and stored, in capitals.
  dialogs->ExpectMessage("ADD New company! \"GREEN GROCERS\" to your list of suppliers?", platform::mrYes);
  f->FindStockItem->click();
  const int id = Scalar("select SUPPLIERID from SUPPLIER where COMPANYNAME = 'GREEN GROCERS'").toInt();
  ASSERT_GT(id, kBeta);
  // Nothing but a name was given, so these are the defaults for a supplier added this way: both
  // flags "yes" and statement day 31.
  EXPECT_EQ(Column(id, "VATREG").toString(), "yes");
  EXPECT_EQ(Column(id, "TYPEOFACC").toString(), "yes");
  EXPECT_EQ(Column(id, "STDATE").toString(), "31");
  // A bank row is created even though no bank detail was entered.
  EXPECT_EQ(Bank(id, 2, "count(*)").toInt(), 1);
  EXPECT_TRUE(f->CompNameBox->ChooseText("GREEN")) << "the product panel's supplier box lists it";
}

TEST_F(SupplierTabTest, ASupplierWhoseBankRowFailsIsNotSavedEither) {
  stock::RSupplierRecord r;
  r.CompanyName = "HALF WRITTEN";
  r.VatReg = r.TypeOfAcc = "yes";
  // Makes the bank row fail while the supplier's own values are acceptable, so the test reaches
  // the case where one half could be stored without the other.
  r.BranchCode = QString(40, '7');  // longer than its column takes
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("ADD New company! \"HALF WRITTEN\"", platform::mrYes);
  dialogs->ExpectMessage("The supplier was not saved. Please try again.");
  // The empty result tells the caller that no supplier key exists, after the user has already seen
  // the message.
  EXPECT_EQ(stock::SaveSupplier(r), std::nullopt);
  EXPECT_EQ(Suppliers(), 2) << "the supplier and its bank row commit together or not at all";
  // The two rows are ACME's and the client's from SetUp; nothing of the failed save is left beside
  // them.
  EXPECT_EQ(Scalar("select count(*) from CLIENTBANK").toInt(), 2);
}

TEST_F(SupplierTabTest, StatementDayAndConsignmentAreStoredAsTheirColumnsTakeThem) {
  // An unusable day becomes 31: "abc", an empty text and the fraction "12.5" all do, while " 7 "
  // is trimmed to 7. An unreadable consignment becomes 0, an empty one is stored as null, and a
  // negative one is kept.
  const struct {
    const char *day, *consignment;
    const char* storedDay;
    // No value means the column must be null, which is different from the 0 stored for "abc".
    std::optional<const char*> storedConsignment;
  } cases[] = {
      {"abc", "abc", "31", "0"}, {"", "", "31", std::nullopt}, {" 7 ", "5", "7", "5"}, {"12.5", "-2.25", "31", "-2.25"},
  };
  auto f = Shown();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("day '") + c.day + "', consignment '" + c.consignment + "'");
    // A new name on each pass makes every save an addition; a repeated name would edit the
    // supplier saved before. The one form can be reused because a save empties the tab.
    const QString name = QString("SUPPLIER %1").arg(++n);
    f->CompNameEdit->setText(name);
    f->StEdit->setText(c.day);
    f->edtConsignment->setText(c.consignment);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("ADD New company!", platform::mrYes);
    f->AddCompButton->click();
    const int id = Scalar("select SUPPLIERID from SUPPLIER where COMPANYNAME = ?", {name}).toInt();
    EXPECT_EQ(Column(id, "STDATE").toString(), c.storedDay);
    const QVariant consignment = Column(id, "CONSIGNMENT");
    if (c.storedConsignment)
      EXPECT_EQ(platform::Currency::FromVariant(consignment), platform::Currency::FromString(QString(*c.storedConsignment)));
    else
      EXPECT_TRUE(consignment.isNull());
  }
}

TEST_F(SupplierTabTest, ANameDifferingOnlyInLetterCaseEditsThatSupplier) {
  auto f = Shown();
  // The caption is judged when the focus leaves the name field. The focus therefore goes there
  // first, the text is set, and moving on to SCodeEdit triggers the check.
  const auto leaveName = [&](const QString& name) {
    f->CompNameEdit->setFocus();
    f->CompNameEdit->setText(name);
    f->SCodeEdit->setFocus();
  };
  leaveName("ACME FOODS");
  EXPECT_EQ(f->NameLabel->text(), "Supplier name") << "the very name: an existing supplier";
  EXPECT_EQ(f->SupplierListRow(), kAcme);
  // Differs from the stored name in case and by a trailing space. The caption calls it new, yet
  // the save below asks to edit, because its lookup ignores both.
  leaveName("acme foods ");
  EXPECT_EQ(f->NameLabel->text(), "NEW supplier name") << "the caption compares letter case";
  EXPECT_EQ(f->NameLabel->styleSheet(), "color: red;");

  // Declined: nothing written.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("EDIT \"acme foods\" details?", platform::mrNo);
    f->AddCompButton->click();
  }
  EXPECT_EQ(Column(kAcme, "COMPANYNAME").toString(), "ACME FOODS");
  EXPECT_EQ(f->CompNameEdit->text(), "acme foods ") << "the tab keeps what was typed";
  // Confirmed: the save finds the supplier whatever the letter case and edits it.
  f->PhoneEdit->setText("021 999");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("EDIT \"acme foods\" details?", platform::mrYes);
    f->AddCompButton->click();
  }
  // Still two suppliers: the confirmed save changed ACME's row and added none.
  EXPECT_EQ(Suppliers(), 2);
  // The question showed the name trimmed, but it is stored exactly as typed, with the space at its
  // end.
  EXPECT_EQ(Column(kAcme, "COMPANYNAME").toString(), "acme foods ");
  EXPECT_EQ(Column(kAcme, "PHONE").toString(), "021 999");
  EXPECT_EQ(Scalar("select count(*) from CLIENTBANK where CLIENTID = 1 and \"KEY\" = 2").toInt(), 1)
      << "its bank row edited, not another one";
  // Only the name was typed and ACME was never loaded, so the bank fields were blank, and saving
  // wrote that blank over the stored ZANACO.
  EXPECT_EQ(Bank(kAcme, 2, "BANKNAME").toString(), "") << "the bank fields as the tab held them";
}

TEST_F(SupplierTabTest, ALoadShowsTheStoredBoxesAndOnlyTheSuppliersOwnBankRow) {
  auto f = Shown();
  Pick(*f, kAcme);
  EXPECT_EQ(f->NameLabel->text(), "Supplier name");
  EXPECT_EQ(f->NameLabel->styleSheet(), "color: blue;");
  EXPECT_EQ(f->CompNameEdit->text(), "ACME FOODS");
  EXPECT_EQ(f->StEdit->text(), "25");
  EXPECT_EQ(f->PhoneEdit->text(), "021 555");
  EXPECT_EQ(f->CityPAEdit->text(), "Lusaka");
  EXPECT_EQ(f->BAccNameEdit->text(), "ACME LTD");
  EXPECT_EQ(f->BNameEdit->text(), "ZANACO");

  // "yes" and "no" pick their entry, an empty value none, anything else leaves the box as it was.
  const struct {
    const char* stored;
    // The box is set to this index before the load. For "yes" and "no" it is the opposite entry,
    // so the load has to change it; for "n/a" it is 1, and the box must still show "no"
    // afterwards.
    int before;
    const char* shown;
  } boxes[] = {{"yes", 1, "yes"}, {"no", 0, "no"}, {"", 0, ""}, {"n/a", 1, "no"}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.stored);
    // Both flags get the same stored value, so one row of the table checks both boxes.
    Exec("update SUPPLIER set VATREG = ?, TYPEOFACC = ? where SUPPLIERID = 1", {b.stored, b.stored});
    Commit();
    f->VATBox->setCurrentIndex(b.before);
    f->TypeEdit->setCurrentIndex(b.before);
    // ACME is already the chosen supplier; picking it again has to read the changed row and not
    // keep the earlier values.
    Pick(*f, kAcme);
    EXPECT_EQ(f->VATBox->currentText(), b.shown);
    EXPECT_EQ(f->TypeEdit->currentText(), b.shown);
  }

  // BETA has no bank row of its own (the row of the client with its id is no supplier's): the bank fields
  // load empty, and saving gives it its row.
  Pick(*f, kBeta);
  EXPECT_EQ(f->CompNameEdit->text(), "BETA SUPPLIES");
  // The fields still held ACME's bank details from the last pick, so empty texts prove that the
  // load clears them when no row is found.
  for (QLineEdit* e : {f->BAccNameEdit, f->BNameEdit, f->AccTypeEdit, f->AccNumEdit, f->BCodeEdit})
    EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
  f->BNameEdit->setText("FNB");
  f->AccNumEdit->setText("123");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("EDIT \"BETA SUPPLIES\" details?", platform::mrYes);
    f->AddCompButton->click();
  }
  EXPECT_EQ(Bank(kBeta, 2, "BANKNAME").toString(), "FNB");
  EXPECT_EQ(Bank(kBeta, 2, "ACCOUNTNUMBER").toString(), "123");
  // The save looked for the row by id and KEY together. Going by id 2 alone would have changed
  // this one.
  EXPECT_EQ(Bank(kClientOfId2, 1, "BANKNAME").toString(), "CLIENT BANK") << "the client's row untouched";
  // Loads BETA once more to show that the new row is found by the same lookup that found nothing
  // before.
  Pick(*f, kBeta);
  EXPECT_EQ(f->BNameEdit->text(), "FNB");
}

TEST_F(SupplierTabTest, RefusalsAndDeclinesWriteNothing) {
  auto f = Shown();
  const struct {
    const char* what;
    // Brings the tab into the state that is refused. It runs after the reset in the loop, so each
    // case differs from a prepared tab in just this one thing.
    std::function<void()> prepare;
    const char* message;
    int answer;
    // The box that must get the focus after the refusal. Null stands for cases that pass both flag
    // checks and stop later, at the name or at the question.
    QWidget* focus;
  } cases[] = {
      {"no VAT registration", [&] { f->VATBox->setCurrentIndex(-1); },
       "Please indicate if the company is vat registered!", platform::mrOk, f->VATBox},
      {"no creditor flag", [&] { f->TypeEdit->setCurrentIndex(-1); }, "Please indicate if company is a creditor!",
       platform::mrOk, f->TypeEdit},
      {"no name", [&] { f->CompNameEdit->setText("  "); }, "Company name is a required field!", platform::mrOk, nullptr},
      {"the prepared name, declined", [] {},
       "ADD New company! \"Enter new supplier name here\" to your list of suppliers?", platform::mrNo, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the tab back to its prepared state. Without it the VAT box emptied by the first case
    // would still be empty in the second, and the wrong message would come up.
    f->Button4->click();
    c.prepare();
    f->StEdit->setText("abc");
    // The focus starts on an unrelated field, so finding it on the flag's box afterwards shows
    // that the refusal moved it there.
    f->SCodeEdit->setFocus();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message, c.answer);
    f->AddCompButton->click();
    EXPECT_EQ(Suppliers(), 2);
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
    // With a flag missing, "abc" stays in the field. Once both flags are set it becomes 31, even
    // if the name is then refused or the question is answered No.
    EXPECT_EQ(f->StEdit->text(), c.focus ? "abc" : "31") << "the day is mended only once the flags are there";
  }
}

// Remembers the file name a save dialog proposes.
class RecordingDialogs : public testsupport::ScriptedDialogs {
public:
  QStringList Proposed;
  // The proposed file name arrives in the folder argument. After noting it the call goes on to the
  // scripted dialogs, so an expected answer is still used up as usual.
  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    Proposed << folder;
    return ScriptedDialogs::SaveFileName(caption, folder, filter);
  }
};

TEST_F(SupplierTabTest, RenameGoesToTheInventoryScreenAndTheExportListsEverySupplierOnce) {
  auto f = Shown();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select a company first");
    f->Button6->click();
  }
  Pick(*f, kBeta);
  // Changes only the field, not the store. The rename has to start from the stored name and show
  // it again, even when it is refused or cancelled.
  f->CompNameEdit->setText("typed over");
  // The name of another supplier is refused; Cancel changes nothing; a new one is stored and shown.
  {
    testsupport::ScopedDialogs dialogs;
    // The refused name belongs to ACME; the check after this block shows BETA's name unchanged.
    dialogs->ExpectInput("Enter New Name", QString("ACME FOODS")).ExpectMessage("The name is already in use");
    f->Button6->click();
    // No value stands for Cancel in the input dialog.
    dialogs->ExpectInput("Enter New Name", std::nullopt);
    f->Button6->click();
  }
  EXPECT_EQ(f->CompNameEdit->text(), "BETA SUPPLIES") << "shown again as stored";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Change Company Name: Enter New Name", QString("BETA TRADING"));
    f->Button6->click();
    // The prompt is filled with the supplier's stored name, so the user edits it instead of typing
    // it anew.
    EXPECT_EQ(dialogs->ShownDialogs().front().value, "BETA SUPPLIES") << "asked from the current name";
  }
  EXPECT_EQ(Scalar("select COMPANYNAME from SUPPLIER where SUPPLIERID = ?", {kBeta}).toString(),
            "BETA TRADING");
  EXPECT_EQ(f->CompNameEdit->text(), "BETA TRADING");

  // The process id in the name keeps test runs going on at the same time from writing to the same
  // file.
  const QString file = QDir(QDir::tempPath()).filePath(QString("supplier-list-%1.csv").arg(QCoreApplication::applicationPid()));
  // A plain pointer is kept for the checks because Install takes ownership. It is valid only while
  // these dialogs are installed.
  auto* dialogs = new RecordingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  dialogs->ExpectSaveFile(file);
  f->Button1->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(dialogs->Proposed, QStringList{"SupplierList.CSV"});
  // Restoring the earlier dialogs also destroys the recording ones, so Pending and Proposed had to
  // be read before this line.
  platform::Dialogs::Install(std::move(previous));
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  csv.close();
  QFile::remove(file);
  // A title, the column names and one line for each of the two suppliers. Empty lines are dropped
  // by the split and do not count.
  ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0], "Supplier List");
  EXPECT_TRUE(lines[1].startsWith("SUPPLIERID,COMPANYNAME,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(",BANKNAME,ACCOUNTNUMBER,BRANCHCODE,ACCOUNTTYPE,ACCNAME")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("1,ACME FOODS,")) << lines[2].toStdString();
  // The bank columns come last: the bank name, then account number, branch code and account type,
  // all three empty, then the account name. That gives four commas between ZANACO and ACME LTD.
  EXPECT_TRUE(lines[2].endsWith(",ZANACO,,,,ACME LTD")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("2,BETA TRADING,")) << lines[3].toStdString();
  EXPECT_FALSE(lines[3].contains("CLIENT BANK")) << "a client's bank row is no supplier's";
}

// Takes the pages the program opens in the browser.
class TPageCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  // Qt calls this by its name through the meta-object, so it must remain a slot with a single URL
  // parameter, and renaming it means changing the text passed to setUrlHandler.
  void Open(const QUrl& url) { Opened << url; }
};

TEST_F(SupplierTabTest, HelpOpensThePageOnCreatingASupplier) {
  auto f = Shown();
  TPageCatcher pages;
  QDesktopServices::setUrlHandler("https", &pages, "Open");
  f->CreateSupplier1->trigger();
  // Unregistered before the first assertion, which may leave the test early: the handler would
  // otherwise keep pointing at the local catcher after it is destroyed.
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(pages.Opened.size(), 1);
  EXPECT_TRUE(pages.Opened[0].toString().endsWith("/queltoPOS/help/CreatingASupplier.html"));
}

TEST_F(SupplierTabTest, EnterMovesAlongTheTabSkippingHiddenFields) {
  auto f = Shown();
  // Returns the widget that has the focus after Enter was pressed in the given one; the same
  // widget comes back if the focus did not move.
  const auto enter = [&](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  // The bank fields come between the contact and the address, and the country leads back to the
  // phone field, not to the top of the tab. Each neighbouring pair is one step, so the 32 entries
  // give 31 checks.
  const QList<QWidget*> order{f->EditCompBox, f->CompNameEdit, f->SCodeEdit,    f->VATBox,       f->VatRegEdit,
                              f->CoRegEdit,   f->TypeEdit,     f->AccNoEdit,    f->StEdit,       f->edtConsignment,
                              f->PhoneEdit,   f->FaxEdit,      f->MobileEdit,   f->EmailEdit,    f->WebEdit,
                              f->ContactEdit, f->BAccNameEdit, f->BNameEdit,    f->AccTypeEdit,  f->AccNumEdit,
                              f->BCodeEdit,   f->CompAddEdit,  f->BuildingEdit, f->CityPHEdit,   f->PCPHEdit,
                              f->PostalEdit,  f->CityPAEdit,   f->PCPAEdit,     f->StateEdit,    f->ZipEdit,
                              f->CountryEdit, f->PhoneEdit};
  for (int i = 0; i + 1 < order.size(); ++i)
    EXPECT_EQ(enter(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
  f->FaxEdit->hide();
  // The focus stays on the phone field; it does not go on to MobileEdit, the next visible one.
  EXPECT_EQ(enter(f->PhoneEdit), f->PhoneEdit) << "a hidden field is not moved to";
}

TEST_F(SupplierTabTest, ReadsWellAt1024By768) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TUpProdDBForm f;
  // Opened as from the inventory screen with ACME as the supplier, so the tab is filled without a
  // pick.
  stock::PrepareStockItemEditor(f, {stock::TEditorCaller::InventorySupplier, 0, kAcme});
  f.setScreen(screen);
  f.show();
  // Forty pixels are left free at the bottom of the available area, so the layout is checked at
  // less than the full screen height.
  f.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
  platform::KeepOnScreen(f);
  QCoreApplication::processEvents();
  // Stops here if the supplier was not loaded, since a fit check and a picture of empty fields
  // would say little about real texts.
  ASSERT_EQ(f.CompNameEdit->text(), "ACME FOODS");
  // An empty list means that the check reported nothing that does not fit.
  EXPECT_EQ(testsupport::CheckFits(f), QStringList());
  testsupport::Screenshot(f, "stock-item-editor-supplier");
}

}  // namespace

#include "SupplierTabTest.moc"
