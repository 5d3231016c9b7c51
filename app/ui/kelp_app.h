#pragma once

#include "ui/kelp_app_state.h"

#include <QString>

#include <functional>
#include <memory>

namespace varn {

// The root object the entry point shows: the root state over the notebook in
// the application-support directory, opening on the sticky board. When that
// folder cannot be found, the root state still comes up and its start screen
// says why.
std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync = nullptr);
std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync, const std::function<QString()>& directory);

} // namespace varn
