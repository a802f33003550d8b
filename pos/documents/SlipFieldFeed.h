#pragma once
// The field feed of the report-template till slip: one record per line of the open sale, and every other
// field (heading, totals, comments, tax-device and loyalty texts) answered alike on every record, so that
// a layout may print it in any band. Layout files may use any of the names Value answers.
//
// Nothing is cached: the settings, the sale and the integration results are read at each request.
// Multi-line values separate their lines with "\n", as the report engine's memos do.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Currency.h"
#include "platform/Report.h"

class TOpenSale;

namespace platform {
class Registry;
}

// The cloud loyalty balance of the sale's card (`RLoyaltyBalance`).
struct RSlipLoyaltyBalance {
  QString cardNumber;
  QString card_Type;
  QString customerDisplay;  // lines separated by the four characters \r\n
};

// What the tax-device and loyalty integrations of the main form left for the slip.
struct RSlipIntegrations {
  bool ZAR_Active = false;   // Zambian tax device
  bool FIRS_Active = false;  // Nigerian tax device
  // The ZRA tax class of a VAT type (`TMainForm.ZRA_GetVATType`); used while ZAR_Active.
  std::function<QString(const QString& vatRate)> ZRA_GetVATType;

  bool fLoyaltyActive = false;  // cloud loyalty
  RSlipLoyaltyBalance fLoyaltyBalance;

  bool gVetroLoyaltySuccess = false;
  QString gVetroSlipComment;
  QString gVetroEarned, gVetroRedeem, gVetroBalance;  // the slip balances of the Vetro reply

  bool gInfinitySuccess = false;
  QString gInfinitySlipComment;

  bool fElectroniclineActive = false;
  bool gEL_Success = false;
  QString gEL_SlipComment;
};

// One foreign-currency total of the multi-currency tender form (`RRate`).
struct RSlipExchangeTotal {
  QString TheCurrency;
  platform::Currency TheAmount;
};

// A client's spend and payments (`qSpendandBal`).
struct RSlipSpend {
  platform::Currency TotalSpend;
  platform::Currency Payments;
};

class TSlipFieldFeed : public platform::ReportDataSource {
public:
  explicit TSlipFieldFeed(const TOpenSale& sale);
  ~TSlipFieldFeed() override;

  // Company-information field "Company".
  QString CompanyName;
  RSlipIntegrations Integrations;
  // The sale total converted to each foreign currency (the multi-currency tender form). None: no
  // foreign totals are printed.
  std::function<QList<RSlipExchangeTotal>(platform::Currency total)> MultiCurrencyTotals;
  // The client's spend and payments; by default the spend query of the store connection's data module.
  std::function<RSlipSpend(int clientId)> SpendAndBalance;

  // The current sale line.
  int gS2_POS = 0;

  // Back to line 0, whatever its quantity.
  void First() override { gS2_POS = 0; }
  // Past the last line.
  bool Eof() const override;
  // The next line with a quantity, or the last line.
  void Next() override;
  // The field's text; an invalid QVariant for a name that nothing answers.
  QVariant Value(const QString& name) const override;

  // Tax-class tag of a line: three characters while the Zambian tax device is active, else empty.
  QString GetZRAVatTag(int index) const;
  // " Cases " and quantity / case size when cases are shown.
  QString GetCasesText(int index) const;

private:
  struct Settings;
  std::optional<QString> Heading(const QString& name) const;
  std::optional<QString> LineField(const QString& name, const Settings& s) const;
  QString Item(const Settings& s) const;
  QString Totals(bool captions, const Settings& s) const;
  std::optional<QString> SaleField(const QString& name, const Settings& s) const;
  QString CommentMemo(const Settings& s) const;
  std::optional<QString> LinkAndTaxDevice(const QString& name, const Settings& s) const;
  std::optional<QString> Loyalty(const QString& name) const;

  const TOpenSale& fSale;
  std::unique_ptr<platform::Registry> fRegistry;
};

// The spend query of the data module on the store connection.
RSlipSpend ReadClientSpend(int clientId);
