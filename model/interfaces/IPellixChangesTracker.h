// The change tracker: the value of the tracked-change text attributes (classes kPellixCharChangesAttrBoss
// and kPellixParaChangesAttrBoss). Per text run, the summed deltas of every host text attribute the system
// changed, kept apart for rule fixes and copy-fit. Deltas are in the attribute's own unit (fractions for
// spacing and scaling, ems for tracking, points for sizes).
#pragma once

#include "base/PMReal.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

#include <boost/shared_ptr.hpp>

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

    virtual bool16 IsEmpty(const PellixChangesType& type) const = 0;
    virtual boost::shared_ptr<IPellixChangeIterator> GetIterator(const PellixChangesType& type) const = 0;
    // The summed delta of an attribute, 0 when it has none.
    virtual PMReal GetAttributeChange(const ClassID& attribute, const PellixChangesType& type) const = 0;
    // Marks the tracker changed and adds the delta; a sum that comes within 1e-8 of zero is removed.
    virtual void IncrementAttributeChange(const ClassID& attribute, const PMReal& delta,
                                          const PellixChangesType& type) = 0;
    // The copy-fit slider position (in slider steps) that the copy-fit deltas stand for, given the
    // copy-fit increments (percent for the spacing and scaling kinds, thousandths of an em for tracking).
    // The smallest count of the kinds that tell one; 0 when none does.
    virtual PMReal GetSliderCount(PMReal wordSpacingIncrement, PMReal letterSpacingIncrement,
                                  PMReal glyphScalingIncrement, PMReal trackingIncrement) const = 0;
};
