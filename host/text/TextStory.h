// The story's ITextModel implementation (kTextStoryImpl). Internal to the text model; everybody else uses
// ITextModel.
#pragma once

#include "db/Journal.h"
#include "objmodel/CPMUnknown.h"
#include "text/ITextModel.h"
#include "text/StoryCore.h"

#include <array>
#include <memory>

class IPMStream;

namespace host::text {

// Mixed into strand implementations: the link to the story core, set when the story creates the strand.
class StrandPart {
public:
    virtual ~StrandPart() = default;
    // Moves the core pointer in and records which strand this part serves; parts are usable only
    // after this call, since Live reports false while fCore is empty.
    void Attach(StoryCorePtr core, ClassID strand) {
        fCore = std::move(core);
        fStrand = strand;
    }

protected:
    // True only when a core is attached and that core still reports itself alive, so a part keeps
    // answering safely after its story has been torn down.
    bool Live() const { return fCore && fCore->Alive(); }
    StoryCorePtr fCore;
    ClassID fStrand;
};

// The inline queries below dereference fCore without checking it, so they need the core in place
// before any caller reaches them.
class TextStory final : public CPMUnknown<ITextModel> {
public:
    explicit TextStory(IPMUnknown* boss);
    ~TextStory() override;
    void ReadWrite(IPMStream* s, ImplementationID id);
    const StoryCorePtr& Core() const { return fCore; }

    int32 TotalLength() const override { return fCore->data.Length(); }
    // Thread 0 is read as the primary thread, so its length is the span of the main story text,
    // which excludes the other threads that TotalLength counts.
    int32 GetPrimaryStoryThreadSpan() const override { return fCore->data.Thread(0).length; }
    textchar GetChar(TextIndex index) const override;
    int32 CopyText(TextIndex start, int32 length, std::u32string& out) const override;
    bool16 GetParagraph(TextIndex index, TextIndex* start, int32* length) const override;
    int32 CountParagraphs() const override { return fCore->data.Paras().Count(); }
    bool16 GetNthParagraph(int32 n, TextIndex* start, int32* length) const override;
    int32 GetParagraphNumber(TextIndex index) const override;
    // A thread count of at least one is assumed by GetPrimaryStoryThreadSpan, which reads
    // Thread(0) directly.
    int32 CountStoryThreads() const override { return fCore->data.ThreadCount(); }
    bool16 GetNthStoryThread(int32 n, StoryThreadInfo* info) const override;
    bool16 FindStoryThread(TextIndex index, StoryThreadInfo* info) const override;
    bool16 FindStoryThreadByKey(UID dict, int32 key, StoryThreadInfo* info) const override;
    IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const override;
    UID GetFrameListUID() const override { return fCore->frameList; }
    void SetFrameListUID(UID frameList) override;
    void AddListener(ITextModelListener* listener) override;
    void RemoveListener(ITextModelListener* listener) override;
    ErrorCode Insert(TextIndex at, std::u32string text, const AttributeBossList* charAttrs) override;
    ErrorCode Delete(TextIndex start, int32 length) override;
    ErrorCode Replace(TextIndex start, int32 length, const std::u32string& text) override;
    ErrorCode InsertOwnedItem(TextIndex at, textchar ch, UID item, ClassID itemClass) override;
    ErrorCode ApplyAttributes(TextIndex start, int32 length, const AttributeBossList& attrs, ClassID strand) override;
    ErrorCode ClearOverrides(TextIndex start, int32 length, const K2Vector<ClassID>& classes, ClassID strand) override;
    ErrorCode ApplyParagraphStyle(TextIndex start, int32 length, UID style, bool16 clearOverrides) override;
    TextIndex NewStoryThread(UID dict, int32 key, const std::u32string& text, UID paraStyle, int32 atOrdinal) override;
    ErrorCode DeleteStoryThread(UID dict, int32 key) override;

private:
    void Record(std::unique_ptr<host::db::JournalEntry> entry);
    ErrorCode ReplaceText(int32 thread, TextIndex pos, int32 len, Piece piece);
    bool FitsLimits(TextIndex pos, int32 len, const std::u32string& text) const;
    int32 EditableThread(TextIndex start, int32 length) const;
    Piece NewPiece(std::u32string text, TextIndex paraSource, AttrListPtr chars) const;
    AttrListPtr CharAttrsAt(TextIndex index) const;
    bool ParagraphSpan(TextIndex start, int32 length, TextIndex* pStart, TextIndex* pEnd) const;
    // ChangeChars and ChangeParas take a callable for the actual change, so the character and
    // paragraph attribute edits share one path.
    template <class F>
    ErrorCode ChangeChars(TextIndex start, int32 length, F&& change);
    template <class F>
    ErrorCode ChangeParas(TextIndex start, int32 length, F&& change);

    StoryCorePtr fCore;
    // The array is mutable, so const members such as QueryStrand may fill its four slots; each
    // slot holds a counted interface pointer.
    mutable std::array<InterfacePtr<IPMUnknown>, 4> fStrands;
};

}  // namespace host::text
