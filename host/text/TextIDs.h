// Identifiers of the host's text model: classes, interfaces, implementations and attribute classes.
//
// Numbers that the plug-ins use are the host's own numbers; the rest lie in the text area's private range
// 0x70040000.. . Classes, interfaces and implementations are separate identifier spaces: the horizontal
// scale attribute class 0x1B06 and the real-number value interface 0x1B06 are different things.
#pragma once

#include "base/CoreTypes.h"

// ---- Strand and story classes -------------------------------------------------------------------------------
constexpr ClassID kTextStoryBoss{0x70040001};   // a story: ITextModel, IComposeScanner, ITextModelCmds...
constexpr ClassID kCharAttrStrandBoss{0x235};   // character attribute strand (565)
constexpr ClassID kParaAttrStrandBoss{0x236};   // paragraph attribute strand (566)
constexpr ClassID kOwnedItemStrandBoss{0x208};  // owned items (anchored objects, tables, footnotes)
constexpr ClassID kWaxStrandBoss{0x228};        // composed lines; IWaxStrand comes from the layout

// Owned-item classes (the owned object at a text position).
constexpr ClassID kAnchoredObjectBoss{0x262};
constexpr ClassID kTableFrameBoss{0xB651};
constexpr ClassID kFootnoteReferenceBoss{0x24F};  // also the dictionary of its footnote's story thread

// ---- Styles, lists and options ----------------------------------------------------------------------------
constexpr ClassID kParaStyleBoss{0x205};  // the host's paragraph style class
constexpr ClassID kCharStyleBoss{0x70040011};
constexpr ClassID kStyleGroupBoss{0x70040012};
constexpr ClassID kTOCStyleBoss{0x70040013};  // a contents style (ITOCStyleInfo 0x11602)
constexpr ClassID kSwatchBoss{0x70040014};    // a colour swatch (ISwatchInfo)

// ---- Commands ----------------------------------------------------------------------------------------------
constexpr ClassID kImportStylesCmdBoss{0x2BE};
constexpr ClassID kApplyTextAttrCmdBoss{0x70040020};
constexpr ClassID kClearOverridesCmdBoss{0x70040021};
constexpr ClassID kInsertTextCmdBoss{0x70040022};
constexpr ClassID kDeleteTextCmdBoss{0x70040023};
constexpr ClassID kApplyParaStyleCmdBoss{0x70040024};
constexpr ClassID kCreateStyleCmdBoss{0x70040025};
constexpr ClassID kDeleteStyleCmdBoss{0x70040026};
constexpr ClassID kEditStyleCmdBoss{0x70040027};  // sets a style's attributes, based-on, next style, name
constexpr ClassID kCreateStoryCmdBoss{0x70040028};
constexpr ClassID kSetTextOptionsCmdBoss{0x70040029};  // footnote and index options, contents styles

// ---- Interfaces ---------------------------------------------------------------------------------------------
constexpr PMIID IID_ITEXTMODEL{0x202};
constexpr PMIID IID_ISTRAND{0x208};
constexpr PMIID IID_IATTRIBUTESTRAND{0x20A};
constexpr PMIID IID_IOWNEDITEMSTRAND{0x215};
constexpr PMIID IID_ISTYLEINFO{0x218};
constexpr PMIID IID_ITEXTATTRIBUTES{0x21B};
constexpr PMIID IID_ICOMPOSESCANNER{0x233};
constexpr PMIID IID_ISTORYLIST{0x238};
constexpr PMIID IID_IFOOTNOTEOPTIONS{0x243};
constexpr PMIID IID_IWAXSTRAND{0x247};
constexpr PMIID IID_ITEXTSTORYTHREADDICT{0x26C};
constexpr PMIID IID_ITEXTSTORYTHREAD{0x271};
constexpr PMIID IID_ITEXTATTRUTILS{0x28D};
constexpr PMIID IID_ITEXTMODELCMDS{0x2FE};
constexpr PMIID IID_ITEXTSTORYTHREADDICTHIER{0x2FF};
constexpr PMIID IID_ISTYLEIMPORTOPTIONS{0xCA03};
constexpr PMIID IID_ISTYLEGROUPHIERARCHY{0xCA0B};
constexpr PMIID IID_IPARASTYLEGROUPMANAGER{0xCA0C};
constexpr PMIID IID_ICHARSTYLEGROUPMANAGER{0xCA0D};
constexpr PMIID IID_ISWATCHLIST{0x1F03};
constexpr PMIID IID_ITOCSTYLEINFO{0x11602};
constexpr PMIID IID_ITOCSTYLELIST{0x11603};
constexpr PMIID IID_IINDEXOPTIONS{0x1301C};
constexpr PMIID IID_IATTRREPORT{0x70040030};
constexpr PMIID IID_IATTRCOMPARE{0x70040031};
constexpr PMIID IID_ISWATCHINFO{0x70040032};
constexpr PMIID IID_IRIDXNOTIFIERHANDLER{0x70040033};  // reference-index handlers of plug-ins
constexpr PMIID IID_ISTYLEREPLACEMENTDATA{0xCA02};     // on the delete-style command: the replacement style
constexpr PMIID IID_ISYSFILEDATA{0xE03};               // a file path (the import-styles command's source)

// Value interfaces of attributes.
constexpr PMIID IID_ITEXTATTRUID{0x1B01};
constexpr PMIID IID_ITEXTATTRBOOLEAN{0x1B02};
constexpr PMIID IID_ITEXTATTRREALNUMBER{0x1B06};
constexpr PMIID IID_ITEXTATTRINT16{0x1B07};
constexpr PMIID IID_ITEXTATTRGRIDALIGNMENT{0x4218};
constexpr PMIID IID_ITEXTATTRROWINT32{0xB602};
constexpr PMIID IID_ITEXTATTRSTRING{0x70040040};
constexpr PMIID IID_ITEXTATTRTABSTOPS{0x70040042};

// ---- Attribute classes -------------------------------------------------------------------------------------
// Character attributes (character strand 0x235).
constexpr ClassID kTextAttrPointSizeBoss{0x1B03};       // points, above 0
constexpr ClassID kTextAttrTrackingBoss{0x1B0B};        // ems
constexpr ClassID kTextAttrXGlyphScaleBoss{0x1B06};     // horizontal scale, fraction
constexpr ClassID kTextAttrYGlyphScaleBoss{0x1B15};     // vertical scale, fraction
constexpr ClassID kTextAttrLeadingBoss{0x1B1B};         // points, -1 = auto
constexpr ClassID kTextAttrFontFamilyBoss{0x70040100};  // string
constexpr ClassID kTextAttrFontStyleBoss{0x70040101};   // string ("Regular", "Bold", "Italic"...)

// Paragraph attributes (paragraph strand 0x236).
constexpr ClassID kTextAttrAutoLeadingBoss{0x1B1A};  // fraction of the point size
constexpr ClassID kTextAttrSpaceBeforeBoss{0x1B26};
constexpr ClassID kTextAttrSpaceAfterBoss{0x1B27};
constexpr ClassID kTextAttrSpaceBetweenParasBoss{0x1DF21};
constexpr ClassID kTextAttrWordSpaceMinBoss{0x1B2F};
constexpr ClassID kTextAttrWordSpaceDesiredBoss{0x1B2D};
constexpr ClassID kTextAttrWordSpaceMaxBoss{0x1B2E};
constexpr ClassID kTextAttrLetterSpaceMinBoss{0x1B32};
constexpr ClassID kTextAttrLetterSpaceDesiredBoss{0x1B30};
constexpr ClassID kTextAttrLetterSpaceMaxBoss{0x1B31};
constexpr ClassID kTextAttrGlyphScaleMinBoss{0x1B35};
constexpr ClassID kTextAttrGlyphScaleDesiredBoss{0x1B33};
constexpr ClassID kTextAttrGlyphScaleMaxBoss{0x1B34};
constexpr ClassID kTextAttrMinSpaceBeforeFootnoteBoss{0x1BE1};
constexpr ClassID kTextAttrKeepLinesTogetherBoss{0x1B40};  // boolean
constexpr ClassID kTextAttrKeepFirstLinesBoss{0x1B3A};     // int16, lines kept at the start
constexpr ClassID kTextAttrKeepLastLinesBoss{0x1B3B};      // int16, lines kept at the end
constexpr ClassID kTextAttrKeepWithNextBoss{0x1B39};       // int16, keep with the next N lines
constexpr ClassID kTextAttrKeepBoss{0x1BC1};               // boolean keep option
constexpr ClassID kTextAttrKeepRowsTogetherBoss{0xB6A1};   // int32 table-row attribute
constexpr ClassID kTextAttrGridAlignmentBoss{0x4266};      // grid value (0 = none, 1 = baseline, ...)
constexpr ClassID kTextAttrGridSecondBoss{0x4265};         // boolean second grid setting (first line only)
constexpr ClassID kTextAttrDropCapCharStyleBoss{0x1A420};  // UID of a character style
constexpr ClassID kTextAttrBulletCharStyleBoss{0x1A41F};   // UID of a character style
constexpr ClassID kTextAttrAlignmentBoss{0x70040110};      // int16: TextAlignment below
constexpr ClassID kTextAttrLeftIndentBoss{0x70040111};
constexpr ClassID kTextAttrRightIndentBoss{0x70040112};
constexpr ClassID kTextAttrFirstLineIndentBoss{0x70040113};
constexpr ClassID kTextAttrHyphenationBoss{0x70040114};    // boolean
constexpr ClassID kTextAttrStartPositionBoss{0x70040115};  // int16: StartPosition below
constexpr ClassID kTextAttrTabStopsBoss{0x70040116};       // the paragraph's tab stops

enum class TextAlignment : int16 { kLeft = 0, kCenter = 1, kRight = 2, kJustifyLastLeft = 3, kJustifyAll = 4 };
enum class StartPosition : int16 { kAnywhere = 0, kNextColumn = 1, kNextFrame = 2, kNextPage = 3 };

// ---- Implementations ---------------------------------------------------------------------------------------
constexpr ImplementationID kTextStoryImpl{0x70040001};
constexpr ImplementationID kComposeScannerImpl{0x70040002};
constexpr ImplementationID kTextModelCmdsImpl{0x70040003};
constexpr ImplementationID kStoryThreadDictHierImpl{0x70040004};
constexpr ImplementationID kStrandImpl{0x70040005};
constexpr ImplementationID kAttributeStrandImpl{0x70040006};
constexpr ImplementationID kOwnedItemStrandImpl{0x70040007};
// The layout registers its IWaxStrand implementation under this number; without it the wax strand boss has
// no IWaxStrand.
constexpr ImplementationID kWaxStrandImpl{0x70040008};
constexpr ImplementationID kTextStoryThreadDictImpl{0x70040009};
constexpr ImplementationID kTextStoryThreadImpl{0x7004000A};
constexpr ImplementationID kTextAttrRealImpl{0x70040010};
constexpr ImplementationID kTextAttrBooleanImpl{0x70040011};
constexpr ImplementationID kTextAttrInt16Impl{0x70040012};
constexpr ImplementationID kTextAttrRowInt32Impl{0x70040013};
constexpr ImplementationID kTextAttrGridImpl{0x70040014};
constexpr ImplementationID kTextAttrUIDImpl{0x70040015};
constexpr ImplementationID kTextAttrStringImpl{0x70040016};
constexpr ImplementationID kHostAttrReportImpl{0x70040017};
constexpr ImplementationID kTextAttrTabStopsImpl{0x70040019};
constexpr ImplementationID kTextAttributesImpl{0x70040020};  // persistent attribute list
constexpr ImplementationID kStyleInfoImpl{0x70040021};
constexpr ImplementationID kStyleGroupHierarchyImpl{0x70040022};
constexpr ImplementationID kParaStyleGroupManagerImpl{0x70040023};
constexpr ImplementationID kCharStyleGroupManagerImpl{0x70040024};
constexpr ImplementationID kStoryListImpl{0x70040025};
constexpr ImplementationID kFootnoteOptionsImpl{0x70040026};
constexpr ImplementationID kTOCStyleListImpl{0x70040027};
constexpr ImplementationID kTOCStyleInfoImpl{0x70040028};
constexpr ImplementationID kIndexOptionsImpl{0x70040029};
constexpr ImplementationID kSwatchListImpl{0x7004002A};
constexpr ImplementationID kSwatchInfoImpl{0x7004002B};
constexpr ImplementationID kTextAttrUtilsImpl{0x7004002C};
constexpr ImplementationID kStyleImportOptionsImpl{0x7004002D};
constexpr ImplementationID kApplyTextAttrCmdImpl{0x70040030};
constexpr ImplementationID kClearOverridesCmdImpl{0x70040031};
constexpr ImplementationID kInsertTextCmdImpl{0x70040032};
constexpr ImplementationID kDeleteTextCmdImpl{0x70040033};
constexpr ImplementationID kApplyParaStyleCmdImpl{0x70040034};
constexpr ImplementationID kCreateStyleCmdImpl{0x70040035};
constexpr ImplementationID kDeleteStyleCmdImpl{0x70040036};
constexpr ImplementationID kEditStyleCmdImpl{0x70040037};
constexpr ImplementationID kImportStylesCmdImpl{0x70040038};
constexpr ImplementationID kCreateStoryCmdImpl{0x70040039};
constexpr ImplementationID kSetTextOptionsCmdImpl{0x7004003A};
constexpr ImplementationID kStyleReplacementDataImpl{0x7004003B};
constexpr ImplementationID kSysFileDataImpl{0x7004003C};

// ---- Error codes -------------------------------------------------------------------------------------------
constexpr ErrorCode kTextIndexOutOfRangeError{0x70040001};
constexpr ErrorCode kAttributeOutOfRangeError{0x70040002};
constexpr ErrorCode kStyleNameExistsError{0x70040003};
constexpr ErrorCode kStyleNotFoundError{0x70040004};
constexpr ErrorCode kCannotDeleteRootStyleError{0x70040005};
constexpr ErrorCode kWrongStrandError{0x70040006};
constexpr ErrorCode kThreadEndError{0x70040007};  // an edit would remove the paragraph mark ending a thread
// An edit would make the story or a paragraph longer than a document may hold (base/InputLimits.h).
constexpr ErrorCode kTextTooLongError{0x70040008};

// The service ID under which plug-ins offer reference-index handlers (IRIDXNotifierHandler).
constexpr ServiceID kRIDXNotifierHandlerService{0x70040001};

// The name of the root paragraph style.
inline constexpr const char* kRootParaStyleName = "[No paragraph style]";
inline constexpr const char* kRootCharStyleName = "[None]";
