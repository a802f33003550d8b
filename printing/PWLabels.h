#pragma once
// The label export's parts: the printInfo JSON text read into label entries, and one entry printed with
// a freshly loaded label file.

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <stdexcept>
#include <vector>

namespace printworks {

class TPLLab;

// One label job of the printInfo array; every entry starts from empty fields and the count 1.
struct RLabelEntry {
  QString DBorText, itemName, itemProduct, companyName, itemCode, itemPrice, CurrStr, itemPriceSpecial,
      CurrStrSpecial, itemDescription, SELLBY_DAYS, USEBY_DAYS, BRAND, MODEL, COLOUR, SIZE, FLAVOUR;
  int DB_Rec_Count = 1;
};

// A printInfo text that is not an object holding the array "printInfo" of objects.
class TPWJsonError : public std::runtime_error {
public:
  explicit TPWJsonError(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};

// A value's text: a string as decoded, a number in its shortest form, trimmed of blanks.
QString Clean_Json_Value(const QJsonValue& value);
// The entries of the text, in array order (TPWJsonError).
std::vector<RLabelEntry> ReadPrintInfo(const QString& JsonString);
// Fills the placeholders of the label's elements from the entry, each element at most once.
void SubstitutePlaceholders(TPLLab& lab, const RLabelEntry& entry);
// The most labels one entry prints: files/setup.ini [LabelList] "MaxLabels", 1,000 by default.
int MaxLabelsPerEntry();
// Loads the label file into lab and prints the entry on that printer (empty: the default printer). What could not be printed, or was cut,
// is added to messages; nothing is thrown.
void Print_Label_Entry(TPLLab& lab, const QString& LabelFile, const RLabelEntry& entry, const QString& printer,
                       QStringList& messages);

}  // namespace printworks
