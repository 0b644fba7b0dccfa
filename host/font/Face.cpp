/*
 * Finds font faces by family and style through fontconfig, loads them with FreeType and HarfBuzz,
 * and shapes text with them. FaceRegistry::Find asks Impl::Match for the file fontconfig offers,
 * checks that the family and style really match, and loads the file through Load, which keeps each
 * face by file and face index. When the match fails, Find uses Default() instead. Every answer is
 * memoised in `lookups`, and each fallback is recorded once in `standIns`. Load reads the
 * design-unit metrics once, Metrics scales them to a point size, and Shape reuses a per-thread
 * buffer and a shape plan cached in the face's HbObjects.
 */
#include "font/Face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <utility>

namespace host::font {

namespace {

constexpr const char* kDefaultFamily = "Liberation Serif";
constexpr const char* kDefaultStyle = "Regular";
constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Style names that all mean the plain upright style.
bool IsRegularName(std::string_view lowered) {
    // Callers pass names already lowered, so "Book" only matches after Lower.
    return lowered.empty() || lowered == "regular" || lowered == "book" || lowered == "normal" || lowered == "roman";
}

bool SameStyle(std::string_view a, std::string_view b) {
    // For example, "Bold" and "bold" match, and "Book" and "" match because both are upright
    // synonyms.
    const std::string la = Lower(a), lb = Lower(b);
    return la == lb || (IsRegularName(la) && IsRegularName(lb));
}

// Every value of a multi-valued string property of a fontconfig pattern.
std::vector<std::string> PatternStrings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    // The index walks the values until fontconfig stops reporting a match, meaning there are no
    // more values.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// One reusable shaping buffer; the host is single-threaded but a per-thread buffer costs nothing.
hb_buffer_t* ShapingBuffer() {
    struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    };
    // Each thread creates its buffer on its first call and destroys it at thread exit.
    thread_local Holder holder;
    return holder.buffer;
}

}  // namespace

struct Face::HbObjects {
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    // The shaping plan for the segment properties last met (the words of one script share it): looked up in
    // the face's own cache only when they change, not once per word.
    hb_shape_plan_t* plan = nullptr;
    // Starts as the default properties. The first Shape still builds a plan because `plan` is
    // null.
    hb_segment_properties_t planProps = HB_SEGMENT_PROPERTIES_DEFAULT;
    ~HbObjects() {
        hb_shape_plan_destroy(plan);
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

Face::~Face() {
    hb_.reset();
    if (ftFace_) FT_Done_Face(ftFace_);
}

FontMetrics Face::Metrics(double pointSize) const {
    FontMetrics m;
    m.unitsPerEm = unitsPerEm_;
    m.spaceGlyph = spaceGlyph_;
    // Written as a negation so that NaN, zero and negative sizes all return here, with only
    // unitsPerEm and spaceGlyph set.
    if (!(pointSize > 0)) return m;
    // For example, at 12 pt with 2048 units per em, an ascent of 1825 units becomes 1825 × 12 /
    // 2048 ≈ 10.69 pt.
    const double scale = pointSize / unitsPerEm_;
    m.ascent = ascentUnits_ * scale;
    m.descent = descentUnits_ * scale;
    m.lineGap = lineGapUnits_ * scale;
    m.capHeight = capHeightUnits_ * scale;
    m.xHeight = xHeightUnits_ * scale;
    m.spaceAdvance = spaceAdvance_ * scale;
    return m;
}

std::uint32_t Face::GlyphFor(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hb_->font, codePoint, &glyph) ? glyph : 0;
}

void Face::Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const {
    out.clear();
    if (text.empty()) return;
    // A value of 0 over the whole buffer switches off standard and contextual ligatures.
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_buffer_t* buffer = ShapingBuffer();
    // Clearing the contents keeps the buffer's allocation for the next call.
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // The direction is set first, so guessing fills in only the script and language from the text.
    hb_buffer_guess_segment_properties(buffer);
    hb_segment_properties_t props;
    hb_buffer_get_segment_properties(buffer, &props);
    // The plan is replaced only when the segment properties change. Consecutive words of one
    // script reuse it, and the cached lookup returns the face's own plan for those properties and
    // features.
    if (!hb_->plan || !hb_segment_properties_equal(&props, &hb_->planProps)) {
        hb_shape_plan_destroy(hb_->plan);
        hb_->plan = hb_shape_plan_create_cached2(hb_->face, &props, kFeatures, 2, nullptr, 0, nullptr);
        hb_->planProps = props;
    }
    hb_shape_plan_execute(hb_->plan, hb_->font, buffer, kFeatures, 2);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // Both calls write the same glyph count.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    out.resize(count);
    for (unsigned i = 0; i < count; ++i)
        out[i] = ShapedGlyph{infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, infos[i].cluster};
}

struct FaceRegistry::Impl {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;  // by file and face index
    std::map<std::pair<std::string, std::string>, FaceMatch> lookups;    // by lowered family and style
    std::vector<FaceRegistry::StandIn> standIns;                          // the lookups that fell back, as asked
    const Face* defaultFace = nullptr;
    int nextId = 1;

    // The file fontconfig offers for the family and style; whether the family and the style matched exactly.
    struct Candidate {
        std::string path;
        int index = 0;
        bool familyMatches = false;
        bool styleMatches = false;
    };
    Candidate Match(std::string_view family, std::string_view style) const {
        Candidate found;
        // Without a fontconfig configuration the candidate stays empty: no path, and both flags
        // false.
        if (!config) return found;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
        // Upright synonyms are asked for as the default style name, so fontconfig gets one
        // spelling.
        const std::string wanted = IsRegularName(Lower(style)) ? std::string(kDefaultStyle) : std::string(style);
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(wanted.c_str()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFontMatch returns the best font even from another family, which is why the family
        // names are compared below.
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return found;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
            const std::string lowFamily = Lower(family);
            for (const std::string& f : PatternStrings(match, FC_FAMILY))
                found.familyMatches = found.familyMatches || Lower(f) == lowFamily;
            for (const std::string& s : PatternStrings(match, FC_STYLE))
                found.styleMatches = found.styleMatches || SameStyle(s, style);
        }
        FcPatternDestroy(match);
        return found;
    }
};

FaceRegistry& FaceRegistry::Instance() {
    // Never destroyed: faces must outlive every other static that may still draw or measure at exit (Cairo
    // font faces made from FreeTypeFace(), caches of other parts).
    static FaceRegistry* const registry = new FaceRegistry;
    return *registry;
}

FaceRegistry::FaceRegistry() : impl_(std::make_unique<Impl>()) {
    // A FreeType failure throws. A fontconfig failure only leaves `config` null, which makes Match
    // return an empty candidate.
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType could not be initialised");
    impl_->config = FcInitLoadConfigAndFonts();
}

FaceRegistry::~FaceRegistry() {
    impl_->faces.clear();
    if (impl_->config) FcConfigDestroy(impl_->config);
    FT_Done_FreeType(impl_->library);
}

const Face* FaceRegistry::Load(const std::string& path, int faceIndex) {
    auto key = std::make_pair(path, faceIndex);
    // Failed loads are not stored, so a bad file is tried again on each call.
    if (auto it = impl_->faces.find(key); it != impl_->faces.end()) return it->second.get();

    FT_Face ft = nullptr;
    if (FT_New_Face(impl_->library, path.c_str(), faceIndex, &ft) != 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    // Rejects an unreadable file and a face with zero units per em, which Metrics divides by.
    if (hb_blob_get_length(blob) == 0 || ft->units_per_EM == 0) {
        hb_blob_destroy(blob);
        FT_Done_Face(ft);
        return nullptr;
    }
    std::unique_ptr<Face> face(new Face);
    face->ftFace_ = ft;
    face->hb_ = std::make_unique<Face::HbObjects>();
    face->hb_->face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    hb_blob_destroy(blob);
    face->hb_->font = hb_font_create(face->hb_->face);
    face->unitsPerEm_ = ft->units_per_EM;
    // A scale equal to the units per em makes HarfBuzz report advances and extents in design
    // units.
    hb_font_set_scale(face->hb_->font, face->unitsPerEm_, face->unitsPerEm_);

    face->id_ = impl_->nextId++;
    face->path_ = path;
    face->faceIndex_ = faceIndex;
    face->family_ = ft->family_name ? ft->family_name : "";
    face->style_ = ft->style_name ? ft->style_name : "";
    face->ascentUnits_ = ft->ascender;
    // FreeType gives the descender as a negative value; it is stored positive.
    face->descentUnits_ = -ft->descender;
    // The line gap is the height minus the ascent-to-descent span, floored at 0. For example,
    // height 2355, ascender 1825 and descender -443 give 2355 − 2268 = 87.
    face->lineGapUnits_ = std::max(0, ft->height - (ft->ascender - ft->descender));

    // When the face has no glyph for the space, GlyphFor returns 0, so the space advance is that
    // of glyph 0.
    face->spaceGlyph_ = face->GlyphFor(U' ');
    face->spaceAdvance_ = hb_font_get_glyph_h_advance(face->hb_->font, face->spaceGlyph_);
    face->hyphenGlyph_ = face->GlyphFor(U'-');
    face->hyphenAdvance_ = hb_font_get_glyph_h_advance(face->hb_->font, face->hyphenGlyph_);

    // Cap and x heights from the OS/2 table when it has them (version 2 on), otherwise from the outlines of
    // 'H' and 'x'.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    auto glyphTop = [&](char32_t c) -> std::int32_t {
        hb_glyph_extents_t extents{};
        // `y_bearing` is the glyph's top above the baseline; 0 is used when the extents are
        // unavailable.
        return hb_font_get_glyph_extents(face->hb_->font, face->GlyphFor(c), &extents) ? extents.y_bearing : 0;
    };
    // Only OS/2 version 2 and later carries sCapHeight and sxHeight; a zero value also falls back
    // to the outline.
    face->capHeightUnits_ = os2 && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight : glyphTop(U'H');
    face->xHeightUnits_ = os2 && os2->version >= 2 && os2->sxHeight > 0 ? os2->sxHeight : glyphTop(U'x');

    const Face* result = face.get();
    impl_->faces.emplace(std::move(key), std::move(face));
    return result;
}

const Face& FaceRegistry::Default() {
    if (impl_->defaultFace) return *impl_->defaultFace;
    Impl::Candidate c = impl_->Match(kDefaultFamily, kDefaultStyle);
    // fontconfig's file is used only if it really is the default family. Otherwise the fixed path
    // is tried, then whatever serif font fontconfig offers.
    const Face* face = c.familyMatches ? Load(c.path, c.index) : nullptr;
    if (!face) face = Load(kDefaultPath, 0);
    if (!face) {
        // The generic family is accepted without checking its name, since any file offered will
        // do.
        c = impl_->Match("serif", "");
        if (!c.path.empty()) face = Load(c.path, c.index);
    }
    if (!face) throw std::runtime_error("no usable font: neither Liberation Serif nor any serif font could be loaded");
    impl_->defaultFace = face;
    return *face;
}

FaceMatch FaceRegistry::Find(std::string_view family, std::string_view style) {
    // The key is the lowered family plus the lowered style, or an empty style for upright
    // synonyms. So "Regular" and "Book" share one entry.
    auto key = std::make_pair(Lower(family), IsRegularName(Lower(style)) ? std::string() : Lower(style));
    if (auto it = impl_->lookups.find(key); it != impl_->lookups.end()) return it->second;

    FaceMatch match;
    if (!family.empty()) {
        const Impl::Candidate c = impl_->Match(family, style);
        if (c.familyMatches) match.face = Load(c.path, c.index);
        // A face of the right family with another style still counts as a fallback. For example,
        // asking for "Bold" when only the upright face exists returns the upright face with
        // `fallback` true.
        match.fallback = !(match.face && c.styleMatches);
    }
    if (!match.face) {
        match.face = &Default();
        match.fallback = true;
    }
    if (match.fallback && !family.empty()) {
        std::string asked(family);
        // The style is named only when a non-upright style was asked for, giving for example
        // "Family Bold".
        if (!key.second.empty()) asked += " " + std::string(style);
        impl_->standIns.push_back({std::move(asked), match.face});
    }
    impl_->lookups.emplace(std::move(key), match);
    return match;
}

// Returns a copy of the list.
std::vector<FaceRegistry::StandIn> FaceRegistry::StandIns() const { return impl_->standIns; }

}  // namespace host::font
