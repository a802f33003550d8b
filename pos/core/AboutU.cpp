/*
 * Builds a small dialog of fixed texts; nothing is read from the main form or the settings, and
 * only the button is kept as a member.
 */
#include "pos/core/AboutU.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TAboutForm::TAboutForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  auto* root = new QVBoxLayout(this);
  auto* product = new QLabel("Calculator", this);
  QFont f = product->font();
  f.setPointSize(14);
  f.setBold(true);
  product->setFont(f);
  product->setAlignment(Qt::AlignCenter);
  root->addWidget(product);
  auto* presents = new QLabel("presents", this);
  presents->setAlignment(Qt::AlignCenter);
  root->addWidget(presents);
  auto* version = new QLabel("Version 1.02", this);
  version->setAlignment(Qt::AlignCenter);
  root->addWidget(version);
  OKButton = new QPushButton("&OK", this);
  root->addWidget(OKButton, 0, Qt::AlignCenter);
  // Sets 1 as the modal result; TCalculator::AboutClick runs the dialog and ignores what it
  // returns.
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(1); });
}
