#pragma once
// The report-template till slip: the built-in layout (or a shop's own layout file), its optional bands
// set from the sale and the settings, printed in the configured number of copies, each copy followed by
// the receipt cut and the drawer kick through the printer, and stored as prepared pages for the slip
// reprint in a ring of 50 files.

#include <QtCore/QString>
#include <functional>

#include "platform/Report.h"
#include "pos/documents/SlipFieldFeed.h"

class TOpenSale;
class TMainForm;

namespace platform {
class Registry;
}

// What the slip needs of the main form.
struct RSlipTemplatePorts {
  // The program folder (`theApplocation`); the slips are stored in its "files/Slips".
  QString AppLocation;
  // The main form's slip counter (`SlipNumber`), set back to 1 here when it is above 50.
  int* SlipNumber = nullptr;
  // The slip printer: an installed printer's name or a raw target ("tcp://…", a device path).
  std::function<QString()> SlipPrinter;
  // Copies to print (`GetSlipNumber`).
  std::function<int()> GetSlipNumber;
  // The receipt cut and the drawer kick through the slip printer after each copy.
  std::function<void()> CutReceipt1;
  std::function<void()> Open_ViaPrinter;
  // Adds one to a counter of the sale (`UpdatePrintCounter`).
  std::function<void(int pOTID, const QString& pCounter)> UpdatePrintCounter;
  // The logo file (`Get_Slip_Logo`).
  std::function<QString()> Get_Slip_Logo;
};

// The ports wired to the program's main form.
RSlipTemplatePorts SlipTemplatePortsOf(TMainForm& mainForm);
// The main form's tax-device flags for the slip, and the ZRA tax class of its lines.
void FillSlipTaxDevice(RSlipIntegrations& pSlip, const TMainForm& mainForm);

class TSlipTemplate {
public:
  explicit TSlipTemplate(TOpenSale& sale, RSlipTemplatePorts ports = {});

  // The slip's field feed (company name and integration results are set by the caller).
  TSlipFieldFeed frxSlipUserDataSet;
  // The report as the last print left it.
  platform::Report frxSlipReport;
  RSlipTemplatePorts Ports;

  // The layout file that replaces the built-in one when present.
  QString TemplateFile() const;
  // The stored-slip file of counter n.
  QString StoredSlipFile(int n) const;

  // Prepares the slip and stores it; with pPrintFlag also previews (pPreview) or prints it. Throws
  // platform::Exception when printing or storing fails; a failed print still stores the slip first.
  void MakeSlip_2(bool pPreview, bool pPrintFlag);
  void MakeSlip_2(bool pPreview, bool pPrintFlag, const platform::Registry& registry);

  // The pages of the last MakeSlip_2.
  const platform::PreparedReport& Prepared() const { return fPrepared; }

  // The built-in layout of the report-template slip.
  static platform::Report BuiltInLayout();

private:
  void LoadTemplate();
  void SetBands(const platform::Registry& registry);
  void CollapseEmptyFields();
  QString PrepareStoreFolder();

  TOpenSale& fSale;
  // The layout as loaded (built in, or the last template read); each slip starts from it.
  platform::Report fDesign;
  platform::PreparedReport fPrepared;
};

// The slip print of the sales screen's print paths and the tender: MakeSlip_2 with its failures shown to
// the cashier ("A printing error ocured"). False when the slip was not printed or not stored.
bool PrintSlipOfSale(TSlipTemplate& slip, bool pPreview, bool pPrintFlag);
