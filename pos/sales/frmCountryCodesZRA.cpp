/*
 * Loads the countries into a client dataset, narrows them as the user types, and leaves the code
 * and name of the chosen row in two strings. FormShow empties the strings and reads the table
 * afresh, and btnNextClick copies a row before it closes the window. The strings can still be read
 * after the close, since FormClose empties only the dataset.
 */
#include "pos/sales/frmCountryCodesZRA.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

TfrmZRA_Country::TfrmZRA_Country(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmZRA_Country");
  setWindowTitle("Export Destination");
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName("edtSearch");
  edtSearch->setPlaceholderText("Search country");
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = {{"ZRC_CODE", "Code", 80}, {"ZRC_COUNTRY", "Country", 300}};
  DBGrid1->SetDataSet(&CountryData);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->installEventFilter(this);
  btnNext = new QPushButton("Next", this);
  btnNext->setObjectName("btnNext");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  for (QPushButton* b : {btnNext, btnCancel}) b->setMinimumSize(120, 44);

  auto* root = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel("Search:", this));
  search->addWidget(edtSearch, 1);
  root->addLayout(search);
  root->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnNext);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  resize(520, 480);

  connect(edtSearch, &QLineEdit::textChanged, this, [this] { edtSearchChange(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });
  SetCancelButton(btnCancel);
}

// Emptying both strings on each show keeps an earlier choice from passing for a new one when the
// window is then cancelled.
void TfrmZRA_Country::FormShow() {
  gCountryCode.clear();
  gCountry.clear();
  LoadCountries();
  edtSearch->setFocus();
}

void TfrmZRA_Country::LoadCountries() {
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(), "select ZRC_CODE, ZRC_COUNTRY from ZRA_COUNTRY order by ZRC_COUNTRY");
    CountryData.LoadFrom(q);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The countries could not be read: " + e.Message());
    // After a failed read the dataset still has its two fields but no rows, so the window stays
    // open and Next finds nothing to copy.
    CountryData.SetData({"ZRC_CODE", "ZRC_COUNTRY"}, {});
  }
  DBGrid1->RefreshGrid();
}

void TfrmZRA_Country::edtSearchChange() {
  if (MainForm) MainForm->Filter_Grid("ZRC_COUNTRY", "=", edtSearch->text(), &CountryData, false);
  DBGrid1->RefreshGrid();
}

void TfrmZRA_Country::btnNextClick() {
  if (!CountryData.IsEmpty()) {
    // The grid's row counts only if it lies within the dataset; with no current cell it is -1. The
    // dataset's current record is used instead, and RecNo counts from 1 while rows count from 0,
    // so record 3 is row 2.
    int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= CountryData.RecordCount()) row = CountryData.RecNo() - 1;
    gCountryCode = CountryData.Value(row, CountryData.FieldIndex("ZRC_CODE")).toString();
    gCountry = CountryData.Value(row, CountryData.FieldIndex("ZRC_COUNTRY")).toString();
  }
  // The result is mrOk even when the list was empty, so a caller must look at gCountryCode to
  // learn whether a country was chosen.
  SetModalResult(platform::mrOk);
  close();
}

void TfrmZRA_Country::FormClose() { CountryData.SetData({"ZRC_CODE", "ZRC_COUNTRY"}, {}); }

// Returning true swallows the key before the grid sees it. This works because the constructor
// installs the form as the grid's event filter; other events go on to the base class.
bool TfrmZRA_Country::eventFilter(QObject* watched, QEvent* event) {
  // Rows are never deleted here.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}
