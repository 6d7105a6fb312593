/*
 * Keeps media as files under a root directory, named by random hex and spread over two-character
 * subdirectories. write fills a temporary ".part" file, flushes it to disk and only then renames
 * it to its final name, so the final name never holds a partial file. read loads a whole file into
 * memory, and remove deletes one quietly.
 */
#include "media/media_store.h"

#include "common/random.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace voyalto {

namespace {

// Loops because write may accept fewer bytes than asked for. An interrupted call is retried, and
// any other error throws.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "write media file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

MediaStore::MediaStore(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_);
}

std::string MediaStore::write(std::string_view bytes, std::string_view extension) {
    const auto random = randomHex(16);
    // Two-character fan-out keeps directories small on file systems that dislike huge ones.
    const auto dir = random.substr(0, 2);
    std::filesystem::create_directories(root_ / dir);
    const auto name = dir + "/" + random + std::string(extension);
    const auto temp = root_ / (name + ".part");
    // O_EXCL makes a name collision fail instead of overwriting an existing file. Mode 0600
    // restricts the file to the server's user.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "create media file");
    try {
        writeAll(fd, bytes);
        if (::fsync(fd) != 0)
            throw std::system_error(errno, std::generic_category(), "fsync media file");
    } catch (...) {
        ::close(fd);
        // On any failure the partial file is deleted before rethrowing, so no ".part" file is left
        // behind.
        std::filesystem::remove(temp);
        throw;
    }
    ::close(fd);
    // The rename happens only after a successful fsync and close, so the returned name always
    // refers to complete content.
    std::filesystem::rename(temp, root_ / name);
    return name;
}

std::string MediaStore::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    if (!in)
        throw std::runtime_error("media file missing: " + name);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

void MediaStore::remove(const std::string& name) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path(name), ignored);
}

} // namespace voyalto
