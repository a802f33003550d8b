/*
 * Works out one client's account figures and shows them in a read-only dialog. The constructor
 * builds six empty amount fields; the figures are read in FormShow, which calls LoadClientInfo
 * with the stored client id and fills the fields by position. The titles in the constructor and
 * the amounts in FormShow are two separate lists, so a change to the order of one needs the same
 * change in the other.
 */
#include "pos/clients/ClientInfoU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

std::optional<RClientInfo> LoadClientInfo(const QSqlDatabase& db, int pClientID) {
  // The account row decides whether there is anything to show: without one the totals are not
  // asked for.
  QSqlQuery q = ExecSql(db, "select first 1 ACCOUNTBALANCE from CLIENTACCOUNTS where CLIENTID = ?", {pClientID});
  if (!q.next()) return std::nullopt;
  RClientInfo i;
  i.Balance = Currency::FromVariant(q.value(0));
  i.Credits = GetCreditTotal(db, pClientID);
  const Currency t = GetTTotal(db, pClientID);
  i.Sold = t - i.Credits;
  i.Payments = DownPayMentTotal(db, pClientID);
  i.Discounts = DiscPayMentTotal(db, pClientID);
  // With a gross total of 1000, credits of 100, payments of 600 and discounts of 50, Sold is 900
  // and Due is 250.
  i.Due = t - i.Credits - i.Payments - i.Discounts;
  return i;
}

TClientInfo::TClientInfo(int pClientID, const QString& pName, QWidget* owner)
    : platform::Form(owner, Qt::Dialog), CID(pClientID) {
  setObjectName("ClientInfo");
  setWindowTitle("Client Info");
  auto* root = new QVBoxLayout(this);
  NameLabel = new QLabel(pName, this);
  NameLabel->setObjectName("NameLabel");
  QFont f = NameLabel->font();
  f.setBold(true);
  f.setItalic(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  NameLabel->setFont(f);
  root->addWidget(NameLabel);
  auto* form = new QFormLayout;
  const char* titles[] = {"Account Balance", "Total Credits to client", "Total Sold to client",
                          "Payments Made", "Discounts Given", "Total Due"};
  for (size_t k = 0; k < Amounts.size(); ++k) {
    Amounts[k] = new QLineEdit(this);
    Amounts[k]->setObjectName(QStringLiteral("Amount%1").arg(k));
    Amounts[k]->setReadOnly(true);
    Amounts[k]->setAlignment(Qt::AlignRight);
    auto* title = new QLabel(titles[k], this);
    // Index 5 is the total due, which stands out in bold, title and amount alike.
    if (k == 5) {
      QFont b = title->font();
      b.setBold(true);
      title->setFont(b);
      Amounts[k]->setFont(b);
    }
    form->addRow(title, Amounts[k]);
  }
  root->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKButton = new QPushButton("OK", this);
  buttons->addWidget(OKButton);
  root->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  resize(380, 260);
}

void TClientInfo::FormShow() {
  platform::WaitCursor wait;
  const std::optional<RClientInfo> i = LoadClientInfo(dmDBConnection->QueltoDBConnection.Db(), CID);
  // Without an account row the fields stay empty, which differs from an account whose amounts are
  // 0.
  if (i) {
    const Currency shown[] = {i->Balance, i->Credits, i->Sold, i->Payments, i->Discounts, i->Due};
    for (size_t k = 0; k < Amounts.size(); ++k) Amounts[k]->setText(shown[k].FormatCurrency());
  }
  Amounts[1]->setFocus();
}

}  // namespace clients
