// The progress of the runner's document searches: holds the observer a caller sets and passes the runner's
// counts on to it.
#include "model/interfaces/IPellixRunnerProgress.h"

#include "objmodel/CPMUnknown.h"

#include <utility>

namespace {

class PellixRunnerProgress final : public CPMUnknown<IPellixRunnerProgress> {
public:
    explicit PellixRunnerProgress(IPMUnknown* boss) : CPMUnknown<IPellixRunnerProgress>(boss) {}

    void SetObserver(Observer observer) override { fObserver = std::move(observer); }
    void Report(int32 done, int32 total) const override {
        if (fObserver) fObserver(done, total);
    }

private:
    Observer fObserver;
};

}  // namespace

CREATE_PMINTERFACE(PellixRunnerProgress, kPellixRunnerProgressImpl);
