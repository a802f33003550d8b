// The element list and what each element does besides its drawing: stacking, hits, binding, moving.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "printing/PLab.h"
#include "printing/tests/LabelCanvas.h"

using namespace printworks;
using printworks::testing::LabelCanvas;
using printworks::testing::MessageLog;
using printworks::testing::WritePicture;

namespace {

constexpr int kDpi = 300;

template <typename T>
T* Add(TPLLab& lab, QPoint p1, QPoint p2 = QPoint()) {
  auto* e = static_cast<T*>(lab.AddElement(std::make_unique<T>(lab)));
  e->FP1 = p1;
  e->FP2 = p2;
  return e;
}

// The label drawn for one purpose onto a page of its size.
LabelCanvas Drawn(TPLLab& lab, TPLDrawType type, bool data) {
  LabelCanvas canvas(QSize(lab.Measure().FWidth, lab.Measure().FHeight), kDpi);
  canvas.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), type, data); });
  return canvas;
}

}  // namespace

TEST(LabelElements, EachKindStartsWithTheDefaultsAnOlderFileRelies) {
  TPLLab lab;
  for (TPLEle kind : {deLine, deText, deBar, deRect, deSymbol, dePoliText, deImage, deParagraph}) {
    SCOPED_TRACE(int(kind));
    const std::unique_ptr<TPLElement> e = NewElement(kind, lab);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ElementType(), kind);
    EXPECT_TRUE(e->Print);
    EXPECT_TRUE(e->ID().isEmpty());
    EXPECT_TRUE(e->Transparent);
    EXPECT_EQ(e->FPenWidth, 1);
    EXPECT_EQ(e->BackColor, clWhite);
    EXPECT_EQ(e->BorderColor, clRed);
    if (auto* d = dynamic_cast<TPLData*>(e.get())) {
      // A bar code's height is its bars'.
      EXPECT_EQ(d->FHeight, kind == deBar ? 100 : 50);
      EXPECT_EQ(d->FontName, "Arial");
      EXPECT_FALSE(d->Database);
    }
    if (auto* t = dynamic_cast<TPLDataText*>(e.get())) {
      EXPECT_EQ(t->Text, "text");
      EXPECT_EQ(t->Align, taLeTo);
    }
  }
  EXPECT_EQ(NewElement(dePoint, lab), nullptr);
  const TPLAddText add(lab);
  EXPECT_EQ(add.Before + add.After, "PrePost");
  const TPLImage image(lab);
  EXPECT_TRUE(image.Aspect);
  EXPECT_FALSE(image.AutoSize);
  EXPECT_EQ(TPLSymbol(lab).Caracter, u'\u20AC');
  EXPECT_EQ(TPLParagraph(lab).Format, tfLeft);
  const TPLBarCode bar(lab);
  EXPECT_EQ(bar.Code, "8410894000109");
  EXPECT_EQ(bar.CodeType, baEAN13);
  EXPECT_TRUE(bar.ShowNumber);
  EXPECT_EQ(std::vector<int>({bar.FWidth, bar.FDistance, bar.FFontHeight, bar.FLeftMargin, bar.FTopMargin}),
            std::vector<int>({3, 3, 30, 30, 0}));
}

TEST(LabelElements, TheFirstOfTwoOverlappingElementsIsDrawnOnTopAndHitFirst) {
  TPLLab lab;
  auto* top = Add<TPLRect>(lab, {50, 50}, {250, 200});
  top->Transparent = false;
  top->BackColor = clRed;
  top->BorderColor = clRed;
  auto* below = Add<TPLRect>(lab, {150, 100}, {400, 300});
  below->Transparent = false;
  below->BackColor = 0xFF0000;  // blue
  below->BorderColor = 0xFF0000;

  const LabelCanvas page = Drawn(lab, tdLab, false);
  EXPECT_EQ(QColor(page.PixelAt({200, 150})), QColor(Qt::red));
  EXPECT_EQ(QColor(page.PixelAt({300, 250})), QColor(Qt::blue));

  // Pixel (78, 65) of the design view, at 4 tenths a pixel, lies over both.
  ASSERT_TRUE(lab.SelectAt(QPoint(78, 65)));
  EXPECT_EQ(lab.Select, top);
  ASSERT_TRUE(lab.SelectAt(QPoint(110, 90)));
  EXPECT_EQ(lab.Select, below);
  EXPECT_FALSE(lab.SelectAt(QPoint(5, 5)));
}

TEST(LabelElements, AnElementNotPrintedShowsOnlyInTheDesignView) {
  TPLLab lab;
  auto* text = Add<TPLText>(lab, {50, 50});
  text->Text = "Hidden";
  text->Print = false;
  EXPECT_FALSE(Drawn(lab, tdLab, false).Blank());
  EXPECT_TRUE(Drawn(lab, tdPrint, false).Blank());
  EXPECT_TRUE(Drawn(lab, tdPreview, false).Blank());
  text->Print = true;
  EXPECT_FALSE(Drawn(lab, tdPrint, false).Blank());
}

TEST(LabelElements, ABoundSymbolPrintsOnlyOnRecordsWhoseFieldIsTrue) {
  struct Case {
    const char* name;
    QVariant value;
    bool printed;
  };
  const Case cases[] = {
      {"true", true, true},      {"false", false, false}, {"Y", "Y", true},          {"N", "N", false},
      {"1", 1, true},            {"0", 0, false},         {"empty", QVariant(), false}, {"T text", "True", true},
  };
  TPLLab lab;
  auto* symbol = Add<TPLSymbol>(lab, {100, 100});
  symbol->Database = true;
  symbol->FieldName = "Special";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPLValuesRecord record(QVariantMap{{"SPECIAL", c.value}});
    lab.SetRecord(&record);
    EXPECT_EQ(!Drawn(lab, tdPrint, true).Blank(), c.printed);
    EXPECT_EQ(!Drawn(lab, tdPreview, true).Blank(), c.printed);
    // Without a record to print from it never prints; the design view always shows it.
    EXPECT_TRUE(Drawn(lab, tdPrint, false).Blank());
    EXPECT_FALSE(Drawn(lab, tdLab, true).Blank());
  }
  lab.SetRecord(nullptr);
  // An unbound symbol prints with or without data.
  symbol->Database = false;
  EXPECT_FALSE(Drawn(lab, tdPrint, false).Blank());
}

TEST(LabelElements, BoundTextsShowTheirFieldInTheDesignViewAndItsValueOnPaper) {
  TPLLab lab;
  auto* text = Add<TPLText>(lab, {20, 20});
  text->Database = true;
  text->FieldName = "PRODUCTNAME";
  text->Transparent = false;
  text->BackColor = 0xC0C0C0;
  auto* add = Add<TPLAddText>(lab, {20, 200});
  add->Database = true;
  add->FieldName = "PRICE";

  Drawn(lab, tdLab, true);
  EXPECT_EQ(text->Text, "PRODUCTNAME");
  EXPECT_EQ(add->Text, "PRICE");

  const TPLValuesRecord wide(QVariantMap{{"productname", "WWWWWWWWWW"}, {"Price", 12.5}});
  const TPLValuesRecord narrow(QVariantMap{{"productname", "i"}, {"Price", 3}});
  lab.SetRecord(&wide);
  const double wideCell = Drawn(lab, tdPrint, true).InkOf(QColor(0xC0, 0xC0, 0xC0)).width();
  lab.SetRecord(&narrow);
  const double narrowCell = Drawn(lab, tdPrint, true).InkOf(QColor(0xC0, 0xC0, 0xC0)).width();
  EXPECT_GT(wideCell, 5 * narrowCell);
  // The printed value is not kept.
  EXPECT_EQ(text->Text, "PRODUCTNAME");

  // A field the record lacks stops the drawing with the data's error.
  text->FieldName = "NOSUCHFIELD";
  EXPECT_THROW(Drawn(lab, tdPrint, true), TPLDataError);
  lab.SetRecord(nullptr);
  EXPECT_THROW(Drawn(lab, tdPreview, true), TPLDataError);
}

TEST(LabelElements, ALineIsHitWithinTwoPixelsBetweenItsEnds) {
  TPLLab lab;
  // At 4 tenths a pixel with the label 28 pixels in: ends at pixels (28, 53) and (128, 53).
  auto* line = Add<TPLLine>(lab, {0, 100}, {400, 100});
  struct Case {
    QPoint click;
    bool hit;
  };
  const Case horizontal[] = {{{78, 51}, true},  {{78, 50}, false}, {{78, 55}, true},  {{78, 56}, false},
                             {{28, 53}, true},  {{128, 53}, true}, {{27, 53}, false}, {{129, 53}, false},
                             {{140, 53}, false}};
  for (const Case& c : horizontal) EXPECT_EQ(line->PointInObject(c.click), c.hit) << c.click.x() << "," << c.click.y();

  line->FP1 = {100, 0};
  line->FP2 = {100, 400};
  EXPECT_TRUE(line->PointInObject({55, 78}));
  EXPECT_FALSE(line->PointInObject({56, 78}));
  EXPECT_FALSE(line->PointInObject({53, 129}));
  // A steep line is measured across its long axis.
  line->FP2 = {120, 400};
  EXPECT_TRUE(line->PointInObject({56, 80}));
  line->FP2 = line->FP1;
  EXPECT_FALSE(line->PointInObject({53, 28}));
}

TEST(LabelElements, MovingAndAligningShiftBothPoints) {
  TPLLab lab;
  auto* rect = Add<TPLRect>(lab, {100, 120}, {300, 220});
  lab.BackSurf().FAlignLeft = 40;
  lab.BackSurf().FAlignTop = 70;
  for (TPLEleAlign a : {eaRight, eaBottom}) {
    rect->Align(a);
    EXPECT_EQ(rect->FP1, QPoint(100, 120));
    EXPECT_EQ(rect->FP2, QPoint(300, 220));
  }
  rect->Align(eaLeft);
  EXPECT_EQ(rect->FP1, QPoint(40, 120));
  EXPECT_EQ(rect->FP2, QPoint(240, 220));
  rect->Align(eaTop);
  EXPECT_EQ(rect->FP1, QPoint(40, 70));
  EXPECT_EQ(rect->FP2, QPoint(240, 170));

  lab.SetUnits(unINCH);
  rect->Move(Point2D(0.1f, -0.05f));
  EXPECT_EQ(rect->FP1, QPoint(65, 57));
  EXPECT_EQ(rect->FP2, QPoint(265, 157));
  rect->SetP1(Point2D(1, 0.5f));
  EXPECT_EQ(rect->FP1, QPoint(254, 127));
  // The pen width is always in millimetres.
  rect->SetPenWidth(0.5f);
  EXPECT_EQ(rect->FPenWidth, 5);
  EXPECT_FLOAT_EQ(rect->PenWidth(), 0.5f);
}

TEST(LabelElements, RemovingAnElementOfAnotherListFreesNothing) {
  TPLLab lab, other;
  auto* mine = Add<TPLText>(lab, {10, 10});
  mine->SetID("price");
  auto* stranger = Add<TPLText>(other, {10, 10});
  stranger->SetID("price");
  EXPECT_FALSE(lab.RemoveElement(stranger));
  EXPECT_EQ(lab.Elements().size(), 1u);
  ASSERT_EQ(other.Elements().size(), 1u);
  EXPECT_EQ(stranger->ID(), "price");

  EXPECT_FALSE(lab.ElementByID("Price"));
  ASSERT_TRUE(lab.ElementByID("price"));
  EXPECT_EQ(lab.Select, mine);
  EXPECT_TRUE(lab.RemoveElement(mine));
  EXPECT_TRUE(lab.Elements().empty());
  EXPECT_EQ(lab.Select, nullptr);
  EXPECT_FALSE(lab.RemoveElement(mine));
}

TEST(LabelElements, APictureKeepsItsProportionsInsideItsBox) {
  EXPECT_EQ(AspectBox(Rect(0, 0, 400, 100), QSize(200, 200)), Rect(150, 0, 250, 100));
  EXPECT_EQ(AspectBox(Rect(0, 0, 100, 400), QSize(200, 200)), Rect(0, 150, 100, 250));
  EXPECT_EQ(AspectBox(Rect(10, 10, 210, 110), QSize(40, 20)), Rect(10, 10, 210, 110));
  EXPECT_EQ(AspectBox(Rect(0, 0, 400, 100), QSize(0, 20)), Rect(0, 0, 400, 100));

  QTemporaryDir dir;
  const QString file = dir.filePath("square.png");
  ASSERT_TRUE(WritePicture(file, QSize(200, 200), Qt::blue));
  TPLLab lab;
  auto* image = Add<TPLImage>(lab, {0, 0}, {400, 100});
  image->SetFileImage(file);
  ASSERT_TRUE(image->Valid());
  const LabelCanvas page = Drawn(lab, tdPrint, false);
  const QRectF blue = page.InkOf(Qt::blue);
  EXPECT_NEAR(blue.left(), 150, 2);
  EXPECT_NEAR(blue.right(), 250, 2);
  EXPECT_NEAR(blue.top(), 0, 2);
  EXPECT_NEAR(blue.bottom(), 100, 2);

  // At its own size one picture pixel is one tenth.
  image->AutoSize = true;
  image->FP1 = {30, 20};
  const QRectF natural = Drawn(lab, tdPrint, false).InkOf(Qt::blue);
  EXPECT_NEAR(natural.left(), 30, 2);
  EXPECT_NEAR(natural.width(), 200, 2);
}

TEST(LabelElements, PicturesAreReadFromPngJpgAndBmpFiles) {
  QTemporaryDir dir;
  MessageLog log;
  TPLLab lab;
  TPLImage image(lab);
  for (const char* format : {"png", "jpg", "bmp"}) {
    SCOPED_TRACE(format);
    const QString file = dir.filePath(QStringLiteral("logo.") + QLatin1String(format));
    ASSERT_TRUE(WritePicture(file, QSize(30, 20), Qt::darkGreen, format));
    image.SetFileImage(file);
    EXPECT_TRUE(image.Valid());
    EXPECT_EQ(image.Picture().size(), QSize(30, 20));
  }
  EXPECT_TRUE(log.Texts().isEmpty());
}

TEST(LabelElements, APictureThatCannotBeReadShowsItsNameAndTellsTheHost) {
  QTemporaryDir dir;
  const QString emf = dir.filePath("logo.emf");
  QFile out(emf);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray("\x01\x00\x00\x00 not a picture Qt reads", 28));
  out.close();

  MessageLog log;
  TPLLab lab;
  lab.Measure().SetWidth(80);
  auto* image = Add<TPLImage>(lab, {20, 20}, {600, 300});
  image->BorderColor = 0xFF0000;
  image->SetFileImage(emf);
  EXPECT_FALSE(image->Valid());
  EXPECT_EQ(log.Texts(), QStringList{"Invalid filename: " + emf});
  const LabelCanvas page = Drawn(lab, tdPrint, false);
  // The frame in the border colour, and the name in red inside it.
  EXPECT_FALSE(page.InkOf(Qt::blue).isNull());
  EXPECT_TRUE(QRectF(35, 35, 550, 250).contains(page.InkOf(Qt::red)));
  EXPECT_TRUE(QRectF(20, 20, 580, 280).adjusted(-2, -2, 2, 2).contains(page.Ink()));

  // A picture bound to a field ignores file names and takes the record's picture.
  image->Database = true;
  image->FieldName = "PICTURE";
  image->SetFileImage(dir.filePath("other.png"));
  EXPECT_EQ(image->FFileImage, emf);
  QImage green(20, 10, QImage::Format_RGB32);
  green.fill(Qt::green);
  const TPLValuesRecord withPicture(QVariantMap{{"PICTURE", green}});
  lab.SetRecord(&withPicture);
  EXPECT_FALSE(Drawn(lab, tdPrint, true).InkOf(Qt::green).isNull());
  // A record whose field is missing says so and prints no picture, not the previous record's.
  const TPLValuesRecord without(QVariantMap{{"OTHER", 1}});
  lab.SetRecord(&without);
  EXPECT_TRUE(Drawn(lab, tdPrint, true).InkOf(Qt::green).isNull());
  EXPECT_EQ(log.Texts().last(), "Invalid Field Name ");
}
