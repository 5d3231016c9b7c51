#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace varn::bench {

// Runs the registered benchmarks in a GUI application, offscreen unless a
// display is chosen (for example under Xvfb: QT_QPA_PLATFORM=xcb).
inline int runGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace varn::bench
