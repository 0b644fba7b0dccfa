// The preferences panel's observer: it keeps each copy-fit element's minimum at most its maximum while the user
// types (a field that would break that returns to the value it had), rewrites the increments from the fields,
// and enables the runt and widow-and-orphan choices with their check boxes.
#include "gui/helper/VessaGUIHelper.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PrefsFields.h"
#include "gui/widgets/UIHelper.h"

#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <map>

namespace corvane::gui {
namespace {

using namespace PrefsWidgets;
using larchmoss::Key;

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
        for (const CopyfitElementFields& element : kCopyfitElementFields)
            for (WidgetID field : {element.minimum, element.maximum}) {
                bool ok = false;
                fAccepted[field.Get()] = ReadNumber(GetPanelControlData(), field, &ok);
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
            for (const CopyfitElementFields& element : kCopyfitElementFields) RewriteIncrement(element);
        } else if (const CopyfitElementFields* element = ElementOf(widget)) {
            handleLimitChanged(*element, widget);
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

    // A minimum above its maximum is refused: the field changed returns to the value it had. Any other complete
    // number becomes the value the field returns to; a text being typed that is no number yet waits.
    void handleLimitChanged(const CopyfitElementFields& element, WidgetID changed) {
        IPanelControlData* panel = GetPanelControlData();
        bool minimumOk = false, maximumOk = false;
        const PMReal minimum = ReadNumber(panel, element.minimum, &minimumOk);
        const PMReal maximum = ReadNumber(panel, element.maximum, &maximumOk);
        if (!minimumOk || !maximumOk) return;
        if (minimum.Get() > maximum.Get()) {
            CAlert::InformationAlert(Key(element.alertKey));
            VessaGUIHelper().SetWidgetValue(panel, changed, fAccepted[changed.Get()]);
            return;
        }
        fAccepted[changed.Get()] = changed == element.minimum ? minimum : maximum;
        RewriteIncrement(element);
    }

    void RewriteIncrement(const CopyfitElementFields& element) {
        IPanelControlData* panel = GetPanelControlData();
        bool ok = false;
        const PMReal minimum = ReadNumber(panel, element.minimum, &ok);
        const PMReal maximum = ReadNumber(panel, element.maximum, &ok);
        const PMReal limit = ReadNumber(panel, kSliderLimit, &ok);
        (void)larchmoss::UIHelper().SetTextWidget(panel, element.increment,
                                                  IncrementText(CopyfitIncrement(minimum, maximum, limit), element.percent),
                                                  kTrue, kFalse);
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

    // The last accepted value of each minimum and maximum field, by widget ID.
    std::map<uint32, PMReal> fAccepted;
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::CorvanePrefsDialogObserver, kCorvanePrefsDialogObserverImpl);
