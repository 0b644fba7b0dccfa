// The column-hole rule: a text column whose last line stops short of the column's bottom by more than a
// tolerated distance, but not by so much that the gap is to be left alone (the last column of text that runs on
// into overset is full, whatever its gap). The repair loosens the paragraphs of the column step by step until
// the gap is within the tolerance.
#include "model/catalogue/RuleOptions.h"
#include "model/rules/kinds/ColumnRuleKind.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleParagraphs.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "larchmoss/Accessors.h"
#include "larchmoss/TextLayoutHelper.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

bool IsTextColumn(ClassID parcelClass) { return parcelClass == kFrameItemBoss || parcelClass == kTableCellParcelBoss; }

class PellixRuleFillColumnHoles final : public ColumnRuleKind {
public:
    explicit PellixRuleFillColumnHoles(IPMUnknown* boss) : ColumnRuleKind(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(::GetDataBase(this)));
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.End() - 1));
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        InterfacePtr<IWaxStrand> wax(list ? list->QueryWaxStrand() : nullptr);
        const RuleOptions options(this);
        if (!workspace || !model || !parcels || !wax || !options.Exist() || !range.IsValid()) return kTrue;
        // A repair judges the column it started on, wherever the loosened text now ends.
        const ParcelKey key = fRepairedColumn.IsValid() && parcels->GetParcelIndex(fRepairedColumn) >= 0
                                  ? fRepairedColumn
                                  : list->GetParcelContaining(range.End() - 1);
        InterfacePtr<IParcel> parcel(key.IsValid() ? parcels->QueryParcel(key) : nullptr);
        if (!parcel) return kTrue;
        const RangeData text = list->GetParcelTextRange(key);
        const bool empty = text.Length() == 1 && model->GetChar(text.Start()) == TextChar::kParagraphMark;
        if (empty || !IsTextColumn(::GetClass(parcel)) || text.Length() < 1) return kTrue;
        // The last column of text that goes on into overset does not stop short: its next line does not fit, there
        // or in the columns after it, which hold nothing (a paragraph that starts on the next page finds none with
        // a frame). Loosening it would only push more of the story out of its frames. While a repair runs, its
        // column is judged by its gap alone: pushing text into overset fills no hole.
        if (!fRepairedColumn.IsValid() && NothingAfter(list, key) && list->IsOverset()) return kTrue;

        const double gap = DistanceToBottom(wax, workspace, parcel, text.End() - 1);
        const double tolerated = options.Get(kMaxDistanceToBottomOption);
        const double ignored = options.Get(kIgnoreHolesGreaterThanOption);
        SetRuleText(found, kColumnHolesViolationText);
        SetRuleText(recommended, kColumnHolesFixText);
        PutRange(examined, text);
        return gap > ignored + PMReal::kTolerance || gap <= tolerated + PMReal::kTolerance;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (!range.IsValid() || !(range.End() > range.Start())) return kSuccess;
        fixed = IsFixed(range, nullptr, nullptr, nullptr);
        if (fixed) return kSuccess;
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.End() - 1));
        const ParcelKey column = list ? list->GetParcelContaining(range.End() - 1) : ParcelKey();
        InterfacePtr<IVessaStyle> style = QueryOwningStyle(this);
        if (!model || !column.IsValid() || !style) return kFailure;
        if (GetAttributesToAdjust().empty()) return kSuccess;
        Paragraphs paragraphs;
        if (CollectRuleParagraphs(this, range, paragraphs) != kSuccess || paragraphs.empty()) return kSuccess;

        fRepairedColumn = column;
        const auto isFixed = [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; };
        fixed = RunPassesInOwnAttempt(
            GetAttributesToAdjust(), SteppedAlike,
            [&](const PellixAttributeInfo& record) {
                return StepRecord(record, style, RecordStep(record), WithoutEdgeSpacing(record, paragraphs, range));
            },
            isFixed, isFixed);
        fRepairedColumn = ParcelKey();
        return kSuccess;
    }

private:
    // Whether the columns after the column `key` of `list` hold no text (none do after the last).
    static bool NothingAfter(const ITextParcelList* list, ParcelKey key) {
        for (ParcelKey next = list->GetNextParcelKey(key); next.IsValid(); next = list->GetNextParcelKey(next))
            if (list->GetParcelTextRange(next).Length() > 0) return false;
        return true;
    }

    // The gap between the column's bottom and the baseline of the line holding `index`; 0 when the bottom
    // cannot be measured.
    static double DistanceToBottom(const IWaxStrand* wax, IWorkspace* workspace, IParcel* parcel, TextIndex index) {
        PMReal bottom;
        if (larchmoss::TextLayoutHelper().GetParcelBottom(parcel, &bottom, workspace) != kSuccess) return 0;
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(index));
        return line ? bottom.Get() - line->GetYPosition().Get() : 0;
    }

    // The column a running repair started on.
    ParcelKey fRepairedColumn;
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFillColumnHoles, kPellixRuleFillColumnHolesImpl);

}  // namespace

}  // namespace corvane::model
