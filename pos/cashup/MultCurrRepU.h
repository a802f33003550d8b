#pragma once
// "Multicurrency Invoice Tenders": every sale of a chosen period paid partly or wholly in a foreign
// currency, one line per sale, currency and way of payment, with the foreign amount; exported as CSV.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <memory>
#include <vector>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"

namespace cashup {
struct RMultiCurrencyRow {
  int OpenTableID = 0;
  QDateTime InvDateStamp;
  QString CurrType;
  platform::Currency CurrTotal;  // foreign amount, credit notes negative
  platform::Currency OTTot;      // local value
  QString WayOfPayment;
};
// The foreign tenders of the sales of the period (both ends inclusive), both sale sets, every sale state.
std::vector<RMultiCurrencyRow> MultiCurrencyTenders(const QSqlDatabase& db, const QDateTime& pStart,
                                                    const QDateTime& pEnd);
}  // namespace cashup

class TfrmMultCurrRep : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmMultCurrRep(QWidget* owner = nullptr);
  ~TfrmMultCurrRep() override;

  QDateTime StartDate, EndDate;
  TDBGrid* DBGrid1;
  TClientDataSet Data;
  TAdvGlowButton *Button1, *Button2, *BitBtn1;  // "&Select Date", "Export CSV", close

  void Button1Click();
  void Button2Click();
  void Open(const QDateTime& pStart, const QDateTime& pEnd);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
