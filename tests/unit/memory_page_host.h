#pragma once

#include "ui/kit/page_controller.h"
#include "ui/kit/page_host.h"

#include <QStringList>

namespace varn::test {

// The workspace around one page, over a snapshot in memory: a change is
// applied to the snapshot of that moment and shown at once, the page hears of
// every new snapshot, and the messages are kept.
class MemoryPageHost : public PageHost {
public:
    AppData data;
    QStringList snacks;
    // The changes made through update and persist.
    int updates = 0;
    // What a persisted change answers; one that is not stored still shows, as with the root state.
    bool stores = true;
    // Every whole-or-nothing change asked for, as built; only a stored one is shown.
    QList<AppData> wholeChanges;
    // The page that hears of new snapshots; none until the fixture sets it.
    PageController* page = nullptr;

    // A new snapshot, from the page's own change or from sync.
    void replace(AppData next)
    {
        data = std::move(next);
        if (page)
            page->takeSnapshot();
    }

    const AppData& snapshot() const override { return data; }
    void update(Change change) override
    {
        ++updates;
        replace(change(data));
    }
    QCoro::Task<bool> persist(Change change) override
    {
        ++updates;
        replace(change(data));
        co_return stores;
    }
    QCoro::Task<bool> persistOrRevert(Change change) override
    {
        AppData next = change(data);
        wholeChanges.append(next);
        if (stores)
            replace(std::move(next));
        co_return stores;
    }
    void snack(const QString& message) override { snacks.append(message); }
};

} // namespace varn::test
