// Events: the event object, the host's handlers of widgets and tree rows, the application cursor.
#include "app/ISession.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "ui/DialogInternal.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEventHandler.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/UIListener.h"
#include "ui/UserInput.h"

#include <cmath>

namespace host::ui {
namespace {

constexpr ImplementationID kEventImpl{0x7009003B};
constexpr ImplementationID kCursorMgrImpl{0x7009003C};

// A plain holder: Set overwrites all four fields together. Until Set is called, the type is
// kMouseMove and the key and modifiers are 0.
class Event final : public CPMUnknown<IEvent> {
public:
    explicit Event(IPMUnknown* boss) : CPMUnknown<IEvent>(boss) {}
    EventType GetType() const override { return fType; }
    PMPoint GlobalWhere() const override { return fWhere; }
    VirtualKey GetVirtualKey() const override { return fKey; }
    int16 GetModifiers() const override { return fModifiers; }
    void Set(EventType type, const PMPoint& where, VirtualKey key, int16 modifiers) override {
        fType = type;
        fWhere = where;
        fKey = key;
        fModifiers = modifiers;
    }

private:
    EventType fType = kMouseMove;
    PMPoint fWhere;
    VirtualKey fKey = 0;
    int16 fModifiers = 0;
};

// A function-local static shared by every CursorMgr, so there is one application-wide cursor. It
// starts as the arrow.
int32& CurrentCursor() {
    static int32 cursor = ICursorMgr::kArrowCursor;
    return cursor;
}

class CursorMgr final : public CPMUnknown<ICursorMgr> {
public:
    explicit CursorMgr(IPMUnknown* boss) : CPMUnknown<ICursorMgr>(boss) {}
    void SetCursor(int32 cursor) override {
        // Values outside the arrow-to-resize range are ignored. Setting the cursor that is already
        // shown sends no CursorChanged.
        if (cursor < kArrowCursor || cursor > kResizeCursor || cursor == CurrentCursor()) return;
        CurrentCursor() = cursor;
        Tell::CursorChanged(cursor);
    }
    void SetCursorFromHandler(IPMUnknown* handler) override {
        InterfacePtr<IEventHandler> eh(handler, IID_IEVENTHANDLER);
        // A handler without IEventHandler, or a null one, gets the arrow.
        SetCursor(eh ? eh->GetCursor() : kArrowCursor);
    }
    void ResetCursor() override { SetCursor(kArrowCursor); }
    int32 GetCursor() const override { return CurrentCursor(); }
};

// Checks class derivation, so a boss derived from a slider, check box or other kind counts as that
// kind.
bool Is(const IPMUnknown* widget, ClassID kind) { return ObjectModel::IsClassDerivedFrom(GetClass(widget), kind); }

// The slider's value under the mouse: the proportion of the way across its frame.
bool SetSliderFromMouse(IPMUnknown* widget, IEvent* e) {
    InterfacePtr<ISliderControlData> slider(widget, IID_ISLIDERCONTROLDATA);
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (!slider || !view || !e) return false;
    const PMRect frame = view->GetFrame();
    const double x = view->WindowToFrame(e->GlobalWhere()).X();
    const double width = frame.Width().Get();
    // Example: with a frame left of 100, a width of 200 and the mouse at x 150, part is 0.25, so a
    // range of 0 to 40 gives 10. A zero-width frame gives the minimum, and clamping holds a drag
    // past either edge to the minimum or maximum.
    const double part = width > 0 ? (x - frame.Left().Get()) / width : 0.0;
    const double lo = slider->GetMinimum(), hi = slider->GetMaximum();
    slider->SetValue(lo + std::fmin(1.0, std::fmax(0.0, part)) * (hi - lo), kTrue, kTrue);
    return true;
}

// Focus is set through the dialog by widget ID. A widget with no dialog or no view does not take
// focus.
void TakeKeyFocus(IPMUnknown* widget) {
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (IDialog* dialog = DialogOf(widget); dialog && view) dialog->SetKeyFocus(view->GetWidgetID());
}

}  // namespace
}  // namespace host::ui

using namespace host::ui;

// Focus is taken before the slider jumps to the click. A press on any other kind of widget is not
// taken, so it goes on to other handlers.
bool16 DVHostedWidgetEH::LButtonDn(IEvent* e) {
    if (CanHaveKeyFocus()) TakeKeyFocus(this);
    if (Is(this, kSliderWidgetBoss)) return SetSliderFromMouse(this, e);
    return kFalse;
}

// Order matters, because a boss may carry more than one of these interfaces. A radio button only
// ever selects itself on release, a check box toggles, and any other widget with IButtonState
// clicks.
bool16 DVHostedWidgetEH::LButtonUp(IEvent*) {
    InterfacePtr<ITriStateControlData> state(this, IID_ITRISTATECONTROLDATA);
    if (state && Is(this, kRadioButtonWidgetBoss)) {
        state->Select(kTrue, kTrue);
        return kTrue;
    }
    if (state && Is(this, kCheckBoxWidgetBoss)) {
        state->SetState(state->IsSelected() ? ITriStateControlData::kUnselected : ITriStateControlData::kSelected,
                        kTrue, kTrue);
        return kTrue;
    }
    if (InterfacePtr<IButtonState> button(this, IID_IBUTTONSTATE); button) {
        button->Click(kTrue);
        return kTrue;
    }
    return kFalse;
}

// Dragging moves the slider by the same proportion rule as the press does.
bool16 DVHostedWidgetEH::MouseDrag(IEvent* e) {
    return Is(this, kSliderWidgetBoss) ? SetSliderFromMouse(this, e) : kFalse;
}

bool16 DVHostedWidgetEH::KeyDown(IEvent* e) {
    if (!e) return kFalse;
    const VirtualKey key = e->GetVirtualKey();
    // Up or right adds 1 and down or left subtracts 1, whatever the slider's range. The slider
    // does not take any other key.
    if (InterfacePtr<ISliderControlData> slider(this, IID_ISLIDERCONTROLDATA); slider) {
        const bool up = key == VirtualKeys::kUpArrow || key == VirtualKeys::kRightArrow;
        const bool down = key == VirtualKeys::kDownArrow || key == VirtualKeys::kLeftArrow;
        if (!up && !down) return kFalse;
        slider->SetValue(slider->GetValue() + (up ? 1 : -1), kTrue, kTrue);
        return kTrue;
    }
    InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
    InterfacePtr<IControlView> box(this, IID_ICONTROLVIEW);
    // Typing is handled only by bosses derived from the text edit box.
    if (!text || !box || !Is(this, kTextEditBoxWidgetBoss)) return kFalse;
    if (key == VirtualKeys::kReturn || key == VirtualKeys::kTab) {
        (void)UserInput::CommitTyped(box);  // a refused value has shown its alert; the key is taken either way
        return kTrue;
    }
    // Escape drops what was typed; with nothing typed it is not the box's (a dialog takes it as Cancel).
    if (key == VirtualKeys::kEscape) return UserInput::CancelTyped(box) ? kTrue : kFalse;
    std::string s = text->GetString().GetString();
    if (key == VirtualKeys::kBackspace) {
        // Backspace in an empty box is still taken, so it reaches no other handler.
        if (s.empty()) return kTrue;
        // Example: for "aé", whose bytes are 61 C3 A9, cut starts at 2 (a continuation byte),
        // steps back to 1 (C3), and the erase leaves "a".
        size_t cut = s.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // a whole UTF-8 sequence
        s.erase(cut);
    } else if (key >= 0x20 && key != VirtualKeys::kDelete && key < 0x110000) {
        PMString grown(s);
        grown.AppendW(static_cast<char32_t>(key));
        s = grown.GetString();
    } else {
        return kFalse;
    }
    // TextTyped receives the whole new text, not the key.
    UserInput::TextTyped(box, PMString(s));
    return kTrue;
}

// Only text boxes and sliders, or bosses derived from them, can hold key focus.
bool16 DVHostedWidgetEH::CanHaveKeyFocus() const {
    return Is(this, kTextEditBoxWidgetBoss) || Is(this, kSliderWidgetBoss);
}

int32 DVHostedWidgetEH::GetCursor() const {
    if (Is(this, kSliderWidgetBoss)) return ICursorMgr::kHandCursor;
    if (Is(this, kTextEditBoxWidgetBoss)) return ICursorMgr::kIBeamCursor;
    return ICursorMgr::kArrowCursor;
}

namespace {
// Everything a tree row's handlers need. Any member may be empty or invalid, so each handler
// checks the ones it uses.
struct RowContext {
    NodeID node;
    InterfacePtr<ITreeViewController> controller;
    InterfacePtr<ITreeViewMgr> mgr;
    InterfacePtr<ITreeViewHierarchyAdapter> adapter;
};
RowContext RowOf(const IPMUnknown* row) {
    RowContext r;
    InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
    if (data) r.node = data->Get();
    InterfacePtr<IWidgetParent> up(row, IID_IWIDGETPARENT);
    // The controller is found up the widget parent chain. The manager and adapter are then queried
    // from the controller's boss, so they are null whenever it is.
    r.controller.reset(up ? static_cast<ITreeViewController*>(up->QueryParentFor(IID_ITREEVIEWCONTROLLER)) : nullptr);
    r.mgr = InterfacePtr<ITreeViewMgr>(r.controller, IID_ITREEVIEWMGR);
    r.adapter = InterfacePtr<ITreeViewHierarchyAdapter>(r.controller, IID_ITREEVIEWHIERARCHYADAPTER);
    return r;
}
}  // namespace

bool16 TreeNodeEventHandler::LButtonDn(IEvent* e) {
    RowContext r = RowOf(this);
    if (!r.controller || !r.node.IsValid()) return kFalse;
    // Command or Shift extends the selection instead of replacing it.
    const bool extend = e && (e->GetModifiers() & (ModifierKeys::kCommand | ModifierKeys::kShift));
    // An extending click on a row that is already selected deselects that row alone.
    if (extend && r.controller->IsSelected(r.node)) {
        r.controller->Deselect(r.node, kTrue, kTrue);
        return kTrue;
    }
    // The other rows are cleared without notifying, so only the Select below notifies observers.
    if (!extend) r.controller->DeselectAll(kTrue, kFalse);
    r.controller->Select(r.node, kTrue, kTrue);
    return kTrue;
}

bool16 TreeNodeEventHandler::ButtonDblClk(IEvent*) {
    RowContext r = RowOf(this);
    // Only a node with children toggles. A double click on a leaf, or on a row with no manager or
    // adapter, is not taken.
    if (!r.mgr || !r.adapter || r.adapter->GetNumChildren(r.node) <= 0) return kFalse;
    if (r.mgr->IsNodeExpanded(r.node)) r.mgr->CollapseNode(r.node);
    else r.mgr->ExpandNode(r.node);
    return kTrue;
}

namespace {
// Final classes over the shared handlers, registered below under the default and tree-node event
// handler IDs.
class HostedWidgetEH final : public DVHostedWidgetEH {
public:
    explicit HostedWidgetEH(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
};
class TreeNodeEH final : public TreeNodeEventHandler {
public:
    explicit TreeNodeEH(IPMUnknown* boss) : TreeNodeEventHandler(boss) {}
};
}  // namespace

CREATE_PMINTERFACE(Event, kEventImpl);
CREATE_PMINTERFACE(CursorMgr, kCursorMgrImpl);
CREATE_PMINTERFACE(HostedWidgetEH, kDefaultEventHandlerImpl);
CREATE_PMINTERFACE(TreeNodeEH, kTreeNodeEventHandlerImpl);
HOST_CLASS({kEventBoss, kInvalidClass, {{IID_IEVENT, kEventImpl}}, "kEventBoss"});
// The cursor manager is added to the session boss, so there is one per session, while the cursor
// it sets is shared.
HOST_ADDIN({kSessionBoss, {{IID_ICURSORMGR, kCursorMgrImpl}}});
