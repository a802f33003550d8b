#pragma once
// The About box of QueltoLabels: the maker's logo and a link to the maker's web site.

#include "platform/Form.h"

class QLabel;

namespace labels {

inline constexpr const char* kMakerWebsite = "https://www.quelto.com/";

class TFormAbout : public platform::Form {
  Q_OBJECT
public:
  explicit TFormAbout(QWidget* parent = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  // Opens the maker's web address in the desktop's browser; an address that cannot be reached is not told.
  void Label1Click();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace labels
