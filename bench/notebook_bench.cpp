// The Notes page: one pointer move while doodling on a page that already holds
// 0, 10,000 and 40,000 points (the time must not grow with them), and, on the
// real scene, opening the Notes page and one drag step of a card for a
// notebook of 10 pages against one of 500.
#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "offscreen_main.h"
#include "scene_item.h"
#include "shown_scene.h"
#include "ui/kelp_app_state.h"
#include "ui/kit/page.h"
#include "ui/notebook/doodle_canvas.h"
#include "ui/notebook/notebook_note_dialog.h"
#include "ui/scene.h"
#include "ui/workspace/workspace_controller.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace varn;

namespace {

constexpr int strokesOnPage = 20;

// A page of 20 strokes sharing `points` points, zigzagging over the doodle area.
NotebookNote doodledPage(int points)
{
    NotebookNote page;
    page.id = QStringLiteral("notebook-doodled");
    const int perStroke = points / strokesOnPage;
    for (int s = 0; perStroke > 0 && s < strokesOnPage; ++s) {
        DoodleStroke stroke;
        stroke.points.reserve(perStroke);
        for (int i = 0; i < perStroke; ++i)
            stroke.points.append({10.0 + (i * 3 + s) % 740, 8.0 + (i * 7 + s * 5) % 134});
        page.doodles.append(stroke);
    }
    return page;
}

void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &event);
}

// One pointer move of a stroke under way; with `frame` also the frame it causes.
void BM_DoodlePointerMove(benchmark::State& state)
{
    const int existing = static_cast<int>(state.range(0));
    const bool frame = state.range(1) != 0;
    NotebookNoteDialog dialog;
    dialog.open(doodledPage(existing), Instant::local(2026, 3, 15), false);
    QQuickWindow window;
    window.resize(800, 200);
    auto* canvas = new DoodleCanvas(window.contentItem());
    canvas->setPosition({20, 20});
    canvas->setSize({760, 150});
    canvas->setEditor(&dialog);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("no window");
        return;
    }
    window.grabWindow();
    sendMouse(window, QEvent::MouseButtonPress, {30, 30});
    long step = 0;
    for (auto _ : state) {
        ++step;
        sendMouse(window, QEvent::MouseMove, QPointF(25 + step % 700, 25 + (step * 7) % 130));
        if (frame)
            window.grabWindow();
    }
    sendMouse(window, QEvent::MouseButtonRelease, {30, 30});
    state.counters["strokePoints"] =
        static_cast<double>(dialog.doodles().isEmpty() ? 0 : dialog.doodles().back().points.size());
}

BENCHMARK(BM_DoodlePointerMove)
    ->ArgNames({"existingPoints", "frame"})
    ->Args({0, 0})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Args({0, 1})
    ->Args({10000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMicrosecond);

QList<NotebookNote> notebookPages(int count)
{
    QList<NotebookNote> pages;
    pages.reserve(count);
    for (int i = 0; i < count; ++i) {
        NotebookNote page;
        page.id = QStringLiteral("notebook-%1").arg(i);
        page.title = QStringLiteral("Page %1").arg(i);
        page.body = QStringLiteral("A longer thought, page %1, written over a few lines to fill the card.").arg(i);
        page.x = 12 + (i * 37) % 600;
        page.y = 12 + (i * 23) % 250;
        // The first page is the oldest, so it lies on top of every other card.
        page.updatedAt = Instant::fromMicrosSinceEpoch(1'760'000'000'000'000LL + i * 1'000'000LL);
        if (i % 3 == 0)
            page.doodles.append(DoodleStroke{.points = {{1, 2}, {30, 40}, {60, 20}}});
        pages.append(page);
    }
    return pages;
}

// The real scene over `count` notebook pages, shown at 1280 x 720 on the board.
struct NotesScene : bench::ShownScene {
    WorkspaceController* workspace = nullptr;

    static AppData notebookData(int count)
    {
        AppData data;
        data.notebookNotes = notebookPages(count);
        return data;
    }

    explicit NotesScene(int count) : ShownScene(notebookData(count))
    {
        const bool shown = exposed && QTest::qWaitFor([&] {
                               QQuickItem* root = bench::itemNamed(window.contentItem(), QStringLiteral("workspace"));
                               return root != nullptr && app->snapshot().notebookNotes.size() == count;
                           });
        if (shown) {
            workspace = bench::itemNamed(window.contentItem(), QStringLiteral("workspace"))
                            ->property("controller")
                            .value<WorkspaceController*>();
        }
    }

    QQuickItem* firstCard()
    {
        window.grabWindow();
        QQuickItem* card = bench::itemNamed(window.contentItem(), QStringLiteral("notebook-note-notebook-0"));
        return card != nullptr && card->width() > 0 ? card : nullptr;
    }
};

// From the board to the Notes page with every card drawn: one frame.
void BM_NotesOpen(benchmark::State& state)
{
    NotesScene scene(static_cast<int>(state.range(0)));
    if (!scene.workspace) {
        state.SkipWithError("no workspace");
        return;
    }
    for (auto _ : state) {
        scene.workspace->selectTab(Page::Notes);
        if (!scene.firstCard()) {
            state.SkipWithError("no card on the canvas");
            return;
        }
        state.PauseTiming();
        scene.workspace->selectTab(Page::Stickyboard);
        scene.window.grabWindow();
        state.ResumeTiming();
    }
}

// One drag step of the top card and the frame it causes.
void BM_NotesDragFrame(benchmark::State& state)
{
    NotesScene scene(static_cast<int>(state.range(0)));
    if (!scene.workspace) {
        state.SkipWithError("no workspace");
        return;
    }
    scene.workspace->selectTab(Page::Notes);
    QQuickItem* card = nullptr;
    const bool laidOut = QTest::qWaitFor([&] { return (card = scene.firstCard()) != nullptr; });
    if (!laidOut) {
        state.SkipWithError("no card on the canvas");
        return;
    }
    bench::measureDragFrames(state, scene.window, card);
}

BENCHMARK(BM_NotesOpen)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NotesDragFrame)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) { return varn::bench::runGuiBenchmarks(argc, argv); }
