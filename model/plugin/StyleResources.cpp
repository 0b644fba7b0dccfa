/*
 * Builds, once, the resource table for the style and rule part of the model plug-in. The table
 * holds three kinds of entries: class declarations pairing each interface with its implementation,
 * interfaces added to the host's workspace and utilities classes, and the display strings keyed
 * for lookup. Make assembles the table. CommandClass gives every command class the same layout.
 * StyleResources keeps the result in a function-local static and hands out a reference to it.
 */
#include "model/plugin/StyleResources.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixRuleIntCmdData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"

#include "app/AppIDs.h"
#include "cmd/CmdIDs.h"
#include "cmd/ICommand.h"
#include "db/DBIDs.h"
#include "desc/IDescriptionSection.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/Utils.h"

namespace {

// Declares a command class with no base class. `data` is taken by value, so shared lists such as
// kRuleSettings stay unchanged. Example: kVessaDeleteStyleCmdBoss ends up with
// {ICOMMAND→kVessaDeleteStyleCmdImpl, IUIDDATA→kUIDDataImpl}.
ClassDecl CommandClass(ClassID cls, ImplementationID impl, std::vector<InterfaceImpl> data, const char* name) {
    // The ICommand entry is put in front; the order of the data interfaces after it is kept as
    // given.
    data.insert(data.begin(), InterfaceImpl{IID_ICOMMAND, impl});
    return ClassDecl{cls, kInvalidClass, std::move(data), name};
}

// A command's own rule (a placeholder) and options.
const std::vector<InterfaceImpl> kRuleSettings{{IID_IPELLIXRULE, kPellixRuleDataHolderImpl},
                                               {IID_IPELLIXRULEDATA, kPellixRuleDataImpl}};

// Gives the create-rule command more data than the modify-rule command. Create carries the rule,
// its data and the class ID data, so it knows which rule class to make. Modify takes kRuleSettings
// alone.
PluginResources Make() {
    // A copy of kRuleSettings, so adding the class-ID entry leaves the shared list that the modify
    // command uses untouched.
    std::vector<InterfaceImpl> createRule = kRuleSettings;
    createRule.push_back({IID_ICLASSIDDATA, kClassIDDataImpl});
    // The aggregate's members in order: the classes, the interfaces added to host classes, the
    // strings, a default-constructed PluginDataVersion and an empty final member.
    return PluginResources{
        // Classes
        {
            {kPellixRuleDataHolderBoss,
             kInvalidClass,
             {{IID_IPELLIXRULE, kPellixRuleDataHolderImpl},
              {IID_ICLASSIDDATA, kClassIDDataImpl},
              {IID_IPELLIXRULEDATA, kPellixRuleDataImpl}},
             "kPellixRuleDataHolderBoss"},
            CommandClass(kVessaAddStyleCmdBoss, kVessaAddStyleCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}},
                         "kVessaAddStyleCmdBoss"),
            CommandClass(kVessaDeleteStyleCmdBoss, kVessaDeleteStyleCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}},
                         "kVessaDeleteStyleCmdBoss"),
            CommandClass(kVessaModifyStyleCmdBoss, kVessaModifyStyleCmdImpl,
                         {{IID_IPELLIXSTYLECMDDATA, kPellixStyleCmdDataImpl}}, "kVessaModifyStyleCmdBoss"),
            CommandClass(kVessaSetCurrentStyleCmdBoss, kVessaSetCurrentStyleCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}},
                         "kVessaSetCurrentStyleCmdBoss"),
            CommandClass(kVessaLoadStylesCmdBoss, kVessaLoadStylesCmdImpl,
                         {{IID_IUIDDATA, kUIDDataImpl}, {IID_IINTDATA, kIntDataImpl}}, "kVessaLoadStylesCmdBoss"),
            CommandClass(kVessaCopyStyleCmdBoss, kVessaCopyStyleCmdImpl,
                         {{IID_IPELLIXSTYLECMDDATA, kPellixStyleCmdDataImpl}}, "kVessaCopyStyleCmdBoss"),
            CommandClass(kCreatePellixRuleCmdBoss, kCreatePellixRuleCmdImpl, createRule, "kCreatePellixRuleCmdBoss"),
            CommandClass(kDeletePellixRuleCmdBoss, kDeletePellixRuleCmdImpl, {{IID_IUIDLISTDATA, kUIDListDataImpl}},
                         "kDeletePellixRuleCmdBoss"),
            CommandClass(kMovePellixRuleCmdBoss, kMovePellixRuleCmdImpl,
                         {{IID_IPELLIXRULEINTCMDDATA, kPellixRuleIntCmdDataImpl}}, "kMovePellixRuleCmdBoss"),
            CommandClass(kModifyPellixRuleCmdBoss, kModifyPellixRuleCmdImpl, kRuleSettings, "kModifyPellixRuleCmdBoss"),
            {kVessaStartupShutdownBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kStartupShutdownProviderImpl},
              {IID_ISTARTUPSHUTDOWNSERVICE, kVessaStartupShutdownResponderImpl}},
             "kVessaStartupShutdownBoss"},
            {kVessaDocResponderBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kVessaDocResponderServiceProviderImpl}, {IID_IRESPONDER, kVessaDocResponderImpl}},
             "kVessaDocResponderBoss"},
            {kVessaDescribedStylesBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kVessaDescribedStylesProviderImpl},
              {IID_IDESCRIPTIONSECTION, kVessaDescribedStylesImpl}},
             "kVessaDescribedStylesBoss"},
        },
        // Interfaces added to host classes: the name table on every workspace, the facade on the utilities.
        {
            {kWorkspaceBoss, {{IID_IVESSASTYLENAMETABLE, kVessaStyleNameTableImpl}}},
            {kUtilsBoss, {{IID_ICORVANEFACADE, kCorvaneFacadeImpl}}},
        },
        // Strings
        {
            {"0xBA400kVessaAddStyleCmdNameKey", "New Fitting Style"},
            {"0xBA400kVessaDeleteStyleCmdNameKey", "Delete Fitting Style"},
            {"0xBA400kVessaModifyStyleCmdNameKey", "Change Fitting Style"},
            {"0xBA400kTypeSetCurrentStyleKey", "Choose Fitting Style"},
            {"0xBA400kVessaLoadStylesCmdNameKey", "Load Fitting Styles"},
            {"kVessaCopyStyleCmdNameKey0xBA400", "Copy Fitting Style"},
            {"0xBA400kCreatePellixRuleCmdNameKey", "New Rule"},
            {"0xBA400kDeletePellixRuleCmdNameKey", "Delete Rules"},
            {"0xBA400kMovePellixRuleCmdNameKey", "Move Rule"},
            {"0xBA400kModifyPellixRuleCmdNameKey", "Change Rule"},
            {"0xBA400kRemoveAllPellixChangesSequenceKey", "Remove Changes of Rule Fixes"},
            {"0xBA400kRemovePellixChangesSequenceKey", "Remove Fitting Changes"},
            {"0xBA400kVessaNewStyleNameKey", "New Style"},
            {"0xBA400kVessaCopyStyleNameKey", "copy"},
            {"0xBA400kFillColumnHoleProfileStringKey", "Fill Column Holes"},
            {"0xBA400kFixWidowsPellixStyleStringKey", "Fix Runts"},
            {"0xBA400kFixOversetsPellixStyleStringKey", "Fix Oversets"},
            {"0xBA400kVessaDocResponderServiceStringKey", "Fitting Styles of Documents"},
        },
        PluginDataVersion{},
        {},
    };
}

}  // namespace

// Every caller gets the same object, which lives until the program ends.
const PluginResources& StyleResources() {
    // Make runs only on the first call. C++ initializes a local static exactly once, even when
    // several threads make that first call together.
    static const PluginResources r = Make();
    return r;
}
