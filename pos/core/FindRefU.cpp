/*
 * Searches several document tables for one reference and shows the hits in a grid, from which the
 * matching home screen page can be opened. FindReference() builds a single union query and returns
 * labelled rows. Button1Click() stores them in fRows and copies them to the grid in the same
 * order; Button2Click() uses the grid's current row as an index into fRows and picks the page by
 * the row's label. The label texts in the SQL and in Button2Click() must therefore stay identical.
 */
#include "pos/core/FindRefU.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/StartUpUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

// A text that is the exact decimal form of a whole number: what the number itself prints as.
bool PlainNumber(const QString& text, qint64& value) {
  // Leading zeros, a plus sign, "-0" and spaces do not match: "12" passes, "0012" does not.
  static const QRegularExpression form("^(0|-?[1-9][0-9]{0,18})$");
  if (!form.match(text).hasMatch()) return false;
  bool ok = false;
  value = text.toLongLong(&ok);
  // Nineteen digits can still be too large: 9999999999999999999 fits the pattern but not a qint64,
  // so the conversion decides.
  return ok;
}

}  // namespace

QList<TFoundRef> FindReference(const QSqlDatabase& pDb, const QString& pRef) {
  QList<TFoundRef> found;
  // No key is longer than the parameter.
  if (pRef.size() > TfindRefFrm::kMaxRef) return found;
  // The width equals kMaxRef, the longest reference that gets past the check above.
  const QString text = "cast(? as varchar(60))";
  QStringList selects;
  QVariantList params;
  // Each select holds exactly one "?", so the parameters line up with the selects as long as both
  // are added together here.
  const auto add = [&](const QString& select, const QVariant& param) {
    selects << select;
    params << param;
  };
  // The first select names the columns for the whole union. The casts give every branch the same
  // three column types.
  add("select cast('Goods Received' as varchar(20)) as LOCATION, cast(POSTDATE as date) as THEDATE, "
      "cast(INVOICENO as varchar(60)) as REF from GOODSRECIEVED where INVOICENO = " + text, pRef);
  add("select cast('Expense' as varchar(20)), cast(PETTYDATE as date), cast(INVNO as varchar(60)) from PETICASH "
      "where INVNO = " + text, pRef);
  qint64 number = 0;
  // The number is bound as an integer and compared with the key itself. "12" gives a union of
  // seven selects, "A12" one of five.
  if (PlainNumber(pRef, number)) {
    for (const char* table : {"OPENTABEL", "OPENTABLETEMP"})
      add(QString("select cast('Invoice' as varchar(20)), cast(OPENTABLEDATE as date), "
                  "cast(OPENTABLEID as varchar(60)) from %1 where OPENTABLEID = cast(? as bigint)").arg(table),
          number);
  }
  // Moves and purchase orders share the BOOKOUT table, and only BOOKOUT_TYPE tells them apart.
  add("select cast('Move Stock' as varchar(20)), cast(BOOKOUTDATE as date), cast(REFERENCE as varchar(60)) from "
      "BOOKOUT where REFERENCE = " + text + " and BOOKOUT_TYPE = 'moved'", pRef);
  add("select cast('Purchase Order' as varchar(20)), cast(BOOKOUTDATE as date), cast(REFERENCE as varchar(60)) "
      "from BOOKOUT where REFERENCE = " + text + " and BOOKOUT_TYPE = 'purchase order'", pRef);
  add("select cast('Manufacture' as varchar(20)), cast(MAN_CREATED as date), cast(MAN_REFERENCE as varchar(60)) "
      "from MANUFACTURE where MAN_REFERENCE = " + text, pRef);
  // The final "order by 2" sorts the whole union by its date column, not just the last select.
  // "union all" keeps equal rows, so two documents with the same date and reference both appear.
  QSqlQuery q = ExecSql(pDb, selects.join("\nunion all\n") + "\norder by 2 desc", params);
  while (q.next()) found << TFoundRef{q.value(0).toString().trimmed(), q.value(1).toDate(), q.value(2).toString()};
  return found;
}

TfindRefFrm::TfindRefFrm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("findRefFrm");
  setWindowTitle("Quick Find");
  auto* root = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox("Find", this);
  auto* find = new QHBoxLayout(GroupBox1);
  find->addWidget(new QLabel("Reference", GroupBox1));
  Edit1 = new QLineEdit(GroupBox1);
  // The same limit that FindReference() checks, so text typed here is never turned away for its
  // length.
  Edit1->setMaxLength(kMaxRef);
  find->addWidget(Edit1, 1);
  Button1 = new QPushButton("Find", GroupBox1);
  Button2 = new QPushButton("Open", GroupBox1);
  find->addWidget(Button1);
  find->addWidget(Button2);
  root->addWidget(GroupBox1);
  GroupBox2 = new QGroupBox("Reference List", this);
  auto* list = new QVBoxLayout(GroupBox2);
  DBGrid1 = new QTableWidget(0, 3, GroupBox2);
  DBGrid1->setHorizontalHeaderLabels({"Captured", "Date", "Reference"});
  DBGrid1->setColumnWidth(0, 118);
  DBGrid1->setColumnWidth(1, 101);
  DBGrid1->setColumnWidth(2, 120);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->installEventFilter(this);
  list->addWidget(DBGrid1);
  root->addWidget(GroupBox2, 1);
  resize(420, 380);
  connect(Button1, &QPushButton::clicked, this, &TfindRefFrm::Button1Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TfindRefFrm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfindRefFrm::Button2Click);
  // The clicked cell's position is ignored, because Button2Click() reads the grid's current row
  // itself.
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Button2Click(); });
}

bool TfindRefFrm::eventFilter(QObject* watched, QEvent* event) {
  // The list is read-only: Delete does nothing.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return Form::eventFilter(watched, event);
}

void TfindRefFrm::Button1Click() {
  // Trimming serves only this test. A blank field leaves the earlier list in place, and any other
  // text is searched with its spaces as typed.
  if (Edit1->text().trimmed().isEmpty()) return;
  try {
    fRows = FindReference(dmDBConnection->QueltoDBConnection.Db(), Edit1->text());
  } catch (const std::exception& e) {
    // With the rows cleared, the code below empties the grid too, so results of an earlier search
    // cannot be opened after a failed one.
    fRows.clear();
    platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
  }
  // Going through zero discards the old items before the new rows are made.
  DBGrid1->setRowCount(0);
  DBGrid1->setRowCount(int(fRows.size()));
  // Grid row r must show fRows[r], since Button2Click() uses the row number as the index; sorting
  // the grid alone would open the wrong screen.
  for (int r = 0; r < fRows.size(); ++r) {
    const TFoundRef& row = fRows[r];
    const QString cells[] = {row.Location, QLocale().toString(row.TheDate, QLocale::ShortFormat), row.Ref};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignCenter);
      DBGrid1->setItem(r, c, item);
    }
  }
  // Selects the newest document, so "Open" works without a click in the list.
  if (!fRows.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

void TfindRefFrm::Button2Click() {
  if (fRows.isEmpty() || !ChoiceForm) return;
  // currentRow() is -1 when no cell is current; the first row is then taken.
  const int r = std::max(0, DBGrid1->currentRow());
  if (r >= fRows.size()) return;
  const QString location = fRows[r].Location;
  TChoiceForm& home = *ChoiceForm;
  // The home screen's buttons, with their own access checks; the reference itself is not passed on.
  if (location == QLatin1String("Goods Received")) {
    // Only the page is shown for this label; the other branches also call a button's handler.
    home.ShowPage(home.TabSheet4);
  } else if (location == QLatin1String("Expense")) {
    home.ShowPage(home.TabSheet6);
    home.AdvGlowButton30Click();
  } else if (location == QLatin1String("Invoice")) {
    home.ShowPage(home.TabSheet2);
    home.AdvGlowButton42Click();
  } else if (location == QLatin1String("Move Stock")) {
    home.ShowPage(home.TabSheet4);
    home.AdvGlowButton21Click();
  } else if (location == QLatin1String("Purchase Order")) {
    home.ShowPage(home.TabSheet4);
    home.AdvGlowButton19Click();
  } else if (location == QLatin1String("Manufacture")) {
    home.ShowPage(home.TabSheet4);
    home.AdvGlowButton20Click();
  } else {
    // An unknown label opens nothing and leaves the dialog on screen.
    return;
  }
  // Runs after the handler has returned, so the dialog stays open while the handler works.
  close();
}
