#pragma once

#include <functional>
#include <memory>

namespace varn {

// The one-second ticker behind the resend countdown; tests give one they
// fire themselves.
class AuthResendTicker {
public:
    virtual ~AuthResendTicker() = default;
    // Calls `tick` every second until stopped; replaces a running ticker.
    virtual void start(std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// A QTimer firing every second.
std::unique_ptr<AuthResendTicker> makeSecondTicker();

} // namespace varn
