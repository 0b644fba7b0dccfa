// The operations of one copy-fit element, shared by the style and the preferences interfaces.
#pragma once

#include "base/PMReal.h"

// Five operations per copy-fit element: its increment (change per unit of slider amount) and its limits.
#define VESSA_COPYFIT_OPERATIONS(Element)                             \
    virtual PMReal GetCopyfitIncrement##Element() const = 0;          \
    virtual const PMReal& GetCopyfitMinimum##Element() const = 0;     \
    virtual void SetCopyfitMinimum##Element(const PMReal& value) = 0; \
    virtual const PMReal& GetCopyfitMaximum##Element() const = 0;     \
    virtual void SetCopyfitMaximum##Element(const PMReal& value) = 0;
