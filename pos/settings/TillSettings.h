#pragma once
// Page "3.2 : Settings" of the settings editor, free of any window: till mode's dedicated user, the price
// look-up columns, the button import, the tender's payment-reference prompts, this till's cash drawer and
// stock location, and the "Top 40" upsell page. The registry values are rows of the editor's model
// (ProgramOptions.h); till mode itself is written at once by its box, not by the save.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "pos/settings/ProgramOptions.h"

namespace options {

namespace row {
inline constexpr const char* ViewAll = "ViewAllBox";
inline constexpr const char* AskNumber = "AskBox";
inline constexpr const char* TillUserPass = "cbTilUserPass";
inline constexpr const char* UpsellCaption = "edtButtonsRefresh";
inline constexpr const char* ExportFolder = "ExportEdit";
inline constexpr const char* ImportFolder = "ImportEdit";
}  // namespace row

// The shown name of a till without a dedicated user.
inline constexpr const char* kNoTillUser = "No User selected";

// The registry rows of page "3.2 : Settings", in the page's order (the cash drawer, location and cost
// price rows are the editor's own). The upsell caption's row writes "UpsellButtonPage" once saved.
QList<TOptionRow> TillPageRows();
// The folders of the client-invoice exchange on page "5. Other...", which its Browse buttons choose.
QList<TOptionRow> ExchangeFolderRows();

// The first name of a user; empty when there is none.
QString TillUserName(const QSqlDatabase& db, int userId);

// The cash drawers by name: (name, key).
QList<QPair<QString, int>> CashRegisterNames(const QSqlDatabase& db);
// The id of the visible button page captioned `caption` (case ignored); 0 for none or on any error.
int UpsellButtonPage(const QSqlDatabase& db, const QString& caption);

}  // namespace options
