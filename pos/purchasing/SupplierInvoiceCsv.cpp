/*
 * Reads a CSV file of supplier invoices, writes each accepted line to the register in a write unit
 * of its own, and leaves a log of what happened to every line. A line is split into fields,
 * checked for a refusal, then written; the outcome gathers the log texts and counts on the way.
 * Supplier and category keys found by one line are kept for the later lines of the run. The log
 * file is written after the last line, so a failure there undoes no imported line.
 */
#include "pos/purchasing/SupplierInvoiceCsv.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <optional>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/Numbers.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/SupplierRecord.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace purchasing {

using platform::Currency;

namespace {

// Columns count from 1. A column past the end of a short line reads as empty text, so a short line
// is refused or defaulted instead of failing here.
QString Text(const QStringList& f, int column) { return f.value(column - 1).trimmed(); }

QString Number(const QStringList& f, int column) {
  QString v = f.value(column - 1).trimmed();
  if (v.isEmpty()) return QStringLiteral("0");
  // Spaces used to group thousands would stop the parse: "1 250.00" becomes "1250.00".
  v.remove(QLatin1Char(' '));
  return v;
}

QString Stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

}  // namespace

RCsvInvoiceFields ReadCsvInvoiceLine(const QString& pLine) {
  QString clean = pLine;
  clean.remove(QLatin1Char('"'));
  const QStringList f = platform::SplitCsvLine(clean.trimmed());
  RCsvInvoiceFields r;
  r.AccNumber = Text(f, 1);
  r.Supplier = Text(f, 2);
  r.DateText = Text(f, 3);
  r.InvoiceNo = Text(f, 4);
  // Column 8 is read twice because it holds either a word or a number. When blank it gives an
  // empty text and "0", which is later taken as an invoice whose amount carries no VAT.
  r.KindText = Text(f, 8);
  r.KindNumber = Number(f, 8);
  r.ExpenseCat = Text(f, 9);
  r.Amount = Number(f, 11);
  return r;
}

QString CsvInvoiceRefusal(const RCsvInvoiceFields& pFields, QDateTime& pDate) {
  // The date is parsed before the other checks but reported last, so a line with several errors
  // names the blank supplier or number first.
  const bool dated = ParseDMYDateTime(pFields.DateText, pDate, true);
  if (pFields.Supplier.isEmpty()) return QStringLiteral("Error Description: Supplier name can not be blank");
  if (pFields.InvoiceNo.isEmpty()) return QStringLiteral("Error Description: Invoice number can not be blank");
  if (!dated) return QStringLiteral("Error Description: Date Format is not correct - dd/mm/yyyy");
  return {};
}

qint64 WriteCsvInvoiceLine(const QSqlDatabase& db, const RCsvInvoiceFields& pFields, const QDateTime& pDate,
                           const RCsvImportContext& pContext, RCsvLineKeys& pKeys) {
  // Checked before the supplier is looked up, so a line with an unreadable amount throws before
  // anything is written.
  const std::optional<Currency> amount = Currency::Parse(pFields.Amount);
  if (!amount) throw platform::Exception("'" + pFields.Amount + "' is not a valid floating point value");
  const bool credit = pFields.KindText.compare(QLatin1String("CR"), Qt::CaseInsensitive) == 0;
  const std::optional<double> kind = platform::Number(pFields.KindNumber);
  const bool inclusive = !credit && kind && *kind == 1.0;
  Currency total = *amount, vat, cost = *amount;
  // The VAT is the difference, so total and VAT add up to the amount in the file: 115 with ExclVat
  // returning 100 gives total and cost 100 and VAT 15. Without an ExclVat function the whole
  // amount becomes the total and VAT is 0. A credit note never comes here; its amount keeps its
  // sign and the CREDITNOTE column marks it.
  if (inclusive) {
    total = cost = Currency::FromDouble(pContext.ExclVat ? pContext.ExclVat(amount->ToDouble()) : amount->ToDouble());
    vat = *amount - total;
  }

  if (pKeys.SupplierID == 0) {
    std::optional<int> supplier = stock::FindSupplierByName(db, pFields.Supplier, true);
    if (!supplier) {
      stock::RSupplierRecord r;
      r.CompanyName = pFields.Supplier;
      r.AccNumber = pFields.AccNumber;
      r.VatReg = QStringLiteral("yes");
      r.TypeOfAcc = QStringLiteral("no");
      r.STDate = QStringLiteral("25");
      supplier = stock::AddNewCompany(db, r, std::nullopt);
      // The throw leaves the line's write unit, so no register line is written without a supplier.
      if (!supplier) throw platform::Exception(QStringLiteral("The supplier could not be added"));
    }
    pKeys.SupplierID = *supplier;
  }
  // A missing category comes back as -1, not 0, so once the caller has kept it the same name is
  // not looked up again.
  if (pKeys.ExpenseCatID == 0) pKeys.ExpenseCatID = stock::GetStockCategory(db, -1, pFields.ExpenseCat);

  const QDateTime now = pContext.Now.isValid() ? pContext.Now : QDateTime::currentDateTime();
  // Upload is set: the line has no stock to post.
  const QVariantList values = {pFields.InvoiceNo,
                               pFields.InvoiceNo,
                               "Creditor Import " + Stamp(now),
                               pKeys.SupplierID,
                               credit ? QStringLiteral("yes") : QStringLiteral("no"),
                               pContext.UserID,
                               pDate,
                               pDate,
                               pDate,
                               now,
                               total.ToVariant(),
                               vat.ToVariant(),
                               cost.ToVariant(),
                               pKeys.ExpenseCatID};
  // Only a line an earlier import wrote is corrected; a captured stock line of that number stays as it is.
  // The number's own index finds it, whatever the size of the register.
  QSqlQuery earlier = ExecSql(db,
                              "select first 1 GOODSID from GOODSRECIEVED where upper(INVOICENO) = upper(?) and "
                              "SUPPLIERID + 0 = ? and PORTSTATUS || '' = 'IMPORT' and PRODUCTID + 0 = 0 "
                              "order by GOODSID + 0",
                              {pFields.InvoiceNo, pKeys.SupplierID});
  // The "+ 0" and "|| ''" in the query keep the database from choosing indexes on those columns.
  // Importing a file again lands here and corrects its rows instead of doubling them; of several
  // matches the lowest GOODSID is taken.
  if (earlier.next()) {
    const qint64 id = earlier.value(0).toLongLong();
    earlier.finish();
    // The placeholders stand in the same order as in the insert below, with the key last, because
    // both statements bind the same list. A column added to one has to be added to the other at
    // the same place.
    ExecSql(db,
            "update GOODSRECIEVED set STATUS = 'complete', PORTSTATUS = 'IMPORT', PORTGROUP = ?, INVOICENO = ?, "
            "PRODUCTNAME = ?, SUPPLIERID = ?, PRODUCTID = 0, CATEGORYID = -1, UPLOAD = true, FWTM = 'sav', "
            "CREDITNOTE = ?, CREDITFLAG = 'no', LINKTOINVNO = '', USERID = ?, SELPERKILOGRAM = 'no', "
            "DATERECEIVED = ?, POSTDATE = ?, POSTTIME = ?, DATALASTUPDATED = ?, TOTAL = ?, VAT = ?, COSTPRICE = ?, "
            "EXPENSECATID = ?, QUANTITY = 1, BONUS = 0, CREDITQTY = 0 where GOODSID = ?",
            values + QVariantList{id});
    return id;
  }
  earlier.finish();
  // The key is drawn before the insert, so it can be returned without reading the row back.
  const qint64 id = NextGeneratorValue(QStringLiteral("GOODSRECIEVED"), db);
  ExecSql(db,
          "insert into GOODSRECIEVED (STATUS, PORTSTATUS, PORTGROUP, INVOICENO, PRODUCTNAME, SUPPLIERID, PRODUCTID, "
          "CATEGORYID, UPLOAD, FWTM, CREDITNOTE, CREDITFLAG, LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, "
          "POSTDATE, POSTTIME, DATALASTUPDATED, TOTAL, VAT, COSTPRICE, EXPENSECATID, QUANTITY, BONUS, CREDITQTY, "
          "GOODSID) values ('complete', 'IMPORT', ?, ?, ?, ?, 0, -1, true, 'sav', ?, 'no', '', ?, 'no', ?, ?, ?, ?, "
          "?, ?, ?, ?, 1, 0, 0, ?)",
          values + QVariantList{id});
  return id;
}

RCsvImportOutcome ImportSupplierInvoiceLines(const QString& pFileName, const QStringList& pLines,
                                             const RCsvImportContext& pContext) {
  RCsvImportOutcome out;
  const QDateTime now = pContext.Now.isValid() ? pContext.Now : QDateTime::currentDateTime();
  out.Records = int(pLines.size());
  out.Log << "Import log file for fileName: " + QFileInfo(pFileName).fileName() << "Date: " + Stamp(now)
          << "Record count: " + QString::number(out.Records);
  // Stays empty while the server can be reached; once set, each later line is refused with this
  // same reason.
  QString lost;
  QHash<QString, int> suppliers, categories;  // by name in upper case, for this run
  for (int i = 0; i < pLines.size(); ++i) {
    const QString& line = pLines[i];
    QDateTime date;
    const RCsvInvoiceFields fields = ReadCsvInvoiceLine(line);
    const QString refusal = CsvInvoiceRefusal(fields, date);
    // Logs the line as it came, then the reason, and counts it, so every refused line takes two
    // log entries and adds one to Refused.
    const auto refuse = [&](const QString& why) {
      ++out.Refused;
      out.Log << "Error for import line: " + line << why;
    };
    if (!lost.isEmpty()) {
      refuse("Exception Error: " + lost);
    } else if (!refusal.isEmpty()) {
      refuse(refusal);
    } else {
      try {
        // Declared outside the unit because the keys it fills are needed after the unit has ended.
        RCsvLineKeys keys;
        RunWriteUnit([&](const QSqlDatabase& db) {
          // A name not met yet gives 0, the value that asks for a lookup. Setting the keys inside
          // the unit means that each run of it starts from the kept keys, not from those of a run
          // that was rolled back.
          keys = {suppliers.value(fields.Supplier.toUpper()), categories.value(fields.ExpenseCat.toUpper())};
          WriteCsvInvoiceLine(db, fields, date, pContext, keys);
        });
        // Kept only once written: a supplier made by a unit that failed is not there.
        suppliers.insert(fields.Supplier.toUpper(), keys.SupplierID);
        categories.insert(fields.ExpenseCat.toUpper(), keys.ExpenseCatID);
        out.CategoryMissing = out.CategoryMissing || keys.ExpenseCatID == -1;
        out.Log << "Success " + line;
      } catch (const std::exception& e) {
        const auto* pe = dynamic_cast<const platform::Exception*>(&e);
        // The loss shows either in the type of the exception or in the state of the connection,
        // since another exception may be the first sign of it. The connection module may be null,
        // hence the test before its use.
        const bool gone = dynamic_cast<const ELinkLost*>(&e) ||
                          (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
        const QString why = gone ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString(e.what());
        // Without the server the lines left cannot be written either; they are logged, not tried.
        if (gone) lost = why;
        refuse("Exception Error: " + why);
      }
    }
    // Called for refused lines too, so the progress reaches the full count.
    if (pContext.LineDone) pContext.LineDone(i + 1, int(pLines.size()));
  }
  out.Log << "Number of records not imported: " + QString::number(out.Refused);
  return out;
}

RCsvImportOutcome ImportSupplierInvoiceFile(const QString& pFileName, const QString& pFallbackFolder,
                                            const RCsvImportContext& pContext) {
  QFile file(pFileName);
  if (!file.open(QIODevice::ReadOnly)) throw platform::Exception(file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll returns what it could read even after an error, so the error is asked for separately;
  // otherwise the first part of a file would be imported as if it were whole.
  if (file.error() != QFileDevice::NoError) throw platform::Exception(file.errorString());
  file.close();
  // "\r\n" stands first in the pattern so that the pair counts as one break and not as two with an
  // empty line between. A header and two lines, each ended by a break, split into four parts; the
  // two removals below leave the two lines.
  QStringList lines = platform::DecodeTextFile(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's own line break
  if (!lines.isEmpty()) lines.removeFirst();                           // the header
  RCsvImportOutcome out = ImportSupplierInvoiceLines(pFileName, lines, pContext);

  const QByteArray log = (out.Log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  const QString name = "LogFile_" + QFileInfo(pFileName).fileName();
  // The CSV file's own folder comes first, and the first folder that takes the log ends the loop.
  for (const QString& folder : {QFileInfo(pFileName).absolutePath(), pFallbackFolder}) {
    if (folder.isEmpty()) continue;
    const QString path = QDir(folder).filePath(name);
    try {
      platform::WriteFileWhole(path, log);
      out.LogFile = path;
      // Drops the failure of the first folder when the fallback worked, so a text left in
      // LogFailure means that no log was written. When both fail, the reason of the last one tried
      // stays.
      out.LogFailure.clear();
      break;
    } catch (const platform::Exception& e) {
      out.LogFailure = e.Message();
    }
  }
  return out;
}

}  // namespace purchasing
