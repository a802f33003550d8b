/*
 * Builds a fixed-size dialog in code and hands back the line chosen in it. The caller fills the
 * list with SetLines, runs the dialog and then reads SelectedLine. The OK button and a
 * double-click on a line end it the same way, with mrOk.
 */
#include "datamanager/frmSelectDB.h"

#include "platform/Dialogs.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

TfrmDbSelect::TfrmDbSelect(QWidget* parent) : platform::Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmDbSelect");
  setWindowTitle("Select data base to update");
  SetPosition(poScreenCenter);
  Label1 = new QLabel("Select database to update", this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  QFont font = ListBox1->font();
  font.setBold(true);
  font.setPixelSize(16);
  ListBox1->setFont(font);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ListBox1, 1);
  layout->addLayout(buttons);
  resize(360, 320);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

void TfrmDbSelect::SetLines(const QStringList& lines, int selected) {
  ListBox1->clear();
  ListBox1->addItems(lines);
  if (selected >= 0 && selected < ListBox1->count()) ListBox1->setCurrentRow(selected);
}

std::optional<QString> TfrmDbSelect::SelectedLine() const {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return selected.first()->text();
}

void TfrmDbSelect::ListBox1DblClick() { SetModalResult(platform::mrOk); }
