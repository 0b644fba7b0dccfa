/*
 * Tests check that the face registry resolves family and style names regardless of case and falls
 * back to a default face when nothing matches. They also check that a face's metrics grow linearly
 * with point size and that shaping yields real per-glyph advances, kerning and one glyph per
 * character. Advance sums shaped glyph advances so tests can compare text widths.
 */
#include <gtest/gtest.h>

#include "font/Face.h"

namespace host::font {
namespace {

// The total is the shaped width of the whole string, so kerned pairs count at their kerned spacing
// rather than as separate letters.
double Advance(const Face& face, std::u32string_view text) {
    std::vector<ShapedGlyph> glyphs;
    face.Shape(text, glyphs);
    double sum = 0;
    for (const ShapedGlyph& g : glyphs) sum += g.advance;
    return sum;
}

TEST(FaceRegistryTest, FindsFacesByFamilyAndStyle) {
    struct Case {
        const char* family;
        const char* style;
        const char* expectFamily;
        const char* expectStyle;
        bool fallback;
    };
    // A null expectStyle checks only the family. Fallback is expected whenever the family or the
    // style found no exact match, as with an unknown style on a known family.
    const Case cases[] = {
        {"Liberation Serif", "Bold Italic", "Liberation Serif", "Bold Italic", false},
        {"liberation sans", "bold", "Liberation Sans", "Bold", false},
        {"DejaVu Sans", "Regular", "DejaVu Sans", "Book", false},  // Regular and Book name the same style
        {"DejaVu Serif", "", "DejaVu Serif", "Book", false},
        {"Liberation Mono", "Extra Condensed Hairline", "Liberation Mono", nullptr, true},
        {"No Such Family", "Bold", "Liberation Serif", "Regular", true},
        {"", "", "Liberation Serif", "Regular", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " / " + c.style);
        const FaceMatch m = FaceRegistry::Instance().Find(c.family, c.style);
        ASSERT_NE(m.face, nullptr);
        EXPECT_EQ(m.fallback, c.fallback);
        EXPECT_EQ(m.face->Family(), c.expectFamily);
        if (c.expectStyle) {
            EXPECT_EQ(m.face->Style(), c.expectStyle);
        }
    }
    // An unknown family resolves to the same object Default returns, not a copy.
    EXPECT_EQ(&FaceRegistry::Instance().Default(), FaceRegistry::Instance().Find("Nope", "").face);
    EXPECT_EQ(FaceRegistry::Instance().Find("Liberation Serif", "Bold").face,
              FaceRegistry::Instance().Find("LIBERATION SERIF", "BOLD").face);
}

TEST(FaceTest, MetricsScaleWithSizeAndAreOrdered) {
    const Face& face = FaceRegistry::Instance().Default();
    const FontMetrics m10 = face.Metrics(10), m20 = face.Metrics(20);
    EXPECT_GT(m10.ascent, 0);
    EXPECT_GT(m10.descent, 0);
    EXPECT_GT(m10.ascent, m10.capHeight);
    EXPECT_GT(m10.capHeight, m10.xHeight);
    EXPECT_GT(m10.xHeight, 0);
    EXPECT_GT(m10.spaceAdvance, 0);
    EXPECT_NE(m10.spaceGlyph, 0u);
    EXPECT_EQ(m10.spaceGlyph, face.GlyphFor(U' '));
    // Metrics are compared against this face's 2048 design units per em.
    EXPECT_EQ(m10.unitsPerEm, 2048);
    EXPECT_DOUBLE_EQ(m20.ascent, 2 * m10.ascent);
    EXPECT_DOUBLE_EQ(m20.spaceAdvance, 2 * m10.spaceAdvance);
    // A size of zero or below gives zero metrics rather than negative ones.
    EXPECT_DOUBLE_EQ(face.Metrics(0).ascent, 0);
    EXPECT_DOUBLE_EQ(face.Metrics(-3).spaceAdvance, 0);
}

TEST(FaceTest, ShapingGivesRealAdvancesAndKerning) {
    const Face& serif = FaceRegistry::Instance().Default();
    EXPECT_GT(Advance(serif, U"W"), 2 * Advance(serif, U"i"));
    // Liberation Serif kerns the pair "AV": shaped together it is narrower than its letters apart.
    EXPECT_LT(Advance(serif, U"AV"), Advance(serif, U"A") + Advance(serif, U"V"));
    const Face& bold = *FaceRegistry::Instance().Find("Liberation Serif", "Bold").face;
    EXPECT_NE(Advance(bold, U"composition"), Advance(serif, U"composition"));

    // Ligatures are off: one glyph per character, clusters in order.
    std::vector<ShapedGlyph> glyphs;
    serif.Shape(U"office", glyphs);
    ASSERT_EQ(glyphs.size(), 6u);
    for (std::uint32_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(glyphs[i].cluster, i);
    // Shaping into an already filled vector must leave only the new result, here nothing.
    serif.Shape(U"", glyphs);
    EXPECT_TRUE(glyphs.empty());
}

}  // namespace
}  // namespace host::font
