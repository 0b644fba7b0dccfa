// How suites on the abstract selection reach the concrete selections behind it, and the text focus.
//
// A plug-in adds a suite interface to the abstract selection (kAbstractSelectionBoss) and the same interface
// to the concrete selections (kTextSelectionBoss, kLayoutSelectionBoss, kTableSelectionBoss). The abstract
// suite asks the abstract selection's IIntegratorTarget for the suites of that interface on the concrete
// selections that make up what is selected, and hands each call on to them (select/SuiteForwarding.h).
//
// Which concrete selections make up a selection: the text selection for selected text or an insertion point,
// the table selection for selected cells, and the layout selection for selected page items and for an empty
// selection (with nothing selected, the layout selection stands for the view, with no items).
#pragma once

#include "base/UIDRef.h"
#include "layout/ITableModel.h"
#include "objmodel/IPMUnknown.h"
#include "select/SelectIDs.h"
#include "text/TextRange.h"

#include <memory>
#include <vector>

class ITextModel;

// On the abstract selection (0x19E).
class IIntegratorTarget : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IINTEGRATORTARGET.Get() };
    // The interfaces `iid` of the concrete selections that make up the selection (those that carry it), each
    // with a reference held by the list; empty once the selection's document is closed. The caller owns the
    // list and releases it when its call is done.
    using SuiteList = std::vector<InterfacePtr<IPMUnknown>>;
    virtual std::unique_ptr<SuiteList> GetTarget(PMIID iid) const = 0;
};

// The focus of selected text (0x182): the story and range that text commands act on. On the text selection it
// is read from the text target; on the abstract selection it is the text selection's while text is selected (an
// insertion point included) and nothing otherwise. Text objects of scripts carry one for the range they stand for,
// and the text attributes of a text object (ITextObjectAttributes) read it.
class ITextFocus : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTFOCUS.Get() };
    // The story, with a reference; nil when no text is selected.
    virtual ITextModel* QueryModel() const = 0;
    // The selected range; (-1, -1) when no text is selected.
    virtual RangeData GetCurrentRange() const = 0;
    // The same as a range of the story; invalid when no text is selected.
    virtual Host::TextRange GetTextRange() const = 0;
};
