// The data-set controller's editing and master-detail operations at 10 000 and 100 000
// records: posting one value with and without smart refresh, records appended by other code
// under smart refresh, deleting a selection by key (plain and smart refresh), asking whether
// master records have detail records, and the masters following a detail data set moved by
// other code.
//
// Each operation reports "ns_per_op" (per post, per appended record, per deletion of a whole
// selection and per further deleted record, per question, per move). The table at the end
// gives the growth from 10 000 to 100 000 records: 10 means linear, about 1 independent of n.
// A reload is linear by nature; smart refresh avoids the reload, but the controller's rows are
// rebuilt after any change of its records (linear, with a far smaller constant); deleting by
// key and asking for detail records use the data set's value index, so the cost of each
// further deleted record and of each question stays flat.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "platform/db/MemDS.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxDBDataController.h"

namespace {

class TEditBenchColumn : public TObject {
  BX_CLASS(TEditBenchColumn, TObject)
};

// Id (auto-increment), Name, Price; the controller shows Name and Price, keyed by Id.
struct TEditBench {
  TMemoryDataSet ds{nullptr};
  TDataSource source{nullptr};
  TcxDBDataController dc{nullptr};
  TEditBenchColumn columns[2];
  TEditBench(Integer ACount, bool ASmartRefresh) {
    ds.FieldDefs()->Add("Id", ftAutoInc);
    ds.FieldDefs()->Add("Name", ftString, 20);
    ds.FieldDefs()->Add("Price", ftFloat);
    std::vector<std::vector<Variant>> rows;
    rows.reserve(size_t(ACount));
    for (Integer i = 0; i < ACount; ++i) rows.push_back({Null(), Variant(std::string("name ").append(std::to_string(i))), Variant(i * 0.5)});
    ds.AddRecords(std::move(rows));
    ds.Open();
    source.SetDataSet(&ds);
    dc.AddItemField(&columns[0]);
    dc.SetItemFieldName(0, "Name");
    dc.AddItemField(&columns[1]);
    dc.SetItemFieldName(1, "Price");
    dc.SetKeyFieldNames("Id");
    dc.ModeSettings()->SetSmartRefresh(ASmartRefresh);
    dc.SetDataSource(&source);
  }
};

void PostThroughController(benchmark::State& state, bool ASmart, const char* AName) {
  const Integer n = Integer(state.range(0));
  TEditBench b(n, ASmart);
  b.dc.FocusRecord(n / 2);
  for (auto _ : state) {
    const Integer posts = ASmart ? 100 : 3;
    const auto start = std::chrono::steady_clock::now();
    for (Integer i = 0; i < posts; ++i) {
      b.dc.SetEditValue(1, Variant(i * 1.5), evkValue);
      b.dc.Post();
    }
    benchgrowth::Report(state, AName, benchgrowth::Since(start) / posts);
  }
}

void BM_PostPlain(benchmark::State& state) { PostThroughController(state, false, "post through the controller, reload"); }
void BM_PostSmart(benchmark::State& state) { PostThroughController(state, true, "post through the controller, smart refresh"); }

void BM_AppendByOtherCodeSmart(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TEditBench b(n, true);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (Integer i = 0; i < 100; ++i) {
      b.ds.Append();
      b.ds.FieldByName("Name")->SetAsString("added");
      b.ds.Post();
    }
    benchgrowth::Report(state, "append by other code, smart refresh (per record)", benchgrowth::Since(start) / 100);
  }
}

// The time to delete a selection of ACount records spread over the data set.
double DeleteSelectionOf(Integer ARecords, Integer ACount, bool ASmart) {
  TEditBench b(ARecords, ASmart);
  b.dc.SetMultiSelect(true);
  // The data set's value index is built by the first locate, as in any session.
  b.ds.Locate("Id", Variant(Integer(1)), {});
  const Integer step = ARecords / ACount;
  for (Integer r = 0; r < ARecords && b.dc.GetSelectedCount() < ACount; r += step) b.dc.ChangeRecordSelection(r, true);
  const auto start = std::chrono::steady_clock::now();
  b.dc.DeleteSelection();
  const double ns = benchgrowth::Since(start);
  benchmark::DoNotOptimize(b.dc.GetRecordCount());
  return ns;
}

// Deleting 100 and 1 000 records: the whole operation has one pass over the records (the
// reload, or the rows rebuilt after smart refresh); the cost of each further deleted record
// (the difference over 900) must not grow with n.
void DeleteSelection(benchmark::State& state, bool ASmart, const char* AName) {
  const Integer n = Integer(state.range(0));
  for (auto _ : state) {
    const double hundred = DeleteSelectionOf(n, 100, ASmart);
    const double thousand = DeleteSelectionOf(n, 1000, ASmart);
    benchgrowth::Report(state, std::string(AName) + ", 1 000 records (whole)", thousand);
    benchgrowth::Report(state, std::string(AName) + ", each further record", (thousand - hundred) / 900);
  }
}

void BM_DeleteByKey(benchmark::State& state) { DeleteSelection(state, false, "delete selected by key, reload"); }
void BM_DeleteByKeySmart(benchmark::State& state) { DeleteSelection(state, true, "delete selected by key, smart"); }

// Orders (n / 10) and lines (n, ten per order) for the master-detail operations.
class TEditBenchMaster : public TcxDBDataController {
  BX_CLASS(TEditBenchMaster, TcxDBDataController)
public:
  TEditBenchMaster() : TcxDBDataController(nullptr) {}
  TcxDBDataController* Pattern = nullptr;
  TEditBenchColumn Part;

protected:
  TObject* CreateDetailLinkObject(TcxCustomDataRelation* ARelation, Integer ARecordIndex) override {
    auto* detail = new TcxDBDataController(nullptr);
    detail->AddItemField(&Part);
    detail->SetItemFieldName(0, "Part");
    detail->SetKeyFieldNames(Pattern->KeyFieldNames());
    detail->SetDetailKeyNames(Pattern->DetailKeyNames());
    detail->SetMasterKeyNames(Pattern->MasterKeyNames());
    detail->SetMasterRelation(ARelation, ARecordIndex);
    detail->SetDataSource(Pattern->DataSource());
    return detail;
  }
  TcxCustomDataController* GetDetailDataControllerOf(TObject* ALinkObject) override {
    return dynamic_cast<TcxCustomDataController*>(ALinkObject);
  }
};

struct TMasterDetailBench {
  TMemoryDataSet orders{nullptr}, lines{nullptr};
  TDataSource ordersSource{nullptr}, linesSource{nullptr};
  TEditBenchMaster master;
  TcxDBDataController pattern{nullptr};
  TEditBenchColumn customer, patternPart, relationItem;
  explicit TMasterDetailBench(Integer ALines) {
    const Integer orderCount = ALines / 10;
    orders.FieldDefs()->Add("Id", ftAutoInc);
    orders.FieldDefs()->Add("Customer", ftString, 20);
    std::vector<std::vector<Variant>> rows;
    for (Integer i = 0; i < orderCount; ++i) rows.push_back({Null(), Variant(std::string("customer ").append(std::to_string(i)))});
    orders.AddRecords(std::move(rows));
    lines.FieldDefs()->Add("OrderId", ftInteger);
    lines.FieldDefs()->Add("LineNo", ftInteger);
    lines.FieldDefs()->Add("Part", ftString, 20);
    rows.clear();
    // Every other order has lines: half the questions answer no.
    for (Integer i = 0; i < ALines; ++i) {
      const Integer order = 1 + 2 * ((i / 10) % (orderCount / 2));
      rows.push_back({Variant(order), Variant(i), Variant(std::string("part ").append(std::to_string(i)))});
    }
    lines.AddRecords(std::move(rows));
    lines.SetIndexFieldNames("OrderId;LineNo");
    orders.Open();
    lines.Open();
    ordersSource.SetDataSet(&orders);
    linesSource.SetDataSet(&lines);
    master.AddItemField(&customer);
    master.SetItemFieldName(0, "Customer");
    master.SetKeyFieldNames("Id");
    master.Pattern = &pattern;
    pattern.AddItemField(&patternPart);
    pattern.SetItemFieldName(0, "Part");
    pattern.SetKeyFieldNames("OrderId;LineNo");
    pattern.SetDetailKeyNames("OrderId");
    pattern.SetDataSource(&linesSource);
    TcxCustomDataRelation* relation = master.Relations()->Add(&relationItem);
    pattern.SetMasterRelation(relation, -1);
    pattern.SetMasterKeyNames("Id");
    master.SetDataSource(&ordersSource);
  }
  ~TMasterDetailBench() { master.Relations()->Clear(); }
};

void BM_HasDetailRecords(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TMasterDetailBench b(n);
  TcxCustomDataProvider* provider = b.master.Provider();
  const Integer orders = b.master.GetRecordCount();
  provider->HasDetailRecords(0, 0);  // builds the lines' value index
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Integer has = 0;
    for (Integer i = 0; i < 1000; ++i) has += provider->HasDetailRecords((i * 7) % orders, 0) ? 1 : 0;
    benchgrowth::Report(state, "HasDetailRecords (per question)", benchgrowth::Since(start) / 1000);
    benchmark::DoNotOptimize(has);
  }
}

void BM_MastersFollowTheDetailDataSet(benchmark::State& state) {
  const Integer n = Integer(state.range(0));
  TMasterDetailBench b(n);
  b.lines.Locate("LineNo", Variant(Integer(1)), {});
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    uint32_t x = 99;
    for (Integer i = 0; i < 100; ++i) {
      x = x * 1103515245u + 12345u;
      b.lines.Locate("LineNo", Variant(Integer((x >> 4) % uint32_t(n))), {});
    }
    benchgrowth::Report(state, "detail data set moved, masters follow (per move)", benchgrowth::Since(start) / 100);
    benchmark::DoNotOptimize(b.master.GetFocusedRecordIndex());
  }
}

#define BX_EDIT_BENCH(F) BENCHMARK(F)->Arg(10000)->Arg(100000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)
BX_EDIT_BENCH(BM_PostPlain);
BX_EDIT_BENCH(BM_PostSmart);
BX_EDIT_BENCH(BM_AppendByOtherCodeSmart);
BX_EDIT_BENCH(BM_DeleteByKey);
BX_EDIT_BENCH(BM_DeleteByKeySmart);
BX_EDIT_BENCH(BM_HasDetailRecords);
BX_EDIT_BENCH(BM_MastersFollowTheDetailDataSet);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Growth 10 = linear in n, about 1 = independent of n.
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  return 0;
}
