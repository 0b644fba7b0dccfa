#include <gtest/gtest.h>

#include "font/LineBreaker.h"
#include "layout/Wax.h"

#include <cmath>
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
// exactly: plain words, a tab stop, a combining mark the font places with an offset of its own, a letter the
// shaper composes with its accent into one glyph.
TEST(WaxRunTest, GlyphPositionsAreTheBreakersExactly) {
    for (const std::u32string text :
         {U"Plain words set at their widths.\r", U"A\ttab stop.\r", U"aq\u0301b mark\r", U"ae\u0301 b\r"}) {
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
                EXPECT_EQ(glyphs->GetGlyphCluster(g), set.clusters[i] - set.firstIndex) << "glyph " << g;
            }
            EXPECT_EQ(glyphs->GetGlyphCluster(-1), -1);
            EXPECT_EQ(glyphs->GetGlyphCluster(glyphs->GetGlyphCount()), -1);
        }
    }
    const Kept composed = Keep(U"ae\u0301 b\r");
    InterfacePtr<IWaxRun> run(composed.wax->QueryRun(0));
    InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
    ASSERT_LT(glyphs->GetGlyphCount(), run->GetCharCount()) << "the accented letter is one glyph";
    EXPECT_EQ(glyphs->GetGlyphCluster(2), 3) << "the space after it";
}

// A run as a client of the wax sees it, against the glyphs it was made from.
void ExpectSameGlyphs(IWaxRun* run, const host::font::GlyphRun& set) {
    InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
    ASSERT_EQ(glyphs->GetGlyphCount(), static_cast<int32>(set.glyphs.size()));
    const double origin = set.x.empty() ? 0.0 : set.x.front();
    EXPECT_EQ(run->GetXPosition().Get(), origin);
    double total = 0;
    for (size_t i = 0; i < set.glyphs.size(); ++i) {
        const auto g = static_cast<int32>(i);
        EXPECT_EQ(glyphs->GetGlyphIDs()[g], set.glyphs[i]) << "glyph " << i;
        EXPECT_EQ(glyphs->GetGlyphWidths()[g].Get(), set.advances[i]) << "glyph " << i;
        EXPECT_EQ(glyphs->GetGlyphXPositions()[g].Get(), set.x[i] - origin) << "glyph " << i;
        EXPECT_EQ(glyphs->GetGlyphMatrix(g).Tx().Get(), set.x[i]) << "glyph " << i;
        total += set.advances[i];
    }
    EXPECT_EQ(glyphs->GetTotalWidth(0).Get(), total);
}

// Glyphs a font would not give, kept as they are: ids past 16 bits beside ids that fit and kNoGlyph, more distinct
// advances than a run names by a byte, advances that differ only in their last bit or sign, x positions that do
// not follow the advances, an empty run.
TEST(WaxRunTest, UnusualGlyphsAreKeptExactly) {
    struct Glyphs {
        std::vector<uint32> ids;
        std::vector<double> advances, x;
    };
    auto following = [](std::vector<uint32> ids, std::vector<double> advances, double origin) {
        std::vector<double> x;
        for (double a : advances) {
            x.push_back(origin);
            origin += a;
        }
        return Glyphs{std::move(ids), std::move(advances), std::move(x)};
    };
    std::vector<Glyphs> runs;
    runs.push_back(following({3, 0x1FFFF, IWaxGlyphs::kNoGlyph, 0xFFFE}, {5.5, 6.25, 0, 7}, 10));
    std::vector<uint32> many(300);
    std::vector<double> distinct(300);
    for (size_t i = 0; i < many.size(); ++i) {
        many[i] = static_cast<uint32>(i % 7);
        distinct[i] = 1.0 + static_cast<double>(i) / 7.0;
    }
    runs.push_back(following(many, distinct, 40.0));
    const double a = 0.1 + 0.2, b = std::nextafter(a, 1.0);
    runs.push_back(following({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {a, b, a, b, -0.0, 0.0, a, b, a, b, -0.0, 0.0}, 0));
    runs.push_back(Glyphs{{1, 2, 3}, {4, 4, 4}, {500, 503.5, 509}});
    runs.push_back(Glyphs{});

    host::font::Line line;
    line.length = static_cast<TextIndex>(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        host::font::GlyphRun run;
        run.face = &FaceRegistry::Instance().Default();
        run.pointSize = 10;
        run.firstIndex = static_cast<TextIndex>(r);
        run.charCount = 1;
        run.glyphs = runs[r].ids;
        run.advances = runs[r].advances;
        run.x = runs[r].x;
        line.runs.push_back(run);
    }
    InterfacePtr<WaxLine> wax(new WaxLine(nullptr, line, 0, 20, 12, 1000));
    ASSERT_EQ(wax->GetRunCount(), static_cast<int32>(runs.size()));
    for (int32 r = 0; r < wax->GetRunCount(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        InterfacePtr<IWaxRun> run(wax->QueryRun(r));
        ExpectSameGlyphs(run, line.runs[static_cast<size_t>(r)]);
        EXPECT_EQ(run->TextOrigin(), r);
    }
}

}  // namespace
}  // namespace host::layout
