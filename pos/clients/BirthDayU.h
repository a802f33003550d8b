#pragma once
// "Birth dates": the clients, or the staff, born in a chosen month of any year, oldest first.

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace clients {

// One person of the list, with the eight columns of its mode as text.
struct RBirthday {
  QDate Born;
  QStringList Columns;
};
// Clients (or, with pStaff, users) born in month pMonth (1 to 12) of any year, by date of birth.
std::vector<RBirthday> LoadBirthdays(const QSqlDatabase& db, int pMonth, bool pStaff);
// The column titles of a mode.
QStringList BirthdayTitles(bool pStaff);

class TBirthDayForm : public platform::Form {
  Q_OBJECT
public:
  explicit TBirthDayForm(QWidget* owner = nullptr);
  bool Staff_Flag = false;

  QLabel* Heading;
  QComboBox* MonthComboBox;
  QTableView* DBGrid1;
  QPushButton* CloseButton;
  QStandardItemModel Rows;

  void MonthComboBoxChange();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The birthdays form, modal: clients, or staff with pStaff.
void ShowBirthdays(bool pStaff, QWidget* owner = nullptr);

}  // namespace clients
