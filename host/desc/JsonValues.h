// Reading values of a document description (desc-internal): numbers, distances, texts, keywords and objects
// with their keys checked. Every problem ends the reading with an error naming its place
// (`stories.s[3].attrs.size: ...`).
#pragma once

#include "base/CoreTypes.h"
#include "base/PMRect.h"
#include "desc/Json.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host::desc {

// Every problem of a description ends the reading with this, naming where it is.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what);
// A reader's message as the user is told it: each word or quoted piece of the input it repeats (a key, a name, a
// number) cut to a few dozen characters and "...", control characters escaped, and the JSON parser's own code left
// out.
std::string ShortenedForMessage(const std::string& message);
double Number(const Json& j, const std::string& where);
int32 Integer(const Json& j, const std::string& where, int32 lo, int32 hi);
// A distance on a page: a number from 0 to the largest page size.
constexpr double kLargestDistance = 8640;
double Distance(const Json& j, const std::string& where);
const std::string& Text(const Json& j, const std::string& where);
// An object with no keys but `allowed` (and `alsoAllowed`).
void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed,
               const std::vector<std::string>& alsoAllowed = {});
// Margins and insets: a number for all four sides, [top, left, bottom, right] or {"top": ..}. Returned as a
// PMRect of distances (left, top, right, bottom).
PMRect Sides(const Json& j, const std::string& where);
// A number, or one of the keywords standing for numbers.
double Keyword(const Json& j, const std::string& where, std::initializer_list<std::pair<const char*, double>> words);

}  // namespace host::desc
