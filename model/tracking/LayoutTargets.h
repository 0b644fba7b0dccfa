// The layout that a fix changes for its text besides text attributes: the height of a text frame and the
// keep value of a table row. Reading and setting them, and telling whether an object still belongs to the
// story whose tracker names it, so that a record kept in the text never reaches an unrelated object.
#pragma once

#include "model/interfaces/IPellixChangesTracker.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "base/CoreTypes.h"
#include "text/TextRange.h"

#include <limits>
#include <vector>

class IDataBase;
class ITextModel;

namespace larchmoss {
class TextAttributeHelper;
}

namespace corvane::model {

using LayoutTarget = IPellixChangesTracker::LayoutTarget;

// Whether a value is still what its records say: the original plus the summed changes, within the rounding
// that summing leaves. When it is not, something changed it since without a record.
bool RecordsHold(double current, double original, double summed);

// The target's value: the frame's height in points, the row's keep value (-1: the row has none). False when
// the object is not
// there, is not of the target's kind, has no such row, or is not laid out for the story `model`.
bool ReadLayoutValue(const ITextModel* model, const LayoutTarget& target, double& value);
// A frame target's bottom edge; not a number for any other target or a frame that cannot be read.
double ReadFrameBottom(const ITextModel* model, const LayoutTarget& target);

// Sets the target's value with one undoable host command: a frame keeps its top and moves its bottom (never
// below 1 pt of height), to `exactBottom` itself when that is a number (a frame set back to the bounds it
// had); a row keep value is a whole number, and -1 takes the row's keep value off.
ErrorCode SetLayoutValue(IDataBase* db, const LayoutTarget& target, double value,
                         double exactBottom = std::numeric_limits<double>::quiet_NaN());

// One change of layout that a tracked application makes: the target's value before and after, and where its
// record goes (the text index whose tracker keeps it). A record-only change sets nothing.
struct LayoutWork {
    LayoutTarget target;
    double before = 0;
    double after = 0;
    TextIndex anchor = -1;
    bool recordOnly = false;
    // A frame's bottom before the change, and the bottom to set exactly (not a number: from the height).
    double beforeBottom = std::numeric_limits<double>::quiet_NaN();
    double exactBottom = std::numeric_limits<double>::quiet_NaN();
};

// The layout changes of a list of changes applied to `run`: layout changes that move their target, and
// the rows that a keep-rows record sets (each row whose keep value is not 1 yet), recorded at the table's
// anchor when it lies in the run, else at the run's start. 1 when a target cannot be read.
ErrorCode PlanLayoutWork(const larchmoss::TextAttributeHelper& helper, ITextModel* model, const RangeData& run,
                         const VessaTextStyleHelper::AttributeChangeInfos& changes, std::vector<LayoutWork>& work);

}  // namespace corvane::model
