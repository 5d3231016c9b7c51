#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace varn {

class SupabaseAuth;

// The "Keep me logged in" choice: whether the signed-in session is kept
// between runs. It lives in the preferences file of `directory` and is read
// once; from then on the value held here is the one that counts, so a choice
// applied with `save` or `setCached` takes effect at the next use of the
// session storage. The process has one instance (the cloud's).
//
// The preferences file is small and read at start-up anyway, so these read
// and write it on the calling thread. Its failures (FormatError,
// FileSystemError) reach the caller.
class VarnSessionPreference {
public:
    static constexpr const char* preferenceKey = "varn-keep-me-logged-in";
    static constexpr bool defaultValue = true;

    explicit VarnSessionPreference(QString directory);

    // Where preferences.json lives.
    const QString& directory() const { return directory_; }

    // The value held, or else the stored one (true when none is stored),
    // which is then held.
    bool load();
    // Holds `value` at once, then stores it. When storing fails the value is
    // still held for this run.
    void save(bool value);
    // Holds `value` without storing it: a sign-in applies the choice made for
    // it before the session that it makes is stored.
    void setCached(bool value) { cached_ = value; }
    // The value held, if it was loaded or set yet.
    std::optional<bool> cached() const { return cached_; }

    // Ends the current session of `auth` when the user did not choose to keep
    // it, so that no session outlives a run in which the choice was off.
    QCoro::Task<void> enforce(SupabaseAuth& auth);

private:
    QString directory_;
    std::optional<bool> cached_;
};

} // namespace varn
