// The sample book shows every rule kind that can find something at least once.
#include "RuleKindTestSupport.h"

#include "db/IDocument.h"
#include "support/RunnerRanges.h"
#include "text/ITOCStyles.h"

#include <fstream>
#include <sstream>

namespace {

using namespace corvane::test;

class SampleBookRuleKinds : public RuleKindTest {};

// The book is read from the source tree; for each finding kind, every story is split into ranges
// by the rule's category, as the runner does, and ranges that are valid but not fixed are counted.
TEST_F(SampleBookRuleKinds, EveryKindFindsSomething) {
    std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json");
    std::stringstream book;
    book << file.rdbuf();
    Load(book.str());
    UIDList stories(fDB);
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(larchmoss::Accessors().GetAllStoriesOnDocument(document, stories), kSuccess);
    for (ClassID kind : kFindingKinds) {
        auto rule = NewRule(kind);
        // The TOC widows and orphans kind is given the workspace's first TOC style as its style
        // list to check.
        if (kind == kPellixRuleFixTocWidowsOrphansBoss) {
            InterfacePtr<ITOCStyleList> contents(Workspace(), UseDefaultIID());
            rule->SetStyles(UIDList(fDB, contents->GetNthTOCStyle(0)));
        }
        int32 found = 0;
        for (int32 s = 0; s < stories.Length(); ++s) {
            InterfacePtr<ITextModel> model(fDB, stories[s], UseDefaultIID());
            for (const Host::TextRange& range : RunnerRanges(model, rule->GetCategory()))
                found += rule->IsRangeValid(range) && !rule->IsFixed(range, nullptr, nullptr, nullptr);
        }
        // On failure the kind is printed in hex to name it.
        EXPECT_GT(found, 0) << std::hex << kind.Get();
    }
}

}  // namespace
