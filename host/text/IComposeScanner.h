// The compose scanner (IComposeScanner 0x233 on a story): attribute values in effect, resolved through
// local override -> paragraph style -> its based-on chain -> the root style -> the document defaults
// (ITextAttributes on the document's workspace) -> the host's built-in default of the class. Character
// attribute classes look at the character run's overrides first and then the paragraph's chain; paragraph
// classes at the paragraph run's overrides first.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"

class AttributeBossList;

class IComposeScanner : public IPMUnknown {
public:
    enum { kDefaultIID = 0x233 };

    // The attribute of class `cls` in effect at the start of [start, end) (at `start` for an empty range),
    // interface iid with a reference. `uniform` (may be nil) tells whether the same value holds over the
    // whole range. Nil for a start outside the story or a class nothing defines (a plug-in class that is
    // neither applied nor in a style or the defaults).
    virtual IPMUnknown* QueryAttributeAt(TextIndex start, TextIndex end, ClassID cls, PMIID iid,
                                         bool16* uniform = nullptr) const = 0;
    IPMUnknown* QueryAttributeAt(const RangeData& range, ClassID cls, PMIID iid, bool16* uniform = nullptr) const {
        return QueryAttributeAt(range.Start(), range.End(), cls, iid, uniform);
    }
    // Every distinct attribute object in effect over [start, end) (the character at start for an empty range)
    // of the classes asked, appended to `out`: the classes in the order asked, each class's objects in text
    // order, equal values listed once. Returns the number appended.
    virtual int32 QueryAttributesInRange(TextIndex start, TextIndex end, const K2Vector<ClassID>& classes,
                                         AttributeBossList* out) const = 0;
    // The auto-leading factor of the composed style at `position` (the resolved value of kTextAttrAutoLeadingBoss);
    // false outside the story.
    virtual bool16 GetComposedAutoLeading(TextIndex position, PMReal* factor) const = 0;
};
