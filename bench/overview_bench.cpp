// The Archive and Insights pages over a notebook of years: 5,000 archived
// notes, 3,650 journal days and 1,000 brain nodes. Opening the Archive (its
// index and both lists), narrowing it as a word is typed, and condensing
// Insights for a new snapshot, each against the plain helpers doing the same
// work (filterArchive, which lower-cases and sorts on every call;
// derivedInsights alone). Every one must stay well inside a 16 ms frame.
#include "berlin_main.h"
#include "memory_page_host.h"
#include "model/insights.h"
#include "ui/archive/archive_controller.h"
#include "ui/archive/archive_query.h"
#include "ui/insights/insights_controller.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace varn;

namespace {

constexpr int archivedCount = 5000;
constexpr int boardCount = 200;
constexpr int entryCount = 3650;
constexpr int nodeCount = 1000;

const AppData& yearsOfNotes()
{
    static const AppData data = [] {
        const std::array<const char*, 6> texts = {"Finished the quarterly report", "Water the ferns",
                                                  "Return library books",          "Call the plumber about the tap",
                                                  "Plan the garden beds",          "Sort the tax papers"};
        const std::array<const char*, 4> emoji = {"📌", "🌿", "📚", "🔧"};
        AppData made;
        const std::int64_t start = 1577836800000000; // 2020-01-01
        for (int i = 0; i < archivedCount + boardCount; ++i) {
            StickyNote note;
            const std::int64_t micros = start + std::int64_t(i) * 3600000000;
            // Every fifth note a copy, whose id carries a prefix and a suffix.
            note.id = i % 5 == 0 ? QStringLiteral("note-%1-%2").arg(micros).arg(i) : QString::number(micros);
            note.text = QString::fromUtf8(texts.at(i % texts.size())) + QStringLiteral(" #%1").arg(i);
            note.emoji = QString::fromUtf8(emoji.at(i % emoji.size()));
            note.status = NoteStatus(i % 3);
            note.category = TaskCategory(i % 6);
            note.archived = i % 26 != 0 || i >= archivedCount + boardCount - 8;
            for (int s = 0; s < i % 4; ++s)
                note.steps.append(
                    TaskStep{.id = note.id + "-" + QString::number(s), .text = "Step", .completed = s % 2 == 0});
            made.notes.append(note);
        }
        for (int i = 0; i < entryCount; ++i)
            made.entries.append(JournalEntry{.date = Instant::localDay(QDate(2016, 1, 1).addDays(i)),
                                             .text = QStringLiteral("Day %1").arg(i),
                                             .mood = Mood(i * 7 % 5)});
        for (int i = 0; i < nodeCount; ++i)
            made.brainNodes.append(
                BrainNode{.id = QString::number(start + i), .text = QStringLiteral("Idea %1").arg(i)});
        return made;
    }();
    return data;
}

// The same records in lists of their own storage, as a new snapshot from the store is.
AppData freshCopy(const AppData& data)
{
    AppData copy = data;
    copy.notes.detach();
    copy.entries.detach();
    copy.brainNodes.detach();
    return copy;
}

// A host over the notebook.
std::unique_ptr<test::MemoryPageHost> hostOver(const AppData& data)
{
    auto host = std::make_unique<test::MemoryPageHost>();
    host->data = data;
    return host;
}

void BM_FloorFilterArchive(benchmark::State& state)
{
    const QList<StickyNote>& notes = yearsOfNotes().notes;
    for (auto _ : state)
        benchmark::DoNotOptimize(filterArchive(notes, true, QStringLiteral("report")));
}

// The page opens: the archived notes are read from the snapshot, indexed,
// sorted both ways and put into both lists.
void BM_OpenArchivePage(benchmark::State& state)
{
    const auto host = hostOver(freshCopy(yearsOfNotes()));
    for (auto _ : state) {
        ArchiveController archive(*host);
        archive.setShown(true);
        benchmark::DoNotOptimize(archive.count());
    }
}

// A keystroke as the page handles it: the list narrows from every archived
// note to those with "r", then "re", "rep", "report", and is cleared again.
void BM_ArchiveTypingAWord(benchmark::State& state)
{
    const auto host = hostOver(freshCopy(yearsOfNotes()));
    ArchiveController archive(*host);
    archive.setShown(true);
    for (auto _ : state) {
        for (const char* typed : {"r", "re", "rep", "report", ""})
            archive.setSearchText(QString::fromLatin1(typed));
    }
    state.SetItemsProcessed(state.iterations() * 5);
}

void BM_FloorDerivedInsights(benchmark::State& state)
{
    const AppData& data = yearsOfNotes();
    for (auto _ : state)
        benchmark::DoNotOptimize(derivedInsights(data.entries, data.notes, data.brainNodes));
}

// A new snapshot while the Insights page is shown: the counts, the texts and
// the values QML reads, condensed once.
void BM_BuildInsights(benchmark::State& state)
{
    const std::array<AppData, 2> snapshots = {freshCopy(yearsOfNotes()), freshCopy(yearsOfNotes())};
    std::size_t current = 0;
    test::MemoryPageHost host;
    host.data = snapshots.at(current);
    InsightsController insights(host);
    insights.setShown(true);
    for (auto _ : state) {
        current = 1 - current;
        host.data = snapshots.at(current);
        insights.takeSnapshot();
    }
    if (insights.builds() != int(state.iterations()) + 1)
        state.SkipWithError("a snapshot was not condensed");
}

BENCHMARK(BM_FloorFilterArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArchivePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveTypingAWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDerivedInsights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildInsights)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarksInBerlin(argc, argv); }
