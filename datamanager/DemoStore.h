#pragma once
// A small demo store for trying the till: categories, products with barcodes and prices including VAT,
// a page of sales buttons, a supervisor and a cashier.

#include <QtCore/QString>
#include <functional>

#include "datamanager/StoreDatabase.h"

class TFDConnection;

struct DemoUser {
  const char* FirstName;
  const char* LastName;
  const char* AccessCode;
  bool Supervisor;  // every right, else the till's rights
  int DiscountLimit;  // the largest discount in percent the user may give
};

// The demo's users; the README names their access codes.
const QList<DemoUser>& DemoUsers();

// Fills an empty store database (just made by CreateStoreDatabase) with the demo data. `storedCode`
// turns an access code into the form the users table keeps.
void FillDemoStore(TFDConnection& connection, const std::function<QString(const QString&)>& storedCode,
                   const ProgressFn& progress = {});
