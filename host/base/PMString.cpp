/*
 * Holds PMString's out-of-line members and the ^n parameter substitution. Translation moves the
 * text into fKey before the string tables' result replaces it, so GetKey keeps the original; each
 * member here that changes the text calls KeepKey first. Offsets are bytes of the UTF-8 text; only
 * CharCount counts code points.
 */
#include "PMString.h"

#include "StringTable.h"
#include "Utf8.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

PMString::PMString(const char* s, TranslateDuringCall t) : fText(s ? s : "") {
    if (t == kTranslateDuringCall) {
        fKey = fText;
        Translate();
    }
}

// Counts every byte that is not a continuation byte (10xxxxxx): "é" is two bytes and counts once.
int32 PMString::CharCount() const {
    int32 n = 0;
    for (unsigned char c : fText)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void PMString::SetKey(std::string_view key) {
    fText = key;
    fKey.clear();
    fKeyIsText = true;
    fTranslatable = true;
    fTranslated = false;
}

void PMString::Translate() {
    if (!fTranslatable || fTranslated) return;
    if (fKeyIsText) {
        // A SetKey string holds its key in fText. The swap moves the key to fKey without a copy
        // before the translation overwrites fText.
        fKey.swap(fText);
        fKeyIsText = false;
    } else if (fKey.empty()) {
        fKey = fText;
    }
    fText = StringTables::Translate(fKey);
    fTranslated = true;
}

void PMString::AppendNumber(int32 n) {
    KeepKey();
    fText += std::to_string(n);
}

void PMString::AppendNumber(PMReal r, int16 precision, bool keepTrailingZeros, bool dropPointWhenWhole) {
    if (precision < 0) precision = 0;
    if (precision > 15) precision = 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", int(precision), r.Get());
    std::string s(buf);
    // Example: 2.50 at precision 2 prints "2.50" and becomes "2.5". The value 3 becomes "3.00",
    // then "3.", then "3", unless dropPointWhenWhole is false.
    if (!keepTrailingZeros && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') {
            if (dropPointWhenWhole) s.pop_back();
        }
    }
    // -0.001 at precision 2 prints "-0.00", which is trimmed to "-0" and then written as "0".
    if (s == "-0") s = "0";
    KeepKey();
    fText += s;
}

void PMString::AppendW(char32_t c) {
    KeepKey();
    Utf8::Append(fText, c);
}

int32 PMString::IndexOfString(std::string_view s, int32 from) const {
    if (from < 0 || static_cast<size_t>(from) > fText.size()) return -1;
    auto pos = fText.find(s, static_cast<size_t>(from));
    return pos == std::string::npos ? -1 : static_cast<int32>(pos);
}

PMString PMString::Substring(int32 atByte, int32 count) const {
    if (atByte < 0 || static_cast<size_t>(atByte) > fText.size()) return PMString();
    return PMString(
        fText.substr(static_cast<size_t>(atByte), count < 0 ? std::string::npos : static_cast<size_t>(count)));
}

int32 PMString::GetAsNumber(bool* ok) const {
    int32 v = 0;
    auto [p, ec] = std::from_chars(fText.data(), fText.data() + fText.size(), v);
    // ok needs the whole text parsed, but a partial parse still returns its value: "12px" gives 12
    // with ok false.
    if (ok) *ok = ec == std::errc() && p == fText.data() + fText.size() && !fText.empty();
    return ec == std::errc() ? v : 0;
}

PMReal PMString::GetAsDouble(bool* ok) const {
    char* end = nullptr;
    double v = std::strtod(fText.c_str(), &end);
    if (ok) *ok = !fText.empty() && end == fText.c_str() + fText.size();
    return PMReal(v);
}

namespace StringUtils {
void ReplaceStringParameters(PMString* s, const PMString& p1, const PMString& p2, const PMString& p3,
                             const PMString& p4) {
    if (!s) return;
    const PMString* params[] = {&p1, &p2, &p3, &p4};
    // Read in place: `s` (which may also be a parameter) changes only once the result is complete.
    const std::string& in = s->GetString();
    auto marker = [&in](size_t i) {
        // A '^' followed by 1 to 4 gives parameter index 0 to 3; "^5" or a '^' at the end is
        // copied as text.
        return in[i] == '^' && i + 1 < in.size() && in[i + 1] >= '1' && in[i + 1] <= '4' ? in[i + 1] - '1' : -1;
    };
    // Sizes the result first: "Page ^1 of ^2" with "3" and "10" is 13 - 4 + 1 + 2 = 12 bytes.
    size_t length = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const int k = marker(i);
        length += k < 0 ? 1 : params[k]->GetString().size();
        if (k >= 0) ++i;
    }
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < in.size(); ++i) {
        const int k = marker(i);
        if (k < 0) {
            out += in[i];
        } else {
            out += params[k]->GetString();
            ++i;
        }
    }
    PMString replaced(std::move(out));
    replaced.SetTranslatable(s->IsTranslatable());
    // The flags carry over but the key does not, so GetKey afterwards returns the replaced text.
    if (s->IsTranslated()) replaced.SetTranslated();
    *s = std::move(replaced);
}
}  // namespace StringUtils
