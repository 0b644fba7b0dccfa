// The runt rule on real composition: a last line shorter than a number of characters or a share of the
// column width is found, tightened up or loosened out, and a failed repair leaves the text as it was.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

#include <cmath>
#include <limits>

namespace {

using namespace corvane::test;

// One paragraph in a 61 pt column: ten characters a line.
std::string OneParagraph(const std::string& text) {
    // The tested paragraph is followed by a second paragraph, "tail", so it is never the story's
    // last paragraph; `text` is spliced into the JSON unescaped, so it must not hold a quote or
    // backslash.
    return MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": [")" + text + R"(", "tail"]})");
}

// One detection case: the paragraph text, rule options set by key before the question, whether a
// runt is expected, and the violation text expected then.
struct RuntCase {
    const char* name;
    const char* text;
    std::vector<std::pair<const char*, ScriptData>> options;
    bool runt;
    const char* found;  // the violation text when a runt is found
    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const RuntCase& c, std::ostream* os) { *os << c.name; }
};

class RuntDetection : public RuleKindTest, public ::testing::WithParamInterface<RuntCase> {};

// With ten characters a line, "aaaaaaaaa bbbbbbbbb cc" breaks into three lines and leaves "cc"
// alone on the last; by the messages below, the default threshold is 6 characters.
TEST_P(RuntDetection, FindsShortLastLines) {
    const RuntCase& c = GetParam();
    Load(OneParagraph(c.text));
    // The runt rule is the paragraph widows kind; it is built without records here, so the test
    // only asks and never repairs.
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss);
    for (const auto& [key, value] : c.options) SetOption(rule, key, value);
    // A runt shows as a paragraph that is not fixed; `found` is the rule's violation text.
    const Answer answer = Ask(rule, ParagraphRange(0));
    EXPECT_EQ(answer.fixed, !c.runt);
    if (c.runt) {
        // The text is compared only for runts; the empty `found` of a passing case is never
        // checked.
        EXPECT_EQ(answer.found, c.found);
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Traced thresholds: 6.9 is cut to 6, so "cccccc" passes and "ccccc" fails; 1e300 is held at
// 100000, so even six characters fail; NaN and the string "many" fall back to 6. By width, one
// character is 6.001 / 61 = 9.838 % of the column, under 15 %, while two are 12.002 / 61 = 19.7 %
// and pass.
INSTANTIATE_TEST_SUITE_P(
    RuntRule, RuntDetection,
    ::testing::Values(RuntCase{"two_characters",
                               "aaaaaaaaa bbbbbbbbb cc",
                               {},
                               true,
                               "The last line of the paragraph is a runt: 2 characters, less than 6 characters."},
                      RuntCase{"one_character",
                               "aaaaaaaaa bbbbbbbbb c",
                               {},
                               true,
                               "The last line of the paragraph is a runt: 1 character, less than 6 characters."},
                      RuntCase{"five_characters",
                               "aaaaaaaaa bbbbbbbbb ccccc",
                               {},
                               true,
                               "The last line of the paragraph is a runt: 5 characters, less than 6 characters."},
                      RuntCase{"six_characters_are_enough", "aaaaaaaaa bbbbbbbbb cccccc", {}, false, ""},
                      RuntCase{"one_line_is_never_a_runt", "cc", {}, false, ""},
                      RuntCase{"a_fraction_of_a_character_is_cut_off",
                               "aaaaaaaaa bbbbbbbbb cccccc",
                               {{"runts_characters", ScriptData::FromReal(6.9)}},
                               false,
                               ""},
                      RuntCase{"the_cut_threshold_is_written",
                               "aaaaaaaaa bbbbbbbbb ccccc",
                               {{"runts_characters", ScriptData::FromReal(6.9)}},
                               true,
                               "The last line of the paragraph is a runt: 5 characters, less than 6 characters."},
                      RuntCase{"not_a_number_counts_as_missing",
                               "aaaaaaaaa bbbbbbbbb ccccc",
                               {{"runts_characters", ScriptData::FromReal(kNaN)}},
                               true,
                               "The last line of the paragraph is a runt: 5 characters, less than 6 characters."},
                      RuntCase{"a_huge_threshold_is_held_in_range",
                               "aaaaaaaaa bbbbbbbbb cccccc",
                               {{"runts_characters", ScriptData::FromReal(1e300)}},
                               true,
                               "The last line of the paragraph is a runt: 6 characters, less than 100000 characters."},
                      RuntCase{"another_type_counts_as_missing",
                               "aaaaaaaaa bbbbbbbbb cccccc",
                               {{"runts_characters", ScriptData::FromString("many")}},
                               false,
                               ""},
                      // One character (6.001 pt: 1229/2048 em) of the 61 pt column: 9.838 %.
                      RuntCase{"by_width",
                               "aaaaaaaaa bbbbbbbbb c",
                               {{"runts_based_on_characters", ScriptData::FromBoolean(kFalse)}},
                               true,
                               "The last line of the paragraph is a runt: 9.838%, less than 15%."},
                      RuntCase{"by_width_two_characters_are_enough",
                               "aaaaaaaaa bbbbbbbbb cc",
                               {{"runts_based_on_characters", ScriptData::FromBoolean(kFalse)}},
                               false,
                               ""}),
    CaseName());

class RuntRule : public RuleKindTest {};

// With all paragraphs deselected, the rule checks only paragraphs whose style is in its style
// list; the paragraph here has style "Other", based on "Mono".
TEST_F(RuntRule, ParagraphsOutsideTheRuleStylesAreNotChecked) {
    Load(MonoBook(
        R"("frames": [{"story": "s"}], "stories": {"s": [{"style": "Other", "text": "aaaaaaaaa bbbbbbbbb cc"}, "tail"]})",
        101, 200, R"("Other": {"basedOn": "Mono"})"));
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss);
    rule->SetAllParaSelected(kFalse);
    rule->SetStyles(UIDList(fDB, StyleNamed("Mono")));
    // Only "Mono" is listed, so the "Other" paragraph with a runt passes unchecked.
    EXPECT_TRUE(Ask(rule, ParagraphRange(0)).fixed);
    rule->SetStyles(UIDList(fDB, StyleNamed("Other")));
    // Once "Other" is listed, the same runt is found.
    EXPECT_FALSE(Ask(rule, ParagraphRange(0)).fixed);
}

TEST_F(RuntRule, TighteningPullsTheRuntUp) {
    // At 8.4 pt "bbbbbbbbb cc" (12 characters of 5.04 pt) fits the second line: four steps of -0.4.
    Load(OneParagraph("aaaaaaaaa bbbbbbbbb cc"));
    // The text starts at 10 pt, where a character is 6.001 pt, so "bbbbbbbbb cc" needs 72 pt and
    // overflows the 61 pt column.
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss, {Record(IPellixRule::FontSize, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, ParagraphRange(0)));
    EXPECT_NEAR(Value(0, kTextAttrPointSizeBoss), 8.4, 1e-9);
    EXPECT_EQ(LinesOfParagraph(0), 2);
    // The tracked rule-fix entry holds the size change from the original, 8.4 − 10 = −1.6, not the
    // new size.
    EXPECT_TRUE(SameEntries(Tracked(0, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -1.6}}));
    // After the repair the rule's own question passes the paragraph.
    EXPECT_TRUE(Ask(rule, ParagraphRange(0)).fixed);
}

TEST_F(RuntRule, LooseningTakesOverWhenTighteningFails) {
    // Tightening cannot bring "bbbbbb ccc dd" onto one line (it needs 7.8 pt); one step up to 10.4 pt pushes
    // "ccc" down to the last line, which then holds six characters.
    Load(OneParagraph("aaaaaaaaa bbbbbb ccc dd"));
    // At 10.4 pt a character is about 6.24 pt, so ten characters need 62.4 pt and only nine fit;
    // "bbbbbb ccc" (ten) breaks, leaving "ccc dd", six characters, on the last line.
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss, {Record(IPellixRule::FontSize, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, ParagraphRange(0)));
    EXPECT_NEAR(Value(0, kTextAttrPointSizeBoss), 10.4, 1e-9);
    // The tracked change records the +0.4 step from 10 pt.
    EXPECT_TRUE(SameEntries(Tracked(0, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), 0.4}}));
}

TEST_F(RuntRule, AFailedRepairLeavesTheTextAsItWas) {
    Load(OneParagraph("aaaaaaaaa bbbbbbbbb cc"));
    const std::string before = Runs();
    // Limits of ±0.5 leave no size that removes the runt, so the repair must fail.
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss, {Record(IPellixRule::FontSize, 10, -0.5, 0.5)});
    EXPECT_FALSE(Repair(rule, ParagraphRange(0)));
    // Every change made during the attempt is rolled back: the runs read the same as before.
    EXPECT_EQ(Runs(), before);
    EXPECT_FALSE(Ask(rule, ParagraphRange(0)).fixed);
}

TEST_F(RuntRule, KeepRecordsSetTheirValuesInsteadOfSteppingThem) {
    Load(OneParagraph("aaaaaaaaa bbbbbbbbb cc"));
    // Keep records carry their values as set, 1 for keep-lines-together, 3 first lines and 2 last
    // lines, into the three keep attributes.
    Info keep = Record(IPellixRule::KeepLinesTogether, 1, 0, 0);
    keep.keepLinesStart = 3;
    keep.keepLinesEnd = 2;
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss, {keep, Record(IPellixRule::FontSize, 10, -2, 2)});
    EXPECT_TRUE(Repair(rule, ParagraphRange(0)));
    EXPECT_EQ(Value(0, kTextAttrKeepLinesTogetherBoss), 1);
    EXPECT_EQ(Value(0, kTextAttrKeepFirstLinesBoss), 3);
    EXPECT_EQ(Value(0, kTextAttrKeepLastLinesBoss), 2);
}

TEST_F(RuntRule, ARuleWithoutStepsChangesNothing) {
    Load(OneParagraph("aaaaaaaaa bbbbbbbbb cc"));
    const std::string before = Runs();
    // With 0 in the record's second place, no step is taken, so Repair reports failure and the
    // runs stay as they were.
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss, {Record(IPellixRule::FontSize, 0, -2, 2)});
    EXPECT_FALSE(Repair(rule, ParagraphRange(0)));
    EXPECT_EQ(Runs(), before);
}

}  // namespace
