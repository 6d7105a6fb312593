#pragma once

#include "catalog/catalog_repo.h"

#include <string>

namespace voyalto {

// A JPEG illustration for the catalog: the destination's colour, a simple scene for its motif
// (island, sea, mountain, city, lake), without text. No photograph is ever fetched from
// elsewhere; these are ours to show and to license.
std::string drawCatalogImage(const CatalogImage& image);

} // namespace voyalto
