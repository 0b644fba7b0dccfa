// Changes a workspace's preferences: item 0 is the workspace, the command's own IPellixPreferences carries
// the new values. The three include switches are not copied: they are set directly on the workspace.
#include "model/interfaces/IPellixPreferences.h"
#include "model/notification/ModelChange.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"

namespace {

// The host's protocol for preference changes.
constexpr PMIID IID_IPREFERENCESPROTOCOL{0x244};

class ModifyPellixPrefsCmd final : public Command {
public:
    explicit ModifyPellixPrefsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override {
        InterfacePtr<IPellixPreferences> target(fItemList.GetRef(0), UseDefaultIID());
        InterfacePtr<const IPellixPreferences> data(this, UseDefaultIID());
        if (!target || !data) {
            ErrorUtils::PMSetGlobalErrorCode(kPellixModifyPrefsFailedError);
            return;
        }
        target->SetShouldShowPellixChanges(data->GetShouldShowPellixChanges());
        target->SetSearchScope(data->GetSearchScope());
        target->SetTightenedBackgroundColor(data->GetTightenedBackgroundColor());
        target->SetLoosenedBackgroundColor(data->GetLoosenedBackgroundColor());
        target->SetShouldHilightWhitespaceRivers(data->GetShouldHilightWhitespaceRivers());
        target->SetHighlightWSRColor(data->GetHighlightWSRColor());
        target->SetMinimumRiverLength(data->GetMinimumRiverLength());
        target->SetHighlightKeepViolationColor(data->GetHighlightKeepViolationColor());
        target->SetShouldHilightKeepViolations(data->GetShouldHilightKeepViolations());
        target->SetCopyfitSliderLimit(data->GetCopyfitSliderLimit());
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                                \
    target->SetCopyfitMinimum##Element(data->GetCopyfitMinimum##Element()); \
    target->SetCopyfitMaximum##Element(data->GetCopyfitMaximum##Element());
#include "model/interfaces/StyleElements.def"
        target->SetOversetTextEnabled(data->GetOversetTextEnabled());
        target->SetShortLineLessThanEnabled(data->GetShortLineLessThanEnabled());
        target->SetChartersForRuntsEnabled(data->GetChartersForRuntsEnabled());
        target->SetCharactesForRunt(data->GetCharactesForRunt());
        target->SetLineLengthPrecentageForRunt(data->GetLineLengthPrecentageForRunt());
        target->SetWidowsAndOrphansEnabled(data->GetWidowsAndOrphansEnabled());
        target->SetWidowsAndOrphansParagraphsEnabled(data->GetWidowsAndOrphansParagraphsEnabled());
        target->SetWidowsAndOrphansNumberedListEnabled(data->GetWidowsAndOrphansNumberedListEnabled());
        target->SetWidowsAndOrphansTableOfContentEnabled(data->GetWidowsAndOrphansTableOfContentEnabled());
        target->SetWidowsAndOrphansIndexesEnabled(data->GetWidowsAndOrphansIndexesEnabled());
        target->SetWidowsAndOrphansTablesEnabled(data->GetWidowsAndOrphansTablesEnabled());
        // Observers hear of the change from inside the command as well as after it.
        DoNotify();
    }

    void DoNotify() override {
        InterfacePtr<IWorkspace> workspace(fItemList.GetRef(0), UseDefaultIID());
        corvane::model::BroadcastModelChange(workspace, kModifyPellixPrefsCmdBoss, IID_IPREFERENCESPROTOCOL, this);
    }

    PMString* CreateName() override { return new PMString("0xBA400kModifyPellixPrefsCmdNameKey"); }
};

}  // namespace

CREATE_PMINTERFACE(ModifyPellixPrefsCmd, kModifyPellixPrefsCmdImpl);
