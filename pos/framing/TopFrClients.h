#pragma once
// "Top framing clients": the workshop's clients ranked by the totals of all their framing jobs, companies
// and persons apart, each list printable as "Top clients".

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"

class QPushButton;

namespace framing {

// Companies (clients with a company name) and persons (clients with a last name) by their job totals,
// largest first.
void LoadCompanyTotals(const QSqlDatabase& db, TClientDataSet& rows);
void LoadClientTotals(const QSqlDatabase& db, TClientDataSet& rows);

// The printed list of one ranking: with `persons` the name is the last name and the first name follows.
platform::PreparedReport TopClientsReport(const TClientDataSet& rows, bool persons, const QDateTime& printed);

}  // namespace framing

class TTopFramingForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTopFramingForm(QWidget* owner = nullptr);

  TDBGrid *CompanyGrid, *ClientGrid;
  QPushButton *PrintCompanyB, *PrintClientB;
  TClientDataSet Companies, Clients;
  // Where a printed list goes; the preview when unset.
  std::function<void(const platform::PreparedReport& report)> ReportOutput;

  void PrintList(bool persons);

protected:
  void FormShow() override;
};
