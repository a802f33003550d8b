// The main form's till devices and till flags: thin calls into pos/devices, plus what needs the main
// form itself (the slip printer of the printer roles, the signed-in user, the store database, the log).
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "platform/RawPrinter.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/TillFlags.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Dereferences the connection module without a test, so the methods that query through it may run
// only once the module exists.
QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }
// The flag methods below go through here on every call and the form keeps no copy of the values.
bool RegBool(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }
QString RegText(const char* section, const char* value) { return RegReadText(platform::Registry(), section, value); }

}  // namespace

void TMainForm::ReadDeviceSettings() {
  Drawer.ReadSettings();
  Pole.ReadSettings();
  Scale.ReadSettings();
}

// An empty result means that no slip printer can be used. Otherwise it is the configured text
// itself for a network port or device, or the installed printer's name found through the "slip_p"
// role.
QString TMainForm::SlipRawPrinter() {
  const QString configured = RegText("Slip", "thermal").trimmed();
  if (configured.isEmpty()) return QString();
  // A network printer's raw port or a device is no installed printer: take it as it stands.
  QString where;
  // Classify needs somewhere to put the target and port, but only the kind counts here: the caller
  // gets the configured text whole.
  quint16 port = 0;
  const platform::RawPrinter::Kind kind = platform::RawPrinter::Classify(configured, where, port);
  if (kind == platform::RawPrinter::Kind::Tcp || kind == platform::RawPrinter::Kind::Device) return configured;
  // Starts at -1 so that an index left unset fails the range test. With three printers listed, 0
  // to 2 are accepted and 3 gives an empty name.
  int index = -1;
  if (!GetPrinterIndex(index, "slip_p") || index < 0 || index >= ListBox1.size()) return QString();
  return ListBox1[index];
}

bool TMainForm::OpenDrawer() {
  const devices::TDeviceOutcome r = Drawer.OpenDrawer();
  // Only a Failed result is logged, with -1 in the user's place. The caller learns no more than
  // whether the command was sent.
  if (r.Result == devices::TDeviceResult::Failed) LogError("The drawer did not open: " + r.Error, -1, "OpenDrawer");
  return r.Sent();
}

bool TMainForm::Open_User_Drawer() {
  // The lookup is handed over as a callback, so the query runs only if Drawer asks for the port.
  // It uses whoever is signed in at that moment; a user without a row gives an empty port.
  const devices::TDeviceOutcome r = Drawer.Open_User_Drawer([this] {
    QSqlQuery q = ExecSql(MainDb(), "select CREG_NAME, CREG_PORT from USERS where USERID = ?", {The_UserID});
    return q.next() ? q.value(1).toString() : QString();
  });
  if (r.Result == devices::TDeviceResult::Failed)
    LogError("The user's drawer did not open: " + r.Error, -1, "Open_User_Drawer");
  return r.Sent();
}

// Unlike the drawer and cutter calls, a failure here is not logged; the return value is the only
// sign of it.
bool TMainForm::PrintOUT(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                         const QString& a5) {
  return Drawer.PrintOUT(a1, a2, a3, a4, a5).Sent();
}

bool TMainForm::CutReceipt1() {
  devices::TDeviceOutcome r;
  // Two separate answers: the return value is passed on to the caller, while the outcome filled in
  // through the pointer serves the log. Open_ViaPrinter works the same way.
  const bool on = Drawer.CutReceipt1(&r);
  if (r.Result == devices::TDeviceResult::Failed) LogError("The receipt was not cut: " + r.Error, -1, "CutReceipt1");
  return on;
}

bool TMainForm::Open_ViaPrinter() {
  devices::TDeviceOutcome r;
  const bool on = Drawer.Open_ViaPrinter(&r);
  if (r.Result == devices::TDeviceResult::Failed)
    LogError("The printer's drawer kick did not go out: " + r.Error, -1, "Open_ViaPrinter");
  return on;
}

// The port returned is a member of the form, so the caller must not delete it. Names match
// exactly, in lower case; any other name gives nullptr, which the caller has to test for.
QSerialPort* TMainForm::GetDeviceComPort(const QString& pDevice) {
  if (pDevice == QLatin1String("poledisplay")) return &cp_PoleDisplay;
  if (pDevice == QLatin1String("cashdrawer")) return &cp_Drawer_G;
  return nullptr;
}

// The pole calls pass arguments and results through unchanged and log nothing; the pole's settings
// are loaded by ReadDeviceSettings.
bool TMainForm::ShowPole() { return Pole.ShowPole(); }
bool TMainForm::Scroll() { return Pole.Scroll(); }
bool TMainForm::DigiPolePole() const { return Pole.DigiPolePole(); }
bool TMainForm::ProLinePole() const { return Pole.ProLinePole(); }
bool TMainForm::setPoleInfo(const QString& Info, const QString& Money) { return Pole.setPoleInfo(Info, Money); }
bool TMainForm::ClearPoleDisplay() { return Pole.ClearPoleDisplay(); }
bool TMainForm::SetPoleCommand(const QString& Command) { return Pole.SetPoleCommand(Command); }
bool TMainForm::ScrolleMessage(const QString& MesAns) { return Pole.ScrolleMessage(MesAns); }
QString TMainForm::ScrollText() { return Pole.ScrollText(); }
bool TMainForm::ShowPoleWelcome() { return Pole.ShowPoleWelcome(); }

// The four texts are references for the scale code to fill; the return value comes straight from
// it.
bool TMainForm::ReadScaleValues(QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount) {
  return Scale.ReadScaleValues(pWeight, pTara, pUnitPrice, pAmount);
}
QString TMainForm::Scale_Hisense_ReadScale(QString& pScaleValue) { return Scale.Scale_Hisense_ReadScale(pScaleValue); }
QString TMainForm::Scale_Hisense_SetTara(QString& pScaleValue, const QString& pSetValue) {
  return Scale.Scale_Hisense_SetTara(pScaleValue, pSetValue);
}
QString TMainForm::Scale_Hisense_ZeroTara() { return Scale.Scale_Hisense_ZeroTara(); }
QString TMainForm::Scale_Hisense_Zero() { return Scale.Scale_Hisense_Zero(); }
QString TMainForm::Scale_Hisense_Default() { return Scale.Scale_Hisense_Default(); }

// ---- till flags and small services ----

bool TMainForm::ForceClockoffCheck() const { return RegBool("CReg", "WaitorForceClockOff"); }
bool TMainForm::ReturnToSelect() const { return RegBool("CReg", "SelectReturn"); }
bool TMainForm::KDS_Active() const { return RegBool("Slip", "KDS_Active"); }
bool TMainForm::KDS_Old() const { return RegBool("Slip", "KDS_Old"); }
bool TMainForm::DisableKitchenPrinter() const { return RegBool("CReg", "DisableKitchPrinter"); }
bool TMainForm::POSCashBack() const { return RegBool("CReg", "POSCashBack"); }
QString TMainForm::FIRS_DEVICE() const { return RegText("FIRS", "Device"); }

// The stored number is not used raw: SlipCopies turns it into the count that callers get.
int TMainForm::GetSlipNumber() const {
  return devices::SlipCopies(RegReadInteger(platform::Registry(), "Slip", "SlipNoToPrint"));
}

// Measures the discount against the limit of the user passed in, who need not be the one signed
// in. An unknown user is refused without a message.
bool TMainForm::CheckDiscount(double PDisc, int pUserID) {
  const std::optional<devices::TUserDiscount> user = devices::UserDiscount(MainDb(), pUserID);
  if (!user) return false;
  // The limit itself is still allowed: with a limit of 10, a discount of 10 passes, while 10.5
  // shows the message and is refused.
  if (PDisc <= user->Disc) return true;
  platform::ShowMessage(user->FirstName + " you are only allowed to give a " + QString::number(user->Disc) +
                        "% discount");
  return false;
}

void TMainForm::UpdatePrintCounter(int pOTID, const QString& pCounter) {
  double total = 0, tableVat = 0;
  // The totals serve the log lines only and have no effect on the counter. With no callback set
  // both are logged as zero.
  if (SaleTotalsForTrace) SaleTotalsForTrace(total, tableVat);
  LogError("Journey", The_UserID, "UpdatePrintCounter", QString::number(pOTID));
  LogError("Journey", The_UserID, "Total", QString::number(CeilRound_Up(total, 2), 'f', 2));
  // Written with the default six significant digits, unlike the total with its two fixed decimals:
  // 1234.567 is logged as 1234.57.
  LogError("Journey", The_UserID, "TABLEVAT", QString::number(tableVat));
  // Must come before CommitWork, which makes the new count permanent.
  devices::AddToPrintCounter(MainDb(), pOTID, pCounter);
  // One row, the sale's print counter, commits alone.
  CommitWork();
}

// Takes the same sale and counter name as UpdatePrintCounter, but only reads and commits nothing.
int TMainForm::PrintCounter(int pOTID, const QString& pCounter) {
  return devices::ReadPrintCounter(MainDb(), pOTID, pCounter);
}

QString TMainForm::Create_New_GUID() { return Get_System_Guid(); }

QString TMainForm::ConvertVSDDate(const QString& pValue) const { return devices::ConvertVSDDate(pValue); }

void TMainForm::setFormPosition(const QString& pFormName, int& pTop, int& pLeft, const QString& pSetGet) {
  // Only the exact text "get" reads, filling pTop and pLeft. Anything else, "GET" or an empty text
  // included, overwrites the stored position with the values passed in.
  if (pSetGet == QLatin1String("get")) devices::ReadFormPosition(pFormName, pTop, pLeft);
  else devices::WriteFormPosition(pFormName, pTop, pLeft);
}
