#pragma once
// The viewer of saved report files: an empty report whose preview window opens report files saved earlier,
// prints them, and exports them as plain text, CSV or HTML.

#include <QtCore/QString>
#include <memory>

#include "platform/Form.h"
#include "platform/Report.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;

// CSV of a prepared report: each printed line of a page one record, its texts left to right as fields
// (separator ","), written as every CSV cell the program writes (platform::CsvCell: quoted where needed, a
// text a spreadsheet would run as a formula made text).
QString ExportReportCsv(const platform::PreparedReport& pReport);
// One HTML page holding every page's lines, in order, without page links.
QString ExportReportHtml(const platform::PreparedReport& pReport);

// The preview window of the viewer.
class TQuickReportViewer : public platform::Form {
  Q_OBJECT
public:
  explicit TQuickReportViewer(platform::PreparedReport pReport, QWidget* owner = nullptr);

  QPushButton* OpenButton;
  QPushButton* PrintButton;
  QPushButton* ExportButton;
  QPushButton* CloseButton;
  QScrollArea* PageArea;

  const platform::PreparedReport& Report() const { return fReport; }
  // Asks for a saved report file and shows it; a damaged file is told and the current pages stay.
  void OpenButtonClick();
  bool OpenFile(const QString& pFileName);
  void PrintButtonClick();
  // Asks for the file; its name's ending picks the filter (.txt, .csv, .htm/.html).
  void ExportButtonClick();
  static void Export(const platform::PreparedReport& pReport, const QString& pFileName);

protected:
  void resizeEvent(class QResizeEvent* event) override;

private:
  void ShowPages();
  platform::PreparedReport fReport;
  QWidget* fPages = nullptr;
  int fShownWidth = 0;
};

class TViewQuickReport : public QObject {
  Q_OBJECT
public:
  explicit TViewQuickReport(QObject* owner = nullptr);
  // The report: no bands, millimetres, portrait, a custom paper size, printed even when empty.
  platform::Report QuickRep1;
  // The preview window, modal, zoomed to fit; its result.
  int Preview();
};
