/*
 * Tests the style object in both of its forms: an in-memory style made without a database and a
 * persistent style made in the fixture's test database. Parameterised suites check the increments
 * a new style derives from its defaults, and that zero, tiny, infinite or non-number divisors and
 * spans give no increment. They also check that every setter marks the database modified, that the
 * persistence stream round-trips, reads the older layout and refuses damaged data, and how both
 * rule lists move, refuse duplicates and remove rules. Each test builds its own style, and the
 * persistent fixture's helpers work on `fStyle` in `fDB`.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {
using corvane::test::CreateInMemory;

// Builds a style of the in-memory boss, so the values it reports are its defaults unless a test
// sets them.
InterfacePtr<IVessaStyle> InMemoryStyle() { return CreateInMemory<IVessaStyle>(kVessaStyleInMemoryBoss); }

// One case per increment getter; the getter is called through a pointer to member, so a single
// test body covers all eighteen getters listed below.
struct IncrementCase {
    const char* name;
    // A const getter of IVessaStyle returning PMReal, applied as `(style->*increment)()`.
    PMReal (IVessaStyle::*increment)() const;
    double expected;
    friend void PrintTo(const IncrementCase& c, std::ostream* os) { *os << c.name; }
};

class NewStyleIncrementTest : public corvane::test::ModelSessionTest,
                              public ::testing::WithParamInterface<IncrementCase> {};

TEST_P(NewStyleIncrementTest, FollowsTheDefaults) {
    auto style = InMemoryStyle();
    ASSERT_TRUE(style);
    // Increments are derived reals, so they are compared within 1e-12 rather than exactly.
    EXPECT_NEAR((style->*GetParam().increment)().Get(), GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, NewStyleIncrementTest,
    ::testing::Values(
        IncrementCase{"CopyfitWordSpacing", &IVessaStyle::GetCopyfitIncrementWordSpacing, 1.0},
        IncrementCase{"CopyfitLetterSpacing", &IVessaStyle::GetCopyfitIncrementLetterSpacing, 0.3},
        IncrementCase{"CopyfitGlyphScaling", &IVessaStyle::GetCopyfitIncrementGlyphScaling, 0.5},
        IncrementCase{"CopyfitTracking", &IVessaStyle::GetCopyfitIncrementTracking, 0},
        IncrementCase{"FontSize", &IVessaStyle::GetIncrementFontSizeAdjustment, 0.4},
        IncrementCase{"Leading", &IVessaStyle::GetIncrementLeadingAdjustment, 0.4},
        IncrementCase{"Tracking", &IVessaStyle::GetIncrementTrackingAdjustment, 10},
        IncrementCase{"HorizontalScale", &IVessaStyle::GetIncrementHorizontalScaleAdjustment, 0.4},
        IncrementCase{"SpaceBefore", &IVessaStyle::GetIncrementSpaceBeforeAdjustment, 0.6},
        IncrementCase{"SpaceAfter", &IVessaStyle::GetIncrementSpaceAfterAdjustment, 0.9},
        IncrementCase{"SpaceBetween", &IVessaStyle::GetIncrementSpaceBetweenAdjustment, 0.9},
        IncrementCase{"WordSpacing", &IVessaStyle::GetIncrementWordSpacingAdjustment, 2},
        IncrementCase{"LetterSpacing", &IVessaStyle::GetIncrementLetterSpacingAdjustment, 0.4},
        IncrementCase{"GlyphScaling", &IVessaStyle::GetIncrementGlyphScalingAdjustment, 0.5},
        IncrementCase{"AutoLeading", &IVessaStyle::GetIncrementAutoLeadingAdjustment, 2},
        IncrementCase{"TextFrameHeight", &IVessaStyle::GetIncrementTextFrameHeightAdjustment, 9.6},
        IncrementCase{"MiniSpaceBeforeFootnote", &IVessaStyle::GetIncrementMiniSpaceBeforeFootnoteAdjustment, 2.4},
        IncrementCase{"SpaceBetweenFootnote", &IVessaStyle::GetIncrementSpaceBetweenFootnoteAdjustment, 1.5}),
    CaseName());

using StyleIncrements = corvane::test::ModelSessionTest;

// With the limits entered the wrong way round, copyfit word spacing keeps the sign of maximum
// minus minimum: 5 to -5 gives -1.0. Letter spacing from 1.5 to -1.5 still gives the positive 0.3,
// and the space-before adjustment from 4 to -2 gives 0.6, as the test expects.
TEST_F(StyleIncrements, WordSpacingKeepsItsSignAndAdjustmentsUseTheSpan) {
    auto style = InMemoryStyle();
    style->SetCopyfitMinimumWordSpacing(5);
    style->SetCopyfitMaximumWordSpacing(-5);
    style->SetCopyfitMinimumLetterSpacing(1.5);
    style->SetCopyfitMaximumLetterSpacing(-1.5);
    EXPECT_DOUBLE_EQ(style->GetCopyfitIncrementWordSpacing().Get(), -1.0);
    EXPECT_DOUBLE_EQ(style->GetCopyfitIncrementLetterSpacing().Get(), 0.3);
    style->SetMinimumSpaceBeforeAdjustment(4);
    style->SetMaximumSpaceBeforeAdjustment(-2);
    EXPECT_DOUBLE_EQ(style->GetIncrementSpaceBeforeAdjustment().Get(), 0.6);
}

// A zero slider limit zeroes all four copyfit increments, and zero steps zero the two adjustment
// increments whose steps were cleared, rather than dividing by zero.
TEST_F(StyleIncrements, ZeroSliderLimitOrStepsGiveZero) {
    auto style = InMemoryStyle();
    style->SetCopyfitSliderLimit(0);
    style->SetStepsFontSizeAdjustment(0);
    style->SetStepsTextFrameHeightAdjustment(0);
    for (PMReal inc : {style->GetCopyfitIncrementWordSpacing(), style->GetCopyfitIncrementLetterSpacing(),
                       style->GetCopyfitIncrementGlyphScaling(), style->GetCopyfitIncrementTracking(),
                       style->GetIncrementFontSizeAdjustment(), style->GetIncrementTextFrameHeightAdjustment()})
        EXPECT_EQ(inc.Get(), 0.0);
}

// Each case puts one divisor and one span into copyfit word spacing, copyfit tracking, the
// font-size adjustment and the preferences' glyph scaling. All four must then give an increment of
// exactly 0.
struct DivisorCase {
    const char* name;
    double divisor;  // the slider limit and every step count
    double span;     // maximum - minimum of every element
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const DivisorCase& c, std::ostream* os) { *os << c.name; }

class TinyDivisorTest : public corvane::test::ModelSessionTest, public ::testing::WithParamInterface<DivisorCase> {};

// A divisor too small to divide by, or a value that is no number, gives no increment, not a huge or undefined one.
TEST_P(TinyDivisorTest, GivesNoIncrement) {
    const DivisorCase& c = GetParam();
    auto style = InMemoryStyle();
    style->SetCopyfitSliderLimit(c.divisor);
    style->SetCopyfitMaximumWordSpacing(c.span);
    // The minimum is set after the maximum, so the span is exactly `c.span` (maximum - 0).
    style->SetCopyfitMinimumWordSpacing(0);
    // Only the tracking maximum is set; its minimum stays at the style's default.
    style->SetCopyfitMaximumTracking(c.span);
    style->SetStepsFontSizeAdjustment(c.divisor);
    style->SetMaximumFontSizeAdjustment(c.span);
    style->SetMinimumFontSizeAdjustment(0);
    for (PMReal inc : {style->GetCopyfitIncrementWordSpacing(), style->GetCopyfitIncrementTracking(),
                       style->GetIncrementFontSizeAdjustment()})
        EXPECT_EQ(inc.Get(), 0.0);
    // A preferences object from the modify-prefs command boss derives its own glyph-scaling
    // increment and must follow the same zero rule.
    auto prefs = corvane::test::CreateInMemory<IPellixPreferences>(kModifyPellixPrefsCmdBoss);
    prefs->SetCopyfitSliderLimit(c.divisor);
    prefs->SetCopyfitMaximumGlyphScaling(c.span);
    EXPECT_EQ(prefs->GetCopyfitIncrementGlyphScaling().Get(), 0.0);
}

// The first four cases break the divisor (tiny positive, tiny negative, NaN, infinite), and the
// last two break the span under an ordinary divisor of 2.
INSTANTIATE_TEST_SUITE_P(Cases, TinyDivisorTest,
                         ::testing::Values(DivisorCase{"tiny", 1e-12, 4}, DivisorCase{"tiny_negative", -1e-10, 4},
                                           DivisorCase{"not_a_number", std::nan(""), 4},
                                           DivisorCase{"infinite", INFINITY, 4},
                                           DivisorCase{"infinite_span", 2, INFINITY},
                                           DivisorCase{"span_not_a_number", 2, std::nan("")}),
                         CaseName());

// ---- Persistent style ----------------------------------------------------------------------------------------

class PersistentStyleTest : public corvane::test::ModelDataBaseTest {
protected:
    // Created by a default member initializer, so the style exists in `fDB` before any test body
    // runs.
    InterfacePtr<IVessaStyle> fStyle = NewObject<IVessaStyle>(kVessaStyleBoss);

    // Each kind in `kinds` becomes one attribute record, in the order given and with the same
    // other values. The rule applies to all paragraphs and points back at `fStyle`, so its
    // position in the list is what the duplicate test compares.
    InterfacePtr<IPellixRule> NewRule(ClassID kind, std::vector<int32> kinds = {IPellixRule::FontSize}) {
        auto rule = NewObject<IPellixRule>(kind);
        IPellixRule::AttributeList attrs;
        for (int32 k : kinds) attrs.push_back(IPellixRule::PellixAttributeInfo{k, 10, -1, 1});
        rule->SetAttributesToAdjust(attrs);
        rule->SetAllParaSelected(kTrue);
        rule->SetPellixStyle(UIDRef(fDB.get(), ::GetUID(fStyle)));
        return rule;
    }

    // Collects the rule UIDs in list order, querying each slot by index.
    std::vector<UID> RuleUIDs(const IVessaStyle* style) {
        std::vector<UID> uids;
        for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) {
            InterfacePtr<IPellixRule> r(style->QueryNthPellixRule(i));
            uids.push_back(::GetUID(r));
        }
        return uids;
    }
};

using StyleSetter = std::function<void(IVessaStyle*)>;
// The parameter is a single setter call on the style.
class StyleSetterTest : public PersistentStyleTest, public ::testing::WithParamInterface<StyleSetter> {};

// Every setter marks the style changed, also with the value it already has: the space-between limits and
// keep-lines values too, so that what the user set is saved and undone.
TEST_P(StyleSetterTest, MarksTheStyleChanged) {
    ASSERT_TRUE(fStyle);
    // Clears the flag first, so only the setter's own write can set it again.
    fDB->SetModified(kFalse);
    GetParam()(fStyle);
    EXPECT_TRUE(fDB->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Setters, StyleSetterTest,
                         ::testing::Values([](IVessaStyle* s) { s->SetName("Tight"); },
                                           [](IVessaStyle* s) { s->SetCopyfitSliderLimit(s->GetCopyfitSliderLimit()); },
                                           [](IVessaStyle* s) { s->SetCopyfitMinimumTracking(-3); },
                                           [](IVessaStyle* s) { s->SetCopyfitMaximumGlyphScaling(3); },
                                           [](IVessaStyle* s) { s->SetStepsFontSizeAdjustment(4); },
                                           [](IVessaStyle* s) { s->SetMaximumAutoLeadingAdjustment(10); },
                                           [](IVessaStyle* s) { s->SetStepsSpaceBetweenAdjustment(5); },
                                           [](IVessaStyle* s) { s->SetMinimumSpaceBetweenAdjustment(-1); },
                                           [](IVessaStyle* s) { s->SetMaximumSpaceBetweenAdjustment(1); },
                                           [](IVessaStyle* s) { s->SetKLTStartLinesAdjustment(3); },
                                           [](IVessaStyle* s) { s->SetKLTEndLinesAdjustment(4); }));

// Every field set below differs from the defaults checked elsewhere, so a field that is not
// written or not read shows up as a mismatch.
TEST_F(PersistentStyleTest, StreamRoundTripsEveryFieldAndTheRules) {
    auto r1 = NewRule(kPellixRuleFixStoryOversetsBoss);
    auto r2 = NewRule(kPellixRuleFixParagraphWidowsBoss);
    ASSERT_EQ(fStyle->AddPellixRule(r1), kSuccess);
    ASSERT_EQ(fStyle->AddPellixRule(r2), kSuccess);
    fStyle->SetName("Tight");
    fStyle->SetCopyfitSliderLimit(8);
    fStyle->SetCopyfitMinimumWordSpacing(-7);
    fStyle->SetCopyfitMaximumTracking(12);
    fStyle->SetStepsFontSizeAdjustment(5);
    fStyle->SetMaximumSpaceAfterAdjustment(9);
    fStyle->SetMinimumSpaceBetweenFootnoteAdjustment(-4);
    fStyle->SetStepsSpaceBetweenAdjustment(5);
    fStyle->SetMinimumSpaceBetweenAdjustment(-1);
    fStyle->SetMaximumSpaceBetweenAdjustment(1);
    fStyle->SetKLTStartLinesAdjustment(3);
    fStyle->SetKLTEndLinesAdjustment(4);

    auto copy = NewObject<IVessaStyle>(kVessaStyleBoss);
    // Writes `fStyle` through the persistence implementation and reads those same bytes into a
    // fresh style.
    ASSERT_EQ(
        corvane::test::ReadImpl(copy, kVessaStylePersistImpl, corvane::test::WriteImpl(fStyle, kVessaStylePersistImpl)),
        kSuccess);
    EXPECT_EQ(copy->GetName(), PMString("Tight"));
    EXPECT_EQ(copy->GetCopyfitSliderLimit(), 8);
    EXPECT_EQ(copy->GetCopyfitMinimumWordSpacing(), -7);
    EXPECT_EQ(copy->GetCopyfitMaximumTracking(), 12);
    EXPECT_EQ(copy->GetStepsFontSizeAdjustment(), 5);
    EXPECT_EQ(copy->GetMaximumSpaceAfterAdjustment(), 9);
    EXPECT_EQ(copy->GetMinimumSpaceBetweenFootnoteAdjustment(), -4);
    EXPECT_EQ(copy->GetStepsSpaceBetweenAdjustment(), 5);
    EXPECT_EQ(copy->GetMinimumSpaceBetweenAdjustment(), -1);
    EXPECT_EQ(copy->GetMaximumSpaceBetweenAdjustment(), 1);
    EXPECT_EQ(copy->GetKLTStartLinesAdjustment(), 3);
    EXPECT_EQ(copy->GetKLTEndLinesAdjustment(), 4);
    // The rules come back as UIDs in the order they were added.
    EXPECT_EQ(RuleUIDs(copy), (std::vector<UID>{::GetUID(r1), ::GetUID(r2)}));
}

// A name holds what is saved of it, its text and whether it is a key: a text made from a key and extended
// ("New Style" and a number) is that text for every list, before it is saved as after.
TEST_F(PersistentStyleTest, KeepsItsNameAsItIsSaved) {
    // The same name checks run on the persistent and the in-memory style.
    auto working = CreateInMemory<IVessaStyle>(kVessaStyleInMemoryBoss);
    for (IVessaStyle* style : {static_cast<IVessaStyle*>(fStyle.get()), static_cast<IVessaStyle*>(working.get())}) {
        // The key is translated while the string is made, then marked not translatable and given
        // the number 1. The stored key must then equal the visible text.
        PMString offered("0xBA400kVessaNewStyleNameKey", PMString::kTranslateDuringCall);
        offered.SetTranslatable(kFalse);
        offered.AppendNumber(1);
        style->SetName(offered);
        EXPECT_EQ(style->GetName().GetKey(), offered.GetString());
        EXPECT_FALSE(style->GetName().IsTranslatable());
        // A raw key string set as the name must stay translatable.
        style->SetName("0xBA400kFixWidowsPellixStyleStringKey");
        EXPECT_EQ(style->GetName().GetString(), "0xBA400kFixWidowsPellixStyleStringKey");
        EXPECT_TRUE(style->GetName().IsTranslatable()) << "a key stays a key";
    }
}

TEST_F(PersistentStyleTest, OlderStreamWithoutSpaceBetweenAndKeepLinesStillReads) {
    fStyle->SetName("Old");
    fStyle->SetMaximumLeadingAdjustment(3);
    auto bytes = corvane::test::WriteImpl(fStyle, kVessaStylePersistImpl);
    // Older data end after the rule UIDs: without the version, the space-between triple and keep lines.
    bytes.resize(bytes.size() - (sizeof(int32) + 3 * sizeof(double) + 2 * sizeof(int32)));
    auto copy = NewObject<IVessaStyle>(kVessaStyleBoss);
    // Set beforehand, so the read can show that values missing from older data are left as they
    // are.
    copy->SetKLTStartLinesAdjustment(5);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kVessaStylePersistImpl, bytes), kSuccess);
    EXPECT_EQ(copy->GetName(), PMString("Old"));
    EXPECT_EQ(copy->GetMaximumLeadingAdjustment(), 3);
    // 10 is the new style's default steps for space between, which the older data never overwrite.
    EXPECT_EQ(copy->GetStepsSpaceBetweenAdjustment(), 10);
    EXPECT_EQ(copy->GetKLTStartLinesAdjustment(), 5);
}

TEST_F(PersistentStyleTest, TruncatedOrOverlongStreamIsRefused) {
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(fStyle->AddPellixRule(rule), kSuccess);
    fStyle->SetName("Cut");
    const auto whole = corvane::test::WriteImpl(fStyle, kVessaStylePersistImpl);
    // The same 36-byte block that the older-stream test strips.
    const size_t extension = sizeof(int32) + 3 * sizeof(double) + 2 * sizeof(int32);
    for (const auto& cut : corvane::test::Truncations(whole)) {
        // Cutting exactly before the block of the space-between and keep-lines values is older data.
        if (cut.size() == whole.size() - extension) continue;
        auto copy = NewObject<IVessaStyle>(kVessaStyleBoss);
        EXPECT_EQ(corvane::test::ReadImpl(copy, kVessaStylePersistImpl, cut), kCorruptDataError) << cut.size();
    }
    // A rule count larger than what is left.
    auto overlong = whole;
    // With one rule, the count is the int32 just before the rule's single uint32 UID, and that UID
    // sits directly before the 36-byte block.
    const size_t countAt = whole.size() - extension - sizeof(uint32) - sizeof(int32);
    // Puts 0x7F into the last of the count's four bytes, which the test expects to make the count
    // far exceed the bytes left.
    overlong[countAt + 3] = 0x7F;
    auto copy = NewObject<IVessaStyle>(kVessaStyleBoss);
    EXPECT_EQ(corvane::test::ReadImpl(copy, kVessaStylePersistImpl, overlong), kCorruptDataError);
    // A refused read must leave the copy with no rules.
    EXPECT_EQ(copy->GetPellixRuleCount(), 0);
}

// A rule UID whose object cannot be had while reading stays listed: the object may come back (its plug-in
// loaded again), and the style must not lose it on the next save.
TEST_F(PersistentStyleTest, ReadingKeepsRuleUIDsThatNameNoRule) {
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(fStyle->AddPellixRule(rule), kSuccess);
    auto bytes = corvane::test::WriteImpl(fStyle, kVessaStylePersistImpl);
    // Offset of the only rule UID, which lies just before the 36-byte block.
    const size_t uidAt = bytes.size() - (sizeof(int32) + 3 * sizeof(double) + 2 * sizeof(int32)) - sizeof(uint32);
    // A UID that the test expects to name no object in the database.
    const uint32 missing = 4242;
    std::memcpy(&bytes[uidAt], &missing, sizeof missing);
    auto copy = NewObject<IVessaStyle>(kVessaStyleBoss);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kVessaStylePersistImpl, bytes), kSuccess);
    ASSERT_EQ(copy->GetPellixRuleCount(), 1);
    // The slot is still counted, but querying it yields null.
    EXPECT_EQ(copy->QueryNthPellixRule(0), nullptr);
    // Writing again gives the identical bytes, so the unresolved UID is kept.
    EXPECT_EQ(corvane::test::WriteImpl(copy, kVessaStylePersistImpl), bytes);
}

// ---- Rule lists ----------------------------------------------------------------------------------------------

struct MoveCase {
    // `result` is what MovePellixRule must return, and `order` lists the original indices in the
    // order left afterwards.
    int32 from, to;
    ErrorCode result;
    std::vector<int> order;  // of the rules 0..3 afterwards
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << "from_" << c.from << "_to_" << c.to; }
};

// The bool chooses the persistent style (true) or an in-memory one (false); every move case runs
// under both.
class RuleMoveTest : public PersistentStyleTest, public ::testing::WithParamInterface<std::tuple<bool, MoveCase>> {};

// Both rule lists move the same way: the rule at `from` ends at `to`.
TEST_P(RuleMoveTest, MovesLikeTheOtherImplementation) {
    const bool persistent = std::get<0>(GetParam());
    const MoveCase& c = std::get<1>(GetParam());
    InterfacePtr<IVessaStyle> style = persistent ? fStyle : InMemoryStyle();
    const ClassID kinds[] = {kPellixRuleFixStoryOversetsBoss, kPellixRuleFixParagraphWidowsBoss,
                             kPellixRuleFillColumnHolesBoss, kPellixRuleAdjustLastColumnBoss};
    std::vector<InterfacePtr<IPellixRule>> rules;
    for (ClassID k : kinds) {
        rules.push_back(persistent ? NewRule(k) : CreateInMemory<IPellixRule>(k));
        // Each in-memory rule gets a one-record attribute list with its own kind, 1 to 4, before
        // it is added.
        if (!persistent) rules.back()->SetAttributesToAdjust({IPellixRule::PellixAttributeInfo{int32(rules.size())}});
        ASSERT_EQ(style->AddPellixRule(rules.back()), kSuccess);
    }
    EXPECT_EQ(style->MovePellixRule(c.from, c.to), c.result);
    std::vector<int> order;
    // Maps each listed rule back to its original index by pointer identity.
    for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) {
        InterfacePtr<IPellixRule> r(style->QueryNthPellixRule(i));
        for (size_t k = 0; k < rules.size(); ++k)
            if (r.get() == rules[k].get()) order.push_back(int(k));
    }
    EXPECT_EQ(order, c.order);
}

// Moving 0 to 2 gives 1,2,0,3 and 3 to 0 gives 3,0,1,2. Moving 1 to 1 succeeds unchanged, and 5 to
// 5 succeeds too, although both indices lie outside the list. A target of 4 or a source of -1
// fails and leaves 0,1,2,3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleMoveTest,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(MoveCase{0, 2, kSuccess, {1, 2, 0, 3}}, MoveCase{3, 0, kSuccess, {3, 0, 1, 2}},
                                         MoveCase{0, 3, kSuccess, {1, 2, 3, 0}},
                                         MoveCase{1, 1, kSuccess, {0, 1, 2, 3}},
                                         MoveCase{5, 5, kSuccess, {0, 1, 2, 3}},
                                         MoveCase{0, 4, kPellixMoveRuleTargetError, {0, 1, 2, 3}},
                                         MoveCase{-1, 2, kPellixMoveRuleTargetError, {0, 1, 2, 3}})));

TEST_F(PersistentStyleTest, RefusesDuplicatesAndRemovesTheListedObjectOnly) {
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::FontSize, IPellixRule::Tracking});
    ASSERT_EQ(fStyle->AddPellixRule(rule), kSuccess);
    // Equal by kinds: limits take no part.
    auto twin = NewRule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::FontSize, IPellixRule::Tracking});
    // The twin differs from the listed rule only in one maximum, which must not keep it from
    // counting as a duplicate.
    IPellixRule::AttributeList attrs = twin->GetAttributesToAdjust();
    attrs[0].maximum = 99;
    twin->SetAttributesToAdjust(attrs);
    EXPECT_EQ(fStyle->AddPellixRule(twin), kPellixDuplicateRuleError);
    // The same kinds in another order are another rule.
    auto reordered = NewRule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Tracking, IPellixRule::FontSize});
    // The same kinds in the other order are not a duplicate.
    EXPECT_EQ(fStyle->AddPellixRule(reordered), kSuccess);
    // Both a null rule and an in-memory rule are refused by the persistent list.
    EXPECT_EQ(fStyle->AddPellixRule(nullptr), kFailure);
    EXPECT_EQ(fStyle->AddPellixRule(CreateInMemory<IPellixRule>(kPellixRuleFixTocWidowsOrphansBoss)), kFailure);

    // The twin was never added, so removal matches the listed object rather than an equal one.
    EXPECT_EQ(fStyle->RemovePellixRule(twin), kPellixRuleNotFoundError);
    EXPECT_EQ(fStyle->RemovePellixRule(nullptr), kPellixRuleNotFoundError);
    // A rule of another database under the same UID is another object.
    host::db::DataBase other("other");
    // Allocates UIDs in the other database until one reaches the listed rule's UID; the loop body
    // is empty on purpose.
    while (other.NewUID(kPellixRuleFixStoryOversetsBoss).Get() < ::GetUID(rule).Get()) {}
    InterfacePtr<IPellixRule> stranger(&other, ::GetUID(rule), UseDefaultIID());
    ASSERT_TRUE(stranger);
    EXPECT_EQ(fStyle->RemovePellixRule(stranger), kPellixRuleNotFoundError);
    EXPECT_EQ(fStyle->RemovePellixRule(rule), kSuccess);
    EXPECT_EQ(RuleUIDs(fStyle), std::vector<UID>{::GetUID(reordered)});
    EXPECT_TRUE(fDB->IsValidUID(::GetUID(rule)));  // the rule object stays in the database
    // After the removal a single rule remains, so index 1, like -1, lies outside the list.
    EXPECT_EQ(fStyle->QueryNthPellixRule(1), nullptr);
    EXPECT_EQ(fStyle->QueryNthPellixRule(-1), nullptr);
}

using InMemoryRuleList = corvane::test::ModelSessionTest;

// The in-memory list matches by equality: `equal` was refused as a duplicate, yet removing it
// takes out `listed` and leaves the list empty.
TEST_F(InMemoryRuleList, RemovesTheFirstEqualRule) {
    auto style = InMemoryStyle();
    auto listed = CreateInMemory<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    auto equal = CreateInMemory<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(style->AddPellixRule(listed), kSuccess);
    EXPECT_EQ(style->AddPellixRule(equal), kPellixDuplicateRuleError);
    EXPECT_EQ(style->RemovePellixRule(CreateInMemory<IPellixRule>(kPellixRuleFixParagraphWidowsBoss)),
              kPellixRuleNotFoundError);
    EXPECT_EQ(style->RemovePellixRule(equal), kSuccess);
    EXPECT_EQ(style->GetPellixRuleCount(), 0);
}

}  // namespace
