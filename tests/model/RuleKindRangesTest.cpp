// Every rule kind answers ranges that hold no judgeable text (no story, before the text, past its end) with
// "fixed", and its repair changes nothing where it finds nothing wrong, whatever the range (an insertion
// point, a range far past the end).
#include "RuleKindTestSupport.h"

#include <climits>

namespace {

using namespace corvane::test;

class RuleKindRanges : public RuleKindTest {};

TEST_F(RuleKindRanges, OddRangesAreAnsweredSafely) {
    // An overset story with a runt, a hole and a table: something for most kinds to look at.
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 40], "story": "s"}],
                     "stories": {"s": ["aaaaaaaaa bbbbbbbbb cc", {"table": {"rows": [["1"], ["2"]]}}, "tail"]})"));
    const std::string before = Runs();
    const int32 total = Model()->TotalLength();
    const Host::TextRange outside[] = {Host::TextRange(), Range(-1, 5), Range(-5, -1), Range(total, total + 9),
                                       Range(total + 9, total + 20)};
    const Host::TextRange odd[] = {Range(3, 3), Range(0, INT32_MAX), Range(total - 1, total), Range(30, 31)};
    const Records records = {Record(IPellixRule::FontSize, 4, -2, 2), Record(IPellixRule::KeepRowsTogether, 1, 0, 0)};
    for (ClassID kind :
         {kPellixRuleFixStoryOversetsBoss, kPellixRuleBalanceColumnsBoss, kPellixRuleFixParagraphWidowsBoss,
          kPellixRuleFitParagraphToMinLineCountBoss, kPellixRuleFitParagraphToMaxLineCountBoss,
          kPellixRuleFitParagraphToExactLineCountBoss, kPellixRuleFillColumnHolesBoss, kPellixRuleAdjustLastColumnBoss,
          kPellixRuleFixKeepViolationsBoss, kPellixRuleFixTableWidowsOrphansBoss, kPellixRuleFixIndexWidowsOrphansBoss,
          kPellixRuleFixListWidowsOrphansBoss, kPellixRuleFixTocWidowsOrphansBoss, kPellixRuleFixWidowsOrOrphansBoss,
          kPellixRuleFixParagraphWidowsOrphansBoss}) {
        auto rule = NewRule(kind, records);
        for (size_t i = 0; i < std::size(outside); ++i) {
            const Host::TextRange& range = outside[i];
            EXPECT_FALSE(rule->IsRangeValid(range)) << std::hex << kind.Get() << std::dec << " range " << i;
            EXPECT_TRUE(Ask(rule, range).fixed) << std::hex << kind.Get() << std::dec << " range " << i;
            Repair(rule, range);
            EXPECT_EQ(Runs(), before) << std::hex << kind.Get() << std::dec << " range " << i;
        }
        for (size_t i = 0; i < std::size(odd); ++i) {
            const Host::TextRange& range = odd[i];
            (void)rule->IsRangeValid(range);  // any answer will do; it must not fail loudly
            if (!Ask(rule, range).fixed) continue;
            Repair(rule, range);
            EXPECT_EQ(Runs(), before) << std::hex << kind.Get() << std::dec << " odd range " << i;
        }
    }
}

// A story that no frame shows cannot be measured: no kind reports it, and no repair changes it.
TEST_F(RuleKindRanges, AStoryInNoFrameIsNeverReported) {
    Load(MonoBook(R"("frames": [], "stories": {"s": ["aaaaaaaaa bbbbbbbbb cc", "line", "line", "line", "line"]})"));
    const std::string before = Runs();
    const Records records = {Record(IPellixRule::FontSize, 4, -2, 2), Record(IPellixRule::Leading, 4, -4, 4)};
    const Host::TextRange ranges[] = {ParagraphRange(0), Range(0, Model()->TotalLength())};
    for (ClassID kind : kFindingKinds) {
        auto rule = NewRule(kind, records);
        for (const Host::TextRange& range : ranges) {
            EXPECT_TRUE(Ask(rule, range).fixed) << std::hex << kind.Get();
            Repair(rule, range);
            EXPECT_EQ(Runs(), before) << std::hex << kind.Get();
        }
    }
}

}  // namespace
