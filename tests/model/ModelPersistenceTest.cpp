#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IApplication.h"
#include "app/IUIColorUtils.h"
#include "db/IDocument.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "objmodel/Utils.h"
#include "support/TestObjects.h"
#include "support/TextFixtures.h"
#include "text/IComposeScanner.h"
#include "text/ITextCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ModelPersistenceTest : public corvane::test::ModelSessionTest {
protected:
    void SetUp() override {
        fDoc = fSession.NewDocument();
        InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
        ASSERT_TRUE(doc);
        fWorkspace = doc->GetDocWorkSpace();
    }
    void TearDown() override { std::filesystem::remove(fPath); }

    // Saves and closes the document, then opens it again.
    void SaveCloseAndOpen() {
        auto app = fSession.Application();
        {
            InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
            ASSERT_EQ(app->SaveDocumentAs(doc, fPath), kSuccess);
            ASSERT_EQ(app->CloseDocument(doc), kSuccess);
        }
        std::string message;
        ASSERT_EQ(app->OpenDocument(fPath, &fDoc, &message), kSuccess) << message;
        InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
        fWorkspace = doc->GetDocWorkSpace();
    }

    IDataBase* DB() const { return fDoc.GetDataBase(); }

    UIDRef fDoc;
    UIDRef fWorkspace;
    std::string fPath = corvane::test::TempPath("model-persistence");
};

TEST_F(ModelPersistenceTest, StylesRulesAndOptionsSurviveSaveAndOpen) {
    UID styleUID, ruleUID;
    ASSERT_EQ(TestObjects::RunCommand(
                  fWorkspace,
                  [&](const UIDList&) {
                      styleUID = DB()->NewUID(kVessaStyleBoss);
                      ruleUID = DB()->NewUID(kPellixRuleFitParagraphToMinLineCountBoss);
                      InterfacePtr<IVessaStyle> style(DB(), styleUID, UseDefaultIID());
                      InterfacePtr<IPellixRule> rule(DB(), ruleUID, UseDefaultIID());
                      InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
                      style->SetName("Loose");
                      style->SetMaximumSpaceBetweenAdjustment(2);
                      style->SetKLTEndLinesAdjustment(3);
                      rule->SetAttributesToAdjust({IPellixRule::PellixAttributeInfo{IPellixRule::FontSize, 5, -1, 1}});
                      rule->SetAllParaSelected(kTrue);
                      rule->SetPellixStyle(UIDRef(DB(), styleUID));
                      options->SetData("line_count", ScriptData::FromInt32(3));
                      EXPECT_EQ(style->AddPellixRule(rule), kSuccess);
                  }),
              kSuccess);
    SaveCloseAndOpen();

    InterfacePtr<IVessaStyle> style(DB(), styleUID, UseDefaultIID());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetName(), PMString("Loose"));
    EXPECT_EQ(style->GetMaximumSpaceBetweenAdjustment(), 2);
    EXPECT_EQ(style->GetKLTEndLinesAdjustment(), 3);
    ASSERT_EQ(style->GetPellixRuleCount(), 1);
    InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(0));
    ASSERT_TRUE(rule);
    EXPECT_EQ(::GetUID(rule), ruleUID);
    EXPECT_EQ(rule->GetPellixStyle(), UIDRef(DB(), styleUID));
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 5110);
    ASSERT_EQ(rule->GetAttributesToAdjust().size(), 1u);
    EXPECT_EQ(rule->GetAttributesToAdjust()[0].steps, 5);
    InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
    ScriptData out;
    options->GetData("line_count", ScriptData(), out, nullptr);
    EXPECT_EQ(out, ScriptData::FromInt32(3));
}

TEST_F(ModelPersistenceTest, PreferencesSurviveSaveAndOpen) {
    InterfacePtr<IPellixPreferences> prefs(fWorkspace, UseDefaultIID());
    ASSERT_TRUE(prefs);
    ASSERT_EQ(TestObjects::RunCommand(fWorkspace,
                                      [&](const UIDList&) {
                                          prefs->SetMinimumRiverLength(7);
                                          prefs->SetCopyfitMaximumWordSpacing(30);
                                          prefs->setIncludeMasterPages(1);
                                      }),
              kSuccess);
    prefs.reset();
    SaveCloseAndOpen();
    InterfacePtr<IPellixPreferences> read(fWorkspace, UseDefaultIID());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMinimumRiverLength(), 7);
    EXPECT_EQ(read->GetCopyfitMaximumWordSpacing(), 30);
    EXPECT_EQ(read->getStatusOfIncludeMasterPages(), 0);
}

// A tracker rides on the run it was applied to and keeps both change sets through save and open.
TEST_F(ModelPersistenceTest, ChangeTrackersOnTextSurviveSaveAndOpen) {
    const UID story = TextFixtures::BuildStory(DB(), {{"Tight words here"}});
    {
        InterfacePtr<ITextModel> model(DB(), story, UseDefaultIID());
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(CreateObject(kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
        tracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.02, IPellixChangesTracker::kCopyfitChanges);
        tracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -0.5, IPellixChangesTracker::kRuleFixChanges);
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        list->ApplyAttribute(tracker);
        Utils<ITextAttrUtils> utils;
        InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(model, RangeData(0, 5), list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    }
    SaveCloseAndOpen();

    InterfacePtr<IComposeScanner> scanner(DB(), story, UseDefaultIID());
    ASSERT_TRUE(scanner);
    InterfacePtr<IPellixChangesTracker> read(static_cast<IPellixChangesTracker*>(
        scanner->QueryAttributeAt(0, 5, kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->GetAttributeChange(kTextAttrTrackingBoss, IPellixChangesTracker::kCopyfitChanges).Get(),
                     -0.02);
    EXPECT_DOUBLE_EQ(read->GetAttributeChange(kTextAttrPointSizeBoss, IPellixChangesTracker::kRuleFixChanges).Get(),
                     -0.5);
    InterfacePtr<IPellixChangesTracker> rest(static_cast<IPellixChangesTracker*>(
        scanner->QueryAttributeAt(6, 10, kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
    EXPECT_TRUE(!rest || rest->IsEmpty(IPellixChangesTracker::kCopyfitChanges));
}

// The highlight colours default to the workspace's UI colour swatches, in the session workspace, in a new
// document and in one read from a file.
TEST_F(ModelPersistenceTest, DefaultColoursAreTheUIColourSwatches) {
    InterfacePtr<IPellixPreferences> session(
        UIDRef(fSession.SessionDataBase(), fSession.SessionDataBase()->GetRootUID()), UseDefaultIID());
    InterfacePtr<IPellixPreferences> prefs(fWorkspace, UseDefaultIID());
    Utils<IUIColorUtils> colors;
    ASSERT_TRUE(colors);
    for (IPellixPreferences* p : {session.get(), prefs.get()}) {
        ASSERT_TRUE(p);
        IDataBase* db = ::GetDataBase(p);
        EXPECT_EQ(p->GetTightenedBackgroundColor(), colors->GetUIColorSwatchUID(9, db));
        EXPECT_EQ(p->GetLoosenedBackgroundColor(), colors->GetUIColorSwatchUID(0, db));
        EXPECT_EQ(p->GetHighlightWSRColor(), colors->GetUIColorSwatchUID(14, db));
        EXPECT_EQ(p->GetHighlightKeepViolationColor(), colors->GetUIColorSwatchUID(23, db));
        EXPECT_TRUE(p->GetTightenedBackgroundColor().IsValid());
    }
    const UID tightened = prefs->GetTightenedBackgroundColor();
    prefs.reset();
    SaveCloseAndOpen();
    InterfacePtr<IPellixPreferences> read(fWorkspace, UseDefaultIID());
    EXPECT_EQ(read->GetTightenedBackgroundColor(), tightened);
}

}  // namespace
