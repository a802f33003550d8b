/*
 * Shows the store's barcode layouts in a grid and lets the user add or remove one. Reading goes
 * through Store, which starts the main transaction, while adding and removing run inside
 * RunWriteUnit. After a successful write the grid is read again from the database instead of being
 * changed by hand. The id of a layout travels with its grid row, and that is what a removal uses.
 * Failures are caught in the form's methods and shown as a message.
 */
#include "pos/stockservices/BarcodeFlagU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorCommands.h"
#include "pos/stockservices/ItemCodes.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Starts the main transaction before handing out the database, so the read that follows runs
// inside it. Without a connection module it throws, so call it inside a try.
QSqlDatabase Store() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A lost link gets its own fixed message in place of the error's text. The null check matters
// because Store also throws when there is no connection module at all.
QString Why(const platform::Exception& e) {
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  return lost ? QString::fromLatin1(kLostLinkMessage) : e.Message();
}

}  // namespace

// Only builds the controls; the grid has no rows until FormShow reads them. The widgets have the
// form as parent, so Qt deletes them with it.
TBarcodeFlagForm::TBarcodeFlagForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("BarcodeFlagForm");
  setWindowTitle("Barcode flags");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* boxes = new QGridLayout;
  // Takes the member pointer by reference, so the new edit box ends up in FlagEdit or CodeEdit
  // itself.
  const auto edit = [&](QLineEdit*& e, const char* name, const char* caption, int row) {
    auto* l = new QLabel(QLatin1String(caption), this);
    e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    l->setBuddy(e);
    boxes->addWidget(l, row, 0);
    boxes->addWidget(e, row, 1);
  };
  edit(FlagEdit, "FlagEdit", "Flag", 0);
  edit(CodeEdit, "CodeEdit", "Code size", 1);
  cbPriceSize = new QComboBox(this);
  cbPriceSize->setObjectName("cbPriceSize");
  // This box stands where the label of PriceEdit would be and says what the size means.
  // AddButtonClick compares the chosen text with "Weight Size", so a caption changed only here
  // would make every new flag a price flag.
  cbPriceSize->addItems({"Price Size", "Weight Size"});
  boxes->addWidget(cbPriceSize, 2, 0);
  PriceEdit = new QLineEdit(this);
  PriceEdit->setObjectName("PriceEdit");
  boxes->addWidget(PriceEdit, 2, 1);
  AddButton = new QPushButton("Add", this);
  AddButton->setObjectName("AddButton");
  RemoveButton = new QPushButton("Remove", this);
  RemoveButton->setObjectName("RemoveButton");
  // In a dialog an auto-default button can be pressed by Enter in an edit box; turning it off
  // leaves adding and removing to a deliberate click.
  for (QPushButton* b : {AddButton, RemoveButton}) b->setAutoDefault(false);
  boxes->addWidget(AddButton, 0, 2);
  boxes->addWidget(RemoveButton, 1, 2);
  boxes->setColumnStretch(1, 1);
  root->addLayout(boxes);

  DBGrid1 = new QTableWidget(0, 4, this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setHorizontalHeaderLabels({"Flag", "Code Size", "Flag Type", "Size"});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  root->addWidget(DBGrid1, 1);
  resize(420, 360);

  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
}

// The result is not needed here, since RefreshGrid has already told the user about a failed read.
void TBarcodeFlagForm::FormShow() { RefreshGrid(); }

// Reads everything before touching the grid, so a failed read leaves the old rows standing and
// returns false.
bool TBarcodeFlagForm::RefreshGrid() {
  QList<stock::RBarcodeLayout> layouts;
  try {
    layouts = stock::ReadBarcodeLayouts(Store());
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The barcode flags could not be read.\n" + Why(e), platform::MsgType::Error,
                         platform::mbOK);
    return false;
  }
  // Taken before the row count changes, since that can move the current row. After removing the
  // last of five rows keep is 4 and is clamped to 3; with no current row, -1 becomes 0. An empty
  // list must skip the clamp, whose upper bound would be -1.
  const int keep = DBGrid1->currentRow();
  DBGrid1->setRowCount(int(layouts.size()));
  for (int r = 0; r < layouts.size(); ++r) {
    const stock::RBarcodeLayout& l = layouts[r];
    const QStringList cells{l.Flag, QString::number(l.CodeSize), l.BarType, QString::number(l.PriceSize)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // The id is stored only on the first column's item, where CurrentID looks for it.
      if (c == 0) item->setData(Qt::UserRole, l.PerBarcodeID);
      DBGrid1->setItem(r, c, item);
    }
  }
  if (!layouts.isEmpty()) DBGrid1->setCurrentCell(std::clamp(keep, 0, int(layouts.size()) - 1), 0);
  return true;
}

// Returns 0 when no row is current, as in an empty grid, where item() gives null.
int TBarcodeFlagForm::CurrentID() const {
  const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), 0);
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TBarcodeFlagForm::AddButtonClick() {
  const stock::RNewBarcodeFlag flag{FlagEdit->text(), CodeEdit->text(), PriceEdit->text(),
                                    cbPriceSize->currentText() == QLatin1String("Weight Size")};
  // Filled inside the write unit and read after it. The check and the insert use the same database
  // and unit, and a refusal is not an exception: the unit simply ends without an insert.
  std::optional<QString> refused;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      refused = stock::CheckBarcodeFlag(db, flag);
      if (!refused) stock::InsertBarcodeFlag(db, flag);
    });
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The barcode flag was not added.\n" + Why(e), platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Shown only after the write unit has returned, so it does not stay open while the user reads
  // the message.
  if (refused) {
    platform::ShowMessage(*refused);
    return;
  }
  RefreshGrid();
}

void TBarcodeFlagForm::RemoveButtonClick() {
  // With no row chosen the click does nothing. Otherwise the layout is deleted at once, without a
  // question.
  const int id = CurrentID();
  if (id == 0) return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { stock::DeleteBarcodeFlag(db, id); });
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The barcode flag was not removed.\n" + Why(e), platform::MsgType::Error, platform::mbOK);
    return;
  }
  RefreshGrid();
}
