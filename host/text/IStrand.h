// Strands of a story: the character attribute strand (kCharAttrStrandBoss 0x235), the paragraph attribute
// strand (kParaAttrStrandBoss 0x236; its runs are the paragraphs), the owned-item strand (kOwnedItemStrandBoss
// 0x208) and the wax strand (0x228, filled by the composer). Reach them with ITextModel::QueryStrand. Strands
// are objects in memory that belong to their story; a strand interface stays usable while it is held, and
// answers "none" once its story is gone.
#pragma once

#include "base/K2Vector.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

class AttributeBossList;
class ITextModel;

class IStrand : public IPMUnknown {
public:
    enum { kDefaultIID = 0x208 };
    // Length from `position` to the end of the run holding it (0 when the position is outside the story).
    virtual int32 GetRunLength(TextIndex position) const = 0;
    // Start of the run holding `position`; -1 when none.
    virtual TextIndex GetRunStart(TextIndex position) const = 0;
    virtual int32 CountRuns() const = 0;
    // The story of the strand, with a reference (nil once the story is gone).
    virtual ITextModel* QueryTextModel() const = 0;
};

// Styles and local overrides of the attribute strands (0x20A on both attribute strands).
class IAttributeStrand : public IPMUnknown {
public:
    enum { kDefaultIID = 0x20A };
    // Paragraph strand: the paragraph style UID of the run at `position` (the root style when none was set);
    // character strand: kInvalidUID (character styles are not applied to text). `runLength` (may be nil)
    // gets the length from position to the end of the run. kInvalidUID outside the story.
    virtual UID GetStyleUID(TextIndex position, int32* runLength = nullptr) const = 0;
    // The local overrides of the run at `position` (an empty list for none, nil outside the story).
    // The list is immutable and shared; it stays valid while held.
    virtual boost::shared_ptr<const AttributeBossList> GetLocalOverrides(TextIndex position,
                                                                         int32* runLength = nullptr) const = 0;
    // The local override of class `cls` at `position` (interface iid, with a reference); nil when none.
    virtual IPMUnknown* QueryOverride(TextIndex position, ClassID cls, PMIID iid) const = 0;
};

struct OwnedItemData {
    TextIndex at = -1;
    UID uid;
    ClassID cls;
};

class IOwnedItemStrand : public IPMUnknown {
public:
    enum { kDefaultIID = 0x215 };
    // The UID of the object owned by the character at `position` (of class `cls`, or any class when cls is
    // kInvalidClass); kInvalidUID when none.
    virtual UID GetOwnedUID(TextIndex position, ClassID cls = kInvalidClass) const = 0;
    // The owned items of [start, start + length), in text order, appended to `out`.
    virtual void CollectOwnedItems(TextIndex start, int32 length, K2Vector<OwnedItemData>* out) const = 0;
    // The text position of an owned object; -1 when the story does not own it.
    virtual TextIndex GetOwnedItemPosition(UID item) const = 0;
};
