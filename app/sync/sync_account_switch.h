#pragma once

#include "data/database/sql_connection.h"

#include <QTimeZone>

#include <cstdint>
#include <optional>

// When another account signs in on this notebook, the bookkeeping kept for
// the previous one tells which records this device changed and has not sent
// anywhere (they stay queued, and win as in any run) and which are copies it
// had already synced. The new account is pulled first: its forms replace those
// copies, its deletions included. Only then is it sent what it does not hold.
// Every function runs inside the caller's transaction.
namespace varn::bookkeeping {

// Captures the stored notebook under the previous account's bookkeeping, then
// marks every entity it had synced as not yet confirmed by the new account
// and forgets the cursor, the revisions and the retry delays, which were the
// previous account's, and the copies queued for it that it never got.
void prepareForAnotherAccount(SqlConnection& connection, std::int64_t now, const std::optional<QTimeZone>& zone);

// Whether the account signed in has yet to be pulled in full: until then
// nothing is pushed before the pull.
bool awaitsFirstPull(SqlConnection& connection);

// After the account's first complete pull, every entity it did not send is
// one it lacks: queued as a copy when the notebook holds it, forgotten
// otherwise.
void queueWhatTheAccountLacks(SqlConnection& connection, std::int64_t now, const std::optional<QTimeZone>& zone);

} // namespace varn::bookkeeping
