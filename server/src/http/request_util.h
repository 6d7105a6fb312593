#pragma once

#include "common/json.h"

#include <cstdint>
#include <httplib.h>
#include <optional>
#include <string>
#include <string_view>

namespace voyalto {

void sendJson(httplib::Response& res, int status, const Json& body);
void sendError(httplib::Response& res, int status, std::string_view message);

// The request body as a JSON object; anything else is refused with 400.
Json jsonBody(const httplib::Request& req);

// Ids are positive decimal integers in canonical form; anything else matches no object.
std::optional<std::int64_t> parseId(std::string_view text);

// The id in query parameter `name`, or HttpError 404 when it is missing or malformed.
std::int64_t requireIdParam(const httplib::Request& req, const char* name);

// The byte ranges the library parsed from the Range header, cleared from the request. Left in
// place, the library slices any response by them itself, trusting offsets nobody checked;
// only the media files answer ranges, and they check them first.
httplib::Ranges takeRanges(const httplib::Request& req);

// Wraps a handler so that an HttpError it throws becomes the `{"error": ...}` response.
httplib::Server::Handler guarded(httplib::Server::Handler handler);

struct Context;
using ContextHandler = void (*)(Context&, const httplib::Request&, httplib::Response&);
// A guarded handler that receives the service's context.
httplib::Server::Handler route(Context& ctx, ContextHandler handler);

} // namespace voyalto
