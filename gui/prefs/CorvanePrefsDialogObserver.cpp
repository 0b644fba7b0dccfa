// The preferences panel's observer: it judges each copy-fit value the user commits as the style panels do (a
// slider limit spanning a whole step, each minimum at most its maximum, nothing beyond what a field holds; a value
// refused returns to the one the field had), rewrites the increments from the fields, and enables the runt and
// widow-and-orphan choices with their check boxes.
#include "gui/helper/VessaGUIHelper.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PrefsFields.h"
#include "gui/widgets/UIHelper.h"

#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <map>
#include <optional>

namespace corvane::gui {
namespace {

using namespace PrefsWidgets;

constexpr WidgetID kRuntChoices[] = {kRuntsInCharacters, kRuntCharacters, kRuntsInPercent, kRuntPercent};
constexpr WidgetID kWidowOrphanChoices[] = {kWidowsOrphansParagraphs, kWidowsOrphansNumberedLists,
                                            kWidowsOrphansContents, kWidowsOrphansTables, kWidowsOrphansIndexes};
constexpr WidgetID kCheckBoxes[] = {kShortLine, kRuntsInCharacters, kRuntsInPercent, kWidowsOrphans};

class CorvanePrefsDialogObserver final : public CDialogObserver {
public:
    explicit CorvanePrefsDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        ForEachWatched([this](WidgetID widget, PMIID protocol) { (void)AttachToWidget(widget, protocol); });
        fAccepted.clear();
        const auto accept = [this](WidgetID field) {
            fAccepted[field.Get()] = ReadNumber(GetPanelControlData(), field).value_or(PMReal(0));
        };
        accept(kSliderLimit);
        for (const CopyfitElementFields& element : kCopyfitElementFields) {
            accept(element.minimum);
            accept(element.maximum);
        }
    }

    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        ForEachWatched([this](WidgetID widget, PMIID protocol) { (void)DetachFromWidget(widget, protocol); });
    }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override {
        CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
        const WidgetID widget = WidgetIDOf(theSubject);
        if (widget == kSliderLimit) {
            if (Judge(kSliderLimit, PMReal(0), PMReal(0)))
                for (const CopyfitElementFields& element : kCopyfitElementFields) RewriteIncrement(element);
        } else if (const CopyfitElementFields* element = ElementOf(widget)) {
            if (Judge(widget, fAccepted[element->minimum.Get()], fAccepted[element->maximum.Get()]))
                RewriteIncrement(*element);
        } else if (widget == kShortLine) {
            EnableWithCheckBox(kShortLine, kRuntChoices);
        } else if (widget == kRuntsInCharacters || widget == kRuntsInPercent) {
            handleRuntsRadioChanges(widget);
        } else if (widget == kWidowsOrphans) {
            EnableWithCheckBox(kWidowsOrphans, kWidowOrphanChoices);
        }
    }

private:
    // The widgets the observer hears, with the protocol of each: the copy-fit fields' texts and the check boxes.
    template <class Act>
    static void ForEachWatched(Act act) {
        act(kSliderLimit, IID_ITEXTCONTROLDATA);
        for (const CopyfitElementFields& element : kCopyfitElementFields) {
            act(element.minimum, IID_ITEXTCONTROLDATA);
            act(element.maximum, IID_ITEXTCONTROLDATA);
        }
        for (WidgetID box : kCheckBoxes) act(box, IID_ITRISTATECONTROLDATA);
    }

    static const CopyfitElementFields* ElementOf(WidgetID widget) {
        for (const CopyfitElementFields& element : kCopyfitElementFields)
            if (element.minimum == widget || element.maximum == widget) return &element;
        return nullptr;
    }

    // The value committed in a copy-fit field becomes the one it returns to; one the panel does not take is
    // refused and the field returns to the value it had. True when taken.
    bool Judge(WidgetID field, const PMReal& minimum, const PMReal& maximum) {
        IPanelControlData* panel = GetPanelControlData();
        const FieldRange range = PrefsCopyfitRange(field, minimum, maximum);
        if (const std::optional<PMReal> value = ReadFieldValue(panel, field, range)) {
            fAccepted[field.Get()] = *value;
            return true;
        }
        // Unheard: the value it returns to was judged when it was taken.
        (void)larchmoss::UIHelper().SetPMRealValue(panel, field, fAccepted[field.Get()], kTrue, kFalse);
        RefusePrefsCopyfit(field, range);
        return false;
    }

    void RewriteIncrement(const CopyfitElementFields& element) {
        const PMReal increment = CopyfitIncrement(fAccepted[element.minimum.Get()], fAccepted[element.maximum.Get()],
                                                  fAccepted[kSliderLimit.Get()]);
        (void)larchmoss::UIHelper().SetTextWidget(GetPanelControlData(), element.increment,
                                                  IncrementText(increment, element.percent), kTrue, kFalse);
    }

    // The two runt measures exclude each other while runts are looked for; a radio turned off changes nothing.
    void handleRuntsRadioChanges(WidgetID radio) {
        IPanelControlData* panel = GetPanelControlData();
        larchmoss::UIHelper ui;
        int16 shortLine = 0, on = 0;
        if (ui.GetCheckBoxState(panel, kShortLine, shortLine) != 0 || shortLine != 1) return;
        if (ui.GetCheckBoxState(panel, radio, on) != 0 || on != 1) return;
        (void)ui.SetCheckBoxState(panel, radio == kRuntsInCharacters ? kRuntsInPercent : kRuntsInCharacters, 0, kTrue,
                                  kFalse);
    }

    template <size_t N>
    void EnableWithCheckBox(WidgetID checkBox, const WidgetID (&dependents)[N]) {
        IPanelControlData* panel = GetPanelControlData();
        int16 on = 0;
        (void)larchmoss::UIHelper().GetCheckBoxState(panel, checkBox, on);  // a missing box reads off
        for (WidgetID widget : dependents) VessaGUIHelper().SetWidgetStatus(panel, widget, on == 1 ? 1 : 0);
    }

    // The last accepted value of the slider limit and of each minimum and maximum field, by widget ID.
    std::map<uint32, PMReal> fAccepted;
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::CorvanePrefsDialogObserver, kCorvanePrefsDialogObserverImpl);
