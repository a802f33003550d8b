#pragma once
// The supplier list: every supplier's name, VAT number, contact, address and numbers, three to a row
// of an A4 page.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Report.h"

class TSupplierRep {
public:
  // The suppliers by company name.
  static QList<QVariantMap> Suppliers(const QSqlDatabase& db);
  // The list laid out on its pages.
  static platform::PreparedReport Prepare(const QList<QVariantMap>& pSuppliers);
  // One supplier's block, line by line.
  static QStringList Block(const QVariantMap& pSupplier);
};
