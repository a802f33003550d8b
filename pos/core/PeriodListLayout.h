#pragma once
// The layout of the small windows that list one kind of record over a period: a heading with the period's
// total, the list, and a bottom bar with the total and "&Select Date", "&Print" and "&Close".
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Form.h"

struct RPeriodListLayout {
  QLabel* Panel1;
  QTableWidget* DBGrid1;
  QLabel* TotalLabel;
  QPushButton *SelectDateBtn, *PrintBtn, *CloseBtn;
};

// Lays the window out; "&Close" closes it and is its cancel button. The caller connects the other two.
inline RPeriodListLayout LayOutPeriodList(platform::Form* pForm, const QStringList& pHeadings,
                                          const QString& pTotalCaption) {
  RPeriodListLayout l;
  l.Panel1 = new QLabel(pForm);
  l.Panel1->setObjectName("Panel1");
  QFont big = l.Panel1->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  l.Panel1->setFont(big);
  l.DBGrid1 = new QTableWidget(0, int(pHeadings.size()), pForm);
  l.DBGrid1->setObjectName("DBGrid1");
  l.DBGrid1->setHorizontalHeaderLabels(pHeadings);
  l.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l.DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  l.DBGrid1->verticalHeader()->setVisible(false);
  l.DBGrid1->horizontalHeader()->setStretchLastSection(true);
  l.TotalLabel = new QLabel(pForm);
  l.TotalLabel->setObjectName("TotalLabel");
  l.SelectDateBtn = new QPushButton("&Select Date", pForm);
  l.PrintBtn = new QPushButton("&Print", pForm);
  l.CloseBtn = new QPushButton("&Close", pForm);
  for (QPushButton* b : {l.SelectDateBtn, l.PrintBtn, l.CloseBtn}) b->setMinimumHeight(40);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(pTotalCaption, pForm));
  bottom->addWidget(l.TotalLabel);
  bottom->addStretch(1);
  bottom->addWidget(l.SelectDateBtn);
  bottom->addWidget(l.PrintBtn);
  bottom->addWidget(l.CloseBtn);
  auto* all = new QVBoxLayout(pForm);
  all->addWidget(l.Panel1);
  all->addWidget(l.DBGrid1, 1);
  all->addLayout(bottom);
  QObject::connect(l.CloseBtn, &QPushButton::clicked, pForm, [pForm] { pForm->SetModalResult(platform::mrClose); });
  pForm->SetCancelButton(l.CloseBtn);
  return l;
}
