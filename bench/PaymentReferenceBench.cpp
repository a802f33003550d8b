// The payment-reference check among 1,000,000 stored payments (900,000 permanent, 100,000 of the current
// period), against the floor of the same check on the empty template store, measured in the same run. The
// counter "vs_empty_floor" is the big store's time over the floor's; the goal is at most 1.5: a check that
// compared the references without the case-free index would read every payment.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BenchDialogs.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

const int kPermanent = benchsize::Rows(900000, 9000);
const int kPeriod = benchsize::Rows(100000, 1000);

const char* kPaymentsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare p integer;
begin
  p = first_id;
  while (p <= last_id) do begin
    insert into %1 (PAYMENTID, OPENTABLEID, TOTAL, REFERENCE, WAYOFPAYMENT)
    values (:p, :p, 10, 'Ref-' || :p, 'Card');
    p = p + 1;
  end
end)SQL";

// Answers the reference prompt with the reference to check.
class ReferenceDialogs : public BenchDialogs {
public:
  QString Answer;
  bool InputQuery(const QString&, const QString&, QString& value, bool) override {
    value = Answer;
    return true;
  }
};

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool filled) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    if (filled) {
      QElapsedTimer timer;
      timer.start();
      benchstore::BulkFill(db->QueltoDBConnection, {"PAYMENT", "PAYMENTTEMP"}, [&] {
        benchstore::FillInBlocks(*db, qPrintable(QString(kPaymentsBlock).arg("PAYMENT")), 1, kPermanent);
        benchstore::FillInBlocks(*db, qPrintable(QString(kPaymentsBlock).arg("PAYMENTTEMP")), kPermanent + 1,
                                 kPermanent + kPeriod);
      });
      std::fprintf(stderr, "store of %d payments made in %.3f s\n", kPermanent + kPeriod, timer.elapsed() / 1000.0);
    }
    db->MainTransaction.StartTransaction();
  }
};

// References in both periods, in another case, and one that is new; each checked for a sale of its own.
const QStringList kRefs = {"ref-17", QString("REF-%1").arg(kPermanent / 2), QString("ref-%1").arg(kPermanent + 5),
                           "NEW-REFERENCE"};

double CheckMs(Store& store, ReferenceDialogs& dialogs, TMainForm& form, int& accepted) {
  dmDBConnection = store.db.get();
  QElapsedTimer timer;
  timer.start();
  for (const QString& ref : kRefs) {
    dialogs.Answer = ref;
    // Asked as the sale that owns it, so every check reads both tables and passes.
    const int owner = ref.startsWith("NEW") ? 0 : ref.mid(4).toInt();
    if (!form.GetpaymentReference(QString(), owner).isEmpty()) ++accepted;
  }
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_PaymentReferenceMillionPayments(benchmark::State& state) {
  static Store empty("bench_reference_empty", false);
  static Store big("bench_reference_big", true);
  auto* dialogs = new ReferenceDialogs;
  platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  TMainForm form;
  double totalMs = 0, floorMs = 0;
  int accepted = 0, floorAccepted = 0;
  for (auto _ : state) {
    totalMs += CheckMs(big, *dialogs, form, accepted);
    state.PauseTiming();
    floorMs += CheckMs(empty, *dialogs, form, floorAccepted);
    state.ResumeTiming();
  }
  if (accepted != int(state.iterations()) * kRefs.size())
    state.SkipWithError("the big store refused a sale's own reference");
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_empty_floor"] = totalMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kRefs.size());
  dmDBConnection = nullptr;
}
BENCHMARK(BM_PaymentReferenceMillionPayments)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
