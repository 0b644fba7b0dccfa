// The widget kinds and their common implementations: view, parent, children, text, buttons, tri-state.
#include "notify/ISubject.h"
#include "notify/NotifyIDs.h"
#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"
#include "ui/WidgetSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace host::ui {
namespace {

// Holds a widget's ID, enabled and visible flags and frame. Each setter returns early when the
// value is unchanged, so listeners hear of real changes only.
class ControlView final : public CPMUnknown<IControlView> {
public:
    explicit ControlView(IPMUnknown* boss) : CPMUnknown<IControlView>(boss) {}

    WidgetID GetWidgetID() const override { return fID; }
    void SetWidgetID(WidgetID id) override { fID = id; }

    // Enable and Disable both go through SetEnabled, which passes the caller's invalidate flag on
    // to the listeners.
    void Enable(bool16 invalidate) override { SetEnabled(true, invalidate); }
    void Disable(bool16 invalidate) override { SetEnabled(false, invalidate); }
    bool16 IsEnabled() const override { return fEnabled; }

    // doShow is reduced to a bool before comparing, so any nonzero value means shown. A visibility
    // change always asks for invalidation, whatever the caller wants.
    void Show(bool16 doShow) override {
        if (fVisible == (doShow != 0)) return;
        fVisible = doShow != 0;
        Changed(this, WidgetChange::kVisibility, kTrue);
    }
    void Hide() override { Show(kFalse); }
    bool16 IsVisible() const override { return fVisible; }

    PMRect GetFrame() const override { return fFrame; }
    void SetFrame(const PMRect& frame, bool16 invalidate) override {
        if (frame == fFrame) return;
        fFrame = frame;
        Changed(this, WidgetChange::kFrame, invalidate);
    }
    // Shifts the frame by the distance from its left-top to the target, which keeps its size. A
    // frame (10,10)-(60,40) moved to (0,5) becomes (0,5)-(50,35).
    void MoveTo(const PMPoint& leftTop, bool16 invalidate) override {
        PMRect f = fFrame;
        f.MoveBy(leftTop.X() - f.Left(), leftTop.Y() - f.Top());
        SetFrame(f, invalidate);
    }
    // A negative dimension is clamped to zero, which gives an empty side at the same left-top.
    // With left 10 and width -5, the right edge becomes 10.
    void Resize(const PMPoint& dimensions, bool16 invalidate) override {
        PMRect f = fFrame;
        f.Right(f.Left() + (dimensions.X().Get() > 0 ? dimensions.X().Get() : 0.0));
        f.Bottom(f.Top() + (dimensions.Y().Get() > 0 ? dimensions.Y().Get() : 0.0));
        SetFrame(f, invalidate);
    }
    // Starts at this widget's parent, not at the widget itself, and stops at the first ancestor
    // without a control view. For a parent at (10,20) inside a grandparent at (100,50), window
    // point (150,90) becomes (40,20).
    PMPoint WindowToFrame(const PMPoint& windowPoint) const override {
        // The frame is in the parent's coordinates: take away the origins of every ancestor's frame.
        PMReal x = windowPoint.X(), y = windowPoint.Y();
        InterfacePtr<IWidgetParent> up(this, IID_IWIDGETPARENT);
        for (IPMUnknown* p = up ? up->GetParent() : nullptr; p;) {
            InterfacePtr<IControlView> view(p, IID_ICONTROLVIEW);
            if (!view) break;
            x -= view->GetFrame().Left();
            y -= view->GetFrame().Top();
            InterfacePtr<IWidgetParent> next(p, IID_IWIDGETPARENT);
            p = next ? next->GetParent() : nullptr;
        }
        return PMPoint(x, y);
    }
    void Invalidate() override { Changed(this, WidgetChange::kRedraw, kTrue); }

private:
    // An unchanged state sends nothing to the listeners.
    void SetEnabled(bool enabled, bool16 invalidate) {
        if (fEnabled == enabled) return;
        fEnabled = enabled;
        Changed(this, WidgetChange::kEnabling, invalidate);
    }

    WidgetID fID;
    bool fEnabled = true;
    bool fVisible = true;
    PMRect fFrame;
};

// Keeps the boss that the widget sits in. PanelControlData sets it when it adds or removes the
// child, so it stays equal to the panel whose list holds the widget.
class WidgetParent final : public CPMUnknown<IWidgetParent> {
public:
    explicit WidgetParent(IPMUnknown* boss) : CPMUnknown<IWidgetParent>(boss) {}
    IPMUnknown* GetParent() const override { return fParent; }
    // Walks up from the parent; this widget itself is never asked. It answers the first ancestor
    // that has `iid`, with the reference that QueryInterface hands out. The answer is nullptr when
    // no ancestor has the interface, or when the chain ends at an ancestor without a parent
    // interface.
    IPMUnknown* QueryParentFor(PMIID iid) const override {
        for (IPMUnknown* p = fParent; p;) {
            if (IPMUnknown* found = p->QueryInterface(iid)) return found;
            InterfacePtr<IWidgetParent> next(p, IID_IWIDGETPARENT);
            p = next ? next->GetParent() : nullptr;
        }
        return nullptr;
    }
    void SetParent(IPMUnknown* parent) override { fParent = parent; }

private:
    IPMUnknown* fParent = nullptr;  // not held: a parent holds its children
};

// The ordered child list of a panel. It holds a reference to each child and sets each child's
// uncounted parent pointer. The destructor clears those pointers, so a child that is still held
// elsewhere does not keep pointing at a panel that is gone.
class PanelControlData final : public CPMUnknown<IPanelControlData> {
public:
    explicit PanelControlData(IPMUnknown* boss) : CPMUnknown<IPanelControlData>(boss) {}
    ~PanelControlData() override {
        for (auto& child : fChildren) SetParentOf(child, nullptr);
    }

    int32 Length() const override { return static_cast<int32>(fChildren.size()); }
    // An index outside 0..Length()-1 gives nullptr.
    IControlView* GetWidget(int32 index) const override {
        return index >= 0 && index < Length() ? fChildren[static_cast<size_t>(index)].get() : nullptr;
    }
    // Answers -1 when the widget is not a direct child, and also for nullptr.
    int32 GetIndex(const IControlView* widget) const override {
        for (int32 i = 0; i < Length(); ++i)
            if (fChildren[static_cast<size_t>(i)].get() == widget) return i;
        return -1;
    }
    // depth counts levels: 1 searches the direct children only, and 2 also searches their
    // children. Below 1 nothing is found. The search is depth-first, so a match inside an earlier
    // child wins over a later sibling with the same ID.
    IControlView* FindWidget(WidgetID id, int32 depth) const override {
        if (depth < 1) return nullptr;
        for (const auto& child : fChildren) {
            if (child->GetWidgetID() == id) return child.get();
            InterfacePtr<IPanelControlData> below(child, IID_IPANELCONTROLDATA);
            if (below)
                if (IControlView* found = below->FindWidget(id, depth - 1)) return found;
        }
        return nullptr;
    }
    void AddWidget(IControlView* widget, int32 index, bool16 invalidate) override {
        if (!widget) return;
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        // A widget that already has a parent is refused, including one that is already in this
        // panel, so a widget is in at most one list. A widget without a parent interface can still
        // be added.
        if (parent && parent->GetParent()) return;
        // The extra reference is the one that `held` owns for as long as the child stays in the
        // list.
        widget->AddRef();
        InterfacePtr<IControlView> held(widget);
        SetParentOf(held, this);
        // An index outside 0..Length() appends. With 3 children, either -1 or 7 inserts at 3.
        if (index < 0 || index > Length()) index = Length();
        fChildren.insert(fChildren.begin() + index, std::move(held));
        Changed(this, WidgetChange::kChildren, invalidate);
    }
    void RemoveWidget(IControlView* widget, bool16 invalidate) override {
        const int32 index = GetIndex(widget);
        if (index < 0) return;
        // The child is moved out before the erase, so its reference lives through SetParentOf and
        // the notification. It is dropped only when `going` leaves scope.
        InterfacePtr<IControlView> going = std::move(fChildren[static_cast<size_t>(index)]);
        fChildren.erase(fChildren.begin() + index);
        SetParentOf(going, nullptr);
        Changed(this, WidgetChange::kChildren, invalidate);
    }

private:
    // Stores the panel's boss, not this interface, so GetParent hands out the object from which an
    // ancestor's control view and parent are queried.
    static void SetParentOf(IControlView* child, IPMUnknown* parent) {
        InterfacePtr<IWidgetParent> up(child, IID_IWIDGETPARENT);
        if (up) up->SetParent(parent ? parent->GetBossObject() : nullptr);
    }

    std::vector<InterfacePtr<IControlView>> fChildren;
};

class TextControlData final : public CPMUnknown<ITextControlData> {
public:
    explicit TextControlData(IPMUnknown* boss) : CPMUnknown<ITextControlData>(boss) {}
    ~TextControlData() override { UserInput::ForgetTyped(this); }
    void SetString(const PMString& text, bool16 invalidate, bool16 notify) override {
        // A string counts as changed when its text or its key differs, so a new key with the same
        // text still redraws. Observers are told either way, as far as `notify` asks.
        const bool changed = !(text == fText) || text.GetKey() != fText.GetKey();
        fText = text;
        if (changed) Changed(this, WidgetChange::kText, invalidate);
        Broadcast(this, kTextChangedMessage, IID_ITEXTCONTROLDATA, notify, this);
    }
    PMString GetString() const override { return fText; }

private:
    PMString fText;
};

// Clamps v into [lo, hi]. The slider keeps minimum <= maximum, and the other callers pass fixed
// bounds.
double Within(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reads a number the way a user types it: blanks around it, a leading "+", a decimal point; nothing else.
PMReal ParseNumber(const std::string& text, bool16* isBlank, bool16* isInvalid) {
    if (isBlank) *isBlank = kFalse;
    if (isInvalid) *isInvalid = kFalse;
    // An empty string, or one of only spaces and tabs, answers 0 with isBlank set and isInvalid
    // clear.
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) {
        if (isBlank) *isBlank = kTrue;
        return 0;
    }
    size_t e = text.find_last_not_of(" \t");
    std::string s = text.substr(b, e - b + 1);
    // Only one leading '+' is taken off; strtod itself reads a '-'.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    char* end = nullptr;
    const double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    // The whole trimmed text must be consumed. " +2.5\t" gives 2.5, "1e3" gives 1000, and "12abc"
    // stops at 'a', so it is invalid. "0x10" is refused for its 'x' even though strtod would read
    // it, and a lone "+" leaves an empty string, which is invalid.
    const bool bad = s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) ||
                     s.find_first_of("xXpPnN") != std::string::npos;  // no hex, no nan or inf words
    if (bad) {
        if (isInvalid) *isInvalid = kTrue;
        return 0;
    }
    return v;
}

class TextValue final : public CPMUnknown<ITextValue> {
public:
    explicit TextValue(IPMUnknown* boss) : CPMUnknown<ITextValue>(boss) {}
    // Formats the number without translation and stores it through the boss's text data, so that
    // data's change and broadcast rules apply. A boss without text data ignores the call.
    void SetTextFromValue(const PMReal& value, bool16 invalidate, bool16 notify) override {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (!text) return;
        PMString s;
        s.AppendNumber(value, kDefaultPrecision);
        s.SetTranslatable(kFalse);
        text->SetString(s, invalidate, notify);
    }
    // Without text data an empty string is parsed, which reports blank and answers 0.
    PMReal GetTextAsValue(bool16* isBlank, bool16* isInvalid) const override {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        return ParseNumber(text ? text->GetString().GetString() : std::string(), isBlank, isInvalid);
    }
};

class ButtonState final : public CPMUnknown<IButtonState> {
public:
    explicit ButtonState(IPMUnknown* boss) : CPMUnknown<IButtonState>(boss) {}
    ClassID GetClickMessage() const override { return fMessage; }
    void SetClickMessage(ClassID message) override { fMessage = message; }
    // Bosses derived from kTriStateButtonWidgetBoss broadcast clicks on the tri-state protocol, so
    // their observers get clicks and state changes on one protocol. Plain buttons use the
    // button-state protocol.
    PMIID GetClickProtocol() const override {
        return ObjectModel::IsClassDerivedFrom(GetClass(this), kTriStateButtonWidgetBoss) ? IID_ITRISTATECONTROLDATA
                                                                                         : IID_IBUTTONSTATE;
    }
    // A click only broadcasts the stored message; it changes no state.
    void Click(bool16 notify) override { Broadcast(this, fMessage, GetClickProtocol(), notify, this); }

private:
    ClassID fMessage = kTrueStateMessage;
};

class TriStateControlData final : public CPMUnknown<ITriStateControlData> {
public:
    explicit TriStateControlData(IPMUnknown* boss) : CPMUnknown<ITriStateControlData>(boss) {}
    void SetState(TriState state, bool16 invalidate, bool16 notify) override {
        // Values other than the three states are ignored. The state is stored, and listeners told,
        // only on a change, but observers get the message for the requested state on every call.
        // Setting kSelected twice with notify broadcasts kTrueStateMessage twice.
        if (state != kUnselected && state != kSelected && state != kUnknown) return;
        if (state != fState) {
            fState = state;
            Changed(this, WidgetChange::kState, invalidate);
        }
        const ClassID message = state == kSelected     ? kTrueStateMessage
                                : state == kUnselected ? kFalseStateMessage
                                                       : kMixedStateMessage;
        Broadcast(this, message, IID_ITRISTATECONTROLDATA, notify, this);
    }
    TriState GetState() const override { return fState; }

private:
    TriState fState = kUnselected;
};

class SliderControlData final : public CPMUnknown<ISliderControlData> {
public:
    explicit SliderControlData(IPMUnknown* boss) : CPMUnknown<ISliderControlData>(boss) {}
    // Non-finite values are ignored; the rest are clamped to [minimum, maximum], so 12 with range
    // 0..10 stores 10. The broadcast goes out even when the stored value did not move.
    void SetValue(const PMReal& value, bool16 invalidate, bool16 notify) override {
        if (!std::isfinite(value.Get())) return;
        const double v = Within(value.Get(), fMinimum.Get(), fMaximum.Get());
        if (v != fValue.Get()) {
            fValue = PMReal(v);
            Changed(this, WidgetChange::kValue, invalidate);
        }
        Broadcast(this, kRealChangeStateMessage, IID_ISLIDERCONTROLDATA, notify, this);
    }
    PMReal GetValue() const override { return fValue; }
    // A minimum above the maximum drags the maximum along. With range 0..10 and value 4,
    // SetMinimum(15) gives range 15..15 and value 15; SetMaximum mirrors this.
    void SetMinimum(const PMReal& minimum, bool16 invalidate, bool16 notify) override {
        if (!std::isfinite(minimum.Get())) return;
        fMinimum = minimum;
        if (fMaximum.Get() < fMinimum.Get()) fMaximum = fMinimum;
        RangeChanged(invalidate, notify);
    }
    void SetMaximum(const PMReal& maximum, bool16 invalidate, bool16 notify) override {
        if (!std::isfinite(maximum.Get())) return;
        fMaximum = maximum;
        if (fMinimum.Get() > fMaximum.Get()) fMinimum = fMaximum;
        RangeChanged(invalidate, notify);
    }
    PMReal GetMinimum() const override { return fMinimum; }
    PMReal GetMaximum() const override { return fMaximum; }

private:
    // Re-clamps the value into the new range, then always tells both listeners and observers, even
    // when nothing moved.
    void RangeChanged(bool16 invalidate, bool16 notify) {
        fValue = Within(fValue.Get(), fMinimum.Get(), fMaximum.Get());
        Changed(this, WidgetChange::kValue, invalidate);
        Broadcast(this, kRealChangeStateMessage, IID_ISLIDERCONTROLDATA, notify, this);
    }

    // The range starts as 0..0, so any value set before a range is given is clamped to 0.
    PMReal fValue = 0, fMinimum = 0, fMaximum = 0;
};

class ScrollBarData final : public CPMUnknown<IScrollBarData> {
public:
    explicit ScrollBarData(IPMUnknown* boss) : CPMUnknown<IScrollBarData>(boss) {}
    void SetScrollBarMode(int32 mode, bool16 invalidate) override {
        // A mode outside kNoScrollBar..kShownWhenNeeded, or the current mode, is ignored.
        if (mode < kNoScrollBar || mode > kShownWhenNeeded || mode == fMode) return;
        fMode = mode;
        Changed(this, WidgetChange::kScrollBar, invalidate);
    }
    int32 GetScrollBarMode() const override { return fMode; }
    // The lowest bottom among the visible children, minus the panel's height, gives the scroll
    // range. Bottoms of 300 and 450 in a 200-high panel give 250, and content that fits gives 0.
    // This needs the control view and the child list on the same boss, as kScrollPanelWidgetBoss
    // has.
    PMReal GetMaximumScrollPosition() const override {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> children(this, IID_IPANELCONTROLDATA);
        if (!view || !children) return 0;
        double bottom = 0;
        for (int32 i = 0; i < children->Length(); ++i)
            if (IControlView* child = children->GetWidget(i); child && child->IsVisible())
                bottom = std::max(bottom, child->GetFrame().Bottom().Get());
        return std::max(0.0, bottom - view->GetFrame().Height().Get());
    }
    PMReal GetScrollPosition() const override {
        // The stored position is capped by the current maximum on every read, since children can
        // shrink or hide after it was set.
        return std::min(fPosition.Get(), GetMaximumScrollPosition().Get());
    }
    void SetScrollPosition(const PMReal& position, bool16 invalidate) override {
        if (!std::isfinite(position.Get())) return;
        // Clamped to [0, maximum]; a result equal to the stored position sends nothing.
        const double within = Within(position.Get(), 0.0, GetMaximumScrollPosition().Get());
        if (within == fPosition.Get()) return;
        fPosition = within;
        Changed(this, WidgetChange::kScrollBar, invalidate);
    }

private:
    int32 fMode = kNoScrollBar;
    PMReal fPosition = 0;
};

class ViewScale final : public CPMUnknown<IViewScale> {
public:
    explicit ViewScale(IPMUnknown* boss) : CPMUnknown<IViewScale>(boss) {}
    PMReal GetXScale() const override { return fX; }
    PMReal GetYScale() const override { return fY; }
    // Both scales are rejected when either one is not finite. Each is clamped to 0.05..40, so 100
    // stores 40. Listeners are told on every accepted call, changed or not.
    void SetScale(const PMReal& xScale, const PMReal& yScale, bool16 invalidate) override {
        if (!std::isfinite(xScale.Get()) || !std::isfinite(yScale.Get())) return;
        fX = Within(xScale.Get(), 0.05, 40.0);
        fY = Within(yScale.Get(), 0.05, 40.0);
        Changed(this, WidgetChange::kView, invalidate);
    }

private:
    PMReal fX = 1, fY = 1;
};

class PMUnknownData final : public CPMUnknown<IPMUnknownData> {
public:
    explicit PMUnknownData(IPMUnknown* boss) : CPMUnknown<IPMUnknownData>(boss) {}
    // The object gets its own reference before reset releases the previous one. Setting the same
    // object again therefore still leaves it held, and nullptr clears.
    void SetPMUnknown(IPMUnknown* object) override {
        if (object) object->AddRef();
        fObject.reset(object);
    }
    IPMUnknown* GetPMUnknown() const override { return fObject.get(); }
    // The held object is asked, not this boss. The answer is nullptr when nothing is held.
    IPMUnknown* QueryPMUnknown(PMIID iid) const override { return fObject ? fObject->QueryInterface(iid) : nullptr; }

private:
    InterfacePtr<IPMUnknown> fObject;
};

}  // namespace
}  // namespace host::ui

using namespace host::ui;
// Registers each implementation under the ID that the class tables below map interfaces to.
CREATE_PMINTERFACE(ControlView, kControlViewImpl);
CREATE_PMINTERFACE(WidgetParent, kWidgetParentImpl);
CREATE_PMINTERFACE(PanelControlData, kPanelControlDataImpl);
CREATE_PMINTERFACE(TextControlData, kTextControlDataImpl);
CREATE_PMINTERFACE(TextValue, kTextValueImpl);
CREATE_PMINTERFACE(ButtonState, kButtonStateImpl);
CREATE_PMINTERFACE(TriStateControlData, kTriStateControlDataImpl);
CREATE_PMINTERFACE(SliderControlData, kSliderControlDataImpl);
CREATE_PMINTERFACE(ScrollBarData, kScrollBarDataImpl);
CREATE_PMINTERFACE(ViewScale, kViewScaleImpl);
CREATE_PMINTERFACE(PMUnknownData, kPMUnknownDataImpl);

// Every widget: its view, its parent, its subject.
HOST_CLASS({kWidgetBoss,
            kInvalidClass,
            {{IID_ICONTROLVIEW, kControlViewImpl},
             {IID_IWIDGETPARENT, kWidgetParentImpl},
             {IID_ISUBJECT, kSubjectImpl},
             {IID_IEVENTHANDLER, kDefaultEventHandlerImpl}},
            "kWidgetBoss"});
// Each class also has every interface of the class it names second. A scroll panel thus has the
// view, parent, subject, event handler, child list, text data and scroll-bar data.
HOST_CLASS({kGenericPanelWidgetBoss,
            kWidgetBoss,
            {{IID_IPANELCONTROLDATA, kPanelControlDataImpl}, {IID_ITEXTCONTROLDATA, kTextControlDataImpl}},
            "kGenericPanelWidgetBoss"});
HOST_CLASS({kPalettePanelWidgetBoss, kGenericPanelWidgetBoss, {}, "kPalettePanelWidgetBoss"});
HOST_CLASS({kScrollPanelWidgetBoss,
            kGenericPanelWidgetBoss,
            {{IID_ISCROLLBARDATA, kScrollBarDataImpl}},
            "kScrollPanelWidgetBoss"});
HOST_CLASS({kStaticTextWidgetBoss,
            kWidgetBoss,
            {{IID_ITEXTCONTROLDATA, kTextControlDataImpl}},
            "kStaticTextWidgetBoss"});
HOST_CLASS({kTextEditBoxWidgetBoss,
            kStaticTextWidgetBoss,
            {{IID_ITEXTVALUE, kTextValueImpl}},
            "kTextEditBoxWidgetBoss"});
HOST_CLASS({kButtonWidgetBoss,
            kWidgetBoss,
            {{IID_ITEXTCONTROLDATA, kTextControlDataImpl}, {IID_IBUTTONSTATE, kButtonStateImpl}},
            "kButtonWidgetBoss"});
// Deriving from kButtonWidgetBoss gives this class button state, and ButtonState::GetClickProtocol
// picks the tri-state protocol for it.
HOST_CLASS({kTriStateButtonWidgetBoss,
            kButtonWidgetBoss,
            {{IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}},
            "kTriStateButtonWidgetBoss"});
// A check box does not derive from the button class, so it has tri-state data but no click state.
HOST_CLASS({kCheckBoxWidgetBoss,
            kWidgetBoss,
            {{IID_ITEXTCONTROLDATA, kTextControlDataImpl}, {IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}},
            "kCheckBoxWidgetBoss"});
// A radio button adds no interface to the check box.
HOST_CLASS({kRadioButtonWidgetBoss, kCheckBoxWidgetBoss, {}, "kRadioButtonWidgetBoss"});
HOST_CLASS({kSliderWidgetBoss,
            kWidgetBoss,
            {{IID_ISLIDERCONTROLDATA, kSliderControlDataImpl}},
            "kSliderWidgetBoss"});
HOST_CLASS({kLayoutViewWidgetBoss, kWidgetBoss, {{IID_IVIEWSCALE, kViewScaleImpl}}, "kLayoutViewWidgetBoss"});
