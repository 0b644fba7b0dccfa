/*
 * Walks a document's layout and text through host interfaces and appends what it finds to the
 * caller's vectors. GetAllTextRangesOnSpread chains the walks: GetAllFramesOnSpread goes from
 * spread to layers to items, GetAllTextFramesOnFrame picks each frame's text frames, and
 * getRangeFromTextFrameFunctor turns these into ranges. Anchored content is found by mutual
 * recursion: GetChildSplineItemsFromSplineItem enters groups, frames and text frames, and
 * GetChildSplineItemsFromTextFrame gathers anchors through getOwnedItems, which enters tables
 * through getOwnedItemsInTable. Style lookups start from QueryWorkspaceFromDB, and WithThreadEnds
 * widens ranges to their thread's final mark.
 */
#include "larchmoss/Accessors.h"

#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/IStoryThreads.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

namespace larchmoss {

// Works on a copy of the ranges; a range that fails any test is returned as given.
K2Vector<Host::TextRange> WithThreadEnds(const K2Vector<Host::TextRange>& ranges) {
    K2Vector<Host::TextRange> out = ranges;
    for (Host::TextRange& range : out) {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        StoryThreadInfo thread;
        // A range is widened only when it is valid and non-empty, its thread is found, and it ends
        // exactly one before the thread's end, that is, just before the final mark.
        if (!model || !range.IsValid() || range.End() <= range.Start() ||
            !model->FindStoryThread(range.Start(), &thread) || range.End() != thread.end - 1)
            continue;
        // The paragraph the mark ends must have text in the range (not be an empty one the range stops before).
        TextIndex start = -1;
        int32 length = 0;
        // For a thread [0,100) whose last paragraph is [80,100), range [40,99) becomes [40,100).
        // If the last paragraph is only the mark at [99,100), its start 99 is not below 99, and
        // the range stays.
        if (model->GetParagraph(thread.end - 1, &start, &length) && start < range.End() && start + length == thread.end)
            range = Host::TextRange(model, RangeData(range.Start(), thread.end));
    }
    return out;
}

namespace {

// A group is found by the type utilities and a frame by its spline-item class. Without a database,
// only the group test can succeed.
bool IsGroupOrFrame(IPageItemTypeUtils* types, const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    return types->IsGroup(item) || (db && db->GetClass(item.GetUID()) == kSplineItemBoss);
}

}  // namespace

// The range is [TextStart, TextStart + TextSpan) in the frame's model. A frame without a text
// model adds nothing.
void getRangeFromTextFrameFunctor::operator()(const UIDRef& textFrame) const {
    InterfacePtr<IMultiColumnTextFrame> frame(textFrame, UseDefaultIID());
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return;
    fOut.push_back(Host::TextRange(model, RangeData(frame->TextStart(), frame->TextStart() + frame->TextSpan())));
}

// The root object is tried as a workspace first, which answers for the session database. Otherwise
// the root must be a document, whose workspace is made from the database that its UIDRef names. A
// null db, or a root that is neither, gives nullptr.
IWorkspace* Accessors::QueryWorkspaceFromDB(IDataBase* db) const {
    if (!db) return nullptr;
    const UID root = db->GetRootUID();
    if (auto* workspace = static_cast<IWorkspace*>(db->Instantiate(root, IID_IWORKSPACE))) return workspace;
    InterfacePtr<IDocument> document(db, root, UseDefaultIID());
    if (!document) return nullptr;
    const UIDRef ws = document->GetDocWorkSpace();
    return static_cast<IWorkspace*>(InstantiateObject(ws.GetDataBase(), ws.GetUID(), IID_IWORKSPACE));
}

// Without a database or a spread list the call fails and appends nothing. The walk stops at the
// first invalid spread UID, keeps the spreads before it, and still answers kSuccess.
ErrorCode Accessors::GetAllSpreadsFromDocument(const UIDRef& document, K2Vector<UIDRef>& out) const {
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    if (!document.GetDataBase() || !spreads) return kFailure;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        const UID spread = spreads->GetNthSpreadUID(i);
        if (!spread.IsValid()) break;
        out.emplace_back(document.GetDataBase(), spread);
    }
    return kSuccess;
}

// The spread's children are taken as layers, and the layers' children as page items. An item
// without a hierarchy is skipped. A spline item is listed before what it holds, a group is entered
// but not listed, and other items are passed over.
ErrorCode Accessors::GetAllFramesOnSpread(const UIDRef& spread, K2Vector<UIDRef>& out) const {
    InterfacePtr<IHierarchy> spreadHierarchy(spread, UseDefaultIID());
    Utils<IPageItemTypeUtils> types;
    if (!spreadHierarchy || !types) return kFailure;
    IDataBase* db = spread.GetDataBase();
    for (int32 l = 0; l < spreadHierarchy->GetChildCount(); ++l) {
        InterfacePtr<IHierarchy> layer(spreadHierarchy->QueryChild(l));
        if (!layer) continue;
        for (int32 i = 0; i < layer->GetChildCount(); ++i) {
            InterfacePtr<IHierarchy> item(layer->QueryChild(i));
            if (!item) continue;
            const UIDRef ref(db, layer->GetChildUID(i));
            // A frame or group whose content cannot all be walked still lists what was found in it; the walk
            // of the spread goes on with the next item.
            if (db->GetClass(ref.GetUID()) == kSplineItemBoss) {
                out.push_back(ref);
                (void)GetChildSplineItemsFromSplineItem(item, &out);
            } else if (types->IsGroup(ref)) {
                (void)GetChildSplineItemsFromSplineItem(item, &out);
            }
        }
    }
    return kSuccess;
}

// A child without a hierarchy, a missing database, or a failure deeper down ends the walk with
// kFailure; what was appended stays. Groups and frames are listed and then entered, text frames
// add what their text anchors, and other children are passed over.
ErrorCode Accessors::GetChildSplineItemsFromSplineItem(IHierarchy* item, K2Vector<UIDRef>* out) const {
    Utils<IPageItemTypeUtils> types;
    if (!item || !out || !types) return kFailure;
    IDataBase* db = ::GetDataBase(item);
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (!child || !db) return kFailure;
        const UIDRef ref(db, item->GetChildUID(i));
        if (IsGroupOrFrame(types.get(), ref)) {
            out->push_back(ref);
            if (GetChildSplineItemsFromSplineItem(child, out) != kSuccess) return kFailure;
        } else if (db->GetClass(ref.GetUID()) == kMultiColumnItemBoss) {
            if (GetChildSplineItemsFromTextFrame(child, out) != kSuccess) return kFailure;
        }
    }
    return kSuccess;
}

ErrorCode Accessors::GetChildSplineItemsFromTextFrame(IHierarchy* multiColumnItem, K2Vector<UIDRef>* out) const {
    if (!multiColumnItem || !out) return kFailure;
    InterfacePtr<IMultiColumnTextFrame> frame(multiColumnItem, UseDefaultIID());
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    if (!frame || !model || !frames) return kFailure;
    const int32 span = frame->TextSpan();
    // A frame that shows no text answers kSuccess and adds nothing.
    if (span == 0) return kSuccess;
    const TextIndex start = frame->TextStart();
    // The last frame also holds the anchors of the overset text, up to (not including) the final mark.
    const bool last = frames->GetFrameIndexContaining(start) == frames->GetFrameCount() - 1;
    // A last frame starting at 500 in a primary thread 1200 long walks [500,1199). A middle frame
    // at 500 with span 300 walks [500,800).
    const TextIndex end = last ? model->GetPrimaryStoryThreadSpan() - 1 : start + span;
    K2Vector<UIDRef> anchored;
    if (getOwnedItems(model, start, end, &anchored) != kSuccess) return kFailure;
    // The anchored frames go into `out` as one block; what each one holds is appended after the
    // whole block.
    out->insert(out->end(), anchored.begin(), anchored.end());
    ErrorCode result = kSuccess;
    // A frame that cannot be walked makes the result kFailure, but the other frames are still
    // walked.
    for (const UIDRef& ref : anchored) {
        InterfacePtr<IHierarchy> hierarchy(ref, UseDefaultIID());
        if (!ref.GetDataBase() || !hierarchy || GetChildSplineItemsFromSplineItem(hierarchy, out) != kSuccess)
            result = kFailure;
    }
    return result;
}

ErrorCode Accessors::getOwnedItems(ITextModel* model, int32 start, int32 end, K2Vector<UIDRef>* out) const {
    // end == start is an empty walk, not a failure.
    if (end < start || !model || !out) return kFailure;
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!db || !owned) return kFailure;
    K2Vector<OwnedItemData> items;
    owned->CollectOwnedItems(start, end - start, &items);
    // Only an anchored object whose first child is a spline item adds anything, and it is that
    // child that is listed. An anchored object without a hierarchy, or a table frame without a
    // table model, ends the loop; the call still answers kSuccess with what was listed.
    for (const OwnedItemData& item : items) {
        if (item.cls == kAnchoredObjectBoss) {
            InterfacePtr<IHierarchy> anchored(db, item.uid, UseDefaultIID());
            if (!anchored) break;
            if (anchored->GetChildCount() > 0 && db->GetClass(anchored->GetChildUID(0)) == kSplineItemBoss)
                out->emplace_back(db, anchored->GetChildUID(0));
        } else if (item.cls == kTableFrameBoss) {
            InterfacePtr<ITableFrame> tableFrame(db, item.uid, UseDefaultIID());
            const UIDRef table = tableFrame ? tableFrame->GetModelRef() : UIDRef();
            InterfacePtr<ITableModel> tableModel(table, UseDefaultIID());
            if (!tableModel) break;
            // The table model is there; a table whose text cannot be had anchors nothing to list, and the walk
            // of the story goes on.
            (void)getOwnedItemsInTable(table, out);
        }
    }
    return kSuccess;
}

// Each cell's content thread gives a span in the table's text model, and getOwnedItems walks that
// span, so tables anchored inside cells are entered too. The walk stops at the first cell without
// a thread or with a negative start.
ErrorCode Accessors::getOwnedItemsInTable(const UIDRef& table, K2Vector<UIDRef>* out) const {
    InterfacePtr<ITableModel> tableModel(table, UseDefaultIID());
    InterfacePtr<ITableTextModel> tableText(table, UseDefaultIID());
    InterfacePtr<ITextModel> model(tableText ? tableText->QueryTextModel() : nullptr);
    if (!out || !table.GetDataBase() || !tableModel || !model) return kFailure;
    for (int32 n = 0; n < tableModel->GetCellCount(); ++n) {
        InterfacePtr<ITextStoryThread> thread(tableModel->QueryCellContentThread(tableModel->GetNthCell(n)));
        if (!thread || thread->GetTextStart() < 0) break;
        // A cell whose text cannot be walked anchors nothing to list; the other cells are still walked.
        (void)getOwnedItems(model, thread->GetTextStart(), thread->GetTextEnd(), out);
    }
    return kSuccess;
}

// Only direct children are looked at, and each one with a multi-column text frame interface is
// listed. The walk stops at the first invalid child UID.
ErrorCode Accessors::GetAllTextFramesOnFrame(const UIDRef& frame, K2Vector<UIDRef>& out) const {
    InterfacePtr<IHierarchy> hierarchy(frame, UseDefaultIID());
    if (!frame.GetDataBase() || !hierarchy) return kFailure;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
        const UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(i));
        if (!child.GetUID().IsValid()) break;
        if (InterfacePtr<IMultiColumnTextFrame> text(child, UseDefaultIID()); text) out.push_back(child);
    }
    return kSuccess;
}

// Only a failure of the frame walk makes this call fail. Ranges are added only after all the
// frames and text frames are gathered.
ErrorCode Accessors::GetAllTextRangesOnSpread(const UIDRef& spread, K2Vector<Host::TextRange>& out) const {
    K2Vector<UIDRef> frames;
    if (GetAllFramesOnSpread(spread, frames) != kSuccess) return kFailure;
    K2Vector<UIDRef> textFrames;
    // A frame without a hierarchy holds no text frames: it adds nothing, and the other frames are still read.
    for (const UIDRef& frame : frames) (void)GetAllTextFramesOnFrame(frame, textFrames);
    const getRangeFromTextFrameFunctor rangeOf(out);
    for (const UIDRef& textFrame : textFrames) rangeOf(textFrame);
    return kSuccess;
}

ErrorCode Accessors::GetAllStoriesOnDocument(const IDocument* document, UIDList& list) const {
    if (!document) return kFailure;
    // The list is replaced before the story list is asked for, so a document without a story list
    // leaves `list` empty on its database, and the call fails.
    list = UIDList(::GetDataBase(document));
    InterfacePtr<IStoryList> stories(document, UseDefaultIID());
    if (!stories) return kFailure;
    for (int32 n = 0; n < stories->GetUserAccessibleStoryCount(); ++n)
        list.Append(stories->GetNthUserAccessibleStoryUID(n));
    return kSuccess;
}

ErrorCode Accessors::GetParagraphsInRange(const Host::TextRange& range, K2Vector<ParagraphPiece>& out) const {
    out.clear();
    // The all-styles functor answers nothing, so the walk always covers the whole range.
    return getParagraphsInRange(range, handleFoundParagraphAllStylesFunctor(out));
}

ErrorCode Accessors::GetParagraphsInRange(const Host::TextRange& range, const UIDList& styles,
                                          K2Vector<Host::TextRange>& out) const {
    out.clear();
    // The style-list functor keeps its own copy of `styles`; it too answers nothing, so the whole
    // range is walked.
    return getParagraphsInRange(range, handleFoundParagraphInStyleListFunctor(out, styles));
}

// A database without a workspace or a contents style list fails. Invalid style UIDs are passed
// over, and found styles are appended after what `list` already holds.
ErrorCode Accessors::GetTOCStyles(IDataBase* db, UIDList& list) const {
    InterfacePtr<IWorkspace> workspace(QueryWorkspaceFromDB(db));
    InterfacePtr<ITOCStyleList> styles(workspace, UseDefaultIID());
    if (!styles) return kFailure;
    for (int32 i = 0; i < styles->GetNumTOCStyles(); ++i)
        if (const UID style = styles->GetNthTOCStyle(i); style.IsValid()) list.Append(style);
    return kSuccess;
}

// The descendants of the root style-group hierarchy that have style info are gathered. Each is
// kept only when it has a database, a hierarchy and style info, does not carry the root style's
// name, and is a paragraph style. A missing root hierarchy gives nothing, with kSuccess.
ErrorCode Accessors::GetAllParagraphStyles(IDataBase* db, UIDList& list) const {
    InterfacePtr<IWorkspace> workspace(QueryWorkspaceFromDB(db));
    InterfacePtr<IStyleGroupManager> manager(workspace, IID_IPARASTYLEGROUPMANAGER);
    if (!manager) return kFailure;
    InterfacePtr<IStyleGroupHierarchy> root(db, manager->GetRootHierarchyUID(), UseDefaultIID());
    UIDList found(db);
    if (root) root->GetDescendants(&found, IID_ISTYLEINFO);
    for (int32 i = 0; i < found.Length(); ++i) {
        const UIDRef ref = found.GetRef(i);
        InterfacePtr<IStyleGroupHierarchy> member(ref, UseDefaultIID());
        InterfacePtr<IStyleInfo> info(ref, UseDefaultIID());
        if (!ref.GetDataBase() || !member || !info) continue;
        if (info->GetName() == PMString(kRootParaStyleName)) continue;
        if (info->GetStyleKind() == IStyleInfo::kParagraphStyle) list.Append(ref.GetUID());
    }
    return kSuccess;
}

}  // namespace larchmoss
