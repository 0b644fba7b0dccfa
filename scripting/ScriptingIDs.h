// Identifiers of the scripting plug-in (prefix 0x118000): its implementations, classes, interfaces and error
// codes (separate number spaces), and the four-character IDs of what scripts reach.
#pragma once

#include "base/CoreTypes.h"
#include "script/ScriptIDs.h"

// Every ID in this file is this prefix plus a small offset. Offsets are counted within each kind,
// so the same value can recur across kinds: kPellixStyleScriptProviderImpl and
// kPellixPrefsScriptProviderBoss are both 0x118000 + 0x03 = 0x118003. Only within one kind must a
// new offset be unused.
constexpr uint32 kCorvaneScriptingPrefix = 0x118000;
// The plug-in ID is the bare prefix, 0x118000. The error string service is constructed with it,
// and the plug-in is declared with the same number.
constexpr PluginID kCorvaneScriptingPluginID{kCorvaneScriptingPrefix};

// ---- Implementations ---------------------------------------------------------------------------------------
constexpr ImplementationID kPellixStyleScriptProviderImpl{kCorvaneScriptingPrefix + 0x03};
// Implementation offsets here run from 0x03 to 0x16, with 0x08 not taken. A provider's
// implementation is paired with its class in the plug-in's resources; this one goes with
// kPellixRuleScriptProviderBoss (0x118002).
constexpr ImplementationID kPellixRuleScriptProviderImpl{kCorvaneScriptingPrefix + 0x04};
constexpr ImplementationID kPellixPrefsScriptProviderImpl{kCorvaneScriptingPrefix + 0x05};
// The 50 and 60 text providers are two implementations on two classes, each registered as a script
// provider of its own.
constexpr ImplementationID kPellixTextScriptProvider50Impl{kCorvaneScriptingPrefix + 0x06};
// Backs IID_IERRORSTRINGSERVICE on kVessaScrptErrorStringServiceBoss; CREATE_PMINTERFACE binds the
// service class to this ID.
constexpr ImplementationID kVessaScrptErrorStringServiceImpl{kCorvaneScriptingPrefix + 0x07};
constexpr ImplementationID kPellixTextScriptProvider60Impl{kCorvaneScriptingPrefix + 0x09};
constexpr ImplementationID kPellixRuleDataScriptProviderImpl{kCorvaneScriptingPrefix + 0x0A};
constexpr ImplementationID kPellixRuleDataProxyScriptImpl{kCorvaneScriptingPrefix + 0x0B};
// The implementation that kPellixRuleDataProxyBoss is given for IID_IPELLIXSCRIPTDATAPROXY.
constexpr ImplementationID kPellixScriptDataProxyImpl{kCorvaneScriptingPrefix + 0x0C};
constexpr ImplementationID kCorvaneFindOptionsScriptProviderImpl{kCorvaneScriptingPrefix + 0x0D};
constexpr ImplementationID kPellixRuleSelectedParaListProxyScriptImpl{kCorvaneScriptingPrefix + 0x0E};
constexpr ImplementationID kPellixRuleSelectedParaListProviderImpl{kCorvaneScriptingPrefix + 0x0F};
constexpr ImplementationID kPellixRuleSelectedParaProxyScriptImpl{kCorvaneScriptingPrefix + 0x10};
constexpr ImplementationID kPellixRuleSelectedParaProviderImpl{kCorvaneScriptingPrefix + 0x11};
// One implementation of IID_IPELLIXINDEX, shared by the selected-attribute and selected-paragraph
// proxy classes.
constexpr ImplementationID kPellixIndexedImpl{kCorvaneScriptingPrefix + 0x12};
constexpr ImplementationID kPellixRuleSelectedAttributeListProxyScriptImpl{kCorvaneScriptingPrefix + 0x13};
constexpr ImplementationID kPellixRuleSelectedAttributeListProviderImpl{kCorvaneScriptingPrefix + 0x14};
constexpr ImplementationID kPellixRuleSelectedAttributeProxyScriptImpl{kCorvaneScriptingPrefix + 0x15};
constexpr ImplementationID kPellixRuleSelectedAttributeProviderImpl{kCorvaneScriptingPrefix + 0x16};

// ---- Classes -------------------------------------------------------------------------------------------------
constexpr ClassID kPellixStyleScriptProviderBoss{kCorvaneScriptingPrefix + 0x01};
constexpr ClassID kPellixRuleScriptProviderBoss{kCorvaneScriptingPrefix + 0x02};
constexpr ClassID kPellixPrefsScriptProviderBoss{kCorvaneScriptingPrefix + 0x03};
constexpr ClassID kPellixTextScriptProvider50Boss{kCorvaneScriptingPrefix + 0x04};
constexpr ClassID kVessaScrptErrorStringServiceBoss{kCorvaneScriptingPrefix + 0x05};
constexpr ClassID kPellixTextScriptProvider60Boss{kCorvaneScriptingPrefix + 0x06};
constexpr ClassID kCorvaneFindOptionsScriptProviderBoss{kCorvaneScriptingPrefix + 0x07};
constexpr ClassID kPellixRuleDataScriptProviderBoss{kCorvaneScriptingPrefix + 0x08};
constexpr ClassID kPellixRuleDataProxyBoss{kCorvaneScriptingPrefix + 0x0B};  // a rule-data entry
constexpr ClassID kPellixRuleSelectedParaListBoss{kCorvaneScriptingPrefix + 0x0D};
constexpr ClassID kPellixRuleSelectedParaBoss{kCorvaneScriptingPrefix + 0x0F};
constexpr ClassID kPellixRuleSelectedAttributeListBoss{kCorvaneScriptingPrefix + 0x11};
constexpr ClassID kPellixRuleSelectedAttributeBoss{kCorvaneScriptingPrefix + 0x14};
// Provider classes of the selected lists and items start at 0x20, which leaves the list and item
// classes themselves at 0x0D to 0x14.
constexpr ClassID kPellixRuleSelectedParaListProviderBoss{kCorvaneScriptingPrefix + 0x20};
constexpr ClassID kPellixRuleSelectedParaProviderBoss{kCorvaneScriptingPrefix + 0x21};
constexpr ClassID kPellixRuleSelectedAttributeListProviderBoss{kCorvaneScriptingPrefix + 0x22};
constexpr ClassID kPellixRuleSelectedAttributeProviderBoss{kCorvaneScriptingPrefix + 0x23};

// ---- Interfaces ------------------------------------------------------------------------------------------------
constexpr PMIID IID_IPELLIXSCRIPTDATAPROXY{kCorvaneScriptingPrefix + 0x02};
// Shared by kPellixRuleSelectedAttributeBoss and kPellixRuleSelectedParaBoss, both with
// kPellixIndexedImpl behind it.
constexpr PMIID IID_IPELLIXINDEX{kCorvaneScriptingPrefix + 0x03};

// ---- Error codes -----------------------------------------------------------------------------------------------
constexpr ErrorCode kPellixPrefsScriptError{kCorvaneScriptingPrefix + 0x01};
// Each error code is paired in the plug-in's resources with a string key that names its text, for
// example 0x118002 with 0x118000kPellixRuleDataScriptErrorKey. Offset 0x04 is not taken.
constexpr ErrorCode kPellixRuleDataScriptError{kCorvaneScriptingPrefix + 0x02};
constexpr ErrorCode kPellixChangesContextError{kCorvaneScriptingPrefix + 0x03};
constexpr ErrorCode kPellixFindOptionsScriptError{kCorvaneScriptingPrefix + 0x05};
// Its key, 0x118000kFailedToSetParaStyleErrorKey, does not follow the code's name, and its text
// holds a ^1 placeholder for the missing style's name.
constexpr ErrorCode kPellixSetParaStyleFailedError{kCorvaneScriptingPrefix + 0x06};

// ---- Script IDs ------------------------------------------------------------------------------------------------
constexpr ScriptID kStyleScriptType = MakeScriptID("tfsy");
constexpr ScriptID kCreateMethod = MakeScriptID("crel");
constexpr ScriptID kDeleteMethod = MakeScriptID("delo");
constexpr ScriptID kDuplicateMethod = MakeScriptID("dupe");
constexpr ScriptID kNameProperty = MakeScriptID("pnam");
constexpr ScriptID kPreferencesScriptType = MakeScriptID("rpft");
constexpr ScriptID kPreferencesProperty = MakeScriptID("pftp");
constexpr ScriptID kCurrentStyleProperty = MakeScriptID("ptfc");
constexpr ScriptID kFindOptionsScriptType = MakeScriptID("offt");
constexpr ScriptID kFindOptionsProperty = MakeScriptID("oftp");
constexpr ScriptID kFindViolationsMethod = MakeScriptID("rtfv");
constexpr ScriptID kFixViolationsMethod = MakeScriptID("rtfx");
constexpr ScriptID kRemoveChangesMethod = MakeScriptID("rtfc");
constexpr ScriptID kSelectedAttributeListScriptType = MakeScriptID("sabl");
constexpr ScriptID kSelectedAttributeScriptType = MakeScriptID("rsar");
constexpr ScriptID kSelectedParaListScriptType = MakeScriptID("sllp");
constexpr ScriptID kSelectedParaScriptType = MakeScriptID("rsps");
