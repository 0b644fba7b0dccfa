// The paragraph styles a rule applies to, one by one: the list object 'sllp' of a rule, with the switch 'iaps'
// (all paragraph styles), and its elements 'rsps', each naming the paragraph style at its position. Writes
// are made on the rule itself (the persistent rule marks itself changed), not through a model command.
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/rules/RuleListObjects.h"
#include "text/IStyles.h"

namespace {

// The switch 'iaps' on the list object: a get returns the rule's all-styles flag and a put sets
// it.
constexpr ScriptID kAllStylesProperty = MakeScriptID("iaps");
constexpr ScriptID kStyleNameProperty = MakeScriptID("rpsp");
// Message key for an unknown style name, translated when the error is reported; its parameter is
// replaced with the name the script asked for.
constexpr const char* kNoSuchStyleKey = "0x118000kFailedToSetParaStyleErrorKey";

class PellixRuleSelectedParaListProvider final : public RuleListProvider {
public:
    explicit PellixRuleSelectedParaListProvider(IPMUnknown* boss)
        : RuleListProvider(boss, kSelectedParaListScriptType, kPellixRuleSelectedParaListBoss) {}

    // Handles only 'iaps'. Every other property, and any call without data or target, goes to the
    // base provider. A put whose value is not a boolean is reported as the wrong kind and leaves
    // the flag unchanged.
    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (property != kAllStylesProperty || !data || !target)
            return RepresentScriptProvider::AccessProperty(property, data, target);
        InterfacePtr<IPellixRule> rule = RuleOfList(target, data);
        if (!rule) return kFailure;
        if (data->IsPropertyGet()) {
            data->AppendReturnData(property, ScriptData::FromBoolean(rule->IsAllParaSelected() ? kTrue : kFalse));
            return kSuccess;
        }
        if (!data->IsPropertyPut()) return kSuccess;
        ScriptData value;
        bool16 all = kFalse;
        if (ErrorCode e = ExtractPutValue(property, data, &value); e != kSuccess) return e;
        if (value.GetBoolean(&all) != kSuccess) return ReportWrongKind(data, property);
        rule->SetAllParaSelected(all ? kTrue : kFalse);
        return kSuccess;
    }
};

class PellixRuleSelectedParaProvider final : public RuleElementProvider {
public:
    explicit PellixRuleSelectedParaProvider(IPMUnknown* boss)
        : RuleElementProvider(boss, kSelectedParaListScriptType, kSelectedParaScriptType, kPellixRuleSelectedParaBoss) {
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (property != kStyleNameProperty || !data || !target)
            return RepresentScriptProvider::AccessProperty(property, data, target);
        // Find yields the rule, the element's index and the count that CountOf gives. A missing
        // rule fails before any get or put.
        const Element e = Find(target, data);
        if (!e.rule) return kFailure;
        // Edits are made on this local list and reach the rule only through SetStyles below.
        UIDList styles = e.rule->GetStyles();
        IDataBase* db = GetDataBase(e.rule);
        if (data->IsPropertyGet()) {
            if (e.index < 0 || e.index >= e.count) return ReportIndex(data, e.index, e.count);
            // A style UID that no longer resolves in the database yields an empty value, not an
            // error.
            InterfacePtr<IStyleInfo> style(db, styles[e.index], UseDefaultIID());
            data->AppendReturnData(property, style ? ScriptData::FromString(style->GetName()) : ScriptData());
            return kSuccess;
        }
        if (!data->IsPropertyPut()) return kSuccess;
        ScriptData value;
        PMString name;
        if (ErrorCode r = ExtractPutValue(property, data, &value); r != kSuccess) return r;
        if (value.GetPMString(name) != kSuccess) return ReportWrongKind(data, property);
        // An element in the list replaces its entry; the one past the end appends.
        if (e.index < 0 || e.index > e.count) return ReportIndex(data, e.index, e.count);
        // The name is resolved before the list changes, so an unknown name leaves the rule's
        // styles as they were.
        const UID found = FindParagraphStyle(db, name);
        if (!found.IsValid()) return ReportNoSuchStyle(data, db, name);
        // With three styles, index 3 appends a fourth and index 1 replaces the second entry.
        if (e.index == e.count)
            styles.Append(found);
        else
            styles = Replaced(styles, e.index, found);
        e.rule->SetStyles(styles);
        return kSuccess;
    }

protected:
    // The bounds checks in AccessProperty take their count from this length.
    int32 CountOf(const IPellixRule* rule) const override { return rule->GetStyles().Length(); }

private:
    // The paragraph style of that name among those of the document that holds the rule; kInvalidUID when there
    // is none, or the rule lies in no document.
    static UID FindParagraphStyle(IDataBase* db, const PMString& name) {
        // The document is the root object of the rule's database. A null database gives
        // kInvalidUID, so no document is found.
        InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
        if (!document) return kInvalidUID;
        const UIDRef ws = document->GetDocWorkSpace();
        // Names are looked up in the paragraph style group of the document's workspace.
        InterfacePtr<IStyleGroupManager> styles(ws.GetDataBase(), ws.GetUID(), IID_IPARASTYLEGROUPMANAGER);
        return styles ? styles->FindByName(name) : kInvalidUID;
    }

    static ErrorCode ReportNoSuchStyle(IScriptRequestData* data, IDataBase* db, const PMString& name) {
        InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
        PMString message(kNoSuchStyleKey);
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, name);
        // Without a document, the translated message is replaced by fixed text.
        if (!document) message = PMString("The rules of the session's styles name no paragraph styles");
        // The global error code is set as well as reported on the request.
        ErrorUtils::PMSetGlobalErrorCode(kPellixSetParaStyleFailedError, &message);
        return ReportError(data, kPellixSetParaStyleFailedError, kStyleNameProperty, message);
    }

    // Rebuilds the list in the same database with entry `at` swapped. For example, [A,B,C] with
    // `at` 1 gives [A,style,C]. An `at` outside 0 to Length-1 returns an unchanged copy.
    static UIDList Replaced(const UIDList& styles, int32 at, UID style) {
        UIDList out(styles.GetDataBase());
        for (int32 n = 0; n < styles.Length(); ++n) out.Append(n == at ? style : styles[n]);
        return out;
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixRuleSelectedParaListProvider, kPellixRuleSelectedParaListProviderImpl);
CREATE_PMINTERFACE(PellixRuleSelectedParaProvider, kPellixRuleSelectedParaProviderImpl);
