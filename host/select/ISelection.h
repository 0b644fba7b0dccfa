// The selection: what the user has selected in a document's view.
//
// Every open document has one abstract selection (kAbstractSelectionBoss, in memory), reached through the
// document (IDocumentSelection) or, for the front document, through the selection utilities
// (ISelectionUtils on the utilities object). It holds one concrete selection of each kind, and at most one of
// them holds something at a time:
//   - text (kTextSelectionBoss, ITextTarget): a range of a story, or an insertion point;
//   - layout (kLayoutSelectionBoss, ILayoutTarget): page items (frames);
//   - table (kTableSelectionBoss, ITableTarget): cells of a table.
// The abstract selection carries the suites that change the selection (ITextSelectionSuite,
// ILayoutSelectionSuite, ITableSelectionSuite); plug-ins add their own suites to the abstract and the
// concrete selection classes, and a suite on the abstract selection reaches the concrete ones through
// ISelectionManager::QueryConcreteSelection.
//
// Every change that selects something else broadcasts kSelectionChangedMessage on the abstract selection's
// subject (ISubject) with protocol IID_ISELECTIONMANAGER; selecting what is selected already broadcasts
// nothing. When the outermost command or sequence that changed the text or the attributes under the selected
// text (or at an insertion point) ends, the subject broadcasts kSelectionAttributesChangedMessage with protocol
// IID_ISELECTIONATTRIBUTES (0x184), once. Selecting never changes the document and leaves no undo step. Requests that name objects of
// another document, objects that do not exist or ranges outside the story are refused (false) and change
// nothing. Once its document is closed, a selection answers "nothing selected" and refuses every request.
#pragma once

#include "base/UIDRef.h"
#include "layout/ITableModel.h"
#include "objmodel/IPMUnknown.h"
#include "select/SelectIDs.h"
#include "text/TextRange.h"

class ITextModel;
class IControlView;

// On the abstract selection (0x1D303).
class ISelectionManager : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ISELECTIONMANAGER.Get() };
    enum SelectionKind : int32 { kNothingSelected = 0, kTextSelected = 1, kLayoutSelected = 2, kTableSelected = 3 };

    // The database of the document whose selection this is; nil once the document is closed.
    virtual IDataBase* GetDataBase() const = 0;
    virtual SelectionKind GetSelectionKind() const = 0;
    virtual bool16 SelectionExists() const = 0;
    // The concrete selection of class `cls` (kTextSelectionBoss, kLayoutSelectionBoss, kTableSelectionBoss),
    // with a reference, whether it holds something or not; nil for another class.
    virtual IPMUnknown* QueryConcreteSelection(ClassID cls) const = 0;
    // The concrete selection that holds what is selected, with a reference; nil when nothing is selected.
    virtual IPMUnknown* QueryActiveConcreteSelection() const = 0;
    virtual void DeselectAll() = 0;

    // Host internal: binds the selection to its document (not held; nil when the document goes).
    virtual void SetDocument(const IPMUnknown* document) = 0;
    // Host internal: makes the concrete selection of `kind` the one that holds something (the others are
    // emptied) and broadcasts the change.
    virtual void SetActiveKind(SelectionKind kind) = 0;
};

// On the text selection: the story and range selected (an insertion point has start = end).
class ITextTarget : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTTARGET.Get() };
    // The story, with a reference; nil when no text is selected.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UIDRef GetTextModelRef() const = 0;
    // The range; (-1, -1) when no text is selected.
    virtual RangeData GetRange() const = 0;
    virtual void Set(const UIDRef& story, const RangeData& range) = 0;
};

// On the layout selection: the selected page items, in the order they were selected.
class ILayoutTarget : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ILAYOUTTARGET.Get() };
    virtual const UIDList& GetItemList() const = 0;
    virtual void Set(const UIDList& items) = 0;
};

// On the table selection: the table model and the selected cells.
class ITableTarget : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITABLETARGET.Get() };
    virtual UIDRef GetModel() const = 0;
    // The zero area when no cells are selected.
    virtual GridArea GetRange() const = 0;
    virtual void Set(const UIDRef& table, const GridArea& cells) = 0;
};

// On the abstract selection: selecting text.
class ITextSelectionSuite : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTSELECTIONSUITE.Get() };
    // Whether the front view scrolls to show the selection (a view that is not shown ignores it).
    enum ScrollChoice : int32 { kDontScroll = 0, kScrollIntoView = 1 };
    // Selects [range.Start(), range.End()) of `story` (a caret for an empty range). Refused for a story of
    // another document and for a range outside 0 .. the story's total length. `keyFocus` (may be nil) is the
    // part of the selection that keyboard commands act on; this host keeps none.
    virtual bool16 SetTextSelection(const UIDRef& story, const RangeData& range, ScrollChoice scroll,
                                    const RangeData* keyFocus) = 0;
    // Brings the selected text into view in `layoutView` (a layout view of the selection's document, the front
    // one after a find): the view is scrolled, at its scale, so that the line holding the start of the selection
    // shows in its middle (for text that no frame shows, the story's last line that one does), on that line's
    // spread. It changes the view only. False, and nothing scrolled, when no text is selected, for a view that
    // is no layout view of this document, and when none of the story's text is laid out.
    virtual bool16 ScrollSelectionIntoView(IControlView* layoutView) = 0;
    // As ScrollSelectionIntoView, for the line holding the character `index` of the selected story instead of the
    // selection's start (where a found violation is seen: a runt at its paragraph's end); the selection stays.
    virtual bool16 ScrollSelectedStoryIntoView(IControlView* layoutView, TextIndex index) = 0;
};

// On the abstract selection (0x1D010): the text suite. It is there for every selection; its test says whether
// text operations can act on what is selected now.
class ITextSuite : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTSUITE.Get() };
    // True while text is selected or an insertion point is placed; false for page items, table cells, nothing
    // selected and a closed document's selection.
    virtual bool16 CanApplyToSelection() const = 0;
};

// On the abstract selection: selecting page items.
class ILayoutSelectionSuite : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ILAYOUTSELECTIONSUITE.Get() };
    // Selects the page items (all of the document, none repeated); an empty list deselects everything.
    virtual bool16 SelectPageItems(const UIDList& items) = 0;
};

// On the abstract selection: selecting table cells.
class ITableSelectionSuite : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITABLESELECTIONSUITE.Get() };
    // Selects the cells of `cells` (a non-empty area inside the table) of the table model `table`.
    virtual bool16 Select(const UIDRef& table, const GridArea& cells) = 0;
};

// On a document: its selection, made on first use; with a reference.
class IDocumentSelection : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IDOCUMENTSELECTION.Get() };
    virtual ISelectionManager* QuerySelectionManager() const = 0;
};

// On the utilities object: the active selection, the front document's; with a reference, nil when no
// document is open.
class ISelectionUtils : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ISELECTIONUTILS.Get() };
    virtual ISelectionManager* QueryActiveSelection() const = 0;
};

// On the utilities object (0x19B): the suites the active selection offers.
class ISelectionSuiteUtils : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ISELECTIONSUITEUTILS.Get() };
    // The active selection's interface `iid` (IID_ISELECTIONMANAGER: the selection itself), with a reference;
    // nil when no document is open or the selection has no such interface.
    virtual IPMUnknown* QueryActiveSelectionObject(PMIID iid) const = 0;
    // Whether the selection that `selection` belongs to (any of its interfaces) offers the suite `suite` now:
    // it carries the suite, and a suite with a test (the text suite) answers it with true. False for nil.
    virtual bool16 IsSuiteAvailable(const IPMUnknown* selection, PMIID suite) const = 0;
};
