// A saved document damaged on disk (bytes changed, cut short) opens with a clear error or opens as a
// document that composes and draws; it never crashes, hangs or allocates without bound. Damage is applied
// both to the raw file (the checksum refuses it) and resealed with a fresh checksum, so that it reaches the
// readers of every object.
//
// Positions are sampled with a fixed seed; CORVANE_DAMAGE_SAMPLES=<n> asks for n samples of each kind (the
// sanitizer sweep runs with thousands).
#include "support/CaseName.h"
#include "support/DescribedDocumentTest.h"

#include "base/ScriptData.h"
#include "db/DBIDs.h"
#include "db/MemoryStream.h"
#include "draw/PageRenderer.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "layout/LayoutIDs.h"
#include "objmodel/IDataBase.h"
#include "support/RecordingGraphicsPort.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Pages on two spreads with a master, styles based on each other, character attributes, a footnote, a table
// with row keeps, an inline frame showing another story, a wrapping graphic, contents and index: most kinds
// of persistent object the host writes.
const char* kDocument = R"({"page": {"width": 300, "height": 240, "margins": 20}, "pages": 3, "pagesPerSpread": 2,
    "masters": [{"name": "A", "graphics": [{"page": 1, "bounds": [20, 220, 260, 10]}]}],
    "baselineGrid": {"start": 20, "increment": 12}, "footnoteOptions": {"spaceBefore": 6, "spaceBetween": 2},
    "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Head": {"basedOn": "Body", "size": 14, "keepWithNext": 2},
                        "TOC": {"size": 9}, "Letter": {"size": 11}, "Topic": {"size": 9}},
    "characterStyles": {"Strong": {"fontStyle": "Bold", "tracking": 0.02}},
    "indexOptions": {"sectionHeading": "Letter", "levels": ["Topic"]},
    "defaultStyle": "Body",
    "frames": [{"pages": [1, 2], "columns": 2, "gutter": 10, "story": "s"},
               {"page": 3, "bounds": [20, 20, 260, 60], "story": "toc"}, {"page": 3, "bounds": [20, 100, 260, 60], "story": "idx"}],
    "graphics": [{"page": 1, "bounds": [100, 60, 60, 40], "wrap": 4}],
    "contents": {"name": "Main", "title": "Contents", "story": "toc", "entries": [{"style": "Head", "entryStyle": "TOC"}]},
    "index": {"story": "idx", "topics": ["apples", "pears"]},
    "stories": {"s": [{"style": "Head", "text": "Apples"},
                      {"runs": ["Plain, ", {"text": "strong", "style": "Strong"}, " and noted", {"footnote": ["A note."]}, "."]},
                      {"table": {"rows": [["a", "b"], ["c", "d"], ["e", "f"]], "rowKeep": [0], "keepRows": 1}},
                      {"runs": ["Inline ", {"inline": {"width": 40, "height": 20, "story": "cap"}}, " frame."]},
                      {"style": "Head", "text": "Pears"},
                      {"text": "Pears and apples, in more words than one line holds.", "repeat": 12, "attrs": {"hscale": 0.95}}],
                "cap": ["Caption"]}})";

// The file's checksum (FNV-1a over everything before it), as the database writes it.
uint64_t Checksum(const uint8_t* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Replaces the last eight bytes by the checksum of the rest, or appends one to a file cut short.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes, bool append) {
    if (!append) bytes.resize(bytes.size() >= 8 ? bytes.size() - 8 : 0);
    const uint64_t sum = Checksum(bytes.data(), bytes.size());
    const auto* p = reinterpret_cast<const uint8_t*>(&sum);
    bytes.insert(bytes.end(), p, p + sizeof sum);
    return bytes;
}

int32 Samples(int32 fallback) {
    const char* env = std::getenv("CORVANE_DAMAGE_SAMPLES");
    const int32 n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

class DamagedDocumentTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Load(kDocument));
        // A file of its own: the tests of this program may run at the same time (ctest -j).
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised case's name holds one
        fPath = ::testing::TempDir() + "/damaged-" + name + "-" + std::to_string(getpid()) + ".crv";
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(fSession.Application()->SaveDocumentAs(doc, fPath), kSuccess);
        std::ifstream in(fPath, std::ios::binary);
        fSaved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(fSaved.size(), 64u);
    }
    void TearDown() override { std::remove(fPath.c_str()); }

    // Writes `bytes` as the file and opens it. A document that opens is drawn page by page and its stories
    // read and composed to the end, then closed. Returns whether it opened; a refusal must say why and leave
    // no document open.
    bool OpenAndUse(const std::vector<uint8_t>& bytes, std::string* says = nullptr) {
        {
            std::ofstream out(fPath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        InterfacePtr<IApplication> app = fSession.Application();
        const int32 before = app->CountDocuments();
        UIDRef opened;
        std::string message;
        const ErrorCode e = app->OpenDocument(fPath, &opened, &message);
        if (says) *says = message;
        if (e != kSuccess) {
            // Damaged version bytes may read as data of a newer version, which is refused as such.
            EXPECT_TRUE(e == kCorruptDataError || e == kDataVersionError) << message;
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(app->CountDocuments(), before);
            return false;
        }
        IDataBase* db = opened.GetDataBase();
        EXPECT_NE(db, nullptr);
        if (!db) return false;
        Use(db);
        InterfacePtr<IDocument> doc(opened, UseDefaultIID());
        EXPECT_EQ(app->CloseDocument(doc), kSuccess);
        return true;
    }

    static void Use(IDataBase* db) {
        for (UID uid : db->GetAllUIDs()) {
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            if (!model) continue;
            std::u32string text;
            EXPECT_EQ(model->CopyText(0, model->TotalLength(), text), model->TotalLength());
            InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
            if (wax) {
                auto it = wax->NewWaxIterator();
                int32 lines = 0;
                for (IWaxLine* l = it->GetFirstWaxLine(0); l && lines < 100000; l = it->GetNextWaxLine()) ++lines;
            }
            Utils<ICompositionUtils> composition;
            composition->IsStoryOverset(model);
        }
        host::draw::PageRenderer renderer(db);
        for (int32 n = 0; n < renderer.CountPages(); ++n) {
            corvane::test::RecordingGraphicsPort port;
            renderer.DrawPage(n, &port);
        }
    }

    std::string fPath;
    std::vector<uint8_t> fSaved;
};

TEST_F(DamagedDocumentTest, UndamagedFileOpensAndDraws) {
    EXPECT_TRUE(OpenAndUse(fSaved));
    EXPECT_TRUE(OpenAndUse(Resealed(fSaved, false)));
}

// Without a fresh checksum any change is refused, with the reason.
TEST_F(DamagedDocumentTest, ChangedBytesFailTheChecksum) {
    std::mt19937 rng(7);
    for (int32 i = 0; i < 20; ++i) {
        std::vector<uint8_t> bytes = fSaved;
        const size_t at = 16 + rng() % (bytes.size() - 24);
        bytes[at] ^= 0x5A;
        SCOPED_TRACE(at);
        EXPECT_FALSE(OpenAndUse(bytes));
    }
}

// Every byte of the header, and sampled bytes everywhere else, changed in turn: each damaged file (resealed)
// opens with an error or opens as a usable document.
TEST_F(DamagedDocumentTest, ChangedBytesNeverCrash) {
    std::mt19937 rng(2026);
    std::vector<size_t> positions;
    for (size_t at = 0; at < 64; ++at) positions.push_back(at);
    for (int32 i = 0, n = Samples(250); i < n; ++i) positions.push_back(rng() % (fSaved.size() - 8));
    int32 refused = 0;
    for (size_t at : positions) {
        std::vector<uint8_t> bytes = fSaved;
        bytes[at] ^= static_cast<uint8_t>(1 + rng() % 255);
        SCOPED_TRACE("byte " + std::to_string(at));
        refused += !OpenAndUse(Resealed(bytes, false));
    }
    EXPECT_GT(refused, 0);
}

// Counts and lengths replaced by extreme values: negative, huge, one past what is left.
TEST_F(DamagedDocumentTest, ExtremeNumbersNeverCrash) {
    std::mt19937 rng(99);
    const int32 values[] = {-1, INT32_MIN, INT32_MAX, 0x40000000, 0, 1, 0x7FFF, -0x8000};
    for (int32 i = 0, n = Samples(120); i < n; ++i) {
        std::vector<uint8_t> bytes = fSaved;
        const size_t at = 12 + rng() % (bytes.size() - 24);
        const int32 v = values[rng() % std::size(values)];
        std::memcpy(&bytes[at], &v, sizeof v);
        SCOPED_TRACE("int32 " + std::to_string(v) + " at " + std::to_string(at));
        OpenAndUse(Resealed(bytes, false));
    }
}

// Cut short at every length of the header and at sampled lengths beyond: refused (as is), or refused or
// usable with a checksum of what is left.
TEST_F(DamagedDocumentTest, TruncatedFilesNeverCrash) {
    std::mt19937 rng(5);
    std::vector<size_t> lengths;
    for (size_t n = 0; n < 80; ++n) lengths.push_back(n);
    for (int32 i = 0, n = Samples(120); i < n; ++i) lengths.push_back(rng() % fSaved.size());
    for (size_t length : lengths) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::vector<uint8_t> cut(fSaved.begin(), fSaved.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(OpenAndUse(cut));
        OpenAndUse(Resealed(cut, true));
    }
}

// The saved file taken apart into its objects, for damage aimed at one field; Bytes() puts it together again
// with a fresh checksum.
struct SavedFile {
    struct Frame {
        uint32_t impl;
        std::vector<uint8_t> data;
    };
    struct Object {
        uint32_t uid, cls;
        std::vector<Frame> frames;
    };
    std::vector<uint8_t> head;  // magic, format version and the plug-ins' data versions
    uint32_t root = 0, nextUID = 0;
    std::vector<Object> objects;
    uint32_t objectCount = 0;  // as written; Bytes() writes the real count unless this is changed

    explicit SavedFile(const std::vector<uint8_t>& bytes) {
        size_t at = 0;
        auto take = [&](auto& v) {
            (void)bytes.at(at + sizeof v - 1);  // throws past the end
            std::memcpy(&v, &bytes[at], sizeof v);
            at += sizeof v;
        };
        int32_t versions = 0;
        at = 12;
        take(versions);
        at += 12 * static_cast<size_t>(versions);
        head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        take(root);
        take(nextUID);
        take(objectCount);
        for (uint32_t i = 0; i < objectCount; ++i) {
            Object o;
            int32_t frames = 0;
            take(o.uid);
            take(o.cls);
            take(frames);
            for (int32_t k = 0; k < frames; ++k) {
                Frame f;
                int32_t length = 0;
                take(f.impl);
                take(length);
                f.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at) + length);
                at += static_cast<size_t>(length);
                o.frames.push_back(std::move(f));
            }
            objects.push_back(std::move(o));
        }
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out = head;
        auto put = [&out](auto v) {
            const auto* p = reinterpret_cast<const uint8_t*>(&v);
            out.insert(out.end(), p, p + sizeof v);
        };
        put(root);
        put(nextUID);
        put(objectCount);
        for (const Object& o : objects) {
            put(o.uid);
            put(o.cls);
            put(static_cast<int32_t>(o.frames.size()));
            for (const Frame& f : o.frames) {
                put(f.impl);
                put(static_cast<int32_t>(f.data.size()));
                out.insert(out.end(), f.data.begin(), f.data.end());
            }
        }
        return Resealed(out, true);
    }

    // The data of implementation `impl` of the first object of class `cls` (the test fails without one).
    std::vector<uint8_t>& Data(ClassID cls, ImplementationID impl) {
        for (Object& o : objects)
            for (Frame& f : o.frames)
                if (o.cls == cls.Get() && f.impl == impl.Get()) return f.data;
        ADD_FAILURE() << "no object of class " << cls.Get() << " with implementation " << impl.Get();
        static std::vector<uint8_t> none;
        return none;
    }

    // The data of implementation `impl` of object `uid` (the test fails without it).
    std::vector<uint8_t>& DataOf(uint32_t uid, ImplementationID impl) {
        for (Object& o : objects)
            for (Frame& f : o.frames)
                if (o.uid == uid && f.impl == impl.Get()) return f.data;
        ADD_FAILURE() << "no object " << uid << " with implementation " << impl.Get();
        static std::vector<uint8_t> none;
        return none;
    }

    // The UIDs of the objects of class `cls`, in the file's order.
    std::vector<uint32_t> UIDsOf(ClassID cls) const {
        std::vector<uint32_t> uids;
        for (const Object& o : objects)
            if (o.cls == cls.Get()) uids.push_back(o.uid);
        return uids;
    }
};

template <class T>
void PutAt(std::vector<uint8_t>& data, size_t at, T v) {
    ASSERT_LE(at + sizeof v, data.size());
    std::memcpy(&data[at], &v, sizeof v);
}

// Replaces the first `from` in the text of the stories (four bytes a character) by `to`.
void ReplaceCharacter(SavedFile& file, char32_t from, char32_t to) {
    std::vector<uint8_t>& text = file.Data(kTextStoryBoss, kTextStoryImpl);
    for (size_t at = 0; at + 4 <= text.size(); at += 4) {
        uint32_t c = 0;
        std::memcpy(&c, &text[at], 4);
        if (c == from) return PutAt(text, at, static_cast<uint32_t>(to));
    }
    ADD_FAILURE() << "the story holds no U+" << std::hex << static_cast<uint32_t>(from);
}

// Leaves out of the file the `n`-th object of class `cls` (its count written one less); the test fails without one.
auto WithoutObject(ClassID cls, size_t n = 0) {
    return [cls, n](SavedFile& f) {
        size_t seen = 0;
        for (auto it = f.objects.begin(); it != f.objects.end(); ++it)
            if (it->cls == cls.Get() && seen++ == n) {
                f.objects.erase(it);
                --f.objectCount;
                return;
            }
        ADD_FAILURE() << "no object " << n << " of class " << cls.Get();
    };
}

// Makes the first object of class `holder` name, where the data of its implementation `impl` starts, another object
// of class `named` than the one it names (the test fails without two of them).
auto NamingAnother(ClassID holder, ImplementationID impl, ClassID named) {
    return [=](SavedFile& f) {
        std::vector<uint32_t> uids;
        for (const SavedFile::Object& o : f.objects)
            if (o.cls == named.Get()) uids.push_back(o.uid);
        ASSERT_GE(uids.size(), 2u);
        std::vector<uint8_t>& data = f.Data(holder, impl);
        ASSERT_GE(data.size(), 4u);
        uint32_t own = 0;
        std::memcpy(&own, &data[0], 4);
        PutAt(data, 0, own == uids[0] ? uids[1] : uids[0]);
    };
}

// A list of UIDs as the document's lists and the hierarchy store them: the count, then each UID.
std::vector<uint8_t> UIDListBytes(const std::vector<uint32_t>& uids) {
    std::vector<uint8_t> out(4 + 4 * uids.size());
    const auto count = static_cast<int32_t>(uids.size());
    std::memcpy(out.data(), &count, 4);
    if (!uids.empty()) std::memcpy(out.data() + 4, uids.data(), 4 * uids.size());
    return out;
}

uint32_t UIDAt(const std::vector<uint8_t>& data, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= data.size()) std::memcpy(&v, &data[at], 4);
    return v;
}

// The children an object's hierarchy lists (after its parent and their count).
std::vector<uint32_t> ChildrenOf(SavedFile& f, uint32_t uid) {
    const std::vector<uint8_t>& h = f.DataOf(uid, kHierarchyImpl);
    std::vector<uint32_t> children;
    for (size_t at = 8; at + 4 <= h.size(); at += 4) children.push_back(UIDAt(h, at));
    return children;
}

void SetHierarchy(SavedFile& f, uint32_t uid, uint32_t parent, const std::vector<uint32_t>& children) {
    std::vector<uint8_t> h(4);
    std::memcpy(h.data(), &parent, 4);
    const std::vector<uint8_t> list = UIDListBytes(children);
    h.insert(h.end(), list.begin(), list.end());
    f.DataOf(uid, kHierarchyImpl) = h;
}

using PickUIDs = std::function<std::vector<uint32_t>(const SavedFile&)>;

// The document's list `list` (of spreads, master spreads or layers) made of the UIDs `pick` gives.
auto ListOf(ImplementationID list, PickUIDs pick) {
    return [=](SavedFile& f) {
        const std::vector<uint32_t> uids = pick(f);
        f.DataOf(f.root, list) = UIDListBytes(uids);
    };
}

// The first object of class `cls`, and the document's spreads in the file's order.
uint32_t First(const SavedFile& f, ClassID cls) {
    const std::vector<uint32_t> uids = f.UIDsOf(cls);
    return uids.empty() ? 0 : uids.front();
}
uint32_t NthSpread(const SavedFile& f, size_t n) {
    const std::vector<uint32_t> spreads = f.UIDsOf(kSpreadBoss);
    return n < spreads.size() ? spreads[n] : 0;
}

// The master of the first page that uses one made the UID `pick` gives (handed that page).
auto PageMaster(std::function<uint32_t(const SavedFile&, uint32_t page)> pick) {
    return [=](SavedFile& f) {
        for (uint32_t page : f.UIDsOf(kPageBoss)) {
            std::vector<uint8_t>& data = f.DataOf(page, kPageImpl);
            if (UIDAt(data, 0) != 0) return PutAt(data, 0, pick(f, page));
        }
        ADD_FAILURE() << "no page uses a master";
    };
}

// The document layer the first spread layer belongs to made the UID `pick` gives.
auto SpreadLayerBelongingTo(std::function<uint32_t(const SavedFile&)> pick) {
    return [=](SavedFile& f) { PutAt(f.Data(kSpreadLayerBoss, kSpreadLayerImpl), 0, pick(f)); };
}

// Where a story's data holds the owned-item run of object `uid` (its length 1, the UID, its class): the offset of
// the UID, in `story`; the test fails without one.
size_t OwnedRun(SavedFile& f, uint32_t uid, uint32_t* story) {
    uint32_t cls = 0;
    for (const SavedFile::Object& o : f.objects)
        if (o.uid == uid) cls = o.cls;
    for (uint32_t s : f.UIDsOf(kTextStoryBoss)) {
        const std::vector<uint8_t>& data = f.DataOf(s, kTextStoryImpl);
        for (size_t at = 4; at + 8 <= data.size(); ++at)  // attribute lists leave the runs unaligned
            if (UIDAt(data, at - 4) == 1 && UIDAt(data, at) == uid && UIDAt(data, at + 4) == cls) {
                *story = s;
                return at;
            }
    }
    ADD_FAILURE() << "no story owns object " << uid;
    return 0;
}

// The footnote's reference owned by the main story in place of its inline frame.
void FootnoteOwnedTwice(SavedFile& f) {
    uint32_t story = 0;
    const uint32_t note = First(f, kFootnoteReferenceBoss);
    const size_t inlineFrame = OwnedRun(f, First(f, kAnchoredObjectBoss), &story);
    std::vector<uint8_t>& data = f.DataOf(story, kTextStoryImpl);
    PutAt(data, inlineFrame, note);
    PutAt(data, inlineFrame + 4, kFootnoteReferenceBoss.Get());
}

// The footnote's reference owned as an anchored object.
void FootnoteOwnedAsAnotherClass(SavedFile& f) {
    uint32_t story = 0;
    const size_t at = OwnedRun(f, First(f, kFootnoteReferenceBoss), &story);
    PutAt(f.DataOf(story, kTextStoryImpl), at + 4, kAnchoredObjectBoss.Get());
}

// The footnote's reference owned also by the last character of a story that owns nothing: its data ends with one
// owned run of no object (count, length, UID 0, class 0) and its frame list.
void FootnoteOwnedByTwoStories(SavedFile& f) {
    const uint32_t note = First(f, kFootnoteReferenceBoss);
    for (uint32_t s : f.UIDsOf(kTextStoryBoss)) {
        std::vector<uint8_t>& data = f.DataOf(s, kTextStoryImpl);
        if (data.size() < 40) continue;
        const size_t tail = data.size() - 20;
        const uint32_t length = UIDAt(data, tail + 4);
        if (UIDAt(data, tail) != 1 || length < 2 || UIDAt(data, tail + 8) != 0) continue;
        const uint32_t frameList = UIDAt(data, tail + 16);
        data.resize(tail);
        for (uint32_t v : {2u, length - 1, 0u, 0u, 1u, note, kFootnoteReferenceBoss.Get(), frameList})
            data.insert(data.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
        return;
    }
    ADD_FAILURE() << "no story owns nothing";
}

// The second spread's pages taken off it: its pages layer lists none, and they name no parent.
void SpreadWithoutPages(SavedFile& f) {
    const uint32_t pagesLayer = ChildrenOf(f, NthSpread(f, 1)).at(0);
    for (uint32_t page : ChildrenOf(f, pagesLayer)) SetHierarchy(f, page, 0, {});
    SetHierarchy(f, pagesLayer, NthSpread(f, 1), {});
}

// The main story's first frame taken off its spread: its layer lists it no more, and it names no parent.
void FrameOnNoSpread(SavedFile& f) {
    const uint32_t spline = UIDAt(f.DataOf(First(f, kMultiColumnItemBoss), kHierarchyImpl), 0);
    const uint32_t layer = UIDAt(f.DataOf(spline, kHierarchyImpl), 0);
    std::vector<uint32_t> items = ChildrenOf(f, layer);
    items.erase(std::remove(items.begin(), items.end(), spline), items.end());
    SetHierarchy(f, layer, UIDAt(f.DataOf(layer, kHierarchyImpl), 0), items);
    SetHierarchy(f, spline, 0, ChildrenOf(f, spline));
}

struct Damage {
    const char* name;
    std::function<void(SavedFile&)> apply;
    const char* says;  // part of the message of the refusal; nil: the file opens and can be used
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

class DamagedFields : public DamagedDocumentTest, public ::testing::WithParamInterface<Damage> {};

// One field damaged in a way that a reader must notice: refused with a message saying why, or opened as a
// document that composes and draws.
TEST_P(DamagedFields, AreRefusedOrRead) {
    SavedFile file(fSaved);
    GetParam().apply(file);
    const std::vector<uint8_t> bytes = file.Bytes();
    std::string message;
    const bool opened = OpenAndUse(bytes, &message);
    if (GetParam().says) {
        EXPECT_FALSE(opened);
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    } else {
        EXPECT_TRUE(opened) << message;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The left edge of the first frame's bounds; a page's left margin (after its master's UID).
auto FrameLeft(double v) {
    return [v](SavedFile& f) { PutAt(f.Data(kSplineItemBoss, kGeometryImpl), 0, v); };
}
auto PageMargin(double v) {
    return [v](SavedFile& f) { PutAt(f.Data(kPageBoss, kPageImpl), 4, v); };
}

INSTANTIATE_TEST_SUITE_P(
    Robust, DamagedFields,
    ::testing::Values(
        Damage{"frame_bounds_not_a_number", FrameLeft(kNaN), "corrupt"},
        Damage{"frame_bounds_infinite", FrameLeft(-kInfinity), "corrupt"},
        Damage{"frame_bounds_huge", FrameLeft(1e308), "corrupt"},
        Damage{"page_margin_not_a_number", PageMargin(kNaN), "corrupt"},
        Damage{"page_margin_huge", PageMargin(-1e308), "corrupt"},
        // A frame lists its first column twice (in place of its second).
        Damage{"column_listed_twice",
               [](SavedFile& f) {
                   for (SavedFile::Object& o : f.objects)
                       for (SavedFile::Frame& h : o.frames)
                           if (o.cls == kMultiColumnItemBoss.Get() && h.impl == kHierarchyImpl.Get() &&
                               h.data.size() >= 16) {
                               uint32_t first = 0;  // after the parent and the count
                               std::memcpy(&first, &h.data[8], 4);
                               return PutAt(h.data, 12, first);
                           }
                   ADD_FAILURE() << "no frame of two columns";
               },
               "corrupt"},
        // The second frame of two columns lists the first frame's first column in place of its own first.
        Damage{"column_in_two_frames",
               [](SavedFile& f) {
                   std::vector<std::vector<uint8_t>*> frames;
                   for (SavedFile::Object& o : f.objects)
                       for (SavedFile::Frame& h : o.frames)
                           if (o.cls == kMultiColumnItemBoss.Get() && h.impl == kHierarchyImpl.Get() &&
                               h.data.size() >= 16)
                               frames.push_back(&h.data);
                   ASSERT_GE(frames.size(), 2u);
                   uint32_t first = 0;
                   std::memcpy(&first, &(*frames[0])[8], 4);
                   PutAt(*frames[1], 8, first);
               },
               "corrupt"},
        Damage{"next_uid_at_the_end", [](SavedFile& f) { f.nextUID = 0xFFFFFFFF; }, "UID"},
        Damage{"next_uid_near_the_end", [](SavedFile& f) { f.nextUID = 0xFFFFFFF0; }, "UID"},
        Damage{"object_uid_near_the_end", [](SavedFile& f) { f.objects.back().uid = 0xFFFFFFFE; }, "UID"},
        // A file at the stored limit would open, gain objects and save a file that does not open again.
        Damage{"next_uid_at_the_stored_limit", [](SavedFile& f) { f.nextUID = 0x7FFFFFFF; }, "UID"},
        Damage{"object_uid_at_the_stored_limit", [](SavedFile& f) { f.objects.back().uid = 0x7FFFFFFE; }, "UID"},
        Damage{"object_count_all_ones", [](SavedFile& f) { f.objectCount = 0xFFFFFFFF; }, "4294967295"},
        // An object the others name left out of a file whose structure and checksum are right: the document would
        // open smaller than it was saved, and be saved so.
        Damage{"page_left_out", WithoutObject(kPageBoss, 1), "does not hold"},
        Damage{"story_left_out", WithoutObject(kTextStoryBoss, 1), "does not hold"},
        Damage{"frame_list_left_out", WithoutObject(kFrameListBoss), "does not hold"},
        Damage{"column_left_out", WithoutObject(kMultiColumnItemBoss), "does not hold"},
        // A frame list names the story of another, or a frame names the frame list of another story.
        Damage{"frame_list_names_another_story", NamingAnother(kFrameListBoss, kFrameListImpl, kTextStoryBoss),
               "the frame list of another story"},
        Damage{"frame_names_another_frame_list",
               NamingAnother(kMultiColumnItemBoss, kMultiColumnTextFrameImpl, kFrameListBoss), "of another"},
        // The document's workspace (its styles and preferences) left out, or named by another object's UID.
        Damage{"workspace_left_out", WithoutObject(kDocWorkspaceBoss), "its workspace"},
        Damage{"workspace_names_a_page",
               [](SavedFile& f) {
                   for (const SavedFile::Object& o : f.objects)
                       if (o.cls == kPageBoss.Get()) return PutAt(f.Data(kDocBoss, kDocumentPersistImpl), 0, o.uid);
                   ADD_FAILURE() << "no page";
               },
               "of another kind"},
        // The story list names its first story again in place of its second, or names the document itself.
        Damage{"story_listed_twice",
               [](SavedFile& f) {
                   std::vector<uint8_t>& list = f.Data(kDocBoss, kStoryListImpl);
                   ASSERT_GE(list.size(), 12u);  // the count, then each story's UID
                   uint32_t first = 0;
                   std::memcpy(&first, &list[4], 4);
                   PutAt(list, 8, first);
               },
               "twice"},
        Damage{"story_list_names_the_document",
               [](SavedFile& f) { PutAt(f.Data(kDocBoss, kStoryListImpl), 4, f.root); }, "which is no story"},
        // An intact save of facing pages with a master opens.
        Damage{"intact_facing_pages_with_a_master", [](SavedFile&) {}, nullptr},
        // The spread list is empty, names a spread twice, or names the master, a page, a story, a frame or an
        // object the file does not hold: the document would open with other pages than it was saved with.
        Damage{"spread_list_empty", ListOf(kSpreadListImpl, [](const SavedFile&) { return std::vector<uint32_t>{}; }),
               "is not in the spread list"},
        Damage{"spread_listed_twice",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{NthSpread(f, 0), NthSpread(f, 1), NthSpread(f, 0)};
                      }),
               "is listed twice"},
        Damage{"spread_list_names_the_master",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{First(f, kMasterSpreadBoss), NthSpread(f, 0), NthSpread(f, 1)};
                      }),
               "which is a master spread"},
        Damage{"spread_list_names_a_page",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{NthSpread(f, 0), First(f, kPageBoss), NthSpread(f, 1)};
                      }),
               "which is no spread"},
        Damage{"spread_list_names_a_story",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{NthSpread(f, 0), NthSpread(f, 1), First(f, kTextStoryBoss)};
                      }),
               "which is no spread"},
        Damage{"spread_list_names_a_frame",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{NthSpread(f, 0), First(f, kMultiColumnItemBoss), NthSpread(f, 1)};
                      }),
               "which is no spread"},
        Damage{"spread_list_names_a_missing_object",
               ListOf(kSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{NthSpread(f, 0), NthSpread(f, 1), f.nextUID};
                      }),
               "which the file does not hold"},
        Damage{"spread_without_pages", SpreadWithoutPages, "has no pages"},
        // A page's master names an object the file does not hold, a story, a spread, another page or the page.
        Damage{"page_master_missing", PageMaster([](const SavedFile& f, uint32_t) { return f.nextUID; }),
               "which the file does not hold"},
        Damage{"page_master_a_story", PageMaster([](const SavedFile& f, uint32_t) { return First(f, kTextStoryBoss); }),
               "which is no master spread"},
        Damage{"page_master_a_spread", PageMaster([](const SavedFile& f, uint32_t) { return NthSpread(f, 0); }),
               "which is no master spread"},
        Damage{"page_master_another_page", PageMaster([](const SavedFile& f, uint32_t page) {
                   return f.UIDsOf(kPageBoss).back() == page ? First(f, kPageBoss) : f.UIDsOf(kPageBoss).back();
               }),
               "which is no master spread"},
        Damage{"page_master_itself", PageMaster([](const SavedFile&, uint32_t page) { return page; }),
               "which is no master spread"},
        // The master list is empty while pages use its master, names an object the file does not hold, or a spread.
        Damage{"master_list_empty",
               ListOf(kMasterSpreadListImpl, [](const SavedFile&) { return std::vector<uint32_t>{}; }),
               "is not in the master list"},
        Damage{"master_list_names_a_missing_object",
               ListOf(kMasterSpreadListImpl,
                      [](const SavedFile& f) {
                          return std::vector{First(f, kMasterSpreadBoss), f.nextUID};
                      }),
               "which the file does not hold"},
        Damage{"master_list_names_a_spread",
               ListOf(kMasterSpreadListImpl, [](const SavedFile& f) { return std::vector{NthSpread(f, 0)}; }),
               "which is no master spread"},
        // A spread layer belongs to an object the file does not hold, or to a story; a spread's layers are in
        // another order than the document's.
        Damage{"spread_layer_of_a_missing_layer", SpreadLayerBelongingTo([](const SavedFile& f) { return f.nextUID; }),
               "which the file does not hold"},
        Damage{"spread_layer_of_a_story",
               SpreadLayerBelongingTo([](const SavedFile& f) { return First(f, kTextStoryBoss); }),
               "which is no document layer"},
        Damage{"spread_layers_swapped",
               [](SavedFile& f) {
                   const uint32_t spread = NthSpread(f, 0);
                   std::vector<uint32_t> layers = ChildrenOf(f, spread);
                   ASSERT_EQ(layers.size(), 2u);
                   std::swap(layers[0], layers[1]);
                   SetHierarchy(f, spread, UIDAt(f.DataOf(spread, kHierarchyImpl), 0), layers);
               },
               "in their order"},
        // A frame its story's frame list names lies on no spread.
        Damage{"frame_on_no_spread", FrameOnNoSpread, "lies on no spread"},
        // A footnote owned at two places of its story, by two stories, or as another class.
        Damage{"footnote_owned_twice", FootnoteOwnedTwice, "is anchored twice"},
        Damage{"footnote_owned_by_two_stories", FootnoteOwnedByTwoStories, "is anchored twice"},
        Damage{"footnote_owned_as_another_class", FootnoteOwnedAsAnotherClass, "as class 0x262"},
        // Text the line breaker cannot take (U+FFFF is its end-of-text mark) composes.
        Damage{"text_holding_uffff", [](SavedFile& f) { ReplaceCharacter(f, U'a', 0xFFFF); }, nullptr},
        Damage{"text_holding_ufdd0", [](SavedFile& f) { ReplaceCharacter(f, U'a', 0xFDD0); }, nullptr},
        Damage{"text_holding_u10ffff", [](SavedFile& f) { ReplaceCharacter(f, U'a', 0x10FFFF); }, nullptr}),
    CaseName());

// Stored script values (plug-in data) nested without end, or with a list count larger than the data, are
// refused as corrupt instead of recursing or allocating without bound.
TEST(DamagedStreamTest, ScriptValuesNestedTooDeepOrCountedTooLongAreCorrupt) {
    auto list = [](int32 count) {
        std::vector<uint8_t> b;
        const int16 version = 1, type = ScriptData::s_list;
        for (const void* p : {static_cast<const void*>(&version), static_cast<const void*>(&type)})
            b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + 2);
        b.insert(b.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
        return b;
    };
    std::vector<uint8_t> deep;
    for (int32 i = 0; i < 200000; ++i) {
        const std::vector<uint8_t> level = list(1);
        deep.insert(deep.end(), level.begin(), level.end());
    }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"nested 200000 deep", deep},
        {"count past the end", list(INT32_MAX)},
        {"negative count", list(-1)},
    };
    for (const auto& [name, bytes] : cases) {
        host::db::MemoryReadStream s(bytes);
        ScriptData d;
        d.SetInt32(5);
        s.XferScriptData(d);
        EXPECT_TRUE(s.HasError()) << name;
        EXPECT_TRUE(d.IsEmpty()) << name;
    }
    // Nesting as deep as real values is read back.
    ScriptData nested;
    nested.SetInt32(7);
    for (int32 i = 0; i < 8; ++i) nested.SetList({nested, ScriptData()});
    host::db::MemoryWriteStream out;
    out.XferScriptData(nested);
    const std::vector<uint8> written = out.TakeBytes();
    host::db::MemoryReadStream in(written);
    ScriptData back;
    in.XferScriptData(back);
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(back, nested);
}

}  // namespace
