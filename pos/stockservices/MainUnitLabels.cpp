// The main form's label list, price category names and tax-class categories.
#include <QtWidgets/QComboBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/LabelList.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// True only once the write unit has finished. A platform::Exception does not reach the caller: the
// user is told and the result is false.
bool TMainForm::Add_to_LabelList(const QString& PName, const QString& Cat, const QString& Icode, const QString& Scode,
                                 const QString& Bcode, const QString& Ccode, const QString& Retail,
                                 const QString& WHOLESALE, const QString& OTHER) {
  try {
    // Thrown inside the try, so that a missing connection is told in the same way as a failed
    // write.
    if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
    RunWriteUnit([&](const QSqlDatabase& db) {
      stock::PutOnLabelList(db, {PName, Cat, Icode, Scode, Bcode, Ccode, Retail, WHOLESALE, OTHER},
                            platform::Clock::Now());
    });
    return true;
  } catch (const platform::Exception& e) {
    // A lost link gets the general message and no log entry here; other errors are logged, cut to
    // 150 characters.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    if (!lost) LogError(("Label list: " + e.Message()).left(150), -1, "Add_to_LabelList");
    platform::MessageDlg(PName.trimmed() + " was not put on the label list.\n" +
                             (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()),
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

// Emptied first, so that filling the same box again does not double the names.
void TMainForm::SetPriceCat(QComboBox* B_Box) {
  B_Box->clear();
  B_Box->addItems(stock::PriceCategoryNames());
}

QString TMainForm::GetSetCategory(const QString& pCatName, const QString& pValue) {
  // The fallback name: ("", "A") gives "A", while ("Food", "A") gives "Food". It is returned
  // without a connection or after a failure.
  QString result = pCatName.isEmpty() && !pValue.isEmpty() ? pValue : pCatName;
  try {
    if (!dmDBConnection) return result;
    QString found;
    // Read into a variable of its own, so that a failed unit leaves the fallback untouched.
    RunWriteUnit([&](const QSqlDatabase& db) { found = stock::CategoryForClass(db, pCatName, pValue, nullptr); });
    return found;
  } catch (const platform::Exception& e) {
    // The import goes on with the name it had.
    LogError(("Tax class category: " + e.Message()).left(150), -1, "GetSetCategory");
    return result;
  }
}
