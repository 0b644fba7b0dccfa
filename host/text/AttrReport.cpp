/*
 * Answers questions about a text attribute through its IAttrReport, falling back to a fixed answer
 * when the attribute has no report, and gathers the adornments that attributes ask for. Adornments
 * are found by handing TellComposition a drawing style that only records the AddTextAdornment
 * calls it receives.
 */
#include "text/IAttrReport.h"

#include "text/AttributeBossList.h"
#include "text/ITextAttr.h"

namespace {

// Collects the adornments a report requests.
class CollectingDrawingStyle final : public IDrawingStyle {
public:
    void AddTextAdornment(ClassID attrClass, ClassID adornment, IPMUnknown*) override {
        // Invalid adornment classes are skipped, but duplicates are kept, in the order the reports
        // name them.
        if (adornment.IsValid()) fFound.emplace_back(attrClass, adornment);
    }
    std::vector<std::pair<ClassID, ClassID>> fFound;
};

// Keeps the first adornment a report requests.
class FirstAdornment final : public IDrawingStyle {
public:
    void AddTextAdornment(ClassID, ClassID adornment, IPMUnknown*) override {
        // Only the first valid adornment is kept, and any later calls change nothing.
        if (adornment.IsValid() && !fFound.IsValid()) fFound = adornment;
    }
    ClassID fFound = kInvalidClass;
};

// Returns `fallback` when `attr` has no IAttrReport, so each caller picks its own default.
template <class F>
bool16 Ask(const IPMUnknown* attr, bool16 fallback, F&& f) {
    InterfacePtr<IAttrReport> report(attr, UseDefaultIID());
    return report ? f(report.get()) : fallback;
}

}  // namespace

namespace AttrReportUtils {

bool16 IsParagraphAttribute(const IPMUnknown* attr) {
    // The host's class info decides first, so the report is asked only for classes without host
    // info.
    if (const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(::GetClass(attr)))
        return info->strand == kParaAttrStrandBoss;
    return Ask(attr, kFalse, [](IAttrReport* r) { return r->IsParagraphAttribute(); });
}
bool16 LastsThroughStyleChange(const IPMUnknown* attr) {
    return Ask(attr, kFalse, [](IAttrReport* r) { return r->LastsThroughStyleChange(); });
}
// This and the two functions after it default to true without a report, while the other questions
// default to false.
bool16 AutomaticContinuation(const IPMUnknown* attr) {
    return Ask(attr, kTrue, [](IAttrReport* r) { return r->AutomaticContinuation(); });
}
bool16 CanBeInStyle(const IPMUnknown* attr) {
    return Ask(attr, kTrue, [](IAttrReport* r) { return r->CanBeInStyle(); });
}
bool16 SurvivesReplace(const IPMUnknown* attr) {
    return Ask(attr, kTrue, [](IAttrReport* r) { return r->SurvivesReplace(); });
}

ClassID GetAdornmentClass(const IPMUnknown* attr) {
    InterfacePtr<IAttrReport> report(attr, UseDefaultIID());
    if (!report) return kInvalidClass;
    FirstAdornment style;
    // Composition is told with a null first argument, because only the adornments passed to
    // `style` are wanted.
    report->TellComposition(nullptr, &style);
    return style.fFound;
}

std::vector<std::pair<ClassID, ClassID>> CollectAdornments(const AttributeBossList& attrs) {
    CollectingDrawingStyle style;
    // Attributes without a report are skipped; the pairs follow list order, then each report's own
    // order.
    for (int32 i = 0; i < attrs.CountBosses(); ++i) {
        InterfacePtr<IAttrReport> report(attrs.GetBossN(i), UseDefaultIID());
        if (report) report->TellComposition(nullptr, &style);
    }
    return style.fFound;
}

}  // namespace AttrReportUtils
