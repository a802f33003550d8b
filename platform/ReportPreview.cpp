#include "platform/ReportPreview.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kScreenDpi = 110;
// Room around a page inside the window: the scroll area's frame, its vertical bar and the layout margins.
constexpr int kPageRoom = 70;

// The widest page's width in millimetres.
double WidestPage(const PreparedReport& report) {
  double widest = 0;
  for (const PreparedPage& p : report.pages) widest = std::max(widest, p.width);
  return widest;
}
}  // namespace

ReportPreviewForm::ReportPreviewForm(const PreparedReport& report, QWidget* parent) : Form(parent), fReport(report) {
  setWindowTitle(report.jobTitle.isEmpty() ? QStringLiteral("Preview")
                                           : QStringLiteral("Preview - ") + report.jobTitle);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  SaveButton = new QPushButton(QStringLiteral("Save..."), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(PrintButton);
  buttons->addWidget(SaveButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  layout->addLayout(buttons);

  auto* pages = new QWidget;
  auto* pagesLayout = new QVBoxLayout(pages);
  pagesLayout->setSpacing(12);
  for (int i = 0; i < report.PageCount(); ++i) {
    auto* label = new QLabel(pages);
    label->setFrameShape(QFrame::Box);
    pagesLayout->addWidget(label, 0, Qt::AlignHCenter);
    PageLabels.push_back(label);
  }
  pagesLayout->addStretch();
  PageArea = new QScrollArea(this);
  PageArea->setWidget(pages);
  PageArea->setWidgetResizable(true);
  PageArea->setBackgroundRole(QPalette::Dark);
  layout->addWidget(PageArea);
  FitToScreen();

  connect(PrintButton, &QPushButton::clicked, this, &ReportPreviewForm::PrintButtonClick);
  connect(SaveButton, &QPushButton::clicked, this, &ReportPreviewForm::SaveButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
}

void ReportPreviewForm::FitToScreen() {
  const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect room = where ? where->availableGeometry() : QRect(0, 0, 1024, 768);
  // The window takes the page's width where the screen has it, and the screen's height less a title bar;
  // a page wider than that is drawn smaller, so that its whole width is always in sight.
  const double widest = WidestPage(fReport);
  const int pageAtScreenDpi = int(std::ceil(widest / 25.4 * kScreenDpi));
  const int width = std::min(room.width() - 20, std::max(480, pageAtScreenDpi + kPageRoom));
  const int height = std::min(room.height() - 60, 1000);
  fDpi = widest > 0 ? std::min(kScreenDpi, (width - kPageRoom) * 25.4 / widest) : kScreenDpi;
  for (int i = 0; i < int(PageLabels.size()); ++i)
    PageLabels[size_t(i)]->setPixmap(QPixmap::fromImage(fReport.RenderPage(i, fDpi)));
  resize(width, height);
  fFittedTo = where;
}

void ReportPreviewForm::showEvent(QShowEvent* event) {
  // Opened on another screen than it was made for: fitted to that one.
  if (screen() && screen() != fFittedTo) FitToScreen();
  Form::showEvent(event);
}

void ReportPreviewForm::PrintButtonClick() {
  try {
    fReport.Print();
  } catch (const Exception& e) {
    ShowMessage(e.Message());
  }
}

void ReportPreviewForm::SaveButtonClick() {
  const QString fileName = Dialogs::Instance().SaveFileName(QStringLiteral("Save the report"), QString(),
                                                            QStringLiteral("PDF file (*.pdf);;Text file (*.txt)"));
  if (fileName.isEmpty()) return;
  try {
    if (fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
      fReport.SaveText(fileName);
    else
      fReport.SavePdf(fileName);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
  }
}

int PreparedReport::ShowPreview() const {
  ReportPreviewForm form(*this);
  return form.ShowModal();
}

}  // namespace platform
