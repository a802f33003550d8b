#pragma once
// A till on a real store database for the tests of the till home menu and its prompts: users with codes,
// rights and clock-ins, and the main form with a created sales screen numbering orders "A" from 41.
#include <QtSql/QSqlDatabase>
#include <memory>
#include <vector>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace tillfixture {

struct RTillUser {
  int id;
  const char* first;
  const char* code;
  std::vector<int> rights;
  bool clockedIn;
};

inline void AddTillUser(QSqlDatabase db, const RTillUser& u) {
  ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, ?, 'L', ?, true)",
          {u.id, u.first, StoredAccessCode(u.code)});
  for (int r : u.rights) ExecSql(db, "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {u.id, r});
  if (u.clockedIn)
    ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE, CLOCKOUTDATE) values (?, current_timestamp, null)",
            {u.id});
}

// Makes the main form and the sales screen (set as MainForm and CashForm) for the program folder `home`.
inline void StartTill(std::unique_ptr<TMainForm>& mainForm, std::unique_ptr<TCashForm>& cash, const QString& home,
                      platform::Registry& reg) {
  mainForm = std::make_unique<TMainForm>();
  MainForm = mainForm.get();
  MainForm->theApplocation = home;
  MainForm->FlagForTilMode = false;
  cash = std::make_unique<TCashForm>();
  cash->FreeOnClose = false;
  cash->DecimalSeparator = '.';
  cash->FormCreate();
  CashForm = cash.get();
  reg.WriteString("General", "OrderPrefix", "A");
  reg.WriteInteger("Slip", "TableNumber", 41);
}

}  // namespace tillfixture
