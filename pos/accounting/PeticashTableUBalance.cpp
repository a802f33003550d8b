// The "Balance Sheet" tab's calculation: the lines worked out for the month and year boxes, the two periods'
// captions and the grid.
#include <QtCore/QLocale>
#include <QtWidgets/QTableWidget>

#include "pos/accounting/PeticashTableU.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

void TPeticashTableForm::CalculateBalanceSheet() {
  Run([this] {
    const int year = YearEdit->value(), month = cbMonth->currentIndex() + 1;
    const QLocale locale;
    const auto caption = [&locale](const accounting::RBalanceSheetPeriod& p) {
      return QString::number(p.End.date().year()) + " Period: From " +
             locale.toString(p.Start.date(), QLocale::ShortFormat) + " To " +
             locale.toString(p.End.date(), QLocale::ShortFormat);
    };
    // The captions show the new periods at once; the grid changes only once every figure is read.
    const accounting::RBalanceSheetPeriod thisYear = accounting::GetBalanceSheetPeriod(year, month),
                                          prevYear = accounting::GetBalanceSheetPeriod(year - 1, month);
    lThisYear_Start = thisYear.Start;
    lThisYear_End = thisYear.End;
    lPrevYear_Start = prevYear.Start;
    lPrevYear_End = prevYear.End;
    Label16->setText(caption(thisYear));
    Label17->setText(caption(prevYear));
    const accounting::RBalanceSheetResult r = accounting::CalculateBalanceSheet(
        dmDBConnection->QueltoDBConnection.Db(), MainForm ? MainForm->System_StartDate : QDate(), year, month);
    gBalanceSheet = r.Lines;
    ShowBalanceSheet(QString::number(lThisYear_End.date().year()), QString::number(lPrevYear_End.date().year()));
  });
}

void TPeticashTableForm::ShowBalanceSheet(const QString& pThisYearTitle, const QString& pPreviousYearTitle) {
  const QList<QStringList> rows = accounting::TBalanceSheetGrid::Build(gBalanceSheet, pThisYearTitle, pPreviousYearTitle);
  sgBalanceSheet->clearContents();
  sgBalanceSheet->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 5; ++c) {
      auto* cell = new QTableWidgetItem(rows[r].value(c));
      if (c >= 2) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      sgBalanceSheet->setItem(r, c, cell);
    }
  // Every column as wide as its widest text, and a little more.
  const QFontMetrics metrics(sgBalanceSheet->font());
  for (int c = 0; c < 5; ++c) {
    int widest = 0;
    for (const QStringList& row : rows) widest = std::max(widest, metrics.horizontalAdvance(row.value(c)));
    sgBalanceSheet->setColumnWidth(c, widest + 15);
  }
}
