#include "text/ITextModel.h"

#include "text/IStrand.h"
#include "text/IStyles.h"

namespace TextChar {
bool IsWhiteSpace(textchar c) {
    switch (c) {
    case 0x0009: case 0x000A: case 0x000D: case 0x0020: case 0x00A0: case 0x1680: case 0x202F: case 0x205F:
    case 0x2028: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}
}  // namespace TextChar

namespace TextModelUtils {

UID GetParagraphStyleAt(const ITextModel* model, TextIndex index) {
    if (!model) return kInvalidUID;
    InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return strand ? strand->GetStyleUID(index) : kInvalidUID;
}

std::u32string FromUTF8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) break;
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string ToUTF8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string GetUTF8(const ITextModel* model, TextIndex start, TextIndex end) {
    std::u32string text;
    if (model) model->CopyText(start, end - start, text);
    return ToUTF8(text);
}

}  // namespace TextModelUtils
