// The invoice browser's lists, finds and keys: each handler copies the boxes into the state, runs the
// state's command and shows what it left.
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>

#include "platform/Dialogs.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/KeyboardU.h"

using invoices::TStateRadio;

// Links the browser's widgets to State, which holds the queries and their results. Most handlers
// go through Command: the boxes are read into State.Inputs, State works on those, and ShowState
// puts the outcome back on the form. SortWith keeps the same order but holds one condition on
// while the boxes are read. A row move in a grid only sets its data set's record number; a click
// on the list or F2 calls TableSelect for the selected sale.
void TOpenTForm::ConnectHandlers() {
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(Details1, &QAction::triggered, this, [this] { TableSelect(); });
  connect(Refresh1, &QAction::triggered, this, [this] { RefreshClick(); });
  const QList<QPair<QRadioButton*, TStateRadio>> radios{
      {OpenRadio, TStateRadio::Open},   {ClosedRadio, TStateRadio::Closed}, {AllRadio, TStateRadio::All},
      {SalesOrdRadio, TStateRadio::SalesOrd}, {CreditRadio, TStateRadio::Credit}, {QuoteRadio, TStateRadio::Quote},
      {LaybuyRadio, TStateRadio::Laybuy}};
  // The clicked signal comes from the user and not from setChecked, so ticking a radio in code
  // runs no query. The value is copied as r because the lambda outlives the loop and its list.
  for (const auto& [button, radio] : radios)
    connect(button, &QRadioButton::clicked, this, [this, r = radio] { RadioButtonClick(r); });

  connect(InvGoBtn, &QPushButton::clicked, this, [this] { LocateInv(); });
  connect(INVEdit, &QLineEdit::returnPressed, this, [this] { LocateInv(); });
  connect(InvKeyboardBtn, &QPushButton::clicked, this, [this] { InvKeyboardBtnClick(); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
  // dateChanged stays silent when the same day is picked again, so this button is the way to run
  // the query once more for the day shown.
  connect(DateGoBtn, &QPushButton::clicked, this, [this] { DateTimePicker1Change(); });
  connect(PeriodBtn, &QPushButton::clicked, this, [this] { PeriodBtnClick(); });
  connect(RefGoBtn, &QPushButton::clicked, this, [this] { LocateRef(); });
  connect(RefEdit, &QLineEdit::returnPressed, this, [this] { LocateRef(); });
  connect(StockGoBtn, &QPushButton::clicked, this, [this] { Stock_enter(); });
  connect(StockEdit, &QLineEdit::returnPressed, this, [this] { Stock_enter(); });
  connect(ProductGoBtn, &QPushButton::clicked, this, [this] { On_Name_Enter(); });
  connect(ProductEdit, &QLineEdit::returnPressed, this, [this] { On_Name_Enter(); });

  connect(DateSortBtn, &QPushButton::clicked, this, [this] { DateSortClick(); });
  connect(StaffSortBtn, &QPushButton::clicked, this, [this] { SortWith(NameCheckBox, StaffBox); });
  connect(TotalSortBtn, &QPushButton::clicked, this, [this] { TotalSortClick(); });
  connect(ToEdit, &QLineEdit::returnPressed, this, [this] { TotalSortClick(); });
  connect(TNumberSortBtn, &QPushButton::clicked, this, [this] { SortWith(NumberCheckBox, TNumberEdit); });
  connect(TNumberEdit, &QLineEdit::returnPressed, this, [this] { SortWith(NumberCheckBox, TNumberEdit); });
  connect(PaymentSortBtn, &QPushButton::clicked, this, [this] { SortWith(PaymentCheckBox, PaymentBox); });
  connect(DrawerSortBtn, &QPushButton::clicked, this, [this] { SortWith(DCheckBox, DrawerBox); });
  connect(AdvanceTabs, &QToolBox::currentChanged, this, [this] {
    QWidget* tab = AdvanceTabs->currentWidget();
    if (tab == StaffTab) StaffBox->setFocus();
    else if (tab == TotalTab) FromEdit->setFocus();
    else if (tab == TNumberTab) TNumberEdit->setFocus();
  });

  // The grids' current rows are their data sets' current records; moving does not refill the panes.
  const auto follow = [this](TDBGrid* grid, TClientDataSet& data) {
    // The selection model belongs to the grid's current model, so the grids need their models
    // before this runs. Rows count from 0 and records from 1: row 4 becomes record 5. An invalid
    // index, when no row is current, leaves the record where it was.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&data](const QModelIndex& current) {
              if (current.isValid()) data.SetRecNo(current.row() + 1);
            });
  };
  follow(DBGrid1, State.List);
  follow(WayOfPayGrid, State.Detail.Payments);
  follow(DBGrid2, State.Detail.Lines);
  follow(DBGrid3, State.Detail.Orders);
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { TableSelect(); });
  connect(DBGrid2, &QAbstractItemView::clicked, this, [this] { DBGrid2CellClick(); });
}

void TOpenTForm::ReadInputs() {
  invoices::RBrowserInputs& in = State.Inputs;
  in.InvText = INVEdit->text();
  in.RefText = RefEdit->text();
  in.ItemCodeText = StockEdit->text();
  in.ProductText = ProductEdit->text();
  in.IncludeName = NameCheckBox->isChecked();
  // No staff chosen is index -1 and becomes nullopt, which keeps it apart from a real user number.
  in.StaffUserID = StaffBox->currentIndex() >= 0 ? std::optional<int>(StaffBox->currentData().toInt()) : std::nullopt;
  in.IncludeTotal = TotalCheckBox->isChecked();
  in.FromText = FromEdit->text();
  in.ToText = ToEdit->text();
  in.IncludeNumber = NumberCheckBox->isChecked();
  in.TNumberText = TNumberEdit->text();
  in.IncludePayment = PaymentCheckBox->isChecked();
  in.Payment = PaymentBox->currentIndex() >= 0 ? PaymentBox->currentText() : QString();
  in.IncludeDrawer = DCheckBox->isChecked();
  // The drawer is the position in the box, so the order of its items matters. With nothing chosen,
  // -1 is raised to 0, the same value as the first item.
  in.Drawer = std::max(0, DrawerBox->currentIndex());
}

void TOpenTForm::ShowState() {
  {
    // Setting the date would emit dateChanged, which runs DateTimePicker1Change and through
    // Command comes back here. The blocker ends with its braces, so later changes by the user are
    // heard again.
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(TheDate.date());
  }
  DateLabel->setText(State.DateLabel);
  Tot_Label->setText(State.GroupTotal.Format(2));
  DiscLabel->setText(State.Discounts.Format(2));
  // A row is made current only when the grid has none, so a row the user stands on is kept. With
  // RecNo 3 this picks row 2, and the row handler then sets record 3 again, which changes nothing.
  if (!State.List.IsEmpty() && !DBGrid1->currentIndex().isValid())
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(State.List.RecNo() - 1, 0));
  ShowDetail();
}

// State's commands see the boxes only through State.Inputs, so reading must come first; otherwise
// the query would run on the values of the previous command.
void TOpenTForm::Command(const std::function<void()>& run) {
  ReadInputs();
  run();
  ShowState();
}

void TOpenTForm::DoSortQuery() { Command([this] { State.DoSortQuery(); }); }
void TOpenTForm::updateOpenTable() { Command([this] { State.updateOpenTable(); }); }
void TOpenTForm::AllRadioClick() { Command([this] { State.AllRadioClick(); }); }
void TOpenTForm::RadioButtonClick(TStateRadio radio) { Command([this, radio] { State.RadioClick(radio); }); }
void TOpenTForm::LocateRef() { Command([this] { State.LocateRef(); }); }
void TOpenTForm::CheckComment() { Command([this] { State.CheckComment(); }); }
void TOpenTForm::RefreshClick() { Command([this] { State.RefreshClick(); }); }
void TOpenTForm::setTotLabel() { Command([this] { State.setTotLabel(); }); }
void TOpenTForm::DateSortClick() { Command([this] { State.DateSortClick(); }); }
void TOpenTForm::DateTimePicker1Change() { Command([this] { State.DayChanged(DateTimePicker1->date()); }); }
void TOpenTForm::PeriodBtnClick() { Command([this] { State.PeriodButtonClick(); }); }

bool TOpenTForm::LocateInv() {
  bool found = false;
  Command([&] { found = State.LocateInv(); });
  return found;
}

void TOpenTForm::Stock_enter() {
  Command([this] { State.Stock_enter(); });
  // The code stays selected whether or not it was found, so the next one typed replaces it.
  StockEdit->selectAll();
}

void TOpenTForm::On_Name_Enter() {
  bool found = false;
  Command([&] { found = State.On_Name_Enter(); });
  // Here the text is selected only after a miss; a name that was found stays as typed.
  if (!found) ProductEdit->selectAll();
}

// Skips Command on purpose of scope: no box is read and no pane refilled, only the label changes.
void TOpenTForm::setDateLabel() {
  State.setDateLabel();
  DateLabel->setText(State.DateLabel);
}

void TOpenTForm::InvKeyboardBtnClick() {
  if (!frmKeyboard) return;
  frmKeyboard->setWindowTitle("Enter Invoice Number");
  // Only fills the box. setText does not count as Enter, so the search waits for the Go button or
  // the Enter key; a cancelled keyboard leaves the old number.
  if (frmKeyboard->ShowModal() == platform::mrOk) INVEdit->setText(frmKeyboard->Edit1->text());
}

void TOpenTForm::SortWith(QCheckBox* box, QWidget* focus) {
  // A box the user left unticked is in force for this run only.
  const bool ticked = box->isChecked();
  // With NameCheckBox unticked, IncludeName is read as true and the box is unticked again before
  // the query starts. The forced value stays in State.Inputs until the next ReadInputs.
  box->setChecked(true);
  ReadInputs();
  box->setChecked(ticked);
  // These are State's own methods, not the form's of the same name. The form's DoSortQuery would
  // read the boxes again and lose the condition just forced on.
  State.DoSortQuery();
  State.TableSelect();
  ShowState();
  focus->setFocus();
}

void TOpenTForm::TotalSortClick() { SortWith(TotalCheckBox, FromEdit); }

// Keys the focused widget leaves unhandled arrive here; those other than Escape and F2 go on to
// the base form.
void TOpenTForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_F2:
      TableSelect();
      return;
    default:
      Form::keyPressEvent(event);
  }
}

// Sees the keys of widgets this filter is installed on before they do. Returning true ends the key
// there; the rest goes to the base form's filter.
bool TOpenTForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The grids are read-only: Delete does nothing.
    if (key == Qt::Key_Delete && (watched == DBGrid1 || watched == WayOfPayGrid || watched == DBGrid2 || watched == DBGrid3))
      return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && watched == StaffBox) {
      SortWith(NameCheckBox, StaffBox);
      return true;
    }
    if (enter && watched == FromEdit) {
      ToEdit->setFocus();
      // An empty upper bound takes the lower one: 50 in From gives 50 to 50, a search for one
      // amount. It is selected so that typing replaces it, and Enter in ToEdit then runs the
      // search.
      if (ToEdit->text().isEmpty()) {
        ToEdit->setText(FromEdit->text());
        ToEdit->selectAll();
      }
      return true;
    }
  }
  // The item code of the line moved to with the arrow keys.
  if (event->type() == QEvent::KeyRelease && (watched == DBGrid2 || watched == DBGrid3)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Done on release because on the press the grid has not moved yet; by now the current record
    // is the new line. The event is not consumed.
    if (key == Qt::Key_Up || key == Qt::Key_Down) DBGrid2CellClick();
  }
  return Form::eventFilter(watched, event);
}
