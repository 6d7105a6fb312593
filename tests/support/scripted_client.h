#pragma once

#include "core/api/api_client.h"
#include "core/platform/persistent_cookie_jar.h"
#include "scripted_server.h"

#include <QTemporaryDir>

// The HTTP client talking to a fresh scripted server, its cookies in a temporary folder: what
// every service test starts from.
struct ScriptedClient {
    QTemporaryDir dir;
    ScriptedServer server;
    ApiClient client{server.baseUrl(),
                     new PersistentCookieJar(dir.path() + QStringLiteral("/.cookies"))};
};
