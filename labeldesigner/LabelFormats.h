#pragma once
// The label formats the "Select Measures" dialog offers: one record per sheet of labels, kept in
// files/LabelFormats.csv of the program folder with a header of the fourteen field names.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace printworks {
class TPLLab;
}

namespace labels {

struct RLabelFormat {
  QString LABELNAME;
  QString PAPERNAME;
  double PAPERWIDTH = 0;
  double PAPERHEIGHT = 0;
  double WIDTH = 0;
  double HEIGHT = 0;
  double MARLEFT = 0;
  double MARTOP = 0;
  double DIHOR = 0;
  double DIVER = 0;
  int NUHOR = 1;
  int NUVER = 1;
  bool MILIMETER = true;
  bool RECTANGULAR = true;
  // Labels on one sheet.
  int NUMBER() const { return NUHOR * NUVER; }
  bool operator==(const RLabelFormat&) const = default;
};

// The header of the file, in its order.
const QStringList& LabelFormatFields();
// The record a new label starts from: A4, "Demo", 80 x 40 mm, margins 15, distances 4, 6 x 2, rectangular.
RLabelFormat DefaultLabelFormat();
// files/LabelFormats.csv below the program folder.
QString LabelFormatsFile();

// The records of a file; throws platform::Exception naming the file and the line of the first field that
// cannot be read (a header other than the fourteen fields, a missing field, a number that is none).
QList<RLabelFormat> ReadLabelFormats(const QString& path);
// Replaces the file whole with the header and the records, or throws platform::Exception and leaves it.
void WriteLabelFormats(const QString& path, const QList<RLabelFormat>& formats);
// The program's formats; a missing file is made first with the default record.
QList<RLabelFormat> OpenLabelFormats();

// Copies the format into the label: its units, then its measures in those units, then its shape.
void AssignMeasures(const RLabelFormat& format, printworks::TPLLab& lab);

}  // namespace labels
