// A test fixture with a host session (with or without the plug-ins) and a document built from a
// description, with short ways to reach its stories and paragraphs and to apply attributes to its text.
//
//     class MyTest : public DescribedDocumentTest<HostSession::kPlugIns> {};
//     TEST_F(MyTest, Something) { Load(R"({"stories": {"s": ["One paragraph."]}})"); auto model = Model(); }
//
// The members are public so that table cases (lambdas given the fixture) can use them too.
#pragma once

#include "app/IApplication.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "desc/DocumentDescription.h"
#include "objmodel/Utils.h"
#include "support/HostSession.h"
#include "support/TextFixtures.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

template <HostSession::PlugIns kPlugIns>
class DescribedDocumentTest : public ::testing::Test {
public:
    // Builds the document; fails the test with the reader's message on bad input.
    void Load(const std::string& json) {
        std::string message;
        ASSERT_EQ(host::desc::Read(json, &fBuilt, &message), kSuccess) << message;
        fDB = fBuilt.document.GetDataBase();
    }
    InterfacePtr<ITextModel> Model(const std::string& story = "s") const {
        return InterfacePtr<ITextModel>(fDB, fBuilt.Story(story), UseDefaultIID());
    }
    // [start, end) of the paragraph holding `at`.
    std::pair<TextIndex, TextIndex> Paragraph(TextIndex at, const std::string& story = "s") const {
        TextIndex s = -1;
        int32 len = 0;
        Model(story)->GetParagraph(at, &s, &len);
        return {s, s + len};
    }
    // The first text index of the paragraph number `n` (0-based) of the story's primary text.
    TextIndex ParagraphStart(int32 n, const std::string& story = "s") const {
        InterfacePtr<ITextModel> model = Model(story);
        TextIndex at = 0;
        for (int32 i = 0; i < n; ++i) {
            TextIndex s;
            int32 len;
            if (!model->GetParagraph(at, &s, &len)) return -1;
            at = s + len;
        }
        return at;
    }
    // Saves the document to a file (`name` in the test's temporary folder) and opens it again in its place;
    // objects keep their UIDs.
    void SaveAndReopen(const std::string& name) {
        const std::string path = ::testing::TempDir() + "/" + name;
        InterfacePtr<IApplication> app = fSession.Application();
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(doc, path), kSuccess);
        UIDRef opened;
        std::string message;
        ASSERT_EQ(app->OpenDocument(path, &opened, &message), kSuccess) << message;
        fDB = opened.GetDataBase();
        fBuilt.document = opened;
        std::remove(path.c_str());
    }
    // Applies attributes to [start, end) with the host's undoable command.
    ErrorCode Apply(TextIndex start, TextIndex end, const std::vector<TextFixtures::AttrSpec>& attrs, ClassID strand,
                    const std::string& story = "s") const {
        Utils<ITextAttrUtils> utils;
        InterfacePtr<ICommand> cmd(
            utils->BuildApplyTextAttrCmd(Model(story), RangeData(start, end), TextFixtures::MakeList(attrs), strand));
        return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
    }

    HostSession fSession{kPlugIns};
    host::desc::Built fBuilt;
    IDataBase* fDB = nullptr;
};
