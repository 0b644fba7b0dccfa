// Tracked attribute application: the one path by which the system changes text attributes (rule fixes,
// copy-fit, removing tracked changes). A call sets new values on a text run and, in the same host command,
// replaces the run's change tracker by one that adds the difference between each new and old value, so the
// change can be highlighted and taken back later.
//
// The tracker keeps what a run had of an attribute before its first change (no override of its own, or its
// own value): when the changes of the attribute cancel out (they are removed, or stepped back), the run is
// given exactly that back, so that it follows its style again where it did before.
//
// A call is all or nothing: every attribute is created and checked before anything is recorded or applied,
// and the commands it processes are rolled back together when one of them fails. The new tracker keeps the
// entries of both change types of the old one. Where the run holds several different trackers (or several
// values of a changed attribute), each part of it gets its own tracker, so no part loses its records.
//
// Changes of layout made for the text (a frame's height, the keep values of table rows that a keep-rows
// record sets) go the same way: each is made by an undoable command in the same sequence and recorded on
// the tracker of the text it was made for, so that it is highlighted and removed with the text's changes.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyle.h"
#include "text/TextRange.h"

#include <limits>
#include <map>
#include <vector>

class ITextModel;

namespace larchmoss {
class TextAttributeHelper;
}

class CORVANE_MODEL_EXPORT VessaTextStyleHelper {
public:
    // One wanted change of a text attribute.
    class AttributeChangeInfo {
    public:
        AttributeChangeInfo() = default;
        AttributeChangeInfo(ClassID attribute, ClassID strand, PMReal value)
            : fAttribute(attribute), fStrand(strand), fValue(value) {}
        virtual ~AttributeChangeInfo() = default;
        AttributeChangeInfo(const AttributeChangeInfo&) = default;
        AttributeChangeInfo& operator=(const AttributeChangeInfo&) = default;

        // The host text attribute to set.
        ClassID fAttribute;
        // The strand that holds it: kCharAttrStrandBoss or kParaAttrStrandBoss.
        ClassID fStrand;
        // The new value of a real-valued attribute, absolute, in the attribute's own unit (leading -1: auto).
        PMReal fValue = 0;
        // Keep lines together (kTextAttrKeepLinesTogetherBoss): lines kept at the start and at the end.
        int32 fKeepFirstLines = 0;
        int32 fKeepLastLines = 0;
        // Keep with next (kTextAttrKeepWithNextBoss): the value, used as a 16-bit number.
        int32 fKeepValue = 0;
        // The keep-options switches (carried, not read here).
        int16 fKeepFlag1 = 0;
        int16 fKeepFlag2 = 0;
        // Keep rows together (kTextAttrKeepRowsTogetherBoss): which first and last rows of a table.
        int16 fRowStartFlag = 0;
        int32 fRowStartCount = 0;
        int16 fRowEndFlag = 0;
        int32 fRowEndCount = 0;
        // For the four keep classes above: true takes the keep fields as a rule's keep record gives them
        // (keep lines together and keep are set on); false sets the attribute to fValue (booleans 0 or 1),
        // as removing tracked changes does. Other classes always take fValue.
        bool fUseKeepFields = true;
        // A change of layout instead of a text attribute (fAttribute kInvalidClass): `fValue` is the target's
        // new value, recorded on the tracker of the run's start. With fRecordOnly the layout stays as it is
        // and only the run's record of the target is taken out (its object is gone, or was set back already).
        IPellixChangesTracker::LayoutTarget fLayout;
        bool fRecordOnly = false;
        // A frame set back to the bounds it had: its bottom edge, set as it is (not a number: the bottom
        // follows from the top and `fValue`, the height).
        double fExactBottom = std::numeric_limits<double>::quiet_NaN();

        // A change that sets any numeric host attribute (real, boolean, 16-bit, row) to `value`.
        static AttributeChangeInfo Value(ClassID attribute, ClassID strand, PMReal value) {
            AttributeChangeInfo change(attribute, strand, value);
            change.fUseKeepFields = false;
            return change;
        }
        // A change that sets a layout target to `value`.
        static AttributeChangeInfo Layout(const IPellixChangesTracker::LayoutTarget& target, ClassID strand,
                                          PMReal value) {
            AttributeChangeInfo change(kInvalidClass, strand, value);
            change.fLayout = target;
            return change;
        }
        // A change that takes the run's record of a layout target out, leaving the layout as it is.
        static AttributeChangeInfo ForgetLayout(const IPellixChangesTracker::LayoutTarget& target, ClassID strand) {
            AttributeChangeInfo change = Layout(target, strand, 0);
            change.fRecordOnly = true;
            return change;
        }
        bool IsLayout() const { return fLayout.kind != IPellixChangesTracker::kNoLayout; }
    };
    using AttributeChangeInfos = K2Vector<AttributeChangeInfo>;
    using ChangesType = IPellixChangesTracker::PellixChangesType;

    // Applies the changes to `run` of `strand` and tracks their deltas under `type`. Fails (1, nothing
    // changes) without a model or changes, for a run that reaches outside the story thread holding its
    // start, for a strand other than the two attribute strands, for an attribute the run does not have, or
    // for a value outside an attribute's limits, or for a layout change whose object is not laid out for the
    // run's story. Changes that leave a value as it is record nothing; when
    // nothing changes no command runs.
    ErrorCode ApplyPMRealTextAttrAndAdornment(const larchmoss::TextAttributeHelper& helper,
                                              const AttributeChangeInfos& changes, const ClassID& strand,
                                              ITextModel* model, const RangeData& run, const ChangesType& type) const;
    // The same for one change, on the change's own strand.
    ErrorCode ApplyPMRealTextAttrAndAdornment(const larchmoss::TextAttributeHelper& helper,
                                              const AttributeChangeInfo& change, ITextModel* model,
                                              const RangeData& run, const ChangesType& type) const;

    // Copy-fit: moves the justification settings (the ends that `element` names) and the tracking of `range`
    // (an insertion point: its whole paragraph, to which `range` is widened) by `factor` copy-fit steps of
    // `style`, tracked as copy-fit changes, in one command sequence. Every new value is checked first: one out
    // of its range, or a justification triple out of order, shows an error alert and changes nothing. 1 then
    // (and for a run without one of the attributes or a failed application), with the global error code set.
    ErrorCode FitTextStyle(IVessaStyle* style, IVessaStyle::PellixStyleElement element, ITextModel* model,
                           RangeData& range, PMReal factor) const;

    // The copy-fit deltas by attribute class, in the style's units (percent, thousandths of an em).
    using Deltas = std::map<ClassID, PMReal>;
    // The new values of one run, read before anything changes.
    struct RunChange {
        RangeData run;
        AttributeChangeInfos changes;
    };

private:
    ErrorCode getStyleTypeData(IVessaStyle* style, IVessaStyle::PellixStyleElement element, PMReal factor,
                               Deltas* deltas) const;
    // The new values of `classes` on every run of `ranges`, each checked against its range and its triple;
    // 1 (with an alert for a value out of range) when one fails.
    ErrorCode validateStyleTypeData(const Deltas& deltas, const K2Vector<Host::TextRange>& ranges,
                                    const K2Vector<ClassID>& classes, const ITextModel* model,
                                    std::vector<RunChange>& changes) const;
};

// `classes` with, when they hold leading, the point size and the auto-leading factor added: a walk over runs of
// these classes gives runs of one automatic leading each (two paragraphs, or a larger word, of automatic leading
// differ there), so that a change of leading is made and recorded from each run's own value.
CORVANE_MODEL_EXPORT K2Vector<ClassID> WithAutomaticLeadingInputs(const K2Vector<ClassID>& classes);
