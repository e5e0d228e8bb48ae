// Cost of the store's operations on a real file: a committed preference write (goal: median under
// 50 µs), a currency change with its ledger row, a cached read, and a save-file list write. The database
// lives in a fresh folder under the system's temporary directory (MM_BENCH_DIR overrides it, to measure a
// particular disk).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/CurrencyLedger.h"
#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A store in a temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        const char* base = std::getenv("MM_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "mm-bench-XXXXXX";
        _dir = mkdtemp(pattern.data());
        _store = std::make_unique<Engine::Store>((_dir / "store.db").string());
        // A realistic table: the few dozen keys a played game holds.
        for (int i = 0; i < 60; ++i)
            _store->Preferences().SetInt("key" + std::to_string(i), i);
    }
    ~BenchStore() {
        _store.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    Engine::Store& Get() { return *_store; }

private:
    fs::path _dir;
    std::unique_ptr<Engine::Store> _store;
};

void BM_PreferenceSetInt(benchmark::State& state) {
    BenchStore store;
    Engine::PreferenceStore& prefs = store.Get().Preferences();
    int value = 0;
    for (auto _ : state)
        prefs.SetInt("Level", ++value);
    state.counters["durable"] = store.Get().GetDatabase().IsPersistent() ? 1 : 0;
}
BENCHMARK(BM_PreferenceSetInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSetFloat(benchmark::State& state) {
    BenchStore store;
    Engine::PreferenceStore& prefs = store.Get().Preferences();
    float value = 0;
    for (auto _ : state)
        prefs.SetFloat("GoldCurrency", value += 1.5f);
}
BENCHMARK(BM_PreferenceSetFloat)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSetString(benchmark::State& state) {
    BenchStore store;
    Engine::PreferenceStore& prefs = store.Get().Preferences();
    std::string date = "-8584937162854775808";
    for (auto _ : state) {
        date.back() = static_cast<char>('0' + (date.back() - '0' + 1) % 10);
        prefs.SetString("LastLoginRewardClaimDate", date);
    }
}
BENCHMARK(BM_PreferenceSetString)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A currency change as the game stores it: the new amount and its ledger row in one transaction (the
// ledger full, so every append also trims its oldest row).
void BM_CurrencyWriteWithLedger(benchmark::State& state) {
    BenchStore store;
    Engine::PreferenceStore& prefs = store.Get().Preferences();
    Engine::CurrencyLedger& ledger = store.Get().Ledger();
    double amount = 0.0;
    for (std::int64_t i = 0; i < Engine::CurrencyLedger::MaxRows; ++i)
        ledger.Append({0, "GoldCurrency", amount, amount + 1.0, "earn", 1, 0});
    amount = static_cast<double>(Engine::CurrencyLedger::MaxRows);
    for (auto _ : state) {
        const double previous = amount;
        amount += 25.0;
        prefs.SetFloatWith("GoldCurrency", static_cast<float>(amount), [&] {
            return ledger.Append({0, "GoldCurrency", previous, amount, "earn", 1, 0});
        });
    }
}
BENCHMARK(BM_CurrencyWriteWithLedger)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PreferenceGetInt(benchmark::State& state) {
    BenchStore store;
    Engine::PreferenceStore& prefs = store.Get().Preferences();
    prefs.SetInt("Level", 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.GetInt("Level", 1));
}
BENCHMARK(BM_PreferenceGetInt);

void BM_SaveFileSetIntList(benchmark::State& state) {
    BenchStore store;
    Engine::SaveFile& save = store.Get().Saves();
    std::vector<int> levels = {3, 1, 4, 1, 5, 9, 2, 6};
    for (auto _ : state) {
        ++levels[0];
        save.SetIntList("UpgradeSaveDataupgradeSaveDataItems", levels);
    }
}
BENCHMARK(BM_SaveFileSetIntList)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
