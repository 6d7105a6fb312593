#pragma once

#include <QCoro/QCoroTask>

// Runs a coroutine to completion inside a test, spinning the event loop meanwhile; returns its
// value or rethrows its exception.
template<typename T>
T runTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
