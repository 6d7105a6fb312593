#pragma once

#include "core/models/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// A server's answer as services see it: the body decoded by its content type (a JSON value for
// JSON types, the text as a JSON string otherwise, null when empty).
struct HttpResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    Json body;
    QByteArray rawBody;

    QByteArray header(const QByteArray& name) const;
};
