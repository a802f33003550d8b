// The label file: a label of every kind against a golden file laid out by hand from the format, older
// files, the unit, damaged files that must change nothing, and saving whole or not at all.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include "printing/PLab.h"
#include "printing/PLabStream.h"
#include "printing/tests/LabelCanvas.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestEnv.h"

using namespace printworks;
using printworks::testing::MessageLog;
using printworks::testing::WritePicture;

namespace {

// The EXPECT only records a failure, since a function that returns a value cannot use ASSERT. If
// the golden file cannot be opened, the result is an empty array, so tests that compute offsets
// into it first assert that it is not empty.
QByteArray GoldenFile() {
  QFile f(testsupport::BuildSetting("SourceDir") + "/printing/tests/golden/EveryKind.eti");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

// The bytes a save would produce, made in memory. Tests compare whole arrays of them, which covers
// every stored field at once without listing the fields.
QByteArray Written(const TPLLab& lab) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  lab.WriteLabStream(buffer);
  return buffer.data();
}

// The source is only a name for the bytes: it appears in the error text of a damaged file, and
// nothing is opened under it. QBuffer takes new data only while closed, so setData has to come
// before open.
void ReadBytes(TPLLab& lab, const QByteArray& bytes, const QString& source = "label.eti") {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  lab.ReadLabStream(buffer, source);
}

// The file is closed, and its buffered bytes flushed, when f goes out of scope, so the caller can
// open it again at once. A failed ASSERT leaves only this helper, not the test that called it.
void WriteBytes(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

template <typename T>
T* Add(TPLLab& lab, const QString& id) {
  // The label is passed twice: to the element's constructor and as the list that takes ownership.
  // The cast holds because AddElement hands back the very element it was given. The returned
  // pointer is borrowed and must not be used once the label is gone.
  auto* e = static_cast<T*>(lab.AddElement(std::make_unique<T>(lab)));
  e->FID = id;
  return e;
}

// The label the golden file holds: every page setting away from its default, one element of each kind.
void EveryKind(TPLLab& lab) {
  // The picture name is set straight in the field rather than through SetFileName, because no such
  // picture exists here. The same goes for FFileImage of the image element further down.
  lab.BackSurf().FFileName = "C:\\Etiquetas\\fondo.bmp";
  lab.DataConnectionName = "Tienda";
  lab.DataTableName = "ProductLabels";
  lab.DataFilter = "PRICE > 0";
  lab.Measure().FLabelName = "Shelf \u00ebtiquette";
  lab.Snap = snGrid;
  // The lengths below are written straight into fields that hold tenths of a millimetre, so
  // choosing inches changes the stored unit byte and none of these numbers.
  lab.SetUnits(unINCH);
  TPLBackSurf& back = lab.BackSurf();
  back.FColor = 0xF0F0F0;
  back.FToColor = 0x00FFFF;
  back.FStyle = biGradHor;
  back.FAlignLeft = 25;
  back.FAlignTop = 30;
  back.FShowAlign = true;
  back.FPrint = true;
  lab.Grid().FColor = 0x808080;
  lab.Grid().FIncX = 50;
  lab.Grid().FIncY = 60;
  lab.Grid().FShow = true;
  lab.ShowMargins = true;
  lab.SelColor = 0x00FF00;
  TPLFrame& frame = lab.Frame();
  frame.FColor = 0x000080;
  frame.FDist1 = 10;
  frame.FDist2 = 20;
  frame.FRadio = 30;
  frame.FStyle = fsDoble;
  frame.FPenWidth = 3;
  lab.ExtractData = true;
  TPLPrintInfo& print = lab.PrintInfo();
  print.FLabs = 5;
  print.FColor = 0xFF0000;
  print.FFirstRow = 2;
  print.FFirstCol = 3;
  print.FFirstLab = 4;
  print.FLastLab = 9;
  print.FOrient = poLandscape;
  // Not stored.
  print.FRepetition = 3;

  // The order of the elements from here on is the order of the records in the golden file. Tests
  // reach them by index, such as 1 for the text, 2 for the bar code and 6 for the image, so a new
  // kind belongs at the end, with the golden file extended to match.
  auto* line = Add<TPLLine>(lab, "line");
  line->Color = 0x112233;
  line->PenStyle = psDash;
  line->FPenWidth = 5;
  line->FP1 = {10, 20};
  line->FP2 = {300, 20};

  auto* text = Add<TPLText>(lab, "name");
  text->Print = false;
  text->FP1 = {30, 40};
  text->Angle = 90;
  text->TextD = 2;
  text->FieldName = "PRODUCTNAME";
  text->FHeight = 45;
  text->Database = true;
  text->Text = "Name \U0001F600";
  text->Align = taCeBa;
  text->Bold = true;
  text->Underline = true;

  auto* bar = Add<TPLBarCode>(lab, "ean");
  bar->FP1 = {50, 150};
  bar->Angle = 270;
  bar->FieldName = "BARCODE";
  bar->FTopMargin = 5;

  // The identifier is left empty on purpose, so that one record among the named ones carries a
  // text of length zero.
  auto* rect = Add<TPLRect>(lab, "");
  rect->BackColor = 0xC0C0C0;
  rect->Transparent = false;
  rect->FPenWidth = 2;
  rect->FP2 = {600, 350};
  rect->FRadio = 40;

  auto* symbol = Add<TPLSymbol>(lab, "offer");
  symbol->FP1 = {500, 20};
  symbol->FontName = "Symbol";
  symbol->FieldName = "OFFER";
  symbol->FHeight = 60;
  symbol->Database = true;
  symbol->Bold = true;

  auto* price = Add<TPLAddText>(lab, "price");
  price->FP1 = {580, 300};
  price->FieldName = "PRICE";
  price->Database = true;
  price->Text = "9.99";
  price->Align = taRiTo;
  price->Before = "\u20AC ";
  price->After = " /kg";

  auto* image = Add<TPLImage>(lab, "logo");
  image->FP1 = {400, 100};
  image->FP2 = {560, 200};
  image->FFileImage = "logo.png";
  image->Aspect = false;
  image->AutoSize = true;

  auto* para = Add<TPLParagraph>(lab, "para");
  para->ShowBorder = true;
  para->FP1 = {20, 200};
  para->FP2 = {580, 330};
  para->FHeight = 35;
  para->Text = "Fresh bread\r\nbaked daily";
  para->Italic = true;
  para->Format = taJustify;
}

// A file of the older layout (version 13): no gradient end colour, no background print flag, and no
// print flag, identifier or natural-size flag in the records. Lengths in millimetres, one text and one
// picture.
QByteArray OlderFile(const QString& picture) {
  // Each call below writes the next field, so the order and the width of each call are the layout
  // itself. Swapping two calls or using Int32 for Int16 would shift everything after it.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  TPLWriter w(buffer);
  // The six texts stand ahead of the version number, so a reader takes them before it knows which
  // layout follows. The fifth is the label's name and the sixth the paper's.
  for (const char* text : {"", "", "", "", "Old label", "A4"}) w.Text(text);
  // This number makes the reader leave out the fields that came with version 14. With 14 here it
  // would take the next bytes for those fields and lose its place.
  w.Int32(13);
  w.Enum(snPoint);
  w.Enum(unMM);
  for (int v : {500, 300, 50, 100, 40, 40, 7, 3, 2100, 2970, 0}) w.Int32(v);
  w.Enum(ltRect);
  w.Int32(0xEEEEEE);  // background
  w.Int32(clRed);     // guide lines
  w.Enum(biNone);
  w.Int32(10);
  w.Int32(20);
  w.Boolean(false);
  w.Int32(clGray);  // grid
  w.Int32(70);
  w.Int32(80);
  w.Boolean(false);
  w.Boolean(false);  // margins
  w.Int32(clRed);
  w.Int32(clBlack);  // frame
  for (int v : {0, 10, 0}) w.Int32(v);
  w.Enum(fsSingle);
  w.Int32(2);
  w.Boolean(false);
  for (int v : {12, clRed, 1, 2, 1, 1}) w.Int32(v);
  w.Int16(9);
  w.Enum(poLandscape);
  // The number of records that follow. It must match the number of calls to element below.
  w.Int32(2);
  // Writes the part that is common to records of both kinds. The caller must go on with the fields
  // of the kind itself before starting another element.
  const auto element = [&](TPLEle kind, QPoint p1, QPoint p2) {
    w.Enum(kind);
    w.Int32(clBlack);
    w.Int32(clWhite);
    w.Int32(clRed);
    w.Enum(psSolid);
    w.Boolean(false);
    w.Boolean(true);
    w.Int32(1);
    w.Point(p1);
    w.Point(p2);
    w.Int32(0);
    w.Int32(0);
    w.Text("Arial");
    w.Text("");
    w.Int32(40);
    w.Boolean(false);
  };
  element(deText, {20, 30}, {0, 0});
  w.Text("Old text");
  w.Enum(taLeTo);
  // The three flags that end a text record. The picture's record further down ends with its file
  // name and a single flag, as the natural-size flag is missing from this layout.
  for (int i = 0; i < 3; ++i) w.Boolean(false);
  element(deImage, {100, 100}, {300, 250});
  w.Text(picture);
  w.Boolean(true);
  return buffer.data();
}

}  // namespace

TEST(LabelFile, AnEmptyLabelIsSixEmptyTextsAndTheFixedBlockEndingWithNoElements) {
  TPLLab lab;
  // A new label already has the names "My Label" and "A4". Without clearing both, the file would
  // be 20 bytes longer and the offsets below would be wrong.
  lab.Measure().FLabelName.clear();
  lab.Measure().FPaperName.clear();
  const QByteArray bytes = Written(lab);
  // Six texts of length zero take 6 x 4 = 24 bytes, and the fixed block with the element count at
  // its end takes 145, which makes 169.
  ASSERT_EQ(bytes.size(), 169);
  EXPECT_EQ(bytes.left(24), QByteArray(24, '\0'));
  // The version is at 24, snap at 28 and the unit at 29, so the first length starts at 30.
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 24), 14);
  // The label's 60 x 35 mm follow the version, snap and unit.
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 30), 600);
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 34), 350);
  // The last four bytes are the element count, which is zero here.
  EXPECT_EQ(bytes.right(4), QByteArray(4, '\0'));
}

TEST(LabelFile, ALabelOfEveryKindWritesAndReadsBackByteForByte) {
  const QByteArray golden = GoldenFile();
  ASSERT_FALSE(golden.isEmpty());
  TPLLab made;
  EveryKind(made);
  EXPECT_EQ(Written(made), golden);

  QTemporaryDir dir;
  const QString file = dir.filePath("every kind.eti");
  WriteBytes(file, golden);
  TPLLab read;
  // The log has to exist before the read, so that what the read reports ends up in it. In the
  // expected list the background's message comes after the image element's, although its name
  // stands in the texts ahead of the records.
  MessageLog messages;
  read.ReadLabFile(file);
  // Pictures that are not there are told and the reading goes on.
  EXPECT_EQ(messages.Texts(),
            QStringList({"Invalid filename: logo.png", "No se puede abrir el archivo: C:\\Etiquetas\\fondo.bmp"}));
  EXPECT_EQ(read.FileVersion, 14);
  EXPECT_EQ(read.Units(), unINCH);
  EXPECT_EQ(read.BackSurf().FileName(), "C:\\Etiquetas\\fondo.bmp");
  QStringList ids;
  for (const auto& e : read.Elements()) ids << e->ID();
  EXPECT_EQ(ids, QStringList({"line", "name", "ean", "", "offer", "price", "logo", "para"}));
  const auto* text = dynamic_cast<const TPLText*>(read.Elements()[1].get());
  ASSERT_NE(text, nullptr);
  // Counted in UTF-16 code units: the emoji is two.
  EXPECT_EQ(text->Text, "Name \U0001F600");
  EXPECT_EQ(text->Text.size(), 7);
  EXPECT_FALSE(text->Print);
  const auto* bar = dynamic_cast<const TPLBarCode*>(read.Elements()[2].get());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Angle, 270);
  EXPECT_EQ(bar->FTopMargin, 5);
  EXPECT_TRUE(dynamic_cast<const TPLImage*>(read.Elements()[6].get())->AutoSize);
  // The label that was written had 3 here. The reader still has its default of 1, and the bytes
  // agreed with the golden file all the same.
  EXPECT_EQ(read.PrintInfo().FRepetition, 1);

  // Neither picture could be loaded, so equal bytes here also show that a failed load keeps the
  // picture's name instead of dropping it from the next save.
  const QString again = dir.filePath("again.eti");
  read.WriteLabFile(again);
  QFile f(again);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), golden);
}

TEST(LabelFile, FilesThatReadWell) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("logo.png");
  // The older file's image element needs a picture that really loads, or its case would find a
  // message in the log and an element that is not valid.
  ASSERT_TRUE(WritePicture(picture, QSize(20, 10), Qt::blue));
  struct Case {
    const char* name;
    std::function<QByteArray()> file;
    // Prepares the label before the read, and may be null when a fresh label will do.
    std::function<void(TPLLab&)> before;
    std::function<void(TPLLab&, const QStringList& messages)> check;
  };
  const Case cases[] = {
      {"an older file takes the older block and the defaults it lacks", [&] { return OlderFile(picture); },
       [](TPLLab& lab) {
         // Values that differ from the file's other colours and flags, to show that fields the
         // older block lacks are left alone rather than reset.
         lab.BackSurf().FToColor = 0x123456;
         lab.BackSurf().FPrint = true;
       },
       [&](TPLLab& lab, const QStringList& messages) {
         EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
         EXPECT_EQ(lab.FileVersion, 13);
         EXPECT_EQ(lab.Measure().FLabelName, "Old label");
         EXPECT_EQ(lab.Measure().FWidth, 500);
         // What the older block lacks keeps the label's value; what follows it lands where it belongs.
         EXPECT_EQ(lab.BackSurf().FToColor, 0x123456);
         EXPECT_TRUE(lab.BackSurf().FPrint);
         EXPECT_EQ(lab.BackSurf().FColor, 0xEEEEEE);
         EXPECT_EQ(lab.Grid().FIncY, 80);
         EXPECT_EQ(lab.Frame().FStyle, fsSingle);
         EXPECT_EQ(lab.PrintInfo().FLabs, 12);
         EXPECT_EQ(lab.PrintInfo().FOrient, poLandscape);
         ASSERT_EQ(lab.Elements().size(), 2u);
         for (const auto& e : lab.Elements()) {
           EXPECT_TRUE(e->Print);
           EXPECT_TRUE(e->ID().isEmpty());
         }
         EXPECT_EQ(dynamic_cast<const TPLText&>(*lab.Elements()[0]).Text, "Old text");
         const auto& image = dynamic_cast<const TPLImage&>(*lab.Elements()[1]);
         EXPECT_FALSE(image.AutoSize);
         EXPECT_TRUE(image.Valid());
         // The picture is 20 x 10 pixels, yet the element keeps the corner from the file, because
         // without the natural-size flag loading does not resize it.
         EXPECT_EQ(image.FP2, QPoint(300, 250));

         // Written again it is a version-14 file with every field.
         const QByteArray again = Written(lab);
         // Version 14 adds 5 bytes to the fixed block, a colour of 4 and a flag of 1. Each of the
         // two records gains 5, a print flag of 1 and an empty identifier of 4. The image gains 1
         // more for its natural-size flag, so the file grows by 16.
         EXPECT_EQ(again.size(), OlderFile(picture).size() + 5 + 2 * 5 + 1);
         TPLLab reread;
         ReadBytes(reread, again);
         EXPECT_EQ(reread.FileVersion, 14);
         EXPECT_EQ(Written(reread), again);
       }},
      {"an empty background name against a label with a picture",
       [] {
         TPLLab plain;
         return Written(plain);
       },
       [&](TPLLab& lab) { lab.BackSurf().SetFileName(picture); },
       [&](TPLLab& lab, const QStringList& messages) {
         EXPECT_EQ(messages, QStringList({"No se puede abrir el archivo: "}));
         // The name is taken from the file, but the failed load leaves the old picture in place,
         // so name and picture no longer belong together after such a read.
         EXPECT_FALSE(lab.BackSurf().Image().isNull());
         EXPECT_TRUE(lab.BackSurf().FileName().isEmpty());
       }},
      {"the elements read are appended in the file's order",
       [] {
         TPLLab three;
         for (const char* id : {"top", "middle", "bottom"}) Add<TPLRect>(three, id);
         return Written(three);
       },
       [](TPLLab& lab) { Add<TPLLine>(lab, "kept"); },
       [](TPLLab& lab, const QStringList&) {
         QStringList ids;
         for (const auto& e : lab.Elements()) ids << e->ID();
         EXPECT_EQ(ids, QStringList({"kept", "top", "middle", "bottom"}));
       }},
      {"Boolean bytes other than 0 and 1 are true",
       [] {
         TPLLab lab;
         Add<TPLRect>(lab, "r")->Ellipse = true;
         QByteArray bytes = Written(lab);
         // The rectangle is the only element and Ellipse is the last field of its record, so the
         // last byte of the file is that flag. It changes from 1 to 7.
         bytes[bytes.size() - 1] = char(7);
         return bytes;
       },
       nullptr,
       [](TPLLab& lab, const QStringList&) {
         ASSERT_EQ(lab.Elements().size(), 1u);
         EXPECT_TRUE(dynamic_cast<const TPLRect&>(*lab.Elements()[0]).Ellipse);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    // This runs before the log is created, so messages caused by the preparation are not counted
    // as messages of the read.
    if (c.before) c.before(lab);
    MessageLog messages;
    ASSERT_NO_THROW(ReadBytes(lab, c.file()));
    c.check(lab, messages.Texts());
  }
}

TEST(LabelFile, LengthsAreStoredInTenthsWhateverTheUnit) {
  for (TPLUnits units : {unMM, unINCH}) {
    SCOPED_TRACE(int(units));
    TPLLab lab;
    lab.SetUnits(units);
    // SetWidth takes its value in the label's own unit. 60 mm and 60 / 25.4 = 2.362 inches are the
    // same width, and both must be stored as 600.
    lab.Measure().SetWidth(units == unMM ? 60.0f : 60.0f / 25.4f);
    const QByteArray bytes = Written(lab);
    // After the names "My Label" and "A4", the version, snap and unit.
    const qsizetype at = 4 * 4 + (4 + 16) + (4 + 4) + 4 + 2;
    EXPECT_EQ(uint8_t(bytes[at - 1]), uint8_t(units));
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + at), 600);
    TPLLab read;
    ReadBytes(read, bytes);
    EXPECT_EQ(read.Units(), units);
    EXPECT_FLOAT_EQ(read.Measure().Width(), units == unMM ? 60.0f : 60.0f / 25.4f);
  }
}

TEST(LabelFile, ADamagedFileIsAnErrorNamingItAndChangesNothing) {
  const QByteArray golden = GoldenFile();
  // Stops here on an empty golden file, as the offset loop below would otherwise read lengths from
  // beyond its end.
  ASSERT_FALSE(golden.isEmpty());
  // The first record's type code follows the texts and the fixed block.
  qsizetype firstRecord = 0;
  // A text is a 4-byte count of UTF-16 code units followed by two bytes for each, so a text of n
  // units moves the offset on by 4 + 2n.
  for (int i = 0; i < 6; ++i) firstRecord += 4 + 2 * qFromLittleEndian<int32_t>(golden.constData() + firstRecord);
  // The 145 bytes include the element count, which is why a case below finds that count at
  // firstRecord - 4.
  firstRecord += 145;
  ASSERT_EQ(golden[firstRecord], char(deLine));

  // Overwrites as many bytes as it is given, so the golden file keeps its length and only the
  // chosen field is damaged.
  const auto with = [&](qsizetype at, QByteArray bytes) { return QByteArray(golden).replace(at, bytes.size(), bytes); };
  const auto int32 = [](int32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
  };
  struct Case {
    std::string name;
    QByteArray file;
    const char* says;
  };
  std::vector<Case> cases = {
      {"an unknown type code", with(firstRecord, QByteArray(1, char(9))), "unknown type 9"},
      {"a point, which has no element", with(firstRecord, QByteArray(1, char(dePoint))), "unknown type 0"},
      {"a text longer than the file", with(0, int32(0x7FFFFFFF)), "more than the rest of the file"},
      {"a negative text length", with(0, int32(-2)), "negative"},
      {"more elements than the file holds", with(firstRecord - 4, int32(1000000)), "more than the rest"},
      {"an empty file", QByteArray(), "ends inside a field"},
  };
  // Cut anywhere, the file fails: inside a text, the fixed block, a record or before the last record.
  for (qsizetype size = 1; size < golden.size(); ++size)
    cases.push_back({"cut at " + std::to_string(size), golden.left(size), ""});

  TPLLab before;
  const QByteArray untouched = Written(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    MessageLog messages;
    try {
      ReadBytes(lab, c.file, "shelf.eti");
      // Records the failure without throwing, so the loop still goes through the remaining cases.
      ADD_FAILURE() << "read without an error";
    } catch (const TPLFileError& error) {
      EXPECT_TRUE(error.Message().startsWith("Cannot read the label file \"shelf.eti\": ")) << error.what();
      EXPECT_TRUE(error.Message().contains(c.says)) << error.what();
    }
    EXPECT_TRUE(lab.Elements().empty());
    // Writing the label again and comparing the bytes shows that none of the stored settings were
    // touched, including those read correctly before the damage was met.
    EXPECT_EQ(Written(lab), untouched);
  }
}

TEST(LabelFile, ReadingOpensTheFileOnlyToRead) {
  QTemporaryDir dir;
  const QString file = dir.filePath("shelf.eti");
  WriteBytes(file, GoldenFile());
  // With no write permission left, an ordinary user can open the file only for reading, so a read
  // that also asked to write would fail here.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  TPLLab lab;
  MessageLog messages;
  lab.ReadLabFile(file);
  EXPECT_EQ(lab.Elements().size(), 8u);

  TPLLab missing;
  try {
    missing.ReadLabFile(dir.filePath("none.eti"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const TPLFileError& error) {
    EXPECT_TRUE(error.Message().startsWith("Cannot open the label file \"" + dir.filePath("none.eti") + "\""))
        << error.what();
  }
}

TEST(LabelFile, ASaveThatFailsKeepsTheLayoutTheFileHeld) {
  QTemporaryDir dir;
  const QString file = dir.filePath("shelf.eti");
  const QByteArray golden = GoldenFile();
  WriteBytes(file, golden);
  TPLLab bigger;
  EveryKind(bigger);
  for (int i = 0; i < 20; ++i) Add<TPLText>(bigger, "more");
  // A full disk: the new file cannot grow past 200 bytes.
  const int result = testsupport::RunWithFileSizeLimit(200, [&] {
    try {
      bigger.WriteLabFile(file);
      return 0;
    } catch (const TPLFileError& error) {
      return error.Message().contains(file) ? 1 : 2;
    }
  });
  EXPECT_EQ(result, 1);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), golden);
  // The file from the failed save must not be left beside the old one either.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"shelf.eti"}));

  // Fails for another reason, a folder that does not exist, and must reach the caller as the same
  // type of error.
  EXPECT_THROW(bigger.WriteLabFile(dir.filePath("no folder/shelf.eti")), TPLFileError);
}
