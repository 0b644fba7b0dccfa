// How far a document search of the rule runner has come (IPellixRunnerProgress on the document object, next
// to the runner; not saved). A caller that shows long runs, such as the host program on a terminal, sets an
// observer before FindAllRuleViolationsInDocument or FindAndFixAllRuleViolationsInDocument and clears it
// afterwards. The runner tells it how many of the stories the search takes are done: 0 of N before the first
// story, then once after each story, so the counts rise and a search that runs to its end reports N of N.
// Nothing is reported without an observer, and a search finds and fixes the same with or without one.
#pragma once

#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

#include <functional>

class IPellixRunnerProgress : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixRunnerProgressIIDValue };

    // Hears that `done` of `total` stories are done.
    using Observer = std::function<void(int32 done, int32 total)>;

    // Sets the observer; an empty one removes it.
    virtual void SetObserver(Observer observer) = 0;
    // Tells the observer, when there is one, that `done` of `total` stories are done.
    virtual void Report(int32 done, int32 total) const = 0;
};
