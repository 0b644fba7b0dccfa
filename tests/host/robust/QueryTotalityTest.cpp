// Every query of the text and layout interfaces that the plug-ins use answers "none" (nil, 0, -1, false,
// key 0) or the right value for any index or key: -2, -1, the length and past it, INT32_MAX, overset text,
// footnote and cell text, a key of another parcel list, and a story deleted while its interfaces are held.
#include "support/DescribedDocumentTest.h"

#include "cmd/CmdIDs.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"
#include "text/IComposeScanner.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/TextAttributeRunIterator.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// One page frame holding a paragraph with a footnote, a 2 x 2 table and the start of forty filler
// paragraphs; the rest of the filler is overset. A second story sits on page 2.
const char* kDocument = R"({"page": {"width": 240, "height": 200, "margins": 20}, "pages": 2,
    "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
    "frames": [{"page": 1, "story": "s"}, {"page": 2, "story": "t"}],
    "stories": {"s": [{"runs": ["Noted", {"footnote": ["The note."]}, " text."]},
                      {"table": {"rows": [["a", "b"], ["c", "d"]]}},
                      {"text": "Filler text that runs on past the frame.", "repeat": 40}],
                "t": ["Another story."]}})";

// The interfaces of a story that the plug-ins reach, held like a plug-in holds them.
struct StoryProbe {
    InterfacePtr<ITextModel> model;
    InterfacePtr<IStrand> charStrand, paraStrand;
    InterfacePtr<IAttributeStrand> charAttrs, paraAttrs;
    InterfacePtr<IOwnedItemStrand> owned;
    InterfacePtr<IComposeScanner> scanner;
    InterfacePtr<IFrameList> frames;
    InterfacePtr<ITextParcelList> primary;
    InterfacePtr<IParcelList> parcels;
    InterfacePtr<IFrameListComposer> composer;
    InterfacePtr<IWaxStrand> wax;

    // Fills every member from `model` alone. `parcels` and `composer` are asked of `primary`, so
    // `primary` has to be set before them. Any query may answer nil, which `Complete` reports.
    explicit StoryProbe(InterfacePtr<ITextModel> m) : model(std::move(m)) {
        // `reset` adopts the pointer the strand query returns. The character and paragraph strands
        // are each asked twice, once as IStrand and once as IAttributeStrand.
        charStrand.reset(static_cast<IStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ISTRAND)));
        paraStrand.reset(static_cast<IStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_ISTRAND)));
        charAttrs.reset(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        paraAttrs.reset(static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        owned.reset(static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        scanner = InterfacePtr<IComposeScanner>(model, UseDefaultIID());
        frames.reset(LayoutUtils::QueryFrameList(model));
        // Index 0 picks the parcel list of the primary thread. Other threads, such as the footnote
        // and the cells, are reached by their own indexes elsewhere.
        primary.reset(LayoutUtils::QueryTextParcelList(model, 0));
        parcels = InterfacePtr<IParcelList>(primary, UseDefaultIID());
        composer = InterfacePtr<IFrameListComposer>(primary, UseDefaultIID());
        wax.reset(LayoutUtils::QueryWaxStrand(model));
    }
    // True only when all eleven queried members hold an interface. `model` is not tested because
    // the constructor already dereferenced it. SetUp asserts this, so the query lambdas use the
    // members without checking them.
    bool Complete() const {
        return charStrand && paraStrand && charAttrs && paraAttrs && owned && scanner && frames && primary && parcels &&
               composer && wax;
    }
};

// A text index to ask about, and what lies there.
struct Place {
    std::string name;
    // The index handed to every query, including negative values and values at or past the story's
    // length.
    TextIndex at;
    // The flags take the order of the fields, so `{"footnote_reference", noteRef, true, true,
    // true, false, true}` sets inStory, inPrimary, composed and owner, and leaves inCell false.
    bool inStory = false;    // a character of the story
    bool inPrimary = false;  // of its primary text
    bool composed = false;   // on a composed line
    bool inCell = false;     // text of a table cell
    bool owner = false;      // a character that owns an object (footnote reference, table anchor)
};

// What a query answers for a place: a value where `expect` says so, "none" elsewhere (kAny: the query checks
// its answer itself).
enum class Expect { kInStory, kComposed, kComposedPrimary, kInCell, kOwner, kNever, kAny };

// Turns a query's expectation into the flag of a place that must be answered. kNever and kAny both
// give false, but answers of kAny queries are never compared (see
// IndexQueriesAnswerNoneOutsideTheirText).
bool Expected(Expect e, const Place& p) {
    switch (e) {
    case Expect::kInStory: return p.inStory;
    case Expect::kComposed: return p.composed;
    // Needs both flags. Footnote and cell text are composed but not primary, so queries of the
    // primary list must answer none there.
    case Expect::kComposedPrimary: return p.composed && p.inPrimary;
    case Expect::kInCell: return p.inCell;
    case Expect::kOwner: return p.owner;
    case Expect::kNever: return false;
    case Expect::kAny: return false;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// [start, end) holds `at`.
::testing::AssertionResult Holds(TextIndex start, TextIndex end, TextIndex at) {
    // Half-open: [3, 8) holds 7 but not 8, and an empty range such as [-1, -1) holds nothing.
    if (start <= at && at < end) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[" << start << ", " << end << ") does not hold " << at;
}

// One query of a text index: true when it answered a value (which it checks for plausibility itself).
struct IndexQuery {
    const char* name;
    Expect expect;
    bool throughStory;  // asks the story object itself (not only a strand, a parcel list or the wax)
    // Answers whether the query gave a value. The lambda may also run its own EXPECTs on what came
    // back.
    std::function<bool(const StoryProbe&, TextIndex)> ask;
};

// Built once and shared by the index test and the deleted-story test. The lambdas capture nothing,
// so the static table stays valid across tests.
const std::vector<IndexQuery>& IndexQueries() {
    static const std::vector<IndexQuery> queries = {
        {"ITextModel::GetChar", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) { return p.model->GetChar(at) != 0; }},
        {"ITextModel::CopyText", Expect::kAny, true,
         [](const StoryProbe& p, TextIndex at) {
             // The characters of [at, at + 3) that exist.
             const int64_t total = p.model->TotalLength();
             // The expected count is the existing part of [at, at + 3). For at = -2 the range is
             // [0, 1), giving 1. For at = total it gives 0. For at = INT32_MAX, `to` is total and
             // `from` is larger, so the max gives 0. Working in int64 keeps at + 3 from
             // overflowing.
             const int64_t from = std::max<int64_t>(at, 0), to = std::min<int64_t>(int64_t{at} + 3, total);
             std::u32string out;
             // Both the returned count and the characters written must equal the clamped count.
             EXPECT_EQ(p.model->CopyText(at, 3, out), std::max<int64_t>(to - from, 0));
             EXPECT_EQ(static_cast<int64_t>(out.size()), std::max<int64_t>(to - from, 0));
             // Always false: as a kAny query it has checked its own answer.
             return false;
         }},
        {"ITextModel::CopyText huge length", Expect::kAny, true,
         [](const StoryProbe& p, TextIndex at) {
             const int64_t total = p.model->TotalLength();
             std::u32string out;
             // A length of INT32_MAX must clamp to the story's end just as a short one does. The
             // sum is taken in int64, so at = INT32_MAX does not overflow.
             EXPECT_EQ(
                 p.model->CopyText(at, INT32_MAX, out),
                 std::max<int64_t>(std::min<int64_t>(int64_t{at} + INT32_MAX, total) - std::max<int64_t>(at, 0), 0));
             return false;
         }},
        {"ITextModel::GetParagraph", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             // Starting from impossible outputs, a call that claims an answer but writes nothing
             // fails Holds, because [-1, -1) holds no index.
             TextIndex start = -1;
             int32 length = 0;
             if (!p.model->GetParagraph(at, &start, &length)) return false;
             // A found paragraph must contain the index it was asked about.
             EXPECT_TRUE(Holds(start, start + length, at));
             return true;
         }},
        {"ITextModel::FindStoryThread", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             StoryThreadInfo info;
             if (!p.model->FindStoryThread(at, &info)) return false;
             // The thread found must be the one whose range holds the index.
             EXPECT_TRUE(Holds(info.start, info.end, at));
             return true;
         }},
        {"IStrand::GetRunLength (characters)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) { return p.charStrand->GetRunLength(at) > 0; }},
        {"IStrand::GetRunStart (characters)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) {
             const TextIndex s = p.charStrand->GetRunStart(at);
             // A negative run start is this query's "none".
             if (s < 0) return false;
             EXPECT_LE(s, at);
             return true;
         }},
        {"IStrand::GetRunLength (paragraphs)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) { return p.paraStrand->GetRunLength(at) > 0; }},
        {"IStrand::GetRunStart (paragraphs)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) { return p.paraStrand->GetRunStart(at) >= 0; }},
        {"IAttributeStrand::GetStyleUID (paragraphs)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) {
             // Preset to -7, so an answer that leaves the run output unwritten fails the positive
             // check below.
             int32 run = -7;
             const bool found = p.paraAttrs->GetStyleUID(at, &run).IsValid();
             if (found) {
                 EXPECT_GT(run, 0);
             }
             return found;
         }},
        {"IAttributeStrand::GetStyleUID (characters)", Expect::kNever, false,
         [](const StoryProbe& p, TextIndex at) { return p.charAttrs->GetStyleUID(at).IsValid(); }},
        {"IAttributeStrand::GetLocalOverrides (characters)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) { return p.charAttrs->GetLocalOverrides(at) != nullptr; }},
        {"IAttributeStrand::GetLocalOverrides (paragraphs)", Expect::kInStory, false,
         [](const StoryProbe& p, TextIndex at) { return p.paraAttrs->GetLocalOverrides(at) != nullptr; }},
        {"IAttributeStrand::QueryOverride", Expect::kNever, false,
         [](const StoryProbe& p, TextIndex at) {
             // No local point-size override is expected at any place of this document.
             return InterfacePtr<IPMUnknown>(p.charAttrs->QueryOverride(at, kTextAttrPointSizeBoss, IID_IUNKNOWN)) !=
                    nullptr;
         }},
        {"IOwnedItemStrand::GetOwnedUID", Expect::kOwner, false,
         [](const StoryProbe& p, TextIndex at) { return p.owned->GetOwnedUID(at).IsValid(); }},
        {"IOwnedItemStrand::CollectOwnedItems", Expect::kOwner, false,
         [](const StoryProbe& p, TextIndex at) {
             K2Vector<OwnedItemData> items;
             // A one-character range collects something only where that character owns an object.
             p.owned->CollectOwnedItems(at, 1, &items);
             return !items.empty();
         }},
        {"IOwnedItemStrand::CollectOwnedItems huge length", Expect::kAny, false,
         [](const StoryProbe& p, TextIndex at) {
             K2Vector<OwnedItemData> items;
             // From every place, even INT32_MIN, a range of INT32_MAX must clamp. What it collects
             // is not compared; the call only has to return.
             p.owned->CollectOwnedItems(at, INT32_MAX, &items);
             return !items.empty();
         }},
        {"IComposeScanner::QueryAttributeAt", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             bool16 uniform = kFalse;
             return InterfacePtr<IPMUnknown>(p.scanner->QueryAttributeAt(
                        at, SaturatedEnd(at, 1), kTextAttrPointSizeBoss, IID_IUNKNOWN, &uniform)) != nullptr;
         }},
        {"IComposeScanner::QueryAttributesInRange", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             AttributeBossList out;
             const int32 n = p.scanner->QueryAttributesInRange(at, SaturatedEnd(at, 4),
                                                               {kTextAttrPointSizeBoss, kTextAttrLeadingBoss}, &out);
             // The count returned must match the bosses actually placed in `out`.
             EXPECT_EQ(n, out.CountBosses());
             return n > 0;
         }},
        {"IComposeScanner::GetComposedAutoLeading", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             PMReal factor;
             return p.scanner->GetComposedAutoLeading(at, &factor) != kFalse;
         }},
        {"TextAttributeRunIterator", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             int32 runs = 0;
             // Capped at 100 runs, so an iterator that never ends fails here rather than hanging.
             // Only two bosses are asked, so attributes 0 and 1 exist, while -1 and 2 must answer
             // nil.
             for (TextAttributeRunIterator it(p.model, at, SaturatedEnd(at, 5),
                                              {kTextAttrPointSizeBoss, kTextAttrLeadingBoss});
                  it && runs < 100; ++it) {
                 EXPECT_LE(it.GetRunEnd(), p.model->TotalLength());
                 EXPECT_LT(it.GetRunStart(), it.GetRunEnd());
                 EXPECT_NE(it.GetAttribute(0), nullptr);
                 EXPECT_EQ(it.GetAttribute(-1), nullptr);
                 EXPECT_EQ(it.GetAttribute(2), nullptr);
                 ++runs;
             }
             return runs > 0;
         }},
        {"ITextParcelList::GetParcelContaining (primary list)", Expect::kComposedPrimary, false,
         [](const StoryProbe& p, TextIndex at) { return p.primary->GetParcelContaining(at).IsValid(); }},
        {"LayoutUtils::QueryTextParcelList", Expect::kInStory, true,
         [](const StoryProbe& p, TextIndex at) {
             // Unlike `primary`, this picks the list of whichever thread holds `at`. It therefore
             // answers for footnote and cell text too, and its thread range must hold the index.
             InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(p.model, at));
             if (!list) return false;
             const RangeData thread = list->GetTextRange();
             EXPECT_TRUE(Holds(thread.Start(), thread.End(), at));
             return true;
         }},
        {"ITextParcelList::GetParcelContaining (the index's list)", Expect::kComposed, true,
         [](const StoryProbe& p, TextIndex at) {
             InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(p.model, at));
             if (!list) return false;
             // Keys come from the list of the index's own thread. The parcel's text range must
             // then contain the index.
             const ParcelKey key = list->GetParcelContaining(at);
             if (!key.IsValid()) return false;
             const RangeData held = list->GetParcelTextRange(key);
             EXPECT_TRUE(Holds(held.Start(), held.End(), at));
             return true;
         }},
        {"LayoutUtils::QueryParcelContaining", Expect::kComposed, true,
         [](const StoryProbe& p, TextIndex at) {
             InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(p.model, at));
             if (!parcel) return false;
             // A parcel handed back must carry a valid key of its own.
             EXPECT_TRUE(parcel->GetParcelKey().IsValid());
             return true;
         }},
        {"IFrameList::GetFrameIndexContaining", Expect::kComposedPrimary, false,
         [](const StoryProbe& p, TextIndex at) { return p.frames->GetFrameIndexContaining(at) >= 0; }},
        {"IWaxStrand::QueryWaxLine", Expect::kComposed, false,
         [](const StoryProbe& p, TextIndex at) {
             InterfacePtr<IWaxLine> line(p.wax->QueryWaxLine(at));
             if (!line) return false;
             // The line's span, from TextOrigin for GetTextSpan characters, must hold the index.
             EXPECT_TRUE(Holds(line->TextOrigin(), line->TextOrigin() + line->GetTextSpan(), at));
             return true;
         }},
        {"IWaxIterator::GetFirstWaxLine", Expect::kComposed, false,
         [](const StoryProbe& p, TextIndex at) {
             auto it = p.wax->NewWaxIterator();
             IWaxLine* line = it->GetFirstWaxLine(at);
             // With no first line, the iterator must stay empty in every direction rather than
             // walking from some other line.
             if (!line) {
                 EXPECT_EQ(it->GetNextWaxLine(), nullptr);
                 EXPECT_EQ(it->GetPrevWaxLine(), nullptr);
                 EXPECT_EQ(it->GetCurrentWaxLine(), nullptr);
                 return false;
             }
             // The current line must be the one that was just answered.
             EXPECT_EQ(it->GetCurrentWaxLine(), line);
             return true;
         }},
        {"ITableModel::FindCell", Expect::kInCell, true,
         [](const StoryProbe& p, TextIndex at) {
             K2Vector<OwnedItemData> items;
             // Tables are found through the owned items of the primary thread. Each table is asked
             // for the cell holding `at`, so text outside every cell must be refused by all of
             // them.
             p.owned->CollectOwnedItems(0, p.model->GetPrimaryStoryThreadSpan(), &items);
             for (const OwnedItemData& item : items) {
                 InterfacePtr<ITableFrame> frame(::GetDataBase(p.model), item.uid, UseDefaultIID());
                 InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
                 // Preset to -5, so a claimed cell that was never written fails the bounds check.
                 GridAddress cell{-5, -5};
                 if (table && table->FindCell(at, &cell)) {
                     EXPECT_TRUE(cell.row >= 0 && cell.row < table->GetRowCount() && cell.col >= 0 &&
                                 cell.col < table->GetColumnCount());
                     return true;
                 }
             }
             return false;
         }},
        {"IFrameListComposer::RecomposeThruTextIndex", Expect::kAny, false,
         [](const StoryProbe& p, TextIndex at) {
             // The answer is ignored. Recomposing through any index, even INT32_MIN or past the
             // end, only has to return.
             p.composer->RecomposeThruTextIndex(at);
             return false;
         }},
        {"ICompositionUtils recompose command", Expect::kAny, false,
         [](const StoryProbe& p, TextIndex at) {
             Utils<ICompositionUtils> utils;
             InterfacePtr<ICommand> cmd(utils->CreateRecomposeThruTextIndexCmd(p.primary, at));
             // The command is built only when creation succeeds. It is processed whether or not it
             // will be refused.
             if (cmd) (void)CmdUtils::ProcessCommand(cmd);  // refused or not, it must not crash
             // Clears any error a refused command left behind, so later queries and commands do
             // not start from a failed state.
             ErrorUtils::PMSetGlobalErrorCode(kSuccess);
             return false;
         }},
    };
    return queries;
}

// The described-document fixture is run with no plug-ins loaded.
class QueryTotalityTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    // The order matters. The document is loaded, the probe is built and checked, and only then are
    // the footnote, table and overset indexes gathered from it to make the places.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Load(kDocument));
        probe = std::make_unique<StoryProbe>(Model());
        ASSERT_TRUE(probe->Complete());
        const ITextModel* model = probe->model;
        const TextIndex total = model->TotalLength();
        const TextIndex primarySpan = model->GetPrimaryStoryThreadSpan();
        K2Vector<OwnedItemData> items;
        // Scans the owned items of the primary thread. If two items share a class, the later one
        // wins.
        probe->owned->CollectOwnedItems(0, primarySpan, &items);
        for (const OwnedItemData& item : items) {
            if (item.cls == kFootnoteReferenceBoss) {
                noteRef = item.at;
                noteOwner = item.uid;
            } else if (item.cls == kTableFrameBoss) {
                tableAnchor = item.at;
                InterfacePtr<ITableFrame> frame(fDB, item.uid, UseDefaultIID());
                table = InterfacePtr<ITableModel>(frame->QueryModel());
            }
        }
        // -1 is the unset value, so this proves a footnote reference was found. The table anchor
        // is proven through `table`.
        ASSERT_GE(noteRef, 0);
        ASSERT_TRUE(table);
        StoryThreadInfo note, cell;
        // The note's thread is keyed by the owner's UID with key 0. The cell thread is keyed by
        // the table's UID and the thread key of cell {1, 1}, the fixture's last cell.
        ASSERT_TRUE(model->FindStoryThreadByKey(noteOwner, 0, &note));
        ASSERT_TRUE(model->FindStoryThreadByKey(::GetUID(table), table->GetCellThreadKey({1, 1}), &cell));
        noteStart = note.start;
        // Overset text must begin after the table anchor, so the table stays composed while the
        // filler does not.
        overset = probe->primary->GetOversetTextStart();
        ASSERT_GT(overset, tableAnchor) << "the fixture must leave its filler overset";

        // The note and the cells are composed (their references are not overset).
        places = {
            {"minus_two", -2},
            {"minus_one", -1},
            {"zero", 0, true, true, true},
            {"footnote_reference", noteRef, true, true, true, false, true},
            {"table_anchor", tableAnchor, true, true, true, false, true},
            {"overset", overset, true, true},
            {"last_of_primary", primarySpan - 1, true, true},
            {"footnote_text", note.start, true, false, true},
            {"cell_text", cell.start, true, false, true, true},
            {"cell_paragraph_mark", cell.end - 1, true, false, true, true},
            {"last", total - 1, true, false, true,
             model->FindStoryThread(total - 1, &cell) && cell.dictUID == ::GetUID(table)},
            {"length", total},
            {"length_plus_one", total + 1},
            {"int32_max", INT32_MAX},
            {"int32_min", INT32_MIN},
        };
    }
    // Releases the held table and story interfaces at the end of each test.
    void TearDown() override {
        table.reset();
        probe.reset();
    }

    std::unique_ptr<StoryProbe> probe;
    std::vector<Place> places;
    InterfacePtr<ITableModel> table;
    // -1 means not found yet.
    TextIndex noteRef = -1, tableAnchor = -1, noteStart = -1, overset = -1;
    UID noteOwner;
};

// Every index query over every place: a value exactly where there is one.
TEST_F(QueryTotalityTest, IndexQueriesAnswerNoneOutsideTheirText) {
    // Every query meets every place, so each failure is traced with the query's name, the place
    // and its number.
    for (const IndexQuery& q : IndexQueries()) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(q.name) + " at " + p.name + " (" + std::to_string(p.at) + ")");
            const bool answered = q.ask(*probe, p.at);
            // Answers of kAny queries are not compared; those queries made their own checks inside
            // `ask`.
            if (q.expect != Expect::kAny) {
                EXPECT_EQ(answered, Expected(q.expect, p));
            }
        }
    }
}

// Keys of 0, of nothing, and of another thread's parcel list are unknown to a list.
TEST_F(QueryTotalityTest, ParcelKeysOfAnotherListAreUnknown) {
    // The footnote's parcel list is found through the first index of the note's text.
    InterfacePtr<ITextParcelList> noteList(LayoutUtils::QueryTextParcelList(probe->model, noteStart));
    // The primary list of story "t" supplies a key that belongs to no list of story "s".
    InterfacePtr<ITextParcelList> otherStory(LayoutUtils::QueryTextParcelList(Model("t"), 0));
    ASSERT_TRUE(noteList && otherStory);
    // Each list's first key becomes a foreign key for the other list.
    const ParcelKey own = probe->primary->GetFirstParcelKey();
    const ParcelKey noteKey = noteList->GetFirstParcelKey();
    ASSERT_TRUE(own.IsValid() && noteKey.IsValid());
    struct ListCase {
        const char* name;
        ITextParcelList* list;
        std::vector<ParcelKey> foreign;
    };
    // For each list, the keys it must not know: the invalid key, an all-ones key, and the first
    // key of another thread's or another story's list.
    const ListCase lists[] = {
        {"primary",
         probe->primary,
         {kInvalidParcelKey, ParcelKey(0xFFFFFFFFu), noteKey, otherStory->GetFirstParcelKey()}},
        {"footnote", noteList, {kInvalidParcelKey, own, otherStory->GetFirstParcelKey()}},
    };
    for (const ListCase& c : lists) {
        InterfacePtr<IParcelList> parcels(c.list, UseDefaultIID());
        InterfacePtr<IFrameListComposer> composer(c.list, UseDefaultIID());
        ASSERT_TRUE(parcels && composer) << c.name;
        for (ParcelKey key : c.foreign) {
            SCOPED_TRACE(std::string(c.name) + " asked about " + std::to_string(key.Get()));
            // Every answer about a foreign key must be the empty one. RecomposeThruParcel only has
            // to return.
            EXPECT_EQ(c.list->GetParcelTextRange(key), RangeData());
            EXPECT_EQ(c.list->GetParcelTextStart(key), -1);
            EXPECT_EQ(c.list->GetParcelTextSpan(key), 0);
            EXPECT_FALSE(c.list->GetNextParcelKey(key).IsValid());
            EXPECT_FALSE(c.list->GetPreviousParcelKey(key).IsValid());
            EXPECT_FALSE(c.list->IsDamaged(key));
            EXPECT_FALSE(InterfacePtr<IParcel>(parcels->QueryParcel(key)));
            EXPECT_EQ(parcels->GetParcelIndex(key), -1);
            composer->RecomposeThruParcel(key);
        }
        const int32 count = parcels->GetParcelCount();
        // Index -1 answers the last parcel's key, so with one parcel GetParcelKey(-1) equals
        // GetParcelKey(0). Every other index outside the list, checked below, answers an invalid
        // key.
        EXPECT_EQ(parcels->GetParcelKey(-1), parcels->GetParcelKey(count - 1)) << c.name;
        for (int32 n : {-2, count, count + 1, INT32_MAX, INT32_MIN})
            EXPECT_FALSE(parcels->GetParcelKey(n).IsValid()) << c.name << " parcel " << n;
    }
    // A frame's column container and the text wrap references know only their own keys.
    InterfacePtr<IParcel> column(probe->parcels->QueryParcel(own));
    // The container of the first column must not place the note's key among its own.
    InterfacePtr<IParcelContainer> container(column->QueryParcelContainer());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetParcelIndex(noteKey), -1);
    for (int32 n : {-1, container->GetParcelCount(), INT32_MAX})
        EXPECT_FALSE(container->GetNthParcelKey(n).IsValid()) << n;
    InterfacePtr<IMultiColumnTextFrame> frame(probe->frames->QueryNthFrame(0));
    InterfacePtr<ITextWrapRefs> refs(frame, UseDefaultIID());
    ASSERT_TRUE(refs);
    UIDList out(fDB);
    // Wrap references asked about the note's key collect nothing and leave a zero top.
    EXPECT_EQ(refs->GetWrapRefs(noteKey, ITextWrapRefs::kSpreadItems, &out), 0);
    EXPECT_EQ(refs->GetWrapTop(kInvalidUID, noteKey), 0.0);
}

// Counted lists asked about -2, -1, the count and beyond answer "none".
TEST_F(QueryTotalityTest, OrdinalsOutsideTheirListAnswerNone) {
    // Each ordinal is one that no counted list of this document may answer.
    const std::vector<int32> outside = {-2, -1, INT32_MAX, INT32_MIN};
    ITextModel* model = probe->model;
    for (int32 n : outside) {
        SCOPED_TRACE(n);
        StoryThreadInfo info;
        EXPECT_FALSE(model->GetNthStoryThread(n, &info));
        // The note's owner must yield no thread under any of these keys.
        EXPECT_FALSE(model->FindStoryThreadByKey(noteOwner, n == -1 ? -1 : n, &info) && n != 0);
        // An out-of-range cell ordinal answers the address {-1, -1}.
        EXPECT_EQ(table->GetNthCell(n), (GridAddress{-1, -1}));
        EXPECT_EQ(table->GetColumnWidth(n), 0.0);
        EXPECT_EQ(table->GetCellThreadKey({n, 0}), -1);
        EXPECT_EQ(table->GetCellThreadKey({0, n}), -1);
        EXPECT_FALSE(InterfacePtr<ITextStoryThread>(table->QueryCellContentThread({n, 0})));
        // Setters refuse out-of-range rows and columns instead of writing anything.
        EXPECT_FALSE(table->SetColumnWidth(n, 20));
        EXPECT_FALSE(table->SetRowMinHeight(n, 20));
        InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
        EXPECT_EQ(layout->GetNthFrameRef(n), UIDRef());
        EXPECT_FALSE(layout->GetNthFrameParcelKey(n).IsValid());
        EXPECT_EQ(layout->GetNthFrameRows(n), RowRange());
        EXPECT_EQ(layout->GetFrameIndexOfRow(n), -1);
        InterfacePtr<ITableRowAttributes> rows(table, UseDefaultIID());
        EXPECT_FALSE(InterfacePtr<IPMUnknown>(rows->QueryRowAttribute(n, kTextAttrKeepRowsTogetherBoss, IID_IUNKNOWN)));
        InterfacePtr<ITextStoryThreadDict> dict(table, UseDefaultIID());
        TextIndex s = 0, e = 0;
        EXPECT_EQ(dict->GetNthKey(n), -1);
        EXPECT_FALSE(dict->GetThreadRange(n, &s, &e));
        EXPECT_EQ(probe->frames->GetNthFrameUID(n), kInvalidUID);
        EXPECT_FALSE(InterfacePtr<IMultiColumnTextFrame>(probe->frames->QueryNthFrame(n)));
    }
    // The counts themselves are past the end too.
    EXPECT_FALSE(model->GetNthStoryThread(model->CountStoryThreads(), nullptr));
    EXPECT_EQ(table->GetNthCell(table->GetCellCount()), (GridAddress{-1, -1}));
    EXPECT_EQ(table->GetColumnWidth(table->GetColumnCount()), 0.0);
    // A strand query with a boss that is no strand, or with an interface the strand does not
    // carry, answers nil.
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(model->QueryStrand(kTableFrameBoss, IID_ISTRAND)));
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(model->QueryStrand(kCharAttrStrandBoss, IID_ITABLEMODEL)));
    EXPECT_EQ(probe->frames->GetFrameIndex(kInvalidUID), -1);
    EXPECT_EQ(probe->owned->GetOwnedItemPosition(kInvalidUID), -1);
    // Story "t" is owned by nothing in story "s".
    EXPECT_EQ(probe->owned->GetOwnedItemPosition(fBuilt.Story("t")), -1);

    // The hierarchy of the frame's spread, and a frame's columns.
    InterfacePtr<IMultiColumnTextFrame> frame(probe->frames->QueryNthFrame(0));
    InterfacePtr<IHierarchy> item(frame, UseDefaultIID());
    ASSERT_TRUE(item);
    // Walks from the frame up through each parent until QueryParent answers nil, checking every
    // level's children.
    for (InterfacePtr<IHierarchy> h = item; h; h.reset(h->QueryParent())) {
        const int32 count = h->GetChildCount();
        for (int32 n : {-2, -1, count, INT32_MAX}) {
            EXPECT_EQ(h->GetChildUID(n), kInvalidUID) << n;
            EXPECT_FALSE(InterfacePtr<IHierarchy>(h->QueryChild(n))) << n;
        }
        EXPECT_EQ(h->GetChildIndex(kInvalidUID), -1);
        // A UID that no object of this document uses is never a child.
        EXPECT_EQ(h->GetChildIndex(UID(0x7FFFFFFF)), -1);
    }
    // Bounds of a column outside the frame's count answer an empty rectangle.
    for (int32 c : {-1, frame->GetColumnCount(), INT32_MAX}) EXPECT_TRUE(frame->GetColumnBounds(c).IsEmpty()) << c;

    // A composed line's runs and glyphs.
    InterfacePtr<IWaxLine> line(probe->wax->QueryWaxLine(0));
    ASSERT_TRUE(line);
    for (int32 n : {-1, line->GetRunCount(), INT32_MAX}) EXPECT_FALSE(InterfacePtr<IWaxRun>(line->QueryRun(n))) << n;
    EXPECT_FALSE(line->IsLastRun(nullptr));
    InterfacePtr<IWaxRun> run(line->QueryRun(0));
    InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(glyphs->GetTotalWidth(glyphs->GetGlyphCount()), 0.0);
    EXPECT_EQ(glyphs->GetTotalWidth(INT32_MAX), 0.0);
    // A negative glyph count measures like zero glyphs.
    EXPECT_EQ(glyphs->GetTotalWidth(-1), glyphs->GetTotalWidth(0));
    for (int32 n : {-1, glyphs->GetGlyphCount(), INT32_MAX}) EXPECT_EQ(glyphs->GetGlyphMatrix(n), PMMatrix()) << n;
}

// The utilities answer "none" for nothing and for objects that are not what they ask about.
TEST_F(QueryTotalityTest, UtilitiesAnswerNoneForNothing) {
    Utils<ILayoutUtils> layout;
    Utils<IPageItemTypeUtils> types;
    Utils<ICompositionUtils> composition;
    ASSERT_TRUE(layout && types && composition);
    // References to nothing: empty, invalid UID, an unused UID, the story (which is no page item),
    // and a UID without a database.
    const UIDRef nothing[] = {UIDRef(), UIDRef(fDB, kInvalidUID), UIDRef(fDB, UID(0x7FFFFFFF)),
                              UIDRef(fDB, fBuilt.Story("s")), UIDRef(nullptr, UID(1))};
    for (const UIDRef& ref : nothing) {
        SCOPED_TRACE(ref.GetUID().Get());
        EXPECT_FALSE(layout->GetOwnerPageRef(ref).GetUID().IsValid());
        EXPECT_EQ(types->GetPageItemType(ref), IPageItemTypeUtils::kOther);
        EXPECT_FALSE(types->IsGroup(ref));
        EXPECT_FALSE(types->IsTextFrame(ref));
    }
    EXPECT_EQ(layout->GetOwnerPageUID(nullptr), kInvalidUID);
    EXPECT_FALSE(types->IsOnMasterPage(nullptr));
    EXPECT_FALSE(InterfacePtr<ICommand>(composition->CreateRecomposeThruTextIndexCmd(nullptr, 0)));
    EXPECT_FALSE(composition->IsStoryOverset(nullptr));
    EXPECT_FALSE(InterfacePtr<IFrameList>(LayoutUtils::QueryFrameList(nullptr)));
    EXPECT_FALSE(InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(nullptr, 0)));
    EXPECT_FALSE(InterfacePtr<IWaxStrand>(LayoutUtils::QueryWaxStrand(nullptr)));
    EXPECT_FALSE(InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(nullptr, 0)));
    EXPECT_EQ(LayoutUtils::GetStoryOf(nullptr), kInvalidUID);
    // A text model is not one of the objects GetStoryOf answers for.
    EXPECT_EQ(LayoutUtils::GetStoryOf(probe->model), kInvalidUID);
    // An iterator over a nil model is false and empty and yields no attribute. An iterator over no
    // ranges is false as well.
    TextAttributeRunIterator none(nullptr, 0, 5, {kTextAttrPointSizeBoss});
    EXPECT_FALSE(none);
    EXPECT_EQ(none.GetModel(), nullptr);
    EXPECT_EQ(none.GetAttribute(0), nullptr);
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_FALSE(TextAttributeRunIterator(K2Vector<Host::TextRange>{}, {kTextAttrPointSizeBoss}));
}

// A story deleted while a plug-in holds interfaces of its strands, composition and frames: its UID
// instantiates nothing, the layout stops composing it, and once the story object is gone every held
// interface answers "none". Undo brings it back and the layout composes it again.
TEST_F(QueryTotalityTest, HeldInterfacesOfADeletedStoryAnswerNone) {
    // All these interfaces are taken while the story exists, and they are kept across the delete
    // and the undo.
    InterfacePtr<ITextParcelList> noteList(LayoutUtils::QueryTextParcelList(probe->model, noteStart));
    InterfacePtr<IWaxLine> line(probe->wax->QueryWaxLine(0));
    InterfacePtr<IWaxRun> run(line ? line->QueryRun(0) : nullptr);
    InterfacePtr<IParcel> column(LayoutUtils::QueryParcelContaining(probe->model, 0));
    InterfacePtr<IMultiColumnTextFrame> frame(probe->frames->QueryNthFrame(0));
    InterfacePtr<IParcelList> noteParcels(noteList, UseDefaultIID());
    InterfacePtr<IParcel> noteParcel(noteParcels ? noteParcels->QueryParcel(noteList->GetFirstParcelKey()) : nullptr);
    ASSERT_TRUE(noteList && line && run && column && frame && noteParcel);
    const UID story = fBuilt.Story("s");
    // The story object itself goes with its last reference.
    probe->model.reset();
    // The scanner was taken from the model's object, so it is released as well.
    probe->scanner.reset();

    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeleteCmdBoss));
    del->SetItemList(UIDList(fDB, story));
    // The delete must succeed and leave the story's UID invalid. Neither interface may then be
    // instantiated from that UID.
    ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
    ASSERT_FALSE(fDB->IsValidUID(story));
    EXPECT_FALSE(InterfacePtr<ITextModel>(fDB, story, UseDefaultIID()));
    EXPECT_FALSE(InterfacePtr<IComposeScanner>(fDB, story, UseDefaultIID()));
    Utils<ILayoutUtils> layout;
    Utils<IPageItemTypeUtils> types;
    EXPECT_EQ(types->GetPageItemType(UIDRef(fDB, story)), IPageItemTypeUtils::kOther);
    EXPECT_FALSE(layout->GetOwnerPageRef(UIDRef(fDB, story)).GetUID().IsValid());
    // The other story must not find the deleted story as the owner of one of its threads.
    EXPECT_FALSE(Model("t")->FindStoryThreadByKey(story, 0, nullptr));

    // The layout lets go of the deleted story the next time it is asked; then nothing holds the story.
    EXPECT_FALSE(probe->primary->GetParcelContaining(0).IsValid());
    for (const IndexQuery& q : IndexQueries()) {
        // The story-object queries dereference `probe->model`, which was released above, so only
        // strand, parcel-list and wax queries run.
        if (q.throughStory) continue;
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(q.name) + " at " + p.name);
            // Every place must now answer none, whatever the query expected before the delete.
            EXPECT_FALSE(q.ask(*probe, p.at));
        }
    }
    EXPECT_FALSE(InterfacePtr<ITextModel>(probe->charStrand->QueryTextModel()));
    EXPECT_FALSE(InterfacePtr<ITextModel>(probe->wax->QueryTextModel()));
    EXPECT_FALSE(InterfacePtr<ITextModel>(line->QueryTextModel()));
    EXPECT_FALSE(InterfacePtr<ITextModel>(probe->primary->QueryTextModel()));
    // The held strand must report no runs.
    EXPECT_EQ(probe->charStrand->CountRuns(), 0);
    EXPECT_EQ(noteList->GetParcelContaining(noteStart), kInvalidParcelKey);
    EXPECT_EQ(noteList->GetOversetTextStart(), -1);
    // The footnote layout is queried only if the note's owner still instantiates it, and then it
    // must give no parcel.
    EXPECT_FALSE(InterfacePtr<IParcel>(
        InterfacePtr<IFootnoteLayout>(fDB, noteOwner, UseDefaultIID()).get()
            ? InterfacePtr<IFootnoteLayout>(fDB, noteOwner, UseDefaultIID())->QueryFootnoteParcel()
            : nullptr));
    EXPECT_FALSE(InterfacePtr<ITextModel>(frame->QueryTextModel()));
    EXPECT_EQ(frame->TextStart(), -1);
    EXPECT_EQ(frame->TextSpan(), 0);
    EXPECT_EQ(InterfacePtr<ITextFrameColumn>(column, UseDefaultIID())->TextSpan(), 0);
    EXPECT_FALSE(InterfacePtr<ITextModel>(InterfacePtr<ITextFrameColumn>(column, UseDefaultIID())->QueryTextModel()));
    // The held run and line must not both still reach their line and strand.
    EXPECT_FALSE(InterfacePtr<IWaxLine>(run->QueryWaxLine()) && InterfacePtr<IWaxStrand>(line->QueryWaxStrand()));
    // A held footnote parcel and a held line of the deleted story answer without their story.
    EXPECT_FALSE(InterfacePtr<ITextFrameColumn>(noteParcel->QueryFrame()));
    EXPECT_EQ(noteParcel->GetSpreadUID(), kInvalidUID);
    // If the parcel still names a list, that list must give it an empty text range.
    if (InterfacePtr<ITextParcelList> owner(noteParcel->QueryParcelList()); owner) {
        EXPECT_EQ(owner->GetParcelTextRange(noteParcel->GetParcelKey()), RangeData());
    }
    // The answers to these calls are not checked. Each call on a held parcel, line or run of the
    // deleted story only has to return.
    InterfacePtr<IParcelContainer>(noteParcel->QueryParcelContainer());
    noteParcel->GetBounds();
    noteParcel->GetInnerToSpread();
    // Every run ordinal, valid or not, is asked of the held line.
    for (int32 n : {-1, 0, line->GetRunCount(), INT32_MAX}) InterfacePtr<IWaxRun>(line->QueryRun(n));
    EXPECT_FALSE(InterfacePtr<ITextModel>(line->QueryTextModel()));
    InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
    if (glyphs) glyphs->GetTotalWidth(0);

    // Undo brings the story back, and the layout composes the story it brought back.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    InterfacePtr<ITextModel> back(fDB, story, UseDefaultIID());
    ASSERT_TRUE(back);
    // The held primary list must answer the restored model, not some other object.
    EXPECT_EQ(InterfacePtr<ITextModel>(probe->primary->QueryTextModel()).get(), back.get());
    // Overset text starts where it did before the delete, so the layout recomposed the restored
    // story.
    EXPECT_EQ(probe->primary->GetOversetTextStart(), overset);
    TextIndex tableParagraph = -1;
    int32 length = 0;
    // The table's paragraph ends where the filler begins.
    ASSERT_TRUE(back->GetParagraph(tableAnchor, &tableParagraph, &length));
    const TextIndex filler = tableParagraph + length;
    // Deletes all the filler up to, but not including, the last character of the primary thread.
    // With the filler gone, nothing is left overset, which GetOversetTextStart reports as -1.
    ASSERT_EQ(back->Delete(filler, back->GetPrimaryStoryThreadSpan() - 1 - filler), kSuccess);
    EXPECT_EQ(probe->primary->GetOversetTextStart(), -1);
}

}  // namespace
