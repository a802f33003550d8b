#include "pos/core/WriteUnit.h"

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

void StartQuietly(TFDTransaction& t) {
  try {
    t.StartTransaction();
  } catch (const platform::Exception&) {
  }
}

}  // namespace

void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work, const RUnitTries& tries) {
  TFDTransaction& t = dmDBConnection->MainTransaction;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  try {
    RunWriteUnit(c, t, work, tries);
  } catch (...) {
    // The screen reads on in a fresh transaction; after a lost link the next piece of work connects.
    if (!c.LinkLost()) StartQuietly(t);
    throw;
  }
  // The unit is committed; the next piece of work connects again if this start fails.
  StartQuietly(t);
}

void ShowWriteUnitFailure(const QString& what, const platform::Exception& failure, const QString& method) {
  if (MainForm) MainForm->LogError((what + ": " + failure.Message()).left(150), -1, method);
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  platform::MessageDlg(what + "\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : failure.Message()) +
                           "\nNothing was saved. Please try again.",
                       platform::MsgType::Error, platform::mbOK);
}

bool RunWriteUnitOrShow(const QString& what, const std::function<void(const QSqlDatabase& db)>& work,
                        const QString& method) {
  try {
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    ShowWriteUnitFailure(what, e, method);
    return false;
  }
}
