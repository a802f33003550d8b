// The "General Ledger" tab: the VAT views and the summary on a fixture ledger from the built ledger and from
// its memory copy, the ledger assembled on the fly from the books, the four CSV files, and "Email account
// export" with its zip, its address checks and its send.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ZipArchive.h"
#include "pos/accounting/GeneralLedger.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/TestEnv.h"

namespace {

using accounting::TLedgerSource;
using booktest::kFrom;
using booktest::kTo;
using platform::Currency;

struct RGL {
  int id;
  QDate date;
  const char *account, *vatMain, *debit, *credit, *vat, *party, *reference;
};

int TheMonth(platform::Form& w) {
  auto& picker = dynamic_cast<TSelectDateForm&>(w);
  picker.StartDate = QDateTime(kFrom, QTime(0, 0));
  picker.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
  return platform::mrOk;
}

class GeneralLedgerTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Cafe', EMAIL = 'books@cafe.example' where YOURKEY = 1");
    Commit();
    Form->The_UserID = backoffice::kHolder;
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    f = std::make_unique<TPeticashTableForm>();
    f->show();
    QCoreApplication::processEvents();
    f->StartDate = QDateTime(kFrom, QTime(0, 0));
    f->EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
  }
  void TearDown() override {
    f.reset();
    Form->ServerNotify = nullptr;
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  void WriteLedger(std::initializer_list<RGL> rows) {
    ExecSql(Sql(), "delete from GENERALLEDGER");
    for (const RGL& r : rows) {
      const bool input = QByteArray(r.vatMain).toLower() == "vat input";
      ExecSql(Sql(),
              "insert into GENERALLEDGER (GL_ID, GL_TABLEKEY, GL_ACCOUNT, GL_GLTYPE, GL_TXDATE, GL_REFERENCE, "
              "GL_DESCRIPTION, GL_AMOUNT, GL_DEBIT, GL_CREDIT, GL_ENTRYTYPE, GL_DC, GL_VATRATE, GL_VATAMOUNT, "
              "GL_VATMAIN, GL_DEBTOR, GL_CREDITOR, GL_REPORT_TYPE, GL_ACC_BALANCE) values (?, ?, ?, 'VAT', ?, ?, "
              "'Test entry', ?, ?, ?, 'TEST', ?, 15, ?, ?, ?, ?, 'BS', 0)",
              {r.id, QString("TEST:%1").arg(r.id), r.account, r.date, r.reference,
               QString::fromLatin1(QByteArray(r.debit) == "0" ? r.credit : r.debit), r.debit, r.credit,
               QByteArray(r.debit) == "0" ? "C" : "D", r.vat, r.vatMain, input ? "" : r.party, input ? r.party : ""});
    }
    Commit();
  }
  // The views opened on one source: the built ledger through "Refresh", or its rows copied into memory.
  void Open(TLedgerSource pSource) {
    if (pSource == TLedgerSource::Database) {
      f->AdvGlowButton27->click();
      return;
    }
    f->MemoryConnection.reset();
    f->AddLedgerRows(ledger::StoredRows(Sql(), kFrom, kTo));
    f->OpenVATViews(TLedgerSource::Memory);
  }
  QString Cell(TClientDataSet& set, int row, const char* field) {
    return accounting::MoneyOf(set.Value(row, set.FieldIndex(field))).Format(2);
  }
  QString ExportFolder() { return QFileInfo(Form->ExportAccountingFiles("x", false)).path(); }

  std::unique_ptr<TPeticashTableForm> f;
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(GeneralLedgerTest, TheSummarySaysPayableOrDueOnBothSources) {
  const struct {
    const char* name;
    const char *outputVat, *due, *caption;
  } cases[] = {
      {"output above input", "15", "7.50", "VAT Payable"},
      {"output below input", "5", "-2.50", "VAT Due"},
      {"equal", "7.5", "0.00", "VAT Payable"},
  };
  for (TLedgerSource source : {TLedgerSource::Database, TLedgerSource::Memory})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (source == TLedgerSource::Memory ? " in memory" : " built"));
      WriteLedger({
          {1, {2026, 3, 2}, "VAT OUTPUT", "VAT Output", "0", "100", c.outputVat, "Walk-in", "INV-1"},
          {2, {2026, 3, 5}, "VAT INPUT", "vat input", "50", "0", "7.5", "Alpha Foods", "S-100"},
          {3, {2026, 4, 1}, "VAT INPUT", "VAT Input", "500", "0", "75", "Alpha Foods", "S-300"},  // after the month
          {4, {2026, 3, 6}, "SALES", "", "0", "100", "0", "Walk-in", "INV-1"},
      });
      Open(source);
      EXPECT_EQ(f->edt_VS_Input->text(), "7.50");
      EXPECT_EQ(f->edt_VS_Output->text(), Currency::FromString(QString::fromLatin1(c.outputVat)).Format(2));
      EXPECT_EQ(f->edt_VS_Due->text(), c.due);
      EXPECT_EQ(f->Label47->text(), c.caption);
      ASSERT_EQ(f->qGL_VAT_Summary.RecordCount(), 2);
      EXPECT_EQ(f->qGL_VAT_Summary.Value(0, 0).toString(), "VAT Input");
      EXPECT_EQ(f->qGL_VAT_Summary.Value(1, 0).toString(), "VAT Output");
      EXPECT_EQ(f->edt_IV_Amount->text(), "50.00");
      EXPECT_EQ(f->edt_IV_Total->text(), "57.50");
      EXPECT_EQ(f->edt_OV_Amount->text(), "100.00");
    }
}

TEST_F(GeneralLedgerTest, ACreditOnlyInputRowCountsAgainstTheInputVatOnBothSources) {
  WriteLedger({
      {1, {2026, 3, 3}, "VAT INPUT", "VAT Input", "100", "0", "15", "Alpha Foods", "S-1"},
      {2, {2026, 3, 4}, "VAT INPUT", "VAT Input", "0", "20", "3", "Alpha Foods", "CN-1"},
      // An output row with a debit (a credit note to a client) counts against the output.
      {3, {2026, 3, 4}, "VAT OUTPUT", "VAT Output", "10", "0", "1.5", "Walk-in", "CRN-1"},
  });
  for (TLedgerSource source : {TLedgerSource::Database, TLedgerSource::Memory}) {
    SCOPED_TRACE(source == TLedgerSource::Memory ? "in memory" : "built");
    Open(source);
    ASSERT_EQ(f->qGL_VAT_Input.RecordCount(), 2);
    EXPECT_EQ(Cell(f->qGL_VAT_Input, 1, "GL_AMOUNT"), "-20.00");
    EXPECT_EQ(Cell(f->qGL_VAT_Input, 1, "TOTAL"), "-23.00");
    EXPECT_EQ(f->edt_IV_Amount->text(), "80.00");
    EXPECT_EQ(f->edt_IV_VAT->text(), "18.00");
    EXPECT_EQ(f->edt_IV_Total->text(), "98.00");
    ASSERT_EQ(f->qGL_VAT_Output.RecordCount(), 1);
    EXPECT_EQ(Cell(f->qGL_VAT_Output, 0, "GL_AMOUNT"), "-10.00");
    EXPECT_EQ(Cell(f->qGL_VAT_Output, 0, "TOTAL"), "-11.50");
  }
}

TEST_F(GeneralLedgerTest, OnTheFlyShowsTheBooksOfAPeriodTheBuiltLedgerDoesNotCover) {
  f->AdvGlowButton27->click();
  EXPECT_TRUE(f->ds_qGL.IsEmpty()) << "nothing built";
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", TheMonth);
  f->ViewLedgerOnTheFly1->trigger();
  const QList<ledger::RLedgerRow> sources = ledger::SourceRows(Sql(), kFrom, kTo);
  ASSERT_FALSE(sources.isEmpty());
  EXPECT_EQ(f->ds_qGL.RecordCount(), sources.size());
  EXPECT_EQ(f->fLedgerSource, TLedgerSource::Memory);
  EXPECT_EQ(f->MemoryConnection->RowCount(), sources.size());
  Currency debit, credit;
  for (const ledger::RLedgerRow& r : sources) {
    debit += r.Debit;
    credit += r.Credit;
  }
  EXPECT_EQ(f->edtGLDebit->text(), debit.Format(2));
  EXPECT_EQ(f->edtGLCredit->text(), credit.Format(2));
  EXPECT_NE(f->edtGLDebit->text(), "0.00");
  EXPECT_TRUE(f->Label35->text().startsWith("GL transactions From ")) << f->Label35->text().toStdString();
  // The same rows stored in the built ledger give the same VAT views on the store.
  const QString input = f->edt_VS_Input->text(), output = f->edt_VS_Output->text(), due = f->edt_VS_Due->text();
  const int inputRows = f->qGL_VAT_Input.RecordCount(), outputRows = f->qGL_VAT_Output.RecordCount();
  EXPECT_GT(inputRows + outputRows, 0);
  int id = 0;
  for (const ledger::RLedgerRow& r : sources)
    ExecSql(Sql(),
            "insert into GENERALLEDGER (GL_ID, GL_TABLEKEY, GL_ACCOUNT, GL_GLTYPE, GL_TXDATE, GL_REFERENCE, "
            "GL_DESCRIPTION, GL_AMOUNT, GL_DEBIT, GL_CREDIT, GL_ENTRYTYPE, GL_DC, GL_VATRATE, GL_VATAMOUNT, GL_VATMAIN, "
            "GL_DEBTOR, GL_CREDITOR, GL_REPORT_TYPE, GL_ACC_BALANCE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)",
            {++id, r.TableKey, r.Account, r.GLType, r.TXDate, r.Reference, r.Description, r.Amount.ToVariant(),
             r.Debit.ToVariant(), r.Credit.ToVariant(), r.EntryType, r.DC, r.VATRate.ToVariant(),
             r.VATAmount.ToVariant(), r.VATMain, r.Debtor, r.Creditor, r.ReportType, r.Balance.ToVariant()});
  Commit();
  f->AdvGlowButton27->click();
  EXPECT_EQ(f->fLedgerSource, TLedgerSource::Database);
  EXPECT_EQ(f->qGL_VAT_Input.RecordCount(), inputRows);
  EXPECT_EQ(f->qGL_VAT_Output.RecordCount(), outputRows);
  EXPECT_EQ(f->edt_VS_Input->text(), input);
  EXPECT_EQ(f->edt_VS_Output->text(), output);
  EXPECT_EQ(f->edt_VS_Due->text(), due);
  EXPECT_EQ(f->ds_qGL.RecordCount(), sources.size());
}

TEST_F(GeneralLedgerTest, EmailAccountExportEmptiesTheFolderWritesTheFourFilesAndSendsTheZip) {
  WriteLedger({
      {1, {2026, 3, 2}, "VAT OUTPUT", "VAT Output", "0", "100", "15", "Walk-in, Main St", "INV-1"},
      {2, {2026, 3, 5}, "VAT INPUT", "VAT Input", "50", "0", "7.5", "Alpha Foods", "S-100"},
      {3, {2026, 3, 6}, "SALES", "", "0", "100", "0", "Walk-in", "INV-1"},
  });
  const QString folder = ExportFolder();
  Home.WriteFile(QDir(Home.Folder()).relativeFilePath(folder + "/stale.csv"), "old");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", TheMonth)
      .ExpectMessage("Export General Ledger?", platform::mrYes)
      .ExpectMessage("Would you like to email the GL export?", platform::mrYes)
      .ExpectMessage("Would you like to set a custome email address before sending?", platform::mrNo)
      .ExpectMessage("Exported to: " + folder);
  f->AdvGlowButton24->click();
  EXPECT_FALSE(QFile::exists(folder + "/stale.csv"));
  const QString archive = folder + "/GLExport_Corner Cafe_02042026.zip";
  const QStringList names = {"GL_Export_Corner Cafe.csv", "GL_Input_VAT_Export_Corner Cafe.csv",
                             "GL_Output_VAT_Export_Corner Cafe.csv", "GL_Summary_VAT_Export_Corner Cafe.csv"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile written(folder + "/" + name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QString golden = name;
    golden.replace(" ", "_");
    QFile expected(testsupport::BuildSetting("SourceDir") + "/pos/accounting/tests/golden/" + golden);
    if (!qEnvironmentVariableIsSet("QUELTO_WRITE_GOLDEN")) {
      ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();
    }
    const QByteArray bytes = written.readAll();
    if (qEnvironmentVariableIsSet("QUELTO_WRITE_GOLDEN")) {
      QFile out(expected.fileName());
      out.open(QIODevice::WriteOnly);
      out.write(bytes);
    }
    EXPECT_EQ(bytes, expected.readAll()) << bytes.toStdString();
  }
  QStringList zipped;
  for (const platform::ZipEntry& e : platform::ZipReader(archive).Entries()) zipped << e.Name;
  QStringList sorted = names;
  sorted.sort();
  EXPECT_EQ(zipped, sorted);
  // Sent to the company's own address, with who sent it logged.
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "accounts");
  EXPECT_EQ(Sent[0].Subject, "Corner Cafe GL - Export");
  EXPECT_EQ(Sent[0].Files, QStringList{archive});
  EXPECT_EQ(Sent[0].Email, "books@cafe.example");
  EXPECT_TRUE(Sent[0].DeleteFile);
  Commit();
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_NEWVALUE = 'books@cafe.example'").toInt(), 1);
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(folder).toString()});
}

TEST_F(GeneralLedgerTest, BooksLeaveOnlyToACheckedAddressAndForAUserWhoMaySeeThem) {
  WriteLedger({{1, {2026, 3, 2}, "VAT OUTPUT", "VAT Output", "0", "100", "15", "Walk-in", "INV-1"}});
  const auto run = [this](const QString& typed, bool granted, bool openedExpected) {
    Form->Opened.clear();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", TheMonth)
        .ExpectMessage("Export General Ledger?", platform::mrYes)
        .ExpectMessage("Would you like to email the GL export?", platform::mrYes)
        .ExpectMessage("Would you like to set a custome email address before sending?", platform::mrYes)
        .ExpectInput("Enter email", typed);
    if (typed.trimmed().contains(' ')) dialogs->ExpectMessage("Email is not valid");
    else if (!granted) dialogs->ExpectInput(Prompt(17), std::nullopt);
    if (openedExpected) dialogs->ExpectMessage("Exported to: ");
    f->AdvGlowButton24->click();
    EXPECT_EQ(Form->Opened.size(), openedExpected ? 1 : 0) << dialogs->Messages().join(" | ").toStdString();
  };
  run("a b@x.com", true, false);
  EXPECT_TRUE(Sent.empty());
  Form->The_UserID = backoffice::kNobody;
  run("boss@cafe.example", false, true);
  EXPECT_TRUE(Sent.empty()) << "right 17 refused";
  Form->The_UserID = backoffice::kHolder;
  run(" boss@cafe.example ", true, true);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Email, "boss@cafe.example");
}

TEST_F(GeneralLedgerTest, ExportGLToCSVOffersEachFileUnderItsNameAndThenTodaysStockHolding) {
  WriteLedger({
      {1, {2026, 3, 2}, "VAT OUTPUT", "VAT Output", "0", "100", "15", "Walk-in", "INV-1"},
      {2, {2026, 3, 5}, "VAT INPUT", "VAT Input", "50", "0", "7.5", "Alpha Foods", "S-100"},
  });
  f->AdvGlowButton27->click();
  const QStringList names = {"GL_Export_Corner Cafe.csv", "GL_Input_VAT_Export_Corner Cafe.csv",
                             "GL_Output_VAT_Export_Corner Cafe.csv", "GL_Summary_VAT_Export_Corner Cafe.csv"};
  testsupport::ScopedDialogs dialogs;
  for (const QString& name : names) dialogs->ExpectSaveFile(Home.Path("out/" + name));
  dialogs->ExpectMessage("No rows are selected to export");  // no stock holding recorded today
  QDir().mkpath(Home.Path("out"));
  f->AdvGlowButton25->click();
  QStringList proposed;
  for (const auto& shown : dialogs->ShownDialogs())
    if (shown.kind == testsupport::ScriptedDialogs::Kind::SaveFile) proposed << shown.proposed;
  EXPECT_EQ(proposed, names);
  for (const QString& name : names) EXPECT_TRUE(QFile::exists(Home.Path("out/" + name))) << name.toStdString();
}

TEST_F(GeneralLedgerTest, AnEmptyLedgerExportsNothingAndSaysNothing) {
  f->AdvGlowButton27->click();
  EXPECT_TRUE(f->ExportGLFiles(false, false).isEmpty());
  EXPECT_TRUE(QDir(ExportFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(GeneralLedgerTest, TheTabReadsWellAt1024By768) {
  WriteLedger({
      {1, {2026, 3, 2}, "VAT OUTPUT", "VAT Output", "0", "100", "15", "Walk-in", "INV-1"},
      {2, {2026, 3, 5}, "VAT INPUT", "VAT Input", "50", "0", "7.5", "Alpha Foods", "S-100"},
  });
  if (!booktest::ShowOnDisplay(*f, QSize(1024, 768))) GTEST_SKIP() << "no 1024x768 display";
  // Showing opens the screen on today: the month again.
  f->StartDate = QDateTime(kFrom, QTime(0, 0));
  f->EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
  f->PageControl2->setCurrentWidget(f->TabSheet8);
  f->AdvGlowButton27->click();
  ASSERT_EQ(f->ds_qGL.RecordCount(), 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*f));
  testsupport::Screenshot(*f, "general-ledger");
}

}  // namespace
