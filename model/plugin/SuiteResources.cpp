/*
 * Builds, once, the resource table for the fit-type selection suite, the second conversion phase
 * and the paragraph-style reference handler. Each of the two classes pairs a service provider with
 * the interface it serves. The suite goes onto four host selection classes: the abstract selection
 * takes the ASB implementation, while the text, layout and table selections share the CSB one.
 * SuiteResources keeps the table in a function-local static.
 */
#include "model/plugin/SuiteResources.h"

#include "model/interfaces/ModelIDs.h"

#include "app/AppIDs.h"
#include "objmodel/IServiceProvider.h"
#include "select/SelectIDs.h"
#include "text/TextIDs.h"

namespace {

PluginResources Make() {
    return PluginResources{
        // Classes
        {
            {kVessaPhase2ConversionBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kVessaPhase2ConversionServiceProviderImpl},
              {IID_IRESPONDER, kVessaPhase2ConversionProviderImpl}},
             "kVessaPhase2ConversionBoss"},
            {kVessaRidxParaStyleHandlerBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kVessaRidxHandlerServiceProviderImpl},
              {IID_IRIDXNOTIFIERHANDLER, kVessaRidxParaStyleNotificationHandlerImpl}},
             "kVessaRidxParaStyleHandlerBoss"},
        },
        // The selection suite on the abstract selection and on each concrete selection.
        {
            {kAbstractSelectionBoss, {{IID_IVESSAFITTYPESUITE, kVessaSuiteASBImpl}}},
            {kTextSelectionBoss, {{IID_IVESSAFITTYPESUITE, kVessaSuiteCSBImpl}}},
            {kLayoutSelectionBoss, {{IID_IVESSAFITTYPESUITE, kVessaSuiteCSBImpl}}},
            {kTableSelectionBoss, {{IID_IVESSAFITTYPESUITE, kVessaSuiteCSBImpl}}},
        },
        // Strings
        {
            {"0xBA400kVessaContinueSearchStringKey",
             "The end of the document was reached. Continue from the beginning?"},
            {"0xBA400kDefaultPellixStyleStringKey_obsolete", "Default"},
            {"0xBA400kFixColumnsPellixStyleStringKey", "Fix Columns"},
        },
        PluginDataVersion{},
        {},
    };
}

}  // namespace

const PluginResources& SuiteResources() {
    // Initialized on the first call only; later calls return this same object.
    static const PluginResources r = Make();
    return r;
}
