/*
 * Reports when a table anchored in the text is split into frame parts and one part holds a single
 * row. FindLoneTableRow reaches the table through the owned-item strand, and LoneTableRowVerdict
 * turns its answer into widow or orphan texts.
 */
#include "model/rules/kinds/TableRowSplit.h"

#include "layout/ITableModel.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

namespace corvane::model {

bool FindLoneTableRow(const Host::TextRange& range, bool& widow) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IOwnedItemStrand> owned(
        model ? static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND))
              : nullptr);
    if (!db || !owned || !range.IsValid()) return false;
    // The table is the owned item at the range's first character, so a range starting elsewhere
    // finds none and the answer is false.
    InterfacePtr<ITableFrame> table(db, owned->GetOwnedUID(range.Start(), kTableFrameBoss), UseDefaultIID());
    InterfacePtr<ITableFrameLayout> layout(table ? table->GetModelRef() : UIDRef(), UseDefaultIID());
    if (!layout || layout->GetFrameCount() < 2) return false;
    for (int32 part = 0; part < layout->GetFrameCount(); ++part) {
        if (layout->GetNthFrameRows(part).count != 1) continue;
        // The first one-row part decides. With parts of 5 and 1 rows, part 1 gives a widowed row;
        // with 1 and 5, part 0 gives an orphaned one.
        widow = part > 0;
        return true;
    }
    return false;
}

RuleVerdict LoneTableRowVerdict(const Host::TextRange& range) {
    bool widow = false;
    if (!FindLoneTableRow(range, widow)) return {};
    return widow ? RuleVerdict{kTableWidowedRowText, kTableWidowedRowFixText}
                 : RuleVerdict{kTableOrphanedRowText, kTableOrphanedRowFixText};
}

}  // namespace corvane::model
