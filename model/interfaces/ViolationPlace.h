// Where a found violation is seen on the page, for a reader sent to it (the page a report names, the place the
// window shows): a story rule's violation (the story does not fit, its last column holds too few lines) where
// the story's visible text ends; a paragraph violation about the paragraph's last lines (a runt; last lines alone
// at the top of a column or page) at the paragraph's last character, often on the page after the one the
// paragraph starts on; any other at the start of its range.
#pragma once

#include "base/PMString.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>
#include <array>

namespace corvane::model {

// Whether a paragraph violation of the kind `kind`, described as `violation` (the text the rule gave), is about
// the paragraph's last lines.
inline bool AboutLastLines(ClassID kind, const PMString& violation) {
    if (kind == kPellixRuleFixParagraphWidowsBoss) return true;  // a runt: the last line
    static const std::array<const char*, 3> kWidowed = {"0xBA400kFixParagraphWidowedLineViolationStringKey",
                                                        "0xBA400kFixParagraphWidowedLineOnPageViolationStringKey",
                                                        "0xBA400kFixParagraphWidowedTwoLinesViolationStringKey"};
    PMString told = violation;  // as shown (a key not yet translated is looked up)
    told.Translate();
    return std::any_of(kWidowed.begin(), kWidowed.end(), [&told](const char* key) {
        PMString text;
        text.SetKey(key);
        text.Translate();
        return text.GetString() == told.GetString();
    });
}

// The last character of the range that a frame shows (the range's start when none does).
inline TextIndex LastShownCharacter(const Host::TextRange& range) {
    if (!range.IsValid() || !(range.End() > range.Start())) return range.Start();
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    TextIndex end = range.End();
    InterfacePtr<ITextParcelList> list(model ? LayoutUtils::QueryTextParcelList(model, range.Start()) : nullptr);
    if (const TextIndex overset = list ? list->GetOversetTextStart() : -1; overset >= 0 && overset < end) end = overset;
    return std::max(range.Start(), end - 1);
}

// The character where the violation of a rule of `category` and kind `kind`, described as `violation`, found on
// `range`, is seen.
inline TextIndex SeenCharacter(IPellixRule::RuleCategory category, ClassID kind, const PMString& violation,
                               const Host::TextRange& range) {
    if (category == IPellixRule::kStoryRule) return LastShownCharacter(range);
    if (category == IPellixRule::kParagraphRule && range.IsValid() && AboutLastLines(kind, violation))
        return std::max(range.Start(), range.End() - 1);
    return range.Start();
}

}  // namespace corvane::model
