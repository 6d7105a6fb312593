#pragma once

#include "features/trips/trips_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AppState;

// The trips list screen's state: which body it shows (progress, empty text or the list), the
// rows of the list, and the loads it starts (the first one after the screen's first frame, then
// one per pull-to-refresh). It keeps no trips of its own: everything comes from the app state.
class TripsListViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(TripsListModel* rows READ rows CONSTANT)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    enum Body {
        LoadingBody, // the first load, nothing to show yet
        EmptyBody,   // loaded, and there is no trip
        ListBody,    // trips, also while a refresh runs over them
    };
    Q_ENUM(Body)

    explicit TripsListViewModel(QObject* parent = nullptr);

    AppState* appState() const { return appState_; }
    void setAppState(AppState* state);
    TripsListModel* rows() { return &rows_; }
    Body body() const { return body_; }
    bool refreshing() const { return refreshing_; }

    // Loads the trips once the window has shown `screen` for the first time; the result reaches
    // the screen through the app state's notifications.
    Q_INVOKABLE void loadAfterFirstFrame(QQuickItem* screen);
    // Pull-to-refresh: reloads the trips; `refreshing` stays true until the load has finished.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void appStateChanged();
    void bodyChanged();
    void refreshingChanged();

private:
    void updateBody();
    void loadOnNextFrame(class QQuickWindow* window);
    void firstFrameShown();
    QCoro::Task<void> _refresh();

    QPointer<AppState> appState_;
    TripsListModel rows_;
    Body body_ = LoadingBody;
    bool refreshing_ = false;
    bool firstLoadScheduled_ = false;
    bool loadStarted_ = false;
    QMetaObject::Connection windowWatch_;
};
