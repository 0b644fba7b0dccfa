/*
 * Implements the common behaviour of rules. It stores their settings: the attributes to adjust,
 * the paragraph styles, the all-paragraphs flag and the owning style. It also decides whether a
 * paragraph style or a text range falls under a rule, and compares two rules. CPellixRule keeps
 * these values in memory. CPellixRulePersist overrides each setter to call PreDirty before
 * delegating to the base. Its SetStyles also rebinds the incoming list to the rule's own database.
 */
#include "model/rules/CPellixRule.h"

#include "model/catalogue/RuleCatalogue.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/IStyles.h"
#include "text/ITextModel.h"

// ---- CPellixRule --------------------------------------------------------------------------------------------

void CPellixRule::SetAttributesToAdjust(const AttributeList& attributes) {
    // Skips the copy when the caller passes the rule's own list back in.
    if (&attributes != &fAttributes) fAttributes = attributes;
}

void CPellixRule::SetStyles(const UIDList& styles) {
    if (&styles != &fStyles) fStyles = styles;
}

void CPellixRule::SetPellixStyle(const UIDRef& style) { fStyle = style; }

// The order of checks matters. A UID without a paragraph-style hierarchy is rejected even when the
// all-paragraphs flag is set.
bool16 CPellixRule::IsContainInStyles(UID paraStyle) const {
    IDataBase* db = ::GetDataBase(this);
    InterfacePtr<IStyleGroupHierarchy> hierarchy(db, paraStyle, UseDefaultIID());
    if (!hierarchy) return kFalse;
    if (fAllParaSelected) return kTrue;
    const UID root = hierarchy->GetRootUID();
    // An empty list matches only a style whose hierarchy reports no valid root.
    if (fStyles.IsEmpty()) return !root.IsValid();
    // A list that starts with the root of the paragraph-style hierarchy covers every paragraph style.
    if (root == fStyles.At(0)) return kTrue;
    // Otherwise the style must appear in the list itself. Example: with the list {A, B}, style B
    // matches and style C does not.
    return fStyles.Contains(paraStyle) ? kTrue : kFalse;
}

ErrorCode CPellixRule::createAttributeChangeManagers(const AttributeList& attributes,
                                                     K2Vector<AttributeChangeInfoManager>& managers) const {
    InterfacePtr<const IVessaStyle> style(GetPellixStyle(), UseDefaultIID());
    return corvane::model::CreateAttributeChangeManagers(attributes, managers, style);
}

// Text counts only inside a frame, footnote or table-cell parcel. A lookup that fails yields
// kInvalidClass and is rejected.
bool16 CPellixRule::IsRangeValid(const Host::TextRange& range) const {
    const ClassID parcel = getParcelType(range);
    return parcel == kFrameItemBoss || parcel == kFootnoteParcelBoss || parcel == kTableCellParcelBoss;
}

ClassID CPellixRule::getParcelType(const Host::TextRange& range) const {
    InterfacePtr<const ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kInvalidClass;
    // An invalid range is looked up at position -1.
    const TextIndex position = range.IsValid() ? range.Start() : -1;
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, position));
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    if (!textParcels || !parcels) return kInvalidClass;
    const ParcelKey key = textParcels->GetParcelContaining(position);
    // No parcel contains the position, for example overset text, so there is no class to report.
    if (key == kInvalidParcelKey) return kInvalidClass;
    InterfacePtr<IParcel> parcel(parcels->QueryParcel(key));
    return ::GetClass(parcel);
}

IPellixRule::RuleCategory CPellixRule::GetCategory() const { return corvane::model::RuleCategory(::GetClass(this)); }

// Checks run from cheapest to costliest and stop at the first difference: category, rule class,
// owning style, style UIDs, flag, attribute kinds, and last the rule data.
bool16 CPellixRule::IsEqual(const IPellixRule* other) const {
    if (!other) return kFalse;
    if (GetCategory() != other->GetCategory()) return kFalse;
    if (corvane::model::RuleClassOf(this) != corvane::model::RuleClassOf(other)) return kFalse;
    if (!(fStyle == other->GetPellixStyle())) return kFalse;
    // The same styles in the same order: a copy in memory names them without a database.
    if (!(fStyles.GetUIDs() == other->GetStyles().GetUIDs())) return kFalse;
    if (fAllParaSelected != other->IsAllParaSelected()) return kFalse;
    if (!SameKinds(fAttributes, other->GetAttributesToAdjust())) return kFalse;
    InterfacePtr<const IPellixRuleData> mine(this, UseDefaultIID());
    InterfacePtr<const IPellixRuleData> theirs(other, UseDefaultIID());
    if (mine && theirs) return mine->IsEqual(theirs) ? kTrue : kFalse;
    // A rule with data and one without are unequal; two rules that both lack data are equal.
    return !mine && !theirs ? kTrue : kFalse;
}

// ---- CPellixRulePersist -------------------------------------------------------------------------------------

CPellixRulePersist::CPellixRulePersist(IPMUnknown* boss) : CPellixRule(boss) {
    // The style list starts bound to the database of the object that holds this rule.
    fStyles.SetDataBase(::GetDataBase(this));
}

void CPellixRulePersist::SetAttributesToAdjust(const AttributeList& attributes) {
    // PreDirty runs before the base setter changes the value.
    PreDirty();
    CPellixRule::SetAttributesToAdjust(attributes);
}

// The styles of a stored rule are those of its own database, whatever list names them (an edited copy in
// memory names no database).
void CPellixRulePersist::SetStyles(const UIDList& styles) {
    PreDirty();
    UIDList own(::GetDataBase(this));
    // Only the UIDs are taken. Example: a list naming {12, 40} in no database becomes {12, 40} in
    // this rule's database.
    for (UID style : styles.GetUIDs()) (void)own.Append(style);
    CPellixRule::SetStyles(own);
}

// The flag is streamed like the other settings, so changing it alone is saved and undone as well.
void CPellixRulePersist::SetAllParaSelected(int16 all) {
    PreDirty();
    CPellixRule::SetAllParaSelected(all);
}

void CPellixRulePersist::SetPellixStyle(const UIDRef& style) {
    // Like the other setters, this one marks the rule dirty before the owning style changes.
    PreDirty();
    CPellixRule::SetPellixStyle(style);
}
