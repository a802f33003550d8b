#include "pos/analysis/NameChangeU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

// The widths of the name columns: a longer text would stop the whole rename at the database.
constexpr int kNameWidth = 60;

}  // namespace

bool ProductNameInUse(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db, "select first 1 1 from PRODUCT where upper(PRODUCTNAME) = upper(cast(? as varchar(60)))",
                        {pName});
  return q.next();
}

bool RenameProduct(const QSqlDatabase& db, const RProductRename& r,
                   const std::function<void(int pProductID, const QString& pNewName)>& pTrack) {
  // Another till may have taken the name since the dialog asked.
  if (ProductNameInUse(db, r.NewName)) throw platform::Exception("Product name " + r.NewName + " already in use!");
  QSqlQuery p = ExecSql(db, "select 1 from PRODUCT where PRODUCTID = ?", {r.ProductID});
  const bool there = p.next();
  p.finish();
  if (there) {
    if (pTrack) pTrack(r.ProductID, r.NewName);
    ExecSql(db, "update PRODUCT set PRODUCTNAME = ?, INVDESCRIPTION = ?, STOCKDATE = ? where PRODUCTID = ?",
            {r.NewName, r.InvDescription, platform::Clock::Now(), r.ProductID});
  }
  ExecSql(db, "update QOPTION set OPTIONS = ? where lower(OPTIONS) = lower(cast(? as varchar(100)))",
          {r.NewName, r.OldName});
  if (r.SalesHistory) {
    // This period's lines are renamed with the closed ones, whether or not they have a closed twin.
    for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
      ExecSql(db,
              QString("update %1 set PRODUCTNAME = ?, INVDESCRIPTION = ? where PRODUCTID = ? and PRODUCTNAME is "
                      "distinct from cast(? as varchar(60))")
                  .arg(table),
              {r.NewName, r.InvDescription, r.ProductID, r.NewName});
  }
  // Invoice lines are matched by name: a free-text line of the old name takes the new one too.
  if (r.SupplierHistory)
    ExecSql(db, "update GOODSRECIEVED set PRODUCTNAME = ? where lower(PRODUCTNAME) = lower(cast(? as varchar(60)))",
            {r.NewName, r.OldName});
  return there;
}

}  // namespace analysis

namespace {

QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QString FailureText(const platform::Exception& e) {
  const bool lost = dmDBConnection && (dmDBConnection->QueltoDBConnection.DropIfLost() ||
                                       dmDBConnection->QueltoDBConnection.LinkLost());
  return "The product could not be renamed.\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
         "\nNothing was changed. Please try again.";
}

}  // namespace

TNameChangeForm::TNameChangeForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("NameChangeForm");
  setWindowTitle("INVENTORY CHANGE");
  SetPosition(poScreenCenter);
  auto* grid = new QGridLayout(this);
  int row = 0;
  const auto add = [&](const QString& caption, QWidget* field) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(field, row++, 1);
  };
  ProductBox = new TDBLookupBox(this);
  add("Select a Name to change", ProductBox);
  NameEdit = new QLineEdit(this);
  NameEdit->setMaxLength(analysis::kNameWidth);
  add("Enter New Name", NameEdit);
  Edit1 = new QLineEdit(this);
  Edit1->setMaxLength(analysis::kNameWidth);
  add("Invoice Description", Edit1);
  CheckBox1 = new QCheckBox("Update Sales History", this);
  grid->addWidget(CheckBox1, row++, 1);
  CheckBox2 = new QCheckBox("Update Supplier History", this);
  grid->addWidget(CheckBox2, row++, 1);
  Warning1 = new QLabel("** DO NOT USE THIS FEATURE TO CREATE\\REPLACE PRODUCT", this);
  Warning2 = new QLabel("** ONLY EDIT NAME OF SAME PRODUCT", this);
  for (QLabel* w : {Warning1, Warning2}) {
    w->setStyleSheet("color: #b00000; font-weight: bold;");
    grid->addWidget(w, row++, 0, 1, 2);
  }
  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("&Cancel", this);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  grid->addLayout(buttons, row, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  SetCancelButton(CancelButton);
  resize(520, 260);

  if (dmDBConnection) ProductBox->SetSource(stock::AllProductsSource());
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });
  for (QWidget* w : {static_cast<QWidget*>(ProductBox), static_cast<QWidget*>(NameEdit), static_cast<QWidget*>(Edit1)})
    w->installEventFilter(this);
}

void TNameChangeForm::FormShow() {
  try {
    QSqlQuery q = ExecSql(StoreDb(), "select PRODUCTNAME, INVDESCRIPTION from PRODUCT where PRODUCTID = ?",
                          {ProductBox->KeyInt()});
    if (q.next()) {
      NameEdit->setText(q.value(0).toString());
      Edit1->setText(q.value(1).toString());
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  ProductBox->setFocus();
}

bool TNameChangeForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == ProductBox) NameEdit->setFocus();
      else OkButton->setFocus();
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn && (watched == NameEdit || watched == Edit1))
    QMetaObject::invokeMethod(NameEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
  return platform::Form::eventFilter(watched, event);
}

void TNameChangeForm::OkButtonClick() {
  analysis::RProductRename r;
  r.ProductID = ProductBox->KeyInt();
  r.OldName = ProductBox->Text();
  r.NewName = NameEdit->text().trimmed();
  r.InvDescription = Edit1->text().trimmed();
  r.SalesHistory = CheckBox1->isChecked();
  r.SupplierHistory = CheckBox2->isChecked();
  const auto finish = [this](int result) {
    SetModalResult(result);
    close();
  };
  if (r.NewName.isEmpty()) return finish(platform::mrCancel);
  try {
    if (analysis::ProductNameInUse(StoreDb(), r.NewName)) {
      platform::MessageDlg("Product name " + r.NewName + " already in use!", platform::MsgType::Warning,
                           platform::mbOK);
      return finish(platform::mrCancel);
    }
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (platform::MessageDlg("Change \"" + r.OldName + "\" to \"" + r.NewName + "\"?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return finish(platform::mrCancel);
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      analysis::RenameProduct(db, r, [](int pid, const QString& name) {
        if (MainForm) MainForm->Track_Product(pid, -1, "rename", name);
      });
    });
  } catch (const platform::Exception& e) {
    // Nothing was written; the dialog stays open for another try.
    platform::MessageDlg(FailureText(e), platform::MsgType::Error, platform::mbOK);
    return;
  }
  NameEdit->setText(r.NewName);
  finish(platform::mrOk);
}

bool ShowNameChange(int pProductID, QString* pNewName) {
  if (MainForm) {
    try {
      MainForm->RefreshAllTables();
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
      return false;
    }
  }
  TNameChangeForm form;
  form.ProductBox->SetKeyValue(pProductID);
  const bool renamed = form.ShowModal() == platform::mrOk;
  if (renamed && pNewName) *pNewName = form.NameEdit->text();
  return renamed;
}
