#pragma once

#include "model/clock.h"

#include <QCoroTask>
#include <QString>

namespace varn {

class VarnDatabase;

// The id of this installation, sent with every write as its source device.
// It lives in the database's `device_installations`; the oldest row wins, so
// the id stays the same for the life of the database file.
class DeviceIdentityStore {
public:
    static constexpr const char* platform = "windows";

    explicit DeviceIdentityStore(VarnDatabase& database, Clock::Source clock = Clock::now)
        : database_(database), clock_(std::move(clock))
    {
    }

    // The stored id, or a new random UUID (version 4, lower case) stored now.
    QCoro::Task<QString> getOrCreate();

private:
    VarnDatabase& database_;
    Clock::Source clock_;
};

} // namespace varn
