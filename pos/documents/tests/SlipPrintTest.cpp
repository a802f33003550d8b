// The slip layouts and the report-template slip: what a printed slip carries, its optional bands, the
// copies with their cut and drawer kick on a loopback printer, the stored slips for reprint and their
// ring of 50, and the failures the cashier is told about.
#define ZX_USE_UTF8 1
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <ZXing/ReadBarcode.h>
#include <atomic>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "platform/ReportInternal.h"
#include "pos/devices/CashDrawer.h"
#include "pos/devices/TillFlags.h"
#include "pos/documents/InvoiceU.h"
#include "pos/documents/SalePrintButtons.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/documents/SlipReportU.h"
#include "pos/documents/SlipTemplate.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using platform::PreparedItem;
using platform::PreparedReport;

namespace {

RProductDetails Line(const QString& desc, int qty, double price) {
  RProductDetails d;
  d.P_DescArray = desc;
  d.Q_Array = qty;
  d.P_RealRetail = price;
  d.P_WTotalArray = price;
  d.P_SoldWith_VAT_Array = "yes";
  d.P_VAT_Rate = "standard";
  d.P_DiscArray = "no";
  d.P_SPKGArray = "no";
  d.U_Array = "unit";
  d.P_Serial_Num = "-1";
  return d;
}

// Lines are appended, so calling this twice on one sale would double them; a test that wants other
// products clears ProductsSold and calls AddAllToList again. The opening time comes from the table
// fields, not the clock, so it prints the same at any hour.
void FillSale(TOpenSale& sale, int id) {
  sale.VATReg = "yes";
  sale.fVatTag = "#";
  sale.gCurrency.TheSymbol = "$";
  sale.PhysicalAddress = "12 Main Road";
  sale.CityPH = "Cape Town";
  sale.Tel = "021 555 0100";
  sale.NewTableFlag = false;
  sale.opentable_ID_Var = id;
  sale.TableDate = QDate(2026, 3, 9);
  sale.TableTime = QTime(14, 5, 7);
  sale.ProductsSold << Line("Flat White", 2, 32.5) << Line("Almond Croissant", 1, 28);
  sale.gSlipInfo.InfoMemo = "VAT 15% 9.29";
  sale.gSlipInfo.Comment_Memo = "Thank you for shopping";
  sale.AddAllToList();
}

// A printer's raw port on 127.0.0.1: every connection is one job, collected on a thread of its own so
// that the till's blocking sends are answered.
class LoopbackPrinter {
public:
  LoopbackPrinter() {
    // The port number doubles as the ready signal: it is zero until Serve listens on a port the
    // system picked, and the constructor returns only once Target() can name it.
    fThread = QThread::create([this] { Serve(); });
    fThread->start();
    while (fPort.load() == 0) QThread::msleep(5);
  }
  ~LoopbackPrinter() {
    // Serve looks at fStop between connections and waits at most 20 ms for a new one, so it ends
    // soon after; a connection still open is read to its end first. The thread has to be finished
    // before it is deleted and before the mutex and job list it uses go away.
    fStop = true;
    fThread->wait();
    delete fThread;
  }
  QString Target() const { return QString("tcp://127.0.0.1:%1").arg(fPort.load()); }
  QList<QByteArray> Jobs(int expected, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      {
        QMutexLocker lock(&fMutex);
        // A job is complete once its connection has closed, so an open one keeps the wait going
        // even when the count is reached.
        if (fJobs.size() >= expected && fOpen == 0) break;
      }
      QThread::msleep(20);
    }
    // An unwanted extra job needs time to show up. With nothing expected and no connection open,
    // the loop above is left at its first look, so these 300 ms are the only time in which a stray
    // print could arrive.
    QThread::msleep(expected == 0 ? 300 : 50);
    QMutexLocker lock(&fMutex);
    return fJobs;
  }

private:
  void Serve() {
    // The server and its sockets are created on this thread because Qt sockets may only be used on
    // the thread they belong to.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    fPort = server.serverPort();
    while (!fStop) {
      // Connections already taken in wait in the server's queue.
      if (!server.hasPendingConnections() && !server.waitForNewConnection(20)) continue;
      std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
      ++fOpen;
      QByteArray job;
      // The sender closing the connection marks the end of the job. Bytes that came in together
      // with the close are picked up by the read after the loop.
      while (s->state() == QAbstractSocket::ConnectedState) {
        s->waitForReadyRead(50);
        job += s->readAll();
      }
      job += s->readAll();
      // The job is added and fOpen lowered under the same lock, so Jobs() cannot see the
      // connection closed without also seeing its bytes.
      QMutexLocker lock(&fMutex);
      fJobs << job;
      --fOpen;
    }
  }
  QThread* fThread = nullptr;
  std::atomic<quint16> fPort{0};
  std::atomic<bool> fStop{false};
  std::atomic<int> fOpen{0};
  QMutex fMutex;
  QList<QByteArray> fJobs;
};

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // Also fails when the program is not installed, since waiting for a process that never started
  // returns false. The test is marked failed but goes on with an empty text.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed";
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives no value when no code is found, so callers test has_value() before they read it. The
// picture is turned into one grey byte per pixel to match the Lum format; QImage pads its rows,
// hence the explicit row length, and the view only points into gray, which must live until
// ReadBarcode returns.
std::optional<std::string> DecodeQr(const QImage& page) {
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                        int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return result.text();
}

int Count(const PreparedReport& p, PreparedItem::Kind kind) {
  int n = 0;
  for (const auto& page : p.pages)
    for (const auto& item : page.items) n += item.kind == kind;
  return n;
}

// Compares with the first source line of each text, blanks trimmed. The pointer leads into p,
// which has to outlive it. When nothing matches, the test is marked failed and a shared empty item
// is returned, so callers may follow the pointer without a null check.
const PreparedItem* FindText(const PreparedReport& p, const QString& first) {
  for (const auto& page : p.pages)
    for (const auto& item : page.items)
      if (item.kind == PreparedItem::Kind::Text && !item.sourceLines.isEmpty() &&
          item.sourceLines.first().trimmed() == first)
        return &item;
  ADD_FAILURE() << "no text " << first.toStdString();
  static const PreparedItem none;
  return &none;
}

class SlipPrintTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Db->MainTransaction.StartTransaction();
    // The sale needs its id before it is filled, and the slip is built on the sale itself: later
    // changes to Sale show in the next MakeSlip_2, which lets a test print different goods with
    // one slip object.
    SaleId = AddSale();
    FillSale(Sale, SaleId);
    Slip = std::make_unique<TSlipTemplate>(Sale, Ports());
    Slip->frxSlipUserDataSet.CompanyName = "Quelto Corner Shop";
  }
  void TearDown() override {
    Slip.reset();
    QLocale::setDefault(QLocale::c());
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  int AddSale() {
    // With 41 as the highest id the new sale is 42; on an empty table coalesce turns the missing
    // maximum into 0 and the first sale is 1.
    QSqlQuery q = ExecSql(Main(), "select coalesce(max(OPENTABLEID), 0) + 1 from OPENTABLETEMP");
    q.next();
    const int id = q.value(0).toInt();
    ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID) values (?)", {id});
    return id;
  }
  // The main form's services over the real drawer and printer code, with the slip printer a raw target.
  RSlipTemplatePorts Ports() {
    RSlipTemplatePorts p;
    p.AppLocation = Home.Folder();
    // A pointer, not a copy: MakeSlip_2 writes to the counter when it starts the ring again, and
    // the ring test reads the result.
    p.SlipNumber = &SlipNumber;
    // The ports read the registry when they are called, so UsePrinter and a changed number of
    // copies take effect on a slip that already exists.
    p.SlipPrinter = [this] { return Registry.ReadString("Slip", "thermal", ""); };
    p.GetSlipNumber = [this] { return devices::SlipCopies(Registry.ReadInteger("Slip", "SlipNoToPrint", 1)); };
    p.CutReceipt1 = [this] { Drawer.CutReceipt1(); };
    p.Open_ViaPrinter = [this] { Drawer.Open_ViaPrinter(); };
    p.UpdatePrintCounter = [this](int id, const QString& counter) { devices::AddToPrintCounter(Main(), id, counter); };
    return p;
  }
  // Cut and drawer kick are switched on as well, so each copy of the template slip makes three
  // connections: the slip, the cut and the kick. A test that wants the slip bytes alone turns both
  // off again.
  void UsePrinter(const QString& target) {
    Registry.WriteString("Slip", "thermal", target);
    Registry.WriteString("Slip", "ProtName", target);
    Registry.WriteBool("Slip", "CutInvoice", true);
    Registry.WriteString("Slip", "CutInvoice_C", "m");
    Registry.WriteBool("Slip", "Open_C", true);
    Registry.WriteString("Slip", "Open_PC", "p");
  }
  QString Stored(int n) const { return Home.Path(QString("files/Slips/Slip_fr%1.fp3").arg(n)); }

  platform::Registry Registry;
  devices::TCashDrawer Drawer{[this] { return Registry.ReadString("Slip", "thermal", ""); }};
  TOpenSale Sale;
  int SaleId = 0;
  int SlipNumber = 1;
  std::unique_ptr<TSlipTemplate> Slip;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(SlipPrintTest, SlipCarriesTheSaleAsPdfTextAndAScannableQrCode) {
  Registry.WriteBool("Slip", "ShowLoyaltyQR", true);
  Registry.WriteString("Slip", "InvoiceViewerURL", "https://view.example/inv");
  // The first flag asks for the preview, the second for printing. With both false the slip is
  // still prepared and stored, which is enough to look at its contents.
  Slip->MakeSlip_2(false, false);
  const PreparedReport& p = Slip->Prepared();
  ASSERT_EQ(p.PageCount(), 1);

  const QString pdf = Home.Path("slip.pdf");
  p.SavePdf(pdf);
  const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
  for (const char* expected : {"Quelto Corner Shop", "12 MAIN ROAD", "TEL 021 555 0100", "QTY", "ITEM", "TOTAL",
                               "Flat White", "Almond Croissant", "65.00", "28.00", "TAX SUMMARY", "VAT 15% 9.29",
                               "Thank you for shopping", "Scan the QR code link"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  // No field prints its own name when the sale leaves it empty.
  EXPECT_FALSE(text.contains('[')) << text.toStdString();
  EXPECT_FALSE(text.contains("Client Details"));

  const QImage page = p.RenderPage(0, 300);
  const auto qr = DecodeQr(page);
  ASSERT_TRUE(qr.has_value());
  EXPECT_EQ(*qr, "https://view.example/inv/?invoice=" + std::to_string(SaleId));
  // Four pixels of 96 dpi per module, no quiet zone.
  for (const auto& item : p.pages[0].items) {
    if (item.kind == PreparedItem::Kind::Barcode) {
      // The picture holds one pixel per module, so the quotient is the module size in mm: 4 x 25.4
      // / 96 = 1.058.
      EXPECT_NEAR(item.rect.width() / item.image.width(), 1.058, 0.001);
    }
  }

  const QString shots = testsupport::ScreenshotFolder();
  QDir().mkpath(shots);
  EXPECT_TRUE(p.RenderPage(0, 203).save(shots + "/slip_template.png"));
  // Stored for reprint under the slip counter.
  EXPECT_TRUE(QFileInfo::exists(Stored(1)));
}

// Whatever a product is called, the slip prints: a name of 3,000 letters without a blank is cut into
// lines that each fit the item column, every letter in its place, on a roll no longer than it needs.
TEST_F(SlipPrintTest, AProductNameOfThousandsOfLettersWithoutABlankPrintsWrappedInItsColumn) {
  Registry.WriteInteger("Slip", "CharCount", 5000);  // the feed passes the whole name
  QString name;
  while (name.size() < 3000) name += "Wimbledon";
  // Growing by nine letters at a time, the loop stops at 3,006; cut back to 3,000 the name has no
  // place where wrapping by words could break it.
  name.truncate(3000);
  Sale.ProductsSold << Line(name, 1, 9.5);
  Sale.AddAllToList();
  Slip->MakeSlip_2(false, false);
  const PreparedReport& p = Slip->Prepared();
  ASSERT_EQ(p.PageCount(), 1);
  const PreparedItem* item = nullptr;
  for (const auto& it : p.pages[0].items)
    if (it.kind == PreparedItem::Kind::Text && it.lines.join("").startsWith("WimbledonWimbledon")) item = &it;
  ASSERT_NE(item, nullptr);
  // Joining the lines gives the name back only if no letter was lost and no hyphen or blank was
  // put in at a break.
  EXPECT_EQ(item->lines.join(""), name);
  EXPECT_GT(item->lines.size(), 50);
  const QFont font = platform::report_detail::MakeFont(item->font);
  for (const QString& line : item->lines)
    EXPECT_LE(platform::report_detail::TextWidthMm(font, line), item->rect.width() + 0.01) << line.toStdString();
  EXPECT_NEAR(item->rect.height(), item->lines.size() * item->lineHeight, 1);
  EXPECT_LT(p.pages[0].height, 5000);
  const QString shots = testsupport::ScreenshotFolder();
  QDir().mkpath(shots);
  EXPECT_TRUE(p.RenderPage(0, 203).save(shots + "/slip_long_name.png"));
}

TEST_F(SlipPrintTest, EachCopyIsPrintedCutKickedAndCounted) {
  LoopbackPrinter printer;
  UsePrinter(printer.Target());
  const QByteArray cut = devices::TCashDrawer::CutBytes("m");
  const QByteArray kick = QByteArray("\x1bp\r\n");
  // Zero copies is a case of its own: no job reaches the printer and the counter stays, yet the
  // slip is stored.
  for (int copies : {3, 1, 0}) {
    SCOPED_TRACE(copies);
    LoopbackPrinter p;
    UsePrinter(p.Target());
    Registry.WriteInteger("Slip", "SlipNoToPrint", copies);
    // The counter adds up over the passes, 3, then 4, then 4 again, so each pass compares the
    // difference.
    const int before = devices::ReadPrintCounter(Main(), SaleId);
    QFile::remove(Stored(1));
    Slip->MakeSlip_2(false, true);
    // Three jobs a copy, so 3 copies make 9 and copy i starts at i * 3. The order within a copy
    // matters: the cut follows the slip it belongs to, and the drawer opens last.
    const QList<QByteArray> jobs = p.Jobs(copies * 3);
    ASSERT_EQ(jobs.size(), copies * 3);
    const QByteArray slipBytes = SlipRasterBytes(Slip->Prepared());
    for (int i = 0; i < copies; ++i) {
      EXPECT_EQ(jobs[i * 3], slipBytes) << "copy " << i;
      EXPECT_EQ(jobs[i * 3 + 1], cut) << "copy " << i;
      EXPECT_EQ(jobs[i * 3 + 2], kick) << "copy " << i;
    }
    EXPECT_EQ(devices::ReadPrintCounter(Main(), SaleId) - before, copies);
    EXPECT_TRUE(QFileInfo::exists(Stored(1)));
  }
  // Only prepared and stored: nothing prints, no drawer opens, the counter stays.
  Registry.WriteInteger("Slip", "SlipNoToPrint", 2);
  const int before = devices::ReadPrintCounter(Main(), SaleId);
  QFile::remove(Stored(1));
  Slip->MakeSlip_2(false, false);
  EXPECT_TRUE(printer.Jobs(0).isEmpty());
  EXPECT_EQ(devices::ReadPrintCounter(Main(), SaleId), before);
  EXPECT_TRUE(QFileInfo::exists(Stored(1)));
}

TEST_F(SlipPrintTest, PreviewShowsTheSlipAndStoresItWithoutPrinting) {
  LoopbackPrinter printer;
  UsePrinter(printer.Target());
  Registry.WriteInteger("Slip", "SlipNoToPrint", 2);
  Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  // Both flags are set, and the preview wins: nothing is sent even with two copies configured and
  // the form closed with OK.
  Slip->MakeSlip_2(true, true);
  EXPECT_TRUE(printer.Jobs(0).isEmpty());
  EXPECT_EQ(devices::ReadPrintCounter(Main(), SaleId), 0);
  EXPECT_TRUE(QFileInfo::exists(Stored(1)));
}

TEST_F(SlipPrintTest, StoredSlipReloadsAndPrintsTheSame) {
  LoopbackPrinter printer;
  UsePrinter(printer.Target());
  // With cut and kick off each print is a single job, so the two jobs compared below are the first
  // print and the reprint.
  Registry.WriteBool("Slip", "CutInvoice", false);
  Registry.WriteBool("Slip", "Open_C", false);
  SlipNumber = 7;
  Slip->MakeSlip_2(false, true);
  const PreparedReport stored = PreparedReport::LoadFromFile(Stored(7));
  EXPECT_EQ(stored.TextLines(), Slip->Prepared().TextLines());
  EXPECT_TRUE(stored.TextLines().contains("Flat White"));
  // The reprint of the stored pages sends the very bytes of the first print.
  PrintSlipPages(stored, printer.Target(), 1, "QueltoSlipReprint");
  const QList<QByteArray> jobs = printer.Jobs(2);
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_FALSE(jobs[0].isEmpty());
  EXPECT_EQ(jobs[1], jobs[0]);
}

TEST_F(SlipPrintTest, RingOfFiftyStoredSlipsOverwritesTheOldest) {
  // The tender's slip-text writer advances the counter after each slip.
  for (int i = 1; i <= 50; ++i) {
    // MakeSlip_2 does not advance the counter itself; without the increment the loop would write
    // the same file 50 times.
    Slip->MakeSlip_2(false, false);
    ++SlipNumber;
  }
  EXPECT_EQ(QDir(Home.Path("files/Slips")).entryList({"Slip_fr*.fp3"}, QDir::Files).size(), 50);
  ASSERT_EQ(SlipNumber, 51);
  // Other goods make the new slip recognisable. The counter stands at 51, so it is set back to 1
  // and slip 1 is replaced: the folder still holds 50 files and slip 2 still shows the old goods.
  Sale.ProductsSold.clear();
  Sale.ProductsSold << Line("Rooibos Tea", 1, 19);
  Sale.AddAllToList();
  Slip->MakeSlip_2(false, false);
  EXPECT_EQ(SlipNumber, 1) << "a counter above 50 starts the ring again";
  EXPECT_EQ(QDir(Home.Path("files/Slips")).entryList({"Slip_fr*.fp3"}, QDir::Files).size(), 50);
  EXPECT_TRUE(PreparedReport::LoadFromFile(Stored(1)).TextLines().contains("Rooibos Tea"));
  EXPECT_TRUE(PreparedReport::LoadFromFile(Stored(2)).TextLines().contains("Flat White"));
}

TEST_F(SlipPrintTest, OptionalBandsFollowTheSaleAndTheTaxDevices) {
  struct Case {
    const char* what;
    // Called after the slip has been built and before it is made, so it can change the sale and
    // the integration flags the slip will read.
    std::function<void(TOpenSale&, RSlipIntegrations&, platform::Registry&)> set;
    QStringList present, absent;
  };
  // What decides the bands: the tax device's code brings the QR band even with ShowLoyaltyQR off;
  // ZRA changes the heading to TAX ITEM and puts the currency symbol in brackets after TOTAL only
  // if there is one; CreditFlag adds the client details; a voucher or loyalty card adds its
  // reference.
  const std::vector<Case> cases = {
      {"plain sale", [](auto&, auto&, auto&) {}, {"ITEM", "TOTAL"},
       {"Scan the QR code link", "Client Details", "TAX ITEM", "SDC: 77"}},
      {"FIRS with the QR setting off",
       [](TOpenSale& s, RSlipIntegrations& i, auto&) {
         i.FIRS_Active = true;
         s.gSlipInfo.FIRS_SID = "77";
         s.gSlipInfo.FIRS_QRCODE = "https://firs.example/q/1";
       },
       {"Scan the QR code link", "SDC: 77"},
       {"TAX ITEM"}},
      {"ZRA without a currency symbol",
       [](TOpenSale& s, RSlipIntegrations& i, auto&) {
         i.ZAR_Active = true;
         s.gCurrency.TheSymbol.clear();
       },
       {"TAX ITEM", "TOTAL"},
       {"TOTAL ("}},
      {"ZRA with a symbol",
       [](TOpenSale&, RSlipIntegrations& i, auto&) { i.ZAR_Active = true; },
       {"TAX ITEM", "TOTAL ($)"},
       {}},
      {"credit note", [](TOpenSale& s, auto&, auto&) { s.gCreditDetails.CreditFlag = true; },
       {"Client Details", "Name______________________", "Cell ______________________"},
       {"Scan the QR code link"}},
      {"redeemed loyalty voucher",
       [](TOpenSale& s, auto&, auto&) {
         s.gLoyatyInvDisc = 5;
         s.gLoyatyInvRef = "LV-2026-17";
       },
       {"LV-2026-17"},
       {"Client Details"}},
      {"loyalty card of the cloud service",
       [](TOpenSale&, RSlipIntegrations& i, auto&) {
         i.fLoyaltyActive = true;
         i.fLoyaltyBalance.cardNumber = "CARD-0042";
         i.fLoyaltyBalance.card_Type = "Gold Member";
       },
       {"Gold Member", "CARD-0042"},
       {}},
  };
  for (const Case& c : cases) {
    TOpenSale sale;
    FillSale(sale, SaleId);
    TSlipTemplate slip(sale, Ports());
    c.set(sale, slip.frxSlipUserDataSet.Integrations, Registry);
    slip.MakeSlip_2(false, false);
    const QString text = slip.Prepared().Text();
    for (const QString& t : c.present) EXPECT_TRUE(text.contains(t)) << c.what << ": " << t.toStdString();
    for (const QString& t : c.absent) EXPECT_FALSE(text.contains(t)) << c.what << ": " << t.toStdString();
    EXPECT_FALSE(text.contains('[')) << c.what << "\n" << text.toStdString();
  }
}

TEST_F(SlipPrintTest, LogoPrintsOnlyWithBothSettingsAndAReadableFile) {
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ASSERT_TRUE(logo.save(Home.Path("logo.png")));
  Home.WriteFile("broken.png", "not a picture");
  // Both switches must be on, one in section Slip and one in section Statement, and the file must
  // load. A missing or broken picture does not stop the slip; it prints as if the logo were off.
  const struct {
    bool image, showLogo;
    const char* file;
    bool printed;
  } cases[] = {{true, true, "logo.png", true},      {true, false, "logo.png", false},
               {false, true, "logo.png", false},    {true, true, "missing.png", false},
               {true, true, "broken.png", false}};
  for (const auto& c : cases) {
    Registry.WriteBool("Slip", "Image", c.image);
    Registry.WriteBool("Statement", "ShowLogo", c.showLogo);
    Registry.WriteString("Statement", "LogoLoc", Home.Path(c.file));
    // The same slip object is used throughout. It carries the logo in the first case, so the later
    // cases also show that picture and band height are taken back.
    Slip->MakeSlip_2(false, false);
    const PreparedReport& p = Slip->Prepared();
    EXPECT_EQ(Count(p, PreparedItem::Kind::Image), c.printed ? 1 : 0) << c.file << c.image << c.showLogo;
    // Without a logo the picture's band collapses: the address follows the company name closely.
    const double gap = FindText(p, "12 MAIN ROAD CAPE TOWN")->rect.top() - FindText(p, "Quelto Corner Shop")->rect.top();
    if (c.printed) {
      EXPECT_GT(gap, 20) << c.file;
    } else {
      EXPECT_LT(gap, 10) << c.file << c.image << c.showLogo;
    }
  }
}

TEST_F(SlipPrintTest, ShopTemplateReplacesTheBuiltInLayoutAndAnUnreadableOneIsLoggedAndIgnored) {
  // Starting from the built-in layout keeps the bands and objects the slip fills; the two changed
  // texts tell afterwards which layout was printed.
  platform::Report own = TSlipTemplate::BuiltInLayout();
  own.Object("Memo2").text = "ARTICLE";
  own.Object("CompanyMemo").text = "*** [Company] ***";
  QDir().mkpath(Home.Path("reports/slip"));
  const QString file = Home.Path("reports/slip/CashSlip.fr3");
  own.SaveLayout(file);
  Slip->MakeSlip_2(false, false);
  EXPECT_TRUE(Slip->Prepared().TextLines().contains("ARTICLE"));
  EXPECT_TRUE(Slip->Prepared().TextLines().contains("*** Quelto Corner Shop ***"));

  // A template of the Windows report designer is not ours to read: the slip keeps the layout it had.
  Home.WriteFile("reports/slip/CashSlip.fr3", "<?xml version=\"1.0\"?><TfrxReport Version=\"4.9\"></TfrxReport>");
  // A message handler is a plain function pointer, so its lambda cannot capture and the list has
  // to be static. Being static it also outlives the test, hence the clear.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
  Slip->MakeSlip_2(false, false);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(Slip->Prepared().TextLines().contains("ARTICLE"));
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged[0].contains("CashSlip.fr3") && logged[0].contains("was not read")) << logged[0].toStdString();

  // A layout whose top margin is 100 m would make a slip of that length: refused, the slip keeps its size.
  own.page.topMargin = 99999;
  // Marks the refused layout: had it been taken over, ENDLESS would appear in place of ARTICLE.
  own.Object("Memo2").text = "ENDLESS";
  own.SaveLayout(file);
  logged.clear();
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
  Slip->MakeSlip_2(false, false);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(Slip->Prepared().TextLines().contains("ARTICLE"));
  EXPECT_FALSE(Slip->Prepared().TextLines().contains("ENDLESS"));
  ASSERT_EQ(Slip->Prepared().PageCount(), 1);
  EXPECT_LT(Slip->Prepared().pages[0].height, 500);
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged[0].contains("CashSlip.fr3") && logged[0].contains("margins")) << logged[0].toStdString();

  // A fresh slip without a readable template prints the built-in layout.
  TSlipTemplate fresh(Sale, Ports());
  // This object never loaded a good layout, so it has nothing of the shop's to fall back on and
  // ITEM shows again. Messages logged meanwhile are swallowed.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  fresh.MakeSlip_2(false, false);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(fresh.Prepared().TextLines().contains("ITEM"));
}

TEST_F(SlipPrintTest, FailuresAreToldToTheCashierAndThePrintedSlipIsStillStored) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // A printer that does not answer.
  UsePrinter("tcp://127.0.0.1:1");
  // Expected dialogs are scripted before the call that raises them. The failed print leaves the
  // counter at 0 and makes PrintSlipOfSale return false, but storing does not depend on the
  // printer.
  Dialogs->ExpectMessage("A printing error ocured");
  EXPECT_FALSE(PrintSlipOfSale(*Slip, false, true));
  EXPECT_TRUE(QFileInfo::exists(Stored(1))) << "kept for the reprint";
  EXPECT_EQ(devices::ReadPrintCounter(Main(), SaleId), 0);

  // No slips folder can be made: the cashier hears of it, and of the slip that could not be stored.
  QDir(Home.Path("files/Slips")).removeRecursively();
  // A file under the folder's name makes creating the folder fail. The call below does not print,
  // so both messages come from storing alone.
  Home.WriteFile("files/Slips", "a file where the folder belongs");
  Dialogs->ExpectMessage("Cannot create dir ");
  Dialogs->ExpectMessage("A printing error ocured");
  EXPECT_FALSE(PrintSlipOfSale(*Slip, false, false));
  qInstallMessageHandler(nullptr);
  EXPECT_TRUE(Dialogs->Messages().contains("Cannot create dir " + Home.Path("files/Slips")))
      << Dialogs->Messages().join("|").toStdString();
}

// ---- the slip layout ----

class SlipReportTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  platform::Registry Registry;
};

TEST_F(SlipReportTest, FilledFromTheSlipTextAndPrintedAsPdf) {
  TOpenSale sale;
  FillSale(sale, 12);
  TSlipText text(sale);
  text.CompanyName = "Quelto Corner Shop";
  text.PaymentsDue = [](int) { return QList<RPaymentDue>(); };
  text.MakeSlip(false, RSlipSettings());
  TSlipReport slip;
  slip.Fill(text.Slip);
  const QString pdf = Home.Path("slip-layout.pdf");
  slip.ExportPdf(pdf);
  const QString out = RunTool("pdftotext", {"-layout", pdf, "-"});
  for (const QString& expected : QStringList{"Quelto Corner Shop", "QTY", "ITEM", "TAX SUMMARY"} + text.Slip.ProductMemo)
    EXPECT_TRUE(out.contains(expected.trimmed())) << expected.toStdString() << "\n" << out.toStdString();
  const QString shots = testsupport::ScreenshotFolder();
  QDir().mkpath(shots);
  EXPECT_TRUE(slip.Prepare().RenderPage(0, 203).save(shots + "/slip_layout.png"));
}

TEST_F(SlipReportTest, BeforePrintSizesTheHeaderBandsFromTheirTexts) {
  TSlipReport slip;
  // A single blank counts as no text, like the empty strings in the cases below.
  for (const char* name : {"WebLabel", "Tel_Label", "LocationLabel", "LoCation2Label"}) slip.Control(name).text = " ";
  slip.QuickRepBeforePrint();
  EXPECT_DOUBLE_EQ(slip.Band("ChildBand1").height, SlipPixelMm(1));
  EXPECT_DOUBLE_EQ(slip.Band("ChildBand2").height, SlipPixelMm(1));
  EXPECT_DOUBLE_EQ(slip.Band("ChildBand3").height, SlipPixelMm(43));
  // No web, telephone or location lines: the date band follows the title band at once.
  slip.Control("DateLabel").text = "09/03/2026";
  const PreparedReport p = slip.QuickRep.Prepare();
  EXPECT_NEAR(FindText(p, "09/03/2026")->rect.top(), slip.Band("QRBand1").height + SlipPixelMm(2) + 5.5, 1e-6);

  // One of the four texts is set in each case. Web and telephone decide ChildBand1, the two
  // location lines ChildBand2, and the band without a text stays at one pixel. The heights are
  // pixels; SlipPixelMm turns them into mm.
  const struct {
    const char* web;
    const char* tel;
    const char* loc;
    const char* loc2;
    double band1, band2;
  } cases[] = {{"shop@example.com", "", "", "", 26, 1},
               {"", "021 555", "", "", 46, 1},
               {"", "", "Main Road", "", 1, 30},
               {"", "", "", "Cape Town", 1, 52}};
  // One report object serves all the cases, so heights must also come down again: ChildBand1 goes
  // from 46 in the second case to 1 in the third.
  for (const auto& c : cases) {
    slip.Control("WebLabel").text = c.web;
    slip.Control("Tel_Label").text = c.tel;
    slip.Control("LocationLabel").text = c.loc;
    slip.Control("LoCation2Label").text = c.loc2;
    slip.Control("CustomerMemo").SetLines({"TO: A. Client"});
    slip.QuickRepBeforePrint();
    EXPECT_DOUBLE_EQ(slip.Band("ChildBand1").height, SlipPixelMm(c.band1)) << c.web << c.tel;
    EXPECT_DOUBLE_EQ(slip.Band("ChildBand2").height, SlipPixelMm(c.band2)) << c.loc << c.loc2;
    EXPECT_DOUBLE_EQ(slip.Band("ChildBand3").height, SlipPixelMm(69));
  }
}

TEST_F(SlipReportTest, LogoOrderNumberMarginAndNarrowing) {
  QImage logo(100, 40, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(Home.Path("logo.png")));
  const struct {
    bool image, showLogo, order;
    const char* file;
    // The band height is in pixels and converted at the check; orderTop is already in mm. The
    // label stays at 28.0 while it is hidden and moves to 123 pixels with a logo, or 50 without,
    // when it is shown.
    double band, orderTop;
    bool shown;
  } cases[] = {{true, true, false, "logo.png", 127, 28.0, true},
               {true, true, true, "logo.png", 150, SlipPixelMm(123), true},
               {false, true, false, "logo.png", 49, 28.0, false},
               {false, true, true, "logo.png", 75, SlipPixelMm(50), false},
               {true, true, false, "nothing.png", 49, 28.0, false}};
  for (const auto& c : cases) {
    Registry.WriteBool("Slip", "Image", c.image);
    Registry.WriteBool("Statement", "ShowLogo", c.showLogo);
    Registry.WriteString("Statement", "LogoLoc", Home.Path(c.file));
    TSlipReport slip;
    slip.Control("lb_OrderNumber").visible = c.order;
    slip.QuickRepBeforePrint();
    EXPECT_DOUBLE_EQ(slip.Band("QRBand1").height, SlipPixelMm(c.band)) << c.file << c.image << c.order;
    EXPECT_DOUBLE_EQ(slip.Control("lb_OrderNumber").top, c.orderTop);
    EXPECT_EQ(slip.Control("QRImage1").visible, c.shown);
  }

  // LMargin puts qrQty 10 pixels from the left. TShift takes 20 pixels off the page width, moves
  // the amount columns left by as much and narrows InfoMemo, so the amounts keep their distance
  // from the right edge.
  Registry.WriteInteger("Slip", "LMargin", 10);
  Registry.WriteInteger("Slip", "TShift", 20);
  TSlipReport slip;
  // Twice: the second print starts from the design again.
  slip.QuickRepBeforePrint();
  // If a second call started from the shifted layout, the page would lose 40 pixels, not the 20
  // expected below.
  slip.QuickRepBeforePrint();
  EXPECT_NEAR(slip.QuickRep.page.width, 74.1 - SlipPixelMm(20), 1e-9);
  EXPECT_NEAR(slip.Control("PriceT_M").left, 51.6 - SlipPixelMm(20), 1e-9);
  EXPECT_NEAR(slip.Control("ItemTotal_Label").left, 53.4 - SlipPixelMm(20), 1e-9);
  EXPECT_NEAR(slip.Control("PriceTotals_Memo").left, 38.4 - SlipPixelMm(20), 1e-9);
  EXPECT_NEAR(slip.Control("InfoMemo").width, 59.3 - SlipPixelMm(20), 1e-9);
  EXPECT_NEAR(slip.Control("ProductMemo").width, 37.9, 1e-9) << "not in the narrowed list";
  EXPECT_NEAR(slip.Control("qrQty").left, SlipPixelMm(10), 1e-9);
  EXPECT_NEAR(slip.Control("ProductMemo").left, 12.6, 1e-9) << "not moved by the margin";
}

TEST_F(SlipReportTest, PrintSendsTheSlipThenCutsAndKicksOnce) {
  LoopbackPrinter printer;
  TSlipReport slip;
  QStringList steps;
  slip.CutReceipt1 = [&] { steps << "cut"; };
  slip.Open_ViaPrinter = [&] { steps << "kick"; };
  slip.Control("ProductMemo").SetLines({"Tea"});
  slip.Print(printer.Target(), 2, "QueltoSlipReprint");
  const QList<QByteArray> jobs = printer.Jobs(1);
  ASSERT_EQ(jobs.size(), 1);
  const QByteArray one = SlipRasterBytes(slip.QuickRep.Prepare());
  // Both copies travel in one job with a single cut and kick after them, unlike the template slip,
  // which sends, cuts and kicks for each copy.
  EXPECT_EQ(jobs[0], one + one);
  EXPECT_EQ(steps, (QStringList{"cut", "kick"}));
}

TEST(InvoiceLayoutTest, ContinuousFormCarriesItsFixedTexts) {
  TInvoiceR invoice;
  invoice.Control("NameLabel").text = "Quelto Corner Shop";
  invoice.Control("ProductMemo").SetLines({"Flat White", "Almond Croissant"});
  invoice.Control("PriceTMemo").SetLines({"65.00", "28.00"});
  const PreparedReport p = invoice.Prepare();
  ASSERT_EQ(p.PageCount(), 1);
  EXPECT_DOUBLE_EQ(p.pages[0].width, 210);
  EXPECT_DOUBLE_EQ(p.pages[0].height, 140);
  const QStringList lines = p.TextLines();
  for (const char* t : {"Quelto Corner Shop", "TAX INVOICE", "STOCK CODE", "DESCRIPTION", "DISC%", "AMOUNT",
                        "Flat White", "28.00", "SUB TOTAL", "PRINT NAME", "SIGNATURE", "DATE"})
    EXPECT_TRUE(lines.contains(t)) << t;
  EXPECT_FALSE(lines.contains("Service Charge")) << "off by default";
  EXPECT_FALSE(lines.contains("Tax"));
  EXPECT_NEAR(FindText(p, "TAX INVOICE")->rect.left(), 10 + 69.6, 1e-9);
}

TEST(SalePrintButtonsTest, ReprintAsksForTheRightAndRestoresTheHotKeys) {
  // Right 51 is asked for before anything else; if it is refused, no later step runs and the click
  // reports false. The hot keys are off while the reprint form is shown, and on the scan page they
  // are not registered again afterwards. A new sale follows in both allowed cases.
  const struct {
    bool allowed, scanPage;
    QStringList steps;
  } cases[] = {{false, false, {"right 51"}},
               {true, false, {"right 51", "unregister", "reprint", "register", "new"}},
               {true, true, {"right 51", "unregister", "reprint", "new"}}};
  for (const auto& c : cases) {
    QStringList steps;
    RSalePrintButtons s;
    s.CheckAccess = [&](int right) {
      steps << QString("right %1").arg(right);
      return c.allowed;
    };
    s.UnregisterArrowHotKeys = [&] { steps << "unregister"; };
    s.ShowReprintForm = [&] { steps << "reprint"; };
    s.OnScanPage = [&] { return c.scanPage; };
    s.RegisterArrowHotKeys = [&] { steps << "register"; };
    s.NewSale = [&] { steps << "new"; };
    EXPECT_EQ(ReprintButtonClick(s), c.allowed);
    EXPECT_EQ(steps, c.steps);
  }
  // The panel has to be hidden before the chooser opens; with HideBPanel off it is not touched.
  for (bool hide : {true, false}) {
    QStringList steps;
    RSalePrintButtons s;
    s.HideBPanel = hide;
    s.HideButtonPanel = [&] { steps << "hide"; };
    s.OpenPrintForm = [&] { steps << "chooser"; };
    PrintButtonClick(s);
    EXPECT_EQ(steps, hide ? QStringList({"hide", "chooser"}) : QStringList({"chooser"}));
  }
}

}  // namespace
