// What a rule of each kind may adjust and apply to: the attributes offered for a kind (each as its default
// record for a style), and the paragraph styles a rule of a kind may be restricted to.
#pragma once

#include "model/interfaces/IPellixRule.h"

#include <vector>

class IVessaStyle;
class IWorkspace;

namespace corvane::model {

// The attribute records offered for a rule kind, in the order offered, with the limits of `style`. A class
// that is no rule kind gets the list of the general kinds.
std::vector<IPellixRule::PellixAttributeInfo> PossibleAttributes(ClassID ruleKind, const IVessaStyle* style);

// Appends to `styles` the paragraph styles of the active workspace that a rule of the kind may apply to.
// 1 without an active workspace or for a class that is no rule kind, else 0.
ErrorCode PossibleStyles(ClassID ruleKind, UIDList& styles);

// The workspace the user works in: the front document's, else the session's. With a reference; nil when
// no session runs.
IWorkspace* QueryActiveWorkspace();

}  // namespace corvane::model
