// Text attributes: creating single attributes within the host's limits, applying a list of attributes to a
// text range as one host command, the auto-leading value of a range, the grid alignment and the paragraph
// style at a position, and recomposing a story through an index with a named command.
//
// Every change of the document goes through a host command. Results are 0 for success and 1 for failure;
// the creating operations return a new attribute with one reference for the caller, nil on failure.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "layout/ITableModel.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class AttributeBossList;
class IComposeScanner;
class ITextModel;
class ITextParcelList;

namespace larchmoss {

class TextAttributeHelper {
public:
    virtual ~TextAttributeHelper() = default;

    // The leading that auto leading gives the range: the auto-leading factor times the point size.
    ErrorCode CalculateAutoLeadingValue(ITextModel* model, const RangeData& range, PMReal& value) const;
    // Recomposes the parcel list through `index` with the host's command, named "Recompose Cmd".
    ErrorCode RecomposeThruIndex(ITextParcelList* parcelList, int32 index) const;

    // A real-valued attribute; nil when the value lies outside the class's limits by more than PMReal's tolerance.
    IPMUnknown* CreatePMRealTextAttr(const ClassID& cls, const PMReal& value) const;
    // A boolean attribute set to true.
    IPMUnknown* CreateBoolTextAttr(const ClassID& cls) const;
    // A 16-bit attribute; nil outside the class's limits.
    IPMUnknown* CreateInt16TextAttr(const ClassID& cls, const int16& value) const;
    // A table-row attribute set to 1. The flags and row counts say which rows of a table it is meant for;
    // ApplyInt32RowAttrToTables puts it on them. Creating it changes nothing in any document.
    IPMUnknown* CreateInt32RowAttr(const ClassID& cls, const int16& startFlag, const int32& startRows,
                                   const int16& endFlag, const int32& endRows) const;
    // Puts a row attribute on the first `startRows` rows (when startFlag is 1) and the last `endRows` rows
    // (when endFlag is 1) of the tables that hold the range: the table of the cell the range starts in, else
    // the tables anchored in the range. One undo step of host commands; 0 when no table holds the range.
    ErrorCode ApplyInt32RowAttrToTables(ITextModel* model, const RangeData& range, const IPMUnknown* rowAttr,
                                        const int16& startFlag, const int32& startRows, const int16& endFlag,
                                        const int32& endRows) const;
    // The rows ApplyInt32RowAttrToTables puts a row attribute on, block by block, each with the index of its
    // table's anchor in the text (-1 for the table whose cell holds the range).
    struct RowBlock {
        UIDRef table;
        RowRange rows;
        TextIndex anchor = -1;
    };
    std::vector<RowBlock> GetRowBlocks(ITextModel* model, const RangeData& range, const int16& startFlag,
                                       const int32& startRows, const int16& endFlag, const int32& endRows) const;

    // Applies every attribute of the list to the range of `strand` as one host command.
    ErrorCode ApplyTextAttributes(const boost::shared_ptr<AttributeBossList>& attributes, const ClassID& strand,
                                  ITextModel* model, const RangeData& range) const;
    // Whether the paragraph at `index` aligns to the baseline grid (`aligned`) and, when it does, the
    // paragraph's second grid setting (first line only).
    ErrorCode GetAlignToGridInfo(IComposeScanner* scanner, const int32& index, int16& aligned, int16& second) const;
    // The one paragraph style of the paragraphs the range touches; 1 (style 0) when they differ.
    ErrorCode GetParagraphStyle(ITextModel* model, UID& style, const RangeData& range) const;
};

}  // namespace larchmoss
