// The story-thread objects: the thread dictionary of a story, a footnote reference or a table, the thread
// object a footnote reference is, and the dictionary hierarchy of a story.
#include "text/IStoryThreads.h"

#include "db/IPMStream.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextModel.h"
#include "text/StoryCore.h"

#include <algorithm>

#include <vector>

namespace host::text {

namespace {

// The returned interface goes out through QueryTextModel; the callers in this file hold it in an
// InterfacePtr.
ITextModel* QueryStory(IDataBase* db, UID story) {
    return static_cast<ITextModel*>(InstantiateObject(db, story, IID_ITEXTMODEL));
}

// A thread dictionary: on a story (its primary thread), a footnote reference or a table.
class TextStoryThreadDictImpl final : public CPMUnknown<ITextStoryThreadDict> {
public:
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryTextModel() const override {
        // When this dictionary's own object is the story (its primary thread), forget hands that
        // reference to the caller. For other objects, such as a footnote reference or a table, the
        // story is instantiated from fStory.
        if (InterfacePtr<ITextModel> self(this, UseDefaultIID()); self) return self.forget();
        return QueryStory(::GetDataBase(this), fStory);
    }
    int32 GetKeyCount() const override { return static_cast<int32>(Keys().size()); }
    // The keys are rebuilt by scanning every thread on each call, so walking n from 0 to the count
    // rescans each time; an out-of-range n gives -1.
    int32 GetNthKey(int32 n) const override {
        std::vector<int32> keys = Keys();
        return n >= 0 && static_cast<size_t>(n) < keys.size() ? keys[static_cast<size_t>(n)] : -1;
    }
    bool16 GetThreadRange(int32 key, TextIndex* start, TextIndex* end) const override {
        InterfacePtr<ITextModel> model(QueryTextModel());
        StoryThreadInfo info;
        // With no model, or no thread under this key, the result is kFalse and start and end are
        // left untouched.
        if (!model || !model->FindStoryThreadByKey(::GetUID(this), key, &info)) return kFalse;
        if (start) *start = info.start;
        if (end) *end = info.end;
        return kTrue;
    }
    void SetTextModel(UID story) override {
        // PreDirty is called before fStory changes so the persistent object records the
        // modification.
        PreDirty();
        fStory = story;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fStory); }

private:
    std::vector<int32> Keys() const {
        std::vector<int32> keys;
        InterfacePtr<ITextModel> model(QueryTextModel());
        StoryThreadInfo info;
        // The scan stops at the first ordinal GetNthStoryThread rejects. It keeps, in thread
        // order, the keys of threads whose dictionary is this object.
        for (int32 i = 0; model && model->GetNthStoryThread(i, &info); ++i)
            if (info.dictUID == ::GetUID(this)) keys.push_back(info.key);
        return keys;
    }
    UID fStory;
};

class TextStoryThreadImpl final : public CPMUnknown<ITextStoryThread> {
public:
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryTextModel() const override { return QueryStory(::GetDataBase(this), fStory); }
    TextIndex GetTextStart() const override { return Info().start; }
    TextIndex GetTextEnd() const override { return Info().end; }
    int32 GetTextSpan() const override {
        StoryThreadInfo i = Info();
        // A start below zero counts as no thread, so the span is 0 instead of whatever Span gives
        // for that info.
        return i.start < 0 ? 0 : i.Span();
    }
    UID GetDictUID() const override { return fDict; }
    int32 GetThreadKey() const override { return fKey; }
    void SetThread(UID story, UID dict, int32 key) override {
        PreDirty();
        fStory = story;
        fDict = dict;
        fKey = key;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fStory);
        s->XferReference(fDict);
        s->XferInt32(fKey);
    }

private:
    StoryThreadInfo Info() const {
        StoryThreadInfo info;
        InterfacePtr<ITextModel> model(QueryTextModel());
        // A missing model or thread yields a default-constructed info.
        if (!model || !model->FindStoryThreadByKey(fDict, fKey, &info)) return StoryThreadInfo{};
        return info;
    }
    UID fStory, fDict;
    int32 fKey = 0;
};

// The dictionary hierarchy of a story: its thread dictionaries in thread order, each once.
class StoryThreadDictHier final : public CPMUnknown<ITextStoryThreadDictHier> {
public:
    using CPMUnknown::CPMUnknown;
    UID GetFirstDictUID() const override {
        StoryCorePtr core = GetStoryCore(this);
        // The first dictionary is the one of thread 0; no core or no threads gives kInvalidUID.
        return core && core->data.ThreadCount() > 0 ? core->data.Thread(0).dict : kInvalidUID;
    }
    UID NextUID(UID dict) const override {
        StoryCorePtr core = GetStoryCore(this);
        if (!core || !dict.IsValid()) return kInvalidUID;
        // Each dictionary appears once, at the place of its first thread. Example: threads with
        // dictionaries A, B, B, C, A give A, B, C, so NextUID(B) = C, NextUID(C) is invalid, and a
        // dictionary the story lacks is invalid too.
        std::vector<UID> order;
        for (int32 i = 0; i < core->data.ThreadCount(); ++i) {
            UID d = core->data.Thread(i).dict;
            if (std::find(order.begin(), order.end(), d) == order.end()) order.push_back(d);
        }
        auto it = std::find(order.begin(), order.end(), dict);
        return it == order.end() || it + 1 == order.end() ? kInvalidUID : *(it + 1);
    }
};

}  // namespace

// These two keep state through ReadWrite and are persistent; the hierarchy reads everything from
// the story core and is not.
CREATE_PERSIST_PMINTERFACE(TextStoryThreadDictImpl, kTextStoryThreadDictImpl);
CREATE_PERSIST_PMINTERFACE(TextStoryThreadImpl, kTextStoryThreadImpl);
CREATE_PMINTERFACE(StoryThreadDictHier, kStoryThreadDictHierImpl);

// A footnote reference is both the dictionary of its thread and that thread's object.
HOST_CLASS({kFootnoteReferenceBoss,
            kInvalidClass,
            {{IID_ITEXTSTORYTHREADDICT, kTextStoryThreadDictImpl}, {IID_ITEXTSTORYTHREAD, kTextStoryThreadImpl}},
            "kFootnoteReferenceBoss"});

}  // namespace host::text
