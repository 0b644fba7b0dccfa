// The preferences panel of the host's preferences dialog: it shows the active workspace's preferences when the
// dialog opens and changes them, in one undoable command, when the user confirms with OK. The highlight switches,
// the include switches and the search scope are not on the panel; they are handed on as they stand.
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PreferenceValues.h"
#include "gui/prefs/PrefsFields.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/IPellixPreferences.h"

#include "app/IFrontViewUtils.h"
#include "base/LocaleSetting.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "text/TextIDs.h"
#include "ui/CAlert.h"
#include "ui/CDialogController.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <optional>

namespace corvane::gui {
namespace {

using namespace PrefsWidgets;
using larchmoss::Key;

InterfacePtr<IWorkspace> ActiveWorkspace() {
    Utils<IFrontViewUtils> front;
    return InterfacePtr<IWorkspace>(front ? front->QueryActiveWorkspace() : nullptr);
}

// The check boxes and the field of what a search looks for, by the member of the preferences' record.
struct FindWhatBox {
    WidgetID widget;
    bool16 IPellixPreferences::FindWhatOption::*member;
};
constexpr FindWhatBox kFindWhatBoxes[] = {
    {kOverset, &IPellixPreferences::FindWhatOption::oversetText},
    {kShortLine, &IPellixPreferences::FindWhatOption::shortLine},
    {kRuntsInCharacters, &IPellixPreferences::FindWhatOption::runtsInCharacters},
    {kWidowsOrphans, &IPellixPreferences::FindWhatOption::widowsOrphans},
    {kWidowsOrphansParagraphs, &IPellixPreferences::FindWhatOption::paragraphs},
    {kWidowsOrphansNumberedLists, &IPellixPreferences::FindWhatOption::numberedLists},
    {kWidowsOrphansContents, &IPellixPreferences::FindWhatOption::tablesOfContents},
    {kWidowsOrphansIndexes, &IPellixPreferences::FindWhatOption::indexes},
    {kWidowsOrphansTables, &IPellixPreferences::FindWhatOption::tables},
};

// The four colour lists, by the colour each sets.
struct ColorList {
    WidgetID widget;
    UID PreferenceValues::*color;
};
constexpr ColorList kColorLists[] = {
    {kTightenedColor, &PreferenceValues::tightenedColor},
    {kLoosenedColor, &PreferenceValues::loosenedColor},
    {kRiverColor, &PreferenceValues::riverColor},
    {kKeepViolationColor, &PreferenceValues::keepViolationColor},
};

// The copy-fit fields with the member of the record each one fills.
struct CopyfitField {
    WidgetID widget;
    PMReal IPellixPreferences::CopyFit::*member;
};
constexpr CopyfitField kCopyfitFields[] = {
    {kSliderLimit, &IPellixPreferences::CopyFit::sliderLimit},
    {kWordSpacingMinimum, &IPellixPreferences::CopyFit::minimumWordSpacing},
    {kWordSpacingMaximum, &IPellixPreferences::CopyFit::maximumWordSpacing},
    {kLetterSpacingMinimum, &IPellixPreferences::CopyFit::minimumLetterSpacing},
    {kLetterSpacingMaximum, &IPellixPreferences::CopyFit::maximumLetterSpacing},
    {kGlyphScalingMinimum, &IPellixPreferences::CopyFit::minimumGlyphScaling},
    {kGlyphScalingMaximum, &IPellixPreferences::CopyFit::maximumGlyphScaling},
    {kTrackingMinimum, &IPellixPreferences::CopyFit::minimumTracking},
    {kTrackingMaximum, &IPellixPreferences::CopyFit::maximumTracking},
};

class CorvanePrefsDialogController final : public CDialogController {
public:
    explicit CorvanePrefsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext*) override {
        IPanelControlData* panel = GetPanelControlData();
        if (!HasColorLists(panel)) return;
        InterfacePtr<IWorkspace> workspace = ActiveWorkspace();
        InterfacePtr<IPellixPreferences> prefs(workspace.get(), UseDefaultIID());
        if (!prefs) return;
        const PreferenceValues values = PreferenceValues::Of(*prefs);
        const UIDRef workspaceRef(::GetDataBase(workspace.get()), ::GetUID(workspace.get()));
        for (const ColorList& list : kColorLists)
            ColorListOf(panel, list.widget)->Setup(workspaceRef, IID_ISWATCHLIST, 0, values.*list.color);

        for (const CopyfitField& field : kCopyfitFields) SetTextValue(field.widget, values.copyFit.*field.member);
        const PMReal increments[] = {prefs->GetCopyfitIncrementWordSpacing(), prefs->GetCopyfitIncrementLetterSpacing(),
                                     prefs->GetCopyfitIncrementGlyphScaling(), prefs->GetCopyfitIncrementTracking()};
        for (size_t i = 0; i < std::size(kCopyfitElementFields); ++i)
            SetTextControlData(kCopyfitElementFields[i].increment,
                               IncrementText(increments[i], kCopyfitElementFields[i].percent));
        for (const FindWhatBox& box : kFindWhatBoxes) SetTriStateControlData(box.widget, values.findWhat.*box.member);
        SetTriStateControlData(kRuntsInPercent, !values.findWhat.runtsInCharacters);
        SetTextValue(kRuntCharacters, values.findWhat.runtCharacters);
        SetTextValue(kRuntPercent, values.findWhat.runtLinePercent);
        SetTextValue(kMinimumRiverLength, values.minimumRiverLength);
        ArrangeForLanguage(panel);
    }

    // The change is made here, once every field is valid, so that a change the model refuses keeps the dialog
    // open with the model's reason: the host closes the dialog once it applies.
    WidgetID ValidateDialogFields(IActiveContext*) override {
        IPanelControlData* panel = GetPanelControlData();
        if (!HasColorLists(panel)) return kInvalidWidgetID;
        InterfacePtr<IWorkspace> workspace = ActiveWorkspace();
        InterfacePtr<IPellixPreferences> prefs(workspace.get(), UseDefaultIID());
        if (!prefs) return kInvalidWidgetID;

        const PreferenceValues given = PreferenceValues::Of(*prefs);
        PreferenceValues values = given;
        if (const WidgetID refused = ReadCopyfit(panel, values.copyFit); refused.IsValid()) return refused;
        for (const FindWhatBox& box : kFindWhatBoxes)
            values.findWhat.*box.member = GetTriStateControlData(box.widget) == ITriStateControlData::kSelected;
        const struct {
            WidgetID widget;
            const char* label;
            int32* count;
        } counts[] = {{kRuntCharacters, "0x10BA00kPrefsRuntCharactersFieldKey", &values.findWhat.runtCharacters},
                      {kRuntPercent, "0x10BA00kPrefsRuntPercentFieldKey", &values.findWhat.runtLinePercent},
                      {kMinimumRiverLength, "0x10BA00kPrefsRiverLengthKey", &values.minimumRiverLength}};
        for (const auto& field : counts)
            if (!ReadCount(panel, field.widget, field.label, *field.count)) return field.widget;
        for (const ColorList& list : kColorLists) values.*list.color = ColorListOf(panel, list.widget)->GetSelectedSwatchUID();

        // Values left as they were change nothing: no command, so no undo step and no modified document.
        if (values == given) return kInvalidWidgetID;
        if (const ErrorCode result = values.ApplyTo(workspace.get()); result != kSuccess) {
            ShowModelError(result);
            return kSliderLimit;
        }
        return kInvalidWidgetID;
    }

private:
    // In Japanese the line is named before its part: "of the line" moves in front of the percentage, and the
    // percent sign follows it.
    static void ArrangeForLanguage(IPanelControlData* panel) {
        if (MLocaleSetting::GetLanguage() != LocaleLanguage::kJapanese) return;
        VessaGUIHelper helper;
        helper.arrangeWidget(panel, kRuntPercentCaption, 464, 540);
        helper.arrangeWidget(panel, kRuntPercent, 544, 594);
        helper.arrangeWidget(panel, kRuntPercentLabel, 598, 612);
    }

    static IColorListControlData* ColorListOf(IPanelControlData* panel, WidgetID widget) {
        InterfacePtr<IColorListControlData> list(panel ? panel->FindWidget(widget) : nullptr, UseDefaultIID());
        return list.get();  // the widget holds it
    }
    static bool HasColorLists(IPanelControlData* panel) {
        for (const ColorList& list : kColorLists)
            if (!ColorListOf(panel, list.widget)) return false;
        return true;
    }

    // The copy-fit limits, as the panel's observer takes them when they are committed; a field that shows the
    // preference it was given keeps it as it is. The field refused, after its alert, or none.
    static WidgetID ReadCopyfit(IPanelControlData* panel, IPellixPreferences::CopyFit& copyFit) {
        const IPellixPreferences::CopyFit given = copyFit;
        const auto read = [&](WidgetID field) {
            for (const CopyfitField& f : kCopyfitFields)
                if (f.widget == field && ShowsGiven(panel, field, given.*f.member)) return given.*f.member;
            return ReadNumber(panel, field).value_or(PMReal(0));
        };
        for (const CopyfitField& field : kCopyfitFields) {
            PMReal minimum, maximum;
            for (const CopyfitElementFields& element : kCopyfitElementFields)
                if (field.widget == element.minimum || field.widget == element.maximum) {
                    minimum = read(element.minimum);
                    maximum = read(element.maximum);
                }
            const FieldRange range = PrefsCopyfitRange(field.widget, minimum, maximum);
            const std::optional<PMReal> value = ReadTypedOrGiven(panel, field.widget, range, given.*field.member);
            if (!value) {
                RefusePrefsCopyfit(field.widget, range);
                return field.widget;
            }
            copyFit.*field.member = *value;
        }
        return kInvalidWidgetID;
    }

    // A count: a whole number from 0 to the largest int32, or the count the field was given. False, after the
    // alert naming the field (`label`), for any other text; `count` is then unchanged.
    static bool ReadCount(IPanelControlData* panel, WidgetID field, const char* label, int32& count) {
        const FieldRange range = WholeRange(0);
        const std::optional<PMReal> value = ReadTypedOrGiven(panel, field, range, PMReal(count));
        if (!value) {
            RefuseFieldValue(FieldName(label), range);
            return false;
        }
        count = static_cast<int32>(value->Get());
        return true;
    }
};

class CorvanePrefsPanelCreator final : public CPanelCreator {
public:
    explicit CorvanePrefsPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    int32 GetPanelRsrcID() const override { return kCorvanePrefsPanelLayoutID; }
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::CorvanePrefsDialogController, kCorvanePrefsDialogControllerImpl);
CREATE_PMINTERFACE(corvane::gui::CorvanePrefsPanelCreator, kCorvanePrefsPanelCreatorImpl);
