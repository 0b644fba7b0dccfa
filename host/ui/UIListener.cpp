/*
 * Keeps one process-wide list of UI listeners and passes widget, panel, dialog, menu,
 * document-window and cursor events to each of them in the order they registered. The Tell
 * functions loop over a copy of the list. Changed turns a model object into its IControlView
 * before telling listeners. Broadcast does not involve listeners: it sends a model change to the
 * widget's own ISubject.
 */
#include "ui/UIListener.h"

#include "ui/IControlView.h"
#include "ui/WidgetSupport.h"
#include "notify/ISubject.h"

#include <algorithm>
#include <vector>

namespace host::ui {
namespace {

std::vector<IUIListener*>& Listeners() {
    // Allocated on the heap and never deleted, so the list outlives static destruction and calls
    // made during shutdown still find it.
    static auto* l = new std::vector<IUIListener*>;
    return *l;
}

template <class F>
void Each(F f) {
    // Listeners added while the loop runs are told from the next call on.
    const std::vector<IUIListener*> now = Listeners();  // a listener may add or remove listeners
    for (IUIListener* l : now) f(l);
}

}  // namespace

void AddListener(IUIListener* listener) {
    // Null and already-registered listeners are ignored, so each listener is told once per event.
    if (listener && std::find(Listeners().begin(), Listeners().end(), listener) == Listeners().end())
        Listeners().push_back(listener);
}

// Removing a listener that was never added does nothing.
void RemoveListener(IUIListener* listener) { std::erase(Listeners(), listener); }

namespace Tell {
void WidgetChanged(IControlView* widget, WidgetChange what, bool16 invalidate) {
    if (widget) Each([&](IUIListener* l) { l->WidgetChanged(widget, what, invalidate); });
}
void PanelOpened(IControlView* panel) {
    Each([&](IUIListener* l) { l->PanelOpened(panel); });
}
void PanelClosing(IControlView* panel) {
    Each([&](IUIListener* l) { l->PanelClosing(panel); });
}
void DialogOpened(IDialog* dialog) {
    Each([&](IUIListener* l) { l->DialogOpened(dialog); });
}
void DialogClosed(IDialog* dialog) {
    Each([&](IUIListener* l) { l->DialogClosed(dialog); });
}
void PresentationsChanged() {
    Each([](IUIListener* l) { l->PresentationsChanged(); });
}
void MenusChanged() {
    Each([](IUIListener* l) { l->MenusChanged(); });
}
void CursorChanged(int32 cursor) {
    Each([&](IUIListener* l) { l->CursorChanged(cursor); });
}
}  // namespace Tell

void Broadcast(const IPMUnknown* widget, ClassID message, PMIID protocol, bool16 notify, void* changedBy) {
    // Nothing is sent when `notify` is false. A widget without an ISubject is also silent.
    if (!notify || !widget) return;
    InterfacePtr<ISubject> subject(widget, IID_ISUBJECT);
    if (subject) subject->ModelChange(message, protocol, changedBy);
}

void Changed(const IPMUnknown* widget, WidgetChange what, bool16 invalidate) {
    // With no listeners the interface lookup is skipped. A widget without IControlView yields a
    // null view, which Tell::WidgetChanged ignores.
    if (Listeners().empty() || !widget) return;
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    Tell::WidgetChanged(view, what, invalidate);
}

}  // namespace host::ui
