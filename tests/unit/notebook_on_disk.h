#pragma once

#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "ui/kelp_app_state.h"

#include <QList>
#include <QString>
#include <QTest>

#include <memory>

// A real notebook in a test's temporary folder, and the root state over it.
namespace varn::test {

// Writes `data` as the whole notebook in `directory`.
inline void writeNotebook(const QString& directory, const AppData& data)
{
    auto opening = SqliteKelpStore::open(directory);
    auto store = await(opening);
    auto writing = store->write(data);
    await(writing);
}

// The root state over the notebook in `directory`, not started yet.
inline std::unique_ptr<KelpAppState> rootStateOver(const QString& directory)
{
    return std::make_unique<KelpAppState>([directory] { return SqliteKelpStore::open(directory); }, nullptr, directory);
}

// The stored list `field` of the notebook, read again until it equals
// `expected` or `timeoutMs` has passed: the application writes in the
// background, and while its connection holds the file a read fails and is
// tried again.
template <typename Record>
QList<Record> storedOnceEqual(const QString& directory, QList<Record> AppData::*field, const QList<Record>& expected,
                              int timeoutMs)
{
    QList<Record> stored;
    // The caller compares what comes back, so the wait's own answer is not needed.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            try {
                auto opening = SqliteKelpStore::open(directory);
                auto store = await(opening);
                auto reading = store->read();
                stored = await(reading).*field;
            } catch (const std::exception&) {
                return false;
            }
            return stored == expected;
        },
        timeoutMs));
    return stored;
}

inline QList<StickyNote> storedNotesOnceEqual(const QString& directory, const QList<StickyNote>& expected,
                                              int timeoutMs)
{
    return storedOnceEqual(directory, &AppData::notes, expected, timeoutMs);
}

} // namespace varn::test
