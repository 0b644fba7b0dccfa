// The styles of a rule that travels into another workspace (paragraph styles, or a contents rule's contents
// styles), as styles of that workspace.
#pragma once

#include "model/interfaces/ICorvaneFacade.h"

namespace corvane::model {

struct MappedParagraphStyles {
    UIDList styles;
    int16 allParaStyles = 0;
};

// The rule's styles found by name among the styles of `target`'s workspace, in the rule's order: paragraph
// styles by full name, contents styles by name. With `import`, paragraph styles of a saved source document are
// imported first, with their based-on and next-style chains (load option 0 overwrites same-named styles, 1
// brings them in renamed). Styles the target lacks are left out, and the flag stays the rule's own: a rule for
// some paragraph styles never widens to all paragraphs. A rule whose list is of `target` itself (or of no
// database) keeps its list and flag.
MappedParagraphStyles MapRuleParagraphStyles(const IPellixRule* rule, IDataBase* target,
                                             ICorvaneFacade::LoadOptions options, bool import);

}  // namespace corvane::model
