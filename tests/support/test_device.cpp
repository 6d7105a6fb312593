/*
 * Runs a test device whose scripted server can vanish and return on its remembered port, replaying
 * the stored script, and whose app restarts over the same documents folder.
 */
#include "test_device.h"

#include "core/platform/persistent_cookie_jar.h"

// port_ is declared after server_, so the server already exists when its port is read.
TestDevice::TestDevice() : server_(std::make_unique<ScriptedServer>()), port_(server_->port()) {
    restartApp();
}

TestDevice::~TestDevice() = default;

void TestDevice::scriptServer(Script script) {
    script_ = std::move(script);
    if (server_ && script_)
        script_(*server_);
}

void TestDevice::goOffline() {
    server_.reset();
}

void TestDevice::goOnline() {
    server_ = std::make_unique<ScriptedServer>(port_);
    if (script_)
        script_(*server_);
}

void TestDevice::restartApp() {
    // The old state was built over *client_, so it must go before the client is replaced.
    state_.reset();
    client_ = std::make_unique<ApiClient>(
        QStringLiteral("http://127.0.0.1:%1/api").arg(port_),
        new PersistentCookieJar(docs_.path() + QStringLiteral("/.cookies")));
    state_ = AppState::build(*client_, docs_.path(), monitor_);
}
