// Every change the facade makes is one undoable step: after it the undo history is one step deeper, and
// undoing that step gives back the styles, rules, options, current style and preferences as they were.
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixStyleCmdData.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {
using namespace corvane::test;

// Everything of a workspace that the facade can change, as text.
std::string Snapshot(const IWorkspace* workspace) {
    std::ostringstream out;
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    // A workspace without a style name table yields the fixed text "no table", so two such
    // workspaces always compare equal and nothing of their preferences is recorded.
    if (!table) return "no table";
    out << "current " << table->GetCurrentStyle().Get() << "\n";
    // Styles are written in table order, so a change that only reorders the table still shows as a
    // difference.
    for (int32 i = 0; i < table->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(::GetDataBase(table), table->GetNthStyle(i), UseDefaultIID());
        // A style that cannot be instantiated is skipped without a mark, so losing it alone would
        // look the same as never having had it.
        if (!style) continue;
        out << "style " << style->GetName().GetString() << " " << style->GetMaximumWordSpacingAdjustment().Get() << " "
            << style->GetCopyfitSliderLimit().Get() << "\n";
        for (int32 r = 0; r < style->GetPellixRuleCount(); ++r) {
            InterfacePtr<IPellixRule> rule = NthRule(style, r);
            // Each rule line records its class, the all-paragraphs flag, the option count and the
            // type of the "runts_characters" option, then its attribute fields; rule order within
            // the style is kept, so a moved rule changes the text.
            out << "  rule " << ::GetClass(rule).Get() << " all " << rule->IsAllParaSelected() << " options "
                << OptionCount(rule) << " " << Option(rule, "runts_characters").GetType() << "\n"
                << Fields(rule->GetAttributesToAdjust());
        }
    }
    // Preferences are appended only when the workspace has them, and they are read from the
    // session workspace too.
    InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
    if (prefs)
        out << "prefs " << prefs->GetShouldShowPellixChanges() << " " << prefs->GetMinimumRiverLength() << " "
            << prefs->GetCharactesForRunt() << "\n";
    return out.str();
}

class FacadeUndoTest : public StyleLifeTest {
public:
    IWorkspace* Workspace() const { return fDoc.get(); }
    IWorkspace* Session() const { return fSessionWorkspace.get(); }
    const UIDRef& Style() const { return fStyle; }
    const UIDRef& Rule() const { return fRule; }

protected:
    // The session workspace is taken before the document is made; the document gets the style
    // "Loose" with two rules, and the assertions end the test before its body if any step fails.
    void SetUp() override {
        fSessionWorkspace = SessionWorkspace();
        fDoc = NewDocumentWorkspace();
        ASSERT_TRUE(fDoc);
        ASSERT_EQ(F()->CreatePellixStyle("Loose", fDoc, &fStyle), kSuccess);
        UIDList none(::GetDataBase(fDoc));
        ASSERT_EQ(F()->CreatePellixRule(fStyle, fRule, kPellixRuleFixParagraphWidowsBoss, none, 1,
                                        {IPellixRule::PellixAttributeInfo{IPellixRule::WordSpacing, 10, -5, 5}}),
                  kSuccess);
        // The second rule is not kept, but it gives the style a position 1, so that MoveRule can
        // move the paragraph rule from 0 to 1.
        UIDRef second;
        ASSERT_EQ(F()->CreatePellixRule(fStyle, second, kPellixRuleFixStoryOversetsBoss, none, 1,
                                        {IPellixRule::PellixAttributeInfo{IPellixRule::Tracking, 10, -5, 5}}),
                  kSuccess);
    }

    InterfacePtr<IWorkspace> fDoc, fSessionWorkspace;
    UIDRef fStyle, fRule;
};

// PrintTo prints only the name, so a failing case is reported by name rather than as a dump of the
// std::function.
struct UndoCase {
    const char* name;
    std::function<ErrorCode(FacadeUndoTest&, ICorvaneFacade*)> change;
    friend void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }
};

class FacadeOperationUndo : public FacadeUndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(FacadeOperationUndo, IsOneStepThatUndoTakesBack) {
    // Both workspaces are captured because DuplicateStyle and LoadStyles write into the session
    // workspace, not the document.
    const std::string docBefore = Snapshot(fDoc), sessionBefore = Snapshot(Session());
    const int32 depth = CmdUtils::GetUndoDepth();
    ASSERT_EQ(GetParam().change(*this, F()), kSuccess);
    // The two snapshots are joined, so a change that lands in either workspace counts, and a case
    // that changes nothing fails here rather than passing the undo checks trivially.
    EXPECT_NE(Snapshot(fDoc) + Snapshot(Session()), docBefore + sessionBefore) << "the change changed something";
    // Exactly one step deeper: a facade call that leaves two undo steps, or none, fails here.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    // Undo must succeed, otherwise the comparisons below would only report the change again.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Snapshot(fDoc), docBefore);
    EXPECT_EQ(Snapshot(Session()), sessionBefore);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FacadeOperationUndo,
    ::testing::Values(
        UndoCase{"CreateStyle",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     UIDRef made;
                     return f->CreatePellixStyle("Tight", t.Workspace(), &made);
                 }},
        UndoCase{"DuplicateStyle",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     UIDRef made;
                     InterfacePtr<IVessaStyle> style(t.Style(), UseDefaultIID());
                     // The duplicate of the document's style is made in the session workspace, so
                     // only the session snapshot differs.
                     return f->CreatePellixDuplicate(style, t.Session(), &made);
                 }},
        UndoCase{"DeleteStyle",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) { return f->DeletePellixStyle(t.Style(), t.Workspace()); }},
        UndoCase{"LoadStyles",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     // Every style of the document is added to the session under new names.
                     return f->LoadVessaStylesFromWorkspaceToWorkspace(t.Workspace(), t.Session(),
                                                                       ICorvaneFacade::kAddWithNewName);
                 }},
        UndoCase{"SetCurrentStyle",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     InterfacePtr<IVessaStyle> def = StyleNamed(t.Workspace(), "[Default]");
                     // The style is found by its name; for the change to show, "[Default]" must
                     // not already be the document's current style.
                     return f->SetCurrentStyle(RefOf(t.Workspace()), ::GetUID(def));
                 }},
        UndoCase{"ModifyStyle",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     InterfacePtr<ICommand> cmd(f->CreateModifyPellixStyleCmd(t.Style()));
                     InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
                     // Returning kFailure makes the test's ASSERT_EQ fail when the command carries
                     // no style data, instead of dereferencing null.
                     if (!data) return kFailure;
                     // 7 and 3 appear in the snapshot's style line as the maximum word spacing
                     // adjustment and the copyfit slider limit.
                     data->SetMaximumWordSpacingAdjustment(7);
                     data->SetCopyfitSliderLimit(3);
                     return CmdUtils::ProcessCommand(cmd);
                 }},
        UndoCase{"CreateRule",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     UIDRef made;
                     // Adds a third rule to the fixture's style, with an empty list and a leading
                     // record.
                     return f->CreatePellixRule(t.Style(), made, kPellixRuleFillColumnHolesBoss,
                                                UIDList(t.Style().GetDataBase()), 1,
                                                {IPellixRule::PellixAttributeInfo{IPellixRule::Leading, 10, -1, 1}});
                 }},
        UndoCase{"ModifyRule",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     // Rewrites fRule with LetterSpacing in place of its WordSpacing record and 0
                     // in place of 1, both visible in the rule's line.
                     return f->ModifyPellixRule(
                         t.Style(), t.Rule(), UIDList(t.Style().GetDataBase()), 0,
                         {IPellixRule::PellixAttributeInfo{IPellixRule::LetterSpacing, 4, -1, 1}});
                 }},
        UndoCase{"SetRuleData",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     // The snapshot shows this option only through its type and the option count,
                     // so the change must alter one of them.
                     return f->SetPellixRuleData(t.Rule(), "runts_characters", ScriptData::FromReal(4));
                 }},
        UndoCase{"DeleteRules",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     // Only fRule is deleted; the second rule stays.
                     return f->DeletePellixRules(t.Style(), UIDList(t.Rule().GetDataBase(), t.Rule().GetUID()));
                 }},
        UndoCase{"MoveRule",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     return f->MovePellixRule(t.Style(), IPellixRule::kParagraphRule, 0, 1);
                 }},
        UndoCase{"ModifyPreferences",
                 [](FacadeUndoTest& t, ICorvaneFacade* f) {
                     InterfacePtr<IPellixPreferences> p(t.Workspace(), UseDefaultIID());
                     // The copyfit values are read back unchanged, as are the colours and search
                     // scope below, so the preferences differ only in the plain numbers passed and
                     // in the find options, where runtCharacters is 9.
                     IPellixPreferences::CopyFit copyFit{
                         p->GetCopyfitSliderLimit(),          p->GetCopyfitMinimumWordSpacing(),
                         p->GetCopyfitMaximumWordSpacing(),   p->GetCopyfitMinimumLetterSpacing(),
                         p->GetCopyfitMaximumLetterSpacing(), p->GetCopyfitMinimumGlyphScaling(),
                         p->GetCopyfitMaximumGlyphScaling(),  p->GetCopyfitMinimumTracking(),
                         p->GetCopyfitMaximumTracking()};
                     IPellixPreferences::FindWhatOption findWhat;
                     findWhat.runtCharacters = 9;
                     return f->ModifyPellixPreferences(t.Workspace(), 1, 0, 0, p->GetTightenedBackgroundColor(),
                                                       p->GetLoosenedBackgroundColor(), p->GetHighlightWSRColor(),
                                                       p->GetHighlightKeepViolationColor(), 7, copyFit, findWhat, {},
                                                       p->GetSearchScope());
                 }}),
    CaseName());

}  // namespace
