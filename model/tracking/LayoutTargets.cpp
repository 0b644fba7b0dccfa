/*
 * Reads, sets and plans changes to two kinds of layout value that a tracked text fix touches: a
 * text frame's height and a table row's keep value. ReadLayoutValue dispatches by target kind to
 * readers that also check that the object belongs to the story. SetLayoutValue writes a value back
 * through host commands, clamped by Settable. PlanLayoutWork turns a run's changes into LayoutWork
 * entries, reading each target's current value first so that an unchanged target is dropped and a
 * target named twice is planned once.
 */
#include "model/tracking/LayoutTargets.h"

#include "larchmoss/TextAttributeHelper.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <cmath>
#include <limits>

namespace corvane::model {

namespace {

// A frame keeps at least this height in points.
constexpr double kMinimumFrameHeight = 1;
// The keep value a keep-rows record gives its rows.
constexpr double kKeptRow = 1;

// The keep value that stands for a row without one.
constexpr double kNoRowKeep = -1;

// The value a target takes when it is set to `value`.
double Settable(const LayoutTarget& target, double value) {
    // Frames keep at least 1 pt, so a requested height of 0.4 becomes 1.
    if (target.kind == IPellixChangesTracker::kFrameHeight) return std::fmax(value, kMinimumFrameHeight);
    // Rows are rounded to a whole keep value no lower than -1: 0.6 becomes 1, and -3 becomes -1.
    return static_cast<double>(std::lround(std::fmax(value, kNoRowKeep)));
}

// Whether the spline holds a text frame of the story.
bool FrameShowsStory(const IHierarchy* spline, UID story) {
    // Each child of the spline is tried as a multi-column text frame, and a child without that
    // interface is skipped. One frame of the story is enough.
    for (int32 i = 0; i < spline->GetChildCount(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> frame(::GetDataBase(spline), spline->GetChildUID(i), UseDefaultIID());
        if (frame && frame->GetTextModelUID() == story) return true;
    }
    return false;
}

bool ReadFrameHeight(const ITextModel* model, UID object, double& value) {
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IHierarchy> spline(db, object, UseDefaultIID());
    InterfacePtr<IGeometry> geometry(spline, UseDefaultIID());
    if (!geometry || !FrameShowsStory(spline, ::GetUID(model))) return false;
    const PMRect bounds = geometry->GetBounds();
    // Height is the bottom of the bounds minus the top: a frame from 100 to 250 reads 150.
    value = bounds.Bottom().Get() - bounds.Top().Get();
    return true;
}

bool ReadRowKeep(const ITextModel* model, UID object, int32 row, double& value) {
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<ITableModel> table(db, object, UseDefaultIID());
    InterfacePtr<ITableRowAttributes> rows(table, UseDefaultIID());
    // A row outside 0 to row count minus 1 is refused before any attribute is read.
    if (!rows || row < 0 || row >= table->GetRowCount()) return false;
    // The table's text lies in the story: its first cell's thread is one of the story's threads.
    StoryThreadInfo thread;
    // A table whose first cell's thread is not one of this story's threads fails here, so its keep
    // value is never read for this model.
    if (!model->FindStoryThreadByKey(object, table->GetCellThreadKey(GridAddress{0, 0}), &thread)) return false;
    InterfacePtr<ITextAttrRowInt32> keep(static_cast<ITextAttrRowInt32*>(
        rows->QueryRowAttribute(row, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
    // A row with no keep attribute reads -1, the value SetLayoutValue treats as taking the
    // attribute off, so reading a value and setting it back give the same state.
    value = keep ? keep->GetInt32() : kNoRowKeep;
    return true;
}

}  // namespace

bool RecordsHold(double current, double original, double summed) {
    // Summing a few dozen steps leaves errors far below this; a change made by hand is far above it.
    constexpr double kRoundingOfSums = 1e-6;
    // Example: original 100 and deltas summing to 12 hold for a current value of 112.0000001, but
    // not for 113.
    return std::fabs(current - (original + summed)) < kRoundingOfSums;
}

bool ReadLayoutValue(const ITextModel* model, const LayoutTarget& target, double& value) {
    // Every target is looked up by UID in the model's database, so without one every kind fails.
    if (!model || !::GetDataBase(model)) return false;
    switch (target.kind) {
    case IPellixChangesTracker::kFrameHeight: return ReadFrameHeight(model, target.object, value);
    case IPellixChangesTracker::kTableRowKeep: return ReadRowKeep(model, target.object, target.index, value);
    // kNoLayout, and any kind not listed, returns false.
    case IPellixChangesTracker::kNoLayout: break;
    }
    return false;
}

double ReadFrameBottom(const ITextModel* model, const LayoutTarget& target) {
    double height = 0;
    // The height is read first so that the story check applies to the bottom as well; any target
    // that is not a frame gets NaN.
    if (target.kind != IPellixChangesTracker::kFrameHeight || !ReadLayoutValue(model, target, height))
        return std::numeric_limits<double>::quiet_NaN();
    InterfacePtr<IGeometry> geometry(::GetDataBase(model), target.object, UseDefaultIID());
    return geometry->GetBounds().Bottom().Get();
}

ErrorCode SetLayoutValue(IDataBase* db, const LayoutTarget& target, double value, double exactBottom) {
    // A NaN or infinite value is refused before any command runs.
    if (!db || !std::isfinite(value)) return kFailure;
    const UIDRef object(db, target.object);
    if (target.kind == IPellixChangesTracker::kFrameHeight) {
        InterfacePtr<IGeometry> geometry(object, UseDefaultIID());
        if (!geometry) return kFailure;
        PMRect bounds = geometry->GetBounds();
        // The exact bottom is used only when it is a number and leaves at least 1 pt above the
        // frame's top. With top 50, an exactBottom of 50.5 falls back to top plus Settable(value).
        const bool exact = std::isfinite(exactBottom) && exactBottom - bounds.Top().Get() >= kMinimumFrameHeight;
        bounds.Bottom(exact ? exactBottom : bounds.Top().Get() + Settable(target, value));
        return LayoutCmdUtils::SetBounds(object, bounds);
    }
    if (target.kind == IPellixChangesTracker::kTableRowKeep) {
        // Settable rounds, so 0.6 becomes keep 1. A value that clamps to -1 clears the attribute
        // rather than writing a negative keep.
        const auto keep = static_cast<int32>(Settable(target, value));
        const RowRange row{target.index, 1};
        if (keep < 0) return LayoutCmdUtils::ClearRowAttributes(object, row, kTextAttrKeepRowsTogetherBoss);
        InterfacePtr<IPMUnknown> attr(TextAttr::CreateRowInt32(kTextAttrKeepRowsTogetherBoss, keep));
        if (!attr) return kFailure;
        boost::shared_ptr<AttributeBossList> list(new AttributeBossList);
        list->ApplyAttribute(attr);
        return LayoutCmdUtils::ApplyRowAttributes(object, row, list);
    }
    // Targets of kind kNoLayout change nothing and fail.
    return kFailure;
}

ErrorCode PlanLayoutWork(const larchmoss::TextAttributeHelper& helper, ITextModel* model, const RangeData& run,
                         const VessaTextStyleHelper::AttributeChangeInfos& changes, std::vector<LayoutWork>& work) {
    // add clamps the wanted value the way SetLayoutValue would and appends work only when it
    // differs from the current value by at least the tolerance. An unchanged target adds nothing
    // and still succeeds. The frame bottom before the change and the exact bottom are stored with
    // the work.
    auto add = [&](const LayoutTarget& target, double after, TextIndex anchor,
                   double exactBottom = std::numeric_limits<double>::quiet_NaN()) {
        // A row that two blocks share (the first and the last rows of a short table) changes once.
        for (const LayoutWork& w : work)
            if (w.target == target) return kSuccess;
        double before = 0;
        // A target that cannot be read stops the whole plan with kFailure, and work already
        // appended stays in the vector.
        if (!ReadLayoutValue(model, target, before)) return kFailure;
        after = Settable(target, after);
        if (std::fabs(after - before) >= PMReal::kTolerance) {
            LayoutWork& added = work.emplace_back(LayoutWork{target, before, after, anchor});
            added.beforeBottom = ReadFrameBottom(model, target);
            added.exactBottom = exactBottom;
        }
        return kSuccess;
    };
    for (const VessaTextStyleHelper::AttributeChangeInfo& change : changes) {
        if (change.IsLayout() && change.fRecordOnly) {
            // A record-only change is appended without reading its target and without the
            // duplicate check, with before and after left at 0.
            work.push_back({change.fLayout, 0, 0, run.Start(), true});
        } else if (change.IsLayout()) {
            if (ErrorCode e = add(change.fLayout, change.fValue.Get(), run.Start(), change.fExactBottom); e != kSuccess)
                return e;
        } else if (change.fAttribute == kTextAttrKeepRowsTogetherBoss && change.fUseKeepFields) {
            // A keep-rows change that uses its keep fields expands into every row of each row
            // block the helper finds in the run, and each row is planned to keep value 1.
            for (const auto& block : helper.GetRowBlocks(model, run, change.fRowStartFlag, change.fRowStartCount,
                                                         change.fRowEndFlag, change.fRowEndCount)) {
                // A block anchored outside the run records at the run's start: anchor 40 for run
                // 50..80 records at 50.
                const TextIndex anchor =
                    block.anchor >= run.Start() && block.anchor < run.End() ? block.anchor : run.Start();
                for (int32 row = block.rows.start; row < block.rows.End(); ++row) {
                    const LayoutTarget target{IPellixChangesTracker::kTableRowKeep, block.table.GetUID(), row};
                    if (ErrorCode e = add(target, kKeptRow, anchor); e != kSuccess) return e;
                }
            }
        }
    }
    return kSuccess;
}

}  // namespace corvane::model
