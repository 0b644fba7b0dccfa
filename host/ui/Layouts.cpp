/*
 * Turns the layouts declared in user-interface resources into live widget trees. Find looks a
 * layout up in the resources of the host and of the loaded plug-ins, which All lists. Check
 * validates the widgets' kinds and their parent order. Create builds the widgets in declaration
 * order, fills each through Fill with notification off, and adds it under its parent's
 * IPanelControlData. A layout is always checked before any of its widgets is made.
 */
#include "ui/Layouts.h"

#include "objmodel/ObjectModel.h"
#include "objmodel/PlugInManager.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"

#include <map>
#include <sstream>

namespace host::ui::Layouts {
namespace {

// Formats IDs for error messages, e.g. 1666 gives "0x682".
std::string Hex(uint32 v) {
    std::ostringstream os;
    os << "0x" << std::hex << v;
    return os.str();
}

bool IsWidgetClass(ClassID cls) { return ObjectModel::IsClassDerivedFrom(cls, kWidgetBoss); }
// A class holds widgets when it implements IPanelControlData; Check requires this of every parent.
bool IsContainer(ClassID cls) { return ObjectModel::GetImplementation(cls, IID_IPANELCONTROLDATA).IsValid(); }

// Every setter runs with invalidate and notify clear, so no observer hears of these first values;
// an empty or nil text leaves the widget's own text.
void Fill(IControlView* view, const WidgetDecl& w) {
    view->SetWidgetID(w.id);
    view->SetFrame(w.frame, kFalse);
    if (!w.visible) view->Hide();
    if (!w.enabled) view->Disable(kFalse);
    if (InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA); text && w.text && *w.text)
        text->SetString(PMString(w.text), kFalse, kFalse);
    if (InterfacePtr<IButtonState> button(view, IID_IBUTTONSTATE); button) button->SetClickMessage(w.clickMessage);
    if (InterfacePtr<IStringListControlData> items(view, IID_ISTRINGLISTCONTROLDATA); items)
        for (const char* item : w.items) items->AddString(PMString(item ? item : ""), -1, kFalse, kFalse);
    // Minimum and maximum go first because SetValue brings the value within the range held at that
    // moment; setting 50 before the range 0..100 could clip it to an older, smaller range.
    if (InterfacePtr<ISliderControlData> slider(view, IID_ISLIDERCONTROLDATA); slider) {
        slider->SetMinimum(w.minimum, kFalse, kFalse);
        slider->SetMaximum(w.maximum, kFalse, kFalse);
        slider->SetValue(w.value, kFalse, kFalse);
    } else if (InterfacePtr<ITextValue> value(view, IID_ITEXTVALUE); value && w.value != 0) {
        value->SetTextFromValue(w.value, kFalse, kFalse);
    }
}

}  // namespace


// The host's resources come first, under plug-in ID 0; a plug-in that declares no user interface
// is left out.
std::vector<std::pair<PluginID, const UIResources*>> All() {
    std::vector<std::pair<PluginID, const UIResources*>> all{{PluginID(), &HostResources()}};
    for (IPlugIn* p : host::objmodel::PlugInManager::GetLoadedPlugIns())
        if (p && p->GetResources().userInterface) all.emplace_back(p->GetPluginID(), p->GetResources().userInterface);
    return all;
}

// When IDs repeat, the first matching layout of the plug-in wins.
const LayoutDecl* Find(PluginID plugin, int32 resourceID) {
    for (const auto& [id, res] : All())
        if (id == plugin)
            for (const LayoutDecl& l : res->layouts)
                if (l.resourceID == resourceID) return &l;
    return nullptr;
}

// Returns only the first problem found. Widgets must be declared parents first: a root 0x100 with
// a child 0x101 naming 0x100 passes, while a child naming a widget declared after it fails.
std::string Check(const LayoutDecl& layout) {
    const std::string where = "layout " + std::to_string(layout.resourceID) + ": ";
    if (layout.widgets.empty()) return where + "no widgets";
    std::map<uint32, ClassID> declared;
    for (size_t i = 0; i < layout.widgets.size(); ++i) {
        const WidgetDecl& w = layout.widgets[i];
        const std::string widget = "widget " + Hex(w.id.Get()) + " ";
        if (!IsWidgetClass(w.kind)) return where + widget + "has the kind " + Hex(w.kind.Get()) + ", no widget class";
        if (i == 0 && w.parent.IsValid()) return where + "the first widget is not the root (it names a parent)";
        if (i > 0) {
            auto parent = declared.find(w.parent.Get());
            if (!w.parent.IsValid()) return where + widget + "names no parent; only the first widget is the root";
            if (parent == declared.end()) return where + widget + "names the parent " + Hex(w.parent.Get()) +
                                                 ", which is not declared before it";
            if (!IsContainer(parent->second))
                return where + widget + "names the parent " + Hex(w.parent.Get()) + ", which holds no widgets";
        }
        if ((w.id == kOKButtonWidgetID || w.id == kCancelButtonWidgetID) &&
            !ObjectModel::IsClassDerivedFrom(w.kind, kButtonWidgetBoss))
            return where + widget + "carries the ID of the host's OK or Cancel button but is no push button";
        // A repeated ID replaces the earlier entry, so later children find the latest widget
        // declared with it, as Create's made map does.
        declared[w.id.Get()] = w.kind;
    }
    return std::string();
}

IControlView* Create(PluginID plugin, int32 resourceID, ClassID rootClass, std::string* error) {
    const LayoutDecl* layout = Find(plugin, resourceID);
    if (!layout) {
        if (error) *error = "no layout " + std::to_string(resourceID) + " of plug-in " + Hex(plugin.Get());
        return nullptr;
    }
    if (std::string problem = Check(*layout); !problem.empty()) {
        if (error) *error = problem;
        return nullptr;
    }
    if (rootClass.IsValid() && !IsWidgetClass(rootClass)) {
        if (error) *error = "the class " + Hex(rootClass.Get()) + " of layout " + std::to_string(resourceID) +
                            "'s root is no widget class";
        return nullptr;
    }
    std::map<uint32, IControlView*> made;  // the last widget declared with each ID
    InterfacePtr<IControlView> root;
    for (const WidgetDecl& w : layout->widgets) {
        // Only the first widget, the root, takes rootClass in place of its declared kind.
        const ClassID cls = !root && rootClass.IsValid() ? rootClass : w.kind;
        InterfacePtr<IControlView> view(CreateObject2<IControlView>(cls));
        // A class that cannot be made ends the whole build with nil.
        if (!view) {
            if (error) *error = "layout " + std::to_string(resourceID) + ": the class " + Hex(cls.Get()) +
                                " cannot be made (is its plug-in loaded?)";
            return nullptr;
        }
        Fill(view, w);
        if (!root) {
            root = view;
        } else {
            // Check has proven that the parent was declared earlier, so made already holds it;
            // made keeps no references.
            InterfacePtr<IPanelControlData> parent(made[w.parent.Get()], IID_IPANELCONTROLDATA);
            parent->AddWidget(view, -1, kFalse);
        }
        made[w.id.Get()] = view.get();
    }
    // forget hands the root's reference to the caller.
    return root.forget();
}

// Maps the class's owner to a loaded plug-in; PluginID() when no loaded plug-in owns it.
PluginID PluginOfClass(ClassID cls) {
    IPlugIn* p = host::objmodel::PlugInManager::FindPlugInByOwner(ObjectModel::GetClassOwner(cls));
    return p ? p->GetPluginID() : PluginID();
}

}  // namespace host::ui::Layouts
