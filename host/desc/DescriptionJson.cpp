#include "desc/DescriptionJson.h"

#include "base/InputLimits.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace host::desc {

namespace {

constexpr const char* kNoJson = "the description is no valid JSON: ";

// Builds the values of the text as it goes through it once, checking nesting and keys on the way; stops at the
// first problem the text meets. The library's parser reads the text; the values are the reader's own.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string problem;

    Builder() { fOpen.reserve(kDeepestDescription); }

    // The values built, once the whole text went through.
    Json Take() { return std::move(fRoot); }

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool value) override { return Value(Json(value)); }
    bool number_integer(number_integer_t value) override { return Value(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Value(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Value(Json(value)); }
    bool string(string_t& value) override { return Value(Json(std::move(value))); }
    bool binary(binary_t&) override { return Value(Json()); }  // JSON text holds none
    bool start_object(std::size_t) override { return Open(Json::Kind::kObject); }
    bool start_array(std::size_t) override { return Open(Json::Kind::kArray); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        Json::Object& members = *fOpen.back()->get_object();
        if (IsKeyOfOpenObject(name)) {
            problem = Where() + ": the key \"" + name + "\" appears twice";
            return false;
        }
        if (members.size() >= static_cast<size_t>(limits::kMostKeys)) {
            problem = Where() + ": more than " + std::to_string(limits::kMostKeys) +
                      " names in one object, the most a description may hold";
            return false;
        }
        // Known to be new: appended to the members (a list, in the order of the text) without searching them
        // again. Its value comes next.
        members.emplace_back(std::move(name), nullptr);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problem = std::string(kNoJson) + e.what();
        return false;
    }

private:
    // Where the innermost open object or array is, as the reader names places ("stories.s[2].attrs"): each
    // enclosing one is at its last member or element, the one still open.
    std::string Where() const {
        std::string where;
        for (size_t i = 0; i + 1 < fOpen.size(); ++i) {
            if (const Json::Array* elements = fOpen[i]->get_array())
                where += "[" + std::to_string(elements->size() - 1) + "]";
            else
                where += (where.empty() ? "" : ".") + fOpen[i]->get_object()->back().first;
        }
        return where.empty() ? "description" : where;
    }
    // Puts `value` in the innermost open array, as the value of the innermost open object's last key, or as the
    // root; where it went.
    Json& Add(Json&& value) {
        if (fOpen.empty()) return fRoot = std::move(value);
        if (Json::Array* elements = fOpen.back()->get_array()) {
            elements->push_back(std::move(value));
            return elements->back();
        }
        return fOpen.back()->get_object()->back().second = std::move(value);
    }
    bool Value(Json&& value) {
        Add(std::move(value));
        return true;
    }
    bool Open(Json::Kind kind) {
        if (static_cast<int>(fOpen.size()) >= kDeepestDescription) {
            problem = "the description nests deeper than " + std::to_string(kDeepestDescription) + " levels";
            return false;
        }
        fOpen.push_back(&Add(Json(kind)));
        fKeys.emplace_back();
        return true;
    }
    bool Close() {
        fOpen.pop_back();
        fKeys.pop_back();
        return true;
    }
    // Whether the innermost open object has a member `name`. A small object's members are compared one by one;
    // from kKeysCompared members on, their names are kept in a set as well, so that an object of thousands of
    // names (fitting styles, stories) is read in time that grows with its length, not its square.
    bool IsKeyOfOpenObject(const std::string& name) {
        static constexpr size_t kKeysCompared = 32;
        const Json::Object& members = *fOpen.back()->get_object();
        std::unordered_set<std::string>& keys = fKeys.back();
        if (members.size() < kKeysCompared) return fOpen.back()->contains(name);
        if (keys.empty())
            for (const Json::Member& member : members) keys.insert(member.first);
        return !keys.insert(name).second;
    }

    Json fRoot;
    std::vector<Json*> fOpen;                            // the objects and arrays open, outermost first
    std::vector<std::unordered_set<std::string>> fKeys;  // of each open object past kKeysCompared members
};

}  // namespace

bool ParseDescription(const std::string& text, Json* root, std::string* message) {
    auto refuse = [message](const std::string& why) {
        if (message) *message = why;
        return false;
    };
    if (text.size() > limits::kLargestDescription)
        return refuse("the description is larger than the largest description (" +
                      std::to_string(limits::kLargestDescription) + " bytes)");
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return refuse("the description is empty");
    Builder builder;
    try {
        if (!nlohmann::json::sax_parse(text, &builder)) return refuse(builder.problem);
    } catch (const std::exception& e) {
        return refuse(std::string(kNoJson) + e.what());
    }
    *root = builder.Take();
    return true;
}

}  // namespace host::desc
