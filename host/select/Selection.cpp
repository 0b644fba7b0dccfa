// The abstract selection of a document, its concrete text, layout and table selections, and the suites that
// change it.
#include "select/ISelection.h"
#include "select/ISuiteIntegration.h"
#include "select/SelectionHooks.h"

#include "cmd/CommandProcessor.h"
#include "layout/IHierarchy.h"
#include "notify/ISubject.h"
#include "notify/NotifyIDs.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace host::select {
namespace {

class SelectionManager;

// The scroll hook stays null until SetScrollIntoViewHook sets it, and while it is null both scroll
// methods of the text selection suite return false.
host::select::ScrollIntoViewHook& ScrollHook() {
    static host::select::ScrollIntoViewHook hook = nullptr;
    return hook;
}

// Selections whose selected text changed while commands ran: they broadcast when the outermost one ends.
std::vector<InterfacePtr<ISubject>>& PendingAttributeChanges() {
    // The list is allocated and never deleted, so it is never destroyed, even at program exit.
    static auto* pending = new std::vector<InterfacePtr<ISubject>>;  // emptied at every outermost end
    return *pending;
}

void BroadcastAttributeChanges() {
    // Swapping the list out first means that a broadcast which runs commands queues into a fresh
    // list instead of the one being walked here.
    std::vector<InterfacePtr<ISubject>> pending;
    pending.swap(PendingAttributeChanges());
    for (auto& subject : pending) subject->ModelChange(kSelectionAttributesChangedMessage, IID_ISELECTIONATTRIBUTES);
}

// This registers the outermost-end handler once, when this file's statics are initialized.
[[maybe_unused]] const bool gBroadcastsAttributeChanges = [] {
    host::cmd::CommandProcessor::AddOutermostEndHandler(&BroadcastAttributeChanges);
    return true;
}();

// Listens to the story of the selected text for changes under the selection.
class SelectedTextListener final : public ITextModelListener {
public:
    // The selection is not held. The listener is a member of the SelectionManager it points to, so
    // it never outlives that selection.
    explicit SelectedTextListener(const IPMUnknown* selection) : fSelection(selection) {}
    // Passing nil detaches the listener from the story it still listens to.
    ~SelectedTextListener() override { Listen(nullptr, RangeData()); }
    // The range is always replaced, but the listener re-registers only when the story differs, and
    // it leaves the old story before joining the new one.
    void Listen(ITextModel* model, const RangeData& range) {
        fRange = range;
        if (model == fModel) return;
        if (fModel) fModel->RemoveListener(this);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    void TextChanged(const ITextModel*, TextIndex start, int32 length, int32 delta) override {
        // A deletion with zero length still covers one character. For example, start 10, length 0,
        // delta -3 gives end 11, and start 10, length 5 gives end 15.
        const TextIndex end = start + std::max(length, delta < 0 ? 1 : 0);
        // Both ends are inclusive, so a change that only touches the selection counts. For a
        // selection of 12..20, a change at 20 counts and one over 5..10 does not. For a caret at
        // 12, an insertion at 12 counts.
        if (end < fRange.Start() || start > fRange.End()) return;
        InterfacePtr<ISubject> subject(fSelection, IID_ISUBJECT);
        auto& pending = PendingAttributeChanges();
        // Each selection is queued at most once until the outermost command ends, so it broadcasts
        // one message however many changes hit it.
        if (!subject || std::find(pending.begin(), pending.end(), subject) != pending.end()) return;
        // With no command open there is no outermost end to wait for, so the message goes out at
        // once.
        if (!host::cmd::CommandProcessor::IsOpen()) {
            subject->ModelChange(kSelectionAttributesChangedMessage, IID_ISELECTIONATTRIBUTES);
            return;
        }
        pending.push_back(subject);
    }
    void ModelGoing(const ITextModel*) override { fModel = nullptr; }  // the story has removed the listener

private:
    const IPMUnknown* fSelection;
    ITextModel* fModel = nullptr;  // not held: a story tells its listeners when it goes
    RangeData fRange;
};

// The selection keeps its kind in fKind and creates the concrete selections lazily in fConcrete.
// Every change of kind goes through Empty and Broadcast, which also re-aim the text listener.
class SelectionManager final : public CPMUnknown<ISelectionManager> {
public:
    explicit SelectionManager(IPMUnknown* boss) : CPMUnknown<ISelectionManager>(boss), fListener(this) {}

    // The database is looked up from the document on every call, so it turns nil as soon as
    // SetDocument(nullptr) runs.
    IDataBase* GetDataBase() const override { return fDocument ? ::GetDataBase(fDocument) : nullptr; }
    // Once the document is gone, the kind reads as nothing selected even while fKind still holds
    // the old kind.
    SelectionKind GetSelectionKind() const override { return GetDataBase() ? fKind : kNothingSelected; }
    bool16 SelectionExists() const override { return GetSelectionKind() != kNothingSelected; }
    IPMUnknown* QueryConcreteSelection(ClassID cls) const override {
        // What a closed document's selection named is gone.
        if (!GetDataBase() && fKind != kNothingSelected) const_cast<SelectionManager*>(this)->Forget();
        for (size_t i = 0; i < kConcreteClasses.size(); ++i) {
            if (kConcreteClasses[i] != cls) continue;
            // The concrete selection is created on first request and kept for the life of this
            // selection.
            if (!fConcrete[i]) fConcrete[i].reset(CreateObject(cls, IID_IUNKNOWN));
            InterfacePtr<IPMUnknown> copy = fConcrete[i];
            // The copy adds the reference that the caller receives, while fConcrete keeps its own.
            return copy.forget();
        }
        return nullptr;
    }
    IPMUnknown* QueryActiveConcreteSelection() const override {
        const SelectionKind kind = GetSelectionKind();
        // The kind minus one indexes kConcreteClasses: 1 selects text, 2 layout and 3 table.
        return kind == kNothingSelected ? nullptr : QueryConcreteSelection(kConcreteClasses[size_t(kind) - 1]);
    }
    void DeselectAll() override {
        // Deselecting an empty selection broadcasts nothing.
        if (fKind == kNothingSelected) return;
        Empty(kNothingSelected);
        fKind = kNothingSelected;
        Broadcast();
    }
    void SetDocument(const IPMUnknown* document) override {
        fDocument = document;
        // Detaching clears the kind and the targets and stops listening, but sends no broadcast.
        if (!document) {
            Forget();
            fListener.Listen(nullptr, RangeData());
        }
    }
    void SetActiveKind(SelectionKind kind) override {
        // This broadcasts even when the kind and the contents are unchanged. The suites filter out
        // repeated selections before they call it.
        Empty(kind);
        fKind = kind;
        Broadcast();
    }

private:
    // Used where no message may go out: on detach and when a closed document's selection is first
    // queried.
    void Forget() {
        fKind = kNothingSelected;
        Empty(kNothingSelected);
    }

    // The order must match SelectionKind values 1 to 3, because QueryActiveConcreteSelection
    // indexes this array with kind - 1.
    static constexpr std::array<ClassID, 3> kConcreteClasses{kTextSelectionBoss, kLayoutSelectionBoss,
                                                             kTableSelectionBoss};

    // The concrete selection of `cls` if it was made, without a reference: one never made holds nothing.
    const IPMUnknown* Made(ClassID cls) const {
        const auto at = std::find(kConcreteClasses.begin(), kConcreteClasses.end(), cls);
        return at == kConcreteClasses.end() ? nullptr : fConcrete[size_t(at - kConcreteClasses.begin())].get();
    }

    // Empties every concrete selection made so far but the one of `keep`. It makes none: emptying runs when the
    // document goes too, and a selection made then would outlive it.
    void Empty(SelectionKind keep) {
        // For example, keeping kTableSelected clears the text and layout targets that exist and
        // leaves the table cells as they are.
        if (keep != kTextSelected)
            if (InterfacePtr<ITextTarget> text(Made(kTextSelectionBoss), UseDefaultIID()); text)
                text->Set(UIDRef(), RangeData());
        if (keep != kLayoutSelected)
            if (InterfacePtr<ILayoutTarget> items(Made(kLayoutSelectionBoss), UseDefaultIID()); items)
                items->Set(UIDList());
        if (keep != kTableSelected)
            if (InterfacePtr<ITableTarget> cells(Made(kTableSelectionBoss), UseDefaultIID()); cells)
                cells->Set(UIDRef(), GridArea());
    }
    void Broadcast() {
        // Only a text selection keeps the listener on a story. For any other kind, the listener
        // receives nil and leaves its story.
        InterfacePtr<ITextTarget> text(fKind == kTextSelected ? Made(kTextSelectionBoss) : nullptr, UseDefaultIID());
        InterfacePtr<ITextModel> model(text ? text->QueryTextModel() : nullptr);
        fListener.Listen(model, text ? text->GetRange() : RangeData());
        InterfacePtr<ISubject> subject(this, UseDefaultIID());
        // The listener is re-aimed before the message goes out, so observers that react by editing
        // the text are already covered by it.
        if (subject) subject->ModelChange(kSelectionChangedMessage, IID_ISELECTIONMANAGER, this);
    }

    // The document is not held, which is why DocumentSelection must clear it when it goes.
    const IPMUnknown* fDocument = nullptr;
    SelectionKind fKind = kNothingSelected;
    // This is mutable because the const query fills it lazily.
    mutable std::array<InterfacePtr<IPMUnknown>, 3> fConcrete;
    SelectedTextListener fListener;
};

class TextTarget final : public CPMUnknown<ITextTarget> {
public:
    explicit TextTarget(IPMUnknown* boss) : CPMUnknown<ITextTarget>(boss) {}
    ITextModel* QueryTextModel() const override {
        InterfacePtr<ITextModel> model(fStory, UseDefaultIID());
        return model.forget();
    }
    UIDRef GetTextModelRef() const override { return fStory; }
    // While no valid story is set, a stale range is never reported.
    RangeData GetRange() const override { return fStory.GetUID().IsValid() ? fRange : RangeData(); }
    // No checks are made here. The suites validate the story and the range before they call Set.
    void Set(const UIDRef& story, const RangeData& range) override {
        fStory = story;
        fRange = range;
    }

private:
    UIDRef fStory;
    RangeData fRange;
};

class LayoutTarget final : public CPMUnknown<ILayoutTarget> {
public:
    explicit LayoutTarget(IPMUnknown* boss) : CPMUnknown<ILayoutTarget>(boss) {}
    const UIDList& GetItemList() const override { return fItems; }
    void Set(const UIDList& items) override { fItems = items; }

private:
    UIDList fItems;
};

class TableTarget final : public CPMUnknown<ITableTarget> {
public:
    explicit TableTarget(IPMUnknown* boss) : CPMUnknown<ITableTarget>(boss) {}
    UIDRef GetModel() const override { return fTable; }
    GridArea GetRange() const override { return fCells; }
    void Set(const UIDRef& table, const GridArea& cells) override {
        fTable = table;
        fCells = cells;
    }

private:
    UIDRef fTable;
    GridArea fCells;
};

// The concrete target `I` of the abstract selection `self`, with the manager.
template <class I>
InterfacePtr<I> TargetOf(const IPMUnknown* self, ClassID cls, InterfacePtr<ISelectionManager>& manager) {
    // The manager is set even when no target is returned. A non-nil target implies a manager with
    // a database, so callers may use it after testing the target.
    manager = InterfacePtr<ISelectionManager>(self, UseDefaultIID());
    InterfacePtr<IPMUnknown> concrete(manager && manager->GetDataBase() ? manager->QueryConcreteSelection(cls)
                                                                        : nullptr);
    return InterfacePtr<I>(concrete, UseDefaultIID());
}

class TextSelectionSuite final : public CPMUnknown<ITextSelectionSuite> {
public:
    explicit TextSelectionSuite(IPMUnknown* boss) : CPMUnknown<ITextSelectionSuite>(boss) {}
    // The scroll choice and the key focus are accepted but not used.
    bool16 SetTextSelection(const UIDRef& story, const RangeData& range, ScrollChoice, const RangeData*) override {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ITextTarget> text = TargetOf<ITextTarget>(this, kTextSelectionBoss, manager);
        if (!text || story.GetDataBase() != manager->GetDataBase()) return kFalse;
        InterfacePtr<ITextModel> model(story, UseDefaultIID());
        // The end may equal the total length. For a story of length 50, the range 50..50 (a caret
        // at the end) is accepted and 48..51 is refused.
        if (!model || range.Start() < 0 || range.End() > model->TotalLength()) return kFalse;
        // Selecting what is selected already returns true without emptying or broadcasting.
        if (manager->GetSelectionKind() == ISelectionManager::kTextSelected && text->GetTextModelRef() == story &&
            text->GetRange() == range)
            return kTrue;
        // The target is set before SetActiveKind, so Empty keeps it and Broadcast aims the
        // listener at the new story and range.
        text->Set(story, range);
        manager->SetActiveKind(ISelectionManager::kTextSelected);
        return kTrue;
    }
    bool16 ScrollSelectionIntoView(IControlView* layoutView) override {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ITextTarget> text = TargetOf<ITextTarget>(this, kTextSelectionBoss, manager);
        if (!text || !layoutView || !ScrollHook() || manager->GetSelectionKind() != ISelectionManager::kTextSelected)
            return kFalse;
        // The hook receives the story and the whole selected range. The selection itself is left
        // unchanged.
        return ScrollHook()(layoutView, text->GetTextModelRef(), text->GetRange()) ? kTrue : kFalse;
    }
    bool16 ScrollSelectedStoryIntoView(IControlView* layoutView, TextIndex index) override {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ITextTarget> text = TargetOf<ITextTarget>(this, kTextSelectionBoss, manager);
        if (!text || !layoutView || !ScrollHook() || manager->GetSelectionKind() != ISelectionManager::kTextSelected)
            return kFalse;
        InterfacePtr<ITextModel> model(text->GetTextModelRef(), UseDefaultIID());
        // The index may equal the total length, and it is passed as a caret range index..index.
        if (!model || index < 0 || index > model->TotalLength()) return kFalse;
        return ScrollHook()(layoutView, text->GetTextModelRef(), RangeData(index, index)) ? kTrue : kFalse;
    }
};

// The text suite on the abstract selection: text operations act on selected text and at an insertion point.
class TextSuite final : public CPMUnknown<ITextSuite> {
public:
    explicit TextSuite(IPMUnknown* boss) : CPMUnknown<ITextSuite>(boss) {}
    bool16 CanApplyToSelection() const override {
        InterfacePtr<ISelectionManager> manager(this, UseDefaultIID());
        // This is true for a caret as well, because an insertion point is also kind kTextSelected.
        return manager && manager->GetSelectionKind() == ISelectionManager::kTextSelected;
    }
};

// The abstract selection's text focus: the text selection's while text is selected.
class SelectionTextFocus final : public CPMUnknown<ITextFocus> {
public:
    explicit SelectionTextFocus(IPMUnknown* boss) : CPMUnknown<ITextFocus>(boss) {}
    ITextModel* QueryModel() const override {
        InterfacePtr<ITextFocus> focus = TextSelectionFocus();
        return focus ? focus->QueryModel() : nullptr;
    }
    RangeData GetCurrentRange() const override {
        InterfacePtr<ITextFocus> focus = TextSelectionFocus();
        return focus ? focus->GetCurrentRange() : RangeData();
    }
    Host::TextRange GetTextRange() const override {
        InterfacePtr<ITextFocus> focus = TextSelectionFocus();
        return focus ? focus->GetTextRange() : Host::TextRange();
    }

private:
    // The text selection's own focus is read on each call, and it counts only while the kind is
    // text.
    InterfacePtr<ITextFocus> TextSelectionFocus() const {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ITextFocus> focus = TargetOf<ITextFocus>(this, kTextSelectionBoss, manager);
        if (!focus || manager->GetSelectionKind() != ISelectionManager::kTextSelected) return {};
        return focus;
    }
};

class LayoutSelectionSuite final : public CPMUnknown<ILayoutSelectionSuite> {
public:
    explicit LayoutSelectionSuite(IPMUnknown* boss) : CPMUnknown<ILayoutSelectionSuite>(boss) {}
    bool16 SelectPageItems(const UIDList& items) override {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ILayoutTarget> target = TargetOf<ILayoutTarget>(this, kLayoutSelectionBoss, manager);
        if (!target) return kFalse;
        // An empty list deselects before any database check, so it succeeds even for a closed
        // document's selection as long as the target exists.
        if (items.IsEmpty()) {
            manager->DeselectAll();
            return kTrue;
        }
        if (items.GetDataBase() != manager->GetDataBase()) return kFalse;
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), UseDefaultIID());
            // An item must have IHierarchy and must appear first at its own index. For [A, B, A],
            // index 2 finds A at 0 and the request is refused.
            if (!item || items.Location(items.At(i)) != i) return kFalse;
        }
        // The comparison depends on order, so the same items in another order count as a new
        // selection and broadcast.
        if (manager->GetSelectionKind() == ISelectionManager::kLayoutSelected &&
            target->GetItemList().GetUIDs() == items.GetUIDs())
            return kTrue;
        target->Set(items);
        manager->SetActiveKind(ISelectionManager::kLayoutSelected);
        return kTrue;
    }
};

class TableSelectionSuite final : public CPMUnknown<ITableSelectionSuite> {
public:
    explicit TableSelectionSuite(IPMUnknown* boss) : CPMUnknown<ITableSelectionSuite>(boss) {}
    bool16 Select(const UIDRef& table, const GridArea& cells) override {
        InterfacePtr<ISelectionManager> manager;
        InterfacePtr<ITableTarget> target = TargetOf<ITableTarget>(this, kTableSelectionBoss, manager);
        if (!target || table.GetDataBase() != manager->GetDataBase()) return kFalse;
        InterfacePtr<ITableModel> model(table, UseDefaultIID());
        // Bottom and right are exclusive. For a table of 4 rows and 3 columns, 0,0 to 4,3 is
        // accepted, while a bottom row of 5, or a bottom equal to the top, is refused.
        if (!model || cells.topRow < 0 || cells.leftCol < 0 || cells.bottomRow <= cells.topRow ||
            cells.rightCol <= cells.leftCol || cells.bottomRow > model->GetRowCount() ||
            cells.rightCol > model->GetColumnCount())
            return kFalse;
        if (manager->GetSelectionKind() == ISelectionManager::kTableSelected && target->GetModel() == table &&
            target->GetRange() == cells)
            return kTrue;
        target->Set(table, cells);
        manager->SetActiveKind(ISelectionManager::kTableSelected);
        return kTrue;
    }
};

// On the document: makes its selection when it is first asked for, and detaches it when the document goes.
class DocumentSelection final : public CPMUnknown<IDocumentSelection> {
public:
    explicit DocumentSelection(IPMUnknown* boss) : CPMUnknown<IDocumentSelection>(boss) {}
    // Others may still hold the selection, so it is detached instead of destroyed, and from then
    // on it reports nothing selected.
    ~DocumentSelection() override {
        if (fSelection) fSelection->SetDocument(nullptr);
    }
    ISelectionManager* QuerySelectionManager() const override {
        if (!fSelection) {
            fSelection.reset(
                static_cast<ISelectionManager*>(CreateObject(kAbstractSelectionBoss, IID_ISELECTIONMANAGER)));
            // The selection is bound to this interface on the document, and GetDataBase resolves
            // the database from it.
            if (fSelection) fSelection->SetDocument(this);
        }
        InterfacePtr<ISelectionManager> copy = fSelection;
        return copy.forget();
    }

private:
    mutable InterfacePtr<ISelectionManager> fSelection;
};

}  // namespace

// Replaces the hook for every selection. Passing null turns scrolling off.
void SetScrollIntoViewHook(ScrollIntoViewHook hook) { ScrollHook() = hook; }

}  // namespace host::select

using namespace host::select;
CREATE_PMINTERFACE(SelectionManager, kSelectionManagerImpl);
CREATE_PMINTERFACE(TextTarget, kTextTargetImpl);
CREATE_PMINTERFACE(LayoutTarget, kLayoutTargetImpl);
CREATE_PMINTERFACE(TableTarget, kTableTargetImpl);
CREATE_PMINTERFACE(TextSelectionSuite, kTextSelectionSuiteImpl);
CREATE_PMINTERFACE(LayoutSelectionSuite, kLayoutSelectionSuiteImpl);
CREATE_PMINTERFACE(TableSelectionSuite, kTableSelectionSuiteImpl);
CREATE_PMINTERFACE(DocumentSelection, kDocumentSelectionImpl);
CREATE_PMINTERFACE(TextSuite, kTextSuiteImpl);
CREATE_PMINTERFACE(SelectionTextFocus, kSelectionTextFocusImpl);

// The abstract selection carries the manager, its subject, the suites, the text focus and the text
// attributes, all on one boss.
HOST_CLASS({kAbstractSelectionBoss,
            kInvalidClass,
            {{IID_ISELECTIONMANAGER, kSelectionManagerImpl},
             {IID_ISUBJECT, kSubjectImpl},
             {IID_IINTEGRATORTARGET, kIntegratorTargetImpl},
             {IID_ITEXTSELECTIONSUITE, kTextSelectionSuiteImpl},
             {IID_ILAYOUTSELECTIONSUITE, kLayoutSelectionSuiteImpl},
             {IID_ITABLESELECTIONSUITE, kTableSelectionSuiteImpl},
             {IID_ITEXTSUITE, kTextSuiteImpl},
             {IID_ITEXTFOCUS, kSelectionTextFocusImpl},
             {IID_ITEXTOBJECTATTRIBUTES, kTextObjectAttributesImpl}},
            "kAbstractSelectionBoss"});
// The text selection also names the table cell that holds its text (its table target follows the text).
HOST_CLASS(
    {kTextSelectionBoss,
     kInvalidClass,
     {{IID_ITEXTTARGET, kTextTargetImpl},
      {IID_ITEXTFOCUS, kTextFocusImpl},
      {IID_ITABLETARGET, kTextTableContextImpl},
      {IID_ITEXTOBJECTATTRIBUTES, kTextObjectAttributesImpl}},
     "kTextSelectionBoss"});
// The layout selection carries only its target.
HOST_CLASS({kLayoutSelectionBoss, kInvalidClass, {{IID_ILAYOUTTARGET, kLayoutTargetImpl}}, "kLayoutSelectionBoss"});
// The table selection carries only its target.
HOST_CLASS({kTableSelectionBoss, kInvalidClass, {{IID_ITABLETARGET, kTableTargetImpl}}, "kTableSelectionBoss"});
