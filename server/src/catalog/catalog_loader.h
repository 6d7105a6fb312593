#pragma once

#include "db/database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace voyalto {

struct CatalogLoad {
    int destinations = 0; // 0 when the catalog was left as it was
    // Drawn illustrations of the previous load, to delete once the transaction has committed.
    std::vector<std::string> obsoleteFiles;
};

// Reads the catalog content (countries.json and destinations/*.json under `contentDir`) into the
// database: when the catalog is empty, or always with `reload`. A reload keeps the ids of
// destinations whose slug is unchanged and drops those no longer in the content. Content that
// breaks the format throws, naming the file and the destination, so a bad edit stops the start.
CatalogLoad loadCatalog(Connection& conn, const std::filesystem::path& contentDir, bool reload);

} // namespace voyalto
