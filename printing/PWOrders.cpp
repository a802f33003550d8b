// The order tickets of a table per print location, the app receipt and the case-lot order.
#include "printing/PWOrders.h"

#include <QtCore/QLocale>
#include <array>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "printing/PWPrinters.h"
#include "printing/PWReportForm.h"
#include "shared/OrderSnapshot.h"

namespace printworks {

namespace {

// Rows of an order are sorted into tickets, one per print location, and sent to the printer the
// registry names for each. Run reads both boxes, loads the layout and fills the heading once;
// Print_Location_Ticket then goes through the rows for each location, with Taken choosing them and
// Line writing them. New orders draw on the order box, re-sends on the confirmed box. The tickets
// share one form, so its lines are cleared before each. The receipt and the case-lot order use
// forms of their own and skip the location logic.
struct RLocation {
  const char* name;
  const char* printerKey;
  const char* printerValue;
  const char* copiesValue;  // nullptr: always one copy
};

// The location name in a row and the registry names differ from the third entry on: "bar" prints
// on the printer stored under "kitchen2", while "kitchen2" uses "kitchen3". Rows are matched by
// the first column, printers are looked up by the second.
const std::array<RLocation, 7> kLocations = {{
    {"slip", "slip_p", "thermal", nullptr},
    {"kitchen", "kitchen_p", "kitchen", "kitchen_qty"},
    {"bar", "kitchen2_p", "kitchen2", "kitchen2_qty"},
    {"kitchen2", "kitchen3_p", "kitchen3", "kitchen3_qty"},
    {"bar2", "kitchen4_p", "kitchen4", "kitchen4_qty"},
    {"kitchen3", "kitchen5_p", "kitchen5", "kitchen5_qty"},
    {"bar3", "kitchen6_p", "kitchen6", "kitchen6_qty"},
}};

// These locations are used only for the "per item" print type, once for each item group.
const std::array<RLocation, 3> kLabelLocations = {{
    {"Order_Label_1", "Order_Label_1", "Order_Label_1", "Order_Label_1_Qty"},
    {"Order_Label_2", "Order_Label_2", "Order_Label_2", "Order_Label_2_Qty"},
    {"Order_Label_3", "Order_Label_3", "Order_Label_3", "Order_Label_3_Qty"},
}};

// Removes the digits 1 to 4 wherever they stand, so "kitchen2" becomes "kitchen" and
// "Order_Label_3" becomes "Order_Label_".
QString WithoutDigits(QString location) {
  for (const QChar d : {u'1', u'2', u'3', u'4'}) location.remove(d);
  return location;
}

// The rows of a box; a cell written empty is held as one blank, as the tickets' line rules expect.
QList<QStringList> ReadBox(const QByteArray& stream) {
  QList<QStringList> rows;
  // The till writes Windows-1252; a stream that starts with a byte-order mark says its own encoding.
  QString unicode;
  if (stream.startsWith("\xEF\xBB\xBF")) {
    unicode = QString::fromUtf8(stream.mid(3));
  } else if (stream.startsWith("\xFF\xFE")) {
    // The two mark bytes are skipped and the rest is counted in units of two: 12 bytes give 5
    // units, and an odd last byte is left out.
    unicode = QString::fromUtf16(reinterpret_cast<const char16_t*>(stream.constData() + 2), (stream.size() - 2) / 2);
  }
  // A null text means no mark was found; the stream then goes to ordersnapshot::Read.
  if (!unicode.isNull()) {
    for (const platform::CsvRecord& record : platform::ReadCsvRecords(unicode)) {
      // Later code reads cells by fixed index, up to row[15], without checking the length, so
      // short records are filled up to kCells.
      QStringList cells = record.Fields;
      while (cells.size() < ordersnapshot::kCells) cells << QString();
      rows << cells;
    }
  } else {
    rows = ordersnapshot::Read(stream);
  }
  // An empty text cell thus starts with a blank, and the re-send loop counts such a row as a
  // modifier of the line above it.
  for (QStringList& row : rows)
    for (QString& cell : row)
      if (cell.isEmpty()) cell = QStringLiteral(" ");
  return rows;
}

class TOrderTickets {
public:
  TOrderTickets(const ROrderJob& job) : fJob(job) {}

  QString Run();

private:
  // A null groupKey means an ordinary ticket; otherwise it points to the item key, cell 15, whose
  // labels are wanted.
  void Print_Location_Ticket(const RLocation& location, const QString* groupKey);
  bool Taken(const QStringList& row, const QString& location, bool kitchen, const QString* groupKey, bool resend) const;
  QString Line(const QStringList& row, bool hashRule) const;

  // Held by reference, so the job must outlive this object; Print_Orders_Job keeps both within one
  // call.
  const ROrderJob& fJob;
  TfrmReportForm fForm;
  QList<QStringList> fOrderBox, fConfirmedBox;
  QStringList fMessages;
};

bool TOrderTickets::Taken(const QStringList& row, const QString& location, bool kitchen, const QString* groupKey,
                          bool resend) const {
  const QString& cell = row[4];
  const bool matches = cell == location || Location_Matches(cell, location);
  // The kitchen also takes rows with a blank location, so a row nobody assigned still reaches a
  // ticket.
  if (kitchen) return cell.trimmed().isEmpty() || matches;
  if (!groupKey) return matches;
  // A new order's label lines go by their own location only; a re-send takes the "all" words too.
  return (resend ? matches : cell == location) && row[15] == *groupKey;
}

QString TOrderTickets::Line(const QStringList& row, bool hashRule) const {
  // A text with "#" drops the quantity cell: "2" and "Burger" give "2 Burger", but "2" and "#no
  // salt" give " #no salt".
  if (hashRule && row[1].contains(QLatin1Char('#'))) return QLatin1Char(' ') + row[1];
  return row[0] + QLatin1Char(' ') + row[1];
}

void TOrderTickets::Print_Location_Ticket(const RLocation& location, const QString* groupKey) {
  const QString name = QLatin1String(location.name);
  const bool kitchen = name == QLatin1String("kitchen");
  // The hash rule holds on kitchen tickets, and on re-sent modifier lines of every location but labels.
  fForm.NewOrderM.clear();
  if (!fJob.ResendFlag) {
    for (const QStringList& row : fOrderBox) {
      // In a new order each row is judged by itself, modifiers included; rows without text are
      // skipped.
      if (row[1].trimmed().isEmpty() || !Taken(row, name, kitchen, groupKey, false)) continue;
      fForm.NewOrderM << Line(row, kitchen);
    }
  } else {
    for (qsizetype i = 0; i < fConfirmedBox.size(); ++i) {
      const QStringList& row = fConfirmedBox[i];
      const QString number = row[3].trimmed();
      // Only a row with a line number in cell 3 and "reprint" in cell 6 starts a re-sent item.
      if (number.isEmpty() || row[6].trimmed() != QLatin1String("reprint")) continue;
      bool ok = false;
      const int lineNo = number.toInt(&ok);
      // A number such as "12a" is thrown up to Run, which ends the remaining tickets and reports
      // it.
      if (!ok) throw platform::Exception(QStringLiteral("\"%1\" is not a valid integer value").arg(number));
      if (lineNo == 0) continue;
      if (Taken(row, name, kitchen, groupKey, true)) {
        if (groupKey) {
          // Labels take the quantity from cell 7 when cell 0 is blank.
          const QString quantity = row[0].trimmed().isEmpty() ? row[7] : row[0];
          fForm.NewOrderM << quantity + QLatin1Char(' ') + row[1];
        } else {
          fForm.NewOrderM << Line(row, kitchen);
        }
      }
      // The rows straight after an item whose text starts with a blank are its modifiers; the
      // first other row ends them. Each goes by its own location, so a modifier can print where
      // its item does not.
      for (qsizetype j = i + 1; j < fConfirmedBox.size() && fConfirmedBox[j][1].startsWith(QLatin1Char(' ')); ++j) {
        const QStringList& modifier = fConfirmedBox[j];
        if (Taken(modifier, name, kitchen, groupKey, true)) fForm.NewOrderM << Line(modifier, !groupKey);
      }
    }
  }
  // This comes before the printer lookup, so a location without lines gives neither a ticket nor a
  // message about its printer.
  if (fForm.NewOrderM.isEmpty() || fForm.NewOrderM.join(QString()).trimmed().isEmpty()) return;
  // A preview shows the ticket once and ignores both the printer and the copies set for the
  // location.
  if (fJob.PreviewFlag) {
    fForm.frxOrderRep.Prepare().ShowPreview();
    return;
  }
  const RLocationPrinter printer = Get_Location_Printer(QLatin1String(location.printerKey));
  if (!printer.Found) {
    // A location with no printer set prints nothing by design; one whose printer cannot be reached is told.
    if (!printer.Name.isEmpty())
      fMessages << QStringLiteral("The %1 ticket did not print on \"%2\": no printer is installed").arg(name, printer.Name);
    return;
  }
  try {
    fForm.frxOrderRep.printerName = printer.Name;
    // The pages are prepared once and the same pages are sent for each copy: 3 sends them three
    // times, 0 sends nothing.
    const platform::PreparedReport pages = fForm.frxOrderRep.Prepare();
    for (int copy = 0; copy < printer.Copies; ++copy) PrintPages(pages, printer.Name);
  } catch (const std::exception& e) {
    // The other locations still print; the caller is told which ticket did not.
    fMessages << QStringLiteral("The %1 ticket did not print on \"%2\": %3").arg(name, printer.Name, QString::fromUtf8(e.what()));
  }
}

QString TOrderTickets::Run() {
  fOrderBox = ReadBox(fJob.Stream_Order_Box);
  fConfirmedBox = ReadBox(fJob.Stream_Confirmed_Box);
  try {
    // All tickets need the layout, so a failure here ends the job before any of them prints.
    fForm.ReportLoad(fJob.pPrintTyp_Ins);
  } catch (const std::exception& e) {
    return QStringLiteral("No order ticket was printed: the ticket layout %1 could not be loaded: %2")
        .arg(TfrmReportForm::OrderLayoutFile(fJob.pPrintTyp_Ins), QString::fromUtf8(e.what()));
  }
  fForm.gopentable_ID_Var = fJob.popentable_ID_Var;
  fForm.TNumberL = QStringLiteral("T NUM:  ") + fJob.pServerTableNum;
  fForm.Patrons = QStringLiteral("PATRONS:  ") + QString::number(fJob.pPatrons);
  fForm.qrLocation = fJob.pGet_POS_Location.toUpper();
  fForm.ServerL = QStringLiteral("SERVED BY: ") + fJob.pServerName;
  fForm.qrTimeLabel = QStringLiteral("@: ") + QLocale::system().toString(platform::Clock::Time(), QLocale::LongFormat);
  // Number 0 marks a table without an invoice and ends the date in " NEW"; number 57 ends it in "
  // INV57".
  fForm.qrDateLabel = QLocale::system().toString(fJob.pTableDate, QLocale::ShortFormat) +
                      (fJob.popentable_ID_Var == 0 ? QStringLiteral(" NEW")
                                                   : QStringLiteral(" INV") + QString::number(fJob.popentable_ID_Var));
  if (!fJob.ResendFlag) {
    fForm.QRLabel2 = QStringLiteral("new");
    fForm.QRLabel3 = QStringLiteral("please prepare");
  } else if (fJob.ResendFlag_Cancel) {
    // The cancel flag counts only together with the re-send flag; on a new order it has no effect.
    fForm.QRLabel2 = QStringLiteral("CANCEL");
    fForm.QRLabel3 = QStringLiteral("**CANCEL ORDER**");
  } else {
    fForm.QRLabel2 = QStringLiteral("RE-SEND");
    fForm.QRLabel3 = QStringLiteral("CONFIRM PREPARATION");
  }
  try {
    if (fJob.pPrintTyp_Ins != QLatin1String("per item")) {
      for (const RLocation& location : kLocations) Print_Location_Ticket(location, nullptr);
    } else {
      const QList<QStringList>& box = fJob.ResendFlag ? fConfirmedBox : fOrderBox;
      QString key;
      // The lambda holds key by reference, so it prints the labels of whatever key was set last.
      const auto labels = [&] {
        for (const RLocation& location : kLabelLocations) Print_Location_Ticket(location, &key);
      };
      // Labels print each time the key in cell 15 changes: rows keyed A, A, B give one pass for A
      // and one for B. Each pass gathers every row of its key from the whole box, so rows with the
      // same key need to stand together. Blank keys at the start are passed over.
      for (const QStringList& row : box) {
        if (key.trimmed().isEmpty()) {
          key = row[15];
          if (!key.trimmed().isEmpty()) labels();
        } else if (row[15] != key) {
          key = row[15];
          labels();
        }
      }
    }
  } catch (const std::exception& e) {
    // Messages from earlier tickets are kept and come before this one.
    fMessages << QStringLiteral("The order tickets stopped: %1").arg(QString::fromUtf8(e.what()));
  }
  return fMessages.join(QLatin1Char('\n'));
}

}  // namespace

bool Location_Matches(const QString& cell, const QString& location) {
  if (!cell.contains(QLatin1String("all"), Qt::CaseInsensitive)) return false;
  const QString plain = WithoutDigits(location);
  // A bare "all" reaches every kitchen and bar, but neither the slip nor the labels.
  if (cell == QLatin1String("all")) return plain == QLatin1String("kitchen") || plain == QLatin1String("bar");
  QString rest = cell;
  rest.remove(QLatin1String("all"));
  // With a further word, "all" covers one family: "all bar" leaves "bar" and so matches bar, bar2
  // and bar3.
  return rest.trimmed() == plain;
}

RLocationPrinter Get_Location_Printer(const QString& printerKey) {
  RLocationPrinter answer;
  const platform::Registry registry;
  const QString section = QStringLiteral("Slip");
  const auto read = [&](const RLocation& l) {
    if (printerKey != QLatin1String(l.printerKey)) return;
    answer.Name = registry.ReadString(section, QLatin1String(l.printerValue), QString());
    answer.Copies = l.copiesValue ? registry.ReadInteger(section, QLatin1String(l.copiesValue), 1) : 1;
  };
  for (const RLocation& l : kLocations) read(l);
  // No printer key occurs twice in the two tables, so at most one entry fills the answer; an
  // unknown key leaves the name empty.
  for (const RLocation& l : kLabelLocations) read(l);
  QStringList installed;
  // A printer list that cannot be read is treated as an empty one, so the lookup itself does not
  // fail over it.
  try {
    installed = InstalledPrinters();
  } catch (...) {
  }
  answer.NoPrinters = installed.isEmpty();
  // Found means that a name is set and at least one printer is installed; the name is not compared
  // with the list.
  answer.Found = !answer.Name.isEmpty() && !answer.NoPrinters;
  return answer;
}

QString Print_Orders_Job(const ROrderJob& job) {
  TOrderTickets tickets(job);
  return tickets.Run();
}

void Print_App_Receipt_Job(bool PreviewFlag, const QStringList& texts) {
  TfrmReportForm form;
  // A list shorter than seven leaves the remaining fields empty rather than reading past its end.
  const auto text = [&](int i) { return i < texts.size() ? texts[i] : QString(); };
  form.fClientName = text(0);
  form.fSlipAddress = text(1);
  form.fClientAddress = text(2);
  form.fInvoiceDate = text(3);
  form.forderitems = text(4);
  form.fTotals = text(5);
  form.fSummary = text(6);
  const platform::PreparedReport pages = form.frxSlipReport.Prepare();
  if (PreviewFlag) pages.ShowPreview();
  else PrintPages(pages, QString());
}

void Print_Caselot_Order_Job(const QString& order_detail, const QString& order_address, const QString& order_items) {
  TfrmReportForm form;
  form.forderdetail = order_detail;
  form.forderaddress = order_address;
  form.forderitems = order_items;
  // The case-lot order is only previewed here; no printer is chosen and no pages are sent.
  form.frxCaseLot.Prepare().ShowPreview();
}

}  // namespace printworks
