// Identifiers of the host's application layer: the session, the application, services and signals. The
// classes and interfaces of the databases' roots (workspaces, documents) are the database layer's
// (db/DBIDs.h); the utilities object is the object model's (objmodel/Utils.h), the service providers too
// (objmodel/IServiceProvider.h).
//
// Numbers that plug-ins already use are the host's own (0x161, 0x2201, 0xE02, 0xE0C, 0xE0F, 0xE1A, 0xE1E,
// 0x18A, 0x16106); the rest come from the application layer's private range 0x70070000+.
#pragma once

#include "base/CoreTypes.h"
#include "db/DBIDs.h"

// Classes.
constexpr ClassID kSessionBoss{0x70070001};
constexpr ClassID kSignalMgrBoss{0x70070006};  // carries one signal to the responders

// Interfaces with the host's numbers.
constexpr PMIID IID_ISESSION{0x161};
constexpr PMIID IID_IDOCUMENTSIGNALDATA{0xE1E};
constexpr PMIID IID_IPHASE2CONVERSION{0x18A};
constexpr PMIID IID_IUICOLORUTILS{0x16106};  // the user-interface colour utility on the utilities object
// The active context (user-interface layer, ui/IActiveContext.h), on the session: the front document, its
// workspace, selection and view; its subject broadcasts on this protocol when they change.
constexpr PMIID IID_IACTIVECONTEXT{0x122};
// Interfaces of the private range.
constexpr PMIID IID_IAPPLICATION{0x70070001};
constexpr PMIID IID_ISTARTUPSHUTDOWNSERVICE{0x70070003};
constexpr PMIID IID_IRESPONDER{0x70070004};
constexpr PMIID IID_ISIGNALMGR{0x70070005};
constexpr PMIID IID_IERRORSTRINGSERVICE{0x70070006};

// Implementations.
constexpr ImplementationID kSessionImpl{0x70070001};
constexpr ImplementationID kApplicationImpl{0x70070002};
constexpr ImplementationID kWorkspaceImpl{0x70070003};
constexpr ImplementationID kDocumentPersistImpl{0x70070004};
constexpr ImplementationID kSignalMgrImpl{0x70070005};
constexpr ImplementationID kDocumentSignalDataImpl{0x70070006};
constexpr ImplementationID kPhase2ConversionImpl{0x70070007};
constexpr ImplementationID kUIColorUtilsImpl{0x70070008};
// A ready-made service provider for start-up services: a plug-in class that carries it next to its
// IStartupShutdownService implementation is run by the session after the plug-ins are loaded.
constexpr ImplementationID kStartupShutdownProviderImpl{0x70070010};

// Services and signals (service IDs). Responders list the signals they answer in their service provider.
constexpr ServiceID kStartupShutdownService{0x70070001};
constexpr ServiceID kAfterNewDocSignalResponderService{0xE0C};
constexpr ServiceID kAfterOpenDocSignalResponderService{0xE0F};
constexpr ServiceID kAfterCloseDocSignalResponderService{0xE1A};
constexpr ServiceID kBeforeCloseDocSignalResponderService{0x70070010};
// The second conversion phase: signalled once per opened database whose stored data is older than a
// loaded plug-in's; the signal manager carries IPhase2Conversion.
constexpr ServiceID kPhase2ConversionSignalResponderService{0x70070011};
