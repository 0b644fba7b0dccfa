// The attribute report: what an attribute class says about its behaviour, asked by the text model (typing,
// paragraph-style changes, replace, styles) and by composition (what to draw over a run).
//
// Every host attribute class carries a report; plug-in attribute classes declare their own in their
// resources (interface IID_IATTRREPORT). A class without a report behaves like a host character attribute.
#pragma once

#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <utility>
#include <vector>

class AttributeBossList;
class IDataBase;
class ICompositionStyle;  // the composed style of a run (not used by the host's reports)

// What composition hands to TellComposition: the adornments to draw over the run.
class IDrawingStyle {
public:
    virtual ~IDrawingStyle() = default;
    // Requests adornment class `adornment` for the run, on behalf of the attribute of class `attrClass`.
    // Adornment class 0 means none and is ignored. `data` may be nil.
    virtual void AddTextAdornment(ClassID attrClass, ClassID adornment, IPMUnknown* data) = 0;
};

class IAttrReport : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040030 };

    // 1 for a paragraph attribute (paragraph strand), 0 for a character attribute.
    virtual bool16 IsParagraphAttribute() = 0;
    // 1 when the attribute stays on a paragraph whose paragraph style is applied again or changed.
    virtual bool16 LastsThroughStyleChange() = 0;
    // 1 when text typed after the attribute's run takes it over.
    virtual bool16 AutomaticContinuation() = 0;
    // 1 when the attribute may be put into a named style (the root style and the document defaults take
    // any attribute).
    virtual bool16 CanBeInStyle() = 0;
    // How much a change of the attribute needs recomposition (0 none, 1 the run, 2 drawing only).
    virtual int16 RequiresRecomposition() = 0;
    // Tells composition what the attribute contributes: adornments through drawingStyle (nil: nothing).
    virtual void TellComposition(ICompositionStyle* compositionStyle, IDrawingStyle* drawingStyle) = 0;
    virtual void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) = 0;
    // 1 when text that replaces the attribute's text takes the attribute over.
    virtual bool16 SurvivesReplace() { return kTrue; }
};

namespace AttrReportUtils {
// The report answers for an attribute object, with the host's defaults when it has no report.
bool16 IsParagraphAttribute(const IPMUnknown* attr);
bool16 LastsThroughStyleChange(const IPMUnknown* attr);
bool16 AutomaticContinuation(const IPMUnknown* attr);
bool16 CanBeInStyle(const IPMUnknown* attr);
bool16 SurvivesReplace(const IPMUnknown* attr);
// The adornment class the attribute asks composition to draw (its first request; 0 = none).
ClassID GetAdornmentClass(const IPMUnknown* attr);
// Every (attribute class, adornment class) pair requested by the attributes of a list, in list order,
// adornment class 0 left out.
std::vector<std::pair<ClassID, ClassID>> CollectAdornments(const AttributeBossList& attrs);
}  // namespace AttrReportUtils
