// The properties of a style object ('tfsy'): its name, the copy-fit slider limits and the fourteen adjustment
// elements, each with the four-character ID scripts use, the name of the JavaScript front end, how it is read
// and written, and the values a write accepts.
#pragma once

#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "script/ScriptIDs.h"

#include <vector>

struct StyleRealProperty {
    ScriptID id;
    const char* name;
    const PMReal& (IVessaStyle::*get)() const;
    void (IPellixStyleCmdData::*set)(const PMReal&);
    // A write accepts low - 1e-8 <= v <= high + 1e-8; every write refuses NaN and infinities.
    double low;
    double high;
    // A write must be above 0 (the slider limit divides the copy-fit increments).
    bool positive = false;
};

// The increments of the adjustment elements: read only, computed by the style.
struct StyleIncrementProperty {
    ScriptID id;
    const char* name;
    PMReal (IVessaStyle::*get)() const;
};

const std::vector<StyleRealProperty>& StyleRealProperties();
const std::vector<StyleIncrementProperty>& StyleIncrementProperties();
