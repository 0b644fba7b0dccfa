// Identifiers of the scripting plug-in (prefix 0x118000): its implementations, classes, interfaces and error
// codes (separate number spaces), and the four-character IDs of what scripts reach.
#pragma once

#include "base/CoreTypes.h"
#include "script/ScriptIDs.h"

constexpr uint32 kCorvaneScriptingPrefix = 0x118000;
constexpr PluginID kCorvaneScriptingPluginID{kCorvaneScriptingPrefix};

// ---- Implementations ---------------------------------------------------------------------------------------
constexpr ImplementationID kPellixStyleScriptProviderImpl{kCorvaneScriptingPrefix + 0x03};
constexpr ImplementationID kPellixRuleScriptProviderImpl{kCorvaneScriptingPrefix + 0x04};
constexpr ImplementationID kPellixPrefsScriptProviderImpl{kCorvaneScriptingPrefix + 0x05};
constexpr ImplementationID kPellixTextScriptProvider50Impl{kCorvaneScriptingPrefix + 0x06};
constexpr ImplementationID kVessaScrptErrorStringServiceImpl{kCorvaneScriptingPrefix + 0x07};
constexpr ImplementationID kPellixTextScriptProvider60Impl{kCorvaneScriptingPrefix + 0x09};

// ---- Classes -------------------------------------------------------------------------------------------------
constexpr ClassID kPellixStyleScriptProviderBoss{kCorvaneScriptingPrefix + 0x01};
constexpr ClassID kPellixRuleScriptProviderBoss{kCorvaneScriptingPrefix + 0x02};
constexpr ClassID kPellixPrefsScriptProviderBoss{kCorvaneScriptingPrefix + 0x03};
constexpr ClassID kPellixTextScriptProvider50Boss{kCorvaneScriptingPrefix + 0x04};
constexpr ClassID kVessaScrptErrorStringServiceBoss{kCorvaneScriptingPrefix + 0x05};
constexpr ClassID kPellixTextScriptProvider60Boss{kCorvaneScriptingPrefix + 0x06};

// ---- Error codes -----------------------------------------------------------------------------------------------
constexpr ErrorCode kPellixPrefsScriptError{kCorvaneScriptingPrefix + 0x01};
constexpr ErrorCode kPellixRuleDataScriptError{kCorvaneScriptingPrefix + 0x02};
constexpr ErrorCode kPellixChangesContextError{kCorvaneScriptingPrefix + 0x03};
constexpr ErrorCode kPellixFindOptionsScriptError{kCorvaneScriptingPrefix + 0x05};
constexpr ErrorCode kPellixSetParaStyleFailedError{kCorvaneScriptingPrefix + 0x06};

// ---- Script IDs ------------------------------------------------------------------------------------------------
constexpr ScriptID kStyleScriptType = MakeScriptID("tfsy");
constexpr ScriptID kCreateMethod = MakeScriptID("crel");
constexpr ScriptID kDeleteMethod = MakeScriptID("delo");
constexpr ScriptID kDuplicateMethod = MakeScriptID("dupe");
constexpr ScriptID kNameProperty = MakeScriptID("pnam");
