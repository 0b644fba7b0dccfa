// A fitting style of every rule kind, for tests that run a fix over documents nobody wrote by hand.
#pragma once

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"

#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"

namespace corvane::test {

// A style in `db` holding one rule of every kind, each adjusting every attribute its kind offers within the
// style's limits; the at-least line-count rule may also grow the frame, and the table rule only keeps rows
// together (so that its repairs change row keeps). Callers see a rule that could not be added in the style's count.
inline constexpr ClassID kEveryRuleKind[] = {
#define PELLIX_RULE_KIND(Class, ...) k##Class##Boss,
#include "model/interfaces/RuleKinds.def"
};

inline InterfacePtr<IVessaStyle> NewEveryKindStyle(IDataBase* db) {
    const UID uid = db->NewUID(kVessaStyleBoss);
    InterfacePtr<IVessaStyle> style(db, uid, UseDefaultIID());
    Utils<IPellixPrivateUtils> utils;
    for (ClassID kind : kEveryRuleKind) {
        InterfacePtr<IPellixRule> rule(db, db->NewUID(kind), UseDefaultIID());
        IPellixRule::AttributeList records;
        for (IPellixRule::PellixAttributeInfo r : utils->GetPossibleAttributes(kind, style)) {
            if (r.kind == IPellixRule::KeepRowsTogether) r.keepRowsFirst = r.keepRowsSecond = kTrue;
            records.push_back(r);
        }
        if (kind == kPellixRuleFitParagraphToMinLineCountBoss)
            records.push_back(utils->getDefaultAttributeInfo(IPellixRule::TextFrameHeight, style));
        if (kind == kPellixRuleFixTableWidowsOrphansBoss)
            std::erase_if(records, [](const auto& r) { return r.kind != IPellixRule::KeepRowsTogether; });
        rule->SetPellixStyle(UIDRef(db, uid));
        rule->SetAttributesToAdjust(records);
        rule->SetAllParaSelected(kTrue);
        (void)style->AddPellixRule(rule);  // a rule that cannot be added is missing from the style's count
    }
    return style;
}

}  // namespace corvane::test
