#pragma once

#include "core/api/http_response.h"

#include <QString>
#include <exception>
#include <optional>
#include <string>

// A request that did not succeed: no answer at all (no network, refused, timed out), or an
// answer with a status outside 200-299, which is then kept with its decoded body.
class HttpFailure : public std::exception {
public:
    HttpFailure(std::optional<HttpResponse> response, std::optional<QString> message)
        : response(std::move(response)), message(std::move(message)),
          what_(this->message.value_or(QStringLiteral("HTTP failure")).toStdString())
    {
    }

    const char* what() const noexcept override { return what_.c_str(); }

    std::optional<HttpResponse> response;
    std::optional<QString> message;

private:
    std::string what_;
};
