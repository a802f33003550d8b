// Packages of special-price periods, combos, staff, their access rights and pay types, imported as
// type 40 requests into a real store: rows matched by the cloud's GUIDs, the rights a user is left with
// and their log rows, downloaded codes that sign their user in, and payment methods that keep their keys.
#include <QtCore/QDate>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/core/MainUnit.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/tests/CheckConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/StoreDb.h"

namespace {

// Builds the reply text that the tests compare character by character, so the CRLF and the blank
// after it count. Failing lines are part of both numbers: five lines of which one fails give
// Summary(5, 1).
QString Summary(int processed, int notImported) {
  return QStringLiteral("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(notImported);
}

// A line of `columns` empty fields with the given ones set.
QString Line(int columns, const std::map<int, QString>& set) {
  // The list gets its full size here and the indexing below does not grow it, so a column number
  // must lie below `columns`.
  QStringList f(columns);
  for (const auto& [c, v] : set) f[c] = v;
  return platform::CsvLine(f);
}

// A staff line with just enough to be imported: the names in columns 1 and 2 and the active flag
// in 17. Entries of `more` overwrite these defaults, so a test can blank one too, as {2, " "} does
// with the last name.
QString UserLine(const QString& guid, const std::map<int, QString>& more = {}) {
  std::map<int, QString> f = {{0, guid}, {1, "Ann"}, {2, "Smith"}, {17, "True"}};
  for (const auto& [c, v] : more) f[c] = v;
  return Line(21, f);
}

// The group in column 3 decides where a pay type ends up. "Banking" gives a PAYMETHOD row and "Non
// Banking" a DISCOUNT_TYPES row that uses the category, amount and discount of columns 5 to 7; the
// group "Elsewhere" used below is counted as imported but leaves no row in either.
QString PayLine(const QString& guid, const QString& name, const QString& group, const QString& category = {},
                const QString& amount = {}, const QString& disc = {}) {
  return Line(8, {{0, guid}, {1, name}, {2, "x"}, {3, group}, {5, category}, {6, amount}, {7, disc}});
}

// A period line carries its GUID in the last column, 41, and leaves column 0 empty. A line cut
// short therefore has no GUID at the place where the import looks for it.
QString PeriodLine(const QString& guid, const QString& description, const std::map<int, QString>& more = {}) {
  std::map<int, QString> f = {{1, description}, {2, "True"}, {3, "False"}, {4, "2026-01-01"}, {5, "2026-01-31"},
                              {6, "08:00"},      {7, "17:00"}, {9, "True"}, {41, guid}};
  for (const auto& [c, v] : more) f[c] = v;
  return Line(42, f);
}

// A combo line has its GUID in column 27 and the quantity to buy in column 7, which is 2 unless
// `more` says otherwise.
QString ComboLine(const QString& guid, const std::map<int, QString>& more = {}) {
  std::map<int, QString> f = {{1, "1"}, {7, "2"}, {8, "1"}, {9, "Buy X"}, {27, guid}, {28, "False"}};
  for (const auto& [c, v] : more) f[c] = v;
  return Line(29, f);
}

// Each test writes a package with Import and then looks at the store through a check connection of
// its own. Check and CheckTran start out empty and are handed to CheckQuery with each query.
// StorePath is empty unless a test goes through a database server, and Import and Query both pick
// their path by it, so the two work on the same store.
class SyncImportPromoStaffTest : public testsupport::StoreDbTest {
protected:
  void TearDown() override {
    // The global pointer is cleared before the form is destroyed, so that it does not point to a
    // dead form in between.
    MainForm = nullptr;
    Form.reset();
    // The transaction goes before the connection it runs on.
    CheckTran.reset();
    Check.reset();
    // A time fixed by one test would otherwise stay in force for the next one.
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }

  // Imports the lines (a header first) as a package of `type`; returns the reply.
  QString Import(const QString& type, const QStringList& lines) {
    // The counter starts at 0 for each test, so the first package is p1.csv and its log
    // LogFile_p1.csv. A test that reads a log by name depends on how many imports ran before.
    const QString name = QString("pkg/p%1.csv").arg(++fPackages);
    // With no lines at all the file is "header" and a line end, which is how a test sends a header
    // alone.
    Home.WriteBytes(name, (QStringList{"header"} + lines).join("\r\n").toUtf8() + "\r\n");
    return synctest::ImportPackage(type, Home.Path(name), StorePath.isEmpty() ? DbPath : StorePath).Reply;
  }

  QSqlQuery Query(const QString& sql, const QVariantList& params = {}) {
    return synctest::CheckQuery(Check, CheckTran, StorePath.isEmpty() ? DbPath : StorePath, sql, params);
  }
  // Without a row the result is an invalid QVariant, which reads as 0 or as an empty string. Tests
  // that go on to use a key therefore check that it is above 0 first.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Query(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // The commit is what makes the change visible outside the check transaction, so a test uses this
  // and not Query to prepare data for an import.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Query(sql, params);
    CheckTran->Commit();
  }
  // Takes the first column only; a NULL comes out as an empty string.
  QStringList Column(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Query(sql, params);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  // Takes the key from the generator first and inserts it explicitly, so the new user's id is
  // known without searching for the row.
  int AddUser(const QString& guid, const QList<int>& rights) {
    const int id = Value("select gen_id(GEN_USERS_USERID, 1) from rdb$database").toInt();
    Exec("insert into USERS (USERID, FIRSTNAME, LASTNAME, GUID, UACTIVE) values (?, 'F', 'L', ?, true)", {id, guid});
    for (int r : rights) Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {id, r});
    return id;
  }
  // Gives the rights in ascending order, such as "1,3,9". A right stored twice would show as
  // "9,9".
  QString RightsOf(int user) {
    return Column("select ACCESSNUMBER from ACCESS where USERID = ? order by ACCESSNUMBER", {user}).join(',');
  }

  QString StorePath;
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<TFDTransaction> CheckTran;
  std::unique_ptr<TMainForm> Form;
  int fPackages = 0;
};

// The steps run on one store, and each starts from the rights the step before it left. Bob is in
// none of the packages and must keep his right 5 throughout.
TEST_F(SyncImportPromoStaffTest, AUserHoldsExactlyTheRightsTheLatestPackageListsAndEachChangeIsLogged) {
  const int ann = AddUser("{ANN}", {1, 3, 9});
  const int bob = AddUser("{BOB}", {5});
  struct Step {
    const char* why;
    QStringList lines;
    QString reply;
    QString annRights, bobRights;
    QStringList logRows;  // the E_REPORT rows this package wrote: old -> new
  };
  // In the first step Ann's first line drops 1, 3 and 9 and sets 3, and her second line adds 7,
  // hence two log rows. Only "7a" counts as not imported. In the second step the repeated 9 is
  // stored once and logged once.
  const std::vector<Step> steps = {
      {"3 and 7 replace 1, 3 and 9; a bad number fails its line; an unknown user and an empty number change nothing",
       {"{ANN},3", "{ANN},7", "{ANN},7a", "{NOBODY},4", "{ANN},"},
       Summary(5, 1), "3,7", "5", {"1,3,9 -> 3", "3 -> 3,7"}},
      {"a second package leaves only its own rights", {"{ANN},9", "{ANN},9"}, Summary(2, 0), "9", "5", {"3,7 -> 9"}},
      {"the same rights again change nothing and log nothing", {"{ANN},9"}, Summary(1, 0), "9", "5", {}},
  };
  // Counts the log rows seen in earlier steps. The query below reads them all again in order of
  // ERP_ID, and only those beyond this count belong to the current step.
  int logged = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    EXPECT_EQ(Import("useraccess full", s.lines), s.reply);
    EXPECT_EQ(RightsOf(ann), s.annRights);
    EXPECT_EQ(RightsOf(bob), s.bobRights);
    QStringList rows;
    QSqlQuery q = Query("select ERP_OLDVALUE, ERP_NEWVALUE, ERP_USERID, ERRORLOG from E_REPORT "
                        "where ERP_METHOD = 'Import_UserAccess' order by ERP_ID");
    int n = 0;
    while (q.next())
      if (++n > logged) {
        rows << q.value(0).toString() + " -> " + q.value(1).toString();
        // Rows of this step must name Ann as the user concerned, also in the first step, whose
        // package mentions an unknown user.
        EXPECT_EQ(q.value(2).toInt(), ann);
        EXPECT_TRUE(q.value(3).toString().contains("F L ({ANN})")) << q.value(3).toString().toStdString();
      }
    logged = n;
    EXPECT_EQ(rows, s.logRows);
  }
}

TEST_F(SyncImportPromoStaffTest, UserLinesInsertOrUpdateByGuidAndStoreCodesInTheirStoredForm) {
  // The package carries the codes as ScrambleAccessCode gives them, while the columns are compared
  // with StoredAccessCode of the same plain code.
  const QString key = ScrambleAccessCode("5678"), code = ScrambleAccessCode("1234");
  EXPECT_EQ(Import("posuser full", {UserLine("{U1}", {{3, key},
                                                      {4, "7/3/1990"},
                                                      {7, code},
                                                      {8, "31/2/2020"},
                                                      {11, " "},
                                                      {14, "Block A 2"},
                                                      {15, "12.5"},
                                                      {20, "8"}})}),
            Summary(1, 0));
  // The import log shows the line without the key and code it carried.
  const QString log = Home.ReadFile("pkg/LogFile_p1.csv");
  // Columns 3 and 7 show as ***, and the other fields stay readable in their places, the empty
  // ones included.
  EXPECT_TRUE(log.contains("Success {U1},Ann,Smith,***,7/3/1990,,,***,")) << log.toStdString();
  EXPECT_FALSE(log.contains(key) || log.contains(code)) << log.toStdString();
  QSqlQuery q = Query("select USERID, USERKEY, ACCESSCODE, DATEOFBIRTH, DATEEMPLOYED, EMAIL, BUILDING, DISC, UACTIVE, "
                      "CLOCKOUTHOURS, CREG_NAME, CREG_PORT from USERS where GUID = '{U1}'");
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(q.value(1).toString(), StoredAccessCode("5678"));
  EXPECT_EQ(q.value(2).toString(), StoredAccessCode("1234"));
  // The date in the line is day first: 7/3/1990 is the 7th of March.
  EXPECT_EQ(q.value(3).toString(), "1990-03-07");
  // The 31st of February leaves the column NULL but does not fail the line, as the reply
  // Summary(1, 0) shows.
  EXPECT_TRUE(q.value(4).isNull()) << "a date that does not read is no date";
  EXPECT_FALSE(q.value(5).isNull());
  EXPECT_EQ(q.value(5).toString(), "") << "an empty e-mail stays empty";
  EXPECT_EQ(q.value(6).toString(), "Block A 2");
  EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 12.5);
  EXPECT_TRUE(q.value(8).toBool());
  EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 8);
  EXPECT_EQ(q.value(10).toInt(), 0);
  EXPECT_EQ(q.value(11).toString(), "");
  q.finish();

  // The downloaded code signs its user in at the till.
  Db->MainTransaction.StartTransaction();
  Form = std::make_unique<TMainForm>();
  // The search gets the plain code as a user would type it, so it finds the owner only if the
  // imported form is the one that sign-in looks for.
  const TMainForm::RCodeOwner owner = Form->FindCodeOwner("5678", "Sign in");
  EXPECT_EQ(owner.UserID, id);
  EXPECT_TRUE(owner.Active);
  Db->MainTransaction.Commit();

  struct Case {
    const char* why;
    QString line;
    QString reply;
    QString first;  // FIRSTNAME afterwards
    QString storedKey;
  };
  // The cases build on each other: the name "Anne" set by the first must survive the three after
  // it, and the key 5678 must hold until the last. That last line brings back the default name
  // "Ann". The line without a last name also shows that a line can change nothing and still count
  // as imported.
  const std::vector<Case> cases = {
      {"an empty key keeps the stored key", UserLine("{U1}", {{1, "Anne"}}), Summary(1, 0), "Anne",
       StoredAccessCode("5678")},
      {"a line without last name changes nothing", UserLine("{U1}", {{1, "Nope"}, {2, " "}, {3, ScrambleAccessCode("1")}}),
       Summary(1, 0), "Anne", StoredAccessCode("5678")},
      {"a key that does not read fails the line", UserLine("{U1}", {{1, "Bad"}, {3, "ZZ"}}), Summary(1, 1), "Anne",
       StoredAccessCode("5678")},
      {"a failing update fails the line", UserLine("{U1}", {{1, "Long"}, {18, QString(40, 'r')}}), Summary(1, 1), "Anne",
       StoredAccessCode("5678")},
      {"a new key replaces the stored one", UserLine("{U1}", {{3, ScrambleAccessCode("9999")}}), Summary(1, 0), "Ann",
       StoredAccessCode("9999")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Import("posuser updated", {c.line}), c.reply);
    // Still one row means that the line updated the user and did not add a second one with the
    // same GUID.
    EXPECT_EQ(Value("select count(*) from USERS where GUID = '{U1}'").toInt(), 1);
    EXPECT_EQ(Value("select FIRSTNAME from USERS where GUID = '{U1}'").toString(), c.first);
    EXPECT_EQ(Value("select USERKEY from USERS where GUID = '{U1}'").toString(), c.storedKey);
  }
  // A failing insert is no imported line either.
  EXPECT_EQ(Import("posuser full", {UserLine("{U2}", {{18, QString(40, 'r')}})}), Summary(1, 1));
  EXPECT_EQ(Value("select count(*) from USERS where GUID = '{U2}'").toInt(), 0);
}

// Two packages follow one another. The second must remove what it does not name, yet leave the key
// of "Mobile Money" alone, because postings refer to a method by that key.
TEST_F(SyncImportPromoStaffTest, PayTypesReplaceDiscountTypesAndUserMethodsButKeepTheKeysOfMethodsNamedAgain) {
  // The built-in methods are counted before the first import and must be the same number after the
  // second.
  const int builtIn = Value("select count(*) from PAYMETHOD where METHODTYPE <> 'user'").toInt();
  // New keys are expected to follow the highest one in use: with a highest key of 12, Mobile Money
  // gets 13, Gift Card 14 and, in the second package, Loyalty 15.
  const int highest = Value("select max(PAYMETHODID) from PAYMETHOD").toInt();
  EXPECT_EQ(Import("pay types", {PayLine("{M1}", "Mobile Money", "Banking"), PayLine("{M2}", "Gift Card", "Banking"),
                                 PayLine("{D1}", "Staff", "Non Banking", "Staff", "0", "10.5"),
                                 PayLine("{X}", "Other", "Elsewhere"), PayLine("{M3}", QString(50, 'n'), "Banking")}),
            Summary(5, 1));
  // Sorts by the combined text, which matches the order of the keys while they have the same
  // number of digits.
  const auto methods = [&] {
    return Column("select PAYMETHODID || ' ' || METHOD from PAYMETHOD where METHODTYPE = 'user' order by 1");
  };
  EXPECT_EQ(methods(), QStringList({QString("%1 Mobile Money").arg(highest + 1), QString("%1 Gift Card").arg(highest + 2)}));
  EXPECT_EQ(Column("select DT_NAME || '/' || DT_CATEGORY || '/' || DT_FIXEDAMOUNT || '/' || DT_FIXEDDISC || '/' || "
                   "DT_TYPE || '/' || DT_GUID || '/' || DT_ACTIVE from DISCOUNT_TYPES"),
            QStringList{"Staff/Staff/0.0000/10.5000/user/{D1}/TRUE"});
  // A posting that refers to the first method.
  Exec("insert into TRANSACT (TRANSACTID, AMOUNT, METHODID) values (-1, 10, ?)", {highest + 1});

  // Mobile Money comes back in capitals: the row takes the new spelling and keeps its key. Loyalty
  // gets the third new key, so the key of the removed Gift Card is not given out again.
  EXPECT_EQ(Import("pay types", {PayLine("{M1}", "MOBILE MONEY", "Banking"), PayLine("{M4}", "Loyalty", "Banking"),
                                 PayLine("{D2}", "Pension", "Non Banking", "Age", "5", "0")}),
            Summary(3, 0));
  EXPECT_EQ(methods(), QStringList({QString("%1 MOBILE MONEY").arg(highest + 1), QString("%1 Loyalty").arg(highest + 3)}));
  EXPECT_EQ(Column("select DT_NAME from DISCOUNT_TYPES"), QStringList{"Pension"});
  EXPECT_EQ(Value("select count(*) from PAYMETHOD where METHODTYPE <> 'user'").toInt(), builtIn);
  // The join finds the posting's method only if the key in METHODID still exists after the
  // replacement.
  EXPECT_EQ(Value("select p.METHOD from TRANSACT t join PAYMETHOD p on p.PAYMETHODID = t.METHODID").toString(),
            "MOBILE MONEY");

  // A header alone clears nothing.
  EXPECT_EQ(Import("pay types", {}), Summary(0, 0));
  EXPECT_EQ(methods().size(), 2);
  EXPECT_EQ(Column("select DT_NAME from DISCOUNT_TYPES"), QStringList{"Pension"});
}

TEST_F(SyncImportPromoStaffTest, APeriodSentAgainUpdatesItsRowAndResetsItsPrices) {
  // Columns 16 and 23 are filled in this package only. The later lines leave them empty, and the
  // update must then clear what was stored.
  EXPECT_EQ(Import("promoperiod full", {PeriodLine("{SP1}", "Summer", {{16, "True"}, {23, "09:00"}})}), Summary(1, 0));
  EXPECT_EQ(Value("select count(*) from SPECIALPRICECAT where SP_GUID = '{SP1}'").toInt(), 1);
  const int id = Value("select PRICESPECIALID from SPECIALPRICECAT where SP_GUID = '{SP1}'").toInt();
  EXPECT_GT(id, 0);
  // Gives the row prices that no package carries, so that the zeros expected below can only come
  // from the import resetting them.
  Exec("update SPECIALPRICECAT set SPECIALPRICE = 5, SPECIALCOST = 3 where SP_GUID = '{SP1}'");
  const int rows = Value("select count(*) from SPECIALPRICECAT").toInt();

  struct Case {
    const char* why;
    QStringList lines;
    QString reply;
    QString description;
  };
  // The update comes first because the others are measured against its result: they must leave
  // "Summer sale", the start date of 1 February and the zero prices as they are.
  const std::vector<Case> cases = {
      {"the same period again updates it", {PeriodLine("{SP1}", "Summer sale", {{4, "2026-02-01"}})}, Summary(1, 0),
       "Summer sale"},
      {"a line without its GUID changes nothing and counts as imported", {PeriodLine(" ", "Winter")}, Summary(1, 0),
       "Summer sale"},
      {"a date the database cannot read fails the line", {PeriodLine("{SP1}", "Broken", {{5, "someday"}})}, Summary(1, 1),
       "Summer sale"},
      {"a short line fails", {"{SP1},Short"}, Summary(1, 1), "Summer sale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Import("promoperiod updated", c.lines), c.reply);
    // The count was taken after the first import, so a line that added a row instead of updating
    // or failing shows here.
    EXPECT_EQ(Value("select count(*) from SPECIALPRICECAT").toInt(), rows);
    QSqlQuery q = Query("select PRICESPECIALID, DESCRIPTION, SPECIALPRICE, SPECIALCOST, STARTDATE, ACTIVE, SPECIFICDAYS, "
                        "MON_START from SPECIALPRICECAT where SP_GUID = '{SP1}'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), id);
    EXPECT_EQ(q.value(1).toString(), c.description);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_EQ(q.value(4).toDate(), QDate(2026, 2, 1));
    EXPECT_TRUE(q.value(5).toBool());
    EXPECT_TRUE(q.value(6).isNull()) << "an empty flag is no value";
    EXPECT_TRUE(q.value(7).isNull());
  }
}

TEST_F(SyncImportPromoStaffTest, ACombosNamesAndGuidsBecomeTheStoresKeys) {
  const QDateTime now(QDate(2026, 3, 4), QTime(10, 20, 30));
  platform::Clock::SetFixed(now);
  // Inserted with -1, the row is read back by its name to learn its real key. The checks on 0
  // below stop the test if the store kept the -1.
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY) values (-1, 'SOFT DRINKS')");
  const int soft = Value("select CATEGORYID from CATEGORY where CATEGORY = 'SOFT DRINKS'").toInt();
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID) values (-1, 'Cola', '{P1}')");
  const int cola = Value("select PRODUCTID from PRODUCT where GUID = '{P1}'").toInt();
  ASSERT_GT(soft, 0);
  ASSERT_GT(cola, 0);

  // The category is found although its case differs. A category or product the store does not know
  // becomes 0 and does not fail the line. The second line has a blank GUID: it counts as imported
  // but adds no row.
  EXPECT_EQ(Import("combos full", {ComboLine("{C1}", {{2, "soft drinks"}, {3, "{P1}"}, {4, "No Such"}, {5, "{P404}"},
                                                      {25, "2026-05-01 00:00:00"}, {21, ""}}),
                                   ComboLine(" ")}),
            Summary(2, 0));
  EXPECT_EQ(Value("select count(*) from COMBOS").toInt(), 1);
  QSqlQuery q = Query("select COM_ID, COM_TRIGGERCATID, COM_TRIGGERPRODID, COM_FREECATID, COM_FREEPRODID, "
                      "COM_DATECREATED, COM_STARTDATE_1, COM_SPECIAL_ID, COM_BUYQTY, COM_TYPE, COM_REMOVED "
                      "from COMBOS where COM_GUID = '{C1}'");
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(q.value(1).toInt(), soft);
  EXPECT_EQ(q.value(2).toInt(), cola);
  EXPECT_EQ(q.value(3).toInt(), 0);
  EXPECT_EQ(q.value(4).toInt(), 0);
  EXPECT_EQ(q.value(5).toDateTime(), now) << "an empty date takes the moment of import";
  EXPECT_EQ(q.value(6).toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
  EXPECT_EQ(q.value(7).toInt(), -1);
  EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 2);
  EXPECT_EQ(q.value(9).toString(), "Buy X");
  EXPECT_FALSE(q.value(10).toBool());
  q.finish();

  // Sent again it updates its row; an empty start date takes the moment of this import.
  platform::Clock::SetFixed(now.addDays(1));
  // This line names no trigger product, so the product found by the first import must go back to
  // 0: an update replaces the stored values with the empty ones too.
  EXPECT_EQ(Import("combos updated", {ComboLine("{C1}", {{2, "SOFT DRINKS"}, {7, "3"}})}), Summary(1, 0));
  EXPECT_EQ(Value("select count(*) from COMBOS").toInt(), 1);
  q = Query("select COM_ID, COM_BUYQTY, COM_TRIGGERPRODID, COM_STARTDATE_1 from COMBOS where COM_GUID = '{C1}'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), id);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3);
  EXPECT_EQ(q.value(2).toInt(), 0);
  EXPECT_EQ(q.value(3).toDateTime(), now.addDays(1));
}

TEST_F(SyncImportPromoStaffTest, ThroughTheDatabaseServerRightsAndUsersAreStored) {
  // The server is the store's only user.
  Db->QueltoDBConnection.Close();
  // Set before the first query, so that the check connection and the imports use the server's path
  // from the start.
  StorePath = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  const int ann = AddUser("{ANN}", {1});
  EXPECT_EQ(Import("useraccess updated", {"{ANN},2", "{ANN},4"}), Summary(2, 0));
  EXPECT_EQ(RightsOf(ann), "2,4");
  // A flag sent as a number (an empty number is 0) reads as one.
  EXPECT_EQ(Import("posuser updated", {UserLine("{ANN}", {{1, "Annie"}, {17, ""}, {19, "1"}})}), Summary(1, 0));
  QSqlQuery q = Query("select FIRSTNAME, UACTIVE, AUTOCLOCKOUT from USERS where USERID = ?", {ann});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Annie");
  // The empty column 17 turned off the active flag that AddUser had set, and the "1" in column 19
  // turned on the automatic clock-out.
  EXPECT_FALSE(q.value(1).toBool());
  EXPECT_TRUE(q.value(2).toBool());
}

// The order is day, month, year, so 1/13/2024 fails for its month 13, and 29/2 reads in the leap
// year 2024 but not in 2023.
TEST_F(SyncImportPromoStaffTest, DayMonthYearDatesRead) {
  const struct {
    const char* text;
    QDate date;  // invalid: does not read
  } cases[] = {
      {"7/3/2024", QDate(2024, 3, 7)}, {"31/12/1999", QDate(1999, 12, 31)}, {"29/2/2024", QDate(2024, 2, 29)},
      {"29/2/2023", {}},               {"0/1/2024", {}},                    {"1/13/2024", {}},
      {"1/a/2024", {}},                {"2024-03-07", {}},                  {"", {}},
      {"1/2", {}},
  };
  for (const auto& c : cases) {
    QDate d;
    EXPECT_EQ(TryDMYToDate(c.text, d), c.date.isValid()) << c.text;
    // The date is compared only when the text reads; the test expects nothing of `d` after a
    // failure.
    if (c.date.isValid()) {
      EXPECT_EQ(d, c.date) << c.text;
    }
  }
}

}  // namespace
