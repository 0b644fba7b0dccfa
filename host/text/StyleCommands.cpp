// The style commands: creating style groups and styles, editing them, and deleting a style with a replacement
// that the reference-index handlers read from the command.
#include "text/IStyles.h"

#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/ObjectModel.h"
#include "text/IStoryList.h"
#include "text/StoryCore.h"
#include "text/TextCmd.h"

#include <algorithm>

namespace {

// Holds the replacement UID on the delete-style command boss. DeleteStyle stores it before
// processing, so any handler handed the command can query IStyleReplacementData for it.
class StyleReplacementData final : public CPMUnknown<IStyleReplacementData> {
public:
    using CPMUnknown::CPMUnknown;
    UID GetReplacementUID() const override { return fReplacement; }
    UID fReplacement;
};

// The delete-style command: its boss carries the replacement for the reference-index handlers.
class DeleteStyleCmd final : public Command {
public:
    using Command::Command;
    // DeleteStyle sets this before the command is processed. It receives the command itself so
    // that the work can pass it on to the reference-index handlers.
    std::function<ErrorCode(ICommand*)> fWork;

protected:
    void Do() override {
        // A command with no work fails with kFailure. Do returns nothing, so a failing code is
        // reported through the global error code.
        ErrorCode e = fWork ? fWork(this) : kFailure;
        if (e != kSuccess) ErrorUtils::PMSetGlobalErrorCode(e);
    }
    PMString* CreateName() override { return new PMString("Delete Style"); }
};

}  // namespace

CREATE_PMINTERFACE(StyleReplacementData, kStyleReplacementDataImpl);
CREATE_PMINTERFACE(DeleteStyleCmd, kDeleteStyleCmdImpl);

HOST_CLASS({kDeleteStyleCmdBoss,
            kInvalidClass,
            {{IID_ICOMMAND, kDeleteStyleCmdImpl}, {IID_ISTYLEREPLACEMENTDATA, kStyleReplacementDataImpl}},
            "kDeleteStyleCmdBoss"});

namespace StyleCmdUtils {

ErrorCode CreateStyleGroup(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID* newGroup,
                           UID parentGroup) {
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, kind));
    if (!mgr || name.empty()) return kInvalidParameterError;
    // An invalid parent means the manager's root group, so a caller can pass kInvalidUID to make a
    // top-level group.
    const UID parent = parentGroup.IsValid() ? parentGroup : mgr->GetRootHierarchyUID();
    // The checks against the parent run inside the command, against the database as it stands when
    // the command runs.
    return host::text::RunTextCmd(kCreateStyleCmdBoss, "New Style Group", [=]() -> ErrorCode {
        InterfacePtr<IStyleGroupHierarchy> p(db, parent, UseDefaultIID());
        // A style node cannot take children, so a style UID given as the parent is refused. So is
        // a UID that does not resolve to a hierarchy.
        if (!p || p->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode) return kInvalidParameterError;
        // Names are unique only among the children of one parent; the same name under another
        // group is allowed.
        if (p->FindChildByName(name).IsValid()) return kStyleNameExistsError;
        const UID group = db->NewUID(kStyleGroupBoss);
        InterfacePtr<IStyleGroupHierarchy> h(db, group, UseDefaultIID());
        if (!h) return kFailure;
        h->SetGroupName(name);
        h->SetParentUID(parent);
        // -1 appends the group as the parent's last child, which lets the parent's name index add
        // it without a rebuild.
        p->InsertChild(group, -1);
        // The out UID is written only once every step has succeeded.
        if (newGroup) *newGroup = group;
        return kSuccess;
    });
}

ErrorCode CreateStyle(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID basedOn,
                      const AttributeBossList& attrs, UID* newStyle, UID parentGroup) {
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, kind));
    if (!mgr || name.empty()) return kInvalidParameterError;
    const UID parent = parentGroup.IsValid() ? parentGroup : mgr->GetRootHierarchyUID();
    // An invalid base means the root style. The base is therefore always valid, so the new style
    // counts as a named style and each of its attributes must be allowed in a style.
    const UID base = basedOn.IsValid() ? basedOn : mgr->GetRootStyleUID();
    // The list is copied so that the command's lambda captures its own list by value rather than
    // the caller's.
    AttributeBossList list(attrs);
    return host::text::RunTextCmd(kCreateStyleCmdBoss, "New Style", [=]() -> ErrorCode {
        InterfacePtr<IStyleGroupHierarchy> p(db, parent, UseDefaultIID());
        if (!p || p->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode) return kInvalidParameterError;
        if (p->FindChildByName(name).IsValid()) return kStyleNameExistsError;
        InterfacePtr<IStyleInfo> baseInfo(db, base, UseDefaultIID());
        // The base must be a style of the same kind: a character style cannot be based on a
        // paragraph style, nor the other way round.
        if (!baseInfo || baseInfo->GetStyleKind() != kind) return kStyleNotFoundError;
        // kCharStyleBoss derives from kParaStyleBoss, and StyleInfoImpl reads the kind from the
        // exact class. The boss chosen here therefore fixes the kind the style reports.
        const UID style = db->NewUID(kind == IStyleInfo::kParagraphStyle ? kParaStyleBoss : kCharStyleBoss);
        InterfacePtr<IStyleInfo> info(db, style, UseDefaultIID());
        InterfacePtr<IStyleGroupHierarchy> h(db, style, UseDefaultIID());
        InterfacePtr<ITextAttributes> a(db, style, UseDefaultIID());
        if (!info || !h || !a) return kFailure;
        // The style is named before SetParentUID, so SetName does not count as a rename within a
        // group. The parent's name index picks the name up in InsertChild.
        info->SetName(name);
        info->SetBasedOn(base);
        h->SetParentUID(parent);
        p->InsertChild(style, -1);
        // This fails when an attribute may not be in a style. By then the style has already been
        // created and inserted.
        if (!a->ApplyAttributes(list)) return kAttributeOutOfRangeError;
        if (newStyle) *newStyle = style;
        return kSuccess;
    });
}

ErrorCode EditStyle(IDataBase* db, UID style, const AttributeBossList& attrs, const K2Vector<ClassID>& clear,
                    const UID* basedOn, const UID* nextStyle, const PMString* name) {
    // Optional arguments become flags and plain values here, so that the lambda captures values
    // instead of the caller's pointers.
    AttributeBossList list(attrs);
    const UID based = basedOn ? *basedOn : kInvalidUID;
    const bool setBased = basedOn != nullptr, setNext = nextStyle != nullptr, setName = name != nullptr;
    const UID next = nextStyle ? *nextStyle : kInvalidUID;
    const PMString newName = name ? *name : PMString();
    return host::text::RunTextCmd(kEditStyleCmdBoss, "Edit Style", [=]() -> ErrorCode {
        InterfacePtr<IStyleInfo> info(db, style, UseDefaultIID());
        InterfacePtr<ITextAttributes> a(db, style, UseDefaultIID());
        if (!info || !a) return kStyleNotFoundError;
        // The root style has no base and cannot be given one, so an invalid current base refuses
        // the change. The chain of the new base starts with the base itself, so based == style is
        // caught too. For example, with B based on A, basing A on B finds A in B's chain [B, A, …]
        // and is refused.
        if (setBased) {
            // A style cannot be based on itself or on a style based on it.
            if (!info->GetBasedOn().IsValid() || StyleUtils::GetBasedOnChain(db, based).Location(style) >= 0)
                return kInvalidParameterError;
            InterfacePtr<IStyleInfo> b(db, based, UseDefaultIID());
            // An invalid or unknown new base fails here with kStyleNotFoundError.
            if (!b || b->GetStyleKind() != info->GetStyleKind()) return kStyleNotFoundError;
            info->SetBasedOn(based);
        }
        // The next style is stored as given, an invalid UID included.
        if (setNext) info->SetNextStyle(next);
        if (setName) {
            // An empty new name is refused only after the base and next style have already been
            // set in this command.
            if (newName.empty()) return kInvalidParameterError;
            InterfacePtr<IStyleGroupHierarchy> h(db, style, UseDefaultIID());
            InterfacePtr<IStyleGroupHierarchy> parent(db, h ? h->GetParentUID() : kInvalidUID, UseDefaultIID());
            UID clash = parent ? parent->FindChildByName(newName) : kInvalidUID;
            // Finding the style itself under the new name is no clash, so renaming a style to its
            // own name succeeds.
            if (clash.IsValid() && clash != style) return kStyleNameExistsError;
            info->SetName(newName);
        }
        // Overrides are cleared before the new attributes apply, so a class that is both cleared
        // and given in attrs ends with the given value.
        for (ClassID cls : clear) a->ClearOverride(cls);
        if (!a->ApplyAttributes(list)) return kAttributeOutOfRangeError;
        // The setters above already damage the stories on each real change. This call also covers
        // an edit whose steps changed nothing.
        host::text::DamageAllStories(db);
        return kSuccess;
    });
}

ErrorCode DeleteStyle(IDataBase* db, UID style, UID replacement) {
    InterfacePtr<IStyleInfo> info(db, style, UseDefaultIID());
    if (!info) return kStyleNotFoundError;
    const IStyleInfo::StyleKind kind = info->GetStyleKind();
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, kind));
    if (!mgr) return kStyleNotFoundError;
    if (style == mgr->GetRootStyleUID()) return kCannotDeleteRootStyleError;
    // An invalid replacement, or the style itself, gives way to the manager's fallback. That is
    // the deleted style's base when it still exists, otherwise the root style.
    if (!replacement.IsValid() || replacement == style) replacement = mgr->GetFallbackStyleUID(style);
    InterfacePtr<IStyleInfo> repl(db, replacement, UseDefaultIID());
    // The replacement must exist and be of the deleted style's kind.
    if (!repl || repl->GetStyleKind() != kind) return kStyleNotFoundError;
    // A replacement based on the deleted style would be left without its base: refused.
    if (StyleUtils::GetBasedOnChain(db, replacement).Location(style) >= 0) return kInvalidParameterError;
    // A one-entry list of the deleted style, which is handed to the reference-index handlers.
    const UIDList deleted(db, style);
    if (kind == IStyleInfo::kParagraphStyle) StyleUtils::IsParagraphStyleReferenced(db, deleted);

    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDeleteStyleCmdBoss));
    auto* impl = dynamic_cast<DeleteStyleCmd*>(cmd.get());
    InterfacePtr<IStyleReplacementData> data(cmd, UseDefaultIID());
    if (!impl || !data) return kFailure;
    // The cast holds because IID_ISTYLEREPLACEMENTDATA on this boss is implemented by
    // StyleReplacementData, per the HOST_CLASS above.
    static_cast<StyleReplacementData*>(data.get())->fReplacement = replacement;
    // The lambda captures values only; it runs when ProcessCommand runs the command's Do.
    impl->fWork = [db, style, replacement, kind, deleted](ICommand* self) -> ErrorCode {
        // Paragraphs in the deleted style switch to the replacement, overrides kept.
        if (kind == IStyleInfo::kParagraphStyle) {
            InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
            for (int32 i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i) {
                InterfacePtr<ITextModel> model(db, stories->GetNthUserAccessibleStoryUID(i), UseDefaultIID());
                // p jumps from paragraph to paragraph: each step moves it to the end of the
                // paragraph just read. For example, a paragraph at 0 of length 12 sends p to 12.
                for (TextIndex p = 0; model && p < model->TotalLength();) {
                    TextIndex start = 0;
                    int32 len = 0;
                    // A failed paragraph lookup ends this story's loop without an error.
                    if (!model->GetParagraph(p, &start, &len)) break;
                    if (TextModelUtils::GetParagraphStyleAt(model, p) == style)
                        if (ErrorCode e = model->ApplyParagraphStyle(start, len, replacement, kFalse); e != kSuccess)
                            return e;
                    p = start + len;
                }
            }
        }
        // Styles based on it or following it take the replacement.
        InterfacePtr<IStyleGroupManager> m(StyleUtils::QueryStyleManager(db, kind));
        UIDList all(db);
        if (m) m->GetAllStyles(&all);
        // The replacement's based-on chain was checked not to hold the deleted style. Giving the
        // deleted style's dependents the replacement as their base therefore cannot make a cycle
        // through them.
        for (int32 i = 0; i < all.Length(); ++i) {
            InterfacePtr<IStyleInfo> other(db, all[i], UseDefaultIID());
            if (!other || all[i] == style) continue;
            if (other->GetBasedOn() == style) other->SetBasedOn(replacement);
            if (other->GetNextStyle() == style) other->SetNextStyle(replacement);
        }
        // The plug-ins' handlers adjust their own references, inside this command.
        if (kind == IStyleInfo::kParagraphStyle) {
            // Each handler service that answers for paragraph styles is told of the deletion and
            // receives the command itself, from which it can read the replacement.
            for (ClassID cls : ObjectModel::FindServices(kRIDXNotifierHandlerService)) {
                InterfacePtr<IRIDXNotifierHandler> handler(
                    static_cast<IRIDXNotifierHandler*>(CreateObject(cls, IID_IRIDXNOTIFIERHANDLER)));
                if (handler && handler->WantsNotification(IRIDXNotifierHandler::kBeingDeleted, kParaStyleBoss))
                    handler->Notify(IRIDXNotifierHandler::kBeingDeleted, deleted, self);
            }
        }
        InterfacePtr<IStyleGroupHierarchy> h(db, style, UseDefaultIID());
        InterfacePtr<IStyleGroupHierarchy> parent(db, h ? h->GetParentUID() : kInvalidUID, UseDefaultIID());
        // The style leaves its parent's children before its UID is deleted, which also drops that
        // parent's name index.
        if (parent) parent->RemoveChild(style);
        if (ErrorCode e = db->DeleteUID(style); e != kSuccess) return e;
        host::text::DamageAllStories(db);
        return kSuccess;
    };
    // The command's item list names the deleted style.
    cmd->SetItemList(UIDList(db, style));
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace StyleCmdUtils
