// The edit-style and edit-rule dialogs in tests: the panel fixture with the test driver, opening the dialogs
// through the interface helper, and a style's whole state as text.
#pragma once

#include "PanelTestSupport.h"

#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/IEditPellixStyleData.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"

#include "app/ISession.h"
#include "objmodel/ObjectModel.h"
#include "ui/CDialogController.h"
#include "ui/IDialog.h"
#include "ui/IServiceRegistry.h"
#include "ui/Robot.h"

#include <functional>
#include <sstream>
#include <string>

namespace corvane::test {

namespace SW = EditStyleWidgets;

// Every value a style keeps, its rules with their kinds, attributes, paragraph styles and options included.
inline std::string StyleState(const IVessaStyle* style) {
    // A null style gives a marker text, so a failed lookup shows up in a test's comparison instead
    // of crashing.
    if (!style) return "<no style>";
    std::ostringstream os;
    os << style->GetName().GetString() << " limit " << style->GetCopyfitSliderLimit().Get();
// Each entry of StyleElements.def expands through one of these two macros, so every copy-fit
// element adds its minimum..maximum and every adjustment element adds its steps:minimum..maximum,
// in the order the definition file lists them.
#define PELLIX_COPYFIT_ELEMENT(Element, ...) \
    os << " " #Element " " << style->GetCopyfitMinimum##Element().Get() << ".." << style->GetCopyfitMaximum##Element().Get();
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...)                                                    \
    os << " " #Element " " << style->GetSteps##Element##Adjustment().Get() << ":"                  \
       << style->GetMinimum##Element##Adjustment().Get() << ".." << style->GetMaximum##Element##Adjustment().Get();
#include "model/interfaces/StyleElements.def"
    os << " keep " << style->GetKLTStartLinesAdjustment() << "/" << style->GetKLTEndLinesAdjustment();
    Utils<IPellixPrivateUtils> utils;
    // Each rule starts a new line, so two states that differ only in one rule show the difference
    // on that rule's line.
    for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
        // std::dec after the hex class ID is needed, or the flag, the style count and all later
        // numbers would print in hex.
        os << "\n rule " << std::hex << utils->GetRuleClassID(rule.get()).Get() << std::dec << " all "
           << rule->IsAllParaSelected() << " styles " << rule->GetStyles().Length() << " attributes";
        for (const auto& a : rule->GetAttributesToAdjust())
            os << " " << a.kind << ":" << a.steps.Get() << ":" << a.minimum.Get() << ".." << a.maximum.Get();
        InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
        std::vector<PMString> keys;
        // A rule without the data interface yields no keys, and the option loop is skipped.
        if (data) data->GetAllKeys(keys);
        for (const PMString& key : keys) {
            ScriptData value;
            // Each option prints its type number, then its value: a real is tried first, then a
            // string, and when neither read succeeds only the type is printed.
            data->GetData(key, ScriptData(), value, nullptr);
            PMReal real = 0;
            PMString text;
            os << " " << key.GetString() << "=" << value.GetType() << ":";
            if (value.GetPMReal(&real) == kSuccess) os << real.Get();
            else if (value.GetPMString(text) == kSuccess) os << text.GetString();
        }
    }
    return os.str();
}

class DialogTest : public PanelTest {
public:
    // The robot reports each problem it meets as a non-fatal gtest failure, so a test goes on and
    // can report more than one problem.
    DialogTest() : fRobot([](const std::string& problem) { ADD_FAILURE() << problem; }) {}

    // Opens the edit-style dialog on the document's styles as the plug-in's opener does (its creator from the
    // dialog services, the dialog data set, then opened); `steps` run while it is open. The panel's buttons and
    // the menu actions go through the opener itself.
    void OpenStyleDialog(IEditPellixStyleData::DialogMode mode, const UIDRef& style,
                         std::function<void(IDialog*)> steps) {
        // The creator comes from the session's service registry, by the dialog service and the
        // dialog's class ID.
        InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
        InterfacePtr<IServiceProvider> provider(
            registry->QueryServiceProviderByClassID(kDialogService, kEditPellixStyleDialogBoss));
        InterfacePtr<IDialogCreator> creator(provider, UseDefaultIID());
        ASSERT_TRUE(creator);
        InterfacePtr<IDialog> dialog(creator->CreateDialog());
        ASSERT_TRUE(dialog);
        // The dialog's data lives on the switcher widget of its panel, and it is set before the
        // dialog opens.
        InterfacePtr<IEditPellixStyleData> data(dialog->GetDialogPanel()->FindWidget(SW::kSwitcher), UseDefaultIID());
        ASSERT_TRUE(data);
        data->SetTargetWorkspace(DocWorkspace().get());
        data->SetDialogMode(mode);
        // A new style starts from a fresh in-memory style that overwrites the dialog's working
        // copy; any other mode names the style to edit.
        if (mode == IEditPellixStyleData::kNewStyle) {
            InterfacePtr<IVessaStyle> working(dialog->GetDialogPanel(), UseDefaultIID());
            InterfacePtr<IVessaStyle> fresh(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
            ASSERT_EQ(Utils<IPellixPrivateUtils>()->CopyPellixStyle(fresh.get(), working.get(),
                                                                    ICorvaneFacade::kOverwriteExisting),
                      kSuccess);
        } else {
            data->SetStyleToModify(style);
        }
        // The steps are queued before Open, so they run while the dialog is up; Open returns once
        // the steps have closed it.
        fRobot.ExpectDialog(std::move(steps));
        (void)dialog->Open();
    }
    UIDRef AddStyle(const std::string& name) const {
        UIDRef style;
        // A failure names the style in the test output; the returned UIDRef is then empty.
        EXPECT_EQ(Facade()->CreatePellixStyle(PMString(name.c_str()), DocWorkspace().get(), &style), kSuccess) << name;
        return style;
    }
    UIDRef StyleNamed(const std::string& name) const {
        InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
        // An unknown name gives an empty UIDRef, which callers detect through a null
        // GetDataBase().
        const UID uid = table->FindByName(PMString(name.c_str()));
        return uid == kInvalidUID ? UIDRef() : UIDRef(fDB, uid);
    }
    std::string StateOf(const UIDRef& style) const {
        InterfacePtr<IVessaStyle> s(style, UseDefaultIID());
        return StyleState(s.get());
    }
    int32 StyleCount() const {
        InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
        return table->GetNumStyles();
    }
    // The working copy of the open dialog.
    InterfacePtr<IVessaStyle> Working() const {
        // With no dialog open this gives a null pointer instead of failing.
        IDialog* dialog = fRobot.TopDialog();
        return InterfacePtr<IVessaStyle>(dialog ? dialog->GetDialogPanel() : nullptr, UseDefaultIID());
    }

    host::ui::Robot fRobot;
};

}  // namespace corvane::test
