#include "pos/fiscal/ZRAImportFetch.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAImports.h"
#include "pos/fiscal/ZRAImportsU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"

namespace zra {

namespace {

bool gFetchRunning = false;

QString Why(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  if (dynamic_cast<const ELinkLost*>(&e)) return QString::fromLatin1(kLostLinkMessage);
  return pe ? pe->Message() : QString::fromUtf8(e.what());
}

// The answer of one fetch, on the UI thread.
void FetchDone(T_ZambiaZRA_Thread& t) {
  if (t.gSuccess && MainForm) {
    const QDateTime at = platform::Clock::Now();
    const QString guid = MainForm->Create_New_GUID();
    try {
      StoreImportFetch(t.gImportedItem, at, guid, MainForm->TempFolder());
    } catch (const std::exception& e) {
      // The whole fetch is undone: the review shows the earlier one, and the fetch can be repeated.
      platform::MessageDlg("The imported items could not be stored: " + Why(e), platform::MsgType::Error,
                           platform::mbOK);
    }
  }
  gFetchRunning = false;
  ViewImportedItems1Click();
}

}  // namespace

bool ImportFetchRunning() { return gFetchRunning; }

void ZambiaZRAImportedItems1Click() {
  if (!MainForm || gFetchRunning) return;
  R_ZambiaZRA_Auth auth = MainForm->ZAR_Auth;
  {
    TSelectDateForm picker;
    if (picker.ShowModal() != platform::mrOk) return;
    auth.lastReqDt = picker.StartDate;
  }
  gFetchRunning = true;
  T_ZambiaZRA_Thread::Start(QStringLiteral("selectImportItems"), auth, {}, MainForm->TempFolder(), QString(),
                            QString(), FetchDone);
}

void ViewImportedItems1Click() {
  TfrmZRAImports form;
  form.ShowModal();
}

}  // namespace zra
