// The JSON text of a description is refused at the first problem the text meets, with a message naming the
// place: a key twice in one object (at any depth), more names in one object than a description may hold,
// nesting deeper than any description needs, text that is no JSON. What is refused leaves the caller's value
// as it was; what is read is what a plain JSON parse gives, its keys in the order of the text.
#include "desc/DescriptionJson.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace {

using host::desc::Json;
using host::desc::ParseDescription;

// The reader's value of what the JSON library parsed.
Json FromLibrary(const nlohmann::ordered_json& j) {
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::boolean: return Json(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer: return Json(j.get<int64>());
    case nlohmann::ordered_json::value_t::number_unsigned: return Json(j.get<uint64>());
    case nlohmann::ordered_json::value_t::number_float: return Json(j.get<double>());
    case nlohmann::ordered_json::value_t::string: return Json(j.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        Json array = Json::array();
        for (const auto& element : j) array.push_back(FromLibrary(element));
        return array;
    }
    case nlohmann::ordered_json::value_t::object: {
        Json object = Json::object();
        for (const auto& item : j.items()) object.get_object()->emplace_back(item.key(), FromLibrary(item.value()));
        return object;
    }
    default: return Json();
    }
}

Json Kept() {
    Json kept;
    kept["kept"] = true;
    return kept;
}

// `open`, `count` keys "k0", "k1", ... (each holding 1), and then `close`.
std::string ManyKeys(const std::string& open, int count, const std::string& close) {
    std::string json = open;
    for (int i = 0; i < count; ++i) json += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
    return json + close;
}

// `levels` arrays, one inside the other, holding `inside`.
std::string Nested(int levels, const std::string& inside) {
    return std::string(levels, '[') + inside + std::string(levels, ']');
}

const std::string kNoJson = "the description is no valid JSON: ";

struct ParseCase {
    const char* name;
    std::string json;
    std::string says;  // the whole message; kNoJson stands for any message that starts with it; "" when read
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class DescriptionJson : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DescriptionJson, RefusesTheFirstProblemNamingItsPlace) {
    const ParseCase& c = GetParam();
    Json root = Kept();
    std::string message;
    const bool read = ParseDescription(c.json, &root, &message);
    if (c.says.empty()) {
        EXPECT_TRUE(read) << message;
        const Json library = FromLibrary(nlohmann::ordered_json::parse(c.json));
        EXPECT_TRUE(root == library);
        return;
    }
    EXPECT_FALSE(read);
    EXPECT_TRUE(root == Kept());
    if (c.says == kNoJson)
        EXPECT_EQ(message.compare(0, kNoJson.size(), kNoJson), 0) << message;
    else
        EXPECT_EQ(message, c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Robust, DescriptionJson,
    ::testing::Values(
        ParseCase{
            "key_twice_deep_inside",
            R"({"stories": {"s": [{"text": "x"}, {"text": "y", "attrs": {"size": 9, "leading": 11, "size": 10}}]}})",
            R"(stories.s[1].attrs: the key "size" appears twice)"},
        ParseCase{"key_twice_under_a_list", R"([{"a": [1, {"b": 1, "b": 2}]}])",
                  R"([0].a[1]: the key "b" appears twice)"},
        ParseCase{"same_key_in_two_objects", R"({"a": {"k": 1}, "b": {"k": 2}, "c": [{"k": 3}, {"k": 4}]})", ""},
        ParseCase{"key_twice_before_broken_text", R"({"pages": 1, "pages": 2, )",
                  R"(description: the key "pages" appears twice)"},
        ParseCase{"broken_text_before_a_key_twice", R"({"pages": 1, "page" 2, "pages": 2})", kNoJson},
        ParseCase{"trailing_text_after_a_whole_object", R"({"pages": 1} {"pages": 2})", kNoJson},
        ParseCase{"as_many_names_as_an_object_may_hold", ManyKeys(R"({"o": {)", 10000, "}}"), ""},
        ParseCase{"one_name_more", ManyKeys(R"({"o": {)", 10001, "}}"),
                  "o: more than 10000 names in one object, the most a description may hold"},
        ParseCase{"one_name_more_said_twice", ManyKeys(R"({"o": {)", 10000, R"(, "k7": 2}})"),
                  R"(o: the key "k7" appears twice)"},
        ParseCase{"a_late_name_said_twice", ManyKeys(R"({"o": {)", 100, R"(, "k99": 2}})"),
                  R"(o: the key "k99" appears twice)"},
        ParseCase{"as_deep_as_a_description_may_nest", Nested(64, "1"), ""},
        ParseCase{"one_level_deeper", Nested(65, "1"), "the description nests deeper than 64 levels"},
        ParseCase{"too_deep_before_a_key_twice", Nested(65, R"({"a": 1, "a": 2})"),
                  "the description nests deeper than 64 levels"},
        ParseCase{
            "every_kind_of_value_in_its_order",
            R"({"z": null, "b": [true, false], "n": -3, "u": 18446744073709551615, "f": 0.5, "s": "t\u00e9", "o": {}})",
            ""}),
    CaseName());

// The reader's values answer every query: a missing name, an index out of range or a query of the wrong kind of
// value answers null or nothing, so that a check the reader forgot reads as a missing value, never as memory
// that is not there. Taking a value as the wrong kind is the reader's fault and throws.
TEST(DescriptionJsonValue, QueriesOfWhatIsNotThereAnswerNull) {
    Json root;
    std::string message;
    ASSERT_TRUE(ParseDescription(R"({"a": [1, "x"], "n": null, "s": "t"})", &root, &message)) << message;
    const Json& read = root;
    for (const Json* j : {&read["missing"], &read["a"][2], &read["a"][-1], &read["a"]["k"], &read["a"][0][0],
                          &read["n"]["k"], &read["s"][0]})
        EXPECT_TRUE(j->is_null());
    auto count = [](const Json& j) {
        int n = 0;
        for (const Json& element : j) n += element.is_null() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(count(read["n"]), 0);
    EXPECT_EQ(count(read["s"]), 1);  // a value walked over is itself
    EXPECT_EQ(count(read["a"]), 2);
    EXPECT_EQ(read["a"].items().begin(), read["a"].items().end());
    EXPECT_EQ(read["a"].find("x"), read["a"].end());
    EXPECT_FALSE(read["s"].contains("t"));
    EXPECT_EQ(read.value("missing", Json(3)).get<int>(), 3);
    EXPECT_THROW((void)read["a"][0].get<std::string>(), std::logic_error);
    EXPECT_THROW((void)read["s"].get<double>(), std::logic_error);
}

}  // namespace
