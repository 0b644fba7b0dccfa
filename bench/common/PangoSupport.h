// Pango, set up to measure as the host does, for the benchmarks that compare with it. Pango is a
// benchmark-only dependency: CORVANE_BENCH_PANGO is defined, and the rest of this header is there, only where
// the build found it (pkg-config pangocairo and pangoft2).
#pragma once

#if defined(CORVANE_HAVE_PANGO) && __has_include(<pango/pangocairo.h>)
#define CORVANE_BENCH_PANGO 1

#include <pango/pangocairo.h>

#include <memory>
#include <string>

namespace bench_pango {

// A font description, freed when it goes.
using Font = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

inline Font MakeFont(const std::string& description) {
    return Font(pango_font_description_from_string(description.c_str()), &pango_font_description_free);
}

// A context at 72 dpi (one pixel a point) with unhinted metrics and outlines, as the host measures text.
class Context {
public:
    Context() : fFontMap(pango_cairo_font_map_new()) {
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fFontMap), 72);
        fContext = pango_font_map_create_context(fFontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(fContext, options);  // the context keeps a copy
        cairo_font_options_destroy(options);
    }
    ~Context() {
        g_object_unref(fContext);
        g_object_unref(fFontMap);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The number of lines of `text` (UTF-8) in `font`, word-wrapped at `width` points with the first line
    // indented by `indent`, justified or not.
    int LineCount(const std::string& text, const PangoFontDescription* font, double width, bool justify,
                  double indent = 0) const {
        PangoLayout* layout = pango_layout_new(fContext);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_indent(layout, static_cast<int>(indent * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_justify(layout, justify);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        const int lines = pango_layout_get_line_count(layout);
        g_object_unref(layout);
        return lines;
    }

private:
    PangoFontMap* fFontMap;
    PangoContext* fContext = nullptr;
};

}  // namespace bench_pango

#endif
