// The frame construction screen's job storage: the checks before a save, the save of the job row, its
// mounts and its component lines (with audit copies of what they replace) as one write unit, the load of
// a stored job and the prompt about unsaved changes.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <functional>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/FramingStore.h"
#include "pos/framing/FramedProducts.h"
#include "pos/framing/FramesU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

constexpr int kMountCols = 8;  // column 0 is the row number; 1 to 7 are stored
constexpr int kLineCols = 8;

// A cell that was never filled has no item, so it reads as an empty string and callers need not
// tell it from a blanked one.
QString Cell(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

// An existing item is reused so that its alignment and flags survive; a new one passes into the
// grid's ownership through setItem.
void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
  if (QTableWidgetItem* item = grid->item(row, col))
    item->setText(text);
  else
    grid->setItem(row, col, new QTableWidgetItem(text));
}

using framing::Store;

// Blank text, "2.5" and numbers beyond the int range all fail; " 12 " passes because of the trim.
bool IsWhole(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

// Conversion follows the C locale, so "2.5" passes while "2,5" and blank text fail.
bool IsReal(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

// A linked product priced under the job, and what the save raises it to.
struct RPriceRaise {
  // Filled while the questions are asked and written later inside the write unit, so the raise
  // depends on the job being stored.
  int ProductID;
  Currency Retail, Cost;
};

}  // namespace

// Runs a table of checks in order and stops at the first that fails: its message is shown, its
// page opened and its control focused. Order matters within the table, since a blank quantity must
// be caught by its own message before the whole number test sees it.
bool TFramesMainForm::Check_for_Save() {
  const struct {
    std::function<bool()> ok;
    const char* message;
    int page;
    // Null where no single control is to blame; then the page is shown without moving the focus.
    QWidget* focus;
    platform::MsgType kind;
  } checks[] = {
      {[this] { return !UrgBox->currentText().isEmpty(); }, "Please indicate if urgent!", 1, UrgBox,
       platform::MsgType::Confirmation},
      {[this] { return (!CompBox1->Text().isEmpty() || !NameBox->Text().isEmpty()) && CID != 0; },
       "Please select a client!", 3, NameBox, platform::MsgType::Confirmation},
      {[this] { return !Edit_1->text().trimmed().isEmpty(); }, "Please enter value!", 1, Edit_1,
       platform::MsgType::Confirmation},
      {[this] { return !Edit_2->text().trimmed().isEmpty(); }, "Please enter value!", 1, Edit_2,
       platform::MsgType::Confirmation},
      {[this] { return !QtyEdit->text().trimmed().isEmpty(); }, "Please enter QTY!", 1, QtyEdit,
       platform::MsgType::Confirmation},
      {[this] { return IsWhole(QtyEdit->text()); }, "Only integer values for QTY!", 1, QtyEdit,
       platform::MsgType::Warning},
      {[this] { return FTBox->currentIndex() >= 0 && !FTBox->currentText().isEmpty(); },
       "Please select type of job!", 1, FTBox, platform::MsgType::Confirmation},
      {[this] { return !StaffBox->Text().isEmpty() && StaffBox->KeyInt(0) != 0; }, "Please select staff member?",
       3, StaffBox, platform::MsgType::Confirmation},
      {[this] { return !Tot_Value.IsZero(); }, "There is no total for the pricelist!", 2, nullptr,
       platform::MsgType::Confirmation},
      {[this] {
         // This check also changes the form: a blank discount becomes "0" before the test, so
         // leaving either field empty is accepted, while text such as "abc" is still refused.
         for (QLineEdit* e : {DiscEdit, DiscPEdit})
           if (e->text().trimmed().isEmpty()) {
             // Keeps the filled-in zero from setting off the handlers that react to a typed
             // discount.
             const QSignalBlocker block(e);
             e->setText("0");
           }
         return IsReal(DiscEdit->text()) && IsReal(DiscPEdit->text());
       },
       "Only enter real values for discount!", 2, DiscEdit, platform::MsgType::Confirmation},
      {[this] { return !UnitedEdit->text().trimmed().isEmpty(); }, "Please enter Total United CM!", 2, UnitedEdit,
       platform::MsgType::Confirmation},
      {[this] { return IsWhole(UnitedEdit->text()); }, "Only enter integer values Total UNited CM!", 2, UnitedEdit,
       platform::MsgType::Confirmation},
      {[this] {
         // Text that is no number converts to 0 and is refused like a blank. "0.0" fails too,
         // "12.5" passes.
         const QString t = United2Edit->text().trimmed();
         return !t.isEmpty() && t.toDouble() != 0;
       },
       "Please enter MOUNT details!", 2, nullptr, platform::MsgType::Confirmation},
  };
  for (const auto& c : checks) {
    if (c.ok()) continue;
    platform::MessageDlg(c.message, c.kind, platform::mbOK);
    ShowPage(c.page);
    if (c.focus) c.focus->setFocus();
    return false;
  }
  // Reached only once the whole table has passed. Its outcome is not looked at, so it does not
  // hold back the save.
  Glass_warn(false);
  return true;
}

// Zero in FC_NO means the job has no stored row yet. Both number fields are kept alike: 0 gives a
// red "NEW", 1234 gives a yellow "1234".
void TFramesMainForm::ShowJobNumber() {
  for (QLineEdit* e : {OrderEdit, ONE_dit}) {
    e->setText(FC_NO ? QString::number(FC_NO) : QStringLiteral("NEW"));
    e->setStyleSheet(FC_NO ? "color: yellow; background: black;" : "color: red; background: black;");
  }
}

// Saves in three stages: checks and questions, one write unit, then the refresh of the form. False
// means that a check failed, the user declined, a read failed or the unit threw; the caller must
// then keep the job on screen. FC_NO takes the new number only after the unit has gone through.
bool TFramesMainForm::Save_Frame_con() {
  if (!Check_for_Save()) return false;
  if (MainForm) MainForm->RefreshAllTables();
  // Every question comes before the first write, so that the unit below runs whole without a dialog.
  bool stored = false;
  // The user on the stored row, compared below with the chosen staff member to decide whether the
  // change needs a question.
  int storedUser = 0;
  QList<RPriceRaise> raises;
  const int staff = StaffBox->KeyInt(0);
  try {
    if (FC_NO != 0) {
      // A number in FC_NO does not prove that the row still exists, so the store decides between
      // an edit and a new job.
      QSqlQuery q = ExecSql(Store(), "select USERID from FDETAIL where ORDERNUMID = ?", {FC_NO});
      stored = q.next();
      if (stored) storedUser = q.value(0).toInt();
    }
    if (stored) {
      if (platform::MessageDlg("EDIT FC No: " + QString::number(FC_NO) + "?", platform::MsgType::Confirmation,
                               platform::mbYesNo) != platform::mrYes)
        return false;
    } else {
      if (FC_NO != 0) {
        // Deleted by someone else meanwhile: it is saved as a new job.
        FC_NO = 0;
        // The old number is dropped before the question below, so answering No leaves the form
        // showing NEW.
        ShowJobNumber();
      }
      if (platform::MessageDlg("Save NEW frame construction?", platform::MsgType::Confirmation, platform::mbYesNo) !=
          platform::mrYes)
        return false;
    }
    if (stored) {
      // The linked products may not sell below the job.
      const Currency job = Tot_Value.Rounded(2);
      // Linked products are looked up for a stored job only, since links are found by its number.
      QSqlQuery q = ExecSql(Store(),
                            "select P.PRODUCTID, P.PRODUCTNAME, P.RETAILPRICE from FPRODLINK L join PRODUCT P on "
                            "P.PRODUCTID = L.PRODUCTID where L.ORDERNUMID = ? order by L.PRODLINKID",
                            {FC_NO});
      // Both prices are rounded to two decimals and compared strictly. For a job of 100.004, a
      // product at 100.00 is left alone and one at 99.99 is collected.
      QList<std::pair<int, QString>> under;
      while (q.next())
        if (Currency::FromVariant(q.value(2)).Rounded(2) < job) under.append({q.value(0).toInt(), q.value(1).toString()});
      // The rows are copied out and the query closed first, so that no statement stays open while
      // the messages wait for the user.
      q.finish();
      for (const auto& [id, name] : under) {
        // This informs and offers no choice. The raise is noted now and written with the job.
        platform::MessageDlg(name + " retail price may not be less than " + Tot_Value.Format(2) +
                                 " The product retail price will be updated",
                             platform::MsgType::Warning, platform::mbOK);
        // The callback turns a price into its value without VAT through MainForm; with no MainForm
        // the price is used as it is.
        const Currency cost = framing::DefaultCost(G_total, P_Tot, [](double price) {
          return MainForm ? MainForm->PExclVAT(price, 1) : price;
        });
        // Cost passes through its two-decimal text, so the stored figure is the one that would be
        // displayed.
        raises.append({id, Tot_Value, Currency::FromString(cost.Format(2))});
      }
    }
  } catch (const platform::Exception& e) {
    // Nothing has been written at this point, so reporting the failure and returning is enough.
    ShowStoreReadFailure(e);
    return false;
  }
  // Asked only when the stored user differs from the chosen one. No keeps the old user but still
  // saves the rest of the job.
  bool replaceUser = false;
  if (stored && storedUser != staff)
    replaceUser = platform::MessageDlg("Change \"Construction done by\" to " + StaffBox->Text(),
                                       platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes;
  // Kept apart from FC_NO while the unit runs, so a failed save cannot leave the form with a
  // number that was never stored.
  int saved = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Must come first, because it yields the number under which the mounts and lines are stored.
      // That can be a new number even for an edit, if the row vanished after the question.
      saved = Save_Details(db, stored, replaceUser);
      Save_Mount(db, saved);
      save_PriceList(db, saved);
      // Part of the same unit, so a product's price is not raised for a job that failed to save.
      for (const RPriceRaise& r : raises)
        ExecSql(db, "update PRODUCT set RETAILPRICE = ?, COSTPRICE = ? where PRODUCTID = ?",
                {r.Retail.ToVariant(), r.Cost.ToVariant(), r.ProductID});
    });
  } catch (const platform::Exception& e) {
    // Nothing of the job was written; an edited job keeps its number for the retry.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    // When the connection is gone, the link-lost text replaces the message of the statement that
    // happened to fail.
    platform::MessageDlg("There was a error please retry saving the frame work out\n" +
                             (lost ? ELinkLost().Message() : e.Message()),
                         platform::MsgType::Error, platform::mbOK);
    if (FC_NO == 0)
      platform::MessageDlg("Frame work out was not saved", platform::MsgType::Warning, platform::mbOK);
    return false;
  }
  // The number must be set before ShowJobNumber reads it, and Save_Flag drops only now that the
  // data is stored.
  FC_NO = saved;
  ShowJobNumber();
  Save_Flag = false;
  Get_Prod_Details();
  // The job is stored whatever the generation of its products says; a job that makes no product is not
  // held up by the product defaults.
  if (JobMakesProducts()) Generate_prod();
  return true;
}

// Updates the job row or inserts a new one, and returns the number it ended up under. Callers must
// use that result rather than FC_NO. It has to run inside the write unit that owns db.
int TFramesMainForm::Save_Details(const QSqlDatabase& db, bool stored, bool replaceUser) {
  const int staff = StaffBox->KeyInt(0);
  // Paired with kColumns by position alone: the first value goes to DISCOUNT, the last to WPROOF,
  // 35 in both. A new column has to be added at the same place in each, or the values after it
  // shift into the wrong columns.
  const QVariantList values = {
      DiscEdit->text(),
      DiscPEdit->text(),
      UnitedEdit->text(),
      All_Tot_Value.ToVariant(),
      P_Tot.ToVariant(),
      CID,
      Date1->date().startOfDay(),
      DueDate2->date().startOfDay(),
      UrgBox->currentText() == QLatin1String("yes"),
      QtyEdit->text(),
      FTBox->currentData(),
      ConNoteEdit->text().toUpper(),
      ToEdit->currentText(),
      GRNEdit->text().toUpper(),
      Edit_1->text(),
      Edit_2->text(),
      Desc_Memo->toPlainText(),
      SpecialMemo->toPlainText(),
      CheckBox11->isChecked(),
      CheckBox1->isChecked(),
      CheckBox2->isChecked(),
      CheckBox3->isChecked(),
      CheckBox4->isChecked(),
      CheckBox5->isChecked(),
      FloatBox->currentIndex() + 1,
      GotherEdit->text(),
      Check1Box->isChecked(),
      Check2Box->isChecked(),
      Check3Box->isChecked(),
      Check4Box->isChecked(),
      Check5Box->isChecked(),
      Check6Box->isChecked(),
      Check7Box->isChecked(),
      Check8Box->isChecked(),
      Check9Box->isChecked(),
  };
  // The text is split at ", ", so each separator needs exactly one space, also where two literals
  // join. FLOAT is quoted because it is an SQL keyword.
  static const char* const kColumns =
      "DISCOUNT, DISCP, UNITEDCM, TOTAL, SHOPPRINT, CLIENTID, FDATE, DUEDATE, URGENT, QTY, TYPEID, CONNOTE, SENDTO, "
      "GOODSRNOTE, OF1, OF2, DESCRIPTION, SPECIAL, DORM, CLEAR, NOREF, MIRROR, BEVELLED, UNBEVELLED, \"FLOAT\", "
      "GOTHER, SOE, MTOM, TOPIC, TASM, ASIS, REGLAZE, BOX, STANDB, WPROOF";
  const QStringList columns = QString::fromLatin1(kColumns).split(", ");
  if (stored) {
    // Has to precede the update, while the row still holds the values that are about to be
    // replaced.
    if (MainForm) MainForm->TrackFDetail(FC_NO);
    QStringList sets;
    // Turns the names into "DISCOUNT = ?, DISCP = ?" and so on, in the order of the values.
    for (const QString& c : columns) sets << c + " = ?";
    QVariantList args = values;
    QString sql = "update FDETAIL set " + sets.join(", ");
    // Placeholders are positional, so the staff number goes after the 35 values and before the job
    // number of the where clause.
    if (replaceUser) {
      sql += ", USERID = ?";
      args << staff;
    }
    args << FC_NO;
    QSqlQuery q = ExecSql(db, sql + " where ORDERNUMID = ?", args);
    // No affected row means the job is gone, and control falls through to the insert below.
    if (q.numRowsAffected() > 0) return FC_NO;
    // Deleted after the question: stored as a new job.
  }
  // The new number comes from the generator through the unit's own connection. A new row always
  // gets the chosen staff member, whatever replaceUser says: job, staff and 35 values make 37
  // placeholders.
  const int job = int(NextGeneratorValue("FDETAIL", db));
  QVariantList args{job, staff};
  args << values;
  ExecSql(db,
          "insert into FDETAIL (ORDERNUMID, USERID, " + columns.join(", ") + ") values (?, ?" +
              QString(", ?").repeated(columns.size()) + ")",
          args);
  return job;
}

// Replaces the job's mounts as a whole: the old rows are tracked and deleted, then the grid is
// inserted under new ids. For a new job the select finds nothing and only the inserts run.
void TFramesMainForm::Save_Mount(const QSqlDatabase& db, int job) {
  QList<int> old;
  QSqlQuery q = ExecSql(db, "select MOUNTID from FMOUNT where ORDERNUMID = ? order by MOUNTID", {job});
  while (q.next()) old << q.value(0).toInt();
  q.finish();
  for (int id : old) {
    // The copy must be taken before the delete removes the row it reads.
    if (MainForm) MainForm->TrackFMount(id);
    ExecSql(db, "delete from FMOUNT where MOUNTID = ?", {id});
  }
  // Data starts at row 1, the same row where Read_Mount begins to fill.
  for (int r = 1; r < UGridN->rowCount(); ++r) {
    QVariantList cells;
    bool any = false;
    for (int c = 1; c < kMountCols; ++c) {
      const QString text = Cell(UGridN, r, c);
      any = any || !text.trimmed().isEmpty();
      cells << text;
    }
    // A row is skipped only if its seven stored cells are all blank, so one with just a
    // description is kept.
    if (!any) continue;
    // Ids are drawn in grid order, and Read_Mount sorts by MOUNTID to bring the rows back in that
    // order.
    QVariantList args{NextGeneratorValue("FMOUNT", db), job};
    args << cells;
    ExecSql(db, "insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION, L, R, T, B, ACROSS, DOWN) values "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            args);
  }
}

// Same replacement as for the mounts, keyed by PLIST. It too needs the number returned by
// Save_Details and the unit's connection.
void TFramesMainForm::save_PriceList(const QSqlDatabase& db, int job) {
  QList<int> old;
  QSqlQuery q = ExecSql(db, "select PLIST from FPRICELIST where ORDERNUMID = ? order by PLIST", {job});
  while (q.next()) old << q.value(0).toInt();
  q.finish();
  for (int id : old) {
    if (MainForm) MainForm->TrackFPriceL(id);
    ExecSql(db, "delete from FPRICELIST where PLIST = ?", {id});
  }
  for (int r = 1; r < SGrid->rowCount(); ++r) {
    const QString description = Cell(SGrid, r, 0);
    // The description alone decides whether a line counts; skipped lines leave no gap when the job
    // is loaded again.
    if (framing::IsEmptyLine(description)) continue;
    QVariantList args{NextGeneratorValue("FPRICELIST", db), job};
    for (int c = 0; c < 6; ++c) args << Cell(SGrid, r, c);
    // A total that does not parse is stored as null, which keeps it distinct from a real zero.
    const std::optional<Currency> total = Currency::Parse(Cell(SGrid, r, 6));
    args << (total ? total->ToVariant() : QVariant());
    const QString product = Cell(SGrid, r, 7).trimmed();
    // A line without a product is stored with product number 0 instead of an empty text.
    args << (product.isEmpty() ? QStringLiteral("0") : product);
    ExecSql(db, "insert into FPRICELIST (PLIST, ORDERNUMID, DESCRIPTION, TYPE, MEDIUM, SUPPLIER, CODE, COSTCODE, "
                "TOTAL, PRODUCTID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            args);
  }
}

// Loads a stored job into the form. An unknown number returns false before the form is touched; a
// failed read shows its message and also returns false, possibly with the form partly filled.
bool TFramesMainForm::Read_Frame_con(int ON_ID) {
  try {
    const QSqlDatabase db = Store();
    QSqlQuery q = ExecSql(db, "select * from FDETAIL where ORDERNUMID = ?", {ON_ID});
    if (!q.next()) return false;
    const QSqlRecord row = q.record();
    q.finish();
    // Runs after the row is found and before anything is filled in, so that the stored values are
    // what remains on the form.
    Set_New();
    FC_NO = ON_ID;
    ShowJobNumber();
    // Covers the details and the mounts, and is lifted before the price list is read. The catch
    // block must lift it as well, or the form would stay in its loading state after an error.
    fLoading = true;
    Read_Details(row);
    Read_Mount(db);
    fLoading = false;
    Read_PriceList(db);
  } catch (const platform::Exception& e) {
    fLoading = false;
    ShowStoreReadFailure(e);
    return false;
  }
  // Filling the controls may count as editing, so the flag is cleared last; otherwise Save_Promp
  // would ask about a job nobody changed.
  Save_Flag = false;
  Get_Prod_Details();
  return true;
}

// Counterpart of Save_Details, but it finds columns by name, so their order does not matter here.
// A column added to the save needs its own line here to come back.
void TFramesMainForm::Read_Details(const QSqlRecord& row) {
  const auto v = [&](const char* column) { return row.value(QString::fromLatin1(column)); };
  Date1->setDate(v("FDATE").toDate());
  DueDate2->setDate(v("DUEDATE").toDate());
  UrgBox->setCurrentText(v("URGENT").toBool() ? "yes" : "no");
  CID = v("CLIENTID").toInt();
  CompBox1->SetKeyValue(CID);
  NameBox->SetKeyValue(CID);
  {
    // Both discounts are set silently, so that no handler recalculates from one stored figure and
    // one old one.
    const QSignalBlocker a(DiscEdit), b(DiscPEdit);
    DiscEdit->setText(v("DISCOUNT").toString());
    DiscPEdit->setText(v("DISCP").toString());
  }
  UnitedEdit->setText(v("UNITEDCM").toString());
  All_Tot_Value = Currency::FromVariant(v("TOTAL"));
  P_Tot = Currency::FromVariant(v("SHOPPRINT"));
  {
    const QSignalBlocker block(fPTEdit);
    fPTEdit->setText(P_Tot.Format(2));
  }
  {
    const QSignalBlocker block(QtyEdit);
    QtyEdit->setText(v("QTY").toString());
  }
  // An unknown type gives -1 and leaves the box unselected; Check_for_Save then asks for a type
  // before the next save.
  FTBox->setCurrentIndex(FTBox->findData(v("TYPEID").toInt()));
  ConNoteEdit->setText(v("CONNOTE").toString());
  StaffBox->SetKeyValue(v("USERID").toInt());
  ToEdit->setEditText(v("SENDTO").toString());
  GRNEdit->setText(v("GOODSRNOTE").toString());
  Edit_1->setText(v("OF1").toString());
  Edit_2->setText(v("OF2").toString());
  Desc_Memo->setPlainText(v("DESCRIPTION").toString());
  SpecialMemo->setPlainText(v("SPECIAL").toString());
  const std::pair<QCheckBox*, const char*> checks[] = {
      {CheckBox11, "DORM"}, {CheckBox1, "CLEAR"},   {CheckBox2, "NOREF"},   {CheckBox3, "MIRROR"},
      {CheckBox4, "BEVELLED"}, {CheckBox5, "UNBEVELLED"}, {Check1Box, "SOE"}, {Check2Box, "MTOM"},
      {Check3Box, "TOPIC"}, {Check4Box, "TASM"},     {Check5Box, "ASIS"},    {Check6Box, "REGLAZE"},
      {Check7Box, "BOX"},   {Check8Box, "STANDB"},   {Check9Box, "WPROOF"}};
  for (const auto& [box, column] : checks) box->setChecked(v(column).toBool());
  // The save adds one to the index: stored 1 selects the first entry, while 0 or null becomes -1,
  // no selection.
  FloatBox->setCurrentIndex(v("FLOAT").toInt() - 1);
  GotherEdit->setText(v("GOTHER").toString());
}

void TFramesMainForm::Read_Mount(const QSqlDatabase& db) {
  // The stored united figure is set aside and put back after GetUGridTotal, so it wins over
  // whatever the totalling writes there.
  const QString united = UnitedEdit->text();
  QSqlQuery q = ExecSql(db,
                        "select DESCRIPTION, L, R, T, B, ACROSS, DOWN from FMOUNT where ORDERNUMID = ? order by MOUNTID",
                        {FC_NO});
  int r = 1;
  while (q.next()) {
    // The grid grows only when a job has more mounts than there are rows; the row index is always
    // one ahead of the last filled row.
    if (r >= UGridN->rowCount()) UGridN->setRowCount(r + 1);
    for (int c = 0; c < 7; ++c) SetCell(UGridN, r, c + 1, q.value(c).toString());
    ++r;
  }
  q.finish();
  GetUGridTotal();
  UnitedEdit->setText(united);
}

// Each line goes into the grid's last row, and a new row is added below it. With 2 rows, the line
// lands in row 1 and the count becomes 3, so a free row always follows the last line.
void TFramesMainForm::Read_PriceList(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select DESCRIPTION, TYPE, MEDIUM, SUPPLIER, CODE, COSTCODE, TOTAL, PRODUCTID from FPRICELIST "
                        "where ORDERNUMID = ? order by PLIST",
                        {FC_NO});
  while (q.next()) {
    const int row = SGrid->rowCount() - 1;
    for (int c = 0; c < 6; ++c) SetCell(SGrid, row, c, q.value(c).toString());
    SetCell(SGrid, row, 6, Currency::FromVariant(q.value(6)).Format(2));
    SetCell(SGrid, row, 7, q.value(7).toString());
    SGrid->setRowCount(row + 2);
  }
  q.finish();
  GetSGridTotal();
}

// True means the caller may leave the current job. The two questions are independent: No goes on
// without saving, while Cancel or a failed save stops at once.
bool TFramesMainForm::Save_Promp() {
  if (MainForm) MainForm->RefreshAllTables();
  if (Save_Flag) {
    // Cancel, or a save that did not go through, keeps the job on screen.
    const int answer = platform::MessageDlg("Do you want to Save the changes you made!",
                                            platform::MsgType::Confirmation, platform::mbYesNoCancel);
    if (answer == platform::mrCancel) return false;
    if (answer == platform::mrYes && !Save_Frame_con()) return false;
  }
  if (ProdS_Flag) {
    const int answer = platform::MessageDlg("Would you like to save changes made to Product Details?",
                                            platform::MsgType::Confirmation, platform::mbYesNoCancel);
    if (answer == platform::mrCancel) return false;
    if (answer == platform::mrYes && !Save_Prod_Details()) return false;
    // Reached after Yes and No alike, so the product details are fetched again in both cases.
    Get_Prod_Details();
  }
  return true;
}
