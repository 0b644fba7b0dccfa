// The text attributes of a text object (0x277): the values of an attribute class over the text an object stands
// for, and applying an attribute to that text.
//
// One implementation (kTextObjectAttributesImpl) serves every object that carries a text focus (ITextFocus,
// 0x182): the abstract selection (its selected text or insertion point), the text selection, and the text objects
// of scripts (a range of a story). It reads the focus at every call, so it always answers for the text as it is
// now. Values are the attributes in effect (local override, paragraph style chain, document defaults), as the
// compose scanner resolves them: host attributes answer their value interfaces (a real number through
// ITextAttrRealNumber, 0x1B06), plug-in attributes their own interfaces.
#pragma once

#include "base/CoreTypes.h"
#include "objmodel/IPMUnknown.h"
#include "select/SelectIDs.h"

class ITextObjectAttributes : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTOBJECTATTRIBUTES.Get() };
    // How many distinct values of `attrClass` the text holds: over a range, each value once in text order of first
    // appearance; at an insertion point, the value in effect there (that of the character after it, or of the
    // story's last character at its end). 0 without text, for a class nothing defines, and for kInvalidClass.
    virtual int32 CountValues(ClassID attrClass) const = 0;
    // The n-th of those values (0 is the first), its interface `iid` with a reference; nil outside 0 ..
    // CountValues - 1 or when the attribute has no such interface.
    virtual IPMUnknown* QueryValue(ClassID attrClass, int32 n, PMIID iid) const = 0;
    // Applies `attribute` (an attribute object of any class, host or plug-in) to the text as a local override, in
    // one undoable command that replaces the overrides of its class there. A paragraph attribute applies to the
    // whole paragraphs the text touches, also at an insertion point; a character attribute needs a range of at
    // least one character. kSuccess; kInvalidParameterError (and nothing changed) for nil, an attribute of no
    // known strand, no text, or a character attribute at an insertion point; a failing command's code otherwise.
    virtual ErrorCode ApplyAttribute(const IPMUnknown* attribute) = 0;
};
