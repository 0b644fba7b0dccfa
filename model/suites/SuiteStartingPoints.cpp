// The concrete selection suite: where searches start and go round again. The boundary of a scope, the first
// text from a spread on, and the batch search of a scope started from the selection.
#include "model/suites/VessaSuiteCSB.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/storytext/ReadingOrder.h"
#include "model/storytext/StoryText.h"
#include "model/suites/SuiteSelection.h"

#include "app/IFrontViewUtils.h"
#include "db/IDocument.h"
#include "larchmoss/Accessors.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStoryList.h"
#include "text/IStoryThreads.h"
#include "ui/IControlView.h"

namespace corvane::model {
namespace {

using Runner = IPellixRuleRunner;

// The story a boundary is put in: the first (forward) or last (backward) story of the document in document
// scope, the selected story in the other scopes; the null reference when there is none.
UIDRef BoundaryStory(IDocument* document, const UIDRef& selected, IPellixRuleRunner::Direction direction,
                     IPellixRuleRunner::Scope scope) {
    if (scope != Runner::kDocumentScope) return selected;
    // The document's first or last story as a reader meets them, as the runner walks them.
    const ReadingOrder order(document);
    if (order.Stories().empty()) return UIDRef();
    return UIDRef(::GetDataBase(document),
                  direction == Runner::kBackward ? order.Stories().back() : order.Stories().front());
}

// The text of the story's last thread dictionary, [start, end).
bool LastThreadSpan(ITextModel* model, TextIndex* start, TextIndex* end) {
    InterfacePtr<ITextStoryThreadDictHier> hierarchy(model, UseDefaultIID());
    if (!hierarchy) return false;
    UID last = hierarchy->GetFirstDictUID();
    for (UID next = hierarchy->NextUID(last); next.IsValid(); next = hierarchy->NextUID(last)) last = next;
    return DictionaryRange(model, last, start, end);
}

struct Boundary {
    TextIndex start = -1;
    TextIndex end = -1;
};

Boundary Caret(TextIndex at) { return {at, at}; }

// Backward: the end of the scope.
Boundary BackwardBoundary(ITextModel* model, IPellixRuleRunner* runner, IPellixRuleRunner::Scope scope, TextIndex s,
                          TextIndex e) {
    const Host::TextRange selected = runner->GetSelectedRange();
    if (scope == Runner::kEndOfStoryScope) return {s, e - 1};
    if (scope != Runner::kSelectionScope) return Caret(e - 1);
    Host::TextRange first, last;
    runner->GetParagraphBoundary(selected, first, last);
    if (StartOf(first) == 0) return Caret(EndOf(selected));
    const TextIndex overset = OversetStartAt(model, LookupIndex(model, std::max(EndOf(selected), 0)));
    if (EndOf(last) == e || (overset >= 0 && EndOf(last) >= overset)) return {s, e};
    return Caret(EndOf(selected));
}

// Forward: the start of the scope.
Boundary ForwardBoundary(IPellixRuleRunner* runner, IPellixRuleRunner::Scope scope) {
    const Host::TextRange selected = runner->GetSelectedRange();
    if (scope == Runner::kEndOfStoryScope) return Caret(std::max(EndOf(selected), 0));
    if (scope == Runner::kSelectionScope) return {StartOf(selected) == 0 ? 1 : StartOf(selected), EndOf(selected)};
    return Caret(0);
}

}  // namespace

int32 VessaSuiteCSB::SelectBoundary(IDocument* document, Direction direction, Scope scope) const {
    if (scope == Runner::kStoryScope && HasLayoutTarget()) return 1;
    if (scope < Runner::kStoryScope || scope > Runner::kSelectionScope || !HasTextTarget() || !document) return 1;
    InterfacePtr<ITextTarget> text(this, UseDefaultIID());
    const UIDRef story = BoundaryStory(document, text->GetTextModelRef(), direction, scope);
    InterfacePtr<Runner> runner(document, UseDefaultIID());
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!runner || !model) return 1;
    // Story and document scopes go to the boundary of the story itself; the other scopes are bounded by the
    // runner's selected range, and need its composition to tell where the visible text ends.
    const bool whole = scope == Runner::kStoryScope || scope == Runner::kDocumentScope;
    const TextIndex index = EndOf(runner->GetSelectedRange());
    if (!whole && !InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(model, index))) return -1;
    Boundary boundary;
    if (direction == Runner::kBackward) {
        TextIndex s = -1, e = -1;
        if (!LastThreadSpan(model, &s, &e)) return 1;
        boundary = BackwardBoundary(model, runner, scope, s, e);
    } else {
        boundary = ForwardBoundary(runner, scope);
    }
    boundary.start = std::max(boundary.start, 0);
    boundary.end = std::max(boundary.end, boundary.start);
    return SelectText(story, RangeData(boundary.start, boundary.end)) ? 0 : 1;
}

namespace {

// The text of `ranges` that a reader meets first: the one whose start comes first in reading order; invalid
// when none holds a story.
Host::TextRange FirstInReadingOrder(const ReadingOrder& order, const K2Vector<Host::TextRange>& ranges) {
    const Host::TextRange* first = nullptr;
    for (const Host::TextRange& range : ranges) {
        if (!range.IsValid() || !::GetDataBase(range.GetModel()) || !::GetUID(range.GetModel()).IsValid()) continue;
        if (!first || order.PlaceOfSelection(range) < order.PlaceOfSelection(*first)) first = &range;
    }
    return first ? *first : Host::TextRange();
}

}  // namespace

Host::TextRange VessaSuiteCSB::findNextTextFrameRange(const UIDRef& spread) const {
    return FirstTextFromSpread(spread);
}

Host::TextRange FirstTextFromSpread(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    if (!db) return Host::TextRange();
    const larchmoss::Accessors accessors;
    K2Vector<UIDRef> spreads;
    if (accessors.GetAllSpreadsFromDocument(UIDRef(db, db->GetRootUID()), spreads) != kSuccess) return {};
    const auto at = std::find(spreads.begin(), spreads.end(), spread);
    if (at == spreads.end()) return Host::TextRange();
    InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID());
    const ReadingOrder order(document);
    const size_t first = size_t(at - spreads.begin());
    for (size_t k = 0; k < spreads.size(); ++k) {
        K2Vector<Host::TextRange> ranges;
        if (accessors.GetAllTextRangesOnSpread(spreads[(first + k) % spreads.size()], ranges) != kSuccess) continue;
        if (const Host::TextRange found = FirstInReadingOrder(order, ranges); found.IsValid()) return found;
    }
    return Host::TextRange();
}

UIDRef SpreadInView(IDocument* document) {
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    if (!spreads || spreads->GetSpreadCount() < 1) return UIDRef();
    // The front window shows the front document only: a spread of another document is none of this one's.
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front && front->GetFrontDocument() == document ? front->QueryFrontLayoutView()
                                                                                   : nullptr);
    const UID shown = view ? front->GetCurrentSpread(view.get()) : kInvalidUID;
    return UIDRef(::GetDataBase(document),
                  shown.IsValid() && spreads->GetSpreadIndex(shown) >= 0 ? shown : spreads->GetNthSpreadUID(0));
}

namespace {

// The front document's spread in view.
UIDRef FrontSpread() {
    Utils<IFrontViewUtils> front;
    return SpreadInView(front ? front->GetFrontDocument() : nullptr);
}

}  // namespace

ErrorCode VessaSuiteCSB::FindAllViolatedRules(IVessaStyle* style, Scope scope, Host::TextRange& range,
                                              int16 fixCurrentFirst) {
    if (!style || scope == Runner::kNoScope) return kFailure;
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections ? selections->QueryActiveSelection() : nullptr);
    InterfacePtr<IVessaFitTypeSuite> suite(manager, UseDefaultIID());
    if (!suite) return kFailure;
    const bool16 can =
        fixCurrentFirst ? suite->CanFixCurrentAndSelectNextRuleViolation() : suite->CanSelectNextRuleViolation(scope);
    if (can != kTrue) return kFailure;
    Utils<IPellixPrivateUtils> utils;
    if (ErrorCode verified = utils ? utils->VerifyPellixStyleContainsRules(style) : kFailure; verified != kSuccess)
        return verified;
    InterfacePtr<Runner> runner(QueryRunnerOfStyle(style));
    if (!runner) return kSuccess;
    if (fixCurrentFirst) runner->FixCurrentViolation();

    if (HasTextTarget()) {
        range = SelectedText();
        if (!range.IsValid()) return kSuccess;
    } else if (InterfacePtr<ITableTarget> table(this, UseDefaultIID()); table) {
        InterfacePtr<ITableTextModel> holder(table->GetModel(), UseDefaultIID());
        InterfacePtr<ITextModel> model(holder ? holder->QueryTextModel() : nullptr);
        if (!model) return kSuccess;
        range = CaretAt(model, 0);
    } else {
        const UIDRef spread = FrontSpread();
        if (!spread.GetDataBase()) return kSuccess;
        if (HasLayoutTarget() && !manager->SelectionExists() && scope != Runner::kDocumentScope) return kSuccess;
        int32 code = 0;
        const std::optional<Host::TextRange> start = PlaceToStartFrom(spread, scope, code);
        if (!start) return ErrorCode(static_cast<uint32>(code));
        InterfacePtr<ITextModel> model = ModelOf(*start);
        if (!model || !PutInsertionPointAt(UIDRef(::GetDataBase(model), ::GetUID(model)), start->Start()))
            return kSuccess;
        range = *start;
    }
    // A fix clears the runner's selected range: the search goes on from the selection the fix left.
    if (!IsUsable(runner->GetLastCheckedRange()) || !IsUsable(runner->GetSelectedRange()))
        runner->SetSelectedRange(range);
    if (scope == Runner::kDocumentScope) return runner->FindAllRuleViolationsInDocument(style, 0);
    range = runner->GetSelectedRange();
    return runner->FindRuleViolationsInRange(style, scope, range);
}

}  // namespace corvane::model
