// The cash-up screen's commands around closed shifts: the list of closed shifts, saving a corrected counted
// amount, the float of a money count and the default float; and the wiring of the close, recalculation and
// report commands.
#include <QtWidgets/QMenu>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/TillFloatU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace {

// The transaction is started before the connection is handed out, so a query made through the
// returned handle runs inside the main transaction.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Searches depth first, in menu order, and returns the first action whose text matches exactly. An
// entry that opens a submenu is searched but not returned itself, even when its own text matches.
// The result is null when nothing fits.
QAction* FindAction(QMenuBar* bar, const QString& text) {
  const auto find = [&](auto&& self, const QList<QAction*>& actions) -> QAction* {
    for (QAction* a : actions) {
      if (a->text() == text && !a->menu()) return a;
      if (a->menu())
        if (QAction* found = self(self, a->menu()->actions())) return found;
    }
    return nullptr;
  };
  return find(find, bar->actions());
}

}  // namespace

void TCashOffForm::ConnectCloseCommands() {
  // Each of these was wired to "not available" when the screen was built; they get their handlers here.
  const auto button = [this](QAbstractButton* b, std::function<void()> handler) {
    // Qt adds a new connection beside the old ones. Without this disconnect one click would run
    // the earlier handler as well as the new one.
    disconnect(b, &QAbstractButton::clicked, this, nullptr);
    connect(b, &QAbstractButton::clicked, this, [handler] { handler(); });
  };
  const auto action = [this](QAction* a, std::function<void()> handler) {
    // FindAction gives null for a caption the menu doesn't have; that entry is then left unwired.
    if (!a) return;
    disconnect(a, &QAction::triggered, this, nullptr);
    connect(a, &QAction::triggered, this, [handler] { handler(); });
  };
  // Turns a member function into a click handler that shows an exception with ShowError, because
  // Qt doesn't support exceptions leaving a slot. The text is kept as a bare pointer, so it must
  // outlive the connection, as a string literal does.
  const auto guarded = [this](const char* what, void (TCashOffForm::*f)()) {
    return [this, what, f] {
      try {
        (this->*f)();
      } catch (const std::exception& e) {
        ShowError(what, e);
      }
    };
  };
  button(InfoCloseShiftBtn, guarded("The shift could not be closed.", &TCashOffForm::DoUserCashupClick));
  button(ManualCloseBtn, guarded("The shift could not be closed.", &TCashOffForm::DoUserCashupClick));
  button(CloseShiftBtn, [this] {
    // With a forced money count the count runs first and closes the shift itself.
    if (MainForm && RegReadBool(platform::Registry(), "General", "ForceMoneyCount")) {
      CountMoneyThenClose();
      return;
    }
    try {
      DoUserCashupClick();
    } catch (const std::exception& e) {
      ShowError("The shift could not be closed.", e);
    }
  });
  button(SaveChangesBtn, guarded("The changes could not be saved.", &TCashOffForm::SaveCounted_BClick));
  button(PreviousCashupBtn, guarded("The closed shifts could not be shown.", &TCashOffForm::PreviousCashOff1Click));
  // The captions are lookup keys: they must equal the menu's texts letter for letter, or the
  // command stays unwired. Two captions lead to the same handler, Totalsforperiod1Click.
  const std::pair<const char*, void (TCashOffForm::*)()> menu[] = {
      {"Totals for a period per day", &TCashOffForm::CashoffDate1Click},
      {"Cashup totals for a period per drawer", &TCashOffForm::Cashuptoalsperperiod1Click},
      {"Summary Report - Selected Date Range", &TCashOffForm::SummaryReport2Click},
      {"Summary Report - Month To Date", &TCashOffForm::SummaryReportMonthtodate1Click},
      {"View previous cash off", &TCashOffForm::PreviousCashOff1Click},
      {"Set Float", &TCashOffForm::SetFloat1Click},
      {"Money Drop Float Edit", &TCashOffForm::MoneyDropFloatEdit1Click},
      {"Totals for period", &TCashOffForm::Totalsforperiod1Click},
      {"Daily Total For Period", &TCashOffForm::Totalsforperiod1Click},
  };
  for (const auto& [text, handler] : menu)
    action(FindAction(MainMenu, text), guarded("The command failed.", handler));
}

// A cancelled picker, or one without a valid start date, ends the command before a report is
// built.
void TCashOffForm::Totalsforperiod1Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  CashupReport(picker.StartDate, picker.EndDate).ShowPreview();
}

void TCashOffForm::PreviousCashOff1Click() {
  TTillFloatForm list(this);
  list.ShowModal();
}

// The shift to correct is found by the end time and drawer now on the screen, so both must still
// be those of a stored shift. Without a match nothing is asked or written.
void TCashOffForm::SaveCounted_BClick() {
  const auto row = cashup::ShiftByEnd(StoreDb(), EndDate, DrawerID());
  if (!row) {
    platform::ShowMessage("Changes could not be saved");
    return;
  }
  if (platform::MessageDlg("Save new counted total?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // Text that is no amount throws here, which leaves the method before the write unit begins. The
  // guarded handler then shows which text was refused.
  const auto money = [](QLineEdit* box) {
    const auto v = Currency::Parse(box->text().trimmed());
    if (!v) throw platform::Exception("\"" + box->text() + "\" is not an amount");
    return *v;
  };
  // The difference is taken from its own box and isn't worked out again from the other two
  // amounts.
  const Currency counted = money(Actual_Edit), expected = money(Total_TillEdit), difference = money(Dif_Edit);
  // Both tables are written in one unit, so the shift row and its totals can't end up with
  // different counted amounts. CUT_FLOATIDID links the totals to the shift's FLOATID.
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "update FLOATINTILL set ACTUALAMOUNT = ?, AMOUNT = ?, DIFFERENCE = ? where FLOATID = ?",
            {counted.ToVariant(), expected.ToVariant(), difference.ToVariant(), row->FLOATID});
    ExecSql(db,
            "update CASHUPTOTALS set CUT_ACTUALAMOUNT = ?, CUT_DIFFERENCE = ?, CUT_LASTUPDATED = ? "
            "where CUT_FLOATIDID = ?",
            {counted.ToVariant(), difference.ToVariant(), platform::Clock::Now(), row->FLOATID});
  });
}

void TCashOffForm::MoneyDropFloatEdit1Click() {
  if (!SelectedMoneyCount) {
    platform::ShowMessage("Select the money count entry to edit");
    return;
  }
  // The question opens with the present float at two decimals. Cancelling it or leaving it blank
  // keeps the float as it was.
  QString answer = SelectedMoneyCount->CHD_FLOAT.Format(2);
  if (!platform::Dialogs::Instance().InputQuery("Float Edit", "Enter float amount", answer) ||
      answer.trimmed().isEmpty())
    return;
  const auto amount = Currency::Parse(answer.trimmed());
  if (!amount) {
    platform::ShowMessage("Float not a valid amount");
    return;
  }
  // A failed save returns from here, so the selected entry in memory keeps its old float.
  try {
    // The count keeps its float unless it is still pending.
    RunWriteUnit([&](const QSqlDatabase& db) {
      cashup::SaveCashDrop_Float(db, SelectedMoneyCount->CHD_ID, SelectedMoneyCount->CHD_FLOATID, DrawerID(),
                                 "pending", amount->Rounded(4));
    });
  } catch (const std::exception&) {
    platform::ShowMessage("Float not a valid amount");
    return;
  }
  // Changed only after the write unit has returned, and with the same rounding as the value passed
  // to it.
  SelectedMoneyCount->CHD_FLOAT = amount->Rounded(4);
}

// The last shift is loaded again however the float form was closed, since its result isn't looked
// at. Without a main form the access check is left out.
void TCashOffForm::SetFloat1Click() {
  if (MainForm && !MainForm->CheckAccess(79, MainForm->The_UserID, true)) return;
  TFloatForm form(this);
  form.ShowModal();
  From_last_shift(true);
}
