// Runt detection on composed text: a paragraph whose last composed line is too short, by a number of
// characters or by a share of its column's width, and the walk through a story to the next such paragraph.
//
// One definition of "too short" serves both tests: a last line with fewer characters than the minimum
// (everything on it but the paragraph mark, spaces included), or narrower than the percentage of its
// column. A paragraph of one line, or of nothing but table characters (U+0016, U+0017 at its start), is never
// a runt, nor one whose last line holds only its paragraph mark. The start and end reported are those of the
// paragraph (past leading table characters; end at its paragraph mark), since rules fix it as a whole.
// Lengths count from the position given to the paragraph's end. The out pointers may be nil.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "text/TextRange.h"

class IParcel;
class ITextModel;

class BrqWidowUtils {
public:
    // Whether the last line of the paragraph holding `position` is a runt, by characters (below `minimum`)
    // or by width (below `percent` % of its column). On a runt, `measured` gets the line's characters, or its
    // width in percent of the column.
    static bool16 IsContainWidowInLine(const int32& position, const ITextModel* model, int16 byCharacters,
                                       const PMReal& percent, const int32& minimum, int32* length, int32* start,
                                       int32* end, PMReal& measured);

    // The test by characters alone (below `minimum`), without a column; `characters` gets the line's.
    static bool16 DoesParagraphHaveWidow(const int32& position, const ITextModel* model, const int32& minimum,
                                         int32* length, int32* start, int32* end, int32* characters);

    // The first paragraph at or after `startPosition` of the story (its primary text, then its footnotes and
    // tables) whose last line is a runt by characters: 0 with its start and end, or with -1 when none follows;
    // 1 when the reference is no story. A paragraph whose length cannot be read ends the walk.
    static ErrorCode FindNextWidow(const UIDRef& story, const int32& startPosition, const int32& minimum, int32* start,
                                   int32* end);

    // The parcel holding the character at `index` (with a reference), damaged parcels recomposed first; nil
    // when none holds it.
    static IParcel* QueryParcelContaining(ITextModel* model, int32 index);
};
