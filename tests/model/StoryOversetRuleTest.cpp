// The story overset rule on real composition: a story whose text does not fit its frames is found and
// tightened by the fewest steps that make it fit, composed a few times rather than after every step; a story
// that cannot be made to fit is left as it was.
#include "RuleKindTestSupport.h"

#include "model/interfaces/IPellixRuleRunner.h"
#include "model/rules/kinds/AttributeStepper.h"

#include "layout/StoryLayout.h"

namespace {

using namespace corvane::test;

// `count` one-line paragraphs in a 61 x 160 pt frame (thirteen lines fit), the first `styled` of them in
// style "Other" when given.
std::string Lines(int32 count, int32 styled = 0, double frameHeight = 160) {
    std::string paragraphs;
    for (int32 i = 0; i < count; ++i)
        paragraphs += std::string(i ? ", " : "") + (i < styled ? R"({"style": "Other", "text": "line"})" : R"("line")");
    return MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, )" + std::to_string(frameHeight) +
                        R"(], "story": "s"}], "stories": {"s": [)" + paragraphs + "]}",
                    101, 200, R"("Other": {"basedOn": "Mono"})");
}

class StoryOversetRule : public RuleKindTest {
protected:
    Host::TextRange Story() const { return Range(0, Model()->GetPrimaryStoryThreadSpan()); }
};

TEST_F(StoryOversetRule, ReportsAStoryThatDoesNotFit) {
    Load(Lines(13));
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_FALSE(Overset());
    EXPECT_TRUE(Ask(rule, Story()).fixed);
    Load(Lines(14));
    rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_TRUE(Overset());
    const Answer answer = Ask(rule, Story());
    EXPECT_FALSE(answer.fixed);
    EXPECT_EQ(answer.found, "The story does not fit its frames.");
    EXPECT_EQ(answer.recommended, "Tighten the story until it fits.");
}

// Whether a story fits is told by its primary text: asked about one of its notes, the rule finds nothing.
TEST_F(StoryOversetRule, AFootnoteIsNoStoryThatDoesNotFit) {
    std::string paragraphs = R"({"runs": ["line", {"footnote": ["note"]}]})";
    for (int32 i = 1; i < 14; ++i) paragraphs += R"(, "line")";
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}], "stories": {"s": [)" +
                  paragraphs + "]}"));
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_TRUE(Overset());
    const Host::TextRange note = Range(Model()->GetPrimaryStoryThreadSpan(), Model()->TotalLength() - 1);
    ASSERT_TRUE(rule->IsRangeValid(note)) << "the note is composed";
    EXPECT_TRUE(Ask(rule, note).fixed);
    EXPECT_FALSE(Ask(rule, Story()).fixed);
}

TEST_F(StoryOversetRule, ChecksAStoryWhenAnyOfItsParagraphsHasARuleStyle) {
    Load(Lines(14, 1));
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    rule->SetAllParaSelected(kFalse);
    rule->SetStyles(UIDList(fDB, StyleNamed("Other")));
    EXPECT_FALSE(Ask(rule, Story()).fixed) << "the first paragraph is in the rule's one style";
    Load(Lines(14));
    rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    rule->SetAllParaSelected(kFalse);
    rule->SetStyles(UIDList(fDB, StyleNamed("Other")));
    EXPECT_TRUE(Ask(rule, Story()).fixed) << "no paragraph in the rule's style";
}

// A story whose frame shows none of its text is asked about and found, by the rule and by a search of the
// document or of the story.
TEST_F(StoryOversetRule, AStoryWhoseFirstCharacterDoesNotFitIsStillChecked) {
    Load(Lines(3, 0, 5));
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(Parcels()->GetOversetTextStart(), 0);
    EXPECT_TRUE(rule->IsRangeValid(Range(0, 5)));
    EXPECT_FALSE(rule->IsRangeValid(Range(1, 5)));
    EXPECT_FALSE(Ask(rule, Range(0, 5)).fixed);
    InterfacePtr<IVessaStyle> style(fStyle, UseDefaultIID());
    ASSERT_EQ(style->AddPellixRule(rule), kSuccess);
    InterfacePtr<IPellixRuleRunner> runner(fDB, fDB->GetRootUID(), UseDefaultIID());
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 1);
    Host::TextRange story = Story();
    ASSERT_EQ(runner->FindRuleViolationsInRange(style, IPellixRuleRunner::kStoryScope, story), kSuccess);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 1);
}

TEST_F(StoryOversetRule, TighteningEveryParagraphMakesTheStoryFit) {
    Load(Lines(14));
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, Story()));
    EXPECT_FALSE(Overset());
    EXPECT_TRUE(Ask(rule, Story()).fixed);
    // Every paragraph got the same leading, one or more steps of 0.4 below 12.
    const double leading = Value(0, kTextAttrLeadingBoss);
    EXPECT_LT(leading, 12 - 0.39);
    EXPECT_NEAR(Value(ParagraphStart(13), kTextAttrLeadingBoss), leading, 1e-9);
    EXPECT_TRUE(SameEntries(Tracked(ParagraphStart(7), kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrLeadingBoss.Get(), leading - 12}}));
}

// Paragraphs alike in the primary text and in a note are tightened in both: each thread's text takes its
// step, where text running on from one thread into the next would be refused whole and left as it was.
TEST_F(StoryOversetRule, APrimaryTextAndItsNoteAreTightenedTogether) {
    std::string paragraphs = R"({"runs": ["line", {"footnote": ["note"]}]})";
    for (int32 i = 1; i < 13; ++i) paragraphs += R"(, "line")";
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}], "stories": {"s": [)" +
                  paragraphs + "]}"));
    ASSERT_TRUE(Overset());
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, Story()));
    EXPECT_FALSE(Overset());
    const double leading = Value(0, kTextAttrLeadingBoss);
    EXPECT_LT(leading, 12 - 0.39);
    EXPECT_NEAR(Value(ParagraphStart(12), kTextAttrLeadingBoss), leading, 1e-9);
    EXPECT_NEAR(Value(Model()->GetPrimaryStoryThreadSpan(), kTextAttrLeadingBoss), leading, 1e-9) << "the note";
}

// Auto leading steps from the leading it gives (1.2 x 10 pt), not from its marker value.
TEST_F(StoryOversetRule, AutoLeadingIsSteppedFromItsValue) {
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}],
                     "stories": {"s": [{"text": "line", "repeat": 14, "attrs": {"leading": "auto"}}]})"));
    ASSERT_TRUE(Overset());
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, Story()));
    EXPECT_NEAR(Value(0, kTextAttrLeadingBoss), 11.2, 1e-9) << "two steps of 0.4 down from 12";
    EXPECT_FALSE(Overset());
}

// A record of more steps than a repair takes is stepped as one of the most it takes, over the same range: it
// reaches as far as a record of that many steps, where its own tiny steps would stop a small part of the way.
TEST_F(StoryOversetRule, ARecordOfManyStepsReachesAsFarAsItsRangeAllows) {
    std::vector<double> leadings;
    for (const double steps : {corvane::model::kMostRecordSteps, 100000.0}) {
        SCOPED_TRACE(steps);
        Load(Lines(14));
        auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, steps, -2, 2)});
        EXPECT_TRUE(Repair(rule, Story()));
        EXPECT_FALSE(Overset());
        leadings.push_back(Value(0, kTextAttrLeadingBoss));
    }
    EXPECT_LT(leadings[0], 12 - 0.5);
    EXPECT_NEAR(leadings[1], leadings[0], 1e-9);
}

// A fix-all that cannot make the story fit says why: a record of less than one step still steps (once, cut to
// the limits), so no step within them removes it; only a record whose limits are both 0 can change nothing.
TEST_F(StoryOversetRule, AFailedRepairOfARecordOfAFractionOfAStepSaysNoStepRemovesIt) {
    struct Case {
        const char* name;
        double steps, minimum, maximum;
        const char* reason;
    };
    for (const Case& c : {Case{"half a step", 0.5, -1, 1, "0xBA400kNoStepWithinTheLimitsReasonKey"},
                          Case{"two steps", 2, -1, 1, "0xBA400kNoStepWithinTheLimitsReasonKey"},
                          Case{"no room either way", 2, 0, 0, "0xBA400kNoAttributeRecordActsReasonKey"}}) {
        SCOPED_TRACE(c.name);
        fStyle = UIDRef();
        Load(Lines(20));
        auto rule =
            NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, c.steps, c.minimum, c.maximum)});
        auto runner = FixAllWith(rule);
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), c.reason);
        EXPECT_TRUE(Overset());
    }
}

TEST_F(StoryOversetRule, AStoryThatCannotBeMadeToFitIsLeftAsItWas) {
    Load(Lines(20));
    const std::string before = Runs();
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {Record(IPellixRule::Leading, 2, -1, 1)});
    EXPECT_FALSE(Repair(rule, Story()));
    EXPECT_EQ(Runs(), before);
    EXPECT_TRUE(Overset());
}

// Leading steps by 1 pt and tracking, which gains nothing on these short lines, in turns (up to 16 steps):
// the repair ends on the leading step that makes the story fit (one leading step back it does not fit, and
// tracking made one step less), or rolls every step back when the last leaves it overset. Each test composes
// the whole story: the repair makes about half as many tests as steps, or fewer, where stepping tests each.
TEST_F(StoryOversetRule, TheFewestStepsThatFitAreFoundComposingTheStoryAFewTimes) {
    struct Case {
        const char* name;
        int32 lines;
        bool fits;
    };
    for (const Case& c : {Case{"one_step", 14, true}, Case{"several_steps", 17, true}, Case{"most_steps", 23, true},
                          Case{"no_step_is_enough", 40, false}}) {
        SCOPED_TRACE(c.name);
        Load(Lines(c.lines));
        const Info leading = Record(IPellixRule::Leading, 16, -8, 8);
        const Info tracking = Record(IPellixRule::Tracking, 16, -8, 8);
        auto rule = NewRule(kPellixRuleFixStoryOversetsBoss, {leading, tracking});
        ASSERT_FALSE(Ask(rule, Story()).fixed);
        host::layout::StoryLayout* layout = host::layout::GetStoryLayout(Model());
        const uint64 before = layout->ComposedLineCount();

        EXPECT_EQ(Repair(rule, Story()), c.fits);

        EXPECT_EQ(Overset(), !c.fits);
        const double leadingSteps = 12 - Value(0, kTextAttrLeadingBoss);
        // Stepping composes the story once after every step it makes (every line broken again each time).
        const double steps = c.fits ? 2 * leadingSteps - 1 : 16;
        EXPECT_LE(static_cast<double>(layout->ComposedLineCount() - before), (steps / 2 + 2) * c.lines)
            << "the story was composed after nearly every step";
        if (!c.fits) {
            EXPECT_EQ(leadingSteps, 0);
            EXPECT_EQ(Value(0, kTextAttrTrackingBoss), 0);
            continue;
        }
        EXPECT_GE(leadingSteps, 1);
        EXPECT_NEAR(Value(0, kTextAttrTrackingBoss), -(leadingSteps - 1) * corvane::model::RecordStep(tracking), 1e-9)
            << "tracking stepped beyond the step that made it fit";
        corvane::model::Paragraphs all;
        for (TextIndex at = 0; at < Model()->GetPrimaryStoryThreadSpan(); at = all.back().End())
            all.push_back(ParagraphRange(at));
        InterfacePtr<IVessaStyle> style(fStyle, UseDefaultIID());
        (void)corvane::model::StepRecord(leading, style, corvane::model::RecordStep(leading), all);
        EXPECT_TRUE(Overset()) << "one leading step fewer fits too";
    }
}

}  // namespace
