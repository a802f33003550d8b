// The main form's side of the hotel room-charge link: the stored token and getting a new one.
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

QString TMainForm::GetIntegrationToken(bool pNewToken, bool pPrompt) {
  if (!pNewToken) {
    try {
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select first 1 INT_TOKEN from INTEGRATION where upper(INT_NAME) = 'Q2B' order by INT_ID");
      // A row that exists returns its value even when that is empty; the "Token not set" message
      // below is for a missing row.
      if (q.next()) return q.value(0).toString();
    } catch (const std::exception& e) {
      platform::ShowMessage("Unable to read the Q2B token: " + QString::fromUtf8(e.what()));
      return {};
    }
    platform::ShowMessage("Token not set");
    return {};
  }
  // Qt stacks override cursors, so this call needs exactly one restore, which Q2B_ThreadTerminate
  // makes as its first step.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  fQ2B_Thread = TQ2B_Thread::Create(QStringLiteral("token"), fQ2BAuth, QString(), {}, pPrompt, this,
                                    [this](TQ2B_Thread& t) { Q2B_ThreadTerminate(t); });
  return {};
}

void TMainForm::Q2B_ThreadTerminate(TQ2B_Thread& pThread) {
  QGuiApplication::restoreOverrideCursor();
  // Cleared only when the member still points to the request that ended, so a newer request keeps
  // its place.
  if (fQ2B_Thread == &pThread) fQ2B_Thread.clear();
  // Other kinds of request need nothing more here than the cursor and the pointer reset.
  if (pThread.GetRequest() != QLatin1String("token")) return;
  if (pThread.GetMessage().isEmpty()) {
    const QString token = pThread.GetResponse();
    try {
      // The register is written before fQ2BAuth changes. If storing fails, the handler still takes
      // the new token into memory but skips the success message.
      integration::StoreRoomChargeToken(token);
    } catch (const std::exception& e) {
      // The register keeps the old token; this till uses the new one until it closes.
      fQ2BAuth.Token = token;
      platform::ShowMessage("The new Q2B token could not be stored: " + QString::fromUtf8(e.what()) +
                            "\r\nPlease try again.");
      return;
    }
    fQ2BAuth.Token = token;
    if (pThread.GetPromptFlag()) platform::ShowMessage("New Q2B token created");
    return;
  }
  // With status 200 the credentials are not blamed and nothing is shown.
  if (pThread.GetServerResponse() != 200)
    platform::ShowMessage("Please check user credentials: " + pThread.GetMessage());
}
