// Fixing everything and removing every change gives back the document as it was: generated documents (a
// few seeds, a few pages each) with every built-in style and a style holding one rule of every kind: after
// fix-all and remove-all, every run holds the very overrides it had (compared as stored bytes), every frame
// its bounds and every table row its keep; undoing the removal gives back the fixed document exactly.
#include "RunnerTestSupport.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ITableModel.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"

#include <random>
#include <sstream>

namespace {

using namespace corvane::test;

// A small document drawn from a seed: a story in two-column frames over three pages with paragraphs of body
// text, headings kept with what follows, quotations kept whole, footnotes, a table and local overrides
// (word spacing, tracking, leading), and a second story in a frame too small for it.
class GeneratedDocument {
public:
    explicit GeneratedDocument(uint32 seed) : fRandom(seed) {}

    std::string Description() {
        std::string paragraphs;
        const int32 count = Between(14, 22);
        for (int32 i = 0; i < count; ++i) paragraphs += std::string(i ? ", " : "") + Paragraph(i);
        std::string note;
        for (int32 i = 0; i < 4; ++i) note += std::string(i ? ", " : "") + "\"" + Words(Between(6, 30)) + "\"";
        return R"({"page": {"width": 300, "height": 260, "margins": 24}, "pages": 3,
            "paragraphStyles": {"Body": {"size": 9, "leading": 11, "align": "justify", "spaceAfter": 2},
                                "Head": {"size": 11, "leading": "auto", "keepWithNext": 2, "spaceBefore": 6},
                                "Quote": {"basedOn": "Body", "leftIndent": 10, "keepLines": "all"}},
            "defaultStyle": "Body",
            "frames": [{"pages": [1, 3], "columns": 2, "gutter": 12, "story": "s"},
                       {"page": 3, "bounds": [30, 200, 120, 30], "story": "note"}],
            "stories": {"s": [)" +
               paragraphs + R"(], "note": [)" + note + "]}}";
    }

private:
    int32 Between(int32 low, int32 high) { return std::uniform_int_distribution<int32>(low, high)(fRandom); }
    bool Chance(int32 percent) { return Between(1, 100) <= percent; }

    std::string Words(int32 n) {
        static const char* const kWords[] = {
            "the",   "press", "river", "setting", "composing", "a",           "galley", "measure", "of",    "justified",
            "lines", "ink",   "quoin", "and",     "proofs",    "typefounder", "in",     "winter",  "paper", "leading"};
        std::string text;
        for (int32 i = 0; i < n; ++i) text += std::string(i ? " " : "") + kWords[Between(0, 19)];
        return text;
    }

    std::string Paragraph(int32 index) {
        if (index > 2 && Chance(12)) {
            std::string rows;
            for (int32 r = Between(3, 8); r > 0; --r) rows += std::string(rows.empty() ? "" : ", ") + R"(["a", "b"])";
            return R"({"table": {"rows": [)" + rows + R"(], "rowHeight": 14}})";
        }
        if (Chance(15)) return R"({"style": "Head", "text": ")" + Words(Between(2, 5)) + R"("})";
        std::string attrs;
        if (Chance(25)) attrs += R"("wordSpacing": [0.85, 1.02, 1.25])";
        if (Chance(15)) attrs += std::string(attrs.empty() ? "" : ", ") + R"("leading": 12)";
        const std::string style = Chance(12) ? "Quote" : "Body";
        std::string runs = "\"" + Words(Between(3, 20)) + " \"";
        if (Chance(30)) runs += R"(, {"text": ")" + Words(Between(1, 4)) + R"( ", "attrs": {"tracking": 0.01}})";
        if (Chance(15)) runs += R"(, {"footnote": [")" + Words(Between(4, 14)) + R"("]})";
        runs += ", \"" + Words(Between(2, 40)) + "\"";
        return R"({"style": ")" + style + R"(", "attrs": {)" + attrs + R"(}, "runs": [)" + runs + "]}";
    }

    std::mt19937 fRandom;
};

class FixRemoveRoundTrip : public RunnerTest {
protected:
    // Every run's overrides of every story, every frame's bounds and every row's keep.
    std::string Picture() const {
        std::ostringstream os;
        os.precision(17);
        for (const char* story : {"s", "note"}) os << OverrideBytes(story);
        for (UID frame : fBuilt.frames) {
            InterfacePtr<IHierarchy> column(fDB, frame, UseDefaultIID());
            InterfacePtr<IGeometry> spline(fDB, column ? column->GetParentUID() : kInvalidUID, UseDefaultIID());
            const PMRect b = spline ? spline->GetBounds() : PMRect();
            os << "frame " << b.Left().Get() << " " << b.Top().Get() << " " << b.Right().Get() << " "
               << b.Bottom().Get() << "\n";
        }
        os << "kept rows" << RowKeeps();
        return os.str();
    }
    InterfacePtr<IWorkspace> Workspace() const {
        return InterfacePtr<IWorkspace>(larchmoss::Accessors().QueryWorkspaceFromDB(fDB));
    }
    // The names of the fitting styles the document's workspace starts with.
    std::vector<PMString> BuiltInStyles() const {
        InterfacePtr<IVessaStyleNameTable> table(Workspace(), UseDefaultIID());
        std::vector<PMString> names;
        for (int32 i = 0; table && i < table->GetNumStyles(); ++i) {
            InterfacePtr<IVessaStyle> style(fDB, table->GetNthStyle(i), UseDefaultIID());
            if (style) names.push_back(style->GetName());
        }
        return names;
    }
    InterfacePtr<IVessaStyle> StyleNamed(const PMString& name) {
        if (name == kEveryKind) return EveryKindStyle();
        InterfacePtr<IVessaStyleNameTable> table(Workspace(), UseDefaultIID());
        return InterfacePtr<IVessaStyle>(fDB, table ? table->FindByName(name) : kInvalidUID, UseDefaultIID());
    }
    // A style of the document holding one rule of every kind, each adjusting every attribute its kind offers
    // within the style's limits; the at-least line-count rule may also grow the frame, and the table rule only
    // keeps rows together (so that its repairs change row keeps).
    InterfacePtr<IVessaStyle> EveryKindStyle() {
        static const ClassID kKinds[] = {
#define PELLIX_RULE_KIND(Class, ...) k##Class##Boss,
#include "model/interfaces/RuleKinds.def"
        };
        const UID uid = fDB->NewUID(kVessaStyleBoss);
        InterfacePtr<IVessaStyle> style(fDB, uid, UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        for (ClassID kind : kKinds) {
            InterfacePtr<IPellixRule> rule(fDB, fDB->NewUID(kind), UseDefaultIID());
            IPellixRule::AttributeList records;
            for (IPellixRule::PellixAttributeInfo r : utils->GetPossibleAttributes(kind, style)) {
                if (r.kind == IPellixRule::KeepRowsTogether) r.keepRowsFirst = r.keepRowsSecond = kTrue;
                records.push_back(r);
            }
            if (kind == kPellixRuleFitParagraphToMinLineCountBoss)
                records.push_back(utils->getDefaultAttributeInfo(IPellixRule::TextFrameHeight, style));
            if (kind == kPellixRuleFixTableWidowsOrphansBoss)
                std::erase_if(records, [](const auto& r) { return r.kind != IPellixRule::KeepRowsTogether; });
            rule->SetPellixStyle(UIDRef(fDB, uid));
            rule->SetAttributesToAdjust(records);
            rule->SetAllParaSelected(kTrue);
            EXPECT_EQ(style->AddPellixRule(rule), kSuccess);
        }
        return style;
    }

    static inline const PMString kEveryKind{"one rule of every kind"};
};

TEST_F(FixRemoveRoundTrip, EveryStyleOnGeneratedDocumentsGivesBackTheDocument) {
    int32 fixedInAll = 0;
    for (uint32 seed : {11u, 29u, 53u, 97u, 131u, 173u}) {
        const std::string description = GeneratedDocument(seed).Description();
        Load(description);
        std::vector<PMString> styles = BuiltInStyles();
        ASSERT_GE(styles.size(), 4u) << "the default and the starter styles";
        styles.push_back(kEveryKind);
        for (const PMString& name : styles) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", style " << name.GetString());
            Load(description);
            const std::string before = Picture();
            InterfacePtr<IPellixRuleRunner> runner = GetRunner();
            ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(StyleNamed(name), kFalse), kSuccess);
            for (int32 i = 0; i < runner->GetFixResultCount(); ++i) fixedInAll += FixResult(i).fixed > 0 ? 1 : 0;
            const std::string afterFix = Picture();
            InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
            ASSERT_EQ(Utils<IPellixPrivateUtils>()->RemovePellixChangesFromDoc(document), kSuccess);
            EXPECT_EQ(Picture(), before);
            if (afterFix == before) continue;  // nothing to remove, nothing to undo
            ASSERT_EQ(CmdUtils::Undo(), kSuccess);
            EXPECT_EQ(Picture(), afterFix) << "undoing the removal gives back the fixed document";
        }
    }
    EXPECT_GT(fixedInAll, 0) << "the documents give the styles something to fix";
}

}  // namespace
