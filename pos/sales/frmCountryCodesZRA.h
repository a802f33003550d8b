#pragma once
// The export destination of a sale for the ZRA smart invoice: a searchable list of ZRA_COUNTRY. "Next"
// takes the current row; "Cancel" or an empty list leaves both fields empty.

#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QLineEdit;
class QPushButton;

class TfrmZRA_Country : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmZRA_Country(QWidget* owner = nullptr);

  QLineEdit* edtSearch;
  TDBGrid* DBGrid1;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  TClientDataSet CountryData;

  QString gCountryCode;  // ZRC_CODE of the chosen row
  QString gCountry;      // ZRC_COUNTRY of the chosen row

  void LoadCountries();
  void edtSearchChange();
  void btnNextClick();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
