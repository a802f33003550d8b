// The main form's online-order operations: the order poll, an order's outcome and the product updates to
// the marketplace, the look-ups that fill those updates, and the integration timer that drives the poll.
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <utility>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/frmCaselotNotificationU.h"
#include "pos/tender/SaleCompletion.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Connection for the reads of this unit. WriteCaselotLog does not use it: its insert runs on the
// connection that RunWriteUnit hands to the lambda, so that it belongs to that write unit.
QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Values of one log row. Guid carries the order number when the row concerns an order and is empty
// for product updates. Blob without a value is stored as SQL NULL, which keeps "no document" apart
// from a reply that was received.
struct RLogRow {
  QString Job, Status, Response, Notes, Guid;
  std::optional<QString> Blob;
};

// One INTEGRATION_LOG row of the marketplace, committed at once; a failure is shown, never thrown on.
void WriteCaselotLog(const RLogRow& r) {
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The left() calls cut the texts before binding, so a long server text loses its tail. Job
      // and Status are bound uncut and come from literals in this unit.
      ExecSql(db,
              "insert into INTEGRATION_LOG (INL_ID, INL_NAME, INL_JOB_NAME, INL_GUID, INL_TRANSACTION_DATE, "
              "INL_STATUS, INL_SERVER_RESPONSE, INL_NOTES, INL_BLOB) values (-1, 'caselot', ?, ?, ?, ?, ?, ?, ?)",
              {r.Job, NotNullText(r.Guid.left(60)), platform::Clock::Now(), r.Status, r.Response.left(250), r.Notes.left(250),
               r.Blob ? QVariant(NotNullText(*r.Blob)) : QVariant()});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The online-order log could not be written: " + e.Message());
  }
}

QString NowText() { return platform::Clock::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

}  // namespace

// The reference is good only until SetCaselotNotification replaces the window. The request
// callbacks therefore call this again when they run instead of capturing the reference taken at
// the start.
TCaselotNotificationScreen& TMainForm::frmCaselotNotification() {
  if (!fCaselotNotification) fCaselotNotification = std::make_shared<TfrmCaselotNotification>();
  return *fCaselotNotification;
}

// Setting a null pointer is allowed: the next frmCaselotNotification() call then makes the default
// window.
void TMainForm::SetCaselotNotification(std::shared_ptr<TCaselotNotificationScreen> pScreen) {
  fCaselotNotification = std::move(pScreen);
}

// Stopping the timer first keeps ticks from piling up while a poll is out. Each path has to start
// it again: either the last line here or the completion callback in CheckCaselot. A path that does
// neither would end the automatic polling.
void TMainForm::Integration_TimerTimer() {
  Integration_Timer->stop();
  // Unless a poll starts, the timer goes on at once: polling resumes as soon as the automatic sync is on.
  if ((fCaseLotActive || fOnlineOrderActive) && fAutoSyncActive) {
    CheckCaselot();
    // The flag is also set when a poll started by hand was already running. That poll's callback
    // restarts the timer too, so leaving it stopped is right in both cases.
    if (fCaseLotIsRunning) return;  // the poll's completion switches the timer on again
  }
  Integration_Timer->start();
}

// Starts one order poll and returns; fCaseLotIsRunning is set on the UI thread before the request
// starts and cleared in its callback, so a second call in between only gets the wait message. The
// poll asks from the last order number, read afresh from the register each time with the number in
// memory as fallback.
void TMainForm::CheckCaselot() {
  TCaselotNotificationScreen& screen = frmCaselotNotification();
  if (!fCaseLotActive && !fOnlineOrderActive) {
    screen.lbHome << QStringLiteral("Online integration is not Active") << QStringLiteral("Use program options to set active");
    return;
  }
  if (fCaseLotIsRunning) {
    platform::ShowMessage(QStringLiteral("Please wait a moment - process still running"));
    return;
  }
  fCaseLotIsRunning = true;
  QString last = fCaseLastOrder;
  try {
    QSqlQuery q = ExecSql(MainDb(),
                          "select first 1 INT_SETTING3_VALUE from INTEGRATION where upper(INT_NAME) = 'ONLINEORDER' "
                          "order by INT_ID");
    // Without a row, last keeps the value of fCaseLastOrder, just as after a failed read.
    if (q.next()) last = q.value(0).toString();
  } catch (const platform::Exception&) {
    // A store that cannot be read keeps the number already held.
  }
  fCaseLastOrder = screen.SetOrderToCorrectFormat(last, QStringLiteral("onlineorder"));
  fCaselotThread = TCaselot_Thread::Start(
      QStringLiteral("onlineorder"), fCaselotAuth, fupdateOrder, QStringLiteral("Get_Orders"), fCaseLastOrder, QString(),
      {}, [this, alive = QPointer<TMainForm>(this)](TCaselot_Thread& t) {
        // The lambda captures this as a bare pointer, so the QPointer has to be tested before any
        // member is touched. It becomes null when the form is destroyed.
        if (!alive) return;  // the program closed while the request ran
        TCaselotNotificationScreen& s = frmCaselotNotification();
        const QString message = t.GetMessage();
        // A message from the request takes the place of the reply: it is shown and no orders are
        // counted. Without one, the reply goes to GetOrderCount, and memResponse is overwritten
        // only by a reply that has text, so an empty reply leaves the previous one readable.
        if (!message.isEmpty()) {
          s.lbHome.clear();
          s.lbHome << QStringLiteral("Last Checked: ") + NowText() << message;
          s.Show();
        } else {
          const QString reply = t.GetResponse();
          s.GetOrderCount(reply, QStringLiteral("onlineorder"));
          if (!reply.isEmpty()) s.memResponse = reply;
        }
        // Both paths end here. Clearing the flag lets the next CheckCaselot through, and starting
        // the timer resumes what Integration_TimerTimer stopped.
        fCaseLotIsRunning = false;
        Integration_Timer->start();
      });
}

// Sends an order's outcome to the marketplace. The order's document comes from the log row stored
// when the order was created, and it fills the screen's fields, from which the request values are
// then taken. An empty status means there is nothing to report.
void TMainForm::ProcessOrderUpdate(const QString& pOrderNumber, const QString& pStatus, const QString& pDelivery) {
  if (pStatus.isEmpty()) return;
  QString document;
  try {
    // The newest successful row wins through the descending INL_ID. The order number is compared
    // in upper case on both sides, so "ab12" finds a row stored as "AB12".
    QSqlQuery q = ExecSql(MainDb(),
                          "select first 1 INL_BLOB from INTEGRATION_LOG where upper(INL_NAME) = 'CASELOT' and "
                          "upper(INL_JOB_NAME) = 'CREATE ORDER' and upper(INL_STATUS) = 'SUCCESS' and "
                          "upper(INL_GUID) = ? order by INL_ID desc",
                          {pOrderNumber.toUpper()});
    if (q.next()) document = q.value(0).toString();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The online order could not be read: " + e.Message());
    return;
  }
  if (document.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Unable to find or update the order"));
    WriteCaselotLog({QStringLiteral("update product"), QStringLiteral("error"), "update order " + pOrderNumber,
                     "unable to find order xml " + pOrderNumber, pOrderNumber, std::nullopt});
    return;
  }
  TCaselotNotificationScreen& screen = frmCaselotNotification();
  if (!screen.PopuldateProcessOrder(document, pOrderNumber)) {
    platform::ShowMessage(QStringLiteral("Order details not found"));
    return;
  }
  screen.cbStatus = pStatus != QLatin1String("Cancelled") ? 4 : 5;
  const QString status = TCaselotNotificationScreen::StatusItems().at(screen.cbStatus);
  // The combo index is zero-based and the request value is the index plus one: "yes" gives index 0
  // and is sent as "1", any other text gives index 1 and is sent as "2".
  screen.cbDeliveryMethod = pDelivery == QLatin1String("yes") ? 0 : 1;
  // Tested before fupdateOrder is filled, so a call turned away here leaves the values of the
  // running update alone. Such a call is not kept for later, unlike a product update.
  if (fCaseLotIsRunning2) {
    platform::ShowMessage(QStringLiteral("Process is still running"));
    return;
  }
  fCaseLotIsRunning2 = true;
  fupdateOrder.deliveryDate = screen.DateEdit2.toString(QStringLiteral("yyyy-MM-dd"));
  fupdateOrder.deliveryMethod = QString::number(screen.cbDeliveryMethod + 1);
  fupdateOrder.paymentMethod = QString::number(screen.cbPaymentMethod + 1);
  fupdateOrder.orderStatus = QString::number(screen.cbStatus + 1);
  fCaselotThread2 = TCaselot_Thread::Start(
      QStringLiteral("caselot"), fCaselotAuth, fupdateOrder, QStringLiteral("Update_Order"), pOrderNumber, status, {},
      [this, alive = QPointer<TMainForm>(this)](TCaselot_Thread& t) {
        if (!alive) return;
        const QString message = t.GetMessage();
        if (!message.isEmpty()) {
          platform::ShowMessage(message);
        } else {
          const QString order = t.GetUpdateOrderNo();
          // The log row uses the order number reported by the request object and keeps the
          // server's reply as its blob. A failed request only shows its message and writes no row.
          WriteCaselotLog({QStringLiteral("update order"), QStringLiteral("success"), "update order " + order,
                           "Send update order " + order + " to Caselot", order, t.GetResponse()});
        }
        fCaseLotIsRunning2 = false;
      });
}

void TMainForm::ProcessStockUpdates(const QString& pUpdateType, const TProductArray& pProductArray,
                                    const QString& pValue1, const QString& pValue2, bool pPrompt) {
  StartProductUpdate(0, pUpdateType, pProductArray, pValue1, pValue2, pPrompt);
}

void TMainForm::ProcessStockUpdates2(const QString& pUpdateType, const TProductArray& pProductArray,
                                     const QString& pValue1, const QString& pValue2, bool pPrompt) {
  StartProductUpdate(1, pUpdateType, pProductArray, pValue1, pValue2, pPrompt);
}

// Shared by both slots: slot 0 uses fCaseLotIsRunning3 and fCaselotThread3, slot 1 uses
// fCaseLotIsRunning4 and fCaselotThread4. The slots are independent, so one update of each may run
// at the same time. An empty product list sends nothing and leaves a waiting update in place.
void TMainForm::StartProductUpdate(int pSlot, const QString& pUpdateType, const TProductArray& pProductArray,
                                   const QString& pValue1, const QString& pValue2, bool pPrompt) {
  fcaselotPrompt = pPrompt;
  if (pProductArray.isEmpty()) return;
  bool& running = pSlot == 0 ? fCaseLotIsRunning3 : fCaseLotIsRunning4;
  // Only one update waits per slot and a newer one replaces it. If A is running and B and then C
  // arrive, B is dropped and C goes out when A ends. The replacement is the whole call, so
  // products that were only in B are not sent by C.
  if (running) {
    // Sent once the running one has ended, so the marketplace never keeps an older figure.
    fPendingProductUpdate[pSlot] = RPendingProductUpdate{pUpdateType, pProductArray, pValue1, pValue2, pPrompt};
    return;
  }
  running = true;
  QPointer<TCaselot_Thread>& thread = pSlot == 0 ? fCaselotThread3 : fCaselotThread4;
  thread = TCaselot_Thread::Start(QStringLiteral("caselot"), fCaselotAuth, fupdateOrder, pUpdateType, pValue1, pValue2,
                                  pProductArray,
                                  [this, pSlot, alive = QPointer<TMainForm>(this)](TCaselot_Thread& t) {
                                    if (alive) ProductUpdateTerminate(pSlot, t);
                                  });
}

// Ends a slot's request: shows or logs the result, frees the slot and sends the waiting update. A
// failed request frees the slot as well, so the waiting update still gets its turn.
void TMainForm::ProductUpdateTerminate(int pSlot, TCaselot_Thread& pSender) {
  const QString message = pSender.GetMessage();
  if (!message.isEmpty()) {
    platform::ShowMessage(message);
  } else {
    TCaselotNotificationScreen& screen = frmCaselotNotification();
    screen.memResponse2 = pSender.GetResponse();
    screen.lbHome.clear();
    screen.lbHome << QStringLiteral("Update: ") + NowText() << QStringLiteral("Online Product Update");
    if (fcaselotPrompt) screen.Show();
    WriteCaselotLog({QStringLiteral("update product"), QStringLiteral("success"), QStringLiteral("update product"),
                     QStringLiteral("send product update to Caselot"), QString(), pSender.GetResponse()});
  }
  (pSlot == 0 ? fCaseLotIsRunning3 : fCaseLotIsRunning4) = false;
  // The slot's flag must already be false here, or StartProductUpdate would merely store the
  // update again. The exchange empties the waiting place before the restart, so the same update is
  // not sent twice.
  if (std::optional<RPendingProductUpdate> next = std::exchange(fPendingProductUpdate[pSlot], std::nullopt))
    StartProductUpdate(pSlot, next->UpdateType, next->Products, next->Value1, next->Value2, next->Prompt);
}

// The case expression ranks the barcode types and the lowest BARCODEID decides within a type. A
// product with a 'Cost C' code of id 5 and a 'Bar C' code of id 9 gives the 'Bar C' one. Types not
// listed, and a null type, rank last. A database error is not caught here and reaches the caller.
QString TMainForm::GetSKU(int pID) {
  QSqlQuery q = ExecSql(MainDb(),
                        "select first 1 BARCODE from BARCODE where PRODUCTID = ? order by case \"TYPE\" "
                        "when 'Stock C' then 0 when 'Part N' then 1 when 'Bar C' then 2 when 'Cost C' then 3 else 4 "
                        "end, BARCODEID",
                        {pID});
  return q.next() ? q.value(0).toString() : QString();
}

QString TMainForm::GetInstock(int pPID) {
  QSqlQuery q = ExecSql(MainDb(), "select QUANTITY from PRODUCT where PRODUCTID = ?", {pPID});
  // No row gives "0", and a null quantity also ends as "0" because it converts to zero.
  if (!q.next()) return QStringLiteral("0");
  // A FLOAT column: seven digits are all it holds.
  return QString::number(q.value(0).toDouble(), 'g', 7);
}

// The last active service in the list wins, since the loop does not stop at the first hit. With
// fCaseLotActive and fOnlinePayActive both on, the name is "onlinepayment". With none on it stays
// "onlineorder". Reordering the list therefore changes the result.
QString TMainForm::Get_Online_Int_Name() const {
  QString name = QStringLiteral("onlineorder");
  const std::pair<bool, const char*> services[] = {
      {fCaseLotActive, "caselot"},          {fOnlineOrderActive, "onlineorder"}, {fLoyaltyActive, "queltoLoyalty"},
      {fVetroLoyaltyActive, "vetroLoyalty"}, {fInfinityActive, "infinityLoyalty"}, {fOnlinePayActive, "onlinepayment"},
      {fElectroniclineActive, "electronicline"}};
  for (const auto& [on, service] : services)
    if (on) name = QString::fromLatin1(service);
  return name;
}

namespace orders {

// Connects sale completion to the main form through its hooks. The lambdas look at MainForm at
// call time, so they may be installed before the form exists, and a call without a form does
// nothing. Stock changes from a sale go through slot 0 without prompting.
void InstallCaselot() {
  tender::TCompletionHooks::ProcessOrderUpdate = [](const QString& order, const QString& state, const QString& delivered) {
    if (MainForm) MainForm->ProcessOrderUpdate(order, state, delivered);
  };
  tender::TCompletionHooks::ProcessStockUpdates = [](const TProductArray& products) {
    if (MainForm) MainForm->ProcessStockUpdates(QStringLiteral("Update_Product_Stock"), products, QString(), QString(), false);
  };
}

}  // namespace orders
