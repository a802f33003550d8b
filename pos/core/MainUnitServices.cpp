// Services of the main form that nearly every screen calls: commit, the company row, the error and trace
// log, user names, order numbers, printer roles, date pickers, GUIDs, button theming, the temp-folder
// clean-up, the client terminal's copy of the server's master data, the cash recycler and the credit link.
#include <algorithm>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinterInfo>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QProgressDialog>
#include <utility>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/RegistrySettings.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "pos/sales/TillUserU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DMServerConnection.h"
#include "shared/DataSet.h"

namespace {

// Assumes that dmDBConnection is set; the methods below that use it can run only once the store
// connection has been created.
QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// E_REPORT's VARCHAR(150) columns.
constexpr int kLogText = 150;

}  // namespace

// The colours are kept as text and turned into real colours only in Set_BtnColors, which has its
// own fallback for a text it cannot read.
void TMainForm::Load_Branding() {
  fFontColor = QStringLiteral("clBlack");
  fHotColor = QStringLiteral("$0017ADFB");
  fDownColor = QStringLiteral("$0071CCFD");
  fProductName = QStringLiteral("Quelto Point Of Sale");
  gSystemOwner = QStringLiteral("quelto");
}

// ---- transactions ----

bool TMainForm::CommitWork() {
  // Ends the current transaction and starts the next, so the caller can go on working straight
  // away. True means that no failure was recorded, which includes the case where no transaction
  // was open. False means that the work was undone and the user has been told.
  TFDTransaction& t = dmDBConnection->MainTransaction;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  QString failure;
  if (t.Lost()) {
    // It ended with its link when a statement found the server gone, and that statement's failure was
    // told; there is nothing left to commit.
    t.Reset();
  } else if (t.Active()) {
    try {
      t.Commit();
    } catch (const platform::Exception&) {
      try {
        // A failed commit is tried a second time before anything is undone. The message kept for
        // the user is that of the second failure.
        if (t.Active() || t.Lost()) t.Commit();
      } catch (const platform::Exception& e) {
        failure = e.Message();
        try {
          // An error in the rollback itself is swallowed, because the connection is dropped or
          // renewed right after and that ends the transaction anyway.
          t.Rollback();
        } catch (const platform::Exception&) {
        }
        // A dead link is dropped and opened again at the next piece of work. On a live one the driver may
        // have lost the transaction: reconnecting ends it on the server, so nothing of it stays locked or
        // can be committed later by accident.
        if (!c.DropIfLost() && !c.Reconnect()) t.Reset();
      }
    }
  }
  try {
    // Opens the transaction for the next piece of work, after a good commit and after a failed one
    // alike. If this fails while the link is still there, the error goes to the caller.
    t.StartTransaction();
  } catch (const EDatabaseError&) {
    // The server is gone: the next piece of work connects again. What was committed above stays saved.
    if (!c.LinkLost() && !c.DropIfLost()) throw;
  }
  if (failure.isEmpty()) return true;
  // LogError writes over its own connection, so this row is kept although the work it speaks of
  // was undone. The message box comes last, after the undo, so the failed work is not held open
  // while somebody reads.
  LogError("Commit failed, changes undone: " + failure, -1, "CommitWork");
  platform::ShowMessage("The changes could not be saved and were undone.\n" + failure);
  return false;
}

// ---- company information ----

QString TMainForm::Get_CompInfo(const QString& FieldN) {
  // A column name cannot be sent as a bound parameter and has to be put into the statement text,
  // so only a plain identifier is let through. Set_CompInfo applies the same test.
  if (!IsSqlIdentifier(FieldN)) throw EDatabaseError("Field '" + FieldN + "' not found");
  QSqlQuery q = ExecSql(MainDb(), QString("select %1 from YOURINFO where YOURKEY = 1").arg(FieldN));
  // The result tells three cases apart: the text N\A when the company row is missing, an empty
  // string when the field is null, and otherwise the value as text.
  if (!q.next()) return QStringLiteral("N\\A");
  const QVariant v = q.value(0);
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

bool TMainForm::Set_CompInfo(const QString& FieldN, const QString& F_Value) {
  QString failure;
  try {
    if (!IsSqlIdentifier(FieldN)) throw EDatabaseError("Field '" + FieldN + "' not found");
    QVariant value = F_Value;
    // The reverse of Get_CompInfo, which gives a boolean as "True" or "False": these words in any
    // case are bound as a boolean, so a value that was read can be written back unchanged.
    if (F_Value.compare("true", Qt::CaseInsensitive) == 0) value = true;
    else if (F_Value.compare("false", Qt::CaseInsensitive) == 0) value = false;
    dmDBConnection->MainTransaction.StartTransaction();
    // The column name goes into the text and the value is bound. Fewer than one affected row means
    // that the company row is missing, and then nothing is committed.
    QSqlQuery q = ExecSql(MainDb(), QString("update YOURINFO set %1 = ? where YOURKEY = 1").arg(FieldN), {value});
    // One row, the company's, commits alone.
    if (q.numRowsAffected() < 1) failure = "the company information row is missing";
    else if (!CommitWork()) failure = "the commit failed";
  } catch (const platform::Exception& e) {
    failure = e.Message();
  }
  if (failure.isEmpty()) return true;
  // The value itself is not logged: some company fields hold credentials.
  LogError("Company information not saved: " + failure, -1, "Set_CompInfo", FieldN);
  return false;
}

// ---- log ----

TFDConnection* TMainForm::LogConnection() {
  // Gives the log a connection of its own, so its rows can be committed apart from the work on the
  // main one. It is made at the first use with the main connection's settings. A null result means
  // that no log can be written now, and callers have to allow for it.
  if (!dmDBConnection) return nullptr;
  const TFDConnection& main = dmDBConnection->QueltoDBConnection;
  // When the main connection has moved to another database, the old log connection is given up, so
  // the rows follow the store in use.
  if (fLogConnection && fLogConnection->Database != main.Database) fLogConnection.reset();
  if (!fLogConnection) {
    // The form's address in the name keeps the log connections of two form objects apart, since Qt
    // identifies a connection by its name.
    fLogConnection = std::make_shared<TFDConnection>(main.ConnectionName() + "_Log_" +
                                                     QString::number(quintptr(this), 16));
    fLogConnection->Database = main.Database;
    fLogConnection->UserName = main.UserName;
    fLogConnection->Password = main.Password;
  }
  try {
    // Called at each use and not just at creation, so that a link dropped by WriteLogRows is
    // opened again.
    fLogConnection->Open();
  } catch (const platform::Exception&) {
    return nullptr;
  }
  return fLogConnection.get();
}

bool TMainForm::LogError(const QString& pDescription, int pUserID, const QString& pERP_METHOD,
                         const QString& pERP_OLDVALUE, const QString& pERP_NEWVALUE) {
  // A user of -1 stands for the current user, resolved now and not when a waiting row is finally
  // written. The time is taken here for the same reason. Method, old and new value are cut to
  // their column width, while the description is passed on in full.
  const RLogRow row{platform::Clock::Now(), pDescription, pUserID == -1 ? The_UserID : pUserID,
                    pERP_METHOD.left(kLogText), pERP_OLDVALUE.left(kLogText), pERP_NEWVALUE.left(kLogText)};
  // Inside a batch a "Journey" row only waits, and true then means accepted, not written. Every
  // other description writes out all that has gathered: with two rows in the unit and one waiting,
  // an error sends four rows, itself last.
  if (fLogBatchDepth > 0) {
    fPendingLog << row;
    if (pDescription == QLatin1String("Journey")) return true;
    // An error is durable at once, and the trace that led to it with it (also what went into a unit
    // whose commit has not come).
    QList<RLogRow> rows = std::exchange(fUnitLog, {});
    rows << std::exchange(fPendingLog, {});
    return WriteLogRows(rows);
  }
  return WriteLogRows({row});
}

// Lets the waiting rows travel in the caller's own transaction, which saves a separate write.
// False means they are still waiting and will go out another way. After a true result the caller
// has to report how the transaction ended through LogBatchUnitEnded.
bool TMainForm::WriteLogBatchInto(const QSqlDatabase& db) {
  if (fLogBatchDepth == 0 || fPendingLog.isEmpty()) return true;
  // All of them or none: rows left in the unit by a failed insert would be written again by the log.
  try {
    // The savepoint lets a failed log insert be taken back alone, without touching what the caller
    // has already done in the same transaction.
    ExecSql(db, "savepoint LOG_ROWS");
  } catch (const platform::Exception&) {
    return false;  // they stay waiting for the log connection
  }
  try {
    InsertLogRows(db, fPendingLog);
  } catch (const platform::Exception&) {
    try {
      ExecSql(db, "rollback to savepoint LOG_ROWS");
    } catch (const platform::Exception&) {
    }
    return false;
  }
  // The rows are written but not yet committed, so they are kept in fUnitLog until the outcome is
  // known. If the transaction is undone, this list is the only copy.
  fUnitLog << std::exchange(fPendingLog, {});
  return true;
}

// After a commit the rows are stored and the copy is dropped. After a rollback they go back in
// front of the rows that came later, which keeps the trace in order: A and B from the unit and C
// waiting become A, B, C.
void TMainForm::LogBatchUnitEnded(bool committed) {
  QList<RLogRow> rows = std::exchange(fUnitLog, {});
  if (committed || rows.isEmpty()) return;
  rows << fPendingLog;
  fPendingLog = rows;
  // With no batch open nobody would come to write the returned rows later, so they are sent at
  // once. EndLogBatch does not count below zero in this case.
  if (fLogBatchDepth == 0) EndLogBatch();
}

// Batches can be nested. Each call needs its own EndLogBatch, and only the outermost one writes.
void TMainForm::BeginLogBatch() { ++fLogBatchDepth; }

void TMainForm::EndLogBatch() {
  // With two batches open the first call goes from 2 to 1 and returns, and the second goes from 1
  // to 0 and writes. At 0 the count is not touched, and whatever is left over is written.
  if (fLogBatchDepth > 0 && --fLogBatchDepth > 0) return;
  // Rows of the unit are older than those still waiting, so they come first. Both lists are
  // emptied as they are taken, so a later call does not find them again.
  QList<RLogRow> rows = std::exchange(fUnitLog, {});
  rows << std::exchange(fPendingLog, {});
  if (!rows.isEmpty()) WriteLogRows(rows);
}

void TMainForm::InsertLogRows(const QSqlDatabase& db, const QList<RLogRow>& rows) {
  // Up to kPerBlock rows per statement: a save's trace is a hundred rows or more, and one round trip each
  // kept the save (and the stock rows it holds) waiting. Each row takes its key from the table's generator.
  constexpr int kPerBlock = 16;
  const QString generator = DataSetGeneratorName("E_REPORT", db);
  // Builds one statement for n rows. Each row has six parameters with its index in the name, so
  // two rows use T0 to N0 and T1 to N1, twelve in all. "type of column" takes each parameter's
  // type from the table, so it follows the column definition.
  const auto blockSql = [&](int n) {
    QStringList params, inserts;
    for (int i = 0; i < n; ++i) {
      params << QStringLiteral("T%1 type of column E_REPORT.ERRORTIME = ?, D%1 type of column E_REPORT.ERRORLOG = ?, "
                               "U%1 type of column E_REPORT.ERP_USERID = ?, M%1 type of column E_REPORT.ERP_METHOD = ?, "
                               "O%1 type of column E_REPORT.ERP_OLDVALUE = ?, N%1 type of column E_REPORT.ERP_NEWVALUE = ?")
                    .arg(i);
      inserts << QStringLiteral("  insert into E_REPORT (ERP_ID, ERRORTIME, ERRORLOG, ERP_USERID, ERP_METHOD, ERP_OLDVALUE, "
                                "ERP_NEWVALUE) values (next value for %1, :T%2, :D%2, :U%2, :M%2, :O%2, :N%2);")
                     .arg(generator)
                     .arg(i);
    }
    return QStringLiteral("execute block (") + params.join(QStringLiteral(", ")) + QStringLiteral(") as\nbegin\n") +
           inserts.join(QStringLiteral("\n")) + QStringLiteral("\nend");
  };
  // One prepared statement serves all full blocks, and the rest gets its own. For 40 rows the
  // blocks are 16, 16 and 8: full is prepared once and run twice, part is prepared and run once.
  QSqlQuery full(db);
  bool fullPrepared = false;
  for (qsizetype from = 0; from < rows.size(); from += kPerBlock) {
    const int n = int(std::min<qsizetype>(kPerBlock, rows.size() - from));
    QSqlQuery part(db);
    QSqlQuery& insert = n == kPerBlock ? full : part;
    if (n != kPerBlock || !fullPrepared) {
      if (!insert.prepare(blockSql(n))) throw EDatabaseError(insert.lastError().text());
      fullPrepared = fullPrepared || n == kPerBlock;
    }
    // The values are bound by position, so their order has to match the parameter list in
    // blockSql: time, description, user, method, old value, new value, row after row.
    for (qsizetype i = from; i < from + n; ++i) {
      const RLogRow& r = rows[i];
      insert.addBindValue(r.Time);
      insert.addBindValue(r.Description);
      insert.addBindValue(r.UserID);
      insert.addBindValue(r.Method);
      insert.addBindValue(r.OldValue);
      insert.addBindValue(r.NewValue);
    }
    if (!insert.exec()) throw EDatabaseError(insert.lastError().text());
    // Frees the finished execution so that the same prepared statement can be used for the next
    // block.
    insert.finish();
  }
}

// Writes all rows in one transaction on the log connection, so either all of them are stored or
// none. A second attempt is made only when the first failed because the link was gone; any other
// failure ends with false.
bool TMainForm::WriteLogRows(const QList<RLogRow>& rows) {
  for (int attempt = 0;; ++attempt) {
    // Asked for again in each round, because the link may have been dropped at the end of the
    // round before.
    TFDConnection* c = LogConnection();
    if (!c) return false;
    QSqlDatabase db = c->Db();
    TFDTransaction t(*c);
    try {
      t.StartTransaction();
      InsertLogRows(db, rows);
      // The log's own connection: its rows survive whatever the screen's unit does.
      t.Commit();
      return true;
    } catch (const platform::Exception&) {
    }
    try {
      t.Rollback();
    } catch (const platform::Exception&) {
    }
    // The server went away and came back since the last row: the log connects again and writes it.
    if (attempt == 0 && c->DropIfLost()) continue;
    // With the link gone there is no server on which to repair the generator.
    if (c->LinkLost()) return false;
    // Brings the generator back to the highest key, so the next row gets a free one.
    try {
      // Runs in a new transaction after the failed one was rolled back. The rows that failed are
      // not tried again here; the method still returns false.
      t.StartTransaction();
      RaiseGeneratorToHighestKey(db, "E_REPORT", "ERP_ID", DataSetGeneratorName("E_REPORT", db));
      t.Commit();
    } catch (const platform::Exception&) {
      try {
        t.Rollback();
      } catch (const platform::Exception&) {
      }
    }
    return false;
  }
}

// The place goes into the method column and the event into the description. Inside a batch such a
// row writes out the waiting trace at once, unless its text is exactly "Journey".
bool TMainForm::LogUserAccess(const QString& pWhere, const QString& pWhat, int pUserID) {
  return LogError(pWhat, pUserID, pWhere);
}

// ---- users ----

QString TMainForm::DoneBy(int uid, bool PromptFlag) {
  // An unknown user gives the text N\A and not an empty name. With PromptFlag the same result is
  // also shown, so the caller needs no message of its own.
  QSqlQuery q = ExecSql(MainDb(), "select FIRSTNAME, LASTNAME from USERS where USERID = ?", {uid});
  if (!q.next()) {
    if (PromptFlag) platform::ShowMessage("Information not available");
    return QStringLiteral("N\\A");
  }
  const QString name = q.value(0).toString() + " " + q.value(1).toString();
  if (PromptFlag) platform::ShowMessage("Done by " + name);
  return name;
}

// ---- order numbers ----

int TMainForm::Table_Number(QString& pPrefix, int pSetOrGet) {
  platform::Registry reg;
  // The prefix is filled in either mode, before anything can fail.
  pPrefix = RegReadText(reg, "General", "OrderPrefix");
  // Mode 0 only reads the last number used on this till and takes none. Any other value takes the
  // next one.
  if (pSetOrGet == 0) return RegReadInteger(reg, "Slip", "TableNumber");
  int number = 0;
  if (RegReadBool(reg, "Slip", "GlobalOrderNum")) {
    try {
      // The generator belongs to the database, so tills sharing it draw different numbers. A
      // rollback does not give a number back, so gaps can occur.
      QSqlQuery q = ExecSql(MainDb(), "SELECT NEXT VALUE FOR GEN_ORDERNUMBER FROM RDB$DATABASE");
      if (!q.next()) throw EDatabaseError("GEN_ORDERNUMBER gave no value");
      number = q.value(0).toInt();
    } catch (const platform::Exception& e) {
      LogError("Order number not taken: " + e.Message(), -1, "Table_Number");
      // The failure is passed on and the till's own counter is not used instead, since that could
      // repeat a number already given to another till.
      throw platform::Exception("The next order number could not be taken.\n" + e.Message());
    }
  } else {
    // The local counter holds the last number used: 41 stored gives 42, and a till without an
    // entry starts at 1.
    number = reg.ReadInteger("Slip", "TableNumber", 0) + 1;
  }
  // Stored in both modes, so that mode 0 reads the right number whichever way it was taken.
  reg.WriteInteger("Slip", "TableNumber", number);
  return number;
}

bool TMainForm::Set_NextOrder_GenValue(int pValue) {
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    // pValue is the last number used and not the next: after setting 100, the generator and the
    // local counter both give 101. The value is written into the text as a plain integer, since
    // this statement takes no parameter.
    ExecSql(MainDb(), QString("SET GENERATOR GEN_ORDERNUMBER TO %1").arg(pValue));
    // A generator, which no transaction undoes: the commit only ends the statement's transaction.
    if (!CommitWork()) return false;
    platform::Registry().WriteInteger("Slip", "TableNumber", pValue);
    return true;
  } catch (const platform::Exception& e) {
    LogError("Order number not reset: " + e.Message(), -1, "Set_NextOrder_GenValue", QString(),
             QString::number(pValue));
    return false;
  }
}

// ---- printers ----

bool TMainForm::GetPrinterIndex(int& P_Index, const QString& P_Name) {
  // For callers that need only the index; the printer's name is dropped.
  QString printer;
  return getOverloadedPrinterIndex(P_Index, P_Name, printer);
}

bool TMainForm::GetPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter) {
  return getOverloadedPrinterIndex(P_Index, P_Name, pSystemPrinter);
}

// Finds the printer set for a document role and returns its index in ListBox1, which is refreshed
// at each call. The index is valid only when the result is true. When the configured printer is
// not installed, pSystemPrinter still holds its name.
bool TMainForm::getOverloadedPrinterIndex(int& P_Index, const QString& P_Name, QString& pSystemPrinter) {
  pSystemPrinter.clear();
  // InstalledPrinters, when set, replaces the system's own list, so the names can come from
  // another source.
  ListBox1 = InstalledPrinters ? InstalledPrinters() : QPrinterInfo::availablePrinterNames();
  if (ListBox1.isEmpty()) {
    platform::ShowMessage("No printers were found on the system");
    P_Index = 0;
    return false;
  }
  static const QHash<QString, QString> roles{
      {"inv_p", "oki"},           {"slip_p", "thermal"},       {"kitchen_p", "kitchen"},
      {"kitchen2_p", "kitchen2"}, {"kitchen3_p", "kitchen3"}, {"kitchen4_p", "kitchen4"},
      {"kitchen5_p", "kitchen5"}, {"kitchen6_p", "kitchen6"},
  };
  const auto role = roles.constFind(P_Name);
  // An unknown role and a role without a printer both return false without a message, as neither
  // is an error at the printer. Only a configured printer that is absent is reported.
  if (role == roles.constEnd()) return false;
  const QString configured = RegReadText(platform::Registry(), "Slip", *role);
  if (configured.isEmpty()) return false;
  pSystemPrinter = configured;
  for (int i = 0; i < ListBox1.size(); ++i) {
    if (ListBox1[i].compare(configured, Qt::CaseInsensitive) == 0) {
      P_Index = i;
      return true;
    }
  }
  // Another printer would print the documents somewhere nobody expects them.
  platform::ShowMessage("The printer \"" + configured + "\" set for " + P_Name + " is not installed on this system");
  return false;
}

// ---- other services ----

QString TMainForm::Get_System_Guid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

// Empties a folder but leaves the folder itself. A missing folder is no error.
void TMainForm::Clear_Folder(const QString& pPath) {
  QDir dir(pPath);
  if (!dir.exists()) return;
  // Hidden and system entries are listed too; left out, they would keep their folders from being
  // removed.
  for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    // A link to a folder is not entered, so the files it points to stay where they are; the link
    // is treated like a file.
    if (entry.isDir() && !entry.isSymLink()) {
      Clear_Folder(entry.absoluteFilePath());
      dir.rmdir(entry.fileName());  // stays when something was kept in it
    } else if (!entry.fileName().contains(".txt", Qt::CaseInsensitive) &&
               !entry.fileName().contains(".log", Qt::CaseInsensitive)) {
      // The test looks for ".txt" or ".log" anywhere in the name, so "trace.log.1" is kept as
      // well, while "page.tmp" is deleted.
      dir.remove(entry.fileName());
    }
  }
}

int TMainForm::GetGLAccountForCat(int pExpCatID, const QString& pCat) {
  QSqlQuery q = ExecSql(MainDb(), "select STOCK_ACC from CATEGORY where CATEGORY = ?", {pCat});
  // Only a positive account counts. A null or zero STOCK_ACC, like an unknown category, falls back
  // to the expense category that was passed in.
  if (q.next() && q.value(0).toInt() > 0) return q.value(0).toInt();
  return pExpCatID;
}

// ---- date and time pickers ----

namespace {

// The picker with only the single-date part on; pTimeToo adds the end-time picker.
int ShowDatePicker(TSelectDateForm& form, bool pTimeToo) {
  form.DatePicker->setEnabled(true);
  form.BitBtn3->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{form.FromPicker, form.ToPicker, form.BitBtn2, form.MonthComboBox,
                                                    form.MonthButton, form.YearEdit})
    w->setEnabled(false);
  if (pTimeToo) {
    form.dpStartTime->setEnabled(false);
    form.dpEndTime->setEnabled(true);
  }
  form.CurrentDate = true;
  return form.ShowModal();
}

}  // namespace

bool TMainForm::GetDate(QDateTime& pDate) {
  // The caller's value is replaced by the present moment before the form opens, so after a cancel
  // it holds that and not what was passed in.
  pDate = platform::Clock::Now();
  TSelectDateForm form(this);
  if (ShowDatePicker(form, false) == platform::mrCancel) return false;
  pDate = form.StartDate;
  return true;
}

bool TMainForm::GetTime(QDateTime& pTime) {
  pTime = platform::Clock::Now();
  TSelectDateForm form(this);
  if (ShowDatePicker(form, true) == platform::mrCancel) return false;
  // Only the time comes from the form. Choosing 17:30 gives today at 17:30, with the day taken
  // when the method began.
  pTime = QDateTime(pTime.date(), form.dpEndTime->time());
  return true;
}

// ---- till user ----

bool TMainForm::GetTableNumAndUser(QString& AStr, int& lTableUserID) {
  AStr.clear();
  // The stored user is only preselected. An empty or non-numeric entry becomes 0. After a cancel
  // lTableUserID keeps this stored number, while AStr is empty.
  lTableUserID = RegReadText(platform::Registry(), "TillMode", "UserInfo").toInt();
  TfrmTillUser form(this);
  form.SelectUser(lTableUserID);
  // The check has to be in place before the form runs, as the user may confirm at any time during
  // ShowModal.
  form.PasswordCheck = TillUserPasswordCheck();
  form.ShowModal();
  if (!form.ClickedOK) return false;
  AStr = form.GetTNumber();
  lTableUserID = form.GetUserID();
  return true;
}

// ---- client terminal ----

void TMainForm::SyncClientTerminalWithServer() {
  const QString path = GetServerPath();
  if (path.trimmed().isEmpty()) {
    platform::ShowMessage("server path not set");
    return;
  }
  if (platform::MessageDlg("Ensure you backup your data before doing this sync. The sync can not be reversed.\n"
                           "Would you like to override data on this machine?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  auto server = std::make_unique<TDMServer>();
  // The global pointer only borrows the object that server owns. restore is declared after server
  // and so destroyed first, which sets DMServer back to null before the object goes away, on every
  // way out.
  DMServer = server.get();
  struct Restore {
    Restore() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Restore() {
      QGuiApplication::restoreOverrideCursor();
      DMServer = nullptr;
    }
  } restore;
  server->fServerPath = path;
  // The empty text in place of a button label leaves the dialog without a cancel button, so the
  // copying cannot be stopped from here.
  QProgressDialog progress("Copying the master data from the server...", QString(), 0,
                           int(TDMServer::SyncTables().size()), this);
  progress.setWindowTitle("Sync with server");
  // Shows the dialog at once; by default Qt waits a few seconds first.
  progress.setMinimumDuration(0);
  // The callback holds the dialog by reference and must not be called after this method has
  // returned. An empty table name is shown as "Done".
  server->Progress = [&progress](const QString& pTable, int pDone, int) {
    progress.setLabelText(pTable.isEmpty() ? QString("Done") : "Copying " + pTable + "...");
    progress.setValue(pDone);
  };
  QString message;
  bool ok = false;
  try {
    ok = server->SyncWithServer(message);
  } catch (const platform::Exception& e) {
    // ok is still false here, so the text is shown as a sync error, just like a failure that
    // SyncWithServer reports itself.
    message = e.Message();
  }
  platform::ShowMessage(ok ? message : "Sync Error: " + message);
}

// ---- timers ----

QTimer* TMainForm::NewSync_DateTimer() {
  // The form is the parent and deletes the timer. It is returned stopped, so the caller has to
  // start it; the first timeout comes five seconds later.
  auto* timer = new QTimer(this);
  timer->setObjectName("Sync_Date");
  timer->setInterval(5000);
  connect(timer, &QTimer::timeout, this, &TMainForm::Sync_DateTimer);
  return timer;
}

void TMainForm::Sync_DateTimer() {
  // Stopping first makes each start good for one run only, so the timer cannot fire again while
  // SyncADate is still working.
  Sync_Date->stop();
  const QDateTime now = platform::Clock::Now();
  if (SyncADate) SyncADate(now, now);
}

// ---- button theme and pictures ----

void TMainForm::Set_BtnColors(TAdvGlowButton* pButton, bool pApplyMirror) {
  if (!pButton) return;
  bool whole = false;
  // Only a plain decimal number is read here. "clBlack", as Load_Branding sets it, does not
  // convert and so ends at the black fallback; a number above 0xFFFFFF does too.
  const quint32 font = fFontColor.toUInt(&whole);
  pButton->SetFontColor(whole && font <= 0xFFFFFF ? TColorToQColor(font) : QColor(Qt::black));
  if (!fHotColor.trimmed().isEmpty())
    if (const auto c = StringToColor(fHotColor)) pButton->SetColorDown(*c);
  if (!fDownColor.isEmpty()) {
    // A text that gives no colour leaves the button's present colours as they are.
    if (const auto c = StringToColor(fDownColor)) {
      pButton->SetColorHot(*c);
      if (pApplyMirror) pButton->SetColorMirror(*c);
    }
  }
}

void TMainForm::Set_BtnImage(TAdvGlowButton* pButton, const QString& pImage, bool pApplyMirror) {
  if (!pButton) return;
  Set_BtnColors(pButton, pApplyMirror);
  pictures::ShowOnButton(*pButton, pImage);
}

void TMainForm::Set_Image(QLabel* pImage, const QString& pTheImage) {
  if (pImage) pImage->setPixmap(pictures::Picture(pTheImage));
}

// ---- cash recycler ----

TCashGuard_Connection* TMainForm::CashGuard_Terminal() {
  // Created at the first use with the address and credentials held at that moment; changing
  // fCashGuardAuth later does not reach an existing connection. The form keeps ownership, so
  // callers must not delete the pointer.
  if (!fCashGuard_Connection)
    fCashGuard_Connection = std::make_unique<TCashGuard_Connection>(fCashGuardAuth.Host_IP, fCashGuardAuth.Host_PORT,
                                                                    fCashGuardAuth.CR);
  return fCashGuard_Connection.get();
}

// ---- credit-note link ----

void TMainForm::SetCreditDate(int ACreditID) {
  if (!CashFormCreditDetails) return;
  RCreditDetails& credit = *CashFormCreditDetails;
  // The present time is the fallback: it stays when the ID is 0, which means no linked invoice,
  // and when neither table knows the ID.
  credit.CreditDate = platform::Clock::Now();
  credit.CreditLink_OTID = ACreditID;
  if (ACreditID == 0) return;
  // The second table is asked only when the first has no such row, so OPENTABEL wins if both have
  // it.
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    QSqlQuery q = ExecSql(MainDb(), QString("select INVDATESTAMP from %1 where OPENTABLEID = :TID").arg(table), {ACreditID});
    if (q.next()) {
      credit.CreditDate = q.value(0).toDateTime();
      return;
    }
  }
}

QString TMainForm::GetCreditDetailStr() {
  // No credit details or a link of 0 gives an empty text, so a caller can add the result without
  // testing it.
  if (!CashFormCreditDetails || CashFormCreditDetails->CreditLink_OTID == 0) return QString();
  return "Inv Ref: " + QString::number(CashFormCreditDetails->CreditLink_OTID) +
         " Date: " + QLocale().toString(CashFormCreditDetails->CreditDate.date(), QLocale::ShortFormat);
}
