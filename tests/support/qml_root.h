#pragma once

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

class AppState;

// The app's real root window, loaded with the software renderer over a given app state.
class QmlRoot {
public:
    explicit QmlRoot(AppState* state);
    ~QmlRoot();
    QmlRoot(const QmlRoot&) = delete;
    QmlRoot& operator=(const QmlRoot&) = delete;

    QObject* root() const { return root_; } // null when the root failed to load
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(root_); }
    QQmlApplicationEngine& engine() { return engine_; }

    // The first object below the root with that object name, or null.
    template <typename T = QObject> T* find(const QString& objectName) const {
        return root_ ? root_->findChild<T*>(objectName) : nullptr;
    }

    // Pushes the screen at `qmlPath` (below "qrc:/Voyalto/") through the root's `pushScreen`.
    QQuickItem* push(const QString& qmlPath, const QVariantMap& properties = {});

    // The object name of the screen the root shows for the signed-in state.
    QString shownScreen() const;

private:
    QQmlApplicationEngine engine_;
    QObject* root_ = nullptr;
};
