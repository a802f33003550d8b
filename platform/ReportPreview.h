#pragma once
// The on-screen viewer of a prepared report: the pages one below the other, with print and save.

#include "platform/Form.h"
#include "platform/Report.h"

class QLabel;
class QPushButton;
class QScrollArea;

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

private:
  const PreparedReport& fReport;
};

}  // namespace platform
