#pragma once
// "Clocked in status": who is clocked in and since when (the open clock rows), and clocking them all out.

#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TClockStatusForm : public platform::Form {
  Q_OBJECT
public:
  explicit TClockStatusForm(QWidget* owner = nullptr);

  // Set, the form reads the clock rows when shown and lets them go when it closes; otherwise the caller
  // calls Refresh.
  bool OpenAndClose = false;

  QTableWidget* StatusGrid;  // name, clocked in at
  QLabel* CountLabel;
  TAdvGlowButton* Close_Button;

  // Reads the open clock rows again; a read that fails is a message and an empty list.
  void Refresh();
  // Clocks every clocked-in user out now (the forced automatic clock-out) and shows who is left.
  void ClockoutAll();

protected:
  void FormShow() override;
  void FormClose() override;
};
