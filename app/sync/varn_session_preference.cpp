/*
 * Holds the keep-logged-in choice after its first read from the preferences file, writes each
 * saved value through to that file, and signs the session out when the held choice is off.
 */
#include "sync/varn_session_preference.h"

#include "data/files/preferences_store.h"
#include "sync/supabase_auth.h"

#include <utility>

namespace varn {

VarnSessionPreference::VarnSessionPreference(QString directory) : directory_(std::move(directory)) {}

bool VarnSessionPreference::load()
{
    if (!cached_)
        cached_ = PreferencesStore::open(directory_).boolean(preferenceKey).value_or(defaultValue);
    return *cached_;
}

void VarnSessionPreference::save(bool value)
{
    cached_ = value;
    PreferencesStore::open(directory_).setBoolean(preferenceKey, value);
}

QCoro::Task<void> VarnSessionPreference::enforce(SupabaseAuth& auth)
{
    // Without a current session there is nothing to end, so signOut is not called.
    if (!load() && auth.currentSession())
        co_await auth.signOut();
}

} // namespace varn
