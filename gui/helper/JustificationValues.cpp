/*
 * Reads the ten justification values from text attributes, either at a story position or from
 * workspace defaults. It converts tracking for display, formats each value and writes the values
 * into the panel's boxes. Every function indexes the same slots: kValueClasses gives the attribute
 * class of slot i, VessaWidgets::ValueBox(i) gives its box, and JustificationValues::kTracking
 * marks the one slot stored in ems.
 */
#include "gui/helper/JustificationValues.h"

#include "gui/plugin/GuiIDs.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "text/IComposeScanner.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/TextIDs.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {
namespace {

// The order is the box order, with tracking last at index 9 to match kTracking. Any slot added
// here needs kCount and a value box to match, since ShowJustificationValues writes ValueBox(i) for
// every index below kCount.
constexpr ClassID kValueClasses[JustificationValues::kCount] = {
    kTextAttrWordSpaceMinBoss,   kTextAttrWordSpaceDesiredBoss,   kTextAttrWordSpaceMaxBoss,
    kTextAttrLetterSpaceMinBoss, kTextAttrLetterSpaceDesiredBoss, kTextAttrLetterSpaceMaxBoss,
    kTextAttrGlyphScaleMinBoss,  kTextAttrGlyphScaleDesiredBoss,  kTextAttrGlyphScaleMaxBoss,
    kTextAttrTrackingBoss};

// Tracking is stored in ems and shown in thousandths of an em.
PMReal Shown(int32 index, PMReal stored) { return index == JustificationValues::kTracking ? stored * 1000 : stored; }

// A missing attribute, or one without a real number, reads as 0.
PMReal RealOf(IPMUnknown* attribute) {
    InterfacePtr<ITextAttrRealNumber> real(attribute, UseDefaultIID());
    return real ? real->GetRealNumber() : PMReal(0);
}

}  // namespace

ClassID JustificationValueClass(int32 index) {
    // Indexes outside 0 to 9 give kInvalidClass.
    return index >= 0 && index < JustificationValues::kCount ? kValueClasses[index] : kInvalidClass;
}

JustificationValues ReadJustificationValues(const UIDRef& story, const RangeData& range) {
    JustificationValues result;
    // A story with no database, or a negative start, gives all zeros without reading anything.
    if (!story.GetDataBase() || range.Start() < 0) return result;
    InterfacePtr<IComposeScanner> scanner(story, UseDefaultIID());
    if (!scanner) return result;
    for (int32 i = 0; i < JustificationValues::kCount; ++i) {
        // Each attribute is asked for at the range's start only. Tracking stored there as 0.02 em
        // is shown as 20, whatever the rest of the range holds.
        InterfacePtr<IPMUnknown> attribute(
            scanner->QueryAttributeAt(range.Start(), range.Start(), kValueClasses[i], PMIID(ITextAttrRealNumber::kDefaultIID)));
        result.values[static_cast<size_t>(i)] = Shown(i, RealOf(attribute.get()));
    }
    return result;
}

JustificationValues ReadDefaultJustificationValues() {
    JustificationValues result;
    Utils<IFrontViewUtils> front;
    IDocument* document = front ? front->GetFrontDocument() : nullptr;
    InterfacePtr<IWorkspace> workspace;
    // The front document's workspace wins; the session's workspace is read only when there is no
    // front document.
    if (document) {
        workspace = InterfacePtr<IWorkspace>(document->GetDocWorkSpace(), UseDefaultIID());
    } else if (ISession* session = GetExecutionContextSession()) {
        workspace = InterfacePtr<IWorkspace>(session->QueryWorkspace());
    }
    InterfacePtr<ITextAttributes> defaults(workspace.get(), UseDefaultIID());
    // Without text attributes in the workspace, every value stays 0.
    if (!defaults) return result;
    for (int32 i = 0; i < JustificationValues::kCount; ++i) {
        InterfacePtr<IPMUnknown> attribute(defaults->QueryByClassID(kValueClasses[i], PMIID(ITextAttrRealNumber::kDefaultIID)));
        result.values[static_cast<size_t>(i)] = Shown(i, RealOf(attribute.get()));
    }
    return result;
}

PMString FormatJustificationValue(int32 index, const PMReal& value) {
    PMString text;
    if (index == JustificationValues::kTracking) {
        text.AppendNumber(value, ITextValue::kDefaultPrecision);
    } else {
        // Spacing and scaling are multiplied by 100 and given one decimal, so 1.125 shows as
        // "112.5%".
        text.AppendNumber(value * 100, 1, true, false);
        text.Append("%");
    }
    text.SetTranslatable(kFalse);
    return text;
}

void ShowJustificationValues(IPanelControlData* panel, const JustificationValues& values) {
    if (!panel) return;
    InterfacePtr<ITextControlData> boxes[JustificationValues::kCount];
    for (int32 i = 0; i < JustificationValues::kCount; ++i) {
        boxes[i] = InterfacePtr<ITextControlData>(panel->FindWidget(VessaWidgets::ValueBox(i)), UseDefaultIID());
        // Every box is found before any is written, so a missing box leaves all ten as they were
        // instead of some updated and some stale.
        if (!boxes[i]) return;
    }
    // Without notification: the panel hears its value boxes, and a box it writes must not make it write again.
    for (int32 i = 0; i < JustificationValues::kCount; ++i)
        boxes[i]->SetString(FormatJustificationValue(i, values.values[static_cast<size_t>(i)]), kTrue, kFalse);
}

}  // namespace corvane::gui
