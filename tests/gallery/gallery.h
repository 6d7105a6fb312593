#pragma once

// The screens gallery: renders screens in their main states, from fixture data served by the
// scripted server, into PNG files. Each feature adds its shots in a file of its own:
//
//     GALLERY_SHOT("login-error") {
//         QQuickItem* screen = g.push(QStringLiteral("features/auth/LoginScreen.qml"));
//         ...
//         g.shoot();
//     }

#include "core/app_state/app_state.h"
#include "run_task.h"
#include "scripted_server.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <functional>
#include <memory>

class ApiClient;
class ConnectivityMonitor;
class QQmlApplicationEngine;

class Gallery {
public:
    explicit Gallery(QString outputDir);
    ~Gallery();

    ScriptedServer& server() { return *server_; }
    AppState& state() { return *state_; }
    QQuickWindow* window() const { return window_; }
    QString documentsDir() const;

    // Signs the fixture user in (and loads the trips), or out.
    void signIn();
    void signOut();

    // Pushes a screen (path inside the app's QML module) over the root; returns it.
    QQuickItem* push(const QString& qmlPath, const QVariantMap& properties = {});
    // Back to the root screen.
    void popAll();
    // Lets bindings, animations and image loads settle.
    void settle(int ms = 400);
    // Writes the window as <output>/<current shot name>[-suffix].png.
    void shoot(const QString& suffix = {});

    QString currentShot;

private:
    QString outputDir_;
    std::unique_ptr<ScriptedServer> server_;
    std::unique_ptr<ConnectivityMonitor> monitor_;
    std::unique_ptr<ApiClient> client_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

struct GalleryShot {
    const char* name;
    std::function<void(Gallery&)> render;
};

std::vector<GalleryShot>& galleryShots();

struct GalleryRegistration {
    GalleryRegistration(const char* name, void (*render)(Gallery&))
    {
        galleryShots().push_back({name, render});
    }
};

#define GALLERY_CONCAT2(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT2(a, b)
#define GALLERY_SHOT(name)                                                                        \
    static void GALLERY_CONCAT(galleryShot, __LINE__)(Gallery & g);                              \
    static GalleryRegistration GALLERY_CONCAT(galleryRegistration, __LINE__)(                    \
        name, &GALLERY_CONCAT(galleryShot, __LINE__));                                            \
    static void GALLERY_CONCAT(galleryShot, __LINE__)(Gallery & g)
