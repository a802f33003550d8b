#pragma once
// The item code a stock line, a price-history line or a product audit row carries: the product's first
// "Bar C" code, else its first code of any kind. The "Bar C" code is read from the product's PRODUCTCODES
// row, which the store keeps packed for every product with codes (datamanager/ProductCodes.h): one row by
// its key instead of a look through the product's codes.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

// The packed row's parts each start with the code's key in this many digits.
constexpr int kPackedCodeKeyWidth = 11;

// The item code as an SQL expression, for a statement's column list: pKey is the product key's expression
// (a column of the statement, such as "P.PRODUCTID"). Null when the product has no code.
QString ItemCodeSql(const QString& pKey);

// The item code of one product; empty when it has none. Database errors reach the caller.
QString ItemCode(const QSqlDatabase& db, int pProductID);
