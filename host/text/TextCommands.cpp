// The text commands: apply attributes (utility 0x28D), remove overrides, insert, delete, replace, apply a
// paragraph style and insert an owned object (the story's 0x2FE), and creating stories.
#include "text/TextCmd.h"

#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/IStyles.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"

namespace host::text {

// A command whose work was never set fails with kFailure. Only a failing result is written to the
// global error code, so a successful work leaves that code as it was.
void TextCmd::Do() {
    const ErrorCode result = fWork ? fWork() : kFailure;
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
}

// The dynamic_cast accepts only commands whose implementation is TextCmd. For any other class the
// InterfacePtr releases the new command on return and nil is given. On success, forget() hands the
// creation reference to the caller.
ICommand* NewTextCmd(ClassID cls, const char* nameKey, std::function<ErrorCode()> work) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(cls));
    auto* text = dynamic_cast<TextCmd*>(cmd.get());
    if (!text) return nullptr;
    text->Setup(nameKey, std::move(work));
    return cmd.forget();
}

// The InterfacePtr takes over the reference NewTextCmd returns, so the command is released once
// processed. A nil command is never processed and gives kFailure.
ErrorCode RunTextCmd(ClassID cls, const char* nameKey, std::function<ErrorCode()> work) {
    InterfacePtr<ICommand> cmd(NewTextCmd(cls, nameKey, std::move(work)));
    return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
}

namespace {

// Every text command class shares this one implementation number, so each is served by TextCmd.
constexpr ImplementationID kTextCmdImpl = kApplyTextAttrCmdImpl;

// The story an interface belongs to, held by the command so it outlives the caller's pointers.
InterfacePtr<ITextModel> HoldModel(const IPMUnknown* obj) { return InterfacePtr<ITextModel>(obj, UseDefaultIID()); }

// Class IDs are taken in the list's order and its values are dropped. A null list gives an empty
// vector.
K2Vector<ClassID> ClassesOf(const boost::shared_ptr<AttributeBossList>& attrs) {
    K2Vector<ClassID> classes;
    if (attrs)
        for (int32 i = 0; i < attrs->CountBosses(); ++i) classes.push_back(attrs->GetClassN(i));
    return classes;
}

// Each method captures the held model and its arguments by value in the work. The edit happens
// only when the returned command is processed, not when it is built.
class TextModelCmds final : public CPMUnknown<ITextModelCmds> {
public:
    using CPMUnknown::CPMUnknown;

    // Only the classes of `attrs` matter here. Its attribute values play no part in which
    // overrides are removed.
    ICommand* ClearOverridesCmd(TextIndex start, int32 length, const boost::shared_ptr<AttributeBossList>& attrs,
                                ClassID strand) override {
        return ClearOverridesCmd(start, length, ClassesOf(attrs), strand);
    }
    ICommand* ClearOverridesCmd(TextIndex start, int32 length, const K2Vector<ClassID>& classes,
                                ClassID strand) override {
        auto model = HoldModel(this);
        return NewTextCmd(kClearOverridesCmdBoss, "Remove Attributes", [model, start, length, classes, strand] {
            return model->ClearOverrides(start, length, classes, strand);
        });
    }
    // The shared_ptr is captured, not the list. The list stays alive until Do, and any later
    // change the caller makes to it is seen by the command, unlike in BuildApplyTextAttrCmd.
    ICommand* InsertCmd(TextIndex at, const std::u32string& text,
                        const boost::shared_ptr<AttributeBossList>& charAttrs) override {
        auto model = HoldModel(this);
        return NewTextCmd(kInsertTextCmdBoss, "Insert Text",
                          [model, at, text, charAttrs] { return model->Insert(at, text, charAttrs.get()); });
    }
    ICommand* DeleteCmd(TextIndex start, int32 length) override {
        auto model = HoldModel(this);
        return NewTextCmd(kDeleteTextCmdBoss, "Delete Text",
                          [model, start, length] { return model->Delete(start, length); });
    }
    // Replace is built on the delete-text command class; only its name and its work differ.
    ICommand* ReplaceCmd(TextIndex start, int32 length, const std::u32string& text) override {
        auto model = HoldModel(this);
        return NewTextCmd(kDeleteTextCmdBoss, "Replace Text",
                          [model, start, length, text] { return model->Replace(start, length, text); });
    }
    ICommand* ApplyParagraphStyleCmd(TextIndex start, int32 length, UID style, bool16 clearOverrides) override {
        auto model = HoldModel(this);
        return NewTextCmd(kApplyParaStyleCmdBoss, "Apply Paragraph Style",
                          [model, start, length, style, clearOverrides] {
                              return model->ApplyParagraphStyle(start, length, style, clearOverrides);
                          });
    }
    // Owned objects are inserted through the insert-text command class, under their own name.
    ICommand* InsertOwnedItemCmd(TextIndex at, textchar ch, UID item, ClassID itemClass) override {
        auto model = HoldModel(this);
        return NewTextCmd(kInsertTextCmdBoss, "Insert Object",
                          [model, at, ch, item, itemClass] { return model->InsertOwnedItem(at, ch, item, itemClass); });
    }
};

class TextAttrUtils final : public CPMUnknown<ITextAttrUtils> {
public:
    using CPMUnknown::CPMUnknown;
    // Gives nil, so no command, for a null model, a null or empty list, or a strand other than the
    // character or paragraph strand.
    ICommand* BuildApplyTextAttrCmd(const ITextModel* model, const RangeData& range,
                                    const boost::shared_ptr<AttributeBossList>& attrs, ClassID strand) override {
        if (!model || !attrs || attrs->IsEmpty()) return nullptr;
        if (strand != kCharAttrStrandBoss && strand != kParaAttrStrandBoss) return nullptr;
        auto held = HoldModel(model);
        // The command keeps its own copy of the list: later changes of the caller's list do not reach it.
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList(*attrs));
        return NewTextCmd(kApplyTextAttrCmdBoss, "Apply Text Attributes", [held, range, list, strand] {
            return held->ApplyAttributes(range.Start(), range.Length(), *list, strand);
        });
    }
};

}  // namespace

CREATE_PMINTERFACE(TextCmd, kTextCmdImpl);
CREATE_PMINTERFACE(TextModelCmds, kTextModelCmdsImpl);
CREATE_PMINTERFACE(TextAttrUtils, kTextAttrUtilsImpl);

// These classes, including the style, story and options commands, all map IID_ICOMMAND to the
// TextCmd implementation, so NewTextCmd's cast succeeds for each of them.
HOST_CLASS({kApplyTextAttrCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kApplyTextAttrCmdBoss"});
HOST_CLASS({kClearOverridesCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kClearOverridesCmdBoss"});
HOST_CLASS({kInsertTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kInsertTextCmdBoss"});
HOST_CLASS({kDeleteTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kDeleteTextCmdBoss"});
HOST_CLASS({kApplyParaStyleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kApplyParaStyleCmdBoss"});
HOST_CLASS({kCreateStyleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kCreateStyleCmdBoss"});
HOST_CLASS({kEditStyleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kEditStyleCmdBoss"});
HOST_CLASS({kCreateStoryCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kCreateStoryCmdBoss"});
HOST_CLASS({kSetTextOptionsCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextCmdImpl}}, "kSetTextOptionsCmdBoss"});
// Adds ITextAttrUtils to the utility boss, beside whatever else that boss already offers.
HOST_ADDIN({kUtilsBoss, {{IID_ITEXTATTRUTILS, kTextAttrUtilsImpl}}});

}  // namespace host::text

namespace TextCmdUtils {

// A null database gives kInvalidUID without running a command. Only one trailing paragraph mark is
// removed, so text ending in two marks keeps one.
UID CreateStory(IDataBase* db, const std::u32string& text, UID paraStyle) {
    if (!db) return kInvalidUID;
    UID story;
    std::u32string body = text;
    if (!body.empty() && body.back() == TextChar::kParagraphMark) body.pop_back();
    // The work allocates the story UID, inserts the body, optionally applies the style to all of
    // the text, then appends the story to the root's story list. If the root has no story list,
    // that step is skipped and the work still succeeds.
    ErrorCode err = host::text::RunTextCmd(kCreateStoryCmdBoss, "New Story", [db, body, paraStyle, &story] {
        story = db->NewUID(kTextStoryBoss);
        InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
        if (!model) return kFailure;
        if (ErrorCode e = model->Insert(0, body); e != kSuccess) return e;
        // The paragraph style is applied only when valid, over the model's full length after the
        // insert, with clearing of overrides turned off.
        if (paraStyle.IsValid())
            if (ErrorCode e = model->ApplyParagraphStyle(0, model->TotalLength(), paraStyle, kFalse); e != kSuccess)
                return e;
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
        if (stories) stories->AppendStory(story);
        return kSuccess;
    });
    // Any failing error code gives kInvalidUID, even when a UID was already assigned before the
    // failure.
    return err == kSuccess ? story : kInvalidUID;
}

}  // namespace TextCmdUtils
