// Copies the limit fields of a style (name, copy-fit limits, slider limit, adjustment triples; not the
// keep-lines values) between styles and style command data, each through the source's getter and the
// target's setter.
#pragma once

#include "model/interfaces/IVessaStyle.h"

namespace corvane::model {

template <class Source, class Target>
void CopyStyleFields(const Source& from, Target& to) {
    to.SetName(from.GetName());
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                          \
    to.SetCopyfitMinimum##Element(from.GetCopyfitMinimum##Element()); \
    to.SetCopyfitMaximum##Element(from.GetCopyfitMaximum##Element());
#include "model/interfaces/StyleElements.def"
    to.SetCopyfitSliderLimit(from.GetCopyfitSliderLimit());
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...)                                 \
    to.SetSteps##Element##Adjustment(from.GetSteps##Element##Adjustment());     \
    to.SetMinimum##Element##Adjustment(from.GetMinimum##Element##Adjustment()); \
    to.SetMaximum##Element##Adjustment(from.GetMaximum##Element##Adjustment());
#include "model/interfaces/StyleElements.def"
}

}  // namespace corvane::model
