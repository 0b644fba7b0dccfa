// Copying styles with their rules: from style to style (between workspaces and documents), and from the style
// command data into a style (the other way, and rule placeholders, are in model/commands/RulePlaceholders.h).
//
// A rule that travels into another workspace keeps its style list and all-paragraphs flag: the paragraph
// styles it names are imported from a saved source document (with the styles they depend on) or found by name
// in the target, a contents rule's contents styles by name; styles the target lacks are left out, never
// widening the rule to all paragraphs. Rules that become equal on the way (they differed only in styles the
// target lacks) are merged into one.
// These operations change persistent objects or process nested commands: callers run them inside a command.
#pragma once

#include "model/interfaces/ICorvaneFacade.h"

class IPellixStyleCmdData;

namespace corvane::model {

// Copies the fields (the name included) and replaces the target's rules by copies of the source's.
ErrorCode CopyStyle(const IVessaStyle* source, IVessaStyle* target, ICorvaneFacade::LoadOptions options);
// Gives a style the command data's fields and rebuilds its rules from the data's placeholders. Placeholders
// that cannot all be made into rules (no kind, equal to one another) fail the copy before anything changes.
ErrorCode CopyCmdDataToStyle(const IPellixStyleCmdData* data, IVessaStyle* style);

}  // namespace corvane::model
