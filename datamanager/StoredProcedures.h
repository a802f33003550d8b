#pragma once
// The stored procedures of the store database, in every version a release script installs.

#include <QtCore/QString>

// The whole statement (CREATE OR ALTER PROCEDURE ... AS ... BEGIN ... END, no terminator after the last
// END) of the version of procedure `name` that release script `scriptNumber` installs. Throws
// std::invalid_argument for a name or script that installs no version.
QString ProcedureVersionText(const QString& name, int scriptNumber);

// The whole statement of the version of procedure `name` that the upkeep step installs over the last
// release script's (P_IMPORT_PURCHASE_ORDER: item codes of up to 150 characters). Throws
// std::invalid_argument for a procedure the upkeep step leaves as the release scripts made it.
QString UpkeepProcedureText(const QString& name);
