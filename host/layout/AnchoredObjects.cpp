// Anchored objects (class 0x262): their data, making one with its frame, the command that inserts one into
// text, and the size composition gives an inline one.
#include "db/IPMStream.h"
#include "layout/IAnchoredObject.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/LayoutInternal.h"
#include "layout/LayoutModel.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"

#include <cmath>

namespace host::layout {

namespace {

class AnchoredObjectData final : public CPMUnknown<IAnchoredObjectData> {
public:
    explicit AnchoredObjectData(IPMUnknown* boss) : CPMUnknown<IAnchoredObjectData>(boss) {}
    Position GetPosition() const override { return fPosition; }
    void SetPosition(Position position) override {
        if (position == fPosition || (position != kInline && position != kCustom)) return;
        PreDirty();
        fPosition = position;
        BumpLayoutGeneration();
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        int32 p = fPosition;
        s->XferInt32(p);
        if (s->IsReading()) {
            fPosition = p == kCustom ? kCustom : kInline;  // an unknown value from a damaged file: inline
            BumpLayoutGeneration();
        }
    }

private:
    Position fPosition = kInline;
};
CREATE_PERSIST_PMINTERFACE(AnchoredObjectData, kAnchoredObjectDataImpl);

}  // namespace

bool AnchoredObjectSize(IDataBase* db, UID anchored, double* width, double* height) {
    *width = *height = 0;
    InterfacePtr<IAnchoredObjectData> data(db, anchored, UseDefaultIID());
    if (!data || data->GetPosition() != IAnchoredObjectData::kInline) return false;
    InterfacePtr<IHierarchy> h(data, UseDefaultIID());
    InterfacePtr<IGeometry> frame(db, h ? h->GetChildUID(0) : kInvalidUID, UseDefaultIID());
    if (!frame) return false;
    const PMRect bounds = frame->GetBounds();
    *width = bounds.Width().Get();
    *height = bounds.Height().Get();
    return true;
}

// Inserts an anchored object into text as one command: the object and its frame are made, the frame is
// threaded when it shows a story, and the owning character goes in through the text command.
class InsertAnchoredObjectCmd final : public Command {
public:
    explicit InsertAnchoredObjectCmd(IPMUnknown* boss) : Command(boss) {}
    void Set(TextIndex at, PMReal width, PMReal height, UID frameStory) {
        fAt = at;
        fWidth = width;
        fHeight = height;
        fFrameStory = frameStory;
    }

protected:
    void Do() override {
        IDataBase* db = fItemList.GetDataBase();
        const UID story = fItemList.At(0);
        InterfacePtr<ITextModelCmds> cmds(db, story, UseDefaultIID());
        // A story shown inline in its own text would hold itself.
        if (!cmds || fFrameStory == story) return Fail(kInvalidParameterError);
        UID textFrame;
        const UID anchored =
            LayoutModel::CreateAnchoredObject(db, fWidth, fHeight, fFrameStory.IsValid() ? &textFrame : nullptr);
        if (!anchored.IsValid()) return Fail(kLayoutInvalidGeometryError);
        if (fFrameStory.IsValid())
            if (ErrorCode e = LayoutModel::ThreadFrame(db, fFrameStory, textFrame); e != kSuccess) return Fail(e);
        InterfacePtr<ICommand> insert(cmds->InsertOwnedItemCmd(fAt, TextChar::kObject, anchored, kAnchoredObjectBoss));
        if (ErrorCode e = insert ? CmdUtils::ProcessCommand(insert) : kFailure; e != kSuccess) return Fail(e);
        ItemList() = UIDList(db, anchored);
    }
    PMString* CreateName() override { return new PMString("kInsertAnchoredObjectCmdNameKey"); }

private:
    static void Fail(ErrorCode e) { ErrorUtils::PMSetGlobalErrorCode(e); }

    TextIndex fAt = -1;
    PMReal fWidth = 0, fHeight = 0;
    UID fFrameStory;
};
CREATE_PMINTERFACE(InsertAnchoredObjectCmd, kInsertAnchoredObjectCmdImpl);

HOST_CLASS({kAnchoredObjectBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IANCHOREDOBJECTDATA, kAnchoredObjectDataImpl}},
            "kAnchoredObjectBoss"});
HOST_CLASS({kInsertAnchoredObjectCmdBoss,
            kInvalidClass,
            {{IID_ICOMMAND, kInsertAnchoredObjectCmdImpl}},
            "kInsertAnchoredObjectCmdBoss"});

}  // namespace host::layout

namespace host::layout::LayoutModel {

UID CreateAnchoredObject(IDataBase* db, PMReal width, PMReal height, UID* textFrame) {
    if (!db || !std::isfinite(width.Get()) || !std::isfinite(height.Get()) || !(width > 0) || !(height > 0) ||
        width > 8640 || height > 8640)
        return kInvalidUID;
    const UID anchored = db->NewUID(kAnchoredObjectBoss);
    const UID spline = db->NewUID(kSplineItemBoss);
    InterfacePtr<IHierarchy> holder(db, anchored, UseDefaultIID());
    InterfacePtr<IGeometry> geometry(db, spline, UseDefaultIID());
    bool ok = holder && geometry && geometry->SetBounds(PMRect(0, 0, width, height));
    if (holder) holder->AddChild(spline);
    if (ok && textFrame) {
        InterfacePtr<IHierarchy> sh(db, spline, UseDefaultIID());
        *textFrame = db->NewUID(kMultiColumnItemBoss);
        if (sh) sh->AddChild(*textFrame);
        InterfacePtr<IMultiColumnTextFrame> mc(db, *textFrame, UseDefaultIID());
        ok = mc && mc->SetColumns(1, 0);  // refused for a frame narrower than a column may be
    }
    if (ok) return anchored;
    // Objects made just now, in the same command: deleting them fails only for a UID that is gone already.
    (void)db->DeleteUID(anchored);  // its frame goes with it
    if (db->IsValidUID(spline)) (void)db->DeleteUID(spline);
    return kInvalidUID;
}

}  // namespace host::layout::LayoutModel

namespace LayoutCmdUtils {

ErrorCode InsertAnchoredObject(const UIDRef& story, TextIndex at, PMReal width, PMReal height, UID frameStory,
                               UID* anchored) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kInsertAnchoredObjectCmdBoss));
    if (!cmd) return kFailure;
    static_cast<host::layout::InsertAnchoredObjectCmd*>(cmd.get())->Set(at, width, height, frameStory);
    cmd->SetItemList(UIDList(story));
    const ErrorCode e = CmdUtils::ProcessCommand(cmd);
    if (anchored) *anchored = e == kSuccess ? cmd->GetItemList()->At(0) : kInvalidUID;
    return e;
}

}  // namespace LayoutCmdUtils
