// Decoding and re-encoding a whole notebook, against the floor of the JSON
// library parsing and dumping the same text without building records.
#include "model/app_models.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

using namespace varn;

namespace {

// 20,000 records of mixed kinds; every notebook page carries a 500-point doodle.
AppData mixedNotebook()
{
    // The counts below add up to 20,000: 7,000 sticky notes, 4,000 journal entries, 1,000 notebook
    // pages, 4,000 brain nodes, 2,000 edges, 1,000 memories and 1,000 collections.
    AppData data;
    for (int i = 0; i < 7000; ++i) {
        QList<TaskStep> steps;
        // Note i gets i % 4 steps, so the notes cycle through 0 to 3 steps; note 6 has two.
        for (int s = 0; s < i % 4; ++s)
            steps.append(TaskStep{.id = QStringLiteral("step-%1-%2").arg(i).arg(s),
                                  .text = QStringLiteral("Step %1 of the task").arg(s),
                                  .completed = s % 2 == 0});
        data.notes.append(StickyNote{.id = QStringLiteral("note-%1").arg(i),
                                     .text = QStringLiteral("Sticky task number %1 ✨").arg(i),
                                     .status = NoteStatus(i % 3),
                                     .x = 24.0 + i % 300,
                                     .y = 72.5 + i % 500,
                                     .archived = i % 10 == 0,
                                     .category = TaskCategory(i % 6),
                                     .steps = steps});
    }
    for (int i = 0; i < 4000; ++i) {
        QList<JournalAttachment> attachments;
        // Only even entries carry a photo attachment, 2,000 in all.
        if (i % 2 == 0)
            attachments.append(JournalAttachment{.id = QStringLiteral("attachment-%1").arg(i),
                                                 .fileName = QStringLiteral("photo-%1.jpg").arg(i),
                                                 .relativePath = QStringLiteral("journal-media/d/%1.jpg").arg(i),
                                                 .addedAt = Instant::utc(2025, 1, 1).toLocal(),
                                                 .mimeType = QStringLiteral("image/jpeg")});
        // One entry per consecutive day from the start day, so no two entries share a day.
        data.entries.append(JournalEntry{.date = Instant::localDay(QDate(2015, 1, 1).addDays(i)),
                                         .text = QStringLiteral("Today I wrote entry %1 in my journal.").arg(i),
                                         .mood = Mood(i % 5),
                                         .attachments = attachments});
    }
    for (int i = 0; i < 1000; ++i) {
        QList<DoodlePoint> points;
        // Each page holds one stroke of 500 points, 500,000 points over the 1,000 pages.
        for (int p = 0; p < 500; ++p)
            points.append(DoodlePoint{.x = p * 0.75 + i, .y = 120.0 + (p % 37) * 1.25});
        data.notebookNotes.append(NotebookNote{.id = QStringLiteral("notebook-%1").arg(i),
                                               .title = QStringLiteral("Page %1").arg(i),
                                               .body = QStringLiteral("Long-form thoughts, page %1.").arg(i),
                                               .doodles = {DoodleStroke{.points = points}},
                                               .createdAt = Instant::local(2026, 2, 1, 9, 15),
                                               .updatedAt = Instant::local(2026, 2, 2, 10, 30, 0, 250'000)});
    }
    for (int i = 0; i < 4000; ++i)
        data.brainNodes.append(BrainNode{.id = QStringLiteral("brain-%1").arg(i),
                                         .text = QStringLiteral("Idea %1").arg(i),
                                         .x = 32.0 + i % 3 * 284,
                                         .y = 32.0 + i % 458});
    // Edge i joins brain-i to brain-(i+1); the highest target, brain-2000, is among the 4,000
    // nodes, so every edge names an existing node.
    for (int i = 0; i < 2000; ++i)
        data.brainEdges.append(
            BrainEdge{.from = QStringLiteral("brain-%1").arg(i), .to = QStringLiteral("brain-%1").arg(i + 1)});
    for (int i = 0; i < 1000; ++i)
        data.memories.append(MemoryJarEntry{.id = QStringLiteral("memory-%1").arg(i),
                                            .text = QStringLiteral("A small moment %1").arg(i),
                                            .createdAt = Instant::local(2026, 1, 1, 12),
                                            .mood = Mood(i % 5)});
    // Collection i references note-i, which exists because i stays below the 7,000 notes.
    for (int i = 0; i < 1000; ++i)
        data.collections.append(
            KelpCollection{.id = QStringLiteral("collection-%1").arg(i),
                           .name = QStringLiteral("Collection %1").arg(i),
                           .references = {CollectionReference{.source = CollectionSource::stickyNote,
                                                              .sourceId = QStringLiteral("note-%1").arg(i)}}});
    return data;
}

// Not derived from mixedNotebook: it must be kept equal to the sum of its loop counts, since it
// feeds the records/s counter and the printed summary.
constexpr double recordCount = 20000;

const std::string& notebookText()
{
    // Built and encoded on the first call only; the benchmarks call this before their timed loops,
    // so building the notebook is never measured.
    static const std::string text = encodeJson(mixedNotebook().toJson());
    return text;
}

// The floor: parse into a generic Json tree and dump it back, with no records built.
void floorParseAndDump(benchmark::State& state)
{
    const std::string& text = notebookText();
    for (auto _ : state) {
        const Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed.dump());
    }
    // An iteration-invariant rate multiplies 20,000 by the iterations and divides by the elapsed
    // time: at 50 ms an iteration that reads 400,000 records/s.
    state.counters["records/s"] = benchmark::Counter(recordCount, benchmark::Counter::kIsIterationInvariantRate);
    // Counts the input text only, so both benchmarks report throughput over the same bytes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void decodeAndEncodeRecords(benchmark::State& state)
{
    const std::string& text = notebookText();
    for (auto _ : state) {
        // Decodes the text into typed records and encodes them back, the work the floor leaves
        // out.
        const AppData data = AppData::fromJsonText(text);
        benchmark::DoNotOptimize(encodeJson(data.toJson()));
    }
    state.counters["records/s"] = benchmark::Counter(recordCount, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

BENCHMARK(floorParseAndDump)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(decodeAndEncodeRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the ratio of each benchmark to the floor after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only per-iteration runs, not aggregates such as mean or median, then lets the console
    // table print as usual.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Finds the floor by prefix, since a run's name can carry suffixes such as its min time.
        const auto floor = std::find_if(seconds_.begin(), seconds_.end(), [](const auto& entry) {
            return entry.first.rfind("floorParseAndDump", 0) == 0;
        });
        // With no floor run (for example, filtered out) or a zero time no ratios are printed,
        // which also keeps the division below from dividing by zero.
        if (floor == seconds_.end() || floor->second <= 0)
            return;
        std::printf("\nnotebook text: %.1f MB, %d records\n", double(notebookText().size()) / 1e6, int(recordCount));
        // The map orders by name, so decodeAndEncodeRecords prints before the floor, whose own
        // line reads 1.00x.
        for (const auto& [name, time] : seconds_)
            std::printf("%-40s %6.2fx the floor\n", name.c_str(), time / floor->second);
    }

private:
    // Time per iteration by benchmark name, in each run's unit; both benchmarks use milliseconds,
    // so the ratios compare like with like.
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
