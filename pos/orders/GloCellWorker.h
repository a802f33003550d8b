#pragma once
// The vending product import: one of GloCell's four product lists (airtime networks, data bundles,
// vouchers, bill-payment providers with their products) made into the store's suppliers, a "GLOCELL"
// category with one sub-category per list, prepaid products whose stock code is the vendor's product id,
// and the links between product and supplier. Runs inside the vending thread on a connection of its own.

#include <QtCore/QString>

#include "platform/Currency.h"

struct RSystemVars;
class TFDConnection;

// One list entry as the import holds it.
struct RGloCelProduct {
  QString id;  // the vendor's product id: the product's stock code
  QString name;
  QString vendor;    // the supplier's company name
  QString vendorId;  // the supplier's vendor id
  QString sup_vendorId;
  QString category;  // "Airtime", "Data Bundle", "Airtime Vouchers" or "Bill Payments"
  int amount = 0;    // price in cents
  platform::Currency Prod_min, Prod_max;
  QString sup_Ref1, sup_Ref2, sup_Ref3;
};

class TGloCellAPI_Worker {
public:
  TGloCellAPI_Worker(const QString& pLogFile, const QString& pFileLocation);

  // Imports the list of `pType` ("airtime", "bundle", "voucher" or "billPayments") into the store database
  // `fSystemVars.DB_Whouse` as one transaction. Empty when it was imported; otherwise why not, and nothing
  // of the list is kept.
  QString Process_Products(const QString& pType, const QString& pJsonString, const RSystemVars& fSystemVars);

private:
  class TStatements;
  void UpsertVendProduct(TStatements& pSql, const RGloCelProduct& pProduct);

  QString fLogFilePath;
  QString fFileLocation;
};
