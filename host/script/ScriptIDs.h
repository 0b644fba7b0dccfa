// Identifiers of the host's scripting: four-character script IDs, and the interfaces, classes, implementations
// and error codes of the scripting layer.
//
// A script ID ('tfsy') is four characters in one 32-bit number, the first character in the highest byte.
// Numbers that plug-ins already use are the host's own (IScript 0x7703, the scripting utilities 0x7715, the
// script error utilities 0x770C, the preference object class 0x770A, the text scripting utilities 0x28C, the
// wrong-kind report 0x770D, the index error 0x7711); the rest come from
// the scripting layer's private range 0x700C0000. Classes, interfaces, implementations and error codes are
// separate identifier spaces.
#pragma once

#include "base/CoreTypes.h"

#include <string>

// 'tfsy' from "tfsy": the first character in the highest byte. Anything but four characters gives 0.
constexpr ScriptID MakeScriptID(const char (&code)[5]) {
    if (!code[0] || !code[1] || !code[2] || !code[3] || code[4]) return ScriptID(0);
    return ScriptID((uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) | (uint32(uint8(code[2])) << 8) |
                    uint32(uint8(code[3])));
}

// The ID for messages: 'tfsy' when its four characters are printable ASCII, else hexadecimal (0x0 for none).
std::string ScriptIDText(ScriptID id);

// A scripting version: which providers a request is served by.
struct ScriptVersion {
    int16 major = 0;
    int16 minor = 0;
    friend constexpr auto operator<=>(const ScriptVersion&, const ScriptVersion&) = default;
};
constexpr ScriptVersion kScriptVersion50{5, 0};
constexpr ScriptVersion kScriptVersion60{6, 0};
// The versions the host serves, oldest first; scripts run at the newest unless they ask for another.
constexpr ScriptVersion kScriptVersions[] = {kScriptVersion50, kScriptVersion60};
constexpr ScriptVersion kNewestScriptVersion = kScriptVersion60;
std::string ScriptVersionText(ScriptVersion v);  // "6.0"

// ---- Interfaces ---------------------------------------------------------------------------------------------
constexpr PMIID IID_ISCRIPT{0x7703};
constexpr PMIID IID_ISCRIPTUTILS{0x7715};
constexpr PMIID IID_ISCRIPTERRORUTILS{0x770C};
constexpr PMIID IID_ITEXTSCRIPTUTILS{0x28C};
constexpr PMIID IID_ISCRIPTPROVIDER{0x700C0001};
constexpr PMIID IID_IPROXYSCRIPTDATA{0x700C0002};  // host internal: what a proxy object stands for
constexpr PMIID IID_ITEXTSCRIPTDATA{0x700C0003};   // host internal: the range a text object stands for

// ---- Classes ------------------------------------------------------------------------------------------------
// The base of every proxy object class: a plug-in's proxy class derives from it (ClassDecl::parent) and adds its
// CProxyScript implementation as IScript.
constexpr ClassID kProxyScriptObjectBoss{0x700C0001};
// The preference objects that PrefsScriptProvider::DefinePreference declares.
constexpr ClassID kPreferenceScriptObjectBoss{0x770A};
// Text objects: a range of a story, made for one request by the text scripting utilities.
constexpr ClassID kTextScriptObjectBoss{0x700C0002};
// The provider of the host's own types (the application's documents, a document's stories, a story's text).
constexpr ClassID kHostScriptProviderBoss{0x700C0003};
// The base provider alone: what answers a declaration whose provider class is missing.
constexpr ClassID kScriptProviderBoss{0x700C0004};

// ---- Implementations ----------------------------------------------------------------------------------------
constexpr ImplementationID kProxyScriptDataImpl{0x700C0001};
constexpr ImplementationID kScriptUtilsImpl{0x700C0003};
constexpr ImplementationID kScriptErrorUtilsImpl{0x700C0004};
constexpr ImplementationID kTextScriptUtilsImpl{0x700C0005};
constexpr ImplementationID kProxyScriptImpl{0x700C0006};
constexpr ImplementationID kApplicationScriptImpl{0x700C0007};
constexpr ImplementationID kDocumentScriptImpl{0x700C0008};
constexpr ImplementationID kStoryScriptImpl{0x700C0009};
constexpr ImplementationID kTextScriptImpl{0x700C000A};
constexpr ImplementationID kTextScriptDataImpl{0x700C000B};
constexpr ImplementationID kTextScriptFocusImpl{0x700C000C};  // a text object's ITextFocus
constexpr ImplementationID kHostScriptProviderImpl{0x700C000D};
constexpr ImplementationID kScriptProviderImpl{0x700C000E};
constexpr ImplementationID kParagraphStyleScriptImpl{0x700C000F};
constexpr ImplementationID kSwatchScriptImpl{0x700C0010};

// ---- Error codes --------------------------------------------------------------------------------------------
// A value, parameter or property of the wrong kind (the identifier plug-ins pass to the wrong-kind report).
constexpr ErrorCode kScriptWrongKindError{0x770D};
// A value or parameter that the request does not carry.
constexpr ErrorCode kScriptMissingValueError{0x770E};
// A value outside the range its property accepts.
constexpr ErrorCode kScriptValueOutOfRangeError{0x770F};
// The object has no such property (or nobody serves it in this version).
constexpr ErrorCode kScriptPropertyNotSupportedError{0x7710};
// A collection index below 0 or not below the count.
constexpr ErrorCode kScriptIndexOutOfRangeError{0x7711};
// The object has no such method, or no such collection.
constexpr ErrorCode kScriptMethodNotSupportedError{0x7712};
// The object a script holds no longer exists (deleted, or its document closed).
constexpr ErrorCode kScriptObjectGoneError{0x7713};
// A put on a property that can only be read.
constexpr ErrorCode kScriptReadOnlyPropertyError{0x7714};
// The request's context (its scripting version) is one the host does not serve.
constexpr ErrorCode kScriptContextError{0x7716};
