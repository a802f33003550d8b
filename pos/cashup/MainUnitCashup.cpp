// What closing a shift asks of the main form: the notifications, the stand-alone cash-up program and the
// temp folder the cash office writes its files to.
#include <QtCore/QDir>
#include <QtCore/QFile>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "platform/Registry.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {
// A bare file name; Run_Cashup puts the program folder directly in front of it.
constexpr const char* kCashupProgram = "QueltoCashUp";
}

// The short form for slot 5: it never asks to bypass the file check or to delete the files. Unused
// file names may be left empty, because SendServerNotifyOnSlot drops them.
void TMainForm::SendServerNotifyMessage_5(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                          const QString& pFileToSend1, const QString& pFileToSend2,
                                          const QString& pFileToSend3, const QString& pFileToSend4,
                                          const QString& pEmail, bool pNotify) {
  SendServerNotifyOnSlot(5, pMType, pSubject, pMessage, {pFileToSend1, pFileToSend2, pFileToSend3, pFileToSend4},
                         pEmail, pNotify, false, false);
}

void TMainForm::SendServerNotifyMessage(const QString& pMType, const QString& pSubject, const QString& pMessage,
                                        const QString& pFileToSend1, const QString& pFileToSend2,
                                        const QString& pFileToSend3, const QString& pFileToSend4,
                                        const QString& pEmail, bool pNotify, bool pByPassFileCheck, bool pDeleteFile) {
  SendServerNotifyOnSlot(1, pMType, pSubject, pMessage, {pFileToSend1, pFileToSend2, pFileToSend3, pFileToSend4},
                         pEmail, pNotify, pByPassFileCheck, pDeleteFile);
}

// Both public forms end here with their slot number. Without an installed ServerNotify the call
// does nothing and logs nothing.
void TMainForm::SendServerNotifyOnSlot(int pSlot, const QString& pMType, const QString& pSubject,
                                       const QString& pMessage, const QStringList& pFiles, const QString& pEmail,
                                       bool pNotify, bool pByPassFileCheck, bool pDeleteFile) {
  if (!ServerNotify) return;
  // Attachments that are not there are dropped; a notification never stops the caller.
  QStringList files;
  for (const QString& f : pFiles)
    if (!f.isEmpty() && QFile::exists(f)) files << f;
  try {
    // The values fill RServerNotify by position, so their order must follow the order of its
    // fields; the slot comes last.
    ServerNotify({pMType, pSubject, pMessage, files, pEmail, pNotify, pByPassFileCheck, pDeleteFile, pSlot});
  } catch (const std::exception& e) {
    // A failure ends in the log, with the text cut to 150 characters, and the caller carries on
    // with the shift close.
    LogError(("Notification " + pMType + ": " + e.what()).left(150), -1, "SendServerNotifyMessage");
  }
}

// The snapshot and the program start hang on separate settings: a till with ExCashup off can still
// record its stock. The snapshot is started first, ahead of the program.
void TMainForm::Run_Cashup() {
  // The stock as the shift left it, recorded in the background before the sales move.
  if (RegReadBool(platform::Registry(), "CReg", "CashupSnapShotProduct")) Run_TheSnapshot();
  if (!RegReadBool(platform::Registry(), "CReg", "ExCashup")) return;
  const QString program = platform::ProgramFolder() + kCashupProgram;
  if (!QFile::exists(program)) {
    platform::ShowMessage(
        "The Cash Up application could not be found.\r\nPlease run the updater program (" + QString(kUpdaterProgram) +
        ") to install it, or contact your service provider.");
    return;
  }
  StartProgram(program, {});
}

// Uses theApplocation, or the program folder when that is empty. "/till" and "/till/" both give
// "/till/temp/", so callers can append a file name directly. mkpath leaves an existing folder as
// it is.
QString TMainForm::TempFolder() const {
  QString folder = theApplocation.isEmpty() ? platform::ProgramFolder() : theApplocation;
  if (!folder.endsWith('/')) folder += '/';
  folder += "temp/";
  QDir().mkpath(folder);
  return folder;
}

// Neither checks a right nor clears the user; both are left to the caller, unlike in the menu
// command below.
void TMainForm::CloseShiftSilently() {
  TCashOffForm::CloseShiftSilent();
}

void TMainForm::CloseShiftSileint1Click() {
  if (!CheckAccess(5, The_UserID, true)) return;
  // The destructor clears the authorising user on every way out, even when the close throws. It is
  // created after the access check, so a refused prompt does not reach it.
  struct Forget {
    TMainForm* form;
    ~Forget() { form->Clear_User(); }
  } forget{this};
  TCashOffForm::CloseShiftSilent();
}
