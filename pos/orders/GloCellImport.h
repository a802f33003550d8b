#pragma once
// The settings editor's "Import" of one of GloCell's product lists: the action its four buttons call.

#include <QtCore/QString>
#include <functional>

class TGloCellAPI_Thread;
struct RSystemVars;

namespace glocell {

// The four lists, as the buttons name them: "airtimeProducts", "bundleProducts", "billProducts" and
// "voucherProducts".
bool IsProductList(const QString& pList);

// The context of an import: the current store database, the store's provider id, the signed-in user.
RSystemVars ImportContext();

// Downloads and imports `pList` with the base address and API key typed on the screen (trimmed; they also
// become the main form's vending settings), logging into the program folder's "temp". `pDone` runs on the
// calling thread with the text to show once the import has ended. Nullptr for a list it does not know.
TGloCellAPI_Thread* StartProductImport(const QString& pList, const QString& pURL, const QString& pKey,
                                       std::function<void(const QString& pMessage)> pDone);

// What the screen shows for an import that ended: "GloCell Function Is Complete", or "GloCell: " and why not.
QString ImportMessage(const TGloCellAPI_Thread& pThread);

}  // namespace glocell
