/*
 * Attaches and detaches the observers of a widget tree, and records which bosses belong to an
 * attached tree. Collect lists the tree with each parent before its children. AttachTree first
 * marks every boss, then calls AutoAttach in that order. DetachTree calls AutoDetach in reverse
 * order, unmarks the bosses, and then reports and detaches anything still attached to them.
 */
#include "ui/ObserverLifecycle.h"

#include "notify/Attachments.h"
#include "notify/ISubject.h"
#include "ui/IControlView.h"
#include "ui/SelectableDialogs.h"
#include "ui/TreeInternal.h"

#include <set>
#include <sstream>
#include <vector>

namespace host::ui::Observers {
namespace {

// The bosses of the tree, each before its children.
void Collect(IPMUnknown* node, std::vector<InterfacePtr<IPMUnknown>>& out) {
    if (!node) return;
    // AddRef gives the list its own reference to each boss, released when the list goes.
    node->AddRef();
    out.emplace_back(node);
    InterfacePtr<IPanelControlData> children(node, IID_IPANELCONTROLDATA);
    if (!children) return;
    // A selectable-dialog switcher contributes only its shown panel; with no panel shown (index
    // below 0), nothing below it is collected.
    InterfacePtr<ISelectableDialogSwitcher> switcher(node, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) {
        const int32 shown = switcher->GetShownPanelIndex();
        Collect(shown >= 0 ? switcher->GetNthPanel(shown) : nullptr, out);
        return;
    }
    for (int32 i = 0; i < children->Length(); ++i) Collect(children->GetWidget(i), out);
}

std::string Name(IPMUnknown* node, const std::string& owner) {
    std::ostringstream os;
    InterfacePtr<IControlView> view(node, IID_ICONTROLVIEW);
    os << owner << ": the observer of " << (view ? "widget " : "object ");
    if (view) os << view->GetWidgetID();
    os << " (class " << GetClass(node) << ")";
    return os.str();
}

// Allocated once and never destroyed, so it stays usable during static destruction.
std::set<const void*>& AttachedBosses() {
    static auto* attached = new std::set<const void*>;
    return *attached;
}

}  // namespace

void AttachTree(IPMUnknown* root) {
    BuildNewTrees(root);
    std::vector<InterfacePtr<IPMUnknown>> nodes;
    Collect(root, nodes);
    // Every boss is marked before any AutoAttach runs, so IsAttached already holds for the whole
    // tree inside those calls.
    for (auto& node : nodes) AttachedBosses().insert(node->GetBossObject());
    for (auto& node : nodes)
        if (InterfacePtr<IObserver> observer(node, IID_IOBSERVER); observer) observer->AutoAttach();
}

// Keyed by the boss, so every interface of a boss gives the same answer; nil gives false.
bool IsAttached(const IPMUnknown* widget) {
    return widget && AttachedBosses().count(widget->GetBossObject()) > 0;
}

void DetachTree(IPMUnknown* root, const std::string& owner) {
    std::vector<InterfacePtr<IPMUnknown>> nodes;
    Collect(root, nodes);
    // The reverse of the collected order, so children detach before their parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (InterfacePtr<IObserver> observer(*it, IID_IOBSERVER); observer) observer->AutoDetach();
    for (auto& node : nodes) AttachedBosses().erase(node->GetBossObject());
    // Runs after the regular AutoDetach calls, so only leftover attachments are reported, labelled
    // with owner.
    for (auto& node : nodes) {
        if (InterfacePtr<IObserver> observer(node, IID_IOBSERVER); observer)
            (void)host::notify::ReportAndDetachEverywhere(observer, Name(node, owner));
        if (InterfacePtr<ISubject> subject(node, IID_ISUBJECT); subject)
            (void)host::notify::ReportAndDetachAll(subject, owner + ": a widget's subject");
    }
}

}  // namespace host::ui::Observers
