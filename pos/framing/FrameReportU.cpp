/*
 * Collects what the job screen shows and lays it out as the workshop's job card. Workshop_Print
 * checks the required fields, copies widget texts and product codes into an RWorkshopSheet, has
 * WorkshopSheetReport build the bands from it, then prints or previews the prepared result. The
 * layout code touches neither widgets nor database, so it depends on the sheet alone. Tables on
 * the card are sets of memos side by side, one per column, and stay level because each row adds
 * one line to every memo of its set.
 */
#include "pos/framing/FrameReportU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/framing/FGoosU.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/FramesU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace framing {

namespace {

// Rows with an empty description, or one starting with a blank, are spare grid rows and don't
// reach the card.
bool Counted(const TPriceRow& r) { return !IsEmptyLine(r[0]); }

// Returns the new object so the caller can adjust it further, as Head does with the underline.
ReportObject& Text(ReportBand& band, const QString& name, double left, double top, double width, double height,
                   const QStringList& lines, double size = 8, bool bold = false,
                   ReportHAlign align = ReportHAlign::Left) {
  ReportObject& o = band.AddMemo(name, left, top, width, height);
  o.allowExpressions = false;  // typed texts are never read as report expressions
  o.SetLines(lines);
  o.font.pointSize = size;
  o.font.bold = bold;
  o.hAlign = align;
  return o;
}

ReportObject& Head(ReportBand& band, const QString& name, double left, double top, double width, const QString& text,
                   double size = 8, ReportHAlign align = ReportHAlign::Left, bool bold = false) {
  ReportObject& o = Text(band, name, left, top, width, 4, {text}, size, bold, align);
  o.font.underline = true;
  // A heading keeps to its line, so the columns under it stay level.
  o.wordWrap = false;
  return o;
}

void Rule(ReportBand& band) { band.frame.sides = platform::FrameBottom; }

}  // namespace

// Keeps the screen's order within a group. The separators are added even for empty groups: a list
// of one GLASS and one EXTRA row becomes blank, EXTRA, three blanks, GLASS.
QList<TPriceRow> GroupedPriceList(const QList<TPriceRow>& rows) {
  const auto type = [](const TPriceRow& r) { return r[1].trimmed(); };
  // The five tests exclude each other and the first takes any type the others don't name, so each
  // counted row lands in exactly one group. A new named group must also be excluded in the first
  // test, or its rows print twice.
  const std::function<bool(const TPriceRow&)> groups[] = {
      [&](const TPriceRow& r) {
        const QString t = type(r);
        // The comparison is case-sensitive, so a type "Glass" goes with the other materials.
        return t != "GLASS" && t != "EXTRA" && t != "MOULDINGS" && t != "PICTURE";
      },
      [&](const TPriceRow& r) { return type(r) == "EXTRA"; },
      [&](const TPriceRow& r) { return type(r) == "PICTURE"; },
      [&](const TPriceRow& r) { return type(r) == "MOULDINGS"; },
      [&](const TPriceRow& r) { return type(r) == "GLASS"; },
  };
  QList<TPriceRow> out;
  for (int g = 0; g < 5; ++g) {
    for (const TPriceRow& r : rows)
      if (Counted(r) && groups[g](r)) out << r;
    if (g < 4) out << TPriceRow{};
  }
  return out;
}

// Looks at the type column, not the description, and decides whether the glass options are
// printed.
bool HasGlass(const QList<TPriceRow>& rows) {
  for (const TPriceRow& r : rows)
    if (Counted(r) && r[1].trimmed() == QLatin1String("GLASS")) return true;
  return false;
}

// Each child band names the band it hangs under, which makes a chain from PageHeaderBand1 to
// ChildBand4 or ChildBand5. Renaming or removing a band means changing the one that refers to it.
// The report comes back unprepared.
platform::Report WorkshopSheetReport(const RWorkshopSheet& s) {
  platform::Report r;
  r.name = "FrameReport";
  r.jobTitle = "Frame construction";

  // The sheet's head comes first on its page.
  ReportBand& header = r.AddBand("PageHeaderBand1", ReportBandType::ReportTitle, 35.2);
  Rule(header);
  Text(header, "CompLabel", 2.1, 0, 100, 5, {s.Company}, 12, true);
  Text(header, "TitleLabel", 2.1, 6, 60, 4, {"FRAME CONSTRUCTION"});
  Text(header, "FCLabel", 2.1, 11, 19, 4, {s.JobPrefix + " No:"});
  Text(header, "ONLabel", 21.4, 11, 60, 4, {s.Number});
  Text(header, "DoneByCaption", 2.1, 16, 19, 4, {"DONE BY :"});
  Text(header, "DoneByLabel", 21.4, 16, 60, 4, {s.DoneBy});
  Text(header, "DateCaption", 1.9, 21, 19, 4, {"DATE :"});
  Text(header, "DateLabel", 21.4, 21, 60, 4, {s.Date});
  // Three separate texts read as one phrase, such as "1 OF 3".
  Text(header, "OF1Label", 2.1, 26, 7, 5, {s.Of1}, 10);
  Text(header, "OFCaption", 9.3, 26, 7, 5, {"OF"}, 10);
  Text(header, "OF2Label", 17.2, 26, 10, 5, {s.Of2}, 10);
  Head(header, "ClientCaption", 114.0, 0, 60, "CLIENT DETAILS", 10, ReportHAlign::Left, true);
  Text(header, "ClientMemo", 114.3, 5, 74.3, 18.3, s.Client, 10);

  ReportBand& title = r.AddBand("TitleBand1", ReportBandType::Child, 26.7, "PageHeaderBand1");
  Rule(title);
  Text(title, "TypeCaption", 1.1, 0, 16, 4, {"Job Type :"});
  Text(title, "TypeLabel", 17.2, 0, 38, 4, {s.Type}, 8, true);
  Text(title, "QtyCaption", 1.1, 5, 16, 4, {"QTY :"});
  Text(title, "QtyLabel", 17.2, 5, 38, 4, {s.Qty}, 8, true);
  Text(title, "StoCaption", 1.1, 10, 16, 4, {"Send To :"});
  Text(title, "StoLabel", 17.2, 10, 38, 4, {s.SendTo});
  // The due date depends on urgency: without it, Due is ignored and both lines stay blank.
  if (s.Urgent) {
    Text(title, "UrgLabel1", 1.1, 15, 16, 4, {"Urgent :"});
    Text(title, "UrgLabel", 17.2, 15, 38, 4, {"YES"}, 8, true);
    Text(title, "DueLabel1", 1.1, 20, 16, 4, {"Due Date :"});
    Text(title, "DueLabel", 17.2, 20, 38, 4, {s.Due}, 8, true);
  }
  Text(title, "DorMCaption", 56.6, 0, 28, 4, {"Damaged or Marked :"});
  Text(title, "DorMLabel", 85.5, 0, 28, 4, {s.DamagedOrMarked});
  Text(title, "GRNCaption", 56.6, 5, 28, 4, {"Goods Receive Note :"});
  Text(title, "GRNLabel", 85.5, 5, 28, 4, {s.GRN});
  Text(title, "ConNoteCaption", 56.6, 10, 28, 4, {"Consignment Note :"});
  Text(title, "ConNoteLabel", 85.5, 10, 28, 4, {s.ConNote});
  Head(title, "DescCaption", 114.6, 0, 74, "ART DESCRIPTION & ARTIST", 8, ReportHAlign::Left, true);
  Text(title, "DescMemo", 114.6, 5, 74.1, 15.1, s.Description);

  // The mounts: seven memos kept line by line.
  ReportBand& mounts = r.AddBand("DetailBand1", ReportBandType::Child, 13.0, "TitleBand1");
  Head(mounts, "MountCaption", 2.1, 0, 40, "MOUNT", 10, ReportHAlign::Left, true);
  // Entries stand in printing order, while `column` is the index in TMountRow: across and down are
  // printed first although the grid holds them last, in 6 and 7.
  const struct {
    const char* head;
    const char* memo;
    double left, width;
    int column;
  } mountCols[] = {{"ACROSS", "AMemo", 88.4, 11.9, 6}, {"DOWN", "DMemo", 105.3, 8.7, 7},
                   {"LEFT", "lMemo", 124.4, 6.6, 2},   {"RIGHT", "RMemo", 136.3, 8.2, 3},
                   {"TOP", "TMemo", 149.8, 5.6, 4},    {"BOTTOM", "BMemo", 160.3, 11.6, 5}};
  QStringList described;
  // One list per entry of mountCols; the count 6 here and in the loops must change with that
  // table.
  QList<QStringList> values(6);
  for (const TMountRow& m : s.Mounts) {
    bool any = false;
    // Starts at column 1, so a row holding just its number is left out.
    for (int c = 1; c <= 7; ++c) any = any || !m[c].trimmed().isEmpty();
    if (!any) continue;
    // Number "1" and description "white" give "1.  WHITE"; without a number the description stands
    // alone.
    described << (m[0].trimmed().isEmpty() ? m[1] : m[0] + ".  " + m[1]).toUpper();
    // Blank values are added too; skipping one would move later values up beside the wrong mount.
    for (int i = 0; i < 6; ++i) values[i] << m[mountCols[i].column];
  }
  Text(mounts, "MDMemo", 2.1, 5, 84.9, 4, described);
  for (int i = 0; i < 6; ++i) {
    // Heading and memo get the same left edge and the same extra width, so their right-aligned
    // texts end at the same place.
    Head(mounts, QString("MountHead%1").arg(i), mountCols[i].left, 0, mountCols[i].width + 4, mountCols[i].head, 8,
         ReportHAlign::Right);
    Text(mounts, mountCols[i].memo, mountCols[i].left, 5, mountCols[i].width + 4, 4, values[i], 8, false,
         ReportHAlign::Right);
  }

  ReportBand& united = r.AddBand("ChildBand1", ReportBandType::Child, 5.0, "DetailBand1");
  Rule(united);
  Text(united, "UNCMCaption", 88.9, 0.5, 16, 4, {"United CM :"});
  Text(united, "UNCMLabel", 105.3, 0.5, 18, 4, {s.UnitedCm});
  Text(united, "UNCMTCaption", 124.4, 0.5, 27, 4, {"United CM TOTAL :"});
  Text(united, "UNCMTLabel", 151.9, 0.5, 20, 4, {s.UnitedCmTotal}, 8, true);

  ReportBand& prices = r.AddBand("ChildBand2", ReportBandType::Child, 19.1, "ChildBand1");
  Head(prices, "PriceCaption", 2.1, 0, 90, "INSTRUCTIONS & MATERIAL COST", 10, ReportHAlign::Left, true);
  // Headings and memos have their own positions because they differ in width. `column` indexes
  // TPriceRow, where the description is 0 and the type 1, the reverse of the printed order; the
  // product id in 7 is not printed.
  const struct {
    const char* head;
    double headLeft, headWidth;
    const char* memo;
    double left, width;
    int column;
    bool right;
  } priceCols[] = {{"TYPE", 2.1, 19, "PTYPEMemo", 2.1, 19.3, 1, false},
                   {"INSTRUCTIONS", 23.3, 40, "PDMemo", 23.3, 72.2, 0, false},
                   {"MEDIUM", 100.8, 10.3, "PMMemo", 96.0, 15.1, 2, true},
                   {"SUPPLIER", 119.6, 12.7, "sUPPMemo", 117.2, 15.1, 3, true},
                   {"CODE", 144.7, 7.7, "PCMemo", 136.5, 15.9, 4, true},
                   {"COST CODE", 156.9, 15.9, "PCODEMemo", 157.7, 15.1, 5, true},
                   {"TOTAL", 179.4, 9.3, "PTMemo", 173.6, 15.1, 6, true}};
  // Grouped once for all columns, so row n is the same component in each memo.
  const QList<TPriceRow> grouped = GroupedPriceList(s.PriceList);
  for (const auto& c : priceCols) {
    QStringList lines;
    // A separator row gives an empty line in each column, which shows as a gap across the table.
    for (const TPriceRow& row : grouped) lines << row[c.column];
    // The memo's name is part of the heading's name, which keeps the object names distinct.
    Head(prices, QString("Head") + c.memo, c.headLeft, 6, c.headWidth, c.head, 8,
         c.right ? ReportHAlign::Right : ReportHAlign::Left);
    Text(prices, c.memo, c.left, 11, c.width, 4, lines, 8, false, c.right ? ReportHAlign::Right : ReportHAlign::Left);
  }

  ReportBand& glass = r.AddBand("ChildBand3", ReportBandType::Child, 4.8, "ChildBand2");
  QStringList glassCaption, glassLines;
  // Without glass both memos stay empty, even if glass boxes are ticked. The band itself is still
  // added, since ChildBand4 hangs under it.
  if (HasGlass(s.PriceList)) {
    if (s.FloatBetweenGlass) {
      glassLines << "FLOAT between glass";
      glassCaption << "GLASS";
    }
    glassLines << s.GlassBoxes;
  }
  Text(glass, "GlassMemo2", 2.1, 0.5, 19.6, 4, glassCaption);
  Text(glass, "GlassMemo", 23.3, 0.5, 72.2, 4, glassLines);

  ReportBand& instructions = r.AddBand("ChildBand4", ReportBandType::Child, 5.6, "ChildBand3");
  Rule(instructions);
  Text(instructions, "InstructMemo2", 2.1, 0.5, 19.6, 4, {"INST"});
  Text(instructions, "InstructMemo", 23.3, 0.5, 72.2, 4, s.Instructions);

  // The products made from the job; no band at all without them.
  if (!s.Products.isEmpty()) {
    ReportBand& products = r.AddBand("ChildBand5", ReportBandType::Child, 14.3, "ChildBand4");
    Rule(products);
    Head(products, "ProdHead", 2.1, 0.5, 60, "PRODUCT NAME");
    Head(products, "CodeHead", 96.3, 0.5, 22, "COST CODE");
    Head(products, "BarHead", 121.7, 0.5, 20, "BAR CODE");
    Head(products, "StockHead", 145.0, 0.5, 22, "STOCK CODE");
    Head(products, "SellHead", 168.0, 0.5, 18.5, "SELL PRICE", 8, ReportHAlign::Right);
    QStringList names, costCodes, barCodes, stockCodes, sells;
    int n = 0;
    // The five lists grow together, one entry per product, with numbering from 1. A missing code
    // is an empty line, so the columns stay level.
    for (const RWorkshopProduct& p : s.Products) {
      names << QString::number(++n) + ". " + p.Name;
      costCodes << p.CostCode;
      barCodes << p.BarCode;
      stockCodes << p.StockCode;
      sells << p.Sell;
    }
    Text(products, "PDescMemo", 2.1, 5.5, 87.0, 4, names);
    Text(products, "CodeMemo", 91.0, 5.5, 21.2, 4, costCodes, 8, false, ReportHAlign::Right);
    Text(products, "BarMemo", 114.3, 5.5, 21.4, 4, barCodes, 8, false, ReportHAlign::Right);
    Text(products, "PSMemo", 141.0, 5.5, 21.4, 4, stockCodes, 8, true, ReportHAlign::Right);
    Text(products, "PsellMemo", 169.3, 5.5, 17.2, 4, sells, 8, false, ReportHAlign::Right);
  }

  ReportBand& summary = r.AddBand("SummaryBand1", ReportBandType::Summary, 13.2);
  Head(summary, "SpecCaption", 2.1, 0.5, 60, "SPECIAL INSTRUCTIONS :", 10, ReportHAlign::Left, true);
  Text(summary, "SpecMemo", 2.1, 6, 184.4, 5, s.Special, 10);

  ReportBand& footer = r.AddBand("PageFooterBand1", ReportBandType::PageFooter, 31.5);
  // The caption serves both as the printed text and as the end of the object names, so two equal
  // captions would give equal names.
  for (const auto& [left, width, caption] : {std::tuple{2.4, 65.9, "Collected By"}, std::tuple{74.3, 63.8, "Signature"},
                                            std::tuple{142.1, 44.7, "Date"}}) {
    footer.AddLine(QString("SignLine") + caption, left, 6, left + width, 6);
    Text(footer, QString("SignCaption") + caption, left, 7, width, 4, {caption}, 8, false, ReportHAlign::Center);
  }
  footer.AddLine("FooterRule", 0.3, 13.2, 190, 13.2);
  // Left to right the columns follow the calculation: 100.00 less a discount of 10.00 is 90.00;
  // VAT of 13.50 and a shop print of 20.00 make 123.50 per frame; times 2 is 247.00. The values
  // are ready texts and nothing is calculated here.
  const struct {
    const char* head;
    double headLeft;
    const char* name;
    double left;
    QString value;
    bool bold;
  } totals[] = {{"FRAME TOTAL", 6.3, "FFLabel", 15.3, s.FrameTotal, false},
                {"DISC %", 37.0, "DDPLabel", 34.4, s.DiscP, false},
                {"DISCOUNT", 52.1, "DDLabel", 55.0, s.Disc, false},
                {"NEW TOTAL", 74.1, "NNLabel", 79.4, s.NewTotal, false},
                {"VAT", 99.0, "VVLabel", 93.7, s.Vat, false},
                {"SHOP PRINT", 112.4, "SSLabel", 117.5, s.ShopPrint, false},
                {"TOTAL p/f", 134.1, "TTLabel", 136.3, s.TotalPf, false},
                {"QTY", 157.7, "QTY2Label", 152.4, s.Qty2, false},
                {"TOTAL", 176.2, "AllTotLabel", 173.8, s.AllTotal, true}};
  for (const auto& t : totals) {
    // The heading box starts 4 before headLeft and is 18 wide, so its right-aligned text ends at
    // headLeft + 14.
    Head(footer, QString("Head") + t.name, t.headLeft - 4, 19.1, 18, t.head, 7, ReportHAlign::Right, t.bold);
    ReportObject& v = Text(footer, t.name, t.left, 24.3, 14, 4, {t.value}, 8, t.bold, ReportHAlign::Right);
    // The grand total is the one bold entry, so it alone is underlined.
    v.font.underline = t.bold;
  }
  // The arrows stand on either side of the quantity and lead the eye from the price per frame to
  // the grand total.
  Text(footer, "Arrow1", 149.2, 24.3, 6, 4, {"==>"});
  Text(footer, "Arrow2", 166.4, 24.3, 6, 4, {"==>"});
  return r;
}

}  // namespace framing

// ---- The job screen's workshop sheet ----

void TFramesMainForm::Workshop_Print(bool Print_Flag) {
  // Print_Flag chooses printing (true) or preview (false). The two checks come before any work,
  // and each one ends the call with the focus on the field to fill in.
  if (StaffBox->Text().isEmpty()) {
    platform::MessageDlg("Please select \"Construction done by\"", platform::MsgType::Confirmation, platform::mbOK);
    // The page is brought up first, so that the focus goes to a field the user can see.
    ShowPage(3);
    StaffBox->setFocus();
    return;
  }
  // A company or a name is enough; the call stops when both are empty.
  if (CompBox1->Text().isEmpty() && NameBox->Text().isEmpty()) {
    platform::MessageDlg("Please select client", platform::MsgType::Confirmation, platform::mbOK);
    ShowPage(3);
    NameBox->setFocus();
    return;
  }
  // Covers the filling, the layout and the output alike, so a platform::Exception from any of them
  // ends in one message. Other exception types pass through to the caller.
  try {
    // Declared outside the inner block because it outlives the wait cursor: `wait` is destroyed
    // before the output starts, and also before an error message opens.
    std::optional<platform::PreparedReport> report;
    {
      platform::WaitCursor wait;
      framing::RWorkshopSheet s;
      const auto info = [](const char* field) {
        // Without a main form the company name and the prefix print empty.
        return MainForm ? MainForm->Get_CompInfo(QString::fromLatin1(field)) : QString();
      };
      const auto cell = [](const QTableWidget* g, int r, int c) {
        // QTableWidget returns null for a cell that was never filled, which counts as empty text.
        const QTableWidgetItem* item = g->item(r, c);
        return item ? item->text() : QString();
      };
      s.Company = info("Company");
      s.JobPrefix = info("FCPrefix");
      // Number 0 stands for a job without a number, and the card then says QUOTATION.
      s.Number = FC_NO ? QString::number(FC_NO) : QStringLiteral("QUOTATION");
      s.DoneBy = StaffBox->Text();
      s.Date = QLocale().toString(Date1->date(), QLocale::ShortFormat);
      s.Of1 = Edit_1->text();
      s.Of2 = Edit_2->text();
      s.Client = framing::ClientBlock(CID);
      // The match is exact, so any other entry, including "Yes", means not urgent.
      s.Urgent = UrgBox->currentText() == QLatin1String("yes");
      // Filled in every case; the layout decides whether it is shown.
      s.Due = QLocale().toString(DueDate2->date(), QLocale::ShortFormat);
      s.Qty = QtyEdit->text();
      s.Type = FTBox->currentText();
      s.ConNote = ConNoteEdit->text();
      s.SendTo = ToEdit->currentText();
      s.GRN = GRNEdit->text();
      s.DamagedOrMarked = CheckBox11->isChecked() ? "YES" : "NO";
      // Splitting an empty text still gives one empty line, so the list is never empty.
      s.Description = Desc_Memo->toPlainText().split('\n');
      s.Special = SpecialMemo->toPlainText().split('\n');
      s.Qty2 = QtyEdit->text();
      s.AllTotal = AllTotEdit->text();
      s.FloatBetweenGlass = FloatBox->currentText() == QLatin1String("yes");
      // The order of this list is the order on the card, and the captions themselves are printed,
      // so rewording a box on the screen rewords the card.
      for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        if (c->isChecked()) s.GlassBoxes << c->text();
      // Trimmed for the test alone; the text prints as typed.
      if (!GotherEdit->text().trimmed().isEmpty()) s.GlassBoxes << GotherEdit->text();
      for (QCheckBox* c : {Check1Box, Check2Box, Check3Box, Check4Box, Check5Box, Check6Box, Check7Box, Check8Box,
                           Check9Box})
        if (c->isChecked()) s.Instructions << c->text();
      // Row 0 holds the headings, in SGrid below as well. Blank rows are copied too, because the
      // layout does the filtering.
      for (int r = 1; r < UGridN->rowCount(); ++r) {
        framing::TMountRow m;
        for (int c = 0; c < 8; ++c) m[c] = cell(UGridN, r, c);
        s.Mounts << m;
      }
      // The names run crosswise: UnitedEdit holds the total, United2Edit the plain United CM
      // figure.
      s.UnitedCmTotal = UnitedEdit->text();
      s.UnitedCm = United2Edit->text();
      for (int r = 1; r < SGrid->rowCount(); ++r) {
        framing::TPriceRow p;
        for (int c = 0; c < 8; ++c) p[c] = cell(SGrid, r, c);
        s.PriceList << p;
      }
      // The totals are copied as displayed and not calculated again, so the card agrees with the
      // screen, even for an unsaved job.
      s.FrameTotal = TotExEdit->text();
      s.DiscP = DiscPEdit->text();
      s.Disc = DiscEdit->text();
      s.NewTotal = NewTEdit->text();
      s.ShopPrint = PTEdit();
      s.Vat = VATEdit->text();
      s.TotalPf = TotalEdit->text();
      // Without a data module Products stays empty, so the card is made without its product band.
      if (dmDBConnection) {
        dmDBConnection->MainTransaction.StartTransaction();
        const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
        // Unlike the two grids above, this one is read from row 0.
        for (int r = 0; r < DBGrid1->rowCount(); ++r) {
          framing::RWorkshopProduct p;
          p.Name = cell(DBGrid1, r, 1);
          p.Sell = cell(DBGrid1, r, 2);
          // The product id is kept as user data on the item in column 0, not as its text. A
          // missing item gives id 0.
          const int pid = DBGrid1->item(r, 0) ? DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() : 0;
          // Pairs each BARCODE.TYPE value with the field it fills. The texts must match the stored
          // types exactly, or the field stays empty. Each product costs three queries, so 4
          // products make 12.
          for (auto [kind, code] : {std::pair{"Bar C", &p.BarCode}, std::pair{"Stock C", &p.StockCode},
                                    std::pair{"Cost C", &p.CostCode}}) {
            // If a product has several codes of one type, the one with the lowest BARCODEID is
            // printed.
            QSqlQuery q = ExecSql(db,
                                  "select first 1 BARCODE from BARCODE where PRODUCTID = ? and TYPE = ? order by "
                                  "BARCODEID",
                                  {pid, QString::fromLatin1(kind)});
            *code = q.next() ? q.value(0).toString() : QString();
          }
          // Appended after the inner loop, because the copy must contain the codes written through
          // the pointers into `p`.
          s.Products << p;
        }
      }
      // Preparing belongs inside the block, so the wait cursor covers the layout work as well.
      report = framing::WorkshopSheetReport(s).Prepare();
    }
    // A WorkshopOutput that is set takes over both ways of output and receives the flag to tell
    // them apart.
    if (WorkshopOutput)
      WorkshopOutput(*report, Print_Flag);
    else if (Print_Flag)
      report->Print();
    else
      report->ShowPreview();
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}
