#include "features/trips/trips_list_view_model.h"

#include "core/app_state/app_state.h"
#include "features/common/still_shown.h"

#include <QQuickItem>
#include <QQuickWindow>

TripsListViewModel::TripsListViewModel(QObject* parent) : QObject(parent) {}

void TripsListViewModel::setAppState(AppState* state) {
    if (appState_ == state)
        return;
    if (appState_)
        disconnect(appState_, nullptr, this, nullptr);
    appState_ = state;
    rows_.setAppState(state);
    if (appState_)
        connect(appState_, &AppState::changed, this, &TripsListViewModel::updateBody);
    updateBody();
    Q_EMIT appStateChanged();
}

void TripsListViewModel::updateBody() {
    Body next = LoadingBody;
    if (appState_ && !appState_->trips().isEmpty())
        next = ListBody;
    else if (appState_ && !appState_->loadingTrips())
        next = EmptyBody;
    // Until this screen's first load has started, an idle app state without trips has not
    // looked yet: the progress shows instead of a momentary "no trips".
    if (next == EmptyBody && !loadStarted_)
        next = LoadingBody;
    if (next == body_)
        return;
    body_ = next;
    Q_EMIT bodyChanged();
}

void TripsListViewModel::loadAfterFirstFrame(QQuickItem* screen) {
    if (!screen || firstLoadScheduled_)
        return;
    firstLoadScheduled_ = true;
    if (QQuickWindow* window = screen->window()) {
        loadOnNextFrame(window);
        return;
    }
    // Not in a window yet (a Loader or a stack adds it later): wait until it is.
    windowWatch_ = connect(screen, &QQuickItem::windowChanged, this, [this](QQuickWindow* w) {
        if (!w)
            return;
        disconnect(windowWatch_);
        loadOnNextFrame(w);
    });
}

void TripsListViewModel::loadOnNextFrame(QQuickWindow* window) {
    // frameSwapped may come from the render thread; the load starts on this object's thread.
    connect(window, &QQuickWindow::frameSwapped, this, &TripsListViewModel::firstFrameShown,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

void TripsListViewModel::firstFrameShown() {
    if (!appState_ || loadStarted_)
        return;
    loadStarted_ = true;
    QCoro::connect(appState_->loadTrips(), this, [] {});
}

void TripsListViewModel::refresh() {
    if (!appState_ || refreshing_)
        return;
    QCoro::connect(_refresh(), this, [] {});
}

QCoro::Task<void> TripsListViewModel::_refresh() {
    const StillShown shown(this);
    loadStarted_ = true;
    refreshing_ = true;
    Q_EMIT refreshingChanged();
    co_await appState_->loadTrips(); // never throws: it falls back to the cached trips
    if (!shown)
        co_return;
    refreshing_ = false;
    Q_EMIT refreshingChanged();
}
