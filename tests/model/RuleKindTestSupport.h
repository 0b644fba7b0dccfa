// Tests of the rule kinds: a document built from a description with real composition, a style and rules of
// one kind in the document's database, and short ways to read the composed lines and the rule's answers.
#pragma once

#include "TextLayerTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"

#include <string>
#include <vector>

namespace corvane::test {

using Info = IPellixRule::PellixAttributeInfo;
using Records = IPellixRule::AttributeList;

// A page of `width` x `height` (margins 20) with frames of Liberation Mono at 10 pt, 12 pt leading: 6 pt per
// character, so that line breaks can be counted by hand (a 61 pt column holds ten characters). `body` is
// the description's remaining entries ("frames", "stories", more styles...) without the outer braces.
inline std::string MonoBook(const std::string& body, double width = 101, double height = 200,
                            const std::string& styles = "") {
    return R"({"page": {"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "margins": 20},
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12})" +
           (styles.empty() ? "" : ", " + styles) + R"(}, "defaultStyle": "Mono", )" + body + "}";
}

// A body story with headings of two levels and a contents story generated from them (a title, then the
// entries), shown in a frame of `firstLines` lines followed by a frame of twelve lines.
inline std::string ContentsBook(const std::string& headings, int32 firstLines) {
    const double firstHeight = 12.0 * firstLines + 6;
    return MonoBook(R"("pages": 2, "frames": [{"page": 1, "story": "s"},
                      {"page": 2, "bounds": [20, 20, 61, )" +
                        std::to_string(firstHeight) + R"(], "story": "toc"},
                      {"page": 2, "bounds": [20, 60, 61, 150], "story": "toc"}],
                     "stories": {"s": [)" +
                        headings + R"(]},
                     "contents": {"name": "Main", "story": "toc", "title": "Contents", "titleStyle": "Mono", "entries": [
                       {"style": "Head", "level": 1, "entryStyle": "TOC1"},
                       {"style": "Sub", "level": 2, "entryStyle": "TOC2"}]})",
                    101, 200,
                    R"("Head": {"basedOn": "Mono"}, "Sub": {"basedOn": "Mono"}, "TOC1": {"basedOn": "Mono"},
                       "TOC2": {"basedOn": "Mono"})");
}

// An index of `topics` (with section headings per letter) in a frame of `firstLines` lines and one of twelve.
inline std::string IndexBook(const std::string& topics, int32 firstLines) {
    return MonoBook(R"("pages": 2, "frames": [{"page": 1, "story": "s"},
                      {"page": 2, "bounds": [20, 20, 61, )" +
                        std::to_string(12.0 * firstLines + 4) + R"(], "story": "idx"},
                      {"page": 2, "bounds": [20, 60, 61, 150], "story": "idx"}],
                     "stories": {"s": ["text"]},
                     "indexOptions": {"sectionHeading": "Letter", "levels": ["Topic", "Sub"]},
                     "index": {"story": "idx", "topics": )" +
                        topics + "}",
                    101, 200,
                    R"("Letter": {"basedOn": "Mono"}, "Topic": {"basedOn": "Mono"}, "Sub": {"basedOn": "Mono"})");
}

// `lines` one-line paragraphs, then a table of `rows` rows 20 pt high, in two 61 x 160 pt columns.
inline std::string TableBook(int32 lines, int32 rows) {
    std::string paragraphs, cells;
    for (int32 i = 0; i < lines; ++i) paragraphs += R"("line", )";
    for (int32 i = 0; i < rows; ++i) cells += std::string(i ? ", " : "") + R"(["r"])";
    return MonoBook(R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" + paragraphs +
                    R"({"table": {"rows": [)" + cells + R"(], "rowHeight": 20}}, "tail"]})");
}

// The kinds that find something (the two inert kinds left out).
inline const ClassID kFindingKinds[] = {kPellixRuleFixStoryOversetsBoss,
                                        kPellixRuleFixParagraphWidowsBoss,
                                        kPellixRuleFitParagraphToMinLineCountBoss,
                                        kPellixRuleFitParagraphToMaxLineCountBoss,
                                        kPellixRuleFitParagraphToExactLineCountBoss,
                                        kPellixRuleFillColumnHolesBoss,
                                        kPellixRuleAdjustLastColumnBoss,
                                        kPellixRuleFixWidowsOrOrphansBoss,
                                        kPellixRuleFixKeepViolationsBoss,
                                        kPellixRuleFixTableWidowsOrphansBoss,
                                        kPellixRuleFixIndexWidowsOrphansBoss,
                                        kPellixRuleFixParagraphWidowsOrphansBoss,
                                        kPellixRuleFixTocWidowsOrphansBoss};

class RuleKindTest : public corvane::test::TextLayerTest {
public:
    // A rule of `kind` in the document's database, owned by a style there that allows what its records may
    // change, covering every paragraph style.
    InterfacePtr<IPellixRule> NewRule(ClassID kind, const Records& records = {}) {
        if (!fStyle.GetDataBase()) fStyle = UIDRef(fDB, fDB->NewUID(kVessaStyleBoss));
        AllowRecordsInStyle(InterfacePtr<IVessaStyle>(fStyle, UseDefaultIID()), records);
        InterfacePtr<IPellixRule> rule(fDB, fDB->NewUID(kind), UseDefaultIID());
        rule->SetAttributesToAdjust(records);
        rule->SetAllParaSelected(kTrue);
        rule->SetPellixStyle(fStyle);
        return rule;
    }
    // Adds `rule` to its style and runs the document's fix-all with that style: the runner, holding its results.
    InterfacePtr<IPellixRuleRunner> FixAllWith(IPellixRule* rule) {
        InterfacePtr<IVessaStyle> style(fStyle, UseDefaultIID());
        EXPECT_EQ(style->AddPellixRule(rule), kSuccess);
        InterfacePtr<IPellixRuleRunner> runner(fBuilt.document, UseDefaultIID());
        EXPECT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        return runner;
    }
    static void SetOption(IPellixRule* rule, const char* key, const ScriptData& value) {
        InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
        data->SetData(PMString(key), value);
    }
    // The UID of a paragraph style of the document by name.
    UID StyleNamed(const std::string& name) const { return TextFixtures::EnsureParaStyle(fDB, name); }

    Host::TextRange Range(TextIndex start, TextIndex end, const std::string& story = "s") const {
        return Host::TextRange(Model(story), RangeData(start, end));
    }
    // The paragraph holding `at` as a range.
    Host::TextRange ParagraphRange(TextIndex at, const std::string& story = "s") const {
        const auto [start, end] = Paragraph(at, story);
        return Range(start, end, story);
    }
    InterfacePtr<ITextParcelList> Parcels(const std::string& story = "s", TextIndex at = 0) const {
        return InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(Model(story), at));
    }
    // The text range of the n-th parcel of the story's primary text.
    Host::TextRange ColumnRange(int32 n, const std::string& story = "s") const {
        InterfacePtr<ITextParcelList> list = Parcels(story);
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        return Range(list->GetParcelTextRange(parcels->GetParcelKey(n)).Start(),
                     list->GetParcelTextRange(parcels->GetParcelKey(n)).End(), story);
    }
    // The number of composed lines in each parcel of the story's primary text.
    std::vector<int32> LinesPerParcel(const std::string& story = "s") const {
        std::vector<int32> counts;
        InterfacePtr<ITextParcelList> list = Parcels(story);
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model(story)));
        auto lines = wax->NewWaxIterator();
        for (ParcelKey k = list->GetFirstParcelKey(); k.IsValid(); k = list->GetNextParcelKey(k)) {
            const RangeData text = list->GetParcelTextRange(k);
            int32 n = 0;
            for (IWaxLine* l = text.Length() > 0 ? lines->GetFirstWaxLine(text.Start()) : nullptr;
                 l && l->TextOrigin() < text.End(); l = lines->GetNextWaxLine())
                ++n;
            counts.push_back(n);
        }
        return counts;
    }
    // The composed lines of the paragraph holding `at`.
    int32 LinesOfParagraph(TextIndex at, const std::string& story = "s") const {
        const auto [start, end] = Paragraph(at, story);
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model(story)));
        auto lines = wax->NewWaxIterator();
        int32 n = 0;
        for (IWaxLine* l = lines->GetFirstWaxLine(start); l && l->TextOrigin() < end; l = lines->GetNextWaxLine()) ++n;
        return n;
    }
    InterfacePtr<IWorkspace> Workspace() const {
        return InterfacePtr<IWorkspace>(larchmoss::Accessors().QueryWorkspaceFromDB(fDB));
    }
    // The fitting preferences of the document's workspace.
    InterfacePtr<IPellixPreferences> Preferences() const {
        return InterfacePtr<IPellixPreferences>(Workspace(), UseDefaultIID());
    }
    bool Overset(const std::string& story = "s") const { return Parcels(story)->IsOverset() != kFalse; }

    // The rule's answer for a range, with its two texts.
    struct Answer {
        bool fixed;
        std::string found, recommended;
    };
    static Answer Ask(const IPellixRule* rule, const Host::TextRange& range) {
        PMString found, recommended;
        RangeData examined;
        const bool fixed = rule->IsFixed(range, &found, &recommended, &examined) != kFalse;
        return {fixed, found.GetString(), recommended.GetString()};
    }
    // Runs the rule's repair as the runner does: inside an abortable sequence that is kept when fixed.
    static bool Repair(IPellixRule* rule, const Host::TextRange& range) {
        ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
        bool16 fixed = kFalse;
        (void)rule->Execute(range, fixed);  // the runner decides by `fixed` alone
        if (fixed)
            (void)CmdUtils::EndCommandSequence(sequence);
        else
            CmdUtils::AbortCommandSequence(sequence);
        return fixed != kFalse;
    }

    UIDRef fStyle;
};

}  // namespace corvane::test
