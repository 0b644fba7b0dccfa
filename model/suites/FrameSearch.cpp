// The frame-level searches: the next runt or overset text of a story, and of the document walked layer by
// layer, spread by spread and page item by page item from the frame that holds the selection. They select
// what they find and change nothing else.
#include "model/suites/FrameSearch.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/storytext/StoryText.h"
#include "model/suites/SuiteSelection.h"
#include "utils/BrqWidowUtils.h"

#include "db/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStoryThreads.h"
#include "ui/CAlert.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace corvane::model {
namespace {

InterfacePtr<ISelectionManager> ActiveSelection() {
    Utils<ISelectionUtils> utils;
    return InterfacePtr<ISelectionManager>(utils ? utils->QueryActiveSelection() : nullptr);
}

// The selected table and cells that an overset search continues behind.
struct SelectedCells {
    UID table;
    GridArea area;
};

SelectedCells TableToContinueBehind(ISelectionManager* selection, bool16 ignoreTable) {
    InterfacePtr<IVessaFitTypeSuite> suite(selection, UseDefaultIID());
    if (ignoreTable || !suite || !suite->CanGetSelectedTable()) return {};
    bool16 hasText = kFalse, isTextFrame = kFalse;
    suite->GetTextSelectionInformation(&hasText, &isTextFrame, nullptr, nullptr, nullptr);
    if (hasText && isTextFrame) {
        selection->DeselectAll();
        return {};
    }
    UIDRef table;
    GridArea area;
    if (suite->GetSelectedTable(table, area) != kSuccess) return {};
    return {table.GetUID(), area};
}

// A cell lies behind the area: a later row, or the same row and a later column.
bool IsBehind(const GridAddress& cell, const GridArea& area) {
    return area.IsZero() || cell.row > area.topRow || (cell.row == area.topRow && cell.col > area.leftCol);
}

// Selects the text of the first overset cell behind `area` (every cell for the zero area). The query
// composes the cell first, so a cell whose composition is out of date is not taken for overset.
bool16 selectFirstOversetInTable(ITextStoryThreadDict* dict, ITableModel* table, const UIDRef& story,
                                 const GridArea& area) {
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!dict || !table || !model) return kFalse;
    for (int32 n = 0; n < table->GetCellCount(); ++n) {
        const GridAddress cell = table->GetNthCell(n);
        if (!IsBehind(cell, area)) continue;
        InterfacePtr<ITextStoryThread> thread(table->QueryCellContentThread(cell));
        if (!thread || thread->GetTextStart() < 0) return kFalse;
        InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, thread->GetTextStart()));
        if (!parcels) return kFalse;
        if (!parcels->IsOverset()) continue;
        DeselectAll();
        return SelectText(story, RangeData(thread->GetTextStart(), thread->GetTextEnd())) ? kTrue : kFalse;
    }
    return kFalse;
}

// The tables of the story in thread order, searched for an overset cell (step 4 of the overset search).
bool16 SelectOversetCell(ITextModel* model, const UIDRef& story, const SelectedCells& selected, const int32* start) {
    InterfacePtr<ITextStoryThreadDictHier> hierarchy(model, UseDefaultIID());
    if (!hierarchy) return kFalse;
    const TextIndex s = start ? *start : 0;
    bool searchedOne = false;
    for (UID dict = hierarchy->GetFirstDictUID(); dict.IsValid(); dict = hierarchy->NextUID(dict)) {
        InterfacePtr<ITextStoryThreadDict> threads(story.GetDataBase(), dict, UseDefaultIID());
        if (!threads) break;
        InterfacePtr<ITableModel> table(threads, UseDefaultIID());
        if (!table) continue;
        // A table anchored in the story's overset text stands in no frame: none of its cells can be shown, and
        // the story's own overset, found after the tables, holds them.
        if (TextIndex first = -1, end = -1; DictionaryRange(model, dict, &first, &end)) {
            const TextIndex anchor = ReadingIndexOf(model, first);
            if (anchor >= 0 && !IsComposed(model, anchor)) continue;
        }
        GridArea area;
        if (!searchedOne) {
            if (selected.table.IsValid()) {
                if (dict != selected.table) continue;
                if (start) area = selected.area;
            } else {
                TextIndex first = -1, end = -1;
                if (!DictionaryRange(model, dict, &first, &end) || end < s) continue;
            }
        }
        searchedOne = true;
        if (selectFirstOversetInTable(threads, table, story, area)) return kTrue;
    }
    return kFalse;
}

// The page item (spline) that holds the story's last frame.
UIDRef LastFrameItem(ITextModel* model, const UIDRef& story) {
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    if (!frames || frames->GetFrameCount() < 1) return UIDRef();
    InterfacePtr<IMultiColumnTextFrame> last(frames->QueryNthFrame(frames->GetFrameCount() - 1));
    InterfacePtr<IHierarchy> hierarchy(last, UseDefaultIID());
    return hierarchy ? UIDRef(story.GetDataBase(), hierarchy->GetParentUID()) : UIDRef();
}

}  // namespace

bool16 SelectNextOrphan(const UIDRef& story, int32 maximum, int32* start) {
    const int32 s = start ? *start : 0;
    if (!ActiveSelection()) return kFalse;
    int32 first = -1, last = -1;
    if (BrqWidowUtils::FindNextWidow(story, s, maximum, &first, &last) != kSuccess || first < 0 || last < 0)
        return kFalse;
    DeselectAll();
    const TextIndex from = std::max(first, 0);
    // A runt that cannot be selected is not shown to the user: that is no success.
    return SelectText(story, RangeData(from, std::max(last, from))) ? kTrue : kFalse;
}

bool16 SelectNextOverset(const UIDRef& story, bool16 ignoreTable, int32* start) {
    return SelectOversetOf(story, ignoreTable, start, OversetFrom::kBehindSelection);
}

bool16 SelectOversetOf(const UIDRef& story, bool16 ignoreTable, int32* start, OversetFrom from) {
    InterfacePtr<ISelectionManager> selection = ActiveSelection();
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!selection || !model) return kFalse;
    const SelectedCells selected = TableToContinueBehind(selection, ignoreTable);
    if (SelectOversetCell(model, story, selected, start)) return kTrue;
    Utils<ICompositionUtils> composition;
    const UIDRef item = LastFrameItem(model, story);
    if (!composition || !composition->IsStoryOverset(model) || !item.GetUID().IsValid()) return kFalse;
    InterfacePtr<IPMUnknown> concrete(selection->QueryConcreteSelection(kTextSelectionBoss));
    InterfacePtr<ITextTarget> text(concrete, UseDefaultIID());
    if (from == OversetFrom::kBehindSelection && text &&
        selection->GetSelectionKind() == ISelectionManager::kTextSelected && text->GetTextModelRef() == story &&
        !selected.table.IsValid() && text->GetRange().End() >= model->GetPrimaryStoryThreadSpan() - 1)
        return kFalse;
    InterfacePtr<ILayoutSelectionSuite> layout(selection, UseDefaultIID());
    if (!layout) return kFalse;
    selection->DeselectAll();
    return layout->SelectPageItems(UIDList(item)) ? kTrue : kFalse;
}

}  // namespace corvane::model
