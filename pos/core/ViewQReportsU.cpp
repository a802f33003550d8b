#include "pos/core/ViewQReportsU.h"

#include <QtCore/QSaveFile>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

namespace {

// The texts of a page as lines: items whose tops lie within half a millimetre share a line.
std::vector<QStringList> PageLines(const platform::PreparedPage& page) {
  std::vector<const platform::PreparedItem*> texts;
  for (const auto& item : page.items)
    if (item.kind == platform::PreparedItem::Kind::Text) texts.push_back(&item);
  std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) {
    if (std::abs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  std::vector<QStringList> lines;
  double top = -1e9;
  for (const auto* item : texts) {
    if (lines.empty() || std::abs(item->rect.top() - top) > 0.5) {
      lines.emplace_back();
      top = item->rect.top();
    }
    lines.back() << item->sourceLines.join(' ');
  }
  return lines;
}

void WriteFile(const QString& fileName, const QByteArray& data) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    throw platform::Exception("Cannot write the file " + fileName + ": " + file.errorString());
}

}  // namespace

QString ExportReportCsv(const platform::PreparedReport& pReport) {
  QString out;
  for (const auto& page : pReport.pages)
    for (const QStringList& line : PageLines(page)) {
      QStringList fields;
      for (const QString& f : line) fields << platform::CsvCell(f);
      out += fields.join(',') + "\r\n";
    }
  return out;
}

QString ExportReportHtml(const platform::PreparedReport& pReport) {
  QString out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + pReport.jobTitle.toHtmlEscaped() +
                "</title></head><body>\n<table>\n";
  for (const auto& page : pReport.pages)
    for (const QStringList& line : PageLines(page)) {
      out += "<tr>";
      for (const QString& f : line) out += "<td>" + f.toHtmlEscaped() + "</td>";
      out += "</tr>\n";
    }
  return out + "</table>\n</body></html>\n";
}

TQuickReportViewer::TQuickReportViewer(platform::PreparedReport pReport, QWidget* owner)
    : Form(owner, Qt::Window), fReport(std::move(pReport)) {
  setObjectName("QuickReportViewer");
  setWindowTitle("Print Preview");
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  OpenButton = new QPushButton("Open...", this);
  PrintButton = new QPushButton("Print", this);
  ExportButton = new QPushButton("Export...", this);
  CloseButton = new QPushButton("Close", this);
  for (QPushButton* b : {OpenButton, PrintButton, ExportButton}) bar->addWidget(b);
  bar->addStretch();
  bar->addWidget(CloseButton);
  root->addLayout(bar);
  PageArea = new QScrollArea(this);
  PageArea->setWidgetResizable(true);
  PageArea->setBackgroundRole(QPalette::Dark);
  root->addWidget(PageArea, 1);
  connect(OpenButton, &QPushButton::clicked, this, &TQuickReportViewer::OpenButtonClick);
  connect(PrintButton, &QPushButton::clicked, this, &TQuickReportViewer::PrintButtonClick);
  connect(ExportButton, &QPushButton::clicked, this, &TQuickReportViewer::ExportButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrClose); });
  resize(800, 700);
  ShowPages();
}

void TQuickReportViewer::ShowPages() {
  // Zoomed to fit: each page as wide as the area.
  const int width = std::max(200, PageArea->viewport()->width() - 24);
  fShownWidth = width;
  fPages = new QWidget;
  auto* layout = new QVBoxLayout(fPages);
  layout->setSpacing(12);
  for (int i = 0; i < fReport.PageCount(); ++i) {
    const double pageWidth = std::max(1.0, fReport.pages[size_t(i)].width);
    const double dpi = std::clamp(width * 25.4 / pageWidth, 20.0, 300.0);
    auto* label = new QLabel(fPages);
    label->setPixmap(QPixmap::fromImage(fReport.RenderPage(i, dpi)));
    label->setFrameShape(QFrame::Box);
    layout->addWidget(label, 0, Qt::AlignHCenter);
  }
  layout->addStretch();
  PageArea->setWidget(fPages);
}

void TQuickReportViewer::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  if (std::abs(PageArea->viewport()->width() - 24 - fShownWidth) > 40) ShowPages();
}

bool TQuickReportViewer::OpenFile(const QString& pFileName) {
  try {
    fReport = platform::PreparedReport::LoadFromFile(pFileName);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
  ShowPages();
  return true;
}

void TQuickReportViewer::OpenButtonClick() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open a saved report", QString(),
                                                                  "Saved reports (*.fp3 *.qrp);;All files (*)");
  if (!file.isEmpty()) OpenFile(file);
}

void TQuickReportViewer::PrintButtonClick() {
  try {
    fReport.Print();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

void TQuickReportViewer::Export(const platform::PreparedReport& pReport, const QString& pFileName) {
  const QString lower = pFileName.toLower();
  if (lower.endsWith(".csv")) WriteFile(pFileName, ExportReportCsv(pReport).toUtf8());
  else if (lower.endsWith(".htm") || lower.endsWith(".html")) WriteFile(pFileName, ExportReportHtml(pReport).toUtf8());
  else pReport.SaveText(pFileName);
}

void TQuickReportViewer::ExportButtonClick() {
  const QString file = platform::Dialogs::Instance().SaveFileName(
      "Export the report", QString(), "Text file (*.txt);;CSV file (*.csv);;HTML file (*.htm *.html)");
  if (file.isEmpty()) return;
  try {
    Export(fReport, file);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

TViewQuickReport::TViewQuickReport(QObject* owner) : QObject(owner) {
  QuickRep1.name = "QuickRep1";
  QuickRep1.page.width = 210;
  QuickRep1.page.height = 297;
  QuickRep1.page.printIfEmpty = true;
}

int TViewQuickReport::Preview() {
  TQuickReportViewer viewer(QuickRep1.Prepare(), qobject_cast<QWidget*>(parent()));
  return viewer.ShowModal();
}
