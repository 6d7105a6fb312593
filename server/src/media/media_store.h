#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace voyalto {

// Media files on disk under DATA/media. Names are made here from random bytes and kept in the
// database; nothing a client sends ever becomes part of a path.
class MediaStore {
public:
    explicit MediaStore(std::filesystem::path root);

    // Writes `bytes` durably under a new name and returns that name (relative to the root).
    std::string write(std::string_view bytes, std::string_view extension);
    std::string read(const std::string& name) const;
    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    // Removes a file; a missing one is not an error (deletes may be retried).
    void remove(const std::string& name) noexcept;

private:
    std::filesystem::path root_;
};

} // namespace voyalto
