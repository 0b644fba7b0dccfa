/*
 * Helpers shared by the rule kinds, each computed from the model or range passed in, with no state
 * of their own. QueryRangePreferences builds on QueryRangeWorkspace, and QueryWidowOrphanChecking
 * adds the rule's options, the composed start (through ParcelAt) and the preference switch. The
 * range helpers clamp their results so that no start is negative and no end falls before its
 * start.
 */
#include "model/rules/kinds/RuleKindSupport.h"

#include "model/catalogue/RuleOptions.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::model {

InterfacePtr<IVessaStyle> QueryOwningStyle(const IPellixRule* rule) {
    // A nil rule gives a nil style without calling into it.
    if (!rule) return InterfacePtr<IVessaStyle>();
    return InterfacePtr<IVessaStyle>(rule->GetPellixStyle(), UseDefaultIID());
}

InterfacePtr<IWorkspace> QueryRangeWorkspace(const Host::TextRange& range) {
    return InterfacePtr<IWorkspace>(larchmoss::Accessors().QueryWorkspaceFromDB(::GetDataBase(range.GetModel())));
}

InterfacePtr<IPellixPreferences> QueryRangePreferences(const Host::TextRange& range) {
    return InterfacePtr<IPellixPreferences>(QueryRangeWorkspace(range), UseDefaultIID());
}

InterfacePtr<IPellixPreferences> QueryWidowOrphanChecking(const IPellixRule* rule, const Host::TextRange& range) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    InterfacePtr<IPellixPreferences> preferences = QueryRangePreferences(range);
    if (!RuleOptions(rule).Exist() || !range.IsValid() || !ParcelAt(model, range.Start()).IsValid() || !preferences ||
        !preferences->GetWidowsAndOrphansEnabled())
        return InterfacePtr<IPellixPreferences>();
    return preferences;
}

RangeData ParagraphAround(const ITextModel* model, TextIndex index) {
    TextIndex start = -1;
    int32 length = 0;
    if (!model || !model->GetParagraph(index, &start, &length)) return RangeData();
    return RangeData(start, start + length);
}

RangeData PrimaryText(const ITextModel* model) {
    // A negative thread span is clamped to 0, giving an empty range rather than an inverted one.
    return model ? RangeData(0, std::max(model->GetPrimaryStoryThreadSpan(), 0)) : RangeData();
}

ParcelKey ParcelAt(const ITextModel* model, TextIndex index) {
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, index));
    return list ? list->GetParcelContaining(index) : ParcelKey();
}

RangeData RepairWorkingRange(const ITextModel* model, const Host::TextRange& range, int32 columnsBefore) {
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
    ParcelKey column = list ? list->GetParcelContaining(range.Start()) : ParcelKey();
    // With no previous column the key stays put, so asking for more columns than exist stops at
    // the thread's first; e.g. 2 columns before the second column lands on the first.
    for (int32 i = 0; i < columnsBefore && column.IsValid(); ++i)
        if (const ParcelKey before = list->GetPreviousParcelKey(column); before.IsValid()) column = before;
    const TextIndex start =
        column.IsValid() ? std::min(list->GetParcelTextRange(column).Start(), range.Start()) : range.Start();
    return RangeData(start, std::max(range.End(), start));
}

void PutRange(RangeData* out, const RangeData& range) {
    if (!out) return;
    // Example: (-1, -1) becomes (0, 0), and (5, 3) becomes (5, 5).
    const TextIndex start = std::max<TextIndex>(range.Start(), 0);
    *out = RangeData(start, std::max(range.End(), start));
}

}  // namespace corvane::model
