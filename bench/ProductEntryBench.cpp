// A button press that adds line 1, 100 and 500 to a sale on the sales screen, in a store of 100,000
// products: the price resolution's reads, the line and the redrawn sale. The time of an add must not grow
// with the sale; each run reports "ratio_to_line_1", its time against adding the first line, measured on
// the same store in the same run.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kLines = 500;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 100000, 0, 5, 10, 'yes', 'no',
      'no', true, 'standard');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || :i);
    if (i <= 1000) then
      insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU, SUBPAGENUM)
      values (-1, 'BitBtn' || :i, 1, 'Product ' || :i, :i, 'true', true, false, 0);
    i = i + 1;
  end
end)SQL";

struct Till {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  TProductsSold lines;  // the sale of 500 lines the runs start from

  Till() {
    db = benchtill::OpenStoreCopy(dir, "entry");
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(db->QueltoDBConnection.Db(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    db->MainTransaction.Commit();
    std::fprintf(stderr, "store of %d products made in %.3f s\n", kProducts, timer.elapsed() / 1000.0);

    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    benchtill::StartSalesScreen(dir, main, cash);
    cash->gClientDetails.Client_ApplyVolume = false;
    cash->resize(1024, 768);
    cash->show();
    for (int pid = 1; pid <= kLines; ++pid) Press(pid);
    lines = cash->ProductsSold;
  }

  void Press(int pid) {
    TAdvGlowButton button(QString("Product %1").arg(pid));
    button.setObjectName(QString("BitBtn%1").arg(pid));
    cash->ButtonsClicked(&button, 1);
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Till> gTill;

Till& TheTill() {
  if (!gTill) gTill = std::make_unique<Till>();
  return *gTill;
}

double SecondsFor(int n, int runs) {
  Till& till = TheTill();
  double total = 0;
  for (int i = 0; i < runs; ++i) {
    till.cash->ProductsSold = till.lines.mid(0, n - 1);
    QElapsedTimer timer;
    timer.start();
    till.Press(n);
    total += timer.nsecsElapsed() / 1e9;
    if (till.cash->ProductsSold.size() != n) std::abort();  // the press must add a line of its own
  }
  return total / runs;
}

double FirstLineSeconds() {
  static const double seconds = [] {
    SecondsFor(1, 10);  // warm up
    return SecondsFor(1, 40);
  }();
  return seconds;
}

void BM_AddLine(benchmark::State& state) {
  Till& till = TheTill();
  const int n = int(state.range(0));
  const double floor = FirstLineSeconds();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    till.cash->ProductsSold = till.lines.mid(0, n - 1);
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    till.Press(n);
    total += timer.nsecsElapsed() / 1e9;
  }
  state.counters["ratio_to_line_1"] = total / double(state.iterations()) / floor;
}
BENCHMARK(BM_AddLine)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
