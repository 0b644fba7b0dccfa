// Tests of the model's text layer (tracked application, the fix engine, the attribute reports): the model
// plug-in loaded into a host session, a document built from a description, and short ways to read attribute
// values and change trackers of its text.
#pragma once

#include "model/catalogue/AttributeCatalogue.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "larchmoss/TextAttributeHelper.h"
#include "layout/ITableModel.h"
#include "support/DescribedDocumentTest.h"
#include "support/RuleRecords.h"
#include "support/TextFixtures.h"
#include "text/AttrStream.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace corvane::test {

using Type = IPellixChangesTracker::PellixChangesType;
constexpr Type kRuleFix = IPellixChangesTracker::kRuleFixChanges;
constexpr Type kCopyfit = IPellixChangesTracker::kCopyfitChanges;
using Change = VessaTextStyleHelper::AttributeChangeInfo;
using Entries = std::map<uint32, double>;
// Layout entries of a tracker: (kind, object, index) -> delta.
using LayoutEntries = std::map<std::tuple<int32, uint32, int32>, double>;

// Widens the style's limits for the kind of each record to the record's own, so that the style allows what
// the records may change (a style holds every rule's changes within its limits).
inline void AllowRecordsInStyle(IVessaStyle* style, const IPellixRule::AttributeList& records) {
    if (!style) return;
    for (const IPellixRule::PellixAttributeInfo& r : records) {
        switch (r.kind) {
#define CORVANE_ALLOW(Kind, Element)                                                                           \
    case IPellixRule::Kind:                                                                                    \
        style->SetMinimum##Element##Adjustment(std::min(r.minimum, style->GetMinimum##Element##Adjustment())); \
        style->SetMaximum##Element##Adjustment(std::max(r.maximum, style->GetMaximum##Element##Adjustment())); \
        break;
            CORVANE_ALLOW(SpaceBefore, SpaceBefore)
            CORVANE_ALLOW(SpaceAfter, SpaceAfter)
            CORVANE_ALLOW(Leading, Leading)
            CORVANE_ALLOW(FontSize, FontSize)
            CORVANE_ALLOW(Tracking, Tracking)
            CORVANE_ALLOW(WordSpacing, WordSpacing)
            CORVANE_ALLOW(LetterSpacing, LetterSpacing)
            CORVANE_ALLOW(GlyphScaling, GlyphScaling)
            CORVANE_ALLOW(HorizontalScaling, HorizontalScale)
            CORVANE_ALLOW(AutoLeading, AutoLeading)
            CORVANE_ALLOW(TextFrameHeight, TextFrameHeight)
            CORVANE_ALLOW(MiniSpaceBeforeFootnote, MiniSpaceBeforeFootnote)
#undef CORVANE_ALLOW
        default: break;
        }
    }
}

class TextLayerTest : public DescribedDocumentTest<HostSession::kPlugIns> {
protected:
    // The value of `cls` in effect at `at` (NaN when none).
    double Value(TextIndex at, ClassID cls, const std::string& story = "s") const {
        InterfacePtr<IComposeScanner> scanner(Model(story), UseDefaultIID());
        InterfacePtr<IPMUnknown> attr(scanner->QueryAttributeAt(at, at + 1, cls, IID_IUNKNOWN));
        PMReal v;
        return attr && TextAttr::GetAsReal(attr, &v) ? v.Get() : std::nan("");
    }
    // The entries of one type of the tracker in effect at `at` on `strand`; empty without a tracker.
    Entries Tracked(TextIndex at, ClassID strand, Type type, const std::string& story = "s") const {
        InterfacePtr<IComposeScanner> scanner(Model(story), UseDefaultIID());
        const ClassID cls = strand == kParaAttrStrandBoss ? kPellixParaChangesAttrBoss : kPellixCharChangesAttrBoss;
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(scanner->QueryAttributeAt(at, at + 1, cls, IID_IPELLIXCHANGESTRACKER)));
        Entries out;
        if (!tracker) return out;
        for (auto it = tracker->GetIterator(type); it->HasNext();) {
            ClassID attr;
            PMReal delta;
            it->Next(&attr, &delta);
            out[attr.Get()] = delta.Get();
        }
        return out;
    }
    // The layout entries of one type of the paragraph tracker in effect at `at`; empty without a tracker.
    LayoutEntries TrackedLayout(TextIndex at, Type type, const std::string& story = "s") const {
        InterfacePtr<IComposeScanner> scanner(Model(story), UseDefaultIID());
        InterfacePtr<IPellixChangesTracker> tracker(static_cast<IPellixChangesTracker*>(
            scanner->QueryAttributeAt(at, at + 1, kPellixParaChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
        LayoutEntries out;
        if (!tracker) return out;
        for (const IPellixChangesTracker::LayoutChange& c : tracker->GetLayoutChanges(type))
            out[{c.target.kind, c.target.object.Get(), c.target.index}] = c.delta.Get();
        return out;
    }
    // The table model of the table anchored at `at`; UIDRef() when none is.
    UIDRef TableAnchoredAt(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(Model(story)->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        InterfacePtr<ITableFrame> frame(fDB, owned ? owned->GetOwnedUID(at, kTableFrameBoss) : kInvalidUID,
                                        UseDefaultIID());
        return frame ? frame->GetModelRef() : UIDRef();
    }
    // The keep value of every row of the story's tables (-1: none), in text order.
    std::string RowKeeps(const std::string& story = "s") const {
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(Model(story)->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        K2Vector<OwnedItemData> items;
        if (owned) owned->CollectOwnedItems(0, Model(story)->TotalLength(), &items);
        std::ostringstream os;
        for (const OwnedItemData& item : items) {
            InterfacePtr<ITableFrame> frame(fDB, item.uid, UseDefaultIID());
            InterfacePtr<ITableModel> table(frame ? frame->GetModelRef() : UIDRef(), UseDefaultIID());
            InterfacePtr<ITableRowAttributes> rows(table, UseDefaultIID());
            for (int32 r = 0; rows && r < table->GetRowCount(); ++r) {
                InterfacePtr<ITextAttrRowInt32> keep(static_cast<ITextAttrRowInt32*>(
                    rows->QueryRowAttribute(r, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
                os << " " << (keep ? keep->GetInt32() : -1);
            }
        }
        return os.str();
    }
    // One run of a strand: where it ends, its paragraph style and its own overrides as the bytes they are
    // stored as.
    struct OverrideRun {
        TextIndex end;
        std::string bytes;
    };
    using StrandRuns = std::vector<OverrideRun>;
    // The runs of the paragraph strand, then of the character strand.
    std::vector<StrandRuns> OverrideRuns(const std::string& story = "s") const {
        std::vector<StrandRuns> strands;
        for (ClassID strand : {kParaAttrStrandBoss, kCharAttrStrandBoss}) {
            InterfacePtr<IAttributeStrand> runs(
                static_cast<IAttributeStrand*>(Model(story)->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
            StrandRuns out;
            for (TextIndex at = 0; runs && at < Model(story)->TotalLength();) {
                int32 length = 0;
                const auto own = runs->GetLocalOverrides(at, &length);
                std::ostringstream os;
                os << "s" << runs->GetStyleUID(at).Get() << ":" << std::hex;
                for (int32 i = 0; own && i < own->CountBosses(); ++i) {
                    os << " " << own->GetClassN(i).Get() << "=";
                    for (uint8 b : host::text::AttrStream::Bytes(own->GetBossN(i))) os << int(b) << ".";
                }
                at += std::max(length, 1);
                out.push_back({at, os.str()});
            }
            strands.push_back(std::move(out));
        }
        return strands;
    }
    // Every run of the story whose summed rule-fix change of an attribute leaves the style's limits for it,
    // described by where it starts, the attribute and the sum.
    std::vector<std::string> OutsideLimits(const IVessaStyle* style, const std::string& story = "s") const {
        std::vector<std::string> outside;
        const std::vector<StrandRuns> strands = OverrideRuns(story);
        for (const corvane::model::AttributeKind& kind : corvane::model::AttributeKinds()) {
            PMReal minimum, maximum;
            if (kind.limits != corvane::model::LimitReading::kScaled ||
                !corvane::model::StyleAdjustmentLimits(kind.kind, style, minimum, maximum))
                continue;
            const StrandRuns& runs = strands.at(kind.strand == kParaAttrStrandBoss ? 0 : 1);
            for (size_t i = 0; i < runs.size(); ++i) {
                const TextIndex at = i ? runs[i - 1].end : 0;
                const Entries changes = Tracked(at, kind.strand, kRuleFix, story);
                for (ClassID cls : kind.classes) {
                    const auto it = changes.find(cls.Get());
                    const double sum = it == changes.end() ? 0 : it->second;
                    if (sum < minimum.Get() / kind.scale - 1e-9 || sum > maximum.Get() / kind.scale + 1e-9)
                        outside.push_back(std::to_string(at) + ": " + kind.name + " " + std::to_string(sum));
                }
            }
        }
        return outside;
    }
    // Every run of both strands with its paragraph style and its own overrides as the bytes they are stored
    // as: equal pictures mean the very same overrides, not just values that round alike.
    std::string OverrideBytes(const std::string& story = "s") const {
        std::ostringstream os;
        for (const StrandRuns& strand : OverrideRuns(story))
            for (const OverrideRun& run : strand) os << run.end << " " << run.bytes << "\n";
        return os.str();
    }
    // Both strands' runs with their overrides: equal pictures mean equal text attributes and trackers.
    std::string Runs(const std::string& story = "s") const {
        return TextFixtures::DescribeRuns(Model(story), kParaAttrStrandBoss) + " / " +
               TextFixtures::DescribeRuns(Model(story), kCharAttrStrandBoss);
    }
    ErrorCode ApplyTracked(const K2Vector<Change>& changes, ClassID strand, TextIndex start, TextIndex end,
                           Type type = kRuleFix, const std::string& story = "s") const {
        return VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(larchmoss::TextAttributeHelper(), changes, strand,
                                                                      Model(story), RangeData(start, end), type);
    }
};

// Matches a map of entries with a tolerance.
inline ::testing::AssertionResult SameEntries(const Entries& actual, const Entries& expected) {
    bool same = actual.size() == expected.size();
    for (const auto& [cls, v] : expected) {
        auto it = actual.find(cls);
        same = same && it != actual.end() && std::fabs(it->second - v) < 1e-9;
    }
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << "actual {";
    for (const auto& [cls, v] : actual) os << std::hex << "0x" << cls << std::dec << ": " << v << ", ";
    os << "} expected {";
    for (const auto& [cls, v] : expected) os << std::hex << "0x" << cls << std::dec << ": " << v << ", ";
    return ::testing::AssertionFailure() << os.str() << "}";
}

}  // namespace corvane::test
