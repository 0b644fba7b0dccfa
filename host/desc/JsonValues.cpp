/*
 * Turns parsed values into checked numbers, whole numbers, distances, texts, sides and keywords,
 * each told the path `where` it stands at. Any mismatch throws DescriptionError through Fail with
 * the text "where: what". ShortenedForMessage prepares such messages for users.
 */
#include "desc/JsonValues.h"

#include "base/Utf8.h"

#include <cmath>

namespace host::desc {

// E.g. where "pages.width" and what "a number is expected" give "pages.width: a number is
// expected".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // Escaped here: an exception's text is read as a C string, which a NUL in a key would end.
    throw DescriptionError(Utf8::EscapeControls(where + ": " + what));
}

std::string ShortenedForMessage(const std::string& message) {
    constexpr size_t kLongest = 64, kKept = 60;
    std::string text = message;
    // The parser's code ("[json.exception.parse_error.101] ") means nothing to a user.
    for (size_t at = text.find("[json.exception."); at != std::string::npos; at = text.find("[json.exception.", at)) {
        const size_t end = text.find("] ", at);
        if (end == std::string::npos) break;
        text.erase(at, end + 2 - at);
    }
    std::string out;
    size_t start = 0;
    // Words end at a space or either quote, and that delimiter is copied after the word.
    while (start < text.size()) {
        size_t end = text.find_first_of(" \"'", start);
        if (end == std::string::npos) end = text.size();
        // A word over 64 bytes keeps about its first 60 then "...", so a 100-byte key becomes at
        // most 60 bytes plus "...".
        if (end - start > kLongest) {
            // start + 60 is below end, so text[cut] is in range; stepping back over continuation
            // bytes avoids splitting a UTF-8 character.
            size_t cut = start + kKept;
            while (cut > start && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
            out.append(text, start, cut - start);
            out += "...";
        } else {
            out.append(text, start, end - start);
        }
        if (end < text.size()) out += text[end];
        start = end + 1;
    }
    // A key or a name may hold control characters (a NUL ended the message where it stood) or bytes that are no
    // UTF-8: they are told as escapes.
    return Utf8::EscapeControls(out);
}

double Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "a number is expected");
    const double v = j.get<double>();
    // Infinity and NaN are refused here, so every caller gets a finite value.
    if (!std::isfinite(v)) Fail(where, "the number is not finite");
    return v;
}

int32 Integer(const Json& j, const std::string& where, int32 lo, int32 hi) {
    const double v = Number(j, where);
    // Checked on the double before the cast, so the cast is in range: 2.5, or 300 when hi is 255,
    // is refused.
    if (v != std::floor(v) || v < lo || v > hi)
        Fail(where, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " is expected");
    return static_cast<int32>(v);
}

double Distance(const Json& j, const std::string& where) {
    const double v = Number(j, where);
    // The message repeats kLargestDistance as text, so the two change together.
    if (v < 0 || v > kLargestDistance) Fail(where, "a distance from 0 to 8640 points is expected");
    return v;
}

const std::string& Text(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "a string is expected");
    // The reference points into j and lives as long as j does.
    return j.get_ref<const std::string&>();
}

void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed,
               const std::vector<std::string>& alsoAllowed) {
    if (!obj.is_object()) Fail(where, "an object is expected");
    // Each key must appear in either list; the first unknown one fails, while an empty object
    // passes.
    for (const auto& item : obj.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || item.key() == a;
        for (const std::string& a : alsoAllowed) ok = ok || item.key() == a;
        if (!ok) Fail(where, "unknown key \"" + item.key() + "\"");
    }
}

PMRect Sides(const Json& j, const std::string& where) {
    if (j.is_number()) {
        const double v = Distance(j, where);
        return PMRect(v, v, v, v);
    }
    double t = 0, l = 0, b = 0, r = 0;
    // Errors in array elements name `where` itself, not an index.
    if (j.is_array()) {
        if (j.size() != 4) Fail(where, "[top, left, bottom, right] is expected");
        t = Distance(j[0], where), l = Distance(j[1], where), b = Distance(j[2], where), r = Distance(j[3], where);
    } else {
        if (!j.is_object())
            Fail(where, "a distance, [top, left, bottom, right] or {\"top\", \"left\", \"bottom\", \"right\"} is expected");
        CheckKeys(j, where, {"top", "left", "bottom", "right"});
        if (j.contains("top")) t = Distance(j["top"], where + ".top");
        if (j.contains("left")) l = Distance(j["left"], where + ".left");
        if (j.contains("bottom")) b = Distance(j["bottom"], where + ".bottom");
        if (j.contains("right")) r = Distance(j["right"], where + ".right");
    }
    // The array order is reordered here: [1, 2, 3, 4] gives left 2, top 1, right 4, bottom 3.
    // Sides an object omits stay 0.
    return PMRect(l, t, r, b);
}
double Keyword(const Json& j, const std::string& where, std::initializer_list<std::pair<const char*, double>> words) {
    // A number passes with no range check; anything but a number or a string fails in Text.
    if (j.is_number()) return Number(j, where);
    const std::string s = Text(j, where);
    for (const auto& [w, v] : words)
        if (s == w) return v;
    std::string list;
    // The refusal lists the words in the order the caller gave them, separated by commas.
    for (const auto& [w, v] : words) list += std::string(list.empty() ? "" : ", ") + w;
    Fail(where, "\"" + s + "\" is not one of " + list);
}

}  // namespace host::desc
