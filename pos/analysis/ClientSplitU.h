#pragma once
// "View split": the quantity of the chosen category sold in the screen's period, split into client and
// cash sales with and without a 100 % discount, so that the shop can claim the discounts of client sales.

#include <QtCore/QDateTime>
#include <array>

#include "platform/Form.h"
#include "pos/analysis/HourlySales.h"
#include "pos/core/DBGrid.h"

class QLabel;

namespace inventory {
class TTotalsWorker;
}

class TClientSplitForm : public platform::Form {
  Q_OBJECT
public:
  // The period and the category come from `owner`'s state when the dialog is shown.
  TClientSplitForm(QWidget* owner, const QDateTime& start, const QDateTime& end, const QString& category);
  explicit TClientSplitForm(class TAnalizeProductForm* owner);

  QLabel* NoteLabel;  // "Credits are not taken into account"
  std::array<QLabel*, 4> Captions;
  std::array<TClientDataSet, 4> Queries;  // Query1 to Query4, one row each
  std::array<TDBGrid*, 4> Grids;
  QLabel* Label6;  // the total
  bool Busy() const { return fBusy; }

protected:
  void FormShow() override;

private:
  void Build();
  void Fill(const analysis::TSplitCounts& counts);
  QDateTime fStart, fEnd;
  QString fCategory;
  inventory::TTotalsWorker* fWorker;
  bool fBusy = false;
};
