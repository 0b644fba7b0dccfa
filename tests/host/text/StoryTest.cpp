// The story: index queries, threads, editing rules, owned items, listeners and persistence.
#include "TextTestSupport.h"

#include "app/IApplication.h"
#include "base/InputLimits.h"
#include "db/MemoryStream.h"
#include "objmodel/Boss.h"
#include "text/AttrStream.h"
#include "text/IStoryList.h"
#include "text/IStoryThreads.h"
#include "text/ITextCommands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

// Tests the story model as a whole. It covers index queries, story threads and their owners, owned
// items, the edit rules for thread ends and size limits, and a buffer handed over by move. It also
// checks paragraph attributes on their marks, listeners, and saving and reading back, damaged
// streams included. The fixture builds "Body one\r" "Two\r" with a footnote reference object at
// index 4, so the primary thread spans [0,14). Three threads follow it: the footnote's "Note\r"
// [14,19), and fTable's two cells "Cell A\r" [19,26) and "B\r" [26,28). Most cases compare State
// before and after an edit, undo or abort.
class StoryTest : public TextTest {
protected:
    // "Body one\r" "Two\r" | footnote "Note\r" | cell "Cell A\r" | cell "B\r"
    void SetUp() override {
        // "Body one\r" plus "Two\r" is 13 characters; the object inserted at 4 makes the primary
        // thread 14.
        fModel = Build({{"Body one"}, {"Two"}});
        fFootnote = DB()->NewUID(kFootnoteReferenceBoss);
        fTable = UID(0x7777);  // any dictionary UID will do for the text model
        // The object character goes between "Body" and " one", so the first paragraph becomes
        // [0,10).
        ASSERT_EQ(fModel->InsertOwnedItem(4, TextChar::kObject, fFootnote, kFootnoteReferenceBoss), kSuccess);
        // Threads are appended after the primary one in call order, each holding its text plus a
        // mark: 5, 7 and 2 characters.
        TextFixtures::AddThread(fModel, fFootnote, 0, {{"Note"}});
        TextFixtures::AddThread(fModel, fTable, 0, {{"Cell A"}});
        TextFixtures::AddThread(fModel, fTable, 1, {{"B"}});
        InterfacePtr<ITextStoryThread> thread(DB(), fFootnote, UseDefaultIID());
        InterfacePtr<ITextStoryThreadDict> dict(DB(), fFootnote, UseDefaultIID());
        // Points the footnote's thread and dictionary back at this story under key 0, so queries
        // made on the footnote boss answer with the story's indices.
        thread->SetThread(::GetUID(fModel), fFootnote, 0);
        dict->SetTextModel(::GetUID(fModel));
    }
    InterfacePtr<ITextModel> fModel;
    UID fFootnote, fTable;
};

TEST_F(StoryTest, IndexQueriesAreTotal) {
    ASSERT_EQ(TextFixtures::Text(fModel), "Body\xEF\xBF\xBC one\rTwo\rNote\rCell A\rB\r");
    EXPECT_EQ(fModel->GetPrimaryStoryThreadSpan(), 14);
    // 14 for the primary thread plus the footnote's 5 and the two cells' 7 and 2, i.e. 28.
    EXPECT_EQ(fModel->TotalLength(), 14 + 5 + 7 + 2);
    struct Case {
        TextIndex index;
        TextIndex paraStart;  // -1: none
        int32 paraLength;
        int32 threadOrdinal;  // -1: none
        int32 paraNumber;     // -1: none
    };
    // Each row gives index, paragraph start and length, thread ordinal and paragraph number. For
    // example, 10 is in "Two\r" [10,14), paragraph 1 of thread 0. 14 starts the footnote,
    // paragraph 2 of thread 1. Negative indices and 28 or more have nothing.
    const Case cases[] = {
        {-2, -1, 0, -1, -1}, {-1, -1, 0, -1, -1}, {0, 0, 10, 0, 0},     {9, 0, 10, 0, 0},  {10, 10, 4, 0, 1},
        {13, 10, 4, 0, 1},   {14, 14, 5, 1, 2},   {18, 14, 5, 1, 2},    {19, 19, 7, 2, 3}, {26, 26, 2, 3, 4},
        {27, 26, 2, 3, 4},   {28, -1, 0, -1, -1}, {1000, -1, 0, -1, -1},
    };
    InterfacePtr<IStrand> paras(static_cast<IStrand*>(fModel->QueryStrand(kParaAttrStrandBoss, IID_ISTRAND)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TextIndex start = -5;
        int32 len = -5;
        EXPECT_EQ(fModel->GetParagraph(c.index, &start, &len) != 0, c.paraStart >= 0);
        EXPECT_EQ(fModel->GetParagraphNumber(c.index), c.paraNumber);
        if (c.paraStart >= 0) {
            EXPECT_EQ(start, c.paraStart);
            EXPECT_EQ(len, c.paraLength);
            TextIndex nthStart = -5;
            int32 nthLength = -5;
            EXPECT_TRUE(fModel->GetNthParagraph(c.paraNumber, &nthStart, &nthLength));
            EXPECT_EQ(nthStart, c.paraStart);
            EXPECT_EQ(nthLength, c.paraLength);
            // The run length is what remains of the paragraph from the index: 18 in [14,19) gives
            // 1.
            EXPECT_EQ(paras->GetRunLength(c.index), c.paraStart + c.paraLength - c.index);
        } else {
            // Outside the story the strand reports no run and GetChar returns 0.
            EXPECT_EQ(paras->GetRunLength(c.index), 0);
            EXPECT_EQ(fModel->GetChar(c.index), 0u);
        }
        StoryThreadInfo info;
        EXPECT_EQ(fModel->FindStoryThread(c.index, &info) != 0, c.threadOrdinal >= 0);
        if (c.threadOrdinal >= 0) {
            EXPECT_EQ(info.ordinal, c.threadOrdinal);
        }
    }
    // A number equal to the count is one past the last paragraph, and -1 is before the first;
    // neither is found.
    EXPECT_FALSE(fModel->GetNthParagraph(fModel->CountParagraphs(), nullptr, nullptr));
    EXPECT_FALSE(fModel->GetNthParagraph(-1, nullptr, nullptr));
    StoryThreadInfo info;
    // 16 lies in the footnote's thread [14,19).
    ASSERT_TRUE(fModel->FindStoryThread(16, &info));
    EXPECT_EQ(info.dictUID, fFootnote);
    EXPECT_EQ(info.start, 14);
    EXPECT_EQ(info.end, 19);
    EXPECT_EQ(TextModelUtils::GetParagraphStyleAt(fModel, -1), kInvalidUID);
    EXPECT_TRUE(TextModelUtils::GetParagraphStyleAt(fModel, 0).IsValid());
}

TEST_F(StoryTest, ThreadsAreReachedFromTheirOwners) {
    InterfacePtr<ITextStoryThread> thread(DB(), fFootnote, UseDefaultIID());
    EXPECT_EQ(thread->GetTextStart(), 14);
    EXPECT_EQ(thread->GetTextEnd(), 19);
    InterfacePtr<ITextStoryThreadDict> primary(fModel, UseDefaultIID());
    TextIndex s = -1, e = -1;
    ASSERT_TRUE(primary->GetThreadRange(0, &s, &e));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 14);
    InterfacePtr<ITextStoryThreadDictHier> hier(fModel, UseDefaultIID());
    std::vector<UID> order;
    // The cap of 10 ends the walk even if NextUID never returned an invalid UID.
    for (UID d = hier->GetFirstDictUID(); d.IsValid() && order.size() < 10; d = hier->NextUID(d)) order.push_back(d);
    EXPECT_EQ(order, (std::vector<UID>{::GetUID(fModel), fFootnote, fTable}));
    EXPECT_EQ(hier->NextUID(UID(4242)), kInvalidUID);

    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(fModel->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    // The lookup at 4 must match the class too: the footnote reference is found only under its own
    // class, and index 5 has no owned item.
    EXPECT_EQ(owned->GetOwnedUID(4, kFootnoteReferenceBoss), fFootnote);
    EXPECT_EQ(owned->GetOwnedUID(4, kTableFrameBoss), kInvalidUID);
    EXPECT_EQ(owned->GetOwnedUID(5), kInvalidUID);
    K2Vector<OwnedItemData> items;
    // Collecting over the primary thread [0,14) finds only the footnote reference at 4.
    owned->CollectOwnedItems(0, 14, &items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].at, 4);
    EXPECT_EQ(owned->GetOwnedItemPosition(fFootnote), 4);

    // Deleting a thread takes its text; undo brings it back.
    const std::string before = State(fModel);
    {
        CmdUtils::SequenceContext seq;
        // Removing the footnote's thread takes its 5 characters, so 28 becomes 23, and its thread
        // reports no start.
        ASSERT_EQ(fModel->DeleteStoryThread(fFootnote, 0), kSuccess);
    }
    EXPECT_EQ(thread->GetTextStart(), -1);
    EXPECT_EQ(fModel->TotalLength(), 23);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(State(fModel), before);
    // The primary thread cannot be deleted this way.
    EXPECT_EQ(fModel->DeleteStoryThread(::GetUID(fModel), 0), kInvalidParameterError);
}

// Threads added and removed at the end and in the middle, with edits in between, each step asked about right
// away: every thread is found by key and by index where the lengths before it put it.
TEST_F(StoryTest, ThreadStartsFollowThreadsAddedEditedAndRemoved) {
    // The test's own record of each thread, in story order, against which the model's answers are
    // checked.
    struct Shadow {
        UID dict;
        int32 key;
        int32 length;
    };
    std::vector<Shadow> threads;
    // The record starts from what the model reports for the fixture's four threads.
    for (int32 n = 0; n < fModel->CountStoryThreads(); ++n) {
        StoryThreadInfo info;
        ASSERT_TRUE(fModel->GetNthStoryThread(n, &info));
        threads.push_back({info.dictUID, info.key, info.end - info.start});
    }
    const UID notes(0x8888);
    // Walks the record summing lengths into expected starts. Each thread must be found by key at
    // ordinal n with that range, and its last character found by index.
    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(fModel->CountStoryThreads(), static_cast<int32>(threads.size()));
        TextIndex start = 0;
        for (size_t n = 0; n < threads.size(); ++n) {
            StoryThreadInfo byKey, byIndex;
            ASSERT_TRUE(fModel->FindStoryThreadByKey(threads[n].dict, threads[n].key, &byKey)) << n;
            EXPECT_EQ(byKey.ordinal, static_cast<int32>(n));
            EXPECT_EQ(byKey.start, start);
            EXPECT_EQ(byKey.end, start + threads[n].length);
            ASSERT_TRUE(fModel->FindStoryThread(start + threads[n].length - 1, &byIndex));
            EXPECT_EQ(byIndex.ordinal, static_cast<int32>(n));
            start += threads[n].length;
        }
        EXPECT_EQ(fModel->TotalLength(), start);
    };
    check("as built");
    // The expected start of thread n is the sum of the lengths before it.
    auto threadStart = [&](size_t n) {
        TextIndex s = 0;
        for (size_t i = 0; i < n; ++i) s += threads[i].length;
        return s;
    };
    for (int32 k = 0; k < 3; ++k) {
        // A new thread with no position goes to the end, holding "Note" and its mark: 5
        // characters.
        ASSERT_GE(fModel->NewStoryThread(notes, k, U"Note", kInvalidUID), 0);
        threads.push_back({notes, k, 5});
        check("added at the end " + std::to_string(k));
    }
    // Text inserted at the start of the last thread belongs to that thread and adds its 5
    // characters there.
    ASSERT_EQ(fModel->Insert(threadStart(threads.size() - 1), U"More "), kSuccess);
    threads.back().length += 5;
    check("text added to the last thread");
    // Inserting exactly at thread 1's start lands in thread 1, not at the end of the primary
    // thread.
    ASSERT_EQ(fModel->Insert(threadStart(1), U"Early "), kSuccess);
    threads[1].length += 6;
    check("text added to the second thread");
    // The last argument is the position to insert at, so "Middle" plus its mark (7) becomes thread
    // 2.
    ASSERT_GE(fModel->NewStoryThread(notes, 9, U"Middle", kInvalidUID, 2), 0);
    threads.insert(threads.begin() + 2, Shadow{notes, 9, 7});
    check("added in the middle");
    ASSERT_GE(fModel->NewStoryThread(notes, 10, U"First", kInvalidUID, 1), 0);
    threads.insert(threads.begin() + 1, Shadow{notes, 10, 6});
    check("added right after the primary thread");
    // Threads are removed by dictionary UID and key, not by position.
    ASSERT_EQ(fModel->DeleteStoryThread(notes, 10), kSuccess);
    threads.erase(threads.begin() + 1);
    check("the one after the primary thread removed");
    // Several added right after the primary thread in a row with no thread looked up between them (as a reader
    // making tables from the story's end does), and one removed: a key the story has is still refused.
    for (int32 k = 20; k < 23; ++k) {
        ASSERT_GE(fModel->NewStoryThread(notes, k, U"Row", kInvalidUID, 1), 0);
        // Each new thread goes to position 1, pushing the earlier ones back, so the order becomes
        // 22, 21, 20 after the primary thread.
        threads.insert(threads.begin() + 1, Shadow{notes, k, 4});
        // Key 9 is already in the story, so a second thread with it is refused with a negative
        // result.
        EXPECT_LT(fModel->NewStoryThread(notes, 9, U"Twice", kInvalidUID, 1), 0);
    }
    ASSERT_EQ(fModel->DeleteStoryThread(notes, 21), kSuccess);
    // In the order 22, 21, 20, key 21 is at position 2.
    threads.erase(threads.begin() + 2);
    // Key 20 is still present, so it is refused as well.
    EXPECT_LT(fModel->NewStoryThread(notes, 20, U"Twice", kInvalidUID, 1), 0);
    check("three added after the primary thread in a row, one of them removed");
    // Once 21 is gone, 22 and then 20 each sit at position 1 when removed.
    for (int32 k : {22, 20}) {
        ASSERT_EQ(fModel->DeleteStoryThread(notes, k), kSuccess);
        threads.erase(threads.begin() + 1);
    }
    check("the rest of them removed");
    // Key 2 was the last thread added at the end.
    ASSERT_EQ(fModel->DeleteStoryThread(notes, 2), kSuccess);
    threads.pop_back();
    check("the last removed");
    ASSERT_EQ(fModel->DeleteStoryThread(notes, 9), kSuccess);
    // With the others gone, key 9 is back at position 2, after the primary thread and the
    // footnote.
    threads.erase(threads.begin() + 2);
    check("the middle one removed");
    // The first 5 characters of the primary thread, "Body" and the object character, are removed,
    // so the later starts all shift by 5.
    ASSERT_EQ(fModel->Delete(0, 5), kSuccess);
    threads[0].length -= 5;
    check("text removed from the primary thread");
    // Key 2 is gone, so the lookup fails and a new thread with that key is accepted: "Again" plus
    // its mark, 6 characters.
    EXPECT_FALSE(fModel->FindStoryThreadByKey(notes, 2, nullptr));
    EXPECT_GE(fModel->NewStoryThread(notes, 2, U"Again", kInvalidUID), 0);
    threads.push_back({notes, 2, 6});
    check("added again at the end");
}

// An owned object (here an anchored object) goes in through the text command as one undo step; a
// character that cannot own it, or an object that is not what the call says, is refused and changes nothing.
TEST_F(StoryTest, OwnedItemsGoInThroughTheCommandAndUndo) {
    InterfacePtr<ITextModelCmds> cmds(fModel, UseDefaultIID());
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(fModel->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    const UID anchored = DB()->NewUID(kAnchoredObjectBoss);
    const std::string before = State(fModel);
    const int32 depth = CmdUtils::GetUndoDepth();
    struct Case {
        const char* name;
        TextIndex at;
        textchar ch;
        UID item;
        ClassID cls;
    };
    // The cases are refused for these reasons: the object is named under another class, the UID
    // has no object made for it, a paragraph mark cannot own an object, and 28 is past the story.
    for (const Case& c : {Case{"another_class", 1, TextChar::kObject, anchored, kFootnoteReferenceBoss},
                          Case{"no_such_object", 1, TextChar::kObject, UID(0x7777), kAnchoredObjectBoss},
                          Case{"paragraph_mark", 1, TextChar::kParagraphMark, anchored, kAnchoredObjectBoss},
                          Case{"past_the_end", 28, TextChar::kObject, anchored, kAnchoredObjectBoss}}) {
        InterfacePtr<ICommand> cmd(cmds->InsertOwnedItemCmd(c.at, c.ch, c.item, c.cls));
        EXPECT_NE(CmdUtils::ProcessCommand(cmd), kSuccess) << c.name;
    }
    // Refused commands change neither the story nor the undo stack.
    EXPECT_EQ(State(fModel), before);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);

    InterfacePtr<ICommand> insert(cmds->InsertOwnedItemCmd(1, TextChar::kObject, anchored, kAnchoredObjectBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    // One accepted insert is exactly one undo step.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(owned->GetOwnedUID(1, kAnchoredObjectBoss), anchored);
    // The insert at 1 comes before the footnote reference, so it moves from 4 to 5.
    EXPECT_EQ(owned->GetOwnedItemPosition(fFootnote), 5) << "owned items after it move on";
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(State(fModel), before);
    // After undo the anchored object has no position in the story at all.
    EXPECT_EQ(owned->GetOwnedItemPosition(anchored), -1);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(owned->GetOwnedItemPosition(anchored), 1);
}

TEST_F(StoryTest, EditsKeepEveryThreadEndingWithItsMark) {
    struct Case {
        TextIndex start;
        int32 length;
        ErrorCode expected;
    };
    // The cases run in order on one story. Each refusal leaves it unchanged, so the indices in
    // later rows still hold.
    const Case cases[] = {
        {13, 1, kThreadEndError},  // the primary thread's final mark
        {12, 3, kThreadEndError},  // across into the footnote
        {18, 1, kThreadEndError},  // the footnote's mark
        {-1, 1, kTextIndexOutOfRangeError},
        {28, 1, kTextIndexOutOfRangeError},
        {9, 1, kSuccess},  // a paragraph mark inside a thread: joins two paragraphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(fModel->Delete(c.start, c.length), c.expected);
    }
    EXPECT_EQ(fModel->CountParagraphs(), 4);
    // Even at the end of the last thread there is no place to insert, since every thread must end
    // with its mark.
    EXPECT_EQ(fModel->Insert(fModel->TotalLength(), U"x"), kTextIndexOutOfRangeError);
}

// A text handed over at the start of a story, at least as long as what the story holds, becomes its buffer, the
// spare room reserved behind it the gap before the text that was there: edits on either side of that gap and
// across it read back as on a plain string.
TEST_F(StoryTest, ATextHandedOverAtTheStartEditsAsACopiedOne) {
    std::u32string reference;
    (void)fModel->CopyText(0, fModel->TotalLength(), reference);
    // 19 h, a return and 20 i make 40 characters, with room for 200 reserved; moved in at 0 it
    // makes the primary thread 54.
    std::u32string handed = std::u32string(19, U'h') + U"\r" + std::u32string(20, U'i');
    handed.reserve(200);
    reference.insert(0, handed);
    ASSERT_EQ(fModel->Insert(0, std::move(handed)), kSuccess);
    int32 span = 40 + 14;  // the primary thread's
    struct Edit {
        TextIndex at;
        int32 deleted;
        std::u32string inserted;
    };
    // Traced through, the primary thread spans 54+5+300+5-20 = 344 before the last edit. Its mark
    // is therefore at 343, and deleting [340,342) leaves it in place.
    const Edit edits[] = {
        {40, 0, U"after"},                   // where the gap begins
        {45, 0, std::u32string(300, U'g')},  // more than the gap holds
        {0, 0, U"front"},
        {30, 20, U""},     // across the place where the handed text ended
        {340, 2, U"end"},  // just before the primary thread's mark
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.at);
        // A zero-length delete is accepted and changes nothing, so every edit goes through Delete
        // then Insert.
        ASSERT_EQ(fModel->Delete(e.at, e.deleted), kSuccess);
        if (!e.inserted.empty()) {
            ASSERT_EQ(fModel->Insert(e.at, e.inserted), kSuccess);
        }
        reference.replace(static_cast<size_t>(e.at), static_cast<size_t>(e.deleted), e.inserted);
        std::u32string text;
        (void)fModel->CopyText(0, fModel->TotalLength(), text);
        EXPECT_TRUE(text == reference);
        // Only the primary thread is edited, so its span moves by exactly what each edit inserts
        // minus what it deletes.
        span += static_cast<int32>(e.inserted.size()) - e.deleted;
        EXPECT_EQ(fModel->GetPrimaryStoryThreadSpan(), span);
    }
}

// No edit makes a paragraph or the story longer than a document may hold (base/InputLimits.h); one that
// would is refused and changes nothing. Each case edits "Body one\r" (9 characters) "Two\r" (4).
TEST_F(StoryTest, EditsKeepParagraphsAndTheStoryWithinTheLimits) {
    constexpr int32 kParagraph = host::limits::kLargestParagraph, kStory = host::limits::kLargestStory;
    auto run = [](int32 n) { return std::u32string(static_cast<size_t>(n), U'x'); };
    auto paragraphs = [&](int32 count, int32 each) {
        std::u32string text;
        for (int32 i = 0; i < count; ++i) text += run(each - 1) + U"\r";
        return text;
    };
    struct Case {
        const char* name;
        std::function<ErrorCode(ITextModel*)> edit;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"paragraph_full", [&](ITextModel* m) { return m->Insert(2, run(kParagraph - 9)); }, kSuccess},
        {"paragraph_one_over", [&](ITextModel* m) { return m->Insert(2, run(kParagraph - 8)); }, kTextTooLongError},
        {"split_by_the_inserted_text",
         [&](ITextModel* m) { return m->Insert(2, run(kParagraph - 3) + U"\r" + run(kParagraph - 7)); }, kSuccess},
        {"split_but_its_start_too_long",
         [&](ITextModel* m) { return m->Insert(2, run(kParagraph - 2) + U"\r" + run(3)); }, kTextTooLongError},
        {"split_but_its_end_too_long",
         [&](ITextModel* m) { return m->Insert(2, run(3) + U"\r" + run(kParagraph - 6)); }, kTextTooLongError},
        {"a_middle_paragraph_too_long", [&](ITextModel* m) { return m->Insert(2, U"\r" + run(kParagraph) + U"\r"); },
         kTextTooLongError},
        {"replace_within", [&](ITextModel* m) { return m->Replace(0, 4, run(kParagraph - 5)); }, kSuccess},
        {"replace_one_over", [&](ITextModel* m) { return m->Replace(0, 4, run(kParagraph - 4)); }, kTextTooLongError},
        {"story_full",
         [&](ITextModel* m) {
             // The inserted paragraphs total kStory - 13 characters, so with the existing 13 the
             // story is exactly kStory.
             return m->Insert(9, paragraphs((kStory - 13) / 1024, 1024) + paragraphs(1, (kStory - 13) % 1024));
         },
         kSuccess},
        {"story_one_over", [&](ITextModel* m) { return m->Insert(9, paragraphs(kStory / 1024, 1024)); },
         kTextTooLongError},
        {"new_thread_too_long",
         [&](ITextModel* m) {
             // The thread's text plus the mark it gets is kParagraph + 1; a negative result is
             // mapped to kTextTooLongError.
             return m->NewStoryThread(UID(0x7777), 0, run(kParagraph), kInvalidUID) < 0 ? kTextTooLongError : kSuccess;
         },
         kTextTooLongError},
        {"joining_two_full_paragraphs",
         [&](ITextModel* m) {
             if (m->Insert(9, paragraphs(2, kParagraph)) != kSuccess) return kFailure;
             // Two full paragraphs go in before "Two"; deleting the first one's mark would join
             // them into 2 * kParagraph - 1 characters.
             return m->Delete(9 + kParagraph - 1, 1);
         },
         kTextTooLongError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<ITextModel> model(Build({{"Body one"}, {"Two"}}));
        const int32 length = model->TotalLength();
        EXPECT_EQ(c.edit(model.get()), c.expected);
        // In the joining case the insert was accepted, so the story's length has changed even
        // though the delete was refused.
        if (c.expected != kSuccess && std::string(c.name) != "joining_two_full_paragraphs") {
            EXPECT_EQ(model->TotalLength(), length);
        }
    }
}

// Joining paragraphs keeps the later paragraph's attributes; splitting gives the new paragraphs the
// attributes of the one that was split.
TEST_F(StoryTest, ParagraphAttributesRideOnTheirMarks) {
    InterfacePtr<ITextModel> model(
        Build({{"aa", "", {{kTextAttrSpaceBeforeBoss, 1}}}, {"bb", "", {{kTextAttrSpaceBeforeBoss, 2}}}}));
    // Deleting the mark of "aa\r" joins the paragraphs, and the joined one reads space before 2.
    ASSERT_EQ(model->Delete(2, 1), kSuccess);
    EXPECT_DOUBLE_EQ(ValueAt(model, 0, kTextAttrSpaceBeforeBoss), 2);
    // Splitting again gives the first paragraph the joined one's value, 2, not its old 1.
    ASSERT_EQ(model->Insert(2, U"\r"), kSuccess);
    EXPECT_DOUBLE_EQ(ValueAt(model, 0, kTextAttrSpaceBeforeBoss), 2);
    EXPECT_EQ(model->CountParagraphs(), 2);
}

TEST_F(StoryTest, ListenersHearEveryChangeAndItsUndo) {
    struct Recorder : ITextModelListener {
        std::vector<std::tuple<TextIndex, int32, int32>> calls;
        // Records start, length and delta: the length of the changed text now in place and the
        // change in story length.
        void TextChanged(const ITextModel*, TextIndex s, int32 l, int32 d) override { calls.emplace_back(s, l, d); }
    } rec;
    fModel->AddListener(&rec);
    // What the listener heard tells what each edit did.
    {
        CmdUtils::SequenceContext seq;
        (void)fModel->Insert(2, U"xyz");
        (void)fModel->ApplyAttributes(0, 3, *TextFixtures::MakeList({{kTextAttrPointSizeBoss, 9}}),
                                      kCharAttrStrandBoss);
        (void)fModel->Delete(5, 2);
    }
    (void)CmdUtils::Undo();
    // The listener is removed before the insert of "q", so that insert must not appear in calls.
    fModel->RemoveListener(&rec);
    (void)fModel->Insert(0, U"q");
    // The delta column shows the insert of 3 at 2, the attribute change of 3 at 0 and the delete
    // of 2 at 5. The undo re-inserts the 2 at 5 and removes the 3 at 2.
    const std::vector<std::tuple<TextIndex, int32, int32>> expected = {
        {2, 3, 3}, {0, 3, 0}, {5, 0, -2},  // the changes
        {5, 2, 2}, {0, 3, 0}, {2, 0, -3},  // undone in reverse order
    };
    EXPECT_EQ(rec.calls, expected);
}

// A story saved with the document reads back with its text, runs, threads and plug-in attributes.
TEST_F(StoryTest, SavedStoryReadsBackAndCorruptDataIsRefused) {
    ASSERT_EQ(
        fModel->ApplyAttributes(0, 4, *TextFixtures::MakeList({{kTextAttrTrackingBoss, 0.1}}), kCharAttrStrandBoss),
        kSuccess);
    AttributeBossList trackers;
    InterfacePtr<IPMUnknown> t(MakeTracker(kTestParaTrackerAttr, {{2, 0.25}}));
    trackers.ApplyAttribute(t);
    // The tracker is applied at 11, in "Two\r", so the paragraph strand's run there must survive
    // the save.
    ASSERT_EQ(fModel->ApplyAttributes(11, 1, trackers, kParaAttrStrandBoss), kSuccess);
    const std::string before = State(fModel);
    const UID story = ::GetUID(fModel);
    const std::string path = (std::filesystem::temp_directory_path() / "corvane-text-story.crv").string();
    InterfacePtr<IDocument> doc(DB(), fDoc.GetUID(), UseDefaultIID());
    ASSERT_EQ(fSession.Application()->SaveDocumentAs(doc, path), kSuccess);
    // Both references to the document's objects are dropped before the document is closed.
    doc.reset();
    fModel.reset();
    ASSERT_EQ(fSession.Application()->CloseDocument(fSession.Application()->GetFrontDocument()), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(fSession.Application()->OpenDocument(path, &reopened), kSuccess);
    // The story is looked up under its old UID in the reopened document's database.
    InterfacePtr<ITextModel> model(reopened.GetDataBase(), story, UseDefaultIID());
    ASSERT_TRUE(model);
    EXPECT_EQ(State(model), before);
    InterfacePtr<IStoryList> stories(reopened.GetDataBase(), reopened.GetUID(), UseDefaultIID());
    EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(0), story);
    std::remove(path.c_str());

    // Damaged story data: refused with an error, and the story stays a valid (empty) story.
    host::db::MemoryWriteStream w;
    InterfacePtr<ITextModel> scratch(static_cast<ITextModel*>(CreateObject(kTextStoryBoss, IID_ITEXTMODEL)));
    const Boss* boss = model->GetBossObject();
    // Writes only the text model implementation of the saved story into memory, through its boss
    // entry's readWrite.
    for (const Boss::Entry& e : boss->GetEntries())
        if (e.iid == IID_ITEXTMODEL) e.factory->readWrite(e.impl, &w, e.implID);
    std::vector<uint8> bytes = w.TakeBytes();
    // Each cut keeps only the first cut bytes. Every short read must set the stream's error and
    // leave the scratch story at length 1, each read starting anew.
    for (size_t cut : {size_t(0), size_t(9), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        host::db::MemoryReadStream r(bytes.data(), cut);
        for (const Boss::Entry& e : scratch->GetBossObject()->GetEntries())
            if (e.iid == IID_ITEXTMODEL) e.factory->readWrite(e.impl, &r, e.implID);
        EXPECT_TRUE(r.HasError());
        EXPECT_EQ(scratch->TotalLength(), 1);
    }
    std::vector<uint8> bad = bytes;
    bad[6] = 0x7F;  // the thread count (bytes 4..7): a count larger than the stream
    bad[7] = 0x7F;
    host::db::MemoryReadStream r(bad);
    for (const Boss::Entry& e : scratch->GetBossObject()->GetEntries())
        if (e.iid == IID_ITEXTMODEL) e.factory->readWrite(e.impl, &r, e.implID);
    EXPECT_TRUE(r.HasError());
    EXPECT_EQ(scratch->TotalLength(), 1);
}

// An attribute whose plug-in is missing is kept as it was read and written back unchanged; the story around
// it reads normally.
TEST(AttrStreamTest, AttributesOfAMissingPlugInRoundTripUnchanged) {
    HostSession session;
    host::db::MemoryWriteStream w;
    ClassID unknown{0x7F0AFFFF};
    // Builds one attribute frame by hand: its class, a frame count of 1, the implementation, the
    // data length and 3 data bytes.
    w.XferClassID(unknown);
    int32 frames = 1, len = 3;
    ImplementationID impl{0x7F0AFFFF};
    w.XferInt32(frames);
    w.XferImplementationID(impl);
    w.XferInt32(len);
    uint8 data[3] = {1, 2, 3};
    w.XferBytes(data, 3);
    const std::vector<uint8> bytes = w.TakeBytes();

    host::db::MemoryReadStream r(bytes);
    InterfacePtr<IPMUnknown> attr(host::text::AttrStream::ReadAttr(&r));
    ASSERT_TRUE(attr);
    EXPECT_FALSE(r.HasError());
    // The attribute gives back exactly the bytes it was read from.
    EXPECT_EQ(host::text::AttrStream::Bytes(attr), bytes);

    // A frame longer than what is left is refused.
    std::vector<uint8> cut(bytes.begin(), bytes.end() - 1);
    // Dropping the last byte leaves 2 data bytes against a stated length of 3.
    host::db::MemoryReadStream bad(cut);
    EXPECT_EQ(host::text::AttrStream::ReadAttr(&bad), nullptr);
    EXPECT_TRUE(bad.HasError());
}

// Tab stops are checked when made, kept sorted, compared by value, and stream back as they were; stops read from
// data that could not have been written (a count past its end or the limit, stops out of order or out of range)
// are not taken.
TEST(AttrStreamTest, TabStopsAreCheckedSortedAndRoundTrip) {
    HostSession session;
    using T = TextTabStop;
    // The positions 200, 50 and 120 are out of order, so creation must sort them to 50, 120, 200.
    const std::vector<T> stops = {{200, T::kRight, '.', '.'}, {50, T::kLeft, 0, '.'}, {120, T::kDecimal, 0, ','}};
    InterfacePtr<IPMUnknown> attr(TextAttr::CreateTabStops(kTextAttrTabStopsBoss, stops));
    ASSERT_TRUE(attr);
    InterfacePtr<ITextAttrTabStops> tabs(attr, UseDefaultIID());
    const std::vector<T> sorted = {stops[1], stops[2], stops[0]};
    EXPECT_EQ(tabs->GetTabStops(), sorted);
    // The same stops given already sorted compare equal, and a single stop does not.
    InterfacePtr<IPMUnknown> same(TextAttr::CreateTabStops(kTextAttrTabStopsBoss, sorted));
    InterfacePtr<IPMUnknown> other(TextAttr::CreateTabStops(kTextAttrTabStopsBoss, {stops[0]}));
    EXPECT_TRUE(TextAttr::AreEqual(attr, same));
    EXPECT_FALSE(TextAttr::AreEqual(attr, other));

    // Refused are a negative position, a position of 9000, alignment 4, a third field of 9, a
    // fourth field of 0, and one stop more than kMaxStops.
    for (const std::vector<T>& bad : {std::vector<T>{{-1, T::kLeft, 0, '.'}}, std::vector<T>{{9000, T::kLeft, 0, '.'}},
                                      std::vector<T>{{10, T::Alignment(4), 0, '.'}},
                                      std::vector<T>{{10, T::kLeft, 9, '.'}}, std::vector<T>{{10, T::kLeft, 0, 0}},
                                      std::vector<T>(ITextAttrTabStops::kMaxStops + 1, T{10, T::kLeft, 0, '.'})}) {
        EXPECT_EQ(TextAttr::CreateTabStops(kTextAttrTabStopsBoss, bad), nullptr) << bad.size();
    }

    const std::vector<uint8> bytes = host::text::AttrStream::Bytes(attr);
    {
        host::db::MemoryReadStream r(bytes);
        InterfacePtr<IPMUnknown> back(host::text::AttrStream::ReadAttr(&r));
        ASSERT_TRUE(back);
        EXPECT_FALSE(r.HasError());
        EXPECT_TRUE(TextAttr::AreEqual(back, attr));
    }
    // The stops' data starts after the class, the frame count, the implementation and the frame's length.
    const size_t data = 4 + 4 + 4 + 4;
    // Overwrites n bytes at the given offset in a copy of the bytes and reads it back. It is true
    // if nothing is read, the stream fails, or no stops come back.
    auto damaged = [&](size_t at, const void* value, size_t n) {
        std::vector<uint8> b = bytes;
        std::memcpy(b.data() + at, value, n);
        host::db::MemoryReadStream r(b);
        InterfacePtr<IPMUnknown> back(host::text::AttrStream::ReadAttr(&r));
        InterfacePtr<ITextAttrTabStops> read(back, UseDefaultIID());
        return !read || r.HasError() || read->GetTabStops().empty();
    };
    const int32 huge = 1 << 30, tooMany = ITextAttrTabStops::kMaxStops + 1;
    const double outOfOrder = 500, outOfRange = -4;
    const int16 alignment = 9;
    // Each stop is an 8-byte position, a 2-byte alignment and two 4-byte fields: 18 bytes. The
    // first stop starts after the 4-byte count.
    const size_t stop = 8 + 2 + 4 + 4;
    // A count of 1 << 30 stops is far more than the stream holds.
    EXPECT_TRUE(damaged(data, &huge, 4));
    EXPECT_TRUE(damaged(data, &tooMany, 4));
    // 500 for the first stop puts it after the second stop at 120.
    EXPECT_TRUE(damaged(data + 4, &outOfOrder, 8));
    // The second stop's position becomes -4.
    EXPECT_TRUE(damaged(data + 4 + stop, &outOfRange, 8));
    // Alignment 9 is written over the first stop's alignment.
    EXPECT_TRUE(damaged(data + 4 + 8, &alignment, 2));
    const double fine = 40;
    // 40 still comes before 120, so the data is taken.
    EXPECT_FALSE(damaged(data + 4, &fine, 8));
}
