// The printInfo text of the label export and the printing of one of its entries.
#include "printing/PWLabels.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <array>

#include "platform/IniFile.h"
#include "printing/PLab.h"
#include "printing/PLabStream.h"
#include "printing/PWPrinters.h"
#include "shared/SetupIni.h"

namespace printworks {

namespace {

using RField = QString RLabelEntry::*;

// Label jobs arrive as JSON text, become RLabelEntry records and leave as printed labels. Pairs of
// a word and a member pointer drive both halves: one table copies JSON members into an entry, the
// other puts entry fields in place of placeholder words on the label. ReadPrintInfo rejects the
// whole text on a structural error, whereas Print_Label_Entry reports a failure of its own entry
// and lets the caller go on. Within an entry the order is fixed: test the file, limit the count,
// load, fill, print.
struct RMember {
  const char* name;
  RField field;
};

// The members of an entry; names compare exactly.
const std::array<RMember, 17> kMembers = {{
    {"DBorText", &RLabelEntry::DBorText},
    {"itemName", &RLabelEntry::itemName},
    {"itemProduct", &RLabelEntry::itemProduct},
    {"companyName", &RLabelEntry::companyName},
    {"itemCode", &RLabelEntry::itemCode},
    {"itemPrice", &RLabelEntry::itemPrice},
    {"CurrStr", &RLabelEntry::CurrStr},
    {"itemPriceSpecial", &RLabelEntry::itemPriceSpecial},
    {"CurrStrSpecial", &RLabelEntry::CurrStrSpecial},
    {"itemDescription", &RLabelEntry::itemDescription},
    {"SELLBY_DAYS", &RLabelEntry::SELLBY_DAYS},
    {"USEBY_DAYS", &RLabelEntry::USEBY_DAYS},
    {"BRAND", &RLabelEntry::BRAND},
    {"MODEL", &RLabelEntry::MODEL},
    {"COLOUR", &RLabelEntry::COLOUR},
    {"SIZE", &RLabelEntry::SIZE},
    {"FLAVOUR", &RLabelEntry::FLAVOUR},
}};

// The placeholder words of plain and paragraph texts, tried in this order.
const std::array<RMember, 12> kTextPlaceholders = {{
    {"PRODUCTNAME", &RLabelEntry::itemName},
    {"ITEMNAME", &RLabelEntry::itemProduct},
    {"COMPANYNAME", &RLabelEntry::companyName},
    {"ITEMDESCRIPTION", &RLabelEntry::itemDescription},
    {"ITEMCODE", &RLabelEntry::itemCode},
    {"SELLBY_DAYS", &RLabelEntry::SELLBY_DAYS},
    {"USEBY_DAYS", &RLabelEntry::USEBY_DAYS},
    {"BRAND", &RLabelEntry::BRAND},
    {"MODEL", &RLabelEntry::MODEL},
    {"COLOUR", &RLabelEntry::COLOUR},
    {"SIZE", &RLabelEntry::SIZE},
    {"FLAVOUR", &RLabelEntry::FLAVOUR},
}};

// A text that is not a whole int counts as 1: "12" gives 12, but "12.5" and "many" give 1. A "0"
// is a valid number and stays 0.
int CountOf(const QString& cleaned) {
  bool ok = false;
  const int n = cleaned.toInt(&ok);
  return ok ? n : 1;
}

}  // namespace

QString Clean_Json_Value(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString().trimmed();
    case QJsonValue::Double: {
      const double d = value.toDouble();
      // Whole numbers are written through an integer, since the 'g' format may switch to an
      // exponent: 1000000 stays "1000000". Others take the shortest form, so 12.50 becomes "12.5".
      if (d == double(qint64(d))) return QString::number(qint64(d));
      return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
      // Null, arrays, objects and undefined values all read as empty text.
      return QString();
  }
}

std::vector<RLabelEntry> ReadPrintInfo(const QString& JsonString) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(JsonString.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError)
    throw TPWJsonError(QStringLiteral("The label data is not valid JSON: %1").arg(error.errorString()));
  if (!doc.isObject()) throw TPWJsonError(QStringLiteral("The label data is not a JSON object"));
  const QJsonValue info = doc.object().value(QStringLiteral("printInfo"));
  // A missing member reads as an undefined value, so it ends in this error as well.
  if (!info.isArray()) throw TPWJsonError(QStringLiteral("The label data has no \"printInfo\" list"));
  std::vector<RLabelEntry> entries;
  const QJsonArray list = info.toArray();
  entries.reserve(size_t(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i) {
    // The throw discards the entries already read. Positions are told from 1, so a fault at index
    // 1 is reported as entry 2.
    if (!list.at(i).isObject())
      throw TPWJsonError(QStringLiteral("Entry %1 of \"printInfo\" is not an object").arg(i + 1));
    const QJsonObject o = list.at(i).toObject();
    RLabelEntry e;
    for (const RMember& m : kMembers) {
      const auto it = o.constFind(QLatin1String(m.name));
      // A member that is absent leaves its field empty, and members not in the table are ignored.
      if (it != o.constEnd()) e.*m.field = Clean_Json_Value(*it);
    }
    // The count is read apart from the table because it is the one field that is not text. The
    // number 3 and the string "3" both give 3; null or a blank string gives 1.
    const auto count = o.constFind(QLatin1String("DB_Rec_Count"));
    if (count != o.constEnd()) {
      const QString cleaned = Clean_Json_Value(*count);
      e.DB_Rec_Count = cleaned.isEmpty() ? 1 : CountOf(cleaned);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

void SubstitutePlaceholders(TPLLab& lab, const RLabelEntry& entry) {
  for (const auto& element : lab.Elements()) {
    // An element is handled by the first branch whose type fits. A bar code has no placeholder
    // word: its code is replaced whatever the label file held.
    if (auto* bar = dynamic_cast<TPLBarCode*>(element.get())) {
      bar->Code = entry.itemCode;
    } else if (auto* add = dynamic_cast<TPLAddText*>(element.get())) {
      // The whole text must equal the word, in the same case; "Price RETAILPRICE" stays as it is.
      // The else-if chain also keeps a value just filled in from being tested against the later
      // words.
      if (add->Text == QLatin1String("RETAILPRICE")) {
        add->Before = entry.CurrStr;
        add->After.clear();
        add->Text = entry.itemPrice;
      } else if (add->Text == QLatin1String("SPECIALPRICE")) {
        add->Before = entry.CurrStrSpecial;
        add->After.clear();
        add->Text = entry.itemPriceSpecial;
      } else if (add->Text == QLatin1String("SELLBY_DAYS")) {
        add->Text = entry.SELLBY_DAYS;
      } else if (add->Text == QLatin1String("USEBY_DAYS")) {
        add->Text = entry.USEBY_DAYS;
      }
    } else if (auto* text = dynamic_cast<TPLDataText*>(element.get())) {
      // One replacement per element: a value that reads like a later word stays as it is.
      for (const RMember& p : kTextPlaceholders) {
        // The words do not follow the field names: PRODUCTNAME takes itemName, while ITEMNAME
        // takes itemProduct.
        if (text->Text == QLatin1String(p.name)) {
          text->Text = entry.*p.field;
          break;
        }
      }
    }
  }
}

int MaxLabelsPerEntry() {
  const QString ini = SetupIniFileName();
  if (!QFileInfo::exists(ini)) return 1000;
  const int n = platform::IniFile(ini).ReadInteger(QStringLiteral("LabelList"), QStringLiteral("MaxLabels"), 1000);
  // A limit of zero or less falls back to 1000 as well, so the setting cannot switch printing off.
  return n > 0 ? n : 1000;
}

void Print_Label_Entry(TPLLab& lab, const QString& LabelFile, const RLabelEntry& entry, const QString& printer,
                       QStringList& messages) {
  const QString mode = entry.DBorText.toUpper();
  // The mode is compared without regard to case; an entry with any other mode is skipped without a
  // message.
  if (mode != QLatin1String("DB") && mode != QLatin1String("TEXT")) return;
  const QString what = entry.itemName.isEmpty() ? entry.itemCode : entry.itemName;
  const QString name = what.isEmpty() ? QStringLiteral("the labels") : QStringLiteral("the labels of %1").arg(what);
  {
    // The canvas loads quietly; read the file once on its own first, so a file it cannot read is told
    // instead of printing empty labels.
    TPLLab probe;
    // The probe is a separate object, so a failed read returns before lab has been touched.
    try {
      probe.ReadLabFile(LabelFile);
    } catch (const std::exception& e) {
      messages << QStringLiteral("%1 were not printed: %2").arg(name, QString::fromUtf8(e.what()));
      return;
    }
  }
  const int cap = MaxLabelsPerEntry();
  int count = entry.DB_Rec_Count;
  // With a limit of 1000, an entry asking for 1500 is cut to 1000 and the message names both
  // numbers. The limit is looked up for each entry.
  if (count > cap) {
    messages << QStringLiteral("Only %1 of the %2 labels asked for were printed for %3.")
                    .arg(cap)
                    .arg(count)
                    .arg(what.isEmpty() ? QStringLiteral("one entry") : what);
    count = cap;
  }
  try {
    // Filling an entry overwrites the placeholder words in the elements, so the next entry finds
    // them only after the file is loaded again.
    lab.LoadLab(LabelFile);
    // A PDF queue takes each entry's run as a job file of its own.
    lab.PrintTarget = TPLPrintTarget{printer, QueueJobFile(printer)};
    // A DB entry only passes its count, as the last label, and keeps the label's own texts. A TEXT
    // entry passes it as the number of labels and has the elements filled from its fields, which
    // must happen after loading and before printing.
    if (mode == QLatin1String("DB")) {
      lab.PrintInfo().SetLastLab(count);
    } else {
      lab.PrintInfo().SetLabs(count);
      SubstitutePlaceholders(lab, entry);
    }
    lab.Print();
  } catch (const std::exception& e) {
    // The failure ends as a message, so the loop in Print_db_Labels goes on to the next entry.
    messages << QStringLiteral("%1 were not printed: %2").arg(name, QString::fromUtf8(e.what()));
  }
}

}  // namespace printworks
