/*
 * Puts questions, their product links and their options into the store database and scripts the
 * dialogs that ask them. A test adds a question, links it to a product and adds options under the
 * returned id, then registers the expected answers before it adds the product to the sale, since
 * the dialogs open during that call. ModifierTest installs the modifier code over the entry
 * fixture and clears its static hooks afterwards. Order box rows are collected in OrderRows once
 * RecordOrderBox has been called.
 */
#pragma once
// Modifier questions on a store database for the tests of the till's question dialog, modifier buttons
// and the question editor.
#include <QtSql/QSqlQuery>

#include "pos/entry/AnswerU.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/KeyboardU.h"

namespace modifiertest {

// A QPRODUCT row; returns its QID.
inline qint64 AddQuestion(const QSqlDatabase& db, const QString& text, qint64 pid = -1) {
  QSqlQuery q = ExecSql(db, "insert into QPRODUCT (QID, PID, QUESTION) values (-1, ?, ?) returning QID", {pid, text});
  return q.next() ? q.value(0).toLongLong() : -1;
}

// A QPRODUCTLINK row; returns its QLID.
inline qint64 Link(const QSqlDatabase& db, qint64 qid, int pid, QVariant count = 0, QVariant order = QVariant()) {
  // A count of 0 sets no fixed number of picks, so one tap answers the question. The order stays
  // null unless given.
  QSqlQuery q = ExecSql(db,
                        "insert into QPRODUCTLINK (QLID, QID, PID, SELECTIONCOUNT, QID_ORDER) values (-1, ?, ?, ?, ?) "
                        "returning QLID",
                        {qid, pid, count, order});
  return q.next() ? q.value(0).toLongLong() : -1;
}

// Tests fill this with designated initializers, so names must be given in the order of the fields.
// A pid of 0 makes the option an instruction without a product.
struct ROptionRow {
  QString name;
  int pid = 0;
  const char* retail = "0";
  const char* cost = "0";
  double qty = 1;
  QVariant order{};
  int page = 0;
};

// A QOPTION row; returns its OID.
inline qint64 AddOption(const QSqlDatabase& db, qint64 qid, const ROptionRow& o) {
  QSqlQuery q = ExecSql(db,
                        "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM) "
                        "values (-1, ?, ?, ?, ?, ?, ?, ?, ?) returning OID",
                        {qid, o.name, o.retail, o.cost, o.qty, o.pid, o.order, o.page});
  return q.next() ? q.value(0).toLongLong() : -1;
}

class ModifierTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallModifiers();
  }
  void TearDown() override {
    // The hooks are static, so they are cleared before the base tears down and cannot reach into
    // the next test.
    TModifierHooks::AdvGlowButton26Click = nullptr;
    TModifierHooks::ShowProductFinder = nullptr;
    TModifierHooks::HideAllPanelButtons = nullptr;
    TModifierHooks::Set_Button_color = nullptr;
    TModifierHooks::SetButtonName = nullptr;
    EntryTest::TearDown();
  }
  // The question dialog, worked by `work` once shown; its modal result is the answer.
  void ExpectAnswers(std::function<void(TAnswerForm&)> work) {
    Dialogs->ExpectModal("TAnswerForm", [work](platform::Form& f) {
      auto& form = static_cast<TAnswerForm&>(f);
      form.show();
      work(form);
      // A script that leaves the questions unanswered returns mrNone here, just as the form holds
      // it.
      return form.ModalResult();
    });
  }
  void ExpectKeyboard(const QString& answer) {
    Dialogs->ExpectModal("TfrmKeyboard", [answer](platform::Form& f) {
      auto& keyboard = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(keyboard.windowTitle(), "Quantity?");
      keyboard.Edit1->setText(answer);
      return int(platform::mrOk);
    });
  }
  QList<ROrderBoxRow> OrderRows;
  void RecordOrderBox() {
    TEntryHooks::Add_To_Order_Box = [this](TCashForm&, const ROrderBoxRow& row) { OrderRows << row; };
  }
  qint64 Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toLongLong() : -1;
  }
};

}  // namespace modifiertest
