#pragma once
// "Client Info": the selected client's account balance and all-time totals.

#include <QtSql/QSqlDatabase>
#include <array>
#include <optional>

#include "platform/Form.h"
#include "pos/clients/ClientTotals.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace clients {

// The six amounts, in the form's order: balance, credits, sold (less credits), payments, discounts and due.
struct RClientInfo {
  Currency Balance, Credits, Sold, Payments, Discounts, Due;
};
// Nullopt when the client has no account row.
std::optional<RClientInfo> LoadClientInfo(const QSqlDatabase& db, int pClientID);

class TClientInfo : public platform::Form {
  Q_OBJECT
public:
  explicit TClientInfo(int pClientID, const QString& pName, QWidget* owner = nullptr);
  QLabel* NameLabel;
  // "Account Balance", "Total Credits to client", "Total Sold to client", "Payments Made",
  // "Discounts Given", "Total Due".
  std::array<QLineEdit*, 6> Amounts;
  QPushButton* OKButton;

protected:
  void FormShow() override;

private:
  int CID;
};

}  // namespace clients
