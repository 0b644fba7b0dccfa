// Reading the styles of a description: paragraph styles along their based-on chains, and character styles
// (attribute sets that runs take).
#include "desc/DescriptionReader.h"

#include "desc/AttributeValues.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"

#include <set>

namespace host::desc {

// Makes the styles in two passes: the first indexes every definition by name, so that a basedOn
// can name a style that comes later in the object; the second makes each one. One `making` set
// serves every chain; MakeParaStyle returns styles already made before it checks the set, so a
// name is only found there when it is still being made.
void Reader::ReadParagraphStyles(const Json& j) {
    if (!j.is_object()) Fail("paragraphStyles", "an object of named styles is expected");
    StyleDefinitions all;
    for (const auto& item : j.items()) all.emplace(item.key(), &item.value());
    std::set<std::string> making;
    for (const auto& item : j.items()) MakeParaStyle(all, item.key(), &making);
}

// Makes a style after the style it is based on, remembering each one made. Cycle example: A
// basedOn B, B basedOn A: A and B are put in `making`, then A is reached again before it was made
// and is found there, so it fails.
UID Reader::MakeParaStyle(const StyleDefinitions& all, const std::string& name, std::set<std::string>* making) {
    if (auto it = fParaStyles.find(name); it != fParaStyles.end()) return it->second;
    const std::string where = "paragraphStyles." + name;
    const auto found = all.find(name);
    if (found == all.end()) Fail(where, "no such paragraph style");
    if (making->count(name)) Fail(where, "its based-on chain comes back to it");
    making->insert(name);
    // Works on a copy, so that basedOn can be removed before the rest of the keys are read as
    // attributes, while the definitions in `all` stay unchanged.
    Json def = *found->second;
    UID basedOn;
    if (def.is_object() && def.contains("basedOn")) {
        basedOn = MakeParaStyle(all, Text(def["basedOn"], where + ".basedOn"), making);
        def.erase("basedOn");
    }
    AttributeBossList attrs;
    ReadAttrs(def, where, &attrs);
    UID style;
    if (StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, PMString(name), basedOn, attrs, &style) !=
            kSuccess ||
        !style.IsValid())
        Fail(where, "the style could not be made (is the name taken?)");
    // Recorded so that later references, and the second pass, return this style instead of making
    // it again.
    fParaStyles[name] = style;
    return style;
}

// Character styles are not made as styles: each is kept as an attribute list for runs to take.
// Each attribute must be on the character strand, so a definition with a paragraph attribute
// fails.
void Reader::ReadCharacterStyles(const Json& j) {
    if (!j.is_object()) Fail("characterStyles", "an object of named styles is expected");
    for (const auto& item : j.items()) {
        AttributeBossList attrs;
        ReadAttrs(item.value(), "characterStyles." + item.key(), &attrs);
        for (int32 i = 0; i < attrs.CountBosses(); ++i)
            if (TextAttr::GetStrandOf(attrs.GetClassN(i)) != kCharAttrStrandBoss)
                Fail("characterStyles." + item.key(), "holds a paragraph attribute");
        fCharStyles[item.key()] = attrs;
    }
}

// Finds only styles that MakeParaStyle has already made; any other name fails, reported at
// `where`.
UID Reader::ParaStyle(const std::string& name, const std::string& where) {
    auto it = fParaStyles.find(name);
    if (it == fParaStyles.end()) Fail(where, "no paragraph style named \"" + name + "\"");
    return it->second;
}

}  // namespace host::desc
