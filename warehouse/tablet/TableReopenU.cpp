/*
 * Loads a user's sales in one state from the database into a touch list and hands the selected one
 * to the order the form was opened on. Showing the form fills the list with open sales, and View
 * refills it with closed ones; both go through the same fill, which also drops the check mark. The
 * sale's id travels as the list item's tag from the query to the Open button, which stores it in
 * the order before asking the order to fill its lists.
 */
#include "warehouse/tablet/TableReopenU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>

#include "platform/Dialogs.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletTouch.h"

namespace warehouse {

QList<RTabletListItem> ReopenItems(TDM1& pDM, int pUserID, const QString& pComment) {
  QList<RTabletListItem> items;
  QSqlQuery q = pDM.ExecNamed(tabletsql::ReopenTableTempQ, {{"TheUserID", pUserID}, {"Comment", pComment}});
  while (q.next()) {
    RTabletListItem i;
    // The tag is what OpenButtonClick reads back through ListItemTag, so it has to stay the sale's
    // id; the text is for display and search.
    i.Tag = q.value("OPENTABLEID").toInt();
    i.Text = q.value("TABLENUMBER").toString().toUpper().trimmed() + " ID: " + q.value("OPENTABLEID").toString() + ' ' +
             q.value("FirstName").toString();
    // A stored time or date that can't be parsed is shown as its raw text further down, so a row
    // in an odd format still appears with what it holds.
    const QTime time = ReadTabletTime(q.value("OPENTABLETIME"));
    const QDateTime date = ReadTabletStamp(q.value("OPENTABLEDATE"));
    i.Detail = (time.isValid() ? time.toString("HH:mm:ss") : q.value("OPENTABLETIME").toString()) + ' ' +
               (date.isValid() ? date.date().toString("yyyy-MM-dd") : q.value("OPENTABLEDATE").toString()) +
               " Ref: " + q.value("INVREF").toString();
    const QString ref = q.value("INVREF").toString().trimmed();
    // An empty reference and "0" both count as no reference and keep the default colour.
    if (!ref.isEmpty() && ref != "0") i.Colour = kAcceptedColour;
    items << i;
  }
  return items;
}

TReOpenTabel::TReOpenTabel(TTabletOrder& pOrder, QWidget* parent) : platform::Form(parent), Order(pOrder) {
  setObjectName("ReOpenTabel");
  setWindowTitle("Re-Open");
  setStyleSheet(kTabletStyle);
  SetPosition(poOwnerFormCenter);
  resize(640, 600);
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  ClearButton = TabletButton("Close", this);
  ViewButton = TabletButton("View", this);
  OpenButton = TabletButton("Open", this);
  bar->addWidget(ClearButton);
  bar->addStretch(1);
  bar->addWidget(ViewButton);
  bar->addWidget(OpenButton);
  outer->addLayout(bar);
  SearchBox = new QLineEdit(this);
  SearchBox->setPlaceholderText("Search");
  SearchBox->setClearButtonEnabled(true);
  outer->addWidget(SearchBox);
  OpenView = new QListWidget(this);
  outer->addWidget(OpenView, 1);
  SetCancelButton(ClearButton);
  connect(ClearButton, &QPushButton::clicked, this, &QWidget::close);
  connect(ViewButton, &QPushButton::clicked, this, [this] { ShowTransactions("closed"); });
  connect(OpenButton, &QPushButton::clicked, this, &TReOpenTabel::OpenButtonClick);
  connect(OpenView, &QListWidget::itemClicked, this, &TReOpenTabel::OpenViewItemClick);
  // Rows are hidden, not removed, so the row numbers in FChecked_PosOpen keep their meaning while
  // searching. A blank search text is contained in every row and shows them all again.
  connect(SearchBox, &QLineEdit::textChanged, this, [this](const QString& text) {
    for (int i = 0; i < OpenView->count(); ++i)
      OpenView->item(i)->setHidden(!OpenView->item(i)->text().contains(text.trimmed(), Qt::CaseInsensitive));
  });
}

void TReOpenTabel::FormShow() { ShowTransactions("open"); }

void TReOpenTabel::ShowTransactions(const QString& pComment) { FillTransactionList(pComment); }

void TReOpenTabel::FillTransactionList(const QString& pComment) {
  QList<RTabletListItem> items;
  try {
    // If the query throws, items stays empty, so after the message the list is cleared instead of
    // keeping rows of the other state.
    items = ReopenItems(Order.DM1, Order.GetUserID(), pComment);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
  FillListWidget(*OpenView, items);
  // The marks are row numbers of the previous fill and would point at different sales now.
  FChecked_PosOpen.clear();
  ShowChecks();
}

void TReOpenTabel::ShowChecks() {
  for (int i = 0; i < OpenView->count(); ++i) {
    QListWidgetItem* item = OpenView->item(i);
    // Only a checked item shows its mark.
    if (FChecked_PosOpen.contains(i)) item->setData(Qt::CheckStateRole, Qt::Checked);
    else item->setData(Qt::CheckStateRole, QVariant());
  }
}

// Keeps at most one mark: tapping the marked row clears it, and tapping another replaces the whole
// list with that row.
void TReOpenTabel::OpenViewItemClick(QListWidgetItem* pItem) {
  const int i = OpenView->row(pItem);
  if (FChecked_PosOpen.contains(i)) FChecked_PosOpen.removeAll(i);
  else FChecked_PosOpen = {i};
  ShowChecks();
}

void TReOpenTabel::OpenButtonClick() {
  if (OpenView->count() == 0) return;
  QListWidgetItem* selected = OpenView->currentItem();
  // The list's selection decides which sale is opened, not the check mark. A current item can
  // exist without being selected, hence both tests.
  if (!selected || !selected->isSelected()) {
    platform::ShowMessage("Please select a transaction to open");
    return;
  }
  const int id = ListItemTag(*selected);
  if (id <= 0) return;
  try {
    Order.ReopenT(false);
    Order.opentable_ID_Var = id;
    Order.addArrayItemsToList(false);
    Order.AddAllToList(false);
    // Display_order is optional; calling an empty std::function would throw.
    if (Display_order) Display_order();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
  SetModalResult(platform::mrOk);
  close();
}

// The sale screen serves both as the order to load into and as the parent widget. The callback may
// hold pPos by reference because the form lives no longer than this call.
void TReOpenTabel::Open(TPosForm& pPos) {
  TReOpenTabel form(pPos, &pPos);
  form.Display_order = [&pPos] { pPos.Display_order(); };
  form.ShowModal();
  // Runs however the form was closed, not just after a sale was opened.
  pPos.OrderChanged();
}

}  // namespace warehouse
