// The label's properties dialog on a real label over the demo store's label list: the paper table, the
// sheet preview and its start-cell click, the print range from the list, the filter built from the
// grid, the background style, the list's order and the steps of the inch unit.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "datamanager/DemoStore.h"
#include "printing/LabFilter.h"
#include "printing/LabProp.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"
#include "printing/tests/LabelCanvas.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using namespace printworks;

namespace {

// GoogleTest builds a new fixture for each test, so changes to Lab do not reach the next test.
// Within one test they do carry over from case to case, unless the loop makes its own label.
class LabelPropertiesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The apostrophe tests quoting in filters, and the names are not inserted in alphabetical
    // order, so sorting by name can be told from insertion order.
    Fill({"O'Neil", "Apple juice 1L", "Brown bread"});
  }
  // Replaces the whole list rather than adding to it. The extra DDL is committed in a transaction
  // of its own, because Firebird statements can use a new column only after that commit. Names are
  // bound as parameters, so O'Neil needs no escaping here.
  void Fill(const QStringList& names, const QString& extraDdl = QString()) {
    TFDConnection& c = Db->QueltoDBConnection;
    if (!extraDdl.isEmpty()) {
      TFDTransaction ddl(c);
      ddl.StartTransaction();
      ExecSql(c.Db(), extraDdl);
      ddl.Commit();
    }
    TFDTransaction t(c);
    t.StartTransaction();
    ExecSql(c.Db(), "delete from PRODUCTLABELS");
    for (const QString& n : names)
      ExecSql(c.Db(), "insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY) values (?, 'DRINKS')", {n});
    t.Commit();
  }
  // Searches by text because the row depends on the list's order. It relies on column 0 holding
  // the product name and gives -1 when nothing matches.
  int Row(TPropLab& d, const QString& name) const {
    for (int r = 0; r < d.dbGrid->rowCount(); ++r)
      if (d.dbGrid->item(r, 0)->text() == name) return r;
    return -1;
  }
  int Column(TPropLab& d, const QString& field) const {
    for (int c = 0; c < d.dbGrid->columnCount(); ++c)
      if (d.dbGrid->horizontalHeaderItem(c)->text().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
  }
  TPLLab Lab;
  printworks::testing::MessageLog Messages;
};

// The same LETTER sheet is expected as 8.5 x 11 in inches and, times 25.4, as 215.9 x 279.4 in
// millimetres. The tolerance leaves room for rounding to one decimal.
TEST_F(LabelPropertiesTest, APaperChoiceFillsTheSizeInTheUnitAndOnlyUserCanBeTyped) {
  struct Case {
    TPLUnits units;
    const char* paper;
    bool typed;
    float w, h;
  };
  const Case cases[] = {{unINCH, "LETTER", false, 8.5f, 11.0f},
                        {unMM, "LETTER", false, 215.9f, 279.4f},
                        {unMM, "User", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    Lab.SetUnits(c.units);
    TPropLab d(Lab);
    d.Ini(0);
    d.CBoxPaperName->setCurrentIndex(d.CBoxPaperName->findText(c.paper));
    EXPECT_EQ(d.SpEdFloatPaWidth->isEnabled(), c.typed);
    EXPECT_EQ(d.SpEdFloatPaHeight->isEnabled(), c.typed);
    EXPECT_EQ(Lab.Measure().PaperName(), c.paper);
    // User has no size of its own, so the zeros in its row are not compared.
    if (c.typed) continue;
    EXPECT_NEAR(Lab.Measure().PaperWidth(), c.w, 0.06);
    EXPECT_NEAR(Lab.Measure().PaperHeight(), c.h, 0.06);
    EXPECT_NEAR(d.SpEdFloatPaWidth->Value(), c.w, 0.06);
  }
}

// A4 at 192 wide is 192 * 297 / 210, about 272 high. LEGAL would be 316 high at that width, so it
// is expected narrower, 168 by 276. LEDGER is wider than high even when upright.
TEST_F(LabelPropertiesTest, ThePreviewTakesThePagesProportionsTurnedByTheOrientation) {
  struct Case {
    const char* paper;
    bool landscape;
    QSize size;
  };
  const Case cases[] = {{"LEDGER", false, {192, 124}},
                        {"A4", false, {192, 272}},
                        {"LEGAL", false, {168, 276}},
                        {"A4", true, {192, 136}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    TPropLab d(Lab);
    d.Ini(0);
    d.CBoxPaperName->setCurrentIndex(d.CBoxPaperName->findText(c.paper));
    (c.landscape ? d.RaBuHor : d.RaBuVer)->setChecked(true);
    EXPECT_EQ(d.Preview().size(), c.size);
    EXPECT_EQ(d.PreviewSize(), c.size);
    EXPECT_EQ(Lab.PrintInfo().Orient(), c.landscape ? poLandscape : poPortrait);
  }
}

TEST_F(LabelPropertiesTest, AClickOnThePreviewChoosesTheStartCellAndPaintsItAqua) {
  TPropLab d(Lab);
  d.Ini(0);
  const TPLMeasure& m = Lab.Measure();
  // The middle of the third label of the second row of the 3-column A4 sheet.
  const int x = d.MapW2Sx(m.MarLeft() + 2 * (m.Width() + m.DiHor()) + m.Width() / 2);
  // One row step down plus half a label gives the second row, as two column steps gave the third
  // column; the start cell counts from 1.
  const int y = d.MapW2Sy(m.MarTop() + (m.Height() + m.DiVer()) + m.Height() / 2);
  d.PreviewPress(x, y);
  EXPECT_EQ(Lab.PrintInfo().FFirstCol, 3);
  EXPECT_EQ(Lab.PrintInfo().FFirstRow, 2);
  EXPECT_EQ(d.Preview().pixelColor(x, y), QColor(Qt::cyan));
  // The first label of the same row stays white, so the colour marks the start cell and not its
  // whole row.
  const int firstX = d.MapW2Sx(m.MarLeft() + m.Width() / 2);
  EXPECT_EQ(d.Preview().pixelColor(firstX, y), QColor(Qt::white));
  d.Pages->setCurrentIndex(1);
  EXPECT_EQ(d.SpEdFirstCol->value(), 3);
  EXPECT_EQ(d.SpEdFirstRow->value(), 2);
  // The column is 3 before and after this click; the row going from 2 back to 1 shows that the
  // click was taken.
  d.PreviewPress(d.Preview().width() - 1, 2);
  EXPECT_EQ(Lab.PrintInfo().FFirstCol, 3) << "right of the sheet: the last column";
  EXPECT_EQ(Lab.PrintInfo().FFirstRow, 1);
}

TEST_F(LabelPropertiesTest, AListOf120RecordsSetsThePrintRangeAndSwitchesTheBoxes) {
  QStringList names;
  // Padding to three digits makes name order equal number order: Item 002 comes before Item 010.
  for (int i = 1; i <= 120; ++i) names << QStringLiteral("Item %1").arg(i, 3, 10, QChar('0'));
  Fill(names);
  Lab.ExtractData = true;
  // A leftover start of 7 shows that opening the dialog resets the range to 1 to 120.
  Lab.PrintInfo().FFirstLab = 7;
  TPropLab d(Lab);
  d.Ini(3);
  EXPECT_EQ(d.Pages->currentIndex(), 3);
  EXPECT_EQ(d.LabCount->text(), "120");
  EXPECT_EQ(Lab.PrintInfo().FLabs, 120);
  EXPECT_EQ(Lab.PrintInfo().FFirstLab, 1);
  EXPECT_EQ(Lab.PrintInfo().FLastLab, 120);
  // With data on, the list decides the number of labels, so the count box is off and the range
  // boxes are on; unticking the data box swaps them.
  EXPECT_FALSE(d.SpEdNuLabs->isEnabled());
  EXPECT_TRUE(d.SpinEdFrom->isEnabled());
  EXPECT_TRUE(d.SpinEdTo->isEnabled());
  d.CheckData->setChecked(false);
  EXPECT_FALSE(Lab.ExtractData);
  EXPECT_TRUE(d.SpEdNuLabs->isEnabled());
  EXPECT_FALSE(d.SpinEdFrom->isEnabled());
}

TEST_F(LabelPropertiesTest, TheGridsConditionsQuoteTextsWriteNumbersWithAPointAndAreJoinedWithAnd) {
  Fill({"O'Neil", "Apple juice 1L", "Brown bread"}, "alter table PRODUCTLABELS add PRICE double precision");
  {
    TFDTransaction t(Db->QueltoDBConnection);
    t.StartTransaction();
    ExecSql(Db->QueltoDBConnection.Db(), "update PRODUCTLABELS set PRICE = 1.5 where PRODUCTNAME = 'O''Neil'");
    ExecSql(Db->QueltoDBConnection.Db(), "update PRODUCTLABELS set PRICE = 0.5 where PRODUCTNAME <> 'O''Neil'");
    t.Commit();
  }
  const QLocale was;
  // German writes a decimal comma, so the grid must show 1,5 while the filter text still needs
  // 1.5.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Lab.ExtractData = true;
  TPropLab d(Lab);
  d.Ini(3);
  ASSERT_EQ(d.dbGrid->rowCount(), 3);
  const int oneil = Row(d, "O'Neil");
  d.dbGrid->setCurrentCell(oneil, Column(d, "PRICE"));
  EXPECT_EQ(d.dbGrid->currentItem()->text(), "1,5");
  // Condition() takes its value from the current cell, so the cell is chosen before each call.
  EXPECT_EQ(d.Condition("PRICE", ">="), "([PRICE] >= 1.5)");
  d.dbGrid->setCurrentCell(oneil, Column(d, "PRODUCTNAME"));
  d.AddFilter("PRODUCTNAME", "=");
  EXPECT_EQ(Lab.DataFilter, "([PRODUCTNAME] = 'O''Neil')");
  EXPECT_EQ(d.dbGrid->rowCount(), 1) << "the filter keeps the one record";
  EXPECT_EQ(d.LabCount->text(), "1");
  // The filter has reduced the grid to one row, so the current cell is set again at row 0.
  d.dbGrid->setCurrentCell(0, Column(d, "PRICE"));
  d.AddFilter("PRICE", ">=");
  EXPECT_EQ(Lab.DataFilter, "([PRODUCTNAME] = 'O''Neil') AND ([PRICE] >= 1.5)");
  EXPECT_EQ(d.dbGrid->rowCount(), 1);
  // Removes both conditions at once, not just the last one added.
  d.DeleteFilter();
  EXPECT_TRUE(Lab.DataFilter.isEmpty());
  EXPECT_EQ(d.dbGrid->rowCount(), 3);
  QLocale::setDefault(was);
  EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

TEST(LabelFilter, ConditionsJoinedWithAndKeepTheirQuotesWhole) {
  const QStringList fields{"PRODUCTNAME", "PRICE"};
  const QList<QVariantList> rows{{"Salt AND pepper", 1.5}, {"O'Neil", 2.0}, {"Tea", 0.5}};
  const auto index = [&fields](const QString& n) { return int(fields.indexOf(n.toUpper())); };
  // An AND inside quotes belongs to the value, and a doubled quote stands for one. In the third
  // case O'Neil fails the first condition and Tea, at 0.5, the second, which leaves row 0. The
  // fourth shows that a small "and" joins too and that both bounds are inclusive: 1.5 and 0.5 are
  // kept. The last does without brackets and uses * as a wildcard.
  const struct {
    const char* filter;
    QList<int> kept;
  } cases[] = {
      {"([PRODUCTNAME] = 'Salt AND pepper')", {0}},
      {"([PRODUCTNAME] = 'O''Neil')", {1}},
      {"([PRODUCTNAME] <> 'O''Neil') AND ([PRICE] >= 1.5)", {0}},
      {"([PRICE] <= 1.5) and ([PRICE] >= 0.5)", {0, 2}},
      {"PRODUCTNAME = 'T*'", {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const auto conditions = ParseLabelFilter(c.filter, index, fields, rows);
    QList<int> kept;
    for (int i = 0; i < rows.size(); ++i)
      if (MatchesAll(conditions, rows[i])) kept << i;
    EXPECT_EQ(kept, c.kept);
  }
  // A value that leaves its quotes is no condition at all.
  EXPECT_THROW(ParseLabelFilter("([PRODUCTNAME] = 'O'Neil')", index, fields, rows), platform::Exception);
  // The index function gives -1 for a field that is not in the list.
  EXPECT_THROW(ParseLabelFilter("([SHOESIZE] = '9')", index, fields, rows), platform::Exception);
  EXPECT_THROW(ParseLabelFilter("([PRICE] >= 'cheap')", index, fields, rows), platform::Exception);
}

TEST_F(LabelPropertiesTest, TheBackgroundBoxShowsTheStyleTheLabelKept) {
  TPropLab d(Lab);
  d.Ini(2);
  // The label falls back to no background here, and the box must follow the label rather than keep
  // the entry just chosen.
  d.ComBoxBackStyle->setCurrentIndex(4);
  EXPECT_EQ(d.ComBoxBackStyle->currentText(), "None") << "an image without a file";
  EXPECT_EQ(Lab.BackSurf().Style(), biNone);
  d.ComBoxBackStyle->setCurrentIndex(1);
  EXPECT_EQ(Lab.BackSurf().Style(), biGradHor);
  d.ComBoxStyle->setCurrentIndex(2);
  EXPECT_EQ(Lab.Frame().Style(), fsDoble);
  d.ShCoFrame->Pick(clRed);
  EXPECT_EQ(Lab.Frame().Color(), clRed);
}

TEST_F(LabelPropertiesTest, TheStoredOrderIsShownAndAChosenOneIsStoredAndApplied) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {{"CATEGORY", "CATEGORY"}, {"SHOESIZE", "PRODUCTNAME"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The db entry is written beside the order because the same file says where the list's
    // database lies.
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n[LabelList]\nOrder=" + c.stored + "\n");
    // A label of its own for each case, made after the file is written.
    TPLLab lab;
    TPropLab d(lab);
    d.Ini(3);
    EXPECT_EQ(d.cb_OrderDatasetBy->currentText(), c.shown);
  }
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
  TPropLab d(Lab);
  d.Ini(3);
  d.ChooseOrder("CATEGORY");
  // All records share one category, so row order would prove nothing here; the stored name is
  // checked instead, and the row order after the switch to PRODUCTNAME.
  EXPECT_EQ(TPLLab::GetDataSetOrder(), "CATEGORY");
  d.ChooseOrder("PRODUCTNAME");
  EXPECT_EQ(d.dbGrid->item(0, 0)->text(), "Apple juice 1L");
}

TEST_F(LabelPropertiesTest, InchesStepEveryBoxByAFiftiethAndThePenWidthByATenth) {
  Lab.SetUnits(unINCH);
  TPropLab d(Lab);
  d.Ini(9);
  EXPECT_EQ(d.Pages->currentIndex(), 0) << "a page past the last opens the first";
  for (TSpinEditFloat* box : {d.SpEdFloatWidth, d.SpEdFloatDiHor, d.SpEdFloatGX, d.SpEdFloatAlLeft}) {
    // The edit's own default step is 0.5, so 0.05 must come from the dialog; two digits is already
    // the default.
    EXPECT_DOUBLE_EQ(box->Increment, 0.05);
    EXPECT_EQ(box->Digits(), 2);
  }
  EXPECT_DOUBLE_EQ(d.SpEdFloatPenWidth->Increment, 0.1);
  // A typed width goes into the label at once, in its unit.
  d.SpEdFloatWidth->setText("3.00");
  // setText() emits textChanged without any focus change, so the label has to be updated from the
  // text itself and not when the box is left.
  EXPECT_NEAR(Lab.Measure().Width(), 3.0, 0.01);
  EXPECT_EQ(d.windowTitle(), "Label Properties");
}

TEST_F(LabelPropertiesTest, AListThatCannotBeReadIsSaidAndTheDialogGoesOn) {
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + Home.Path("missing.fdb") + "\n");
  Lab.ExtractData = true;
  // A recognisable count that must survive the failed read.
  Lab.PrintInfo().FLabs = 5;
  TPropLab d(Lab);
  d.Ini(3);
  EXPECT_EQ(Messages.Texts(), QStringList{"Date could not be read"});
  EXPECT_EQ(d.dbGrid->rowCount(), 0);
  EXPECT_EQ(Lab.PrintInfo().FLabs, 5) << "the count is not refreshed";
  // The edit corrects its own text only when focus leaves, which does not happen here, so the
  // limit must be applied on the way to the label.
  d.SpEdFloatDiHor->setText("70.0");
  EXPECT_NEAR(Lab.Measure().DiHor(), 50, 0.01) << "a gap above the box's limit is kept at the limit";
}

TEST_F(LabelPropertiesTest, AServerThatGoesAwayIsSaidAndTheFilterWorksAgainWhenItIsBack) {
  std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  Lab.ExtractData = true;
  TPropLab d(Lab);
  d.Ini(3);
  ASSERT_EQ(d.dbGrid->rowCount(), 3);
  // The cell is chosen while the server still runs; the condition is then built from the grid
  // after the server is gone.
  d.dbGrid->setCurrentCell(Row(d, "Brown bread"), Column(d, "PRODUCTNAME"));
  server->Kill();
  d.AddFilter("PRODUCTNAME", "=");
  EXPECT_EQ(Messages.Texts(), QStringList{"Date could not be read"});
  EXPECT_EQ(Lab.DataFilter, "([PRODUCTNAME] = 'Brown bread')") << "the filter is kept for the retry";
  server->Restart();
  // Runs the kept filter again without adding the condition a second time.
  d.ExecuteFilter();
  EXPECT_EQ(d.dbGrid->rowCount(), 1);
  EXPECT_EQ(d.LabCount->text(), "1");
}

TEST_F(LabelPropertiesTest, ShowPropOpensTheDialogModallyAndItsChangesStayAfterClosing) {
  // ShowProp() blocks until the dialog closes, so the work is queued beforehand and runs inside
  // the dialog's event loop. The dialog is looked up among the top-level widgets because the test
  // holds no pointer to it.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TPropLab*>(w)) {
        d->EdLabName->setText("Shelf edge");
        QImage shot(1024, 768, QImage::Format_RGB32);
        shot.fill(Qt::darkGray);
        // The temporary painter ends with this statement, before the image is saved.
        QPainter(&shot).drawImage(10, 10, d->grab().toImage());
        shot.save(testsupport::ScreenshotFolder() + "/label-properties-dialog.png");
        // Without this close ShowProp() would not return and the test would hang.
        d->close();
      }
  });
  Lab.ShowProp(0);
  EXPECT_EQ(Lab.Measure().LabelName(), "Shelf edge");
}

}  // namespace
