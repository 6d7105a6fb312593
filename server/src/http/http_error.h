#pragma once

#include <stdexcept>
#include <string>

namespace voyalto {

// A refusal that reaches the client as `{"error": message}` with `status`. Handlers throw it;
// the route wrapper turns it into the response. Anything else thrown is a fault (500).
struct HttpError : std::runtime_error {
    HttpError(int status, const std::string& message)
        : std::runtime_error(message), status(status) {}
    int status;
};

} // namespace voyalto
