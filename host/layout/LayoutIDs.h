// Identifiers of the host's layout and composition: documents' spreads, pages, layers and frames, parcels,
// wax lines, tables, footnotes and generated stories.
//
// Numbers that the plug-ins use are the host's own numbers; the rest lie in the layout area's private range
// 0x70050000.. . Classes, interfaces and implementations are separate identifier spaces.
#pragma once

#include "base/CoreTypes.h"

// ---- Classes -----------------------------------------------------------------------------------------------
constexpr ClassID kSplineItemBoss{0x6201};        // a page item: a frame of any content (text frames hold 0x263)
constexpr ClassID kMultiColumnItemBoss{0x263};    // the text part of a text frame: IMultiColumnTextFrame
constexpr ClassID kFrameItemBoss{0x227};          // one column of a text frame; the parcel of column text
constexpr ClassID kFootnoteParcelBoss{0x2F2};     // the parcel of one footnote's text
constexpr ClassID kTableCellParcelBoss{0xB667};   // the parcel of one table cell's text
constexpr ClassID kIgnoreWrapParcelBoss{0xB318};  // a parcel that text wrap does not affect
constexpr ClassID kFrameOptionFlagBoss{0x1B91E};  // made for a frame on request; IFrameOptionFlag
constexpr ClassID kDocLayerBoss{0x70050001};      // a document layer (ILayerList entries)
constexpr ClassID kSpreadBoss{0x70050002};
constexpr ClassID kMasterSpreadBoss{0x70050003};  // a spread that is a master (IMasterSpread)
constexpr ClassID kSpreadLayerBoss{0x70050004};   // a spread's part of one document layer
constexpr ClassID kPageBoss{0x70050005};
constexpr ClassID kFrameListBoss{0x70050006};         // a story's frame list; the parcel list of its primary text
constexpr ClassID kTextParcelListBoss{0x70050007};    // in memory: the parcel list of a footnote or a table cell
constexpr ClassID kTableModelBoss{0x70050008};        // a table: ITableModel, the dictionary of its cell threads
constexpr ClassID kGroupItemBoss{0x70050009};         // a group of page items
constexpr ClassID kGeneratedEntryBoss{0x7005000A};    // one generated story of a contents style (0x11610)
constexpr ClassID kTableCellContentBoss{0x7005000B};  // in memory: the story thread (0x271) of one table cell
constexpr ClassID kRecomposeCmdBoss{0x70050010};      // "Recompose Cmd": recomposes a parcel list through an index
constexpr ClassID kSetFrameBoundsCmdBoss{0x70050011};
constexpr ClassID kApplyRowAttributesCmdBoss{0x70050012};
constexpr ClassID kInsertAnchoredObjectCmdBoss{0x70050013};

// ---- Interfaces with the host's numbers ------------------------------------------------------------------------
constexpr PMIID IID_ILAYERLIST{0x301};
constexpr PMIID IID_ISPREADLIST{0x501};
constexpr PMIID IID_ISPREAD{0x502};
constexpr PMIID IID_IPARCELLIST{0x191};
constexpr PMIID IID_ITEXTTILER{0x204};
constexpr PMIID IID_IWAXLINESHAPE{0x24C};
constexpr PMIID IID_IWAXGLYPHS{0x24E};
constexpr PMIID IID_ITEXTPARCELLIST{0x276};
constexpr PMIID IID_ITEXTWRAPREFS{0x27D};
constexpr PMIID IID_IFOOTNOTELAYOUT{0x282};
constexpr PMIID IID_ICOMPOSITIONUTILS{0x28A};
constexpr PMIID IID_IFRAMELISTCOMPOSER{0x28F};
constexpr PMIID IID_IFRAMEOPTIONFLAG{0x2A8};
constexpr PMIID IID_IGLYPHBOUNDS{0x2AA};
constexpr PMIID IID_ILAYOUTUTILS{0x832};
constexpr PMIID IID_IMASTERSPREAD{0x1402};
constexpr PMIID IID_IHIERARCHY{0x2C04};
constexpr PMIID IID_IPAGEITEMTYPEUTILS{0x2C38};
constexpr PMIID IID_ISTORYGENERATIONSTATE{0x2C50};
constexpr PMIID IID_IWRAPBOUNDS{0x3702};
constexpr PMIID IID_IGENERATEDSTORYLIST{0x8C39};
constexpr PMIID IID_IGENERATEDENTRY{0x11610};
constexpr PMIID IID_ITABLEMODEL{0xB606};
constexpr PMIID IID_ITEXTONPATH{0xB308};
constexpr PMIID IID_ITABLEFRAME{0xB62E};
constexpr PMIID IID_ITABLEROWATTRIBUTES{0xB63B};
constexpr PMIID IID_ITABLETEXTMODEL{0xB64F};
constexpr PMIID IID_ITABLEFRAMELAYOUT{0xB65F};
constexpr PMIID IID_IMULTICOLUMNTEXTFRAME{0xCA12};
constexpr PMIID IID_ITEXTFRAMECOLUMN{0xCA13};

// ---- Interfaces of the private range ---------------------------------------------------------------------------
constexpr PMIID IID_IGEOMETRY{0x70050001};
constexpr PMIID IID_IPAGE{0x70050002};
constexpr PMIID IID_IDOCUMENTLAYER{0x70050003};
constexpr PMIID IID_ISPREADLAYER{0x70050004};
constexpr PMIID IID_IFRAMELIST{0x70050005};
constexpr PMIID IID_IPARCEL{0x70050006};
constexpr PMIID IID_IPARCELCONTAINER{0x70050007};
constexpr PMIID IID_ITEXTWRAP{0x70050008};
constexpr PMIID IID_IMASTERSPREADLIST{0x70050009};
constexpr PMIID IID_IBASELINEGRID{0x7005000A};
constexpr PMIID IID_IWAXLINE{0x7005000B};
constexpr PMIID IID_IWAXRUN{0x7005000C};
constexpr PMIID IID_IWAXRENDERDATA{0x7005000D};
constexpr PMIID IID_IANCHOREDOBJECTDATA{0x7005000E};

// ---- Implementations ---------------------------------------------------------------------------------------------
constexpr ImplementationID kHierarchyImpl{0x70050001};
constexpr ImplementationID kGeometryImpl{0x70050002};
constexpr ImplementationID kSpreadListImpl{0x70050003};
constexpr ImplementationID kLayerListImpl{0x70050004};
constexpr ImplementationID kSpreadImpl{0x70050005};
constexpr ImplementationID kMasterSpreadImpl{0x70050006};
constexpr ImplementationID kDocumentLayerImpl{0x70050007};
constexpr ImplementationID kSpreadLayerImpl{0x70050008};
constexpr ImplementationID kPageImpl{0x70050009};
constexpr ImplementationID kMultiColumnTextFrameImpl{0x7005000A};
constexpr ImplementationID kTextFrameColumnImpl{0x7005000B};
constexpr ImplementationID kTextWrapImpl{0x7005000C};
constexpr ImplementationID kWrapBoundsImpl{0x7005000D};
constexpr ImplementationID kTextWrapRefsImpl{0x7005000E};
constexpr ImplementationID kFrameListImpl{0x7005000F};
constexpr ImplementationID kTextParcelListImpl{0x70050010};
constexpr ImplementationID kParcelListImpl{0x70050011};
constexpr ImplementationID kFrameListComposerImpl{0x70050012};
constexpr ImplementationID kColumnParcelImpl{0x70050013};
constexpr ImplementationID kTilerImpl{0x70050014};
constexpr ImplementationID kTransientParcelImpl{0x70050015};
constexpr ImplementationID kParcelContainerImpl{0x70050017};
constexpr ImplementationID kFrameOptionFlagImpl{0x70050018};
constexpr ImplementationID kFootnoteLayoutImpl{0x70050019};
constexpr ImplementationID kCompositionUtilsImpl{0x7005001A};
constexpr ImplementationID kLayoutUtilsImpl{0x7005001B};
constexpr ImplementationID kPageItemTypeUtilsImpl{0x7005001C};
constexpr ImplementationID kMasterSpreadListImpl{0x7005001D};
constexpr ImplementationID kBaselineGridImpl{0x7005001E};
constexpr ImplementationID kTableModelImpl{0x70050020};
constexpr ImplementationID kTableTextModelImpl{0x70050021};
constexpr ImplementationID kTableFrameLayoutImpl{0x70050022};
constexpr ImplementationID kTableRowAttributesImpl{0x70050023};
constexpr ImplementationID kTableFrameImpl{0x70050024};
constexpr ImplementationID kTableThreadDictImpl{0x70050025};
constexpr ImplementationID kGeneratedStoryListImpl{0x70050028};
constexpr ImplementationID kGeneratedEntryImpl{0x70050029};
constexpr ImplementationID kStoryGenerationStateImpl{0x7005002A};
constexpr ImplementationID kAnchoredObjectDataImpl{0x7005002B};
constexpr ImplementationID kRecomposeCmdImpl{0x70050030};
constexpr ImplementationID kSetFrameBoundsCmdImpl{0x70050031};
constexpr ImplementationID kApplyRowAttributesCmdImpl{0x70050032};
constexpr ImplementationID kInsertAnchoredObjectCmdImpl{0x70050033};

// ---- Error codes -------------------------------------------------------------------------------------------------
constexpr ErrorCode kLayoutInvalidGeometryError{0x70050001};  // a frame or page with a non-positive size
constexpr ErrorCode kLayoutNoSuchObjectError{0x70050002};
constexpr ErrorCode kLayoutDescriptionError{0x70050003};  // a document description that cannot be read
