// The sample book shows every rule kind that can find something at least once.
#include "RuleKindTestSupport.h"

#include "db/IDocument.h"
#include "text/ITOCStyles.h"

#include <fstream>
#include <sstream>

namespace {

using namespace corvane::test;

class SampleBookRuleKinds : public RuleKindTest {
protected:
    // The ranges the runner asks a rule of `category` about in a story: its paragraphs, its columns, or the
    // story's primary text.
    std::vector<Host::TextRange> RangesOf(const ITextModel* model, IPellixRule::RuleCategory category) const {
        std::vector<Host::TextRange> ranges;
        const TextIndex primary = model->GetPrimaryStoryThreadSpan();
        if (category == IPellixRule::kStoryRule) {
            ranges.emplace_back(model, RangeData(0, primary));
        } else if (category == IPellixRule::kColumnRule) {
            InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, 0));
            for (ParcelKey k = list->GetFirstParcelKey(); k.IsValid(); k = list->GetNextParcelKey(k))
                if (list->GetParcelTextRange(k).Length() > 0) ranges.emplace_back(model, list->GetParcelTextRange(k));
        } else {
            for (TextIndex at = 0; at < primary;) {
                TextIndex s = -1;
                int32 length = 0;
                if (!model->GetParagraph(at, &s, &length)) break;
                ranges.emplace_back(model, RangeData(s, s + length));
                at = s + length;
            }
        }
        return ranges;
    }
};

TEST_F(SampleBookRuleKinds, EveryKindFindsSomething) {
    std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json");
    std::stringstream book;
    book << file.rdbuf();
    Load(book.str());
    UIDList stories(fDB);
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(larchmoss::Accessors().GetAllStoriesOnDocument(document, stories), kSuccess);
    for (ClassID kind :
         {kPellixRuleFixStoryOversetsBoss, kPellixRuleFixParagraphWidowsBoss, kPellixRuleFitParagraphToMinLineCountBoss,
          kPellixRuleFitParagraphToMaxLineCountBoss, kPellixRuleFitParagraphToExactLineCountBoss,
          kPellixRuleFillColumnHolesBoss, kPellixRuleAdjustLastColumnBoss, kPellixRuleFixKeepViolationsBoss,
          kPellixRuleFixTableWidowsOrphansBoss, kPellixRuleFixIndexWidowsOrphansBoss,
          kPellixRuleFixTocWidowsOrphansBoss}) {
        auto rule = NewRule(kind);
        if (kind == kPellixRuleFixTocWidowsOrphansBoss) {
            InterfacePtr<ITOCStyleList> contents(Workspace(), UseDefaultIID());
            rule->SetStyles(UIDList(fDB, contents->GetNthTOCStyle(0)));
        }
        int32 found = 0;
        for (int32 s = 0; s < stories.Length(); ++s) {
            InterfacePtr<ITextModel> model(fDB, stories[s], UseDefaultIID());
            for (const Host::TextRange& range : RangesOf(model, rule->GetCategory()))
                found += rule->IsRangeValid(range) && !rule->IsFixed(range, nullptr, nullptr, nullptr);
        }
        EXPECT_GT(found, 0) << std::hex << kind.Get();
    }
}

}  // namespace
