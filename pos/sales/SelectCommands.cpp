/*
 * Decides what a menu key, a user id or a new password means, without touching any widget.
 * KeyCommand maps a key to a command, which TSelectForm then carries out. LockStateOf and
 * CheckNewCode take their outside questions as callbacks, while the user look-ups and the password
 * update run SQL on the main connection. No state is kept between calls.
 */
#include "pos/sales/SelectCommands.h"

#include <QtSql/QSqlQuery>

#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace selectmenu {

namespace {

QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

TKeyCommand KeyCommand(int key, Qt::KeyboardModifiers modifiers) {
  const bool pad = modifiers.testFlag(Qt::KeypadModifier);
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  switch (key) {
    case Qt::Key_1: return TKeyCommand::NewSale;
    case Qt::Key_Home:
    case Qt::Key_F2: return TKeyCommand::NewSale;
    case Qt::Key_2: return TKeyCommand::Reopen;
    case Qt::Key_F4: return TKeyCommand::Reopen;
    case Qt::Key_3: return TKeyCommand::Reprint;
    case Qt::Key_F3: return TKeyCommand::Reprint;
    case Qt::Key_4: return TKeyCommand::Find;
    case Qt::Key_PageDown: return TKeyCommand::Find;
    case Qt::Key_5: return TKeyCommand::Exit;
    case Qt::Key_6: return TKeyCommand::ClientSale;
    case Qt::Key_7: return TKeyCommand::PayOut;
    case Qt::Key_8: return TKeyCommand::Menu;
    case Qt::Key_9: return TKeyCommand::Credit;
    default: break;
  }
  // The modifiers count only from here on, since the switch has already returned for its own keys.
  // Ctrl+2 therefore still means Reopen, while P without Ctrl falls through to None.
  if (ctrl && (key == Qt::Key_P || key == Qt::Key_F1)) return TKeyCommand::ProgramOptions;
  if (ctrl && (key == Qt::Key_O || (key == Qt::Key_Slash && pad))) return TKeyCommand::OpenDrawer;
  if (key == Qt::Key_Escape) return TKeyCommand::ClearUser;
  return TKeyCommand::None;
}

RLockState LockStateOf(int user, const std::function<bool(int)>& clockedIn) {
  // User 0 is answered before clockedIn is asked. An empty clockedIn leads to the red clock-in
  // state, as a false answer does.
  if (user == 0) return {"Locked, password will be required", Qt::black, false};
  bool in = false;
  try {
    in = clockedIn && clockedIn(user);
  } catch (const std::exception&) {
    in = false;
  }
  if (!in) return {"Locked, please clock in", Qt::red, true};
  return {"Warning, please lock when not in use", Qt::red, false};
}

bool FindUser(int user, QString& firstName) {
  QSqlQuery q = ExecSql(MainDb(), "select FIRSTNAME from USERS where USERID = ?", {user});
  // With no matching row firstName keeps the value the caller gave it.
  if (!q.next()) return false;
  firstName = q.value(0).toString();
  return true;
}

TNewCodeResult CheckNewCode(const QString& first, const QString& second, const std::function<bool()>& lockedOut,
                            const std::function<bool()>& heldByOther) {
  if (first.isEmpty() || second.isEmpty()) return TNewCodeResult::Blank;
  if (first != second) return TNewCodeResult::Mismatch;
  // The order matters: while codes are locked out, heldByOther is not asked. An empty callback
  // skips its own check.
  if (lockedOut && lockedOut()) return TNewCodeResult::LockedOut;
  if (heldByOther && heldByOther()) return TNewCodeResult::Held;
  return TNewCodeResult::Accepted;
}

bool CodeHeldByOtherUser(int user, const QString& code) {
  // Codes are found by their stored form alone, so two users must never share one. The stored form is
  // base64, where letter case counts.
  return ExecSql(MainDb(), "select 1 from USERS where USERKEY = ? and USERID <> ? rows 1",
                 {StoredAccessCode(code), user})
      .next();
}

bool StoreOwnCode(int user, const QString& code) {
  // Nothing is committed here; SetPassClick calls CommitWork after a true result.
  QSqlQuery q = ExecSql(MainDb(), "update USERS set USERKEY = ? where USERID = ?", {StoredAccessCode(code), user});
  return q.numRowsAffected() > 0;
}

QString NotAvailable(const QString& what) { return TMainForm::ScreenNotAvailableText(what); }

}  // namespace selectmenu
