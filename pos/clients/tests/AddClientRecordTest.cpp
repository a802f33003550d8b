// The client record of the editor: its checks, its defaults and its save on a real store.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <functional>

#include "pos/clients/AddClientRecord.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/core/WriteUnit.h"
#include "pos/loyalty/CustomerLoyalty.h"

namespace {

using clients::RClientRecord;
using entrytest::kCasey;

// Drives the client record through its save and load on a real database and compares the stored
// rows with what was typed. A test starts from a prepared record, changes a few fields, queues the
// dialogs it expects and saves. It then reads the tables with its own SQL or loads the record
// back. The record carries state from one save to the next: with a CID of zero the save asks to
// add a client, and a save that succeeds puts the new id there, so the next one is an edit.
// Dialogs must be queued before the save that raises them.
const QDate kToday(2026, 3, 10);

// The names, title and initials are set over a cleared record, and the result passes the checks as
// it stands. A test can therefore break one rule by editing one field.
RClientRecord Person() {
  RClientRecord r = clients::ClearAll(kToday, 1);
  r.Title = "Mr", r.Initials = "j", r.FirstName = "John", r.LastName = "Smith";
  return r;
}

class AddClientRecordTest : public clienttest::ClientTest {
protected:
  // The table name is pasted into the statement because SQL takes no bound parameter in that
  // place. A query without a row gives -1, which no expected count matches.
  int Count(const char* table) {
    QSqlQuery q = ExecSql(Sql(), QStringLiteral("select count(*) from %1").arg(table));
    return q.next() ? q.value(0).toInt() : -1;
  }
  // Returns the query already standing on its first row, so callers read values at once. The id
  // fills the one question mark in the statement. EXPECT does not stop the test: a missing row is
  // reported with its SQL and the caller carries on.
  QSqlQuery Row(const QString& sql, int id) {
    QSqlQuery q = ExecSql(Sql(), sql, {id});
    EXPECT_TRUE(q.next()) << sql.toStdString();
    return q;
  }
  // Queues the question that fits the record before the save can change its CID: zero means a new
  // client, anything else an edit. Use it only where the checks pass, because a refused record
  // never gets as far as the question.
  bool Save(RClientRecord& r, clients::RClientCheck* refused = nullptr) {
    Dialogs->ExpectMessage(r.CID ? "Save changes made to AccNo" : "Add New Client to system?", platform::mrYes);
    return clients::Save_Client(r, kCasey, refused);
  }
};

// Each refusal in the order the save checks them; the record is left as typed and nothing is written.
TEST_F(AddClientRecordTest, ChecksRefuseInOrderAndWriteNothing) {
  using P = clients::EClientPage;
  // `edit` turns the valid record into one that breaks a rule, and `page` is the editor page the
  // refusal has to name.
  struct Case {
    const char* name;
    std::function<void(RClientRecord&)> edit;
    const char* message;
    P page;
  };
  // The two amount rows show that the limit check depends on the account type. With the default
  // type, the limit "lots" is refused. With COD, the limit "x" is passed over and the discount
  // "ten" is the first thing refused. Names and titles made only of blanks count as empty.
  const Case cases[] = {
      {"no name, no company", [](RClientRecord& r) { r.FirstName = "  ", r.LastName = ""; }, "Please enter client details or company name!", P::Details},
      {"first name without title", [](RClientRecord& r) { r.Title = " "; }, "Please enter title!", P::Details},
      {"last name alone without initials", [](RClientRecord& r) { r.FirstName = "", r.Company = "ACME", r.Initials = ""; }, "Please enter initials!", P::Details},
      {"first name alone", [](RClientRecord& r) { r.LastName = ""; }, "Please enter last name!", P::Details},
      {"no account type", [](RClientRecord& r) { r.AccountType = ""; }, "Enter account type", P::Account},
      {"letters as the limit", [](RClientRecord& r) { r.CreditLimit = "lots"; }, "Only enter currency values for Credit Limit!", P::Account},
      {"letters as the discount", [](RClientRecord& r) { r.CreditLimit = "x", r.AccountType = "COD", r.Discount = "ten"; }, "Only enter real values for discount!", P::Details},
      {"no price category", [](RClientRecord& r) { r.PriceCat = 0; }, "Please select a price category", P::Details},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RClientRecord r = Person();
    c.edit(r);
    // Only the refusal is queued, since the question about adding the client comes after the
    // checks.
    Dialogs->ExpectMessage(c.message);
    clients::RClientCheck refused;
    EXPECT_FALSE(clients::Save_Client(r, kCasey, &refused));
    EXPECT_EQ(refused.Message, c.message);
    EXPECT_EQ(refused.Page, c.page);
    // The CID has to stay zero, or the next try would be taken for an edit of a stored client.
    EXPECT_EQ(r.CID, 0);
  }
  // Counted once after the loop, so a row written by any of the cases would show here.
  EXPECT_EQ(Count("CLIENTDETAILS"), 0);
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 0);
}

// A company without person names saves, and so does a company's last name alone with title and initials.
TEST_F(AddClientRecordTest, CompanyAloneAndLastNameAloneSave) {
  // No name, title or initials are set here; the company name is enough to pass the checks.
  RClientRecord company = clients::ClearAll(kToday, 1);
  company.Company = "Acme Traders";
  EXPECT_TRUE(Save(company));
  RClientRecord last = Person();
  // Title and initials are still there from Person(). That is the difference from the refused case
  // with a last name alone, where the initials were blank.
  last.FirstName = "", last.Company = "Smith Holdings";
  EXPECT_TRUE(Save(last));
  EXPECT_EQ(Count("CLIENTDETAILS"), 2);
}

TEST_F(AddClientRecordTest, NewClientGetsItsDefaults) {
  // The store's default is set to 3, unlike the 1 the other tests pass in, so a 3 in the record
  // shows that the setting was read.
  ExecSql(Sql(), "update YOURINFO set CLIENTPRICECAT = 3 where YOURKEY = 1");
  RClientRecord r = clients::ClearAll(kToday, loyalty::DefaultClientPriceCat(Sql()));
  EXPECT_EQ(r.PriceCat, 3);
  r.Company = "Acme";
  ASSERT_TRUE(Save(r));
  // The id is the key for the rows read below, so the test stops here without one.
  ASSERT_GT(r.CID, 0);

  QSqlQuery d = Row("select GUID, TEL, PRICECAT, CDISC, USERID, STARTDATE, DATEEST, APPLYVOLUME, APPLYLOYALTY, "
                    "LASTUPDATED from CLIENTDETAILS where CLIENTID = ?",
                    r.CID);
  const QString guid = d.value(0).toString();
  // Two braces, 32 hex digits and 4 hyphens make 38 characters. The pattern below also insists on
  // capital letters.
  EXPECT_EQ(guid.size(), 38);
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$").match(guid).hasMatch())
      << guid.toStdString();
  // No contact number was typed, and the save puts this in the phone column.
  EXPECT_EQ(d.value(1).toString(), "021");
  EXPECT_EQ(d.value(2).toInt(), 3);
  EXPECT_EQ(d.value(3).toDouble(), 0.0);
  EXPECT_EQ(d.value(4).toInt(), kCasey);
  EXPECT_EQ(d.value(5).toDate(), kToday);
  EXPECT_EQ(d.value(6).toDate(), kToday);
  EXPECT_TRUE(d.value(7).toBool());
  EXPECT_TRUE(d.value(8).toBool());
  // The stamp is taken from the program's own clock. An exact match needs that clock to stand
  // still between the save and this line.
  EXPECT_EQ(d.value(9).toDateTime(), platform::Clock::Now());

  QSqlQuery a = Row("select ACCOUNTTYPE, DAYACCOUNT, CHARGEVAT, CREDITLIMIT, STARTDATE, STATUS, ACCOUNTBALANCE "
                    "from CLIENTACCOUNTS where CLIENTID = ?",
                    r.CID);
  EXPECT_EQ(a.value(0).toString(), "ACCOUNT");
  EXPECT_EQ(a.value(1).toString(), "0");
  EXPECT_TRUE(a.value(2).toBool());
  // 5000 is the limit a cleared record starts with. It is not what a blank field means: a limit
  // the user empties is stored as 0.
  EXPECT_EQ(platform::Currency::FromVariant(a.value(3)), platform::Currency(5000));
  EXPECT_EQ(a.value(4).toDate(), kToday);
  EXPECT_EQ(a.value(5).toString(), "Active");
  EXPECT_EQ(platform::Currency::FromVariant(a.value(6)), platform::Currency(0));
  EXPECT_EQ(Count("CLIENTBANK"), 0);  // no bank fields typed

  // The GUID is set once: a second save keeps it, and keeps the one account row.
  const QString first = r.GUID;
  // The record now has a CID, so this save goes through the edit path and has to find the existing
  // rows.
  r.Company = "Acme Two";
  ASSERT_TRUE(Save(r));
  EXPECT_EQ(Row("select GUID from CLIENTDETAILS where CLIENTID = ?", r.CID).value(0).toString(), first);
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 1);
}

// The phone default applies only when no contact number is given. One cell number is enough to
// leave the phone column empty.
TEST_F(AddClientRecordTest, AnyContactNumberKeepsThePhoneAsTyped) {
  RClientRecord r = Person();
  r.Cell = "0821234567";
  ASSERT_TRUE(Save(r));
  EXPECT_EQ(Row("select TEL from CLIENTDETAILS where CLIENTID = ?", r.CID).value(0).toString(), "");
}

// The account type is recognised whatever its case and stored in capitals. Terms of 30 and a limit
// of 900 are dropped without a refusal and stored as 0.
TEST_F(AddClientRecordTest, CodAccountHasNoTermsAndNoLimit) {
  RClientRecord r = Person();
  r.AccountType = "cod", r.Terms = "30", r.CreditLimit = "900";
  ASSERT_TRUE(Save(r));
  QSqlQuery a = Row("select ACCOUNTTYPE, DAYACCOUNT, CREDITLIMIT from CLIENTACCOUNTS where CLIENTID = ?", r.CID);
  EXPECT_EQ(a.value(0).toString(), "COD");
  EXPECT_EQ(a.value(1).toInt(), 0);
  EXPECT_EQ(platform::Currency::FromVariant(a.value(2)), platform::Currency(0));
}

// For an ACCOUNT client these three blanks are not refused, unlike a blank account type: terms
// become 0, VAT is charged and the limit becomes 0. A single space in the terms counts as blank.
TEST_F(AddClientRecordTest, BlankTermsVatAndLimitSaveAsDefaults) {
  RClientRecord r = Person();
  r.Terms = " ", r.ChargeVat = "", r.CreditLimit = "";
  ASSERT_TRUE(Save(r));
  QSqlQuery a = Row("select DAYACCOUNT, CHARGEVAT, CREDITLIMIT from CLIENTACCOUNTS where CLIENTID = ?", r.CID);
  EXPECT_EQ(a.value(0).toInt(), 0);
  EXPECT_TRUE(a.value(1).toBool());
  EXPECT_EQ(platform::Currency::FromVariant(a.value(2)), platform::Currency(0));
}

TEST_F(AddClientRecordTest, UpperColumnsReadBackUpperAndTheMailTrimmed) {
  RClientRecord r = Person();
  r.Company = "Smith & Sons", r.PhysicalAddress = "12 Long Street", r.CityPH = "Cape Town", r.Country = "South Africa";
  r.Email = "  John.Smith@Example.com ", r.VatRegNo = "vat-1a", r.Terms = "30", r.ChargeVat = "no";
  // Amounts come back as text with two decimals, so "2.5" is read as "2.50" below.
  r.Discount = "2.5", r.PriceCat = 5, r.CreditLimit = "1234.56";
  r.BankName = "First bank", r.BankAccountType = "cheque", r.BankAccountNumber = "123";
  ASSERT_TRUE(Save(r));

  // Loading into a fresh record makes sure the values compared come from the store and not from
  // what was typed.
  RClientRecord back;
  ASSERT_TRUE(clients::Load_Client(Sql(), r.CID, back));
  EXPECT_EQ(back.FirstName, "JOHN");
  EXPECT_EQ(back.LastName, "SMITH");
  EXPECT_EQ(back.Title, "MR");
  EXPECT_EQ(back.Initials, "J");
  EXPECT_EQ(back.Company, "SMITH & SONS");
  EXPECT_EQ(back.PhysicalAddress, "12 LONG STREET");
  EXPECT_EQ(back.CityPH, "CAPE TOWN");
  EXPECT_EQ(back.Country, "SOUTH AFRICA");
  EXPECT_EQ(back.Email, "John.Smith@Example.com");
  EXPECT_EQ(back.VatRegNo, "vat-1a");  // stored as typed
  EXPECT_EQ(back.Terms, "30");
  // The answer is kept in a yes/no column and turned back into the word when loaded.
  EXPECT_EQ(back.ChargeVat, "no");
  EXPECT_EQ(back.Discount, "2.50");
  EXPECT_EQ(back.PriceCat, 5);
  EXPECT_EQ(back.CreditLimit, "1234.56");
  EXPECT_EQ(back.BankName, "FIRST BANK");
  EXPECT_EQ(back.BankAccountType, "CHEQUE");
  EXPECT_EQ(back.BankAccountNumber, "123");
  EXPECT_EQ(back.GUID, r.GUID);
  // The store holds this one client, so an id 100 higher has no row and the load returns false.
  EXPECT_FALSE(clients::Load_Client(Sql(), r.CID + 100, back));
}

TEST_F(AddClientRecordTest, NoToTheQuestionWritesNothing) {
  RClientRecord r = Person();
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrNo);
  // Answering no ends the save before an id is given out, so the record still counts as new.
  EXPECT_FALSE(clients::Save_Client(r, kCasey));
  EXPECT_EQ(r.CID, 0);
  EXPECT_EQ(Count("CLIENTDETAILS"), 0);
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 0);
}

// An existing client saved first without bank details gets its bank row once bank fields are typed.
TEST_F(AddClientRecordTest, ExistingClientWithoutBankRowGetsOne) {
  RClientRecord r = Person();
  ASSERT_TRUE(Save(r));
  EXPECT_EQ(Count("CLIENTBANK"), 0);
  r.BankName = "Nedbank", r.BranchCode = "1987";
  ASSERT_TRUE(Save(r));
  QSqlQuery b = Row("select BANKNAME, BRANCHCODE, \"KEY\" from CLIENTBANK where CLIENTID = ?", r.CID);
  EXPECT_EQ(b.value(0).toString(), "NEDBANK");
  EXPECT_EQ(b.value(1).toString(), "1987");
  EXPECT_EQ(b.value(2).toInt(), 1);
  // With a bank row in place, the save must update it. Another insert would make the count 2.
  r.BankName = "Absa";
  ASSERT_TRUE(Save(r));
  EXPECT_EQ(Count("CLIENTBANK"), 1);
}

// A client whose account row went missing gets it again at its next save.
TEST_F(AddClientRecordTest, MissingAccountRowIsMadeAgain) {
  RClientRecord r = Person();
  ASSERT_TRUE(Save(r));
  ExecSql(Sql(), "delete from CLIENTACCOUNTS");
  // Committed so that the deletion is settled before the save starts its own unit of work.
  Commit();
  ASSERT_TRUE(Save(r));
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 1);
}

TEST_F(AddClientRecordTest, RemovedClientIsNotFoundAndNothingIsWritten) {
  RClientRecord r = Person();
  r.BankName = "Absa";
  ASSERT_TRUE(Save(r));
  // Kept for the check below: a failed edit leaves the CID as it was.
  const int id = r.CID;
  ExecSql(Sql(), "delete from CLIENTDETAILS");
  ExecSql(Sql(), "delete from CLIENTACCOUNTS");
  ExecSql(Sql(), "delete from CLIENTBANK");
  Commit();
  // The missing row is noticed only after the user has said yes, so the question comes first and
  // the message second.
  Dialogs->ExpectMessage("Save changes made to AccNo", platform::mrYes);
  Dialogs->ExpectMessage("Client Details could not be found!");
  EXPECT_FALSE(clients::Save_Client(r, kCasey));
  EXPECT_EQ(r.CID, id);
  EXPECT_EQ(Count("CLIENTDETAILS"), 0);
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 0);
  // The record still holds a bank name, and a save normally makes missing account and bank rows
  // again. Neither may happen once the details row is gone, or they would belong to no client.
  EXPECT_EQ(Count("CLIENTBANK"), 0);
}

// The save is one unit: a failure after the details row (here the account row refused by the database)
// leaves no client behind.
class AddClientRecordFailureTest : public AddClientRecordTest, public ::testing::WithParamInterface<bool> {
protected:
  // The parameter decides how the fixture reaches the database: false is the embedded run, true
  // the one through a server.
  bool ThroughServer() const override { return GetParam(); }
};

TEST_P(AddClientRecordFailureTest, FailureAfterTheDetailsRowLeavesNothing) {
  ExecSql(Sql(), "create exception E_NO_ACCOUNT 'accounts are closed'");
  // The exception is committed first because the trigger names it and Firebird completes such
  // definitions at commit.
  Commit();
  // The trigger fires on the account insert, when the details row has already been written inside
  // the same unit. Only a rollback can remove that row.
  ExecSql(Sql(), "create trigger T_NO_ACCOUNT for CLIENTACCOUNTS before insert as begin exception E_NO_ACCOUNT; end");
  Commit();
  RClientRecord r = Person();
  r.BankName = "Absa";
  Dialogs->ExpectMessage("Add New Client to system?", platform::mrYes);
  Dialogs->ExpectMessage("The client was not saved. Please try again.");
  EXPECT_FALSE(clients::Save_Client(r, kCasey));
  // Both the id and the GUID must be taken back. With an id left in the record, the next try would
  // be an edit of a row that no longer exists and would end in "could not be found".
  EXPECT_EQ(r.CID, 0);
  EXPECT_TRUE(r.GUID.isEmpty());
  EXPECT_EQ(Count("CLIENTDETAILS"), 0);
  EXPECT_EQ(Count("CLIENTBANK"), 0);
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 0);

  // The clerk's typing is kept, and the save goes through once the database takes it.
  ExecSql(Sql(), "drop trigger T_NO_ACCOUNT");
  Commit();
  EXPECT_EQ(r.FirstName, "John");
  // The helper expects the add question here, which fits because the CID went back to zero.
  EXPECT_TRUE(Save(r));
  EXPECT_EQ(Count("CLIENTACCOUNTS"), 1);
}

// The lambda replaces the numeric test suffix with a readable name.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, AddClientRecordFailureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Embedded"; });

}  // namespace

namespace {

// The six characters are year, month and day, with two digits each. With today in 2026, year 26
// gives 2026 and year 27 gives 1927, so the century turns on the current year.
TEST(DateFromIdNumberTest, ReadsTheFirstSixCharacters) {
  const QDate today(2026, 3, 10);
  struct Case {
    const char* id;
    QDate expected;  // invalid: no date
  };
  // Letters, a blank among the digits, fewer than six characters and a day missing from the
  // calendar all give no date. 29 February passes for 2000, a leap year, and fails for 2026.
  const Case cases[] = {
      {"8501155009087", QDate(1985, 1, 15)},
      {"2602290000000", QDate()},  // 29 February 2026 is no date
      {"2601010000000", QDate(2026, 1, 1)},
      {"2701010000000", QDate(1927, 1, 1)},  // after the current year: the 1900s
      {"0002295009087", QDate(2000, 2, 29)},
      {"AB0115", QDate()},
      {"85 115", QDate()},
      {"85011", QDate()},
      {"", QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<QDate> d = clients::DateFromIdNumber(c.id, today);
    // An absent result is turned into an invalid QDate, so one expected field serves both
    // outcomes.
    EXPECT_EQ(d.value_or(QDate()), c.expected);
  }
}

TEST_F(AddClientRecordTest, MakeAllUppercaseLeavesPostalCodesAndTheStamp) {
  // A stamp chosen by hand, so that any rewrite of LASTUPDATED during the conversion would show at
  // the end.
  const QDateTime stamp(QDate(2025, 5, 1), QTime(8, 30));
  ExecSql(Sql(),
          "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, CITYPH, POSTALCODEPH, POSTALCODEPA, "
          "EMAIL, LASTUPDATED) values (5, 'ann', 'Lee', 'Lee co', 'Durban', 'ab1', 'cd2', 'Ann@X.com', ?)",
          {stamp});
  // The conversion gets its connection from the write unit, so its updates stand or fall together.
  RunWriteUnit([](const QSqlDatabase& db) { clients::MakeAllUppercase(db); });
  QSqlQuery q = Row("select FIRSTNAME, LASTNAME, COMPANY, CITYPH, POSTALCODEPH, POSTALCODEPA, EMAIL, LASTUPDATED "
                    "from CLIENTDETAILS where CLIENTID = ?",
                    5);
  EXPECT_EQ(q.value(0).toString(), "ANN");
  EXPECT_EQ(q.value(1).toString(), "LEE");
  EXPECT_EQ(q.value(2).toString(), "LEE CO");
  EXPECT_EQ(q.value(3).toString(), "DURBAN");
  EXPECT_EQ(q.value(4).toString(), "ab1");
  EXPECT_EQ(q.value(5).toString(), "cd2");
  EXPECT_EQ(q.value(6).toString(), "Ann@X.com");
  EXPECT_EQ(q.value(7).toDateTime(), stamp);
}

}  // namespace
