#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>

// Runs a coroutine to completion inside a test, spinning a nested event loop meanwhile, and
// returns its value or rethrows its exception. (QCoro::waitFor of this QCoro version never
// returns when the task throws.)
namespace detail {

struct TaskOutcome {
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;

    void finish()
    {
        done = true;
        loop.quit();
    }
};

template<typename T>
QCoro::Task<void> driveTask(QCoro::Task<T> task, std::optional<T>* result, TaskOutcome* outcome)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finish();
}

inline QCoro::Task<void> driveTask(QCoro::Task<void> task, TaskOutcome* outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finish();
}

} // namespace detail

template<typename T>
T runTask(QCoro::Task<T> task)
{
    detail::TaskOutcome outcome;
    std::optional<T> result;
    auto driver = detail::driveTask(std::move(task), &result, &outcome);
    if (!outcome.done)
        outcome.loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<void> task)
{
    detail::TaskOutcome outcome;
    auto driver = detail::driveTask(std::move(task), &outcome);
    if (!outcome.done)
        outcome.loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}

// The same task with its result dropped: lets tables of operations with different result types
// share one function pointer type.
template<typename T>
QCoro::Task<void> discardResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
