// A saved document whose tracked-change records are damaged is refused when it is opened, naming the story and
// the characters whose record is wrong: a record that cannot be read (or holds no data, or was written by a later
// version), one of the other strand's kind, an amount no change could be, a frame height no frame could have, two
// records on one run. An intact document opens, and removing its changes gives its text back.
#include "ModelTestSupport.h"
#include "TextLayerTestSupport.h"

#include "model/interfaces/ICorvaneFacade.h"

#include "app/IApplication.h"
#include "db/IDocument.h"
#include "objmodel/Utils.h"
#include "support/CaseName.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace {

using namespace corvane::test;

// Paragraph 0 [0, 21), paragraph 1 [21, 34).
const char* kStory = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10}}, "defaultStyle": "Body", "frames": [{"story": "s"}],
    "stories": {"s": ["Some words to space.", "Second para."]}})";

// A story's stored data taken apart down to its runs' attributes (text/StoryData.cpp writes it), so that a case
// can change one record; what comes after the paragraph runs is kept as it is.
struct StoredStory {
    struct Attr {
        uint32 cls = 0;
        std::vector<std::pair<uint32, std::vector<uint8>>> frames;  // implementation ID, data
    };
    struct Run {
        int32 length = 0;
        uint32 style = 0;  // paragraph runs only
        std::vector<Attr> attrs;
    };
    std::vector<uint8> head, tail;
    std::vector<Run> chars, paras;

    explicit StoredStory(const std::vector<uint8>& b) {
        size_t at = 0;
        const auto get = [&](auto& v) {
            std::memcpy(&v, b.data() + at, sizeof v);
            at += sizeof v;
        };
        int32 n = 0, length = 0;
        at = 4;  // the version
        get(n);
        at += 12 * static_cast<size_t>(n);
        get(length);
        at += 4 * static_cast<size_t>(length);
        head.assign(b.begin(), b.begin() + long(at));
        for (std::vector<Run>* runs : {&chars, &paras}) {
            get(n);
            for (int32 i = 0; i < n; ++i) {
                Run& r = runs->emplace_back();
                get(r.length);
                if (runs == &paras) get(r.style);
                int32 count = 0;
                get(count);
                for (int32 k = 0; k < count; ++k) {
                    Attr& a = r.attrs.emplace_back();
                    int32 frames = 0;
                    get(a.cls);
                    get(frames);
                    for (int32 f = 0; f < frames; ++f) {
                        uint32 impl = 0;
                        int32 size = 0;
                        get(impl);
                        get(size);
                        a.frames.emplace_back(impl,
                                              std::vector<uint8>(b.begin() + long(at), b.begin() + long(at + size)));
                        at += static_cast<size_t>(size);
                    }
                }
            }
        }
        tail.assign(b.begin() + long(at), b.end());
    }

    std::vector<uint8> Bytes() const {
        std::vector<uint8> out = head;
        const auto put = [&out](auto v) {
            const auto* p = reinterpret_cast<const uint8*>(&v);
            out.insert(out.end(), p, p + sizeof v);
        };
        for (const std::vector<Run>* runs : {&chars, &paras}) {
            put(int32(runs->size()));
            for (const Run& r : *runs) {
                put(r.length);
                if (runs == &paras) put(r.style);
                put(int32(r.attrs.size()));
                for (const Attr& a : r.attrs) {
                    put(a.cls);
                    put(int32(a.frames.size()));
                    for (const auto& [impl, data] : a.frames) {
                        put(impl);
                        put(int32(data.size()));
                        out.insert(out.end(), data.begin(), data.end());
                    }
                }
            }
        }
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    // The first attribute of class `cls` on the runs (the test fails without one).
    Attr& Record(std::vector<Run>& runs, ClassID cls) {
        for (Run& r : runs)
            for (Attr& a : r.attrs)
                if (a.cls == cls.Get()) return a;
        ADD_FAILURE() << "no attribute of class " << cls.Get();
        static Attr none;
        return none;
    }
    Attr& CharacterRecord() { return Record(chars, kPellixCharChangesAttrBoss); }
    Attr& ParagraphRecord() { return Record(paras, kPellixParaChangesAttrBoss); }
};

// A layout entry of a tracker's data: kind, object, index, original, amount (a block of version 1).
struct LayoutEntry {
    int32 kind;
    double original, amount;
};

// A tracker's data: rule-fix amounts, then, when `version` is not 0, a layout block with rule-fix entries.
std::vector<uint8> TrackerData(const std::vector<std::pair<ClassID, double>>& amounts, int32 version = 0,
                               const std::vector<LayoutEntry>& layout = {}) {
    StreamBuilder b;
    b.Int32(0).Int32(int32(amounts.size()));
    for (const auto& [cls, amount] : amounts) b.Class(cls.Get()).Real(amount);
    if (version == 0) return b.Bytes();
    b.Int32(version).Int32(0).Int32(int32(layout.size()));
    for (const LayoutEntry& e : layout) b.Int32(e.kind).Int32(1).Int32(0).Real(e.original).Real(e.amount);
    return b.Bytes();
}

auto CharacterData(std::vector<uint8> data) {
    return [data](StoredStory& s) { s.CharacterRecord().frames.at(0).second = data; };
}
auto ParagraphData(std::vector<uint8> data) {
    return [data](StoredStory& s) { s.ParagraphRecord().frames.at(0).second = data; };
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int32 kFrame = IPellixChangesTracker::kFrameHeight;

struct RecordDamage {
    const char* name;
    std::function<void(StoredStory&)> apply;
    const char* says;  // part of the refusal's message; nil: the document opens
    friend void PrintTo(const RecordDamage& c, std::ostream* os) { *os << c.name; }
};

class DamagedChangeRecords : public TextLayerTest, public ::testing::WithParamInterface<RecordDamage> {
protected:
    void SetUp() override {
        Load(kStory);
        // Rule fixes of tracking and point size on the first paragraph's characters, of space before on the
        // second paragraph.
        ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, -0.008),
                                Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9.5)},
                               kCharAttrStrandBoss, 0, 20),
                  kSuccess);
        ASSERT_EQ(ApplyTracked({Change(kTextAttrSpaceBeforeBoss, kParaAttrStrandBoss, 3)}, kParaAttrStrandBoss, 21, 34),
                  kSuccess);
        fPath = TempPath("damaged-records");
    }
    void TearDown() override { std::remove(fPath.c_str()); }

    std::string fPath;
};

TEST_P(DamagedChangeRecords, AreRefusedOnOpenSayingWhere) {
    auto app = fSession.Application();
    const UID story = fBuilt.Story("s");
    {
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(doc, fPath), kSuccess);
        ASSERT_EQ(app->CloseDocument(doc), kSuccess);
    }
    if (GetParam().apply) {
        SavedFile file = SavedFile::Read(fPath);
        std::vector<uint8>* data = file.Frame(story, kTextStoryImpl);
        ASSERT_TRUE(data);
        StoredStory stored(*data);
        ASSERT_EQ(stored.Bytes(), *data);
        ASSERT_NO_FATAL_FAILURE(GetParam().apply(stored));
        *data = stored.Bytes();
        file.Write(fPath);
    }
    const int32 before = app->CountDocuments();
    std::string message;
    UIDRef opened;
    const ErrorCode e = app->OpenDocument(fPath, &opened, &message);
    if (GetParam().says) {
        EXPECT_EQ(e, kCorruptDataError) << message;
        EXPECT_EQ(app->CountDocuments(), before);
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
        return;
    }
    ASSERT_EQ(e, kSuccess) << message;
    fBuilt.document = opened;
    fDB = opened.GetDataBase();
    // Removing every change gives the text back what it had, and no record of it stays (an amount of a class no
    // one knows is left as it was).
    Utils<ICorvaneFacade> facade;
    ASSERT_EQ(facade->RemovePellixChanges(Host::TextRange(Model(), RangeData(0, 34)), kRuleFix), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrTrackingBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 10);
    EXPECT_EQ(Value(25, kTextAttrSpaceBeforeBoss), 0);
    Entries left = Tracked(3, kCharAttrStrandBoss, kRuleFix);
    left.erase(0x12345678);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(Tracked(25, kParaAttrStrandBoss, kRuleFix).empty());
    InterfacePtr<IDocument> doc(opened, UseDefaultIID());
    EXPECT_EQ(app->CloseDocument(doc), kSuccess);
}

INSTANTIATE_TEST_SUITE_P(
    Persistence, DamagedChangeRecords,
    ::testing::Values(
        RecordDamage{"intact", nullptr, nullptr},
        // An amount of an attribute no class knows is harmless: it is kept.
        RecordDamage{"amount_of_an_unknown_class",
                     CharacterData(TrackerData({{kTextAttrTrackingBoss, -0.008},
                                                {kTextAttrPointSizeBoss, -0.5},
                                                {ClassID(0x12345678), -0.5}})),
                     nullptr},
        // Records that cannot be read.
        RecordDamage{"amount_not_a_number", CharacterData(TrackerData({{kTextAttrTrackingBoss, kNaN}})),
                     "story 1 (object "},
        RecordDamage{"amount_infinite", CharacterData(TrackerData({{kTextAttrTrackingBoss, kInfinity}})),
                     "20 characters from index 0: the record of tracked changes of its characters cannot be read"},
        RecordDamage{"count_larger_than_the_data",
                     CharacterData(StreamBuilder().Int32(0).Int32(0x7FFFFFFF).Bytes()), "cannot be read"},
        RecordDamage{"empty_data", CharacterData({}), "cannot be read"},
        RecordDamage{"no_data", [](StoredStory& s) { s.CharacterRecord().frames.clear(); }, "holds no data"},
        RecordDamage{"data_of_an_unknown_implementation",
                     [](StoredStory& s) { s.CharacterRecord().frames.at(0).first = 0xBA4FE; }, "holds no data"},
        RecordDamage{"record_of_an_unknown_class", [](StoredStory& s) { s.CharacterRecord().cls = 0xBA4FF; },
                     "is of class 0xBA4FF, which this version does not know"},
        RecordDamage{"layout_block_of_a_later_version",
                     ParagraphData(TrackerData({{kTextAttrSpaceBeforeBoss, 3}}, 3, {{kFrame, 100, -10}})),
                     "13 characters from index 21: the record of tracked changes of its paragraphs was written by a "
                     "later version"},
        RecordDamage{"layout_entry_of_an_unknown_kind",
                     ParagraphData(TrackerData({{kTextAttrSpaceBeforeBoss, 3}}, 1, {{7, 100, -10}})), "cannot be read"},
        // Amounts no change of the attribute could be.
        RecordDamage{"tracking_amount_of_50_em", CharacterData(TrackerData({{kTextAttrTrackingBoss, -50}})),
                     "a change of tracking by -50, which no change of it can be"},
        RecordDamage{"tracking_amount_of_1e300", CharacterData(TrackerData({{kTextAttrTrackingBoss, 1e300}})),
                     "by 1e+300"},
        RecordDamage{"leading_amount_of_a_million_points",
                     CharacterData(TrackerData({{kTextAttrLeadingBoss, 1e6}})), "a change of leading by 1e+06"},
        // Records of the wrong kind for their run.
        RecordDamage{"paragraph_record_on_characters",
                     [](StoredStory& s) { s.CharacterRecord().cls = kPellixParaChangesAttrBoss.Get(); },
                     "is a paragraph record on character text"},
        RecordDamage{"character_record_on_a_paragraph",
                     [](StoredStory& s) {
                         StoredStory::Attr record = s.CharacterRecord();
                         s.paras.at(0).attrs.push_back(record);
                     },
                     "is a character record on paragraph text"},
        RecordDamage{"character_record_of_a_paragraph_attribute",
                     CharacterData(TrackerData({{kTextAttrTrackingBoss, -0.008}, {kTextAttrSpaceBeforeBoss, -0.2}})),
                     "holds a change of space before, a paragraph attribute"},
        RecordDamage{"two_records_on_one_run",
                     [](StoredStory& s) {
                         StoredStory::Attr second = s.CharacterRecord();
                         second.frames.at(0).second = TrackerData({{kTextAttrTrackingBoss, -0.5}});
                         s.chars.at(0).attrs.push_back(second);
                     },
                     "is corrupt"},
        // Frame heights no frame could have.
        RecordDamage{"frame_height_below_0",
                     ParagraphData(TrackerData({{kTextAttrSpaceBeforeBoss, 3}}, 1, {{kFrame, -50, 10}})),
                     "records a change of the height of frame 0x1 from -50 by 10"},
        RecordDamage{"frame_height_past_the_largest_coordinate",
                     ParagraphData(TrackerData({{kTextAttrSpaceBeforeBoss, 3}}, 1, {{kFrame, 1e9, -5}})),
                     "the height of frame"},
        RecordDamage{"frame_height_change_not_a_number",
                     ParagraphData(TrackerData({{kTextAttrSpaceBeforeBoss, 3}}, 1, {{kFrame, 100, kNaN}})),
                     "13 characters from index 21: the record of tracked changes of its paragraphs cannot be read"}),
    CaseName());

}  // namespace
