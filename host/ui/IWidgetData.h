// The data of widgets: text, numbers, buttons, tri-state, sliders, scroll bars, colours, view scales.
//
// Every setter takes (invalidate, notify). The presenter that shows the widget is told of every change (it
// redraws at once when `invalidate` is set). With notify set, the widget's subject broadcasts the change to
// the observers attached with the interface's protocol before the setter returns, even when the value is the
// one it held; with notify clear, no observer hears of it. The message each broadcast carries is named below.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

// The text of a widget (0x603): static texts, edit boxes, panels (their title). Broadcasts kTextChangedMessage.
class ITextControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x603 };
    // The text as set: a localisation key stays a key (the presenter shows its translation).
    virtual void SetString(const PMString& text, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual PMString GetString() const = 0;
};

// The text of an edit box read and written as a number (0x639). Writing goes through the widget's text data
// (so it broadcasts kTextChangedMessage on the text protocol).
class ITextValue : public IPMUnknown {
public:
    enum { kDefaultIID = 0x639 };
    // The number of decimals of the host's default number format (trailing zeros dropped).
    static constexpr int16 kDefaultPrecision = 3;
    virtual void SetTextFromValue(const PMReal& value, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    // The text as a number: 0 with isBlank set for a text of blanks only, 0 with isInvalid set for a text that
    // is no number (or not a finite one). Either pointer may be nil.
    virtual PMReal GetTextAsValue(bool16* isBlank = nullptr, bool16* isInvalid = nullptr) const = 0;
};

// A push button or an icon button (0x602): what its click broadcasts. A push button broadcasts on the
// button-state protocol (0x602), an icon button (kTriStateButtonWidgetBoss) on the tri-state protocol (0x62B).
// Each button sends one message per click, the one its layout declares: kPressedMessage or kTrueStateMessage.
class IButtonState : public IPMUnknown {
public:
    enum { kDefaultIID = 0x602 };
    virtual ClassID GetClickMessage() const = 0;
    virtual void SetClickMessage(ClassID message) = 0;
    // The protocol a click broadcasts on.
    virtual PMIID GetClickProtocol() const = 0;
    // Broadcasts a click (nothing when notify is clear); the user's click comes here.
    virtual void Click(bool16 notify = kTrue) = 0;
};

// Check boxes, radio buttons and icon buttons (0x62B): unselected 0, selected 1, mixed 2. Broadcasts
// kTrueStateMessage when set to selected, kFalseStateMessage to unselected, kMixedStateMessage to mixed.
class ITriStateControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x62B };
    enum TriState : int32 { kUnselected = 0, kSelected = 1, kUnknown = 2 };
    virtual void SetState(TriState state, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual TriState GetState() const = 0;

    void Select(bool16 invalidate = kTrue, bool16 notify = kTrue) { SetState(kSelected, invalidate, notify); }
    void Deselect(bool16 invalidate = kTrue, bool16 notify = kTrue) { SetState(kUnselected, invalidate, notify); }
    void SetUnknown(bool16 invalidate = kTrue, bool16 notify = kTrue) { SetState(kUnknown, invalidate, notify); }
    bool16 IsSelected() const { return GetState() == kSelected; }
    bool16 IsDeselected() const { return GetState() == kUnselected; }
    bool16 IsUnknown() const { return GetState() == kUnknown; }
};

// A slider (0x63E): a real value kept within [minimum, maximum]. Broadcasts kRealChangeStateMessage.
class ISliderControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x63E };
    // A value outside the range is brought to its nearer end.
    virtual void SetValue(const PMReal& value, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual PMReal GetValue() const = 0;
    // A new end moves the value inside the range when it falls outside; a minimum above the maximum (or the
    // reverse) moves the other end with it.
    virtual void SetMinimum(const PMReal& minimum, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual void SetMaximum(const PMReal& maximum, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual PMReal GetMinimum() const = 0;
    virtual PMReal GetMaximum() const = 0;
};

// The scroll bars of a scrolling panel or a tree view (0x60E), and how far its children are scrolled up: the
// children keep their frames, and the widget shows them moved up by the scroll position. Changes reach the
// presenter only.
class IScrollBarData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x60E };
    enum Mode : int32 { kNoScrollBar = 0, kAlwaysShown = 1, kShownWhenNeeded = 2 };
    virtual void SetScrollBarMode(int32 mode, bool16 invalidate = kTrue) = 0;
    virtual int32 GetScrollBarMode() const = 0;
    // The bottom of the lowest visible child less the widget's height, never below 0.
    virtual PMReal GetMaximumScrollPosition() const = 0;
    // Within [0, GetMaximumScrollPosition()]: a position set before the children shrank is brought down.
    virtual PMReal GetScrollPosition() const = 0;
    // Brought within [0, GetMaximumScrollPosition()]; a position that is no number is refused.
    virtual void SetScrollPosition(const PMReal& position, bool16 invalidate = kTrue) = 0;
};

// Red, green and blue in per cent (0 to 100).
struct RGBColor {
    PMReal red, green, blue;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// A coloured shape (0x66E) with two colours, its fill (0) and its frame (1); each is a colour or one of the
// user-interface colours (ISwatchList::GetUIColor). Changes reach the presenter only.
class IColorViewData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x66E };
    enum Which : int32 { kFill = 0, kFrame = 1 };
    virtual void SetRGBColor(int32 which, const RGBColor& color, bool16 invalidate = kTrue) = 0;
    virtual void SetUIColor(int32 which, int32 uiColorIndex, bool16 invalidate = kTrue) = 0;
    // The colour shown (a user-interface colour as its RGB); black for another `which`.
    virtual RGBColor GetRGBColor(int32 which) const = 0;
    // The user-interface colour set last for `which`, -1 when an RGB colour was set last.
    virtual int32 GetUIColor(int32 which) const = 0;
};

// A drop-down of the swatches of a workspace (0x69A). Broadcasts kColorChangedMessage. It always has a swatch
// chosen once it is set up with a workspace that has swatches.
class IColorListControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x69A };
    // Lists the swatches of the swatch list `listIID` (ISwatchList, 0x1F03) of `workspace` and chooses
    // `selected` (the first swatch when `selected` is none of them). `flags` is kept for the host's own use.
    virtual void Setup(const UIDRef& workspace, PMIID listIID, int32 flags, UID selected) = 0;
    // The chosen swatch; kInvalidUID only when the list has no swatches.
    virtual UID GetSelectedSwatchUID() const = 0;
    // Chooses a swatch of the list (refused for a UID that is not one of them).
    virtual bool16 Select(UID swatch, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    // The swatches listed, in order, and the database they belong to.
    virtual const UIDList& GetSwatches() const = 0;
};

// The scale of a view (0x612): horizontal and vertical, 1 for 100 %. Changes reach the presenter only.
class IViewScale : public IPMUnknown {
public:
    enum { kDefaultIID = 0x612 };
    virtual PMReal GetXScale() const = 0;
    virtual PMReal GetYScale() const = 0;
    // Scales below 0.05 or above 40 are brought within that range.
    virtual void SetScale(const PMReal& xScale, const PMReal& yScale, bool16 invalidate = kTrue) = 0;
};

// An object held by an object (0x1018): dialogs hand objects that live in memory this way.
class IPMUnknownData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1018 };
    // Holds a reference to `object` (nil empties it).
    virtual void SetPMUnknown(IPMUnknown* object) = 0;
    // The object, without a reference; nil when empty.
    virtual IPMUnknown* GetPMUnknown() const = 0;
    // The object's interface `iid`, with a reference; nil when empty or missing.
    virtual IPMUnknown* QueryPMUnknown(PMIID iid) const = 0;
};
