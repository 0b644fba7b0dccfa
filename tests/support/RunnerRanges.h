// The ranges the rule runner asks a rule about in a story, by the rule's category: each paragraph of the
// story's primary text, each column that holds text, or the primary text as a whole. For tests and
// benchmarks that walk a document as the runner does.
#pragma once

#include "model/interfaces/IPellixRule.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

#include <vector>

namespace corvane::test {

inline std::vector<Host::TextRange> RunnerRanges(ITextModel* model, IPellixRule::RuleCategory category) {
    std::vector<Host::TextRange> ranges;
    const TextIndex primary = model->GetPrimaryStoryThreadSpan();
    if (category == IPellixRule::kStoryRule) {
        ranges.emplace_back(model, RangeData(0, primary));
    } else if (category == IPellixRule::kColumnRule) {
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, 0));
        for (ParcelKey k = list ? list->GetFirstParcelKey() : ParcelKey(); k.IsValid(); k = list->GetNextParcelKey(k))
            if (list->GetParcelTextRange(k).Length() > 0) ranges.emplace_back(model, list->GetParcelTextRange(k));
    } else {
        for (TextIndex at = 0; at < primary;) {
            TextIndex start = -1;
            int32 length = 0;
            if (!model->GetParagraph(at, &start, &length) || length < 1) break;
            ranges.emplace_back(model, RangeData(start, start + length));
            at = start + length;
        }
    }
    return ranges;
}

}  // namespace corvane::test
