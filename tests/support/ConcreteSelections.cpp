/*
 * Counts how many concrete selection objects the program has made and how many are still alive. An
 * implementation with no methods of its own is added to the text, layout and table selection
 * classes. Its constructor raises both counts and its destructor lowers the alive count, in one
 * shared static that ConcreteSelections hands out read-only.
 */
#include "support/ConcreteSelections.h"

#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "select/SelectIDs.h"

namespace {

constexpr ImplementationID kConcreteSelectionCounterImpl{0x7F010010};

class IConcreteSelectionCounter : public IPMUnknown {
public:
    // The interface declares nothing; it exists so that the counting implementation can be
    // attached to each selection class under its own identifier.
    enum { kDefaultIID = 0x7F010010 };
};

ConcreteSelectionCount& Count() {
    // The function-local static is built on first use, so both counts start at zero however early
    // the first selection object is made.
    static ConcreteSelectionCount count;
    return count;
}

class ConcreteSelectionCounter final : public CPMUnknown<IConcreteSelectionCounter> {
public:
    explicit ConcreteSelectionCounter(IPMUnknown* boss) : CPMUnknown<IConcreteSelectionCounter>(boss) {
        ++Count().made;
        ++Count().alive;
    }
    ~ConcreteSelectionCounter() override { --Count().alive; }
};

constexpr PMIID IID_ICONCRETESELECTIONCOUNTER{IConcreteSelectionCounter::kDefaultIID};

}  // namespace

const ConcreteSelectionCount& ConcreteSelections() { return Count(); }

CREATE_PMINTERFACE(ConcreteSelectionCounter, kConcreteSelectionCounterImpl);
HOST_ADDIN({kTextSelectionBoss, {{IID_ICONCRETESELECTIONCOUNTER, kConcreteSelectionCounterImpl}}});
HOST_ADDIN({kLayoutSelectionBoss, {{IID_ICONCRETESELECTIONCOUNTER, kConcreteSelectionCounterImpl}}});
HOST_ADDIN({kTableSelectionBoss, {{IID_ICONCRETESELECTIONCOUNTER, kConcreteSelectionCounterImpl}}});
