// The processing page before a document is received: its lines, their VAT and category tools, deleting
// a line, the page's totals and its colours.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/OrderLinePricing.h"
#include "pos/purchasing/PurchaseOrderU.h"

using platform::Currency;

QVariant TfrmPurchaseOrder::ProcessValue(const char* pField) const { return GridValue(gridProcess, pField); }

// Empties the page first, so a document number of 0 or a failed read leaves no lines of the
// previous document behind. After a good read the markup is added, the first line selected and the
// totals worked out. The supplier box follows the first line and keeps its value when there are no
// lines.
void TfrmPurchaseOrder::LoadProcessDetail(const QString& pRef, int pBookOutID) {
  qProcessDetail.SetData({}, {});
  if (pBookOutID == 0) return;
  try {
    purchasing::LoadProcessLines(Db(), pRef, pBookOutID, platform::Clock::Date(), qProcessDetail);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  AddMarkupColumn();  // receiving
  SetGridRow(gridProcess, 0);
  CalcProcessTotals();
  if (!qProcessDetail.IsEmpty()) dbComboSupplier2->SetKeyValue(ProcessValue("SUPPLIERID"));
}

void TfrmPurchaseOrder::ReloadProcess(int pKeepRow) {
  if (qProcessDetail.IsEmpty()) return;
  // Both keys are read before the reload, because LoadProcessDetail empties the dataset they come
  // from.
  const QString ref = ProcessValue("REFERENCE").toString();
  const int document = ProcessValue("BOOKOUTID").toInt();
  LoadProcessDetail(ref, document);
  // A line may be gone after the reload: keeping row 4 with four lines left selects row 3, and
  // with no lines the -1 is ignored by SetGridRow.
  SetGridRow(gridProcess, std::min(pKeepRow, qProcessDetail.RecordCount() - 1));
}

void TfrmPurchaseOrder::CalcProcessTotals() {
  QList<purchasing::RProcessLine> lines;
  const int qty = qProcessDetail.FieldIndex("QTY"), cases = qProcessDetail.FieldIndex("CASESIZE"),
            cost = qProcessDetail.FieldIndex("UNITCOST"), vat = qProcessDetail.FieldIndex("ITEMVAT");
  for (int row = 0; row < qProcessDetail.RecordCount(); ++row)
    lines << purchasing::RProcessLine{qProcessDetail.Value(row, qty).toDouble(),
                                      qProcessDetail.Value(row, cases).toDouble(),
                                      Currency::FromVariant(qProcessDetail.Value(row, cost)),
                                      Currency::FromVariant(qProcessDetail.Value(row, vat))};
  const purchasing::RProcessTotals t =
      purchasing::ProcessTotals(lines, edtExpenseValue->text(), edtDiscount->text(), TaxPercent());
  edtCostExcl->setText(t.CostExcl.Format(2));
  edtVATTotal->setText(t.Vat.Format(2));
  edtTotalIncl->setText(t.Total.Format(2));
}

void TfrmPurchaseOrder::ProcessVatCalc(bool pAll) {
  if (qProcessDetail.IsEmpty()) return;
  const int current = GridRow(gridProcess);
  // Both ends are included: with five lines, pAll covers rows 0 to 4, while for a single line
  // first and last are equal.
  const int first = pAll ? 0 : current, last = pAll ? qProcessDetail.RecordCount() - 1 : current;
  const int lineField = qProcessDetail.FieldIndex("BOOKOUTITEM"), vatField = qProcessDetail.FieldIndex("VATINC"),
            costField = qProcessDetail.FieldIndex("UNITCOST");
  const double rate = TaxPercent();
  Write([&](const QSqlDatabase& db) {
    for (int row = first; row <= last; ++row) {
      const bool vat = qProcessDetail.Value(row, vatField).toString() == QLatin1String("yes");
      const Currency cost = Currency::FromVariant(qProcessDetail.Value(row, costField));
      // A line not marked for VAT is written with zero, so this also clears an amount entered
      // there before.
      purchasing::SetLineItemVat(db, qProcessDetail.Value(row, lineField).toInt(),
                                 vat ? purchasing::UnitVat(cost, 1, rate) : Currency());
    }
  });
  // The reload runs whether or not the write succeeded, so the page shows what the store holds.
  ReloadProcess(current);
}

// Writes a zero VAT amount to the selected line or to every line, whatever VATINC says. VATINC
// itself is not written here, so ProcessVatCalc can fill the amounts again.
void TfrmPurchaseOrder::ProcessVatClear(bool pAll) {
  if (qProcessDetail.IsEmpty()) return;
  const int current = GridRow(gridProcess);
  const int first = pAll ? 0 : current, last = pAll ? qProcessDetail.RecordCount() - 1 : current;
  const int lineField = qProcessDetail.FieldIndex("BOOKOUTITEM");
  Write([&](const QSqlDatabase& db) {
    for (int row = first; row <= last; ++row)
      purchasing::SetLineItemVat(db, qProcessDetail.Value(row, lineField).toInt(), Currency());
  });
  ReloadProcess(current);
}

void TfrmPurchaseOrder::ChangeItemCategoryClick() {
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("category");
  if (!ShowCatagorieForm(choice)) return;
  const QString category = choice.Key.toString();
  if (category.isEmpty() || qProcessDetail.IsEmpty()) return;
  if (platform::MessageDlg("Update category to: " + category, platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  const int current = GridRow(gridProcess);
  const int line = ProcessValue("BOOKOUTITEM").toInt();
  if (!Write([&](const QSqlDatabase& db) { purchasing::SetLineCategory(db, line, category); })) return;
  ReloadProcess(current);
}

void TfrmPurchaseOrder::BrowseCategoryClick() {
  RCatagorieChoice choice;
  choice.MakerString = QStringLiteral("category");
  // The returned choice is ignored, so no order line changes here.
  ShowCatagorieForm(choice);
}

void TfrmPurchaseOrder::ProcessDeleteClick() {
  const bool lines = !qProcessDetail.IsEmpty();
  // With lines on the page the document comes from them. Otherwise it comes from the selected list
  // row, and then nothing is deleted and the document is just loaded again.
  const QString ref = lines ? ProcessValue("REFERENCE").toString() : ListValue("REFERENCE").toString();
  const int document = lines ? ProcessValue("BOOKOUTID").toInt() : ListValue("BOOKOUTID").toInt();
  if (lines && CanEditOrder()) DeleteLine(document, ProcessValue("BOOKOUTITEM").toInt());
  if (CurrentListRow() < 0) return;
  // The document shown again, its row chosen in the list by its number.
  LoadProcessDetail(ref, document);
  const TClientDataSet* list = fOrderGrid->DataSet();
  const int refField = list->FieldIndex("REFERENCE");
  for (int row = 0; row < list->RecordCount(); ++row)
    if (list->Value(row, refField).toString() == ref) {
      SetGridRow(fOrderGrid, row);
      break;
    }
  LoadReference(ref);
}

void TfrmPurchaseOrder::RefreshTotalsClick() {
  // A cell being typed is posted first (which totals the page); then the fixed markup (receiving).
  gridProcess->PostEditor();
  // Needed although ApplyFixedMarkup totals the page too, since that returns early when the markup
  // is not fixed or the document is not pending.
  CalcProcessTotals();
  ApplyFixedMarkup();
}

std::optional<QColor> TfrmPurchaseOrder::ProcessCellColour(int pRow, const QString& pField) const {
  const auto value = [&](const char* f) { return qProcessDetail.Value(pRow, qProcessDetail.FieldIndex(f)); };
  // Strictly above 5: a cost up from 10.00 to 10.50 gives 5.00 and is not red, while 10.60 gives
  // 6.00 and is.
  if (pField == QLatin1String("PER_COST_VAR") && Currency::FromVariant(value("PER_COST_VAR")) > Currency(5))
    return QColor(Qt::red);
  // Red when the retail price is below the cost, such as 9.99 against 10.00; equal prices pass,
  // and so does a BOM value other than no. This is tested before the editable colour because
  // UNITCOST is in that list too.
  if (pField == QLatin1String("UNITCOST") && value("BOM").toString() == QLatin1String("no") &&
      Currency::FromVariant(value("RETAILPRICE")) < Currency::FromVariant(value("UNITCOST")))
    return QColor(Qt::red);
  // This list only picks the colour; BuildReceiving decides which cells accept typing.
  static const QStringList editable{"RETAILPRICE", "UNITCOST", "ITEMCODE", "QTY", "BONUS", "ITEMVAT"};
  if (editable.contains(pField) && MainForm) return MainForm->The_CL_Quelto;
  return std::nullopt;
}
