#pragma once

#include "core/api/api_client.h"
#include "core/app_state/app_state.h"
#include "core/platform/connectivity_monitor.h"
#include "scripted_server.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// One device as the client's tests see it: a documents folder, a connectivity monitor, an
// `ApiClient` whose cookies persist in "<docs>/.cookies", and the app state over them, all
// talking to a scripted server. The server can be taken away and brought back on the same port
// to play a lost network; the script set with `scriptServer` runs again on each return.
class TestDevice {
public:
    using Script = std::function<void(ScriptedServer&)>;

    TestDevice();
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // Scripts the server now and again after every `goOnline`.
    void scriptServer(Script script);

    void goOffline();
    void goOnline();
    // A new client and app state over the same documents folder: the app started again.
    void restartApp();

    ScriptedServer* server() const { return server_.get(); } // null while offline
    AppState* state() const { return state_.get(); }
    ApiClient& client() const { return *client_; }
    ConnectivityMonitor& monitor() { return monitor_; }
    QString docsPath() const { return docs_.path(); }
    int port() const { return port_; }

private:
    // Declared in the order they must be built; the app state goes first on the way out.
    QTemporaryDir docs_;
    std::unique_ptr<ScriptedServer> server_;
    int port_ = 0;
    Script script_;
    ConnectivityMonitor monitor_;
    std::unique_ptr<ApiClient> client_;
    std::unique_ptr<AppState> state_;
};
