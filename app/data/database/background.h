#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>

namespace varn {

// A job's result or its exception, carried back from a worker thread with its
// original type (QtConcurrent would wrap unknown exceptions).
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;

    template <typename Fn> static Outcome of(Fn&& fn)
    {
        Outcome out;
        try {
            if constexpr (std::is_void_v<T>) {
                fn();
                out.value = true;
            } else {
                out.value = fn();
            }
        } catch (...) {
            out.error = std::current_exception();
        }
        return out;
    }

    T take()
    {
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*value);
    }
};

// GCC 12 miscompiles two coroutine forms, so code here avoids them: a
// capturing lambda that is a temporary inside a co_await expression is
// destroyed twice (make the task first: `auto task = f([x] {...}); co_await task;`),
// and co_await inside an if condition resumes a null handle (await into a
// variable first).
//
// An object may die while its coroutine is suspended. After every co_await,
// check that the object still lives (QPointer or shared alive flag) before
// touching a member; jobs for another thread capture values, never `this` of
// an object that may die first.

// Runs `job()` on `pool` and resumes the awaiting coroutine on its own thread
// with the result, or rethrows the job's exception there.
template <typename Job> auto runInBackground(QThreadPool* pool, Job job) -> QCoro::Task<std::invoke_result_t<Job&>>
{
    using Result = std::invoke_result_t<Job&>;
    auto future = QtConcurrent::run(pool, [job = std::move(job)]() mutable { return Outcome<Result>::of(job); });
    Outcome<Result> outcome = co_await future;
    co_return outcome.take();
}

} // namespace varn
