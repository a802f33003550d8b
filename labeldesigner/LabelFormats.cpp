/*
 * Keeps the list of label formats in a CSV file and copies one format into a label. The program's
 * own file is reached through OpenLabelFormats, which either creates it or passes it to
 * ReadLabelFormats. Reader and writer depend on the field order given by LabelFormatFields, so a
 * new field has to be added there, in both functions and in RLabelFormat together. Reading is all
 * or nothing: the first bad field ends it with an exception and no partial list comes back.
 */
#include "labeldesigner/LabelFormats.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <limits>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "printing/PLab.h"

namespace labels {

namespace {

QString Number(double value) { return QString::number(value, 'g', 10); }

QString Boolean(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// The position in this list is the index used for fields[i] in ReadLabelFormats, and the first
// twelve names also name the edits of TFormLabs.
const QStringList& LabelFormatFields() {
  static const QStringList fields{"LABELNAME", "PAPERNAME", "PAPERWIDTH", "PAPERHEIGHT", "WIDTH",
                                  "HEIGHT",    "MARLEFT",   "MARTOP",     "DIHOR",       "DIVER",
                                  "NUHOR",     "NUVER",     "MILIMETER",  "RECTANGULAR"};
  return fields;
}

RLabelFormat DefaultLabelFormat() {
  RLabelFormat f;
  f.LABELNAME = QStringLiteral("Demo");
  f.PAPERNAME = QStringLiteral("A4");
  f.PAPERWIDTH = 210;
  f.PAPERHEIGHT = 297;
  f.WIDTH = 80;
  f.HEIGHT = 40;
  f.MARLEFT = 15;
  f.MARTOP = 15;
  f.DIHOR = 4;
  f.DIVER = 4;
  f.NUHOR = 6;
  f.NUVER = 2;
  f.MILIMETER = true;
  f.RECTANGULAR = true;
  return f;
}

QString LabelFormatsFile() { return platform::ProgramFile(QStringLiteral("files/LabelFormats.csv")); }

QList<RLabelFormat> ReadLabelFormats(const QString& path) {
  const QList<platform::CsvRecord> records = platform::ReadCsvFile(path);
  // Throws, so no check below continues past a bad field. The last return in the boolean lambda is
  // there only because the compiler cannot know that.
  const auto fail = [&path](int line, const QString& why) {
    throw platform::Exception(QStringLiteral("The label formats file %1 cannot be read: line %2: %3")
                                  .arg(path)
                                  .arg(line)
                                  .arg(why));
  };
  QList<RLabelFormat> formats;
  bool header = true;
  for (const platform::CsvRecord& r : records) {
    // A record without fields is skipped even ahead of the header, which is therefore the first
    // record that has any.
    if (r.Fields.isEmpty()) continue;
    QStringList fields;
    for (const QString& f : r.Fields) fields << f.trimmed();
    if (header) {
      QStringList upper;
      for (const QString& f : fields) upper << f.toUpper();
      // Letter case and outer spaces are forgiven, but count and order must match, because the
      // values are fetched by position.
      if (upper != LabelFormatFields()) fail(r.Line, "the header is not " + LabelFormatFields().join(","));
      header = false;
      continue;
    }
    if (fields.size() != LabelFormatFields().size())
      fail(r.Line, QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(LabelFormatFields().size()));
    // Zero is accepted, so margins and distances may be 0; a negative number is refused.
    const auto real = [&](int i) {
      bool ok = false;
      const double v = fields[i].toDouble(&ok);
      if (!ok || v < 0) fail(r.Line, QStringLiteral("'%1' is not a valid value for %2").arg(fields[i], LabelFormatFields()[i]));
      return v;
    };
    // The upper bound of 32767 also keeps NUMBER() within an int: 32767 x 32767 is 1073676289.
    const auto whole = [&](int i) {
      bool ok = false;
      const int v = fields[i].toInt(&ok);
      // A 16-bit field, and at least one label along it.
      if (!ok || v < 1 || v > std::numeric_limits<int16_t>::max())
        fail(r.Line, QStringLiteral("'%1' is not a valid value for %2").arg(fields[i], LabelFormatFields()[i]));
      return v;
    };
    const auto boolean = [&](int i) {
      const QString v = fields[i].toUpper();
      if (v == "TRUE" || v == "1" || v == "YES") return true;
      if (v == "FALSE" || v == "0" || v == "NO") return false;
      fail(r.Line, QStringLiteral("'%1' is not a valid value for %2").arg(fields[i], LabelFormatFields()[i]));
      return false;
    };
    RLabelFormat f;
    f.LABELNAME = fields[0];
    f.PAPERNAME = fields[1];
    f.PAPERWIDTH = real(2);
    f.PAPERHEIGHT = real(3);
    f.WIDTH = real(4);
    f.HEIGHT = real(5);
    f.MARLEFT = real(6);
    f.MARTOP = real(7);
    f.DIHOR = real(8);
    f.DIVER = real(9);
    f.NUHOR = whole(10);
    f.NUVER = whole(11);
    f.MILIMETER = boolean(12);
    f.RECTANGULAR = boolean(13);
    formats << f;
  }
  // Still set when no record had fields, as in an empty file. A header with nothing below it is
  // valid and gives an empty list.
  if (header) fail(1, "the file has no header");
  return formats;
}

void WriteLabelFormats(const QString& path, const QList<RLabelFormat>& formats) {
  QStringList lines{platform::CsvLine(LabelFormatFields())};
  for (const RLabelFormat& f : formats) {
    lines << platform::CsvLine({f.LABELNAME, f.PAPERNAME, Number(f.PAPERWIDTH), Number(f.PAPERHEIGHT),
                                Number(f.WIDTH), Number(f.HEIGHT), Number(f.MARLEFT), Number(f.MARTOP),
                                Number(f.DIHOR), Number(f.DIVER), QString::number(f.NUHOR),
                                QString::number(f.NUVER), Boolean(f.MILIMETER), Boolean(f.RECTANGULAR)});
  }
  platform::WriteCsvFile(path, lines);
}

QList<RLabelFormat> OpenLabelFormats() {
  const QString path = LabelFormatsFile();
  // Only a missing file gets the default record. One whose records were all deleted still has its
  // header, so it stays empty at the next start.
  if (!QFileInfo::exists(path)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QList<RLabelFormat> first{DefaultLabelFormat()};
    WriteLabelFormats(path, first);
    return first;
  }
  return ReadLabelFormats(path);
}

void AssignMeasures(const RLabelFormat& format, printworks::TPLLab& lab) {
  // MILIMETER and RECTANGULAR each choose between two values: false means inches and a circular
  // label. The sizes are narrowed to float, which holds about seven significant digits of the ten
  // the file can carry.
  lab.SetUnits(format.MILIMETER ? printworks::unMM : printworks::unINCH);
  printworks::TPLMeasure& m = lab.Measure();
  m.SetLabelName(format.LABELNAME);
  m.SetPaperName(format.PAPERNAME);
  m.SetPaperWidth(float(format.PAPERWIDTH));
  m.SetPaperHeight(float(format.PAPERHEIGHT));
  m.SetWidth(float(format.WIDTH));
  m.SetHeight(float(format.HEIGHT));
  m.SetMarLeft(float(format.MARLEFT));
  m.SetMarTop(float(format.MARTOP));
  m.SetDiHor(float(format.DIHOR));
  m.SetDiVer(float(format.DIVER));
  m.SetNuHor(format.NUHOR);
  m.SetNuVer(format.NUVER);
  m.SetLabelType(format.RECTANGULAR ? printworks::ltRect : printworks::ltCircle);
}

}  // namespace labels
