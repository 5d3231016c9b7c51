// Start time and peak memory of Varn opening notebooks of years, against a bare
// Qt Quick window started in the same run. For every notebook size, once with
// few and once with most sticky notes on the board, it writes the notebook into
// a fresh data folder, times reading it back (the storage floor), then starts
// the probe in turn as a bare window and as Varn and reports the medians and
// the targets:
//   start to the first workspace frame <= 2 x (bare window start + storage read)
//   peak resident memory <= bare window peak + 3 x the notebook's JSON size
//
//   varn_start_bench [--runs N] [--sizes 0,1700,8500,34000] [--board 5,70] [--keep DIR]
//
// With --keep the notebooks are written under DIR (one data folder per row,
// "RECORDS-PERCENT") and left there, to profile a start of one of them.
//
// Uses whatever display the environment chooses (QT_QPA_PLATFORM; xcb under Xvfb).
#include "await_task.h"
#include "data/files/runtime_paths.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "generated_notebook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace varn;

namespace {

constexpr int probeTimeoutMs = 180'000;

std::int64_t monotonicNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Start {
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs the probe once with XDG_DATA_HOME set to `dataHome`; none when it failed.
std::optional<Start> startProbe(bool bare, const QByteArray& dataHome)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).rfind("XDG_DATA_HOME=", 0) != 0)
            variables.emplace_back(*variable);
    }
    variables.push_back("XDG_DATA_HOME=" + dataHome.toStdString());
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = VARN_START_PROBE_PATH;
    std::string bareFlag = "--bare";
    std::vector<char*> arguments{program.data()};
    if (bare)
        arguments.push_back(bareFlag.data());
    arguments.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        return std::nullopt;
    const std::int64_t spawned = monotonicNanos();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execve(program.c_str(), arguments.data(), environment.data());
        _exit(127);
    }
    close(output[1]);

    std::string printed;
    pollfd readable{output[0], POLLIN, 0};
    char buffer[256];
    while (poll(&readable, 1, probeTimeoutMs) > 0) {
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        printed.append(buffer, static_cast<std::size_t>(count));
    }
    close(output[0]);
    kill(child, SIGKILL); // only does something when the probe hung
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    const std::size_t at = printed.find("first-frame ");
    if (at == std::string::npos) {
        std::fprintf(stderr, "the %s probe showed no first frame (exit status %d)\n", bare ? "bare" : "Varn", status);
        return std::nullopt;
    }
    const long long frame = std::stoll(printed.substr(at + 12));
    // ru_maxrss is in kilobytes on Linux.
    return Start{static_cast<double>(frame - spawned) / 1e9, static_cast<double>(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QList<int> numbers(const QString& list)
{
    QList<int> parsed;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts))
        parsed.append(part.toInt());
    return parsed;
}

struct Row {
    int records = 0;
    int boardNotes = 0;
    double jsonMegabytes = 0;
    double readSeconds = 0;
    double bareSeconds = 0;
    double varnSeconds = 0;
    double bareMegabytes = 0;
    double varnMegabytes = 0;
};

// Writes the notebook where Varn looks with XDG_DATA_HOME at `dataHome`, and
// returns the median time of opening the store and reading it back.
double writeAndTimeReading(const AppData& data, const QByteArray& dataHome, int runs)
{
    qputenv("XDG_DATA_HOME", dataHome);
    const QString directory = VarnRuntimePaths::appSupportDirectory();
    {
        auto opening = SqliteKelpStore::open(directory);
        auto store = test::await(opening);
        auto writing = store->write(data);
        test::await(writing);
    }
    std::vector<double> seconds;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto opening = SqliteKelpStore::open(directory);
        auto store = test::await(opening);
        auto reading = store->read();
        const AppData read = test::await(reading);
        if (run > 0) // the first read warms the file cache, as any earlier start would have
            seconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (read.notes.size() != data.notes.size())
            std::fprintf(stderr, "the notebook read back differs from the one written\n");
    }
    return median(seconds);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varn"));
    const QStringList arguments = QCoreApplication::arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
    };
    const int runs = std::max(1, option(QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const QList<int> sizes = numbers(option(QStringLiteral("--sizes"), QStringLiteral("0,1700,8500,34000")));
    const QList<int> boardPercents = numbers(option(QStringLiteral("--board"), QStringLiteral("5,70")));

    QTemporaryDir temporary;
    const QString kept = option(QStringLiteral("--keep"), QString());
    const QString folders = kept.isEmpty() ? temporary.path() : QDir(kept).absolutePath();
    std::vector<Row> rows;
    for (const int records : sizes) {
        for (const int boardPercent : boardPercents) {
            const AppData data = bench::generatedNotebook(records, boardPercent);
            const QByteArray dataHome = QStringLiteral("%1/%2-%3").arg(folders).arg(records).arg(boardPercent).toUtf8();
            Row row;
            row.records = records;
            row.boardNotes = static_cast<int>(std::count_if(data.notes.begin(), data.notes.end(),
                                                            [](const StickyNote& note) { return !note.archived; }));
            row.jsonMegabytes = static_cast<double>(data.toJsonText().size()) / (1024 * 1024);
            row.readSeconds = writeAndTimeReading(data, dataHome, runs);

            std::vector<double> bareSeconds, varnSeconds, bareMegabytes, varnMegabytes;
            // One pair first, not counted: file caches and font caches warm up.
            for (int run = 0; run <= runs; ++run) {
                const std::optional<Start> bare = startProbe(true, dataHome);
                const std::optional<Start> varn = startProbe(false, dataHome);
                if (!bare || !varn)
                    return 1;
                if (run == 0)
                    continue;
                bareSeconds.push_back(bare->seconds);
                varnSeconds.push_back(varn->seconds);
                bareMegabytes.push_back(bare->peakMegabytes);
                varnMegabytes.push_back(varn->peakMegabytes);
            }
            row.bareSeconds = median(bareSeconds);
            row.varnSeconds = median(varnSeconds);
            row.bareMegabytes = median(bareMegabytes);
            row.varnMegabytes = median(varnMegabytes);
            rows.push_back(row);
            std::fprintf(stderr, "%d records, %d on the board: %.2f s, %.0f MB\n", records, row.boardNotes,
                         row.varnSeconds, row.varnMegabytes);
        }
    }

    std::printf("Medians of %d starts each, bare window and Varn in turn.\n\n", runs);
    std::printf(
        "| records | on board | JSON MB | read s | bare s | Varn s | start target s | start | bare MB | Varn MB "
        "| memory target MB | memory |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---|\n");
    bool allHold = true;
    for (const Row& row : rows) {
        const double startTarget = 2 * (row.bareSeconds + row.readSeconds);
        const double memoryTarget = row.bareMegabytes + 3 * row.jsonMegabytes;
        const bool startHolds = row.varnSeconds <= startTarget;
        const bool memoryHolds = row.varnMegabytes <= memoryTarget;
        allHold = allHold && startHolds && memoryHolds;
        std::printf("| %d | %d | %.1f | %.3f | %.2f | %.2f | %.2f | %s | %.0f | %.0f | %.0f | %s |\n", row.records,
                    row.boardNotes, row.jsonMegabytes, row.readSeconds, row.bareSeconds, row.varnSeconds, startTarget,
                    startHolds ? "holds" : "MISSED", row.bareMegabytes, row.varnMegabytes, memoryTarget,
                    memoryHolds ? "holds" : "MISSED");
    }
    return allHold ? 0 : 2;
}
