// A test fixture with a host session (with or without the plug-ins) and a document built from a
// description, with short ways to reach its stories and paragraphs.
//
//     class MyTest : public DescribedDocumentTest<HostSession::kPlugIns> {};
//     TEST_F(MyTest, Something) { Load(R"({"stories": {"s": ["One paragraph."]}})"); auto model = Model(); }
#pragma once

#include "app/DocumentDescription.h"
#include "support/HostSession.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

template <HostSession::PlugIns kPlugIns>
class DescribedDocumentTest : public ::testing::Test {
protected:
    // Builds the document; fails the test with the reader's message on bad input.
    void Load(const std::string& json) {
        std::string message;
        ASSERT_EQ(DocumentDescription::Read(json, &fBuilt, &message), kSuccess) << message;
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

    HostSession fSession{kPlugIns};
    DocumentDescription::Built fBuilt;
    IDataBase* fDB = nullptr;
};
