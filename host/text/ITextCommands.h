// Builders of the text commands. Each returns an unprocessed command with one reference for the caller (nil
// when an argument is unusable); process it with CmdUtils::ProcessCommand. Every command is undoable, is
// journalled finely (undo and abort cost in proportion to the change), damages composition from the first
// changed index, and on failure sets the global error code and leaves nothing changed.
#pragma once

#include "base/K2Vector.h"
#include "cmd/ICommand.h"
#include "text/AttributeBossList.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ITextModel;

// On the story (0x2FE): commands on its text.
class ITextModelCmds : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2FE };
    // Removes the local overrides of the classes of `attrs` (their values do not matter; an empty list
    // removes every override) from [start, start + length) of `strand`; the text falls back to its style.
    // On the paragraph strand the range widens to whole paragraphs.
    virtual ICommand* ClearOverridesCmd(TextIndex start, int32 length,
                                        const boost::shared_ptr<AttributeBossList>& attrs, ClassID strand) = 0;
    virtual ICommand* ClearOverridesCmd(TextIndex start, int32 length, const K2Vector<ClassID>& classes,
                                        ClassID strand) = 0;
    virtual ICommand* InsertCmd(TextIndex at, const std::u32string& text,
                                const boost::shared_ptr<AttributeBossList>& charAttrs = {}) = 0;
    virtual ICommand* DeleteCmd(TextIndex start, int32 length) = 0;
    virtual ICommand* ReplaceCmd(TextIndex start, int32 length, const std::u32string& text) = 0;
    // Applies a paragraph style (see ITextModel::ApplyParagraphStyle).
    virtual ICommand* ApplyParagraphStyleCmd(TextIndex start, int32 length, UID style,
                                             bool16 clearOverrides = kTrue) = 0;
    // Inserts one character `ch` before `at` that owns the object `item` of class `itemClass` (an anchored
    // object at a U+FFFC, see ITextModel::InsertOwnedItem). The object must exist already: create it in the
    // same command or sequence so that undo and abort take both away.
    virtual ICommand* InsertOwnedItemCmd(TextIndex at, textchar ch, UID item, ClassID itemClass) = 0;
};

// On the utilities object (0x28D): the apply-text-attributes command.
class ITextAttrUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x28D };
    // Applies every attribute of `attrs` to [range.start, range.end) of `strand` of `model` as one undoable
    // command, replacing the overrides of the same classes (paragraph strand: whole paragraphs). Nil when
    // model or attrs is nil, attrs is empty, or the strand is neither attribute strand.
    virtual ICommand* BuildApplyTextAttrCmd(const ITextModel* model, const RangeData& range,
                                            const boost::shared_ptr<AttributeBossList>& attrs, ClassID strand) = 0;
};

namespace TextCmdUtils {
// Creates a story in `db` (through a command when one is open) holding `text` (a final paragraph mark is
// added when missing) with every paragraph in `paraStyle` (0: the root style), and appends it to the
// document's story list when the database's root has one. Returns the story's UID (0 on failure).
UID CreateStory(IDataBase* db, const std::u32string& text, UID paraStyle = kInvalidUID);
}  // namespace TextCmdUtils
