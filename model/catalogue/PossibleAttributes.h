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

// The styles a rule of a kind is restricted to: paragraph styles for most kinds, the contents styles that
// generate tables of contents for the contents widow/orphan kind, and none for the kinds that do not read
// their list (index and numbered-list widows and orphans).
enum class RuleStyles { kParagraphStyles, kContentsStyles, kNone };
RuleStyles StylesOfRuleKind(ClassID ruleKind);

// The contents styles a rule of the contents kind examines in database `db` (the document checked): those of its
// list that are contents styles of `db`'s workspace, in list order and each once. A contents rule only ever looks
// at the stories contents styles generate, so when it applies to all paragraphs, or its list names none of the
// document's contents styles (made naming none, given paragraph styles, its contents styles removed, or copied
// to a document without them), it examines every contents style of the document instead of nothing: `every`
// (when given) then says so.
UIDList ExaminedContentsStyles(const IPellixRule* rule, IDataBase* db, bool* every = nullptr);

// Appends to `styles` the paragraph styles of the active workspace that a rule of the kind may apply to.
// 1 without an active workspace or for a class that is no rule kind, else 0.
ErrorCode PossibleStyles(ClassID ruleKind, UIDList& styles);

// The workspace the user works in: the front document's, else the session's. With a reference; nil when
// no session runs.
IWorkspace* QueryActiveWorkspace();

}  // namespace corvane::model
