// The host's string: UTF-8 text that may be a localisation key.
//
// A string that is "translatable" holds a localisation key; the host's translation replaces the text by the
// translation found in the string tables (a key with no translation shows as itself) and marks the string
// "translated". Equality and ordering compare the text, case-sensitively.
#pragma once

#include "CoreTypes.h"
#include "PMReal.h"

#include <string>
#include <string_view>

class PMString {
public:
    enum TranslateDuringCall { kTranslateDuringCall, kDontTranslateDuringCall };

    PMString() = default;
    PMString(const char* s) : fText(s ? s : "") {}    // NOLINT: literals convert freely
    PMString(std::string s) : fText(std::move(s)) {}  // NOLINT
    PMString(std::string_view s) : fText(s) {}        // NOLINT
    PMString(const char* s, TranslateDuringCall t);

    const std::string& GetString() const { return fText; }
    const char* c_str() const { return fText.c_str(); }
    std::string GetPlatformString() const { return fText; }
    // Number of code points.
    int32 CharCount() const;
    int32 ByteCount() const { return static_cast<int32>(fText.size()); }
    bool empty() const { return fText.empty(); }
    bool IsEmpty() const { return fText.empty(); }
    void clear() {
        KeepKey();
        fText.clear();
        fTranslated = false;
    }
    void Clear() { clear(); }

    // Replaces the text by a key; the string becomes translatable and not yet translated.
    void SetKey(std::string_view key);
    // The localisation key this string was made from (the text itself when it was never a key).
    const std::string& GetKey() const { return fKey.empty() ? fText : fKey; }
    bool HasKey() const { return fKeyIsText ? !fText.empty() : !fKey.empty(); }

    void SetTranslatable(bool16 t) { fTranslatable = t != 0; }
    bool16 IsTranslatable() const { return fTranslatable; }
    void SetTranslated() { fTranslated = true; }
    bool16 IsTranslated() const { return fTranslated; }
    // Looks the text up in the string tables (when translatable and not yet translated).
    void Translate();

    void SetString(std::string_view s) {
        fText = s;
        fKey.clear();
        fKeyIsText = false;
    }
    void Append(const PMString& s) {
        KeepKey();
        fText += s.fText;
    }
    void Append(std::string_view s) {
        KeepKey();
        fText += s;
    }
    void Append(const char* s) {
        KeepKey();
        fText += s;
    }
    // Appends a whole number.
    void AppendNumber(int32 n);
    // Appends a real with the given number of decimals; trailing zeros after the point are kept only when
    // `keepTrailingZeros` is set.
    void AppendNumber(PMReal r, int16 precision, bool keepTrailingZeros = false, bool dropPointWhenWhole = true);
    void AppendW(char32_t c);
    void Insert(std::string_view s, int32 atByte = 0) {
        KeepKey();
        fText.insert(static_cast<size_t>(atByte), s);
    }
    void Remove(int32 atByte, int32 count) {
        KeepKey();
        fText.erase(static_cast<size_t>(atByte), static_cast<size_t>(count));
    }
    int32 IndexOfString(std::string_view s, int32 from = 0) const;
    PMString Substring(int32 atByte, int32 count = -1) const;
    // Whole-number value of the text; `ok` tells whether the whole text parsed.
    int32 GetAsNumber(bool* ok = nullptr) const;
    PMReal GetAsDouble(bool* ok = nullptr) const;

    PMString& operator+=(const PMString& s) {
        Append(s);
        return *this;
    }
    PMString& operator+=(const char* s) {
        Append(s);
        return *this;
    }
    friend PMString operator+(PMString a, const PMString& b) {
        a.Append(b);
        return a;
    }

    friend bool operator==(const PMString& a, const PMString& b) { return a.fText == b.fText; }
    friend bool operator<(const PMString& a, const PMString& b) { return a.fText < b.fText; }
    friend bool operator>(const PMString& a, const PMString& b) { return b < a; }
    friend bool operator<=(const PMString& a, const PMString& b) { return !(b < a); }
    friend bool operator>=(const PMString& a, const PMString& b) { return !(a < b); }
    friend std::ostream& operator<<(std::ostream& os, const PMString& s);  // base/Printing.cpp

private:
    // Before the text of a string made from a key changes, the key gets its own copy.
    void KeepKey() {
        if (!fKeyIsText) return;
        fKey = fText;
        fKeyIsText = false;
    }

    std::string fText;
    std::string fKey;  // empty while fKeyIsText
    bool fTranslatable = true;
    bool fTranslated = false;
    // Set by SetKey: the text is the key, held once (most keys are translated at once, the text replaced).
    bool fKeyIsText = false;
};

namespace StringUtils {
// Replaces the markers ^1, ^2, ... ^9 in `s` by the given strings (missing ones stay as they are).
void ReplaceStringParameters(PMString* s, const PMString& p1, const PMString& p2 = PMString(),
                             const PMString& p3 = PMString(), const PMString& p4 = PMString());
}  // namespace StringUtils
