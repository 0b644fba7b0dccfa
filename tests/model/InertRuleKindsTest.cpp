// The numbered-list widow/orphan kind and the balance-columns kind: chosen, stored and reloaded like every
// other kind, they report every range as fixed and their repair changes nothing.
#include "ModelTestSupport.h"
#include "RuleKindTestSupport.h"

namespace {

using namespace corvane::test;

class InertRuleKinds : public RuleKindTest {};

TEST_F(InertRuleKinds, ReportEverythingFixedAndSurviveASaveAndReopen) {
    // A runt, an overset story and a short column: nothing for these two kinds.
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 30], "story": "s"}],
                     "stories": {"s": ["aaaaaaaaa bbbbbbbbb cc", "tail", "more"]})"));
    const std::string before = Runs();
    Info keep = Record(IPellixRule::KeepLinesTogether, 0, 0, 0);  // a keep record streams its lines only
    keep.keepLinesStart = 3;
    keep.keepLinesEnd = 2;
    const Records records = {Record(IPellixRule::FontSize, 10, -2, 2), keep};
    for (ClassID kind : {kPellixRuleFixListWidowsOrphansBoss, kPellixRuleBalanceColumnsBoss}) {
        auto rule = NewRule(kind, records);
        rule->SetAllParaSelected(kFalse);
        rule->SetStyles(UIDList(fDB, StyleNamed("Mono")));
        for (const Host::TextRange& range : {ParagraphRange(0), ColumnRange(0), Range(0, 30)}) {
            PMString found("untouched"), recommended("untouched");
            RangeData examined(7, 9);
            EXPECT_TRUE(rule->IsFixed(range, &found, &recommended, &examined)) << kind;
            EXPECT_EQ(found, PMString("untouched"));
            EXPECT_EQ(examined, RangeData(7, 9));
            EXPECT_TRUE(Repair(rule, range));
        }
        EXPECT_EQ(Runs(), before);

        const UID uid = ::GetUID(rule);
        rule.reset();
        SaveAndReopen("inert-kinds.cdb");
        InterfacePtr<IPellixRule> reloaded(fDB, uid, UseDefaultIID());
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(corvane::test::Fields(reloaded->GetAttributesToAdjust()), corvane::test::Fields(records));
        EXPECT_EQ(reloaded->GetStyles(), UIDList(fDB, StyleNamed("Mono")));
        EXPECT_FALSE(reloaded->IsAllParaSelected());
        EXPECT_EQ(reloaded->GetPellixStyle().GetUID(), fStyle.GetUID());
        EXPECT_TRUE(reloaded->IsFixed(ParagraphRange(0), nullptr, nullptr, nullptr));
        fStyle = UIDRef(fDB, fStyle.GetUID());
    }
}

}  // namespace
