#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace voyalto {

// How the served image derives from the original: EXIF orientation first, then `rotation`
// degrees clockwise, then a crop given as fractions of the rotated image.
struct ImageEdit {
    int rotation = 0; // 0, 90, 180 or 270
    double x = 0, y = 0, width = 1, height = 1;

    bool isIdentity() const {
        return rotation == 0 && x == 0 && y == 0 && width == 1 && height == 1;
    }
    // The same edit followed by a quarter turn (+90 clockwise, -90 counter-clockwise).
    ImageEdit rotated(int degrees) const;
    // The same edit followed by a crop in fractions of what it currently shows.
    ImageEdit cropped(double cx, double cy, double cw, double ch) const;
};

struct ImageInfo {
    std::string mime;
    std::string extension;
    bool needsOrientation = false; // EXIF orientation other than upright
};

// Checks an uploaded image by its content: a known format by magic bytes, a pixel count within
// `maxPixels`, and a complete decode. Throws HttpError with a Greek text otherwise.
ImageInfo inspectImage(const std::string& bytes, std::int64_t maxPixels);

struct RenderedImage {
    std::string bytes;
    std::string mime;
    std::string extension;
};

// Re-renders the original with `edit` applied; always one encode away from the original.
RenderedImage renderImage(const std::string& original, const ImageEdit& edit);

// The container type of a video by its magic bytes, or nothing when it is not one we accept.
struct VideoType {
    std::string mime;
    std::string extension;
};
std::optional<VideoType> sniffVideo(const std::string& bytes);

// Process-wide libvips set-up; call once before serving.
void initImageLibrary(const char* argv0);

} // namespace voyalto
