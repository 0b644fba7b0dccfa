// The complete new contents of a style, carried by the modify-style and copy-style commands: every limit
// field of a style (not the keep-lines values) and, instead of a rule list in a database, references to rule
// objects (in practice rule placeholders).
//
// Made empty: every number 0, the name empty, no rules. Nothing is checked or marked changed.
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"

#include <vector>

class IPellixStyleCmdData : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixStyleCmdDataIIDValue };
    using RuleList = std::vector<InterfacePtr<IPellixRule>>;

    VESSA_NAME_AND_SLIDER_OPERATIONS
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_OPERATIONS(Element)
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...) VESSA_ADJUSTMENT_OPERATIONS(Element)
#include "model/interfaces/StyleElements.def"

    // The rules, each held with a reference.
    virtual const RuleList& GetPellixRules() const = 0;
    // Replaces the rules by a copy of `rules` (each element taking its own reference); the data's own list
    // changes nothing.
    virtual void SetPellixRules(const RuleList& rules) = 0;
};
