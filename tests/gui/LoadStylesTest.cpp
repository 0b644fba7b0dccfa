// Loading the fitting styles of another document from the menu: both choices for styles whose names exist, Cancel,
// a confirmation without a choice, and the document read from closed again unless it was open before.
#include "PanelTestSupport.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "ui/IDialog.h"
#include "ui/Robot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace corvane::test {
namespace {

namespace L = LoadStyleWidgets;

class LoadStylesTest : public PanelTest {
public:
    // A saved document with the starter styles, "Fix Runts" with a slider limit of 7, and a style "Loose".
    void SetUp() override {
        // A file of this process alone: tests run in parallel, in several builds at once.
        fPath = ::testing::TempDir() + "/load-styles-source-" + std::to_string(::getpid()) + ".cvd";
        host::desc::Built source;
        ASSERT_EQ(host::desc::Read(kOneRunt, &source), kSuccess);
        InterfacePtr<IDocument> document(source.document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
        UIDRef loose;
        ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Loose"), workspace, &loose), kSuccess);
        InterfacePtr<IVessaStyle> runts(Facade()->QueryStyleByName(PMString(kFixRunts), workspace));
        InterfacePtr<ICommand> modify(Facade()->CreateModifyPellixStyleCmd(UIDRef(::GetDataBase(runts.get()), ::GetUID(runts.get()))));
        InterfacePtr<IPellixStyleCmdData> data(modify.get(), UseDefaultIID());
        data->SetCopyfitSliderLimit(7);
        ASSERT_EQ(CmdUtils::ProcessCommand(modify), kSuccess);
        ASSERT_EQ(App()->SaveDocumentAs(document, fPath), kSuccess);
        ASSERT_EQ(App()->CloseDocument(document), kSuccess);
        Load(kOneRunt);
        fStylesBefore = StyleCount();
    }
    void TearDown() override { std::remove(fPath.c_str()); }

    static InterfacePtr<IApplication> App() {
        return InterfacePtr<IApplication>(GetExecutionContextSession(), UseDefaultIID());
    }
    int32 StyleCount() const {
        InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
        return table->GetNumStyles();
    }
    PMReal SliderLimitOf(const char* name) const {
        InterfacePtr<IVessaStyle> style(Facade()->QueryStyleByName(PMString(name), DocWorkspace().get()));
        return style ? style->GetCopyfitSliderLimit() : PMReal(-1);
    }
    // Loads from `path`, answering the dialog with `steps`.
    void LoadFrom(const std::string& path, std::function<void()> steps) {
        robot.ExpectFileChoice(path);
        if (steps) robot.ExpectDialog([steps](IDialog*) { steps(); });
        ASSERT_TRUE(robot.MenuAction(kLoadStylesActionID));
    }

    std::string fPath;
    int32 fStylesBefore = 0;
    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
};

TEST_F(LoadStylesTest, KeepingBothAddsEveryStyleAndRenamesThoseWhoseNamesExist) {
    const PMString currentBefore = CurrentStyle()->GetName();
    LoadFrom(fPath, [this] {
        EXPECT_TRUE(robot.SetChecked(L::kOverwrite, true));
        EXPECT_TRUE(robot.SetChecked(L::kKeepBoth, true));
        InterfacePtr<ITriStateControlData> overwrite(robot.Find(L::kOverwrite), UseDefaultIID());
        EXPECT_FALSE(overwrite->IsSelected()) << "the choices exclude each other";
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore + 5);
    EXPECT_EQ(CurrentStyle()->GetName(), currentBefore) << "the style the user chose stays current";
    EXPECT_EQ(SliderLimitOf("Loose"), 5);
    EXPECT_EQ(SliderLimitOf(kFixRunts), 5) << "the existing style stays as it was";
    EXPECT_EQ(App()->CountDocuments(), 1) << "the document read from is closed again";
}

TEST_F(LoadStylesTest, OverwritingReplacesTheStylesOfTheSameName) {
    const PMString currentBefore = CurrentStyle()->GetName();
    LoadFrom(fPath, [this] {
        EXPECT_TRUE(robot.SetChecked(L::kOverwrite, true));
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore + 1);
    EXPECT_EQ(CurrentStyle()->GetName(), currentBefore);
    EXPECT_EQ(SliderLimitOf(kFixRunts), 7);
    EXPECT_EQ(App()->CountDocuments(), 1);
}

TEST_F(LoadStylesTest, CancelLoadsNothingAndClosesTheDocument) {
    LoadFrom(fPath, [this] {
        EXPECT_TRUE(robot.SetChecked(L::kKeepBoth, true));
        EXPECT_TRUE(robot.Cancel());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore);
    EXPECT_EQ(App()->CountDocuments(), 1);
}

// The question opens with a choice made, the one that overwrites nothing: OK at once keeps both.
TEST_F(LoadStylesTest, TheQuestionOpensWithKeepingBothChosen) {
    LoadFrom(fPath, [this] {
        InterfacePtr<ITriStateControlData> keepBoth(robot.Find(L::kKeepBoth), UseDefaultIID()),
            overwrite(robot.Find(L::kOverwrite), UseDefaultIID());
        EXPECT_TRUE(keepBoth->IsSelected());
        EXPECT_FALSE(overwrite->IsSelected());
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore + 5);
    EXPECT_EQ(SliderLimitOf(kFixRunts), 5) << "the existing style stays as it was";
    EXPECT_EQ(App()->CountDocuments(), 1);
}

// Loading from the front document's own file: keeping both adds a copy of each style, listed in the panel under
// the name it shows; replacing leaves the styles as they are. Neither says the operation failed.
TEST_F(LoadStylesTest, TheFrontDocumentsOwnFileGivesCopiesOrLeavesTheStyles) {
    ShowPanel();
    const std::string own = ::testing::TempDir() + "/load-styles-own-" + std::to_string(::getpid()) + ".cvd";
    InterfacePtr<IDocument> front(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(App()->SaveDocumentAs(front, own), kSuccess);
    LoadFrom(own, [this] {
        EXPECT_TRUE(robot.SetChecked(L::kOverwrite, true));
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore);
    LoadFrom(own, [this] { EXPECT_TRUE(robot.OK()); });
    EXPECT_EQ(StyleCount(), 2 * fStylesBefore);
    EXPECT_EQ(SliderLimitOf("Fix Runts copy"), 5);
    const std::vector<std::string> items = Items(W::kStyleDropDown);
    for (const char* name :
         {"[Default]", "[Default] copy", "Fill Column Holes", "Fill Column Holes copy", "Fix Runts", "Fix Runts copy"})
        EXPECT_EQ(std::count(items.begin(), items.end(), name), 1) << name;
    EXPECT_EQ(App()->CountDocuments(), 1);
    std::remove(own.c_str());
}

TEST_F(LoadStylesTest, ADocumentTheUserHasOpenStaysOpen) {
    UIDRef open;
    ASSERT_EQ(App()->OpenDocument(fPath, &open), kSuccess);
    Load(kOneRunt);  // the front document again
    fStylesBefore = StyleCount();
    LoadFrom(fPath, [this] {
        EXPECT_TRUE(robot.SetChecked(L::kKeepBoth, true));
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(StyleCount(), fStylesBefore + 5);
    ASSERT_EQ(App()->CountDocuments(), 3);
    InterfacePtr<IDocument> stillOpen(open, UseDefaultIID());
    EXPECT_TRUE(stillOpen);
}

TEST_F(LoadStylesTest, NoFileLoadsNothingAndAFileThatIsNoDocumentIsNamed) {
    LoadFrom("", nullptr);
    EXPECT_EQ(StyleCount(), fStylesBefore);

    const std::string text = ::testing::TempDir() + "/load-styles-not-a-document-" + std::to_string(::getpid()) + ".cvd";
    std::ofstream(text) << "not a document";
    // The alert names the file and says what it is not.
    robot.ExpectAlert(CAlert::kError, text + ": not a saved document (it does not begin as one). Fitting styles are "
                                             "loaded from a saved document (.cvd).");
    LoadFrom(text, nullptr);
    EXPECT_EQ(StyleCount(), fStylesBefore);
    EXPECT_EQ(App()->CountDocuments(), 1);
    std::remove(text.c_str());
}

}  // namespace
}  // namespace corvane::test
