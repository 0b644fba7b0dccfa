// Tests of the model's text layer (tracked application, the fix engine, the attribute reports): the model
// plug-in loaded into a host session, a document built from a description, and short ways to read attribute
// values and change trackers of its text.
#pragma once

#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "larchmoss/TextAttributeHelper.h"
#include "layout/ITableModel.h"
#include "support/DescribedDocumentTest.h"
#include "support/TextFixtures.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace corvane::test {

using Type = IPellixChangesTracker::PellixChangesType;
constexpr Type kRuleFix = IPellixChangesTracker::kRuleFixChanges;
constexpr Type kCopyfit = IPellixChangesTracker::kCopyfitChanges;
using Change = VessaTextStyleHelper::AttributeChangeInfo;
using Entries = std::map<uint32, double>;
// Layout entries of a tracker: (kind, object, index) -> delta.
using LayoutEntries = std::map<std::tuple<int32, uint32, int32>, double>;

// An adjustable-attribute record of a rule.
inline IPellixRule::PellixAttributeInfo Record(int32 kind, double steps, double minimum, double maximum) {
    IPellixRule::PellixAttributeInfo info;
    info.kind = kind;
    info.steps = steps;
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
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
