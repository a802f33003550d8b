// Saving and opening framing jobs on a real store: the checks before a save, new and edited jobs with the
// audit copies of what they replace, a job deleted meanwhile, the price of a linked product raised to the
// job, failures that leave the stored job as it was, and the prompt about unsaved changes.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "pos/framing/tests/FrameJobFixture.h"

namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrYes;

// A cell that was never written has no item, so it reads as an empty string instead of
// dereferencing a null pointer.
QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Drives the form through its own methods but reads results straight from the tables, so a test
// proves what was stored and not merely what the form still shows.
class FrameJobStorageTest : public framingtest::FrameJobTest {
protected:
  // Saves a new job, answering the question; returns its number.
  int SaveNew(TFramesMainForm& f) {
    // The question asked tells which path the save took: a job without a stored row asks "Save
    // NEW", a stored one asks "EDIT FC No". Using this helper on a stored job would therefore meet
    // the wrong question.
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Save NEW frame construction?", mrYes);
    EXPECT_TRUE(f.Save_Frame_con());
    return f.FC_NO;
  }
  // The table name is joined into the SQL because a name cannot be a bound parameter; only the job
  // number is bound. It suits job tables and their TRACK copies alike, as long as they carry
  // ORDERNUMID.
  int Count(const QString& table, int job) {
    return Scalar("select count(*) from " + table + " where ORDERNUMID = ?", {job}).toInt();
  }
  // Runs a query whose single parameter is the job number and turns each record into one string,
  // its columns joined by a bar. A null column becomes an empty string, so null and blank look the
  // same in the expected rows.
  QStringList Rows(const QString& sql, int job) {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), sql, {job});
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join('|');
    }
    return out;
  }
  QStringList Mounts(int job) {
    // MOUNTID order makes the result comparable as a list; without an order the server may return
    // the rows in any sequence.
    return Rows("select DESCRIPTION, L, R, T, B, ACROSS, DOWN from FMOUNT where ORDERNUMID = ? order by MOUNTID", job);
  }
  QStringList PriceLines(int job) {
    // TOTAL is cast to two decimals and then to text, so that a comparison sees "180.00" whatever
    // scale or floating form the column has.
    return Rows("select DESCRIPTION, TYPE, SUPPLIER, CODE, COSTCODE, cast(cast(TOTAL as numeric(15,2)) as varchar(20)), PRODUCTID from "
                "FPRICELIST where ORDERNUMID = ? order by PLIST",
                job);
  }
  // Makes each write of the given kind to one table fail inside the server, which leaves the save
  // with a real database error halfway through. The exception is committed first because the
  // trigger refers to it by name.
  void Inject(const QString& table, const QString& event) {
    Exec("create exception E_INJECTED 'injected failure'");
    Commit();
    Exec("create trigger T_INJECTED for " + table + " before " + event + " as begin exception E_INJECTED; end");
    Commit();
  }
  // Drops the trigger but leaves E_INJECTED in the store. Inject can therefore run once per store;
  // a later failure in the same test creates only its trigger, under the same name, which must
  // have been dropped first.
  void RemoveInjection() {
    Exec("drop trigger T_INJECTED");
    Commit();
  }
};

// Runs the save once per broken input, each time on a fresh job that differs from a valid one only
// in that input. A new check in Save_Frame_con needs its own case here, and the fixture's job must
// still pass it.
TEST_F(FrameJobStorageTest, TheChecksBeforeASaveInOrderWithTheirMessageAndPlace) {
  const struct {
    const char* name;
    // Where a case blocks the signals of QtyEdit or DiscEdit, the form's handlers for those
    // signals do not run on the bad text, so it is the save that has to judge it.
    std::function<void(TFramesMainForm&)> spoil;
    const char* message;
    // Zero-based index of the PageControl1 tab that the failed check must bring to the front.
    int page;
    const char* focus;  // object name, or empty
  } cases[] = {
      {"no urgency", [](TFramesMainForm& f) { f.UrgBox->setCurrentIndex(-1); }, "Please indicate if urgent!", 1, "UrgBox"},
      {"no client", [](TFramesMainForm& f) { f.NameBox->Clear(); f.CompBox1->Clear(); f.CID = 0; },
       "Please select a client!", 3, "NameBox"},
      {"part blank", [](TFramesMainForm& f) { f.Edit_1->clear(); }, "Please enter value!", 1, "Edit_1"},
      {"of blank", [](TFramesMainForm& f) { f.Edit_2->clear(); }, "Please enter value!", 1, "Edit_2"},
      {"qty blank", [](TFramesMainForm& f) { const QSignalBlocker b(f.QtyEdit); f.QtyEdit->clear(); },
       "Please enter QTY!", 1, "QtyEdit"},
      {"qty not whole", [](TFramesMainForm& f) { const QSignalBlocker b(f.QtyEdit); f.QtyEdit->setText("1.5"); },
       "Only integer values for QTY!", 1, "QtyEdit"},
      {"no job type", [](TFramesMainForm& f) { f.FTBox->setCurrentIndex(-1); }, "Please select type of job!", 1, "FTBox"},
      {"no staff", [](TFramesMainForm& f) { f.StaffBox->Clear(); }, "Please select staff member?", 3, "StaffBox"},
      {"no total", [](TFramesMainForm& f) { f.ClearSGrid(); }, "There is no total for the pricelist!", 2, ""},
      {"discount not real", [](TFramesMainForm& f) { const QSignalBlocker b(f.DiscEdit); f.DiscEdit->setText("ten"); },
       "Only enter real values for discount!", 2, "DiscEdit"},
      {"united blank", [](TFramesMainForm& f) { f.UnitedEdit->clear(); }, "Please enter Total United CM!", 2, "UnitedEdit"},
      {"united not whole", [](TFramesMainForm& f) { f.UnitedEdit->setText("10.5"); },
       "Only enter integer values Total UNited CM!", 2, "UnitedEdit"},
      {"no mounts", [](TFramesMainForm& f) { f.ClearUGrid(); f.United2Edit->clear(); }, "Please enter MOUNT details!", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Job();
    f->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    c.spoil(*f);
    {
      testsupport::ScopedDialogs d;
      // No "Save NEW" question is scripted: a failed check has to end the save before the clerk is
      // asked anything.
      d->ExpectMessage(c.message);
      EXPECT_FALSE(f->Save_Frame_con());
    }
    EXPECT_EQ(f->PageControl1->currentIndex(), c.page);
    // An empty name means that the case makes no claim about focus, as with the missing total and
    // the missing mounts.
    if (*c.focus) {
      EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "", c.focus);
    }
    // The store is shared by all the cases, so a row written by an earlier one would show up here
    // too.
    EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 0) << "nothing saved";
  }
  // A blank discount is a zero one.
  auto f = Job();
  SaveNew(*f);
  // The save writes the zero back into both discount boxes, so the clerk sees the value that was
  // used.
  EXPECT_EQ(f->DiscEdit->text(), "0");
  EXPECT_EQ(f->DiscPEdit->text(), "0");
}

// Fills a job with the awkward cases (a blanked line, a half-filled mount, a line naming a
// product), checks the stored rows, then loads them into a second form that shares no widget state
// with the first.
TEST_F(FrameJobStorageTest, ANewJobIsSavedWholeAndOpensAgainAsItWas) {
  auto f = Job();
  f->UrgBox->setCurrentText("yes");
  f->Desc_Memo->setPlainText("Sunset by Ann");
  f->ConNoteEdit->setText("cn-5");
  f->Check7Box->setChecked(true);
  f->CheckBox2->setChecked(true);
  {
    testsupport::ScopedDialogs d;
    // The warning comes from changing FloatBox while the price list has no glass line, which is
    // why the glass is added only afterwards.
    d->ExpectMessage("Glass has not been added!");
    f->FloatBox->setCurrentIndex(1);
  }
  f->AddToSGrid("glass", "", "", "", "GLASS", "", framingtest::Money("40"), 0);
  // The last argument, 7, is the product number; it is stored as PRODUCTID and comes back in
  // column 7 of the grid.
  f->AddToSGrid("hanger", "", "", "", "EXTRA", "", framingtest::Money("60"), 7);
  // The glass line is blanked by "Delete selected": it is not stored.
  f->SGrid->setCurrentCell(2, 0);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Delete selected entry", mrYes);
    f->Delete1Click();
  }
  // A mount row with only R filled in.
  SetCellText(f->UGridN, 2, 1, "");
  SetCellText(f->UGridN, 2, 3, "4");
  int job = 0;
  {
    // The hanger names a product, so the save goes on to make the job's products: this store has no
    // defaults for them yet, and the job is stored all the same.
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Save NEW frame construction?", mrYes);
    d->ExpectMessage("Please select a supplier to represent the products you are about to generate");
    d->ExpectMessage("NO product was created!");
    // Cancelling the detail form abandons the products only; the save still returns true and the
    // job keeps its number.
    d->ExpectModal("TFPDetailForm", [](platform::Form&) { return int(mrCancel); });
    EXPECT_TRUE(f->Save_Frame_con());
    job = f->FC_NO;
  }
  ASSERT_GT(job, 0);
  EXPECT_EQ(f->OrderEdit->text(), QString::number(job));
  EXPECT_FALSE(f->Save_Flag);
  // FLOAT is quoted because it is a reserved word in SQL. The total is 180 + 60 = 240.00, without
  // the 40 of the blanked glass line, and the note typed as "cn-5" is stored in capitals.
  EXPECT_EQ(Scalar("select CONNOTE || '/' || URGENT || '/' || BOX || '/' || NOREF || '/' || \"FLOAT\" || '/' || "
                   "USERID || '/' || cast(cast(TOTAL as numeric(15,2)) as varchar(20)) from FDETAIL where ORDERNUMID = ?",
                   {job})
                .toString(),
            "CN-5/TRUE/TRUE/TRUE/2/10/240.00");
  // In the first row 12.0 is 5 + 7 and 14.0 is 6 + 8. The second row has only R, so ACROSS stays
  // empty and DOWN is 4.0.
  EXPECT_EQ(Mounts(job), (QStringList{"ARTWORK SIZE|5|6|7|8|12.0|14.0", "||4||||4.0"}));
  EXPECT_EQ(PriceLines(job), (QStringList{"OAK|MOULDING|FRAMECO|F-1|C1|180.00|0", "HANGER|EXTRA||||60.00|7"}));
  // Closes with no dialog scripted, since the save cleared Save_Flag. The form object lives on,
  // and its United2Edit is compared with the reloaded one below.
  f->close();

  TFramesMainForm g;
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  ASSERT_TRUE(g.Read_Frame_con(job));
  EXPECT_EQ(g.FC_NO, job);
  EXPECT_EQ(g.ONE_dit->text(), QString::number(job));
  EXPECT_EQ(g.CID, 1);
  EXPECT_EQ(g.UrgBox->currentText(), "yes");
  EXPECT_EQ(g.Desc_Memo->toPlainText(), "Sunset by Ann");
  EXPECT_TRUE(g.Check7Box->isChecked());
  EXPECT_EQ(g.FloatBox->currentText(), "yes");
  EXPECT_EQ(Cell(g.UGridN, 2, 3), "4");
  EXPECT_EQ(g.United2Edit->text(), f->United2Edit->text());
  EXPECT_EQ(Cell(g.SGrid, 1, 6), "180.00");
  // The hanger was in row 3 when saved; with the blanked glass line not stored, it reloads in row
  // 2.
  EXPECT_EQ(Cell(g.SGrid, 2, 7), "7");
  EXPECT_EQ(g.AllTotEdit->text(), "240.00");
  EXPECT_FALSE(g.Save_Flag) << "a loaded job has no unsaved changes";
}

// Follows one job through three edits and one refused edit, and counts the audit copies that each
// leaves behind.
TEST_F(FrameJobStorageTest, ASecondSaveEditsTheJobAndLeavesAnAuditRowForEveryReplacedRow) {
  auto f = Job();
  const int job = SaveNew(*f);
  f->AddToSGrid("hanger", "", "", "", "EXTRA", "", framingtest::Money("12.50"), 0);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: " + QString::number(job) + "?", mrYes);
    EXPECT_TRUE(f->Save_Frame_con());
  }
  EXPECT_EQ(f->FC_NO, job) << "the same job";
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1);
  EXPECT_EQ(PriceLines(job).size(), 2);
  EXPECT_EQ(Count("TRACKFMOUNT", job), 1) << "the one mount replaced";
  EXPECT_EQ(Count("TRACKFPRICELIST", job), 1) << "the one line replaced";
  EXPECT_EQ(Count("TRACKFDETAIL", job), 1) << "the job row before the edit";
  // The copy records the staff member who made the edit.
  EXPECT_EQ(Scalar("select DUSERID from TRACKFMOUNT").toInt(), editortest::kClerk);

  // No to the question writes nothing.
  f->AddToSGrid("wire", "", "", "", "EXTRA", "", framingtest::Money("1"), 0);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrNo);
    EXPECT_FALSE(f->Save_Frame_con());
  }
  // The wire was refused, so it is not stored, but it stays in this form's grid and goes in with
  // the next accepted save.
  EXPECT_EQ(PriceLines(job).size(), 2);

  // A second till opened the job too and saves after this one: its save replaces the rows whole.
  TFramesMainForm other;
  other.show();
  // Loaded while the job has two stored lines, so this form knows nothing of the wire that the
  // first till is about to save.
  ASSERT_TRUE(other.Read_Frame_con(job));
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    EXPECT_TRUE(f->Save_Frame_con());
  }
  other.ClearSGrid();
  other.AddToSGrid("ash", "", "", "", "MOULDING", "", framingtest::Money("90"), 0);
  other.NameBoxClick();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    EXPECT_TRUE(other.Save_Frame_con());
  }
  EXPECT_EQ(PriceLines(job), QStringList{"ASH|MOULDING||||90.00|0"}) << "the later save wins, whole";
  EXPECT_EQ(Mounts(job).size(), 1);
  // The first edit replaced OAK, the second replaced OAK and HANGER, and the last replaced OAK,
  // HANGER and WIRE: 1 + 2 + 3 = 6. The refused edit added none.
  EXPECT_EQ(Count("TRACKFPRICELIST", job), 1 + 2 + 3) << "every replaced line has its copy";
  // One mount row was replaced in each of the three edits.
  EXPECT_EQ(Count("TRACKFMOUNT", job), 3);
}

TEST_F(FrameJobStorageTest, AJobDeletedMeanwhileIsSavedAsNewAndAnotherStaffMemberIsAskedFor) {
  auto f = Job();
  const int job = SaveNew(*f);
  // Removes the job row behind the form's back; the form still holds the old number when it saves.
  Exec("delete from FDETAIL where ORDERNUMID = ?", {job});
  Commit();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Save NEW frame construction?", mrYes);
    EXPECT_TRUE(f->Save_Frame_con());
  }
  // The job gets a fresh number instead of taking the deleted one again.
  EXPECT_NE(f->FC_NO, job);
  EXPECT_EQ(Scalar("select count(*) from FDETAIL where ORDERNUMID = ?", {f->FC_NO}).toInt(), 1);
  EXPECT_EQ(Mounts(f->FC_NO).size(), 1);
  // Another staff member on the job: the question decides whose job it stays.
  f->StaffBox->SetKeyValue(editortest::kNobody);
  // No has to come first: it leaves the clerk on the stored job, so the question arises again.
  // After a Yes the stored staff member would already match the box. Either answer lets the save
  // succeed.
  for (const int answer : {mrNo, mrYes}) {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    d->ExpectMessage("Change \"Construction done by\" to F L", answer);
    EXPECT_TRUE(f->Save_Frame_con());
    EXPECT_EQ(Scalar("select USERID from FDETAIL where ORDERNUMID = ?", {f->FC_NO}).toInt(),
              answer == mrYes ? editortest::kNobody : editortest::kClerk);
  }
}

TEST_F(FrameJobStorageTest, ALinkedProductUnderTheJobIsWarnedAndRaisedToIt) {
  Add({5, "Framed sunset", "60.0000", "150.0000", "yes", "unit", false, "no", "BAKERY", {editortest::kAcme}, {}});
  Add({6, "Framed dear", "60.0000", "200.0000", "yes", "unit", false, "no", "BAKERY", {editortest::kAcme}, {}});
  Commit();
  auto f = Job("180.00");
  const int job = SaveNew(*f);
  // The links are added after the first save, so that save raises no price question and only the
  // edit below meets the two products.
  for (int p : {5, 6}) Exec("insert into FPRODLINK (PRODLINKID, PRODUCTID, ORDERNUMID) values (?, ?, ?)", {p, p, job});
  Commit();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    // Only product 5 is named, because its 150 is below the job's 180. Product 6 at 200 is already
    // above it, so it brings no message and keeps its price.
    d->ExpectMessage("Framed sunset retail price may not be less than 180.00 The product retail price will be updated");
    EXPECT_TRUE(f->Save_Frame_con());
  }
  // Retail rises from 150 to 180.00, and cost goes from 60 to 180 / 4 = 45.00.
  EXPECT_EQ(Scalar("select cast(cast(RETAILPRICE as numeric(15,2)) as varchar(20)) || '/' || cast(cast(COSTPRICE as numeric(15,2)) as varchar(20)) from "
                   "PRODUCT where PRODUCTID = 5")
                .toString(),
            "180.00/45.00")
      << "the cost proposed is a quarter of the frame";
  EXPECT_EQ(Scalar("select cast(cast(RETAILPRICE as numeric(15,2)) as varchar(20)) from PRODUCT where PRODUCTID = 6").toString(), "200.00");
}

TEST_F(FrameJobStorageTest, AFailedSaveLeavesTheStoredJobAsItWasAndKeepsItsNumber) {
  // A new job whose mounts cannot be written: no job row either.
  {
    auto f = Job();
    // The mounts are refused by the server, so the count of FDETAIL below shows that the job row
    // does not survive without them.
    Inject("FMOUNT", "insert");
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Save NEW frame construction?", mrYes);
    d->ExpectMessage("There was a error please retry saving the frame work out");
    // This second message belongs to a new job, which ends without a number; a failed edit further
    // down shows only the retry message.
    d->ExpectMessage("Frame work out was not saved");
    EXPECT_FALSE(f->Save_Frame_con());
    EXPECT_EQ(f->FC_NO, 0);
    EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 0);
    RemoveInjection();
  }
  auto f = Job();
  const int job = SaveNew(*f);
  // Taken before the edit, so the rows after the failure can be compared with the exact earlier
  // content and not just counted.
  const QStringList mounts = Mounts(job), lines = PriceLines(job);
  f->ClearSGrid();
  f->AddToSGrid("ash", "", "", "", "MOULDING", "", framingtest::Money("90"), 0);
  // After the job row, its audit copy and the mounts' copies: the line's copy fails.
  Exec("create trigger T_INJECTED for TRACKFPRICELIST before insert as begin exception E_INJECTED; end");
  Commit();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    d->ExpectMessage("There was a error please retry saving the frame work out");
    EXPECT_FALSE(f->Save_Frame_con());
  }
  EXPECT_EQ(f->FC_NO, job) << "the edited job keeps its number";
  // The changes still count as unsaved, so the clerk can retry.
  EXPECT_TRUE(f->Save_Flag);
  EXPECT_EQ(Mounts(job), mounts);
  EXPECT_EQ(PriceLines(job), lines);
  // The copies written before the failing one are gone as well; otherwise the retry would leave
  // duplicates in the audit tables.
  EXPECT_EQ(Scalar("select count(*) from TRACKFDETAIL").toInt() + Scalar("select count(*) from TRACKFMOUNT").toInt(), 0);
  EXPECT_EQ(Scalar("select cast(cast(TOTAL as numeric(15,2)) as varchar(20)) from FDETAIL where ORDERNUMID = ?", {job}).toString(), "180.00");
  RemoveInjection();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("EDIT FC No: ", mrYes);
    EXPECT_TRUE(f->Save_Frame_con());
  }
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1) << "the retry edits the same job";
  EXPECT_EQ(PriceLines(job), QStringList{"ASH|MOULDING||||90.00|0"});
}

// Goes through Cancel, Yes with a failing check, Yes with a good save, and No, both when closing
// the form and when starting a new job.
TEST_F(FrameJobStorageTest, ThePromptBeforeLeavingAJob) {
  auto f = Job();
  ASSERT_TRUE(f->Save_Flag);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrCancel);
    f->close();
  }
  EXPECT_TRUE(f->isVisible()) << "Cancel stops the close";
  {
    // Yes with a save that does not pass its checks keeps the job on screen.
    testsupport::ScopedDialogs d;
    f->UnitedEdit->clear();
    d->ExpectMessage("Do you want to Save the changes you made!", mrYes);
    d->ExpectMessage("Please enter Total United CM!");
    f->NewClick();
  }
  // A grid of three rows is the one-line job still on screen, so NewClick stopped when the save
  // failed.
  EXPECT_EQ(f->SGrid->rowCount(), 3) << "no new job";
  f->UnitedEdit->setText("100");
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrYes);
    d->ExpectMessage("Save NEW frame construction?", mrYes);
    f->NewClick();
  }
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1);
  EXPECT_EQ(f->OrderEdit->text(), "NEW") << "then a new job";
  // Adding a line makes the new job unsaved again, which brings the prompt back on close.
  f->AddToSGrid("oak", "", "", "", "MOULDING", "", framingtest::Money("5"), 0);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrNo);
    f->close();
  }
  EXPECT_FALSE(f->isVisible());
  // The count is still that of the job saved earlier: No closes the form and drops the new line.
  EXPECT_EQ(Scalar("select count(*) from FDETAIL").toInt(), 1);
}

}  // namespace
