/*
 * Reads the touch button rows of a page, inserts the ones that are missing and hands them back as
 * plain values. LoadPage reads the page in one query, then walks the button numbers and fills each
 * gap from DefaultRow with a key from NextBid. The inserts stay in the caller's transaction, so
 * the caller has to commit when `added` comes back true. TopSellers ranks products over two sets
 * of sales tables, and ReadOffThread lets a slow read run on a worker with its own connection,
 * reporting through `done`.
 */
#include "pos/entry/ButtonPages.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QHash>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlError>
#include <QtSql/QSqlRecord>
#include <cmath>
#include <memory>

#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace entry {

namespace {

// ReadRow takes these by position, so a column added or moved here must move there too. LEFT is
// quoted because it is a reserved word in Firebird.
constexpr const char* kRowColumns =
    "BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SIZE, BOLD, COLOR, BCOLOR, IMAGEPATH, TOP, \"LEFT\", WIDTH, HEIGHT, "
    "HINT, PRICEONBUTTON, PRICELOCATION";

RButtonFace ReadRow(const QSqlQuery& q) {
  RButtonFace r;
  r.BID = q.value(0).toInt();
  r.Name = q.value(1).toString();
  r.Page = q.value(2).toInt();
  r.Caption = q.value(3).toString();
  r.ProductID = q.value(4).toInt();
  r.Visible = q.value(5).toString();
  r.Size = q.value(6).toInt();
  r.Bold = q.value(7).toString();
  // Rows written by hand may leave the colours empty: the default font and the system's button face.
  r.Color = q.value(8).isNull() ? kDefaultFontColor : quint32(q.value(8).toInt());
  // The column is a signed 32-bit INTEGER, so the default 4278190095 is stored as -16777201; the
  // cast through quint32 turns it back into 4278190095 before it is widened to qint64.
  r.BColor = q.value(9).isNull() ? kButtonFaceColor : quint32(q.value(9).toInt());
  r.ImagePath = q.value(10).toString();
  r.Top = q.value(11).toInt();
  r.Left = q.value(12).toInt();
  r.Width = q.value(13).toInt();
  r.Height = q.value(14).toInt();
  r.Hint = q.value(15).toString();
  r.PriceOnButton = q.value(16).toBool();
  r.PriceLocation = q.value(17).toString();
  return r;
}

// Both prefixes are six characters long, which CategoryButtonNumber relies on when it cuts the
// number out of a name.
QString Prefix(TPageKind kind) { return kind == TPageKind::Product ? QStringLiteral("BitBtn") : QStringLiteral("Select"); }

int NextBid(const QSqlDatabase& db) { return int(NextGeneratorValue(QStringLiteral("BUTTONS"), db)); }

// Button 1 starts visible, so a new page has something to click; the others start hidden. On
// product page 3, button 1 reads "Click to edit" and button 2 is a hidden "P3 Pro2".
RButtonFace DefaultRow(TPageKind kind, int page, int n, const RBounds& b) {
  RButtonFace r;
  r.Name = ButtonControlName(kind, n);
  r.Page = page;
  r.Caption = kind == TPageKind::Product ? DefaultProductCaption(page, n) : QString("Category%1").arg(n);
  r.Visible = n == 1 ? QStringLiteral("true") : QStringLiteral("false");
  r.Size = kind == TPageKind::Product ? 10 : 18;
  r.Bold = QStringLiteral("true");
  r.Color = kDefaultFontColor;
  r.BColor = kButtonFaceColor;
  r.Top = b.Top;
  r.Left = b.Left;
  r.Width = b.Width;
  r.Height = b.Height;
  return r;
}

}  // namespace

QString ButtonControlName(TPageKind kind, int n) { return Prefix(kind) + QString::number(n); }

int CategoryButtonNumber(const QString& name) { return name.mid(6, 2).trimmed().toInt(); }

// On category page 2, button page 5 becomes 45 and 33 becomes 73, while 34 stays 34; on category
// page 1, 5 stays 5.
int ProductPageNumber(int selectPage, int page) {
  if (selectPage == 2 && page >= 1 && page <= kCategoryButtons) return page + kSecondMenuOffset;
  return page;
}

QString DefaultProductCaption(int page, int n) {
  if (n == 1) return QStringLiteral("Click to edit");
  return QString("P%1 Pro%2").arg(page).arg(n);
}

bool IsNavigationCaption(const QString& caption) {
  const QString bare = TCashForm::StripCaptionPrice(caption).toUpper();
  return bare == QLatin1String("NEXT ==>") || bare == QLatin1String("<== BACK");
}

QList<RButtonFace> LoadPage(const QSqlDatabase& db, TPageKind kind, int page, const std::function<RBounds(int)>& bounds,
                           bool& added) {
  added = false;
  const int count = kind == TPageKind::Product ? kProductButtons : kCategoryButtons;
  // One read of the page (index on PAGE) instead of a look-up per button.
  QHash<QString, RButtonFace> found;
  // Only the page's index is used: the name's range and an order by BID would walk every page's entries.
  QSqlQuery q = ExecSql(db,
                        QString("select %1 from BUTTONS where PAGE = ? and NAME || '' starting with ?").arg(kRowColumns),
                        {page, Prefix(kind)});
  // The rows arrive in no set order, so the lowest BID is kept by comparison: of two "BitBtn3"
  // rows with BID 90 and 12, 12 stays whichever comes first.
  while (q.next()) {
    RButtonFace r = ReadRow(q);
    const auto it = found.constFind(r.Name);
    if (it == found.cend() || it->BID > r.BID) found.insert(r.Name, r);
  }
  QList<RButtonFace> rows;
  rows.reserve(count);
  // Walking the numbers, not the hash, puts button n at index n - 1 of the result.
  for (int n = 1; n <= count; ++n) {
    const QString name = ButtonControlName(kind, n);
    if (const auto it = found.constFind(name); it != found.cend()) {
      rows << *it;
      continue;
    }
    // Bounds are asked for missing buttons only; without a `bounds` function the new row gets
    // zeros.
    RButtonFace r = DefaultRow(kind, page, n, bounds ? bounds(n) : RBounds{});
    r.BID = NextBid(db);
    // Colours are stored as Windows keeps them, in a signed 32-bit INTEGER.
    ExecSql(db,
            "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SIZE, BOLD, COLOR, BCOLOR, MARGIN, "
            "ALIGNMENT, TOP, \"LEFT\", WIDTH, HEIGHT, LISTPRICE, SUBMENU, HINT) "
            "values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 2, 2, ?, ?, ?, ?, true, false, '')",
            {r.BID, r.Name, r.Page, r.Caption, r.Visible, r.Size, r.Bold, qint32(quint32(r.Color)),
             qint32(quint32(r.BColor)), r.Top, r.Left, r.Width, r.Height});
    added = true;
    rows << r;
  }
  return rows;
}

QString LoadScanButtonRow(const QSqlDatabase& db, bool& added) {
  added = false;
  QSqlQuery q = ExecSql(db, "select first 1 VISIBLE from BUTTONS where NAME = 'BCButton' order by BID");
  if (q.next()) return q.value(0).toString();
  ExecSql(db,
          "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SIZE, BOLD, COLOR, LISTPRICE, SUBMENU) "
          "values (?, 'BCButton', 0, 'Scan Barcodes [6]', 0, 'true', 14, 'true', ?, true, false)",
          {NextBid(db), qint32(kScanButtonFontColor)});
  added = true;
  return QStringLiteral("true");
}

std::optional<int> TopSellersButtonID(const QSqlDatabase& db, const QString& name) {
  // A blank name returns before the query, as it could otherwise match a category button with an
  // empty caption.
  if (name.trimmed().isEmpty()) return std::nullopt;
  QSqlQuery q = ExecSql(db,
                        "select first 1 BID from BUTTONS where NAME starting with 'Select' and VISIBLE = 'true' "
                        "and lower(CAPTION) = lower(?) order by PAGE, BID",
                        {name});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

QList<RTopSeller> TopSellers(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to, int limit) {
  // Each table set is read from the month's headers through their date index (the outer joins keep the
  // optimizer from starting at the sold lines); credit notes count cost and total negative.
  static const QString kSet = QStringLiteral(
      "select P.PRODUCTNAME, P.CATEGORIE, P.PRODUCTID, L.QUANTITY, "
      "case when O.COMMENT = 'credit' then -L.COST else L.COST end as COST, "
      "case when O.COMMENT = 'credit' then -L.TOTAL else L.TOTAL end as TOTAL "
      "from %1 O left join %2 L on L.OPENTABLEID = O.OPENTABLEID "
      "left join %3 P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
      "where O.INVDATESTAMP between ? and ? and (O.COMMENT = 'closed' or O.COMMENT = 'credit') "
      "and P.PRODUCTSSOLDID is not null");
  // A negative limit becomes 0. Grouping includes the name and category, so a product sold under
  // two names takes two lines. Ties in quantity fall back to name, then product number, which
  // keeps the ranking repeatable.
  const QString sql =
      "select first " + QString::number(std::max(0, limit)) +
      " PRODUCTNAME, CATEGORIE, PRODUCTID, sum(QUANTITY), sum(COST), sum(TOTAL) from (" +
      kSet.arg("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD") + " union all " +
      kSet.arg("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") +
      ") S group by PRODUCTNAME, CATEGORIE, PRODUCTID order by 4 desc, 1, 3";
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Numbers then arrive as text, so the money columns reach Currency without passing through a
  // double.
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!q.prepare(sql)) throw EDatabaseError("Top sellers: " + q.lastError().text());
  // The period is bound twice because each half of the union has its own pair of marks.
  for (const QVariant& v : {QVariant(from), QVariant(to), QVariant(from), QVariant(to)}) q.addBindValue(v);
  if (!q.exec()) throw EDatabaseError("Top sellers: " + q.lastError().text());
  QList<RTopSeller> list;
  while (q.next()) {
    RTopSeller t;
    t.RowNum = int(list.size()) + 1;
    t.ProductName = q.value(0).toString();
    t.Categorie = q.value(1).toString();
    t.ProductID = q.value(2).toInt();
    t.Quantity = q.value(3).toDouble();
    const platform::Currency cost = platform::Currency::FromVariant(q.value(4));
    const platform::Currency total = platform::Currency::FromVariant(q.value(5));
    // Dividing by the size of the quantity leaves the sign to the money. With quantity 4, cost 10
    // and total 18, the units are 2.50 and 4.50, GP is 8.00 and GPP 44.44.
    const double absQty = std::fabs(t.Quantity);
    if (t.Quantity == 0) {
      t.Unit_Cost = cost.Rounded(2);
      t.Unit_Retail_Excl = total.Rounded(2);
    } else {
      const platform::Currency q4 = platform::Currency::FromDouble(absQty);
      // A quantity too small for Currency turns into zero there, which would make this a division
      // by zero.
      t.Unit_Cost = q4.IsZero() ? platform::Currency() : (cost / q4).Rounded(2);
      t.Unit_Retail_Excl = q4.IsZero() ? platform::Currency() : (total / q4).Rounded(2);
    }
    t.Total_Cost = cost.Rounded(2);
    t.Total_Retail = total.Rounded(2);
    // Taken from the unrounded sums, so it can differ by a cent from the two rounded totals:
    // 10.004 less 5.006 gives 5.00, not 4.99.
    t.GP = (total - cost).Rounded(2);
    t.GPP = total.IsZero() ? platform::Currency() : ((total - cost) * platform::Currency(100) / total).Rounded(2);
    list << t;
  }
  return list;
}

}  // namespace entry

// ---- reading off the screen's thread ----

namespace entry {

void ReadOffThread(QObject* context, std::function<void(const QSqlDatabase&)> read,
                   std::function<void(const QString& error)> done) {
  static QAtomicInteger<int> serial = 0;
  const QString name = QString("OffThreadRead%1").arg(serial.fetchAndAddRelaxed(1));
  QString database, user, password;
  // The settings are copied on the calling thread, so the worker has no need to touch the shared
  // connection object.
  if (dmDBConnection) {
    database = dmDBConnection->QueltoDBConnection.Database;
    user = dmDBConnection->QueltoDBConnection.UserName;
    password = dmDBConnection->QueltoDBConnection.Password;
  }
  auto error = std::make_shared<QString>();
  QThread* thread = QThread::create([=] {
    try {
      if (database.isEmpty()) throw EDatabaseError("No store database is open.");
      // Created inside the worker because Qt allows a database connection to be used only in the
      // thread that made it.
      TFDConnection connection(name);
      connection.Database = database;
      connection.UserName = user;
      connection.Password = password;
      connection.Open();
      TFDTransaction transaction(connection);
      transaction.StartTransaction();
      try {
        read(connection.Db());
      } catch (...) {
        transaction.Rollback();
        connection.Close();
        throw;
      }
      // A read-only end of the worker's transaction.
      transaction.Commit();
      connection.Close();
    } catch (const platform::Exception& e) {
      *error = e.Message();
    } catch (const std::exception& e) {
      *error = QString::fromLocal8Bit(e.what());
    }
  });
  // With `context` as receiver, Qt runs this on that object's thread and drops it once the object
  // is destroyed. Both connections are made before start, so even a very quick read cannot finish
  // unnoticed.
  QObject::connect(thread, &QThread::finished, context, [error, done = std::move(done)] { done(*error); });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

}  // namespace entry
