// The stock item editor's "Batch" tab: adding and editing a batch with its sell-by date, the active and
// inactive views, removing a batch, and the serial numbers opened from the Edit menu.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/DBLookupBox.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/SNFU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/frameBatch.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using editortest::kAcme;
using editortest::kClerk;

// SetUp stores one product with two active batches and an inactive one, and OnBatchTab opens the
// editor on them. A test queues the expected dialogs in Dialogs, in the order they will appear,
// calls the tab's handler, and then compares Listed, the rows on view, with Batches, the rows in
// the store. The queue has to be filled first because the handlers wait for their answers. The
// clock is fixed for the whole test, so a date that starts on today is known in advance.
class BatchTabTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Exec("insert into ACCESS (USERID, ACCESSNUMBER) values (?, 34)", {kClerk});
    Add({5, "Greek yoghurt", "5.2000", "12.0000"});
    // The three rows differ on purpose: Y-OLD has a whole quantity and expires first, Y-HALF has a
    // part quantity that editing refuses, and Y-SPENT is the only one in the inactive view.
    Batch("Y-OLD", 4, QDate(2026, 4, 1), true);
    Batch("Y-HALF", 2.5, QDate(2026, 5, 1), true);
    Batch("Y-SPENT", 0, QDate(2026, 1, 1), false);
    // Committed, so that a rollback during a test cannot take the sample rows away.
    Commit();
  }
  void TearDown() override {
    // The fixed time is set for the whole process, so later tests would run on 20 March 2026 if it
    // were left in place.
    platform::Clock::Reset();
    EditorDbTest::TearDown();
  }
  // Keyed by the table's generator, in this order, as the tab adds them.
  void Batch(const QString& name, double qty, const QDate& expiry, bool active) {
    Exec("insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
         "(-1, 5, ?, ?, ?, ?)",
         {name, qty, expiry, active});
  }
  // The editor on the product's batch tab.
  std::unique_ptr<TUpProdDBForm> OnBatchTab(bool withProduct = true) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    // Without a product the tab still opens; that is the state in which adding a batch is refused.
    if (withProduct) {
      f->CompNameBox->SetKeyValue(kAcme);
      // The handler is called by hand after the key is set, as a user's pick would do it; the
      // company comes before the product.
      f->CompNameBoxClick();
      f->ProductBox->SetKeyValue(5);
      f->ProductBoxClick();
    }
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    return f;
  }
  static QStringList Listed(const TUpProdDBForm& f) {
    QStringList names;
    for (const auto& r : f.BatchFrame->Rows()) names << r.Description;
    return names;
  }
  // The date dialog as a batch opens it, answered with "Day" on `day`; `opened` is the day it showed.
  static std::function<int(platform::Form&)> Day(const QDate& day, QDate* opened = nullptr) {
    // Captures by value because the function runs long after Day has returned. `opened` is a bare
    // pointer, so the caller's variable must live until the dialog has been answered.
    return [=](platform::Form& form) {
      auto& d = static_cast<TSelectDateForm&>(form);
      d.show();
      // A batch needs a single day, so the controls for a range, a month or a year must be
      // disabled.
      for (QWidget* w : std::initializer_list<QWidget*>{d.FromPicker, d.ToPicker, d.BitBtn2, d.MonthComboBox,
                                                         d.MonthButton, d.YearEdit})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
      EXPECT_TRUE(d.DatePicker->isEnabled() && d.BitBtn3->isEnabled());
      // Read before the next line replaces the day the dialog started with.
      if (opened) *opened = d.DatePicker->date();
      d.DatePicker->setDate(day);
      d.BitBtn3Click();
      d.hide();
      return d.ModalResult();
    };
  }
  // In key order, which is the order of insertion: 0 is Y-OLD, 1 is Y-HALF, 2 is Y-SPENT, and a
  // batch added by a test comes last.
  QList<QVariantList> Batches() {
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), "select DESCRIPTION, EXPIRYDATE, QTY, ACTIVEBATCH, PRODUCTID from PRODUCTBATCH "
                                 "order by BATCHID");
    while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    return rows;
  }
  // Only the beginning of the question; the date that follows it is written in the short format of
  // the machine's locale.
  static constexpr const char* kSellByQuestion = "Select \"OK\" to set the Sell By date to ";
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(BatchTabTest, ANewBatchIsActiveWithNothingInItAndTheSellByDateChosen) {
  auto f = OnBatchTab();
  EXPECT_EQ(Listed(*f), (QStringList{"Y-OLD", "Y-HALF"}));  // active ones, the first to expire on top
  const struct {
    const char* name;
    // OK drops the day just picked and stores 1899-12-30, while No keeps it. Both cases pick 15
    // August 2026, so the answer alone makes the difference.
    int sellByAnswer;
    QDate stored;
  } cases[] = {{"Y-NEW", platform::mrOk, QDate(1899, 12, 30)},  // no sell-by date to print
               {"Y-DATED", platform::mrNo, QDate(2026, 8, 15)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDate opened;
    Dialogs->ExpectInput("Batch...: Enter Batch no/name", QString(c.name))
        .ExpectModal("TSelectDateForm", Day(QDate(2026, 8, 15), &opened))
        .ExpectMessage(QString(kSellByQuestion) + QLocale().toString(QDate(1899, 12, 30), QLocale::ShortFormat) +
                           "\nThis means that the Sell By date will not be displayed on the invoice.",
                       c.sellByAnswer)
        .ExpectMessage("Add new batch?", platform::mrYes);
    // True adds a new batch; false edits the current row.
    f->EditBatch(true);
    EXPECT_EQ(opened, QDate(2026, 3, 20));  // a new batch starts on today
    const QVariantList added = Batches().last();
    EXPECT_EQ(added, (QVariantList{c.name, c.stored, 0.0, true, 5}));
    EXPECT_TRUE(Listed(*f).contains(c.name));
  }
  // Declined at the end: nothing is added.
  Dialogs->ExpectInput("Enter Batch no/name", QString("Y-NOT"))
      .ExpectModal("TSelectDateForm", Day(QDate(2026, 8, 15)))
      .ExpectMessage(kSellByQuestion, platform::mrNo)
      .ExpectMessage("Add new batch?", platform::mrNo);
  f->EditBatch(true);
  // Three batches from SetUp and the two added above; the declined one is not among them.
  EXPECT_EQ(Batches().size(), 5);
}

TEST_F(BatchTabTest, EditingKeepsQuantityAndFlagAndRefusesAPartQuantity) {
  auto f = OnBatchTab();
  // Y-HALF holds 2.5: refused after the name.
  f->BatchGrid->setCurrentCell(1, 0);
  // No date dialog is queued, since the refusal has to come straight after the name.
  Dialogs->ExpectInput("Enter Batch no/name", QString("Y-HALF2")).ExpectMessage("Only enter integer values for QTY");
  f->EditBatch(false);
  // The name typed before the refusal was not stored.
  EXPECT_EQ(Batches()[1][0].toString(), "Y-HALF");

  f->BatchGrid->setCurrentCell(0, 0);
  QDate opened;
  Dialogs->ExpectInput("Enter Batch no/name", QString("Y-OLD-B"))
      .ExpectModal("TSelectDateForm", Day(QDate(2026, 4, 20), &opened))
      .ExpectMessage(kSellByQuestion, platform::mrNo)
      .ExpectMessage("Edit selected batch?", platform::mrYes);
  f->EditBatch(false);
  EXPECT_EQ(opened, QDate(2026, 4, 1));  // the batch's own sell-by date
  // Name and date are new, while the quantity 4 and the active flag come through unchanged.
  EXPECT_EQ(Batches()[0], (QVariantList{"Y-OLD-B", QDate(2026, 4, 20), 4.0, true, 5}));

  // An inactive batch stays inactive.
  f->rbBatchNotActive->click();
  // No cell is chosen after the switch of view, so the edit below relies on the refilled list
  // having its single row current.
  ASSERT_EQ(Listed(*f), QStringList{"Y-SPENT"});
  Dialogs->ExpectInput("Enter Batch no/name", QString("Y-SPENT"))
      .ExpectModal("TSelectDateForm", Day(QDate(2026, 1, 2)))
      .ExpectMessage(kSellByQuestion, platform::mrNo)
      .ExpectMessage("Edit selected batch?", platform::mrYes);
  f->EditBatch(false);
  EXPECT_EQ(Batches()[2], (QVariantList{"Y-SPENT", QDate(2026, 1, 2), 0.0, false, 5}));
}

TEST_F(BatchTabTest, TheActiveFlagMovesABatchBetweenTheViews) {
  auto f = OnBatchTab();
  f->BatchGrid->setCurrentCell(0, 0);  // Y-OLD
  // The question names the value to be set, the opposite of the batch's present flag.
  Dialogs->ExpectMessage("Set Active staus of batch to False?", platform::mrYes);
  f->SetActiveBatchClick();
  EXPECT_EQ(Listed(*f), QStringList{"Y-HALF"});
  f->rbBatchNotActive->click();
  // This view is sorted by expiry as well: Y-SPENT ran out on 1 January, ahead of Y-OLD on 1
  // April.
  EXPECT_EQ(Listed(*f), (QStringList{"Y-SPENT", "Y-OLD"}));
  f->BatchGrid->setCurrentCell(0, 0);  // Y-SPENT
  Dialogs->ExpectMessage("Set Active staus of batch to True?", platform::mrYes);
  f->SetActiveBatchClick();
  EXPECT_EQ(Listed(*f), QStringList{"Y-OLD"});
  Dialogs->ExpectMessage("Set Active staus of batch to True?", platform::mrNo);
  f->SetActiveBatchClick();
  // Answering No leaves the batch in the inactive view.
  EXPECT_EQ(Listed(*f), QStringList{"Y-OLD"});
}

TEST_F(BatchTabTest, RemovingABatchOpensTheStockAdjustment) {
  auto f = OnBatchTab();
  f->BatchGrid->setCurrentCell(0, 0);  // Y-OLD
  Dialogs->ExpectMessage("Remove batch entry?", platform::mrNo);
  f->RemoveBatchClick();
  EXPECT_EQ(Batches().size(), 3);

  QString counted;
  Dialogs->ExpectMessage("Remove batch entry?", platform::mrYes)
      .ExpectMessage("Please evalueate if the product QTY.")
      .ExpectModal("TQtyAdjustF", [&](platform::Form& form) {
        counted = form.findChild<QLineEdit*>("edtQTYEdit")->text();
        // Cancels only the stock adjustment; the batch has already been removed and does not come
        // back.
        return int(platform::mrCancel);
      });
  f->RemoveBatchClick();
  EXPECT_EQ(counted, "12.5000");  // the product's quantity, for the clerk to check
  EXPECT_EQ(Batches().size(), 2);
  EXPECT_EQ(Listed(*f), QStringList{"Y-HALF"});
}

TEST_F(BatchTabTest, WithoutAProductNothingIsAddedAndAnEmptyListIgnoresEdits) {
  auto f = OnBatchTab(false);
  Dialogs->ExpectMessage("Please select a Product");
  f->EditBatch(true);
  Exec("delete from PRODUCTBATCH");
  Commit();
  // A second editor is opened so that its list is read after the rows were deleted.
  auto g = OnBatchTab();
  EXPECT_TRUE(g->BatchFrame->IsEmpty());
  // No question at all on an empty list.
  g->EditBatch(false);
  g->RemoveBatchClick();
  g->SetActiveBatchClick();
}

TEST_F(BatchTabTest, SerialNumbersOpenOnTheEditorsProduct) {
  // The serial number is linked to product 5, the one OnBatchTab selects, so the dialog can list
  // it only if the editor passes its product on.
  Exec("insert into SNLINK (SNLINKID, SERIALNUMBER, INVOICENO, OPENTABLEID, PRODUCTID) values (1, 'SN-1', 'G1', 0, 5)");
  Commit();
  auto f = OnBatchTab();
  QStringList serials;
  Dialogs->ExpectModal("TSNForm", [&](platform::Form& form) {
    auto& sn = static_cast<TSNForm&>(form);
    EXPECT_EQ(sn.ProductBox->KeyInt(), 5);
    for (const auto& r : sn.Serials()) serials << r.SerialNumber;
    EXPECT_EQ(sn.SNEdit->text(), "SN-1");
    return int(platform::mrCancel);
  });
  f->Serialnumber1->trigger();
  EXPECT_EQ(serials, QStringList{"SN-1"});
}

TEST_F(BatchTabTest, EnterOnTheSerialBoxGoesToConsignmentWhenShownElseToTheBarcode) {
  auto f = OnBatchTab();
  f->activateWindow();
  // Qt gives keyboard focus only within the active window; without this wait focusWidget could be
  // null.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  // The serial box is on another page, and a widget on a hidden page cannot take the focus.
  f->PageControl1->setCurrentWidget(f->TabSheet1);
  for (const bool consignment : {true, false}) {
    f->ConBox->setVisible(consignment);
    f->SerialBox->setFocus();
    QTest::keyClick(f->SerialBox, Qt::Key_Return);
    // The cast gives both branches a common type, as the two widgets are of different classes.
    EXPECT_EQ(QApplication::focusWidget(), consignment ? static_cast<QWidget*>(f->ConBox) : f->SCBarEdit);
  }
}

TEST_F(BatchTabTest, ReadsWellAt1024x768) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TUpProdDBForm f;
  stock::PrepareStockItemEditor(f, {stock::TEditorCaller::CaptureInvoice});
  f.setScreen(screen);
  f.show();
  // Leaves 40 pixels free at the bottom: an available height of 768 gives a form of 728.
  f.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
  platform::KeepOnScreen(f);
  f.CompNameBox->SetKeyValue(kAcme);
  f.CompNameBoxClick();
  f.ProductBox->SetKeyValue(5);
  f.ProductBoxClick();
  f.PageControl1->setCurrentWidget(f.TabSheet3);
  // Lets the pending layout and paint events run before the form is measured and pictured.
  QCoreApplication::processEvents();
  EXPECT_EQ(Listed(f).size(), 2);
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "stock-item-editor-batch");
}

}  // namespace
