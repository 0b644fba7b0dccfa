#include "utils/BrqWidowUtils.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "text/ITextModel.h"

namespace {

constexpr double kEpsilon = 1e-8;

template <class T>
void Put(T* out, T value) {
    if (out) *out = value;
}

bool IsTableCharacter(textchar c) { return c == TextChar::kTableAnchor || c == TextChar::kTableContinuation; }

}  // namespace

bool16 BrqWidowUtils::IsContainWidowInLine(const int32& position, const ITextModel* model, int16 byCharacters,
                                           const PMReal& percent, const int32& minimum, int32* length, int32* start,
                                           int32* end, PMReal& measured) {
    Put<int32>(start, -1);
    Put<int32>(end, -1);
    TextIndex paragraphStart = -1;
    int32 paragraphLength = 0;
    if (!model || !model->GetParagraph(position, &paragraphStart, &paragraphLength)) return kFalse;
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    std::unique_ptr<IWaxIterator> lines(wax ? wax->NewWaxIterator() : nullptr);
    if (!lines) return kFalse;
    const TextIndex paragraphEnd = paragraphStart + paragraphLength;  // one past its paragraph mark
    Put<int32>(length, paragraphEnd - position);

    IWaxLine* line = lines->GetFirstWaxLine(paragraphEnd - 1);
    if (!line) return kFalse;
    const int32 span = line->GetTextSpan();
    const PMReal lineWidth = line->GetWidth(IWaxLine::kContentWidth);
    const TextIndex lineStart = line->TextOrigin();
    if (!lines->GetPrevWaxLine()) return kFalse;
    InterfacePtr<IParcel> column(QueryParcelContaining(const_cast<ITextModel*>(model), paragraphEnd - 1));
    if (!column) return kFalse;
    const double columnWidth = column->GetBounds().Width().Get();
    if (columnWidth <= kEpsilon) return kFalse;

    const int32 characters = span - 1;
    const bool candidate = byCharacters ? characters < minimum - kEpsilon && span > 1
                                        : lineWidth.Get() < percent.Get() / 100.0 * columnWidth - kEpsilon && span >= 2;
    if (!candidate) return kFalse;
    TextIndex textStart = paragraphStart;
    while (textStart < paragraphEnd && IsTableCharacter(model->GetChar(textStart))) ++textStart;
    // Nothing but table characters, or a last line that begins the paragraph's text: no runt.
    if (textStart >= paragraphEnd || lineStart <= textStart) return kFalse;
    Put<int32>(start, textStart);
    Put<int32>(end, paragraphEnd - 1);
    measured = byCharacters ? PMReal(characters) : PMReal(lineWidth.Get() / columnWidth * 100.0);
    return kTrue;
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
