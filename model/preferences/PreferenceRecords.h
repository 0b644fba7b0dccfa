// The values of a set of preferences apart from the copy-fit limits, made from PreferenceFields.def: the
// preferences hold them, and the modify-preferences operation of the facade takes them.
#pragma once

#include "model/interfaces/IPellixPreferences.h"

#include "base/UIDRef.h"

namespace corvane::model {

struct PreferenceFields {
#define PELLIX_PREFERENCE(Name, Member, Type, Default, Access) Type Member = Default;
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) UID Member;
#include "model/interfaces/PreferenceFields.def"
    // What a search looks for and what a document search includes, in the records the facade takes them in.
    IPellixPreferences::FindWhatOption findWhat;
    IPellixPreferences::SearchOptionModifier include;
};

// The UI colours of the default highlight colours: k<Name>Index.
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) constexpr int32 k##Name##Index = UIColor;
#include "model/interfaces/PreferenceFields.def"

}  // namespace corvane::model
