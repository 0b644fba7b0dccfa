// The scripting plug-in's entry point and resources: the classes that combine its implementations, its error
// texts, and what scripts reach with the names they use.
#include "app/AppIDs.h"
#include "app/Services.h"
#include "objmodel/PlugIn.h"
#include "script/ScriptResources.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ScriptingResources.h"

namespace {

// The plug-in's error string service. Its base class is given kCorvaneScriptingPluginID, and the
// error codes it maps are listed with their string keys in the error strings table of Resources.
class VessaScrptErrorStringService final : public CErrorStringService {
public:
    explicit VessaScrptErrorStringService(IPMUnknown* boss) : CErrorStringService(boss, kCorvaneScriptingPluginID) {}
};

// A provider class has no parent class and one interface, IID_ISCRIPTPROVIDER, backed by `impl`.
// `name` is the text the class is listed under, and each call here passes its constant's own name.
ClassDecl Provider(ClassID cls, ImplementationID impl, const char* name) {
    return ClassDecl{cls, kInvalidClass, {{IID_ISCRIPTPROVIDER, impl}}, name};
}

// A proxy object class with one interface of its own.
ClassDecl Proxy(ClassID cls, PMIID iid, ImplementationID impl, const char* name) {
    // The class inherits from kProxyScriptObjectBoss and adds the single interface pair given
    // here.
    return ClassDecl{cls, kProxyScriptObjectBoss, {{iid, impl}}, name};
}

// The table is a function-local static: it is built once on the first call, which C++11 makes
// thread-safe, and is then returned by reference, so every call by the host sees the same object.
const PluginResources& Resources() {
    // Entries must follow the field order of PluginResources. The two list classes take
    // kProxyScriptObjectBoss with no interfaces of their own. Each error code's key must equal a
    // key in Strings exactly; for example, kPellixSetParaStyleFailedError maps to
    // 0x118000kFailedToSetParaStyleErrorKey, whose text reads No paragraph style is named ^1. The
    // last two fields are a null pointer and the shared ScriptingResources table.
    static const PluginResources r{
        // Classes
        {
            Provider(kPellixStyleScriptProviderBoss, kPellixStyleScriptProviderImpl, "kPellixStyleScriptProviderBoss"),
            Provider(kPellixRuleScriptProviderBoss, kPellixRuleScriptProviderImpl, "kPellixRuleScriptProviderBoss"),
            Provider(kPellixPrefsScriptProviderBoss, kPellixPrefsScriptProviderImpl, "kPellixPrefsScriptProviderBoss"),
            Provider(kPellixTextScriptProvider50Boss, kPellixTextScriptProvider50Impl,
                     "kPellixTextScriptProvider50Boss"),
            Provider(kPellixTextScriptProvider60Boss, kPellixTextScriptProvider60Impl,
                     "kPellixTextScriptProvider60Boss"),
            Provider(kPellixRuleDataScriptProviderBoss, kPellixRuleDataScriptProviderImpl,
                     "kPellixRuleDataScriptProviderBoss"),
            Proxy(kPellixRuleDataProxyBoss, IID_IPELLIXSCRIPTDATAPROXY, kPellixScriptDataProxyImpl,
                  "kPellixRuleDataProxyBoss"),
            Provider(kPellixRuleSelectedAttributeListProviderBoss, kPellixRuleSelectedAttributeListProviderImpl,
                     "kPellixRuleSelectedAttributeListProviderBoss"),
            Provider(kPellixRuleSelectedAttributeProviderBoss, kPellixRuleSelectedAttributeProviderImpl,
                     "kPellixRuleSelectedAttributeProviderBoss"),
            Provider(kPellixRuleSelectedParaListProviderBoss, kPellixRuleSelectedParaListProviderImpl,
                     "kPellixRuleSelectedParaListProviderBoss"),
            Provider(kPellixRuleSelectedParaProviderBoss, kPellixRuleSelectedParaProviderImpl,
                     "kPellixRuleSelectedParaProviderBoss"),
            {kPellixRuleSelectedAttributeListBoss, kProxyScriptObjectBoss, {}, "kPellixRuleSelectedAttributeListBoss"},
            {kPellixRuleSelectedParaListBoss, kProxyScriptObjectBoss, {}, "kPellixRuleSelectedParaListBoss"},
            Proxy(kPellixRuleSelectedAttributeBoss, IID_IPELLIXINDEX, kPellixIndexedImpl,
                  "kPellixRuleSelectedAttributeBoss"),
            Proxy(kPellixRuleSelectedParaBoss, IID_IPELLIXINDEX, kPellixIndexedImpl, "kPellixRuleSelectedParaBoss"),
            Provider(kCorvaneFindOptionsScriptProviderBoss, kCorvaneFindOptionsScriptProviderImpl,
                     "kCorvaneFindOptionsScriptProviderBoss"),
            {kVessaScrptErrorStringServiceBoss,
             kInvalidClass,
             {{IID_IERRORSTRINGSERVICE, kVessaScrptErrorStringServiceImpl}},
             "kVessaScrptErrorStringServiceBoss"},
        },
        // Add-ins
        {},
        // Strings
        {
            {"0x118000kPellixPrefsScriptErrorKey", "The fitting preferences could not be read or changed"},
            {"0x118000kPellixRuleDataScriptErrorKey", "The rule option has no key and value to change"},
            {"0x118000kPellixChangesContextErrorKey",
             "The change amounts of text are not served in this scripting version"},
            {"0x118000kPellixFindOptionsScriptErrorKey", "The find options could not be read or changed"},
            {"0x118000kFailedToSetParaStyleErrorKey", "No paragraph style is named ^1"},
        },
        // Data version
        {},
        // Error strings
        {
            {kPellixPrefsScriptError, "0x118000kPellixPrefsScriptErrorKey"},
            {kPellixRuleDataScriptError, "0x118000kPellixRuleDataScriptErrorKey"},
            {kPellixChangesContextError, "0x118000kPellixChangesContextErrorKey"},
            {kPellixFindOptionsScriptError, "0x118000kPellixFindOptionsScriptErrorKey"},
            {kPellixSetParaStyleFailedError, "0x118000kFailedToSetParaStyleErrorKey"},
        },
        nullptr,
        &ScriptingResources(),
    };
    return r;
}

}  // namespace

// Binds VessaScrptErrorStringService to kVessaScrptErrorStringServiceImpl, so the class declared
// in Resources can create it for IID_IERRORSTRINGSERVICE.
CREATE_PMINTERFACE(VessaScrptErrorStringService, kVessaScrptErrorStringServiceImpl);
// Declares the plug-in under the bare prefix, which equals the value of kCorvaneScriptingPluginID.
// It passes the Resources function itself, so the table is built only when the host first asks for
// it.
DECLARE_PLUGIN(kCorvaneScriptingPrefix, "CorvaneScriptingAddOnModel", Resources)
