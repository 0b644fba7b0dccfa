// The preferences of a workspace (the session's application defaults, and each document's): search scope
// and what a search includes, which problem kinds are looked for, runt thresholds, highlight switches and
// colours, the minimum whitespace-river length and the copy-fit slider limits.
//
// Changes made for the user go through the modify-preferences command (kModifyPellixPrefsCmdBoss, whose
// command data is its own IPellixPreferences); the three include switches are set directly.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "model/interfaces/CopyfitOperations.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

class IPellixPreferences : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixPreferencesIIDValue };

    // The rule runner's search scope: 1 story, 2 document, 3 end of story, 4 selection.
    using SearchScope = int32;

    // The records in which preference values travel to the modify-preferences operation of the facade.
    struct CopyFit {
        PMReal sliderLimit;
        PMReal minimumWordSpacing, maximumWordSpacing;
        PMReal minimumLetterSpacing, maximumLetterSpacing;
        PMReal minimumGlyphScaling, maximumGlyphScaling;
        PMReal minimumTracking, maximumTracking;
        bool operator==(const CopyFit&) const = default;
    };
    // What a search looks for: the problem kinds and the runt thresholds (fields and first values in
    // PreferenceFields.def).
    struct FindWhatOption {
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) Type Member = Default;
#include "model/interfaces/PreferenceFields.def"
        bool operator==(const FindWhatOption&) const = default;
    };
    // The include switches as the getters return them (nonzero: include), all on at first.
    struct SearchOptionModifier {
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) bool16 Member = 1;
#include "model/interfaces/PreferenceFields.def"
        bool operator==(const SearchOptionModifier&) const = default;
    };

    virtual const PMReal& GetCopyfitSliderLimit() const = 0;
    virtual void SetCopyfitSliderLimit(const PMReal& value) = 0;
    // Copy-fit increments: word spacing (max - min) / (2 x slider limit) keeps its sign, the others use
    // |max - min|; a slider limit of 0 gives 0.
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_OPERATIONS(Element)
#include "model/interfaces/StyleElements.def"

    virtual const bool16& GetOversetTextEnabled() const = 0;
    virtual void SetOversetTextEnabled(const bool16& on) = 0;
    virtual const bool16& GetShortLineLessThanEnabled() const = 0;
    virtual void SetShortLineLessThanEnabled(const bool16& on) = 0;
    // Runts measured in characters (else as a percentage of the column width).
    virtual const bool16& GetChartersForRuntsEnabled() const = 0;
    virtual void SetChartersForRuntsEnabled(const bool16& on) = 0;
    virtual const int32& GetCharactesForRunt() const = 0;
    virtual void SetCharactesForRunt(const int32& characters) = 0;
    virtual const int32& GetLineLengthPrecentageForRunt() const = 0;
    virtual void SetLineLengthPrecentageForRunt(const int32& percent) = 0;
    virtual const bool16& GetWidowsAndOrphansEnabled() const = 0;
    virtual void SetWidowsAndOrphansEnabled(const bool16& on) = 0;
    virtual const bool16& GetWidowsAndOrphansParagraphsEnabled() const = 0;
    virtual void SetWidowsAndOrphansParagraphsEnabled(const bool16& on) = 0;
    virtual const bool16& GetWidowsAndOrphansNumberedListEnabled() const = 0;
    virtual void SetWidowsAndOrphansNumberedListEnabled(const bool16& on) = 0;
    virtual const bool16& GetWidowsAndOrphansTableOfContentEnabled() const = 0;
    virtual void SetWidowsAndOrphansTableOfContentEnabled(const bool16& on) = 0;
    virtual const bool16& GetWidowsAndOrphansIndexesEnabled() const = 0;
    virtual void SetWidowsAndOrphansIndexesEnabled(const bool16& on) = 0;
    virtual const bool16& GetWidowsAndOrphansTablesEnabled() const = 0;
    virtual void SetWidowsAndOrphansTablesEnabled(const bool16& on) = 0;

    virtual bool16 GetShouldShowPellixChanges() const = 0;
    virtual void SetShouldShowPellixChanges(bool16 on) = 0;
    virtual bool16 GetShouldHilightWhitespaceRivers() const = 0;
    virtual void SetShouldHilightWhitespaceRivers(bool16 on) = 0;
    virtual bool16 GetShouldHilightKeepViolations() const = 0;
    virtual void SetShouldHilightKeepViolations(bool16 on) = 0;
    // Highlight colours: UIDs of colour swatches of the workspace's database (0: none).
    virtual UID GetTightenedBackgroundColor() const = 0;
    virtual UID GetLoosenedBackgroundColor() const = 0;
    virtual UID GetHighlightWSRColor() const = 0;
    virtual UID GetHighlightKeepViolationColor() const = 0;
    virtual void SetTightenedBackgroundColor(const UID& color) = 0;
    virtual void SetLoosenedBackgroundColor(const UID& color) = 0;
    virtual void SetHighlightWSRColor(const UID& color) = 0;
    virtual void SetHighlightKeepViolationColor(const UID& color) = 0;
    virtual const int32& GetMinimumRiverLength() const = 0;
    virtual void SetMinimumRiverLength(const int32& length) = 0;
    virtual SearchScope GetSearchScope() const = 0;
    virtual void SetSearchScope(const SearchScope& scope) = 0;
    virtual PMString GetPellixVersion() const = 0;

    // What a document search includes; a stored nonzero value means "include". The setters store the
    // inverse of what they are given: 1 stores 0, any other value stores 1. Callers rely on this: the panel
    // toggles a switch by passing its stored value, scripting passes the negation of the wanted value.
    virtual bool16 getStatusOfIncludeMasterPages() const = 0;
    virtual void setIncludeMasterPages(bool16 value) = 0;
    virtual bool16 getStatusOfIncludeFootNotes() const = 0;
    virtual void setIncludeFootNotes(bool16 value) = 0;
    virtual bool16 getStatusOfIsIncludeTables() const = 0;
    virtual void setIsIncludeTables(bool16 value) = 0;
};
