/*
 * Small text helpers: a whitespace test on single characters, the paragraph style UID at an index
 * read through the model's paragraph attribute strand, and conversion between UTF-8 and UTF-32,
 * which includes copying a model's text range out as UTF-8. A null model gives kInvalidUID or an
 * empty string rather than failing.
 */
#include "base/Utf8.h"
#include "text/ITextModel.h"

#include "text/IStrand.h"
#include "text/IStyles.h"

namespace TextChar {
bool IsWhiteSpace(textchar c) {
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x2028:
    case 0x3000: return true;
    // Besides the listed code points, every code point from U+2000 through U+200A counts as white
    // space.
    default: return c >= 0x2000 && c <= 0x200A;
    }
}
}  // namespace TextChar

namespace TextModelUtils {

UID GetParagraphStyleAt(const ITextModel* model, TextIndex index) {
    if (!model) return kInvalidUID;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return strand ? strand->GetStyleUID(index) : kInvalidUID;
}

std::u32string FromUTF8(std::string_view s) { return Utf8::ToUtf32(s); }

std::string ToUTF8(std::u32string_view text) { return Utf8::FromUtf32(text); }

std::string GetUTF8(const ITextModel* model, TextIndex start, TextIndex end) {
    std::u32string text;
    // A null model leaves `text` empty, so the result is an empty string; when end is before
    // start, a negative length is passed on to CopyText.
    if (model) model->CopyText(start, end - start, text);
    return ToUTF8(text);
}

}  // namespace TextModelUtils
