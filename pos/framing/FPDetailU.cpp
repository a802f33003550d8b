/*
 * Lets the user pick a supplier and a category from two lookup boxes and keeps the chosen ids in
 * the YOURINFO row with YOURKEY 1. Showing the form loads both lists and then preselects the ids
 * read through the main form's company fields. OK insists on both choices before it writes them
 * together in one write unit, updating the row or inserting it if there is none. Cancel closes
 * without writing.
 */
#include "pos/framing/FPDetailU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// The id column serves as the key, and that key is the number OKBClick stores in FPCAT.
std::shared_ptr<TLookupSource> CategorySource() {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      QStringLiteral("select C.CATEGORYID, C.CATEGORY from CATEGORY C"), QStringLiteral("C.CATEGORY"),
      QStringLiteral("C.CATEGORYID"), QString(), {}, false});
}

// The company row's id field; nullopt for a value that is no whole number ("N\A" when there is no row).
std::optional<int> CompanyId(const QString& field) {
  if (!MainForm) return std::nullopt;
  try {
    bool ok = false;
    const int id = MainForm->Get_CompInfo(field).trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
  } catch (const platform::Exception& e) {
    // A failed read is reported and then treated like a missing value, so the form still opens
    // with that box blank.
    ShowStoreReadFailure(e);
    return std::nullopt;
  }
}

}  // namespace

TFPDetailForm::TFPDetailForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("FPDetailForm");
  setWindowTitle("Product details");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  CompNameBox = new TDBLookupBox(this);
  CompNameBox->setObjectName("CompNameBox");
  CompNameBox->setMinimumWidth(260);
  CatDBComboBox = new TDBLookupBox(this);
  CatDBComboBox->setObjectName("CatDBComboBox");
  fields->addRow(new QLabel("Supplier", this), CompNameBox);
  fields->addRow(new QLabel("Category", this), CatDBComboBox);
  root->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKB = new QPushButton("OK", this);
  OKB->setObjectName("OKB");
  OKB->setDefault(true);
  CancelB = new QPushButton("Cancel", this);
  CancelB->setObjectName("CancelB");
  buttons->addWidget(OKB);
  buttons->addWidget(CancelB);
  root->addLayout(buttons);
  SetCancelButton(CancelB);
  connect(OKB, &QPushButton::clicked, this, [this] { OKBClick(); });
  connect(CancelB, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); close(); });
}

// The sources are set before the keys, since a key needs a list to be found in. Clearing in
// between drops the choice of an earlier showing, which would otherwise remain when CompanyId has
// no value to give.
void TFPDetailForm::FormShow() {
  CompNameBox->SetSource(stock::SupplierListSource());
  CatDBComboBox->SetSource(CategorySource());
  CompNameBox->Clear();
  CatDBComboBox->Clear();
  if (const std::optional<int> s = CompanyId("FPSupp")) CompNameBox->SetKeyValue(*s);
  if (const std::optional<int> c = CompanyId("FPCat")) CatDBComboBox->SetKeyValue(*c);
}

void TFPDetailForm::OKBClick() {
  // Both checks come before any database work, and each returns with the form still open so the
  // user can complete the choice.
  if (!CompNameBox->KeyValue().isValid()) {
    platform::MessageDlg("Please select supplier", platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (!CatDBComboBox->KeyValue().isValid()) {
    platform::MessageDlg("Please select category", platform::MsgType::Information, platform::mbOK);
    return;
  }
  const int supplier = CompNameBox->KeyInt();
  const int category = CatDBComboBox->KeyInt();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The count decides between update and insert, so a database without the company row gets
      // one on the first OK. An existing row has just its two id columns changed.
      QSqlQuery q = ExecSql(db, "select count(*) from YOURINFO where YOURKEY = 1");
      if (q.next() && q.value(0).toInt() > 0) {
        ExecSql(db, "update YOURINFO set FPSUPP = ?, FPCAT = ? where YOURKEY = 1", {supplier, category});
      } else {
        // The new key is drawn through the same connection the write unit passed in, and the
        // insert that uses it follows in that unit.
        const qint64 id = TdmDBConnection::GetNextGenValue(QStringLiteral("YOURINFO"), db);
        ExecSql(db, "insert into YOURINFO (MYINFOID, YOURKEY, FPSUPP, FPCAT) values (?, 1, ?, ?)",
                {id, supplier, category});
      }
    });
  } catch (const platform::Exception&) {
    platform::MessageDlg("There is a proble with \"Your info\". (code 1)", platform::MsgType::Error, platform::mbOK);
  }
  SetModalResult(platform::mrOk);
  close();
}
