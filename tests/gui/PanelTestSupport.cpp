/*
 * Builds and registers a test observer whose only job is counting notifications.
 * MakeCountingObserver creates it through the host object model under the class registered at the
 * bottom of the file.
 */
#include "PanelTestSupport.h"

#include "objmodel/HostClasses.h"

namespace corvane::test {

InterfacePtr<CountingObserver> MakeCountingObserver() {
    InterfacePtr<IObserver> observer(static_cast<IObserver*>(::CreateObject(kCountingObserverBoss, IID_IOBSERVER)));
    // The observer comes back as IObserver, so its reference is released from that pointer and
    // handed to one typed as CountingObserver. No extra reference is taken.
    return InterfacePtr<CountingObserver>(static_cast<CountingObserver*>(observer.forget()));
}

}  // namespace corvane::test

CREATE_PMINTERFACE(corvane::test::CountingObserver, corvane::test::kCountingObserverImpl);
HOST_CLASS({corvane::test::kCountingObserverBoss,
            kInvalidClass,
            {{IID_IOBSERVER, corvane::test::kCountingObserverImpl}},
            "kCountingObserverBoss"});
