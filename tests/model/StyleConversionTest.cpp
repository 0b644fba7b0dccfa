/*
 * Checks the conversion of style data from version 2.2 to 2.3 of the model plug-in. The fixture
 * runs the in-memory conversion provider over a byte buffer built with StreamBuilder and returns
 * the bytes written and the stream's error. The first test checks which implementations the
 * provider claims and that conversion drops the two leading numbers. The second checks that
 * truncated or overlong input is reported as corrupt. The last test rewrites a saved document's
 * recorded version and style frame, then checks that 2.2 and 2.3 data are refused by version while
 * 2.4 opens.
 */
#include "ModelTestSupport.h"

#include "db/IConversionProvider.h"
#include "model/interfaces/ModelIDs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class StyleConversionTest : public corvane::test::ModelSessionTest {
protected:
    // A fresh provider per test, so no state carries between tests.
    InterfacePtr<IConversionProvider> fProvider =
        corvane::test::CreateInMemory<IConversionProvider>(kVessaConversionProviderBoss);

    // Style data of version 2.2: two numbers, a name, 40 limits and a count.
    static corvane::test::StreamBuilder OldStyle(corvane::test::StreamBuilder b) {
        b.String("Loose");
        for (int i = 0; i < 40; ++i) b.Real(i * 0.5);
        return b.Int32(3);
    }

    // Runs one tag conversion of the whole input; failures show up in the write stream's error,
    // not in the return of ConvertTag.
    ErrorCode Convert(const std::vector<uint8>& input, std::vector<uint8>* output,
                      ImplementationID impl = kVessaStylePersistImpl) {
        host::db::MemoryReadStream in(input);
        host::db::MemoryWriteStream out;
        // ConvertTag must hand back the implementation it was given; any other value fails the
        // test but conversion still proceeds.
        EXPECT_EQ(fProvider->ConvertTag(impl, kVessaStyleBoss, 0, int32(input.size()), &in, &out, 0), impl);
        *output = out.GetBytes();
        return out.GetError();
    }
};

TEST_F(StyleConversionTest, ConvertsStylesOfVersion22To23) {
    ASSERT_TRUE(fProvider);
    EXPECT_EQ(fProvider->CountConversions(), 1);
    DataVersionRecord from, to;
    fProvider->GetNthConversion(0, &from, &to);
    EXPECT_EQ(from.plugin, kCorvaneModelPluginID);
    EXPECT_EQ(from.version, (PluginDataVersion{2, 2}));
    EXPECT_EQ(to.version, (PluginDataVersion{2, 3}));
    // Only the style persist implementation with a zero third argument is claimed; a 1 there, or
    // another implementation, is not.
    EXPECT_TRUE(fProvider->ShouldConvertImplementation(kVessaStylePersistImpl, kVessaStyleBoss, 0));
    EXPECT_FALSE(fProvider->ShouldConvertImplementation(kVessaStylePersistImpl, kVessaStyleBoss, 1));
    EXPECT_FALSE(fProvider->ShouldConvertImplementation(kPellixPreferencesPersistImpl, kVessaStyleBoss, 0));

    std::vector<uint8> output;
    // Input is 11, 12, then the 2.2 body; the expected output is that body alone, so the two
    // leading Int32 values are dropped.
    ASSERT_EQ(Convert(OldStyle(corvane::test::StreamBuilder().Int32(11).Int32(12)).Bytes(), &output), kSuccess);
    EXPECT_EQ(output, OldStyle(corvane::test::StreamBuilder()).Bytes());
}

TEST_F(StyleConversionTest, RefusesInputTooShortForAStyle) {
    const auto whole = OldStyle(corvane::test::StreamBuilder().Int32(11).Int32(12)).Bytes();
    std::vector<uint8> output;
    // Cut 1 ends inside the first number, 8 right after both numbers, and size-1 inside the final
    // count; each must fail as corrupt.
    for (size_t cut : {size_t(1), size_t(8), size_t(20), whole.size() - 1}) {
        EXPECT_EQ(Convert(std::vector<uint8>(whole.begin(), whole.begin() + long(cut)), &output), kCorruptDataError)
            << cut;
    }
    // A name longer than what is left.
    auto longName = whole;
    // The name starts at offset 8, after the two 4-byte numbers; changing its byte 3 makes the
    // name claim more bytes than remain.
    longName[8 + 3] = 0x40;
    EXPECT_EQ(Convert(longName, &output), kCorruptDataError);
}

// A document whose style data is of version 2.2 (or 2.3, the form the conversion gives) is refused by its
// version, with nothing of it opened; present data of 2.4 on opens.
TEST_F(StyleConversionTest, DocumentsWithOlderStyleDataAreRefusedByTheirVersion) {
    const std::string path = corvane::test::TempPath("style-2.2");
    UID style;
    {
        host::db::DataBase db("older");
        style = db.CreateRoot(kVessaStyleBoss);
        ASSERT_EQ(db.SaveAs(path), kSuccess);
    }
    std::vector<uint8> saved;
    {
        std::ifstream in(path, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        std::pair<int32, int32> version;
        std::vector<uint8> data;  // the style's stored data; empty: as saved
        const char* named;        // the version the refusal names; nil: opens
    };
    const Case cases[] = {
        {{2, 2}, OldStyle(corvane::test::StreamBuilder().Int32(11).Int32(12)).Bytes(), "version 2.2"},
        {{2, 3}, OldStyle(corvane::test::StreamBuilder()).Bytes(), "version 2.3"},
        {{2, 4}, {}, nullptr},
    };
    for (const Case& c : cases) {
        // The minor version labels any failure with its case.
        SCOPED_TRACE(c.version.second);
        corvane::test::SavedFile file(saved);
        // Overwrites the plug-in's recorded data version in the saved file, so the opener sees the
        // case's version.
        file.versions[kCorvaneModelPluginID.Get()] = c.version;
        // Replaces the style's stored frame only when the case gives data; 2.4 keeps the bytes as
        // saved.
        if (!c.data.empty()) *file.Frame(style, kVessaStylePersistImpl) = c.data;
        file.Write(path);
        ErrorCode error = kSuccess;
        std::string message;
        auto opened = host::db::DataBase::Open(path, &error, &message);
        if (!c.named) {
            EXPECT_TRUE(opened) << message;
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_THAT(message, ::testing::HasSubstr(c.named));
        // A refusal must name the version, not be reported as corrupt data.
        EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("corrupt")));
    }
    std::filesystem::remove(path);
}

}  // namespace
