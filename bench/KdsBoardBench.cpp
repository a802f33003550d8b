// The kitchen display's board after a day of orders: five order blocks added and a customer bill that
// clears them (then taken off with a double click), on a display that has completed 10,000 orders, against
// the same round on a fresh display in the same run. "vs_fresh" must stay at 1.5 or less ("within_1_5").
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "kds/MainU.h"

namespace {

QString Message(const QString& product, bool bill) {
  return QString(R"({"customerbill":"%1","orderno":"TABLE NO: 7","tableno":"7","servedby":"SERVED BY: Ann",)"
                 R"("orderdate":"05/03/2026 NEW","status":  "Take Out","instruction":"please prepare",)"
                 R"("resend":"false","cancel":"false","order_items":[{"name":"%2","quantity":"1","price":"9.50"}]})")
      .arg(bill ? "yes" : "no", product);
}

struct RDisplay {
  QTemporaryDir dir;
  std::unique_ptr<kds::TfrmMain> form;
  explicit RDisplay(int completed) {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    form = std::make_unique<kds::TfrmMain>();
    form->StartUp.stop();
    form->resize(1024, 768);
    for (int i = 0; i < completed; ++i) {
      form->TestClick();
      const auto& e = form->OrderBoard.Entries().back();
      form->TestDblClick(form->BlockWidget(e.The_Obj_1_Name));
      if (i % 100 == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Five orders, the bill that clears them, the bill taken off.
  double Round() {
    QElapsedTimer t;
    t.start();
    QString type;
    for (int i = 0; i < 5; ++i) form->ReadJsonFile(Message("Wrap", false), QString(), type);
    form->ReadJsonFile(Message("Soup", true), QString(), type);
    form->TestDblClick(form->BlockWidget(form->OrderBoard.Entries().back().The_Obj_1_Name));
    const double s = double(t.nsecsElapsed()) / 1e9;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return s;
  }
};

void BM_BoardRoundAfterCompletedOrders(benchmark::State& state) {
  RDisplay fresh(0);
  RDisplay used(benchsize::Rows(int(state.range(0)), 200));
  double usedTotal = 0, freshTotal = 0;
  for (auto _ : state) {
    usedTotal += used.Round();
    state.PauseTiming();
    freshTotal += fresh.Round();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["ms_per_round"] = usedTotal / n * 1000;
  state.counters["ms_fresh"] = freshTotal / n * 1000;
  state.counters["vs_fresh"] = usedTotal / freshTotal;
  state.counters["within_1_5"] = usedTotal / freshTotal <= 1.5 ? 1 : 0;
}
BENCHMARK(BM_BoardRoundAfterCompletedOrders)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
