// Colour widgets: a coloured shape and a drop-down of a workspace's swatches.
#include "objmodel/HostClasses.h"
#include "text/ISwatchList.h"
#include "ui/IWidgetData.h"
#include "ui/WidgetSupport.h"

#include <array>

namespace host::ui {
namespace {

// Holds two colours, for fill and frame. kFill and kFrame serve directly as indexes into the
// two-entry array. Any other `which` is ignored when set and reads as a default RGBColor and -1.
class ColorViewData final : public CPMUnknown<IColorViewData> {
public:
    explicit ColorViewData(IPMUnknown* boss) : CPMUnknown<IColorViewData>(boss) {}
    void SetRGBColor(int32 which, const RGBColor& color, bool16 invalidate) override {
        if (which != kFill && which != kFrame) return;
        // Setting an RGB colour resets the UI colour index to -1, so GetUIColor then reports that
        // no UI colour is in use.
        fColors[static_cast<size_t>(which)] = {color, -1};
        Changed(this, WidgetChange::kColor, invalidate);
    }
    void SetUIColor(int32 which, int32 uiColorIndex, bool16 invalidate) override {
        if (which != kFill && which != kFrame) return;
        K2Vector<PMReal> rgb;
        // An unknown UI colour, or one with fewer than three components, leaves the stored colour
        // unchanged and sends no change.
        if (!ISwatchList::GetUIColor(uiColorIndex, nullptr, &rgb) || rgb.size() < 3) return;
        // Components are scaled by 100, so a component of 0.5 is stored as 50.
        fColors[static_cast<size_t>(which)] = {{rgb[0] * 100, rgb[1] * 100, rgb[2] * 100}, uiColorIndex};
        Changed(this, WidgetChange::kColor, invalidate);
    }
    RGBColor GetRGBColor(int32 which) const override {
        return which == kFill || which == kFrame ? fColors[static_cast<size_t>(which)].rgb : RGBColor{};
    }
    int32 GetUIColor(int32 which) const override {
        return which == kFill || which == kFrame ? fColors[static_cast<size_t>(which)].uiColor : -1;
    }

private:
    struct Color {
        RGBColor rgb;
        int32 uiColor = -1;
    };
    std::array<Color, 2> fColors{};
};

// Keeps a copy of a workspace's swatch UIDs and one selected swatch, chosen from among them.
class ColorListControlData final : public CPMUnknown<IColorListControlData> {
public:
    explicit ColorListControlData(IPMUnknown* boss) : CPMUnknown<IColorListControlData>(boss) {}
    void Setup(const UIDRef& workspace, PMIID listIID, int32 flags, UID selected) override {
        fFlags = flags;
        // Rebinding the list to the workspace's database drops any swatches from an earlier Setup.
        fSwatches = UIDList(workspace.GetDataBase());
        InterfacePtr<ISwatchList> list(workspace, listIID);
        // A workspace without the requested list interface leaves the swatch list empty.
        for (int32 i = 0, n = list ? list->GetSwatchCount() : 0; i < n; ++i)
            (void)fSwatches.Append(list->GetNthSwatch(i));  // same database: cannot be refused
        // A `selected` that is not in the list falls back to the first swatch.
        fSelected = fSwatches.GetUIDs().Location(selected) >= 0 ? selected : fSwatches.At(0);
        Changed(this, WidgetChange::kItems, kTrue);
    }
    UID GetSelectedSwatchUID() const override { return fSelected; }
    // A UID that is not in the list is refused with kFalse and nothing changes.
    bool16 Select(UID swatch, bool16 invalidate, bool16 notify) override {
        if (fSwatches.GetUIDs().Location(swatch) < 0) return kFalse;
        if (swatch != fSelected) {
            fSelected = swatch;
            Changed(this, WidgetChange::kSelection, invalidate);
        }
        // This broadcasts even when the swatch was already selected; `notify` decides whether
        // observers hear it.
        Broadcast(this, kColorChangedMessage, IID_ICOLORLISTCONTROLDATA, notify, this);
        return kTrue;
    }
    const UIDList& GetSwatches() const override { return fSwatches; }

private:
    UIDList fSwatches;
    UID fSelected;
    int32 fFlags = 0;
};

}  // namespace
}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(ColorViewData, kColorViewDataImpl);
CREATE_PMINTERFACE(ColorListControlData, kColorListControlDataImpl);
// Each colour widget class is a plain widget plus its one data interface.
HOST_CLASS({kColorViewWidgetBoss, kWidgetBoss, {{IID_ICOLORVIEWDATA, kColorViewDataImpl}}, "kColorViewWidgetBoss"});
HOST_CLASS({kColorListWidgetBoss,
            kWidgetBoss,
            {{IID_ICOLORLISTCONTROLDATA, kColorListControlDataImpl}},
            "kColorListWidgetBoss"});
