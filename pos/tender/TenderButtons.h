#pragma once
// The tender form's extra buttons over the tender model: split tender and surcharge, foreign currency
// (and the change in foreign currency at completion), the invoice and line discounts, loyalty and
// voucher redemption, the cash recycler's return and "Present Bill".

#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"

class TCashForm;

namespace tender {

class TTenderModel;

// Screens of other work the buttons reach; each says it is not available until it is set.
struct TTenderButtonHooks {
  // The bill of an open sale with its present payments (document type "open", preview as asked).
  static std::function<void(TCashForm&, const QString& docType, const QString& heading, bool preview)> Print_Invoice;
};

// Stores the open sale when it has unsaved lines, so that what the buttons write carries its id. False
// when it could not be stored (the cashier was told).
bool SaveOpenSale(TTenderModel& m);
// "Split Tender" and "Surcharge": the split-tender form, then its rows summed per type into the fields.
void RunSplitTender(TTenderModel& m, const QString& preset);
// Puts the sale's split rows, summed per tender type, into the amount fields.
void LoadSplitTender(TTenderModel& m);
void SurchargeClick(TTenderModel& m);
// "Multi Currency".
void MultiCurrencyClick(TTenderModel& m);
// The change given in foreign currency at completion.
void ShowChangeCurrencies(TTenderModel& m, platform::Currency change);
// "INV DISC" and F11.
void InvoiceDiscountClick(TTenderModel& m);
// "Discount": the sales screen's custom discount, right 85.
void LineDiscountClick(TTenderModel& m);
// "Loyalty" and "Voucher Redeem": their checks, then the loyalty service.
void LoyaltyClick(TTenderModel& m);
void VoucherRedeemClick(TTenderModel& m);
// What the customer-loyalty screen searches for first: the sale client's cell number, else ATT_1, else
// e-mail; empty without a client.
QString LoyaltySearchText(int clientId);
// "Cash Guard Return".
void CashGuardReturnClick(TTenderModel& m);
// "Present Bill": the amounts become the sale's payments in one unit, the bill is printed and the form
// closes with the sale still open. False (and nothing printed) when the payments could not be stored.
bool PresentBillClick(TTenderModel& m);

// The sales screen's "Set Currency" and the slip's foreign totals use the currency form.
void InstallCurrencyForm();

}  // namespace tender
