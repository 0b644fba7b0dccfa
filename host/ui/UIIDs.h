// Identifiers of the user-interface layer: widget kinds, widget interfaces, messages, services, the host's own
// widgets and dialogs.
//
// Numbers that the plug-ins already use are the host's own (interfaces 0x10B, 0x11C, 0x122, 0x184, 0x601 ...
// 0x69A, 0xD203, 0x1018, 0x1D03E; messages 0x767, 0x768, 0x774; the preferences dialog 0x63C, its switcher
// widget 0x609 and service 0x699, the dialog services 0x698); the rest come from the interface layer's private
// range 0x70090000+. Classes, interfaces, implementations, widgets, actions and services are separate spaces: the
// same number may be a widget and an interface at once.
#pragma once

#include "app/AppIDs.h"
#include "base/CoreTypes.h"

// ---- Widget kinds (classes) ------------------------------------------------------------------------------------
// A layout names the kind of each widget; a plug-in that adds implementations (an observer, an event handler, a
// tree view's adapter) declares a class deriving from the kind and names that class instead. Every kind derives
// from kWidgetBoss (a view, a parent, a subject, an event handler).
constexpr ClassID kWidgetBoss{0x70090013};
constexpr ClassID kGenericPanelWidgetBoss{0x70090001};  // a group of widgets (a panel inside a panel)
constexpr ClassID kPalettePanelWidgetBoss{0x70090002};  // a panel of the panel manager (docked beside the pages)
constexpr ClassID kDialogPanelBoss{0x70090003};         // the root widget of a dialog's layout
constexpr ClassID kSelectablePanelWidgetBoss{0x70090004};  // the panel area of a selectable dialog (its switcher)
constexpr ClassID kStaticTextWidgetBoss{0x70090005};
constexpr ClassID kTextEditBoxWidgetBoss{0x70090006};  // text with a number reading (ITextValue)
constexpr ClassID kButtonWidgetBoss{0x70090007};       // a push button: its click on the button-state protocol
constexpr ClassID kTriStateButtonWidgetBoss{0x70090008};  // an icon button: its click on the tri-state protocol
constexpr ClassID kCheckBoxWidgetBoss{0x70090009};
constexpr ClassID kRadioButtonWidgetBoss{0x7009000A};
constexpr ClassID kDropDownListWidgetBoss{0x7009000B};
constexpr ClassID kSliderWidgetBoss{0x7009000C};
constexpr ClassID kScrollPanelWidgetBoss{0x7009000D};  // a panel that scrolls its content (IScrollBarData)
constexpr ClassID kColorViewWidgetBoss{0x7009000E};    // a coloured shape (a status light)
constexpr ClassID kColorListWidgetBoss{0x7009000F};    // a drop-down of the swatches of a workspace
constexpr ClassID kTreeViewWidgetBoss{0x70090010};
constexpr ClassID kTreeNodeWidgetBoss{0x70090011};  // a row of a tree view, made from the tree's row layout
constexpr ClassID kLayoutViewWidgetBoss{0x70090012};  // a document's pages at a scale, scrolled to a point

// ---- Other classes -------------------------------------------------------------------------------------------
constexpr ClassID kDialogBoss{0x70090020};             // a dialog window: IDialog, holding its dialog panel
constexpr ClassID kDocumentPresentationBoss{0x70090021};  // a document's window, holding its layout view
constexpr ClassID kActionStateListBoss{0x70090022};
constexpr ClassID kEventBoss{0x70090023};
// The host's selectable preferences dialog: its dialog creator serves the dialog services (0x698); plug-ins add
// panels to it as classes serving kPreferencePanelService with an IPanelCreator.
constexpr ClassID kPreferencesDialogBoss{0x63C};
constexpr ClassID kScrollToPointCmdBoss{0x70090024};  // scrolls a layout view; changes nothing in a document
constexpr ClassID kUIServicesBoss{0x70090025};  // the interface layer's start-up service

// ---- Messages (the change a subject broadcasts) ---------------------------------------------------------------
constexpr ClassID kPressedMessage{0x767};    // a button was pressed
constexpr ClassID kTrueStateMessage{0x768};  // a button was clicked, or a tri-state widget became selected
constexpr ClassID kTextChangedMessage{0x774};
constexpr ClassID kFalseStateMessage{0x70090101};  // a tri-state widget became unselected
constexpr ClassID kMixedStateMessage{0x70090102};  // a tri-state widget became mixed
constexpr ClassID kPopupChangeStateMessage{0x70090103};  // a drop-down's chosen item changed
constexpr ClassID kStringListChangedMessage{0x70090104};  // a string list's items changed
constexpr ClassID kRealChangeStateMessage{0x70090105};    // a slider's value changed
constexpr ClassID kListSelectionChangedMessage{0x70090106};  // a tree view's selected rows changed
constexpr ClassID kColorChangedMessage{0x70090107};          // a colour list's chosen swatch changed
constexpr ClassID kActiveContextChangedMessage{0x70090108};  // on 0x122; changedBy points to the PMIID that changed
constexpr ClassID kHistoryUndoneMessage{0x70090109};  // on IID_ICOMMANDHISTORY: an undo step was undone
constexpr ClassID kHistoryRedoneMessage{0x7009010A};  // on IID_ICOMMANDHISTORY: an undo step was redone

// ---- Interfaces with the host's numbers -------------------------------------------------------------------------
constexpr PMIID IID_ICURSORMGR{0x10B};
constexpr PMIID IID_IDIALOGMGR{0x11C};
constexpr PMIID IID_ICONTROLVIEW{0x601};
constexpr PMIID IID_IBUTTONSTATE{0x602};
constexpr PMIID IID_ITEXTCONTROLDATA{0x603};
constexpr PMIID IID_IPANELCONTROLDATA{0x607};
constexpr PMIID IID_ISCROLLBARDATA{0x60E};
constexpr PMIID IID_IVIEWSCALE{0x612};
constexpr PMIID IID_ITRISTATECONTROLDATA{0x62B};
constexpr PMIID IID_ISELECTABLEDIALOGSWITCHER{0x62C};
constexpr PMIID IID_IDROPDOWNLISTCONTROLLER{0x636};
constexpr PMIID IID_ISTRINGLISTCONTROLDATA{0x637};
constexpr PMIID IID_ITEXTVALUE{0x639};
constexpr PMIID IID_ISLIDERCONTROLDATA{0x63E};
constexpr PMIID IID_ITREEVIEWCONTROLLER{0x66A};
constexpr PMIID IID_ITREEVIEWMGR{0x66B};
constexpr PMIID IID_ICOLORVIEWDATA{0x66E};
constexpr PMIID IID_ITREEVIEWHIERARCHYADAPTER{0x673};
constexpr PMIID IID_IWIDGETUTILS{0x680};
constexpr PMIID IID_IPANELMGR{0x682};
constexpr PMIID IID_ICOLORLISTCONTROLDATA{0x69A};
constexpr PMIID IID_ISHORTCUTMANAGER{0xD203};
constexpr PMIID IID_IPMUNKNOWNDATA{0x1018};
constexpr PMIID IID_IDOCUMENTPRESENTATIONUTILS{0x16422};
// Host calls that carry no data of this system; answered harmlessly (see HostRequests.h).
constexpr PMIID IID_IPANELHOSTREQUESTS{0x17B};
constexpr PMIID IID_IDOCUMENTSIGNALQUERY{0xE16};
constexpr PMIID IID_IVIEWHOSTREQUESTS{0x17E02};

// ---- Interfaces of the private range ----------------------------------------------------------------------------
constexpr PMIID IID_IWIDGETPARENT{0x70090001};
constexpr PMIID IID_IDIALOG{0x70090002};
constexpr PMIID IID_IDIALOGCONTROLLER{0x70090003};
constexpr PMIID IID_IDIALOGCREATOR{0x70090004};
constexpr PMIID IID_IPANELCREATOR{0x70090005};
constexpr PMIID IID_IPANELDETAILCONTROLLER{0x70090006};
constexpr PMIID IID_ITREEVIEWWIDGETMGR{0x70090007};
constexpr PMIID IID_ITREENODEIDDATA{0x70090008};
constexpr PMIID IID_IEVENTHANDLER{0x70090009};
constexpr PMIID IID_IEVENT{0x7009000A};
constexpr PMIID IID_IACTIONCOMPONENT{0x7009000B};
constexpr PMIID IID_IACTIONMANAGER{0x7009000C};
constexpr PMIID IID_IACTIONSTATELIST{0x7009000D};
constexpr PMIID IID_ISERVICEREGISTRY{0x7009000E};
constexpr PMIID IID_ILAYOUTVIEWDATA{0x7009000F};
constexpr PMIID IID_IDOCUMENTPRESENTATION{0x70090010};
// The protocol on which the session's subject tells that undo or redo took a step back or brought it again, once
// the step's own broadcasts were made again: what was worked out from the documents before may hold no longer.
constexpr PMIID IID_ICOMMANDHISTORY{0x70090011};

// ---- Services ----------------------------------------------------------------------------------------------------
// Dialog creators: classes carrying IDialogCreator serve this ID; the service registry finds one by its class.
constexpr ServiceID kDialogService{0x698};
// Panels of the host's preferences dialog: classes carrying IPanelCreator (and their panel's controller and
// observer) serve this ID.
constexpr ServiceID kPreferencePanelService{0x699};

// ---- The host's own widgets --------------------------------------------------------------------------------------
// OK and Cancel of a dialog. A plug-in's layout may use these IDs only for buttons that are the dialog's OK and
// Cancel; the layout check refuses any other widget carrying them.
constexpr WidgetID kOKButtonWidgetID{0x602};
constexpr WidgetID kCancelButtonWidgetID{0x603};
// The list of panels of a selectable dialog (a drop-down, or a tree view a plug-in's switcher uses instead).
constexpr WidgetID kSelectableDialogListWidgetID{0x607};
// The panel area of the preferences dialog (carries its switcher).
constexpr WidgetID kPreferencesSwitcherWidgetID{0x609};
// The expander of a tree-view row.
constexpr WidgetID kTreeNodeExpanderWidgetID{0x61E};
constexpr WidgetID kInvalidWidgetID{0};

// ---- Implementations ---------------------------------------------------------------------------------------------
// Plug-ins put these on their own widget classes when a layout's kind is not enough (a class deriving from a kind
// inherits them already).
constexpr ImplementationID kControlViewImpl{0x70090001};
constexpr ImplementationID kWidgetParentImpl{0x70090002};
constexpr ImplementationID kPanelControlDataImpl{0x70090003};
constexpr ImplementationID kTextControlDataImpl{0x70090004};
constexpr ImplementationID kTextValueImpl{0x70090005};
constexpr ImplementationID kButtonStateImpl{0x70090006};
constexpr ImplementationID kTriStateControlDataImpl{0x70090007};
constexpr ImplementationID kDropDownListControllerImpl{0x70090008};
constexpr ImplementationID kStringListControlDataImpl{0x70090009};
constexpr ImplementationID kSliderControlDataImpl{0x7009000A};
constexpr ImplementationID kScrollBarDataImpl{0x7009000B};
constexpr ImplementationID kColorViewDataImpl{0x7009000C};
constexpr ImplementationID kColorListControlDataImpl{0x7009000D};
constexpr ImplementationID kViewScaleImpl{0x7009000E};
constexpr ImplementationID kDefaultEventHandlerImpl{0x7009000F};
constexpr ImplementationID kTreeViewControllerImpl{0x70090010};
constexpr ImplementationID kTreeViewMgrImpl{0x70090011};
constexpr ImplementationID kTreeNodeIDDataImpl{0x70090012};
constexpr ImplementationID kTreeNodeEventHandlerImpl{0x70090013};
constexpr ImplementationID kPMUnknownDataImpl{0x70090014};
constexpr ImplementationID kDialogImpl{0x70090016};
constexpr ImplementationID kDialogControllerImpl{0x70090017};  // CDialogController as it stands
constexpr ImplementationID kDialogObserverImpl{0x70090018};    // CDialogObserver as it stands
constexpr ImplementationID kSelectableDialogSwitcherImpl{0x70090019};
constexpr ImplementationID kSelectableDialogControllerImpl{0x7009001A};
constexpr ImplementationID kSelectableDialogObserverImpl{0x7009001B};
constexpr ImplementationID kLayoutViewDataImpl{0x7009001C};
// Ready-made service providers: a plug-in's dialog class carries the first next to its IDialogCreator; a panel
// class of the preferences dialog carries the second next to its IPanelCreator.
constexpr ImplementationID kDialogServiceProviderImpl{0x7009001D};
constexpr ImplementationID kPreferencePanelServiceProviderImpl{0x7009001E};
