// Tests of the model's highlights: a document built from a description with the model plug-in loaded, the
// marker attributes in its default text attributes (so every run asks for the river and keep-option
// adornments), preferences set for the test, and the fills the highlights make when a page is drawn.
#pragma once

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "app/IUIColorUtils.h"
#include "db/IDocument.h"
#include "draw/PageRenderer.h"
#include "support/DescribedDocumentTest.h"
#include "support/RecordingGraphicsPort.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

// One filled rectangle: where (line coordinates), in which colour and at which fill opacity.
struct HighlightFill {
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<double> rgb;
    double opacity = 1;
    PMMatrix transform;  // line coordinates to the page
};

class HighlightTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    // UI colour indices of the swatches the tests give the highlights.
    static constexpr int32 kTightenedColor = 9, kLoosenedColor = 0, kRiverColor = 14, kKeepColor = 23;

    // Loads the description and puts the two marker attributes into the document's defaults.
    void LoadMarked(const std::string& json) {
        Load(json);
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        InterfacePtr<ITextAttributes> defaults(doc->GetDocWorkSpace(), UseDefaultIID());
        for (ClassID marker : {kPellixKeepViolationsMarkerAttrBoss, kPellixWhitespaceRiverMarkerAttrBoss}) {
            InterfacePtr<IPMUnknown> attr(TextAttr::Create(marker));
            ASSERT_TRUE(attr && defaults->ApplyAttribute(attr)) << marker;
        }
        Utils<IUIColorUtils> colors;
        InterfacePtr<IPellixPreferences> prefs = Preferences();
        prefs->SetTightenedBackgroundColor(colors->GetUIColorSwatchUID(kTightenedColor, fDB));
        prefs->SetLoosenedBackgroundColor(colors->GetUIColorSwatchUID(kLoosenedColor, fDB));
        prefs->SetHighlightWSRColor(colors->GetUIColorSwatchUID(kRiverColor, fDB));
        prefs->SetHighlightKeepViolationColor(colors->GetUIColorSwatchUID(kKeepColor, fDB));
    }
    InterfacePtr<IPellixPreferences> Preferences() const {
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        return InterfacePtr<IPellixPreferences>(doc->GetDocWorkSpace(), UseDefaultIID());
    }
    std::vector<double> Components(int32 uiColor) const {
        Utils<IUIColorUtils> colors;
        K2Vector<PMReal> rgb = colors->GetRGBComponents(colors->GetUIColorSwatchUID(uiColor, fDB), fDB);
        return std::vector<double>(rgb.begin(), rgb.end());
    }

    // Draws page `page` and returns the fills of the colour `uiColor` (every fill for -1).
    std::vector<HighlightFill> Fills(int32 uiColor, int32 page = 0, const host::draw::RenderOptions& options = {}) {
        fPort.Clear();
        host::draw::PageRenderer renderer(fDB, options);
        EXPECT_TRUE(renderer.DrawPage(page, &fPort));
        const std::vector<double> wanted = uiColor < 0 ? std::vector<double>{} : Components(uiColor);
        std::vector<HighlightFill> fills;
        HighlightFill current;
        for (const GraphicsCall& call : fPort.Calls()) {
            using Op = GraphicsCall::Op;
            if (call.op == Op::kRectangle) {
                current.x = call.args[0], current.y = call.args[1];
                current.width = call.args[2], current.height = call.args[3];
                current.transform = call.transform;
            } else if (call.op == Op::kSetRGBColor) {
                current.rgb = call.args;
            } else if (call.op == Op::kSetOpacity && (int32(call.args[1]) & IGraphicsPort::kFillOpacity)) {
                current.opacity = call.args[0];
            } else if (call.op == Op::kFill && (wanted.empty() || current.rgb == wanted)) {
                fills.push_back(current);
            }
        }
        return fills;
    }
    // Every Save has its Restore.
    bool StatesBalanced() const {
        int32 depth = 0;
        for (const GraphicsCall& call : fPort.Calls()) {
            if (call.op == GraphicsCall::Op::kSaveState) ++depth;
            if (call.op == GraphicsCall::Op::kRestoreState && --depth < 0) return false;
        }
        return depth == 0;
    }

    RecordingGraphicsPort fPort;
};

}  // namespace corvane::test
