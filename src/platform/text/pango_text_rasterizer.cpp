// Pango layout, fitting and Cairo drawing of the game's texts.
#include "platform/text/pango_text_rasterizer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/cairo_image.h"
#include "platform/text/language.h"

namespace pelverine::text {

namespace {

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;

struct LayoutIterDeleter {
  void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};
using LayoutIterPtr = std::unique_ptr<PangoLayoutIter, LayoutIterDeleter>;

struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};

// The size a style without a usable size falls back to.
constexpr double kDefaultSizePx = 28.0;
// Layout rounding may leave a line a hair wider than the box it was wrapped to.
constexpr double kFitTolerance = 0.01;
// Fitting stops after this many steps even if the size could still go down.
constexpr int kMaxFitSteps = 64;
// The tallest line box, in font sizes, that fitting and line spacing count.
// The UI faces of Latin, Greek, Cyrillic, CJK, Thai and Devanagari text keep
// their lines under 1.55 sizes; the Arabic faces reserve over twice the size
// for marks of every language written in the script, so their headings would
// shrink to fit room their letters never use. Lines taller than this are
// drawn this tall and closer together; the ink is still fitted into the box
// on its own, so marks that do reach that high are never cut off.
constexpr double kMaxLineHeight = 1.6;

int toPangoUnits(double units) { return static_cast<int>(std::lround(units * PANGO_SCALE)); }
double fromPangoUnits(int value) { return static_cast<double>(value) / PANGO_SCALE; }

bool usable(double value) { return std::isfinite(value); }

// Bad bytes become replacement characters instead of being refused by Pango.
std::string validUtf8(std::string_view utf8) {
  std::unique_ptr<gchar, GFreeDeleter> valid{
      g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()))};
  return valid ? std::string{valid.get()} : std::string{};
}

PangoAlignment pangoAlignment(Align align, Direction direction) {
  const bool rtl = direction == Direction::RightToLeft;
  switch (align) {
    case Align::Start:
      return rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    case Align::End:
      return rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case Align::Center:
      break;
  }
  return PANGO_ALIGN_CENTER;
}

// True when a line starts where the language allows no break: a word was too
// wide for the box and Pango had to cut it between characters.
bool cutsAWord(PangoLayout* layout) {
  int attrCount = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
  const char* text = pango_layout_get_text(layout);
  LayoutIterPtr iter{pango_layout_get_iter(layout)};
  bool first = true;
  do {
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
    if (!first && line != nullptr) {
      const glong offset = g_utf8_pointer_to_offset(text, text + line->start_index);
      if (offset < attrCount && attrs[offset].is_line_break == 0) return true;
    }
    first = false;
  } while (pango_layout_iter_next_line(iter.get()) != 0);
  return false;
}

// The logical height of the layout's tallest line.
int tallestLine(PangoLayout* layout) {
  int tallest = 0;
  LayoutIterPtr iter{pango_layout_get_iter(layout)};
  do {
    PangoRectangle line{};
    pango_layout_iter_get_line_extents(iter.get(), nullptr, &line);
    tallest = std::max(tallest, line.height);
  } while (pango_layout_iter_next_line(iter.get()) != 0);
  return tallest;
}

// Sets the font at `sizePx` and caps the line height at kMaxLineHeight sizes
// where the face asks for more, then measures the layout.
void layOut(PangoLayout* layout, PangoFontDescription* font, double sizePx, PangoRectangle& ink,
            PangoRectangle& logical) {
  pango_font_description_set_absolute_size(font, sizePx * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_attributes(layout, nullptr);
  const int cap = toPangoUnits(sizePx * kMaxLineHeight);
  if (tallestLine(layout) > cap) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(cap));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_get_extents(layout, &ink, &logical);
}

// A layout at its fitted size, with where to put it in the box.
struct FittedLayout {
  GObjectPtr<PangoLayout> layout;
  double sizePx = 0;
  bool fits = false;
  double offsetX = 0;  // where the layout's origin goes, in units from the box's top left
  double offsetY = 0;
  double textWidth = 0;  // logical size
  double textHeight = 0;
  double pictureWidth = 0;  // the box, or the text where the box is unbounded
  double pictureHeight = 0;
};

}  // namespace

struct PangoTextRasterizer::State {
  GObjectPtr<PangoFontMap> fontMap{pango_cairo_font_map_new()};
  FontOptionsPtr fontOptions{cairo_font_options_create()};

  State() {
    // Unhinted metrics keep line breaks and fitted sizes the same at every
    // window size; outlines are still hinted lightly for crisp pixels.
    cairo_font_options_set_hint_metrics(fontOptions.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(fontOptions.get(), CAIRO_ANTIALIAS_GRAY);
  }

  FittedLayout fit(const std::string& text, const TextStyle& style, double boxWidth,
                   double boxHeight, double pixelsPerUnit) const;
};

FittedLayout PangoTextRasterizer::State::fit(const std::string& text, const TextStyle& style,
                                             double boxWidth, double boxHeight,
                                             double pixelsPerUnit) const {
  const Language& language = findLanguage(style.language);
  const bool rtl = language.direction == Direction::RightToLeft;
  const std::string tag{language.tag};
  const std::string families{language.families};

  GObjectPtr<PangoContext> context{pango_font_map_create_context(fontMap.get())};
  pango_context_set_language(context.get(), pango_language_from_string(tag.c_str()));
  pango_context_set_base_dir(context.get(), rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  // Layout happens in stage units; the matrix lets fonts be chosen and hinted
  // for the pixels they will land on.
  PangoMatrix matrix = PANGO_MATRIX_INIT;
  pango_matrix_scale(&matrix, pixelsPerUnit, pixelsPerUnit);
  pango_context_set_matrix(context.get(), &matrix);
  pango_cairo_context_set_font_options(context.get(), fontOptions.get());

  FittedLayout fitted;
  fitted.layout.reset(pango_layout_new(context.get()));
  PangoLayout* layout = fitted.layout.get();
  // The language, not the first letter, decides the paragraph direction, so an
  // Arabic sentence opening with a Latin name still reads right to left.
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  pango_layout_set_alignment(layout, pangoAlignment(style.align, language.direction));
  const bool boundedWidth = boxWidth > 0;
  const bool wraps = style.wrap && boundedWidth;
  if (wraps) {
    pango_layout_set_width(layout, toPangoUnits(boxWidth));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }

  FontDescriptionPtr font{pango_font_description_new()};
  pango_font_description_set_family(font.get(), families.c_str());
  pango_font_description_set_weight(font.get(),
                                    style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);

  const double baseSize = usable(style.sizePx) && style.sizePx > 0 ? style.sizePx : kDefaultSizePx;
  const double floorSize = std::min(baseSize, kMinimumSizePx);
  double size = baseSize;
  PangoRectangle ink{};
  PangoRectangle logical{};
  for (int step = 0;; ++step) {
    layOut(layout, font.get(), size, ink, logical);
    const double width = fromPangoUnits(logical.width);
    const double top = fromPangoUnits(std::min(ink.y, logical.y));
    const double bottom = fromPangoUnits(std::max(ink.y + ink.height, logical.y + logical.height));
    const bool widthFits =
        !boundedWidth || (width <= boxWidth + kFitTolerance && !(wraps && cutsAWord(layout)));
    const bool heightFits = boxHeight <= 0 || bottom - top <= boxHeight + kFitTolerance;
    fitted.fits = widthFits && heightFits;
    if (fitted.fits || size <= floorSize || step >= kMaxFitSteps) break;
    size = std::max(floorSize, size * kShrinkFactor);
  }
  fitted.sizePx = size;
  fitted.textWidth = fromPangoUnits(logical.width);
  fitted.textHeight = fromPangoUnits(logical.height);
  fitted.pictureWidth = boundedWidth ? boxWidth : fitted.textWidth;
  // Unbounded, the picture also covers ink that reaches past the lines.
  const double inkAndLinesHeight =
      fromPangoUnits(std::max(ink.y + ink.height, logical.y + logical.height)) -
      fromPangoUnits(std::min(ink.y, logical.y));
  fitted.pictureHeight = boxHeight > 0 ? boxHeight : inkAndLinesHeight;

  // A wrapped layout is as wide as the box and Pango aligns its lines; an
  // unwrapped one is placed in the box here.
  if (!wraps && boundedWidth) {
    const double room = boxWidth - fitted.textWidth;
    const PangoAlignment alignment = pangoAlignment(style.align, language.direction);
    const double shift = alignment == PANGO_ALIGN_LEFT    ? 0.0
                         : alignment == PANGO_ALIGN_RIGHT ? room
                                                          : room / 2;
    fitted.offsetX = shift - fromPangoUnits(logical.x);
  }
  // Centre the lines vertically, then nudge so marks above or below the
  // lines (Thai vowels, stacked Vietnamese accents) stay inside the box.
  double offsetY = (fitted.pictureHeight - fitted.textHeight) / 2 - fromPangoUnits(logical.y);
  const double inkBottom = fromPangoUnits(ink.y + ink.height) + offsetY;
  if (inkBottom > fitted.pictureHeight) offsetY -= inkBottom - fitted.pictureHeight;
  // When the ink is taller than the box, its top stays visible.
  const double inkTop = fromPangoUnits(ink.y) + offsetY;
  if (inkTop < 0) offsetY -= inkTop;
  fitted.offsetY = offsetY;
  return fitted;
}

PangoTextRasterizer::PangoTextRasterizer() : state_(std::make_unique<State>()) {}

PangoTextRasterizer::~PangoTextRasterizer() = default;

RasterizedText PangoTextRasterizer::rasterize(std::string_view utf8, const TextStyle& style,
                                              double boxWidth, double boxHeight,
                                              double pixelsPerUnit) {
  RasterizedText result;
  if (!usable(pixelsPerUnit) || pixelsPerUnit <= 0 || !usable(boxWidth) || !usable(boxHeight)) {
    return result;
  }
  const std::string text = validUtf8(utf8);
  if (text.empty()) {
    result.fittedSizePx = style.sizePx;
    return result;
  }
  const FittedLayout fitted = state_->fit(text, style, boxWidth, boxHeight, pixelsPerUnit);
  result.width = fitted.pictureWidth;
  result.height = fitted.pictureHeight;
  result.fittedSizePx = fitted.sizePx;

  const double pixelWidth = std::ceil(fitted.pictureWidth * pixelsPerUnit);
  const double pixelHeight = std::ceil(fitted.pictureHeight * pixelsPerUnit);
  if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxPictureSide ||
      pixelHeight > kMaxPictureSide) {
    return result;
  }
  render::CairoSurfacePtr surface{cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight))};
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return result;
  {
    render::CairoContextPtr cairo{cairo_create(surface.get())};
    cairo_scale(cairo.get(), pixelsPerUnit, pixelsPerUnit);
    const auto channel = [](float value) {
      return std::clamp(static_cast<double>(value), 0.0, 1.0);
    };
    cairo_set_source_rgba(cairo.get(), channel(style.color.r), channel(style.color.g),
                          channel(style.color.b), channel(style.color.a));
    cairo_move_to(cairo.get(), fitted.offsetX, fitted.offsetY);
    pango_cairo_show_layout(cairo.get(), fitted.layout.get());
  }
  result.image = render::imageFromSurface(surface.get());
  return result;
}

TextLayoutReport PangoTextRasterizer::inspect(std::string_view utf8, const TextStyle& style,
                                              double boxWidth, double boxHeight,
                                              double pixelsPerUnit) {
  TextLayoutReport report;
  if (!usable(pixelsPerUnit) || pixelsPerUnit <= 0 || !usable(boxWidth) || !usable(boxHeight)) {
    return report;
  }
  const FittedLayout fitted =
      state_->fit(validUtf8(utf8), style, boxWidth, boxHeight, pixelsPerUnit);
  PangoLayout* layout = fitted.layout.get();
  report.fittedSizePx = fitted.sizePx;
  report.fits = fitted.fits;
  report.lineCount = pango_layout_get_line_count(layout);
  report.width = fitted.textWidth;
  report.height = fitted.textHeight;

  LayoutIterPtr lineIter{pango_layout_get_iter(layout)};
  do {
    PangoRectangle line{};
    pango_layout_iter_get_line_extents(lineIter.get(), nullptr, &line);
    report.lines.push_back({fromPangoUnits(line.x) + fitted.offsetX,
                            fromPangoUnits(line.y) + fitted.offsetY, fromPangoUnits(line.width),
                            fromPangoUnits(line.height)});
  } while (pango_layout_iter_next_line(lineIter.get()) != 0);

  LayoutIterPtr iter{pango_layout_get_iter(layout)};
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
    if (run == nullptr) continue;  // the end of a line
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      if ((run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) ++report.unknownGlyphs;
    }
    FontDescriptionPtr used{pango_font_describe(run->item->analysis.font)};
    const char* family = pango_font_description_get_family(used.get());
    if (family != nullptr && std::find(report.fontFamilies.begin(), report.fontFamilies.end(),
                                       family) == report.fontFamilies.end()) {
      report.fontFamilies.emplace_back(family);
    }
  } while (pango_layout_iter_next_run(iter.get()) != 0);
  return report;
}

}  // namespace pelverine::text
