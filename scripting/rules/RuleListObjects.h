// The list objects of a rule and their elements, made on demand for one request: the selected attributes
// ('sabl' with its 'rsar' elements) and the selected paragraph styles ('sllp' with its 'rsps' elements). A
// rule has one list of each; the list's parent is the rule, an element's parent its list, and an element
// knows its position through IPellixIndex.
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "objmodel/IPMUnknown.h"
#include "script/IScriptProvider.h"
#include "scripting/ScriptingIDs.h"

class IPellixIndex : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IPELLIXINDEX.Get() };
    virtual int32 GetIndex() const = 0;
    virtual void SetIndex(int32 index) = 0;
};

// The provider of a rule's list object: one per rule; 'crel' on a rule gives it.
class RuleListProvider : public RepresentScriptProvider {
public:
    RuleListProvider(IPMUnknown* boss, ScriptID listType, ClassID listClass)
        : RepresentScriptProvider(boss), fType(listType), fClass(listClass) {}
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override;
    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override;
    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override;

protected:
    // The rule of a list object; nil for anything else.
    static InterfacePtr<IPellixRule> RuleOfList(IScript* list, const IScriptRequestData* data);

private:
    ScriptID fType;
    ClassID fClass;
};

// The provider of the elements of a rule's list: one per entry of the rule's list (CountOf), and 'crel' gives
// an element one past the end, through which a script adds an entry.
class RuleElementProvider : public RepresentScriptProvider {
public:
    RuleElementProvider(IPMUnknown* boss, ScriptID listType, ScriptID elementType, ClassID elementClass)
        : RepresentScriptProvider(boss), fListType(listType), fType(elementType), fClass(elementClass) {}
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override;
    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override;
    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override;

protected:
    // The number of entries of the rule's list.
    virtual int32 CountOf(const IPellixRule* rule) const = 0;

    struct Element {
        InterfacePtr<IPellixRule> rule;
        int32 index = -1;
        int32 count = 0;
    };
    // The rule and position of an element; no rule when it cannot be had.
    Element Find(IScript* element, const IScriptRequestData* data) const;

private:
    InterfacePtr<IPellixRule> RuleOf(IScript* list, const IScriptRequestData* data) const;
    InterfacePtr<IScript> MakeElement(IScriptRequestData* data, IScript* list, int32 n) const;

    ScriptID fListType;
    ScriptID fType;
    ClassID fClass;
};
