// What the selection asks of the user interface: the suites the active selection offers (0x19B on the utilities
// object), and bringing selected text into a layout view (the selection's hook, run by
// ITextSelectionSuite::ScrollSelectionIntoView).
#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "draw/LayoutWalk.h"
#include "layout/IHierarchy.h"
#include "layout/IWaxStrand.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "select/SelectionHooks.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "ui/IWidgetData.h"

#include <optional>

namespace host::ui {
namespace {

constexpr ImplementationID kSelectionSuiteUtilsImpl{0x70090045};

class SelectionSuiteUtils final : public CPMUnknown<ISelectionSuiteUtils> {
public:
    explicit SelectionSuiteUtils(IPMUnknown* boss) : CPMUnknown<ISelectionSuiteUtils>(boss) {}
    IPMUnknown* QueryActiveSelectionObject(PMIID iid) const override {
        Utils<ISelectionUtils> selections;
        InterfacePtr<ISelectionManager> selection(selections ? selections->QueryActiveSelection() : nullptr);
        InterfacePtr<IPMUnknown> object(selection, iid);
        return object.forget();
    }
    bool16 IsSuiteAvailable(const IPMUnknown* selection, PMIID suite) const override {
        InterfacePtr<IPMUnknown> offered(selection, suite);
        if (!offered) return kFalse;
        if (suite != IID_ITEXTSUITE) return kTrue;
        InterfacePtr<ITextSuite> text(selection, UseDefaultIID());
        return text->CanApplyToSelection();
    }
};

// A point of a spread: where a view scrolls to.
struct SpreadPoint {
    UID spread;
    PMPoint point;
};

// The middle of the line that holds `index` of the story (across its column, at the line's height), else of the
// last line the story's primary text shows: for overset text, and for text in a cell or a footnote that is not
// shown, whose lines come after the primary text's. None when no line of the story is laid out.
std::optional<SpreadPoint> LinePlace(IDataBase* db, const ITextModel* model, TextIndex index) {
    std::optional<SpreadPoint> lastShown;
    for (const host::draw::ParcelLines& parcel : host::draw::CollectStoryParcels(model)) {
        InterfacePtr<IHierarchy> item(db, parcel.frameItem, UseDefaultIID());
        const UID spread = item ? item->GetSpreadUID() : kInvalidUID;
        if (!spread.IsValid()) continue;
        for (const InterfacePtr<IWaxLine>& line : parcel.lines) {
            const PMReal middle = line->GetYPosition() - line->GetAscent() / 2 + line->GetDescent() / 2;
            const PMPoint inner((parcel.bounds.Left() + parcel.bounds.Right()) / 2, middle);
            const SpreadPoint place{spread, parcel.innerToSpread.Transform(inner)};
            if (index >= line->TextOrigin() && index < line->TextOrigin() + line->GetTextSpan()) return place;
            if (parcel.threadStart == 0) lastShown = place;
        }
    }
    return lastShown;
}

bool ScrollViewToText(IControlView* layoutView, const UIDRef& story, const RangeData& range) {
    InterfacePtr<ILayoutViewData> view(layoutView, IID_ILAYOUTVIEWDATA);
    InterfacePtr<IViewScale> scale(layoutView, IID_IVIEWSCALE);
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!view || !scale || !model || view->GetDocument().GetDataBase() != story.GetDataBase()) return false;
    const std::optional<SpreadPoint> place = LinePlace(story.GetDataBase(), model, range.Start());
    Utils<IFrontViewUtils> front;
    if (!place || !front) return false;
    InterfacePtr<ICommand> scroll(
        front->MakeScrollToPointCmd(layoutView, 0, 0, 0, scale->GetXScale(), place->point, place->spread));
    return scroll && CmdUtils::ProcessCommand(scroll) == kSuccess;
}

[[maybe_unused]] const bool gScrollsSelections = [] {
    host::select::SetScrollIntoViewHook(&ScrollViewToText);
    return true;
}();

}  // namespace
}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(SelectionSuiteUtils, kSelectionSuiteUtilsImpl);
HOST_ADDIN({kUtilsBoss, {{IID_ISELECTIONSUITEUTILS, kSelectionSuiteUtilsImpl}}});
