#pragma once

#include <nlohmann/json.hpp>

namespace voyalto {

// Member order is part of what clients see, so every document keeps insertion order.
using Json = nlohmann::ordered_json;

} // namespace voyalto
