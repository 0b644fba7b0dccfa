// The rule fix engine: the attribute mapping, the step search against a rule whose answer depends on the
// applied total, searches that must end, and the search against real composition.
#include "TextLayerTestSupport.h"

#include "model/fixengine/FixEngine.h"

#include "larchmoss/TextLayoutHelper.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "support/CaseName.h"
#include "text/TextAttributeRunIterator.h"

#include <gmock/gmock.h>

#include <limits>
#include <vector>

namespace {

using namespace corvane::test;
using ::testing::ElementsAreArray;
using Info = IPellixRule::PellixAttributeInfo;
using Managers = K2Vector<AttributeChangeInfoManager>;

// ---- The attribute mapping ----

struct MappingCase {
    const char* name;
    Info info;
    std::vector<ClassID> classes;
    ClassID strand;
    double minimum, maximum, increment;  // what comes back when 7, 8 and 9 are passed in
    friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }
};

class AttributeMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(AttributeMapping, ClassesStrandAndLimits) {
    const MappingCase& c = GetParam();
    ClassID strand(1);
    K2Vector<ClassID> classes{ClassID(1)};
    PMReal minimum = 7, maximum = 8, increment = 9;
    ASSERT_EQ(corvane::model::GetAttributeValues(c.info, strand, classes, minimum, maximum, increment), kSuccess);
    EXPECT_THAT(classes, ElementsAreArray(c.classes));
    EXPECT_EQ(strand, c.strand);
    EXPECT_NEAR(minimum.Get(), c.minimum, 1e-12);
    EXPECT_NEAR(maximum.Get(), c.maximum, 1e-12);
    EXPECT_NEAR(increment.Get(), c.increment, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    FixEngine, AttributeMapping,
    ::
        testing::
            Values(MappingCase{"font_size",
                               Record(IPellixRule::FontSize, 10, -2, 2),
                               {kTextAttrPointSizeBoss},
                               kCharAttrStrandBoss,
                               -2,
                               2,
                               0.4},
                   MappingCase{"tracking_in_thousandths",
                               Record(IPellixRule::Tracking, 10, -20, 20),
                               {kTextAttrTrackingBoss},
                               kCharAttrStrandBoss,
                               -0.02,
                               0.02,
                               0.004},
                   MappingCase{"word_spacing_triple_in_percent",
                               Record(IPellixRule::WordSpacing, 5, -10, 10),
                               {kTextAttrWordSpaceMinBoss, kTextAttrWordSpaceDesiredBoss, kTextAttrWordSpaceMaxBoss},
                               kParaAttrStrandBoss,
                               -0.1,
                               0.1,
                               0.04},
                   MappingCase{"horizontal_scale_on_the_character_strand",
                               Record(IPellixRule::HorizontalScaling, 4, -4, 0),
                               {kTextAttrXGlyphScaleBoss},
                               kCharAttrStrandBoss,
                               -0.04,
                               0,
                               0.01},
                   MappingCase{"auto_leading_on_the_paragraph_strand",
                               Record(IPellixRule::AutoLeading, 2, -10, 10),
                               {kTextAttrAutoLeadingBoss},
                               kParaAttrStrandBoss,
                               -0.1,
                               0.1,
                               0.1},
                   MappingCase{"space_between",
                               Record(IPellixRule::SpaceBetween, 4, 0, 6),
                               {kTextAttrSpaceBetweenParasBoss},
                               kParaAttrStrandBoss,
                               0,
                               6,
                               1.5},
                   MappingCase{"frame_height_in_points",
                               Record(IPellixRule::TextFrameHeight, 10, 0, 50),
                               {},
                               kInvalidClass,
                               0,
                               50,
                               5},
                   MappingCase{"space_between_footnotes_steps_are_the_increment",
                               Record(IPellixRule::SpaceBetweenFootnote, 3, -6, 6),
                               {},
                               kInvalidClass,
                               -6,
                               6,
                               3},
                   MappingCase{"no_steps_no_increment",
                               Record(IPellixRule::FontSize, 0, -2, 2),
                               {kTextAttrPointSizeBoss},
                               kCharAttrStrandBoss,
                               -2,
                               2,
                               0},
                   MappingCase{"tiny_steps_no_increment",
                               Record(IPellixRule::FontSize, 1e-9, -2, 2),
                               {kTextAttrPointSizeBoss},
                               kCharAttrStrandBoss,
                               -2,
                               2,
                               0},
                   MappingCase{"endless_steps_no_increment",
                               Record(IPellixRule::FontSize, std::numeric_limits<double>::infinity(), -2, 2),
                               {kTextAttrPointSizeBoss},
                               kCharAttrStrandBoss,
                               -2,
                               2,
                               0},
                   MappingCase{"nan_steps_no_increment",
                               Record(IPellixRule::FontSize, std::numeric_limits<double>::quiet_NaN(), -2, 2),
                               {kTextAttrPointSizeBoss},
                               kCharAttrStrandBoss,
                               -2,
                               2,
                               0},
                   MappingCase{"space_between_footnotes_tiny_steps_no_increment",
                               Record(IPellixRule::SpaceBetweenFootnote, -1e-9, -6, 6),
                               {},
                               kInvalidClass,
                               -6,
                               6,
                               0},
                   MappingCase{
                       "space_between_footnotes_nan_steps_no_increment",
                       Record(IPellixRule::SpaceBetweenFootnote, std::numeric_limits<double>::quiet_NaN(), -6, 6),
                       {},
                       kInvalidClass,
                       -6,
                       6,
                       0},
                   MappingCase{"keep_lines_leave_the_limits",
                               Record(IPellixRule::KeepLinesTogether, 10, -2, 2),
                               {kTextAttrKeepLinesTogetherBoss},
                               kParaAttrStrandBoss,
                               7,
                               8,
                               9},
                   MappingCase{
                       "keep_options_by_their_switches",
                       [] {
                           Info i = Record(IPellixRule::KeepOptions, 0, 0, 0);
                           i.keepOptionsFirst = kTrue;
                           i.keepOptionsSecond = kTrue;
                           return i;
                       }(),
                       {kTextAttrKeepBoss, kTextAttrKeepWithNextBoss},
                       kParaAttrStrandBoss,
                       7,
                       8,
                       9},
                   MappingCase{"keep_options_without_switches",
                               Record(IPellixRule::KeepOptions, 0, 0, 0),
                               {},
                               kParaAttrStrandBoss,
                               7,
                               8,
                               9},
                   MappingCase{"unknown_kind", Record(99, 10, -2, 2), {}, kInvalidClass, 7, 8, 9}),
    CaseName());

// ---- The step search ----

// A 12 pt paragraph and a style for the rule; the rule stub answers from the point size the text has now.
class FixEngineTest : public TextLayerTest {
protected:
    void SetUp() override {
        Load(R"({"page": {"width": 300, "height": 300, "margins": 20},
                 "paragraphStyles": {"Body": {"size": 12, "leading": 14, "align": "justify"}}, "defaultStyle": "Body",
                 "frames": [{"story": "s"}],
                 "stories": {"s": ["Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.", "Next."]}})");
        fStyle = UIDRef(fDB, fDB->NewUID(kVessaStyleBoss));
        const auto [start, end] = Paragraph(0);
        fRanges = {Host::TextRange(Model(), RangeData(start, end))};
    }
    double Size() const { return Value(0, kTextAttrPointSizeBoss); }
    // A rule that needs less room while the size is above `threshold` and more room while it is below
    // `atLeast`, recording the size at each question.
    corvane::model::FixViolationEvaluator SizeRule(double threshold, double atLeast = 0) {
        return [this, threshold, atLeast](const K2Vector<Host::TextRange>&) {
            fAsked.push_back(Size());
            if (Size() > threshold + 1e-9) return IPellixRule::kNeedsLessRoom;
            return Size() < atLeast - 1e-9 ? IPellixRule::kNeedsMoreRoom : IPellixRule::kRuleSatisfied;
        };
    }
    bool16 Fix(const IPellixRule::AttributeList& records, const corvane::model::FixViolationEvaluator& rule) {
        Managers managers;
        EXPECT_EQ(corvane::model::CreateAttributeChangeManagers(records, managers), kSuccess);
        return corvane::model::FixTextRange(fRanges, managers, fStyle, rule);
    }

    UIDRef fStyle;
    K2Vector<Host::TextRange> fRanges;
    std::vector<double> fAsked;
};

struct SearchCase {
    const char* name;
    double threshold;           // the rule holds once the size is at most this
    std::vector<double> asked;  // the sizes the rule is asked about, the first before any change
    bool fixed;
    double finalSize;
    IPellixRule::AttributeList others = {};  // records searched along with the font size
    double atLeast = 0;                      // the rule needs more room while the size is below this
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class FixEngineSearch : public FixEngineTest, public ::testing::WithParamInterface<SearchCase> {};

// Font size, steps 10, minimum -2, maximum 2: increment 0.4.
TEST_P(FixEngineSearch, FontSizeStepsOfTheWorkedExample) {
    const SearchCase& c = GetParam();
    IPellixRule::AttributeList records{Record(IPellixRule::FontSize, 10, -2, 2)};
    records.insert(records.end(), c.others.begin(), c.others.end());
    EXPECT_EQ(Fix(records, SizeRule(c.threshold, c.atLeast)), c.fixed ? kTrue : kFalse);
    ASSERT_EQ(fAsked.size(), c.asked.size());
    for (size_t i = 0; i < c.asked.size(); ++i) EXPECT_NEAR(fAsked[i], c.asked[i], 1e-9) << "question " << i;
    EXPECT_NEAR(Size(), c.finalSize, 1e-9);
    // Every applied delta is tracked as a rule fix.
    EXPECT_TRUE(SameEntries(
        Tracked(0, kCharAttrStrandBoss, kRuleFix),
        std::abs(c.finalSize - 12) < 1e-9 ? Entries{} : Entries{{kTextAttrPointSizeBoss.Get(), c.finalSize - 12}}));
}

INSTANTIATE_TEST_SUITE_P(
    FixEngine, FixEngineSearch,
    ::testing::Values(
        // -2 fixes, +1 (total -1) still fixes, +0.5 loses it, -0.25 snapped to -0.4 fixes again; the next
        // step of 0.2 is below one increment and ends the search on the fixed text.
        SearchCase{"ends_on_a_fixed_reduction", 11.3, {12, 10, 11, 11.5, 11.1}, true, 11.1},
        // The same until 11.1 is not fixed: the search ends searching and goes back to the last fixed values.
        SearchCase{"goes_back_to_the_last_fixed_values", 11.05, {12, 10, 11, 11.5, 11.1, 11}, true, 11},
        // Not fixed even at the limit: the total would pass it, one application.
        SearchCase{"not_fixed_at_the_limit", 9, {12, 10}, false, 10}, SearchCase{"already_fixed", 12, {12}, true, 12},
        // Space between footnotes (no text attribute; its steps value 1.5 is its increment) is never applied
        // but narrowed with the font size: its second step, 0.75, is below its increment and ends the search.
        SearchCase{"a_manager_without_classes_ends_the_search",
                   11.3,
                   {12, 10, 11},
                   true,
                   11,
                   {Record(IPellixRule::SpaceBetweenFootnote, 1.5, -2, 2)}},
        // Space before 0..6 has no room towards less room: it takes no part, and the font size searches on
        // as it does alone instead of ending at its full limit.
        SearchCase{"a_manager_without_room_takes_no_part",
                   11.3,
                   {12, 10, 11, 11.5, 11.1},
                   true,
                   11.1,
                   {Record(IPellixRule::SpaceBefore, 10, 0, 6)}},
        // Exactly within 10.5 .. 10.8: -2 overshoots (more room needed: the need flips), +1 needs less again,
        // -0.5 fixes, +0.4 (snapped) loses it; the search ends searching and goes back to 10.5.
        SearchCase{"two_sided_rule_flips_and_goes_back", 10.8, {12, 10, 11, 10.5, 10.9, 10.5}, true, 10.5, {}, 10.5},
        // Exactly within 10.95 .. 11.05: fixed right after the flip (11), lost at 11.5 and 11.1, back to 11.
        SearchCase{"fixed_after_a_flip_is_kept", 11.05, {12, 10, 11, 11.5, 11.1, 11}, true, 11, {}, 10.95},
        // At least 13.1: the search goes up from the maximum, +2, then -1, +0.5, -0.4 (snapped).
        SearchCase{"needs_more_room", 100, {12, 14, 13, 13.5, 13.1}, true, 13.1, {}, 13.1}),
    CaseName());

TEST_F(FixEngineTest, ManagersOfBothStrandsMoveTogether) {
    // Word spacing -10..10 % in 5 steps (increment 0.04) moves with the font size: -0.1, +0.05, +0.04 (snapped),
    // then -0.02 is below its increment and ends the search for both, on text that needs less room again; the
    // last fixed values of both strands (font -1, word spacing -0.05) are applied again.
    EXPECT_EQ(
        Fix({Record(IPellixRule::FontSize, 10, -2, 2), Record(IPellixRule::WordSpacing, 5, -10, 10)}, SizeRule(11.3)),
        kTrue);
    EXPECT_THAT(fAsked, ElementsAreArray({12.0, 10.0, 11.0, 11.5, 11.0}));
    EXPECT_NEAR(Size(), 11, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMinBoss), 0.75, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceDesiredBoss), 0.95, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMaxBoss), 1.28, 1e-9);
    EXPECT_TRUE(SameEntries(Tracked(0, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -1}}));
    EXPECT_TRUE(SameEntries(Tracked(0, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceMinBoss.Get(), -0.05},
                                                                        {kTextAttrWordSpaceDesiredBoss.Get(), -0.05},
                                                                        {kTextAttrWordSpaceMaxBoss.Get(), -0.05}}));
}

TEST_F(FixEngineTest, SearchesThatCannotMoveEndNotFixed) {
    int32 asked = 0;
    const auto alwaysTighter = [&asked](const K2Vector<Host::TextRange>&) {
        ++asked;
        return IPellixRule::kNeedsLessRoom;
    };
    Info keepOptions = Record(IPellixRule::KeepOptions, 0, 0, 0);
    keepOptions.keepOptionsFirst = kTrue;
    const IPellixRule::AttributeList noMove = {
        Record(IPellixRule::KeepLinesTogether, 10, -2, 2), keepOptions,
        Record(IPellixRule::KeepRowsTogether, 10, -2, 2),  Record(IPellixRule::FontSize, 0, -2, 2),
        Record(IPellixRule::FontSize, 10, 2, -2),          Record(IPellixRule::Tracking, -5, -20, 20)};
    const std::string before = Runs();
    EXPECT_EQ(Fix(noMove, alwaysTighter), kFalse);
    EXPECT_EQ(asked, 1) << "asked once, nothing applied";
    EXPECT_EQ(Runs(), before);

    // Among them a manager that can move searches alone and the search ends.
    IPellixRule::AttributeList withOne = noMove;
    withOne.push_back(Record(IPellixRule::Tracking, 10, -20, 20));
    asked = 0;
    EXPECT_EQ(Fix(withOne, alwaysTighter), kFalse);
    EXPECT_EQ(asked, 2);
    EXPECT_NEAR(Value(0, kTextAttrTrackingBoss), -0.02, 1e-9);
    EXPECT_EQ(Value(0, kTextAttrPointSizeBoss), 12);
}

TEST_F(FixEngineTest, RuleThatCannotSayOrNoStyleChangesNothing) {
    const std::string before = Runs();
    const auto cannotSay = [](const K2Vector<Host::TextRange>&) { return IPellixRule::kNotApplicable; };
    EXPECT_EQ(Fix({Record(IPellixRule::FontSize, 10, -2, 2)}, cannotSay), kFalse);
    fStyle = UIDRef(fDB, kInvalidUID);
    EXPECT_EQ(Fix({Record(IPellixRule::FontSize, 10, -2, 2)}, SizeRule(11)), kFalse);
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(Runs(), before);
    Managers managers;
    EXPECT_EQ(corvane::model::FixTextRange({}, managers, fStyle, SizeRule(11)), kFalse);
}

TEST_F(FixEngineTest, RuleThatStopsAnsweringLeavesTheLastApplication) {
    int32 asked = 0;
    const auto rule = [&asked](const K2Vector<Host::TextRange>&) {
        return ++asked == 1 ? IPellixRule::kNeedsLessRoom
               : asked == 2 ? IPellixRule::kRuleSatisfied
                            : IPellixRule::kNotApplicable;
    };
    EXPECT_EQ(Fix({Record(IPellixRule::FontSize, 10, -2, 2)}, rule), kFalse);
    EXPECT_EQ(asked, 3);
    EXPECT_NEAR(Size(), 11, 1e-9) << "-2, then +1; the last fixed values are not restored";
}

TEST_F(FixEngineTest, OneApplicationMovesEveryRunAndHoldsLimits) {
    // Word spacing -10..10 %: -0.1 on each of the three classes; the minimum cannot go below 0.
    ASSERT_EQ(ApplyTracked({Change(kTextAttrWordSpaceMinBoss, kParaAttrStrandBoss, 0.05)}, kParaAttrStrandBoss, 0, 5),
              kSuccess);
    Managers managers;
    ASSERT_EQ(corvane::model::CreateAttributeChangeManagers(
                  {Record(IPellixRule::WordSpacing, 5, -10, 10), Record(IPellixRule::Leading, 4, -20, 20)}, managers),
              kSuccess);
    for (auto& m : managers) m.InitializeCurrentAdjustment(IPellixRule::kNeedsLessRoom);
    ASSERT_EQ(corvane::model::ApplyChangesToText(managers, fRanges), kSuccess);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMinBoss), 0, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceDesiredBoss), 0.9, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMaxBoss), 1.23, 1e-9);
    // 14 pt leading less 20 is held at 0.
    EXPECT_NEAR(Value(0, kTextAttrLeadingBoss), 0, 1e-9);
    EXPECT_NEAR(Value(Paragraph(0).second, kTextAttrWordSpaceDesiredBoss), 1.0, 1e-9)
        << "the next paragraph is not in the range";
    EXPECT_TRUE(SameEntries(Tracked(0, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceMinBoss.Get(), -0.8},
                                                                        {kTextAttrWordSpaceDesiredBoss.Get(), -0.1},
                                                                        {kTextAttrWordSpaceMaxBoss.Get(), -0.1}}));
    EXPECT_TRUE(SameEntries(Tracked(0, kCharAttrStrandBoss, kRuleFix), {{kTextAttrLeadingBoss.Get(), -14}}));
    // The values applied are what the managers remember for the run.
    const auto& applied = managers[0].GetCurrentValues();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.begin()->first, fRanges[0].GetRange());
}

TEST_F(FixEngineTest, TwoRangesInOneParagraphMoveItOnce) {
    // Both ranges' runs are read before any is changed: the paragraph's word spacing moves by one step,
    // the characters of each range by one step.
    Managers managers;
    ASSERT_EQ(corvane::model::CreateAttributeChangeManagers(
                  {Record(IPellixRule::WordSpacing, 5, -10, 10), Record(IPellixRule::Tracking, 10, -20, 20)}, managers),
              kSuccess);
    for (auto& m : managers) m.InitializeCurrentAdjustment(IPellixRule::kNeedsLessRoom);
    const K2Vector<Host::TextRange> ranges{Host::TextRange(Model(), RangeData(0, 5)),
                                           Host::TextRange(Model(), RangeData(10, 15))};
    ASSERT_EQ(corvane::model::ApplyChangesToText(managers, ranges), kSuccess);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceDesiredBoss), 0.9, 1e-9);
    EXPECT_TRUE(SameEntries(Tracked(12, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceMinBoss.Get(), -0.1},
                                                                         {kTextAttrWordSpaceDesiredBoss.Get(), -0.1},
                                                                         {kTextAttrWordSpaceMaxBoss.Get(), -0.1}}));
    for (TextIndex at : {2, 12}) EXPECT_NEAR(Value(at, kTextAttrTrackingBoss), -0.02, 1e-9);
    EXPECT_EQ(Value(7, kTextAttrTrackingBoss), 0) << "between the ranges";
}

TEST_F(FixEngineTest, AutoLeadingIsSteppedFromItsValue) {
    ASSERT_EQ(ApplyTracked({Change(kTextAttrLeadingBoss, kCharAttrStrandBoss, -1)}, kCharAttrStrandBoss,
                           fRanges[0].Start(), fRanges[0].End()),
              kSuccess);
    ASSERT_EQ(Value(0, kTextAttrLeadingBoss), -1);
    Managers managers;
    ASSERT_EQ(corvane::model::CreateAttributeChangeManagers({Record(IPellixRule::Leading, 4, -2, 2)}, managers),
              kSuccess);
    managers[0].InitializeCurrentAdjustment(IPellixRule::kNeedsMoreRoom);
    ASSERT_EQ(corvane::model::ApplyChangesToText(managers, fRanges), kSuccess);
    EXPECT_NEAR(Value(0, kTextAttrLeadingBoss), 1.2 * 12 + 2, 1e-9);
}

// One range over text of several automatic leadings (a 14 pt word, a paragraph of another factor): each is
// stepped from its own and records the step it made.
TEST_F(FixEngineTest, EachAutoLeadingOfARangeIsSteppedFromItsOwn) {
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": "auto", "autoLeading": 1.2},
                                 "Loose": {"basedOn": "Body", "autoLeading": 1.5}},
             "defaultStyle": "Body", "frames": [{"story": "s"}],
             "stories": {"s": [{"runs": ["Some ", {"text": "words", "attrs": {"size": 14}}, " to space."]},
                               {"style": "Loose", "text": "Next."}]}})");
    Managers managers;
    ASSERT_EQ(corvane::model::CreateAttributeChangeManagers({Record(IPellixRule::Leading, 4, -2, 2)}, managers),
              kSuccess);
    managers[0].InitializeCurrentAdjustment(IPellixRule::kNeedsMoreRoom);
    ASSERT_EQ(corvane::model::ApplyChangesToText(managers, {Host::TextRange(Model(), RangeData(0, 26))}), kSuccess);
    for (const auto& [at, automatic] :
         std::vector<std::pair<TextIndex, double>>{{2, 12}, {7, 16.8}, {12, 12}, {23, 15}}) {
        EXPECT_NEAR(Value(at, kTextAttrLeadingBoss), automatic + 2, 1e-9) << at;
        EXPECT_TRUE(SameEntries(Tracked(at, kCharAttrStrandBoss, kRuleFix),
                                {{kTextAttrLeadingBoss.Get(), 2}, {kPellixAutoLeadingAttr.Get(), automatic}}))
            << at;
    }
}

// A manager that cannot read a run adds what it read before and says so: the attribute-run walk is given
// fewer classes than the manager changes, or the auto leading of the run cannot be computed (no text model).
struct UnreadableRunCase {
    const char* name;
    std::vector<ClassID> managed;  // the manager's classes
    std::vector<ClassID> walked;   // the classes the run walk reads
    bool autoLeading;              // the range's leading is set to auto first
    std::vector<ClassID> changed;  // the changes added for the run
    friend void PrintTo(const UnreadableRunCase& c, std::ostream* os) { *os << c.name; }
};

class FixEngineUnreadableRun : public FixEngineTest, public ::testing::WithParamInterface<UnreadableRunCase> {};

TEST_P(FixEngineUnreadableRun, ManagerReportsTheFailureAndKeepsWhatItRead) {
    const UnreadableRunCase& c = GetParam();
    if (c.autoLeading) {
        ASSERT_EQ(ApplyTracked({Change(kTextAttrLeadingBoss, kCharAttrStrandBoss, -1)}, kCharAttrStrandBoss,
                               fRanges[0].Start(), fRanges[0].End()),
                  kSuccess);
    }
    AttributeChangeInfoManager manager(K2Vector<ClassID>(c.managed.begin(), c.managed.end()), kCharAttrStrandBoss, -2,
                                       2, 0.4);
    manager.InitializeCurrentAdjustment(IPellixRule::kNeedsLessRoom);
    TextAttributeRunIterator run(fRanges, K2Vector<ClassID>(c.walked.begin(), c.walked.end()));
    ASSERT_TRUE(run);
    K2Vector<AttributeChangeInfoManager::AttributeChangeInfo> changes;
    EXPECT_NE(manager.CreateAttributeChangeInfos(run, nullptr, run.GetRunRange(), changes), kSuccess);
    std::vector<ClassID> changed;
    for (const auto& change : changes) changed.push_back(change.fAttribute);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(manager.GetCurrentValues().size(), c.changed.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(FixEngine, FixEngineUnreadableRun,
                         ::testing::Values(UnreadableRunCase{"class_missing_from_the_run",
                                                             {kTextAttrPointSizeBoss, kTextAttrTrackingBoss},
                                                             {kTextAttrPointSizeBoss},
                                                             false,
                                                             {kTextAttrPointSizeBoss}},
                                           UnreadableRunCase{"auto_leading_without_a_text_model",
                                                             {kTextAttrLeadingBoss},
                                                             {kTextAttrLeadingBoss},
                                                             true,
                                                             {}}),
                         CaseName());

// ---- Against real composition ----

class FixEngineComposition : public FixEngineTest {
protected:
    int32 Lines() const {
        int32 count = -1;
        EXPECT_EQ(larchmoss::TextLayoutHelper().GetNumberLinesInRange(Model(), fRanges[0].GetRange(), &count, 1),
                  kSuccess);
        return count;
    }
    // The at-most-lines rule: less room while the paragraph has more lines than `target`.
    corvane::model::FixViolationEvaluator AtMost(int32 target) {
        return [this, target](const K2Vector<Host::TextRange>&) {
            const int32 lines = Lines();
            if (lines < 1) return IPellixRule::kNotApplicable;
            return lines > target ? IPellixRule::kNeedsLessRoom : IPellixRule::kRuleSatisfied;
        };
    }
};

TEST_F(FixEngineComposition, ParagraphEndsWithTheSmallestReductionThatRemovesItsLine) {
    const int32 lines = Lines();
    ASSERT_GE(lines, 2);
    // The smallest reduction of the size that removes a line, probed in steps of 0.05 pt.
    double needed = 0;
    for (double d = 0.05; d <= 2 + 1e-9 && needed == 0; d += 0.05) {
        ICommandSequence* probe = CmdUtils::BeginAbortableCmdSeq();
        ASSERT_EQ(ApplyTracked({Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 12 - d)}, kCharAttrStrandBoss,
                               fRanges[0].Start(), fRanges[0].End()),
                  kSuccess);
        if (Lines() < lines) needed = d;
        CmdUtils::AbortCommandSequence(probe);
    }
    ASSERT_GT(needed, 0) << "a 2 pt reduction must remove a line of this fixture";
    ASSERT_EQ(Lines(), lines);

    ICommandSequence* fix = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Fix({Record(IPellixRule::FontSize, 10, -2, 2)}, AtMost(lines - 1)), kTrue);
    EXPECT_EQ(Lines(), lines - 1);
    const double reduction = 12 - Size();
    EXPECT_GE(reduction, needed - 0.05 - 1e-9);
    // Steps 2, 1, 0.5 and 0.4 (one increment): the search ends within 0.5 pt of the smallest reduction.
    EXPECT_LT(reduction, needed + 0.5);
    EXPECT_TRUE(SameEntries(Tracked(0, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -reduction}}));

    // The runner's abort takes the fix back, composition included.
    CmdUtils::AbortCommandSequence(fix);
    EXPECT_EQ(Size(), 12);
    EXPECT_EQ(Lines(), lines);
    EXPECT_TRUE(Tracked(0, kCharAttrStrandBoss, kRuleFix).empty());
}

TEST_F(FixEngineComposition, FrameHeightGrowsTheFrameUntilTheStoryFits) {
    Load(R"({"page": {"width": 200, "height": 120, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"bounds": [20, 20, 160, 36], "story": "s"}],
             "stories": {"s": ["One line.", "Two lines.", "Three lines.", "Four lines."]}})");
    fRanges = {Host::TextRange(Model(), RangeData(0, 5))};
    InterfacePtr<IParcel> column(LayoutUtils::QueryParcelContaining(Model(), 0));
    InterfacePtr<IHierarchy> frame(fDB, column->GetFrameUID(), UseDefaultIID());
    InterfacePtr<IGeometry> spline(fDB, frame->GetParentUID(), UseDefaultIID());
    const PMRect before = spline->GetBounds();
    InterfacePtr<ITextParcelList> list(column->QueryParcelList());
    const auto fits = [&](const K2Vector<Host::TextRange>&) {
        return list->IsOverset() ? IPellixRule::kNeedsMoreRoom : IPellixRule::kRuleSatisfied;
    };
    ASSERT_TRUE(list->IsOverset());

    // The smallest growth that lets the story fit, probed in steps of 1 pt.
    const UIDRef splineRef(fDB, frame->GetParentUID());
    double needed = 0;
    for (double d = 1; d <= 60 && needed == 0; d += 1) {
        ICommandSequence* probe = CmdUtils::BeginAbortableCmdSeq();
        PMRect grownBounds = before;
        grownBounds.Bottom(before.Bottom() + d);
        ASSERT_EQ(LayoutCmdUtils::SetBounds(splineRef, grownBounds), kSuccess);
        if (!list->IsOverset()) needed = d;
        CmdUtils::AbortCommandSequence(probe);
    }
    ASSERT_GT(needed, 0);

    // Steps 60, 30, 15, 7.5 and 6 (one increment): the search ends within 7.5 pt of the smallest growth.
    ICommandSequence* fix = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Fix({Record(IPellixRule::TextFrameHeight, 10, 0, 60)}, fits), kTrue);
    const double grown = spline->GetBounds().Height().Get() - before.Height().Get();
    EXPECT_FALSE(list->IsOverset());
    EXPECT_GE(grown, needed - 1);
    EXPECT_LT(grown, needed + 7.5);
    EXPECT_EQ(spline->GetBounds().Top(), before.Top());

    CmdUtils::AbortCommandSequence(fix);
    EXPECT_EQ(spline->GetBounds(), before);
    EXPECT_TRUE(list->IsOverset());
}

}  // namespace
