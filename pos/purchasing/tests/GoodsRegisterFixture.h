/*
 * Fills the store of StockServicesTest with two suppliers, two products, six goods lines and two
 * payments, and commits them before a test body runs. The amounts, dates and spellings are chosen
 * so that rounding, credit notes, upper and lower case and period limits show up in the lists.
 * Derived tests call this SetUp before their own changes and read grids back through Show, printed
 * files through PdfText. A changed row here shifts expected sums and row counts in the tests built
 * on it.
 */
#pragma once
// A store with a month of supplier invoices, a credit note, an expense line without a credit-note mark,
// and one payment to and one receipt from a supplier; today is 20 March 2026.
#include <QtCore/QProcess>

#include "pos/core/DBGrid.h"
#include "pos/purchasing/GoodsRecievedViews.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace goodsregister {

// These have to match the SUPPLIERID values written out in SetUp, as the categories below match
// its CATEGORYID values.
constexpr int kAcme = 1, kBeta = 2;
constexpr int kBakery = 50, kDry = 51;

// Amounts are kept as text, so that 10.005 reaches the database as written and not as a binary
// fraction. Product 0 together with category 0 stands for a line without a product.
struct RLine {
  int id, supplier;
  const char *number, *link, *received;
  int product;
  const char *name, *total, *vat, *creditNote, *creditFlag, *fwtm;
  int category, user;
};

class GoodsRegisterTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC, PHONE, VATREGNO) values "
                   "(1, 'ACME FOODS', 'yes', 'yes', '011 555 0101', '4011')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC, MOBILE) values "
                   "(2, 'BETA SUPPLIES', 'no', 'no', '082 555 0202')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (50, 'BAKERY')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (51, 'DRY GOODS')");
    Add({1, "Croissant", 20, "4.0000", "20.0000"});
    Add({2, "Flour", 100, "1.0000", "0"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Stock C', 'SC-CRO')");
    const RLine lines[] = {
        {1, kAcme, "INV-1", "", "2026-03-20 08:00:00", 1, "Croissant", "40", "6", "no", "no", "sav", kBakery, 1},
        {2, kAcme, "INV-1", "", "2026-03-20 08:00:00", 2, "Flour", "10.005", "1.5", "no", "no", "sav", kDry, 1},
        {3, kBeta, "inv-1", "", "2026-03-20 10:00:00", 1, "Croissant", "20", "0", "no", "no", "mft", kBakery, 1},
        {4, kAcme, "CN-1", "INV-1", "2026-03-20 09:00:00", 1, "Croissant", "8", "1.2", "yes", "yes", "sav", kBakery, 1},
        {5, kAcme, "INV-0", "", "2026-03-02 12:00:00", 2, "Flour", "100", "15", "no", "yes", "sav", kDry, 2},
        {6, kBeta, "INV-9", "", "2026-03-20 11:00:00", 0, "Delivery", "5", "0", "", "no", "sav", 0, 1},
    };
    // The quantity is fixed at 1 in the statement, so the same amount serves as cost price and as
    // total.
    for (const RLine& l : lines)
      ExecSql(Sql(),
              "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, LINKTOINVNO, DATERECEIVED, PRODUCTID, "
              "PRODUCTNAME, QUANTITY, BONUS, CREDITQTY, COSTPRICE, TOTAL, VAT, CREDITNOTE, CREDITFLAG, FWTM, CATEGORYID, "
              "USERID, SELPERKILOGRAM, PORTSTATUS) values (?, ?, ?, ?, ?, ?, ?, 1, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'no', "
              "'NONE')",
              {l.id, l.supplier, l.number, l.link, QDateTime::fromString(l.received, "yyyy-MM-dd HH:mm:ss"), l.product,
               l.name, l.total, l.total, l.vat, l.creditNote, l.creditFlag, l.fwtm, l.category, l.user});
    Payment(1, kAcme, "PAY-1", "23", "3", "credit");
    Payment(2, kBeta, "REC-1", "11.5", "1.5", "debit");
    Commit();
  }
  // Writes the booking first and then the supplier's entry that points to it. The booking's number
  // is 1000 + id, so payment 1 is booking 1001.
  void Payment(int id, int supplier, const char* ref, const char* amount, const char* vat, const char* direction) {
    ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, DESCRIPTION) values "
                   "(?, '2026-03-20', ?, ?, ?, 'supplier')",
            {1000 + id, amount, vat, direction});
    ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE) values "
                   "(?, ?, ?, '2026-03-20', ?)",
            {id, supplier, 1000 + id, ref});
  }

  // The fields of every row, joined by "|".
  static QStringList Show(const TClientDataSet& d, const QStringList& fields) {
    QStringList out;
    for (int row : d.VisibleBookmarks()) {
      QStringList cells;
      for (const QString& f : fields) {
        const QVariant v = d.Value(row, d.FieldIndex(f));
        const bool money = f == "Total" || f == "VAT" || f == "TotInc" || f == "Balance" || f == "TotalIncl";
        cells << (money ? platform::Currency::FromVariant(v).Format(2) : v.toString());
      }
      out << cells.join('|');
    }
    return out;
  }
  // The "-" sends the text to standard output. If pdftotext isn't installed or fails to start, the
  // result is an empty string, so a test looking for text in it fails.
  static QString PdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

}  // namespace goodsregister
