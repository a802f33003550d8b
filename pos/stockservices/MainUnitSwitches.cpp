// Small services of the main form: the cloud sync version and zero-sale switches, the A4 invoice title
// question, a user's e-mail address and the cloud sign-in reminder.
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/InvoiceA4U.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

bool TMainForm::Do_Sync_V_2() const {
  if (gSystemOwner.compare("norvique", Qt::CaseInsensitive) == 0 && !ForceVoskSync()) return false;
  return RegReadText(platform::Registry(), "General", "Vosk_Sync_Version_2") == QLatin1String("V2");
}

bool TMainForm::ForceZeroRemove() const { return RegReadBool(platform::Registry(), "CReg", "Zero"); }

void TMainForm::AskForInv_Title(bool askFlak, TinvoiceA4& pInvoice) {
  if (!askFlak) return;
  const int answer = platform::MessageDlg("\"YES\" for Tax invoice and \"NO\" for PROFORMA invoice.",
                                          platform::MsgType::Information, platform::mbYesNo);
  pInvoice.Control("TitleLabel").text =
      answer == platform::mrNo ? QStringLiteral("PROFORMA INVOICE") : QStringLiteral("TAX INVOICE");
}

QString TMainForm::UserEmail(int UID) {
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select EMAIL from USERS where USERID = ?", {UID});
  return q.next() ? q.value(0).toString() : QString();
}

void TMainForm::User_SignInCheckTimer() {
  if (F_SIGNED_IN || !gAuto_Sign_In) return;
  // Asked once a run: nobody may be at the till to answer what the sign-in says.
  User_SignInCheck->stop();
  const TUnattendedWork unattended(*this);
  DoUserSignIn(false);
}
