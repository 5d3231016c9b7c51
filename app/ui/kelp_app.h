#pragma once

#include "kelp_app_state.h"

#include <memory>

namespace varn {

// The root object the entry point shows: the root state over the notebook in
// the application-support directory, opening on the sticky board.
std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync = nullptr);

} // namespace varn
