/*
 * Each start records its delay and replaces the pending callback, which runs only when the test
 * calls fire(); cancel drops it.
 */
#pragma once

#include "sync/varn_sync_controller.h"

#include <chrono>
#include <functional>
#include <vector>

namespace varn::test {

// The sync controller's debounce timer, fired by the test.
struct FakeDebounce final : SyncDebounce {
    std::vector<std::chrono::milliseconds> starts;
    std::function<void()> pending;

    void start(std::chrono::milliseconds delay, std::function<void()> shot) override
    {
        starts.push_back(delay);
        pending = std::move(shot);
    }
    void cancel() override { pending = {}; }
    void fire()
    {
        // Taken out before running, so a callback that restarts the debounce leaves its new one
        // pending.
        auto shot = std::move(pending);
        pending = {};
        if (shot)
            shot();
    }
};

} // namespace varn::test
