/*
 * Reads a description's object of named text attributes into an attribute list. ReadAttrs looks
 * each key up in a table that maps a name to one or three attribute classes, then picks its
 * handling by key: strings for font and style, three-number lists, the forms of keepLines, tab
 * stops, keywords, booleans or plain numbers. Every value but the strings and tab stops goes
 * through AddAttr, which makes the attribute by the kind its class info gives and applies it, or
 * fails naming the value's limits. Each failure names its place as a path such as
 * "attrs.tabs[1].leader".
 */
#include "desc/AttributeValues.h"

#include "base/Utf8.h"
#include "text/ITextAttr.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace host::desc {

namespace {

// One attribute name of a description and the classes it sets: one class, or three for a
// minimum/desired/maximum triple and for keepLines (together, first, last).
struct AttrName {
    const char* name;
    std::vector<ClassID> classes;
};

// Built once on first use and never changed, so the returned reference stays valid; a single-class
// name uses the first class.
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
        {"tabs", {kTextAttrTabStopsBoss}},
    };
    return names;
}

// One printable character given as a string.
int32 Character(const Json& j, const std::string& where) {
    // Exactly one code point is taken; control characters below 0x20, DEL and the range 0x7F to
    // 0x9F are refused.
    const std::u32string c = Utf8::ToUtf32(Text(j, where));
    if (c.size() != 1 || c[0] < 0x20 || (c[0] >= 0x7F && c[0] < 0xA0))
        Fail(where, "one printable character is expected");
    return static_cast<int32>(c[0]);
}

// [{"position": 306, "align": "right", "leader": ".", "decimal": ","}, ...]
void AddTabStops(AttributeBossList* list, const Json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "a list of tab stops is expected");
    // The count is checked before any stop is read, so an over-long list fails without reading its
    // elements.
    if (v.size() > static_cast<size_t>(ITextAttrTabStops::kMaxStops))
        Fail(where, "at most " + std::to_string(ITextAttrTabStops::kMaxStops) + " tab stops are allowed");
    std::vector<TextTabStop> stops;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const Json& s = v[i];
        if (!s.is_object()) Fail(at, "a tab stop {\"position\", \"align\", \"leader\", \"decimal\"} is expected");
        CheckKeys(s, at, {"position", "align", "leader", "decimal"});
        // Only the position is required; a stop without "align", "leader" or "decimal" keeps
        // TextTabStop's own values for them.
        if (!s.contains("position")) Fail(at, "the position is missing");
        TextTabStop stop;
        stop.position = Distance(s["position"], at + ".position");
        if (s.contains("align")) {
            const std::string& a = Text(s["align"], at + ".align");
            if (a == "left")
                stop.alignment = TextTabStop::kLeft;
            else if (a == "center")
                stop.alignment = TextTabStop::kCentre;
            else if (a == "right")
                stop.alignment = TextTabStop::kRight;
            else if (a == "decimal")
                stop.alignment = TextTabStop::kDecimal;
            else
                Fail(at + ".align", "\"left\", \"center\", \"right\" or \"decimal\" is expected");
        }
        // Leader and decimal are each one printable character, read by Character above.
        if (s.contains("leader")) stop.leader = Character(s["leader"], at + ".leader");
        if (s.contains("decimal")) stop.decimal = Character(s["decimal"], at + ".decimal");
        stops.push_back(stop);
    }
    // All stops are made into one tab-stops attribute at once, and only after every stop was read
    // and checked.
    InterfacePtr<IPMUnknown> attr(TextAttr::CreateTabStops(kTextAttrTabStopsBoss, stops));
    if (!attr) Fail(where, "refused");
    list->ApplyAttribute(attr);
}

}  // namespace

void AddAttr(AttributeBossList* list, ClassID cls, double value, const std::string& where) {
    // Without class info the attribute stays null and the value is refused with no limits in the
    // message.
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
    InterfacePtr<IPMUnknown> attr;
    if (info) {
        switch (info->kind) {
        case TextAttrClassInfo::kReal: attr.reset(TextAttr::CreateReal(cls, value)); break;
        case TextAttrClassInfo::kBoolean: attr.reset(TextAttr::CreateBoolean(cls, value != 0 ? kTrue : kFalse)); break;
        case TextAttrClassInfo::kInt16:
            // The rounded value is clamped into int16 range before the cast, so 40000 becomes
            // 32767 rather than wrapping round.
            attr.reset(TextAttr::CreateInt16(cls, static_cast<int16>(std::clamp(std::lround(value), -32768L, 32767L))));
            break;
        case TextAttrClassInfo::kRowInt32:
            // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            attr.reset(TextAttr::CreateRowInt32(cls, static_cast<int32>(std::lround(value))));
            break;
        case TextAttrClassInfo::kGrid:
            attr.reset(TextAttr::CreateGrid(cls, static_cast<int32>(std::lround(value))));
            break;
        // A kind not listed here leaves the attribute null, so the value is refused below.
        default: break;
        }
    }
    if (!attr) {
        std::ostringstream msg;
        // Enough digits that a whole number is quoted exactly (2147483647, not 2.14748e+09).
        msg.precision(15);
        msg << "the value " << value << " is refused";
        // Leading takes -1 for auto and nothing else below 0.
        if (info && cls == kTextAttrLeadingBoss)
            msg << " (allowed: \"auto\" or -1, or 0 to " << info->maximum << ")";
        else if (info)
            msg << " (allowed: " << info->minimum << " to " << info->maximum << ")";
        Fail(where, msg.str());
    }
    list->ApplyAttribute(attr);
}

void ReadAttrs(const Json& j, const std::string& where, AttributeBossList* list) {
    if (!j.is_object()) Fail(where, "an object of attributes is expected");
    // Keys are handled one by one in the object's order, and the first one that is refused ends
    // the reading.
    for (const auto& item : j.items()) {
        const std::string key = item.key();
        const std::string at = where + "." + key;
        const Json& v = item.value();
        const AttrName* an = nullptr;
        for (const AttrName& n : AttrNames())
            if (key == n.name) an = &n;
        if (!an) Fail(at, "unknown attribute");
        // For a single-class name this is its class; the three-class cases below use every class
        // in the entry.
        const ClassID cls = an->classes.front();
        // Font family and style take a non-empty string rather than a number.
        if (cls == kTextAttrFontFamilyBoss || cls == kTextAttrFontStyleBoss) {
            const std::string s = Text(v, at);
            if (s.empty()) Fail(at, "must not be empty");
            InterfacePtr<IPMUnknown> attr(TextAttr::CreateString(cls, PMString(s)));
            if (!attr) Fail(at, "refused");
            list->ApplyAttribute(attr);
        } else if (an->classes.size() == 3 && key != "keepLines") {
            if (!v.is_array() || v.size() != 3) Fail(at, "[minimum, desired, maximum] is expected");
            const double a = Number(v[0], at), b = Number(v[1], at), c = Number(v[2], at);
            // [100, 80, 133] is refused here before any of the three is added.
            if (!(a <= b && b <= c)) Fail(at, "minimum <= desired <= maximum is expected");
            AddAttr(list, an->classes[0], a, at);
            AddAttr(list, an->classes[1], b, at);
            AddAttr(list, an->classes[2], c, at);
        } else if (key == "keepLines") {
            // false, true (first and last 2), "all", or {"first": n, "last": m}.
            if (v.is_boolean()) {
                // false only clears the keep-together flag, and true only sets it; the first and
                // last line counts are not added.
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, v.get<bool>() ? 1 : 0, at);
            } else if (v.is_string()) {
                if (Text(v, at) != "all") Fail(at, "\"all\", true, false or {\"first\": n, \"last\": m} is expected");
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, 1, at);
                const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(kTextAttrKeepFirstLinesBoss);
                // "all" sets both line counts to the largest the class info allows.
                AddAttr(list, kTextAttrKeepFirstLinesBoss, info ? info->maximum : 50, at);
                AddAttr(list, kTextAttrKeepLastLinesBoss, info ? info->maximum : 50, at);
            } else {
                // Both counts are optional; with neither given only the keep-together flag is set.
                CheckKeys(v, at, {"first", "last"});
                AddAttr(list, kTextAttrKeepLinesTogetherBoss, 1, at);
                if (v.contains("first"))
                    AddAttr(list, kTextAttrKeepFirstLinesBoss, Number(v["first"], at + ".first"), at + ".first");
                if (v.contains("last"))
                    AddAttr(list, kTextAttrKeepLastLinesBoss, Number(v["last"], at + ".last"), at + ".last");
            }
        } else if (key == "tabs") {
            AddTabStops(list, v, at);
        } else if (key == "leading") {
            // "auto" becomes -1, which the leading limits take as automatic.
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
            // Every remaining attribute takes a number, which AddAttr checks against the class's
            // limits.
            AddAttr(list, cls, Number(v, at), at);
        }
    }
}

}  // namespace host::desc
