#pragma once
// What the till home menu decides without widgets: which command a key runs, the lock state shown in
// its status bar, the users table look-ups of its sign-in steps and the checks of a new own password.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <functional>

namespace selectmenu {

// The commands the menu's keys reach.
enum class TKeyCommand {
  None,
  NewSale,         // "1. New sale"
  Reopen,          // gShowFloorPlan to false, then Reopen
  Reprint,
  Find,
  Exit,            // "5 Exit": without the backup test
  ClientSale,      // Process_ClientPayment to 1, then "6.Client sale"
  PayOut,
  Menu,
  Credit,
  ProgramOptions,  // Ctrl+P, Ctrl+F1
  OpenDrawer,      // Ctrl+O, Ctrl+numeric-pad divide
  ClearUser,       // Esc
};
// The rows are tried in order; the number rows ignore Ctrl, Shift and Alt.
TKeyCommand KeyCommand(int key, Qt::KeyboardModifiers modifiers);

// The lock state of the status bar for the signed-in user (0: nobody).
struct RLockState {
  QString Text;
  QColor Colour;
  bool SignOut = false;  // the user is signed out
};
// clockedIn may throw: that counts as not clocked in.
RLockState LockStateOf(int user, const std::function<bool(int user)>& clockedIn);

// The user's first name; false when the user is not in the users table.
bool FindUser(int user, QString& firstName);

// Checks of a new own code, in their order.
enum class TNewCodeResult {
  Accepted,
  Blank,      // a blank entry stops without a word
  Mismatch,   // "<name> Your passwords do not match"
  LockedOut,  // wrong codes keep codes locked out on this till; the wait was shown
  Held,       // another user's code: "Password is not allowed! Please enter a new password"; a wrong code
};
// `lockedOut` tells (and shows) that codes are locked out now; `heldByOther` whether another user's
// stored code equals the new one.
TNewCodeResult CheckNewCode(const QString& first, const QString& second, const std::function<bool()>& lockedOut,
                            const std::function<bool()>& heldByOther);
// True when a user other than `user` has `code` as stored access code. Says nothing about who.
bool CodeHeldByOtherUser(int user, const QString& code);
// Stores `code` (one-way, as every access code) as the user's USERKEY; false when the user row is missing.
bool StoreOwnCode(int user, const QString& code);

// The message refusing a code another user holds; it names nobody.
inline const char* kCodeNotAllowed = "Password is not allowed! Please enter a new password";
inline const char* kMonthClosed = "This month has been closed off and sales will not be allowed!";
inline const char* kTillUserMissing =
    "A user needs to be setup first! Please go to Program Options and tick the box 'Change from point of sale "
    "to Till!'";
// A screen of another part of the program that this till does not have yet.
QString NotAvailable(const QString& what);

}  // namespace selectmenu
