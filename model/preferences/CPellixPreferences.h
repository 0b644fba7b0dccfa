// The fields of the preferences and their accessors, shared by the persistent preferences of a workspace
// (PellixPreferncesPersist) and the command data of the modify-preferences command (PellixPreferences).
#pragma once

#include "model/interfaces/IPellixPreferences.h"
#include "model/limits/StyleLimitAccessors.h"
#include "model/preferences/PreferenceRecords.h"
#include "objmodel/CPMUnknown.h"

namespace corvane::model {

// The copy-fit slider's limit and ranges, then the preferences' own fields.
struct PreferenceValues : CopyfitLimits, PreferenceFields {
    PreferenceValues() : CopyfitLimits(PreferencesDefaults()) {}
};

}  // namespace corvane::model

// The accessors of a field, by how they pass the value (the Access of PreferenceFields.def).
#define PELLIX_PREF_ACCESSORS_Value(Type, Name, field)        \
    Type Get##Name() const override { return fValues.field; } \
    void Set##Name(Type v) override {                         \
        WillChange();                                         \
        fValues.field = v;                                    \
    }

#define PELLIX_PREF_ACCESSORS_Ref(Type, Name, field)                 \
    const Type& Get##Name() const override { return fValues.field; } \
    void Set##Name(const Type& v) override {                         \
        WillChange();                                                \
        fValues.field = v;                                           \
    }

#define PELLIX_PREF_ACCESSORS_GetValueSetRef(Type, Name, field) \
    Type Get##Name() const override { return fValues.field; }   \
    void Set##Name(const Type& v) override {                    \
        WillChange();                                           \
        fValues.field = v;                                      \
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
// A colour is the UID stored: the workspace's default colours are set when the workspace is made (the
// session's at start-up, a new document's from the session's preferences) and when old data without them is
// read, never by asking for them.
#define PELLIX_PREFERENCE(Name, Member, Type, Default, Access) PELLIX_PREF_ACCESSORS_##Access(Type, Name, Member)
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) PELLIX_PREF_ACCESSORS_GetValueSetRef(UID, Name, Member)
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) PELLIX_PREF_ACCESSORS_Ref(Type, Name, findWhat.Member)
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) \
    PELLIX_PREF_INCLUDE_ACCESSORS(GetName, SetName, include.Member)
#include "model/interfaces/PreferenceFields.def"
    PMString GetPellixVersion() const override { return "5.11.0.4"; }

protected:
    // Called before every change of a field.
    virtual void WillChange() {}

    corvane::model::PreferenceValues fValues;
};
