#include "gui/actions/LoadStyles.h"

#include "gui/helper/VessaGUIHelper.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PreferenceValues.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/IApplication.h"
#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetData.h"
#include "ui/SystemServices.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace corvane::gui {
namespace {

using larchmoss::Key;
using namespace LoadStyleWidgets;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

// The open document read from `path`, without a reference; nil when none is.
IDocument* FindOpenDocument(IApplication& app, const std::string& path) {
    for (int32 i = 0; i < app.CountDocuments(); ++i) {
        IDocument* document = app.GetNthDocument(i);
        IDataBase* db = document ? ::GetDataBase(document) : nullptr;
        if (db && SameFile(db->GetFilePath(), path)) return document;
    }
    return nullptr;
}

// The document styles are loaded from: the one the user has open, or one opened for the load and closed again
// however the load ends.
class SourceDocument {
public:
    SourceDocument(IApplication& app, const std::string& path) : fApp(app) {
        fDocument = FindOpenDocument(app, path);
        if (fDocument) return;
        UIDRef opened;
        fError = app.OpenDocument(path, &opened, &fMessage);
        if (fError != kSuccess) return;
        InterfacePtr<IDocument> document(opened, UseDefaultIID());
        fDocument = fOpenedHere = document.get();
    }
    ~SourceDocument() {
        if (fOpenedHere) (void)fApp.CloseDocument(fOpenedHere);  // without saving; nothing of it was changed
    }
    SourceDocument(const SourceDocument&) = delete;
    SourceDocument& operator=(const SourceDocument&) = delete;

    IDocument* Get() const { return fDocument; }
    ErrorCode Error() const { return fError; }
    // What the host said of a file it could not open: the file's name and what is wrong with it.
    const std::string& Message() const { return fMessage; }

private:
    IApplication& fApp;
    IDocument* fDocument = nullptr;
    IDocument* fOpenedHere = nullptr;
    ErrorCode fError = kSuccess;
    std::string fMessage;
};

}  // namespace

void DoLoad(IActiveContext* context) {
    if (!context) return;
    const std::vector<FileFilter> filters{{Key("0x10BA00kVessaGuiLayoutDocumentsKey"), {"cvd"}}};
    std::string path;
    if (!SystemServices::ChooseFileToOpen(Key("0x10BA00kVessaGuiLoadStylesTitleKey"), filters, &path)) return;
    Utils<IFrontViewUtils> front;
    InterfacePtr<IWorkspace> target(front ? front->QueryActiveWorkspace() : nullptr);
    InterfacePtr<IApplication> app(GetExecutionContextSession(), UseDefaultIID());
    if (!target || !app) return;

    SourceDocument source(*app, path);
    if (source.Error() != kSuccess) {
        // The file is no document this host can read: the host's own words name the file and say why.
        if (source.Message().empty()) {
            ShowModelError(source.Error());
        } else {
            std::string text = source.Message();
            if (!text.empty() && text.back() != '.') text += '.';
            text += " Fitting styles are loaded from a saved document (.cvd).";
            PMString message(text.c_str());
            message.SetTranslatable(kFalse);
            CAlert::ErrorAlert(message);
        }
        return;
    }
    InterfacePtr<IWorkspace> workspace(source.Get() ? source.Get()->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
    if (!workspace) return;

    constexpr auto kNoChoice = static_cast<ICorvaneFacade::LoadOptions>(-1);
    ICorvaneFacade::LoadOptions option = kNoChoice;
    VessaGUIHelper().GetLoadOption(&option, kCorvaneGUIPluginID, kVessaLoadStyleDialogLayoutID);
    if (option == kNoChoice) return;
    Utils<ICorvaneFacade> facade;
    if (!facade) return;
    // Each style the load makes becomes current as it is made: the style the user chose stays current, and
    // loading and keeping it are one step to undo.
    InterfacePtr<IVessaStyleNameTable> table(target, UseDefaultIID());
    const UID current = table ? table->GetCurrentStyle() : kInvalidUID;
    CmdUtils::AbortableSequence sequence{PMString("0xBA400kVessaLoadStylesCmdNameKey")};
    const ErrorCode result = facade->LoadVessaStylesFromWorkspaceToWorkspace(workspace.get(), target.get(), option);
    if (table && current.IsValid() && table->GetCurrentStyle() != current &&
        InterfacePtr<IVessaStyle>(::GetDataBase(target.get()), current, UseDefaultIID()))
        (void)facade->SetCurrentStyle(UIDRef(::GetDataBase(target.get()), ::GetUID(target.get())), current);
    (void)sequence.End();  // what the load did stays, as a failed load leaves it: the message says what failed
    if (result != kSuccess) ShowModelError(result);
}

namespace {

// The load-styles dialog's observer: the two radio buttons exclude each other, and the choice is kept on the
// dialog itself, where GetLoadOption reads it once the dialog has closed. The dialog opens with "keep both"
// chosen, the choice that overwrites nothing, so that OK always loads what the dialog shows.
class VessaLoadStyleDialogObserver final : public CDialogObserver {
public:
    explicit VessaLoadStyleDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        InterfacePtr<ITriStateControlData> choice(this, UseDefaultIID());
        if (choice) choice->SetState(ITriStateControlData::kSelected, kFalse, kFalse);
        BrqGUIUtils().SetBooleanValue(kKeepBoth, GetPanelControlData(), ITriStateControlData::kSelected);
        BrqGUIUtils().SetBooleanValue(kOverwrite, GetPanelControlData(), ITriStateControlData::kUnselected);
        for (WidgetID radio : {kOverwrite, kKeepBoth}) (void)AttachToWidget(radio, IID_ITRISTATECONTROLDATA);
    }
    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        for (WidgetID radio : {kOverwrite, kKeepBoth}) (void)DetachFromWidget(radio, IID_ITRISTATECONTROLDATA);
    }
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override {
        const WidgetID widget = WidgetIDOf(theSubject);
        if (protocol != IID_ITRISTATECONTROLDATA || (widget != kOverwrite && widget != kKeepBoth)) {
            CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
            return;
        }
        if (theChange != kTrueStateMessage) return;
        InterfacePtr<ITriStateControlData> choice(this, UseDefaultIID());
        if (choice)
            choice->SetState(widget == kKeepBoth ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                             kTrue, kTrue);
        BrqGUIUtils().SetBooleanValue(widget == kKeepBoth ? kOverwrite : kKeepBoth, GetPanelControlData(), 0);
    }
};

}  // namespace
}  // namespace corvane::gui

void VessaGUIHelper::GetLoadOption(ICorvaneFacade::LoadOptions* option, PluginID plugin, const uint32& dialog) const {
    if (!option) return;
    InterfacePtr<IDialog> window(larchmoss::UIHelper().CreateIDDialog(static_cast<int32>(dialog), plugin,
                                                                     IDialog::kModal, 0));
    if (!window || window->Open() != IDialog::kClosedWithOK) return;
    InterfacePtr<ITriStateControlData> choice(window->GetDialogPanel(), UseDefaultIID());
    if (!choice || choice->IsUnknown()) return;
    *option = choice->IsSelected() ? ICorvaneFacade::kAddWithNewName : ICorvaneFacade::kOverwriteExisting;
}

CREATE_PMINTERFACE(corvane::gui::VessaLoadStyleDialogObserver, kVessaLoadStyleDialogObserverImpl);
