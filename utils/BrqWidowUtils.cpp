#include "utils/BrqWidowUtils.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

template <class T>
void Put(T* out, T value) {
    if (out) *out = value;
}

bool IsTableCharacter(textchar c) { return c == TextChar::kTableAnchor || c == TextChar::kTableContinuation; }

// The last composed line of the paragraph holding a position, as far as the tests need it.
struct LastLine {
    TextIndex paragraphStart = -1;
    TextIndex paragraphEnd = -1;  // one past its paragraph mark
    int32 span = 0;               // characters on the line, its paragraph mark included
    TextIndex origin = -1;
    PMReal width = 0;  // the width of its content
    bool hasLineBefore = false;
    int32 Characters() const { return span - 1; }
};

// "Too short" by characters, one definition for both tests: fewer characters than the minimum, on a line that
// holds more than its paragraph mark.
bool TooShortByCharacters(const LastLine& line, int32 minimum) { return line.span > 1 && line.Characters() < minimum; }

// False when the paragraph or its last line cannot be read; `length` (from the position to the paragraph's
// end) is written first, so that a walk learns how far to step even then.
bool ReadLastLine(const ITextModel* model, TextIndex position, int32* length, LastLine& out) {
    int32 paragraphLength = 0;
    if (!model || !model->GetParagraph(position, &out.paragraphStart, &paragraphLength)) return false;
    out.paragraphEnd = out.paragraphStart + paragraphLength;
    Put<int32>(length, out.paragraphEnd - position);
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    std::unique_ptr<IWaxIterator> lines(wax ? wax->NewWaxIterator() : nullptr);
    IWaxLine* line = lines ? lines->GetFirstWaxLine(out.paragraphEnd - 1) : nullptr;
    if (!line) return false;
    out.span = line->GetTextSpan();
    out.origin = line->TextOrigin();
    out.width = line->GetWidth(IWaxLine::kContentWidth);
    out.hasLineBefore = lines->GetPrevWaxLine() != nullptr;
    return true;
}

// The paragraph's text start, past leading table characters; -1 when it holds nothing else or its last line
// begins its text (a paragraph of one line).
TextIndex TextStartOfSplitParagraph(const ITextModel* model, const LastLine& line) {
    TextIndex textStart = line.paragraphStart;
    while (textStart < line.paragraphEnd && IsTableCharacter(model->GetChar(textStart))) ++textStart;
    return textStart >= line.paragraphEnd || line.origin <= textStart ? -1 : textStart;
}

}  // namespace

bool16 BrqWidowUtils::IsContainWidowInLine(const int32& position, const ITextModel* model, int16 byCharacters,
                                           const PMReal& percent, const int32& minimum, int32* length, int32* start,
                                           int32* end, PMReal& measured) {
    Put<int32>(start, -1);
    Put<int32>(end, -1);
    LastLine line;
    if (!ReadLastLine(model, position, length, line) || !line.hasLineBefore) return kFalse;
    InterfacePtr<IParcel> column(QueryParcelContaining(const_cast<ITextModel*>(model), line.paragraphEnd - 1));
    if (!column) return kFalse;
    const double columnWidth = column->GetBounds().Width().Get();
    if (columnWidth <= PMReal::kTolerance) return kFalse;
    const bool candidate =
        byCharacters ? TooShortByCharacters(line, minimum)
                     : line.width.Get() < percent.Get() / 100.0 * columnWidth - PMReal::kTolerance && line.span >= 2;
    const TextIndex textStart = candidate ? TextStartOfSplitParagraph(model, line) : -1;
    if (textStart < 0) return kFalse;
    Put<int32>(start, textStart);
    Put<int32>(end, line.paragraphEnd - 1);
    measured = byCharacters ? PMReal(line.Characters()) : PMReal(line.width.Get() / columnWidth * 100.0);
    return kTrue;
}

bool16 BrqWidowUtils::DoesParagraphHaveWidow(const int32& position, const ITextModel* model, const int32& minimum,
                                             int32* length, int32* start, int32* end, int32* characters) {
    Put<int32>(start, -1);
    Put<int32>(end, -1);
    LastLine line;
    if (!ReadLastLine(model, position, length, line) || !TooShortByCharacters(line, minimum)) return kFalse;
    const TextIndex textStart = TextStartOfSplitParagraph(model, line);
    if (textStart < 0) return kFalse;
    Put<int32>(start, textStart);
    Put<int32>(end, line.paragraphEnd - 1);
    Put<int32>(characters, line.Characters());
    return kTrue;
}

ErrorCode BrqWidowUtils::FindNextWidow(const UIDRef& story, const int32& startPosition, const int32& minimum,
                                       int32* start, int32* end) {
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!story.GetDataBase() || !model) return kFailure;
    Put<int32>(start, -1);
    Put<int32>(end, -1);
    for (TextIndex p = std::max(startPosition, 0); p < model->TotalLength();) {
        int32 length = 0, s = -1, e = -1;
        if (DoesParagraphHaveWidow(p, model, minimum, &length, &s, &e, nullptr)) {
            Put<int32>(start, s);
            Put<int32>(end, e);
            break;
        }
        if (length <= 0) break;  // a paragraph that cannot be read ends the walk
        p += length;
    }
    return kSuccess;
}

IParcel* BrqWidowUtils::QueryParcelContaining(ITextModel* model, int32 index) {
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, index));
    if (!list) return nullptr;
    if (list->IsAnyDamaged()) {
        InterfacePtr<IFrameListComposer> composer(list, UseDefaultIID());
        if (!composer) return nullptr;
        composer->RecomposeThruTextIndex(index);
    }
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    const ParcelKey key = list->GetParcelContaining(index);
    return parcels && key.IsValid() ? parcels->QueryParcel(key) : nullptr;
}
