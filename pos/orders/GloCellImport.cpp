/*
 * Starts one vending thread for a product list and turns its result into the text the screen
 * shows. The typed address and key go into the main form's settings as well as into the thread.
 * ImportMessage reads the thread's reply inside the completion handler, because the thread frees
 * itself once that handler has returned.
 */
#include "pos/orders/GloCellImport.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/orders/GloCellAPI.h"
#include "shared/ConnectionUnit.h"

namespace glocell {

bool IsProductList(const QString& pList) {
  for (const char* name : {"airtimeProducts", "bundleProducts", "billProducts", "voucherProducts"})
    if (pList == QLatin1String(name)) return true;
  return false;
}

// Without a main form the database path stays empty and the user id 0.
RSystemVars ImportContext() {
  RSystemVars vars;
  if (MainForm) {
    vars.DB_Whouse = MainForm->GetCurrentDBPath();
    vars.UserID = MainForm->The_UserID;
  }
  vars.ProviderID = TManageConnection(QStringLiteral("10004"), QString()).get_ProviderID();
  vars.WH_ID = -1;
  vars.StartDate = vars.EndDate = platform::Clock::Now();
  return vars;
}

TGloCellAPI_Thread* StartProductImport(const QString& pList, const QString& pURL, const QString& pKey,
                                       std::function<void(const QString&)> pDone) {
  if (!IsProductList(pList)) return nullptr;
  RAPITokens tokens;
  tokens.AccessURL = pURL.trimmed();
  tokens.AuthToken = pKey.trimmed();
  if (MainForm) MainForm->fGloCellAuth = tokens;
  return TGloCellAPI_Thread::Start(pList, tokens, ImportContext(), platform::ProgramFile(QStringLiteral("temp")),
                                   QString(), [pDone = std::move(pDone)](TGloCellAPI_Thread& t) {
                                     if (pDone) pDone(ImportMessage(t));
                                   });
}

// The tests run from the most to the least specific text: a reply with status 500 and error "X"
// shows "GloCell: X" even when a transport message is also set.
QString ImportMessage(const TGloCellAPI_Thread& pThread) {
  const RRQ_Response r = pThread.Get_RQ_Response();
  if (r.StatusCode == 200) return QStringLiteral("GloCell Function Is Complete");
  if (!r.error.isEmpty()) return QStringLiteral("GloCell: ") + r.error;
  if (!r.resp_message.isEmpty()) return QStringLiteral("GloCell: ") + r.resp_message;
  // A download that failed without a readable reply is no success.
  if (!pThread.GetMessage().isEmpty()) return QStringLiteral("GloCell: ") + pThread.GetMessage();
  return QStringLiteral("GloCell Function Is Complete");
}

}  // namespace glocell
