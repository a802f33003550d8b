// The back-office main menu on a real store database: the screen pattern of its items, framing and program
// options, the user agreement, the screens of later versions, the maintenance commands (data repair,
// generator reset, product-name scramble) with their right and question, the kitchen-display test and the
// calculator item.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtCore/QUrl>

#include "platform/Registry.h"
#include "platform/Clock.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/ProductNameScramble.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/staff/AutoClockOut.h"
#include "shared/InstallationSecrets.h"
#include "shared/uEncrypt.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace backoffice;

class MainMenuTest : public BackOfficeTest {
protected:
  void Trigger(const char* name) {
    QAction* a = Form->MenuAction(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
};

struct ScreenItem {
  const char* action;
  int right;
  const char* screen;
  bool clearsUser;
  const char* form = nullptr;  // the window it opens, when it is part of this version
};

// Items that open a screen of a later version after their access check.
const ScreenItem kScreenItems[] = {
    {"ViewInvoices1", 9, "Invoices", false, "TOpenTForm"}, {"Graphs1", 39, "Graphs", true, "TGraphForm"},
    {"Manufacture1", 20, "Manufacture", true, "TfrmManufacture"},
    {"Process1", 20, "Purchase Order", true, "TfrmPurchaseOrder"},
    {"Stocksold1", 21, "Items sold", true, "TAnalizeProductForm"},
    {"Editstockcode1", 25, "Item codes", false, "TPBarcodeForm"},  {"Cashflow1", 18, "Back Office", true, "TPeticashTableForm"},
    {"Profitlost1", 17, "Profit and Loss", true, "TIncomeStatmentForm"}, {"Viewall1", 32, "Clients", true, "clients::TViewClientF"},
    {"Addclient1", 32, "Add Client", true, "clients::TAddClientF"},
    {"Staff2", 14, "Hours Worked", true, "TCalculateClockForm"},
    {"Setup2", 15, "Staff Details", true, "TAddWaiterForm"},
    {"Viewall2", 15, "Staff list", false, "TViewUserForm"},
    {"Printoptions1", 22, "Print options", false, "TStatementComF"},
    {"Audittrails1", 5, "Audit trails", true, "TAuditF"},
    {"Paystaff1", 8, "Pay Staff", false, "TPayWaiterForm"},
};

// What an item opens: its window, or the message that its screen is not in this version.
void Opens(testsupport::ScriptedDialogs& dialogs, const ScreenItem& c) {
  if (c.form) dialogs.ExpectModal(c.form, [](platform::Form&) { return platform::mrCancel; });
  else dialogs.ExpectMessage(TMainForm::ScreenNotAvailableText(c.screen));
}

TEST_F(MainMenuTest, GuardedItemsCheckTheirRightThenForgetTheUserAsTheySay) {
  for (const ScreenItem& c : kScreenItems) {
    SCOPED_TRACE(c.action);
    if (!c.form) {
      // A screen this version does not have says so at once: nobody is asked for a code, nobody changes.
      for (int user : {kNobody, kHolder}) {
        Form->The_UserID = user;
        testsupport::ScopedDialogs dialogs;
        Opens(*dialogs, c);
        Trigger(c.action);
        EXPECT_EQ(Form->The_UserID, user);
      }
      continue;
    }
    // Without the right, the code prompt given up: nothing opens, the user stays.
    Form->The_UserID = kNobody;
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectInput(Prompt(c.right), std::nullopt);
      Trigger(c.action);
      EXPECT_TRUE(dialogs->Messages().isEmpty());
    }
    EXPECT_EQ(Form->The_UserID, kNobody);

    // A supervisor's code grants this one screen; afterwards the next command asks again.
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectInput(Prompt(c.right), QString::number(kBoss * 101));
      Opens(*dialogs, c);
      Trigger(c.action);
    }
    EXPECT_EQ(Form->The_UserID, c.clearsUser ? 0 : kNobody);

    Form->The_UserID = kHolder;
    {
      testsupport::ScopedDialogs dialogs;
      Opens(*dialogs, c);
      Trigger(c.action);
    }
    EXPECT_EQ(Form->The_UserID, c.clearsUser ? 0 : kHolder);
  }
}

TEST_F(MainMenuTest, PagesAndProgramsOpenFromTheProgramFolder) {
  Trigger("QueltoHome1");
  Trigger("OnlineHelp1");
  Trigger("OnlineQueltoMobile1");
  EXPECT_EQ(Form->Opened, QStringList({Form->fWebsite, Form->fIntroduction, Form->fVoskURL}));
  // A label program that is missing is named; one that is there is started (and, failing, named too).
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(CompanionMissingText("QueltoLabels")).ExpectMessage(CompanionMissingText("LabelList"));
    Trigger("SundrelLabels1");
    Trigger("Viewlabellist1");
  }
  EXPECT_TRUE(Form->Started.isEmpty());
  Home.WriteFile("QueltoLabels", "");
  Home.WriteFile("LabelList", "");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("QueltoLabels could not be started.").ExpectMessage("LabelList could not be started.");
    Trigger("SundrelLabels1");
    Trigger("Viewlabellist1");
  }
  EXPECT_EQ(Form->Started, QStringList({Home.Path("QueltoLabels"), Home.Path("LabelList")}));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("For Reports and Printing Options \nplease inspect the individual forms.");
    Trigger("Help2");
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("For best results, export from this version to get template");
    Trigger("Gettemplate1");
  }
}

// Stock > "Open...": right 20 (another user may authorise), then the inventory screen; the user is
// forgotten afterwards.
TEST_F(MainMenuTest, StockOpenShowsTheInventoryAfterItsRight) {
  const auto inventory = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<TViewPForm*>(w); v && v->isVisible()) return v;
    return static_cast<TViewPForm*>(nullptr);
  };
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(20), std::nullopt);
    Trigger("AddEditstock1");
  }
  EXPECT_EQ(inventory(), nullptr);
  EXPECT_EQ(Form->The_UserID, kNobody);
  for (int user : {kNobody, kHolder}) {
    SCOPED_TRACE(user);
    Form->The_UserID = user;
    {
      testsupport::ScopedDialogs dialogs;
      if (user == kNobody) dialogs->ExpectInput(Prompt(20), QString::number(kBoss * 101));
      Trigger("AddEditstock1");
    }
    TViewPForm* shown = inventory();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Form->The_UserID, 0);
    ASSERT_TRUE(testsupport::WaitFor([shown] { return shown->TotalsRunning() == 0; }));
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Clocking out all staff: every open clock row closes at one moment, the others stay as they were; the
// ten-minute automatic run leaves them alone.
TEST_F(MainMenuTest, ClockingOutAllStaffClosesEveryOpenClockRowAndNoOther) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 5, 4), QTime(22, 15)));
  const QDateTime earlier(QDate(2026, 5, 4), QTime(8, 0)), left(QDate(2026, 5, 4), QTime(12, 30));
  const QVariantList rows[] = {{kHolder, earlier, QVariant()}, {kBoss, earlier, QVariant()}, {kNobody, earlier, left}};
  for (const QVariantList& r : rows)
    ExecSql(Sql(), "insert into CLOCKIN (USERID, CLOCKINDATE, CLOCKOUTDATE) values (?, ?, ?)",
            {r[0], r[1], r[2].isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : r[2]});
  Commit();
  const auto clockOuts = [this] {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), "select USERID, CLOCKOUTDATE from CLOCKIN order by USERID");
    while (q.next())
      out << QString("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toDateTime().toString("HH:mm"));
    return out;
  };
  // The clock-out runs on a worker of its own.
  Form->TMainForm::Do_AutoClockOut("autoclockout");
  ASSERT_TRUE(testsupport::WaitFor([] { return !staff::AutoClockOutRunning(); }));
  Commit();
  EXPECT_EQ(clockOuts(), QStringList({"10 ", "11 12:30", "12 "}));
  Form->TMainForm::Do_AutoClockOut("force_autoclockout");
  ASSERT_TRUE(testsupport::WaitFor([] { return !staff::AutoClockOutRunning(); }));
  Commit();
  EXPECT_EQ(clockOuts(), QStringList({"10 22:15", "11 12:30", "12 22:15"}));
  platform::Clock::Reset();
}

TEST_F(MainMenuTest, TheUpdaterStartsOnlyOnceTheProgramHasClosed) {
  Form->show();
  // A ledger build keeps the program open: the updater does not start.
  Form->f_Build_GL_SyncThread_Running = true;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("busy building your ledger");
    Trigger("CheckforUpdates1");
  }
  EXPECT_TRUE(Form->Started.isEmpty());
  Form->f_Build_GL_SyncThread_Running = false;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Unable to start the application Patchrun.exe");
    Trigger("CheckforUpdates1");
  }
  EXPECT_EQ(Form->Started, QStringList({Home.Path("Patchrun")}));
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(MainMenuTest, FramingNeedsTheModeAndAnOpenMonth) {
  // Mode "no": the options message, no right asked for (the user holds none).
  Form->The_UserID = kNobody;
  Form->Frames = "no";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("This setting must first be switched on in the program options");
    Trigger("Frameworkout2");
  }
  // Any other mode goes on to right 35 and then the framing screen.
  Form->Frames = "maybe";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(35), std::nullopt);
    Trigger("Frameworkout2");
  }
  EXPECT_EQ(Form->The_UserID, kNobody);
  Form->The_UserID = kHolder;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TFramesMainForm", [](platform::Form&) { return platform::mrCancel; });
    Trigger("Frameworkout2");
  }
  EXPECT_EQ(Form->The_UserID, kHolder) << "framing does not forget the user";
  // A closed month stops it before the check.
  ExecSql(Sql(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {QDateTime::currentDateTime().addDays(1)});
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("This month has been closed off and frame constructions will not be allowed!");
    Trigger("Frameworkout2");
  }
}

TEST_F(MainMenuTest, ProgramOptionsShowTheFramingButtonAsTheModeSays) {
  for (const char* mode : {"yes", "no"}) {
    Form->The_UserID = kHolder;
    Form->Frames = mode;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TProgramOptionForm", [](platform::Form&) { return platform::mrCancel; });
    Trigger("Programoptions1");
    EXPECT_EQ(!Choice->FramesButton->isHidden(), QString(mode) == "yes");
  }
  EXPECT_EQ(Form->The_UserID, 0);
}

TEST_F(MainMenuTest, UserAgreementOpensAWebPageOrADocumentButNeverAProgram) {
  Home.WriteFile("terms.pdf", "%PDF-1.4");
  Home.WriteFile("files/agreement.txt", "Terms");
  Home.WriteFile("notes.sh", "echo hello");
  Home.WriteFile("run.sh", "#!/bin/sh\necho hello");
  Home.WriteFile("evil.pdf", "#!/bin/sh\necho hello");
  for (const char* program : {"run.sh", "evil.pdf"})
    QFile::setPermissions(Home.Path(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const auto fileUrl = [&](const char* name) {
    return QUrl::fromLocalFile(QFileInfo(Home.Path(name)).absoluteFilePath()).toString(QUrl::FullyEncoded);
  };
  const auto refused = [](const QString& terms) {
    return "The user agreement \"" + terms + "\" is not a web page or a document, so it is not opened.";
  };
  struct Case {
    QString terms;
    QString opens;    // the page or file shown
    QString message;  // else the message
  };
  const Case cases[] = {
      {"https://www.quelto.com/terms", "https://www.quelto.com/terms", ""},
      {"HTTP://example.test/terms?lang=en", "http://example.test/terms?lang=en", ""},
      {"terms.pdf", fileUrl("terms.pdf"), ""},
      {"files\\agreement.txt", fileUrl("files/agreement.txt"), ""},
      {fileUrl("terms.pdf"), fileUrl("terms.pdf"), ""},
      {Home.Path("run.sh"), "", refused(Home.Path("run.sh"))},
      {"evil.pdf", "", refused("evil.pdf")},
      {"notes.sh", "", refused("notes.sh")},
      {"/bin/sh", "", refused("/bin/sh")},
      {"missing.pdf", "", "The user agreement was not found: " + Home.Path("missing.pdf")},
      {"javascript:alert(1)", "", refused("javascript:alert(1)")},
      {"mailto:terms@quelto.test", "", refused("mailto:terms@quelto.test")},
      {"ftp://example.test/terms.pdf", "", refused("ftp://example.test/terms.pdf")},
      {"https:///terms", "", refused("https:///terms")},
      {"", "", refused("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terms.toStdString());
    Form->Opened.clear();
    Form->fTerms = c.terms;
    testsupport::ScopedDialogs dialogs;
    if (!c.message.isEmpty()) dialogs->ExpectMessage(c.message);
    Trigger("UserAgreement1");
    EXPECT_EQ(Form->Opened, c.opens.isEmpty() ? QStringList() : QStringList({c.opens}));
  }
  EXPECT_TRUE(Form->Started.isEmpty());
}

TEST_F(MainMenuTest, ResetGENsRealignsTheGeneratorsWithoutAWord) {
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (500, 'Milk')");
  ExecSql(Sql(), "alter sequence GEN_PRODUCT_PRODUCTID restart with 3");
  Commit();
  Trigger("ResetGENs1");
  Commit();
  EXPECT_EQ(Scalar("select gen_id(GEN_PRODUCT_PRODUCTID, 0) from rdb$database").toLongLong(), 500);
}

TEST_F(MainMenuTest, AttendanceOpensTheAttendanceScreen) {
  Form->The_UserID = kNobody;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfrmAttendance", [](platform::Form& f) {
    EXPECT_EQ(f.windowTitle(), "Attendance");
    return platform::mrCancel;
  });
  Trigger("Attendance1");
  EXPECT_EQ(Form->The_UserID, kNobody);
}

// ---- the data repair ----

class DataRepairTest : public MainMenuTest {
protected:
  void Seed() {
    for (const QVariantList& f : {QVariantList{1, 2000000}, QVariantList{2, 50}})
      ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, AMOUNT, ACTUALAMOUNT) values (?, ?, 5)", f);
    const QVariantList drops[] = {{1, 40, 5000000}, {2, 12000000, -3000000}, {3, 40, 20000000}, {4, 40, 3}};
    for (const QVariantList& d : drops)
      ExecSql(Sql(),
              "insert into CASHDROP (CHD_ID, CHD_FLOATID, CHD_TRANSACTIONID, CHD_COUNTED, CHD_VARIANCE, "
              "CHD_AMOUNTDUE) values (?, 1, ?, ?, ?, 9)",
              {d[0], d[0], d[1], d[2]});
    for (int id : {70, 71}) ExecSql(Sql(), "insert into TRACKQTYUPDATE (TRACKQTYID, PRODUCTID) values (?, 1)", {id});
    ExecSql(Sql(), "alter sequence GEN_TRACKQTYUPDATE_TRACKQTYID restart with 5");
    Commit();
  }
  QString Drops() {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select CHD_ID, CHD_VARIANCE, CHD_AMOUNTDUE from CASHDROP order by CHD_ID");
    while (q.next())
      rows << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
    return rows.join(' ');
  }
};

TEST_F(DataRepairTest, RepairsImpossibleFiguresAndTheTrackingKeyAfterARightAndAYes) {
  Seed();
  const QString before = Drops();
  // Refused right, then a No: nothing changes.
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(22), std::nullopt);
    Trigger("RandomFix1");
  }
  Form->The_UserID = kHolder;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Repair the cash-up figures", platform::mrNo);
    Trigger("RandomFix1");
  }
  EXPECT_EQ(Drops(), before);

  Form->The_UserID = kHolder;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Repair the cash-up figures", platform::mrYes);
    dialogs->ExpectMessage("The data repair is done.");
    Trigger("RandomFix1");
  }
  EXPECT_EQ(Form->The_UserID, 0);
  EXPECT_DOUBLE_EQ(Scalar("select ACTUALAMOUNT from FLOATINTILL where FLOATID = 1").toDouble(), 99999);
  EXPECT_DOUBLE_EQ(Scalar("select ACTUALAMOUNT from FLOATINTILL where FLOATID = 2").toDouble(), 5);
  // 1, 2 and 3 take their counted amount; 2's counted amount is still far off and the row goes; 4 was fine.
  EXPECT_EQ(Drops(), "1:40:40 3:40:40 4:3:9");
  EXPECT_EQ(Scalar("select gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, 0) from RDB$DATABASE").toLongLong(), 71);
}

TEST_F(DataRepairTest, AFailingStepChangesNothing) {
  Seed();
  const QString before = Drops();
  // The delete step fails: the updates before it must not stay.
  ExecSql(Sql(), "create exception E_BLOCK_REPAIR 'blocked'");
  ExecSql(Sql(), "create trigger T_BLOCK_REPAIR for CASHDROP before delete as begin exception E_BLOCK_REPAIR; end");
  Commit();
  EXPECT_THROW(RunDataRepair(*Db), platform::Exception);
  EXPECT_EQ(Drops(), before);
  EXPECT_DOUBLE_EQ(Scalar("select ACTUALAMOUNT from FLOATINTILL where FLOATID = 1").toDouble(), 5);
}

// ---- the product-name scramble ----

class ScrambleTest : public MainMenuTest {
protected:
  struct Product {
    int id;
    QVariant name, description;
  };
  void Seed() {
    ExecSql(Sql(), "delete from BARCODE");
    ExecSql(Sql(), "delete from PRODUCT");
    const Product products[] = {
        {1, "Cola", "Cola 330ml"},
        {2, "Cola", "Cola 500ml"},  // the same name as product 1
        {3, QString(74, 'x'), QVariant()},
        {4, QString(75, 'y'), "too long to scramble"},  // 151 characters scrambled: more than the column holds
        {5, QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e"), "Dessert"},
    };
    for (const Product& p : products)
      ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION) values (?, ?, ?)",
              {p.id, p.name.isNull() ? QVariant(QMetaType(QMetaType::QString)) : p.name,
               p.description.isNull() ? QVariant(QMetaType(QMetaType::QString)) : p.description});
    const QVariantList codes[] = {{1, 1, "6001"}, {2, 2, "6001"}, {3, 3, "9780201633610"}};
    for (const QVariantList& c : codes)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE) values (?, ?, ?)", c);
    Commit();
  }
  QStringList Names() {
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME, INVDESCRIPTION from PRODUCT order by PRODUCTID");
    while (q.next()) rows << q.value(0).toString() + "|" + (q.value(1).isNull() ? "<null>" : q.value(1).toString());
    QSqlQuery b = ExecSql(Sql(), "select BARCODE from BARCODE order by BARCODEID");
    while (b.next()) rows << b.value(0).toString();
    return rows;
  }
  void Run(const char* action, const QString& question, const QString& summary) {
    Form->The_UserID = kHolder;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(question, platform::mrYes);
    dialogs->ExpectMessage(summary);
    Trigger(action);
  }
};

TEST_F(ScrambleTest, EncryptThenDecryptRestoresEveryRowByItsKey) {
  Seed();
  const QStringList before = Names();
  Run("RandomFix21", "Scramble every product name", "4 products and 3 item codes were scrambled.\n1 could not");
  const QStringList scrambled = Names();
  const QString key = GeneralScrambleKey();
  // Both products named "Cola" are scrambled, each on its own.
  for (int i : {0, 1, 2, 4}) {
    SCOPED_TRACE(i);
    EXPECT_NE(scrambled[i], before[i]);
    QString name;
    EXPECT_TRUE(UnscrambleName(scrambled[i].section('|', 0, 0), key, name));
    EXPECT_EQ(name, before[i].section('|', 0, 0));
  }
  EXPECT_TRUE(scrambled[2].endsWith("|<null>")) << "an empty description stays empty";
  EXPECT_EQ(scrambled[3], before[3]) << "a name that does not fit scrambled is left whole";
  for (int i : {5, 6, 7}) EXPECT_NE(scrambled[i], before[i]);

  Run("Decrypt1", "Unscramble every product name", "4 products and 3 item codes were unscrambled.\n1 could not");
  EXPECT_EQ(Names(), before);

  // Unscrambling again finds nothing scrambled and changes nothing.
  Run("Decrypt1", "Unscramble every product name", "0 products and 0 item codes were unscrambled.\n8 could not");
  EXPECT_EQ(Names(), before);
}

TEST_F(ScrambleTest, ARowAnotherTillChangedMeanwhileIsLeftAlone) {
  Seed();
  const TNameScrambleResult r =
      ScrambleProductNames(*Db, TNameScramble::Encrypt, GeneralScrambleKey(), [&](int done, int) {
        // Before the first row: another till renames product 2.
        if (done == 0) {
          QSqlDatabase other = QSqlDatabase::cloneDatabase(Sql(), "other_till");
          EXPECT_TRUE(other.open());
          ExecSql(other, "update PRODUCT set PRODUCTNAME = 'Cola Zero' where PRODUCTID = 2");
          other.close();
        }
        return true;
      });
  QSqlDatabase::removeDatabase("other_till");
  EXPECT_EQ(Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = 2").toString(), "Cola Zero");
  EXPECT_EQ(r.Products, 3);
  EXPECT_EQ(r.Skipped, 2);
  EXPECT_FALSE(r.Stopped);
}

TEST_F(ScrambleTest, CancelStopsAfterTheRowsDone) {
  Seed();
  const TNameScrambleResult r = ScrambleProductNames(*Db, TNameScramble::Encrypt, GeneralScrambleKey(),
                                                     [](int done, int) { return done < 2; });
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Products, 2);
  EXPECT_EQ(Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = 3").toString(), QString(74, 'x'));
  EXPECT_TRUE(Db->MainTransaction.Active());
}

TEST(ScrambleNames, OnlyTheMaintenanceFormUnscrambles) {
  const QString key = GeneralScrambleKey();
  const QString code = ScrambleName("Cola", key, 0);
  EXPECT_EQ(code.size(), 9);
  QString text;
  EXPECT_TRUE(UnscrambleName(code, key, text));
  EXPECT_EQ(text, "Cola");
  // Item codes may carry filler between key characters too (bounds 0 and 1 give none).
  EXPECT_TRUE(UnscrambleName(ScrambleName("6001", key, 1), key, text));
  EXPECT_EQ(text, "6001");
  const QString cases[] = {
      "Cola",                                // plain text
      code.mid(1),                           // no leading filler
      code.left(1) + code.mid(2),            // a key character missing
      ScrambleText("Cola", key, 3, 5),       // the secrets' form, with filler throughout
      "",                                    // nothing
  };
  for (const QString& c : cases) EXPECT_FALSE(UnscrambleName(c, key, text)) << c.toStdString();
}

// ---- kitchen display test and calculator ----

TEST_F(MainMenuTest, KdsTestClickedTwiceStartsOneSender) {
  QTcpServer display;
  ASSERT_TRUE(display.listen(QHostAddress::LocalHost));
  QByteArray received;
  int connections = 0;
  QObject::connect(&display, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = display.nextPendingConnection()) {
      ++connections;
      QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] { received += s->readAll(); });
    }
  });
  platform::Registry().WriteBool("Slip", "KDS_Old", false);
  Form->KDSTestPort = QString::number(display.serverPort());
  Trigger("KDSTest1");
  Trigger("KDSTest1");
  QTRY_VERIFY_WITH_TIMEOUT(!Form->g_KDS_Orders_Thread_Running_1, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(received.endsWith("\r\n"), 2000);
  EXPECT_EQ(connections, 2) << "one probe and one delivery";
  const QJsonObject order = QJsonDocument::fromJson(received.trimmed()).object();
  EXPECT_EQ(order.value("orderno").toInt(), 2216);
  EXPECT_EQ(order.value("instruction").toString(), "please prepare");
  EXPECT_EQ(order.value("order_items").toArray().size(), 6);
  // Free again: the next click sends again.
  Trigger("KDSTest1");
  QTRY_COMPARE_WITH_TIMEOUT(connections, 4, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(!Form->g_KDS_Orders_Thread_Running_1, 5000);
}

TEST_F(MainMenuTest, CalculatorShowsUnlessItIsShowingAlready) {
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TCalculator", [](platform::Form&) { return platform::mrCancel; });
    Trigger("Calculator1");
  }
  TheCalculator().show();
  testsupport::ScopedDialogs dialogs;  // nothing more is shown
  Trigger("Calculator1");
  EXPECT_EQ(Form->MenuAction("Calculator1")->shortcut(), QKeySequence("Ctrl+C"));
}

}  // namespace
