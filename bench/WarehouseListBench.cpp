// One scan on the warehouse app's scan screen (the row added with its duplicate check, both scan caches
// written, the list view refilled and drawn) on a scan list of 5,000 items, against the same scan on a list
// of 50, measured beside it in each iteration; "ratio" is the long list's time over the short one's (goal:
// at most 3). The added row is taken out again unmeasured, so both lists keep their size.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "testsupport/TestEnv.h"
#include "warehouse/MainU.h"

namespace {

const int kLongList = benchsize::Rows(5000, 500);
constexpr int kShortList = 50;

warehouse::RScanRow Item(const QString& name, const QString& code, bool prompt) {
  return {.pName = name, .pItemCode = code, .pType = "stocktake", .pStatus = "pending", .pRetailPrice = "12.50",
          .pQuantity = "2", .pInsTock = "14", .pLocation = "Main Store", .pPrompt = prompt};
}

// A main window over a documents folder of its own, on its scan page, holding `rows` scanned items.
struct ScanScreen {
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> form;
  int rows = 0, scans = 0;

  ScanScreen(const testsupport::TempProgramFolder& home, const QString& name, int count) : rows(count) {
    const QString documents = home.Path(name);
    QDir().mkpath(documents);
    // The app finds its documents folder through the user's folder settings, read when it starts.
    home.WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents + "\"\n");
    form = std::make_unique<warehouse::TTabbedwithNavigationForm>();
    if (!form->fDoc_FilePath.startsWith(documents)) Fail("documents folder not the benchmark's own");
    // No local server is started beside the runs.
    form->LocalServerProgram = "bench-warehouse-no-local-server";
    for (int i = 0; i < count; ++i)
      if (!form->Lists.AddScanToExportTable(Item("Item " + QString::number(i), "600" + QString::number(1000000 + i), false)))
        Fail("a row of the list was not added");
    form->SaveScanList();
    form->resize(1024, 768);
    form->show();
    form->ShowScanPage(form->tbScan_Scan, true);
    QApplication::processEvents();
    if (form->ListModel2->Count() != count) Fail("the view does not show the list");
  }

  // One scan of a new code as the scan screen makes it; returns its milliseconds.
  double Scan() {
    const QString code = "700" + QString::number(1000000 + ++scans);
    const double ms = benchsize::Ms([&] {
      if (!form->Lists.AddScanToExportTable(Item("Scanned " + code, code, true))) Fail("the scan was not added");
      form->SaveScanList();
      QApplication::processEvents();
    });
    if (form->ListModel2->Count() != rows + 1 || form->Lists.mtStockTake.RecordCount() != rows + 1)
      Fail("the scan is not in the list and its view");
    if (QFileInfo(form->Lists.DocFile(QString(warehouse::kScanCache) + ".CSV")).size() == 0)
      Fail("the scan cache is empty");
    // Out again, so that the next scan meets a list of the same size.
    if (!form->Lists.mtStockTake.LocateNoCase({"BAR_CODE"}, {code})) Fail("the scan's row is gone");
    form->Lists.mtStockTake.Delete();
    return ms;
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "warehouse list benchmark: %s\n", what);
    std::abort();
  }
};

struct Screens {
  testsupport::TempProgramFolder home;
  std::unique_ptr<ScanScreen> longList, shortList;
  Screens() {
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    longList = std::make_unique<ScanScreen>(home, "long", kLongList);
    shortList = std::make_unique<ScanScreen>(home, "short", kShortList);
    // Each screen scanned once first, as a clerk's first scan warms the view.
    longList->Scan();
    shortList->Scan();
  }
};

std::unique_ptr<Screens> gScreens;

void BM_WarehouseScanOnLongList(benchmark::State& state) {
  if (!gScreens) gScreens = std::make_unique<Screens>();
  Screens& s = *gScreens;
  benchsize::AgainstTimedFloor(
      state, "short_list_ms", "ratio", [&] { return s.longList->Scan(); }, [&] { return s.shortList->Scan(); });
  state.counters["rows"] = kLongList;
}
BENCHMARK(BM_WarehouseScanOnLongList)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gScreens.reset())
