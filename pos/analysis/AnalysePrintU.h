#pragma once
// "Print report...": the print options of the items-sold screen, a slip or an A4 print-out of its view.

#include "platform/Form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class TAnalizeProductForm;

class TAnalysePrint : public platform::Form {
  Q_OBJECT
public:
  explicit TAnalysePrint(TAnalizeProductForm* pScreen, QWidget* owner = nullptr);

  QGroupBox* GroupBox1;    // "Options"
  QCheckBox* cbInStock;    // "Show In Stock"
  QCheckBox* cbPreview;    // "Preview"
  QPushButton* Button1;    // "Slip"
  QPushButton* AdvGlowButton2;  // "A4"

  void Button1Click();
  void AdvGlowButton2Click();

private:
  void PrintAndClose(bool pA4);
  TAnalizeProductForm* fScreen;
};
