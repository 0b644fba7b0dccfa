// A keep record in the attribute list of a stepping kind sets the keep values it carries on the paragraphs the
// repair works on; it is never stepped as a number.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

namespace {

using namespace corvane::test;

// Joins `count` quoted "line" entries with commas and appends `last` unchanged, so a non-empty
// `last` must start with its own comma; for example, Lines(2, ", x") gives "line", "line", x, and
// a count of 0 returns `last` alone.
std::string Lines(int32 count, const std::string& last = "") {
    std::string paragraphs;
    for (int32 i = 0; i < count; ++i) paragraphs += std::string(i ? ", " : "") + R"("line")";
    return paragraphs + last;
}

// One instantiation: a rule kind, a document description on which that kind finds a violation, and
// the range to ask about; `name` labels the case through PrintTo and CaseName.
struct KeepCase {
    const char* name;
    ClassID kind;
    std::string description;
    bool wholeStory;  // asked about the story, else about its first column
    friend void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }
};

class RuleKindKeepRecords : public RuleKindTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(RuleKindKeepRecords, SetTheValuesTheyCarry) {
    const KeepCase& c = GetParam();
    Load(c.description);
    Info keep = Record(IPellixRule::KeepLinesTogether, 1, 0, 0);
    keep.keepLinesStart = 3;
    keep.keepLinesEnd = 4;
    // The leading record sits beside the keep record, so the repair has an attribute it can step.
    auto rule = NewRule(c.kind, {keep, Record(IPellixRule::Leading, 10, -8, 8)});
    const Host::TextRange range = c.wholeStory ? Range(0, Model()->GetPrimaryStoryThreadSpan()) : ColumnRange(0);
    // Asserting the violation first keeps a repair that finds nothing from passing the checks that
    // follow.
    ASSERT_FALSE(Ask(rule, range).fixed);
    EXPECT_TRUE(Repair(rule, range));
    EXPECT_EQ(Value(0, kTextAttrKeepLinesTogetherBoss), 1);
    EXPECT_EQ(Value(0, kTextAttrKeepFirstLinesBoss), 3);
    EXPECT_EQ(Value(0, kTextAttrKeepLastLinesBoss), 4);
    // MonoBook sets the leading to 12, so any other value shows that the leading record was
    // stepped.
    EXPECT_NE(Value(0, kTextAttrLeadingBoss), 12) << "the leading record did the rest";
}

// Fourteen one-line paragraphs overset a frame of thirteen lines; twelve lines followed by a
// paragraph forced to the next column leave a hole in the first column, which is the range asked
// about.
INSTANTIATE_TEST_SUITE_P(
    RuleKinds, RuleKindKeepRecords,
    ::testing::Values(KeepCase{"story_overset", kPellixRuleFixStoryOversetsBoss,
                               MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}],
                             "stories": {"s": [)" +
                                        Lines(14) + "]}"),
                               true},
                      KeepCase{
                          "column_holes", kPellixRuleFillColumnHolesBoss,
                          MonoBook(R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" +
                                   Lines(12, R"(, {"text": "next", "attrs": {"start": "column"}})") + "]}"),
                          false}),
    CaseName());

}  // namespace
