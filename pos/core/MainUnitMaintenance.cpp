// The main menu's commands that change data without a screen of their own (the data repair, the
// product-name scramble, applying the global settings file) and the kitchen-display test order.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProductNameScramble.h"
#include "shared/KDS_Comms_U.h"
#include "pos/sales/WaitFormU.h"
#include "shared/DBConnectionModU.h"
#include "shared/uEncrypt.h"

namespace {

// Data-changing maintenance belongs to whoever may change the program's options.
constexpr int kMaintenanceRight = 22;

}  // namespace

bool TMainForm::ConfirmMaintenance(const QString& pQuestion) {
  if (!CheckAccess(kMaintenanceRight, The_UserID, true)) return false;
  const bool yes =
      platform::MessageDlg(pQuestion, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
  if (!yes) {
    Clear_User();
    ChoiceForm_InfoPanel_Open();
  }
  return yes;
}

void TMainForm::ReadGlobalSettingsMenuClick() {
  if (!ConfirmMaintenance("Apply the global settings file to this till now?")) return;
  ReadGlobalSettings1Click();
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::RandomFix1Click() {
  if (!ConfirmMaintenance("Repair the cash-up figures and the stock tracking keys now?")) return;
  // Committed on purpose: work still open on the main transaction is settled first, so the repair commits
  // only itself.
  if (CommitWork()) {
    try {
      RunDataRepair(*dmDBConnection);
      platform::ShowMessage("The data repair is done.");
    } catch (const platform::Exception& e) {
      LogError("Data repair failed: " + e.Message(), -1, "RandomFix1Click");
      platform::MessageDlg("The data repair failed and nothing was changed.\n" + e.Message(),
                           platform::MsgType::Error, platform::mbOK);
    }
    // A read-only end: the main connection always has a transaction open.
    CommitWork();
  }
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

void TMainForm::RandomFix21Click() { RunNameScramble(true); }

void TMainForm::Decrypt1Click() { RunNameScramble(false); }

void TMainForm::RunNameScramble(bool pEncrypt) {
  const QString question = pEncrypt ? "Scramble every product name, description and item code now?"
                                    : "Unscramble every product name, description and item code now?";
  if (!ConfirmMaintenance(question)) return;
  // Committed on purpose: the run's rows commit each on their own, apart from the screen's work.
  if (CommitWork()) {
    TWait_Form wait(this);
    wait.setWindowTitle(pEncrypt ? "Scrambling product names..." : "Unscrambling product names...");
    wait.show();
    const TNameScrambleResult r = ScrambleProductNames(
        *dmDBConnection, pEncrypt ? TNameScramble::Encrypt : TNameScramble::Decrypt, GeneralScrambleKey(),
        [&wait](int done, int total) { return wait.Progress(done, total); });
    wait.close();
    QString text = QString("%1 products and %2 item codes were %3.")
                       .arg(r.Products)
                       .arg(r.Codes)
                       .arg(pEncrypt ? "scrambled" : "unscrambled");
    if (r.Skipped > 0)
      text += QString("\n%1 could not be changed and were left as they were.").arg(r.Skipped);
    if (r.Stopped) text += "\nThe work was stopped before the end.";
    if (!r.Error.isEmpty()) text += "\n" + r.Error;
    if (!r.Error.isEmpty() || r.Skipped > 0)
      LogError(text.left(150), -1, pEncrypt ? "RandomFix21Click" : "Decrypt1Click");
    platform::ShowMessage(text);
    // A read-only refresh after the run.
    CommitWork();
  }
  Clear_User();
  ChoiceForm_InfoPanel_Open();
}

QString TMainForm::KDSTestOrder() {
  const auto item = [](const char* name, const char* type, int quantity) {
    return QJsonObject{{"id", 236},          {"name", name},        {"location", ""},
                       {"product_id", 1807}, {"quantity", quantity}, {"itemtype", type}};
  };
  const QJsonObject order{
      {"orderno", 2216},
      {"tableno", 2216},
      {"status", "new"},
      {"instruction", "please prepare"},
      {"terminal", "Till 1"},
      {"location", "Main Store"},
      {"servedby", "Sam Sample"},
      {"orderdate", "2020-12-01T06:17:48"},
      {"senddate", "2020-12-01T06:17:48"},
      {"timesent", "2020-12-01T06:17:48"},
      {"posversion", "0.0.0.1"},
      {"resend", "false"},
      {"cancel", "false"},
      {"itemcount", "2"},
      {"device", "2"},
      {"order_items", QJsonArray{item("Burger", "item", 3), item("# With Cheese", "modifier", 3),
                                 item("# No Onions", "modifier", 3), item("Pizza", "item", 3),
                                 item("# Extra Cheese", "modifier", 3), item("# Thin Base", "modifier", 3)}},
  };
  return QString::fromUtf8(QJsonDocument(order).toJson(QJsonDocument::Compact));
}

void TMainForm::KDSTest1Click() {
  if (g_KDS_Orders_Thread_Running_1) return;
  g_KDS_Orders_Thread_Running_1 = true;
  try {
    TSend_KDS_Orders_Thread::Create(KDSTestPort, KDSTestAddress, KDSTestOrder(), KDS_Old(), this,
                                    [this] { g_KDS_Orders_Thread_Running_1 = false; });
  } catch (const platform::Exception&) {
    g_KDS_Orders_Thread_Running_1 = false;
    throw;
  }
}
