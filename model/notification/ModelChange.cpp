/*
 * Looks up the subject of the given object and sends it the model change, doing nothing when no
 * subject is found.
 */
#include "model/notification/ModelChange.h"

#include "notify/ISubject.h"

namespace corvane::model {

void BroadcastModelChange(IPMUnknown* object, ClassID theChange, PMIID protocol, void* changedBy) {
    InterfacePtr<ISubject> subject(object, UseDefaultIID());
    if (subject) subject->ModelChange(theChange, protocol, changedBy);
}

}  // namespace corvane::model
