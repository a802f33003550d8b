#pragma once
// "Product of the Day": the product a recipe line marked "use product of the day" takes (the coffee of the
// day), with the last six picks kept in the registry section "COTD".

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDBLookupBox;

namespace analysis {

// The product the marked recipe lines take now, when some line is marked.
std::optional<int> MarkedRecipeProduct(const QSqlDatabase& db);
// The name of product pProductID; empty when it is gone.
QString ProductNameOf(const QSqlDatabase& db, int pProductID);
// "COTDP1" to "COTDP6", the most recent first ("N\A" where none is stored).
QStringList ProductOfTheDayHistory();

}  // namespace analysis

class TCoffeeOTDForm : public platform::Form {
  Q_OBJECT
public:
  explicit TCoffeeOTDForm(QWidget* parent = nullptr);

  QString preAns;      // the product of the day before the pick
  int preCOTDPID = 0;  // its id
  bool setFlag = false;

  TDBLookupBox* COTDBox;
  QPushButton* Button1;  // "&Select"
  QPushButton* BitBtn1;  // "&OK"
  QPushButton* BitBtn2;  // "&Cancel"
  QLabel* NowLabel;
  QPlainTextEdit* Memo1;

  void Button1Click();
  void BitBtn1Click();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int fPicked = 0;
};
