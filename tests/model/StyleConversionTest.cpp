#include "ModelTestSupport.h"

#include "db/IConversionProvider.h"
#include "model/interfaces/ModelIDs.h"

#include <gtest/gtest.h>

namespace {

class StyleConversionTest : public corvane::test::ModelSessionTest {
protected:
    InterfacePtr<IConversionProvider> fProvider =
        corvane::test::CreateInMemory<IConversionProvider>(kVessaConversionProviderBoss);

    // Style data of version 2.2: two numbers, a name, 40 limits and a count.
    static corvane::test::StreamBuilder OldStyle(corvane::test::StreamBuilder b) {
        b.String("Loose");
        for (int i = 0; i < 40; ++i) b.Real(i * 0.5);
        return b.Int32(3);
    }

    ErrorCode Convert(const std::vector<uint8>& input, std::vector<uint8>* output,
                      ImplementationID impl = kVessaStylePersistImpl) {
        host::db::MemoryReadStream in(input);
        host::db::MemoryWriteStream out;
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
    EXPECT_TRUE(fProvider->ShouldConvertImplementation(kVessaStylePersistImpl, kVessaStyleBoss, 0));
    EXPECT_FALSE(fProvider->ShouldConvertImplementation(kVessaStylePersistImpl, kVessaStyleBoss, 1));
    EXPECT_FALSE(fProvider->ShouldConvertImplementation(kPellixPreferencesPersistImpl, kVessaStyleBoss, 0));

    std::vector<uint8> output;
    ASSERT_EQ(Convert(OldStyle(corvane::test::StreamBuilder().Int32(11).Int32(12)).Bytes(), &output), kSuccess);
    EXPECT_EQ(output, OldStyle(corvane::test::StreamBuilder()).Bytes());
}

TEST_F(StyleConversionTest, RefusesInputTooShortForAStyle) {
    const auto whole = OldStyle(corvane::test::StreamBuilder().Int32(11).Int32(12)).Bytes();
    std::vector<uint8> output;
    for (size_t cut : {size_t(1), size_t(8), size_t(20), whole.size() - 1}) {
        EXPECT_EQ(Convert(std::vector<uint8>(whole.begin(), whole.begin() + long(cut)), &output), kCorruptDataError)
            << cut;
    }
    // A name longer than what is left.
    auto longName = whole;
    longName[8 + 3] = 0x40;
    EXPECT_EQ(Convert(longName, &output), kCorruptDataError);
}

}  // namespace
