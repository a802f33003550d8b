// The frame construction screen's component list, mount grid and totals: adding mouldings, materials,
// glass and extras, deleting and clearing, and the totals after every change.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <algorithm>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/FramingStore.h"
#include "pos/framing/FramesU.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Column order of the component grid. AddToSGrid writes its cells in this order and ComponentLines
// reads columns 0, 1 and 6 by number, so moving a column means changing both.
constexpr int kSCols = 8;
const char* const kSHeaders[kSCols] = {"DESCRIPTION", "TYPE", "MEDIUM", "SUPPLIER", "CODE", "COST code", "TOTAL", "P_ID"};
const int kSWidths[kSCols] = {265, 80, 80, 75, 75, 75, 50, 50};
// Row 0 of the mount grid holds the headings, so 19 rows are left for sizes. Columns 6 and 7 are
// addressed by number in GetUGridTotal.
constexpr int kURows = 20, kUCols = 8;
const char* const kUHeaders[kUCols] = {"", "MOUNT: DESCRIPTION", "L", "R", "T", "B", "across", "down"};
const int kUWidths[kUCols] = {15, 230, 24, 24, 24, 24, 34, 31};

using framing::Store;

// A QTableWidget cell that was never written has no item; it reads as empty text here, so callers
// can walk whole rows without null checks.
QString Cell(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid->item(row, col);
  return item ? item->text() : QString();
}

// Reuses an existing item, which keeps its flags; a new item is made only where there is none, as
// after clearContents(). The grid owns the item.
void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
  if (QTableWidgetItem* item = grid->item(row, col))
    item->setText(text);
  else
    grid->setItem(row, col, new QTableWidgetItem(text));
}

// The headings are ordinary cells in row 0, not Qt's own header, which is why the loops over data
// rows start at 1. The row and column counts must be set before this runs.
void Headers(QTableWidget* grid, const char* const* headers, const int* widths, int cols) {
  for (int c = 0; c < cols; ++c) {
    SetCell(grid, 0, c, QString::fromLatin1(headers[c]));
    if (QTableWidgetItem* item = grid->item(0, c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // The designed width, or the header's when this font needs more.
    const int header = grid->fontMetrics().horizontalAdvance(QString::fromLatin1(headers[c])) + 12;
    // For a designed width of 24 the column gets at least 30 pixels; a heading whose text measures
    // 40 needs 52 and wins.
    grid->setColumnWidth(c, std::max(widths[c] + 6, header));
  }
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
}

// Hands the pricing functions their VAT and discount arithmetic as callbacks, so they need no
// access to the main form. Without a main form the money helpers do the work, with 0 as their last
// argument.
framing::RTaxes Taxes() {
  framing::RTaxes t;
  if (MainForm) {
    t.InclVAT = [](double price, int qty) { return MainForm->PInclVAT(price, qty); };
    t.DiscountP = [](double retail, double disc, double qty) { return MainForm->GetDiscountP(retail, disc, qty); };
  } else {
    t.InclVAT = [](double price, int qty) { return money::InclVat(price, qty, 0); };
    t.DiscountP = [](double retail, double disc, double qty) { return money::DiscountedInclVat(retail, disc, qty, 0); };
  }
  return t;
}

void Info(const QString& text) { platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK); }
void Warn(const QString& text) { platform::MessageDlg(text, platform::MsgType::Warning, platform::mbOK); }
// An amount typed beyond what money holds leaves the totals as they were.
void TooLarge() { Warn("The amount is too large."); }

}  // namespace

QString TFramesMainForm::PTEdit() const { return fPTEdit->text(); }

void TFramesMainForm::SetPTEdit(const QString& pTotal) { fPTEdit->setText(pTotal); }

void TFramesMainForm::AddToSGrid(const QString& Desc, const QString& F_Code, const QString& Sup_Code,
                                 const QString& C_Code, const QString& T_type, const QString& Medium, Currency Tot,
                                 int P_PIDP) {
  // The last row is kept blank as the place for the next line. With the heading and one blank row
  // (count 2) the line goes into row 1 and the count becomes 3. A grid with only its heading row
  // would have the heading overwritten, so ClearSGrid must have set it up first.
  const int row = SGrid->rowCount() - 1;
  // The order follows the grid, not the parameters: the supplier comes before the frame code here,
  // the other way round in the parameter list.
  const QString cells[kSCols] = {Desc.toUpper(),     T_type.toUpper(), Medium.toUpper(), Sup_Code.toUpper(),
                                 F_Code.toUpper(),   C_Code.toUpper(), Tot.Format(2),    QString::number(P_PIDP)};
  for (int c = 0; c < kSCols; ++c) SetCell(SGrid, row, c, cells[c]);
  SGrid->setRowCount(row + 2);
  GetSGridTotal();
  Changed();
}

// Skips the heading but passes on blank rows too: the trailing one and those emptied by
// DeleteSGrid.
QList<framing::RComponentLine> TFramesMainForm::ComponentLines() const {
  QList<framing::RComponentLine> lines;
  for (int r = 1; r < SGrid->rowCount(); ++r) lines.append({Cell(SGrid, r, 0), Cell(SGrid, r, 1), Cell(SGrid, r, 6)});
  return lines;
}

int TFramesMainForm::Check_Glass() const { return framing::CountGlass(ComponentLines()); }

void TFramesMainForm::Glass_warn(bool WarnFlag) {
  // The job counts as changed even when the caller wants no warning.
  Changed();
  if (!WarnFlag) return;
  const QString warning = framing::GlassWarning(Check_Glass(), FloatBox->currentText() == QLatin1String("yes"));
  if (!warning.isEmpty()) Warn(warning);
}

void TFramesMainForm::FloatBoxChange() { Glass_warn(true); }

// Recomputes every total from the text on screen, so it has to run after a field or line has been
// updated. Fields and members are assigned only once FrameTotals has returned; on overflow they
// all keep their previous values.
void TFramesMainForm::GetSGridTotal() {
  framing::RFrameTotals t;
  try {
    t = framing::FrameTotals(ComponentLines(), DiscEdit->text(), DiscPEdit->text(), fPTEdit->text(), QtyEdit->text(),
                             Taxes());
  } catch (const std::overflow_error&) {
    TooLarge();
    return;
  }
  P_Tot = t.PTot;
  // An unusable shop print value is reported but does not stop the update; the text is selected so
  // that it can be typed over.
  if (t.PrintInvalid) {
    Warn("Only enter currency values for shop print");
    fPTEdit->selectAll();
  }
  TotExEdit->setText(t.Sum.Format(2));
  // The sum of the lines before discount. Both discount handlers convert between amount and
  // percentage on this base.
  G_total = t.Sum;
  NewTEdit->setText(t.Net.Format(2));
  Tot_Value = t.TotValue;
  TotalEdit->setText(t.TotValue.Format(2));
  VATEdit->setText(t.Vat.Format(2));
  set_NewTot();
  AllTotEdit->setText(t.AllTotal.Format(2));
  // The member follows the field only for a whole quantity; otherwise it keeps the last value it
  // was given.
  if (t.Qty == framing::RFrameTotals::QtyWhole) All_Tot_Value = t.AllTotal;
  if (t.Qty == framing::RFrameTotals::QtyInvalid) {
    platform::MessageDlg("Enter integer value for QTY", platform::MsgType::Confirmation, platform::mbOK);
    // The quantity field is on page 1 while the lists are on page 2, so the page is brought up
    // before the field gets the focus.
    ShowPage(1);
    QtyEdit->setFocus();
  }
}

void TFramesMainForm::set_NewTot() {
  // The net total is shown only while both discount fields hold text.
  const bool show = !DiscEdit->text().trimmed().isEmpty() && !DiscPEdit->text().trimmed().isEmpty();
  NewTLabel->setVisible(show);
  NewTEdit->setVisible(show);
}

void TFramesMainForm::DiscEditChange() {
  // Amount and percentage fill each other in. Only the field being typed in may drive the other,
  // so text set by code is ignored here.
  if (!DiscEdit->hasFocus()) return;
  QString p;
  try {
    p = framing::DiscountPercentText(DiscEdit->text(), G_total);
  } catch (const std::overflow_error&) {
    TooLarge();
  }
  // Keeps the write to the percentage field from being signalled as an edit of its own.
  const QSignalBlocker block(DiscPEdit);
  DiscPEdit->setText(p);
  Changed();
  // Comes last because the totals read both discount fields.
  GetSGridTotal();
}

// The reverse of DiscEditChange: the typed percentage becomes an amount, with the tax callbacks
// taking part in the conversion.
void TFramesMainForm::DiscPEditChange() {
  if (!DiscPEdit->hasFocus()) return;
  QString amount;
  try {
    amount = framing::DiscountAmountText(DiscPEdit->text(), G_total, Taxes());
  } catch (const std::overflow_error&) {
    TooLarge();
  }
  const QSignalBlocker block(DiscEdit);
  DiscEdit->setText(amount);
  Changed();
  GetSGridTotal();
}

void TFramesMainForm::QtyEditChange() {
  // While a job is being loaded, a quantity set by code must not mark it as changed.
  if (fLoading) return;
  Changed();
  Qty2Edit->setText(QtyEdit->text());
  if (QtyEdit->hasFocus()) GetSGridTotal();
}

// ---- Adding components ----

Currency TFramesMainForm::Calculate_Molding() {
  // Zero is the result for every failure, and the user has been told why by then, so callers just
  // stop on zero.
  const framing::RUnitedCm united = framing::CheckUnitedCm(UnitedEdit->text());
  if (!united.Value) {
    platform::MessageDlg(united.Message, united.IsError ? platform::MsgType::Error : platform::MsgType::Information,
                         platform::mbOK);
    UnitedEdit->setFocus();
    return {};
  }
  if (PriceBox->currentText().isEmpty()) {
    Info("Select Price Code!");
    PriceBox->setFocus();
    return {};
  }
  if (MoldingBox->currentText().isEmpty()) {
    Info("Select Molding Code!");
    MoldingBox->setFocus();
    return {};
  }
  try {
    // Two lookups: the moulding code and united size give a size, then the price code and that
    // size give the price. A size of 0 means the code was not found, so the second lookup is
    // skipped.
    const int size = framing::Get_molding(Store(), MoldingBox->currentText(), *united.Value);
    if (size == 0) {
      Warn("Molding Code was not found!");
      return {};
    }
    const Currency price = framing::Get_Price(Store(), PriceBox->currentText(), size);
    if (price.IsZero()) Warn("Price Code was not found!");
    return price;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return {};
  }
}

void TFramesMainForm::MoldingAddBClick() {
  const Currency price = Calculate_Molding();
  if (price.IsZero()) return;
  const QString code = PriceBox->currentText() + "/" + MoldingBox->currentText();
  platform::Dialogs& d = platform::Dialogs::Instance();
  QString text;
  // Cancelling the description keeps the bare code. Price code "A", moulding "12" and text "oak"
  // give "A/12 oak", which AddToSGrid turns into upper case.
  const QString description = d.InputQuery("Description", "Enter description", text) ? code + " " + text : code;
  QString supplier;
  if (!d.InputQuery("Supplier", "Enter supplier", supplier)) supplier.clear();
  QString frameCode;
  // Description and supplier may be left out, but without a frame code nothing is added.
  if (!d.InputQuery("Frame Code for: " + description, "Enter Frame Code", frameCode) || frameCode.trimmed().isEmpty())
    return;
  AddToSGrid(description, frameCode, supplier, QString(), "MOULDINGS", QString(), price, 0);
  PDescEdit->setFocus();
}

// Same contract as Calculate_Molding: zero means no price and a message already shown. One lookup
// by material and united size is enough here.
Currency TFramesMainForm::calculate_materials() {
  const framing::RUnitedCm united = framing::CheckUnitedCm(UnitedEdit->text());
  if (!united.Value) {
    platform::MessageDlg(united.Message, united.IsError ? platform::MsgType::Error : platform::MsgType::Information,
                         platform::mbOK);
    UnitedEdit->setFocus();
    return {};
  }
  if (MaterialBox->currentText().isEmpty()) {
    Info("Select Material first!");
    MaterialBox->setFocus();
    return {};
  }
  try {
    const Currency price = framing::get_materials(Store(), MaterialBox->currentText(), *united.Value);
    if (price.IsZero()) Warn("Material Price was not found!");
    return price;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return {};
  }
}

void TFramesMainForm::MaterialAddBClick() {
  const Currency price = calculate_materials();
  if (price.IsZero()) return;
  const QString material = MaterialBox->currentText();
  if (!framing::IsGlass(material)) {
    AddToSGrid(material, QString(), QString(), QString(), QString(), QString(), price, 0);
  } else {
    // The number of panes is settled before the loop, since each added line changes what
    // Check_Glass counts.
    const int add = framing::GlassLinesToAdd(Check_Glass(), FloatBox->currentText() == QLatin1String("yes"));
    for (int i = 0; i < add; ++i) AddToSGrid(material, QString(), QString(), QString(), "GLASS", QString(), price, 0);
  }
  MaterialBox->setFocus();
}

void TFramesMainForm::ExtraAddBClick() {
  if (ExtraBox->currentIndex() < 0) {
    Warn("Please select an extra charge!");
    ExtraBox->setFocus();
    return;
  }
  const QString entry = ExtraBox->currentText();
  Currency price;
  try {
    // The price is looked up by the id stored with the entry, not by its text. If no row comes
    // back the price stays zero and the line can still be added.
    QSqlQuery q = ExecSql(Store(), "select PRICE from FEXTRAC where EXTRACID = ?", {ExtraBox->currentData()});
    if (q.next()) price = Currency::FromVariant(q.value(0));
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (platform::MessageDlg("Add " + entry + " to list?", platform::MsgType::Confirmation, platform::mbYesNo) ==
      platform::mrNo)
    return;
  AddToSGrid(entry, QString(), QString(), QString(), "EXTRA", QString(), price, 0);
}

void TFramesMainForm::PDescAddBClick() {
  if (PDescEdit->text().trimmed().isEmpty()) {
    Warn("Please enter description!");
    PDescEdit->setFocus();
    return;
  }
  QString answer;
  if (!platform::Dialogs::Instance().InputQuery("Price for Extra", "Enter price (excl VAT)", answer)) return;
  // A blank answer means a price of 0, and such a line is accepted, unlike a moulding or material
  // without a price. Cancelling adds nothing.
  if (answer.trimmed().isEmpty()) answer = "0";
  const std::optional<Currency> price = Currency::Parse(answer);
  if (!price) {
    Warn("Please only enter currency values!");
    return;
  }
  AddToSGrid(PDescEdit->text(), QString(), QString(), QString(), "EXTRA", QString(), *price, 0);
  ExtraBox->setFocus();
}

// ---- Deleting and clearing ----

void TFramesMainForm::DeleteSGrid() {
  // The current row is -1 when no cell is current and 0 on the heading; neither may be deleted.
  const int row = SGrid->currentRow();
  const QString description = row >= 1 ? Cell(SGrid, row, 0) : QString();
  if (row < 1 || framing::IsEmptyLine(description)) {
    platform::MessageDlg("The row you selected is empty!", platform::MsgType::Confirmation, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("WARNING! Delete selected entry => \"" + description + "\" from frame construction?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrNo)
    return;
  // The row is emptied, not removed, so the rows below keep their positions. New lines still go to
  // the last row, not into the gap.
  for (int c = 0; c < kSCols; ++c) SetCell(SGrid, row, c, QString());
  GetSGridTotal();
}

void TFramesMainForm::Delete1Click() {
  DeleteSGrid();
  Changed();
}

void TFramesMainForm::ClearPriceList1Click() {
  if (platform::MessageDlg("WARNING! Delete entire price list from frame construction?", platform::MsgType::Warning,
                           platform::mbYesNo) == platform::mrNo)
    return;
  // ClearSGrid does not call Changed() itself, so that is left to the caller.
  ClearSGrid();
  Changed();
}

void TFramesMainForm::ClearMountClick() {
  ClearUGrid();
  Changed();
}

void TFramesMainForm::ClearSGrid() {
  // This deletes the heading items as well, so Headers has to run again once the grid has its
  // size. Two rows remain: the heading and the blank row AddToSGrid needs.
  SGrid->clearContents();
  SGrid->setRowCount(2);
  SGrid->setColumnCount(kSCols);
  Headers(SGrid, kSHeaders, kSWidths, kSCols);
  for (QLineEdit* e : {DiscPEdit, DiscEdit, fPTEdit}) {
    // The three fields are cleared silently so that the totals are worked out once, at the end,
    // with all of them empty.
    const QSignalBlocker block(e);
    e->clear();
  }
  GetSGridTotal();
}

void TFramesMainForm::ClearUGrid() {
  // The earlier value is put back at the end, not plain false, so a clear made during a load does
  // not end the loading state early.
  const bool was = fLoading;
  fLoading = true;
  UGridN->clearContents();
  UGridN->setRowCount(kURows);
  UGridN->setColumnCount(kUCols);
  Headers(UGridN, kUHeaders, kUWidths, kUCols);
  SetCell(UGridN, 1, 1, "ARTWORK SIZE");
  // Row 2 is labelled 1 and row 8 is labelled 7; row 1 is the artwork itself.
  for (int r = 2; r <= 8; ++r) SetCell(UGridN, r, 0, QString::number(r - 1));
  fLoading = was;
}

// ---- Mount sizes ----

void TFramesMainForm::GetUGrid_AD() {
  framing::TMountCells cells(UGridN->rowCount());
  for (int r = 0; r < UGridN->rowCount(); ++r)
    for (int c = 0; c < kUCols; ++c) cells[r] << Cell(UGridN, r, c);
  // Works on a copy of the grid's text. The copy is written back even when the result is false,
  // and the warning comes after that.
  const bool ok = framing::MountAcrossDown(cells, UGridN->currentRow());
  const bool was = fLoading;
  fLoading = true;
  // Only cells that differ are written, and number and description are left alone. fLoading marks
  // these writes as the form's own.
  for (int r = 1; r < UGridN->rowCount(); ++r)
    for (int c = 2; c < kUCols; ++c)
      if (Cell(UGridN, r, c) != cells[r][c]) SetCell(UGridN, r, c, cells[r][c]);
  fLoading = was;
  if (!ok) Warn("Only enter integer values!");
}

void TFramesMainForm::GetUGridTotal() {
  framing::TMountCells cells(UGridN->rowCount());
  for (int r = 0; r < UGridN->rowCount(); ++r)
    for (int c = 0; c < kUCols; ++c) cells[r] << Cell(UGridN, r, c);
  const std::optional<QString> total = framing::MountTotal(cells, UGridN->currentRow());
  // No total could be made: across and down of the current row are blanked and the previous united
  // size stays in its field. The row check spares the heading and covers a grid with no current
  // row.
  if (!total) {
    const bool was = fLoading;
    fLoading = true;
    const int row = UGridN->currentRow();
    if (row >= 1)
      for (int c : {6, 7}) SetCell(UGridN, row, c, QString());
    fLoading = was;
    Warn("Only enter real values!");
    return;
  }
  United2Edit->setText(*total);
  Changed();
}
