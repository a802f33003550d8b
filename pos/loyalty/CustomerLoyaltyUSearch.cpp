// The customer loyalty window: finding the client in the store or at the cloud, and linking the client
// to the sale.
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "shared/ConnectionThreadU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/TypesU.h"

namespace {

// Without a main form nothing counts as a cell number.
bool ValidCell(const QString& text) { return MainForm && MainForm->ValidCellNumber(text); }

}  // namespace

// Starts one outside service and pumps events until it is no longer busy, so the caller gets a
// plain sequential call. The result says only whether this window still exists, not what the
// service answered; the answer lands in shared state such as gNotaVoucher. A service with no Start
// or no Busy returns true at once.
bool TfrmCustomerLoyalty::AskService(const TLoyaltyHooks::RService& service, const QString& number) {
  QPointer<TfrmCustomerLoyalty> self(this);
  if (service.Start) service.Start(number);
  // Keeps the screen alive while the answer is awaited; the window may be closed or freed meanwhile.
  while (self && service.Busy && service.Busy())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  // On false the object is gone, so a caller must return without touching any member.
  return !self.isNull();
}

// Resets what the last showing left behind, then searches at once if fSearchDetail was preset. The
// result is that of the search, and false when the window simply opens empty.
bool TfrmCustomerLoyalty::Do_OnShow() {
  TheLoyaltyNum.clear();
  fShowKeyPad = !(MainForm && MainForm->HideLoyaltyKeyPad());
  TouchKeyboard1->setVisible(fShowKeyPad);
  fEnrollFinger = false;
  gClient_UserID = -1;
  fFoundOnVosk = false;
  btOflineSearch->hide();
  const bool vosk = MainForm && MainForm->VoskClientSearch();
  btClientSearch->setText(vosk ? "Vosk" : QString());
  btnCheck->setVisible(!vosk);
  // With the flag set, the next DoAppySale calls addProduct before it searches.
  if (CashForm) CashForm->UpdateTableFlag = true;
  fClientSearch = false;
  // No client yet: the rest of the window tests fClientID for being above 0.
  fClientID = -1;
  fPriceCat = 1;
  fApplyLoyalty = true;
  ShowTab(TabSheet1);
  if (fSearchDetail.isEmpty()) return false;
  EDTCELL->setText(fSearchDetail);
  return DoClientSearch();
}

// Runs the whole lookup in a fixed order: ElectroLine for text that is no cell number, the client
// search, Quelto, ElectroLine for a cell number, then Vetro and Infinity. Each wait can outlive
// the window, so every step stops on false. The result is that of the client search alone; in
// cloud mode true means only that the request was started, and the client arrives later in
// VoskVoucherSearchDone.
bool TfrmCustomerLoyalty::DoClientSearch() {
  QPointer<TfrmCustomerLoyalty> self(this);
  const QString text = EDTCELL->text().trimmed();
  // Set before the service is asked, so that its answer can clear it and the test below sees this
  // search's value, not the last one's.
  gNotaVoucher = true;
  const bool cell = ValidCell(text);
  const bool el = MainForm && MainForm->fElectroniclineActive && Do_EL_LoyaltyChecks;
  // A number that is no cell number may be an ElectroLine card; a balance there skips the client search.
  if (el && !cell && !AskService(TLoyaltyHooks::ElectroLine, text)) return false;
  bool result = false;
  // When the text turned out to be a voucher, the client search is left out and the result stays
  // false, but the remaining services are still asked.
  if (gNotaVoucher) {
    if (MainForm && MainForm->VoskClientSearch()) {
      // In cloud mode empty text ends the whole lookup here, before the services below.
      if (text.isEmpty()) {
        SetInfo("Enter client search", Qt::black);
        return false;
      }
      try {
        const promotions::TComboArray rules =
            promotions::LoadRules(dmDBConnection->QueltoDBConnection.Db(), QStringLiteral("voucher"));
        // Taken from the first voucher rule only, and needed before the request goes out: the
        // reply handler drops the SMS text when this is false.
        gSendSMS = !rules.isEmpty() && rules.first().Send_SMS;
      } catch (const platform::Exception&) {
        // Unreadable rules cost only the SMS; the search goes on.
        gSendSMS = false;
      }
      result = DoVoskSearch();
    } else {
      result = DoLocalSearch(-1);
    }
  }
  // The window may have gone during the search, and everything below reads members.
  if (!self) return false;
  if (MainForm && MainForm->fLoyaltyActive && Do_Quelto_LoyaltyChecks && cell) {
    // A loyalty number already set is kept; the typed cell number only fills an empty one.
    if (TheLoyaltyNum.isEmpty()) TheLoyaltyNum = text;
    if (!AskService(TLoyaltyHooks::QueltoLoyalty, TheLoyaltyNum)) return false;
  }
  // The counterpart of the call near the top: cell is either true or false, so ElectroLine is
  // asked at most once per lookup.
  if (el && cell && !AskService(TLoyaltyHooks::ElectroLine, text)) return false;
  if (MainForm && MainForm->fVetroLoyaltyActive && Do_Vetro_LoyaltyChecks &&
      !AskService(TLoyaltyHooks::Vetro, text))
    return false;
  if (MainForm && MainForm->fInfinityActive && Do_InfinityLoyaltyChecks &&
      !AskService(TLoyaltyHooks::Infinity, text))
    return false;
  return result;
}

// Searches the store's own database, by id when pClientID is above 0 and otherwise by the typed
// text and the email and card boxes. True means a client was found; when none was, the result is
// whatever ShowAddClient returns.
bool TfrmCustomerLoyalty::DoLocalSearch(int pClientID) {
  // An id is enough by itself; the search box may then be empty.
  if (EDTCELL->text().trimmed().isEmpty() && pClientID <= 0) {
    SetInfo("Enter client search", Qt::black);
    return false;
  }
  // Must come before the search, which is handed CombosArray, and before the voucher loading,
  // which does nothing while that array is empty.
  if (CashForm) CashForm->CatOrProdTrigger(CombosArray, QStringLiteral("voucher"));
  SearchLocalClient(EDTCELL->text(), edtAddEmail->text(), edtClientCard->text(), pClientID, true);
  // Uses the fClientID just set; with no client it empties the grid.
  ReloadTransactions();
  fClientSearch = true;
  bool result;
  if (fClientID > 0) {
    ShowTab(TabSheet1);
    result = true;
  } else {
    result = ShowAddClient();
  }
  // This client came from the store, so loyalty now depends on fApplyLoyalty alone and no longer
  // on a cloud hit.
  fFoundOnVosk = false;
  btOflineSearch->hide();
  // Selected so that the next number typed or scanned replaces this one.
  EDTCELL->selectAll();
  if (fClientID > 0 && MainForm && MainForm->VoskClientSearch()) {
    // Stamped so that the cloud sync sends the client again.
    try {
      const int id = fClientID;
      loyalty::RunUnit([&](const QSqlDatabase& db) { loyalty::TouchClient(db, id, platform::Clock::Now()); },
                       "DoLocalSearch");
    } catch (const loyalty::ELoyaltyWrite&) {
      // Only a sync stamp: the search itself stands.
    }
  }
  // LoadVoucherDetail appends to the list, so it has to start empty or earlier vouchers would stay
  // in it.
  fVoucherDetail.clear();
  if (fApplyLoyalty && fClientID > 0 && TLoyaltyHooks::LoadVoucherDetail) {
    // The discount kind goes first: a Free Item rule empties the list when it is met, which would
    // throw away a voucher loaded before it.
    TLoyaltyHooks::LoadVoucherDetail(*this, fClientID, QStringLiteral("Loyalty Discount"));
    TLoyaltyHooks::LoadVoucherDetail(*this, fClientID, QStringLiteral("Loyalty Voucher"));
  }
  return result;
}

// Runs the search hook and copies its whole result into the window's members, which the voucher,
// sale and SMS code read later. pFill decides whether the entry boxes are overwritten too.
void TfrmCustomerLoyalty::SearchLocalClient(const QString& pCell, const QString& pEmail, const QString& pCard,
                                            int pClientID, bool pFill) {
  // Cleared before the call, so a search that throws does not leave the previous client's GUID and
  // account number in place.
  gClient_GUID.clear();
  gACCNUMBER.clear();
  loyalty::RClientSearch search{pClientID, pCell, pEmail, pCard, pFill};
  const loyalty::RClientFound r = TLoyaltyHooks::SearchForClient(search, CombosArray);
  fClientID = r.ClientID;
  fPriceCat = r.PriceCat;
  if (r.Discount) fDiscount = *r.Discount;
  // The figures from here to g_BucketDiff are handed on together as RBucketFigures when the
  // vouchers are worked out.
  gSold = r.Sold;
  gVoucherTotal = r.VoucherTotal;
  gDiscVoucherCount = r.DiscVoucherCount;
  gGetVoucher_Count = r.GetVoucher_Count;
  gBucketVoucher = r.BucketVoucher;
  gBucket = r.Bucket;
  g_BucketDiff = r.BucketDiff;
  gSendSMS = r.SendSMS;
  gSMSMessage = r.SMS_Message;
  // Decides whether AdvGlowButton6Click also applies the voucher after linking the client.
  gApply_Voucher = r.ApplyVoucher;
  gClient_GUID = r.GUID;
  fApplyLoyalty = r.ApplyLoyalty;
  gACCNUMBER = r.AccNumber;
  if (pFill)
    FillDetails(r.Name, r.Cell, r.Email, r.Card, r.Building, r.Address, r.City, r.Code, r.ClientType,
                r.PointOfContact);
  SetInfo(r.Info, Qt::black);
  Memo1->clear();
  // Vouchers belong to one client; DoLocalSearch loads the new ones after this returns.
  fVoucherDetail.clear();
}

// Shows the store's own history of the client. With no client, or after a failed read, rows stays
// empty, so the grid never keeps another client's lines.
void TfrmCustomerLoyalty::ReloadTransactions() {
  QList<QVariantList> rows;
  if (fClientID > 0 && dmDBConnection) {
    try {
      rows = loyalty::ClientHistory(dmDBConnection->QueltoDBConnection.Db(), fClientID);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The client's transactions could not be read: " + e.Message());
    }
  }
  qTransactions.SetData(loyalty::kHistoryFields, rows);
  // Bound again on each call because a cloud search may have switched the grid to ClientDataSet1.
  DBGrid1->SetDataSet(&qTransactions);
  DBGrid1->RefreshGrid();
}

// Searches the store even when the window is set to search the cloud; VoskSearchFailed shows this
// button in that mode.
void TfrmCustomerLoyalty::btOflineSearchClick() { DoLocalSearch(-1); }

// ---- the cloud ----

namespace {

// The company's cloud id; without one the cashier is offered the program options.
bool HasVoskId() {
  QString vid;
  try {
    vid = MainForm ? MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed() : QString();
  } catch (const platform::Exception&) {
    // An id that can't be read is treated like one that is not there.
    vid.clear();
  }
  // The stored text N\A counts as no id, just like an empty one.
  if (!vid.isEmpty() && vid != "N\\A") return true;
  if (platform::MessageDlg("Before you can search the Vosk, you must obtain a Vosk ID\r\nPlease do so via the "
                           "Program Options\r\nWould you like to open Program Options now?",
                           platform::MsgType::Information, platform::mbOK | platform::mbNo) == platform::mrOk &&
      TLoyaltyHooks::Programoptions)
    TLoyaltyHooks::Programoptions();
  // False even when the options were opened: the cashier has to start the search again.
  return false;
}

// Starts a cloud request of the screen; `done` gets the reply and `slot` holds the session while it runs.
// The window may go while the request runs; the session is freed either way. False when none started.
bool StartCloudSearch(TfrmCustomerLoyalty& form, int type, const RCloudRequest& request,
                      void (TfrmCustomerLoyalty::*done)(const RCloudReply&),
                      QPointer<QObject> TfrmCustomerLoyalty::*slot) {
  QPointer<TfrmCustomerLoyalty> self(&form);
  // The reply handler is built before StartCloudRequest has returned the session, so it can't
  // capture the session itself. It captures this shared box, which is filled by the assignment.
  auto session = std::make_shared<QPointer<QObject>>();
  *session = TLoyaltyHooks::StartCloudRequest(type, request, [self, session, done, slot](const RCloudReply& reply) {
    // With the window gone the reply is dropped, but the session is still freed below.
    if (self) {
      ((*self).*done)(reply);
      // The slot is released only after the handler, so the same request counts as busy while its
      // reply is handled. The handler can show messages, and the window may go meanwhile, hence
      // the second test.
      if (self) (*self).*slot = nullptr;
    }
    // The reply arrives from the session's own code, so it is freed later from the event loop and
    // not while that code is still running.
    if (*session) (*session)->deleteLater();
  });
  // Nothing was started, so the slot stays empty and the caller has to switch the busy indicator
  // off itself.
  if (!*session) return false;
  form.*slot = *session;
  return true;
}

}  // namespace


// Sets up one session, fills its request, starts it and turns the server's answer into a plain
// RCloudReply. The caller owns the returned session and frees it after the reply, as
// StartCloudSearch does. Null means the connection settings could not be read; the message has
// then been shown and `done` is not called.
QObject* TLoyaltyHooks::CloudSessionRequest(int requestType, const RCloudRequest& request,
                                            std::function<void(const RCloudReply&)> done) {
  auto* session =
      new TManageConnection(QStringLiteral("10004"), FileVersionText(QCoreApplication::applicationFilePath()));
  try {
    if (MainForm) {
      session->setServerConnection_IP(MainForm->LoadPath("ip"));
      // Text that is no number, or one above 65535, gives port 0.
      session->setServerConnection_Port(quint16(MainForm->LoadPath("port").trimmed().toUShort()));
    }
  } catch (const platform::Exception& e) {
    // Nobody else holds the session yet, so it has to be freed here.
    delete session;
    platform::ShowMessage(e.Message());
    return nullptr;
  }
  // A reference into the session: the fields must be filled before makeServerConnection starts the
  // request.
  RDataRequest& r = session->fThreadType;
  r.RQType = TConnection_Type(requestType);
  r.SubmitRequest.pTran_Number = request.pTran_Number;
  r.SubmitRequest.pClient_ID = request.pClient_ID;
  r.SubmitRequest.pCell = request.pCell;
  r.SubmitRequest.pEmail = request.pEmail;
  r.SubmitRequest.pFrom_WH = request.pFrom_WH;
  r.Provider.PVID = session->get_ProviderID();
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, session, [done = std::move(done)](TLoadThread* t) {
    RCloudReply reply;
    reply.ServerReply = t->fServerResponse;
    reply.Client_Found = t->fThreadType.Loyalty.Client_Found;
    reply.Loyalty = t->fThreadType.Loyalty;
    const ServerTable& rows = t->fClientDataSet1;
    // The first row decides the columns, in the sorted key order of QJsonObject: a first row with
    // QTY and DATE gives DATE, QTY. A field found only in later rows is left out, and one that a
    // later row lacks becomes an invalid value, so every row keeps the same width.
    if (rows.RecordCount() > 0) reply.Fields = rows.Rows().first().keys();
    for (const QJsonObject& row : rows.Rows()) {
      QVariantList values;
      for (const QString& field : reply.Fields) values << row.value(field).toVariant();
      reply.Rows << values;
    }
    done(reply);
  });
  return session;
}

// Checks the conditions, then sends the typed text and the current GUID. True means the request is
// under way; VoskVoucherSearchDone gets the answer.
bool TfrmCustomerLoyalty::DoVoskSearch() {
  if (!HasVoskId()) return false;
  // The slot is set while a request runs, which keeps voucher searches to one at a time.
  if (fManageCon_VoucherSearch) {
    platform::ShowMessage("Search is still busy");
    return false;
  }
  if (gClient_GUID.isEmpty() && EDTCELL->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter search criteria");
    return false;
  }
  if (!TLoyaltyHooks::StartCloudRequest) {
    TMainForm::ScreenNotAvailable("Vosk client search");
    return false;
  }
  // Switched on before the start; the reply handler switches it off, or the failure path below
  // when nothing was started.
  StartIndicator(true);
  RCloudRequest request;
  request.pTran_Number = EDTCELL->text().trimmed();
  request.pClient_ID = gClient_GUID;
  if (StartCloudSearch(*this, tcClientVoucher, request, &TfrmCustomerLoyalty::VoskVoucherSearchDone, &TfrmCustomerLoyalty::fManageCon_VoucherSearch))
    return true;
  StartIndicator(false);
  return false;
}

// Searches the cloud only: unlike DoClientSearch it asks none of the outside loyalty services.
void TfrmCustomerLoyalty::btSearchVoskClick() {
  try {
    const promotions::TComboArray rules =
        promotions::LoadRules(dmDBConnection->QueltoDBConnection.Db(), QStringLiteral("voucher"));
    gSendSMS = !rules.isEmpty() && rules.first().Send_SMS;
  } catch (const platform::Exception&) {
    gSendSMS = false;
  }
  if (EDTCELL->text().trimmed().isEmpty()) {
    SetInfo("Enter client search", Qt::black);
    return;
  }
  DoVoskSearch();
}

// Common end of every cloud search that found no client. The entry boxes are emptied, but EDTCELL
// is not among them, so the offline button can search the store for the same text.
void TfrmCustomerLoyalty::VoskSearchFailed(const QString& pText) {
  if (MainForm && MainForm->VoskClientSearch()) btOflineSearch->show();
  SetInfo(pText, Qt::black);
  StartIndicator(false);
  for (QLineEdit* e : {edtAddName, edtAddCell, edtAddEmail, edtClientCard, BuildingEdit, PhAddEdit, CityPHEdit, PCPHEdit})
    e->clear();
  gACCNUMBER.clear();
  try {
    fPriceCat = loyalty::DefaultClientPriceCat(dmDBConnection->QueltoDBConnection.Db());
  } catch (const platform::Exception&) {
    // Category 1 is also what Do_OnShow starts with.
    fPriceCat = 1;
  }
  fClientSearch = false;
  fFoundOnVosk = false;
}

// Handles the answer to DoVoskSearch. The text before the first semicolon is tested as a code;
// past the failures, the client is shown, matched by GUID with the store's clients or added there,
// and given the cloud's voucher.
void TfrmCustomerLoyalty::VoskVoucherSearchDone(const RCloudReply& reply) {
  StartIndicator(false);
  const QString text = reply.ServerReply;
  const QString code = text.section(';', 0, 0).trimmed();
  // A reply of "-201;Unknown card" shows "Unknown card" as a message and the not-found text in the
  // window.
  if (code == "-201") {
    platform::ShowMessage(text.section(';', 1));
    VoskSearchFailed("Vosk search: Client not found");
    return;
  }
  bool isInt = false;
  // Only the flag matters: any whole number in front means failure. "-5;Timeout" is shown as "Vosk
  // search: -5;Timeout".
  code.toInt(&isInt);
  if (isInt) {
    VoskSearchFailed("Vosk search: " + text);
    return;
  }
  if (!reply.Client_Found) {
    VoskSearchFailed("Vosk search: Client not found");
    return;
  }
  const RLoyalty& l = reply.Loyalty;
  btOflineSearch->hide();
  ShowTab(TabSheet1);
  QString info = l.infoclient + " \r\n\r\n";
  bool countOk = false;
  // The count picks the text. "2" shows the voucher text, "0" the next-voucher text, and both also
  // make the SMS text. Something that is no whole number shows the next-voucher text and makes no
  // SMS text.
  const int available = l.voucher_countavailble.trimmed().toInt(&countOk);
  QString company;
  try {
    company = MainForm ? MainForm->Get_CompInfo("COMPANY") : QString();
  } catch (const platform::Exception&) {
    company.clear();
  }
  if (!countOk) {
    info += l.info_nextvoucher;
  } else if (available <= 0) {
    info += " " + l.info_nextvoucher;
    gSmsLoyaltyDisVoucher = company + " " + l.info_nextvoucher;
  } else {
    info += " " + l.info_voucher;
    gSmsLoyaltyDisVoucher = company + " " + l.info_voucher;
  }
  // The flag was read from the voucher rules before the request was sent.
  if (!gSendSMS) gSmsLoyaltyDisVoucher.clear();
  SetInfo(info, Qt::black);
  // Has to be set before SearchVoskTransactions, which refuses to run without a GUID.
  gClient_GUID = l.ClientGUID;
  // A second request that runs on its own slot, because the voucher slot is still held until this
  // handler returns.
  SearchVoskTransactions();
  lbVoucher->setText("Last Loyalty discount: " + l.lastvoucher);
  std::optional<loyalty::RClientKey> known;
  try {
    known = loyalty::FindClientByGuid(dmDBConnection->QueltoDBConnection.Db(), l.ClientGUID);
  } catch (const platform::Exception&) {
    known.reset();
  }
  // The GUID is the key between cloud and store. A client the store knows keeps the store's id,
  // discount and price category; an unknown one starts with discount 0 and the default category
  // and is added.
  if (known) {
    fDiscount = known->Discount;
    fClientID = known->ClientID;
    fPriceCat = known->PriceCat;
    fApplyLoyalty = true;
  } else {
    fDiscount = 0;
    try {
      fPriceCat = loyalty::DefaultClientPriceCat(dmDBConnection->QueltoDBConnection.Db());
    } catch (const platform::Exception&) {
      fPriceCat = 1;
    }
    loyalty::RClientEntry e;
    e.GUID = l.ClientGUID;
    e.Name = l.client;
    e.Cell = l.cell;
    e.Email = l.email;
    e.Card = l.IDNumber;
    e.Street = l.PHAddress;
    e.Building = l.Building;
    e.City = l.City;
    e.Code = l.Code;
    e.ClientType = l.ClientType;
    e.PointOfContact = l.PointOfContact;
    AddLocalClient(e, true);
  }
  FillDetails(l.client, l.cell, l.email, edtClientCard->text(), l.Building, l.PHAddress, l.City, l.Code, l.ClientType,
              l.PointOfContact);
  fClientSearch = true;
  // Lets the client have loyalty regardless of the flag on the sale; see ClientDetailsForSale and
  // ApplyTheVoucher.
  fFoundOnVosk = true;
  fVoucherDetail.clear();
  bool valueOk = false;
  const double count = l.voucher_countavailble.trimmed().toDouble(&countOk);
  // The count only has to be above 0: a count of 3 with a value of 50 gives one voucher of 50, not
  // three.
  const double value = l.voucher_value.trimmed().toDouble(&valueOk);
  // A voucher value that is no number gives no voucher.
  if (!l.voucher_countavailble.isEmpty() && countOk && count > 0 && valueOk)
    fVoucherDetail << RVoucher{platform::Currency::FromDouble(value), {}, QStringLiteral("Loyalty Voucher"), 0, 1, QStringLiteral("Loyalty Voucher")};
}

// Fetches the client's cloud history. It has its own slot, so it can run while a voucher search is
// still being finished.
bool TfrmCustomerLoyalty::SearchVoskTransactions() {
  if (!HasVoskId()) return false;
  if (fManageCon_ItemSearch) {
    platform::ShowMessage("Search is still busy");
    return false;
  }
  if (gClient_GUID.isEmpty()) {
    platform::ShowMessage("Client info not found");
    return false;
  }
  if (!TLoyaltyHooks::StartCloudRequest) return false;
  RCloudRequest request;
  request.pTran_Number = EDTCELL->text().trimmed();
  request.pClient_ID = gClient_GUID;
  StartIndicator(true);
  if (StartCloudSearch(*this, tcClientTransactions, request, &TfrmCustomerLoyalty::VoskTransactionsDone, &TfrmCustomerLoyalty::fManageCon_ItemSearch))
    return true;
  StartIndicator(false);
  return false;
}

// Rows go to the grid through ClientDataSet1; an answer without rows shows the server's text,
// without the code when that is -201.
void TfrmCustomerLoyalty::VoskTransactionsDone(const RCloudReply& reply) {
  const bool refused = reply.ServerReply.section(';', 0, 0).trimmed() == "-201";
  if (refused) {
    platform::ShowMessage(reply.ServerReply.section(';', 1));
  } else if (!reply.Rows.isEmpty()) {
    ClientDataSet1.SetData(reply.Fields, reply.Rows);
    DBGrid1->SetDataSet(&ClientDataSet1);
    DBGrid1->RefreshGrid();
  } else {
    platform::ShowMessage(reply.ServerReply);
  }
  // Both cloud requests share one indicator, so it stays on while a voucher search is still
  // running.
  if (!fManageCon_VoucherSearch || fManageCon_VoucherSearch.isNull()) StartIndicator(false);
}

// ---- linking the client ----

RClientDetails TfrmCustomerLoyalty::ClientDetailsForSale() const {
  // The snapshot handed to the sale, built from the entry boxes as they stand now and not from the
  // search result, so edits made in the window count.
  RClientDetails d;
  d.ClientID = fClientID;
  d.Client_Email = edtAddEmail->text().toLower();
  d.ClientCell = edtAddCell->text();
  d.Client_Card = edtClientCard->text();
  d.Client_PayInfo = lb_Info->text();
  d.ACCNUMBER = gACCNUMBER;
  d.Client_ApplyLoyalty = fApplyLoyalty || fFoundOnVosk;
  d.Client_Name = edtAddName->text();
  // The sale needs some name to show: a blank one falls back to the cell number, and that to the
  // email address.
  if (d.Client_Name.trimmed().isEmpty()) d.Client_Name = edtAddCell->text();
  if (d.Client_Name.trimmed().isEmpty()) d.Client_Name = edtAddEmail->text();
  d.ClientAddress = AddressMemo->toPlainText();
  d.ClientDisc = fDiscount;
  d.Client_Price_Cat = fPriceCat;
  d.Client_ApplyVolume = true;
  d.Oreder_Num.clear();
  d.Client_Status.clear();
  return d;
}

// Puts the found client on the open sale. False when there is no client or register, or the sale
// already belongs to somebody else.
bool TfrmCustomerLoyalty::LinkClientToSale(bool pSave) {
  if (fClientID <= 0 || !CashForm) return false;
  const int onSale = CashForm->gClientDetails.ClientID;
  // Id 0 means that the sale has no client. With client 12 on the sale, linking 12 again is
  // allowed and linking 15 is refused.
  if (onSale != 0 && onSale != fClientID) return false;
  if (!TLoyaltyHooks::PutClientOnSale) {
    TMainForm::ScreenNotAvailable("Client on the sale");
    return false;
  }
  return TLoyaltyHooks::PutClientOnSale(*CashForm, ClientDetailsForSale(), pSave);
}

// Takes one of two ways: where loyalty is forced and ElectroLine is active, the full apply step
// runs; otherwise the client is only linked, with the voucher added if the search asked for it.
void TfrmCustomerLoyalty::AdvGlowButton6Click() {
  QPointer<TfrmCustomerLoyalty> self(this);
  if (MainForm && MainForm->ForceLoyalty() && MainForm->fElectroniclineActive) {
    if (TLoyaltyHooks::ApplyLoyaltyAndContinue) TLoyaltyHooks::ApplyLoyaltyAndContinue(*this);
    else TMainForm::ScreenNotAvailable("Apply Loyalty And Continue");
  } else if (LinkClientToSale(false)) {
    if (gApply_Voucher && TLoyaltyHooks::ApplyTheVoucher) TLoyaltyHooks::ApplyTheVoucher(*this, false, false);
    // ApplyTheVoucher can close the window, so the timer is touched only while the window still
    // exists.
    if (self) Timer2->start();
  }
  if (!self) return;
  if (Do_Vetro_LoyaltyChecks && !(TLoyaltyHooks::VetroHasMember && TLoyaltyHooks::VetroHasMember()) &&
      TLoyaltyHooks::VetroLoyalty_Reg)
    TLoyaltyHooks::VetroLoyalty_Reg(EDTCELL->text().trimmed(), QString(), QString());
}
