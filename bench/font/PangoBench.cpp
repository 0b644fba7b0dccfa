// The same paragraphs as LineBreakerBench.cpp laid out by Pango (word wrap, 240 pt, Liberation Serif 10 pt at
// 72 dpi, unhinted metrics), for a per-line comparison. Built only where the build found Pango (pkg-config
// pangocairo and pangoft2), which is a benchmark-only dependency.
#if defined(CORVANE_HAVE_PANGO) && __has_include(<pango/pangocairo.h>)
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "Prose.h"

namespace {

constexpr double kWidth = 240;

void BM_PangoLayoutParagraphs(benchmark::State& state) {
  PangoFontMap* fontMap = pango_cairo_font_map_new();
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
  PangoContext* context = pango_font_map_create_context(fontMap);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Serif 10");
  const bool justify = state.range(0) == 0;

  const std::vector<std::string> paragraphs = bench_font::Paragraphs();
  std::int64_t lines = 0;
  for (auto _ : state) {
    for (const std::string& p : paragraphs) {
      PangoLayout* layout = pango_layout_new(context);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_width(layout, static_cast<int>(kWidth * PANGO_SCALE));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
      pango_layout_set_justify(layout, justify);
      pango_layout_set_text(layout, p.c_str(), static_cast<int>(p.size()));
      lines += pango_layout_get_line_count(layout);
      g_object_unref(layout);
    }
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  pango_font_description_free(font);
  cairo_font_options_destroy(options);
  g_object_unref(context);
  g_object_unref(fontMap);
}
BENCHMARK(BM_PangoLayoutParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
