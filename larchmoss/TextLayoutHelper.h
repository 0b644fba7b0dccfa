// Composed-text measurement: the usable bottom of a column (net of text-wrap objects that cut into it from
// below and of its footnotes), the height of the footnotes of a range, the number of composed lines in a
// range, and recomposition of a parcel on demand.
//
// Lengths are points in the coordinates of the parcel's frame (a larger y lies lower). Results are 0 for
// success and 1 for failure unless an operation says otherwise.
#pragma once

#include "base/PMReal.h"
#include "layout/ParcelKey.h"
#include "text/TextRange.h"

class IParcel;
class IParcelContainer;
class ITextFrameColumn;
class ITextModel;
class ITextParcelList;
class IWaxStrand;
class IWorkspace;

namespace larchmoss {

class CORVANE_MODEL_EXPORT TextLayoutHelper {
public:
    virtual ~TextLayoutHelper() = default;

    // The lowest y at which text of the parcel may end: its bottom, raised by a full-width wrap object that
    // starts at or below its last line and, for a frame column, by the height of the footnotes placed there
    // and the minimum space its last paragraph keeps before footnotes (as the composer lays them out).
    // `workspace` (may be nil) gives the footnote options; by default the workspace of the text's database.
    ErrorCode GetParcelBottom(IParcel* parcel, PMReal* bottom, IWorkspace* workspace) const;
    // Recomposes a damaged parcel; 0 when the parcel is (now) undamaged.
    ErrorCode RecomposeParcel(ITextParcelList* parcelList, const ParcelKey& key) const;
    // The parcel's bottom less what full-width wrap objects below its last line take away, in the parcel's
    // coordinates. A text that is no valid range (no last line to compare with) gives the parcel's bottom.
    PMReal getNetContentAreaBottom(const IParcel* parcel, const ITextParcelList* parcelList,
                                   const ITextFrameColumn* column, const Host::TextRange& parcelText) const;
    // The height the footnotes referenced in the range take at the bottom of their column: the heights of the
    // notes the composer placed, the space between them and the space before the first one; 0 without placed
    // footnotes (a note the composer could not place takes no room).
    ErrorCode GetTotalFootnoteHeight(const Host::TextRange& range, PMReal* height, IWorkspace* workspace) const;
    // The y of the lowest last line among the container's parcels of band `bandValue`; `limit` itself as
    // soon as a parcel's last line stands exactly there (for a band above 0). 0 without parcels.
    PMReal getBottomMostLineInParcelContainer(const IWaxStrand* strand, const IParcelContainer* container,
                                              const ITextParcelList* parcelList, const PMReal& bandValue,
                                              const PMReal& limit) const;
    // The number of composed lines that begin before the range's end, starting with the line that holds its
    // start. `count` is -1 (result 0) when the start lies in overset text or outside composed text. With
    // `recompose`, damaged composition of the range is brought up to date first.
    ErrorCode GetNumberLinesInRange(ITextModel* model, const RangeData& range, int32* count, int16 recompose) const;
};

}  // namespace larchmoss
