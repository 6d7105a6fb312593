#pragma once

#include "http/context.h"

#include <optional>
#include <string>

namespace voyalto {

// The file (under DATA/media) of the catalog illustration with URL token `token`, drawn and
// stored on its first request; nothing when the token is not a catalog illustration. Drawing on
// demand keeps the start fast however large the catalog grows.
std::optional<std::string> catalogImageFile(Context& ctx, const std::string& token);

} // namespace voyalto
