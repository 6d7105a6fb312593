/*
 * Picks the text a user sees for a failed request: a string "error" member of an object body
 * first, then the failure's message, then the fallback.
 */
#include "core/api/api_exception.h"

QString errorText(const HttpFailure& failure, const QString& fallback)
{
    if (failure.response && failure.response->body.is_object()) {
        const Json& body = failure.response->body;
        const auto it = body.find("error");
        if (it != body.end() && it->is_string())
            return json::toQString(it->get_ref<const std::string&>());
    }
    if (failure.message)
        return *failure.message;
    return fallback;
}
