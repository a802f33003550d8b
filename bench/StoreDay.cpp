/*
 * Runs a simulated trading day in which several tills sell against one store database at once,
 * then checks what the database holds against what the tills say they did. RunDay starts one
 * process per till and RunTill is the body of that process; they share nothing in memory, so they
 * talk through "ready" and "go" lines on the standard streams and a report.txt in the till's
 * folder. TTill drives the real sales and tender forms and fills the report. CheckDay and
 * CloseAndCheckDrawers take the collected RDayResult as the truth and list each difference they
 * find. FillProducts has to run first, with the same product count that the tills and the check
 * are given, because barcodes, prices and starting stock come from it.
 */
#include "bench/StoreDay.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/ShiftPeriods.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace storeday {

namespace {

// Reports hold amounts without a sign, so a stored amount passes through here before it is
// compared: a refund kept as -12.50 matches a reported 12.50.
Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// The processor time this process has used so far, user and system, in milliseconds.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Seconds and microseconds are scaled apart and then added: 1 s and 200000 us give 1000 + 200 =
  // 1200 ms.
  return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Inserts each product of an id range together with its supplier link and its barcode. The barcode
// expression has to give the same text as Barcode(), or a scan finds no product. The price follows
// from the id: product 10 costs 5 + 1 * 1.25 = 6.25, and prices run from 5 to 15.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, qty integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', :qty, 0, 2,
      5 + mod(:i, 9) * 1.25, 'yes', 'no', 'yes', true, 'standard');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    i = i + 1;
  end
end)SQL";

// A till's answers: a question is answered No (no slip, no credit-note print), a notice is noted; nothing
// waits for a person.
class TTillDialogs : public platform::Dialogs {
public:
  // The answer is No whatever buttons were offered, so a sale path that needs a Yes does not
  // complete here; the noted text then shows up in the failure line of the report.
  int MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons) override {
    Note(text);
    return platform::mrNo;
  }
  void ShowMessage(const QString& text) override { Note(text); }
  bool InputQuery(const QString& caption, const QString&, QString&, bool) override {
    Note(caption);
    return false;
  }
  QString OpenFileName(const QString& c, const QString&, const QString&) override { Note(c); return {}; }
  QString SaveFileName(const QString& c, const QString&, const QString&) override { Note(c); return {}; }
  QString SelectDirectory(const QString& c, const QString&) override { Note(c); return {}; }
  int ShowModal(platform::Form& form) override {
    Note(QString::fromLatin1(form.metaObject()->className()));
    return platform::mrClose;
  }

private:
  // Goes to stderr because stdout carries the "ready" line to the parent. RunDay sends stderr to a
  // file in the till's folder and quotes its end when a till leaves no report.
  static void Note(const QString& text) {
    std::fprintf(stderr, "dialog: %s\n", qPrintable(text));
    Last = text;
  }

public:
  // The last text shown, for the report of a step that failed.
  static inline QString Last;
};

// Gives "product:quantity" pairs joined by commas, such as "3:2,17:1" for two of product 3 and one
// of product 17. ReadReport parses this text, and it may hold no spaces because the report splits
// its lines on them.
QString LinesText(const QMap<int, int>& lines) {
  QStringList parts;
  for (auto it = lines.begin(); it != lines.end(); ++it) parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
  return parts.join(',');
}

// The till of one process: the sales screen on its own connection, selling as a cashier does.
class TTill {
public:
  // Sets the process up in order: the environment variables that name the till's own folder and
  // registry file come before the first Registry is made, and the global pointers are set as soon
  // as the object behind each exists. The seed depends on the till number alone, so a till draws
  // the same products on every run with the same settings, while different tills draw different
  // ones.
  TTill(int pTill, const QString& pConnection, const QString& pDir, int pProducts)
      : fTill(pTill), fDir(pDir), fProducts(pProducts), fRandom(std::mt19937::result_type(7919 * pTill)) {
    QDir().mkpath(fDir + "/files");
    qputenv("QUELTO_HOME", fDir.toUtf8());
    qputenv("QUELTO_REGISTRY", (fDir + "/CR.ini").toUtf8());
    testsupport::WriteServerAccount();
    platform::Registry reg;
    reg.WriteInteger("General", "CregID", fTill);
    reg.WriteBool("CReg", "PromptDisplay", false);
    reg.WriteBool("CReg", "NewSlip", false);
    platform::Dialogs::Install(std::make_unique<TTillDialogs>());
    fDb = std::make_unique<TdmDBConnection>(nullptr, QStringLiteral("till_%1").arg(fTill));
    dmDBConnection = fDb.get();
    fDb->QueltoDBConnection.Database = pConnection;
    fDb->QueltoDBConnection.Open();
    fMain = std::make_unique<TMainForm>();
    MainForm = fMain.get();
    MainForm->theApplocation = fDir + "/";
    MainForm->InstalledPrinters = [] { return QStringList{"Office"}; };
    fCash = std::make_unique<TCashForm>();
    fCash->FreeOnClose = false;
    fCash->FormCreate();
    CashForm = fCash.get();
    fCash->SaleState.ClickFlag = true;
    fCash->VATReg = "yes";
    fCash->gCurrency.TheSymbol = "R";
    fCash->resize(1024, 768);
    fCash->show();
    fCash->PageControl->setCurrentWidget(fCash->TabSheet14);
    fDb->MainTransaction.StartTransaction();
  }
  // Tears down in the reverse order of the constructor. Each global pointer to a form is cleared
  // before its form goes, and both forms go before the transaction is rolled back and the
  // connection closed. The connection object itself is freed last, as a member.
  ~TTill() {
    CashForm = nullptr;
    fCash.reset();
    MainForm = nullptr;
    fMain.reset();
    fDb->MainTransaction.Rollback();
    fDb->QueltoDBConnection.Close();
    dmDBConnection = nullptr;
  }

  // Sells in the rotation cash, card, split, with every kRefundEvery-th turn replaced by a refund.
  // A turn that throws becomes a failure line and the loop goes on, so one bad sale does not end
  // the till's day. The wall and processor times cover the pay-outs too.
  void Sell(int pSales, RTillReport& r) {
    r.Till = fTill;
    QElapsedTimer wall;
    wall.start();
    const double cpu = ProcessCpuMs();
    RTillSale lastSale;
    for (int i = 0; i < pSales; ++i) {
      const bool refund = (i + 1) % kRefundEvery == 0;
      const QString kind = refund ? QStringLiteral("refund")
                                  : QStringList{"cash", "card", "split"}.at(i % 3);
      try {
        RTillSale s = Sale(kind, lastSale, r);
        // Sale() returns an empty record with Id 0 when it has already noted a failure itself, so
        // such a sale is neither counted nor offered for a refund. Refunds do not become lastSale
        // either: a refund always credits a real sale.
        if (s.Id) {
          if (!refund) lastSale = s;
          r.Sales.push_back(s);
        }
      } catch (const std::exception& e) {
        r.Failures << QStringLiteral("%1 %2: %3").arg(kind).arg(i + 1).arg(QString::fromUtf8(e.what()));
      }
      if ((i + 1) % kPayOutEvery == 0) PayOut(r);
    }
    r.WallMs = double(wall.nsecsElapsed()) / 1e6;
    r.CpuMs = ProcessCpuMs() - cpu;
    r.Retries = WriteUnitRetries();
  }

private:
  int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(fRandom); }

  void Scan(int pProduct) {
    fCash->CodeEdit->setText(Barcode(pProduct));
    fCash->BarcodeEditReturn(false);
  }

  // A refund brings back one of the best sellers of `pCredited`, the till's last sale.
  RTillSale Sale(const QString& pKind, const RTillSale& pCredited, RTillReport& r) {
    RTillSale s;
    s.Kind = pKind;
    QElapsedTimer scan;
    scan.start();
    // Puts the form back to the start of a new sale. Clearing gCreditDetails matters after a
    // refund, because its CreditFlag would otherwise still be set for the next ordinary sale.
    fCash->setArrayLength(-1);
    fCash->opentable_ID_Var = 0;
    fCash->NewTableFlag = true;
    fCash->gCreditDetails = {};
    if (pKind == "refund") {
      fCash->gCreditDetails.CreditFlag = true;
      fCash->gCreditDetails.CreditLink_OTID = pCredited.Id;
      fCash->gCreditDetails.CreditReason = "Returned";
      if (pCredited.Lines.isEmpty()) throw std::runtime_error("no sale of this till to credit");
      int p = pCredited.Lines.firstKey();
      for (auto it = pCredited.Lines.begin(); it != pCredited.Lines.end(); ++it)
        if (it.key() <= kBestSellers && Pick(0, 1) == 0) p = it.key();
      Scan(p);
      s.Lines[p] = 1;
    } else {
      // A quarter of the lines are the best sellers every till sells.
      for (int l = 0; l < kLinesPerSale; ++l) {
        const int p = l % 4 == 0 || fProducts <= kBestSellers ? Pick(1, kBestSellers) : Pick(kBestSellers + 1, fProducts);
        Scan(p);
        // The same product can be drawn twice in a sale. It then counts as quantity 2 under one
        // key, which is why CheckDay sums the stored lines by product before it compares them.
        ++s.Lines[p];
      }
    }
    if (!fCash->addProduct(false, false)) {
      r.Failures << QStringLiteral("%1 sale not stored (last message: %2)").arg(pKind, TTillDialogs::Last);
      return {};
    }
    r.ScanMs += double(scan.nsecsElapsed()) / 1e6;
    // Taken from the form after addProduct() and before the tender is filled in, as the amounts to
    // pay below are worked out from it. The sign is dropped, so a refund is reported as a positive
    // total.
    s.Total = Abs((fCash->TheTotalSales - fCash->DiscountTotal).Rounded(2));
    auto m = std::make_unique<tender::TTenderModel>(*fCash);
    m->FormCreate();
    m->FormShow();
    if (pKind == "card") {
      m->SetFieldText(tender::tCard, s.Total.Format(2));
    } else if (pKind == "split") {
      m->SetFieldText(tender::tCard, kSplitCard.Format(2));
      m->SetFieldText(tender::tCash, (s.Total - kSplitCard).Format(2));
    } else if (pKind == "cash") {
      // Paid with notes: change is given.
      m->SetFieldText(tender::tCash, (s.Total + Currency(50)).Rounded(0).Format(2));
    } else {
      // A refund is paid out in cash to the exact amount. For a cash sale above, a total of 37.25
      // is tendered as 87.25 rounded to 87, so 49.75 is change; adding 50 before rounding keeps
      // the tender above the total.
      m->SetFieldText(tender::tCash, s.Total.Format(2));
    }
    // Only Do_Done is timed here. Building and filling the tender form falls outside both the scan
    // time and the completion time, so the two do not add up to the wall time.
    QElapsedTimer timer;
    timer.start();
    tender::TTenderServices::Completion->Do_Done(*m);
    s.CompletionMs = double(timer.nsecsElapsed()) / 1e6;
    r.CompletionMs += s.CompletionMs;
    // Success is read from the model's flag, as Do_Done gives no result that is used here. The
    // sale number is copied only after this test, so a reported sale always has a completed tender
    // behind it.
    if (!m->OK_Done) {
      r.Failures << QStringLiteral("%1 sale %2 not completed (last message: %3)")
                        .arg(pKind)
                        .arg(fCash->opentable_ID_Var)
                        .arg(TTillDialogs::Last);
      return {};
    }
    s.Id = fCash->opentable_ID_Var;
    return s;
  }

  void PayOut(RTillReport& r) {
    cashup::RDrawerMovement m;
    m.Amount = kPayOut;
    m.Description = QStringLiteral("Window cleaner");
    m.CashDrawer = fTill;
    m.UserID = MainForm->The_UserID;
    try {
      // A negative number means that nothing was booked. Only numbers that were given out go into
      // the report, and CheckDay looks each of them up in TRANSACT.
      const int id = cashup::SetCashFrom_Drawer(m);
      if (id < 0)
        r.Failures << QStringLiteral("pay-out not booked");
      else
        r.PayOuts.push_back(id);
    } catch (const std::exception& e) {
      r.Failures << QStringLiteral("pay-out: %1").arg(QString::fromUtf8(e.what()));
    }
  }

  int fTill;
  QString fDir;
  int fProducts;
  std::mt19937 fRandom;
  std::unique_ptr<TdmDBConnection> fDb;
  std::unique_ptr<TMainForm> fMain;
  std::unique_ptr<TCashForm> fCash;
};

// Writes one record per line, with the first word as its type. Newlines in failure texts become
// spaces to keep that form. Times are written with QTextStream's default of six significant
// digits. The closing "end" line is what tells the reader that the file is whole.
void WriteReport(const QString& pFile, const RTillReport& r) {
  QFile f(pFile);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&f);
  out << "retries " << r.Retries << "\nwall " << r.WallMs << "\ncpu " << r.CpuMs << "\nscan " << r.ScanMs
      << "\ncompletion " << r.CompletionMs << "\n";
  for (const RTillSale& s : r.Sales)
    out << "S " << s.Id << ' ' << s.Kind << ' ' << s.Total.Format(2) << ' ' << s.CompletionMs << ' '
        << LinesText(s.Lines) << "\n";
  for (int id : r.PayOuts) out << "P " << id << "\n";
  for (const QString& failure : r.Failures) out << "F " << QString(failure).replace('\n', ' ') << "\n";
  out << "end\n";
}

// Reads what WriteReport wrote and returns true only if the "end" line was met, so a file cut
// short counts as no report, although the records read up to then stay in `r`. For example, "S 812
// cash 37.25 14.2 3:2,17:1" becomes sale 812 with two of product 3 and one of product 17.
bool ReadReport(const QString& pFile, RTillReport& r) {
  QFile f(pFile);
  if (!f.open(QIODevice::ReadOnly)) return false;
  bool ended = false;
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
    const QStringList w = line.split(' ');
    if (w[0] == "retries") {
      r.Retries = w.value(1).toInt();
    } else if (w[0] == "wall") {
      r.WallMs = w.value(1).toDouble();
    } else if (w[0] == "cpu") {
      r.CpuMs = w.value(1).toDouble();
    } else if (w[0] == "scan") {
      r.ScanMs = w.value(1).toDouble();
    } else if (w[0] == "completion") {
      r.CompletionMs = w.value(1).toDouble();
    } else if (w[0] == "S" && w.size() >= 6) {
      RTillSale s;
      s.Id = w[1].toInt();
      s.Kind = w[2];
      s.Total = Currency::FromString(w[3]);
      s.CompletionMs = w[4].toDouble();
      for (const QString& l : w[5].split(',', Qt::SkipEmptyParts)) s.Lines[l.section(':', 0, 0).toInt()] = l.section(':', 1).toInt();
      r.Sales.push_back(s);
    } else if (w[0] == "P") {
      r.PayOuts.push_back(w.value(1).toInt());
    } else if (w[0] == "F") {
      // Takes the rest of the line rather than the split words, since a failure text has spaces of
      // its own.
      r.Failures << line.mid(2);
    } else if (w[0] == "end") {
      ended = true;
    }
  }
  return ended;
}

QString TillName(int pTill) { return QStringLiteral("till %1").arg(pTill); }

}  // namespace

// Pads the number to seven digits after the 600 prefix, so product 42 gives 6000000042. Keep it in
// step with the barcode expression in kProductsBlock.
QString Barcode(int pProduct) { return QStringLiteral("600%1").arg(pProduct, 7, 10, QLatin1Char('0')); }

// Works in blocks of 10000: 25000 products go in as 1-10000, 10001-20000 and 20001-25000. The ids
// have no gaps, which the tills rely on when they pick a random number as a product.
void FillProducts(const QSqlDatabase& db, int pProducts) {
  for (int first = 1; first <= pProducts; first += 10000)
    ExecSql(db, kProductsBlock, {first, std::min(pProducts, first + 9999), kStartQuantity});
}

// The part of the total that the cash drawer should show. It is positive for a refund too, so a
// caller that wants the net cash has to subtract refunds itself. An unknown kind gives zero here
// and in Card().
Currency RTillSale::Cash() const {
  if (Kind == "cash" || Kind == "refund") return Total;
  if (Kind == "split") return Total - kSplitCard;
  return Currency();
}
Currency RTillSale::Card() const {
  if (Kind == "card") return Total;
  if (Kind == "split") return kSplitCard;
  return Currency();
}

// Expects the five values that follow "--till", in the order in which RunDay passes them. A till
// that fails still writes its report and returns 0, with the error as a failure line; only a wrong
// number of arguments gives 2.
int RunTill(const QStringList& args) {
  if (args.size() != 5) {
    std::fprintf(stderr, "usage: --till NUMBER CONNECTION FOLDER SALES PRODUCTS\n");
    return 2;
  }
  const int till = args[0].toInt(), sales = args[3].toInt(), products = args[4].toInt();
  RTillReport report;
  try {
    TTill t(till, args[1], args[2], products);
    std::printf("ready\n");
    // Standard output to a pipe is buffered, so without the flush the parent would not see "ready"
    // while this process waits for its word to start.
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    t.Sell(sales, report);
  } catch (const std::exception& e) {
    report.Failures << QStringLiteral("till %1: %2").arg(till).arg(QString::fromUtf8(e.what()));
  }
  // The till object is gone by now, so its forms and its connection are closed before the report
  // appears.
  WriteReport(args[2] + "/report.txt", report);
  return 0;
}

int RDayResult::SalesCount() const {
  int n = 0;
  for (const RTillReport& t : Tills) n += int(t.Sales.size());
  return n;
}
double RDayResult::SalesPerSecond() const { return WallMs > 0 ? SalesCount() * 1000.0 / WallMs : 0; }
// Nearest-rank percentile over the sales of all tills. With five sales and p = 0.5, ceil(2.5) = 3
// and the index is 2, the middle value. p = 0 gives the smallest one, the index is held to the
// last element, and a day without sales gives 0.
double RDayResult::CompletionPercentile(double p) const {
  std::vector<double> ms;
  for (const RTillReport& t : Tills)
    for (const RTillSale& s : t.Sales) ms.push_back(s.CompletionMs);
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  const size_t at = std::min(ms.size() - 1, size_t(std::ceil(p * double(ms.size()))) - (p > 0 ? 1 : 0));
  return ms[at];
}
namespace {

// The sum of one figure over every till.
template <class T>
T SumOver(const std::vector<RTillReport>& tills, T RTillReport::*figure) {
  T sum{};
  for (const RTillReport& t : tills) sum += t.*figure;
  return sum;
}

}  // namespace

int RDayResult::Retries() const { return SumOver(Tills, &RTillReport::Retries); }
double RDayResult::TillCpuMs() const { return SumOver(Tills, &RTillReport::CpuMs); }
double RDayResult::ScanMs() const { return SumOver(Tills, &RTillReport::ScanMs); }
double RDayResult::CompletionMs() const { return SumOver(Tills, &RTillReport::CompletionMs); }

// Returns a result in every case and reports trouble through day.Failures. If one till does not
// get ready, the rest are killed and no till is added to the result, so a day is either run by all
// tills or by none.
RDayResult RunDay(const QString& pProgram, const QString& pConnection, const QString& pDir, int pTills, int pSales,
                  int pProducts) {
  RDayResult day;
  std::vector<std::unique_ptr<QProcess>> tills;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  for (int t = 1; t <= pTills; ++t) {
    const QString dir = QStringLiteral("%1/till%2").arg(pDir).arg(t);
    // Clears what an earlier run left, so that an old report.txt cannot be taken for the report of
    // this one.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + "/files");
    // Every till of a store has the store's secrets.
    QFile::copy(InstallationSecretsFile(), dir + "/files/secrets.ini");
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setStandardErrorFile(dir + "/stderr.txt");
    p->start(pProgram, {"--till", QString::number(t), pConnection, dir, QString::number(pSales), QString::number(pProducts)});
    tills.push_back(std::move(p));
  }
  bool allReady = true;
  for (size_t i = 0; i < tills.size(); ++i) {
    QProcess& p = *tills[i];
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Waits up to three minutes for a till, but stops early if its process has ended. Output is
    // collected in `out` because "ready" may arrive in pieces. All tills were started above, so
    // their start-up times overlap while this loop takes them one by one.
    while (!out.contains("ready\n") && p.state() != QProcess::NotRunning && waited.elapsed() < 180000) {
      p.waitForReadyRead(200);
      out += p.readAllStandardOutput();
    }
    if (!out.contains("ready\n")) {
      day.Failures << QStringLiteral("%1 did not start").arg(TillName(int(i) + 1));
      allReady = false;
    }
  }
  // Starts after every till has answered, which keeps process start and form set-up out of the
  // day's time.
  QElapsedTimer wall;
  wall.start();
  // All tills start together: the word goes out to each before any is waited for.
  for (auto& p : tills) {
    if (allReady)
      p->write("go\n");
    else
      p->kill();
  }
  for (auto& p : tills)
    if (allReady) {
      p->waitForBytesWritten(10000);
      p->closeWriteChannel();
    }
  for (size_t i = 0; i < tills.size(); ++i) {
    QProcess& p = *tills[i];
    if (!p.waitForFinished(30 * 60 * 1000)) {
      p.kill();
      p.waitForFinished(10000);
    }
    if (i + 1 == tills.size()) day.WallMs = double(wall.nsecsElapsed()) / 1e6;
    const QString dir = QStringLiteral("%1/till%2").arg(pDir).arg(i + 1);
    RTillReport r;
    r.Till = int(i) + 1;
    if (!allReady) continue;
    // The order of the tests matters: the report is read only after a normal exit with code 0.
    // Without it the till still joins the result, but with no sales, so those it did store turn up
    // in CheckDay as sales that no till completed.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !ReadReport(dir + "/report.txt", r)) {
      QFile err(dir + "/stderr.txt");
      err.open(QIODevice::ReadOnly);
      day.Failures << QStringLiteral("%1 ended without its report: %2")
                          .arg(TillName(r.Till), QString::fromUtf8(err.readAll().right(600)));
    }
    for (const QString& f : r.Failures) day.Failures << TillName(r.Till) + ": " + f;
    day.Tills.push_back(r);
  }
  // The slowest till ends the day.
  for (const RTillReport& t : day.Tills) day.WallMs = std::max(day.WallMs, t.WallMs);
  return day;
}

// Joins the first pMax differences, lost sales before stock and stock before drawers. With pMax 3
// and five differences, three are shown, followed by "; and 2 more". No differences give an empty
// string.
QString RDayCheck::Summary(int pMax) const {
  QStringList all;
  all << Lost << StockMismatch << Drawers;
  QString s = all.mid(0, pMax).join("; ");
  if (all.size() > pMax) s += QStringLiteral("; and %1 more").arg(all.size() - pMax);
  return s;
}

// Loads the stored headers, lines and payments into maps by sale number and then compares them
// with the reports in both directions. Every header in OPENTABLETEMP counts, so the table must
// hold no sales from before the day.
RDayCheck CheckDay(const QSqlDatabase& db, const RDayResult& pDay, int pProducts) {
  RDayCheck c;
  struct RHeader {
    int Drawer = 0;
    QString Comment;
    Currency Total;
  };
  QMap<int, RHeader> headers;
  {
    QSqlQuery q = ExecSql(db, "select OPENTABLEID, CREGNAMEID, COMMENT, TOTAL from OPENTABLETEMP");
    while (q.next())
      headers[q.value(0).toInt()] = {q.value(1).toInt(), q.value(2).toString(), Currency::FromVariant(q.value(3))};
  }
  QMap<int, QMap<int, int>> lines;
  {
    QSqlQuery q = ExecSql(db, "select l.OPENTABLEID, p.PRODUCTID, sum(l.QUANTITY) from SOLDLINKSTEMP l "
                              "join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID group by 1, 2");
    while (q.next()) lines[q.value(0).toInt()][q.value(1).toInt()] = int(std::lround(std::fabs(q.value(2).toDouble())));
  }
  QMap<int, QMap<QString, Currency>> payments;
  {
    QSqlQuery q = ExecSql(db, "select OPENTABLEID, WAYOFPAYMENT, sum(TOTAL) from PAYMENTTEMP group by 1, 2");
    while (q.next()) payments[q.value(0).toInt()][q.value(1).toString()] = Abs(Currency::FromVariant(q.value(2)));
  }

  QMap<int, double> expected;  // product -> stock change
  QSet<int> reported;
  for (const RTillReport& t : pDay.Tills) {
    for (const RTillSale& s : t.Sales) {
      const QString who = QStringLiteral("%1 %2 %3").arg(TillName(t.Till), s.Kind).arg(s.Id);
      if (reported.contains(s.Id)) c.Lost << who + ": the number was given twice";
      reported.insert(s.Id);
      const bool refund = s.Kind == "refund";
      // Counted before the header is looked up, so a sale whose header is missing still changes
      // the expected stock. Selling three of a product and taking one back gives -3 + 1 = -2.
      for (auto it = s.Lines.begin(); it != s.Lines.end(); ++it) expected[it.key()] += refund ? it.value() : -it.value();
      if (!headers.contains(s.Id)) {
        c.Lost << who + ": no sale header";
        continue;
      }
      const RHeader& h = headers[s.Id];
      QStringList why;
      if (h.Comment != (refund ? "credit" : "closed")) why << "state " + h.Comment;
      if (h.Drawer != t.Till) why << QStringLiteral("drawer %1").arg(h.Drawer);
      if (Abs(h.Total) != s.Total) why << "total " + h.Total.Format(2) + " for " + s.Total.Format(2);
      if (lines.value(s.Id) != s.Lines)
        why << "lines " + LinesText(lines.value(s.Id)) + " for " + LinesText(s.Lines);
      const QMap<QString, Currency> paid = payments.value(s.Id);
      Currency sum;
      for (const Currency& a : paid) sum += a;
      if (sum != s.Total) why << "payments " + sum.Format(2) + " for " + s.Total.Format(2);
      // The stored cash has to equal the amount due and not the notes handed over: for 37.25 paid
      // with 87, the payment must read 37.25. A payment of any other kind shows up in the sum
      // above.
      if (paid.value("Cash") != s.Cash()) why << "cash " + paid.value("Cash").Format(2) + " for " + s.Cash().Format(2);
      if (paid.value("Credit Card") != s.Card())
        why << "card " + paid.value("Credit Card").Format(2) + " for " + s.Card().Format(2);
      if (!why.isEmpty()) c.Lost << who + ": " + why.join(", ");
    }
  }
  // A sale no till knows of is a doubled or half-written one.
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (!reported.contains(it.key()))
      c.Lost << QStringLiteral("sale %1 of drawer %2 (%3) that no till completed").arg(it.key()).arg(it->Drawer).arg(it->Comment);

  // Pay-outs: each once, of its drawer and its amount.
  for (const RTillReport& t : pDay.Tills)
    for (int id : t.PayOuts) {
      QSqlQuery q = ExecSql(db, "select AMOUNT, CREGNAMEID, PAYMENT from TRANSACT where TRANSACTID = ?", {id});
      if (!q.next()) {
        c.Lost << QStringLiteral("%1 pay-out %2: not stored").arg(TillName(t.Till)).arg(id);
      } else if (Abs(Currency::FromVariant(q.value(0))) != kPayOut || q.value(1).toInt() != t.Till ||
                 q.value(2).toString() != "credit") {
        c.Lost << QStringLiteral("%1 pay-out %2: %3 on drawer %4 (%5)")
                      .arg(TillName(t.Till))
                      .arg(id)
                      .arg(Currency::FromVariant(q.value(0)).Format(2))
                      .arg(q.value(1).toInt())
                      .arg(q.value(2).toString());
      }
    }

  // Stock: every product that changed, and every product that should have.
  QMap<int, double> actual;
  {
    QSqlQuery q = ExecSql(db, "select PRODUCTID, QUANTITY from PRODUCT where PRODUCTID between 1 and ? and QUANTITY <> ?",
                          {pProducts, kStartQuantity});
    while (q.next()) actual[q.value(0).toInt()] = q.value(1).toDouble();
  }
  // The union of both sides catches a product that changed without a sale as well as one that was
  // sold but did not change. The query returns only quantities that differ from the start, so a
  // product missing from `actual` still has kStartQuantity.
  QSet<int> products;
  for (auto it = expected.begin(); it != expected.end(); ++it) products.insert(it.key());
  for (auto it = actual.begin(); it != actual.end(); ++it) products.insert(it.key());
  QList<int> sorted = products.values();
  std::sort(sorted.begin(), sorted.end());
  for (int p : sorted) {
    const double want = kStartQuantity + expected.value(p);
    const double have = actual.contains(p) ? actual[p] : double(kStartQuantity);
    if (std::fabs(want - have) > 1e-6)
      c.StockMismatch << QStringLiteral("product %1: stock %2 for %3").arg(p).arg(have).arg(want);
  }
  return c;
}

// Closes the shift of each till in turn and checks the figures before and after. An error rolls
// back the open transaction, is noted under that till, and the next till is still handled.
void CloseAndCheckDrawers(TFDConnection& pConnection, const RDayResult& pDay, const QDateTime& pStart, RDayCheck& c) {
  const QSqlDatabase db = pConnection.Db();
  TFDTransaction t(pConnection);
  for (const RTillReport& till : pDay.Tills) {
    const QString who = TillName(till.Till);
    Currency cash, refunds, card;
    for (const RTillSale& s : till.Sales) {
      if (s.Kind == "refund")
        refunds += s.Cash();
      else
        cash += s.Cash();
      card += s.Card();
    }
    const Currency payouts = kPayOut * Currency(int(till.PayOuts.size()));
    try {
      t.StartTransaction();
      QDateTime start = pStart;
      // A drawer with an earlier closed shift starts where that one ended; a drawer without one
      // starts at the time the caller gave.
      if (const auto shift = cashup::CurrentShiftStart(db, till.Till); shift && shift->LastFloatID != 0)
        start = shift->COff_Date;
      // Read once and used for both the totals and the close request, so the two cover the same
      // period.
      const QDateTime end = platform::Clock::Now();
      cashup::RCashupSelection sel;
      sel.StartDate = start;
      sel.EndDate = end;
      sel.Time_Flag = true;
      sel.Drawer = till.Till;
      sel.DrawerName = who;
      cashup::RCashupFigures f;
      cashup::TCashupTotals(db, cashup::RCashupSettings{}).updateTotals(sel, f);
      const auto figure = [&](const char* name, Currency have, Currency want) {
        if (Abs(have) != want) c.Drawers << QStringLiteral("%1 cash-up %2: %3 for %4").arg(who, name, have.Format(2), want.Format(2));
      };
      figure("cash sales", f.CashSalesGross, cash);
      figure("cash refunds", f.CashRefunds, refunds);
      figure("card sales", f.CardSales, card);
      figure("pay-outs", f.Payouts, payouts);

      cashup::RShiftCloseRequest r;
      r.Drawer = till.Till;
      r.DrawerName = who;
      r.StartShift = start;
      r.EndShift = end;
      r.ExpectedNewest = cashup::NewestShiftNumber(db, till.Till);
      r.Location = "MAIN STORE";
      r.Rates = RSaleSettings::FromRates(15, 0, 0);
      const cashup::RShiftCloseResult closed = cashup::CloseShift(db, r);
      // The close is committed first and read back in a new transaction, so the checks below look
      // at what was really stored.
      t.Commit();

      t.StartTransaction();
      QSqlQuery shift = ExecSql(db, "select CREGNAMEID, ENDSHIFT from FLOATINTILL where FLOATID = ?", {closed.FloatID});
      if (!shift.next() || shift.value(0).toInt() != till.Till)
        c.Drawers << QStringLiteral("%1: closed shift %2 not stored").arg(who).arg(closed.FloatID);
      QSqlQuery totals = ExecSql(db, "select CUT_CASHSALES, CUT_CASHSALES_R, CUT_CARDSALES, CUT_PAYOUTS, CUT_CREGNAMEID "
                                     "from CASHUPTOTALS where CUT_FLOATIDID = ? and CUT_TYPE = 'Cashoff'",
                                 {closed.FloatID});
      if (!totals.next()) {
        c.Drawers << QStringLiteral("%1: no totals of closed shift %2").arg(who).arg(closed.FloatID);
      } else {
        // The closed figure is net of refunds, while the cash-up figure above is gross: with 500
        // in cash sales and 40 in refunds, the first check wants 500 and this one 460.
        figure("closed cash sales", Currency::FromVariant(totals.value(0)), cash - refunds);
        figure("closed cash refunds", Currency::FromVariant(totals.value(1)), refunds);
        figure("closed card sales", Currency::FromVariant(totals.value(2)), card);
        figure("closed pay-outs", Currency::FromVariant(totals.value(3)), payouts);
        if (totals.value(4).toInt() != till.Till) c.Drawers << who + ": closed totals of another drawer";
        if (totals.next()) c.Drawers << who + ": two totals rows for one closed shift";
      }
      const auto next = cashup::CurrentShiftStart(db, till.Till);
      if (!next || next->LastFloatID != closed.FloatID)
        c.Drawers << QStringLiteral("%1: the next shift does not start at closed shift %2").arg(who).arg(closed.FloatID);
      t.Commit();
    } catch (const std::exception& e) {
      if (t.Active()) t.Rollback();
      c.Drawers << QStringLiteral("%1: %2").arg(who, QString::fromUtf8(e.what()));
    }
  }
}

}  // namespace storeday
