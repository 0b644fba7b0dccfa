// The script objects of styles and rules: what the host's scripting asks of them, their object type and their
// parent. A style is a 'tfsy' under the root of its database (a document, or the session workspace); a rule is
// of its kind's script type, under its style.
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "model/interfaces/ScriptObjectIDs.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScript.h"

namespace {

class PellixStyleScript final : public CScript {
public:
    using CScript::CScript;

    ScriptID GetObjectType(const RequestContext&) const override { return MakeScriptID("tfsy"); }

    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        IDataBase* db = ::GetDataBase(this);
        if (!db) return nullptr;
        if (InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID()); document)
            return document->QueryInterface(iid);
        if (InterfacePtr<IWorkspace> workspace(db, db->GetRootUID(), UseDefaultIID()); workspace)
            return workspace->QueryInterface(iid);
        return nullptr;
    }
};

class PellixRuleScript final : public CScript {
public:
    using CScript::CScript;

    ScriptID GetObjectType(const RequestContext&) const override {
        // A kind without a type of its own (the keep-violation rule) is a rule of no particular kind.
        Utils<IPellixPrivateUtils> utils;
        const ScriptID kind = utils ? utils->GetRuleScriptID(GetClass(this)) : ScriptID(0);
        return kind.IsValid() ? kind : MakeScriptID("tfRl");
    }

    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        InterfacePtr<IPellixRule> rule(this, UseDefaultIID());
        if (!rule) return nullptr;
        InterfacePtr<IVessaStyle> style(rule->GetPellixStyle(), UseDefaultIID());
        return style ? style->QueryInterface(iid) : nullptr;
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixStyleScript, kPellixStyleScriptImpl);
CREATE_PMINTERFACE(PellixRuleScript, kPellixRuleScriptImpl);
