// Story threads seen from the objects that own them. A story's primary thread belongs to the story itself;
// a footnote's thread to its footnote reference object (kFootnoteReferenceBoss 0x24F: ITextStoryThreadDict
// and ITextStoryThread, thread key 0); a table's cell threads to the table object (its dictionary; one key
// per cell). Layout classes that own threads add kTextStoryThreadDictImpl / kTextStoryThreadImpl to their
// bosses and set them up with SetTextModel / SetThread; the text itself lives in the story
// (ITextModel::NewStoryThread with the owner's UID as dictionary).
#pragma once

#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextModel;

// A dictionary of threads (0x26C).
class ITextStoryThreadDict : public IPMUnknown {
public:
    enum { kDefaultIID = 0x26C };
    // The story holding the threads (reference); nil when not set or gone.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual int32 GetKeyCount() const = 0;
    virtual int32 GetNthKey(int32 n) const = 0;  // -1 outside
    // The range of the thread with `key`: [start, end), end exclusive; false when there is none.
    virtual bool16 GetThreadRange(int32 key, TextIndex* start, TextIndex* end) const = 0;
    // Persistent link to the story (set by the owner when it creates its threads).
    virtual void SetTextModel(UID story) = 0;
};

// One thread (0x271): the text of a footnote or a table cell.
class ITextStoryThread : public IPMUnknown {
public:
    enum { kDefaultIID = 0x271 };
    virtual ITextModel* QueryTextModel() const = 0;
    // -1 when the thread does not exist (its owner was never set up or the thread was deleted).
    virtual TextIndex GetTextStart() const = 0;
    virtual TextIndex GetTextEnd() const = 0;  // exclusive
    virtual int32 GetTextSpan() const = 0;
    virtual UID GetDictUID() const = 0;
    virtual int32 GetThreadKey() const = 0;
    virtual void SetThread(UID story, UID dict, int32 key) = 0;
};

// On a story (0x2FF): its thread dictionaries in text order.
class ITextStoryThreadDictHier : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2FF };
    // The first dictionary: the story's own UID.
    virtual UID GetFirstDictUID() const = 0;
    // The dictionary after `dict` in the story's thread order; kInvalidUID after the last or for a UID that is
    // no dictionary of the story.
    virtual UID NextUID(UID dict) const = 0;
};
