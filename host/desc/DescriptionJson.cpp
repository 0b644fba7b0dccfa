#include "desc/DescriptionJson.h"

#include "base/InputLimits.h"

#include <set>
#include <vector>

namespace host::desc {

namespace {

// Goes through the text without building anything, checking nesting and keys; stops at the first problem.
class Checker final : public nlohmann::json_sax<Json> {
public:
    std::string problem;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        Level& level = fLevels.back();
        if (!level.keys.insert(name).second) {
            problem = Where() + ": the key \"" + name + "\" appears twice";
            return false;
        }
        if (level.keys.size() > static_cast<size_t>(limits::kMostKeys)) {
            problem = Where() + ": more than " + std::to_string(limits::kMostKeys) +
                      " names in one object, the most a description may hold";
            return false;
        }
        level.key = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problem = std::string("the description is no valid JSON: ") + e.what();
        return false;
    }

private:
    struct Level {
        bool array = false;
        size_t index = 0;  // of the next element of an array
        std::string key;   // the current key of an object
        std::set<std::string> keys;
    };

    // Where the innermost open object or array is, as the reader names places ("stories.s[2].attrs").
    std::string Where() const {
        std::string where;
        for (size_t i = 0; i + 1 < fLevels.size(); ++i)
            where += fLevels[i].array ? "[" + std::to_string(fLevels[i].index - 1) + "]"
                                      : (where.empty() ? "" : ".") + fLevels[i].key;
        return where.empty() ? "description" : where;
    }
    bool Value() {
        if (!fLevels.empty() && fLevels.back().array) ++fLevels.back().index;
        return true;
    }
    bool Open(bool array) {
        Value();
        if (static_cast<int>(fLevels.size()) >= kDeepestDescription) {
            problem = "the description nests deeper than " + std::to_string(kDeepestDescription) + " levels";
            return false;
        }
        fLevels.push_back(Level{array, 0, {}, {}});
        return true;
    }
    bool Close() {
        fLevels.pop_back();
        return true;
    }

    std::vector<Level> fLevels;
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
    Checker checker;
    if (!Json::sax_parse(text, &checker)) return refuse(checker.problem);
    try {
        *root = Json::parse(text);
    } catch (const std::exception& e) {
        return refuse(std::string("the description is no valid JSON: ") + e.what());
    }
    return true;
}

}  // namespace host::desc
