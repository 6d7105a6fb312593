#pragma once

#include <QObject>
#include <QPointer>

// A view model's "is my screen still shown?" after a wait. Take one before the first co_await
// and check it after every one: when the screen was closed meanwhile, the view model is gone and
// the coroutine must return without touching it.
//
//     const StillShown shown(this);
//     co_await appState.login(...);
//     if (!shown)
//         co_return;
class StillShown {
public:
    explicit StillShown(QObject* viewModel) : viewModel_(viewModel) {}
    explicit operator bool() const { return !viewModel_.isNull(); }

private:
    QPointer<QObject> viewModel_;
};
