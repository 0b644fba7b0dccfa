// The panel manager: the panels the plug-ins declare, opened (built and attached) while shown.
#include "objmodel/HostClasses.h"
#include "objmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/Layouts.h"
#include "ui/ObserverLifecycle.h"
#include "ui/UIListener.h"
#include "ui/UIState.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace host::ui {
namespace {

// The panel manager's implementation ID, registered by CREATE_PMINTERFACE below and added by
// HOST_ADDIN to the utils boss under IID_IPANELMGR.
constexpr ImplementationID kPanelMgrImpl{0x70090030};

// A panel declaration paired with the plug-in whose layouts declare it; `decl` points into the
// resource that Layouts::All() yields.
struct Declared {
    PluginID plugin;
    const PanelDecl* decl;
};

// Rebuilt on every call: plug-ins in the order Layouts::All() gives them, then each resource's
// panels in order. GetNthDeclaredPanel's indexes follow this order.
std::vector<Declared> DeclaredPanels() {
    std::vector<Declared> out;
    for (const auto& [plugin, res] : Layouts::All())
        for (const PanelDecl& p : res->panels) out.push_back({plugin, &p});
    return out;
}

// The panels shown, keyed by the raw widget ID; being in this map is what "shown" means to this
// manager. The map is allocated once and never deleted.
std::map<uint32, InterfacePtr<IControlView>>& OpenPanels() {
    static auto* open = new std::map<uint32, InterfacePtr<IControlView>>;  // emptied when the session ends
    return *open;
}

class PanelMgr final : public CPMUnknown<IPanelMgr> {
public:
    explicit PanelMgr(IPMUnknown* boss) : CPMUnknown<IPanelMgr>(boss) {}

    // Null for a panel that is declared but not shown, and for an ID never declared.
    IControlView* GetPanelFromWidgetID(WidgetID panel) const override {
        auto it = OpenPanels().find(panel.Get());
        return it == OpenPanels().end() ? nullptr : it->second.get();
    }
    // Answers without a reference of its own: the pointer stays valid while the panel stays open,
    // and is null when the panel is closed or has no panel data.
    IPanelControlData* GetPanelControlData(WidgetID panel) const override {
        InterfacePtr<IPanelControlData> data(GetPanelFromWidgetID(panel), IID_IPANELCONTROLDATA);
        return data.get();  // the panel holds it
    }
    bool16 IsPanelWithWidgetIDShown(WidgetID panel) const override { return GetPanelFromWidgetID(panel) != nullptr; }

    // An open panel answers kSuccess without being built again. Otherwise the first declaration
    // with this ID is built. The panel is stored before its observers are attached and listeners
    // told, so they already find it shown. An ID that no plug-in declares answers kFailure without
    // a message.
    ErrorCode ShowPanelByWidgetID(WidgetID panel) override {
        if (GetPanelFromWidgetID(panel)) return kSuccess;
        for (const Declared& d : DeclaredPanels()) {
            if (d.decl->panel != panel) continue;
            std::string error;
            InterfacePtr<IControlView> root(Layouts::Create(d.plugin, d.decl->layout, kInvalidClass, &error));
            if (!root) {
                std::fprintf(stderr, "panel 0x%x cannot be shown: %s\n", panel.Get(), error.c_str());
                return kFailure;
            }
            OpenPanels()[panel.Get()] = root;
            Observers::AttachTree(root);
            Tell::PanelOpened(root);
            return kSuccess;
        }
        return kFailure;
    }
    void HidePanelByWidgetID(WidgetID panel) override { ClosePanel(panel); }

    int32 GetDeclaredPanelCount() const override { return static_cast<int32>(DeclaredPanels().size()); }
    WidgetID GetNthDeclaredPanel(int32 index) const override {
        const auto all = DeclaredPanels();
        return index >= 0 && index < static_cast<int32>(all.size()) ? all[static_cast<size_t>(index)].decl->panel
                                                                    : kInvalidWidgetID;
    }
    PMString GetPanelName(WidgetID panel) const override {
        for (const Declared& d : DeclaredPanels())
            if (d.decl->panel == panel) return PMString(d.decl->name);
        return PMString();
    }

    // Static so CloseAllPanels can use it. The root is held in a local reference while listeners
    // are told and observers detached, and only then is the entry erased. An ID that is not open
    // does nothing.
    static void ClosePanel(WidgetID panel) {
        auto it = OpenPanels().find(panel.Get());
        if (it == OpenPanels().end()) return;
        InterfacePtr<IControlView> root = it->second;
        Tell::PanelClosing(root);
        std::ostringstream owner;
        owner << "panel " << panel << " closing";
        Observers::DetachTree(root, owner.str());
        OpenPanels().erase(panel.Get());
    }
};

}  // namespace

// Always closes the first entry, because each ClosePanel erases the entry it closes; the loop ends
// when the map is empty.
void CloseAllPanels() {
    while (!OpenPanels().empty()) PanelMgr::ClosePanel(WidgetID(OpenPanels().begin()->first));
}

}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(PanelMgr, kPanelMgrImpl);
// Makes the panel manager reachable as Utils<IPanelMgr>, which is how Robot.cpp shows, hides and
// searches panels.
HOST_ADDIN({kUtilsBoss, {{IID_IPANELMGR, kPanelMgrImpl}}});
