// The concrete selection suite: copy-fit of the selection, what is selected, the selected table, and the
// frame-level searches started from the selection.
#include "model/suites/VessaSuiteCSB.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/suites/FrameSearch.h"
#include "model/suites/SuiteSelection.h"
#include "model/tracking/ChangeTrackers.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "larchmoss/Accessors.h"
#include "layout/ILayoutUtils.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/CAlert.h"

namespace corvane::model {
namespace {

// Hands the selected text, or the text of each selected text frame in turn, to `apply` (ErrorCode(model,
// range)). Text frames whose route to their text breaks end the walk; other page items are passed over. The
// result is that of the last call, or 1 when there was none.
template <class Apply>
ErrorCode ForSelectedText(const IPMUnknown* self, Apply apply) {
    // A text target wins: its range alone goes to apply and the layout target is not looked at; a
    // text target without a model fails at once.
    if (InterfacePtr<ITextTarget> text(self, UseDefaultIID()); text) {
        InterfacePtr<ITextModel> model(text->QueryTextModel());
        if (!model) return kFailure;
        RangeData range = text->GetRange();
        return apply(model.get(), range);
    }
    InterfacePtr<ILayoutTarget> layout(self, UseDefaultIID());
    if (!layout) return kFailure;
    // Starts as kFailure, so a layout selection holding no text frames reports failure.
    ErrorCode result = kFailure;
    const UIDList& items = layout->GetItemList();
    for (int32 i = 0; i < items.Length(); ++i) {
        // Example: items [frame A, picture, frame B] call apply for A, skip the picture, then call
        // it for B, and B's result is returned.
        if (PageItemType(items.GetRef(i)) != IPageItemTypeUtils::kTextFrame) continue;
        std::optional<FrameText> frame = TextOfFrameItem(items.GetRef(i));
        // Breaking rather than continuing keeps the result of frames already done, so frames after
        // a broken one are never reached.
        if (!frame) break;
        result = apply(frame->model.get(), frame->range);
    }
    return result;
}

}  // namespace

ErrorCode VessaSuiteCSB::FitType(IVessaStyle* style, IVessaStyle::PellixStyleElement element, PMReal factor) const {
    // The lambda captures style, element and factor by reference, and a fresh VessaTextStyleHelper
    // is made for each piece of text.
    return ForSelectedText(this, [&](ITextModel* model, RangeData& range) {
        return VessaTextStyleHelper().FitTextStyle(style, element, model, range, factor);
    });
}

ErrorCode VessaSuiteCSB::RestoreTextStyle() const {
    Utils<ICorvaneFacade> facade;
    // The facade is checked before the walk, so nothing is changed when it is missing; only
    // copy-fit changes are removed, rule-fix changes stay.
    if (!facade) return kFailure;
    return ForSelectedText(this, [&](ITextModel* model, RangeData& range) {
        return facade->RemovePellixChanges(Host::TextRange(model, range), IPellixChangesTracker::kCopyfitChanges);
    });
}

// Answers from the text target alone; a selection of text frames through the layout target gives
// kFalse here.
bool16 VessaSuiteCSB::CanFitType() const { return HasTextTarget() ? kTrue : kFalse; }

bool VessaSuiteCSB::HasTextTarget() const { return InterfacePtr<ITextTarget>(this, UseDefaultIID()) != nullptr; }

bool VessaSuiteCSB::HasLayoutTarget() const { return InterfacePtr<ILayoutTarget>(this, UseDefaultIID()) != nullptr; }

UIDRef VessaSuiteCSB::FirstSelectedItem() const {
    InterfacePtr<ILayoutTarget> layout(this, UseDefaultIID());
    // Only item 0 is ever returned, whatever else is selected.
    return layout && !layout->GetItemList().IsEmpty() ? layout->GetItemList().GetRef(0) : UIDRef();
}

Host::TextRange VessaSuiteCSB::SelectedText() const {
    InterfacePtr<ITextTarget> text(this, UseDefaultIID());
    InterfacePtr<ITextModel> model(text ? text->QueryTextModel() : nullptr);
    return model ? Host::TextRange(model, text->GetRange()) : Host::TextRange();
}

bool16 VessaSuiteCSB::IsTextOrTextFrameSelected() const {
    if (HasTextTarget()) return kTrue;
    // Only the first selected page item is tested: a picture selected first and a text frame
    // second answer kFalse.
    const UIDRef item = FirstSelectedItem();
    return item.GetUID().IsValid() && PageItemType(item) == IPageItemTypeUtils::kTextFrame ? kTrue : kFalse;
}

bool16 VessaSuiteCSB::CanGetSelectedTable() const {
    InterfacePtr<ITableTarget> table(this, UseDefaultIID());
    // A table reference needs both a database and a valid UID to count.
    return table && table->GetModel().GetDataBase() && table->GetModel().GetUID().IsValid() ? kTrue : kFalse;
}

ErrorCode VessaSuiteCSB::GetSelectedTable(UIDRef& table, GridArea& cells) const {
    // Without a table (text outside tables) there is nothing to report, and saying so is no success.
    if (!CanGetSelectedTable()) return kFailure;
    // target is not null here because CanGetSelectedTable just found it; table and cells are
    // written only on success.
    InterfacePtr<ITableTarget> target(this, UseDefaultIID());
    table = target->GetModel();
    cells = target->GetRange();
    return kSuccess;
}

UIDRef VessaSuiteCSB::getSelectedTextModel() const {
    if (InterfacePtr<ITextTarget> text(this, UseDefaultIID()); text) return text->GetTextModelRef();
    if (InterfacePtr<ITableTarget> table(this, UseDefaultIID()); table) {
        // A selected table leads to its story through the ITableTextModel of the table model.
        InterfacePtr<ITableTextModel> holder(table->GetModel(), UseDefaultIID());
        return holder ? holder->GetTextModelRef() : UIDRef();
    }
    const UIDRef item = FirstSelectedItem();
    if (!item.GetUID().IsValid()) return UIDRef();
    std::optional<FrameText> frame = TextOfFrameItem(item);
    return frame ? frame->story : UIDRef();
}

std::optional<PMReal> VessaSuiteCSB::SliderPosition(const Host::TextRange& text, const UIDRef& story) const {
    // The copy-fit level of the text, also where a rule fix changed a run of it (its tracker comes first).
    IPellixChangesTracker* tracker = GetCopyfitTracker(text);
    if (!tracker) return std::nullopt;
    // The style name table lives on the workspace of the story's database, and its current style
    // is looked up in that same database.
    InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(story.GetDataBase()));
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    if (!table) return std::nullopt;
    const UID current = table->GetCurrentStyle();
    InterfacePtr<IVessaStyle> style(story.GetDataBase(), current, UseDefaultIID());
    if (!current.IsValid() || !style) return std::nullopt;
    // The four copy-fit increments of the current style are what the tracker turns into a slider
    // count.
    return tracker->GetSliderCount(style->GetCopyfitIncrementWordSpacing(), style->GetCopyfitIncrementLetterSpacing(),
                                   style->GetCopyfitIncrementGlyphScaling(), style->GetCopyfitIncrementTracking());
}

void VessaSuiteCSB::GetTextSelectionInformation(bool16* hasText, bool16* isTextFrame, UIDRef* story, RangeData* range,
                                                PMReal* slider) const {
    if (!hasText) return;
    // Only the part of the selection that holds the text writes: a table or layout part called after the
    // text part must not take back what it said.
    Host::TextRange measured;
    UIDRef measuredStory;
    // range is written as soon as the model is found, while isTextFrame is left alone on this
    // path.
    if (InterfacePtr<ITextTarget> text(this, UseDefaultIID()); text) {
        InterfacePtr<ITextModel> model(text->QueryTextModel());
        if (!model) return;
        measuredStory = text->GetTextModelRef();
        if (range) *range = text->GetRange();
        measured = Host::TextRange(model, text->GetRange());
    } else {
        const UIDRef item = FirstSelectedItem();
        // As in IsTextOrTextFrameSelected, only the first selected item is considered, and it must
        // be a text frame.
        if (!item.GetUID().IsValid() || PageItemType(item) != IPageItemTypeUtils::kTextFrame) return;
        std::optional<FrameText> frame = TextOfFrameItem(item);
        if (!frame) return;
        if (isTextFrame) *isTextFrame = kTrue;
        measuredStory = frame->story;
        measured = Host::TextRange(frame->model, frame->range);
    }
    *hasText = kTrue;
    if (story) *story = measuredStory;
    // slider keeps the caller's value when there is no tracker, no name table or no valid current
    // style.
    if (!slider) return;
    if (std::optional<PMReal> position = SliderPosition(measured, measuredStory); position) *slider = *position;
}

int32 VessaSuiteCSB::SelectNextOverset(bool16& result) const {
    bool16 hasText = kFalse;
    UIDRef story;
    RangeData range(0, 1);
    // Only the frame path leaves range alone, so there the preset (0, 1) stands and the search
    // index becomes 2; a text selection whose end is 14 starts it at 15.
    GetTextSelectionInformation(&hasText, nullptr, &story, &range, nullptr);
    if (!hasText) {
        // Failure is reported both as return value 1 and through the global error code; result is
        // left untouched.
        ErrorUtils::PMSetGlobalErrorCode(kPellixNoTextSelectionError);
        return 1;
    }
    int32 index = range.End() + 1;
    result = corvane::model::SelectNextOverset(story, kFalse, &index);
    return 0;
}

int32 VessaSuiteCSB::SelectNextOrphan(int32 option, bool16& result) const {
    bool16 hasText = kFalse;
    UIDRef story;
    RangeData range(0, 1);
    GetTextSelectionInformation(&hasText, nullptr, &story, &range, nullptr);
    if (!hasText) {
        // Unlike SelectNextOverset, a missing text selection is shown to the user as an alert and
        // no global error code is set.
        CAlert::InformationAlert(PMString("No text frame selected!", PMString::kDontTranslateDuringCall));
        return 1;
    }
    int32 index = range.End() + 1;
    result = corvane::model::SelectNextOrphan(story, option, &index);
    return 0;
}

int32 VessaSuiteCSB::SelectNextOversetInDocument(IDocument* document, bool16& result) const {
    // The ErrorCode of the document search is returned as its raw value; result goes straight to
    // that search.
    return static_cast<int32>(corvane::model::SelectNextOversetInDocument(document, result).Get());
}

int32 VessaSuiteCSB::SelectNextOrphanInDocument(IDocument* document, int32 option, bool16& result) const {
    return static_cast<int32>(corvane::model::SelectNextOrphanInDocument(document, option, result).Get());
}

}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaSuiteCSB, kVessaSuiteCSBImpl);
