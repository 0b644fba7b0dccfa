/*
 * Reads and builds text attributes through the host's object model, and applies them to text or to
 * table rows through host commands. CalculateAutoLeadingValue multiplies the auto-leading factor
 * by the point size at a range. The Create methods build single attributes and check real and
 * 16-bit values against the limits their class reports. For table rows, TablesHolding finds the
 * table whose cell holds the range, or else the tables anchored in it. GetRowBlocks turns those
 * tables into first and last row blocks, and ApplyInt32RowAttrToTables applies one attribute list
 * to every block inside one abortable sequence.
 */
#include "larchmoss/TextAttributeHelper.h"

#include "cmd/ICommand.h"
#include "layout/ILayoutUtils.h"
#include "layout/ITableModel.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace larchmoss {

namespace {

// The tables holding a range, each with the index of its anchor: the table whose cell holds the start
// (anchor -1: it lies outside the range's thread), else those anchored in the range.
std::vector<std::pair<UIDRef, TextIndex>> TablesHolding(ITextModel* model, const RangeData& range) {
    std::vector<std::pair<UIDRef, TextIndex>> tables;
    IDataBase* db = ::GetDataBase(model);
    StoryThreadInfo thread;
    // With no database, or no story thread at the start, the list comes back empty, so callers see
    // no tables.
    if (!db || !model->FindStoryThread(range.Start(), &thread)) return tables;
    // When the thread's dictionary is itself a table, the range starts inside one of its cells.
    // That table alone is returned, and anchored items are never looked at.
    if (InterfacePtr<ITableModel> table(db, thread.dictUID, UseDefaultIID()); table) {
        tables.emplace_back(UIDRef(db, thread.dictUID), -1);
        return tables;
    }
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    K2Vector<OwnedItemData> items;
    // A length of at least 1 lets an empty range still catch an item anchored at its start. With
    // no owned-item strand, the list stays empty.
    if (owned) owned->CollectOwnedItems(range.Start(), std::max(range.Length(), 1), &items);
    for (const OwnedItemData& item : items) {
        InterfacePtr<ITableFrame> frame(db, item.uid, UseDefaultIID());
        const UIDRef table = frame ? frame->GetModelRef() : UIDRef();
        // Several anchored items can point to one table. Only the first anchor is kept, so each
        // table appears once, in the order its items come.
        const bool known = std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table; });
        // Items that are not table frames give an invalid ref and are skipped.
        if (table.IsValid() && !known) tables.emplace_back(table, item.at);
    }
    return tables;
}

}  // namespace

ErrorCode TextAttributeHelper::CalculateAutoLeadingValue(ITextModel* model, const RangeData& range,
                                                         PMReal& value) const {
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    if (!scanner) return kFailure;
    PMReal factor;
    // An auto-leading attribute at the range wins. Otherwise the composed value at the start is
    // used, and with neither the call fails.
    if (InterfacePtr<ITextAttrRealNumber> attr(static_cast<ITextAttrRealNumber*>(
            scanner->QueryAttributeAt(range, kTextAttrAutoLeadingBoss, IID_ITEXTATTRREALNUMBER)));
        attr) {
        factor = attr->GetRealNumber();
    } else if (!scanner->GetComposedAutoLeading(range.Start(), &factor)) {
        return kFailure;
    }
    InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
        scanner->QueryAttributeAt(range, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    if (!size) return kFailure;
    // For example, a factor of 1.2 and a point size of 10 give 12.
    value = factor * size->GetRealNumber();
    return kSuccess;
}

ErrorCode TextAttributeHelper::RecomposeThruIndex(ITextParcelList* parcelList, int32 index) const {
    Utils<ICompositionUtils> utils;
    if (!parcelList || !utils) return kFailure;
    // The command is only built here. ProcessCommand runs it, and its error code is returned
    // unchanged.
    InterfacePtr<ICommand> cmd(utils->CreateRecomposeThruTextIndexCmd(parcelList, index));
    if (!cmd) return kFailure;
    cmd->SetName(PMString("Recompose Cmd"));
    return CmdUtils::ProcessCommand(cmd);
}

IPMUnknown* TextAttributeHelper::CreatePMRealTextAttr(const ClassID& cls, const PMReal& value) const {
    InterfacePtr<ITextAttrRealNumber> attr(
        static_cast<ITextAttrRealNumber*>(CreateObject(cls, IID_ITEXTATTRREALNUMBER)));
    if (!attr) return nullptr;
    PMReal minimum, maximum;
    // Limits are checked only when the class reports them. Both ends are widened by kTolerance, so
    // a value past a limit by less than that is still accepted.
    if (attr->GetLimits(&minimum, &maximum) &&
        (value.Get() < minimum.Get() - PMReal::kTolerance || value.Get() > maximum.Get() + PMReal::kTolerance))
        return nullptr;
    if (!attr->SetRealNumber(value)) return nullptr;
    // forget hands the one reference to the caller instead of releasing it when attr leaves scope.
    return attr.forget();
}

IPMUnknown* TextAttributeHelper::CreateBoolTextAttr(const ClassID& cls) const {
    InterfacePtr<ITextAttrBoolean> attr(static_cast<ITextAttrBoolean*>(CreateObject(cls, IID_ITEXTATTRBOOLEAN)));
    // The value set is always true; a class that refuses it yields nil.
    if (!attr || !attr->SetBoolean(kTrue)) return nullptr;
    return attr.forget();
}

IPMUnknown* TextAttributeHelper::CreateInt16TextAttr(const ClassID& cls, const int16& value) const {
    InterfacePtr<ITextAttrInt16> attr(static_cast<ITextAttrInt16*>(CreateObject(cls, IID_ITEXTATTRINT16)));
    if (!attr) return nullptr;
    int16 minimum = 0, maximum = 0;
    // Unlike the real-valued case, these limits are exact, with no tolerance.
    if (attr->GetLimits(&minimum, &maximum) && (value < minimum || value > maximum)) return nullptr;
    if (!attr->SetInt16(value)) return nullptr;
    return attr.forget();
}

IPMUnknown* TextAttributeHelper::CreateInt32RowAttr(const ClassID& cls, const int16&, const int32&, const int16&,
                                                    const int32&) const {
    // The attribute is created holding 1; nil when the class cannot be created or refuses the
    // value.
    InterfacePtr<ITextAttrRowInt32> attr(static_cast<ITextAttrRowInt32*>(CreateObject(cls, IID_ITEXTATTRROWINT32)));
    if (!attr || !attr->SetInt32(1)) return nullptr;
    return attr.forget();
}

std::vector<TextAttributeHelper::RowBlock> TextAttributeHelper::GetRowBlocks(ITextModel* model, const RangeData& range,
                                                                             const int16& startFlag,
                                                                             const int32& startRows,
                                                                             const int16& endFlag,
                                                                             const int32& endRows) const {
    std::vector<RowBlock> blocks;
    if (!model) return blocks;
    for (const auto& [table, anchor] : TablesHolding(model, range)) {
        InterfacePtr<ITableModel> tableModel(table, UseDefaultIID());
        if (!tableModel) continue;
        const RowRange all = tableModel->GetTotalRows();
        // Only a flag equal to 1 selects rows. Any other flag, or a count of 0 or less, adds no
        // block.
        if (startFlag == 1 && startRows > 0)
            blocks.push_back({table, RowRange{all.start, std::min(startRows, all.count)}, anchor});
        if (endFlag == 1 && endRows > 0) {
            const int32 count = std::min(endRows, all.count);
            // The end block counts back from End(). With rows 0 to 9 (End 10), endRows 2 covers
            // rows 8 and 9. Start and end blocks overlap when the two counts add up past the row
            // total.
            blocks.push_back({table, RowRange{all.End() - count, count}, anchor});
        }
    }
    return blocks;
}

ErrorCode TextAttributeHelper::ApplyInt32RowAttrToTables(ITextModel* model, const RangeData& range,
                                                         const IPMUnknown* rowAttr, const int16& startFlag,
                                                         const int32& startRows, const int16& endFlag,
                                                         const int32& endRows) const {
    if (!model || !rowAttr) return kFailure;
    // Every table must resolve to a table model before anything changes, so one bad table fails
    // the call with the document untouched.
    for (const auto& [table, anchor] : TablesHolding(model, range))
        if (InterfacePtr<ITableModel> tableModel(table, UseDefaultIID()); !tableModel) return kFailure;
    boost::shared_ptr<AttributeBossList> list(new AttributeBossList);
    // The list holds one attribute and is shared by every block's command.
    list->ApplyAttribute(rowAttr);
    const std::vector<RowBlock> blocks = GetRowBlocks(model, range, startFlag, startRows, endFlag, endRows);
    // When no table holds the range, or no rows are selected, the call succeeds with nothing done.
    if (blocks.empty()) return kSuccess;
    // One undo step; a failed block takes the others back with it.
    CmdUtils::AbortableSequence sequence;
    // The first failing block's error is returned at once, and sequence.End() is reached only when
    // every block succeeds.
    for (const RowBlock& block : blocks)
        if (ErrorCode e = LayoutCmdUtils::ApplyRowAttributes(block.table, block.rows, list); e != kSuccess) return e;
    return sequence.End();
}

ErrorCode TextAttributeHelper::ApplyTextAttributes(const boost::shared_ptr<AttributeBossList>& attributes,
                                                   const ClassID& strand, ITextModel* model,
                                                   const RangeData& range) const {
    Utils<ITextAttrUtils> utils;
    // An empty attribute list is a failure, not a no-op.
    if (!model || !attributes || attributes->IsEmpty() || !utils) return kFailure;
    // strand names the class of the model's strand that the attributes are applied to.
    InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(model, range, attributes, strand));
    if (!cmd) return kFailure;
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode TextAttributeHelper::GetAlignToGridInfo(IComposeScanner* scanner, const int32& index, int16& aligned,
                                                  int16& second) const {
    // Both outputs are cleared first, so every return, failures included, leaves them at 0 unless
    // set below.
    aligned = 0;
    second = 0;
    if (!scanner) return kFailure;
    InterfacePtr<IPMUnknown> grid(
        scanner->QueryAttributeAt(index, index + 1, kTextAttrGridAlignmentBoss, IID_IUNKNOWN));
    // No grid attribute means not aligned, and that counts as success.
    if (!grid) return kSuccess;
    InterfacePtr<ITextAttrGridAlignment> value(grid, UseDefaultIID());
    if (!value) return kFailure;
    // An alignment of 0 counts as none; any other value sets aligned to 1.
    if (value->GetGridAlignment() == 0) return kSuccess;
    aligned = 1;
    InterfacePtr<ITextAttrBoolean> firstLineOnly(static_cast<ITextAttrBoolean*>(
        scanner->QueryAttributeAt(index, index + 1, kTextAttrGridSecondBoss, IID_ITEXTATTRBOOLEAN)));
    // An aligned paragraph must also carry the second attribute, or the call fails with aligned
    // already 1.
    if (!firstLineOnly) return kFailure;
    second = firstLineOnly->GetBoolean();
    return kSuccess;
}

ErrorCode TextAttributeHelper::GetParagraphStyle(ITextModel* model, UID& style, const RangeData& range) const {
    style = kInvalidUID;
    InterfacePtr<IAttributeStrand> strand(
        model ? static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    // style stays kInvalidUID on every failure.
    if (!strand) return kFailure;
    UID found;
    bool first = true;
    // Walks style runs: GetStyleUID reports the run's length from position, and position jumps by
    // that length.
    for (TextIndex position = range.Start(); position < range.End();) {
        int32 length = 0;
        const UID here = strand->GetStyleUID(position, &length);
        // A run length below 1 would never advance, so the walk stops there and keeps what it
        // found so far.
        if (length < 1) break;
        if (first)
            found = here;
        else if (here != found)
            return kFailure;
        first = false;
        position += length;
    }
    // An empty range never enters the loop, so found keeps its default value and is returned with
    // success.
    style = found;
    return kSuccess;
}

}  // namespace larchmoss
