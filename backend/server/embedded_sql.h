#pragma once

#include <vector>

// SQL compiled into the server: its own bootstrap and the project's migrations, byte for byte as
// they are in backend/ (the build copies them in).
namespace varn::local {

struct EmbeddedMigration {
    const char* version;
    const char* name;
    const char* sql;
};

extern const char* const kBootstrapSql;
const std::vector<EmbeddedMigration>& projectMigrations();

} // namespace varn::local
