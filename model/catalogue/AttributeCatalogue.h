// The catalogue of adjustable attribute kinds, made from model/interfaces/AttributeKinds.def: per kind the
// host text attributes it changes and their strand, the unit its limits are edited in, how the fix engine
// reads them, its name and its default record. The utility service answers from it, and the fix engine and
// the rule stream use it directly.
#pragma once

#include "model/interfaces/IPellixRule.h"

#include "base/K2Vector.h"

class IVessaStyle;

namespace corvane::model {

// How the fix engine reads the limits of a record.
enum class LimitReading {
    kScaled,  // into the attributes' own units (divided by the kind's scale); increment (max - min) / steps
    kRaw,     // as stored; the steps are the increment
    kKeep     // not at all: a keep kind
};

struct AttributeKind {
    IPellixRule::PellixAttribute kind;
    // The strand of the classes; kInvalidClass for a kind that changes no text attribute.
    ClassID strand;
    // The host text attribute classes the kind changes, in the order they are changed.
    K2Vector<ClassID> classes;
    // Further classes the change tracker keeps deltas of when the kind is changed.
    K2Vector<ClassID> tracked;
    // IPellixPrivateUtils::MeasuringUnit.
    int32 unit;
    LimitReading limits;
    // What a stored limit is divided by to get the attributes' own unit: 100 for percent, 1000 for
    // thousandths of an em, else 1.
    double scale;
    const char* nameKey;
    const char* name;
};

// The entry of a kind; nil for a number that names none.
const AttributeKind* FindAttributeKind(int32 kind);
// Every kind, in the order of their numbers.
CORVANE_MODEL_EXPORT const K2Vector<AttributeKind>& AttributeKinds();

// The untranslated name key of a kind; empty for a number that names no kind.
PMString AttributeName(int32 kind);
// The measuring unit of a kind (IPellixPrivateUtils::MeasuringUnit); kPercentUnit for a number that names no
// kind.
int32 AttributeMeasuringUnit(int32 kind);
// The strand holding a host text attribute class that the kinds change or track (kCharAttrStrandBoss or
// kParaAttrStrandBoss); kInvalidClass for any other class.
ClassID AttributeStrand(ClassID attribute);
// The default record of a kind, with the limits of `style` for the kinds that read them (a nil style gives
// zero limits there).
IPellixRule::PellixAttributeInfo DefaultAttributeInfo(int32 kind, const IVessaStyle* style);
// The style's adjustment limits of a kind whose default record reads them (as stored: percent, thousandths
// of an em, points), or the fixed limits of a kind whose default record has them (space between paragraphs:
// every style's); false for a kind with neither, or a nil style.
CORVANE_MODEL_EXPORT bool StyleAdjustmentLimits(int32 kind, const IVessaStyle* style, PMReal& minimum, PMReal& maximum);

}  // namespace corvane::model
