// The model utility service, on the host's utilities object: the catalogue of rule kinds (classes,
// categories, script identifiers), names, strands and measuring units of the adjustable attributes, and
// the default attribute records that a style's limits give.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

class IVessaStyle;

class IPellixPrivateUtils : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixPrivateUtilsIIDValue };

    // Measuring units in which an attribute's steps and limits are edited.
    enum MeasuringUnit : int32 {
        kPercentUnit = 0,   // spacing, scaling, auto leading
        kDistanceUnit = 1,  // points: spaces, frame height, footnote spacing
        kTypeSizeUnit = 2,  // points: leading, font size
        kTrackingUnit = 3,  // thousandths of an em
        kKeepLinesUnit = 4,
        kKeepOptionsUnit = 5,
        kKeepRowsUnit = 6
    };

    // The name key of an attribute kind, untranslated; empty outside 0 .. 17.
    virtual PMString GetAttributeName(IPellixRule::PellixAttribute kind) const = 0;
    // The category of a rule kind; -1 for a class that is no rule kind.
    virtual IPellixRule::RuleCategory GetRuleCategory(const ClassID& ruleKind) const = 0;
    // The name key of a category, untranslated; empty for anything but 0, 1 and 2.
    virtual PMString GetRuleCategoryName(IPellixRule::RuleCategory category) const = 0;
    // The strand that holds a host text attribute class: 565 characters, 566 paragraphs, 0 none.
    virtual ClassID GetAttributeStrandID(const ClassID& attribute) const = 0;
    // The rule kind of a rule object or of a rule placeholder; 0 when it cannot be told.
    virtual ClassID GetRuleClassID(const IPellixRule* rule) const = 0;
    // The scripting object type of a rule kind; 0 for none.
    virtual ScriptID GetRuleScriptID(const ClassID& ruleKind) const = 0;
    // The rule kind of a scripting object type; 0 for none.
    virtual ClassID GetRuleClassID(const ScriptID& scriptID) const = 0;
    // The default record of an attribute kind, with the limits of `style` (which must be given for the
    // kinds that read it: 0 to 8 and 10 to 13).
    virtual IPellixRule::PellixAttributeInfo getDefaultAttributeInfo(IPellixRule::PellixAttribute kind,
                                                                     IVessaStyle* style) const = 0;
    // The MeasuringUnit of an attribute kind; 0 outside 0 .. 17.
    virtual int32 GetAttributeMeasuringUnit(IPellixRule::PellixAttribute kind) const = 0;
};
