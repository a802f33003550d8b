// Brenmoor's sales and stock files from a small store of sales, compared byte for byte with the files the
// firm expects.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/fiscal/BrenmoorExport.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// Ends the last line with a break too, so the comparisons also cover the end of the file.
QByteArray Crlf(std::initializer_list<const char*> lines) {
  QByteArray bytes;
  for (const char* line : lines) bytes += QByteArray(line) + "\r\n";
  return bytes;
}

// Fixture that fills the sales, product and barcode tables through small insert helpers and calls
// the export functions directly, with settings built in code. Store makes the common data set; the
// tests compare the written bytes.
class BrenmoorExportTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // Stays open for the whole test. Inserts and export use the same connection, so the export
    // sees the rows without a commit.
    Db->MainTransaction.StartTransaction();
    // Ends in a slash because the expected file names follow it directly.
    Settings.Folder = Home.Folder() + "export/";
    Settings.BranchCode = "BR07";
    Settings.BranchNumber = "0042";
    Settings.VatRate = "16";
    // Gives the date in the file names and in the stock lines. It differs from the sales period, 1
    // December, so a mix-up of the two would show.
    Settings.Day = QDate(2026, 12, 28);
  }
  QSqlQuery Sql(const QString& sql, const QVariantList& params = {}) {
    return ExecSql(Db->QueltoDBConnection.Db(), sql, params);
  }
  void Product(int id, double qty) {
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (?, ?, ?)", {id, "P" + QString::number(id), qty});
  }
  // The type decides the column: a "Bar C" code goes to the third field of a sales line and a
  // "Stock C" code to the last.
  void Barcode(int id, int product, const char* type, const char* code) {
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)", {id, product, type, code});
  }
  // A sale in the current-period tables, or with pPermanent in the permanent ones.
  void Sale(qint64 id, const QDateTime& at, const char* state, const char* total, const char* discount, int user,
            const QVariant& location = {}, bool pPermanent = false) {
    // A table name cannot be a bound parameter, so it is put into the text; the values are bound.
    Sql(QString("insert into %1 (OPENTABLEID, INVDATESTAMP, COMMENT, USERID, TOTAL, DISCOUNTED, GUID, LOCATION) "
                "values (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(pPermanent ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, at, state, user, total, discount, "G" + QString::number(id), location});
  }
  // The link number serves as the id of both the sold product and its link, so it must not repeat
  // within a pair of tables. The amounts are text, so decimals such as 15.0049 are handed over
  // exactly as written.
  void Line(qint64 sale, int link, int product, double qty, const char* total, const char* excl, double disc,
            bool pPermanent = false) {
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, DISC) values (?, ?, 'x', ?)")
            .arg(pPermanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {link, product, disc});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL) values (?, ?, ?, ?, ?, ?)")
            .arg(pPermanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {link, sale, link, qty, total, excl});
  }
  void Store() {
    Product(1, 3);
    // No barcode at all: its lines keep the field but leave it empty.
    Product(2, 2.5);
    // Products 3 and 4, with none and less than none, must not appear in the stock file.
    Product(3, 0);
    Product(4, -1);
    Barcode(1, 1, "Bar C", "6001001");
    Barcode(2, 1, "Stock C", "S1");
    Barcode(3, 3, "Stock C", "S3");
    Barcode(4, 3, "Bar C", "6003001");
    // A second bar code for product 3; the sales line is expected to carry only 6003001.
    Barcode(5, 3, "Bar C", "6003002");
    const QDate day(2026, 12, 1);
    // A normal sale: a plain line, a returned line (negative quantity) and a discounted line.
    Sale(101, QDateTime(day, QTime(9, 5, 7)), "closed", "115.00", "0", 3);
    Line(101, 1, 1, 2, "80.50", "70.00", 0);
    // The sign moves into its own field: quantity -1 and total -11.50 are written as "+", 1 and
    // 11.50.
    Line(101, 2, 2, -1, "-11.50", "-10.00", 0);
    // A discount moves the total to another field: 46.00 stands in the seventh, followed by the
    // 5.50, and the sixth is 0.00.
    Line(101, 3, 3, 1, "46.00", "40.00", 5.5);
    // A credit note: its total as stored, its lines "+" with absolute quantities.
    Sale(102, QDateTime(day, QTime(10, 0)), "credit", "-23.00", "-2.00", 4);
    Line(102, 4, 1, 1, "-23.00", "-20.00", 0);
    // A permanent sale with a number of ten digits, stamped at the period's last second; amounts to the
    // nearest cent.
    Sale(1234567890, QDateTime(day, QTime(23, 59, 59)), "closed", "15.00", "0", 5, {}, true);
    // VAT is taken before rounding: 15.0049 - 13.045 = 1.9599, written as 1.96, whereas the
    // rounded amounts 15.00 and 13.05 would give 1.95.
    Line(1234567890, 5, 2, 1.5, "15.0049", "13.045", 0, true);
    // Left out: a cloud sale, an open one, one of no value, one after the period.
    Sale(103, QDateTime(day, QTime(11, 0)), "closed", "10.00", "0", 3, "VOSK");
    Line(103, 6, 1, 1, "10.00", "8.62", 0);
    Sale(104, QDateTime(day, QTime(12, 0)), "open", "10.00", "0", 3);
    Line(104, 7, 1, 1, "10.00", "8.62", 0);
    Sale(105, QDateTime(day, QTime(13, 0)), "closed", "0", "0", 3);
    Line(105, 8, 1, 1, "0", "0", 0);
    // Midnight of the next day, one second after End.
    Sale(106, QDateTime(day.addDays(1), QTime(0, 0)), "closed", "10.00", "0", 3);
    Line(106, 9, 1, 1, "10.00", "8.62", 0);
  }
  // A file that cannot be opened reads as empty, so it fails a comparison with expected content.
  QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QDateTime Start() const { return QDateTime(QDate(2026, 12, 1), QTime(0, 0)); }
  // The end belongs to the period: the permanent sale stamped 23:59:59 is exported.
  QDateTime End() const { return QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59)); }

  brenmoor::RExportSettings Settings;
};

TEST_F(BrenmoorExportTest, SalesFileOfThePeriodIsTheFirmsFormatByteForByte) {
  Store();
  // The separators of the date and time stay "/" and ":" on a machine of another locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString file = brenmoor::WriteSalesFile(Db->QueltoDBConnection.Db(), Settings, Start(), End());
  // The default locale holds for the whole process, so it is put back at once, before later tests
  // format anything.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(file, Home.Folder() + "export/FRQ_VMI_VTA_BR07_28122026.TXT");
  // Sale numbers are padded to nine digits, so 101 becomes 000000101, while the ten digits of
  // 1234567890 are written in full. VAT is total less excl: 80.50 - 70.00 = 10.50 in the first
  // line.
  const QByteArray expected = Crlf({
      "00;BR07;01/12/2026;09:05:07;0042T000000101;ZAR;000001;0000000001;115.00;0.00;3",
      "01;003;6001001;-;2;80.50;0.00;0.00;0.00;70.00;10.50;16;99;S1",
      "01;003;;+;1;11.50;0.00;0.00;0.00;10.00;1.50;16;99;",
      "01;003;6003001;-;1;0.00;46.00;5.50;0.00;40.00;6.00;16;99;S3",
      "00;BR07;01/12/2026;10:00:00;0042T000000102;ZAR;000001;0000000001;-23.00;-2.00;4",
      "01;003;6001001;+;1;23.00;0.00;0.00;0.00;20.00;3.00;16;99;S1",
      "00;BR07;01/12/2026;23:59:59;0042T1234567890;ZAR;000001;0000000001;15.00;0.00;5",
      "01;003;;-;1.5;15.00;0.00;0.00;0.00;13.05;1.96;16;99;",
  });
  EXPECT_EQ(Read(file), expected);
}

TEST_F(BrenmoorExportTest, StockFileHoldsTheProductsInStock) {
  Store();
  const QString file = brenmoor::WriteStockFile(Db->QueltoDBConnection.Db(), Settings);
  EXPECT_EQ(file, Home.Folder() + "export/FRQ_VMI_INV_BR07_28122026.TXT");
  // Fractions keep a decimal point and whole numbers have none: 2.5 and 3.
  EXPECT_EQ(Read(file), Crlf({"BR07;003;6001001;3;20261228", "BR07;003;;2.5;20261228"}));
}

TEST_F(BrenmoorExportTest, NothingToWriteWritesNoFile) {
  // The second case passes invalid date-times, which must select nothing rather than everything.
  const struct {
    const char* what;
    QDateTime start, end;
  } cases[] = {
      {"a period without sales", QDateTime(QDate(2026, 11, 1), QTime(0, 0)), QDateTime(QDate(2026, 11, 30), QTime(23, 59))},
      {"no period (a cancelled dialog)", QDateTime(), QDateTime()},
  };
  // The store does hold sales and stock, so a missing file can only come from the period or,
  // further down, from the quantities.
  Store();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(brenmoor::WriteSalesFile(Db->QueltoDBConnection.Db(), Settings, c.start, c.end), QString());
    EXPECT_FALSE(QFile::exists(brenmoor::SalesFileName(Settings)));
  }
  // No product in stock: no stock file.
  Sql("update PRODUCT set QUANTITY = 0");
  // An empty name is the sign that nothing was written.
  EXPECT_EQ(brenmoor::WriteStockFile(Db->QueltoDBConnection.Db(), Settings), QString());
  EXPECT_FALSE(QFile::exists(brenmoor::StockFileName(Settings)));
}

TEST_F(BrenmoorExportTest, SecondExportOfTheDayReplacesTheFirst) {
  Store();
  const QString first = brenmoor::WriteSalesFile(Db->QueltoDBConnection.Db(), Settings, Start(), End());
  Sql("delete from OPENTABEL");
  // Leaves only the credit note. The second file is shorter than the first, so appended text or an
  // old tail would be noticed.
  Sql("delete from OPENTABLETEMP where OPENTABLEID <> 102");
  const QString second = brenmoor::WriteSalesFile(Db->QueltoDBConnection.Db(), Settings, Start(), End());
  EXPECT_EQ(first, second);
  EXPECT_EQ(Read(second), Crlf({"00;BR07;01/12/2026;10:00:00;0042T000000102;ZAR;000001;0000000001;-23.00;-2.00;4",
                                "01;003;6001001;+;1;23.00;0.00;0.00;0.00;20.00;3.00;16;99;S1"}));
}

}  // namespace
