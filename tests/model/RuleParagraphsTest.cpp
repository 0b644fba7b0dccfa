// The paragraphs that the column and story kinds work on: those of the rule's paragraph styles, where a list
// of one style stands for that style and a list of one group for the styles inside it; whether a range holds any.
#include "RuleKindTestSupport.h"

#include "model/rules/kinds/RuleParagraphs.h"

#include "support/CaseName.h"

#include "text/IStyles.h"

namespace {

using namespace corvane::test;

struct ListCase {
    const char* name;
    std::vector<const char*> styles;  // names; "G" is the group that holds style B
    bool all;
    std::vector<int32> paragraphs;  // the numbers of the paragraphs collected
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class RuleParagraphs : public RuleKindTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RuleParagraphs, FollowTheRuleStyles) {
    const ListCase& c = GetParam();
    Load(MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": ["zero", {"style": "A", "text": "one"},
                     {"style": "B", "text": "two"}, {"style": "A", "text": "three"}]})",
                  101, 200, R"("A": {"basedOn": "Mono"}, "B": {"basedOn": "Mono"})"));
    // Style B moves into a group of its own.
    UID group;
    ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(fDB, IStyleInfo::kParagraphStyle, "G", &group), kSuccess);
    const UID b = StyleNamed("B");
    InterfacePtr<IStyleGroupHierarchy> style(fDB, b, UseDefaultIID());
    InterfacePtr<IStyleGroupHierarchy> root(fDB, style->GetParentUID(), UseDefaultIID());
    InterfacePtr<IStyleGroupHierarchy> inGroup(fDB, group, UseDefaultIID());
    ASSERT_TRUE(root->RemoveChild(b));
    inGroup->InsertChild(b, 0);
    style->SetParentUID(group);

    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss);
    rule->SetAllParaSelected(c.all ? kTrue : kFalse);
    UIDList styles(fDB);
    for (const std::string name : c.styles) styles.Append(name == "G" ? group : name == "B" ? b : StyleNamed(name));
    rule->SetStyles(styles);

    K2Vector<Host::TextRange> collected;
    ASSERT_EQ(corvane::model::CollectRuleParagraphs(rule, Range(0, Model()->TotalLength()), collected), kSuccess);
    std::vector<TextIndex> starts, expected;
    for (const Host::TextRange& paragraph : collected) starts.push_back(paragraph.Start());
    for (int32 n : c.paragraphs) expected.push_back(ParagraphStart(n));
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(corvane::model::HasRuleParagraph(rule, Range(0, Model()->TotalLength())), !expected.empty());
}

INSTANTIATE_TEST_SUITE_P(RuleKinds, RuleParagraphs,
                         ::testing::Values(ListCase{"one_style_stands_for_itself", {"A"}, false, {1, 3}},
                                           ListCase{"two_styles", {"A", "B"}, false, {1, 2, 3}},
                                           ListCase{"one_group_stands_for_its_styles", {"G"}, false, {2}},
                                           ListCase{"an_empty_list_covers_nothing", {}, false, {}},
                                           ListCase{"all_styles", {}, true, {0, 1, 2, 3}}),
                         CaseName());

}  // namespace
