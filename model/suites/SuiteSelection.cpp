/*
 * Carries out the helpers declared in SuiteSelection.h on the host's active selection. Each
 * selecting call fetches the active selection again and asks it for its text selection suite, so
 * nothing is cached between calls. A frame's text is read through the page item's hierarchy. The
 * only shared state is a counter of live SelfMadeSelection objects, which may nest.
 */
#include "model/suites/SuiteSelection.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"

#include <algorithm>

namespace corvane::model {
namespace {

// Number of SelfMadeSelection objects alive; nested ones each add one, so it is zero only once all
// are destroyed.
int gSelfMade = 0;

InterfacePtr<ISelectionManager> ActiveSelection() {
    Utils<ISelectionUtils> utils;
    return InterfacePtr<ISelectionManager>(utils ? utils->QueryActiveSelection() : nullptr);
}

}  // namespace

// An item without a database or a valid UID gets kOther without asking the utility.
int32 PageItemType(const UIDRef& item) {
    Utils<IPageItemTypeUtils> types;
    return types && item.GetDataBase() && item.GetUID().IsValid() ? types->GetPageItemType(item)
                                                                  : int32(IPageItemTypeUtils::kOther);
}

std::optional<FrameText> TextOfFrameItem(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, UseDefaultIID());
    // Only the hierarchy's first child is examined; a text frame under any later child is not
    // found.
    InterfacePtr<IHierarchy> child(hierarchy ? hierarchy->QueryChild(0) : nullptr);
    InterfacePtr<IMultiColumnTextFrame> frame(child, UseDefaultIID());
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return std::nullopt;
    const TextIndex start = frame->TextStart();
    const TextIndex end = start + frame->TextSpan();
    FrameText text{model, UIDRef(item.GetDataBase(), frame->GetTextModelUID()), RangeData()};
    // Worked: start -1 and span 5 give end 4 and the range [0, 4]; start 10 and span -3 give end
    // 7, clamped to [10, 10].
    text.range = RangeData(std::max(start, 0), std::max(std::max(end, start), 0));
    return text;
}

bool SelectText(const UIDRef& story, const RangeData& range) {
    InterfacePtr<ISelectionManager> selection = ActiveSelection();
    InterfacePtr<ITextSelectionSuite> text(selection, UseDefaultIID());
    return text && text->SetTextSelection(story, range, ITextSelectionSuite::kScrollIntoView, nullptr);
}

bool PutInsertionPointAt(const UIDRef& story, TextIndex index) {
    InterfacePtr<ISelectionManager> selection = ActiveSelection();
    InterfacePtr<ITextSelectionSuite> text(selection, UseDefaultIID());
    if (!text) return false;
    // The result of SetTextSelection below is ignored, so true means only that a text suite was
    // found.
    selection->DeselectAll();
    // The insertion point is where the search starts whether or not the view shows it.
    (void)text->SetTextSelection(story, RangeData(index, index), ITextSelectionSuite::kScrollIntoView, nullptr);
    return true;
}

void DeselectAll() {
    if (InterfacePtr<ISelectionManager> selection = ActiveSelection(); selection) selection->DeselectAll();
}

IPellixRuleRunner* QueryRunnerOfStyle(IVessaStyle* style) {
    Utils<IPellixPrivateUtils> utils;
    return utils ? utils->QueryRuleRunnerFromStyle(style) : nullptr;
}

IPellixRuleRunner* QueryRunnerOfDataBase(IDataBase* db) {
    if (!db) return nullptr;
    // The runner sits on the database's root object; forget() hands its reference to the caller,
    // who must release it.
    InterfacePtr<IPellixRuleRunner> runner(db, db->GetRootUID(), UseDefaultIID());
    return runner.forget();
}

SelfMadeSelection::SelfMadeSelection() { ++gSelfMade; }
SelfMadeSelection::~SelfMadeSelection() { --gSelfMade; }
bool SelfMadeSelection::InProgress() { return gSelfMade > 0; }

}  // namespace corvane::model
