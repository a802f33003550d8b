#pragma once
// The invoice browser's store (InvoiceFixture.h) with a manager who holds the rights the corrections
// ask for, a browser that is never shown, and the audit rows the corrections wrote.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "pos/invoices/OpenTU.h"
#include "pos/invoices/tests/InvoiceFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/ScriptedDialogs.h"

namespace invoicetest {

// One E_REPORT row.
struct RAudit {
  QString Description, Method, Old, New;
  bool operator==(const RAudit&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const RAudit& a) {
  return os << "{" << a.Description.toStdString() << " / " << a.Method.toStdString() << " / "
            << a.Old.toStdString() << " / " << a.New.toStdString() << "}";
}

// Scripted answers of the pickers and the keyboard.
inline void PickTime(testsupport::ScriptedDialogs& d, const QTime& t) {
  d.ExpectModal("TSelectDateForm", [t](platform::Form& f) {
    static_cast<TSelectDateForm&>(f).dpEndTime->setTime(t);
    return int(platform::mrOk);
  });
}
inline void PickDay(testsupport::ScriptedDialogs& d, const QDate& day) {
  d.ExpectModal("TSelectDateForm", [day](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    picker.StartDate = invoices::DayStart(day);
    picker.EndDate = invoices::DayEnd(day);
    return int(platform::mrOk);
  });
}
inline void Cancel(testsupport::ScriptedDialogs& d, const char* form) {
  d.ExpectModal(form, [](platform::Form&) { return int(platform::mrCancel); });
}
inline void Type(testsupport::ScriptedDialogs& d, const QString& text) {
  d.ExpectModal("TfrmKeyboard", [text](platform::Form& f) {
    static_cast<TfrmKeyboard&>(f).Edit1->setText(text);
    return int(platform::mrOk);
  });
}

class CorrectionTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    // Change payment method, transfer, view stock sold, rename sold items.
    for (int right : {21, 41, 46, 76})
      Sql("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    Commit();
    Form->The_UserID = kHolder;
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    Browser = std::make_unique<TOpenTForm>();
  }
  void TearDown() override {
    Browser.reset();
    InvoiceTest::TearDown();
  }

  // The browser showing one sale, as its find leaves it.
  void Select(int sale) {
    Browser->INVEdit->setText(QString::number(sale));
    ASSERT_TRUE(Browser->LocateInv());
  }
  // The browser listing the fixture's day ("closed" and "credit" of both sets).
  void ListTheDay() {
    OnTheDay(Browser->State);
    Browser->DoSortQuery();
  }
  // A menu item of the browser by its name.
  void Trigger(const char* action) {
    QAction* a = Browser->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  // What the rows hold now, as another till would read them.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    Commit();
    return Scalar(sql, params);
  }
  QVariant Header(int sale, const char* column) {
    return Value(QString("select %1 from %2 where OPENTABLEID = ?").arg(column, sale < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
                 {sale});
  }
  // The audit rows of the corrections (access checks left out), oldest first.
  QList<RAudit> Audit() {
    Commit();
    QList<RAudit> rows;
    QSqlQuery q = ExecSql(BackOfficeTest::Sql(),
                          "select ERRORLOG, ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE from E_REPORT where ERRORLOG not "
                          "starting with 'Access' order by ERP_ID");
    while (q.next())
      rows << RAudit{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return rows;
  }

  std::unique_ptr<TOpenTForm> Browser;
};

}  // namespace invoicetest
