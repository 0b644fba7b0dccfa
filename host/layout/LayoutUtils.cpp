// Layout services on the utilities object, the layout commands, and helpers for reaching composition.
#include "layout/ILayoutUtils.h"

#include "layout/IHierarchy.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "layout/LayoutInternal.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>

namespace host::layout {

// Uses the middle of `bounds`, moved into spread coordinates: bounds (0,0,100,50) give the point
// (50,25) before the transform.
UID PageUnderMiddle(const ISpread* spread, const PMMatrix& innerToSpread, const PMRect& bounds) {
    if (!spread) return kInvalidUID;
    return spread->GetPageAt(innerToSpread.Transform(
        PMPoint((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2)));
}

namespace {

// The page item (spline or group) an object belongs to: itself, or the spline above a text item or column.
UID PageItemOf(IDataBase* db, UID uid) {
    // Walks up at most 8 parents and stops at the first spline, group or page. A column reaches
    // its spline in two steps, through the multi-column item. It gives kInvalidUID when no such
    // item turns up, or a step has no hierarchy.
    for (int depth = 0; db && uid.IsValid() && depth < 8; ++depth) {
        const ClassID cls = db->GetClass(uid);
        if (cls == kSplineItemBoss || cls == kGroupItemBoss || cls == kPageBoss) return uid;
        InterfacePtr<IHierarchy> h(db, uid, UseDefaultIID());
        if (!h) break;
        uid = h->GetParentUID();
    }
    return kInvalidUID;
}

class LayoutUtilsImpl final : public CPMUnknown<ILayoutUtils> {
public:
    explicit LayoutUtilsImpl(IPMUnknown* boss) : CPMUnknown<ILayoutUtils>(boss) {}
    UID GetOwnerPageUID(const IHierarchy* item) const override {
        if (!item) return kInvalidUID;
        return GetOwnerPageRef(UIDRef(::GetDataBase(item), ::GetUID(item))).GetUID();
    }
    // A page owns itself. Any other item's page is the one under the middle of its geometry's
    // bounds. The identity matrix means those bounds are taken as spread coordinates.
    UIDRef GetOwnerPageRef(const UIDRef& ref) const override {
        IDataBase* db = ref.GetDataBase();
        const UID item = PageItemOf(db, ref.GetUID());
        if (!item.IsValid()) return UIDRef();
        if (db->GetClass(item) == kPageBoss) return UIDRef(db, item);
        InterfacePtr<IHierarchy> h(db, item, UseDefaultIID());
        InterfacePtr<IGeometry> g(db, item, UseDefaultIID());
        InterfacePtr<ISpread> spread(db, h ? h->GetSpreadUID() : kInvalidUID, UseDefaultIID());
        if (!g || !spread) return UIDRef();
        const UID page = PageUnderMiddle(spread, PMMatrix(), g->GetBounds());
        return page.IsValid() ? UIDRef(db, page) : UIDRef();
    }
};
CREATE_PMINTERFACE(LayoutUtilsImpl, kLayoutUtilsImpl);

class PageItemTypeUtils final : public CPMUnknown<IPageItemTypeUtils> {
public:
    explicit PageItemTypeUtils(IPMUnknown* boss) : CPMUnknown<IPageItemTypeUtils>(boss) {}
    // A group gives kGroup. A spline whose first child has IMultiColumnTextFrame gives kTextFrame,
    // and any other spline kGraphicFrame. Invalid UIDs and every other class give kOther.
    int32 GetPageItemType(const UIDRef& item) const override {
        IDataBase* db = item.GetDataBase();
        if (!db || !db->IsValidUID(item.GetUID())) return kOther;
        const ClassID cls = db->GetClass(item.GetUID());
        if (cls == kGroupItemBoss) return kGroup;
        if (cls != kSplineItemBoss) return kOther;
        InterfacePtr<IHierarchy> h(db, item.GetUID(), UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> mc(db, h ? h->GetChildUID(0) : kInvalidUID, UseDefaultIID());
        return mc ? kTextFrame : kGraphicFrame;
    }
    bool16 IsGroup(const UIDRef& item) const override { return GetPageItemType(item) == kGroup; }
    bool16 IsTextFrame(const UIDRef& item) const override { return GetPageItemType(item) == kTextFrame; }
    // An item counts as on a master page when the spread it belongs to is of the master spread
    // class.
    bool16 IsOnMasterPage(const IHierarchy* item) const override {
        if (!item) return kFalse;
        IDataBase* db = ::GetDataBase(item);
        const UID spread = item->GetSpreadUID();
        return db && spread.IsValid() && db->GetClass(spread) == kMasterSpreadBoss;
    }
};
CREATE_PMINTERFACE(PageItemTypeUtils, kPageItemTypeUtilsImpl);

}  // namespace

// ---- Commands ----

class RecomposeCmd final : public Command {
public:
    // The command is made not undoable. Set queries its own reference to the list, so the command
    // keeps the list until it is released.
    explicit RecomposeCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kNoUndo); }
    void Set(const ITextParcelList* list, TextIndex index) {
        fList.reset(list ? static_cast<ITextParcelList*>(list->QueryInterface(IID_ITEXTPARCELLIST)) : nullptr);
        fIndex = index;
    }

protected:
    // Without IFrameListComposer on the list (or without a list), the global error is
    // kInvalidParameterError and nothing is composed. Otherwise the list is composed through
    // fIndex.
    void Do() override {
        InterfacePtr<IFrameListComposer> composer(fList, UseDefaultIID());
        if (!composer) {
            ErrorUtils::PMSetGlobalErrorCode(kInvalidParameterError);
            return;
        }
        composer->RecomposeThruTextIndex(fIndex);
    }
    PMString* CreateName() override { return new PMString("Recompose Cmd"); }

private:
    InterfacePtr<ITextParcelList> fList;
    TextIndex fIndex = -1;
};
CREATE_PMINTERFACE(RecomposeCmd, kRecomposeCmdImpl);

class SetBoundsCmd final : public Command {
public:
    explicit SetBoundsCmd(IPMUnknown* boss) : Command(boss) {}
    void Set(const PMRect& bounds) { fBounds = bounds; }

protected:
    // Acts only on the first item of the item list, the spline whose bounds change.
    void Do() override {
        IDataBase* db = fItemList.GetDataBase();
        InterfacePtr<IGeometry> g(db, fItemList.At(0), UseDefaultIID());
        if (!g) {
            ErrorUtils::PMSetGlobalErrorCode(kLayoutNoSuchObjectError);
            return;
        }
        if (!g->SetBounds(fBounds)) {
            ErrorUtils::PMSetGlobalErrorCode(kLayoutInvalidGeometryError);
            return;
        }
        // A text frame keeps its columns when it fits them; otherwise the change is refused.
        InterfacePtr<IHierarchy> h(db, fItemList.At(0), UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> mc(db, h ? h->GetChildUID(0) : kInvalidUID, UseDefaultIID());
        if (mc && !mc->SetColumns(mc->GetColumnCount(), mc->GetGutter()))
            ErrorUtils::PMSetGlobalErrorCode(kLayoutInvalidGeometryError);
    }
    PMString* CreateName() override { return new PMString("kSetFrameBoundsCmdNameKey"); }

private:
    PMRect fBounds;
};
CREATE_PMINTERFACE(SetBoundsCmd, kSetFrameBoundsCmdImpl);

class ApplyRowAttributesCmd final : public Command {
public:
    explicit ApplyRowAttributesCmd(IPMUnknown* boss) : Command(boss) {}
    void Set(const RowRange& rows, const boost::shared_ptr<AttributeBossList>& attrs) {
        fRows = rows;
        fAttrs = attrs;
    }
    // Takes the attribute of class `cls` off the rows instead.
    void SetClear(const RowRange& rows, ClassID cls) {
        fRows = rows;
        fClear = cls;
    }

protected:
    // A valid fClear selects clearing, and then fAttrs is not used. Otherwise fAttrs must be
    // non-null. Any failure, including a table without ITableRowAttributes, sets
    // kInvalidParameterError.
    void Do() override {
        InterfacePtr<ITableRowAttributes> ra(fItemList.GetDataBase(), fItemList.At(0), UseDefaultIID());
        const bool done = ra && (fClear.IsValid() ? ra->ClearRowAttributes(fRows, fClear)
                                                  : fAttrs && ra->ApplyRowAttributes(fRows, *fAttrs));
        if (!done) ErrorUtils::PMSetGlobalErrorCode(kInvalidParameterError);
    }
    PMString* CreateName() override { return new PMString("kApplyRowAttributesCmdNameKey"); }

private:
    RowRange fRows;
    boost::shared_ptr<AttributeBossList> fAttrs;
    ClassID fClear;
};
CREATE_PMINTERFACE(ApplyRowAttributesCmd, kApplyRowAttributesCmdImpl);

namespace {

class CompositionUtils final : public CPMUnknown<ICompositionUtils> {
public:
    explicit CompositionUtils(IPMUnknown* boss) : CPMUnknown<ICompositionUtils>(boss) {}
    // The cast to RecomposeCmd holds because kRecomposeCmdBoss has ICOMMAND implemented by
    // kRecomposeCmdImpl (registered below). forget passes the only reference on to the caller.
    ICommand* CreateRecomposeThruTextIndexCmd(const ITextParcelList* list, TextIndex index) const override {
        if (!list) return nullptr;
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kRecomposeCmdBoss));
        if (!cmd) return nullptr;
        static_cast<RecomposeCmd*>(cmd.get())->Set(list, index);
        return cmd.forget();
    }
    // Checks the thread that holds index 0, the primary text; a missing list gives false.
    bool16 IsStoryOverset(const ITextModel* model) const override {
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, 0));
        return list && list->IsOverset();
    }
};
CREATE_PMINTERFACE(CompositionUtils, kCompositionUtilsImpl);

}  // namespace

// Adds the three utility interfaces to kUtilsBoss and registers the three command bosses with
// their ICOMMAND implementations.
HOST_ADDIN({kUtilsBoss,
            {{IID_ILAYOUTUTILS, kLayoutUtilsImpl},
             {IID_IPAGEITEMTYPEUTILS, kPageItemTypeUtilsImpl},
             {IID_ICOMPOSITIONUTILS, kCompositionUtilsImpl}}});
HOST_CLASS({kRecomposeCmdBoss, kInvalidClass, {{IID_ICOMMAND, kRecomposeCmdImpl}}, "kRecomposeCmdBoss"});
HOST_CLASS({kSetFrameBoundsCmdBoss, kInvalidClass, {{IID_ICOMMAND, kSetFrameBoundsCmdImpl}}, "kSetFrameBoundsCmdBoss"});
HOST_CLASS({kApplyRowAttributesCmdBoss,
            kInvalidClass,
            {{IID_ICOMMAND, kApplyRowAttributesCmdImpl}},
            "kApplyRowAttributesCmdBoss"});

}  // namespace host::layout

namespace LayoutUtils {

using namespace host::layout;

// Gives nil while the story has no frame list, which it does until ThreadFrame first threads a
// frame to it.
IFrameList* QueryFrameList(const ITextModel* model) {
    if (!model) return nullptr;
    const UID fl = model->GetFrameListUID();
    return fl.IsValid() ? static_cast<IFrameList*>(InstantiateObject(GetDataBase(model), fl, IID_IFRAMELIST)) : nullptr;
}

// Ordinal 0, the primary text, maps to the persistent frame list object. Any other thread maps to
// the in-memory list that the story layout keeps under its dictionary and key. A negative index,
// no story layout, or no thread at the index gives nil.
ITextParcelList* QueryTextParcelList(const ITextModel* model, TextIndex index) {
    StoryLayout* layout = GetStoryLayout(model);
    if (!layout || index < 0) return nullptr;
    StoryThreadInfo info;
    if (!model->FindStoryThread(index, &info)) return nullptr;
    if (info.ordinal == 0)
        return static_cast<ITextParcelList*>(
            InstantiateObject(layout->GetDataBase(), layout->GetFrameListUID(), IID_ITEXTPARCELLIST));
    ThreadLayout* t = layout->ThreadOf(info.dictUID, info.key);
    return t && t->listBoss ? static_cast<ITextParcelList*>(t->listBoss->QueryInterface(IID_ITEXTPARCELLIST)) : nullptr;
}

IWaxStrand* QueryWaxStrand(const ITextModel* model) {
    return model ? static_cast<IWaxStrand*>(model->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
}

// Gives nil when the index lies in no parcel (invalid key), or the thread's list lacks either
// interface.
IParcel* QueryParcelContaining(const ITextModel* model, TextIndex index) {
    InterfacePtr<ITextParcelList> list(QueryTextParcelList(model, index));
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    if (!list || !parcels) return nullptr;
    const ParcelKey key = list->GetParcelContaining(index);
    return key.IsValid() ? parcels->QueryParcel(key) : nullptr;
}

// Tries a multi-column item, then a column, then a frame list, and gives the first one's story.
UID GetStoryOf(const IPMUnknown* obj) {
    if (InterfacePtr<IMultiColumnTextFrame> mc(obj, UseDefaultIID()); mc) return mc->GetTextModelUID();
    if (InterfacePtr<ITextFrameColumn> col(obj, UseDefaultIID()); col) return col->GetTextModelUID();
    if (InterfacePtr<IFrameList> fl(obj, UseDefaultIID()); fl) return fl->GetTextModelUID();
    return kInvalidUID;
}

namespace {

// The database of a parcel's story: a column's parcel lives in it; a footnote's or a table cell's parcel is an
// object in memory, whose story tells.
IDataBase* DataBaseOf(const IParcel* parcel) {
    // A column's parcel has a database of its own. An in-memory footnote or cell parcel falls back
    // to the database of its list's text model.
    if (IDataBase* db = ::GetDataBase(parcel)) return db;
    InterfacePtr<ITextParcelList> list(parcel ? parcel->QueryParcelList() : nullptr);
    InterfacePtr<ITextModel> model(list ? list->QueryTextModel() : nullptr);
    return ::GetDataBase(model);
}

}  // namespace

// First tries the page under the middle of the parcel's bounds, moved into spread coordinates.
// When no page is there, it falls back to the owner page of the parcel's frame through
// ILayoutUtils.
UID GetPageOf(const IParcel* parcel) {
    IDataBase* db = DataBaseOf(parcel);
    if (!parcel || !db) return kInvalidUID;
    InterfacePtr<ISpread> spread(db, parcel->GetSpreadUID(), UseDefaultIID());
    if (const UID page = PageUnderMiddle(spread, parcel->GetInnerToSpread(), parcel->GetBounds()); page.IsValid())
        return page;
    Utils<ILayoutUtils> layout;
    return layout ? layout->GetOwnerPageRef(UIDRef(db, parcel->GetFrameUID())).GetUID() : kInvalidUID;
}

// Uses the line only when the index's first wax line is in this parcel and spans the index.
// Otherwise it falls back to GetPageOf.
UID GetPageOfText(const IParcel* parcel, const ITextModel* model, TextIndex index) {
    IDataBase* db = DataBaseOf(parcel);
    InterfacePtr<IWaxStrand> wax(model ? QueryWaxStrand(model) : nullptr);
    std::unique_ptr<IWaxIterator> lines(wax ? wax->NewWaxIterator() : nullptr);
    const IWaxLine* line = lines ? lines->GetFirstWaxLine(index) : nullptr;
    if (db && line && line->GetParcelKey() == parcel->GetParcelKey() && index >= line->TextOrigin() &&
        index < line->TextOrigin() + line->GetTextSpan()) {
        InterfacePtr<ISpread> spread(db, parcel->GetSpreadUID(), UseDefaultIID());
        // The line's last character is where its set text ends (the last character a story shows, a paragraph's
        // last), taken half a point inside it, so that a line ending on the edge two pages share (the spine) is
        // on the page it is set on; any other is on the page that holds most of its line, under the middle of its
        // set text (a line that starts a little before the spine is read on the page after it).
        const bool last = index == line->TextOrigin() + line->GetTextSpan() - 1;
        // Width 200 gives inside 0.5: the last character is read at X+199.5, and any other at
        // X+100. Width 0.6 gives inside 0.3. A negative width is clamped to 0, so x is X.
        const PMReal width = std::max(PMReal(0), line->GetWidth(IWaxLine::kContentWidth));
        const PMReal inside = std::min(PMReal(0.5), width / 2);
        const PMReal x = line->GetXPosition() + (last ? width - inside : width / 2);
        const PMPoint at(x, line->GetYPosition());
        if (const UID page = spread ? spread->GetPageAt(parcel->GetInnerToSpread().Transform(at)) : kInvalidUID;
            page.IsValid())
            return page;
    }
    return GetPageOf(parcel);
}

}  // namespace LayoutUtils

namespace LayoutCmdUtils {

// Each wrapper creates its command boss, passes the parameters and the single item, and runs it
// with ProcessCommand. It returns kFailure only when the command cannot be created.
ErrorCode SetBounds(const UIDRef& item, const PMRect& bounds) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetFrameBoundsCmdBoss));
    if (!cmd) return kFailure;
    static_cast<host::layout::SetBoundsCmd*>(cmd.get())->Set(bounds);
    cmd->SetItemList(UIDList(item));
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode ApplyRowAttributes(const UIDRef& table, const RowRange& rows,
                             const boost::shared_ptr<AttributeBossList>& attrs) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kApplyRowAttributesCmdBoss));
    if (!cmd) return kFailure;
    static_cast<host::layout::ApplyRowAttributesCmd*>(cmd.get())->Set(rows, attrs);
    cmd->SetItemList(UIDList(table));
    return CmdUtils::ProcessCommand(cmd);
}

// Uses the same command boss as ApplyRowAttributes; SetClear makes it clear the attribute of class
// `cls` from the rows.
ErrorCode ClearRowAttributes(const UIDRef& table, const RowRange& rows, ClassID cls) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kApplyRowAttributesCmdBoss));
    if (!cmd) return kFailure;
    static_cast<host::layout::ApplyRowAttributesCmd*>(cmd.get())->SetClear(rows, cls);
    cmd->SetItemList(UIDList(table));
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace LayoutCmdUtils
