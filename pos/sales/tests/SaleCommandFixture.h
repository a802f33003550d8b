#pragma once
// A till on a real store database for the sales screen's commands: three products (one with a barcode),
// Sam signed in with the rights the commands ask, a second user Robin who may only remove lines, and the
// commands' hooks installed.
#include <QtSql/QSqlQuery>

#include "pos/entry/ScanHooks.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SaleCommands.h"

namespace salecommandtest {

inline constexpr int kCoke = 500, kPie = 501, kChips = 502;
inline constexpr int kRobin = 13;
inline const char* const kCokeCode = "6001000000500";

class SaleCommandTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    Product({.id = kCoke, .name = "Coke", .retail = "10.0000", .barCode = kCokeCode});
    Product({.id = kPie, .name = "Pie", .retail = "25.0000"});
    Product({.id = kChips, .name = "Chips", .retail = "15.0000", .barCode = "6001000000502"});
    for (int right : {11, 41, 42, 44, 49, 64, 66})
      ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {entrytest::kSam, right});
    tillfixture::AddTillUser(Sql(), {kRobin, "Robin", "3333", {2}, true});
    MainForm->CommitWork();
    InstallSaleCommands();
    Cash->DoneFlag = true;  // opened for sales, as the home screen opens it
    SignIn(entrytest::kSam);
  }
  void TearDown() override {
    TCashFormHooks::setCreditCaption = nullptr;
    TScanHooks::CorrectionButtonClick = nullptr;
    TScanHooks::btn_SplitButtonClick = nullptr;
    TScanHooks::SelectButtonClick = nullptr;
    TScanHooks::BitBtnOld51Click = nullptr;
    TScanHooks::GridOptions = nullptr;
    TScanHooks::ProductFinder = nullptr;
    TCashFormHooks::OpenPrintForm = nullptr;
    TCashFormHooks::ShowSelectForm = nullptr;
    TSaleCommandHooks::RemoveFromOrderBox = nullptr;
    TSaleCommandHooks::ShowSplitForm = nullptr;
    TSaleCommandHooks::ShowCurrencyForm = nullptr;
    TSaleCommandHooks::ShowPayOutForm = nullptr;
    EntryTest::TearDown();
  }

  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // The sale on the screen stored; its number.
  int Store() {
    Cash->UpdateTableFlag = true;
    EXPECT_TRUE(Cash->addProduct(true, false));
    return Cash->opentable_ID_Var;
  }
  // A new empty sale on the screen.
  void NewSale() { Cash->New_T(false, QString()); }
  // Loads stored sale `id` on the screen as Reopen does.
  void Load(int id) {
    Cash->ReopenT(false);
    Cash->opentable_ID_Var = id;
    Cash->addArrayItemsToList(false);
  }
  // The next touch keyboard answers `text`, or is cancelled.
  void Keyboard(const QString& text, bool ok = true) {
    Dialogs->ExpectModal("TfrmKeyboard", [text, ok](platform::Form& f) {
      static_cast<TfrmKeyboard&>(f).Edit1->setText(text);
      return int(ok ? platform::mrOk : platform::mrCancel);
    });
  }
  // The next removal form is shown and worked by `work`.
  void RemoveForm(std::function<void(TRemoveForm&)> work) {
    Dialogs->ExpectModal("TRemoveForm", [work](platform::Form& f) {
      auto& r = static_cast<TRemoveForm&>(f);
      r.DoOnShow();
      work(r);
      return r.ModalResult() == 0 ? int(platform::mrClose) : r.ModalResult();
    });
  }
  // The till-mode code prompt accepts.
  void CodeAccepted() {
    Dialogs->ExpectModal("TPassword_Form", [](platform::Form&) {
      MainForm->YesFlag = true;
      return int(platform::mrOk);
    });
  }
};

}  // namespace salecommandtest
