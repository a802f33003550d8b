#include "pos/catalogue/InventoryBulk.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Exception.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductRemoval.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

QDateTime Now() { return platform::Clock::Now(); }

QString CaseFn(bool pUpper) { return pUpper ? QStringLiteral("upper") : QStringLiteral("lower"); }

}  // namespace

void DeleteItemCodes(const QList<int>& pProducts) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (int pid : pProducts) ExecSql(db, "delete from BARCODE where BARCODE.PRODUCTID = ?", {pid});
  });
}

int DeleteDuplicateItemCodes() {
  int removed = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    removed = ExecSql(db,
                      "delete from BARCODE b where exists (select 1 from BARCODE k where k.BARCODE = b.BARCODE and "
                      "k.PRODUCTID = b.PRODUCTID and k.BARCODEID < b.BARCODEID)")
                  .numRowsAffected();
  });
  return removed;
}

RSupplierUse SupplierUse(int pSupplierID) {
  RSupplierUse use;
  RunWriteUnit([&](const QSqlDatabase& db) {
    use = {};
    QSqlQuery s = ExecSql(db, "select COMPANYNAME from SUPPLIER where SUPPLIERID = ?", {pSupplierID});
    if (!s.next()) return;
    use.Found = true;
    use.CompanyName = s.value(0).toString();
    use.Goods = ExecSql(db, "select first 1 1 from GOODSRECIEVED where SUPPLIERID = ?", {pSupplierID}).next();
    use.Sold = ExecSql(db, "select first 1 1 from PRODUCTSSOLD where SUPPID = ?", {pSupplierID}).next() ||
               ExecSql(db, "select first 1 1 from PRODUCTSSOLDTEMP where SUPPID = ?", {pSupplierID}).next() ||
               ExecSql(db, "select first 1 1 from BEANSSOLD where SUPPID = ?", {pSupplierID}).next();
    QSqlQuery p = ExecSql(db, "select PRODUCTID from RELATEDSUPPP where SUPPLIERID = ? order by RELATEDSUPPPID",
                          {pSupplierID});
    while (p.next()) use.Products << p.value(0).toInt();
  });
  return use;
}

bool DeleteSupplierRow(int pSupplierID) {
  bool done = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    done = false;
    // Links to products that are gone do not keep the supplier.
    if (ExecSql(db,
                "select first 1 1 from RELATEDSUPPP r join PRODUCT p on p.PRODUCTID = r.PRODUCTID "
                "where r.SUPPLIERID = ?",
                {pSupplierID})
            .next())
      return;
    ExecSql(db, "delete from SUPPLIER where SUPPLIERID = ?", {pSupplierID});
    ExecSql(db, "delete from RELATEDSUPPP where SUPPLIERID = ?", {pSupplierID});
    done = true;
  });
  return done;
}

RFileDelete DeleteProductsByFile(const QString& pPath, const std::function<void(int, int)>& step) {
  RFileDelete result;
  const QFileInfo info(pPath);
  result.LogPath = QDir(info.absolutePath()).filePath(QStringLiteral("DeleteProduct.csv"));
  const QList<platform::CsvRecord> lines = platform::ReadCsvFile(pPath);
  result.Log << "Import log file for fileName: " + info.fileName();
  result.Log << "Date: " + QLocale::system().toString(Now(), QLocale::ShortFormat);
  result.Log << "Record count: " + QString::number(std::max<qsizetype>(0, lines.size() - 1));
  const auto save = [&] {
    QFile out(result.LogPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      throw platform::Exception("The log " + result.LogPath + " cannot be written: " + out.errorString());
    out.write((result.Log.join('\n') + '\n').toUtf8());
  };
  try {
    for (qsizetype i = 1; i < lines.size(); ++i) {
      if (step) step(int(i), int(lines.size() - 1));
      const QStringList f = lines[i].Fields;
      try {
        if (f.size() < 34)
          throw platform::Exception("Line " + QString::number(lines[i].Line) + " has " + QString::number(f.size()) +
                                    " columns, 34 needed: " + lines[i].Raw);
        const QString guid = f[33], name = f[0];
        QStringList lineLog;
        bool refused = false;
        int deleted = 0;
        RunWriteUnit([&](const QSqlDatabase& db) {
          lineLog.clear();
          refused = false;
          deleted = 0;
          const auto remove = [&](const char* sql, const QString& value, const QString& logged) {
            QSqlQuery q = ExecSql(db, QString::fromLatin1(sql), {value});
            if (!q.next()) return false;
            const int pid = q.value(0).toInt();
            const QString pname = q.value(1).toString();
            q.finish();
            if (const QString why = stock::DeleteRefusal(db, pid, pname); !why.isEmpty()) {
              lineLog << why.simplified();
              refused = true;
              return true;
            }
            if (MainForm) MainForm->StockServices().Track_Product(pid, stock::FirstSupplier(db, pid), "delete", QString());
            // The rows that go with a product are the same whichever screen deletes it.
            stock::DeleteProductRows(db, pid);
            lineLog << logged + "," + guid + "," + name;
            ++deleted;
            return true;
          };
          if (!remove("select first 1 PRODUCTID, PRODUCTNAME from PRODUCT where GUID = ?", guid, "Deleted GUID"))
            lineLog << "GUID Not Found," + guid + "," + name;
          remove("select first 1 PRODUCTID, PRODUCTNAME from PRODUCT where PRODUCTNAME = ?", name, "Deleted NAME");
        });
        result.Log << lineLog;
        result.Deleted += deleted;
        if (refused) ++result.Errors;
      } catch (const platform::Exception& e) {
        result.Log << e.Message();
        ++result.Errors;
      }
    }
  } catch (...) {
    save();
    throw;
  }
  save();
  return result;
}

int DeleteAllLocations() {
  int n = 0;
  RunWriteUnit([&](const QSqlDatabase& db) { n = ExecSql(db, "delete from LOCATION").numRowsAffected(); });
  return n;
}

int LinkToLocation(const QList<int>& pProducts, const QString& pLocation) {
  int added = 0;
  const QString loc = pLocation.toUpper();
  RunWriteUnit([&](const QSqlDatabase& db) {
    added = 0;
    for (int pid : pProducts) {
      if (ExecSql(db, "select first 1 1 from LOCATION where TABLEID = ? and upper(LOCATION) = ?", {pid, loc}).next())
        continue;
      ExecSql(db,
              "insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values (-1, ?, ?, 0, "
              "false)",
              {pid, loc});
      ++added;
    }
  });
  return added;
}

void ChangeProductNameCase(bool pUpper) {
  const QString fn = CaseFn(pUpper);
  RunWriteUnit([&](const QSqlDatabase& db) {
    const QDateTime now = Now();
    ExecSql(db, "update PRODUCT set PRODUCTNAME = " + fn + "(PRODUCTNAME), INVDESCRIPTION = " + fn +
                    "(INVDESCRIPTION), LOGDATE = ?",
            {now});
    ExecSql(db, "update GOODSRECIEVED set PRODUCTNAME = " + fn + "(PRODUCTNAME), DATALASTUPDATED = ?", {now});
    ExecSql(db, "update PRODUCTSSOLD set PRODUCTNAME = " + fn + "(PRODUCTNAME)");
    ExecSql(db, "update PRODUCTSSOLDTEMP set PRODUCTNAME = " + fn + "(PRODUCTNAME)");
  });
}

void ChangeSupplierNameCase(bool pUpper) {
  const QString fn = CaseFn(pUpper);
  RunWriteUnit([&](const QSqlDatabase& db) { ExecSql(db, "update SUPPLIER set COMPANYNAME = " + fn + "(COMPANYNAME)"); });
}

int PrefixItemCodes(const QList<int>& pProducts, const QString& pChar, const QString& pStart, int pLength) {
  int changed = 0;
  if (pStart.isEmpty() || pLength <= 0) return 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    changed = 0;
    for (int pid : pProducts) {
      QList<QPair<qint64, QString>> codes;
      QSqlQuery q = ExecSql(db, "select BARCODEID, BARCODE from BARCODE where PRODUCTID = ? and TYPE = 'Bar C'", {pid});
      while (q.next()) codes.append({q.value(0).toLongLong(), q.value(1).toString()});
      q.finish();
      for (const auto& [id, code] : codes) {
        if (code.size() != pLength || !code.startsWith(pStart)) continue;
        ExecSql(db, "update BARCODE set BARCODE = ? where BARCODEID = ?", {(pChar + code).toUpper(), id});
        ++changed;
      }
    }
  });
  return changed;
}

int SetProductsMake(const QList<int>& pProducts, int pMakerID) {
  int changed = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    changed = 0;
    const QDateTime now = Now();
    for (int pid : pProducts)
      changed += ExecSql(db, "update PRODUCT set MAKERID = ?, LOGDATE = ? where PRODUCTID = ?", {pMakerID, now, pid})
                     .numRowsAffected();
  });
  return changed;
}

bool SetInvoiceConstraint(const QString& pLiters) {
  bool ok = false;
  const double liters = QLocale::system().toDouble(pLiters.trimmed(), &ok);
  if (!ok) return false;
  // The old row goes only together with the new one coming.
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "delete from INVCONSTRAINTS where INVC_FIELD_NAME = 'Volume_Constraint'");
    ExecSql(db,
            "insert into INVCONSTRAINTS (INVC_ID, INVC_NAME, INVC_DATECREATED, INVC_STATUS, INVC_FIELD_NAME, "
            "INVC_CONSTRAINT) values (-1, 'Liquor Volume', ?, 'A', 'Volume_Constraint', ?)",
            {Now(), liters});
  });
  return true;
}

QString InvoiceConstraint() {
  QString value;
  RunWriteUnit([&](const QSqlDatabase& db) {
    QSqlQuery q = ExecSql(db, "select first 1 INVC_CONSTRAINT from INVCONSTRAINTS where INVC_FIELD_NAME = "
                              "'Volume_Constraint'");
    value = q.next() ? QLocale::system().toString(q.value(0).toDouble()) : QString();
  });
  return value;
}

}  // namespace inventory
