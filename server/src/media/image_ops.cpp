#include "media/image_ops.h"

#include "http/http_error.h"
#include "http/messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <semaphore>
#include <stdexcept>
#include <vips/vips8>

namespace voyalto {

namespace {

// Decoding and rotating a large photo holds it in memory; two at a time keeps a burst of uploads
// from exhausting a small host while still using both cores of one.
std::counting_semaphore<2> imageWork(2);

struct WorkSlot {
    WorkSlot() { imageWork.acquire(); }
    ~WorkSlot() { imageWork.release(); }
};

struct ImageFormat {
    const char* loader; // libvips' buffer loader for the format
    const char* mime;
    const char* extension;
};

bool startsWith(const std::string& bytes, const char* magic, std::size_t length,
                std::size_t offset = 0) {
    return bytes.size() >= offset + length &&
           std::memcmp(bytes.data() + offset, magic, length) == 0;
}

std::string isoBrand(const std::string& bytes) {
    if (!startsWith(bytes, "ftyp", 4, 4) || bytes.size() < 12)
        return {};
    return bytes.substr(8, 4);
}

// Only formats a phone camera produces; libvips can load far more (SVG, PDF, ...), and each of
// those loaders is attack surface we do not need.
std::optional<ImageFormat> sniffImage(const std::string& bytes) {
    if (startsWith(bytes, "\xFF\xD8\xFF", 3))
        return ImageFormat{"jpegload_buffer", "image/jpeg", ".jpg"};
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return ImageFormat{"pngload_buffer", "image/png", ".png"};
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
        return ImageFormat{"webpload_buffer", "image/webp", ".webp"};
    const auto brand = isoBrand(bytes);
    if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "heim")
        return ImageFormat{"heifload_buffer", "image/heic", ".heic"};
    return std::nullopt;
}

vips::VImage load(const std::string& bytes) {
    return vips::VImage::new_from_buffer(
        bytes.data(), bytes.size(), "", vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR));
}

int orientationOf(const vips::VImage& image) {
    return image.get_typeof(VIPS_META_ORIENTATION) != 0 ? image.get_int(VIPS_META_ORIENTATION) : 1;
}

std::string takeBlob(VipsBlob* blob) {
    std::size_t size = 0;
    const auto* data = static_cast<const char*>(vips_blob_get(blob, &size));
    std::string out(data, size);
    vips_area_unref(VIPS_AREA(blob));
    return out;
}

int clampPixels(double value, int low, int high) {
    return std::clamp(static_cast<int>(std::lround(value)), low, high);
}

} // namespace

ImageEdit ImageEdit::rotated(int degrees) const {
    // A quarter turn moves the crop rectangle with the picture: clockwise, a point (u, v) of the
    // rotated frame lands on (1 - v, u); counter-clockwise on (v, 1 - u).
    ImageEdit next = *this;
    if (degrees == 90) {
        next.rotation = (rotation + 90) % 360;
        next.x = 1 - (y + height);
        next.y = x;
    } else {
        next.rotation = (rotation + 270) % 360;
        next.x = y;
        next.y = 1 - (x + width);
    }
    next.width = height;
    next.height = width;
    return next;
}

ImageEdit ImageEdit::cropped(double cx, double cy, double cw, double ch) const {
    ImageEdit next = *this;
    next.x = x + cx * width;
    next.y = y + cy * height;
    next.width = cw * width;
    next.height = ch * height;
    return next;
}

ImageInfo inspectImage(const std::string& bytes, std::int64_t maxPixels) {
    const auto format = sniffImage(bytes);
    if (!format)
        throw HttpError(400, messages::notAnImage);
    WorkSlot slot;
    int orientation = 1;
    try {
        auto image = load(bytes);
        if (std::strcmp(image.get_string("vips-loader"), format->loader) != 0)
            throw HttpError(400, messages::notAnImage);
        // The header is read lazily: check the size before a single pixel is decoded.
        if (static_cast<std::int64_t>(image.width()) * image.height() > maxPixels)
            throw HttpError(413, messages::imageTooLarge);
        orientation = orientationOf(image);
        image.avg(); // decodes every pixel; a damaged file fails here
    } catch (const vips::VError&) {
        throw HttpError(400, messages::notAnImage);
    }
    return ImageInfo{format->mime, format->extension, orientation > 1};
}

RenderedImage renderImage(const std::string& original, const ImageEdit& edit) {
    WorkSlot slot;
    auto image = load(original).autorot();
    if (edit.rotation == 90)
        image = image.rot(VIPS_ANGLE_D90);
    else if (edit.rotation == 180)
        image = image.rot(VIPS_ANGLE_D180);
    else if (edit.rotation == 270)
        image = image.rot(VIPS_ANGLE_D270);
    const int w = image.width();
    const int h = image.height();
    const int left = clampPixels(edit.x * w, 0, w - 1);
    const int top = clampPixels(edit.y * h, 0, h - 1);
    const int cw = clampPixels(edit.width * w, 1, w - left);
    const int ch = clampPixels(edit.height * h, 1, h - top);
    if (left != 0 || top != 0 || cw != w || ch != h)
        image = image.extract_area(left, top, cw, ch);

    if (image.has_alpha())
        return RenderedImage{
            takeBlob(image.pngsave_buffer(vips::VImage::option()->set("strip", true))), "image/png",
            ".png"};
    return RenderedImage{
        takeBlob(image.jpegsave_buffer(vips::VImage::option()->set("Q", 90)->set("strip", true))),
        "image/jpeg", ".jpg"};
}

std::optional<VideoType> sniffVideo(const std::string& bytes) {
    if (startsWith(bytes, "\x1A\x45\xDF\xA3", 4))
        return VideoType{"video/webm", ".webm"};
    const auto brand = isoBrand(bytes);
    if (brand.empty())
        return std::nullopt;
    if (brand == "qt  ")
        return VideoType{"video/quicktime", ".mov"};
    if (brand.starts_with("3gp") || brand.starts_with("3g2"))
        return VideoType{"video/3gpp", ".3gp"};
    static const char* mp4Brands[] = {"isom", "iso2", "iso4", "iso5", "iso6", "mp41",
                                      "mp42", "avc1", "M4V ", "MSNV", "dash", "mmp4"};
    for (const char* mp4 : mp4Brands)
        if (brand == mp4)
            return VideoType{"video/mp4", ".mp4"};
    return std::nullopt;
}

void initImageLibrary(const char* argv0) {
    if (VIPS_INIT(argv0 ? argv0 : "voyalto-server") != 0)
        throw std::runtime_error("libvips failed to start");
    // Media files are replaced on every edit; an operation cache keyed by input could serve
    // yesterday's pixels, and it holds memory we would rather not spend.
    vips_cache_set_max(0);
    vips_concurrency_set(2);
}

} // namespace voyalto
