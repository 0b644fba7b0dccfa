// The concrete selection suite: finding, fixing and selecting rule violations from the selection, and
// removing tracked changes by scope.
#include "model/suites/VessaSuiteCSB.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/storytext/StoryText.h"
#include "model/suites/SuiteSelection.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/ITableModel.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "select/ISuiteIntegration.h"
#include "text/IStoryThreads.h"

#include <algorithm>
#include <vector>

namespace corvane::model {
namespace {

using Runner = IPellixRuleRunner;

ErrorCode VerifyStyleHasRules(IVessaStyle* style) {
    Utils<IPellixPrivateUtils> utils;
    return utils ? utils->VerifyPellixStyleContainsRules(style) : kFailure;
}

// The text of a selection or end-of-story scope: each selected range, or from the first one's start to the end
// of the thread holding it (without the mark that ends the thread); none without a selection.
std::vector<Host::TextRange> ScopeParts(ITextModel* model, Runner::Scope scope, const std::vector<RangeData>& selected) {
    std::vector<Host::TextRange> parts;
    if (scope == Runner::kSelectionScope) {
        for (const RangeData& range : selected) parts.emplace_back(model, range);
    } else if (!selected.empty()) {
        if (const Host::TextRange rest = ThreadRangeFrom(model, selected.front().Start(), false); rest.IsValid())
            parts.push_back(rest);
    }
    return parts;
}

// Selects what a search found; a selection that cannot be made is a failure, since the user would not see
// what was found.
int32 SelectFound(const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return 1;
    SelfMadeSelection selfMade;
    return SelectText(UIDRef(::GetDataBase(model), ::GetUID(model)), range.GetRange()) ? 0 : 1;
}

// The parts of a whole story that a search covers: its primary text, and the footnotes and table cells that
// the document's find options include, as a document search takes them (each without the mark that
// ends its text).
std::vector<Host::TextRange> StoryParts(ITextModel* model) {
    std::vector<Host::TextRange> parts;
    const int32 span = model->GetPrimaryStoryThreadSpan();
    parts.emplace_back(model, RangeData(0, std::max(span - 1, 0)));
    InterfacePtr<IPellixPreferences> preferences(QuerySearchPreferences(::GetDataBase(model)));
    const bool footnotes = preferences && preferences->getStatusOfIncludeFootNotes();
    const bool tables = preferences && preferences->getStatusOfIsIncludeTables();
    StoryThreadInfo thread;
    for (TextIndex at = span; at < model->TotalLength(); at = thread.end) {
        if (!ThreadAt(model, at, &thread) || thread.end <= at) break;
        const TextKind kind = KindOfText(model, at);
        if ((kind == TextKind::kFootnote && footnotes) || (kind == TextKind::kTableCell && tables))
            parts.push_back(WithoutThreadEnd(Host::TextRange(model, RangeData(thread.start, thread.end))));
    }
    return parts;
}

// The text of each selected table cell, in text order, cells that follow each other in the text joined; none
// without selected cells.
std::vector<RangeData> SelectedCellTexts(const IPMUnknown* self) {
    std::vector<RangeData> texts;
    InterfacePtr<ITableTarget> target(self, UseDefaultIID());
    InterfacePtr<ITableModel> table(target ? target->GetModel() : UIDRef(), UseDefaultIID());
    if (!table) return texts;
    const GridArea cells = target->GetRange();
    for (int32 row = std::max(cells.topRow, 0); row < std::min(cells.bottomRow, table->GetRowCount()); ++row)
        for (int32 col = std::max(cells.leftCol, 0); col < std::min(cells.rightCol, table->GetColumnCount()); ++col) {
            InterfacePtr<ITextStoryThread> thread(table->QueryCellContentThread(GridAddress{row, col}));
            if (!thread || thread->GetTextStart() < 0) continue;
            const RangeData text(thread->GetTextStart(), thread->GetTextEnd());
            // A cell that spans several places of the grid is taken once.
            if (std::find(texts.begin(), texts.end(), text) != texts.end()) continue;
            texts.push_back(text);
        }
    std::sort(texts.begin(), texts.end(), [](const RangeData& a, const RangeData& b) { return a.Start() < b.Start(); });
    std::vector<RangeData> joined;
    for (const RangeData& text : texts) {
        if (!joined.empty() && joined.back().End() == text.Start())
            joined.back() = RangeData(joined.back().Start(), text.End());
        else
            joined.push_back(text);
    }
    return joined;
}

// Finds (and fixes) the violations of the parts; the runner hears to notify after the last one.
ErrorCode SearchParts(Runner* runner, IVessaStyle* style, const std::vector<Host::TextRange>& parts, int16 fix) {
    ErrorCode result = kSuccess;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int16 notify = i + 1 == parts.size() ? 1 : 0;
        result = fix ? runner->FindAndFixAllRuleViolationsInRange(parts[i], style, notify)
                     : runner->FindAllRuleViolationsInRange(parts[i], style, notify);
        if (result != kSuccess) break;
    }
    return result;
}

}  // namespace

bool16 VessaSuiteCSB::CanFixFoundRuleViolations() const {
    const UIDRef story = getSelectedTextModel();
    if (!story.GetDataBase() || !story.GetUID().IsValid()) return kFalse;
    InterfacePtr<Runner> runner(QueryRunnerOfDataBase(story.GetDataBase()));
    // Something waits to be fixed: what the last step search found, or the violation a step shows.
    return runner && runner->GetRuleViolationCount() > 0 ? kTrue : kFalse;
}

bool16 VessaSuiteCSB::CanFixCurrentAndSelectNextRuleViolation() const { return CanFixFoundRuleViolations(); }

ErrorCode VessaSuiteCSB::FixFoundRuleViolations(IVessaStyle* style) const {
    InterfacePtr<Runner> runner(QueryRunnerOfStyle(style));
    return runner ? runner->FixFoundRuleViolations() : kFailure;
}

namespace {
bool16 AnyDocumentOpen() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application && application->CountDocuments() > 0 ? kTrue : kFalse;
}
}  // namespace

bool16 VessaSuiteCSB::CanSelectNextRuleViolation(Scope scope) const {
    if (scope == Runner::kDocumentScope) return AnyDocumentOpen();
    if (scope == Runner::kNoScope) return kFalse;
    return IsTextOrTextFrameSelected();
}

bool16 VessaSuiteCSB::CanFindAllRuleViolations(Scope scope) const {
    if (scope == Runner::kDocumentScope) return AnyDocumentOpen();
    if (scope == Runner::kStoryScope || scope == Runner::kEndOfStoryScope || scope == Runner::kSelectionScope)
        return IsTextOrTextFrameSelected();
    return kFalse;
}

std::optional<Host::TextRange> VessaSuiteCSB::PlaceToStartFrom(const UIDRef& spread, Scope scope,
                                                                int32& result) const {
    // A selected picture shows no text: a document search then starts from the spread as with nothing
    // selected.
    const UIDRef item = FirstSelectedItem();
    if (HasLayoutTarget() && item.GetUID().IsValid() && PageItemType(item) == IPageItemTypeUtils::kTextFrame) {
        std::optional<FrameText> frame = TextOfFrameItem(item);
        if (!frame) return std::nullopt;
        return CaretAt(frame->model, 0);
    }
    if (scope != Runner::kDocumentScope) return std::nullopt;
    // The spread's first text as a reader meets it: the search goes on from the page the user looks at.
    const Host::TextRange first = findNextTextFrameRange(spread);
    InterfacePtr<ITextModel> model = ModelOf(first);
    if (!model) {
        result = kPellixFinishedSearching.Get();
        return std::nullopt;
    }
    return CaretAt(model, first.Start());
}

int32 VessaSuiteCSB::SelectNextRuleViolation(IVessaStyle* style, const UIDRef& spread, Direction direction, Scope scope,
                                             int32& result) {
    result = 1;
    if (!style) return 1;
    result = static_cast<int32>(VerifyStyleHasRules(style).Get());
    if (result != 0) return result == 1 ? 1 : 0;
    Host::TextRange range = SelectedText();
    if (!HasTextTarget()) {
        const std::optional<Host::TextRange> start = PlaceToStartFrom(spread, scope, result);
        if (!start) return result == 1 ? 1 : 0;
        InterfacePtr<ITextModel> model = ModelOf(*start);
        if (!model) return 0;
        {
            SelfMadeSelection selfMade;
            if (!PutInsertionPointAt(UIDRef(::GetDataBase(model), ::GetUID(model)), start->Start())) return 0;
        }
        range = *start;
    } else if (!range.IsValid()) {
        return 0;
    }
    if (InterfacePtr<Runner> runner(QueryRunnerOfStyle(style)); runner) {
        result = static_cast<int32>(runner->FindNextRuleViolation(range, style, direction, scope).Get());
        if (result != 0) return result == 1 ? 1 : 0;
    }
    result = SelectFound(range);
    return result == 1 ? 1 : 0;
}

int32 VessaSuiteCSB::FixCurrentAndSelectNextRuleViolation(IVessaStyle* style, Direction direction, Scope scope,
                                                          int32& result) {
    result = 1;
    if (!style || !HasTextTarget()) return 1;
    Host::TextRange range = SelectedText();
    InterfacePtr<Runner> runner(QueryRunnerOfStyle(style));
    if (!runner || !range.IsValid()) return 1;
    result = static_cast<int32>(runner->FixAndFindNext(range, style, direction, scope).Get());
    if (result != 0) return result == 1 ? 1 : 0;
    result = SelectFound(range);
    return result == 1 ? 1 : 0;
}

ErrorCode VessaSuiteCSB::FindAllRuleViolations(IVessaStyle* style, IDocument* document, Scope scope, int16 fix,
                                               int16) const {
    if (!style || !document) return kFailure;
    if (ErrorCode verified = VerifyStyleHasRules(style); verified != kSuccess) return verified;
    const UIDRef story = getSelectedTextModel();
    Host::TextRange remembered;
    if (HasTextTarget()) {
        InterfacePtr<ITextFocus> focus(this, UseDefaultIID());
        if (!focus) return kSuccess;
        remembered = focus->GetTextRange();
    }
    InterfacePtr<Runner> runner(document, UseDefaultIID());
    if (!runner) return kSuccess;
    ErrorCode result = kSuccess;
    if (scope == Runner::kDocumentScope) {
        result = fix ? runner->FindAndFixAllRuleViolationsInDocument(style, 1)
                     : runner->FindAllRuleViolationsInDocument(style, 1);
    } else {
        InterfacePtr<ITextModel> model(story, UseDefaultIID());
        if (!model) return kSuccess;
        // The parts are searched one by one into one list: what an earlier search found goes first. A search
        // looks through the whole story; a fix changes only what the scope holds: the selected text, or the
        // text from the selection's start to the end of its thread, as the panel counts what is left there.
        runner->ResetRuleViolationStates();
        const bool scoped = fix && (scope == Runner::kSelectionScope || scope == Runner::kEndOfStoryScope);
        const std::vector<RangeData> selected = scoped ? SelectedRanges() : std::vector<RangeData>();
        result = SearchParts(runner, style, scoped ? ScopeParts(model, scope, selected) : StoryParts(model), fix);
        // The selection the fix worked from is the one the search of its scope then counts what is left in (a
        // selection the user made before a search showed what it found would otherwise be counted).
        if (!selected.empty()) runner->SetSelectedRange(Host::TextRange(model, selected.front()));
    }
    InterfacePtr<ITextModel> model = ModelOf(remembered);
    if (remembered.IsValid() && model && InterfacePtr<ITextModel>(story, UseDefaultIID())) {
        // Putting the user's selection back is the suite's own change: the runner keeps what it found.
        SelfMadeSelection selfMade;
        // A selection that cannot be put back (its text went) leaves the search's outcome as it is.
        (void)SelectText(UIDRef(::GetDataBase(model), ::GetUID(model)), remembered.GetRange());
    }
    return result;
}

ErrorCode VessaSuiteCSB::SelectionChanged(IVessaStyle* style) const {
    InterfacePtr<Runner> runner(QueryRunnerOfStyle(style));
    if (!runner) return kFailure;
    // The suite's own selection changes (a found violation selected, the user's selection put back) are no
    // change of the user's mind.
    if (SelfMadeSelection::InProgress()) return kSuccess;
    Host::TextRange range;
    if (HasTextTarget())
        range = SelectedText();
    else if (InterfacePtr<ITableTarget>(this, UseDefaultIID()))
        range = runner->GetLastCheckedRange();
    runner->SelectionChanged(range);
    return kSuccess;
}

bool16 VessaSuiteCSB::isTextHighlighted() const {
    InterfacePtr<ITextFocus> focus(this, UseDefaultIID());
    if (!HasTextTarget() || !focus) return kFalse;
    const Host::TextRange range = focus->GetTextRange();
    return range.IsValid() && range.Start() != range.End() ? kTrue : kFalse;
}

bool16 VessaSuiteCSB::CanRemovePellixChangesFromSelectedContext() const {
    return IsTextOrTextFrameSelected() || InterfacePtr<ITableTarget>(this, UseDefaultIID()) ? kTrue : kFalse;
}

std::vector<RangeData> VessaSuiteCSB::SelectedRanges() const {
    std::vector<RangeData> selection;
    if (HasTextTarget()) {
        InterfacePtr<ITextFocus> focus(this, UseDefaultIID());
        // A range starting before the text is never passed on.
        if (focus && focus->GetCurrentRange().Start() >= 0) selection.push_back(focus->GetCurrentRange());
    }
    if (!selection.empty()) return selection;
    if (std::optional<FrameText> frame = TextOfFrameItem(FirstSelectedItem()); frame) return {frame->range};
    return SelectedCellTexts(this);
}

ErrorCode VessaSuiteCSB::RemovePellixChangesFromStoryOrSelectionOrEndOfStory(Scope scope) const {
    const UIDRef story = getSelectedTextModel();
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    Utils<ICorvaneFacade> facade;
    if (!model || !facade) return kFailure;
    if (scope != Runner::kSelectionScope && scope != Runner::kEndOfStoryScope && scope != Runner::kStoryScope)
        return kFailure;
    if (HasTextTarget() && !InterfacePtr<ITextFocus>(this, UseDefaultIID())) return kFailure;
    // Without any selected text the selection is the whole story.
    std::vector<RangeData> selection = SelectedRanges();
    if (selection.empty()) selection.push_back(RangeData(0, model->TotalLength()));
    if (scope == Runner::kEndOfStoryScope) selection = {RangeData(selection.front().Start(), model->TotalLength())};
    if (scope == Runner::kStoryScope) selection = {RangeData(0, model->TotalLength())};
    // The pieces of the selection are one undo step; the first failure is the result.
    CmdUtils::SequenceContext sequence(PMString("0xBA400kRemovePellixChangesSequenceKey"));
    ErrorCode result = kSuccess;
    for (const RangeData& range : selection) {
        const ErrorCode removed =
            facade->RemovePellixChanges(Host::TextRange(model, range), IPellixChangesTracker::kRuleFixChanges);
        if (result == kSuccess) result = removed;
    }
    return result;
}

}  // namespace corvane::model
