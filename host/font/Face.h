// Font faces: loading (FreeType), shaping (HarfBuzz) and metrics, owned by a process-wide registry.
//
// A Face is one font file (or one face of a collection). Faces are created only by the FaceRegistry, which
// owns them until the process ends, so a `const Face*` stays valid everywhere and can be stored freely.
// Everything here is single-threaded, like the rest of the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;  // FreeType's face record; FT_Face is a pointer to it.

namespace host::font {

// Glyph id that draws nothing: used for characters that have no glyph of their own (tab, paragraph mark,
// forced break, untaken soft hyphen, inline objects). Equals -1 when read as a signed 32-bit id.
inline constexpr std::uint32_t kNoGlyph = 0xFFFFFFFFu;

// Vertical and horizontal metrics of a face at one point size, in points.
struct FontMetrics {
    double ascent = 0;             // above the baseline, positive
    double descent = 0;            // below the baseline, positive
    double lineGap = 0;            // extra gap the font recommends between lines
    double capHeight = 0;          // height of flat capitals
    double xHeight = 0;            // height of flat lower-case letters
    int unitsPerEm = 0;            // design units per em (independent of the size)
    std::uint32_t spaceGlyph = 0;  // glyph id of U+0020
    double spaceAdvance = 0;       // advance of the space glyph
};

// One glyph as the shaper returns it, in font design units (unscaled, unhinted, so that widths are exactly
// proportional to the point size).
struct ShapedGlyph {
    std::uint32_t id = 0;
    std::int32_t advance = 0;   // horizontal advance, design units
    std::int32_t xOffset = 0;   // horizontal displacement from the pen position, design units
    std::uint32_t cluster = 0;  // index of the first character of the glyph's cluster, within the shaped text
};

class Face {
public:
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Small number unique within the process; used as a cache key.
    int Id() const { return id_; }
    const std::string& Family() const { return family_; }
    const std::string& Style() const { return style_; }
    const std::string& FilePath() const { return path_; }
    int FaceIndex() const { return faceIndex_; }

    int UnitsPerEm() const { return unitsPerEm_; }
    // Metrics at `pointSize` (points). A size that is not positive gives zero metrics.
    FontMetrics Metrics(double pointSize) const;

    // Design-unit values behind Metrics(): ascent and descent (both positive), the space glyph and its advance.
    std::int32_t AscentUnits() const { return ascentUnits_; }
    std::int32_t DescentUnits() const { return descentUnits_; }
    std::uint32_t SpaceGlyph() const { return spaceGlyph_; }
    std::int32_t SpaceAdvanceUnits() const { return spaceAdvance_; }
    // Glyph shown when a line ends at a hyphenation point or a soft hyphen (the face's U+002D).
    std::uint32_t HyphenGlyph() const { return hyphenGlyph_; }
    std::int32_t HyphenAdvanceUnits() const { return hyphenAdvance_; }

    // Glyph id of a code point, 0 (.notdef) when the face has none.
    std::uint32_t GlyphFor(char32_t codePoint) const;

    // Shapes left-to-right text into `out` (replaced). Kerning is applied; ligatures are switched off so that
    // Latin text keeps one glyph per character, which callers that map characters to glyphs by position rely on.
    void Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const;

    // The FreeType face, for drawing (e.g. with Cairo). Owned by the face; do not free or resize it.
    FT_FaceRec_* FreeTypeFace() const { return ftFace_; }

private:
    friend class FaceRegistry;
    Face() = default;

    int id_ = 0;
    std::string family_, style_, path_;
    int faceIndex_ = 0;
    int unitsPerEm_ = 1000;
    std::int32_t ascentUnits_ = 0, descentUnits_ = 0, lineGapUnits_ = 0, capHeightUnits_ = 0, xHeightUnits_ = 0;
    std::uint32_t spaceGlyph_ = 0, hyphenGlyph_ = 0;
    std::int32_t spaceAdvance_ = 0, hyphenAdvance_ = 0;
    FT_FaceRec_* ftFace_ = nullptr;
    struct HbObjects;
    std::unique_ptr<HbObjects> hb_;
};

// Result of looking a face up by name.
struct FaceMatch {
    const Face* face = nullptr;  // never null
    // True when the exact family and style were not found: `face` is then the closest style of the same family
    // or, for an unknown family, the default face (Liberation Serif Regular).
    bool fallback = false;
};

// Owns every face of the process. Faces are loaded on first use and live until the process ends (the registry
// is never destroyed).
class FaceRegistry {
public:
    static FaceRegistry& Instance();

    // Family and style names as the font names them ("Liberation Serif", "Bold Italic"), compared without
    // regard to case; "Regular", "Book", "Normal", "Roman" and an empty style name all mean the upright style.
    // Never fails: see FaceMatch::fallback.
    FaceMatch Find(std::string_view family, std::string_view style);

    // Liberation Serif Regular (or, on a system without it, the font the system offers for "serif").
    const Face& Default();

    // A font asked for by name that the system does not have, and the face that stands in for it.
    struct StandIn {
        std::string asked;  // the family, with the style when one other than the upright was asked for
        const Face* used = nullptr;
    };
    // Every font asked for so far that stood in for another, each once, in the order first asked.
    std::vector<StandIn> StandIns() const;

    ~FaceRegistry();
    FaceRegistry(const FaceRegistry&) = delete;
    FaceRegistry& operator=(const FaceRegistry&) = delete;

private:
    FaceRegistry();
    const Face* Load(const std::string& path, int faceIndex);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::font
