/*
 * Finds the change-tracker attributes that hold tracked changes for a range of text.
 * TrackedWorkRange turns the range into the span to search, widening a caret to its paragraph.
 * FindChangeTrackers asks the story's compose scanner for both tracker attribute classes over that
 * span. GetCopyfitTracker walks what was found and returns the first tracker whose copy-fit set is
 * not empty.
 */
#include "model/tracking/ChangeTrackers.h"

#include "model/interfaces/ModelIDs.h"

#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::model {

RangeData TrackedWorkRange(const ITextModel* model, const Host::TextRange& range) {
    const TextIndex start = range.Start(), end = range.End();
    // A selection is clamped so neither end is negative and the end never comes before the start:
    // start -3 and end 5 give 0..5.
    if (start != end) return RangeData(std::max<TextIndex>(start, 0), std::max(end, std::max<TextIndex>(start, 0)));
    TextIndex paraStart = -1;
    int32 length = 0;
    // When the model finds no paragraph at the caret, the span is empty at the caret, clamped to
    // 0.
    if (!model->GetParagraph(start, &paraStart, &length)) return RangeData(std::max<TextIndex>(start, 0), 0);
    const TextIndex from = std::max<TextIndex>(paraStart, 0);
    return RangeData(from, std::max(paraStart + length, from));
}

bool FindChangeTrackers(const Host::TextRange& range, AttributeBossList* found) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    if (!model || !scanner) return false;
    const RangeData work = TrackedWorkRange(model, range);
    // One or more attributes found counts as success; none found returns false.
    return scanner->QueryAttributesInRange(work.Start(), work.End(),
                                           {kPellixCharChangesAttrBoss, kPellixParaChangesAttrBoss}, found) >= 1;
}

IPellixChangesTracker* GetCopyfitTracker(const Host::TextRange& range) {
    AttributeBossList found;
    if (!FindChangeTrackers(range, &found)) return nullptr;
    for (int32 n = 0; n < found.CountBosses(); ++n) {
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(found.QueryBossN(n, IID_IPELLIXCHANGESTRACKER)));
        if (tracker && !tracker->IsEmpty(IPellixChangesTracker::kCopyfitChanges)) return tracker.get();
    }
    return nullptr;
}

}  // namespace corvane::model
