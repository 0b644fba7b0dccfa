// The text attributes of a text object (ITextObjectAttributes), read from and applied to the text of its focus.
#include "select/ITextObjectAttributes.h"

#include "select/ISuiteIntegration.h"

#include "cmd/ICommand.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace host::select {
namespace {

class TextObjectAttributes final : public CPMUnknown<ITextObjectAttributes> {
public:
    explicit TextObjectAttributes(IPMUnknown* boss) : CPMUnknown<ITextObjectAttributes>(boss) {}

    int32 CountValues(ClassID attrClass) const override { return Values(attrClass).CountBosses(); }
    IPMUnknown* QueryValue(ClassID attrClass, int32 n, PMIID iid) const override {
        return Values(attrClass).QueryBossN(n, iid);
    }
    ErrorCode ApplyAttribute(const IPMUnknown* attribute) override {
        const ClassID strand = attribute ? TextAttr::GetStrandOf(::GetClass(attribute)) : kInvalidClass;
        InterfacePtr<ITextModel> model;
        const RangeData range = FocusRange(&model);
        if (strand == kInvalidClass || !model || range.Start() < 0) return kInvalidParameterError;
        RangeData target = range;
        if (range.Length() == 0) {
            // At an insertion point only a paragraph attribute has text to go to: the caret's paragraph.
            if (strand != kParaAttrStrandBoss) return kInvalidParameterError;
            target = RangeData(CaretCharacter(model, range.Start()), CaretCharacter(model, range.Start()) + 1);
        }
        auto attrs = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        attrs->ApplyAttribute(attribute);
        Utils<ITextAttrUtils> utils;
        InterfacePtr<ICommand> cmd(utils ? utils->BuildApplyTextAttrCmd(model, target, attrs, strand) : nullptr);
        if (!cmd) return kInvalidParameterError;
        return CmdUtils::ProcessCommand(cmd.get());
    }

private:
    // The focus's story (into `model`) and range; (-1, -1) and no story without text.
    RangeData FocusRange(InterfacePtr<ITextModel>* model) const {
        InterfacePtr<ITextFocus> focus(this, UseDefaultIID());
        *model = InterfacePtr<ITextModel>(focus ? focus->QueryModel() : nullptr);
        const RangeData range = focus && *model ? focus->GetCurrentRange() : RangeData();
        if (!*model || range.Start() < 0 || range.End() > (*model)->TotalLength() || (*model)->TotalLength() == 0) {
            model->reset();
            return RangeData();
        }
        return range;
    }
    // The character whose attributes an insertion point at `at` shows: the one after it, or the story's last.
    static TextIndex CaretCharacter(const ITextModel* model, TextIndex at) {
        return std::min(at, model->TotalLength() - 1);
    }
    AttributeBossList Values(ClassID attrClass) const {
        AttributeBossList values;
        InterfacePtr<ITextModel> model;
        const RangeData range = FocusRange(&model);
        InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
        if (!scanner || attrClass == kInvalidClass) return values;
        const TextIndex start = range.Length() == 0 ? CaretCharacter(model, range.Start()) : range.Start();
        (void)scanner->QueryAttributesInRange(start, std::max(range.End(), start), K2Vector<ClassID>(std::vector<ClassID>{attrClass}),
                                              &values);
        return values;
    }
};

}  // namespace
}  // namespace host::select

using namespace host::select;
CREATE_PMINTERFACE(TextObjectAttributes, kTextObjectAttributesImpl);
