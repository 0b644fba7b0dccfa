// The change tracker: the value of the tracked-change text attributes (classes kPellixCharChangesAttrBoss
// and kPellixParaChangesAttrBoss). Per text run, the summed deltas of every host text attribute the system
// changed, kept apart for rule fixes and copy-fit. Deltas are in the attribute's own unit (fractions for
// spacing and scaling, ems for tracking, points for sizes).
//
// Beside the text attributes a tracker records the changes of layout that a fix makes for its text: the
// height of a text frame, the keep value of a table row. Each such entry names its object and holds the
// summed delta and the value the object had before the first change; the text that carries the tracker is
// the text the change was made for (a paragraph of the frame, the paragraph anchoring the table).
//
// For every attribute it has entries of, a tracker also keeps what its run had before the first change of
// either type: an override of its own with its value, or none (the run followed its style). When the last
// entry of an attribute goes, the run is given exactly that back.
#pragma once

#include "base/CoreTypes.h"
#include "base/PMReal.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "text/ITextAttr.h"

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

// Walks one change set of one tracker in ascending attribute class order. The iterator holds a reference
// to its tracker.
class IPellixChangeIterator {
public:
    virtual ~IPellixChangeIterator() = default;
    virtual bool16 HasNext() const = 0;
    // Writes the current attribute and its sum and moves on; nothing when a pointer is nil or at the end.
    virtual void Next(ClassID* attribute, PMReal* delta) = 0;
};

class IPellixChangesTracker : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixChangesTrackerIIDValue };

    // 0 changes made by rule fixes, 1 changes made by copy-fit; any other value selects the rule-fix set.
    enum PellixChangesType : int32 { kRuleFixChanges = 0, kCopyfitChanges = 1 };

    // What a layout entry changed: the height of a text frame (`object` the frame's spline, in points) or the
    // keep value of a row of a table (`object` the table model, `index` the row).
    enum LayoutKind : int32 { kNoLayout = 0, kFrameHeight = 1, kTableRowKeep = 2 };
    struct LayoutTarget {
        LayoutKind kind = kNoLayout;
        UID object;
        int32 index = 0;
        friend bool operator<(const LayoutTarget& a, const LayoutTarget& b) {
            return std::make_tuple(a.kind, a.object.Get(), a.index) < std::make_tuple(b.kind, b.object.Get(), b.index);
        }
        friend bool operator==(const LayoutTarget& a, const LayoutTarget& b) {
            return a.kind == b.kind && a.object == b.object && a.index == b.index;
        }
    };
    struct LayoutChange {
        LayoutTarget target;
        // The value before the first recorded change, and the sum of the changes since.
        PMReal original = 0;
        PMReal delta = 0;
        // A frame's bottom edge before the first recorded change, so that setting the frame back gives the
        // very bounds it had (its top plus its height may differ in the last bit); not a number when not
        // known (an entry saved before it was kept, a row).
        PMReal originalBottom = std::numeric_limits<double>::quiet_NaN();
    };

    // What a run had of an attribute before its first tracked change: an override of its own (`value` its
    // value), or none (`value` the value the run's style gave it then).
    struct Original {
        bool16 overridden = kFalse;
        PMReal value = 0;
    };

    // True when the set has neither an attribute entry nor a layout entry.
    virtual bool16 IsEmpty(const PellixChangesType& type) const = 0;
    virtual boost::shared_ptr<IPellixChangeIterator> GetIterator(const PellixChangesType& type) const = 0;
    // The summed delta of an attribute, 0 when it has none.
    virtual PMReal GetAttributeChange(const ClassID& attribute, const PellixChangesType& type) const = 0;
    // Marks the tracker changed and adds the delta; a sum that comes within PMReal's tolerance of zero
    // is removed.
    virtual void IncrementAttributeChange(const ClassID& attribute, const PMReal& delta,
                                          const PellixChangesType& type) = 0;
    // The copy-fit slider position (in slider steps) that the copy-fit deltas stand for, given the
    // copy-fit increments (percent for the spacing and scaling kinds, thousandths of an em for tracking).
    // The smallest count of the kinds that tell one; 0 when none does.
    virtual PMReal GetSliderCount(PMReal wordSpacingIncrement, PMReal letterSpacingIncrement,
                                  PMReal glyphScalingIncrement, PMReal trackingIncrement) const = 0;

    // The layout entries of a set, ordered by target.
    virtual std::vector<LayoutChange> GetLayoutChanges(const PellixChangesType& type) const = 0;
    // Marks the tracker changed and adds `delta` to the target's entry; a new entry keeps `original` (and a
    // frame's `originalBottom`), and an entry whose sum comes within PMReal's tolerance of zero is removed.
    virtual void IncrementLayoutChange(const LayoutTarget& target, const PMReal& original, const PMReal& delta,
                                       const PellixChangesType& type,
                                       const PMReal& originalBottom = std::numeric_limits<double>::quiet_NaN()) = 0;

    // The original of an attribute; false when none is kept (a tracker saved before originals were kept).
    virtual bool16 GetOriginal(const ClassID& attribute, Original& original) const = 0;
    // Marks the tracker changed and keeps the original of an attribute, replacing any kept before.
    virtual void SetOriginal(const ClassID& attribute, const Original& original) = 0;
    // Marks the tracker changed and forgets the original of an attribute.
    virtual void ForgetOriginal(const ClassID& attribute) = 0;
    // The attributes whose originals are kept, in ascending class order.
    virtual std::vector<ClassID> GetOriginalAttributes() const = 0;
    // Marks the tracker changed and makes its entries (of both types, layout entries and originals) exactly
    // those of `other`; nil or this tracker itself: nothing.
    virtual void CopyFrom(const IPellixChangesTracker* other) = 0;

    // How the tracker's entries came to be: made in memory (a tracker of text read from a file that has
    // no data for it was never read), read cleanly, or read from data that is corrupt or of a later
    // version (its entries then are what was read before the damage). Opening a document refuses a
    // tracker of text that was not read cleanly: the changes it no longer records could never be removed.
    enum StoredState : int32 { kMadeInMemory = 0, kReadCleanly = 1, kReadDamaged = 2, kReadOfLaterVersion = 3 };
    virtual StoredState GetStoredState() const = 0;
};

// Whether `amount` could be a tracked change of `attribute`, the difference of two of its values: a finite
// number no larger than the span of the attribute's limits (any finite number for a class whose numeric
// limits the host does not know). Removing a larger one could set no value the attribute can hold, so a tracker
// never holds one: scripts are refused such an amount, and a document holding one is refused on open.
inline bool IsPossibleChangeAmount(ClassID attribute, double amount) {
    if (!std::isfinite(amount)) return false;
    const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(attribute);
    if (!info || info->kind == TextAttrClassInfo::kNone || info->kind == TextAttrClassInfo::kUID ||
        info->kind == TextAttrClassInfo::kString || info->kind == TextAttrClassInfo::kTabStops)
        return true;
    return std::fabs(amount) <= info->maximum - info->minimum + PMReal::kTolerance;
}
