/*
 * Finds the classes providing service `id`: each class answering IServiceProvider is instantiated
 * and kept when its service IDs contain `id`, in GetClassesWith's ascending order.
 */
#include "objmodel/IServiceProvider.h"

#include "objmodel/ObjectModel.h"

namespace ObjectModel {

std::vector<ClassID> FindServices(ServiceID id) {
    std::vector<ClassID> result;
    for (ClassID cls : ObjectModel::GetClassesWith(IID_ISERVICEPROVIDER)) {
        InterfacePtr<IServiceProvider> provider(CreateObject2<IServiceProvider>(cls));
        // A class that cannot be created is skipped.
        if (!provider) continue;
        K2Vector<ServiceID> ids;
        provider->GetServiceIDs(ids);
        if (ids.Location(id) >= 0) result.push_back(cls);
    }
    return result;
}

}  // namespace ObjectModel
