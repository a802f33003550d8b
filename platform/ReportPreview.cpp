#include "platform/ReportPreview.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"

namespace platform {

namespace {
constexpr double kScreenDpi = 110;
}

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
    label->setPixmap(QPixmap::fromImage(report.RenderPage(i, kScreenDpi)));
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
  resize(720, 800);

  connect(PrintButton, &QPushButton::clicked, this, &ReportPreviewForm::PrintButtonClick);
  connect(SaveButton, &QPushButton::clicked, this, &ReportPreviewForm::SaveButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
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
