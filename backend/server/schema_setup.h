#pragma once

#include <string>

namespace varn::local {

// Applies the bootstrap, then each project migration not yet recorded in
// supabase_migrations.schema_migrations, each in its own transaction.
void applySchema(const std::string& conninfo);

} // namespace varn::local
