/*
 * Builds the attribute-kind table once from the rows of AttributeKinds.def and answers lookups
 * from it. Lookups go by kind number (name key, unit), by host attribute class (strand), or to the
 * default record and limits of a kind. The .def is expanded three times under different
 * PELLIX_ATTRIBUTE_KIND definitions, so the table, the default switch and the limits switch cover
 * the same rows. Lookup by number indexes the table directly, so the row at position i must be
 * kind i. A kind's limits come either from a style's three adjustment getters or from fixed
 * numbers in its row.
 */
#include "model/catalogue/AttributeCatalogue.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyle.h"

#include "text/TextIDs.h"

#include <algorithm>

namespace corvane::model {

namespace {

// Strips the parentheses of a list column. For example `PELLIX_LIST (a, b)` expands to `a, b`,
// which then fills the braces of a K2Vector.
#define PELLIX_LIST(...) __VA_ARGS__

// Percent limits are stored times 100 and tracking limits times 1000. Any other unit has scale 1,
// so a stored 50 in percent reads as 0.5.
constexpr double ScaleOf(int32 unit) {
    return unit == IPellixPrivateUtils::kPercentUnit ? 100 : unit == IPellixPrivateUtils::kTrackingUnit ? 1000 : 1;
}

// One AttributeKind per .def row, in row order. The Measure column names the unit constant, and
// the same constant gives the scale.
K2Vector<AttributeKind> MakeTable() {
    return {
#define PELLIX_ATTRIBUTE_KIND(Kind, Strand, Classes, Tracked, Measure, Limits, Default, NameKey, Name) \
    {IPellixRule::Kind,                                                                                \
     Strand,                                                                                           \
     {PELLIX_LIST Classes},                                                                            \
     {PELLIX_LIST Tracked},                                                                            \
     IPellixPrivateUtils::k##Measure##Unit,                                                            \
     LimitReading::k##Limits,                                                                          \
     ScaleOf(IPellixPrivateUtils::k##Measure##Unit),                                                   \
     NameKey,                                                                                          \
     Name},
#include "model/interfaces/AttributeKinds.def"
    };
}

using StyleLimit = const PMReal& (IVessaStyle::*)() const;

// The record takes the limits of one of the style's adjustment elements.
void FromStyle(IPellixRule::PellixAttributeInfo& info, const IVessaStyle* style, StyleLimit steps, StyleLimit minimum,
               StyleLimit maximum) {
    // A nil style leaves steps, minimum and maximum at whatever the record already held.
    if (!style) return;
    info.steps = (style->*steps)();
    info.minimum = (style->*minimum)();
    info.maximum = (style->*maximum)();
}

}  // namespace

const K2Vector<AttributeKind>& AttributeKinds() {
    // Built on first use and kept for the program's life; every later call returns the same table.
    static const K2Vector<AttributeKind> table = MakeTable();
    return table;
}

const AttributeKind* FindAttributeKind(int32 kind) {
    const K2Vector<AttributeKind>& table = AttributeKinds();
    // Negative numbers and numbers at or past the table size give nil rather than reading outside
    // the table.
    return kind >= 0 && static_cast<size_t>(kind) < table.size() ? &table[static_cast<size_t>(kind)] : nullptr;
}

PMString AttributeName(int32 kind) {
    const AttributeKind* entry = FindAttributeKind(kind);
    return entry ? PMString(entry->nameKey) : PMString();
}

int32 AttributeMeasuringUnit(int32 kind) {
    const AttributeKind* entry = FindAttributeKind(kind);
    return entry ? entry->unit : 0;
}

// Removing tracked changes re-applies each tracked attribute on its strand, and skips one that has none.
ClassID AttributeStrand(ClassID attribute) {
    // The first kind with a valid strand whose changed or tracked classes contain the attribute
    // decides. Kinds without a strand are skipped even if they list the class.
    for (const AttributeKind& entry : AttributeKinds()) {
        if (!entry.strand.IsValid()) continue;
        const auto has = [attribute](const K2Vector<ClassID>& list) {
            return std::find(list.begin(), list.end(), attribute) != list.end();
        };
        if (has(entry.classes) || has(entry.tracked)) return entry.strand;
    }
    return kInvalidClass;
}

// The Default column of each row selects one PELLIX_DEFAULT_ macro. For example, a row with
// Default `Style(E)` expands to FromStyle with GetStepsEAdjustment, GetMinimumEAdjustment and
// GetMaximumEAdjustment. A row with `Limits(s, a, b)` stores s, a and b directly.
IPellixRule::PellixAttributeInfo DefaultAttributeInfo(int32 kind, const IVessaStyle* style) {
    IPellixRule::PellixAttributeInfo info;
    info.kind = kind;
#define PELLIX_DEFAULT_Style(Element)                                                                                  \
    FromStyle(info, style, &IVessaStyle::GetSteps##Element##Adjustment, &IVessaStyle::GetMinimum##Element##Adjustment, \
              &IVessaStyle::GetMaximum##Element##Adjustment)
#define PELLIX_DEFAULT_Limits(stepCount, least, most) \
    (info.steps = (stepCount), info.minimum = (least), info.maximum = (most))
#define PELLIX_DEFAULT_KeepLines(start, end) (info.keepLinesStart = (start), info.keepLinesEnd = (end))
// A keep-options default sets its value and turns both keep flags on.
#define PELLIX_DEFAULT_KeepOptions(value) \
    (info.keepOptionsValue = (value), info.keepOptionsFirst = kTrue, info.keepOptionsSecond = kTrue)
#define PELLIX_DEFAULT_None (void)0
    switch (kind) {
#define PELLIX_ATTRIBUTE_KIND(Kind, Strand, Classes, Tracked, Unit, Limits, Default, NameKey, Name) \
    case IPellixRule::Kind:                                                                         \
        PELLIX_DEFAULT_##Default;                                                                   \
        break;
#include "model/interfaces/AttributeKinds.def"
    // A number that names no kind gets a record with only its kind set.
    default: break;
    }
#undef PELLIX_DEFAULT_Style
#undef PELLIX_DEFAULT_Limits
#undef PELLIX_DEFAULT_KeepLines
#undef PELLIX_DEFAULT_KeepOptions
#undef PELLIX_DEFAULT_None
    return info;
}

// Without a style this returns false before the switch, even for kinds whose row has fixed limits.
bool StyleAdjustmentLimits(int32 kind, const IVessaStyle* style, PMReal& minimum, PMReal& maximum) {
    if (!style) return false;
// Each macro ends in a return, so no case falls through. The Steps argument of a Limits row is
// ignored here; only minimum and maximum are written.
#define PELLIX_LIMITS_Style(Element)                    \
    minimum = style->GetMinimum##Element##Adjustment(); \
    maximum = style->GetMaximum##Element##Adjustment(); \
    return true;
#define PELLIX_LIMITS_Limits(Steps, Minimum, Maximum) \
    minimum = Minimum;                                  \
    maximum = Maximum;                                  \
    return true;
#define PELLIX_LIMITS_KeepLines(...) return false;
#define PELLIX_LIMITS_KeepOptions(...) return false;
#define PELLIX_LIMITS_None return false;
    switch (kind) {
#define PELLIX_ATTRIBUTE_KIND(Kind, Strand, Classes, Tracked, Unit, Limits, Default, NameKey, Name) \
    case IPellixRule::Kind: {                                                                       \
        PELLIX_LIMITS_##Default                                                                     \
    }
#include "model/interfaces/AttributeKinds.def"
    default: return false;
    }
#undef PELLIX_LIMITS_Style
#undef PELLIX_LIMITS_Limits
#undef PELLIX_LIMITS_KeepLines
#undef PELLIX_LIMITS_KeepOptions
#undef PELLIX_LIMITS_None
}

}  // namespace corvane::model
