#pragma once

#include <QString>

namespace varn {

// Where the application keeps its files on this machine.
class VarnRuntimePaths {
public:
    VarnRuntimePaths() = delete;

    // The per-user application-support folder of Varn: "Varn" in the
    // platform's application data folder ($XDG_DATA_HOME on Linux, the roaming
    // %APPDATA% on Windows), whatever organisation or application name the
    // process carries. It may not exist yet: whoever writes into it creates it.
    // Only computes a path, so it does not touch the disk.
    static QString appSupportDirectory();
};

} // namespace varn
