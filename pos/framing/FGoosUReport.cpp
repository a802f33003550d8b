// The A4 print-out of the framing goods-received note and quotation: company, title, locations, client,
// date, staff member and lines, the signature block and the footer text, and on request a second copy of
// the note below a cut line.
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Report.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/DocumentFooters.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/framing/FGoosU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::ReportObject;

namespace {

// Gives an empty string while there is no main form, so a note can still be built without one. It
// is also handed over as a function to LoadMyAddress1 and LoadMyAddress2.
QString CompInfo(const QString& field) { return MainForm ? MainForm->Get_CompInfo(field) : QString(); }

// A memo of plain text: typed texts are never read as report expressions.
ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                   double height, const QStringList& lines, bool bold = false, double size = 10) {
  ReportObject& o = band.AddMemo(name, left, top, width, height);
  o.allowExpressions = false;
  o.SetLines(lines);
  o.font.bold = bold;
  o.font.pointSize = size;
  return o;
}

// Everything AddCopy prints, gathered once by NoteReport so that both copies on a page carry the
// same data. Descriptions and Amounts run in parallel, entry n of one belonging to entry n of the
// other, and Footer stays empty for a quotation.
struct RNoteContent {
  bool Quote = false;
  QString Company, Title, Number, LocationCaption, Location, SendTo, Date, Staff;
  QStringList Client, Letterhead, Letterhead2, Descriptions, Amounts, Footer;
};

// One copy of the note; `suffix` names the second copy's objects ("2").
void AddCopy(platform::Report& r, const RNoteContent& c, const QString& band, platform::ReportBandType type,
             const QString& suffix, const QString& parent, bool second) {
  platform::ReportBand& b = r.AddBand(band, type, 120, parent);
  Text(b, "CompLabel" + suffix, 0, 0, 100, 8, {c.Company}, true, 14);
  // The store's two addresses side by side.
  Text(b, "AddMemo1" + suffix, 102, 0, 44, 24, c.Letterhead, false, 7).hAlign = platform::ReportHAlign::Right;
  Text(b, "AddMemo2" + suffix, 146, 0, 44, 24, c.Letterhead2, false, 7).hAlign = platform::ReportHAlign::Right;
  Text(b, "TopicLabel" + suffix, 0, 10, 100, 7, {c.Title}, true, 12);
  // A quotation gets no number, and further down no Send To row and no footer. The other objects
  // keep their fixed positions either way.
  if (!c.Quote) Text(b, "GRLabel" + suffix, 0, 17, 100, 6, {c.Number}, true);
  Text(b, "QRLabel3" + suffix, 0, 25, 45, 5, {c.Quote ? "Quotation done at :" : "Location received at :"});
  Text(b, "RefLabel" + suffix, 45, 25, 55, 5, {c.Location});
  if (!c.Quote) {
    Text(b, "QRLabel6" + suffix, 0, 31, 45, 5, {"Send To :"});
    Text(b, "SendLabel" + suffix, 45, 31, 55, 5, {c.SendTo});
  }
  Text(b, "DateLabel" + suffix, 110, 25, 80, 5, {c.Date});
  // The printed copies differ in this caption alone; the staff name beside it is the same on both.
  Text(b, "NameCaption" + suffix, 110, 31, 30, 5, {second ? "Received By :" : "Done by :"});
  Text(b, "NameLabel" + suffix, 140, 31, 50, 5, {c.Staff});
  Text(b, "ClientHead" + suffix, 0, 39, 100, 5, {"CLIENT DETAILS"}, true);
  Text(b, "ClientMemo" + suffix, 0, 45, 190, 5, c.Client);
  Text(b, "DescHead" + suffix, 0, 53, 150, 5, {"Description"}, true);
  // Descriptions and amounts are two separate memos with the same top and font size, so an amount
  // can stand beside its description only while both lists have equally many entries. A line
  // without an amount must still add an empty one.
  Text(b, "DescMemo" + suffix, 0, 59, 150, 5, c.Descriptions);
  Text(b, "TotalMemo" + suffix, 150, 59, 40, 5, c.Amounts).hAlign = platform::ReportHAlign::Right;
  Text(b, "Signatures" + suffix, 0, 68, 190, 5,
       {"Print Name ____________________   Signature ____________________   Date ______________"});
  if (!c.Quote) Text(b, "CommentMemo" + suffix, 0, 76, 190, 5, c.Footer, false, 8);
  // Replaces the 120 the band was created with: on a note the lowest object starts at 76 and is 5
  // high, so it ends at 81, inside the 84.
  b.height = 84;
}

}  // namespace

namespace framing {

// The list is empty when there is no connection, the id is 0 or no row matches; the print-out then
// shows the CLIENT DETAILS heading with nothing under it.
QStringList ClientBlock(int clientId) {
  QStringList lines;
  if (!dmDBConnection || clientId == 0) return lines;
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select ACCNUMBER, COMPANY, FIRSTNAME, LASTNAME, BUILDING, PHYSICALADDRESS, CITYPH, "
                        "POSTALCODEPH, POSTALADDRESS, CITYPA, POSTALCODEPA, TEL, CELL, EMPLOYERTEL from CLIENTDETAILS "
                        "where CLIENTID = ?",
                        {clientId});
  if (!q.next()) return lines;
  // Columns are read by position, so the order of the select list must stay in step with the
  // numbers used below. A NULL column reads as an empty string and its line is dropped.
  const auto v = [&](int i) { return q.value(i).toString().trimmed(); };
  if (!v(0).isEmpty()) lines << "Acc Num : " + v(0);
  if (!v(1).isEmpty()) lines << "Company : " + v(1);
  // The outer trim removes the joining space when a name is missing: an empty FIRSTNAME and a
  // LASTNAME of "Smith" give "Smith", and two empty names give no line.
  const QString contact = (v(2) + " " + v(3)).trimmed();
  if (!contact.isEmpty()) lines << "Contact : " + contact;
  // A column may hold several lines, so each is split at its line breaks and every non-blank piece
  // becomes an indented line: a one-line BUILDING and a two-line PHYSICALADDRESS give three.
  // Without any piece the caption is left out too.
  const auto address = [&](const QString& caption, std::initializer_list<int> columns) {
    QStringList parts;
    for (int i : columns)
      for (const QString& l : v(i).split('\n', Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty()) parts << "   " + l.trimmed();
    if (parts.isEmpty()) return;
    lines << caption;
    lines << parts;
  };
  address("Address :", {4, 5, 6, 7});
  address("Postal Address :", {8, 9, 10});
  if (!v(11).isEmpty()) lines << "Tel : " + v(11);
  if (!v(12).isEmpty()) lines << "Cell : " + v(12);
  if (!v(13).isEmpty()) lines << "Work Tel : " + v(13);
  return lines;
}

}  // namespace framing

// Takes lines, total, date and staff from the controls and not from the stored note, so unsaved
// edits are printed as they stand.
platform::PreparedReport TFrameGRForm::NoteReport(bool pTwoCopies) const {
  RNoteContent c;
  c.Quote = QuoteFlag;
  c.Company = CompInfo("Company");
  c.Title = QuoteFlag ? "Quotation" : "Goods Received Note :";
  // GRNID 0 prints as NEW: with a prefix of "GR" the text is "GR No:NEW", and with GRNID 57 it is
  // "GR No:57".
  c.Number = CompInfo("GRNPrefix") + " No:" + (GRNID ? QString::number(GRNID) : QStringLiteral("NEW"));
  c.Location = ReceiveBox->currentText();
  c.SendTo = ToBox->currentText();
  // The C locale keeps the month names English whatever the machine's settings are.
  c.Date = "Date : " + QLocale::c().toString(Date1->date(), "dd MMM yyyy");
  c.Staff = StaffBox->Text();
  c.Client = framing::ClientBlock(CID);
  c.Letterhead = LoadMyAddress1(CompInfo, platform::Registry(), false, MainForm && MainForm->ZAR_Active);
  c.Letterhead2 = LoadMyAddress2(CompInfo, platform::Registry(), false, MainForm && MainForm->ZAR_Active);
  for (const auto& [description, amount] : Lines()) {
    c.Descriptions << description;
    c.Amounts << amount;
  }
  // The total becomes one more entry in both lists, which keeps them equally long. Text that can't
  // be read as an amount, or a total of zero, adds no TOTAL row.
  const std::optional<Currency> total = framing::ReadAmount(TotalEdit->text());
  if (total && !total->IsZero()) {
    c.Descriptions << "TOTAL";
    c.Amounts << TotalEdit->text();
  }
  if (!QuoteFlag)
    c.Footer = footers::FooterLines(
        footers::FooterPath(MainForm ? MainForm->theApplocation : QString(), footers::fkGoodsReceive));

  platform::Report r;
  r.name = "FGRNoteReport";
  r.jobTitle = QuoteFlag ? "Quotation" : "Goods Received Note";
  AddCopy(r, c, "ReportTitle1", platform::ReportBandType::ReportTitle, QString(), QString(), false);
  // The bands hang in a chain, title to cut line to second copy, and each names its parent, so the
  // cut line must be added between the two copies. The "2" suffix keeps the second copy's object
  // names distinct.
  if (pTwoCopies) {
    platform::ReportBand& cut = r.AddBand("ChildBand2", platform::ReportBandType::Child, 6, "ReportTitle1");
    cut.AddLine("CutLine", 0, 3, 190, 3).frame.style = platform::ReportLineStyle::Dash;
    AddCopy(r, c, "ChildBand3", platform::ReportBandType::Child, "2", "ChildBand2", true);
  }
  return r.Prepare();
}

// Saving is offered first, so a note stored at that point prints with its new number; after a No
// it goes on with what is on screen.
void TFrameGRForm::Print(bool pPreview) {
  if (!SavePrompt()) return;
  if (StaffBox->Text().isEmpty() || StaffBox->KeyInt(0) == 0) {
    platform::MessageDlg("Please select staff member?", platform::MsgType::Confirmation, platform::mbOK);
    StaffBox->setFocus();
    return;
  }
  // A quotation skips the question and prints once. For a note, any answer other than mrNo means
  // two copies.
  const bool two = !QuoteFlag && platform::MessageDlg("2 copies on 1 page?", platform::MsgType::Confirmation,
                                                      platform::mbYesNo) != platform::mrNo;
  try {
    // Declared outside the inner block so the report outlives the wait cursor, which covers the
    // building of the report but not the preview or printing.
    std::optional<platform::PreparedReport> report;
    {
      platform::WaitCursor wait;
      report = NoteReport(two);
    }
    if (ReportOutput)
      ReportOutput(*report, !pPreview);
    else if (pPreview)
      report->ShowPreview();
    else
      report->Print();
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}
