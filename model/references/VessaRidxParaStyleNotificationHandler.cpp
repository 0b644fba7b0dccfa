// Rules name the paragraph styles they apply to. When paragraph styles are deleted, every rule that lists
// one of them lists the style that replaces them instead; and before a deletion the host asks whether any
// rule uses a style, so the user can be told.
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "larchmoss/Accessors.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/IDataBase.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"
#include "text/TextIDs.h"

#include <optional>
#include <vector>

namespace corvane::model {
namespace {

InterfacePtr<IVessaStyleNameTable> NameTableOf(IDataBase* db) {
    InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(db));
    return InterfacePtr<IVessaStyleNameTable>(workspace, UseDefaultIID());
}

// The style that takes the place of the deleted ones: the deleting command's replacement, else the fallback
// the paragraph style manager names; kInvalidUID when neither can be had.
UID ReplacementStyle(const UIDList& deleted, IPMUnknown* object) {
    InterfacePtr<IStyleReplacementData> replacement(object, UseDefaultIID());
    if (replacement && replacement->GetReplacementUID().IsValid()) return replacement->GetReplacementUID();
    InterfacePtr<IStyleGroupManager> manager(
        StyleUtils::QueryStyleManager(deleted.GetDataBase(), IStyleInfo::kParagraphStyle));
    return manager && !deleted.IsEmpty() ? manager->GetFallbackStyleUID(deleted.At(0)) : kInvalidUID;
}

// The rule's styles without the deleted ones and with the replacement (listed once); nothing when the rule
// lists none of the deleted styles.
std::optional<UIDList> StylesAfterDeletion(const UIDList& styles, const UIDList& deleted, UID replacement) {
    if (styles.IsEmpty()) return std::nullopt;
    UIDList kept(styles.GetDataBase());
    for (int32 i = 0; i < styles.Length(); ++i)
        if (!deleted.Contains(styles.At(i))) kept.Append(styles.At(i));
    if (kept.Length() == styles.Length()) return std::nullopt;
    if (replacement.IsValid() && !kept.Contains(replacement)) kept.Append(replacement);
    return kept;
}

// Calls `each(style, rule)` for every rule of every style of the table, in order; a style that cannot be had
// is passed over, a rule that cannot be had ends its style. Stops when `each` answers true.
template <class Each>
bool ForEachRule(IVessaStyleNameTable* table, IDataBase* db, Each each) {
    for (int32 s = 0; s < table->GetNumStyles(); ++s) {
        InterfacePtr<IVessaStyle> style(db, table->GetNthStyle(s), UseDefaultIID());
        if (!style) continue;
        for (int32 r = 0; r < style->GetPellixRuleCount(); ++r) {
            InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(r));
            if (!rule) break;
            if (each(UIDRef(db, table->GetNthStyle(s)), rule.get())) return true;
        }
    }
    return false;
}

class VessaRidxParaStyleNotificationHandler final : public CPMUnknown<IRIDXNotifierHandler> {
public:
    explicit VessaRidxParaStyleNotificationHandler(IPMUnknown* boss) : CPMUnknown<IRIDXNotifierHandler>(boss) {}

    int32 Notify(int32 type, IDataBase* db, UID uid, IPMUnknown* object) override {
        UIDList styles(db);
        styles.Append(uid);
        return Notify(type, styles, object);
    }
    int32 Notify(int32 type, const UIDList& uids, const UIDRef&, IPMUnknown* object) override {
        return Notify(type, uids, object);
    }
    bool16 WantsNotification(int32 type, ClassID cls) override {
        return cls == kParaStyleBoss && (type == kBeingDeleted || type == kIsReferenced) ? kTrue : kFalse;
    }
    bool16 AlwaysNotifyForNonPersistReferences(int32, ClassID) override { return kTrue; }
    int32 Notify(int32 type, const UIDList& uids, IPMUnknown* object) override {
        if (type == kBeingDeleted && object) {
            // The deletion goes ahead whatever became of the rules.
            (void)handleParaStyleDeleted(uids, object);
            return kNoAnswer;
        }
        if (type == kIsReferenced) return isParaStyleUsedByPellixStyle(uids, uids.GetDataBase());
        return kNoAnswer;
    }

private:
    ErrorCode handleParaStyleDeleted(const UIDList& deleted, IPMUnknown* object) const {
        if (!object) return kFailure;
        IDataBase* db = deleted.GetDataBase();
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(db);
        Utils<ICorvaneFacade> facade;
        if (!table || !facade) return kFailure;
        const UID replacement = ReplacementStyle(deleted, object);
        if (!replacement.IsValid()) return kFailure;
        CmdUtils::SequenceContext sequence;
        ForEachRule(table, db, [&](const UIDRef& style, IPellixRule* rule) {
            std::optional<UIDList> styles = StylesAfterDeletion(rule->GetStyles(), deleted, replacement);
            if (!styles) return false;
            const IPellixRule::AttributeList& attributes = rule->GetAttributesToAdjust();
            // A rule that cannot be changed keeps its list; the others are still brought up to date.
            (void)facade->ModifyPellixRule(style, UIDRef(db, ::GetUID(rule)), *styles, rule->IsAllParaSelected(),
                                           ICorvaneFacade::AttributeVector(attributes.begin(), attributes.end()));
            return false;
        });
        return kSuccess;
    }

    int32 isParaStyleUsedByPellixStyle(const UIDList& styles, IDataBase* db) const {
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(db);
        if (!table || table->GetNumStyles() == 0) return kNotReferenced;
        const bool used = ForEachRule(table, db, [&](const UIDRef&, IPellixRule* rule) {
            for (int32 i = 0; i < styles.Length(); ++i)
                if (rule->GetStyles().Contains(styles.At(i))) return true;
            return false;
        });
        return used ? kReferenced : kNotReferenced;
    }
};

class VessaRidxHandlerServiceProvider final : public CServiceProvider {
public:
    explicit VessaRidxHandlerServiceProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kRIDXNotifierHandlerService}) {}
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaRidxParaStyleNotificationHandler, kVessaRidxParaStyleNotificationHandlerImpl);
CREATE_PMINTERFACE(corvane::model::VessaRidxHandlerServiceProvider, kVessaRidxHandlerServiceProviderImpl);
