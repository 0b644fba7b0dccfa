// A rule: what to look for in the text and which attributes may be changed to repair it.
//
// Every rule is a persistent object of a workspace database, owned by one style (IVessaStyle). Rule kinds
// are classes; their detection and repair live in the kinds, the shared settings here.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

#include <algorithm>
#include <tuple>

class IPellixRule : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixRuleIIDValue };

    // Where the runner asks a rule: per paragraph, per text column or per story. -1: no rule kind.
    using RuleCategory = int32;
    enum : RuleCategory { kNoRuleCategory = -1, kParagraphRule = 0, kColumnRule = 1, kStoryRule = 2 };

    // A rule's answer for the ranges it was asked about.
    using FixViolationResult = int32;
    enum : FixViolationResult {
        kNeedsLessRoom = -1,  // tighten: move towards the minimum
        kRuleSatisfied = 0,
        kNeedsMoreRoom = 1,  // loosen: move towards the maximum
        kNotApplicable = -2  // the rule cannot say, or no adjustment applies
    };

    // The kinds of adjustable attribute, numbered 0 .. 17 in the order of model/interfaces/AttributeKinds.def.
    enum PellixAttribute : int32 {
#define PELLIX_ATTRIBUTE_KIND(Kind, ...) Kind,
#include "model/interfaces/AttributeKinds.def"
    };
    static constexpr int32 kPellixAttributeCount = KeepRowsTogether + 1;

    // One adjustable attribute of a rule. Only the fields of the record's own kind carry meaning: steps,
    // minimum and maximum for the numeric kinds, the keep values for the keep kinds (KeepLinesTogether,
    // KeepOptions, KeepRowsTogether).
    struct PellixAttributeInfo {
        int32 kind = SpaceBefore;
        PMReal steps = 0;
        PMReal minimum = 0;  // change allowed towards less room
        PMReal maximum = 0;  // change allowed towards more room
        int32 keepLinesStart = 0;
        int32 keepLinesEnd = 0;
        int32 keepOptionsValue = 0;
        bool16 keepOptionsFirst = kFalse;
        bool16 keepOptionsSecond = kFalse;
        bool16 keepRowsFirst = kFalse;
        int32 keepRowsFirstValue = 2;
        bool16 keepRowsSecond = kFalse;
        int32 keepRowsSecondValue = 2;

        // Records of a rule are the same attribute when their kinds are equal; the limits and keep values take
        // no part, so two rules that may change the same attributes are one rule whatever their limits.
        bool IsSameKind(const PellixAttributeInfo& o) const { return kind == o.kind; }
        // No ==: a comparison says which of the two it means.
        friend bool operator==(const PellixAttributeInfo& a, const PellixAttributeInfo& b) = delete;
        // Every field equal: what a copy or a stream must keep.
        bool HasSameValues(const PellixAttributeInfo& o) const {
            const auto fields = [](const PellixAttributeInfo& a) {
                return std::tie(a.kind, a.steps, a.minimum, a.maximum, a.keepLinesStart, a.keepLinesEnd,
                                a.keepOptionsValue, a.keepOptionsFirst, a.keepOptionsSecond, a.keepRowsFirst,
                                a.keepRowsFirstValue, a.keepRowsSecond, a.keepRowsSecondValue);
            };
            return fields(*this) == fields(o);
        }
    };
    using AttributeList = K2Vector<PellixAttributeInfo>;

    // Two attribute lists are equal when they name the same kinds in the same order.
    static bool SameKinds(const AttributeList& a, const AttributeList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const PellixAttributeInfo& x, const PellixAttributeInfo& y) { return x.IsSameKind(y); });
    }
    // Two attribute lists equal in every field of every record.
    static bool SameValues(const AttributeList& a, const AttributeList& b) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const PellixAttributeInfo& x, const PellixAttributeInfo& y) { return x.HasSameValues(y); });
    }

    virtual void SetAttributesToAdjust(const AttributeList& attributes) = 0;
    virtual const AttributeList& GetAttributesToAdjust() const = 0;
    // Paragraph styles (UIDs of the rule's own database) the rule applies to; not owned.
    virtual const UIDList& GetStyles() const = 0;
    virtual bool16 IsContainInStyles(UID paraStyle) const = 0;
    virtual void SetStyles(const UIDList& styles) = 0;
    // When set, the rule applies to every paragraph style.
    virtual int16 IsAllParaSelected() const = 0;
    virtual void SetAllParaSelected(int16 all) = 0;
    // -1 for a rule never saved, 5110 once saved (or read from a saved document), an old line count for a rule
    // read from old data; changes, undo and abort keep it.
    virtual int32 GetLineCount_Obsolete() const = 0;
    // The style whose rule list holds the rule (empty when none).
    virtual const UIDRef& GetPellixStyle() const = 0;
    virtual void SetPellixStyle(const UIDRef& style) = 0;

    virtual RuleCategory GetCategory() const = 0;
    // The character by which a violation of `category` found on `range` stands in its text: a column violation
    // by its last one (the column rules judge the column that holds it, whatever text before it the range
    // begins with), any other by its first.
    static TextIndex JudgedCharacter(RuleCategory category, const Host::TextRange& range) {
        return category == kColumnRule ? std::max(range.Start(), range.End() - 1) : range.Start();
    }
    // Tries to repair the violation on the range; `fixed` becomes nonzero when it is gone.
    virtual ErrorCode Execute(Host::TextRange range, bool16& fixed) = 0;
    // True when the rule holds on the range; otherwise the two texts describe the violation and its fix.
    virtual bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommendedFix,
                           RangeData* examined) const = 0;
    // Same category, kind, owning style, paragraph styles, flag, attribute kinds and options. Nil: false.
    virtual bool16 IsEqual(const IPellixRule* other) const = 0;
    virtual bool16 IsRangeValid(const Host::TextRange& range) const = 0;
};
