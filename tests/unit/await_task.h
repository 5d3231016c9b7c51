#pragma once

// Blocks a test until a coroutine finishes, running the event loop meanwhile.
// Unlike QCoro::waitFor (0.8), an exception thrown by the task is rethrown
// here instead of leaving the loop running forever.
#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace varn::test {

template <typename T> struct Awaited {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
};

// A free function rather than a coroutine lambda: GCC 12 miscompiles those.
template <typename T> QCoro::Task<void> collect(QCoro::Task<T>* task, Awaited<T>* out, QEventLoop* loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await *task;
            out->value = true;
        } else {
            out->value = co_await *task;
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->finished = true;
    loop->quit();
}

template <typename T> T await(QCoro::Task<T>& task)
{
    QEventLoop loop;
    Awaited<T> out;
    QCoro::Task<void> collecting = collect(&task, &out, &loop);
    if (!out.finished)
        loop.exec();
    if (out.error)
        std::rethrow_exception(out.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*out.value);
}

template <typename T> T await(QCoro::Task<T>&& task) { return await(task); }

} // namespace varn::test
