#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtGlobal>

// The entry point of a benchmark of the page controllers: a Qt application
// (their objects need one) in a fixed zone, as in the tests, so that the
// figures do not depend on the machine's.
inline int runBenchmarksInBerlin(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
