/*
 * Checks the changes tracker through its interface alone: deltas summed per attribute and per
 * change type, an iterator over one type's set, copying, layout entries with their originals, the
 * count of slider steps, and the streamed form. Each test gets a fresh in-memory character-strand
 * tracker from the fixture, and Entries drains an iterator into pairs so that two sets compare
 * with one EXPECT_EQ. The streaming tests build bytes by hand with StreamBuilder to pin the order
 * the reader expects: the copy-fit attribute set, then the rule-fix set, then an optional
 * versioned layout block that holds both layout sets and, from version 2, the kept originals.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixChangesTracker.h"

#include <cmath>
#include "support/CaseName.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using corvane::test::CreateInMemory;
using Type = IPellixChangesTracker::PellixChangesType;
// These are the only two types used; the first test shows that any other value reads as the
// rule-fix set.
constexpr Type kRuleFix = IPellixChangesTracker::kRuleFixChanges;
constexpr Type kCopyfit = IPellixChangesTracker::kCopyfitChanges;
using Target = IPellixChangesTracker::LayoutTarget;
// Layout targets: the height of the object with UID 40, and the keep of row 2 of the object with
// UID 41. They serve only as keys, and no test here creates these objects.
const Target kFrame{IPellixChangesTracker::kFrameHeight, UID(40), 0};
const Target kRow2{IPellixChangesTracker::kTableRowKeep, UID(41), 2};

class ChangesTrackerTest : public corvane::test::ModelSessionTest {
protected:
    // Built anew for each test, since gtest makes a fresh fixture per test, so no entry carries
    // over from one test to the next.
    InterfacePtr<IPellixChangesTracker> fTracker = CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);

    // Steps the iterator until HasNext is false, in the order the tracker yields. It turns PMReal
    // into double so a set compares with EXPECT_EQ against a literal vector.
    std::vector<std::pair<ClassID, double>> Entries(IPellixChangesTracker* t, Type type) {
        std::vector<std::pair<ClassID, double>> out;
        auto it = t->GetIterator(type);
        while (it->HasNext()) {
            ClassID c;
            PMReal d;
            it->Next(&c, &d);
            out.emplace_back(c, d.Get());
        }
        return out;
    }
};

TEST_F(ChangesTrackerTest, SumsDeltasPerAttributeAndType) {
    ASSERT_TRUE(fTracker);
    // Two copy-fit tracking deltas sum to -0.01 + -0.02 = -0.03, while the rule-fix tracking of
    // 0.5 stays apart in its own set.
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.01, kCopyfit);
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.02, kCopyfit);
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.5, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -1, kRuleFix);

    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrTrackingBoss, kCopyfit).Get(), -0.03);
    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrTrackingBoss, kRuleFix).Get(), 0.5);
    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrPointSizeBoss, kRuleFix).Get(), -1);
    // An attribute never changed under a type reads as 0, not as a failure.
    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrPointSizeBoss, kCopyfit).Get(), 0);
    // Any type other than copy-fit is the rule-fix set.
    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrTrackingBoss, Type(2)).Get(), 0.5);
}

// A sum that comes back to zero removes the entry, so the set counts as empty and its iterator
// yields nothing.
TEST_F(ChangesTrackerTest, ChangesThatCancelOutLeaveNoEntry) {
    fTracker->IncrementAttributeChange(kTextAttrWordSpaceMaxBoss, 0.02, kCopyfit);
    fTracker->IncrementAttributeChange(kTextAttrWordSpaceMaxBoss, -0.02, kCopyfit);
    EXPECT_TRUE(fTracker->IsEmpty(kCopyfit));
    EXPECT_TRUE(Entries(fTracker, kCopyfit).empty());
}

// Entries come out by ascending ClassID, not in the order they were added, and the copy-fit entry
// stays out of the rule-fix walk.
TEST_F(ChangesTrackerTest, IteratorWalksOneSetInAscendingClassOrder) {
    fTracker->IncrementAttributeChange(kPellixAutoLeadingAttr, 0.2, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrSpaceBetweenParasBoss, 1, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -0.5, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.01, kCopyfit);
    const std::vector<std::pair<ClassID, double>> expected{
        {kTextAttrPointSizeBoss, -0.5}, {kTextAttrSpaceBetweenParasBoss, 1}, {kPellixAutoLeadingAttr, 0.2}};
    EXPECT_EQ(Entries(fTracker, kRuleFix), expected);

    // Nil outputs and the end leave everything as it was.
    auto it = fTracker->GetIterator(kCopyfit);
    ClassID c;
    PMReal d = 7;
    // HasNext stays true afterwards, so the single copy-fit entry is still there for the next call
    // to read.
    it->Next(nullptr, &d);
    EXPECT_TRUE(it->HasNext());
    it->Next(&c, &d);
    EXPECT_FALSE(it->HasNext());
    // Past the end, Next writes nothing: c and d still hold the tracking entry that was just read.
    it->Next(&c, &d);
    EXPECT_EQ(c, kTextAttrTrackingBoss);
    EXPECT_DOUBLE_EQ(d.Get(), 0.01);
}

TEST_F(ChangesTrackerTest, IteratorKeepsItsTrackerAliveAndSurvivesChanges) {
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, 1, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrLeadingBoss, 2, kRuleFix);
    auto it = fTracker->GetIterator(kRuleFix);
    ClassID c;
    PMReal d;
    it->Next(&c, &d);
    // Changing the tracker, and dropping the caller's reference, leave the iterator usable.
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 3, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -1, kRuleFix);
    fTracker.reset();
    std::vector<ClassID> rest;
    while (it->HasNext()) {
        it->Next(&c, &d);
        rest.push_back(c);
    }
    // Point size was read before the changes and then summed to 0. The iterator sees the tracker
    // as it is now, so tracking, which was added later, is still yielded, in class order ahead of
    // leading.
    EXPECT_EQ(rest, (std::vector<ClassID>{kTextAttrTrackingBoss, kTextAttrLeadingBoss}));
}

// Layout entries sum like attribute entries, keep the value their object had before the first change, and
// count for IsEmpty.
TEST_F(ChangesTrackerTest, CopyFromTakesEveryEntryAndDropsItsOwn) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.03, kCopyfit);
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -1, kRuleFix);
    fTracker->IncrementAttributeChange(kTextAttrLeadingBoss, 2, kRuleFix);
    // The fifth argument is kept as the entry's originalBottom, which a later test reads back
    // after streaming.
    fTracker->IncrementLayoutChange(kFrame, 100, 5, kRuleFix, 140);
    fTracker->IncrementLayoutChange(kRow2, 0, 1, kCopyfit);
    // An original records whether the run had its own override and what the value was: point size
    // was overridden at 11, while leading followed its style at 13.
    fTracker->SetOriginal(kTextAttrPointSizeBoss, {kTrue, 11});
    fTracker->SetOriginal(kTextAttrLeadingBoss, {kFalse, 13});

    auto copy = CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);
    copy->IncrementAttributeChange(kTextAttrWordSpaceMaxBoss, 0.02, kRuleFix);  // replaced, not summed
    copy->SetOriginal(kTextAttrWordSpaceMaxBoss, {kTrue, 1});
    // CopyFrom replaces the whole content. The word-space entry and its original are gone
    // afterwards, since the sets and originals then equal the source's exactly.
    copy->CopyFrom(fTracker);
    for (Type type : {kRuleFix, kCopyfit}) {
        EXPECT_EQ(Entries(copy, type), Entries(fTracker, type));
        const auto layout = copy->GetLayoutChanges(type);
        const auto expected = fTracker->GetLayoutChanges(type);
        ASSERT_EQ(layout.size(), expected.size());
        for (size_t i = 0; i < layout.size(); ++i) {
            EXPECT_EQ(layout[i].target, expected[i].target);
            EXPECT_DOUBLE_EQ(layout[i].original.Get(), expected[i].original.Get());
            EXPECT_DOUBLE_EQ(layout[i].delta.Get(), expected[i].delta.Get());
        }
    }
    EXPECT_EQ(copy->GetOriginalAttributes(), fTracker->GetOriginalAttributes());
    IPellixChangesTracker::Original original;
    ASSERT_TRUE(copy->GetOriginal(kTextAttrLeadingBoss, original));
    EXPECT_FALSE(original.overridden);
    EXPECT_DOUBLE_EQ(original.value.Get(), 13);

    // Copying from nothing, or from itself, changes nothing.
    copy->CopyFrom(nullptr);
    copy->CopyFrom(copy);
    EXPECT_EQ(Entries(copy, kRuleFix), Entries(fTracker, kRuleFix));
}

// The second call's original of 109.6 is ignored: the entry keeps the 100 from the first call and
// sums 9.6 + 4.8 = 14.4.
TEST_F(ChangesTrackerTest, LayoutEntriesSumKeepTheirOriginalAndCancelOut) {
    fTracker->IncrementLayoutChange(kFrame, 100, 9.6, kRuleFix);
    fTracker->IncrementLayoutChange(kFrame, 109.6, 4.8, kRuleFix);
    fTracker->IncrementLayoutChange(kRow2, 0, 1, kRuleFix);
    // A layout entry on its own makes its set non-empty, just as an attribute entry does.
    EXPECT_FALSE(fTracker->IsEmpty(kRuleFix));
    EXPECT_TRUE(fTracker->IsEmpty(kCopyfit));
    const auto entries = fTracker->GetLayoutChanges(kRuleFix);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, kFrame);
    EXPECT_DOUBLE_EQ(entries[0].original.Get(), 100);
    EXPECT_DOUBLE_EQ(entries[0].delta.Get(), 14.4);
    EXPECT_EQ(entries[1].target, kRow2);

    // Summing back to zero drops each layout entry, as it does attribute entries, and the set is
    // empty again.
    fTracker->IncrementLayoutChange(kFrame, 114.4, -14.4, kRuleFix);
    fTracker->IncrementLayoutChange(kRow2, 1, -1, kRuleFix);
    EXPECT_TRUE(fTracker->GetLayoutChanges(kRuleFix).empty());
    EXPECT_TRUE(fTracker->IsEmpty(kRuleFix));
}

// One slider-count case: the copy-fit deltas to apply, the step size of word, letter and glyph
// spacing and of tracking, and the count expected.
struct SliderCase {
    const char* name;
    std::vector<std::pair<ClassID, double>> copyfit;
    // The cases show the units. A spacing delta of 0.06 over an increment of 2 is 6 / 2 = 3 steps,
    // and a tracking delta of -0.025 over 5 is -25 / 5 = -5 steps.
    double word, letter, glyph, tracking;  // increments
    double expected;
    // Names the case in gtest's output instead of a dump of its bytes.
    friend void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }
};

class SliderCountTest : public ChangesTrackerTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderCountTest, CountsSliderStepsOfTheCopyfitDeltas) {
    const SliderCase& c = GetParam();
    for (const auto& [attr, delta] : c.copyfit) fTracker->IncrementAttributeChange(attr, delta, kCopyfit);
    // Rule-fix deltas never count.
    fTracker->IncrementAttributeChange(kTextAttrWordSpaceMaxBoss, 0.5, kRuleFix);
    // The copy-fit deltas yield one count. Per the cases, a zero increment counts nothing, and a
    // delta that is not a whole number of steps gives 0.
    EXPECT_DOUBLE_EQ(fTracker->GetSliderCount(c.word, c.letter, c.glyph, c.tracking).Get(), c.expected);
}

// MaximumReplacesMinimum gives 4 / 2 = 2 rather than the minimum's 2 / 2 = 1. SmallestWins picks
// -5 over -3, and SmallestOfPositives picks 2 over 3, so the least count wins under either sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderCountTest,
    ::testing::Values(
        SliderCase{"WholeSteps", {{kTextAttrWordSpaceMaxBoss, 0.06}}, 2, 0, 0, 0, 3},
        SliderCase{"NotAWholeNumberOfSteps", {{kTextAttrWordSpaceMaxBoss, 0.06}}, 4, 0, 0, 0, 0},
        // A delta carrying rounding of the applied values still stands for its steps.
        SliderCase{"RoundedDeltaCountsAsThreeSteps", {{kTextAttrWordSpaceMaxBoss, 0.0599999}}, 2, 0, 0, 0, 3},
        SliderCase{"RoundedDeltaAbove", {{kTextAttrLetterSpaceMinBoss, -0.0600001}}, 0, 2, 0, 0, -3},
        SliderCase{"MaximumReplacesMinimum",
                   {{kTextAttrGlyphScaleMinBoss, 0.02}, {kTextAttrGlyphScaleMaxBoss, 0.04}},
                   0,
                   0,
                   2,
                   0,
                   2},
        SliderCase{
            "SmallestWins", {{kTextAttrWordSpaceMaxBoss, -0.06}, {kTextAttrTrackingBoss, -0.025}}, 2, 0, 0, 5, -5},
        SliderCase{"SmallestOfPositives",
                   {{kTextAttrWordSpaceMaxBoss, 0.06}, {kTextAttrLetterSpaceMaxBoss, 0.04}},
                   2,
                   2,
                   0,
                   0,
                   2},
        SliderCase{"TrackingRoundsWithoutDivisibility", {{kTextAttrTrackingBoss, -0.015}}, 0, 0, 0, 5, -3},
        SliderCase{"ZeroIncrementsCountNothing", {{kTextAttrWordSpaceMaxBoss, 0.06}}, 0, 0, 0, 0, 0},
        SliderCase{"NoCopyfitChanges", {}, 2, 2, 2, 5, 0}),
    CaseName());

// Only rule-fix entries are written, so the copy-fit count leads the stream as a zero Int32.
TEST_F(ChangesTrackerTest, StreamsCopyfitSetFirstAndReadsBack) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.03, kRuleFix);
    fTracker->IncrementAttributeChange(kPellixAutoLeadingAttr, -1, kRuleFix);
    std::vector<uint8> bytes = corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl);
    // A tracker with rule-fix entries only: a copy-fit count of 0 first.
    ASSERT_GE(bytes.size(), 4u);
    // The four bytes OR to zero only when the leading count is 0, whatever the byte order.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);

    auto copy = CreateInMemory<IPellixChangesTracker>(kPellixParaChangesAttrBoss);
    copy->IncrementAttributeChange(kTextAttrLeadingBoss, 5, kCopyfit);  // replaced by what is read
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl, bytes), kSuccess);
    // IsEmpty confirms that no copy-fit entry from before the read survives it.
    EXPECT_TRUE(copy->IsEmpty(kCopyfit));
    EXPECT_EQ(Entries(copy, kRuleFix), Entries(fTracker, kRuleFix));
}

TEST_F(ChangesTrackerTest, ReadingKeepsTheFirstOfARepeatedAttribute) {
    // A copy-fit set of two entries for the same class, 0.01 then 0.5, followed by an empty
    // rule-fix set. The reader keeps 0.01 and does not sum the two to 0.51.
    auto bytes =
        corvane::test::StreamBuilder().Int32(2).Class(0x1B0B).Real(0.01).Class(0x1B0B).Real(0.5).Int32(0).Bytes();
    ASSERT_EQ(corvane::test::ReadImpl(fTracker, kPellixChangesTrackerImpl, bytes), kSuccess);
    EXPECT_DOUBLE_EQ(fTracker->GetAttributeChange(kTextAttrTrackingBoss, kCopyfit).Get(), 0.01);
}

// Layout entries stream in a block behind the two attribute sets; data written before there was such a block
// reads as a tracker without layout entries.
TEST_F(ChangesTrackerTest, LayoutEntriesReadBackAndOlderDataHasNone) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.03, kRuleFix);
    fTracker->IncrementLayoutChange(kFrame, 100, 9.6, kRuleFix);
    fTracker->IncrementLayoutChange(kRow2, 0, 1, kCopyfit);
    // Each set gets a layout entry so the written block carries both.
    const auto bytes = corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl);
    auto copy = CreateInMemory<IPellixChangesTracker>(kPellixParaChangesAttrBoss);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl, bytes), kSuccess);
    EXPECT_EQ(Entries(copy, kRuleFix), Entries(fTracker, kRuleFix));
    for (Type type : {kRuleFix, kCopyfit}) {
        const auto read = copy->GetLayoutChanges(type), written = fTracker->GetLayoutChanges(type);
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].target, written[i].target);
            EXPECT_DOUBLE_EQ(read[i].original.Get(), written[i].original.Get());
            EXPECT_DOUBLE_EQ(read[i].delta.Get(), written[i].delta.Get());
        }
    }

    // The same tracker in the older form: both attribute sets and nothing after them.
    const auto older =
        corvane::test::StreamBuilder().Int32(0).Int32(1).Class(kTextAttrTrackingBoss.Get()).Real(0.03).Bytes();
    // Reading the older form into the same copy must also clear the layout entries left by the
    // previous read.
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl, older), kSuccess);
    EXPECT_EQ(Entries(copy, kRuleFix), Entries(fTracker, kRuleFix));
    EXPECT_TRUE(copy->GetLayoutChanges(kRuleFix).empty());
    EXPECT_TRUE(copy->IsEmpty(kCopyfit));
}

// What a run had before its first change reads back with the layout entries; a block of version 1 (written
// before originals were kept) reads as keeping none, and an overridden flag that is neither 0 nor 1 is refused.
TEST_F(ChangesTrackerTest, OriginalsReadBackAndOlderBlocksKeepNone) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.03, kRuleFix);
    fTracker->SetOriginal(kTextAttrTrackingBoss, {kTrue, 0.005});
    // The originalBottom of 180.1 must travel in the block along with the tracking original.
    fTracker->IncrementLayoutChange(kFrame, 146.4, 9.6, kRuleFix, 180.1);
    auto copy = CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl,
                                      corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl)),
              kSuccess);
    IPellixChangesTracker::Original original;
    ASSERT_TRUE(copy->GetOriginal(kTextAttrTrackingBoss, original));
    EXPECT_TRUE(original.overridden);
    EXPECT_EQ(original.value, 0.005);
    ASSERT_EQ(copy->GetLayoutChanges(kRuleFix).size(), 1u);
    EXPECT_EQ(copy->GetLayoutChanges(kRuleFix)[0].originalBottom, 180.1);

    // After the two attribute sets come version 1, an empty copy-fit layout set, and one rule-fix
    // entry of kind, UID 40, index 0, original 146.4 and delta 9.6. There are no originals and no
    // bottom.
    const auto older = corvane::test::StreamBuilder()
                           .Int32(0)
                           .Int32(1)
                           .Class(kTextAttrTrackingBoss.Get())
                           .Real(0.03)
                           .Int32(1)
                           .Int32(0)
                           .Int32(1)
                           .Int32(IPellixChangesTracker::kFrameHeight)
                           .Int32(40)
                           .Int32(0)
                           .Real(146.4)
                           .Real(9.6)
                           .Bytes();
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl, older), kSuccess);
    // A version-1 block leaves no original, and the entry's bottom reads back as non-finite rather
    // than as a number.
    EXPECT_FALSE(copy->GetOriginal(kTextAttrTrackingBoss, original));
    ASSERT_EQ(copy->GetLayoutChanges(kRuleFix).size(), 1u);
    EXPECT_FALSE(std::isfinite(copy->GetLayoutChanges(kRuleFix)[0].originalBottom.Get()));

    // Version 2 with both layout sets empty, then one original whose overridden flag is 7.
    const auto badFlag = corvane::test::StreamBuilder()
                             .Int32(0)
                             .Int32(0)
                             .Int32(2)
                             .Int32(0)
                             .Int32(0)
                             .Int32(1)
                             .Class(kTextAttrTrackingBoss.Get())
                             .Int32(7)
                             .Real(0.005)
                             .Bytes();
    EXPECT_EQ(corvane::test::ReadImpl(copy, kPellixChangesTrackerImpl, badFlag), kCorruptDataError);
}

struct DamagedLayoutCase {
    const char* name;
    std::vector<uint8> bytes;
    ErrorCode expected;
    friend void PrintTo(const DamagedLayoutCase& c, std::ostream* os) { *os << c.name; }
};

// Both attribute sets empty, then a layout block of `version` with one rule-fix entry of `kind`.
std::vector<uint8> LayoutBlock(int32 version, int32 kind) {
    // A complete version-1 block ends after this one entry; the cases below vary only the version
    // and the kind.
    return corvane::test::StreamBuilder()
        .Int32(0)
        .Int32(0)
        .Int32(version)
        .Int32(0)
        .Int32(1)
        .Int32(kind)
        .Int32(40)
        .Int32(0)
        .Real(100)
        .Real(9.6)
        .Bytes();
}

class DamagedLayoutBlock : public ChangesTrackerTest, public ::testing::WithParamInterface<DamagedLayoutCase> {};

TEST_P(DamagedLayoutBlock, IsRefused) {
    const DamagedLayoutCase& c = GetParam();
    EXPECT_EQ(corvane::test::ReadImpl(fTracker, kPellixChangesTrackerImpl, c.bytes), c.expected);
}

// A version above those the reader knows is a version error, not corruption. An unknown or zero
// kind, or a copy-fit layout count of 0x7FFFFFFF with one Int32 behind it, is corrupt data.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLayoutBlock,
    ::testing::Values(
        DamagedLayoutCase{"later_version", LayoutBlock(3, IPellixChangesTracker::kFrameHeight), kDataVersionError},
        DamagedLayoutCase{"unknown_kind", LayoutBlock(1, 7), kCorruptDataError},
        DamagedLayoutCase{"no_kind", LayoutBlock(1, 0), kCorruptDataError},
        DamagedLayoutCase{"count_larger_than_the_stream",
                          corvane::test::StreamBuilder().Int32(0).Int32(0).Int32(1).Int32(0x7FFFFFFF).Int32(1).Bytes(),
                          kCorruptDataError}),
    CaseName());

TEST_F(ChangesTrackerTest, TruncatedOrOverlongStreamIsRefused) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.03, kCopyfit);
    fTracker->IncrementAttributeChange(kTextAttrPointSizeBoss, 1, kRuleFix);
    const auto whole = corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl);
    // Each cut is read into a new tracker, so a refused read cannot leave state behind for the
    // next cut.
    for (const auto& cut : corvane::test::Truncations(whole)) {
        auto t = CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);
        EXPECT_EQ(corvane::test::ReadImpl(t, kPellixChangesTrackerImpl, cut), kCorruptDataError) << cut.size();
    }
    // A copy-fit count of 0x7FFFFFFF backed by a single entry must be refused rather than read
    // past the end.
    auto huge = corvane::test::StreamBuilder().Int32(0x7FFFFFFF).Class(0x1B0B).Real(1).Bytes();
    EXPECT_EQ(corvane::test::ReadImpl(fTracker, kPellixChangesTrackerImpl, huge), kCorruptDataError);
}

// A cut inside the layout block is refused; only a cut exactly before it reads (as older data does).
TEST_F(ChangesTrackerTest, TruncatedLayoutBlockIsRefused) {
    fTracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.03, kCopyfit);
    // The stream's length before any layout entry exists marks where the layout block begins.
    const size_t attributesOnly = corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl).size();
    fTracker->IncrementLayoutChange(kFrame, 100, 9.6, kRuleFix);
    const auto whole = corvane::test::WriteImpl(fTracker, kPellixChangesTrackerImpl);
    for (const auto& cut : corvane::test::Truncations(whole)) {
        // Cuts up to that length end inside the attribute sets, which the previous test covers, or
        // exactly before the block, which reads as older data does.
        if (cut.size() <= attributesOnly) continue;
        auto t = CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);
        EXPECT_EQ(corvane::test::ReadImpl(t, kPellixChangesTrackerImpl, cut), kCorruptDataError) << cut.size();
    }
}

}  // namespace
