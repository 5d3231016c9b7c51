// The Collections page over a notebook of years: 5,000 sticky notes, 3,650
// journal entries and 1,000 brain nodes, with 200 collections of 50 links
// each (a few to records that are gone). Opening the page (the targets'
// index and the cards), a new snapshot while it shows, the texts of every
// link, and the link dialog's items; against the plain scan of the lists that
// finds a reference's text without an index. Opening must stay inside a
// 16 ms frame.
#include "memory_page_host.h"
#include "ui/collections/collection_targets.h"
#include "ui/collections/collections_controller.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace varn;

namespace {

// Links reach note ids up to 5099 and brain ids up to 1049, so those above 4999 and 999 point to
// records that do not exist.
constexpr int noteCount = 5000;
constexpr int entryCount = 3650;
constexpr int ideaCount = 1000;
constexpr int collectionCount = 200;
constexpr int linksPerCollection = 50;

// The local instant at the given hour on the day-th day after 2016-01-01; day 0 is that date
// itself.
Instant dayAt(int day, int hour)
{
    const QDate date = QDate(2016, 1, 1).addDays(day);
    return Instant::local(date.year(), date.month(), date.day(), hour);
}

const AppData& notebook()
{
    // Built once on first use and shared read-only; benchmarks that change data work on a host's
    // copy.
    static const AppData data = [] {
        AppData made;
        for (int i = 0; i < noteCount; ++i)
            made.notes.append(StickyNote{.id = QStringLiteral("note-%1").arg(i),
                                         .text = QStringLiteral("Task number %1 for the week").arg(i),
                                         .archived = i % 3 == 0});
        for (int i = 0; i < entryCount; ++i)
            made.entries.append(
                JournalEntry{.date = dayAt(i, 21), .text = QStringLiteral("A day of the journal, number %1").arg(i)});
        for (int i = 0; i < ideaCount; ++i)
            made.brainNodes.append(
                BrainNode{.id = QStringLiteral("brain-%1").arg(i), .text = QStringLiteral("Idea %1").arg(i)});
        for (int c = 0; c < collectionCount; ++c) {
            // Large ids offset by c, so each of the 200 is distinct; every tenth collection is
            // pinned.
            KelpCollection collection{.id = QString::number(1'772'000'000'000'000 + c),
                                      .name = QStringLiteral("Binder %1").arg(c),
                                      .pinned = c % 10 == 0};
            for (int j = 0; j < linksPerCollection; ++j) {
                // k numbers all 10,000 links, and k % 3 rotates the source. For example, k = 5001
                // is a note link to note-5001, which is missing, and k = 1001 is a brain link to
                // brain-1001, which is missing.
                const int k = c * linksPerCollection + j;
                switch (k % 3) {
                case 0:
                    collection.references.append(
                        {CollectionSource::stickyNote, QStringLiteral("note-%1").arg(k % 5100)});
                    break;
                case 1:
                    // Linked in the morning; the entry was saved again in the evening.
                    collection.references.append(
                        {CollectionSource::journalEntry, dayAt(k % entryCount, 8).toIso8601()});
                    break;
                default:
                    collection.references.append(
                        {CollectionSource::brainNode, QStringLiteral("brain-%1").arg(k % 1050)});
                    break;
                }
            }
            made.collections.append(collection);
        }
        return made;
    }();
    return data;
}

// A host over the notebook.
std::unique_ptr<test::MemoryPageHost> hostOver(const AppData& data)
{
    // A fresh host holding its own copy of the data, so a benchmark's edits stay out of the shared
    // notebook.
    auto host = std::make_unique<test::MemoryPageHost>();
    host->data = data;
    return host;
}

void BM_OpenCollectionsPage(benchmark::State& state)
{
    const auto host = hostOver(notebook());
    for (auto _ : state) {
        // A new controller each round, so every iteration pays the whole opening; count() is read
        // so the work is kept.
        CollectionsController controller(*host);
        controller.setShown(true);
        benchmark::DoNotOptimize(controller.count());
    }
}

void BM_NewSnapshotWhileShown(benchmark::State& state)
{
    const auto host = hostOver(notebook());
    CollectionsController controller(*host);
    controller.setShown(true);
    int round = 0;
    for (auto _ : state) {
        // A new name each round keeps every snapshot different from the last; index 100 exists
        // among the 200.
        host->data.collections[100].name = QStringLiteral("Renamed %1").arg(++round);
        controller.takeSnapshot();
    }
}

void BM_TextOfEveryLink(benchmark::State& state)
{
    const AppData& data = notebook();
    // The targets are built once outside the loop, so only the 10,000 lookups per iteration are
    // timed.
    const CollectionTargets targets(data);
    for (auto _ : state) {
        for (const KelpCollection& collection : data.collections) {
            for (const CollectionReference& reference : collection.references)
                benchmark::DoNotOptimize(targets.displayText(reference));
        }
    }
}

// The plain way: each listed link's text found by scanning its record list.
void BM_FloorScanForListedLinks(benchmark::State& state)
{
    const AppData& data = notebook();
    for (auto _ : state) {
        for (const KelpCollection& collection : data.collections) {
            // Only the first five links of each collection are resolved, 1000 lookups per
            // iteration. A missing note or brain id scans its whole list.
            for (qsizetype j = 0; j < std::min<qsizetype>(5, collection.references.size()); ++j) {
                const CollectionReference& reference = collection.references[j];
                QString text;
                if (reference.source == CollectionSource::stickyNote) {
                    for (const StickyNote& note : data.notes) {
                        if (note.id == reference.sourceId) {
                            text = note.text;
                            break;
                        }
                    }
                } else if (reference.source == CollectionSource::brainNode) {
                    for (const BrainNode& node : data.brainNodes) {
                        if (node.id == reference.sourceId) {
                            text = node.text;
                            break;
                        }
                    }
                } else {
                    for (const JournalEntry& entry : data.entries) {
                        // The 08:00 reference times never equal the 21:00 entry texts, so every
                        // journal lookup here scans all 3650 entries.
                        if (entry.date.toIso8601() == reference.sourceId) {
                            text = entry.text;
                            break;
                        }
                    }
                }
                benchmark::DoNotOptimize(text);
            }
        }
    }
}

void BM_OpenLinkDialog(benchmark::State& state)
{
    const auto host = hostOver(notebook());
    CollectionsController controller(*host);
    for (auto _ : state) {
        // Opened for the first collection and closed each round, so every iteration starts from a
        // closed dialog.
        controller.openLinkDialog(host->data.collections.first().id);
        benchmark::DoNotOptimize(controller.candidates()->rowCount());
        controller.closeLinkDialog();
    }
}

} // namespace

// All five are reported in milliseconds, to set against the 16 ms frame.
BENCHMARK(BM_OpenCollectionsPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewSnapshotWhileShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOfEveryLink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorScanForListedLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLinkDialog)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
