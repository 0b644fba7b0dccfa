// The paragraph styles of a rule that travels into another workspace, as styles of that workspace.
#pragma once

#include "model/interfaces/ICorvaneFacade.h"

namespace corvane::model {

struct MappedParagraphStyles {
    UIDList styles;
    int16 allParaStyles = 0;
};

// The rule's paragraph styles found (by full name) among the paragraph styles of `target`'s workspace, in
// the rule's order. With `import`, styles of a saved source document are imported first, with their
// based-on and next-style chains (load option 0 overwrites same-named styles, 1 brings them in renamed).
// The flag is the rule's own, except that a rule naming a style the target lacks applies to all paragraphs.
// A rule whose list is of `target` itself (or of no database) keeps its list and flag.
MappedParagraphStyles MapRuleParagraphStyles(const IPellixRule* rule, IDataBase* target,
                                             ICorvaneFacade::LoadOptions options, bool import);

}  // namespace corvane::model
