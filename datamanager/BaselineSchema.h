#pragma once
// The schema of the first release: every table that exists before release script 8, with its key
// generator and key trigger, and the rows the release scripts assume.

#include <QtCore/QString>

// A Firebird script (see ScriptEngine.h for the forms it may take) that builds the first-release schema
// on an empty database, committing where later statements need earlier ones.
QString BaselineSchemaScript();
