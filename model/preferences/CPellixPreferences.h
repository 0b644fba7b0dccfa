// The fields of the preferences and their accessors, shared by the persistent preferences of a workspace
// (PellixPreferncesPersist) and the command data of the modify-preferences command (PellixPreferences).
#pragma once

#include "model/interfaces/IPellixPreferences.h"
#include "model/styles/StyleLimitAccessors.h"
#include "objmodel/CPMUnknown.h"

namespace corvane::model {

// The copy-fit slider's limit and ranges, then the preferences' own fields.
struct PreferenceValues : CopyfitLimits {
    PreferenceValues() : CopyfitLimits(PreferencesDefaults()) {}

    bool16 showChanges = kFalse;
    bool16 highlightRivers = kFalse;
    bool16 highlightKeepViolations = kFalse;
    UID tightenedColor;
    UID loosenedColor;
    UID riverColor;
    UID keepViolationColor;
    int32 minimumRiverLength = 3;
    int32 searchScope = 2;  // document
    // What a search looks for and what a document search includes, in the records the facade takes them in.
    IPellixPreferences::FindWhatOption findWhat;
    IPellixPreferences::SearchOptionModifier include;
};

// UI colour indices of the default highlight colours.
constexpr int32 kTightenedColorIndex = 9;
constexpr int32 kLoosenedColorIndex = 0;
constexpr int32 kRiverColorIndex = 14;
constexpr int32 kKeepViolationColorIndex = 23;

}  // namespace corvane::model

#define PELLIX_PREF_REF_ACCESSORS(Type, Name, field)                 \
    const Type& Get##Name() const override { return fValues.field; } \
    void Set##Name(const Type& v) override {                         \
        WillChange();                                                \
        fValues.field = v;                                           \
    }

#define PELLIX_PREF_VALUE_ACCESSORS(Type, Name, field)        \
    Type Get##Name() const override { return fValues.field; } \
    void Set##Name(Type v) override {                         \
        WillChange();                                         \
        fValues.field = v;                                    \
    }

// A colour is the UID stored: the workspace's default colours are set when the workspace is made (the
// session's at start-up, a new document's from the session's preferences) and when old data without them is
// read, never by asking for them.
#define PELLIX_PREF_COLOR_ACCESSORS(Name, field)             \
    UID Get##Name() const override { return fValues.field; } \
    void Set##Name(const UID& v) override {                  \
        WillChange();                                        \
        fValues.field = v;                                   \
    }

// An include switch: the setter stores 0 for 1 and 1 for any other value.
#define PELLIX_PREF_INCLUDE_ACCESSORS(GetName, SetName, field) \
    bool16 GetName() const override { return fValues.field; }  \
    void SetName(bool16 v) override {                          \
        WillChange();                                          \
        fValues.field = v == 1 ? 0 : 1;                        \
    }

class CPellixPreferences : public CPMUnknown<IPellixPreferences> {
public:
    explicit CPellixPreferences(IPMUnknown* boss) : CPMUnknown<IPellixPreferences>(boss) {}

    VESSA_SLIDER_ACCESSORS(fValues, WillChange)
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_ACCESSORS(Element, fValues, WillChange)
#include "model/interfaces/StyleElements.def"
    PELLIX_PREF_REF_ACCESSORS(bool16, OversetTextEnabled, findWhat.oversetText)
    PELLIX_PREF_REF_ACCESSORS(bool16, ShortLineLessThanEnabled, findWhat.shortLine)
    PELLIX_PREF_REF_ACCESSORS(bool16, ChartersForRuntsEnabled, findWhat.runtsInCharacters)
    PELLIX_PREF_REF_ACCESSORS(int32, CharactesForRunt, findWhat.runtCharacters)
    PELLIX_PREF_REF_ACCESSORS(int32, LineLengthPrecentageForRunt, findWhat.runtLinePercent)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansEnabled, findWhat.widowsOrphans)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansParagraphsEnabled, findWhat.paragraphs)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansNumberedListEnabled, findWhat.numberedLists)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansTableOfContentEnabled, findWhat.tablesOfContents)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansIndexesEnabled, findWhat.indexes)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansTablesEnabled, findWhat.tables)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldShowPellixChanges, showChanges)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldHilightWhitespaceRivers, highlightRivers)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldHilightKeepViolations, highlightKeepViolations)
    PELLIX_PREF_COLOR_ACCESSORS(TightenedBackgroundColor, tightenedColor)
    PELLIX_PREF_COLOR_ACCESSORS(LoosenedBackgroundColor, loosenedColor)
    PELLIX_PREF_COLOR_ACCESSORS(HighlightWSRColor, riverColor)
    PELLIX_PREF_COLOR_ACCESSORS(HighlightKeepViolationColor, keepViolationColor)
    PELLIX_PREF_REF_ACCESSORS(int32, MinimumRiverLength, minimumRiverLength)
    SearchScope GetSearchScope() const override { return fValues.searchScope; }
    void SetSearchScope(const SearchScope& scope) override {
        WillChange();
        fValues.searchScope = scope;
    }
    PMString GetPellixVersion() const override { return "5.11.0.4"; }
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIncludeMasterPages, setIncludeMasterPages, include.includeMasterPages)
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIncludeFootNotes, setIncludeFootNotes, include.includeFootNotes)
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIsIncludeTables, setIsIncludeTables, include.includeTables)

protected:
    // Called before every change of a field.
    virtual void WillChange() {}

    corvane::model::PreferenceValues fValues;
};
