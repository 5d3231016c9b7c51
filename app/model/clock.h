#pragma once

#include "model/instant.h"

#include <QString>

#include <functional>
#include <memory>

namespace varn {

// The one source of "now" for the model: record defaults, new identifiers and
// export times all read it, so tests can fix it. Safe to read from any thread;
// still, work for another thread takes its time on the caller's thread and
// carries it along, so one change has one "now".
class Clock {
public:
    using Source = std::function<Instant()>;

    // The current instant in local time.
    static Instant now();
    static Instant systemNow();

    // Replaces the clock for the lifetime of the guard (tests).
    class Override {
    public:
        explicit Override(Source source);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::shared_ptr<const Source> previous_;
    };
};

// Identifier text from the current time in microseconds since the epoch.
QString newIdentifier(const QString& prefix = {}, const QString& suffix = {});

} // namespace varn
