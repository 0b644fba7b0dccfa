// The text model of a story (ITextModel 0x202 on kTextStoryBoss, a persistent object of a document).
//
// Text is UTF-32, one index per code point. A story holds story threads one after the other: the primary
// text first (its dictionary is the story itself), then the text of footnotes and table cells stored behind
// it (their dictionaries are the footnote reference or table objects). Every thread ends with a paragraph
// mark U+000D, so paragraphs and attribute runs never cross threads.
//
// Every query is total: an index of -1, -2, past the end, or a story without the asked thread answers
// "none" (0, -1, false) and never asserts.
//
// Changes: the editing operations below change the story and, while a command or sequence is open, record
// a fine-grained inverse in the journal (Journal::Record), so abort, undo and redo cost in proportion to the
// change. Outside a command they are not undoable (documents built by the host itself). Plug-ins change text
// through the commands (ITextModelCmds, ITextAttrUtils), not through these calls.
//
// Damage: every change, and every undo, redo or rollback of one, tells the listeners the first changed
// index and the change of length.
#pragma once

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"

#include <string>

class AttributeBossList;
class ITextModel;

namespace TextChar {
constexpr textchar kParagraphMark = 0x000D;
constexpr textchar kLineFeed = 0x000A;
constexpr textchar kLineSeparator = 0x2028;
constexpr textchar kTab = 0x0009;
constexpr textchar kTableAnchor = 0x0016;
constexpr textchar kTableContinuation = 0x0017;
constexpr textchar kObject = 0xFFFC;  // footnote reference, anchored object
constexpr textchar kSoftHyphen = 0x00AD;
// Spaces (Unicode space separators), tab, paragraph mark and forced breaks.
bool IsWhiteSpace(textchar c);
}  // namespace TextChar

// One story thread: [start, end) in the story, end exclusive (the thread's final paragraph mark is at end-1).
struct StoryThreadInfo {
    TextIndex start = -1;
    TextIndex end = -1;
    UID dictUID;         // the thread's dictionary: the story's own UID for the primary thread
    int32 key = -1;      // the thread's key within its dictionary (0 for the primary thread)
    int32 ordinal = -1;  // position among the story's threads (0 = primary)
    int32 Span() const { return end - start; }
};

// Composition listens here (one listener per story). Listeners are not owned; remove before going away.
class ITextModelListener {
public:
    virtual ~ITextModelListener() = default;
    // Text or attributes changed. After the change, the changed stretch runs from `start` for `length`
    // characters (0 for a pure deletion); `delta` is the change of the story's total length. An attribute
    // change has delta 0.
    virtual void TextChanged(const ITextModel* model, TextIndex start, int32 length, int32 delta) = 0;
    // The story object is being destroyed (database closing); the listener is removed.
    virtual void ModelGoing(const ITextModel* model) {}
};

class ITextModel : public IPMUnknown {
public:
    enum { kDefaultIID = 0x202 };

    // ---- Lengths and characters -------------------------------------------------------------------------
    // Length of all threads together (primary text and the text behind it).
    virtual int32 TotalLength() const = 0;
    // Length of the primary thread, its final paragraph mark included.
    virtual int32 GetPrimaryStoryThreadSpan() const = 0;
    // The character at `index`; 0 when there is none.
    virtual textchar GetChar(TextIndex index) const = 0;
    // Appends the characters of [start, start + length) that exist to `out`; returns how many.
    virtual int32 CopyText(TextIndex start, int32 length, std::u32string& out) const = 0;

    // ---- Paragraphs ---------------------------------------------------------------------------------------
    // The paragraph holding `index` (its paragraph mark included): start and length. False when none.
    virtual bool16 GetParagraph(TextIndex index, TextIndex* start, int32* length) const = 0;
    virtual int32 CountParagraphs() const = 0;
    // The n-th paragraph of the story (0-based, in text order): start and length; false past the last. The number
    // of the paragraph holding `index`, -1 outside the story. Both take a time that grows with the logarithm of the
    // paragraphs' count.
    virtual bool16 GetNthParagraph(int32 n, TextIndex* start, int32* length) const = 0;
    virtual int32 GetParagraphNumber(TextIndex index) const = 0;

    // ---- Story threads -------------------------------------------------------------------------------------
    virtual int32 CountStoryThreads() const = 0;
    virtual bool16 GetNthStoryThread(int32 n, StoryThreadInfo* info) const = 0;
    // The thread holding `index`; false for an index outside the story.
    virtual bool16 FindStoryThread(TextIndex index, StoryThreadInfo* info) const = 0;
    virtual bool16 FindStoryThreadByKey(UID dict, int32 key, StoryThreadInfo* info) const = 0;

    // ---- Strands ---------------------------------------------------------------------------------------------
    // Interface `iid` of the strand of class kCharAttrStrandBoss, kParaAttrStrandBoss, kOwnedItemStrandBoss or
    // kWaxStrandBoss, with a reference; nil for another class or a missing interface.
    virtual IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const = 0;

    // ---- The story's frame list (a layout object); kInvalidUID when none ------------------------------------
    virtual UID GetFrameListUID() const = 0;
    virtual void SetFrameListUID(UID frameList) = 0;

    // ---- Listeners -------------------------------------------------------------------------------------------
    virtual void AddListener(ITextModelListener* listener) = 0;
    virtual void RemoveListener(ITextModelListener* listener) = 0;

    // ---- Editing (see the header comment) ---------------------------------------------------------------------
    // Inserts `text` before `at` (0 <= at < TotalLength; inserting at the very end is refused because every
    // thread ends with its paragraph mark). The new characters take `charAttrs` as their character overrides
    // when given; otherwise the overrides of the character before `at` in the same thread that continue
    // through typing (IAttrReport::AutomaticContinuation). Paragraph marks in `text` split the paragraph:
    // the new paragraphs take the paragraph style and paragraph overrides of the paragraph at `at`.
    virtual ErrorCode Insert(TextIndex at, std::u32string text, const AttributeBossList* charAttrs = nullptr) = 0;
    // Deletes [start, start + length). Refused (kThreadEndError) when it would remove the paragraph mark that
    // ends a thread; a range crossing threads is refused too. Deleting a paragraph mark joins two paragraphs:
    // the joined paragraph keeps the attributes of the later one (a paragraph's attributes ride on its mark).
    virtual ErrorCode Delete(TextIndex start, int32 length) = 0;
    // Replaces [start, start + length) by `text`; the new text takes the character overrides of the first
    // replaced character that survive a replace (IAttrReport::SurvivesReplace).
    virtual ErrorCode Replace(TextIndex start, int32 length, const std::u32string& text) = 0;
    // Inserts one character (U+FFFC, U+0016...) that owns the object `item` of class `itemClass`.
    virtual ErrorCode InsertOwnedItem(TextIndex at, textchar ch, UID item, ClassID itemClass) = 0;

    // Applies the attributes of `attrs` as local overrides on [start, start + length) of `strand`, replacing
    // overrides of the same classes. On the paragraph strand the range widens to the whole paragraphs it
    // touches (an insertion point: its paragraph). Attributes of the other strand in the list are refused
    // (kWrongStrandError); the applied objects become immutable.
    virtual ErrorCode ApplyAttributes(TextIndex start, int32 length, const AttributeBossList& attrs,
                                      ClassID strand) = 0;
    // Removes the local overrides of `classes` (all overrides when empty) on the range, so the text falls
    // back to its style's values. Paragraph strand: whole paragraphs.
    virtual ErrorCode ClearOverrides(TextIndex start, int32 length, const K2Vector<ClassID>& classes,
                                     ClassID strand) = 0;
    // Applies a paragraph style (kInvalidUID: the root style) to the paragraphs the range touches. With
    // clearOverrides, the paragraph overrides (and the character overrides of those paragraphs) are removed,
    // except attributes that last through a style change (IAttrReport::LastsThroughStyleChange).
    virtual ErrorCode ApplyParagraphStyle(TextIndex start, int32 length, UID style, bool16 clearOverrides) = 0;

    // Adds a story thread behind the existing ones (at thread ordinal `atOrdinal` when 1 <= atOrdinal <=
    // CountStoryThreads()) holding `text`, to which a final paragraph mark is added when missing. Its
    // paragraphs take `paraStyle` (0: the root style). Returns the thread's start, or -1 when the dictionary
    // and key exist already, dict is 0, or the key is negative.
    virtual TextIndex NewStoryThread(UID dict, int32 key, const std::u32string& text, UID paraStyle,
                                     int32 atOrdinal = -1) = 0;
    // Removes a thread and its text (not the primary one).
    virtual ErrorCode DeleteStoryThread(UID dict, int32 key) = 0;
};

namespace TextModelUtils {
// The paragraph style UID of the paragraph holding `index` (the root style when the paragraph has none set);
// kInvalidUID when there is no such paragraph.
UID GetParagraphStyleAt(const ITextModel* model, TextIndex index);
// The story's text of [start, end) as UTF-8, for tests and diagnostics.
std::string GetUTF8(const ITextModel* model, TextIndex start, TextIndex end);
std::u32string FromUTF8(std::string_view utf8);
std::string ToUTF8(std::u32string_view text);
}  // namespace TextModelUtils
