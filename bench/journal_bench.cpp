// The journal's calendar and history over ten years of entries (3,650, one a
// day): arranging a snapshot once (the index), filling the calendar for a
// month, and narrowing the history as a word is typed, each against the plain
// helpers doing the same work (monthGrid; filterJournalEntries, which
// lower-cases and sorts on every call). Every one must stay well inside a
// 16 ms frame.
#include "berlin_main.h"
#include "model/dates.h"
#include "ui/journal/journal_calendar_model.h"
#include "ui/journal/journal_history_model.h"
#include "ui/journal/journal_index.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace varn;

namespace {

constexpr int entryCount = 3650;

// One entry a day for ten years, the texts made of varied phrases and lengths.
const QList<JournalEntry>& tenYears()
{
    static const QList<JournalEntry> entries = [] {
        const std::array<const char*, 8> openings = {
            "Slow morning with tea and a book", "Rain again, so I stayed in",
            "Long walk by the river with Mara", "A steady day at work",
            "Cooked soup and called my mum",    "Could not sleep, thoughts racing",
            "Sunny afternoon in the park",      "Tired but grateful"};
        const std::array<const char*, 5> closings = {"", " The light was lovely.",
                                                     " Need to rest more this week and say no to a few things.",
                                                     " Wrote three pages.", " Planted the basil."};
        QList<JournalEntry> made;
        made.reserve(entryCount);
        for (int i = 0; i < entryCount; ++i) {
            JournalEntry entry;
            entry.date = Instant::localDay(QDate(2016, 1, 1).addDays(i));
            entry.text = QString::fromUtf8(openings.at(i % openings.size())) + QStringLiteral(" (day %1).").arg(i)
                         + QString::fromUtf8(closings.at(i * 7 % closings.size()));
            entry.mood = Mood(i % 5);
            if (i % 4 == 0)
                entry.moodEmoji = QStringLiteral("✨");
            made.append(entry);
        }
        return made;
    }();
    return entries;
}

void BM_FloorFilterJournalEntries(benchmark::State& state)
{
    const QList<JournalEntry>& entries = tenYears();
    for (auto _ : state)
        benchmark::DoNotOptimize(filterJournalEntries(entries, std::nullopt, QStringLiteral("tea")));
}

void BM_BuildIndex(benchmark::State& state)
{
    const QList<JournalEntry>& entries = tenYears();
    for (auto _ : state)
        benchmark::DoNotOptimize(JournalIndex(entries));
    state.SetItemsProcessed(state.iterations() * entryCount);
}

void BM_FilterIndexByWord(benchmark::State& state)
{
    const JournalIndex index(tenYears());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.filter(std::nullopt, QStringLiteral("tea")));
}

// A keystroke as the page handles it: the history model narrows from all
// entries to those with "t", then "te", then "tea", and is cleared again.
void BM_HistoryTypingAWord(benchmark::State& state)
{
    JournalHistoryModel model;
    model.setIndex(std::make_shared<const JournalIndex>(tenYears()));
    for (auto _ : state) {
        for (const char* typed : {"t", "te", "tea", ""})
            model.setQuery(QString::fromLatin1(typed));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_FloorMonthGrid(benchmark::State& state)
{
    int month = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(monthGrid(Instant::localDay(QDate(2020, 1, 1).addMonths(month++ % 120))));
}

// Showing another month: 42 cells with today, the week, the selection and the marks.
void BM_CalendarMonth(benchmark::State& state)
{
    const auto index = std::make_shared<const JournalIndex>(tenYears());
    JournalCalendarModel model(RuntimeDateProvider([] { return Instant::local(2025, 6, 18, 10); }));
    model.setIndex(index);
    int month = 0;
    for (auto _ : state)
        model.setMonth(Instant::localDay(QDate(2020, 1, 1).addMonths(month++ % 120)));
}

BENCHMARK(BM_FloorFilterJournalEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterIndexByWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTypingAWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMonthGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalendarMonth)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInBerlin(argc, argv); }
