#include <gtest/gtest.h>

#include "font/LineBreaker.h"
#include "layout/Wax.h"

#include <string>
#include <vector>

namespace host::layout {
namespace {

using host::font::FaceRegistry;

// A line as the breaker sets it, and as a wax line keeps it (without a parcel).
struct Kept {
    host::font::Line line;
    InterfacePtr<WaxLine> wax;
};

Kept Keep(const std::u32string& text) {
    host::font::CharStyle style;
    style.face = &FaceRegistry::Instance().Default();
    style.pointSize = 10;
    const std::vector<host::font::StyleRun> runs{{0, static_cast<TextIndex>(text.size()), style}};
    host::font::LineBreaker breaker;
    EXPECT_TRUE(breaker.Prepare(host::font::Paragraph{text, 0, runs, {}, {}}));
    Kept k;
    k.line = breaker.NextLine(0, 1000, true);
    k.wax.reset(new WaxLine(nullptr, k.line, 0, 20, 12, 1000));
    return k;
}

// Whether a wax line keeps every x position or adds the advances up again, its runs answer the breaker's values
// exactly: plain words, a tab stop, a combining mark the font places with an offset of its own.
TEST(WaxRunTest, GlyphPositionsAreTheBreakersExactly) {
    for (const std::u32string text : {U"Plain words set at their widths.\r", U"A\ttab stop.\r", U"aq\u0301b mark\r"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const Kept k = Keep(text);
        ASSERT_EQ(k.wax->GetRunCount(), static_cast<int32>(k.line.runs.size()));
        for (int32 r = 0; r < k.wax->GetRunCount(); ++r) {
            const host::font::GlyphRun& set = k.line.runs[static_cast<size_t>(r)];
            InterfacePtr<IWaxRun> run(k.wax->QueryRun(r));
            InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
            ASSERT_EQ(glyphs->GetGlyphCount(), static_cast<int32>(set.glyphs.size()));
            const double origin = set.x.empty() ? 0.0 : set.x.front();
            EXPECT_EQ(run->GetXPosition().Get(), origin);
            const PMReal* xs = glyphs->GetGlyphXPositions();
            const PMReal* widths = glyphs->GetGlyphWidths();
            for (int32 g = 0; g < glyphs->GetGlyphCount(); ++g) {
                const auto i = static_cast<size_t>(g);
                EXPECT_EQ(glyphs->GetGlyphIDs()[g], set.glyphs[i]);
                EXPECT_EQ(widths[g].Get(), set.advances[i]);
                EXPECT_EQ(xs[g].Get(), set.x[i] - origin);
                EXPECT_EQ(glyphs->GetGlyphMatrix(g).Tx().Get(), set.x[i]);
            }
        }
    }
}

}  // namespace
}  // namespace host::layout
