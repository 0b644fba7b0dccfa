// The stream of a rule: paragraph styles, the all-paragraph-styles flag, the format number, the owning
// style and the attribute records. Reading brings data of older plug-in versions up to date.
#include "model/rules/CPellixRule.h"

#include "larchmoss/Accessors.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/PossibleAttributes.h"
#include "model/interfaces/IVessaStyle.h"

#include "db/IPMStream.h"
#include "objmodel/IDataBase.h"
#include "text/TextIDs.h"

namespace {

// Formats up to this one stored the flag without checking it against the document's paragraph styles.
constexpr int32 kLastUncheckedFlagFormat = 549;
// Records of data older than version 2.16 with a format below this one carry no limits.
constexpr int32 kFirstFormatWithLimits = 510;
constexpr PluginDataVersion kFirstVersionWithLimits{2, 16};

// Smallest stream size of one attribute record, for count checks: old records hold their kind alone.
constexpr size_t kMinRecordBytes = sizeof(int32);

void XferLimits(IPMStream* s, IPellixRule::PellixAttributeInfo& a) {
    s->XferReal(a.steps);
    s->XferReal(a.minimum);
    s->XferReal(a.maximum);
}

void XferKeepValues(IPMStream* s, IPellixRule::PellixAttributeInfo& a) {
    switch (a.kind) {
    case IPellixRule::KeepLinesTogether:
        s->XferInt32(a.keepLinesStart);
        s->XferInt32(a.keepLinesEnd);
        break;
    case IPellixRule::KeepOptions:
        s->XferInt32(a.keepOptionsValue);
        s->XferBool(a.keepOptionsFirst);
        s->XferBool(a.keepOptionsSecond);
        break;
    case IPellixRule::KeepRowsTogether:
        s->XferBool(a.keepRowsFirst);
        s->XferInt32(a.keepRowsFirstValue);
        s->XferBool(a.keepRowsSecond);
        s->XferInt32(a.keepRowsSecondValue);
        break;
    default: break;
    }
}

// The all-paragraph-styles flag of a rule of an old format, checked against the paragraph styles of the
// database: set when the rule kept no style, when the database has none, or when the rule lists every one of
// them; `stored` otherwise.
int16 CoversAllParagraphStyles(IDataBase* db, const UIDList& listed, int32 kept, int16 stored) {
    if (kept <= 0) return kTrue;
    UIDList all(db);
    // A database whose paragraph styles cannot be listed counts as one without any.
    if (larchmoss::Accessors().GetAllParagraphStyles(db, all) != kSuccess || all.IsEmpty()) return kTrue;
    if (kept != all.Length()) return stored;
    for (UID uid : all.GetUIDs())
        if (!listed.Contains(uid)) return kFalse;
    return kTrue;
}

// Whether `uid` names a style a rule of `kind` may list: a paragraph style, and for a kind restricted to
// contents styles a contents style as well.
bool IsListableStyle(IDataBase* db, UID uid, ClassID kind) {
    if (InterfacePtr<IPMUnknown> paragraphStyle(InstantiateObject(db, uid, IID_ISTYLEINFO)); paragraphStyle)
        return true;
    if (corvane::model::StylesOfRuleKind(kind) != corvane::model::RuleStyles::kContentsStyles) return false;
    InterfacePtr<IPMUnknown> contentsStyle(InstantiateObject(db, uid, IID_ITOCSTYLEINFO));
    return contentsStyle != nullptr;
}

// The keep kinds stream their keep values instead of limits.
bool IsKeepKind(int32 kind) {
    const corvane::model::AttributeKind* entry = corvane::model::FindAttributeKind(kind);
    return entry && entry->limits == corvane::model::LimitReading::kKeep;
}

}  // namespace

void CPellixRulePersist::ReadWrite(IPMStream* s, ImplementationID) {
    IDataBase* db = ::GetDataBase(this);
    if (s->IsWriting()) {
        int32 n = fStyles.Length();
        s->XferInt32(n);
        for (int32 i = 0; i < n; ++i) {
            UID uid = fStyles.At(i);
            s->XferReference(uid);
        }
        s->XferBool(fAllParaSelected);
        // A saved rule carries the present format (and has it from then on); a before-image keeps what the
        // rule has, so that undo and abort bring an old line count back.
        if (s->IsSaving()) fFormat = kCurrentFormat;
        s->XferInt32(fFormat);
        UID style = fStyle.GetUID();
        s->XferReference(style);
        int32 m = fAttributes.Length();
        s->XferInt32(m);
        for (PellixAttributeInfo& a : fAttributes) {
            s->XferInt32(a.kind);
            if (IsKeepKind(a.kind))
                XferKeepValues(s, a);
            else
                XferLimits(s, a);
        }
        return;
    }

    // Styles: zeros, UIDs that name no style the kind may list and duplicates are dropped.
    fStyles = UIDList(db);
    int32 n = 0;
    s->XferInt32(n);
    if (!s->CheckCount(n, sizeof(uint32))) return;
    int32 dropped = 0;
    for (int32 i = 0; i < n && !s->HasError(); ++i) {
        UID uid;
        s->XferReference(uid);
        if (s->IsRestoring()) {
            fStyles.Append(uid);
            continue;
        }
        if (!uid.IsValid()) continue;
        if (!db || !IsListableStyle(db, uid, ::GetClass(this)) || fStyles.Contains(uid)) {
            ++dropped;
            continue;
        }
        fStyles.Append(uid);
    }
    const int32 kept = n - dropped;
    s->XferBool(fAllParaSelected);
    s->XferInt32(fFormat);
    if (s->HasError()) return;
    if (fFormat <= kLastUncheckedFlagFormat && !s->IsRestoring())
        fAllParaSelected = CoversAllParagraphStyles(db, fStyles, kept, fAllParaSelected);

    UID style;
    s->XferReference(style);
    fStyle = UIDRef(db, style);

    int32 m = 0;
    s->XferInt32(m);
    fAttributes.clear();
    if (!s->CheckCount(m, kMinRecordBytes)) return;
    fAttributes.reserve(static_cast<size_t>(m));
    ReadAttributes(s, m);
}

void CPellixRulePersist::ReadAttributes(IPMStream* s, int32 count) {
    IDataBase* db = fStyle.GetDataBase();
    const PluginDataVersion version = db ? db->GetPluginVersion(kCorvaneModelPluginID) : PluginDataVersion{};
    const bool restoring = s->IsRestoring();
    const bool oldDataWithoutLimits = version < kFirstVersionWithLimits && fFormat < kFirstFormatWithLimits;
    const bool unknownVersionLegacy = version == PluginDataVersion{} && fFormat == -1;

    // Records are completed from the owning style's limits (zero limits without the style).
    InterfacePtr<IVessaStyle> style(fStyle, UseDefaultIID());
    for (int32 i = 0; i < count && !s->HasError(); ++i) {
        PellixAttributeInfo a;
        s->XferInt32(a.kind);
        const bool keepKind = IsKeepKind(a.kind);
        if (keepKind) {
            XferKeepValues(s, a);
            if (!restoring && a.kind == KeepLinesTogether && (a.keepLinesStart <= 0 || a.keepLinesEnd <= 0)) {
                PellixAttributeInfo d = corvane::model::DefaultAttributeInfo(a.kind, style);
                a.keepLinesStart = d.keepLinesStart;
                a.keepLinesEnd = d.keepLinesEnd;
            }
        } else if (restoring || !oldDataWithoutLimits) {
            XferLimits(s, a);
        }
        if (!restoring) {
            // Legacy limits: unknown-version data hold one set of limits after the record; without steps the
            // style's defaults stand in. A record holds no more than that one set.
            if (unknownVersionLegacy && a.steps <= PMReal::kTolerance) XferLimits(s, a);
            if (a.steps <= PMReal::kTolerance) {
                PellixAttributeInfo d = corvane::model::DefaultAttributeInfo(a.kind, style);
                a.steps = d.steps;
                a.minimum = d.minimum;
                a.maximum = d.maximum;
            }
            if (a.kind != KeepRowsTogether) {
                a.keepRowsFirst = kFalse;
                a.keepRowsFirstValue = 2;
                a.keepRowsSecond = kFalse;
                a.keepRowsSecondValue = 2;
            }
        }
        if (s->HasError()) return;
        fAttributes.push_back(a);
    }
}
