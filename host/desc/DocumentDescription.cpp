#include "desc/DocumentDescription.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "db/DataBase.h"
#include "db/IDocument.h"
#include "layout/IGeneratedStories.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/LayoutIDs.h"
#include "layout/LayoutModel.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IFootnoteOptions.h"
#include "text/IIndexOptions.h"
#include "text/IStoryList.h"
#include "text/IStoryThreads.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace host::desc {

UID Built::Story(const std::string& name) const {
    for (const auto& [n, uid] : stories)
        if (n == name) return uid;
    return kInvalidUID;
}

namespace {

using Json = nlohmann::ordered_json;

// Every problem of a description ends the reading with this, naming where it is.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DescriptionError(where + ": " + what);
}

double Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "a number is expected");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(where, "the number is not finite");
    return v;
}

int32 Integer(const Json& j, const std::string& where, int32 lo, int32 hi) {
    const double v = Number(j, where);
    if (v != std::floor(v) || v < lo || v > hi)
        Fail(where, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " is expected");
    return static_cast<int32>(v);
}

// A distance on a page: a number from 0 to the largest page size.
constexpr double kLargestDistance = 8640;
double Distance(const Json& j, const std::string& where) {
    const double v = Number(j, where);
    if (v < 0 || v > kLargestDistance) Fail(where, "a distance from 0 to 8640 points is expected");
    return v;
}

std::string Text(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "a string is expected");
    return j.get<std::string>();
}

void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!obj.is_object()) Fail(where, "an object is expected");
    for (const auto& item : obj.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || item.key() == a;
        if (!ok) Fail(where, "unknown key \"" + item.key() + "\"");
    }
}

// Margins and insets: a number for all four sides, [top, left, bottom, right] or {"top": ..}. Returned as a
// PMRect of distances (left, top, right, bottom).
PMRect Sides(const Json& j, const std::string& where) {
    if (j.is_number()) {
        const double v = Distance(j, where);
        return PMRect(v, v, v, v);
    }
    double t = 0, l = 0, b = 0, r = 0;
    if (j.is_array()) {
        if (j.size() != 4) Fail(where, "[top, left, bottom, right] is expected");
        t = Distance(j[0], where), l = Distance(j[1], where), b = Distance(j[2], where), r = Distance(j[3], where);
    } else {
        CheckKeys(j, where, {"top", "left", "bottom", "right"});
        if (j.contains("top")) t = Distance(j["top"], where + ".top");
        if (j.contains("left")) l = Distance(j["left"], where + ".left");
        if (j.contains("bottom")) b = Distance(j["bottom"], where + ".bottom");
        if (j.contains("right")) r = Distance(j["right"], where + ".right");
    }
    return PMRect(l, t, r, b);
}

// ---- Attributes ----

struct AttrName {
    const char* name;
    std::vector<ClassID> classes;
};

const std::vector<AttrName>& AttrNames() {
    static const std::vector<AttrName> names = {
        {"font", {kTextAttrFontFamilyBoss}},
        {"fontStyle", {kTextAttrFontStyleBoss}},
        {"size", {kTextAttrPointSizeBoss}},
        {"tracking", {kTextAttrTrackingBoss}},
        {"hscale", {kTextAttrXGlyphScaleBoss}},
        {"vscale", {kTextAttrYGlyphScaleBoss}},
        {"leading", {kTextAttrLeadingBoss}},
        {"autoLeading", {kTextAttrAutoLeadingBoss}},
        {"spaceBefore", {kTextAttrSpaceBeforeBoss}},
        {"spaceAfter", {kTextAttrSpaceAfterBoss}},
        {"spaceBetween", {kTextAttrSpaceBetweenParasBoss}},
        {"minSpaceBeforeFootnote", {kTextAttrMinSpaceBeforeFootnoteBoss}},
        {"wordSpacing", {kTextAttrWordSpaceMinBoss, kTextAttrWordSpaceDesiredBoss, kTextAttrWordSpaceMaxBoss}},
        {"letterSpacing", {kTextAttrLetterSpaceMinBoss, kTextAttrLetterSpaceDesiredBoss, kTextAttrLetterSpaceMaxBoss}},
        {"glyphScaling", {kTextAttrGlyphScaleMinBoss, kTextAttrGlyphScaleDesiredBoss, kTextAttrGlyphScaleMaxBoss}},
        {"keepLines", {kTextAttrKeepLinesTogetherBoss, kTextAttrKeepFirstLinesBoss, kTextAttrKeepLastLinesBoss}},
        {"keepWithNext", {kTextAttrKeepWithNextBoss}},
        {"keepWithPrevious", {kTextAttrKeepBoss}},
        {"keepRows", {kTextAttrKeepRowsTogetherBoss}},
        {"grid", {kTextAttrGridAlignmentBoss}},
        {"gridFirstLineOnly", {kTextAttrGridSecondBoss}},
        {"align", {kTextAttrAlignmentBoss}},
        {"leftIndent", {kTextAttrLeftIndentBoss}},
        {"rightIndent", {kTextAttrRightIndentBoss}},
        {"firstIndent", {kTextAttrFirstLineIndentBoss}},
        {"hyphenate", {kTextAttrHyphenationBoss}},
        {"start", {kTextAttrStartPositionBoss}},
    };
    return names;
}

// One attribute object for a class and a value; an error naming the limits when the value is refused.
void AddAttr(AttributeBossList* list, ClassID cls, double value, const std::string& where) {
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
    InterfacePtr<IPMUnknown> attr;
    if (info) {
        switch (info->kind) {
        case TextAttrClassInfo::kReal: attr.reset(TextAttr::CreateReal(cls, value)); break;
        case TextAttrClassInfo::kBoolean: attr.reset(TextAttr::CreateBoolean(cls, value != 0 ? kTrue : kFalse)); break;
        case TextAttrClassInfo::kInt16:
            attr.reset(TextAttr::CreateInt16(cls, static_cast<int16>(std::clamp(std::lround(value), -32768L, 32767L))));
            break;
        case TextAttrClassInfo::kRowInt32:
            attr.reset(TextAttr::CreateRowInt32(cls, static_cast<int32>(std::lround(value))));
            break;
        case TextAttrClassInfo::kGrid:
            attr.reset(TextAttr::CreateGrid(cls, static_cast<int32>(std::lround(value))));
            break;
        default: break;
        }
    }
    if (!attr) {
        std::ostringstream msg;
        msg << "the value " << value << " is refused";
        if (info) msg << " (allowed: " << info->minimum << " to " << info->maximum << ")";
        Fail(where, msg.str());
    }
    list->ApplyAttribute(attr);
}

double Keyword(const Json& j, const std::string& where, std::initializer_list<std::pair<const char*, double>> words) {
    if (j.is_number()) return Number(j, where);
    const std::string s = Text(j, where);
    for (const auto& [w, v] : words)
        if (s == w) return v;
    std::string list;
    for (const auto& [w, v] : words) list += std::string(list.empty() ? "" : ", ") + w;
    Fail(where, "\"" + s + "\" is not one of " + list);
}

// Reads an attribute object ({"size": 10, "align": "justify", ...}) into a list.
void ReadAttrs(const Json& j, const std::string& where, AttributeBossList* list) {
    if (!j.is_object()) Fail(where, "an object of attributes is expected");
    for (const auto& item : j.items()) {
        const std::string key = item.key();
        const std::string at = where + "." + key;
        const Json& v = item.value();
        const AttrName* an = nullptr;
        for (const AttrName& n : AttrNames())
            if (key == n.name) an = &n;
        if (!an) Fail(at, "unknown attribute");
        const ClassID cls = an->classes.front();
        if (cls == kTextAttrFontFamilyBoss || cls == kTextAttrFontStyleBoss) {
            const std::string s = Text(v, at);
            if (s.empty()) Fail(at, "must not be empty");
            InterfacePtr<IPMUnknown> attr(TextAttr::CreateString(cls, PMString(s)));
            if (!attr) Fail(at, "refused");
            list->ApplyAttribute(attr);
        } else if (an->classes.size() == 3 && key != "keepLines") {
            if (!v.is_array() || v.size() != 3) Fail(at, "[minimum, desired, maximum] is expected");
            const double a = Number(v[0], at), b = Number(v[1], at), c = Number(v[2], at);
            if (!(a <= b && b <= c)) Fail(at, "minimum <= desired <= maximum is expected");
            AddAttr(list, an->classes[0], a, at);
            AddAttr(list, an->classes[1], b, at);
            AddAttr(list, an->classes[2], c, at);
        } else if (key == "keepLines") {
            // false, true (first and last 2), "all", or {"first": n, "last": m}.
            if (v.is_boolean()) {
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, v.get<bool>() ? 1 : 0, at);
            } else if (v.is_string()) {
                if (Text(v, at) != "all") Fail(at, "\"all\", true, false or {\"first\": n, \"last\": m} is expected");
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, 1, at);
                const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(kTextAttrKeepFirstLinesBoss);
                AddAttr(list, kTextAttrKeepFirstLinesBoss, info ? info->maximum : 50, at);
                AddAttr(list, kTextAttrKeepLastLinesBoss, info ? info->maximum : 50, at);
            } else {
                CheckKeys(v, at, {"first", "last"});
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, 1, at);
                if (v.contains("first"))
                    AddAttr(list, kTextAttrKeepFirstLinesBoss, Number(v["first"], at + ".first"), at + ".first");
                if (v.contains("last"))
                    AddAttr(list, kTextAttrKeepLastLinesBoss, Number(v["last"], at + ".last"), at + ".last");
            }
        } else if (key == "leading") {
            AddAttr(list, cls, Keyword(v, at, {{"auto", -1}}), at);
        } else if (key == "align") {
            AddAttr(list, cls,
                    Keyword(v, at, {{"left", 0}, {"center", 1}, {"right", 2}, {"justify", 3}, {"justify-all", 4}}), at);
        } else if (key == "grid") {
            AddAttr(list, cls, Keyword(v, at, {{"none", 0}, {"baseline", 1}}), at);
        } else if (key == "start") {
            AddAttr(list, cls, Keyword(v, at, {{"anywhere", 0}, {"column", 1}, {"frame", 2}, {"page", 3}}), at);
        } else if (v.is_boolean()) {
            const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
            if (!info || info->kind != TextAttrClassInfo::kBoolean) Fail(at, "a number is expected");
            AddAttr(list, cls, v.get<bool>() ? 1 : 0, at);
        } else {
            AddAttr(list, cls, Number(v, at), at);
        }
    }
}

// ---- Stories ----

struct Insertion {
    enum Kind { kFootnote, kTable, kInline };
    TextIndex at = 0;
    Kind kind = kFootnote;
    Json data;  // the table, the footnote's paragraphs, or the inline object
    std::string where;
};

struct StoryBuild {
    std::u32string text;  // primary text, paragraph marks included (the last one is the story's own)
    struct Para {
        TextIndex start;
        int32 length;
        UID style;
        AttributeBossList attrs;
        std::vector<std::tuple<TextIndex, int32, AttributeBossList>> runs;
    };
    std::vector<Para> paras;
    std::vector<Insertion> insertions;
};

class Reader {
public:
    explicit Reader(IDataBase* db) : fDB(db) {}

    void Read(const Json& root, Built* built) {
        CheckKeys(
            root, "description",
            {"page", "pages", "pagesPerSpread", "masters", "baselineGrid", "footnoteOptions", "paragraphStyles",
             "characterStyles", "stories", "frames", "graphics", "contents", "index", "indexOptions", "defaultStyle"});
        ReadPage(root);
        if (root.contains("footnoteOptions")) ReadFootnoteOptions(root["footnoteOptions"]);
        if (root.contains("baselineGrid")) ReadGrid(root["baselineGrid"]);
        if (root.contains("paragraphStyles")) ReadParagraphStyles(root["paragraphStyles"]);
        if (root.contains("characterStyles")) ReadCharacterStyles(root["characterStyles"]);
        if (root.contains("defaultStyle"))
            fDefaultStyle = ParaStyle(Text(root["defaultStyle"], "defaultStyle"), "defaultStyle");
        if (root.contains("indexOptions")) ReadIndexOptions(root["indexOptions"]);
        if (root.contains("masters")) ReadMasters(root["masters"]);
        ReadPages(root);
        if (root.contains("stories")) {
            const Json& stories = root["stories"];
            if (!stories.is_object()) Fail("stories", "an object of named stories is expected");
            for (const auto& item : stories.items()) BuildStory(item.key(), item.value(), built);
        }
        // Generated stories are made empty now and filled once the layout exists.
        std::vector<std::pair<UID, UID>> contents;  // (contents style, story)
        if (root.contains("contents")) {
            const Json& list = root["contents"].is_array() ? root["contents"] : Json::array({root["contents"]});
            for (size_t i = 0; i < list.size(); ++i)
                contents.push_back(ReadContents(list[i], "contents[" + std::to_string(i) + "]", built));
        }
        std::pair<UID, std::vector<GeneratedStories::IndexTopic>> index;
        if (root.contains("index")) index = ReadIndex(root["index"], built);
        ThreadInlineFrames(*built);
        if (root.contains("frames")) ReadFrames(root["frames"], built, false, kInvalidUID);
        if (root.contains("graphics")) ReadGraphics(root["graphics"], false, kInvalidUID);
        for (const auto& [style, story] : contents)
            if (GeneratedStories::BuildContents(fDB, style, story) != kSuccess)
                Fail("contents", "the contents could not be generated");
        if (index.first.IsValid() && GeneratedStories::BuildIndex(fDB, index.first, index.second) != kSuccess)
            Fail("index", "the index could not be generated");
    }

private:
    // ---- Pages and masters ----

    void ReadPage(const Json& root) {
        if (!root.contains("page")) return;
        const Json& p = root["page"];
        CheckKeys(p, "page", {"width", "height", "margins"});
        if (p.contains("width")) fWidth = Number(p["width"], "page.width");
        if (p.contains("height")) fHeight = Number(p["height"], "page.height");
        if (!(fWidth >= 1 && fWidth <= 8640) || !(fHeight >= 1 && fHeight <= 8640))
            Fail("page", "width and height from 1 to 8640 points are expected");
        if (p.contains("margins")) fMargins = Sides(p["margins"], "page.margins");
        if (fMargins.Left() + fMargins.Right() >= fWidth || fMargins.Top() + fMargins.Bottom() >= fHeight)
            Fail("page.margins", "the margins leave no room on the page");
    }

    void ReadFootnoteOptions(const Json& j) {
        CheckKeys(j, "footnoteOptions", {"spaceBefore", "spaceBetween"});
        InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
        InterfacePtr<IFootnoteOptions> fo(workspace, UseDefaultIID());
        if (!fo) Fail("footnoteOptions", "the document has no footnote options");
        if (j.contains("spaceBefore")) {
            const double v = Distance(j["spaceBefore"], "footnoteOptions.spaceBefore");
            fo->SetSpaceBeforeFirstFootnote(v);
        }
        if (j.contains("spaceBetween")) {
            const double v = Distance(j["spaceBetween"], "footnoteOptions.spaceBetween");
            fo->SetSpaceBetweenFootnotes(v);
        }
    }

    void ReadGrid(const Json& j) {
        CheckKeys(j, "baselineGrid", {"start", "increment"});
        InterfacePtr<IBaselineGrid> grid(fDB, fDB->GetRootUID(), UseDefaultIID());
        const double start = j.contains("start") ? Distance(j["start"], "baselineGrid.start") : 36;
        const double inc = j.contains("increment") ? Distance(j["increment"], "baselineGrid.increment") : 12;
        if (!grid || !grid->Set(start, inc)) Fail("baselineGrid", "the increment must be above 0");
    }

    void ReadIndexOptions(const Json& j) {
        CheckKeys(j, "indexOptions", {"sectionHeading", "levels"});
        InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
        InterfacePtr<IIndexOptions> io(workspace, UseDefaultIID());
        if (!io) Fail("indexOptions", "the document has no index options");
        if (j.contains("sectionHeading"))
            io->SetSectionHeadingStyleName(PMString(Text(j["sectionHeading"], "indexOptions.sectionHeading")));
        if (j.contains("levels")) {
            const Json& l = j["levels"];
            if (!l.is_array() || l.size() > 4) Fail("indexOptions.levels", "up to four style names are expected");
            for (size_t i = 0; i < l.size(); ++i)
                io->SetLevelStyleName(static_cast<int32>(i) + 1, PMString(Text(l[i], "indexOptions.levels")));
        }
    }

    void ReadMasters(const Json& j) {
        if (!j.is_array()) Fail("masters", "a list of master pages is expected");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string where = "masters[" + std::to_string(i) + "]";
            CheckKeys(j[i], where, {"name", "frames", "graphics"});
            if (!j[i].contains("name")) Fail(where, "a name is expected");
            const std::string name = Text(j[i]["name"], where + ".name");
            if (fMasters.count(name)) Fail(where, "a second master named \"" + name + "\"");
            const UID master =
                LayoutModel::CreateMasterSpread(fDB, PMString(name), fPagesPerSpread, fWidth, fHeight, fMargins);
            if (!master.IsValid()) Fail(where, "the master could not be made");
            fMasters[name] = master;
            if (j[i].contains("frames")) ReadFrames(j[i]["frames"], nullptr, true, master);
            if (j[i].contains("graphics")) ReadGraphics(j[i]["graphics"], true, master);
        }
    }

    void ReadPages(const Json& root) {
        if (root.contains("pagesPerSpread")) fPagesPerSpread = Integer(root["pagesPerSpread"], "pagesPerSpread", 1, 2);
        std::vector<UID> masters;
        if (!root.contains("pages")) {
            masters.push_back(kInvalidUID);
        } else if (root["pages"].is_number()) {
            const int32 n = Integer(root["pages"], "pages", 1, 10000);
            const UID m = fMasters.size() == 1 ? fMasters.begin()->second : kInvalidUID;
            masters.assign(static_cast<size_t>(n), m);
        } else if (root["pages"].is_object()) {
            const Json& p = root["pages"];
            CheckKeys(p, "pages", {"count", "master"});
            const int32 n = p.contains("count") ? Integer(p["count"], "pages.count", 1, 10000) : 1;
            masters.assign(static_cast<size_t>(n),
                           p.contains("master") ? Master(p["master"], "pages.master") : kInvalidUID);
        } else {
            Fail("pages", "a page count or {\"count\": n, \"master\": name} is expected");
        }
        for (size_t i = 0; i < masters.size(); i += static_cast<size_t>(fPagesPerSpread)) {
            const int32 count =
                static_cast<int32>(std::min<size_t>(static_cast<size_t>(fPagesPerSpread), masters.size() - i));
            const UID spread = LayoutModel::CreateSpread(fDB, count, fWidth, fHeight, fMargins, masters[i]);
            if (!spread.IsValid()) Fail("pages", "the pages could not be made");
            for (int32 p = 0; p < count; ++p) fPages.push_back({spread, p});
        }
    }

    UID Master(const Json& j, const std::string& where) {
        const std::string name = Text(j, where);
        auto it = fMasters.find(name);
        if (it == fMasters.end()) Fail(where, "no master named \"" + name + "\"");
        return it->second;
    }

    // ---- Styles ----

    void ReadParagraphStyles(const Json& j) {
        if (!j.is_object()) Fail("paragraphStyles", "an object of named styles is expected");
        std::set<std::string> making;
        for (const auto& item : j.items()) MakeParaStyle(j, item.key(), &making);
    }

    UID MakeParaStyle(const Json& all, const std::string& name, std::set<std::string>* making) {
        if (auto it = fParaStyles.find(name); it != fParaStyles.end()) return it->second;
        const std::string where = "paragraphStyles." + name;
        if (!all.contains(name)) Fail(where, "no such paragraph style");
        if (making->count(name)) Fail(where, "its based-on chain comes back to it");
        making->insert(name);
        Json def = all[name];
        UID basedOn;
        if (def.is_object() && def.contains("basedOn")) {
            basedOn = MakeParaStyle(all, Text(def["basedOn"], where + ".basedOn"), making);
            def.erase("basedOn");
        }
        AttributeBossList attrs;
        ReadAttrs(def, where, &attrs);
        UID style;
        if (StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, PMString(name), basedOn, attrs, &style) !=
                kSuccess ||
            !style.IsValid())
            Fail(where, "the style could not be made (is the name taken?)");
        fParaStyles[name] = style;
        return style;
    }

    void ReadCharacterStyles(const Json& j) {
        if (!j.is_object()) Fail("characterStyles", "an object of named styles is expected");
        for (const auto& item : j.items()) {
            AttributeBossList attrs;
            ReadAttrs(item.value(), "characterStyles." + item.key(), &attrs);
            for (int32 i = 0; i < attrs.CountBosses(); ++i)
                if (TextAttr::GetStrandOf(attrs.GetClassN(i)) != kCharAttrStrandBoss)
                    Fail("characterStyles." + item.key(), "holds a paragraph attribute");
            fCharStyles[item.key()] = attrs;
        }
    }

    UID ParaStyle(const std::string& name, const std::string& where) {
        auto it = fParaStyles.find(name);
        if (it == fParaStyles.end()) Fail(where, "no paragraph style named \"" + name + "\"");
        return it->second;
    }

    // ---- Stories ----

    // Splits an attribute list into its paragraph and character parts.
    static void Split(const AttributeBossList& all, AttributeBossList* para, AttributeBossList* chars) {
        for (int32 i = 0; i < all.CountBosses(); ++i) {
            if (TextAttr::GetStrandOf(all.GetClassN(i)) == kParaAttrStrandBoss)
                para->ApplyAttribute(all.GetBossN(i));
            else
                chars->ApplyAttribute(all.GetBossN(i));
        }
    }

    // Appends one paragraph (a string or an object) to a build.
    void AddParagraph(const Json& p, const std::string& where, StoryBuild* b, bool allowSpecial) {
        StoryBuild::Para para{static_cast<TextIndex>(b->text.size()), 0, fDefaultStyle, {}, {}};
        if (p.is_string()) {
            b->text += TextModelUtils::FromUTF8(p.get<std::string>());
        } else {
            CheckKeys(p, where, {"style", "text", "attrs", "runs", "table", "repeat"});
            if (p.contains("style")) para.style = ParaStyle(Text(p["style"], where + ".style"), where + ".style");
            if (p.contains("attrs")) {
                AttributeBossList all, chars;
                ReadAttrs(p["attrs"], where + ".attrs", &all);
                Split(all, &para.attrs, &chars);
                if (!chars.IsEmpty()) para.runs.emplace_back(para.start, -1, chars);  // the whole paragraph
            }
            if (p.contains("table")) {
                if (!allowSpecial) Fail(where, "tables are only allowed in a story's own text");
                if (p.contains("text") || p.contains("runs")) Fail(where, "a table paragraph has no text");
                b->insertions.push_back({para.start, Insertion::kTable, p["table"], where + ".table"});
            }
            if (p.contains("text")) b->text += TextModelUtils::FromUTF8(Text(p["text"], where + ".text"));
            if (p.contains("runs")) {
                const Json& runs = p["runs"];
                if (!runs.is_array()) Fail(where + ".runs", "a list is expected");
                for (size_t i = 0; i < runs.size(); ++i) {
                    const std::string at = where + ".runs[" + std::to_string(i) + "]";
                    const Json& r = runs[i];
                    if (r.is_string()) {
                        b->text += TextModelUtils::FromUTF8(r.get<std::string>());
                        continue;
                    }
                    CheckKeys(r, at, {"text", "style", "attrs", "footnote", "inline"});
                    if (r.contains("footnote") || r.contains("inline")) {
                        const char* key = r.contains("footnote") ? "footnote" : "inline";
                        if (!allowSpecial) Fail(at, std::string(key) + " runs are only allowed in a story's own text");
                        if (r.size() != 1) Fail(at, std::string("a ") + key + " run holds nothing else");
                        b->insertions.push_back({static_cast<TextIndex>(b->text.size()),
                                                 r.contains("footnote") ? Insertion::kFootnote : Insertion::kInline,
                                                 r[key], at + "." + key});
                        continue;
                    }
                    const TextIndex start = static_cast<TextIndex>(b->text.size());
                    if (r.contains("text")) b->text += TextModelUtils::FromUTF8(Text(r["text"], at + ".text"));
                    AttributeBossList chars;
                    if (r.contains("style")) {
                        const std::string cs = Text(r["style"], at + ".style");
                        auto it = fCharStyles.find(cs);
                        if (it == fCharStyles.end()) Fail(at + ".style", "no character style named \"" + cs + "\"");
                        chars = it->second;
                    }
                    if (r.contains("attrs")) {
                        AttributeBossList all, paraPart;
                        ReadAttrs(r["attrs"], at + ".attrs", &all);
                        Split(all, &paraPart, &chars);
                        if (!paraPart.IsEmpty()) Fail(at + ".attrs", "paragraph attributes belong to the paragraph");
                    }
                    const int32 len = static_cast<int32>(b->text.size()) - start;
                    if (len > 0 && !chars.IsEmpty()) para.runs.emplace_back(start, len, chars);
                }
            }
        }
        for (char32_t c : b->text.substr(static_cast<size_t>(para.start)))
            if (c == TextChar::kParagraphMark)
                Fail(where, "a paragraph's text holds no paragraph mark (use another paragraph)");
        b->text.push_back(TextChar::kParagraphMark);
        para.length = static_cast<int32>(b->text.size()) - para.start;
        for (auto& run : para.runs)
            if (std::get<1>(run) < 0) std::get<1>(run) = para.length;
        b->paras.push_back(std::move(para));
    }

    void AddParagraphs(const Json& list, const std::string& where, StoryBuild* b, bool allowSpecial) {
        const Json items = list.is_array() ? list : Json::array({list});
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            int32 repeat = 1;
            Json p = items[i];
            if (p.is_object() && p.contains("repeat")) {
                repeat = Integer(p["repeat"], at + ".repeat", 0, 100000);
                p.erase("repeat");
            }
            for (int32 n = 0; n < repeat; ++n) AddParagraph(p, at, b, allowSpecial);
        }
    }

    // Applies styles and attributes of a build to the text at `offset` of a model.
    void Apply(ITextModel* model, const StoryBuild& b, TextIndex offset, const std::string& where) {
        for (const auto& para : b.paras) {
            if (para.style.IsValid() &&
                model->ApplyParagraphStyle(offset + para.start, para.length, para.style, kFalse) != kSuccess)
                Fail(where, "a paragraph style could not be applied");
            if (!para.attrs.IsEmpty() &&
                model->ApplyAttributes(offset + para.start, para.length, para.attrs, kParaAttrStrandBoss) != kSuccess)
                Fail(where, "paragraph attributes could not be applied");
            for (const auto& [start, len, attrs] : para.runs)
                if (model->ApplyAttributes(offset + start, len, attrs, kCharAttrStrandBoss) != kSuccess)
                    Fail(where, "character attributes could not be applied");
        }
    }

    UID NewStory(const std::u32string& text) {
        const UID story = fDB->NewUID(kTextStoryBoss);
        InterfacePtr<ITextModel> model(fDB, story, UseDefaultIID());
        if (!model) Fail("stories", "a story could not be made");
        std::u32string body = text;
        if (!body.empty() && body.back() == TextChar::kParagraphMark) body.pop_back();
        if (!body.empty() && model->Insert(0, body) != kSuccess) Fail("stories", "the text could not be inserted");
        InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), UseDefaultIID());
        if (stories) stories->AppendStory(story);
        return story;
    }

    void BuildStory(const std::string& name, const Json& paragraphs, Built* built) {
        const std::string where = "stories." + name;
        if (built->Story(name).IsValid()) Fail(where, "a second story of that name");
        StoryBuild b;
        AddParagraphs(paragraphs, where, &b, true);
        if (b.paras.empty()) AddParagraph(Json(""), where, &b, true);
        const UID story = NewStory(b.text);
        InterfacePtr<ITextModel> model(fDB, story, UseDefaultIID());
        Apply(model, b, 0, where);
        // Tables, footnotes and inline objects from the end backwards, so that earlier positions stay put
        // (positions grow in description order; of several at one position, the last goes in first, so that
        // they end up in description order).
        std::vector<Insertion> ins(b.insertions.rbegin(), b.insertions.rend());
        for (const Insertion& i : ins) {
            if (i.kind == Insertion::kTable)
                AddTable(model, story, i);
            else if (i.kind == Insertion::kInline)
                AddInline(model, story, i);
            else
                AddFootnote(model, story, i);
        }
        built->stories.emplace_back(name, story);
    }

    // An inline object: {"width": w, "height": h} holds a graphic frame; with "story": a text frame showing
    // that story (threaded once every story exists, see ThreadInlineFrames).
    void AddInline(ITextModel* model, UID story, const Insertion& i) {
        const Json& j = i.data;
        CheckKeys(j, i.where, {"width", "height", "story"});
        if (!j.contains("width") || !j.contains("height")) Fail(i.where, "a width and a height are expected");
        const double w = Number(j["width"], i.where + ".width"), h = Number(j["height"], i.where + ".height");
        if (!(w >= 1 && w <= 8640) || !(h >= 1 && h <= 8640))
            Fail(i.where, "a width and height from 1 to 8640 points are expected");
        UID textFrame;
        const bool text = j.contains("story");
        const UID anchored = LayoutModel::CreateAnchoredObject(fDB, w, h, text ? &textFrame : nullptr);
        if (!anchored.IsValid()) Fail(i.where, "the inline object could not be made");
        if (model->InsertOwnedItem(i.at, TextChar::kObject, anchored, kAnchoredObjectBoss) != kSuccess)
            Fail(i.where, "the inline object could not be inserted");
        if (text) fInlineFrames.push_back({textFrame, story, Text(j["story"], i.where + ".story"), i.where + ".story"});
    }

    // Threads the text frames of inline objects into their stories, before the page frames.
    void ThreadInlineFrames(const Built& built) {
        for (const InlineFrame& f : fInlineFrames) {
            const UID shown = built.Story(f.story);
            if (!shown.IsValid()) Fail(f.where, "no story named \"" + f.story + "\"");
            if (shown == f.holder) Fail(f.where, "an inline frame cannot show the story it sits in");
            if (LayoutModel::ThreadFrame(fDB, shown, f.frame) != kSuccess)
                Fail(f.where, "the frame could not be threaded");
        }
    }

    void AddFootnote(ITextModel* model, UID story, const Insertion& i) {
        const UID ref = fDB->NewUID(kFootnoteReferenceBoss);
        InterfacePtr<ITextStoryThreadDict> dict(fDB, ref, UseDefaultIID());
        InterfacePtr<ITextStoryThread> thread(fDB, ref, UseDefaultIID());
        if (!dict || !thread) Fail(i.where, "the footnote could not be made");
        dict->SetTextModel(story);
        thread->SetThread(story, ref, 0);
        if (model->InsertOwnedItem(i.at, TextChar::kObject, ref, kFootnoteReferenceBoss) != kSuccess)
            Fail(i.where, "the footnote reference could not be inserted");
        StoryBuild fb;
        AddParagraphs(i.data, i.where, &fb, false);
        const TextIndex start = model->NewStoryThread(ref, 0, fb.text, kInvalidUID);
        if (start < 0) Fail(i.where, "the footnote text could not be made");
        Apply(model, fb, start, i.where);
    }

    void AddTable(ITextModel* model, UID story, const Insertion& i) {
        const Json& t = i.data;
        CheckKeys(t, i.where, {"rows", "widths", "style", "keepRows", "rowKeep", "inset", "rowHeight"});
        if (!t.contains("rows") || !t["rows"].is_array() || t["rows"].empty())
            Fail(i.where, "rows (a list of rows of cell texts) are expected");
        const Json& rows = t["rows"];
        size_t cols = 0;
        for (const Json& r : rows) {
            if (!r.is_array() || r.empty()) Fail(i.where + ".rows", "every row is a list of cell texts");
            cols = std::max(cols, r.size());
        }
        std::vector<std::u32string> cells;
        for (const Json& r : rows)
            for (size_t c = 0; c < cols; ++c) {
                std::u32string cell =
                    c < r.size() ? TextModelUtils::FromUTF8(Text(r[c], i.where + ".rows")) : std::u32string();
                if (cell.find(TextChar::kParagraphMark) != std::u32string::npos)
                    Fail(i.where + ".rows", "cell texts hold no paragraph marks");
                cells.push_back(std::move(cell));
            }
        std::vector<PMReal> widths;
        if (t.contains("widths")) {
            if (!t["widths"].is_array() || t["widths"].size() != cols)
                Fail(i.where + ".widths", "one width per column is expected");
            for (const Json& w : t["widths"]) {
                const double v = Distance(w, i.where + ".widths");
                if (v < 1) Fail(i.where + ".widths", "widths of at least 1 point are expected");
                widths.push_back(v);
            }
        }
        const UID cellStyle =
            t.contains("style") ? ParaStyle(Text(t["style"], i.where + ".style"), i.where + ".style") : fDefaultStyle;
        const UID table = LayoutModel::CreateTable(fDB, story, i.at, static_cast<int32>(rows.size()),
                                                   static_cast<int32>(cols), cells, widths, cellStyle);
        InterfacePtr<ITableModel> tm(fDB, table, UseDefaultIID());
        if (!tm) Fail(i.where, "the table could not be made");
        if (t.contains("inset")) {
            if (!tm->SetCellInset(Distance(t["inset"], i.where + ".inset")))
                Fail(i.where + ".inset", "must not be negative");
        }
        if (t.contains("rowHeight")) {
            const double h = Distance(t["rowHeight"], i.where + ".rowHeight");
            for (int32 r = 0; r < tm->GetRowCount(); ++r)
                if (!tm->SetRowMinHeight(r, h)) Fail(i.where + ".rowHeight", "must not be negative");
        }
        if (t.contains("keepRows")) {
            AttributeBossList attrs;
            AddAttr(&attrs, kTextAttrKeepRowsTogetherBoss, Integer(t["keepRows"], i.where + ".keepRows", 0, 1000000),
                    i.where + ".keepRows");
            if (model->ApplyAttributes(i.at, 2, attrs, kParaAttrStrandBoss) != kSuccess)
                Fail(i.where, "keepRows could not be applied");
        }
        if (t.contains("rowKeep")) {
            // Rows that stay with the row after them.
            const Json& rk = t["rowKeep"];
            if (!rk.is_array()) Fail(i.where + ".rowKeep", "a list of row numbers is expected");
            InterfacePtr<ITableRowAttributes> ra(tm, UseDefaultIID());
            for (const Json& r : rk) {
                const int32 row = Integer(r, i.where + ".rowKeep", 0, tm->GetRowCount() - 1);
                AttributeBossList attrs;
                AddAttr(&attrs, kTextAttrKeepRowsTogetherBoss, 1, i.where + ".rowKeep");
                if (!ra || !ra->ApplyRowAttributes(RowRange{row, 1}, attrs))
                    Fail(i.where + ".rowKeep", "could not be applied");
            }
        }
    }

    // ---- Generated stories ----

    UID EmptyStory(const std::string& name, const std::string& where, Built* built) {
        if (built->Story(name).IsValid()) Fail(where, "a story named \"" + name + "\" exists already");
        const UID story = NewStory(U"");
        built->stories.emplace_back(name, story);
        return story;
    }

    std::pair<UID, UID> ReadContents(const Json& j, const std::string& where, Built* built) {
        CheckKeys(j, where, {"name", "title", "entries", "story", "titleStyle"});
        if (!j.contains("story")) Fail(where, "the story to fill is expected");
        const UID story = EmptyStory(Text(j["story"], where + ".story"), where + ".story", built);
        const UID style = fDB->NewUID(kTOCStyleBoss);
        InterfacePtr<ITOCStyleInfo> info(fDB, style, UseDefaultIID());
        InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
        InterfacePtr<ITOCStyleList> list(workspace, UseDefaultIID());
        if (!info || !list) Fail(where, "contents styles are not available");
        info->SetName(PMString(j.contains("name") ? Text(j["name"], where + ".name") : std::string("Contents")));
        if (j.contains("title")) info->SetTitle(PMString(Text(j["title"], where + ".title")));
        K2Vector<TOCFormatEntryInfo> entries;
        if (!j.contains("entries") || !j["entries"].is_array())
            Fail(where + ".entries", "a list of entries is expected");
        for (size_t i = 0; i < j["entries"].size(); ++i) {
            const Json& e = j["entries"][i];
            const std::string at = where + ".entries[" + std::to_string(i) + "]";
            CheckKeys(e, at, {"style", "level", "entryStyle"});
            TOCFormatEntryInfo entry;
            if (!e.contains("style")) Fail(at, "the paragraph style to collect is expected");
            entry.formatStyle = ParaStyle(Text(e["style"], at + ".style"), at + ".style");
            entry.level = e.contains("level") ? Integer(e["level"], at + ".level", 1, 9) : 1;
            if (e.contains("entryStyle"))
                entry.entryStyle = ParaStyle(Text(e["entryStyle"], at + ".entryStyle"), at + ".entryStyle");
            entries.push_back(entry);
        }
        info->SetFormatEntries(entries);
        list->AppendTOCStyle(style);
        return {style, story};
    }

    std::pair<UID, std::vector<GeneratedStories::IndexTopic>> ReadIndex(const Json& j, Built* built) {
        CheckKeys(j, "index", {"story", "topics"});
        if (!j.contains("story")) Fail("index", "the story to fill is expected");
        const UID story = EmptyStory(Text(j["story"], "index.story"), "index.story", built);
        std::vector<GeneratedStories::IndexTopic> topics;
        if (j.contains("topics")) {
            const Json& t = j["topics"];
            if (!t.is_array()) Fail("index.topics", "a list is expected");
            for (size_t i = 0; i < t.size(); ++i) {
                const std::string at = "index.topics[" + std::to_string(i) + "]";
                GeneratedStories::IndexTopic topic;
                if (t[i].is_string()) {
                    topic.name = t[i].get<std::string>();
                } else {
                    CheckKeys(t[i], at, {"name", "sub"});
                    topic.name = Text(t[i].value("name", Json()), at + ".name");
                    if (t[i].contains("sub")) {
                        if (!t[i]["sub"].is_array()) Fail(at + ".sub", "a list of subtopics is expected");
                        for (const Json& s : t[i]["sub"]) topic.subtopics.push_back(Text(s, at + ".sub"));
                    }
                }
                if (topic.name.empty()) Fail(at, "a topic needs a name");
                topics.push_back(std::move(topic));
            }
        }
        return {story, topics};
    }

    // ---- Frames ----

    // Page-relative bounds [x, y, width, height]; the page's margin box when missing.
    PMRect Bounds(const Json& f, const std::string& where, PMReal pageLeft) {
        if (!f.contains("bounds")) {
            return PMRect(pageLeft + fMargins.Left(), fMargins.Top(), pageLeft + fWidth - fMargins.Right(),
                          fHeight - fMargins.Bottom());
        }
        const Json& b = f["bounds"];
        if (!b.is_array() || b.size() != 4) Fail(where + ".bounds", "[x, y, width, height] is expected");
        const double x = Number(b[0], where + ".bounds"), y = Number(b[1], where + ".bounds");
        const double w = Number(b[2], where + ".bounds"), h = Number(b[3], where + ".bounds");
        if (!(w >= 1) || !(h >= 1) || w > 8640 || h > 8640 || std::fabs(x) > 8640 || std::fabs(y) > 8640)
            Fail(where + ".bounds", "a width and height from 1 to 8640 points are expected");
        return PMRect(pageLeft + x, y, pageLeft + x + w, y + h);
    }

    // The spread and the left edge of page `page` (1-based) of the document, or of a master's first page.
    std::pair<UID, PMReal> PageOf(const Json& f, const std::string& where, bool onMaster, UID master) {
        if (onMaster) {
            const int32 n = f.contains("page") ? Integer(f["page"], where + ".page", 1, fPagesPerSpread) : 1;
            return {master, fWidth * (n - 1)};
        }
        const int32 n =
            f.contains("page") ? Integer(f["page"], where + ".page", 1, static_cast<int32>(fPages.size())) : 1;
        const auto& [spread, index] = fPages[static_cast<size_t>(n - 1)];
        return {spread, fWidth * index};
    }

    void ReadFrames(const Json& frames, Built* built, bool onMaster, UID master) {
        if (!frames.is_array()) Fail("frames", "a list of frames is expected");
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string where = (onMaster ? "masters.frames[" : "frames[") + std::to_string(i) + "]";
            const Json& f = frames[i];
            CheckKeys(f, where, {"page", "bounds", "columns", "gutter", "insets", "story", "pages"});
            // "pages": [first, last] makes one frame per page, threaded in order.
            int32 first = 0, last = 0;
            if (f.contains("pages")) {
                if (onMaster || f.contains("page")) Fail(where, "\"pages\" replaces \"page\" on document pages only");
                const Json& p = f["pages"];
                if (!p.is_array() || p.size() != 2) Fail(where + ".pages", "[first, last] is expected");
                first = Integer(p[0], where + ".pages", 1, static_cast<int32>(fPages.size()));
                last = Integer(p[1], where + ".pages", first, static_cast<int32>(fPages.size()));
            }
            const int32 columns = f.contains("columns") ? Integer(f["columns"], where + ".columns", 1, 64) : 1;
            const double gutter = f.contains("gutter") ? Number(f["gutter"], where + ".gutter") : 12;
            if (gutter < 0) Fail(where + ".gutter", "must not be negative");
            const PMRect insets = f.contains("insets") ? Sides(f["insets"], where + ".insets") : PMRect();
            UID story;
            if (f.contains("story")) {
                const std::string name = Text(f["story"], where + ".story");
                story = built ? built->Story(name) : kInvalidUID;
                if (!story.IsValid()) Fail(where + ".story", "no story named \"" + name + "\"");
            }
            for (int32 page = first; page <= last; ++page) {
                Json one = f;
                one.erase("pages");
                if (page > 0) one["page"] = page;
                const auto [spread, left] = PageOf(one, where, onMaster, master);
                const UID frame =
                    LayoutModel::CreateTextFrame(fDB, spread, Bounds(one, where, left), columns, gutter, insets);
                if (!frame.IsValid()) Fail(where, "the frame could not be made (do its columns fit?)");
                if (built) built->frames.push_back(frame);
                if (story.IsValid() && LayoutModel::ThreadFrame(fDB, story, frame) != kSuccess)
                    Fail(where, "the frame could not be threaded");
            }
        }
    }

    void ReadGraphics(const Json& graphics, bool onMaster, UID master) {
        if (!graphics.is_array()) Fail("graphics", "a list of graphic frames is expected");
        for (size_t i = 0; i < graphics.size(); ++i) {
            const std::string where = "graphics[" + std::to_string(i) + "]";
            const Json& g = graphics[i];
            CheckKeys(g, where, {"page", "bounds", "wrap"});
            const auto [spread, left] = PageOf(g, where, onMaster, master);
            ITextWrap::Mode mode = ITextWrap::kNone;
            PMRect offsets;
            if (g.contains("wrap")) {
                const Json& w = g["wrap"];
                if (w.is_boolean())
                    mode = w.get<bool>() ? ITextWrap::kBoundingBox : ITextWrap::kNone;
                else {
                    mode = ITextWrap::kBoundingBox;
                    offsets = Sides(w, where + ".wrap");
                }
            }
            if (!LayoutModel::CreateGraphicFrame(fDB, spread, Bounds(g, where, left), mode, offsets).IsValid())
                Fail(where, "the graphic frame could not be made");
        }
    }

    struct InlineFrame {
        UID frame;   // the multi-column item of the inline object's frame
        UID holder;  // the story the object sits in
        std::string story, where;
    };

    IDataBase* fDB;
    std::vector<InlineFrame> fInlineFrames;
    double fWidth = 612, fHeight = 792;
    PMRect fMargins{36, 36, 36, 36};
    int32 fPagesPerSpread = 1;
    UID fDefaultStyle;
    std::map<std::string, UID> fParaStyles;
    std::map<std::string, AttributeBossList> fCharStyles;
    std::map<std::string, UID> fMasters;
    std::vector<std::pair<UID, int32>> fPages;  // (spread, index on the spread), in document order
};

}  // namespace

ErrorCode Read(const std::string& json, Built* built, std::string* message) {
    Built local;
    Built& out = built ? *built : local;
    out = Built();
    Json root;
    // Values nested deeper than any description needs are dropped while parsing and refused: reading and
    // copying them would recurse once per level.
    constexpr int kMaxDepth = 64;
    bool tooDeep = false;
    try {
        root = Json::parse(json, [&tooDeep](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return depth <= kMaxDepth;
        });
    } catch (const std::exception& e) {
        if (message) *message = std::string("the description is no valid JSON: ") + e.what();
        return kLayoutDescriptionError;
    }
    if (tooDeep) {
        if (message) *message = "the description nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return kLayoutDescriptionError;
    }
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> app(session ? session->QueryApplication() : nullptr);
    if (!app) {
        if (message) *message = "no session runs";
        return kFailure;
    }
    UIDRef doc;
    if (ErrorCode e = app->NewDocument(&doc); e != kSuccess) {
        if (message) *message = "no document could be made";
        return e;
    }
    IDataBase* db = doc.GetDataBase();
    auto* setup = dynamic_cast<DataBase*>(db);
    if (setup) setup->BeginSetup();
    try {
        Reader(db).Read(root, &out);
    } catch (const std::exception& e) {
        if (setup) setup->EndSetup();
        out = Built();
        InterfacePtr<IDocument> d(doc, UseDefaultIID());
        // The description is refused either way; the half-built document goes, unless a responder closed it.
        if (d) (void)app->CloseDocument(d);
        if (message) *message = e.what();
        return kLayoutDescriptionError;
    }
    if (setup) setup->EndSetup();
    db->SetModified(kFalse);
    out.document = doc;
    if (message) message->clear();
    return kSuccess;
}

ErrorCode ReadFile(const std::string& path, Built* built, std::string* message) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (message) *message = "cannot read " + path;
        return kFileNotFoundError;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Read(text.str(), built, message);
}

}  // namespace host::desc
