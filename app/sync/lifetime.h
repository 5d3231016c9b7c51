#pragma once

#include <memory>

namespace varn {

// Lets a coroutine of an object that is no QObject (those use QPointer) tell
// after a co_await whether the object still lives: take a `watch()` before
// the first suspension and ask it afterwards.
class Lifetime {
public:
    class Watch {
    public:
        explicit operator bool() const { return !token_.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const char> token) : token_(std::move(token)) {}
        std::weak_ptr<const char> token_;
    };

    Lifetime() = default;
    // A copy belongs to another object, which lives a life of its own; assigning
    // keeps this object's own token, so assigning to itself changes nothing too.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment,cert-oop54-cpp)

    Watch watch() const { return Watch(token_); }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
};

} // namespace varn
