/*
 * Draws the catalog illustrations with libvips: a 1200 by 800 sRGB canvas held in memory is
 * painted with filled rectangles, circles and scan-line triangles, all shaded from the image's
 * base colour, then encoded as JPEG. drawScene picks the scene from the motif: "city" and
 * "mountain" return early, and any other motif gets sea with waves, where "island" and "lake" add
 * their shapes before the waves.
 */
#include "catalog/cover_art.h"

#include <algorithm>
#include <cstdlib>
#include <vips/vips8>

namespace voyalto {

namespace {

constexpr int width = 1200;
constexpr int height = 800;

using Ink = std::vector<double>;

// Reads "#rrggbb" by taking the hex pairs at offsets 1, 3 and 5, so "#2a6f97" gives 42, 111, 151.
Ink parseColour(const std::string& hex) {
    const auto channel = [&](int at) {
        return static_cast<double>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16));
    };
    return {channel(1), channel(3), channel(5)};
}

// A per-channel linear blend: t=0 gives a and t=1 gives b; mixing a channel of 100 toward white at
// 0.6 gives 100 + 155 × 0.6 = 193.
Ink mix(const Ink& a, const Ink& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

const Ink white{255, 255, 255};
const Ink black{0, 0, 0};
const Ink sun{246, 211, 101};

void rect(vips::VImage& canvas, const Ink& ink, int x, int y, int w, int h) {
    canvas.draw_rect(ink, x, y, w, h, vips::VImage::option()->set("fill", true));
}

void circle(vips::VImage& canvas, const Ink& ink, int cx, int cy, int r) {
    canvas.draw_circle(ink, cx, cy, r, vips::VImage::option()->set("fill", true));
}

// A triangle standing on `baseY`, filled one scan line at a time.
void peak(vips::VImage& canvas, const Ink& ink, int cx, int top, int halfWidth, int baseY) {
    for (int y = top; y <= baseY; ++y) {
        // The half width grows linearly from 0 at top to halfWidth at baseY; with top 150, baseY
        // 550 and halfWidth 420, row 350 is 210 each side. max(1, …) avoids dividing by zero when
        // top equals baseY.
        const int half = halfWidth * (y - top) / std::max(1, baseY - top);
        canvas.draw_line(ink, cx - half, y, cx + half, y);
    }
}

// Dashes 50 px long every 120 px, rows 55 px apart and shifted 60 px on odd rows, from 40 px below
// fromY until 200 px above the bottom: from 430 the rows are at 470, 525 and 580.
void waves(vips::VImage& canvas, const Ink& ink, int fromY) {
    for (int row = 0, y = fromY + 40; y < height - 200; ++row, y += 55)
        for (int x = (row % 2) * 60; x < width; x += 120)
            canvas.draw_line(ink, x, y, x + 50, y);
}

void drawScene(vips::VImage& canvas, const std::string& motif, const Ink& base) {
    const auto sky = mix(base, white, 0.6);
    const auto deep = mix(base, black, 0.25);
    const auto land = mix(base, Ink{200, 178, 122}, 0.65);
    rect(canvas, sky, 0, 0, width, height);
    circle(canvas, sun, 930, 180, 90);
    const int horizon = 430;
    if (motif == "city") {
        rect(canvas, mix(base, white, 0.35), 0, horizon, width, height - horizon);
        // Ten towers 112 px apart, each rising heights[i] above horizon+40 and ending at y 770;
        // the shade steps darker in a cycle of three.
        const int heights[] = {180, 260, 140, 320, 200, 240, 120, 280, 170, 220};
        for (int i = 0; i < 10; ++i)
            rect(canvas, mix(deep, black, 0.1 * (i % 3)), 40 + i * 112, horizon + 40 - heights[i],
                 90, heights[i] + 300);
        return;
    }
    if (motif == "mountain") {
        rect(canvas, mix(land, base, 0.3), 0, horizon + 80, width, height - horizon);
        peak(canvas, mix(deep, black, 0.15), 380, 150, 420, horizon + 120);
        peak(canvas, deep, 820, 230, 380, horizon + 120);
        // The snow cap shares the left peak's apex and ends at y 215.
        peak(canvas, white, 380, 150, 70, 215);
        return;
    }
    rect(canvas, deep, 0, horizon, width, height - horizon);
    if (motif == "island") {
        circle(canvas, land, 420, horizon + 130, 260);
        // Repainting the sea from horizon+60 cuts the circle of land down to the cap above the
        // water, and the strip at horizon+45 is the beach.
        rect(canvas, deep, 0, horizon + 60, width, height - horizon);
        rect(canvas, land, 280, horizon + 45, 280, 20);
    } else if (motif == "lake") {
        peak(canvas, mix(land, black, 0.3), 300, 200, 360, horizon);
        peak(canvas, mix(land, black, 0.45), 760, 250, 340, horizon);
    }
    waves(canvas, mix(deep, white, 0.35), horizon);
}

} // namespace

std::string drawCatalogImage(const CatalogImage& image) {
    const auto base = parseColour(image.colour);
    // black gives a zeroed three-band canvas, the copy tags it as sRGB, and copy_memory makes the
    // in-memory image that libvips draw operations paint in place.
    auto canvas = vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3))
                      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                      .copy_memory();
    drawScene(canvas, image.motif, base);
    // No text on the picture: screens crop it to their own shapes and write the name over it.
    auto out = canvas.cast(VIPS_FORMAT_UCHAR);

    // Quality 85 with metadata stripped; the returned blob is owned here, so its bytes are copied
    // into the string before it is unreferenced.
    auto* blob = out.jpegsave_buffer(vips::VImage::option()->set("Q", 85)->set("strip", true));
    std::size_t size = 0;
    const auto* data = static_cast<const char*>(vips_blob_get(blob, &size));
    std::string bytes(data, size);
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

} // namespace voyalto
