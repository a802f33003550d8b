#include "warehouse/WarehouseMemTable.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <string>

#include "platform/Exception.h"
#include "platform/FileWrite.h"

namespace warehouse {

void TWarehouseMemTable::DefineColumns(std::vector<TMemColumn> columns) {
  fColumns = std::move(columns);
  fRows.clear();
  fCurrent = -1;
}

bool TWarehouseMemTable::ReplaceColumns(std::vector<TMemColumn> columns) {
  if (columns.size() != fColumns.size()) return false;
  fColumns = std::move(columns);
  return true;
}

int TWarehouseMemTable::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < fColumns.size(); ++i)
    if (fColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TWarehouseMemTable::SetRecNo(int row) {
  if (fRows.empty()) fCurrent = -1;
  else fCurrent = std::clamp(row, 0, int(fRows.size()) - 1);
}

void TWarehouseMemTable::First() { SetRecNo(0); }
void TWarehouseMemTable::Last() { SetRecNo(int(fRows.size()) - 1); }

bool TWarehouseMemTable::Next() {
  if (fCurrent < 0 || fCurrent + 1 >= int(fRows.size())) return false;
  ++fCurrent;
  return true;
}

bool TWarehouseMemTable::Prior() {
  if (fCurrent <= 0) return false;
  --fCurrent;
  return true;
}

QString TWarehouseMemTable::Value(int column) const {
  if (fCurrent < 0 || column < 0 || column >= int(fColumns.size())) return {};
  return fRows[size_t(fCurrent)].value(column);
}

QString TWarehouseMemTable::Value(const QString& column) const {
  const int i = FieldIndex(column);
  if (i < 0) throw platform::Exception("Field '" + column + "' not found");
  return Value(i);
}

void TWarehouseMemTable::SetValue(const QString& column, const QString& value) {
  const int i = FieldIndex(column);
  if (i < 0) throw platform::Exception("Field '" + column + "' not found");
  if (fCurrent < 0) throw platform::Exception("Dataset is empty");
  fRows[size_t(fCurrent)][i] = value;
}

void TWarehouseMemTable::Insert() {
  QStringList row;
  for (size_t i = 0; i < fColumns.size(); ++i) row << QString();
  const int at = fCurrent < 0 ? 0 : fCurrent;
  fRows.insert(fRows.begin() + at, std::move(row));
  fCurrent = at;
}

void TWarehouseMemTable::Append() {
  fRows.emplace_back();
  for (size_t i = 0; i < fColumns.size(); ++i) fRows.back() << QString();
  fCurrent = int(fRows.size()) - 1;
}

bool TWarehouseMemTable::Locate(const std::function<bool(const TWarehouseMemTable&, int)>& match) {
  for (int r = 0; r < int(fRows.size()); ++r)
    if (match(*this, r)) {
      fCurrent = r;
      return true;
    }
  return false;
}

bool TWarehouseMemTable::LocateNoCase(const QStringList& columns, const QStringList& values) {
  std::vector<int> at;
  for (const QString& c : columns) {
    at.push_back(FieldIndex(c));
    if (at.back() < 0) throw platform::Exception("Field '" + c + "' not found");
  }
  return Locate([&](const TWarehouseMemTable& t, int r) {
    for (size_t i = 0; i < at.size(); ++i)
      if (t.Row(r).value(at[i]).compare(values.value(int(i)), Qt::CaseInsensitive) != 0) return false;
    return true;
  });
}

void TWarehouseMemTable::Delete() {
  if (fCurrent < 0) return;
  fRows.erase(fRows.begin() + fCurrent);
  if (fRows.empty()) fCurrent = -1;
  else if (fCurrent >= int(fRows.size())) fCurrent = int(fRows.size()) - 1;
}

void TWarehouseMemTable::EmptyDataSet() {
  fRows.clear();
  fCurrent = -1;
}

namespace {

// A JSON string of `text`: written by hand, since the scan cache is written after every scan and
// building a document of every row first costs several times more.
void AppendJsonString(std::string& out, const QString& text) {
  out += '"';
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c >= 0x80) {
      // The rest of the text the slow way: only names of other scripts come here.
      const QByteArray rest = QStringView(text).sliced(i).toUtf8();
      for (const char ch : rest) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') out += '\\';
        if (b < 0x20) {
          out += "\\u00";
          out += "0123456789abcdef"[b >> 4];
          out += "0123456789abcdef"[b & 15];
        } else {
          out += ch;
        }
      }
      break;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 15];
    } else {
      out += char(c);
    }
  }
  out += '"';
}

}  // namespace

QByteArray TWarehouseMemTable::ToJson() const {
  std::string out;
  out.reserve(256 + fRows.size() * fColumns.size() * 16);
  out += "{\"columns\":[";
  for (size_t i = 0; i < fColumns.size(); ++i) {
    if (i) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, fColumns[i].Name);
    out += fColumns[i].Type == TMemColumn::ftInteger ? ",\"type\":\"integer\"" : ",\"type\":\"string\"";
    out += ",\"size\":" + std::to_string(fColumns[i].Size) + "}";
  }
  out += "],\"rows\":[";
  for (size_t r = 0; r < fRows.size(); ++r) {
    out += r ? ",[" : "[";
    const QStringList& row = fRows[r];
    for (qsizetype i = 0; i < row.size(); ++i) {
      if (i) out += ',';
      AppendJsonString(out, row[i]);
    }
    out += ']';
  }
  out += "]}";
  return QByteArray::fromStdString(out);
}

void TWarehouseMemTable::FromJson(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  const QJsonObject root = doc.object();
  if (error.error != QJsonParseError::NoError || !root.value("columns").isArray() || !root.value("rows").isArray())
    throw platform::Exception("The file is not a list file");
  std::vector<TMemColumn> columns;
  for (const QJsonValue& v : root.value("columns").toArray()) {
    const QJsonObject c = v.toObject();
    if (!c.value("name").isString()) throw platform::Exception("The file is not a list file");
    columns.push_back({c.value("name").toString(),
                       c.value("type").toString() == "integer" ? TMemColumn::ftInteger : TMemColumn::ftString,
                       c.value("size").toInt()});
  }
  std::vector<QStringList> rows;
  for (const QJsonValue& v : root.value("rows").toArray()) {
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != qsizetype(columns.size())) throw platform::Exception("The file is not a list file");
    QStringList row;
    for (const QJsonValue& x : a) row << x.toString();
    rows.push_back(std::move(row));
  }
  fColumns = std::move(columns);
  fRows = std::move(rows);
  fCurrent = fRows.empty() ? -1 : 0;
  fActive = true;
}

void TWarehouseMemTable::SaveToFile(const QString& fileName) const { platform::WriteFileWhole(fileName, ToJson()); }

void TWarehouseMemTable::LoadFromFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw platform::Exception("Cannot open file \"" + fileName + "\". " + f.errorString());
  FromJson(f.readAll());
}

namespace {

void AppendCsvValue(std::string& out, const QString& value) {
  const char16_t* p = reinterpret_cast<const char16_t*>(value.constData());
  const qsizetype n = value.size();
  bool quote = false;
  bool ascii = true;
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] <= 0x20 || p[i] == '"') quote = true;
    if (p[i] >= 0x80) ascii = false;
  }
  if (quote) out += '"';
  if (ascii) {
    for (qsizetype i = 0; i < n; ++i) {
      const char ch = char(p[i]);
      if (ch == ',') out += '.';
      else if (ch == '"') out += "\"\"";
      else out += ch;
    }
  } else {
    QString v = value;
    v.replace(',', '.');
    v.replace("\"", "\"\"");
    out += v.toStdString();
  }
  if (quote) out += '"';
}

}  // namespace

QString ListCsvValue(const QString& value) {
  std::string out;
  AppendCsvValue(out, value);
  return QString::fromStdString(out);
}

QByteArray TWarehouseMemTable::CsvText() {
  const bool wasActive = fActive;
  fActive = true;
  QStringList names;
  for (const TMemColumn& c : fColumns) names << ListCsvValue(c.Name);
  QString header = names.join(',');
  // The header drops the index column by its name, the rows by their first value.
  if (const qsizetype at = header.indexOf("MemIndex,"); at >= 0) header.remove(at, 9);
  QByteArray out = header.toUtf8() + "\r\n";
  Last();
  std::string rows;
  rows.reserve(fRows.size() * fColumns.size() * 10);
  std::string line;
  for (int n = 0; n < RecordCount(); ++n) {
    line.clear();
    const QStringList& row = fRows[size_t(fCurrent)];
    for (qsizetype i = 0; i < row.size(); ++i) {
      if (i) line += ',';
      AppendCsvValue(line, row[i]);
    }
    // The first value is cut wherever its comma falls, whatever the first column is.
    const size_t comma = line.find(',');
    rows.append(line, comma == std::string::npos ? 0 : comma + 1);
    rows += "\r\n";
    Prior();
  }
  out += QByteArray::fromStdString(rows);
  fActive = wasActive;
  return out;
}

void TWarehouseMemTable::SaveToCSV(const QString& fileName) {
  const bool wasActive = fActive;
  try {
    platform::WriteFileWhole(fileName, CsvText());
  } catch (...) {
    fActive = wasActive;
    throw;
  }
}

qint64 MaxMemIndex(TWarehouseMemTable& table, const QString& column) {
  const int at = table.FieldIndex(column);
  qint64 result = 0;
  table.First();
  for (int r = 0; r < table.RecordCount() && at >= 0; ++r) {
    bool ok = false;
    const qint64 v = table.Row(r).value(at).trimmed().toLongLong(&ok);
    if (ok && v > result) result = v;
  }
  table.Last();
  return result;
}

}  // namespace warehouse
