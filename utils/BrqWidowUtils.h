// Runt detection on composed text: a paragraph whose last composed line is too short, by a number of
// characters or by a share of its column's width.
#pragma once

#include "base/PMReal.h"
#include "text/TextRange.h"

class IParcel;
class ITextModel;

class BrqWidowUtils {
public:
    // Whether the last line of the paragraph holding `position` (counted from `position` to the paragraph's
    // end) is a runt. By characters: the line holds more than its paragraph mark and fewer than `minimum`
    // characters besides it. By width: the line's content is narrower than `percent` % of its column. A
    // paragraph of one line, or of nothing but table characters, is never a runt. On a runt, `start` and
    // `end` receive the paragraph (past leading table characters; end at its paragraph mark) and `measured`
    // the line's characters, or its width in percent of the column. `length` receives the length from
    // `position` to the paragraph's end. The out pointers may be nil.
    static bool16 IsContainWidowInLine(const int32& position, const ITextModel* model, int16 byCharacters,
                                       const PMReal& percent, const int32& minimum, int32* length, int32* start,
                                       int32* end, PMReal& measured);

    // The parcel holding the character at `index` (with a reference), damaged parcels recomposed first; nil
    // when none holds it.
    static IParcel* QueryParcelContaining(ITextModel* model, int32 index);
};
