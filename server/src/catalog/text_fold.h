#pragma once

#include <string>
#include <string_view>

namespace voyalto {

// Lower-cases and strips accents from Greek and Latin letters, and turns the final sigma into σ,
// so that "ΛΕΥΚΆΔΑ", "λευκαδα" and "Λευκάδα" all become "λευκαδα". Anything else is kept as it
// is; invalid UTF-8 bytes are dropped.
std::string foldForSearch(std::string_view text);

} // namespace voyalto
