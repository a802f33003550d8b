#pragma once
// The splash window shown while the program creates its forms and data modules; it stays at least 4 s.

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

#include "platform/Form.h"

class TSplashForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSplashForm(QWidget* owner = nullptr);

  QLabel* Image1;
  QTimer* Timer1;

  // True once Timer1 has fired: the splash may close.
  bool CanClose() const { return !Timer1->isActive(); }

  void Timer1Timer();

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
};

extern TSplashForm* SplashForm;

// The splash picture (product name on the house colours), drawn at the given size.
QPixmap DrawSplashPicture(const QSize& size);
