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
    bool16 includeMasterPages = 1;
    bool16 includeFootNotes = 1;
    bool16 includeTables = 1;
    bool16 oversetText = 1;
    bool16 shortLine = 1;
    bool16 runtsInCharacters = 1;
    int32 runtCharacters = 6;
    int32 runtLinePercent = 15;
    bool16 widowsOrphans = 1;
    bool16 widowsOrphansParagraphs = 1;
    bool16 widowsOrphansNumberedLists = 1;
    bool16 widowsOrphansContents = 1;
    bool16 widowsOrphansIndexes = 1;
    bool16 widowsOrphansTables = 1;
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

// A colour of 0 stands for the default: the workspace's swatch of the UI colour `index`.
#define PELLIX_PREF_COLOR_ACCESSORS(Name, field, index)                                                      \
    UID Get##Name() const override { return fValues.field.IsValid() ? fValues.field : DefaultColor(index); } \
    void Set##Name(const UID& v) override {                                                                  \
        WillChange();                                                                                        \
        fValues.field = v;                                                                                   \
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
    PELLIX_PREF_REF_ACCESSORS(bool16, OversetTextEnabled, oversetText)
    PELLIX_PREF_REF_ACCESSORS(bool16, ShortLineLessThanEnabled, shortLine)
    PELLIX_PREF_REF_ACCESSORS(bool16, ChartersForRuntsEnabled, runtsInCharacters)
    PELLIX_PREF_REF_ACCESSORS(int32, CharactesForRunt, runtCharacters)
    PELLIX_PREF_REF_ACCESSORS(int32, LineLengthPrecentageForRunt, runtLinePercent)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansEnabled, widowsOrphans)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansParagraphsEnabled, widowsOrphansParagraphs)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansNumberedListEnabled, widowsOrphansNumberedLists)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansTableOfContentEnabled, widowsOrphansContents)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansIndexesEnabled, widowsOrphansIndexes)
    PELLIX_PREF_REF_ACCESSORS(bool16, WidowsAndOrphansTablesEnabled, widowsOrphansTables)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldShowPellixChanges, showChanges)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldHilightWhitespaceRivers, highlightRivers)
    PELLIX_PREF_VALUE_ACCESSORS(bool16, ShouldHilightKeepViolations, highlightKeepViolations)
    PELLIX_PREF_COLOR_ACCESSORS(TightenedBackgroundColor, tightenedColor, corvane::model::kTightenedColorIndex)
    PELLIX_PREF_COLOR_ACCESSORS(LoosenedBackgroundColor, loosenedColor, corvane::model::kLoosenedColorIndex)
    PELLIX_PREF_COLOR_ACCESSORS(HighlightWSRColor, riverColor, corvane::model::kRiverColorIndex)
    PELLIX_PREF_COLOR_ACCESSORS(HighlightKeepViolationColor, keepViolationColor,
                                corvane::model::kKeepViolationColorIndex)
    PELLIX_PREF_REF_ACCESSORS(int32, MinimumRiverLength, minimumRiverLength)
    SearchScope GetSearchScope() const override { return fValues.searchScope; }
    void SetSearchScope(const SearchScope& scope) override {
        WillChange();
        fValues.searchScope = scope;
    }
    PMString GetPellixVersion() const override { return "5.11.0.4"; }
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIncludeMasterPages, setIncludeMasterPages, includeMasterPages)
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIncludeFootNotes, setIncludeFootNotes, includeFootNotes)
    PELLIX_PREF_INCLUDE_ACCESSORS(getStatusOfIsIncludeTables, setIsIncludeTables, includeTables)

protected:
    // Called before every change of a field.
    virtual void WillChange() {}
    // The swatch standing for a colour left at 0 (kInvalidUID when there is none).
    virtual UID DefaultColor(int32) const { return kInvalidUID; }

    corvane::model::PreferenceValues fValues;
};
