#pragma once
// The database picker: the profiles of files/setup.ini, one line each; the line selected when the dialog
// closes, whichever way, is the choice.

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <optional>

#include "platform/Form.h"

class TfrmDbSelect : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmDbSelect(QWidget* parent = nullptr);

  void SetLines(const QStringList& lines, int selected);
  // The selected line, or nothing when none is selected.
  std::optional<QString> SelectedLine() const;

  QLabel* Label1;
  QListWidget* ListBox1;
  QPushButton* BitBtn1;

  void ListBox1DblClick();
};
