// The desktop board: laying out every card (heights, lane bounds, overlap)
// against the floor of computing the note heights alone, and the frame times
// of a drag and of scrolling on the real scene, for a board of 10 notes and
// one of 5,600 (the second within 1.5 x the first).
#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "offscreen_main.h"
#include "scene_item.h"
#include "shown_scene.h"
#include "ui/board/stickyboard_layout.h"
#include "ui/kelp_app_state.h"
#include "ui/scene.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace varn;

namespace {

enum Spread { oneLane = 0, threeLanes = 1 };
enum Placement { stacked = 0, stored = 1 };

QList<StickyNote> boardNotes(int count, Spread spread, Placement placement)
{
    QList<StickyNote> notes;
    notes.reserve(count);
    for (int i = 0; i < count; ++i) {
        StickyNote note;
        note.id = QStringLiteral("note-%1").arg(i);
        note.text = QStringLiteral("Sticky task number %1").arg(i);
        note.status = spread == oneLane ? NoteStatus::todo : NoteStatus(i % 3);
        // Stored positions where a person would leave them: a few columns, rows of cards.
        note.x = placement == stacked ? 24 : 60 + (i % 3) * 380 + (i % 5) * 7;
        note.y = placement == stacked ? 72 : 80 + (i / 3) * 290.0;
        for (int s = 0; s < i % 4; ++s)
            note.steps.append(
                {QStringLiteral("s%1").arg(s), QStringLiteral("Step %1 of the task at hand").arg(s), false});
        notes.append(note);
    }
    return notes;
}

void BM_BoardLayout(benchmark::State& state)
{
    const QList<StickyNote> notes =
        boardNotes(static_cast<int>(state.range(0)), Spread(state.range(1)), Placement(state.range(2)));
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutStickyboard(notes, 1100));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The least any layout does: one height per note.
void BM_BoardHeightsFloor(benchmark::State& state)
{
    const QList<StickyNote> notes =
        boardNotes(static_cast<int>(state.range(0)), Spread(state.range(1)), Placement(state.range(2)));
    for (auto _ : state) {
        double sum = 0;
        for (const StickyNote& note : notes)
            sum += stickyNoteHeight(note, 280);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void layoutArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"notes", "threeLanes", "storedPositions"});
    for (int count : {100, 500, 2000}) {
        for (int spread : {oneLane, threeLanes}) {
            for (int placement : {stacked, stored})
                benchmark->Args({count, spread, placement});
        }
    }
}

BENCHMARK(BM_BoardLayout)->Apply(layoutArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardHeightsFloor)->Apply(layoutArguments)->Unit(benchmark::kMicrosecond);

// The real scene over a notebook of `count` board notes in three lanes at
// stored places, shown at 1280 x 720 with the first card laid out.
struct BoardScene : bench::ShownScene {
    QQuickItem* firstCard = nullptr;

    static AppData boardData(int count)
    {
        AppData data;
        data.notes = boardNotes(count, threeLanes, stored);
        return data;
    }

    explicit BoardScene(int count) : ShownScene(boardData(count))
    {
        const bool shown = exposed && QTest::qWaitFor([&] {
                               window.grabWindow();
                               firstCard = bench::itemNamed(window.contentItem(), QStringLiteral("sticky-note-note-0"));
                               return firstCard != nullptr && firstCard->width() > 0;
                           });
        if (!shown)
            firstCard = nullptr;
    }
};

// One drag step on the real scene: a pointer move and the frame it causes.
void BM_BoardDragFrame(benchmark::State& state)
{
    BoardScene scene(static_cast<int>(state.range(0)));
    if (!scene.firstCard) {
        state.SkipWithError("no card on the board");
        return;
    }
    QQuickItem* card = scene.firstCard;
    bench::measureDragFrames(state, scene.window, card);
}

// One scroll step down the board (a quarter of a card per frame, back to the
// top at the end) and the frame it causes: cards come into view and leave it.
void BM_BoardScrollFrame(benchmark::State& state)
{
    BoardScene scene(static_cast<int>(state.range(0)));
    QQuickItem* scroller =
        bench::itemNamed(scene.window.contentItem(), QStringLiteral("stickyboard-reference-composition"));
    if (!scene.firstCard || !scroller) {
        state.SkipWithError("no board on the scene");
        return;
    }
    const double reach = std::max(scroller->property("contentHeight").toDouble() - scroller->height(), 1.0);
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 70 > reach ? 0 : offset + 70;
        scroller->setProperty("contentY", offset);
        scene.window.grabWindow();
    }
}

// A board of a few notes against one of years.
BENCHMARK(BM_BoardDragFrame)->Arg(10)->Arg(5600)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoardScrollFrame)->Arg(10)->Arg(5600)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) { return varn::bench::runGuiBenchmarks(argc, argv); }
