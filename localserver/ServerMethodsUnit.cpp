/*
 * Serves one client's calls against its own database connection: DataModuleCreate connects and
 * opens the main transaction, then Run picks the method by name, converts the positional values
 * and packs outs and result into the reply array. The connection, the main transaction and the
 * last connect error are state shared by the calls of one instance, so a method that ends the
 * transaction has to leave a new one open for the next. Refusals travel back as texts and are
 * logged, while a failed connect and an unknown method name are thrown.
 */
#include "localserver/ServerMethodsUnit.h"

#include <QtCore/QIODevice>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlError>

#include <atomic>

#include "localserver/LocalServerSettings.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SameSecret.h"
#include "shared/LocalServerEndpoint.h"

namespace localserver {

namespace W = ServerMethodWire;

namespace {

// Gives each instance a connection name of its own. The counter is atomic because instances are
// made for connections on different threads; the first name is LocalServerMethods1.
QString NextConnectionName() {
  static std::atomic<quint64> counter{0};
  return QStringLiteral("LocalServerMethods%1").arg(++counter);
}

QString Text(const ServerMethodCall& call, int i) { return W::ToText(call.Sent.at(i)); }
int Integer(const ServerMethodCall& call, int i) { return W::ToInteger(call.Sent.at(i)); }

}  // namespace

// Only builds the members; nothing is connected until DataModuleCreate. MainTransaction is built
// from QueltoDBConnection, so the connection has to stay declared before it in the class.
TServerMethods1::TServerMethods1(TLogSink log)
    : QueltoDBConnection(NextConnectionName()), MainTransaction(QueltoDBConnection), fLog(std::move(log)) {}

TServerMethods1::~TServerMethods1() {
  try {
    // Uncommitted work is rolled back while the connection is still open. An exception leaving a
    // destructor would end the whole program, hence the catch around both steps.
    if (MainTransaction.Active()) MainTransaction.Rollback();
    QueltoDBConnection.Close();
  } catch (...) {
    // The connection goes with the instance whatever the server says.
  }
}

void TServerMethods1::Log(const QString& text) const {
  // An instance may be made without a sink; calling an empty std::function would throw
  // std::bad_function_call.
  if (fLog) fLog(text);
}

QString TServerMethods1::NotAvailableText(const QString& method) {
  return "\"" + method + "\" is not available in this version.";
}

QString TServerMethods1::NotAvailable(const QString& method) const {
  const QString text = NotAvailableText(method);
  Log(text);
  return text;
}

// The accepted client passwords: "AcceptedPasswords" of [LocalServer] (comma-separated) when the store set
// it, else the two shipped ones and the store's own "Password".
QStringList TServerMethods1::AcceptedPasswords() {
  const platform::IniFile ini(platform::ProgramFile(kLocalServerIniFile));
  const QString list = ini.ReadString(kLocalServerSection, "AcceptedPasswords", {});
  // A list that is set replaces the defaults below instead of adding to them. Entries are not
  // trimmed: "a, b" accepts "a" and " b" with its blank. A list of just "," is not blank, yet
  // splits into no entries, so every client is refused.
  if (!list.trimmed().isEmpty()) return list.split(u',', Qt::SkipEmptyParts);
  QStringList accepted{QString::fromLatin1(kShippedClientPassword),
                       QStringLiteral("9E0D7A31C6B84F25A0E9D3C71B5F8246E1A07C93D5B2F4860A3E7C19D4B6F052")};
  const QString own = LocalServerPasswordSetting();
  if (!accepted.contains(own)) accepted << own;
  return accepted;
}

// Blank entries are skipped, so an empty "Password" setting does not let an empty password
// through.
bool TServerMethods1::AcceptedPassword(const QString& pPassword) {
  bool accepted = false;
  // Every entry is compared, so the time taken does not tell which one matched.
  for (const QString& kept : AcceptedPasswords())
    if (!kept.isEmpty() && platform::SameSecret(pPassword, kept)) accepted = true;
  return accepted;
}

void TServerMethods1::DataModuleCreate() {
  // Connect_Database reports failure as false and keeps the reason in fConnectError; here it
  // becomes the exception. The Commit_Transaction that follows serves to open the first
  // transaction.
  if (!Connect_Database()) throw EDatabaseError(fConnectError);
  Commit_Transaction();
}

bool TServerMethods1::Connect_Database() {
  // The old error text, connection and transaction state go first, so a reconnect starts clean and
  // a later failure cannot report an earlier reason.
  fConnectError.clear();
  QueltoDBConnection.Close();
  MainTransaction.Reset();
  QueltoDBConnection.Database = CurrentDBPath();
  // The account of files/firebird.ini, never a built-in one.
  QueltoDBConnection.UserName.clear();
  QueltoDBConnection.Password.clear();
  if (QueltoDBConnection.Database.trimmed().isEmpty()) {
    fConnectError = QStringLiteral("No store database is set: files/setup.ini has no [StartUp] db.");
    return false;
  }
  try {
    QueltoDBConnection.Open();
  } catch (const EDatabaseError& e) {
    fConnectError = e.Message();
  }
  return QueltoDBConnection.Connected();
}

void TServerMethods1::Commit_Transaction() {
  if (MainTransaction.Active()) MainTransaction.Commit();
  // Asked again rather than put in an else: after a commit the transaction is no longer active and
  // a new one is started, just as when none was open. If Commit throws, this part is not reached.
  if (!MainTransaction.Active()) {
    MainTransaction.Reset();
    MainTransaction.StartTransaction();
  }
}

QString TServerMethods1::Check_Client(const QString& pPassword, const QString& pWHID, int pUserID, bool pCheckUser) {
  QString reply;
  if (!AcceptedPassword(pPassword)) {
    reply = kWrongPasswordMessage;
    Log(reply);
    return reply;
  }
  const QSqlDatabase db = QueltoDBConnection.Db();
  // The whole id in any letter case, never a prefix.
  QSqlQuery warehouse = ExecSql(db, "select count(*) from YOURINFO where upper(WAREHOUSE_SYNC_ID) = upper(?)",
                                {NotNullText(pWHID)});
  if (!warehouse.next() || warehouse.value(0).toInt() == 0) {
    reply = kUnknownWarehouseMessage;
    Log(reply);
  }
  // Runs even when the warehouse id was refused. If both checks fail, both texts are logged and
  // the reply holds the later one, about the user.
  if (pCheckUser) {
    QSqlQuery user = ExecSql(db, "select count(*) from USERS where USERID = ?", {pUserID});
    if (!user.next() || user.value(0).toInt() == 0) {
      reply = kUnknownUserMessage;
      Log(reply);
    }
  }
  return reply;
}

QString TServerMethods1::ReverseString(const QString& Value) const {
  QString reversed;
  reversed.reserve(Value.size());
  for (auto it = Value.crbegin(); it != Value.crend(); ++it) reversed.append(*it);
  return reversed;
}

QString TServerMethods1::GetWarehouseID() {
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(), "select first 1 WAREHOUSE_SYNC_ID from YOURINFO");
  // next() has to come first, as it moves the query onto the row; no row and a null id both give
  // an empty string.
  return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QString();
}

QJsonArray TServerMethods1::Run(const ServerMethodCall& call) {
  const QString& m = call.Method;
  if (m == "EchoString") return {W::Text(EchoString(Text(call, 0)))};
  if (m == "ReverseString") return {W::Text(ReverseString(Text(call, 0)))};
  if (m == "GetWarehouseID") return {W::Text(GetWarehouseID())};
  // Answered with an empty array and without connecting again, so a client's call leaves the open
  // transaction alone.
  if (m == "DataModuleCreate") return {};
  if (m == "SyncExportData") {
    // pPassword, pWHID, pUserID; outs pMessage, pFileStream, pSize, result.
    QString message;
    std::optional<QByteArray> stream;
    qint64 size = 0;
    const bool done = SyncExportData(message, Text(call, 0), Text(call, 1), Integer(call, 2), stream, size);
    return {W::Text(message), W::Stream(stream), W::LongInteger(size), W::Boolean(done)};
  }
  if (m == "Export_CSV_Data") {
    // pPassword, pType, pWHID, pUserID; outs pFileStream, pSize, result.
    std::optional<QByteArray> stream;
    qint64 size = 0;
    // The user id is value 3 on the wire but the last C++ parameter, after the two outs.
    const QString result = Export_CSV_Data(Text(call, 0), Text(call, 1), Text(call, 2), stream, size, Integer(call, 3));
    return {W::Stream(stream), W::LongInteger(size), W::Text(result)};
  }
  if (m == "Upload_CSV_Data") {
    // pPassword, pDataSetType, pFileName, pWHID, pType, pStream, pGoodsEnter, pGoodsRef, pGRVVAT, pUserID.
    QString ref;
    // The pointer owns the device, which has to outlive the upload call that borrows it through
    // get().
    const std::unique_ptr<QIODevice> stream = W::ToStreamDevice(call.Sent.at(5));
    const QString message = Upload_CSV_Data(Text(call, 0), Text(call, 1), Text(call, 2), Text(call, 3), Text(call, 4),
                                            stream.get(), W::ToBoolean(call.Sent.at(6)),
                                            Text(call, 7), Text(call, 8), Integer(call, 9), ref);
    return {W::Text(ref), W::Text(message)};
  }
  if (m == "ItemSearch") {
    // pPassword, pWHID, pUserID, pSearcByName, pSearchByItemCode, pInStockOnly, pProviderID; outs ServerMessage, result.
    QString message;
    const ServerTable rows = ItemSearch(Text(call, 0), Text(call, 1), Integer(call, 2), Text(call, 3), Text(call, 4),
                                        W::ToBoolean(call.Sent.at(5)), Integer(call, 6), message);
    return {W::Text(message), W::Table(rows)};
  }
  if (m == "GetUsersInfo") {
    QString message;
    // Already a JSON value, so it goes into the reply as it is, null included when the list was
    // refused.
    const QJsonValue staff = GetUsersInfo(Text(call, 0), Text(call, 1), message);
    return {W::Text(message), staff};
  }
  if (m == "Print_DLL_Orders" || m == "Print_DLL_App_Receipt" || m == "Print_Label_Text") return RunPrint(call);
  // TempFileOfClient runs before the extract and throws for a path outside temp/, so no file is
  // written there.
  if (m == "Extract_POS_Transaction")
    return {W::Boolean(Extract_POS_Transaction(TempFileOfClient(Text(call, 0)), Text(call, 1)))};
  if (m == "Import_POS_File") {
    QString ref;
    const QString message = Import_POS_File(Text(call, 0), Text(call, 1), Integer(call, 2), ref);
    return {W::Text(ref), W::Text(message)};
  }
  if (m == "Get_KDS_Order") return {W::Text(Get_KDS_Order(Text(call, 0)))};
  throw ServerMethodError::InternalError("Server method TServerMethods1." + m + " not found");
}

}  // namespace localserver
