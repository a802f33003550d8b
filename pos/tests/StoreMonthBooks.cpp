// The month end's books, the wages of the hours clocked, and the labels of the new products. The books'
// figures are worked out again here from the stored rows (SQL over the sales, the supplier invoices and
// their payments) and each report that shows one must show the same, to the cent.
#include "pos/tests/StoreMonth.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "labeldesigner/Lab.h"
#include "labeldesigner/MainDemo.h"
#include "pos/accounting/IncomeU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/sales/PasswordU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/staff/ClockInU.h"
#include "pos/staff/PayWaiterU.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;
using tillwalk::Click;
using tillwalk::Shown;
using tillwalk::Type;
using tillwalk::Walk;

// A figure as a screen shows it ("1,234.50", "R 12.00"), read back as money.
Currency Shown2(const QString& text) {
  QString digits;
  for (const QChar ch : text)
    if (ch.isDigit() || ch == '.' || ch == '-') digits += ch;
  return Currency::FromString(digits.isEmpty() ? QStringLiteral("0") : digits);
}

QString Cents(Currency c) { return c.Rounded(2).Format(2); }

// What the month's rows say, worked out here from the stored rows alone.
struct RMonthFigures {
  Currency SalesIncl, SalesVat;          // sales less credit notes, both sale sets
  Currency StockReceived, StockVat;      // supplier invoices of stock less their credit notes, excl. VAT
  Currency SupplierInvoices, SupplierPaid;  // incl. VAT; payments less refunds
};

RMonthFigures FiguresOfTheRows(StoreMonthContext& c) {
  RMonthFigures f;
  const QVariantList month{QDateTime(c.Month(), QTime(0, 0)), QDateTime(c.MonthEnd().addDays(1), QTime(0, 0))};
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    const QSqlRecord r =
        c.Rows(QString("select sum(iif(COMMENT = 'credit', -abs(TOTAL), TOTAL)), sum(iif(COMMENT = 'credit', "
                       "-abs(TABLEVAT), TABLEVAT)) from %1 where COMMENT in ('closed', 'credit') and INVDATESTAMP >= ? "
                       "and INVDATESTAMP < ?")
                   .arg(table),
               month)
            .value(0);
    f.SalesIncl += c.Money(r.value(0));
    f.SalesVat += c.Money(r.value(1));
  }
  const QSqlRecord g = c.Rows("select sum(iif(CREDITNOTE = 'yes', -abs(TOTAL), TOTAL)), sum(iif(CREDITNOTE = 'yes', "
                              "-abs(VAT), VAT)) from GOODSRECIEVED G where DATERECEIVED >= ? and DATERECEIVED < ? and "
                              "(coalesce(G.EXPENSECATID, 0) <= 0 or exists (select 1 from EXPENSECAT E where "
                              "E.EXPENSECATID = G.EXPENSECATID and E.EXPTYPE = 'STOCK'))",
                              month)
                           .value(0);
  f.StockReceived = c.Money(g.value(0));
  f.StockVat = c.Money(g.value(1));
  f.SupplierInvoices = c.Money(c.Value("select sum(iif(CREDITNOTE = 'yes', -abs(TOTAL + VAT), TOTAL + VAT)) from "
                                       "GOODSRECIEVED where DATERECEIVED >= ? and DATERECEIVED < ?",
                                       month));
  f.SupplierPaid = c.Money(c.Value("select sum(iif(T.PAYMENT = 'debit', -abs(T.AMOUNT + coalesce(D.DISCOUNT, 0)), "
                                   "abs(T.AMOUNT + coalesce(D.DISCOUNT, 0)))) from GOODSDEBIT D join TRANSACT T on "
                                   "T.TRANSACTID = D.TRANSACTID where T.T_DATE >= ? and T.T_DATE < ?",
                                   {c.Month(), c.MonthEnd().addDays(1)}));
  return f;
}

// The home screen's page of that caption, its command, and Sam's code for the right it asks.
Walk FromTheHomeScreen(StoreMonthContext& c, QString page, QString command, bool asksCode = true) {
  QWidget* sheet = nullptr;
  for (int i = 0; i < ChoiceForm->PageControl1->count(); ++i)
    if (ChoiceForm->PageControl1->tabText(i) == page) sheet = ChoiceForm->PageControl1->widget(i);
  if (!sheet) throw tillwalk::StepFailed(("no home page " + page).toStdString());
  ChoiceForm->ShowPage(sheet);
  co_await c.D().Pause(150);
  Click(tillwalk::ButtonIn(ChoiceForm, command));
  if (!asksCode) co_return;
  co_await c.D().Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for " + command);
  co_await c.D().Pause(100);
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await c.D().Until([] { return !Shown<TPassword_Form>(); }, "the code taken");
}

}  // namespace

// The date picker, answered with the month of the test through its "Month" button.
Walk StoreMonthPickMonth(StoreMonthContext& c) {
  co_await c.D().Until([] { return Shown<TSelectDateForm>() != nullptr; }, "the date picker");
  co_await c.D().Pause(150);
  TSelectDateForm* picker = Shown<TSelectDateForm>();
  picker->MonthComboBox->setCurrentIndex(c.Month().month() - 1);
  picker->YearEdit->setValue(c.Month().year());
  Click(picker->MonthButton);
  co_await c.D().Until([] { return !Shown<TSelectDateForm>(); }, "the month chosen");
}

// The date picker, answered with a period of days through its "Start and End Date".
bool StoreMonthSelectOrder(TfrmPurchaseOrder& po, TDBGrid& list, int document) {
  const TClientDataSet* orders = list.DataSet();
  int row = -1;
  for (int r = 0; r < orders->RecordCount(); ++r)
    if (orders->Value(r, orders->FieldIndex("BOOKOUTID")).toInt() == document) row = r;
  if (row < 0) return false;
  list.setFocus();
  list.setCurrentIndex(list.model()->index(row, 0));
  po.fOrderGrid = &list;
  return true;
}

Walk StoreMonthPickPeriod(StoreMonthContext& c, QDate from, QDate to) {
  co_await c.D().Until([] { return Shown<TSelectDateForm>() != nullptr; }, "the date picker");
  co_await c.D().Pause(150);
  TSelectDateForm* picker = Shown<TSelectDateForm>();
  picker->FromPicker->setDate(from);
  picker->ToPicker->setDate(to);
  Click(picker->BitBtn2);
  co_await c.D().Until([] { return !Shown<TSelectDateForm>(); }, "the period chosen");
}

namespace {

template <class T>
Walk CloseWindowOf(StoreMonthContext& c, QString what) {
  tillwalk::Post([] {
    if (T* w = Shown<T>()) w->close();
  });
  co_await c.D().Until([] { return !Shown<T>(); }, what + " closed");
  co_await c.D().Pause(150);
}

}  // namespace

// ---- 5. the month end ----

void StoreMonthBooks(StoreMonthContext& c) {
  c.SetClock(c.MonthEnd().day(), QTime(18, 0));
  const RMonthFigures rows = FiguresOfTheRows(c);
  EXPECT_GT(rows.SalesIncl, Currency()) << "the month sold something";
  const QDate from = c.Month(), to = c.MonthEnd();

  // The back office: the month chosen, the ledger built for it, its VAT summary and the balance sheet.
  c.Walk({[&] { return FromTheHomeScreen(c, "Accounts", "Back Office"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TPeticashTableForm>() != nullptr; }, "the back office", 30000);
            co_await c.D().Pause(300);
            tillwalk::Post([] { Shown<TPeticashTableForm>()->SelectDate1->trigger(); });
          },
          [&] { return StoreMonthPickMonth(c); },
          [&]() -> Walk {
            TPeticashTableForm* office = Shown<TPeticashTableForm>();
            co_await c.D().Pause(300);
            EXPECT_EQ(office->StartDate.date(), from);
            EXPECT_EQ(office->EndDate.date(), to);
            // On its ledger page: the batch page it opens on lists no batch yet, an empty grid.
            office->PageControl2->setCurrentWidget(office->TabSheet8);
            co_await c.D().Pause(200);
            c.Shot(office, "50-back-office-month");
            // "Build Ledger": the period asked again, then built off the screen's thread.
            c.Dialogs->ExpectMessage("Select a date for which you want to build your ledger");
            c.Dialogs->ExpectMessage("This process will run in the background.");
            c.Dialogs->ExpectMessage("has been built.");
            tillwalk::Post([office] { office->BuildLedger1->trigger(); });
          },
          [&] { return StoreMonthPickMonth(c); },
          [&]() -> Walk {
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && !MainForm->f_Build_GL_SyncThread_Running; },
                                 "the ledger built", 60000);
            const QVariantList period{from, to};
            const QSqlRecord built =
                c.Rows("select count(*), sum(GL_DEBIT), sum(GL_CREDIT) from GENERALLEDGER where GL_TXDATE between ? "
                       "and ?",
                       period)
                    .value(0);
            EXPECT_GT(built.value(0).toInt(), 0);
            EXPECT_EQ(c.Money(built.value(1)), c.Money(built.value(2))) << "every posting balances";
            // The built ledger's VAT: what the sales and the supplier invoices say.
            TPeticashTableForm* office = Shown<TPeticashTableForm>();
            office->PageControl2->setCurrentWidget(office->TabSheet8);
            Click(office->AdvGlowButton27);
            co_await c.D().Pause(500);
            office->PageControl3->setCurrentWidget(office->tsVATSummary);
            co_await c.D().Pause(200);
            c.Shot(office, "51-vat-summary");
            EXPECT_EQ(office->edt_VS_Output->text(), Cents(rows.SalesVat)) << "output VAT of the sales";
            EXPECT_EQ(office->edt_VS_Input->text(), Cents(rows.StockVat)) << "input VAT of the supplier invoices";
            EXPECT_EQ(office->edt_VS_Due->text(), Cents(rows.SalesVat - rows.StockVat));

            // The balance sheet of the twelve months that end with this one: the store began this month.
            office->PageControl2->setCurrentWidget(office->TabSheet2);
            office->cbMonth->setCurrentIndex(from.month() - 1);
            office->YearEdit->setValue(from.year());
            co_await c.D().Pause(200);
            Click(office->Button5);
            co_await c.D().Until([office] { return !office->gBalanceSheet.isEmpty(); }, "the balance sheet", 30000);
            co_await c.D().Pause(300);
            c.Shot(office, "52-balance-sheet");
            QMap<QString, Currency> sheet;
            for (const accounting::RBalanceSheet& l : office->gBalanceSheet) sheet.insert(l.Description, l.ThisYear);
            EXPECT_EQ(Cents(sheet.value("VAT Output")), Cents(rows.SalesVat));
            EXPECT_EQ(Cents(sheet.value("VAT Input")), Cents(rows.StockVat));
            EXPECT_EQ(Cents(sheet.value("Control Suppliers")), Cents(rows.SupplierInvoices - rows.SupplierPaid))
                << "what the supplier invoices less their payments leave owing";
            c.Notes.insert("books.vat_output", Cents(rows.SalesVat));
          },
          [&] { return CloseWindowOf<TPeticashTableForm>(c, "the back office"); }});

  // The profit and loss of the financial year that holds the month, with its VAT rows.
  c.Walk({[&] { return FromTheHomeScreen(c, "Accounts", "Profit and Loss"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TIncomeStatmentForm>() != nullptr; }, "the profit and loss", 30000);
            co_await c.D().Pause(300);
            TIncomeStatmentForm* pl = Shown<TIncomeStatmentForm>();
            const int first = TIncomeStatmentForm::FirstMonth();
            pl->YearEdit->setValue(from.month() >= first ? from.year() : from.year() - 1);
            c.Dialogs->ExpectMessage("Use the GL VAT report to get accurate input and output VAT.");
            tillwalk::Post([pl] { pl->ShowVAT1->trigger(); });
          },
          [&]() -> Walk {
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0; }, "the statement with its VAT");
            co_await c.D().Pause(300);
            TIncomeStatmentForm* pl = Shown<TIncomeStatmentForm>();
            c.Shot(pl, "53-profit-and-loss");
            const accounting::RIncomeStatement& s = pl->Statement;
            const QString header = QLocale::c().monthName(from.month(), QLocale::ShortFormat) + " " +
                                   QString::number(from.year() % 100).rightJustified(2, '0');
            int column = -1;
            for (int j = 1; j <= 12; ++j)
              if (s.Cell(j, 0) == header) column = j;
            WALK_REQUIRE_EQ(column > 0, true);
            const auto row = [&s](const QString& caption) {
              for (int r = 0; r < s.Cells.size(); ++r)
                if (s.Cell(0, r) == caption) return r;
              return -1;
            };
            EXPECT_EQ(Cents(Shown2(s.Cell(column, row(" - Sales (excluding VAT)")))),
                      Cents(rows.SalesIncl - rows.SalesVat));
            EXPECT_EQ(Cents(Shown2(s.Cell(column, 4))), Cents(rows.SalesVat)) << "the sales' VAT";
            EXPECT_EQ(Cents(Shown2(s.Cell(column, row(" - Received (excluding VAT)")))), Cents(rows.StockReceived));
            EXPECT_EQ(Cents(Shown2(s.Cell(column, row("Output VAT (sales)")))), Cents(rows.SalesVat))
                << "the same VAT as the ledger's summary and the balance sheet";
          },
          [&] { return CloseWindowOf<TIncomeStatmentForm>(c, "the profit and loss"); }});
}

// ---- 7. wages ----

namespace {

// The clock form of the home screen: the code, OK, then "Clock In" or "Clock Out".
Walk ClockWith(StoreMonthContext& c, QString code, bool in) {
  co_await c.D().Until([] { return Shown<TClockInForm>() != nullptr; }, "the clock form");
  co_await c.D().Pause(150);
  TClockInForm* clock = Shown<TClockInForm>();
  Type(clock->CodeEdit, code);
  Click(clock->Find_Button);
  TAdvGlowButton* button = in ? clock->ClockIn_Button : clock->ClockOut_Button;
  co_await c.D().Until([button] { return button->isEnabled(); }, in ? "clocking in" : "clocking out");
  Click(button);
  co_await c.D().Until([] { return !Shown<TClockInForm>(); }, "the clock form closed");
}

}  // namespace

void StoreMonthWages(StoreMonthContext& c) {
  const int casey = c.Value("select USERID from USERS where FIRSTNAME = 'Casey'").toInt();
  ASSERT_GT(casey, 0);
  // The demo store pays nobody a wage: Casey earns 42.50 an hour.
  c.Exec("update USERS set HOURLYWAGE = 42.50, MONTHLYWAGE = 0 where USERID = ?", {casey});
  // A shift of the month's last week through the clock form when the till's days left none closed.
  if (c.Value("select count(*) from CLOCKINTIME where USERID = ?", {casey}).toInt() == 0) {
    if (c.Value("select count(*) from CLOCKIN where USERID = ? and CLOCKOUTDATE is null", {casey}).toInt() == 0) {
      c.SetClock(c.MonthEnd().day() - 3, QTime(8, 30));
      c.Walk({[&] { return FromTheHomeScreen(c, "Staff", "Clock In\\Out", false); },
              [&] { return ClockWith(c, "1111", true); }});
    }
    c.SetClock(c.MonthEnd().day() - 3, QTime(16, 45));
    c.Walk({[&] { return FromTheHomeScreen(c, "Staff", "Clock In\\Out", false); },
            [&] { return ClockWith(c, "1111", false); }});
  }
  c.SetClock(c.MonthEnd().day(), QTime(19, 0));
  const QDate upTo = c.MonthEnd();
  // The shifts to pay, from the clock rows: each shift's minutes rounded as the clock-out wrote them.
  const QSqlRecord clocked =
      c.Rows("select count(*), sum(cast(round(TOTALTIME) as integer)) from CLOCKINTIME where USERID = ? and "
             "CLOCKINDATE <= ?",
             {casey, QDateTime(upTo, QTime(23, 59, 59))})
          .value(0);
  const int shifts = clocked.value(0).toInt(), minutes = clocked.value(1).toInt();
  ASSERT_GT(shifts, 0);
  const Currency earned = (c.Money("42.50") * Currency(minutes) / Currency(60)).Rounded(2);
  const QString pdf = MainForm->TempFolder() + QString("Payslip_%1_%2.pdf").arg(casey).arg(upTo.toString("yyyyMMdd"));
  QFile::remove(pdf);

  c.Walk({[&] { return FromTheHomeScreen(c, "Staff", "Pay Staff"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TPayWaiterForm>() != nullptr; }, "the payslip");
            co_await c.D().Pause(200);
            TPayWaiterForm* slip = Shown<TPayWaiterForm>();
            slip->UserBox->setCurrentIndex(slip->UserBox->findData(casey));
            slip->UpToDate->setDate(upTo);
            co_await c.D().Pause(200);
            c.Shot(slip, "70-payslip");
            EXPECT_EQ(slip->HoursGrid->rowCount(), shifts);
            EXPECT_EQ(slip->Slip().Minutes, minutes);
            EXPECT_EQ(slip->Slip().Earned, earned);
            EXPECT_EQ(Shown2(slip->TotalLabel->text()), earned) << slip->TotalLabel->text().toStdString();
            EXPECT_EQ(slip->PaidUpToLabel->text(), "Not paid before");
            // Paid: the slip is kept as a PDF; this till has no printer for it and says so.
            c.Dialogs->ExpectMessage("No printers were found on the system");
            c.Dialogs->ExpectMessage("The payment is recorded; the payslip could not be printed.");
            Click(slip->PayButton);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0; }, "the slip paid");
            co_await c.D().Pause(200);
            c.Shot(slip, "71-paid");
            EXPECT_EQ(slip->Slip().Minutes, 0) << "nothing left to pay up to that day";
            EXPECT_EQ(slip->PaidUpToLabel->text(), "Paid up to " + upTo.toString("yyyy-MM-dd"));
            // Paying again books nothing.
            c.Dialogs->ExpectMessage("Already paid up to " + upTo.toString("yyyy-MM-dd"));
            Click(slip->PayButton);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0; }, "the second payment refused");
            Click(slip->Close_Button);
            co_await c.D().Until([] { return !Shown<TPayWaiterForm>(); }, "the payslip closed");
          }});

  // Booked once: one payment, its one cash-book row under wages, the hours marked paid.
  const QList<QSqlRecord> paid = c.Rows("select AMOUNT, TRANSACTID from PAYED where USERID = ?", {casey});
  ASSERT_EQ(paid.size(), 1);
  EXPECT_EQ(c.Money(paid[0].value(0)), earned);
  const QList<QSqlRecord> book =
      c.Rows("select T.AMOUNT, E.EXPENSECAT, T.PAYMENT from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = "
             "T.EXPENSECATID where T.TRANSACTID = ?",
             {paid[0].value(1)});
  ASSERT_EQ(book.size(), 1);
  EXPECT_EQ(c.Money(book[0].value(0)), earned);
  EXPECT_EQ(book[0].value(1).toString(), staff::kWagesCategory);
  EXPECT_EQ(c.Value("select count(*) from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID where "
                    "E.EXPENSECAT = ?",
                    {staff::kWagesCategory})
                .toInt(),
            1);
  EXPECT_EQ(c.Value("select CLOCKINDATE from LASTCLOCKED where USERID = ?", {casey}).toDateTime(),
            QDateTime(upTo, QTime(23, 59, 59)));
  // The slip kept says what was paid.
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString slipText = QString::fromUtf8(text.readAllStandardOutput());
  for (const QString& part : {QString("Payslip / Record of Earnings"), QString("Casey"), earned.Format(2)})
    EXPECT_TRUE(slipText.contains(part)) << part.toStdString() << "\n" << slipText.toStdString();
}

// ---- 8. labels ----

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// A click on the label's canvas at tenths (x, y) of the label, where the chosen tool puts its element.
void ClickCanvas(labels::TLabForm& form, int x, int y) {
  const QPoint at(form.PLLab1->ToScreenX(x), form.PLLab1->ToScreenY(y));
  Mouse(form.PLLab1->viewport(), QEvent::MouseButtonPress, at);
  Mouse(form.PLLab1->viewport(), QEvent::MouseButtonRelease, at);
}

// The words of a PDF's text, in order.
QStringList Words(const QString& text) { return text.simplified().split(' ', Qt::SkipEmptyParts); }

}  // namespace

void StoreMonthLabels(StoreMonthContext& c) {
  const int document = c.Notes.value("backoffice.order_id").toInt();
  ASSERT_GT(document, 0) << "the back office received an order";
  const QList<QSqlRecord> received =
      c.Rows("select i.PRODUCTID, p.PRODUCTNAME, p.RETAILPRICE from BOOKOUTITEM i join PRODUCT p on p.PRODUCTID = "
             "i.PRODUCTID where i.BOOKOUTID = ? order by i.BOOKOUTITEM",
             {document});
  ASSERT_EQ(received.size(), 2);
  // The printers of this till: PDF queues, the label printer among them. Printworks is loaded from the
  // program folder, as the till finds it there.
  QTemporaryDir queues;
  ASSERT_TRUE(QDir(queues.path()).mkdir("Zebra_GK420"));
  ASSERT_TRUE(QDir(queues.path()).mkdir("Office"));
  const QByteArray previousQueues = qgetenv("QUELTO_PRINT_QUEUES");
  qputenv("QUELTO_PRINT_QUEUES", queues.path().toUtf8());
  const QString library = c.Home.Path("libPrintworks.so");
  if (!QFile::exists(library)) {
    ASSERT_TRUE(QFile::link(testsupport::SimLibrary("Printworks"), library));
  }
  const QString labelFile = c.Home.Path("files/month-shelf.eti"), designed = c.Home.Path("designed-label.pdf");

  // The shelf label designed in QueltoLabels: the product's name, a line of the store's own, the price.
  labels::TMainForm designer;
  designer.resize(1000, 700);
  designer.show();
  c.Walk([&]() -> Walk {
    co_await c.D().Pause(200);
    labels::TLabForm* form = designer.FileNewExecute();
    WALK_REQUIRE_EQ(form != nullptr, true);
    co_await c.D().Pause(200);
    // Each element's dialog is answered with its text, as the designer's own tests answer it.
    QStringList texts{"PRODUCTNAME", "Fresh this month", "RETAILPRICE"};
    form->PLLab1->Lab().SetPropertiesHook([&texts](printworks::TPLElement& e, bool) {
      if (auto* t = dynamic_cast<printworks::TPLDataText*>(&e); t && !texts.isEmpty()) t->Text = texts.takeFirst();
      if (auto* price = dynamic_cast<printworks::TPLAddText*>(&e)) price->Before = price->After = QString();
    });
    form->InsertText->trigger();
    ClickCanvas(*form, 60, 40);
    form->InsertText->trigger();
    ClickCanvas(*form, 60, 120);
    form->InsertAdTxt->trigger();
    ClickCanvas(*form, 60, 200);
    form->SelectionExecute();
    co_await c.D().Pause(300);
    WALK_REQUIRE_EQ(form->PLLab1->Lab().Elements().size(), size_t(3));
    // The compound text's dialog does not come up on insertion: its text is typed into it afterwards.
    for (const auto& e : form->PLLab1->Lab().Elements())
      if (auto* price = dynamic_cast<printworks::TPLAddText*>(e.get())) {
        price->Text = "RETAILPRICE";
        price->Before = price->After = QString();
      }
    form->PLLab1->RedrawLabel(true);
    co_await c.D().Pause(200);
    c.Shot(&designer, "80-label-designed");
    c.Dialogs->ExpectSaveFile(labelFile);
    form->FileSaveAs->trigger();
    EXPECT_TRUE(QFile::exists(labelFile));
    EXPECT_FALSE(form->Modified);
    form->AskPrinter = [&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(designed);
      return true;
    };
    form->FilePrint->trigger();
    co_await c.D().Pause(200);
    EXPECT_TRUE(QFile::exists(designed));
    form->FileClose->trigger();
    co_await c.D().Pause(200);
  });
  designer.close();

  // The till prints the received products' labels on that label through Printworks.
  MainForm->Set_LabelFile(labelFile);
  MainForm->Set_LabelPrinter("Zebra_GK420");
  c.Walk({[&] { return FromTheHomeScreen(c, "Inventory", "Purchase Order"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TfrmPurchaseOrder>() != nullptr; }, "the purchase orders", 30000);
            co_await c.D().Pause(300);
            Click(Shown<TfrmPurchaseOrder>()->btnPeriod);
          },
          // The lists go by the day an order was made on the store's server.
          [&] { return StoreMonthPickPeriod(c, c.Month(), QDate::currentDate()); },
          [&]() -> Walk {
            TfrmPurchaseOrder* po = Shown<TfrmPurchaseOrder>();
            co_await c.D().Pause(300);
            WALK_REQUIRE_EQ(StoreMonthSelectOrder(*po, *po->DBGrid2, document), true);
            Click(po->btnNext);
            co_await c.D().Until([po] { return po->PageControl1->currentWidget() == po->tbProcess; }, "the order's lines");
            co_await c.D().Pause(300);
            WALK_REQUIRE_EQ(po->qProcessDetail.RecordCount(), 2);
            // One label of each line, its count asked.
            for (int r = 0; r < 2; ++r) {
              po->gridProcess->setCurrentIndex(po->gridProcess->model()->index(r, 0));
              c.Dialogs->ExpectInput("Number of Labels?", QString("1"));
              tillwalk::Post([po] { po->LabelPrint1->trigger(); });
              co_await c.D().Until([&] { return c.Dialogs->Pending() == 0; }, "the label printed", 30000);
              co_await c.D().Pause(200);
            }
            c.Shot(po, "81-labels-printed");
          },
          [&] { return CloseWindowOf<TfrmPurchaseOrder>(c, "the purchase orders"); }});
  if (previousQueues.isEmpty()) qunsetenv("QUELTO_PRINT_QUEUES");
  else qputenv("QUELTO_PRINT_QUEUES", previousQueues);

  // Each product's label on the label printer, nothing on the other printer.
  const QDir zebra(queues.filePath("Zebra_GK420"));
  const QStringList jobs = zebra.entryList({"*.pdf"}, QDir::Files, QDir::Name);
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_TRUE(QDir(queues.filePath("Office")).entryList({"*.pdf"}, QDir::Files).isEmpty());
  const QString design = testsupport::PdfText(designed);
  for (int k = 0; k < 2; ++k) {
    const QString label = testsupport::PdfText(zebra.filePath(jobs[k]));
    const QString name = received[k].value(1).toString();
    const QString price = c.Money(received[k].value(2)).Format(2);
    EXPECT_TRUE(label.contains(name)) << name.toStdString() << "\n" << label.toStdString();
    EXPECT_TRUE(label.contains(price)) << price.toStdString() << "\n" << label.toStdString();
    // The label prints as designed: the same words in the same order, its fields filled with the product's.
    QStringList expected;
    for (const QString& w : Words(design)) {
      if (w == "PRODUCTNAME") expected << Words(name);
      else expected << w;
    }
    const QStringList got = Words(label);
    ASSERT_EQ(got.size(), expected.size()) << label.toStdString() << "\n----\n" << design.toStdString();
    for (int w = 0; w < got.size(); ++w) {
      if (expected[w] == "RETAILPRICE") EXPECT_TRUE(got[w].endsWith(price)) << got[w].toStdString();
      else EXPECT_EQ(got[w], expected[w]);
    }
  }
  EXPECT_TRUE(design.contains("PRODUCTNAME")) << "the designer prints the field's name\n" << design.toStdString();
}
