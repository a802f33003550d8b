// Product pictures on a real store: fetching over HTTP and HTTPS from peers on loopback, storing and
// clearing a product's link, loading its stored picture, and linking or renaming a folder of pictures.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/ProductPictures.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

// A small but real PNG, so that loading it goes through the image decoder. Its size of 8 by 6 is
// checked again after a fetch.
QByteArray Png() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Four products with short names, one of which also has a barcode, are what the folder runs match
// file names against. PRODUCT_IMAGE starts without links, so what Links returns was put there by
// the test itself.
class ProductPicturesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The position in the list gives the product id: "Coke 2" is 1 and "Milk" is 4. The expected
    // links below rely on this order.
    const QStringList names{"Coke 2", "Apple", "Bread", "Milk"};
    for (int id = 1; id <= 4; ++id)
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE, QUANTITY, PLINKEDFLAG) "
              "values (?, ?, 1, 1, 0, false)",
              {id, names[id - 1]});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Bar C', 'BR-77')");
    Commit();
  }
  // Gives each stored link as "product=path", ordered by product, so that a whole state can be
  // compared with one list; an empty list means that no row is left.
  QStringList Links() {
    QSqlQuery q = ExecSql(Sql(), "select PRI_PRODUCTID, PRI_PATH_URL from PRODUCT_IMAGE order by PRI_PRODUCTID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "=" + q.value(1).toString();
    return rows;
  }
  // A folder of pictures below the program folder, holding these files and sub-folders ("name/").
  QString Folder(const QStringList& entries) {
    // Each file gets the same PNG bytes whatever its extension, which is enough because the folder
    // runs go by file names.
    const QString dir = Home.Path("pictures");
    for (const QString& e : entries)
      if (e.endsWith('/'))
        QDir().mkpath(dir + "/" + e);
      else
        Home.WriteBytes("pictures/" + e, Png());
    return dir;
  }
  // Sub-folders are left out and hidden files included, so a file renamed to a hidden name would
  // still be noticed.
  QStringList Files() { return QDir(Home.Path("pictures")).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(ProductPicturesTest, AnAddressIsHttpOrWwwInAnyCase) {
  // The start of the text decides, and nothing is trimmed: "www" alone is enough, while a blank
  // before "http" already makes it no address.
  const struct {
    const char* path;
    bool address;
  } cases[] = {{"http://shop/a.png", true}, {"HTTPS://shop/a.png", true}, {"WWW.shop.com/a.png", true},
               {"www", true},              {" http://shop/a.png", false}, {"/srv/pics/a.png", false},
               {"ftp://shop/a.png", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(stock::IsPictureAddress(c.path), c.address) << c.path;
}

TEST_F(ProductPicturesTest, OnlyAPictureFromAnHonestPeerWithinTheLimitsLoads) {
  testsupport::TestCertificates ours, theirs;
  testsupport::FakeHttpPeer plain, secure(&ours), stranger(&theirs);
  const QByteArray png = Png();
  // The three peers give identical replies, so the refusal of the stranger's picture can only come
  // from its certificate.
  for (testsupport::FakeHttpPeer* peer : {&plain, &secure, &stranger}) {
    peer->SetReply("/pic.png", {200, png, 0, false, "image/png"});
    peer->SetReply("/text.png", {200, "<html>no picture</html>", 0, false, "text/html"});
    peer->SetReply("/slow.png", {200, png, 3000, false, "image/png"});
    // The zeros come after a complete PNG, so the picture itself is intact; at more than 300 KB it
    // breaks the limit of 256 KB set below.
    peer->SetReply("/big.png", {200, png + QByteArray(300 * 1024, '\0'), 0, false, "image/png"});
    peer->SetReply("/gone.png", {500, {}, 0, true, "image/png"});
  }
  // Only the authority behind the secure peer is given here, with 1.5 seconds and 256 KB as the
  // limits. The slow reply takes 3 seconds and so has to be given up.
  const stock::RPictureFetch limits{ours.CaFile(), 1500, 256 * 1024};
  const struct {
    QString url;
    bool loads;
  } cases[] = {
      {plain.BaseUrl() + "/pic.png", true},
      {secure.BaseUrl() + "/pic.png", true},
      {plain.BaseUrl() + "/missing.png", false},  // 404
      {plain.BaseUrl() + "/text.png", false},
      {plain.BaseUrl() + "/slow.png", false},
      {plain.BaseUrl() + "/big.png", false},
      {plain.BaseUrl() + "/gone.png", false},
      {stranger.BaseUrl() + "/pic.png", false},  // a certificate of another authority
      {"file://" + Home.Path("x.png"), false},
      {"httpx://127.0.0.1/pic.png", false},
  };
  for (const auto& c : cases) {
    QElapsedTimer took;
    took.start();
    const QImage image = stock::FetchPicture(c.url, limits);
    EXPECT_EQ(!image.isNull(), c.loads) << c.url.toStdString();
    // The bound of 2800 ms lies below the 3000 ms of the slow reply, so it holds only if the fetch
    // stops at its own time limit instead of waiting for the peer.
    EXPECT_LT(took.elapsed(), 2800) << c.url.toStdString();
  }
  EXPECT_EQ(stock::FetchPicture(plain.BaseUrl() + "/pic.png", limits).size(), QSize(8, 6));
  const auto calls = plain.Calls();
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls.first().Headers.value("user-agent"),
            "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)");
}

TEST_F(ProductPicturesTest, TheMainFormLoadsOnlyAPictureIntoTheLabelAndEmptiesItOtherwise) {
  testsupport::TestCertificates ours;
  testsupport::FakeHttpPeer secure(&ours);
  // LoadImageURL takes no limits from its caller, so the authority's file has to be in the
  // settings before the first HTTPS load.
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("Pictures", "cafile", ours.CaFile());
  secure.SetReply("/pic.png", {200, Png(), 0, false, "image/png"});
  secure.SetReply("/text.png", {200, "plain words", 0, false, "text/plain"});
  // Ten seconds and ten megabytes at most, whatever the peer does.
  EXPECT_EQ(stock::PictureFetchSettings().TimeoutMs, 10000);
  EXPECT_EQ(stock::PictureFetchSettings().MaxBytes, 10 * 1024 * 1024);
  QLabel label;
  EXPECT_TRUE(stock::LoadImageURL(secure.BaseUrl() + "/pic.png", &label));
  EXPECT_FALSE(label.pixmap().isNull());
  // The first of these meets a label that still shows the picture loaded above, so a null pixmap
  // afterwards means it was really emptied. A local path and an empty text are refused too, since
  // neither is an address.
  const QString failing[] = {secure.BaseUrl() + "/text.png", secure.BaseUrl() + "/none.png", Home.Path("a.png"), ""};
  for (const QString& url : failing) {
    EXPECT_FALSE(stock::LoadImageURL(url, &label)) << url.toStdString();
    EXPECT_TRUE(label.pixmap().isNull()) << url.toStdString();
  }
}

TEST_F(ProductPicturesTest, ClearingDeletesTheRowAndALaterStoreMakesANewKey) {
  // The blanks around the address are dropped before it is stored. A second address for the same
  // product changes the row in place and keeps its PRI_ID, while an address of blanks alone counts
  // as empty and deletes the row.
  stock::UpdateProdImageURL(2, "  http://shop/apple.png  ");
  const int first = Scalar("select PRI_ID from PRODUCT_IMAGE where PRI_PRODUCTID = 2").toInt();
  EXPECT_EQ(Links(), QStringList{"2=http://shop/apple.png"});
  EXPECT_TRUE(Scalar("select PRI_ACTIVE from PRODUCT_IMAGE").toBool());
  stock::UpdateProdImageURL(2, "http://shop/apple2.png");
  EXPECT_EQ(Scalar("select PRI_ID from PRODUCT_IMAGE where PRI_PRODUCTID = 2").toInt(), first);
  stock::UpdateProdImageURL(2, "   ");
  EXPECT_EQ(Links(), QStringList{});
  stock::UpdateProdImageURL(2, "http://shop/apple3.png");
  EXPECT_GT(Scalar("select PRI_ID from PRODUCT_IMAGE where PRI_PRODUCTID = 2").toInt(), first);
}

TEST_F(ProductPicturesTest, AStoredPathWithLeadingBlanksLoadsTrimmedAndComesBackAsStored) {
  Home.WriteBytes("pics/milk.png", Png());
  const QString stored = "  " + Home.Path("pics/milk.png");
  // The row is inserted directly because UpdateProdImageURL would trim the leading blanks that are
  // needed here.
  ExecSql(Sql(), "insert into PRODUCT_IMAGE (PRI_ID, PRI_PRODUCTID, PRI_PATH_URL, PRI_ACTIVE) values (-1, 4, ?, true)",
          {stored});
  Commit();
  QLabel label;
  // Starts with a leftover text so that the checks prove the variable is written in both cases:
  // with the stored path, blanks included, when there is a link, and with an empty text when there
  // is none.
  QString file = "stale";
  EXPECT_TRUE(stock::GetProdImageURL(4, &label, file));
  EXPECT_EQ(file, stored);
  EXPECT_FALSE(label.pixmap().isNull());
  EXPECT_FALSE(stock::GetProdImageURL(3, &label, file));
  EXPECT_EQ(file, "");
  EXPECT_TRUE(label.pixmap().isNull());
}

TEST_F(ProductPicturesTest, AFolderIsLinkedByNameOrCodeAndItsOwnEntriesAreCountedButNeverLinked) {
  const QString dir = Folder({"Coke 2.5L.jpg", "apple.png", "BR-77.jpg", "Nobody.jpg", ".hidden.png", "sub/"});
  // A file's key ends at its first dot: "Coke 2.5L.jpg" gives "Coke 2", which is product 1, and
  // ".hidden.png" gives nothing. "apple" matches Apple in another case, and BR-77 matches the
  // barcode of Bread. That leaves five candidates, of which Nobody and sub find no product.
  const stock::RBulkPictures run = stock::BulkPictures(Sql(), dir, {}, {}, false);
  EXPECT_EQ(run.Entries, 8);  // ".", ".." and six entries
  EXPECT_EQ(run.Linked, 3);
  EXPECT_EQ(run.Candidates, 5);  // the hidden file's key is empty
  EXPECT_EQ(Links(), (QStringList{"1=" + dir + "/Coke 2.5L.jpg", "2=" + dir + "/apple.png", "3=" + dir + "/BR-77.jpg"}));
  EXPECT_TRUE(run.Report.contains("Not Linked: Nobody.jpg"));
  EXPECT_TRUE(run.Report.contains("Not Linked: sub"));
  EXPECT_EQ(run.Report.first(), "Bulk Load: " + dir + "/");
  EXPECT_EQ(run.Report.last(), "Found and linked: 3 out of 5");
}

TEST_F(ProductPicturesTest, LinkingWithARemoveTextMatchesTheEditedNameButLinksTheFileAsItLies) {
  const QString dir = Folder({"IMG_Bread.jpg", "img_milk.png"});
  // "img_" is removed in any case, so "IMG_Bread" is looked up as "Bread". With the last argument
  // false no file is renamed, and the link must hold the name on disk or it would lead nowhere.
  const stock::RBulkPictures run = stock::BulkPictures(Sql(), dir, "img_", "", false);
  EXPECT_EQ(Links(), (QStringList{"3=" + dir + "/IMG_Bread.jpg", "4=" + dir + "/img_milk.png"}));
  EXPECT_EQ(Files(), (QStringList{"IMG_Bread.jpg", "img_milk.png"}));
  EXPECT_EQ(run.Report.last(), "Found and linked: 2 out of 2");
}

TEST_F(ProductPicturesTest, RenamingTouchesOnlyFilesOfTheFolderNeverOntoANameAlreadyThere) {
  const QString dir = Folder({"old Bread.jpg", "OLD Milk.jpg", "old Apple.jpg", "Apple.jpg", "old dir/"});
  // With the last argument true the run renames and links nothing, hence "0 out of 0". "OLD
  // Milk.jpg" loses its prefix despite the capitals. "old Apple.jpg" stays because Apple.jpg
  // exists, and "old dir" stays because it is a folder, which leaves two renamed files.
  const stock::RBulkPictures run = stock::BulkPictures(Sql(), dir, "old ", "", true);
  EXPECT_EQ(Files(), (QStringList{"Apple.jpg", "Bread.jpg", "Milk.jpg", "old Apple.jpg"}));
  EXPECT_TRUE(QFileInfo(dir + "/old dir").isDir());
  EXPECT_TRUE(run.Report.contains("Not renamed, Apple.jpg is already there: old Apple.jpg"));
  EXPECT_EQ(run.Renamed, 2);
  EXPECT_EQ(run.Report.last(), "Found and linked: 0 out of 0");
  EXPECT_EQ(Links(), QStringList{});
  // A replacement that would lead out of the folder is refused before anything is touched.
  for (const char* replace : {"../", "a/b", "a\\b", ".."})
    EXPECT_THROW(stock::BulkPictures(Sql(), dir, "Apple", replace, true), platform::Exception) << replace;
  EXPECT_EQ(Files(), (QStringList{"Apple.jpg", "Bread.jpg", "Milk.jpg", "old Apple.jpg"}));
}

TEST_F(ProductPicturesTest, TheFolderRunWritesTheDaysReportOpensItsFolderAndSaysWhere) {
  // The report's name carries the day as 05122026, so the clock has to stand still for the path to
  // be known in advance.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
  const QString dir = Folder({"Apple.png", "Mango.png"});
  testsupport::ScopedDialogs dialogs;
  // Both questions are cancelled, and the run still goes ahead, with nothing removed from the
  // names.
  dialogs->ExpectInput("Remove substring", std::nullopt).ExpectInput("Replace substring with", std::nullopt);
  const QString report = QDir(Form->theApplocation).filePath("temp/ImageBulkImport05122026.txt");
  dialogs->ExpectMessage("Export file: " + report);
  // A picked picture is passed, not a folder; the run covers the folder it lies in, as the line
  // about Mango.png shows.
  stock::BulkLoadProdImage(dir + "/Apple.png", false);
  // The clock is released before the first ASSERT, because a failure there would leave the test
  // early with the time still fixed.
  platform::Clock::Reset();
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // Two pictures plus the entries "." and ".." make 4. value(1) gives an empty text for a report
  // that is too short, where indexing would be out of range.
  EXPECT_EQ(lines.value(1), "Image Count: 4");
  EXPECT_TRUE(lines.contains("Not Linked: Mango.png"));
  EXPECT_EQ(lines.last(), "Found and linked: 1 out of 2");
  // It is the report's folder that is opened, not the report itself.
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(QFileInfo(report).absolutePath()).toString()});
  EXPECT_EQ(Links(), QStringList{"2=" + dir + "/Apple.png"});
}

TEST_F(ProductPicturesTest, ARefusedReplacementStopsTheRunWithAClearMessage) {
  const QString dir = Folder({"Apple.png"});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Remove substring", "Apple").ExpectInput("Replace substring with", "../Apple");
  dialogs->ExpectMessage("may not hold");
  // The refusal that BulkPictures throws ends here as a message to the user. The file keeps its
  // name, and no report folder is opened.
  stock::BulkLoadProdImage(dir + "/Apple.png", true);
  EXPECT_EQ(Files(), QStringList{"Apple.png"});
  EXPECT_TRUE(Form->Opened.isEmpty());
}

}  // namespace
