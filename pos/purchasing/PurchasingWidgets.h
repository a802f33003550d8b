#pragma once
// The named fields, buttons and grids the purchasing screens are built of.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "pos/core/DBGrid.h"

namespace purchasing {

// A field; a read-only one shows a figure, on the right.
inline QLineEdit* Field(QWidget* parent, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  if (readOnly) e->setAlignment(Qt::AlignRight);
  return e;
}

inline QPushButton* Button(const QString& caption, QWidget* parent, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// The screen's title panel: its caption in bold, larger than the rest.
inline QLabel* InfoPanel(const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName("pInfopanel");
  QFont big = l->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  l->setFont(big);
  return l;
}

// A grid over `data` the user reads, one row chosen at a time.
inline TDBGrid* Grid(QWidget* parent, const char* name, TClientDataSet* data) {
  auto* g = new TDBGrid(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->SetDataSet(data);
  return g;
}

}  // namespace purchasing
