#pragma once
// The on-screen viewer of a prepared report: the pages one below the other, with print and save.

#include "platform/Form.h"
#include "platform/Report.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QScreen;
class QShowEvent;

namespace platform {

class ReportPreviewForm : public Form {
  Q_OBJECT
public:
  explicit ReportPreviewForm(const PreparedReport& report, QWidget* parent = nullptr);

  QScrollArea* PageArea = nullptr;
  QPushButton* PrintButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CloseButton = nullptr;
  std::vector<QLabel*> PageLabels;

  void PrintButtonClick();
  void SaveButtonClick();
  // Sizes the window to its screen and draws the pages at the scale that shows a whole page's width.
  void FitToScreen();
  // The scale the pages are drawn at, in dots per inch.
  double PageDpi() const { return fDpi; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  const PreparedReport& fReport;
  double fDpi = 0;
  const QScreen* fFittedTo = nullptr;
};

}  // namespace platform
