#pragma once

#include <vector>

namespace voyalto {

// Schema steps in order; step N brings the database to user_version N. Never edit a step that
// has shipped: append a new one.
const std::vector<const char*>& migrations();

} // namespace voyalto
