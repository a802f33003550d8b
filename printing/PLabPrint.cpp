// A run of labels on the printer, into a PDF file, or into the preview's page pictures: one layout of
// the run (PlanLabelRun) painted by one routine, so that paper and preview show the same pages.
#include <QtCore/QSaveFile>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QPicture>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <cmath>

#include "printing/PLDraw.h"
#include "printing/PLMessages.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"

namespace printworks {

namespace {

inline constexpr const char* kJobTitle = "Label";
// PDF pages are drawn at a printer's resolution.
inline constexpr int kPdfResolution = 600;
// A preview page's pixels per tenth of a millimetre: 96 pixels per inch.
inline constexpr double kPreviewPixelsPerTenth = 0.378;

// Rounds to the nearest whole pixel instead of cutting off: 210 mm at 600 dpi is 4960.6, which
// gives 4961.
int MmToPixels(double mm, int dpi) { return int(std::nearbyint(mm * dpi / 25.4)); }

// The printer's values the print settings read: its resolution, unprintable left and top edges and the
// printable area, in device pixels.
TPLPrinterMetrics MetricsOf(const QPageLayout& layout, int dpi) {
  // Offsets and printable size are taken from one layout at one resolution, so they fit together.
  // With zero margins, as AdjustPrint passes for a PDF file, the offsets are 0 and the printable
  // area is the whole page.
  TPLPrinterMetrics m;
  m.DpiH = m.DpiV = dpi;
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  m.OffsetX = MmToPixels(margins.left(), dpi);
  m.OffsetY = MmToPixels(margins.top(), dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  m.PageWidth = paint.width();
  m.PageHeight = paint.height();
  return m;
}

QString DrawFailure(const std::exception& e) {
  return QStringLiteral("The labels could not be printed: ") + QString::fromStdString(e.what());
}

}  // namespace

QPageLayout TPLLab::TargetLayout(const QMarginsF& margins) const {
  // Reads FTargetPaper, so SetPaperSize has to run first. The measure holds tenths of a
  // millimetre: 2970 becomes 297.0 mm. Width and height go in unswapped, because the orientation
  // of the page layout does the turning.
  const QPageSize size = PaperPageSize(FTargetPaper, QSizeF(FMeasure->FPaperWidth / 10.0, FMeasure->FPaperHeight / 10.0));
  return QPageLayout(size, FPrintInfo->FOrient == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                     QPageLayout::Millimeter);
}

void TPLLab::SetPaperSize(int16_t PaperSize) { FTargetPaper = PaperSize; }

// Refreshes the Printer values that FPrintInfo converts on every read. It has to run before a run
// is planned for PDF or preview; printing on a QPrinter sets the same values itself, from the
// printer it was handed.
void TPLLab::AdjustPrint() {
  SetPaperSize(FPrintInfo->FPaperSize);
  if (!PrintTarget.PdfFile.isEmpty()) {
    Printer = MetricsOf(TargetLayout(QMarginsF()), kPdfResolution);
    return;
  }
  const QPrinterInfo info =
      PrintTarget.Printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(PrintTarget.Printer);
  // Without a printer the design still loads; printing then says there is none.
  if (info.isNull()) {
    // All zeros make the print settings report 0 for resolution, margins and printable size, since
    // their conversion tests the resolution before it divides.
    Printer = TPLPrinterMetrics();
    return;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  // The smallest margins depend on the paper, so the paper is set with zero margins first and the
  // printer is then asked for its minimum.
  printer.setPageLayout(TargetLayout(QMarginsF()));
  Printer = MetricsOf(TargetLayout(printer.pageLayout().minimumMargins()), printer.resolution());
}

// Without an open table the plan gets no record count at all, which is different from a table that
// is open with 0 records. A run from data therefore needs OpenData to succeed before this call.
TPLRunPlan TPLLab::PlanRun(QPoint offset) const {
  return PlanLabelRun(*FMeasure, *FPrintInfo,
                      FTable->Active() ? std::optional<int>(FTable->RecordCount()) : std::nullopt, offset);
}

void TPLLab::PaintRun(QPainter& canvas, const TPLRunPlan& plan, bool data, TPLDrawType purpose,
                      const std::function<void(int page)>& startPage) {
  // The caller has already started page 1, so startPage is called from page 2 on.
  int page = 1;
  // Detaches the record however the loop ends, also when drawing throws. PaintRun returns before
  // the caller's Closer runs, so the label holds no pointer into the table when the data is
  // closed.
  struct RecordBack {
    TPLLab* lab;
    ~RecordBack() { lab->SetRecord(nullptr); }
  } back{this};
  // The labels have to come in rising page order, because pages are only ever started forwards. If
  // the next label is on page 3 while page 1 is being painted, pages 2 and 3 are both started and
  // page 2 stays empty.
  for (const TPLPlacedLabel& label : plan.Labels) {
    while (page < label.Page) startPage(++page);
    // The record is set before the elements are drawn, since they take their contents from it when
    // data is on.
    if (data) SetRecord(&FTable->Record(label.Record));
    DrawBackground(canvas, label.Origin, TRect(), purpose);
    DrawElements(canvas, label.Origin, purpose, data);
    // On paper the frame lies over the elements.
    DrawFrame(canvas, label.Origin, purpose);
  }
}

void TPLLab::Print() {
  // A PDF file name takes precedence: the printer name in PrintTarget is then not looked at.
  if (!PrintTarget.PdfFile.isEmpty()) {
    AdjustPrint();
    bool data = false;
    if (ExtractData) {
      QString error;
      bool connectFailed = false;
      if (!OpenData(&error, &connectFailed)) throw TPLPrintError(error);
      data = true;
    }
    FVaDa = data;
    // Created only after OpenData has succeeded, so from here on every return and exception closes
    // the data.
    struct Closer {
      TPLLab* lab;
      ~Closer() { lab->CloseData(); }
    } closer{this};
    // The offset is the unprintable edge in tenths, read from the values AdjustPrint has just set;
    // for a PDF file it is 0.
    const TPLRunPlan plan = PlanRun(QPoint(FPrintInfo->MaLeft(), FPrintInfo->MaTop()));
    // Whole or not at all: a run that fails leaves no half-written file.
    QSaveFile file(PrintTarget.PdfFile);
    if (!file.open(QIODevice::WriteOnly))
      throw TPLPrintError(QStringLiteral("Cannot write the file %1: %2").arg(PrintTarget.PdfFile, file.errorString()));
    {
      // The writer lives in its own block so that it is gone before commit puts the file in place.
      // The painter is declared after it and is therefore destroyed before it.
      QPdfWriter writer(&file);
      writer.setResolution(kPdfResolution);
      writer.setTitle(QString::fromLatin1(kJobTitle));
      writer.setCreator(QStringLiteral("Quelto"));
      writer.setPageLayout(TargetLayout(QMarginsF()));
      QPainter canvas;
      if (!canvas.begin(&writer)) throw TPLPrintError(QStringLiteral("The PDF file cannot be started"));
      // Lays the printable area in tenths over the writer's pixels, so the drawing code works in
      // tenths at any resolution. It is repeated after each new page, so that every page starts
      // from the same mapping.
      const auto map = [&] {
        MapTenths(canvas, QSize(FPrintInfo->Width(), FPrintInfo->Height()), QSize(writer.width(), writer.height()));
      };
      map();
      try {
        PaintRun(canvas, plan, data, tdPrint, [&](int) {
          if (!writer.newPage()) throw TPLPrintError(QStringLiteral("The next page cannot be started"));
          map();
        });
      } catch (const TPLPrintError&) {
        // The painter is ended while writer and file still exist, and only then is the file given
        // up. A TPLPrintError is passed on as it is; the handler below puts the general failure
        // text in front of other errors.
        canvas.end();
        file.cancelWriting();
        throw;
      } catch (const std::exception& e) {
        canvas.end();
        file.cancelWriting();
        throw TPLPrintError(DrawFailure(e));
      }
      canvas.end();
    }
    if (!file.commit())
      throw TPLPrintError(QStringLiteral("Cannot write the file %1: %2").arg(PrintTarget.PdfFile, file.errorString()));
    return;
  }
  const QPrinterInfo info =
      PrintTarget.Printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(PrintTarget.Printer);
  if (info.isNull()) {
    throw TPLPrintError(PrintTarget.Printer.isEmpty()
                            ? QStringLiteral("No printer is installed")
                            : QStringLiteral("The printer \"%1\" does not exist").arg(PrintTarget.Printer));
  }
  QPrinter printer(info, QPrinter::HighResolution);
  Print(printer);
}

void TPLLab::Print(QPrinter& printer) {
  SetPaperSize(FPrintInfo->FPaperSize);
  printer.setPageLayout(TargetLayout(QMarginsF()));
  // Labels are placed from the paper's corner: the page starts at the printer's unprintable edges.
  printer.setFullPage(false);
  // The second layout adds the smallest margins for the paper just set. The order matters, since
  // margins read before the paper was set could belong to another paper.
  printer.setPageLayout(TargetLayout(printer.pageLayout().minimumMargins()));
  printer.setDocName(QString::fromLatin1(kJobTitle));
  // Has to follow the final layout and precede PlanRun: MaLeft, MaTop, Width and Height below are
  // all worked out from these values.
  Printer = MetricsOf(printer.pageLayout(), printer.resolution());
  bool data = false;
  if (ExtractData) {
    QString error;
    bool connectFailed = false;
    if (!OpenData(&error, &connectFailed)) throw TPLPrintError(error);
    data = true;
  }
  FVaDa = data;
  struct Closer {
    TPLLab* lab;
    ~Closer() { lab->CloseData(); }
  } closer{this};
  const TPLRunPlan plan = PlanRun(QPoint(FPrintInfo->MaLeft(), FPrintInfo->MaTop()));
  // A run without labels sends no job: no blank sheet comes out.
  if (plan.Labels.empty()) return;
  QPainter canvas;
  if (!canvas.begin(&printer)) throw TPLPrintError(QStringLiteral("The labels cannot be printed on this printer"));
  const auto map = [&] {
    MapTenths(canvas, QSize(FPrintInfo->Width(), FPrintInfo->Height()), QSize(printer.width(), printer.height()));
  };
  map();
  try {
    PaintRun(canvas, plan, data, tdPrint, [&](int) {
      if (!printer.newPage()) throw TPLPrintError(QStringLiteral("The next page cannot be started"));
      map();
    });
  } catch (const TPLPrintError&) {
    // Aborted before the painter ends, because ending it first would finish the job and send the
    // pages painted so far.
    printer.abort();
    canvas.end();
    throw;
  } catch (const std::exception& e) {
    printer.abort();
    canvas.end();
    throw TPLPrintError(DrawFailure(e));
  }
  if (!canvas.end()) throw TPLPrintError(QStringLiteral("The print job could not be finished"));
}

// Records one QPicture per page with the painting routine the printer uses, then hands over to
// PreviewWindow. Pages of an earlier preview are dropped first, so a failure leaves no pages
// rather than old ones.
void TPLLab::Preview() {
  FPages.clear();
  AdjustPrint();
  bool data = false;
  if (ExtractData) {
    QString error;
    bool connectFailed = false;
    if (!OpenData(&error, &connectFailed)) throw TPLPrintError(error);
    data = true;
  }
  FVaDa = data;
  {
    // The block ends before the window is opened, so the data is already closed while the user
    // looks at the pages.
    struct Closer {
      TPLLab* lab;
      ~Closer() { lab->CloseData(); }
    } closer{this};
    const TPLRunPlan plan = PlanRun(QPoint(FPrintInfo->FMaLeft, FPrintInfo->FMaTop));
    int w = FMeasure->FPaperWidth, h = FMeasure->FPaperHeight;
    if (FPrintInfo->FOrient == poLandscape) std::swap(w, h);
    // The whole paper is shown, not just the printable area: A4 at 2100 by 2970 tenths gives 794
    // by 1123 pixels, in landscape 1123 by 794.
    const QSize pixels(int(std::nearbyint(w * kPreviewPixelsPerTenth)), int(std::nearbyint(h * kPreviewPixelsPerTenth)));
    std::unique_ptr<QPicture> page;
    QPainter canvas;
    const auto start = [&] {
      page = std::make_unique<QPicture>();
      page->setBoundingRect(QRect(QPoint(0, 0), pixels));
      canvas.begin(page.get());
      MapTenths(canvas, QSize(w, h), pixels);
    };
    // The painter has to end before the picture is moved into FPages, as the recording is complete
    // only then. Called for each page change and once more after the loop for the last page, so a
    // run without labels still shows one empty page.
    const auto finish = [&] {
      canvas.end();
      FPages.push_back(std::move(page));
    };
    start();
    try {
      PaintRun(canvas, plan, data, tdPreview, [&](int) {
        finish();
        start();
      });
    } catch (const std::exception& e) {
      canvas.end();
      FPages.clear();
      throw TPLPrintError(DrawFailure(e));
    }
    finish();
  }
  if (PreviewWindow) {
    PreviewWindow(*this);
  } else {
    EngineMessage(QStringLiteral("\"Label preview\" is not available in this version."));
  }
}

// Pages count from 1, and a number outside the run gives null. The picture stays owned by FPages,
// so the pointer is good only until the next Preview clears them.
const QPicture* TPLLab::GetPages(int PageNo) const {
  if (PageNo <= 0 || PageNo > int(FPages.size())) return nullptr;
  return FPages[size_t(PageNo - 1)].get();
}

int TPLLab::TotalPages() const { return int(FPages.size()); }

}  // namespace printworks
