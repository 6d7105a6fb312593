#pragma once

// Member readers that the planner's and the catalog's records share on top of json.h.

#include "core/models/json.h"

namespace json {

// An object member that may be missing or null (nullptr then); any other non-object value is
// a JsonTypeError.
inline const Json* optionalObject(const Json& obj, const char* key) {
    if (isAbsent(obj, key))
        return nullptr;
    return &object(obj.at(key));
}

// A flag that is set only by the JSON literal true; any other value, of any type, leaves it
// unset rather than failing the record.
inline bool isTrue(const Json& obj, const char* key) {
    if (isAbsent(obj, key))
        return false;
    const Json& v = obj.at(key);
    return v.is_boolean() && v.get<bool>();
}

} // namespace json
