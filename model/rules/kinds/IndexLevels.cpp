/*
 * Maps a paragraph to an index level by comparing its style's name with the style names that the
 * workspace's index options give.
 */
#include "model/rules/kinds/IndexLevels.h"

#include "model/rules/kinds/RuleKindSupport.h"

#include "db/IWorkspace.h"
#include "text/IIndexOptions.h"
#include "text/IStyles.h"
#include "text/ITextModel.h"

namespace corvane::model {

int32 IndexEntryLevel(const ITextModel* model, TextIndex index) {
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IStyleInfo> style(db, TextModelUtils::GetParagraphStyleAt(model, index), UseDefaultIID());
    InterfacePtr<IWorkspace> workspace = QueryRangeWorkspace(Host::TextRange(model, RangeData(index, index)));
    InterfacePtr<IIndexOptions> options(workspace, UseDefaultIID());
    if (!style || !options) return -1;
    const PMString name = style->GetName();
    // The section heading is checked first, so a style named both as heading and as a level counts
    // as 0.
    if (name == options->GetSectionHeadingStyleName()) return 0;
    for (int32 level = 1; level <= 4; ++level)
        if (name == options->GetLevelStyleName(level)) return level;
    return -1;
}

}  // namespace corvane::model
