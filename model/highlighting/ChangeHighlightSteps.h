// How strongly a tracked-change highlight is tinted: the copy-fit steps (or, for rule fixes, the whole
// slider limit) that the run's own change tracker stands for, against the slider limit of the current style.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

class IDataBase;
class IPellixChangesTracker;
class IWaxRun;

namespace corvane::model {

struct HighlightSteps {
    PMReal steps = 0;
    PMReal limit = 0;
};

// The tracker that asks for `adornment` over the run: the run's character tracker, else its paragraph
// tracker; when neither asks for it, the first of them that the run has. Nil when the run has none. The
// tracker holds a reference.
InterfacePtr<IPellixChangesTracker> RunChangesTracker(IWaxRun* run, ClassID adornment);

// The steps of the run's own tracker against the limit and copy-fit increments of the current style of the
// database's workspace. Without a current style the limit and increments are 0; without a tracker the steps
// are 0.
HighlightSteps RunHighlightSteps(IWaxRun* run, ClassID adornment, IDataBase* database);

}  // namespace corvane::model
