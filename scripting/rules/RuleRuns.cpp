#include "scripting/rules/RuleRuns.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptUtils.h"
#include "script/ITextScriptUtils.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/rules/RuleKinds.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

constexpr ScriptID kTextType = MakeScriptID("ctxt");
constexpr ScriptID kStoryType = MakeScriptID("cflo");
constexpr ScriptID kDocumentType = MakeScriptID("docu");

// What the target is: text (any kind of it), a story or a document; 0 for anything else.
ScriptID KindOfTarget(const IScript* target, const RequestContext& context) {
    for (ScriptID type : {kTextType, kStoryType, kDocumentType})
        if (target->IsObjectType(type, context)) return type;
    return ScriptID(0);
}

// The text a text object stands for, or the whole of a story (every thread).
Host::TextRange RangeOfTarget(const IScript* target) {
    Utils<ITextScriptUtils> text;
    InterfacePtr<ITextModel> model(text ? text->QueryTextModel(target) : nullptr);
    if (!model) return Host::TextRange();
    return Host::TextRange(model, text->GetTextRange(target));
}

InterfacePtr<IDocument> DocumentOf(const IScript* target, const IScriptRequestData* data) {
    Utils<IScriptUtils> utils;
    return InterfacePtr<IDocument>(utils ? utils->QueryDocument(target, data->GetRequestContext()) : nullptr);
}

// A style may run on a document when it is one of the document's own, or one of the session's whose rules name
// no paragraph styles (those would be the session's, not the document's).
bool MayRunOn(const IVessaStyle* style, const IDocument* document) {
    IDataBase* db = GetDataBase(style);
    if (!db || !document) return false;
    if (db == GetDataBase(document)) return true;
    InterfacePtr<IDocument> owner(db, db->GetRootUID(), UseDefaultIID());
    if (owner) return false;  // another document's
    for (int32 n = 0, count = style->GetPellixRuleCount(); n < count; ++n) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(n));
        if (!rule || !rule->GetStyles().IsEmpty()) return false;
    }
    return true;
}

// A found range as a text object: a range that reaches the end of its story thread ends at the thread's last
// character.
InterfacePtr<IScript> TextObjectOf(const Host::TextRange& found, const IScriptRequestData* data) {
    InterfacePtr<ITextModel> model(found.GetModel(), UseDefaultIID());
    Utils<ITextScriptUtils> text;
    if (!model || !text) return InterfacePtr<IScript>();
    RangeData range = found.GetRange();
    StoryThreadInfo thread;
    if (model->FindStoryThread(range.Start(), &thread) && range.End() >= thread.end) {
        const TextIndex start = std::max(range.Start(), TextIndex(0));
        range = RangeData(start, std::max({thread.end - 1, start, TextIndex(0)}));
    }
    return InterfacePtr<IScript>(text->CreateTextObject(model, range, data->GetRequestContext()));
}

// The runner's results of the call just made: [kind, fixed, text] for each, up to the first whose text cannot
// be had.
ScriptData Results(const IPellixRuleRunner* runner, bool fix, const IScriptRequestData* data) {
    std::vector<ScriptData> entries;
    const int32 count = fix ? runner->GetFixResultCount() : runner->GetAllRuleViolationCount();
    for (int32 n = 0; n < count; ++n) {
        IPellixRuleRunner::FixResultInfo result;  // a found violation is one that is not fixed
        if (fix)
            result = runner->GetFixResult(n);
        else
            runner->GetRuleViolationInfo(n, result.ruleClass, result.violation, result.recommendedFix, result.range);
        InterfacePtr<IScript> text = TextObjectOf(result.range, data);
        if (!text) break;
        ScriptData kind;
        kind.SetEnumeration(RuleKindEnumerator(result.ruleClass));
        ScriptData entry;
        entry.SetList({kind, ScriptData::FromReal(result.fixed ? 1.0 : 0.0), MakeObjectData(text)});
        entries.push_back(entry);
    }
    ScriptData list;
    list.SetList(entries);
    return list;
}

}  // namespace

ErrorCode RunRulesFromScript(IScriptRequestData* data, IScript* target, bool fix) {
    const ScriptID method = fix ? kFixViolationsMethod : kFindViolationsMethod;
    InterfacePtr<IDocument> document = DocumentOf(target, data);
    InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
    if (!runner) return kFailure;
    ScriptData styleValue;
    if (ErrorCode e = ExtractPutValue(kStyleScriptType, data, &styleValue); e != kSuccess) return e;
    InterfacePtr<IVessaStyle> style = ObjectOfValue<IVessaStyle>(styleValue);
    if (!style || !MayRunOn(style, document)) return ReportWrongKind(data, kStyleScriptType);

    // Each call answers with its own results only.
    runner->ResetRuleViolationStates();
    const ScriptID kind = KindOfTarget(target, data->GetRequestContext());
    ErrorCode result = kSuccess;
    if (kind == kTextType || kind == kStoryType) {
        const Host::TextRange range = RangeOfTarget(target);
        result = fix ? runner->FindAndFixAllRuleViolationsInRange(range, style, 1)
                     : runner->FindAllRuleViolationsInRange(range, style, 1);
    } else if (kind == kDocumentType) {
        result = fix ? runner->FindAndFixAllRuleViolationsInDocument(style, 1)
                     : runner->FindAllRuleViolationsInDocument(style, 1);
    } else {
        return kFailure;
    }
    if (result == kFailure) return kPellixRunRulesFailedError;
    if (result != kSuccess) return result;
    data->AppendReturnData(method, Results(runner, fix, data));
    return kSuccess;
}

ErrorCode RemoveChangesFromScript(IScriptRequestData* data, IScript* target) {
    const ScriptID kind = KindOfTarget(target, data->GetRequestContext());
    ErrorCode result = kFailure;
    if (kind == kTextType || kind == kStoryType) {
        // One undo step, and all of it or nothing.
        Utils<ICorvaneFacade> facade;
        const Host::TextRange range = RangeOfTarget(target);
        if (facade && range.GetModel()) {
            CmdUtils::AbortableSequence sequence;
            result = facade->RemovePellixChanges(range, IPellixChangesTracker::kRuleFixChanges);
            if (result == kSuccess) result = sequence.End();
        }
    } else if (kind == kDocumentType) {
        Utils<IPellixPrivateUtils> utils;
        InterfacePtr<IDocument> document = DocumentOf(target, data);
        if (utils && document) result = utils->RemovePellixChangesFromDoc(document);
    }
    data->AppendReturnData(kRemoveChangesMethod, ScriptData::FromBoolean(result == kSuccess ? kTrue : kFalse));
    return result == kFailure ? kPellixRemoveChangesFailedError : result;
}
