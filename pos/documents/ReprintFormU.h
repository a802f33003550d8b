#pragma once
// "Reprint Slip": one of the last 50 till slips again, exactly as it printed, from the files the sale
// left in files/Slips (the slip text, and the prepared report of the report-template slip). It never goes
// back to the sale tables; "...reprint    or email" opens the invoice reprint for that.

#include <QtCore/QStringList>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/tender/StoredSlip.h"

class TSlipReport;

namespace slipreprint {

// "Last slip", "2nd last", "3rd last", then "4th last" to "50th last" with the till's own endings
// ("11nd last", "12nd last", "13rd last", "21nd last").
QString EntryText(int entry);
// The slip number of choice entry `entry` (from 0) when the counter stands at `slipNumber`.
int SlipNumberOf(int slipNumber, int entry);

// A stored slip read back: the on-screen lines, the texts for the slip layout, or why there are none.
struct RLoadedSlip {
  bool Available = false;
  QString OpenError;  // "The file ... could not be opened!" when reading failed
  QStringList Lines;  // what the list shows
  tender::RStoredSlip Slip;
};
RLoadedSlip LoadSlip(const QString& path);

// The layout texts of a loaded slip, with the left page margin in millimetres.
void FillLayout(TSlipReport& report, const tender::RStoredSlip& slip, int leftMarginMm);

}  // namespace slipreprint

class TReprintForm : public platform::Form {
  Q_OBJECT
public:
  explicit TReprintForm(QWidget* owner = nullptr);
  ~TReprintForm() override;

  QComboBox* ComboBox2;            // "Reprint..."
  QListWidget* ListBox1;
  TAdvGlowButton* AdvGlowButton21;  // up
  TAdvGlowButton* AdvGlowButton22;  // down
  TAdvGlowButton* AdvGlowButton1;   // "Quick Print Cash Slip"
  TAdvGlowButton* Button2;          // "...reprint    or email"
  TAdvGlowButton* ExitButton;       // "Exit"

  QString gfrxPathNew;
  // The slip layout filled by the last load.
  TSlipReport& Layout() { return *fLayout; }

  void ComboBox2Change();
  void AdvGlowButton21Click();
  void AdvGlowButton22Click();
  void Button1Click();
  void Button2Click();

protected:
  void FormShow() override;

private:
  std::unique_ptr<TSlipReport> fLayout;
};

// Fills the hooks of the reprints, the home menu's logo dialog and the transactions list's client
// documents and staff pages.
void InstallSaleDocumentScreens();
