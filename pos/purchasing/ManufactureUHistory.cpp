// The history page: the runs created in a period and the lines of the chosen one with their running cost,
// opening a run on the run page, reversing a produced run ("Cancel Reverse") and repairing a run's line
// quantities stored as 0 ("Correct Rounding").
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/ManufactureReports.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/purchasing/PurchasingWidgets.h"
#include "pos/purchasing/RunReversal.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace manufacturing {

// Both ends of the period are included, so a run created exactly at pTo is listed. Newest runs
// come first, and MAN_ID is selected for the handlers although the grid has no column for it. The
// product name is a subquery rather than a join, so a run whose product no longer exists stays in
// the list with an empty name.
void LoadHistory(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRuns) {
  QSqlQuery q = ExecSql(db,
                        "select M.MAN_ID, M.MAN_DESCRIPTION, M.MAN_FOR_NAME, M.MAN_CREATED, "
                        "cast(M.MAN_VALUE as decimal(15,4)) as MAN_VALUE, M.MAN_QTY, M.MAN_NOTES, M.MAN_REFERENCE, "
                        "M.MAN_YIELD, cast(M.MAN_GP as decimal(15,4)) as MAN_GP, "
                        "cast(M.MAN_MARKUP as decimal(15,4)) as MAN_MARKUP, cast(M.MAN_RETAIL as decimal(15,4)) as "
                        "MAN_RETAIL, M.MAN_STATUS, M.MAN_PRODUCTID, "
                        "(select P.PRODUCTNAME from PRODUCT P where P.PRODUCTID = M.MAN_PRODUCTID) as PRODUCTNAME "
                        "from MANUFACTURE M where M.MAN_CREATED >= ? and M.MAN_CREATED <= ? order by M.MAN_CREATED desc",
                        {pFrom, pTo});
  pRuns.LoadFrom(q);
}

void LoadHistoryLines(const QSqlDatabase& db, int pRunID, TClientDataSet& pLines) {
  // A yield run's line cost is the batch's (the run's quantity times a share of it, which is the same).
  const char* const kCost = "iif(M.MAN_YIELD is true, B.MBOM_COST, M.MAN_QTY * B.MBOM_COST)";
  // For a run of 10, a line cost of 2.50 gives a MBOMCOST of 25.00; on a yield run it stays 2.50.
  // A null yield flag is not true and takes the multiplied branch. BALANCE adds these costs
  // downwards: lines of 25.00 and 5.50 show 25.00, then 30.50. The window and the final sort must
  // use the same order, or the balance would not read down the grid. MBOM_ID in that order keeps
  // two lines of the same name apart, which would otherwise share one balance.
  QSqlQuery q = ExecSql(
      db,
      QString("select B.MBOM_ID, B.MBOM_PNAME, cast(B.MBOM_COST as decimal(15,4)) as MBOM_COST, B.MBOM_TYPE, "
              "B.MBOM_PID, M.MAN_YIELD, cast(B.MBOM_QTY as decimal(18,4)) as MBOM_QTY, "
              "cast(iif(M.MAN_YIELD is true, B.MBOM_ACTUAL, M.MAN_QTY * B.MBOM_ACTUAL) as decimal(18,4)) as MBOM_ACTUAL, "
              "cast(M.MAN_QTY * B.MBOM_QTYVAR as decimal(18,4)) as MBOM_QTYVAR, "
              "cast(%1 as decimal(18,4)) as MBOMCOST, "
              "cast(sum(cast(%1 as decimal(18,4))) over (order by B.MBOM_PNAME, B.MBOM_ID) as decimal(15,2)) as BALANCE "
              "from MANUFACTURE_BOM B join MANUFACTURE M on M.MAN_ID = B.MBOM_MAN_ID where B.MBOM_MAN_ID = ? "
              "order by B.MBOM_PNAME, B.MBOM_ID")
          .arg(QLatin1String(kCost)),
      {pRunID});
  pLines.LoadFrom(q);
}

void LoadFormulaReport(const QSqlDatabase& db, int pFormulaID, TClientDataSet& pRows) {
  // A component is costed per case item. The cost stays decimal(15,4): a case item costing 10,000 or more
  // would not fit a narrower one and would stop the whole report.
  const char* const kUnit =
      "iif(B.FBOM_PRODUCTID = -1, B.FBOM_COST, iif(P.CASESIZE > 0, P.COSTPRICE / P.CASESIZE, P.COSTPRICE))";
  // A negative pFormulaID reports every formula. It is bound twice because each question mark
  // takes its own value, and the casts give those parameters a type. A component costing 24 with a
  // case size of 12 counts as 2 per item; with a case size of 0 or null the full 24 is used. The
  // inner select works out line and formula totals, and the outer one needs both for PER_COST:
  // lines of 30 and 10 make a total of 40 and shares of 75.00 and 25.00. A formula total of 0
  // gives a share of 0 instead of a division by zero.
  QSqlQuery q = ExecSql(
      db,
      QString("select L.*, cast(iif(L.FORMULA_COST_TOTAL = 0, 0, cast(L.TOTAL_ITEM_COST as double precision) / "
              "L.FORMULA_COST_TOTAL * 100) as decimal(18,2)) as PER_COST from (select F.FOR_NAME, "
              "(select X.PRODUCTNAME from PRODUCT X where X.PRODUCTID = F.FOR_PRODUCTID) as PRODUCE, "
              "(select cast(X.RETAILPRICE as decimal(15,4)) from PRODUCT X where X.PRODUCTID = F.FOR_PRODUCTID) as "
              "PRODUCT_RETAIL, "
              "(select cast(X.COSTPRICE as decimal(15,4)) from PRODUCT X where X.PRODUCTID = F.FOR_PRODUCTID) as "
              "PRODUCT_COST, "
              "iif(B.FBOM_PRODUCTID = -1, B.FBOM_DESCRIPTION, P.PRODUCTNAME) as FORMULA_ITEMS, "
              "cast(%1 as decimal(15,4)) as FORMULA_ITEM_COST, "
              "cast(iif(B.FBOM_PRODUCTID = -1, 0, P.QUANTITY) as decimal(18,2)) as INSTOCK, "
              "cast(B.FBOM_QTY as decimal(18,2)) as FORMULA_QTY, upper(P.UNIT) as UNIT, "
              "cast(B.FBOM_QTY * %1 as decimal(15,4)) as TOTAL_ITEM_COST, "
              "cast(sum(cast(B.FBOM_QTY * %1 as decimal(15,4))) over (partition by B.FBOM_FOR_ID) as decimal(18,2)) "
              "as FORMULA_COST_TOTAL, B.FBOM_FOR_ID, B.FBOM_ID "
              "from FORMULA_BOM B join FORMULA F on F.FOR_ID = B.FBOM_FOR_ID "
              "left join PRODUCT P on P.PRODUCTID = B.FBOM_PRODUCTID "
              "where (cast(? as integer) < 0 or B.FBOM_FOR_ID = cast(? as integer))) L "
              "order by L.FOR_NAME, L.FBOM_FOR_ID, L.FBOM_ID")
          .arg(QLatin1String(kUnit)),
      {pFormulaID, pFormulaID});
  pRows.LoadFrom(q);
}

}  // namespace manufacturing

namespace mf = manufacturing;

// The grids are bound to qHistory and qHistoryLines as they are made, and the signals are
// connected last, once the widgets they refer to exist. Loading is left to LoadHistory, so the
// page starts without rows.
void TfrmManufacture::BuildHistoryPage() {
  QWidget* p = tsHistory;
  auto* page = new QVBoxLayout(p);
  page->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  auto* made = new QGroupBox("Manufactured", p);
  made->setObjectName("gbManufactured");
  auto* mg = new QHBoxLayout(made);
  mg->setContentsMargins(6, 4, 6, 4);
  btnHistFormula = purchasing::Button("Formula", made, "btnHistFormula");
  btnDateSearch = purchasing::Button("Date Search", made, "btnDateSearch");
  lbPeriod = new QLabel(made);
  lbPeriod->setObjectName("lbPeriod");
  mg->addWidget(btnHistFormula);
  mg->addWidget(btnDateSearch);
  mg->addWidget(lbPeriod, 1);
  top->addWidget(made, 1);
  auto* options = new QGroupBox("Options", p);
  options->setObjectName("gbOptions");
  auto* og = new QHBoxLayout(options);
  og->setContentsMargins(6, 4, 6, 4);
  btnEdit = purchasing::Button("Edit", options, "btnEdit");
  btnPrintItem = purchasing::Button("Print Item Produced", options, "btnPrintItem");
  btnProductionList = purchasing::Button("Production List", options, "btnProductionList");
  AdvGlowButton4 = purchasing::Button("Cancel Reverse", options, "AdvGlowButton4");
  // An auto-default button in a dialog can be pressed by Enter while the focus is elsewhere.
  // Turning that off keeps a stray Enter from starting a reversal or a print.
  for (QPushButton* b : {btnHistFormula, btnDateSearch, btnEdit, btnPrintItem, btnProductionList, AdvGlowButton4})
    b->setAutoDefault(false);
  for (QPushButton* b : {btnEdit, btnPrintItem, btnProductionList, AdvGlowButton4}) og->addWidget(b);
  top->addWidget(options);
  page->addLayout(top);

  gridHistory = purchasing::Grid(p, "gridHistory", &qHistory);
  gridHistory->Columns = {{"MAN_STATUS", "Status", 70},
                          {"MAN_REFERENCE", "Reference", 90},
                          {"MAN_DESCRIPTION", "Description", 150},
                          {"MAN_FOR_NAME", "Formula Used", 140},
                          {"MAN_MARKUP", "Markup%", 65, TAlignment::taRightJustify, 2},
                          {"MAN_GP", "GP%", 60, TAlignment::taRightJustify, 2},
                          {"MAN_QTY", "Produced", 65, TAlignment::taRightJustify},
                          {"MAN_YIELD", "Yield", 45},
                          {"MAN_VALUE", "Production Cost", 100, TAlignment::taRightJustify, 2},
                          {"MAN_RETAIL", "Retail Excl", 85, TAlignment::taRightJustify, 2},
                          {"MAN_CREATED", "Created", 150}};
  // The stretch factors 3 here and 2 for the lines grid share out the spare height, so the runs
  // get about three fifths of it.
  page->addWidget(gridHistory, 3);
  gridHistoryLines = purchasing::Grid(p, "gridHistoryLines", &qHistoryLines);
  gridHistoryLines->Columns = {{"MBOM_PNAME", "Item", 190},
                               {"MBOM_TYPE", "Type", 85},
                               {"MBOM_QTY", "Formula", 75, TAlignment::taRightJustify, 4},
                               {"MBOM_ACTUAL", "Actual Qty", 80, TAlignment::taRightJustify, 4},
                               {"MBOM_QTYVAR", "Var Qty", 70, TAlignment::taRightJustify, 4},
                               {"MBOM_COST", "Item Cost", 85, TAlignment::taRightJustify, 4},
                               {"MBOMCOST", "Man Cost", 90, TAlignment::taRightJustify, 4},
                               {"BALANCE", "Balance", 90, TAlignment::taRightJustify, 2},
                               {"MAN_YIELD", "Yield", 45}};
  // A cost line is tinted across its whole row, as on the formula page. The row index goes
  // straight into qHistoryLines, so the grid must be refreshed whenever that data set is loaded
  // again.
  gridHistoryLines->CellColour = [this](int row, const QString&) -> std::optional<QColor> {
    if (!MainForm) return std::nullopt;
    const QVariant type = qHistoryLines.Value(row, qHistoryLines.FieldIndex("MBOM_TYPE"));
    if (type.toString() == QLatin1String(mf::kVariableCost)) return MainForm->The_CL_Quelto;
    return std::nullopt;
  };
  page->addWidget(gridHistoryLines, 2);

  connect(btnHistFormula, &QPushButton::clicked, this, [this] { CreateOrEditFormulaClick(); });
  connect(btnDateSearch, &QPushButton::clicked, this, [this] { DateSearchClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { HistoryEditClick(); });
  connect(gridHistory, &QAbstractItemView::doubleClicked, this, [this] { HistoryEditClick(); });
  connect(btnPrintItem, &QPushButton::clicked, this, [this] { PrintItemProducedClick(); });
  connect(btnProductionList, &QPushButton::clicked, this, [this] { ProductionListClick(); });
  connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { AdvGlowButton4Click(); });
  // A click or a key moving along the runs shows the lines of the run it lands on.
  connect(gridHistory->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    const int row = HistoryRow();
    // With no current run, -1 is passed on so that the lines of the run shown before do not stay
    // on screen.
    LoadHistoryLines(row < 0 ? -1 : qHistory.Value(row, qHistory.FieldIndex("MAN_ID")).toInt());
  });
}

int TfrmManufacture::HistoryRow() const { return GridRow(gridHistory); }

void TfrmManufacture::LoadHistory() {
  // The C locale keeps the label's digits the same whatever the workstation's regional settings.
  // In the format MM is the month and mm the minutes.
  const QLocale c = QLocale::c();
  lbPeriod->setText(c.toString(sDate, "dd/MM/yyyy hh:mm") + " - " + c.toString(eDate, "dd/MM/yyyy hh:mm"));
  // The mf prefix is needed: inside the class the plain name LoadHistory means this method, not
  // the query function.
  if (!Read([&](const QSqlDatabase& db) { mf::LoadHistory(db, sDate, eDate, qHistory); })) return;
  gridHistory->RefreshGrid();
  // The lines are loaded explicitly, because after a reload the current row number can be the same
  // while another run stands in that row, and a row that does not change sends no signal.
  const int row = HistoryRow();
  LoadHistoryLines(row < 0 ? -1 : qHistory.Value(row, qHistory.FieldIndex("MAN_ID")).toInt());
}

void TfrmManufacture::HistoryAfterChange() {
  // Read reports its own failures, so loading over a lost link would put a second message on top
  // of the one the user has just seen.
  if (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost()) return;
  LoadHistory();
}

// The result of Read is not needed, since a failure has already been told. The grid is refreshed
// either way so that it matches what qHistoryLines holds.
void TfrmManufacture::LoadHistoryLines(int pRunID) {
  Read([&](const QSqlDatabase& db) { mf::LoadHistoryLines(db, pRunID, qHistoryLines); });
  gridHistoryLines->RefreshGrid();
}

void TfrmManufacture::DateSearchClick() {
  TSelectDateForm picker(this);
  // Only a cancel keeps the old period. The dates are stored in the form, so later reloads, such
  // as the one after a reversal, list the same period again.
  if (picker.ShowModal() == platform::mrCancel) return;
  sDate = picker.StartDate;
  eDate = picker.EndDate;
  LoadHistory();
}

void TfrmManufacture::HistoryEditClick() {
  const int row = HistoryRow();
  if (row < 0) return;
  const QString number = qHistory.Value(row, qHistory.FieldIndex("MAN_REFERENCE")).toString();
  ShowPage(tsManufacturing);
  edtManNumber->setText(number);
  // The run is loaded directly, by its reference number rather than its MAN_ID. Setting the text
  // from code is not a user edit for Qt, so the load does not rely on the delay timer that follows
  // typing.
  LoadRun(number);
}

void TfrmManufacture::AdvGlowButton4Click() {
  // The time is taken at the click, so the reversal carries that moment however long the
  // confirmation stays open.
  const QDateTime at = platform::Clock::Now();
  const int row = HistoryRow();
  if (row < 0) {
    platform::ShowMessage("Please use the filter to select a completed production run");
    return;
  }
  const int run = qHistory.Value(row, qHistory.FieldIndex("MAN_ID")).toInt();
  // The lines are read again for this run before they are tested below, so the check for an empty
  // run does not rest on rows loaded earlier.
  LoadHistoryLines(run);
  // The status comes from the list as last loaded and can be out of date. This test turns away the
  // plain cases early; the final word is the Reversed flag that ReverseRun returns.
  if (qHistory.Value(row, qHistory.FieldIndex("MAN_STATUS")).toString() != QLatin1String("produced")) {
    platform::ShowMessage(mf::kCannotReverse);
    return;
  }
  if (qHistoryLines.IsEmpty()) {
    platform::ShowMessage("No items was found for this production run");
    return;
  }
  if (platform::MessageDlg("Would you like to reverse the production run? - all items used will be put back in stock",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // The stock services and the user's number both come from the main form, so without it there is
  // nothing to reverse with.
  if (!MainForm) return;
  // The result is declared outside the write unit because the lambda fills it by reference and it
  // is read after the unit has ended.
  mf::RReverseResult done;
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      done = mf::ReverseRun(MainForm->StockServices(), dmDBConnection->QueltoDBConnection,
                            dmDBConnection->MainTransaction, {run, at, MainForm->The_UserID});
    });
  } catch (const platform::Exception& e) {
    // A dropped connection can surface as some other database error, so the link's own state is
    // asked as well as the exception's type. In both cases the user gets the lost-link text
    // instead of the driver's message.
    const bool lost = dynamic_cast<const ELinkLost*>(&e) || dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg((lost ? ELinkLost().Message() : e.Message()) +
                             "\nThe production run was not reversed; nothing of it was booked.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  // The list is loaded before the closing message, so the run's current status is already visible
  // behind it, also when another till was faster.
  LoadHistory();
  // Another till reversed it meanwhile: nothing was booked here.
  platform::ShowMessage(done.Reversed ? QStringLiteral("Done") : QString::fromLatin1(mf::kCannotReverse));
}

void TfrmManufacture::CorrectRounding1Click() {
  const int row = HistoryRow();
  if (row < 0) {
    platform::ShowMessage("Please use the filter to select a production run");
    return;
  }
  if (platform::MessageDlg("Please update before you continue. Update rounding?", platform::MsgType::Warning,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // The key is read once and kept, so the repair and the reload that follows work on the same run.
  const int run = qHistory.Value(row, qHistory.FieldIndex("MAN_ID")).toInt();
  if (!Write([&](const QSqlDatabase& db) { mf::CorrectRounding(db, run); })) return;
  // Only the lines are read again here. The list of runs above keeps the figures it was loaded
  // with.
  LoadHistoryLines(run);
  platform::ShowMessage("Done, please close screen and reopen");
}
