/*
 * Shapes marked text into lines with Pango and paints them with Cairo into straight RGBA bytes.
 * Each block keeps one Pango layout, which receives its text on construction and its font,
 * colours, picture gaps and limits in Shape. Shape also stores the measured size and left edge
 * that PositionOf and Paint rely on, so it has to run before them.
 */
#include "engine/widgets/text/TextBlock.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace engine {
namespace {

/// Every device can hold a texture of this size.
constexpr int LargestPicture = 4096;

// Rounds up, so that a width within the clamp never comes out narrower than asked. The clamp keeps
// the product, at most 100000 * 1024, inside an int.
int ToPango(float units) {
    return static_cast<int>(std::ceil(std::clamp(units, -1e5f, 1e5f) * PANGO_SCALE));
}

float FromPango(int units) {
    return static_cast<float>(units) / PANGO_SCALE;
}

/// Like the fonts behind it, the context is a cache that no application changes, so all share it.
PangoContext* SharedContext() {
    static PangoContext* const context = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinted or rounded advances would fit one pixel size only, while this layout is measured
        // in units and drawn at any scale.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Grey smoothing gives one coverage per pixel, which is all that a single alpha channel
        // can hold.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(made, FALSE);
        return made;
    }();
    return context;
}

void SetAttributes(PangoLayout* layout, const MarkedText& text, float pictureSize) {
    PangoAttrList* list = pango_attr_list_new();
    const auto add = [list](PangoAttribute* attribute, std::size_t begin, std::size_t end) {
        attribute->start_index = static_cast<guint>(begin);
        attribute->end_index = static_cast<guint>(end);
        // The list takes ownership of the attribute, so nothing frees it here.
        pango_attr_list_insert(list, attribute);
    };
    const auto channel = [](float value) { return static_cast<guint16>(value * 65535); };

    // Lines may break inside a word, where Pango would otherwise draw a hyphen that is not in the
    // text.
    add(pango_attr_insert_hyphens_new(FALSE), 0, text.plain.size());
    for (const auto& [begin, end, color] : text.colors) {
        add(pango_attr_foreground_new(channel(color.r), channel(color.g), channel(color.b)), begin, end);
        // An alpha of 0 would mean "not set".
        add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(color.a))), begin, end);
    }
    // Measured from the baseline, with up as negative. At font size 20 the square is 25 wide and
    // reaches 20 above the baseline and 5 below.
    const PangoRectangle square{0, -ToPango(pictureSize * 0.8f), ToPango(pictureSize), ToPango(pictureSize)};
    for (const auto& picture : text.pictures)
        add(pango_attr_shape_new(&square, &square), picture.at, picture.at + MarkedText::Placeholder.size());

    pango_layout_set_attributes(layout, list);
    // The layout holds its own reference, so this one is given up.
    pango_attr_list_unref(list);
}

/// From premultiplied ARGB words to straight RGBA bytes.
void Straighten(std::span<std::uint8_t> pixels) {
    // Works in place, so each word is copied out before its bytes are overwritten. With alpha 128,
    // a stored red of 64 becomes 64 * 255 / 128 = 127. Alpha 0 is skipped, as it would divide by
    // zero.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, &pixels[i], 4);
        const std::uint32_t alpha = word >> 24;
        if (alpha == 0)
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>(std::min(255u, (word >> (16 - 8 * c) & 0xff) * 255 / alpha));
        pixels[i + 3] = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace

struct TextBlock::Layout {
    PangoLayout* const pango = pango_layout_new(SharedContext());
    ~Layout() { g_object_unref(pango); }
};

void TextBlock::AddFont(const std::filesystem::path& file) {
    static std::set<std::filesystem::path> added;
    // The set keeps a path from being registered twice.
    if (added.insert(file).second)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
}

TextBlock::TextBlock(MarkedText marked) : text(std::move(marked)), layout(std::make_unique<Layout>()) {
    pango_layout_set_text(layout->pango, text.plain.data(), static_cast<int>(text.plain.size()));
    pango_layout_set_wrap(layout->pango, PANGO_WRAP_WORD_CHAR);
}

// Defined here because the unique_ptr needs the complete Layout to delete it.
TextBlock::~TextBlock() = default;

bool TextBlock::Shape(const Format& wanted) {
    if (wanted == format)
        return false;

    // Stored before the attributes are set, because PictureSize reads the size from it.
    format = wanted;
    PangoLayout* pango = layout->pango;
    PangoFontDescription* font = pango_font_description_from_string(format.font.c_str());
    // An absolute size is in canvas units, free of the points and resolution that a plain font
    // size depends on.
    pango_font_description_set_absolute_size(font, ToPango(std::max(format.size, 1.0f)));
    pango_layout_set_font_description(pango, font);
    pango_font_description_free(font);

    SetAttributes(pango, text, PictureSize());
    // The cast needs Align to keep the order of PangoAlignment: left, centre, right.
    pango_layout_set_alignment(pango, static_cast<PangoAlignment>(format.align));
    pango_layout_set_width(pango, format.width > 0 ? ToPango(format.width) : -1);
    pango_layout_set_height(pango, format.height > 0 ? ToPango(format.height) : -1);
    pango_layout_set_ellipsize(pango, format.height > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);

    PangoRectangle extent;
    pango_layout_get_extents(pango, nullptr, &extent);
    left = FromPango(extent.x);
    size = {FromPango(extent.width), FromPango(extent.height)};
    return true;
}

Vec2 TextBlock::PositionOf(std::size_t byte, float* lineHeight) const {
    PangoRectangle cursor;
    // A byte past the end counts as the end, giving the position after the last character.
    pango_layout_get_cursor_pos(layout->pango, static_cast<int>(std::min(byte, text.plain.size())), &cursor, nullptr);
    if (lineHeight)
        *lineHeight = FromPango(cursor.height);
    return {FromPango(cursor.x) - left, FromPango(cursor.y)};
}

Picture TextBlock::Paint(float scale, int margin, Color color, float outline) const {
    const auto pixels = [&](float units) {
        // The margin is in pixels and lies on both sides: 50.2 units at scale 2 with margin 3 give
        // 101 + 6 = 107. Text beyond the largest size is cut off.
        return std::clamp(static_cast<int>(std::ceil(units * scale)) + 2 * margin, 1, LargestPicture);
    };
    Picture picture(pixels(size.x), pixels(size.y));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        picture.Pixels().data(), CAIRO_FORMAT_ARGB32, picture.Width(), picture.Height(), picture.Width() * 4);
    cairo_t* cairo = cairo_create(surface);
    // The last transform applies first: the text moves left by its own offset in units, is scaled,
    // then moves in by the margin in pixels.
    cairo_translate(cairo, margin, margin);
    cairo_scale(cairo, scale, scale);
    cairo_translate(cairo, -left, 0);

    if (outline > 0) {
        pango_cairo_layout_path(cairo, layout->pango);
        cairo_set_source_rgba(cairo, 0.05, 0.03, 0.02, 0.9);
        // The stroke is centred on the glyph's edge, so half of its width falls inside and is
        // covered by the fill drawn afterwards.
        cairo_set_line_width(cairo, 2 * outline);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cairo);
    }
    // Applies where no colour run does. The alpha is left out here, and TextView brings it in as a
    // tint.
    cairo_set_source_rgb(cairo, color.r, color.g, color.b);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout(cairo, layout->pango);

    // Cairo draws straight into the picture's memory, so it must be finished before those bytes
    // are converted.
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    Straighten(picture.Pixels());
    return picture;
}

}  // namespace engine
