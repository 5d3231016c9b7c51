// Opening the Today page on a notebook of years: 5,000 sticky notes, 3,650
// journal entries (one a day for ten years), 1,000 memories and 1,000 brain
// nodes. Opening computes the hero, the panels and the memory of the day once;
// a new snapshot while the page is shown does the same. Each must stay well
// inside a 16 ms frame; the floor is one plain pass over the same lists.
#include "memory_page_host.h"
#include "ui/today/today_controller.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

using namespace varn;

namespace {

const AppData& yearsOfNotes()
{
    static const AppData data = [] {
        AppData made;
        for (int i = 0; i < 5000; ++i) {
            // Most notes are done or archived after years of use.
            made.notes.append({.id = QString::number(i),
                               .text = QStringLiteral("Task number %1 with a few words").arg(i),
                               .status = i % 3 == 0 ? NoteStatus::todo : NoteStatus::done,
                               .archived = i % 5 != 0});
        }
        for (int i = 0; i < 3650; ++i) {
            made.entries.append({.date = Instant::localDay(QDate(2016, 1, 1).addDays(i)),
                                 .text = QStringLiteral("A day of small things (%1).").arg(i),
                                 .mood = Mood(i % 5)});
        }
        for (int i = 0; i < 1000; ++i) {
            made.memories.append({.id = QString::number(1'700'000'000'000'000LL + i),
                                  .text = QStringLiteral("Memory %1").arg(i),
                                  .createdAt = Instant::localDay(QDate(2020, 1, 1).addDays(i)),
                                  .mood = Mood(i % 5)});
            made.brainNodes.append({.id = QStringLiteral("node-%1").arg(i), .text = QStringLiteral("Idea %1").arg(i)});
        }
        for (int i = 0; i < 200; ++i)
            made.notebookNotes.append({.id = QStringLiteral("page-%1").arg(i)});
        return made;
    }();
    return data;
}

// A host over the notebook.
std::unique_ptr<test::MemoryPageHost> hostOver(const AppData& data)
{
    auto host = std::make_unique<test::MemoryPageHost>();
    host->data = data;
    return host;
}

TodayLinks noLinks()
{
    return TodayLinks{
        .openPage = [](Page) {},
        .selectTab = [](Page) {},
        .newNote = [] {},
        .editNote = [](const QString&) {},
        .archiveNote = [](const QString&) {},
        .openJournalOn = [](std::optional<Instant>) {},
        .addBrainNode = [] {},
    };
}

RuntimeDateProvider fixedClock()
{
    return RuntimeDateProvider([] { return Instant::local(2026, 12, 14, 10); });
}

void BM_FloorOnePassOverTheLists(benchmark::State& state)
{
    const AppData& data = yearsOfNotes();
    for (auto _ : state) {
        const auto active = std::count_if(data.notes.begin(), data.notes.end(), [](const StickyNote& note) {
            return !note.archived && note.status != NoteStatus::done;
        });
        const auto latest =
            std::max_element(data.entries.begin(), data.entries.end(),
                             [](const JournalEntry& a, const JournalEntry& b) { return a.date < b.date; });
        benchmark::DoNotOptimize(active);
        benchmark::DoNotOptimize(latest);
    }
}

void BM_OpenToday(benchmark::State& state)
{
    const auto host = hostOver(yearsOfNotes());
    for (auto _ : state) {
        TodayController today(fixedClock(), *host, noLinks());
        today.setWindowSize({1280, 720});
        today.setHeroWidth(880);
        today.setShown(true);
        benchmark::DoNotOptimize(today.memoryText());
    }
}

void BM_NewSnapshotWhileShown(benchmark::State& state)
{
    const auto host = hostOver(yearsOfNotes());
    TodayController today(fixedClock(), *host, noLinks());
    today.setShown(true);
    for (auto _ : state) {
        today.takeSnapshot();
        benchmark::DoNotOptimize(today.metrics());
    }
}

BENCHMARK(BM_FloorOnePassOverTheLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenToday)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewSnapshotWhileShown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
