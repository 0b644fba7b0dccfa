// Text attributes in a document description (desc-internal): an object of named attributes ({"size": 10,
// "align": "justify", ...}) read into an attribute list, every value checked against its attribute's limits.
#pragma once

#include "desc/JsonValues.h"
#include "text/AttributeBossList.h"

namespace host::desc {

// One attribute object for a class and a value; an error naming the limits when the value is refused.
void AddAttr(AttributeBossList* list, ClassID cls, double value, const std::string& where);
// Reads an attribute object into a list.
void ReadAttrs(const Json& j, const std::string& where, AttributeBossList* list);

}  // namespace host::desc
