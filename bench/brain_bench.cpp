// The brain map: one step of a node drag on a map of 1,000 nodes and 2,000
// links — the controller's own work (the clamped live place and the links'
// curves the painter draws) and the whole frame on the real scene (pointer
// move, controller, links repainted, card moved) — against a map of 10 nodes
// and 20 links as the floor.
#include "memory_page_host.h"
#include "offscreen_main.h"
#include "shown_scene.h"
#include "ui/brain/brain_map_controller.h"
#include "ui/kit/page.h"
#include "ui/workspace/workspace_controller.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace varn;

namespace {

AppData brainMap(int nodeCount)
{
    AppData data;
    for (int i = 0; i < nodeCount; ++i) {
        BrainNode node;
        node.id = QStringLiteral("node-%1").arg(i);
        node.text = QStringLiteral("Loose thought number %1").arg(i);
        node.x = (i * 97) % 900;
        node.y = 40 + (i * 53) % 480;
        data.brainNodes.append(node);
    }
    // Two links per node, to its neighbour and to one further away.
    for (int i = 0; i < nodeCount; ++i) {
        data.brainEdges.append({.from = data.brainNodes.at(i).id, .to = data.brainNodes.at((i + 1) % nodeCount).id});
        data.brainEdges.append({.from = data.brainNodes.at(i).id, .to = data.brainNodes.at((i + 37) % nodeCount).id});
    }
    return data;
}

// The controller's share of one drag step: the new live place and the curves
// of the dragged node's links (the others are drawn once per drag).
void BM_BrainDragStep(benchmark::State& state)
{
    test::MemoryPageHost host;
    host.data = brainMap(static_cast<int>(state.range(0)));
    BrainMapController brain(host);
    brain.setCanvasSize({1000, 600});
    brain.beginNodeDrag(QStringLiteral("node-0"), {0, 0});
    int step = 0;
    for (auto _ : state) {
        ++step;
        brain.dragNodeTo(QPointF(step % 300, step % 200));
        benchmark::DoNotOptimize(brain.edgeCurves(BrainMapController::Links::moving));
    }
    brain.cancelNodeDrag();
}

BENCHMARK(BM_BrainDragStep)->ArgName("nodes")->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The real scene over a brain map of `count` nodes, shown at 1280 x 720 on the Brain Dump page.
struct BrainScene : bench::ShownScene {
    QQuickItem* firstCard = nullptr;

    explicit BrainScene(int count) : ShownScene(brainMap(count))
    {
        firstCard = laidOut(QStringLiteral("brain-node-node-0"), [this] {
            if (QQuickItem* workspace = bench::itemNamed(window.contentItem(), QStringLiteral("workspace")))
                workspace->property("controller").value<WorkspaceController*>()->openPage(Page::BrainDump);
        });
    }
};

// One drag step on the real scene: a pointer move and the frame it causes.
void BM_BrainDragFrame(benchmark::State& state)
{
    BrainScene scene(static_cast<int>(state.range(0)));
    if (!scene.firstCard) {
        state.SkipWithError("no node on the canvas");
        return;
    }
    QQuickItem* card = scene.firstCard;
    // The card's lower part: its text, not a port or the task button.
    bench::measureDragFramesFrom(state, scene.window,
                                 card->mapToScene(QPointF(card->width() / 2, card->height() - 16)).toPoint());
}

BENCHMARK(BM_BrainDragFrame)->ArgName("nodes")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) { return varn::bench::runGuiBenchmarks(argc, argv); }
