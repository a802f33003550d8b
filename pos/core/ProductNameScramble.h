#pragma once
// The maintenance commands of the main menu that change data in bulk: the data repair of cash-up figures
// and the stock-tracking key, and the scramble and unscramble of every product name, description and item
// code with the installation's general key. Plain functions on the store connection, so they run and are
// tested without a window.

#include <QtCore/QString>
#include <functional>

class TdmDBConnection;

// The repair of impossible cash-up figures and of the stock-tracking generator, as one unit of work on the
// main transaction: all of it is committed, or nothing and the error is thrown (EDatabaseError).
void RunDataRepair(TdmDBConnection& pDb);

enum class TNameScramble { Encrypt, Decrypt };

struct TNameScrambleResult {
  int Products = 0;  // products changed
  int Codes = 0;     // item codes changed
  // Rows left as they were: a name that does not fit its column scrambled, a name that is not scrambled
  // (Decrypt), or a row another till changed or removed meanwhile.
  int Skipped = 0;
  // The work stopped before the end: cancelled, or the database could not be reached any more.
  bool Stopped = false;
  QString Error;  // why it stopped, when not cancelled
};

// Progress of the scramble: rows done and rows in all; false asks to stop after the current row.
using TScrambleProgress = std::function<bool(int pDone, int pTotal)>;

// Scrambles (Encrypt) or unscrambles (Decrypt) every product's name and description, then every item code,
// each row by its key and in a transaction of its own. A row whose text changed since it was listed is left
// alone. Decrypt leaves a text that is not in the scrambled form alone, so running it twice, or on a store
// that was never scrambled, changes nothing.
TNameScrambleResult ScrambleProductNames(TdmDBConnection& pDb, TNameScramble pDirection, const QString& pKey,
                                         const TScrambleProgress& pProgress = {});

// One text as the maintenance scrambles it: bounds 0 and pUpper, so one filler character and then the key
// characters with nothing between them (pUpper 0 for names, 1 for item codes).
QString ScrambleName(const QString& pText, const QString& pKey, int pUpper);
// True, with the text, only when pCode has exactly that form for this key and decodes.
bool UnscrambleName(const QString& pCode, const QString& pKey, QString& pText);
