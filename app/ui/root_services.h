#pragma once

#include "root_sync_controller.h"

#include <QCoroTask>

#include <functional>

namespace varn {

// The backend client's set-up that the entry point awaits before the root is
// shown: the client with its persisted session, then the "Keep me logged in"
// preference enforced.
class BackendSetup {
public:
    virtual ~BackendSetup() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> enforceSessionPreference() = 0;
};

} // namespace varn
