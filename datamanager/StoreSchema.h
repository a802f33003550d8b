#pragma once
// The schema of a new store database, as statements in the order they run.

#include <QtCore/QStringList>

QStringList StoreSchemaStatements();
