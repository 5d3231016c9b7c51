// The backup of a 20,000-record notebook: encoding it and decoding it as the
// plain functions do the work, and the same jobs as the Settings page runs
// them, off the interface thread, measuring the longest time the interface
// thread's event loop went without turning meanwhile (a 1 ms timer ticking
// on it; a frame is 16 ms), against a worker that is merely busy.
#include "await_task.h"
#include "berlin_main.h"
#include "data/database/background.h"
#include "generated_notebook.h"
#include "ui/settings/backup_files.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <type_traits>

using namespace varn;

namespace {

constexpr int recordCount = 20'000;

const AppData& notebook()
{
    static const AppData data = bench::generatedNotebook(recordCount, 60);
    return data;
}

const std::string& backupText()
{
    static const std::string text = encodeBackup(notebook(), Instant::utc(2026, 3, 1)).toStdString();
    return text;
}

// Runs the task while a 1 ms timer ticks on this thread; the longest gap
// between ticks, in milliseconds.
template <typename T> double longestStallWhile(QCoro::Task<T> task)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.start();
    if constexpr (std::is_void_v<T>) {
        test::await(task);
        longest = std::max(longest, clock.nsecsElapsed() - last);
    } else {
        // Kept until measured: the page keeps the result too, and its end is not the job's.
        [[maybe_unused]] const T result = test::await(task);
        longest = std::max(longest, clock.nsecsElapsed() - last);
    }
    return double(longest) / 1e6;
}

void BM_EncodeBackup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeBackup(notebook(), Instant::utc(2026, 3, 1)));
    state.counters["bytes"] = double(backupText().size());
}

void BM_DecodeBackup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeBackup(backupText()));
}

// "Copy JSON export": the text made on a worker thread.
void BM_EncodeOffTheInterfaceThread(benchmark::State& state)
{
    double stall = 0;
    for (auto _ : state)
        stall = std::max(stall, longestStallWhile(encodeBackupInBackground(notebook())));
    state.counters["longestStallMs"] = stall;
}

// "Save backup…": encoded and written to a file on a worker thread.
void BM_SaveOffTheInterfaceThread(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("varn-backup.json"));
    double stall = 0;
    for (auto _ : state)
        stall = std::max(stall, longestStallWhile(saveBackupInBackground(notebook(), path)));
    state.counters["longestStallMs"] = stall;
}

// "Restore from backup…": read and decoded on a worker thread.
void BM_OpenOffTheInterfaceThread(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("varn-backup.json"));
    writeBackupFile(path, QString::fromStdString(backupText()));
    double stall = 0;
    for (auto _ : state)
        stall = std::max(stall, longestStallWhile(openBackupInBackground(path, folder.path())));
    state.counters["longestStallMs"] = stall;
}

// The floor: a worker thread busy for as long as an encode, doing nothing
// with the interface thread; what remains is the machine's own scheduling.
void BM_FloorBusyWorker(benchmark::State& state)
{
    double stall = 0;
    for (auto _ : state) {
        auto busy = runInBackground(QThreadPool::globalInstance(), [] {
            QElapsedTimer spent;
            spent.start();
            volatile std::uint64_t sum = 0;
            while (spent.elapsed() < 300)
                sum = sum + 1;
            return std::uint64_t(sum);
        });
        stall = std::max(stall, longestStallWhile(std::move(busy)));
    }
    state.counters["longestStallMs"] = stall;
}

BENCHMARK(BM_EncodeBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOffTheInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOffTheInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenOffTheInterfaceThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorBusyWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runBenchmarksInBerlin(argc, argv); }
