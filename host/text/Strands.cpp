// The strands of a story: the run structure every strand answers, the attribute strands (character and
// paragraph) and the owned-item strand, with the class declarations of the strand bosses.
#include "text/TextStory.h"

#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/IStrand.h"
#include "text/IStyles.h"

#include <algorithm>

namespace host::text {

namespace {

class StrandImpl final : public CPMUnknown<IStrand>, public StrandPart {
public:
    using CPMUnknown::CPMUnknown;
    // Counts from the position to the end of its run. Example: a run starting at 10 with length 6
    // and position 12 gives 10 + 6 - 12 = 4. It is 0 when the position is in no run or the story
    // is gone.
    int32 GetRunLength(TextIndex position) const override {
        int32 start = 0, len = 0;
        return Run(position, &start, &len) ? start + len - position : 0;
    }
    TextIndex GetRunStart(TextIndex position) const override {
        int32 start = 0, len = 0;
        return Run(position, &start, &len) ? start : -1;
    }
    // The run tree is chosen by fStrand, the class this part belongs to; any other strand, such as
    // the wax strand, reports 0 runs.
    int32 CountRuns() const override {
        if (!Live()) return 0;
        const StoryData& d = fCore->data;
        if (fStrand == kCharAttrStrandBoss) return d.Chars().Count();
        if (fStrand == kParaAttrStrandBoss) return d.Paras().Count();
        if (fStrand == kOwnedItemStrandBoss) return d.Owned().Count();
        return 0;
    }
    ITextModel* QueryTextModel() const override {
        // Null when the core is no longer live; otherwise a new reference taken from the model's
        // object.
        return Live() ? static_cast<ITextModel*>(fCore->model->QueryInterface(IID_ITEXTMODEL)) : nullptr;
    }

private:
    // fStrand decides which tree is searched. The wax strand matches none of them and returns
    // false, so it answers run length 0 and run start -1.
    bool Run(TextIndex pos, int32* start, int32* len) const {
        if (!Live()) return false;
        const StoryData& d = fCore->data;
        int32 ord = 0;
        if (fStrand == kCharAttrStrandBoss && d.Chars().Locate(pos, &ord, start)) {
            *len = d.Chars().Length(ord);
            return true;
        }
        if (fStrand == kParaAttrStrandBoss && d.Paras().Locate(pos, &ord, start)) {
            *len = d.Paras().Length(ord);
            return true;
        }
        if (fStrand == kOwnedItemStrandBoss && d.Owned().Locate(pos, &ord, start)) {
            *len = d.Owned().Length(ord);
            return true;
        }
        return false;
    }
};

class AttributeStrandImpl final : public CPMUnknown<IAttributeStrand>, public StrandPart {
public:
    using CPMUnknown::CPMUnknown;
    UID GetStyleUID(TextIndex position, int32* runLength) const override {
        int32 ord = 0, start = 0;
        if (runLength) *runLength = 0;
        if (!Live()) return kInvalidUID;
        const StoryData& d = fCore->data;
        // Character runs have no style, so kInvalidUID is returned while the run length is still
        // reported.
        if (fStrand == kCharAttrStrandBoss) {
            if (d.Chars().Locate(position, &ord, &start) && runLength)
                *runLength = start + d.Chars().Length(ord) - position;
            return kInvalidUID;
        }
        if (!d.Paras().Locate(position, &ord, &start)) return kInvalidUID;
        if (runLength) *runLength = start + d.Paras().Length(ord) - position;
        UID style = d.Paras().Value(ord).style;
        // An invalid style in a paragraph value stands for the root paragraph style, looked up in
        // the story's database.
        return style.IsValid() ? style : StyleUtils::GetRootParagraphStyle(fCore->db);
    }
    boost::shared_ptr<const AttributeBossList> GetLocalOverrides(TextIndex position, int32* runLength) const override {
        int32 ord = 0, start = 0;
        if (runLength) *runLength = 0;
        // An empty pointer, not a shared empty list, means no run was found or the strand has no
        // attributes.
        if (!Live()) return {};
        const StoryData& d = fCore->data;
        if (fStrand == kCharAttrStrandBoss && d.Chars().Locate(position, &ord, &start)) {
            if (runLength) *runLength = start + d.Chars().Length(ord) - position;
            return d.Chars().Value(ord);
        }
        if (fStrand == kParaAttrStrandBoss && d.Paras().Locate(position, &ord, &start)) {
            if (runLength) *runLength = start + d.Paras().Length(ord) - position;
            return d.Paras().Value(ord).attrs;
        }
        return {};
    }
    IPMUnknown* QueryOverride(TextIndex position, ClassID cls, PMIID iid) const override {
        auto list = GetLocalOverrides(position, nullptr);
        // When no list is found the result is null.
        return list ? list->QueryByClassID(cls, iid) : nullptr;
    }
};

class OwnedItemStrandImpl final : public CPMUnknown<IOwnedItemStrand>, public StrandPart {
public:
    using CPMUnknown::CPMUnknown;
    UID GetOwnedUID(TextIndex position, ClassID cls) const override {
        int32 ord = 0, start = 0;
        if (!Live() || !fCore->data.Owned().Locate(position, &ord, &start)) return kInvalidUID;
        const OwnedVal& v = fCore->data.Owned().Value(ord);
        // A gap run (invalid UID) yields kInvalidUID; an invalid cls accepts an item of any class.
        return v.uid.IsValid() && (!cls.IsValid() || v.cls == cls) ? v.uid : kInvalidUID;
    }
    void CollectOwnedItems(TextIndex start, int32 length, K2Vector<OwnedItemData>* out) const override {
        if (!out || !Live() || length <= 0) return;
        const RunTree<OwnedVal>& owned = fCore->data.Owned();
        // The range is clamped to [0, total owned-run length); SaturatedEnd gives the end of start
        // plus length.
        const TextIndex s = std::max(0, start), e = std::min(owned.TotalLength(), SaturatedEnd(start, length));
        int32 ord = 0, runStart = 0;
        if (s >= e || !owned.Locate(s, &ord, &runStart)) return;
        for (; ord < owned.Count() && runStart < e; ++ord) {
            const OwnedVal& v = owned.Value(ord);
            // The run holding s may begin before s, so its item is skipped; only items whose runs
            // start inside [s, e) are collected, in position order.
            if (v.uid.IsValid() && runStart >= s) out->push_back(OwnedItemData{runStart, v.uid, v.cls});
            runStart += owned.Length(ord);
        }
    }
    // Uses the story's position index, which is rebuilt on first use after the text changes.
    TextIndex GetOwnedItemPosition(UID item) const override { return Live() ? fCore->data.OwnedPosition(item) : -1; }
};

}  // namespace

CREATE_PMINTERFACE(StrandImpl, kStrandImpl);
CREATE_PMINTERFACE(AttributeStrandImpl, kAttributeStrandImpl);
CREATE_PMINTERFACE(OwnedItemStrandImpl, kOwnedItemStrandImpl);

// The character and paragraph strands share the same implementations, which branch on fStrand to
// pick their run tree.
HOST_CLASS({kCharAttrStrandBoss,
            kInvalidClass,
            {{IID_ISTRAND, kStrandImpl}, {IID_IATTRIBUTESTRAND, kAttributeStrandImpl}},
            "character attribute strand"});
HOST_CLASS({kParaAttrStrandBoss,
            kInvalidClass,
            {{IID_ISTRAND, kStrandImpl}, {IID_IATTRIBUTESTRAND, kAttributeStrandImpl}},
            "paragraph attribute strand"});
// Like the wax strand below, this strand's IStrand has no tree branch of its own in Run.
HOST_CLASS({kOwnedItemStrandBoss,
            kInvalidClass,
            {{IID_ISTRAND, kStrandImpl}, {IID_IOWNEDITEMSTRAND, kOwnedItemStrandImpl}},
            "owned item strand"});
// The layout registers the IWaxStrand implementation; it reaches its story through IStrand::QueryTextModel.
HOST_CLASS(
    {kWaxStrandBoss, kInvalidClass, {{IID_ISTRAND, kStrandImpl}, {IID_IWAXSTRAND, kWaxStrandImpl}}, "wax strand"});

}  // namespace host::text
