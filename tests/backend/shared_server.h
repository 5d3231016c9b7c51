#pragma once

#include "backend_client.h"
#include "server_process.h"

// One development server (--dev --port 0) for the whole test run, started before the first test.
namespace varn::test {

const ServerProcess& sharedServer();
BackendClient sharedBackend();

} // namespace varn::test
