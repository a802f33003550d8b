// A run of 3,000 shelf labels (a name, a price, a bar code and a box each) rendered into the preview's page
// pictures, against the same run printed into a PDF file ("vs_pdf_print"). Goal: at most 1.5.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "printing/PLMessages.h"
#include "printing/PLab.h"

namespace {

const int kLabels = benchsize::Rows(3000, 100);

std::unique_ptr<printworks::TPLLab> ShelfLabel(const QString& pdf) {
  using namespace printworks;
  auto lab = std::make_unique<TPLLab>();
  auto* name = static_cast<TPLText*>(lab->AddElement(std::make_unique<TPLText>(*lab)));
  name->Text = "Espresso beans 1 kg";
  name->FP1 = QPoint(30, 30);
  name->Bold = true;
  auto* price = static_cast<TPLAddText*>(lab->AddElement(std::make_unique<TPLAddText>(*lab)));
  price->Before = "R ";
  price->Text = "149.99";
  price->After = "";
  price->FP1 = QPoint(380, 120);
  auto* code = static_cast<TPLBarCode*>(lab->AddElement(std::make_unique<TPLBarCode>(*lab)));
  code->FP1 = QPoint(30, 110);
  code->FHeight = 150;
  auto* box = static_cast<TPLRect*>(lab->AddElement(std::make_unique<TPLRect>(*lab)));
  box->FP1 = QPoint(10, 10);
  box->FP2 = QPoint(590, 340);
  lab->PrintInfo().FLabs = kLabels;
  lab->PrintTarget.PdfFile = pdf;
  return lab;
}

void BM_PreviewOfALabelRun(benchmark::State& state) {
  QTemporaryDir dir;
  // The preview window is not in this version: its notice is not the work measured.
  const printworks::TPLMessageHandler previous = printworks::SetMessageHandler([](const QString&) {});
  auto lab = ShelfLabel(dir.filePath("labels.pdf"));
  benchsize::AgainstFloor(
      state, "vs_pdf_print", [&] { lab->Preview(); }, [&] { lab->Print(); });
  if (lab->TotalPages() != (kLabels + 20) / 21) std::abort();
  printworks::SetMessageHandler(previous);
  state.SetLabel("preview pages of a run of labels, against the same run printed into a PDF file");
}
BENCHMARK(BM_PreviewOfALabelRun)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
