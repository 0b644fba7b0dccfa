// Identifiers of the selection: the abstract selection of a document's view, its concrete text, layout and
// table selections, their targets and suites, and the selection utilities.
//
// Numbers that the plug-ins use are the host's own (0x16103, 0x19B, 0x1D303, 0x1D30F, 0x1D010, 0x1052E, 0x19E, 0x182,
// 0x277); the rest lie in the selection area's private range 0x70080000.. . Classes, interfaces and implementations
// are separate identifier spaces.
#pragma once

#include "base/CoreTypes.h"

// ---- Classes ---------------------------------------------------------------------------------------------------
// The abstract selection of one document (in memory): ISelectionManager, the selection suites, ISubject.
constexpr ClassID kAbstractSelectionBoss{0x70080001};
// Concrete selections (in memory, one of each per abstract selection): their targets name what is selected.
constexpr ClassID kTextSelectionBoss{0x70080002};
constexpr ClassID kLayoutSelectionBoss{0x70080003};
constexpr ClassID kTableSelectionBoss{0x70080004};
// The change broadcast on the abstract selection's subject (protocol IID_ISELECTIONMANAGER).
constexpr ClassID kSelectionChangedMessage{0x70080010};
// The change broadcast on the abstract selection's subject with protocol IID_ISELECTIONATTRIBUTES, after the
// outermost command or sequence that changed the text or attributes under the selected text.
constexpr ClassID kSelectionAttributesChangedMessage{0x70080011};

// ---- Interfaces with the host's numbers --------------------------------------------------------------------------
constexpr PMIID IID_ISELECTIONUTILS{0x16103};
constexpr PMIID IID_ISELECTIONSUITEUTILS{0x19B};
constexpr PMIID IID_ISELECTIONMANAGER{0x1D303};
constexpr PMIID IID_ITEXTSELECTIONSUITE{0x1D30F};
constexpr PMIID IID_ITEXTSUITE{0x1D010};
constexpr PMIID IID_ITEXTFOCUS{0x182};
constexpr PMIID IID_ITEXTOBJECTATTRIBUTES{0x277};
constexpr PMIID IID_ITABLESELECTIONSUITE{0x1052E};
constexpr PMIID IID_IINTEGRATORTARGET{0x19E};
// The protocol of changes of the text attributes under the selection.
constexpr PMIID IID_ISELECTIONATTRIBUTES{0x184};

// ---- Interfaces of the private range -------------------------------------------------------------------------------
constexpr PMIID IID_ITEXTTARGET{0x70080002};
constexpr PMIID IID_ILAYOUTTARGET{0x70080003};
constexpr PMIID IID_ITABLETARGET{0x70080004};
constexpr PMIID IID_ILAYOUTSELECTIONSUITE{0x70080005};
constexpr PMIID IID_IDOCUMENTSELECTION{0x70080006};

// ---- Implementations -----------------------------------------------------------------------------------------------
constexpr ImplementationID kSelectionManagerImpl{0x70080001};
constexpr ImplementationID kTextTargetImpl{0x70080002};
constexpr ImplementationID kLayoutTargetImpl{0x70080003};
constexpr ImplementationID kTableTargetImpl{0x70080004};
constexpr ImplementationID kTextSelectionSuiteImpl{0x70080005};
constexpr ImplementationID kLayoutSelectionSuiteImpl{0x70080006};
constexpr ImplementationID kTableSelectionSuiteImpl{0x70080007};
constexpr ImplementationID kDocumentSelectionImpl{0x70080008};
constexpr ImplementationID kIntegratorTargetImpl{0x70080009};
constexpr ImplementationID kTextFocusImpl{0x7008000A};
constexpr ImplementationID kTextTableContextImpl{0x7008000B};
constexpr ImplementationID kSelectionTextFocusImpl{0x7008000C};
constexpr ImplementationID kTextSuiteImpl{0x7008000D};
// The text attributes of a text object (ITextObjectAttributes): plug-ins and host layers put it on any class that
// carries ITextFocus (a text selection, a script's text object).
constexpr ImplementationID kTextObjectAttributesImpl{0x7008000E};
