// Document traversal: the workspace of a database; the spreads, frames, text frames and stories of a
// document; the paragraphs that make up a text range; the paragraph and contents styles that exist; the page
// items anchored in text. The walks change nothing and open no command; nothing is cached between calls.
//
// Operations that return an ErrorCode answer 0 when the walk ran and 1 when an argument is missing or a host
// object the walk starts from cannot be had. Output containers are appended to unless an operation says
// otherwise; what was appended before a failure stays.
#pragma once

#include "base/K2Vector.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>
#include <type_traits>
#include <utility>

class IDataBase;
class IDocument;
class IHierarchy;
class IWorkspace;

namespace larchmoss {

// A piece of a paragraph inside a walked range and the UID of its paragraph style.
using ParagraphPiece = std::pair<Host::TextRange, UID>;

// The ranges a repair changes, each with the mark that ends its story thread when it stops just short of it and
// holds text of the thread's last paragraph. The searches hand out a thread without that mark; but a mark
// carries its paragraph's values as every other one does, and its size and leading count for the last line's
// height: a repair that left it would set that line otherwise than the same repair of the whole story.
K2Vector<Host::TextRange> WithThreadEnds(const K2Vector<Host::TextRange>& ranges);

// Receives every paragraph piece with its style.
class handleFoundParagraphAllStylesFunctor {
public:
    explicit handleFoundParagraphAllStylesFunctor(K2Vector<ParagraphPiece>& out) : fOut(out) {}
    void operator()(const Host::TextRange& piece, UID style) const { fOut.emplace_back(piece, style); }

private:
    K2Vector<ParagraphPiece>& fOut;
};

// Receives the pieces whose paragraph style is in a list of styles; every piece when the list is empty.
class handleFoundParagraphInStyleListFunctor {
public:
    handleFoundParagraphInStyleListFunctor(K2Vector<Host::TextRange>& out, const UIDList& styles)
        : fOut(out), fStyles(styles) {}
    void operator()(const Host::TextRange& piece, UID style) const {
        if (fStyles.IsEmpty() || fStyles.Contains(style)) fOut.push_back(piece);
    }

private:
    K2Vector<Host::TextRange>& fOut;
    UIDList fStyles;
};

// Given a text frame (a multi-column item), appends the text range the frame holds.
class getRangeFromTextFrameFunctor {
public:
    explicit getRangeFromTextFrameFunctor(K2Vector<Host::TextRange>& out) : fOut(out) {}
    void operator()(const UIDRef& textFrame) const;

private:
    K2Vector<Host::TextRange>& fOut;
};

class CORVANE_MODEL_EXPORT Accessors {
public:
    virtual ~Accessors() = default;

    // The session workspace for the session's database, a document's workspace for a document's database;
    // nil otherwise. One reference for the caller.
    IWorkspace* QueryWorkspaceFromDB(IDataBase* db) const;

    // The document's spreads in order.
    ErrorCode GetAllSpreadsFromDocument(const UIDRef& document, K2Vector<UIDRef>& out) const;
    // The frames on a spread's layers in order, each followed by the frames and groups inside it. A group
    // that lies directly on a layer is not listed itself; what it holds is.
    ErrorCode GetAllFramesOnSpread(const UIDRef& spread, K2Vector<UIDRef>& out) const;
    // The frames and groups below a page item (groups listed too), the frames anchored in a text frame's text
    // and what they hold.
    ErrorCode GetChildSplineItemsFromSplineItem(IHierarchy* item, K2Vector<UIDRef>* out) const;
    // The frames anchored in the text a text frame shows (in text order), each followed by what it holds.
    // The last frame of a story also lists the frames anchored in its overset text.
    ErrorCode GetChildSplineItemsFromTextFrame(IHierarchy* multiColumnItem, K2Vector<UIDRef>* out) const;
    // The frames anchored in [start, end) of a story, those in the cells of tables anchored there included.
    ErrorCode getOwnedItems(ITextModel* model, int32 start, int32 end, K2Vector<UIDRef>* out) const;
    // The frames anchored in the cells of a table (a table model).
    ErrorCode getOwnedItemsInTable(const UIDRef& table, K2Vector<UIDRef>* out) const;
    // The text frames (multi-column items) of a frame; nothing for a graphic frame.
    ErrorCode GetAllTextFramesOnFrame(const UIDRef& frame, K2Vector<UIDRef>& out) const;
    // The text ranges of every text frame on a spread, in the order of its frames.
    ErrorCode GetAllTextRangesOnSpread(const UIDRef& spread, K2Vector<Host::TextRange>& out) const;
    // Replaces `list` by the stories of the document that a user can edit, in the story list's order.
    ErrorCode GetAllStoriesOnDocument(const IDocument* document, UIDList& list) const;

    // The paragraph pieces of a range with their styles (the vector is emptied first). The first piece
    // starts at the range's start, the last ends at its end; a paragraph includes its paragraph mark.
    ErrorCode GetParagraphsInRange(const Host::TextRange& range, K2Vector<ParagraphPiece>& out) const;
    // The pieces whose paragraph style is in `styles` (every piece for an empty list); emptied first.
    ErrorCode GetParagraphsInRange(const Host::TextRange& range, const UIDList& styles,
                                   K2Vector<Host::TextRange>& out) const;
    // The shared paragraph walk: hands each piece and its paragraph style to `functor`; a functor that
    // answers a bool ends the walk by answering false.
    template <class Functor>
    ErrorCode getParagraphsInRange(const Host::TextRange& range, Functor&& functor) const;

    // The contents styles of the database's workspace.
    ErrorCode GetTOCStyles(IDataBase* db, UIDList& list) const;
    // The paragraph styles of the database's workspace in hierarchy order, without "[No paragraph style]".
    ErrorCode GetAllParagraphStyles(IDataBase* db, UIDList& list) const;
};

template <class Functor>
ErrorCode Accessors::getParagraphsInRange(const Host::TextRange& range, Functor&& functor) const {
    InterfacePtr<const ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kFailure;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return kFailure;
    const TextIndex start = range.IsValid() ? range.Start() : -1;
    const TextIndex end = range.IsValid() ? range.End() : -1;
    for (TextIndex position = start; position < end;) {
        int32 length = 0;
        const UID style = strand->GetStyleUID(position, &length);
        if (length < 1) break;
        const TextIndex pieceStart = std::max<TextIndex>(position, 0);
        const TextIndex pieceEnd = std::max(std::min(position + length, end), pieceStart);
        const Host::TextRange piece(model, RangeData(pieceStart, pieceEnd));
        if constexpr (std::is_same_v<std::invoke_result_t<Functor&, const Host::TextRange&, UID>, bool>) {
            if (!functor(piece, style)) break;
        } else {
            functor(piece, style);
        }
        position += length;
    }
    return kSuccess;
}

}  // namespace larchmoss
