// Purchase documents from outside: a supplier's order file and a branch invoice package imported by the
// request thread into pending documents, and the purchases the ZRA holds for the store.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/purchasing/BookOutRecords.h"
#include "pos/purchasing/PurchaseOrderImports.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/LabelList.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

using platform::Currency;

namespace purchasing {

namespace {

// The count is checked on the header line alone. A conversion adds one column before these and one
// after them, so the converted header has 21.
constexpr int kHeaderFields = 19;

// Removes every quote, not only an outer pair, so "A","B" becomes A,B before the header fields are
// counted or a row is written.
QString Cleaned(QString line) { return line.remove(u'"').trimmed(); }

// A ZRA amount; nullopt when it is no number.
std::optional<Currency> Amount(const QString& pText) {
  // Blank text counts as zero rather than as an error. An exact currency reading is tried first,
  // and the floating-point reading is only the fallback for text that Currency::Parse does not
  // take.
  const QString text = pText.trimmed();
  if (text.isEmpty()) return Currency();
  if (const std::optional<Currency> c = Currency::Parse(text)) return c;
  if (const std::optional<double> d = platform::Number(text)) return Currency::FromDouble(*d);
  return std::nullopt;
}

// Turns an unreadable amount into an exception that names the purchase or item, so a bad figure
// stops the import instead of being stored as zero.
Currency AmountOf(const QString& pText, const QString& pWhat) {
  const std::optional<Currency> c = Amount(pText);
  if (!c) throw platform::Exception("The ZRA purchase " + pWhat + " holds an amount that is not a number: \"" + pText + "\"");
  return *c;
}

// Blank or unreadable quantities come back as 0. The unit price functions below rely on that value
// to skip their division.
double QuantityOf(const R_ZRA_Purchase_Item& pItem) {
  const std::optional<double> q = platform::Number(pItem.qty.trimmed());
  return q ? *q : 0;
}

// The generator name is joined into the statement because an identifier cannot be bound as a
// parameter, so pass only fixed names here. Firebird generators stand outside transactions: an
// import that is rolled back leaves a gap in the numbers but never hands one out twice.
int NextKey(const QSqlDatabase& db, const QString& pGenerator) {
  QSqlQuery q = ExecSql(db, "SELECT NEXT VALUE FOR " + pGenerator.toUpper() + " FROM RDB$DATABASE");
  // No row, or a value that is not positive, becomes -1.
  const qint64 v = q.next() ? q.value(0).toLongLong() : 0;
  return v <= 0 ? -1 : int(v);
}

}  // namespace

// Writes a copy of the supplier's file with pGuid in front of every data row, which marks the rows
// as one import. The source file is only read. The copy goes into the same folder, so that folder
// must be writable.
RPOFileConversion ConvertPurchaseOrderFile(const QString& pFile, const QString& pGuid) {
  RPOFileConversion out;
  const QFileInfo info(pFile);
  if (!info.isFile()) return out;
  // The size is tested before the file is read, so an oversized file is never loaded. The read
  // further down is capped as well, in case the file grows in between.
  if (info.size() > kPurchaseFileMaxBytes) {
    out.Result = TPOFileResult::TooLarge;
    return out;
  }
  QFile file(pFile);
  if (!file.open(QIODevice::ReadOnly)) return out;
  // The two-character break must come first in the pattern. Otherwise a Windows line end would
  // match as two breaks and put a blank row after each line.
  QStringList lines = platform::DecodeTextFile(file.read(kPurchaseFileMaxBytes + 1)).split(QRegularExpression("\r\n|\n|\r"));
  // A file that ends with a line break has no empty last line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  // A file of zero bytes splits into one empty string, which was just removed, so it ends here. A
  // file holding a single line break keeps one blank line and fails the header count instead.
  if (lines.isEmpty()) {
    out.Result = TPOFileResult::Empty;
    return out;
  }
  const QString header = Cleaned(lines.first());
  if (header.split(u',').size() != kHeaderFields) {
    out.Result = TPOFileResult::BadHeader;
    return out;
  }
  QStringList converted{QStringLiteral("GUID,") + header + QStringLiteral(",ITEMGUID")};
  for (qsizetype i = 1; i < lines.size(); ++i) converted << pGuid + u',' + Cleaned(lines[i]) + u',';
  out.Converted = info.absolutePath() + QStringLiteral("/IMPORT_PO.csv");
  try {
    platform::WriteCsvFile(out.Converted, converted);
  } catch (const platform::Exception&) {
  }
  out.Result = QFile::exists(out.Converted) ? TPOFileResult::Converted : TPOFileResult::NotConverted;
  return out;
}

// Success gives an empty text. The switch has no default branch, so a compiler that warns about
// unhandled enum values can point here when a result is added; the last return covers a value
// outside the enum.
QString POFileMessage(TPOFileResult pResult) {
  switch (pResult) {
    case TPOFileResult::Converted: return {};
    case TPOFileResult::Missing: return QStringLiteral("File does not exist");
    case TPOFileResult::Empty: return QStringLiteral("The file does not contain data");
    case TPOFileResult::BadHeader: return QStringLiteral("Header count is not correct");
    case TPOFileResult::TooLarge:
      // Shifting right by 20 bits divides by 1,048,576, so a limit of 5,242,880 bytes would show
      // as 5 MB.
      return QStringLiteral("The file is larger than %1 MB and is not imported").arg(kPurchaseFileMaxBytes >> 20);
    case TPOFileResult::NotConverted: return QStringLiteral("File could not be converted");
  }
  return {};
}

// Reads fixed positions and does not look at the separators: 2024-03-05 14:07:09 gives 2024, 3, 5
// and 14, 7, 9. The caller's time stands in for a text that is too short or holds an impossible
// date or time.
QDateTime ParseZRADateTime(const QString& pText, const QDateTime& pNow) {
  // Positions count from 1, hence the subtraction. A month, day or time part that is no number
  // becomes -1, which makes the date or the time invalid below.
  const auto part = [&pText](int from, int count) {
    bool ok = false;
    const int v = pText.mid(from - 1, count).toInt(&ok);
    return ok ? v : -1;
  };
  const QDate date(part(1, 4), part(6, 2), part(9, 2));
  const QTime time(part(12, 2), part(15, 2), part(18, 2));
  if (pText.size() < 19 || !date.isValid() || !time.isValid()) return pNow;
  return QDateTime(date, time);
}

// The ZRA sends the taxable amount for the whole line, so it is divided by the quantity: 100 for 3
// units gives 33.3333. With a quantity of 0 the line amount itself is returned, which avoids
// dividing by zero.
Currency ZraUnitCost(const R_ZRA_Purchase_Item& pItem) {
  const Currency taxable = AmountOf(pItem.taxblAmt, "item " + pItem.itemCd);
  const double qty = QuantityOf(pItem);
  return qty == 0 ? taxable : (taxable / Currency::FromDouble(qty)).Rounded(4);
}

// Works like the unit cost, on the line's VAT: 16 for 3 units gives 5.3333. Throws when the VAT
// amount is not a number.
Currency ZraUnitVat(const R_ZRA_Purchase_Item& pItem) {
  const Currency vat = AmountOf(pItem.vatAmt, "item " + pItem.itemCd);
  const double qty = QuantityOf(pItem);
  return qty == 0 ? vat : (vat / Currency::FromDouble(qty)).Rounded(4);
}

// Writes one pending document with its lines for each purchase not imported before. It opens no
// transaction of its own, so the caller must supply one: an exception at a later purchase leaves
// the earlier ones already written on db.
RZraImportOutcome ImportZraPurchases(const QSqlDatabase& db, const TZRA_Purchase& pPurchases, int pUserID,
                                     const QDateTime& pNow) {
  RZraImportOutcome out;
  QSqlQuery account = ExecSql(db, "select EXPENSECATID from EXPENSECAT where EXPENSECAT = 'STOCK' ");
  // Without a STOCK account the lines are still written, with -1 as their account.
  const QVariant stockAccount = account.next() ? account.value(0) : QVariant(-1);
  account.finish();
  QSqlQuery user = ExecSql(db, "select GUID from USERS where USERID = ?", {pUserID});
  // An unknown user gives a null string value, so the document's USER_GUID is stored as NULL.
  const QVariant userGuid = user.next() ? user.value(0) : QVariant(QMetaType(QMetaType::QString));
  user.finish();
  for (const R_ZRA_Purchase& p : pPurchases) {
    // Identifies a purchase by supplier and invoice number together, since two suppliers may use
    // the same invoice number. Supplier 100 with invoice 57 gives 100inv57.
    const QString key = (p.spplrTpin + QStringLiteral("inv") + p.spplrInvcNo).left(220);
    // Amounts are read before anything of the purchase is written.
    const Currency taxable = AmountOf(p.totTaxblAmt, key), tax = AmountOf(p.totTaxAmt, key);
    // Holds unit cost and unit VAT per item, in the order of itemList. The insert loop reads it by
    // the same index, so neither list may be filtered or sorted alone.
    QList<std::pair<Currency, Currency>> amounts;
    for (const R_ZRA_Purchase_Item& i : p.itemList) amounts << std::pair{ZraUnitCost(i), ZraUnitVat(i)};

    // Matches the key and the origin text that the insert below stores. Changing either in one
    // place only would import the same purchases again on the next fetch. A purchase repeated
    // within one fetch is caught too, because its first copy is already visible on this
    // connection.
    QSqlQuery seen = ExecSql(db, "select first 1 1 from BOOKOUT where REFERENCE_OTHER = ? and ORIGIN = 'zra import'", {key});
    if (seen.next()) {
      ++out.Skipped;
      continue;
    }
    seen.finish();
    // Suppliers are matched by name without regard to case, not by their tax number. A supplier
    // created for one purchase is therefore found again by the next purchase in the same run.
    QSqlQuery supplier = ExecSql(db, "select first 1 SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = upper(?)", {p.spplrNm});
    int supplierID = supplier.next() ? supplier.value(0).toInt() : 0;
    supplier.finish();
    if (supplierID == 0) {
      supplierID = NextKey(db, "GEN_SUPPLIER_SUPPLIERID");
      ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, ACCNUMBER, STDATE, VATREG, AIRTIME) "
                  "values (?, ?, ?, 31, 'yes', '0')",
              {supplierID, p.spplrNm, p.spplrTpin});
    }
    const int bookOutID = NextKey(db, "GEN_BOOKOUT_BOOKOUTID");
    // The document and all its lines carry this value, the document as GUID and the lines as
    // UNIQUE_JOB.
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // The total is stored with tax, so 100 taxable and 16 tax give COST_TOTAL 116 and VAT_TOTAL
    // 16. The document date comes from the purchase, or from pNow when its date cannot be read,
    // while the time of day is always that of the import.
    ExecSql(db,
            "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, DATE_DUE, DATECREATED, LASTUPDATED, "
            "REFERENCE, BOOKOUT_TYPE, GUID, SUPPLIERID, COST_TOTAL, ORIGIN, SUPPLIER, STATUS, VAT_TOTAL, CREDIT, "
            "REFERENCE_OTHER, USER_GUID) values (?, ?, ?, ?, ?, ?, ?, ?, 'zra order', ?, ?, ?, 'zra import', ?, "
            "'pending', ?, ?, ?, ?)",
            {bookOutID, pUserID, ParseZRADateTime(p.cfmDt, pNow).date(), pNow.time(), pNow, pNow, pNow,
             NextPurchaseOrderNumber(db), guid, supplierID, (taxable + tax).ToVariant(), p.spplrNm.left(200),
             tax.ToVariant(), p.rcptTyCd == QLatin1String("R") ? QStringLiteral("yes") : QStringLiteral("no"), key,
             userGuid});
    for (qsizetype n = 0; n < p.itemList.size(); ++n) {
      const R_ZRA_Purchase_Item& i = p.itemList[n];
      const double qty = QuantityOf(i);
      const QString category = stock::CategoryForClass(db, QString(), i.itemClsCd, nullptr);
      // The lines get PRODUCTID -1, so no store product is attached to them. The VAT flag depends
      // only on whether the line's VAT amount is zero, and a blank amount counts as zero. Texts
      // are cut to fixed lengths before they are bound.
      ExecSql(db,
              "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, QTY_ORDERED, UNITCOST, PRODUCTNAME, "
              "UNIQUE_JOB, ITEMCODE, STOCK_CODE, CATEGORY, UNITRETAIL, VATINC, ITEMVAT, UNIT, EXPENSECATID, ITEMTYPE, "
              "PRODUCT_SUPPLIER, BONUS, CASESIZE, QTY_BACKORDER) values (?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, "
              "?, 'STOCK', ?, 0, 1, 0)",
              {int(TdmDBConnection::GetNextGenValue("BOOKOUTITEM", db)), bookOutID, qty, qty,
               amounts[n].first.ToVariant(), i.itemNm.left(150), guid, i.itemCd.left(150), i.itemCd.left(150), category.left(100),
               AmountOf(i.vatAmt, key).IsZero() ? QStringLiteral("no") : QStringLiteral("yes"),
               amounts[n].second.ToVariant(), ZRA_GetUnit(i.pkgUnitCd, QString()), stockAccount, p.spplrNm.left(120)});
    }
    ++out.Imported;
  }
  return out;
}

}  // namespace purchasing

// ---- the screen's commands ----

void TfrmPurchaseOrder::BuildImportMenus() {
  QMenu* file = MenuNamed(MainMenu, MainMenu->actions(), "File");
  // The first entry is taken before anything is inserted, so both imports land above it, PO first.
  // On an empty menu it is null, and insertAction then appends.
  QAction* before = file->actions().isEmpty() ? nullptr : file->actions().first();
  ImportPO1 = new QAction("Import - PO", file);
  Import1 = new QAction("Import - branch invoice", file);
  file->insertAction(before, ImportPO1);
  file->insertAction(before, Import1);
  QMenu* zra = MenuNamed(file, file->actions(), "Zambia - ZRA");
  ImportZRA1 = zra->addAction("Import ZRA");
  connect(ImportPO1, &QAction::triggered, this, [this] { ImportPO1Click(); });
  connect(Import1, &QAction::triggered, this, [this] { Import1Click(); });
  connect(ImportZRA1, &QAction::triggered, this, [this] { ImportZRA1Click(); });
}

namespace {

// Starts the request thread's import of pFile as pSyncType on the store database; nothing while another
// import runs.
void StartFileImport(TfrmPurchaseOrder& form, const QString& pFile, const QString& pSyncType) {
  // A set fImportConnection is the mark of a running import. ImportPOFinished clears it, and until
  // then further requests are ignored without a message.
  if (form.fImportConnection || !MainForm || !dmDBConnection) return;
  auto* session =
      new TManageConnection(QStringLiteral("10004"), FileVersionText(QCoreApplication::applicationFilePath()), &form);
  try {
    session->setServerConnection_IP(MainForm->LoadPath("ip"));
    session->setServerConnection_Port(quint16(MainForm->LoadPath("port").trimmed().toUShort()));
  } catch (const platform::Exception&) {
    // The import reaches no server: its address is not needed.
  }
  session->fFileCleanup = false;
  session->fShowUserMessage = true;
  RDataRequest& r = session->fThreadType;
  r.RQType = tc_Ofline;
  r.SyncInfo.syncType = pSyncType;
  r.SyncInfo.file_Name = pFile;
  r.SyncInfo.UserID = MainForm->The_UserID;
  // The request is told to keep the file, which for a branch invoice is the one the user picked.
  r.SyncInfo.KeepFile = true;
  // The store's own account opens the thread's connection: no password travels with the request.
  r.Database.Path = dmDBConnection->QueltoDBConnection.Database;
  r.Database.Insert_Proc = QStringLiteral("P_IMPORT_PURCHASE_ORDER");
  // Set before the thread starts, because ImportPOFinished reads the session from this field and
  // not from its argument.
  form.fImportConnection = session;
  session->makeServerConnection(form.fImportThread, &form, &TfrmPurchaseOrder::ImportPOFinished);
}

// Opens in the application folder, or with no start folder when there is no main form.
QString ChooseFile(const QString& pCaption, const QString& pFilter) {
  return platform::Dialogs::Instance().OpenFileName(pCaption, MainForm ? MainForm->theApplocation : QString(), pFilter);
}

}  // namespace

// Each run uses a fresh GUID, so importing the same file twice gives two distinct sets of rows.
// The thread receives the converted copy, not the chosen file.
void TfrmPurchaseOrder::ImportPO1Click() {
  const QString file = ChooseFile("Import - PO", "CSV files (*.csv);;All files (*)");
  if (file.isEmpty()) return;
  const purchasing::RPOFileConversion c =
      purchasing::ConvertPurchaseOrderFile(file, QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
  if (c.Result != purchasing::TPOFileResult::Converted) {
    platform::ShowMessage(purchasing::POFileMessage(c.Result));
    return;
  }
  StartFileImport(*this, c.Converted, QStringLiteral("grv full"));
}

// This file goes to the thread as it is. No conversion step checks that it exists, so the check is
// made here.
void TfrmPurchaseOrder::Import1Click() {
  const QString file = ChooseFile("Import - branch invoice", "Branch invoices (*.zip *.csv);;All files (*)");
  if (file.isEmpty()) return;
  if (!QFileInfo(file).isFile()) {
    platform::ShowMessage("File does not exist");
    return;
  }
  StartFileImport(*this, file, QStringLiteral("branch invoice full"));
}

// Runs when the import thread ends. A missing sender counts as an empty reply, and the order list
// is reloaded only on the branch that accepts the reply.
void TfrmPurchaseOrder::ImportPOFinished(TLoadThread* pSender) {
  TManageConnection* session = fImportConnection;
  const QString reply = pSender ? pSender->fServerResponse : QString();
  if (!session || session->ServerMessage(reply)) {
    platform::ShowMessage(reply);
    PageControl1->setCurrentWidget(tbOrders);
    ShowInfoCaption();
    GetOrders();
  }
  // Freed in every case, so that the next import may start.
  fImportConnection = nullptr;
  // Deletion waits for the event loop, so the session is not destroyed while a call from it may
  // still be on the stack.
  if (session) session->deleteLater();
}

void TfrmPurchaseOrder::ImportZRA1Click() {
  if (!MainForm || !MainForm->ZAR_Active) return;
  // A copy, so the date picked for this fetch does not alter the main form's own settings.
  R_ZambiaZRA_Auth auth = MainForm->ZAR_Auth;
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  sDate = picker.StartDate;
  auth.lastReqDt = picker.StartDate;
  T_ZambiaZRA_Thread::Start(QStringLiteral("selectTrnsPurchaseSales"), auth, {}, MainForm->theApplocation + "temp/",
                            QString(), QString(), [form = QPointer<TfrmPurchaseOrder>(this)](T_ZambiaZRA_Thread& t) {
                              // The fetch can outlast the screen. The guarded pointer turns null
                              // when the form is destroyed, and the result is then dropped.
                              if (form) form->ZRAImportDone(t);
                            });
}

// Handles the end of the fetch. A failed fetch writes nothing, and a failed write shows the reason
// and leaves the page as it was.
void TfrmPurchaseOrder::ZRAImportDone(T_ZambiaZRA_Thread& pThread) {
  if (!pThread.gSuccess) {
    platform::ShowMessage("Fail: " + pThread.gMessage);
    return;
  }
  const int user = MainForm ? MainForm->The_UserID : 0;
  try {
    // All the fetched purchases or none.
    RunWriteUnit([&](const QSqlDatabase& db) {
      // An unreadable amount in any purchase throws out of this call, and that is what makes the
      // unit give up the purchases written before it.
      purchasing::ImportZraPurchases(db, pThread.gZRA_Purchase, user, platform::Clock::Now());
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The ZRA purchases were not imported.\n" + e.Message());
    return;
  }
  platform::ShowMessage("Import completed");
  PageControl1->setCurrentWidget(tbOrders);
  pInfopanel->setText("ZRA Import Complete");
  GetOrders();
}
