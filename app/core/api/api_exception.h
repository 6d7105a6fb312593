#pragma once

#include "core/api/http_failure.h"

#include <QString>
#include <exception>
#include <string>

// A failure with a text meant for the user; screens show `message` as it is.
class ApiException : public std::exception {
public:
    explicit ApiException(QString message)
        : message(std::move(message)), what_(this->message.toStdString())
    {
    }

    const char* what() const noexcept override { return what_.c_str(); }

    QString message;

private:
    std::string what_;
};

// The text a user sees for a failed request: the server's own "error" text when it sent one,
// else the HTTP client's description, else the operation's fallback.
QString errorText(const HttpFailure& failure, const QString& fallback);
