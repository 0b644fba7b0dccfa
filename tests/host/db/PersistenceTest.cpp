// Saving and opening databases: round trips, the instance cache while reading, damaged files, missing
// plug-ins, plug-in data versions and conversion.
#include "support/CaseName.h"
#include "support/HostSession.h"
#include "support/InProcessPlugIn.h"
#include "support/TestObjects.h"

#include "db/DataBase.h"
#include "db/IConversionProvider.h"
#include "db/IPMStream.h"
#include "objmodel/PlugInManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

using TestObjects::Item;
using TestObjects::NewItem;
using TestObjects::ValueOf;

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector.
std::vector<uint8> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Truncates first, so the result is exactly the given bytes.
void WriteFile(const std::string& path, const std::vector<uint8>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lets callers pass null for the error or the message they do not need; the real Open always gets
// both.
std::unique_ptr<host::db::DataBase> Open(const std::string& path, ErrorCode* error = nullptr,
                                         std::string* message = nullptr) {
    ErrorCode e = kSuccess;
    std::string m;
    auto db = host::db::DataBase::Open(path, &e, &m);
    if (error) *error = e;
    if (message) *message = m;
    return db;
}

// A file of the running test in the temporary folder: CTest runs the cases of a table at the same time, each
// in its own process, so the name carries the test's.
std::string Temp(const char* name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no prefix.
    std::string prefix = test ? std::string(test->test_suite_name()) + "." + test->name() + "-" : "";
    // Parameterised test names contain '/', which would otherwise act as a directory separator in
    // the path.
    for (char& c : prefix)
        if (c == '/') c = '_';
    return ::testing::TempDir() + prefix + name;
}

// ---- round trips -----------------------------------------------------------------------------------------

class PersistenceTest : public ::testing::Test {
protected:
    HostSession session;
};

TEST_F(PersistenceTest, SaveThenOpenRoundTrips) {
    host::db::DataBase db{PMString("doc")};
    const UID root = db.CreateRoot(kTestItemBoss);
    const UID a = NewItem(&db, 11), b = NewItem(&db, -2), owned = NewItem(&db, 33);
    // A name with two-byte UTF-8 characters, to check it survives the round trip byte for byte.
    Item(&db, root)->SetName(PMString("r\xC3\xA9sum\xC3\xA9"));
    Item(&db, root)->AddOwned(a);
    Item(&db, a)->AddOwned(owned);
    Item(&db, a)->SetPartner(b);
    // Data larger than the buffer the file is written through, between small pieces.
    const PMString longName(std::string(200000, 'x') + "end");
    Item(&db, owned)->SetName(longName);
    ASSERT_EQ(db.DeleteUID(b), kSuccess);  // a dangling reference is kept as it is

    const std::string path = Temp("roundtrip.db");
    ASSERT_EQ(db.SaveAs(path), kSuccess);
    EXPECT_FALSE(db.IsModified());
    EXPECT_EQ(db.GetFilePath(), path);

    std::string message;
    auto opened = Open(path, nullptr, &message);
    ASSERT_TRUE(opened) << message;
    EXPECT_EQ(opened->GetRootUID(), root);
    // The same set of UIDs, without the deleted b.
    EXPECT_EQ(opened->GetAllUIDs(), db.GetAllUIDs());
    EXPECT_EQ(Item(opened.get(), root)->GetName(), PMString("r\xC3\xA9sum\xC3\xA9"));
    EXPECT_EQ(Item(opened.get(), root)->GetOwned(), std::vector<UID>{a});
    EXPECT_EQ(Item(opened.get(), a)->GetOwned(), std::vector<UID>{owned});
    // The reference to the deleted b is read back unchanged.
    EXPECT_EQ(Item(opened.get(), a)->GetPartner(), b);
    EXPECT_EQ(ValueOf(opened.get(), owned), 33);
    EXPECT_EQ(Item(opened.get(), owned)->GetName(), longName);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_FALSE(opened->IsDirty(a));
    EXPECT_GT(NewItem(opened.get(), 0).Get(), b.Get());  // UIDs of deleted objects are not handed out again

    // Saving the opened database again gives the same file.
    ASSERT_EQ(Open(path)->SaveAs(Temp("roundtrip2.db")), kSuccess);
    EXPECT_EQ(ReadFile(Temp("roundtrip2.db")), ReadFile(path));
}

TEST_F(PersistenceTest, ObjectsThatReadEachOtherLoad) {
    host::db::DataBase db{PMString("doc")};
    const UID root = db.CreateRoot(kTestItemBoss);
    const UID other = NewItem(&db, 2);
    // root and other refer to each other, and root also owns other, so reading either one
    // instantiates the other.
    Item(&db, root)->SetPartner(other);
    Item(&db, other)->SetPartner(root);
    Item(&db, root)->AddOwned(other);
    ASSERT_EQ(db.SaveAs(Temp("mutual.db")), kSuccess);

    auto opened = Open(Temp("mutual.db"));
    ASSERT_TRUE(opened);
    // The root was read first; it instantiated `other`, which found the half-read root in the cache.
    EXPECT_TRUE(Item(opened.get(), root)->PartnerWasReadable());
    EXPECT_TRUE(Item(opened.get(), other)->PartnerWasReadable());
    EXPECT_EQ(Item(opened.get(), other)->GetPartner(), root);
}

TEST_F(PersistenceTest, FailedSaveKeepsTheOldFile) {
    host::db::DataBase db{PMString("doc")};
    db.CreateRoot(kTestItemBoss);
    // The folder does not exist, so the write fails and the database keeps no path.
    EXPECT_EQ(db.SaveAs(Temp("no-such-dir/x.db")), kFileWriteError);
    EXPECT_EQ(db.Save(), kInvalidParameterError);  // never saved: no path
    EXPECT_TRUE(db.GetFilePath().empty());
}

// ---- damaged files ---------------------------------------------------------------------------------------

// Offsets of the fields of a saved file (see db/DataBase.h for the layout).
struct Layout {
    // versionCount is fixed at 12, where the count of the version table sits; Parse computes the
    // other offsets from the bytes.
    size_t versionCount = 12, objectCount = 0, firstObject = 0, frameCount = 0, dataLength = 0, data = 0,
           secondObject = 0;
};

template <class T>
T Get(const std::vector<uint8>& b, size_t at) {
    // Copies the bytes rather than casting, so an unaligned offset is read safely; values are in
    // host byte order.
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

template <class T>
void Set(std::vector<uint8>& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

Layout Parse(const std::vector<uint8>& b) {
    Layout l;
    // Example with two version entries: 16 + 24 + 8 = 48 for the object count. The first object
    // then follows at 52, the frame count at 60, the data length at 68, the data at 72, and the
    // second object at 72 plus that length.
    l.objectCount = 16 + 12 * static_cast<size_t>(Get<int32>(b, 12)) + 8;
    l.firstObject = l.objectCount + 4;
    l.frameCount = l.firstObject + 8;
    l.dataLength = l.frameCount + 8;
    l.data = l.dataLength + 4;
    l.secondObject = l.data + static_cast<size_t>(Get<int32>(b, l.dataLength));
    return l;
}

void FixChecksum(std::vector<uint8>& b) {
    uint64 h = 1469598103934665603ull;
    // Hashes every byte except the last eight, xoring in each byte and then multiplying, and
    // stores the result in the last eight bytes. A deliberate change then passes the checksum and
    // reaches the deeper checks.
    for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ b[i]) * 1099511628211ull;
    Set(b, b.size() - 8, h);
}

struct DamageCase {
    const char* name;
    // Changes the saved bytes in place, using the offsets parsed from the intact file.
    std::function<void(std::vector<uint8>&, const Layout&)> damage;
    const char* says;  // part of the message
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFiles : public PersistenceTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, AreRefusedWithAClearError) {
    host::db::DataBase db{PMString("doc")};
    const UID root = db.CreateRoot(kTestItemBoss);
    // The root owns one more item, so the file holds a second object for the duplicate-UID row to
    // overwrite.
    Item(&db, root)->AddOwned(NewItem(&db, 5));
    ASSERT_EQ(db.SaveAs(Temp("good.db")), kSuccess);
    std::vector<uint8> bytes = ReadFile(Temp("good.db"));
    // Offsets are parsed from the intact bytes, before any damage is applied.
    GetParam().damage(bytes, Parse(bytes));
    WriteFile(Temp("damaged.db"), bytes);

    ErrorCode error = kSuccess;
    std::string message;
    EXPECT_EQ(Open(Temp("damaged.db"), &error, &message), nullptr);
    // Every damaged file, whatever the damage, is reported with the same kCorruptDataError.
    EXPECT_EQ(error, kCorruptDataError);
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    std::remove(Temp("good.db").c_str());
    std::remove(Temp("damaged.db").c_str());
}

auto Truncate(size_t keep) {
    // Keeps at most `keep` bytes; a count past the end leaves the file whole.
    return [keep](std::vector<uint8>& b, const Layout&) { b.resize(std::min(keep, b.size())); };
}

// Rows without a recomputed checksum are expected to fail at the check their message names, not at
// the checksum.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFiles,
    ::testing::Values(
        DamageCase{"Empty", Truncate(0), "not a saved document"},
        DamageCase{"TruncatedInTheVersionTable", Truncate(20), "truncated"},
        DamageCase{"TruncatedInAnObject", [](auto& b, const Layout& l) { b.resize(l.firstObject + 6); }, "truncated"},
        DamageCase{"TruncatedInObjectData", [](auto& b, const Layout& l) { b.resize(l.data + 3); }, "truncated"},
        DamageCase{"TruncatedInTheChecksum", [](auto& b, const Layout&) { b.resize(b.size() - 3); }, "truncated"},
        DamageCase{"BadMagic", [](auto& b, const Layout&) { b[0] = 'X'; }, "not a saved document"},
        DamageCase{"NewerFormat", [](auto& b, const Layout&) { Set<uint32>(b, 8, 99); }, "format version 99"},
        DamageCase{"VersionCountTooLarge", [](auto& b, const Layout&) { Set<int32>(b, 12, 0x7FFFFFFF); },
                   "larger than"},
        DamageCase{"ObjectCountTooLarge", [](auto& b, const Layout& l) { Set<int32>(b, l.objectCount, 1000000); },
                   "larger than"},
        DamageCase{"ObjectCountNegative", [](auto& b, const Layout& l) { Set<int32>(b, l.objectCount, -1); },
                   "larger than"},
        DamageCase{"FrameCountTooLarge", [](auto& b, const Layout& l) { Set<int32>(b, l.frameCount, 0x40000000); },
                   "larger than"},
        DamageCase{"DataLengthTooLarge", [](auto& b, const Layout& l) { Set<int32>(b, l.dataLength, 0x7FFFFFF0); },
                   "larger than"},
        DamageCase{"CountInsideObjectDataTooLarge",
                   [](auto& b, const Layout& l) {
                       Set<int32>(b, l.data + 4 + 6 + 4,
                                  0x01000000);  // value, empty name, partner, then the owned count
                       FixChecksum(b);
                   },
                   "is corrupt"},
        DamageCase{"DuplicateUID",
                   [](auto& b, const Layout& l) {
                       // Copies the first object's UID over the second's, so one UID appears
                       // twice.
                       Set<uint32>(b, l.secondObject, Get<uint32>(b, l.firstObject));
                       FixChecksum(b);
                   },
                   "stored twice"},
        DamageCase{"FlippedDataByte", [](auto& b, const Layout& l) { b[l.data] ^= 0x40; }, "checksum"},
        DamageCase{"TrailingData", [](auto& b, const Layout&) { b.push_back(0); }, "after the end"}),
    CaseName());

TEST_F(PersistenceTest, MissingFileIsNotFound) {
    ErrorCode error = kSuccess;
    EXPECT_EQ(Open(Temp("does-not-exist.db"), &error), nullptr);
    // A missing file is reported as not found, not as corrupt.
    EXPECT_EQ(error, kFileNotFoundError);
}

// ---- a plug-in of the test: missing plug-ins, data versions, conversion ----------------------------------

constexpr PluginID kTestPlugInID{0x7F0200};
constexpr ClassID kPlugInThingBoss{0x7F0201};
constexpr ClassID kConverterBoss{0x7F0202};
constexpr ClassID kPlugInMarkBoss{0x7F0203};
constexpr PMIID IID_IPLUGINTHING{0x7F0201};
constexpr ImplementationID kPlugInThingImpl{0x7F0201};
constexpr ImplementationID kPlugInAddInImpl{0x7F0202};
constexpr ImplementationID kConverterImpl{0x7F0203};
constexpr ImplementationID kPlugInMarkImpl{0x7F0204};

// The plug-in's data: version 2.3 streams `b`; version 2.2 streamed `a` first.
class IPlugInThing : public IPMUnknown {
public:
    // Equal to IID_IPLUGINTHING's value.
    enum { kDefaultIID = 0x7F0201 };
    // `a` is streamed only in the old layout; `b` is always streamed.
    int32 a = 0, b = 0;
};

// Shared between the plug-in's code and the tests, and reset by the fixture constructor before
// each test.
struct PlugInState {
    bool writeOldLayout = false;
    PluginDataVersion seenWhileReading;
    PluginDataVersion seenWhileWriting;
};
PlugInState gState;

class PlugInThing final : public CPMUnknown<IPlugInThing> {
public:
    explicit PlugInThing(IPMUnknown* boss) : CPMUnknown<IPlugInThing>(boss) {}
    void ReadWrite(IPMStream* s, ImplementationID) {
        // The session's answer is what the tests check: the file's stored version while reading,
        // the running version while writing.
        const PluginDataVersion v = GetExecutionContextSession()->GetPluginDataVersion(kTestPlugInID);
        (s->IsReading() ? gState.seenWhileReading : gState.seenWhileWriting) = v;
        // Reading never transfers `a`, so data in the old layout must be converted before it can
        // be read correctly.
        if (s->IsWriting() && gState.writeOldLayout) s->XferInt32(a);
        s->XferInt32(b);
    }
};

// Persistent data that is no data at all: its frame in a saved file is empty.
class PlugInMark final : public CPMUnknown<IPlugInThing> {
public:
    explicit PlugInMark(IPMUnknown* boss) : CPMUnknown<IPlugInThing>(boss) {}
    // Transfers nothing in either direction.
    void ReadWrite(IPMStream*, ImplementationID) {}
};

// Converts 2.2 to 2.3: drops the leading `a`.
class Converter final : public CConversionProvider {
public:
    explicit Converter(IPMUnknown* boss) : CConversionProvider(boss, kTestPlugInID) {}
    int32 CountConversions() const override { return 1; }
    void GetNthConversion(int32 n, DataVersionRecord* from, DataVersionRecord* to) const override {
        // The single conversion is index 0; any other index leaves the records untouched.
        if (n != 0) return;
        *from = {kTestPlugInID, {2, 2}};
        *to = {kTestPlugInID, {2, 3}};
    }
    bool16 ShouldConvertImplementation(ImplementationID impl, ClassID, int32 n) const override {
        // Only the thing implementation and the add-in are converted; PlugInMark's empty data is
        // not.
        return n == 0 && (impl == kPlugInThingImpl || impl == kPlugInAddInImpl);
    }
    // Reads `a` and `b` and writes only `b`, returning the same implementation. Input holding a
    // single int32 makes conversion fail, as a test below shows.
    ImplementationID ConvertTag(ImplementationID impl, ClassID, int32, int32, IPMStream* in, IPMStream* out,
                                int32) override {
        int32 a = 0, b = 0;
        in->XferInt32(a);
        in->XferInt32(b);
        out->XferInt32(b);
        return impl;
    }
};

InProcessPlugIn MakeTestPlugIn() {
    InProcessPlugIn p(kTestPlugInID, "TestPlugIn");
    // Persistent factories are used for the implementations whose data is streamed; the converter
    // has none.
    p.factories = {InProcessPlugIn::PersistFactory<PlugInThing>(kPlugInThingImpl),
                   InProcessPlugIn::PersistFactory<PlugInThing>(kPlugInAddInImpl),
                   InProcessPlugIn::Factory<Converter>(kConverterImpl),
                   InProcessPlugIn::PersistFactory<PlugInMark>(kPlugInMarkImpl)};
    p.resources.classes = {{kPlugInThingBoss, kInvalidClass, {{IID_IPLUGINTHING, kPlugInThingImpl}}, "thing"},
                           {kPlugInMarkBoss, kInvalidClass, {{IID_IPLUGINTHING, kPlugInMarkImpl}}, "mark"},
                           {kConverterBoss, kInvalidClass, {{IID_ICONVERSIONPROVIDER, kConverterImpl}}, "converter"}};
    // The add-in puts IPlugInThing on kTestItemBoss, so each test item, including the root,
    // carries the plug-in's data.
    p.resources.addIns = {{kTestItemBoss, {{IID_IPLUGINTHING, kPlugInAddInImpl}}}};
    // The running data version; tests change it before saving or opening to make the versions
    // differ.
    p.resources.dataVersion = {2, 3};
    return p;
}

class PlugInDataTest : public PersistenceTest {
protected:
    PlugInDataTest() {
        // Clears what earlier tests recorded.
        gState = {};
        // Loading must hand back the same plug-in object that was passed in.
        EXPECT_EQ(corvane::test::AddPlugIn(&plugIn), &plugIn);
    }
    // Some cases unload the plug-in themselves: then there is nothing left to unload.
    ~PlugInDataTest() override { (void)host::objmodel::PlugInManager::UnloadPlugIn(kTestPlugInID); }

    // A database with an object of the plug-in's class and an item carrying the plug-in's add-in.
    void Save(const std::string& path, int32 a, int32 b) {
        host::db::DataBase db{PMString("doc")};
        const UID root = db.CreateRoot(kTestItemBoss);
        // Kept in the fixture so tests can look the object up after reopening.
        thing = db.NewUID(kPlugInThingBoss);
        Item(&db, root)->SetValue(7);
        // Both the root, through the add-in, and the plug-in object get the same a and b.
        for (UID uid : {root, thing}) {
            InterfacePtr<IPlugInThing> t(&db, uid, IID_IPLUGINTHING);
            t->a = a;
            t->b = b;
        }
        ASSERT_EQ(db.SaveAs(path), kSuccess);
    }
    static int32 B(IDataBase* db, UID uid) {
        InterfacePtr<IPlugInThing> t(db, uid, IID_IPLUGINTHING);
        // -1 when the object has no IPlugInThing, for example when its class is unknown.
        return t ? t->b : -1;
    }

    InProcessPlugIn plugIn = MakeTestPlugIn();
    UID thing;
};

// Objects whose data is empty save (an empty frame each, written without touching any data) and open again,
// with the file they are saved to again the same.
TEST_F(PlugInDataTest, ObjectsWithEmptyDataSaveAndOpenAgain) {
    const std::string first = Temp("marks.db"), second = Temp("marks-again.db");
    std::vector<UID> marks;
    {
        host::db::DataBase db{PMString("doc")};
        const UID root = db.CreateRoot(kTestItemBoss);
        Item(&db, root)->SetValue(5);
        for (int i = 0; i < 3; ++i) {
            // Three objects of the class whose data is empty.
            marks.push_back(db.NewUID(kPlugInMarkBoss));
            InterfacePtr<IPlugInThing> mark(&db, marks.back(), IID_IPLUGINTHING);
            // The interface must be available on each new object.
            ASSERT_TRUE(mark);
        }
        ASSERT_EQ(db.SaveAs(first), kSuccess);
    }
    ErrorCode error = kFailure;
    std::string message;
    auto reopened = Open(first, &error, &message);
    ASSERT_TRUE(reopened) << message;
    EXPECT_EQ(ValueOf(reopened.get(), reopened->GetRootUID()), 5);
    for (UID mark : marks) {
        EXPECT_EQ(reopened->GetClass(mark), kPlugInMarkBoss);
        EXPECT_TRUE(InterfacePtr<IPlugInThing>(reopened.get(), mark, IID_IPLUGINTHING));
    }
    ASSERT_EQ(reopened->SaveAs(second), kSuccess);
    // A second save of the reopened data is byte-identical.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST_F(PlugInDataTest, DataOfAMissingPlugInIsKeptAndSavedUnchanged) {
    Save(Temp("with-plugin.db"), 0, 42);
    // Unloaded before opening, so the class and the add-in are unknown while the file is read.
    ASSERT_EQ(host::objmodel::PlugInManager::UnloadPlugIn(kTestPlugInID), kSuccess);

    std::string message;
    auto without = Open(Temp("with-plugin.db"), nullptr, &message);
    ASSERT_TRUE(without) << message;
    EXPECT_TRUE(without->IsValidUID(thing));
    EXPECT_EQ(without->Instantiate(thing, IID_IUNKNOWN), nullptr);  // its class is unknown now
    EXPECT_EQ(ValueOf(without.get(), without->GetRootUID()), 7);    // the host part of the item still reads
    // The stored version of the absent plug-in is kept.
    EXPECT_EQ(without->GetPluginVersion(kTestPlugInID), (PluginDataVersion{2, 3}));
    ASSERT_EQ(without->SaveAs(Temp("without-plugin.db")), kSuccess);

    // With the plug-in back, the data saved while it was missing must read as before.
    ASSERT_EQ(corvane::test::AddPlugIn(&plugIn), &plugIn);
    auto again = Open(Temp("without-plugin.db"), nullptr, &message);
    ASSERT_TRUE(again) << message;
    EXPECT_EQ(B(again.get(), thing), 42);
    // The add-in data on the root survived the save made without the plug-in.
    EXPECT_EQ(B(again.get(), again->GetRootUID()), 42);
}

TEST_F(PlugInDataTest, SessionAnswersTheStoredVersionWhileReadingAndTheRunningOneOtherwise) {
    // The file is written at 2.5.
    plugIn.resources.dataVersion = {2, 5};
    Save(Temp("v25.db"), 0, 1);
    EXPECT_EQ(gState.seenWhileWriting, (PluginDataVersion{2, 5}));
    // The running version is raised before reading, so the two versions differ.
    plugIn.resources.dataVersion = {3, 0};

    auto db = Open(Temp("v25.db"));
    ASSERT_TRUE(db);
    EXPECT_EQ(gState.seenWhileReading, (PluginDataVersion{2, 5}));
    EXPECT_EQ(db->GetPluginVersion(kTestPlugInID), (PluginDataVersion{2, 5}));
    EXPECT_EQ(db->GetPluginVersion(PluginID(0x7F0299)), (PluginDataVersion{}));  // no data of it
    EXPECT_EQ(GetExecutionContextSession()->GetPluginDataVersion(kTestPlugInID), (PluginDataVersion{3, 0}));
    EXPECT_EQ(GetExecutionContextSession()->GetPluginDataVersion(PluginID(0x7F0299)), (PluginDataVersion{}));
    ASSERT_EQ(db->SaveAs(Temp("v30.db")), kSuccess);
    // Saving stamps the running version on the database.
    EXPECT_EQ(db->GetPluginVersion(kTestPlugInID), (PluginDataVersion{3, 0}));
}

TEST_F(PlugInDataTest, OlderDataIsConvertedBeforeItIsRead) {
    plugIn.resources.dataVersion = {2, 2};
    // Writes `a` before `b`, as a 2.2 plug-in did.
    gState.writeOldLayout = true;
    Save(Temp("v22.db"), 99, 42);
    gState.writeOldLayout = false;
    plugIn.resources.dataVersion = {2, 3};

    std::string message;
    auto db = Open(Temp("v22.db"), nullptr, &message);
    ASSERT_TRUE(db) << message;
    // The converter dropped `a`, so `b` reads as 42 instead of the 99 that came first in the file.
    EXPECT_EQ(B(db.get(), thing), 42);
    EXPECT_EQ(B(db.get(), db->GetRootUID()), 42);
    // The plug-in whose data needed conversion is listed as outdated.
    EXPECT_EQ(db->GetOutdatedPlugIns(), std::vector<PluginID>{kTestPlugInID});
    EXPECT_TRUE(db->IsModified());  // converted data is a change to save

    // Data at the running version is not converted.
    Save(Temp("v23.db"), 99, 42);
    auto current = Open(Temp("v23.db"));
    EXPECT_EQ(B(current.get(), thing), 42);
    EXPECT_TRUE(current->GetOutdatedPlugIns().empty());
    EXPECT_FALSE(current->IsModified());
}

TEST_F(PlugInDataTest, OldDataTooShortToConvertIsRefused) {
    plugIn.resources.dataVersion = {2, 2};
    Save(Temp("v22-short.db"), 99, 42);  // claims 2.2 but holds one int32 where the converter reads two
    plugIn.resources.dataVersion = {2, 3};
    ErrorCode error = kSuccess;
    std::string message;
    EXPECT_EQ(Open(Temp("v22-short.db"), &error, &message), nullptr);
    EXPECT_EQ(error, kCorruptDataError);
    // The failure message says the data could not be converted, not just that it is corrupt.
    EXPECT_NE(message.find("cannot be converted"), std::string::npos) << message;
}

}  // namespace
