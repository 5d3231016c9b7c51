#pragma once

#include "../unit/await_task.h"
#include "data/database/varn_database.h"

#include <cstdint>
#include <string>

namespace varn::test {

// One integer of a device's database: the column "v" of the first row, -1
// when there is none.
inline std::int64_t storedInteger(VarnDatabase& database, const std::string& sql)
{
    auto querying = database.run([sql](SqlConnection& connection) {
        std::int64_t value = -1;
        connection.query(sql, {}, [&](const SqlRow& row) { value = row.optionalInteger("v").value_or(-1); });
        return value;
    });
    return await(querying);
}

} // namespace varn::test
