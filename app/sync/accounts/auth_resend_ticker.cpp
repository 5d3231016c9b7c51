/*
 * Implements the resend ticker over a QTimer firing every 1000 ms; start swaps in a new callable
 * and stop drops it.
 */
#include "sync/accounts/auth_resend_ticker.h"

#include <QTimer>

namespace varn {

namespace {

class SecondTicker final : public AuthResendTicker {
public:
    SecondTicker() { timer_.setInterval(1000); }

    void start(std::function<void()> tick) override
    {
        timer_.stop();
        // Disconnecting first leaves only the newest tick connected, so a restart never fires two
        // callables.
        timer_.disconnect();
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
    }
    void stop() override
    {
        timer_.stop();
        // Also releases the callable, so nothing it captured runs after stop.
        timer_.disconnect();
    }
    bool running() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<AuthResendTicker> makeSecondTicker() { return std::make_unique<SecondTicker>(); }

} // namespace varn
