// The document description reader refuses bad input with a clear message and leaves no document open:
// text that is no JSON, values of the wrong type at every key, huge and negative numbers, deep nesting.
#include "draw/PageRenderer.h"
#include "layout/ILayoutUtils.h"
#include "layout/LayoutIDs.h"
#include "support/CaseName.h"
#include "support/DescribedDocumentTest.h"
#include "support/RecordingGraphicsPort.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Every part of the format once: pages, a master, styles, frames and graphics, a story with runs, a footnote,
// a table and an inline frame, contents and index.
const char* kBase =
    R"({"page": {"width": 300, "height": 240, "margins": [20, 20, 20, 20]}, "pages": {"count": 2, "master": "A"},
    "pagesPerSpread": 2, "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [20, 0, 100, 15]}], "graphics": [{"page": 1, "bounds": [0, 0, 10, 10]}]}],
    "baselineGrid": {"start": 20, "increment": 12}, "footnoteOptions": {"spaceBefore": 6, "spaceBetween": 2},
    "paragraphStyles": {"Body": {"size": 10, "leading": 12, "wordSpacing": [0.8, 1, 1.2], "keepLines": {"first": 2, "last": 2}},
                        "Head": {"basedOn": "Body", "font": "Liberation Serif", "fontStyle": "Bold", "start": "column"},
                        "Letter": {"size": 11}, "Topic": {"size": 9}},
    "characterStyles": {"Strong": {"tracking": 0.02, "hscale": 1.1}},
    "indexOptions": {"sectionHeading": "Letter", "levels": ["Topic"]},
    "defaultStyle": "Body",
    "frames": [{"pages": [1, 2], "columns": 2, "gutter": 10, "insets": 2, "story": "s"}, {"page": 2, "bounds": [20, 180, 100, 40], "story": "idx"}],
    "graphics": [{"page": 1, "bounds": [100, 60, 60, 40], "wrap": [1, 2, 3, 4]}],
    "contents": {"name": "Main", "title": "Contents", "story": "toc", "entries": [{"style": "Head", "level": 1, "entryStyle": "Body"}]},
    "index": {"story": "idx", "topics": ["apples", {"name": "pears", "sub": ["ripe"]}]},
    "stories": {"s": [{"style": "Head", "text": "Apples", "attrs": {"align": "center", "keepWithNext": 1}},
                      {"runs": ["Plain ", {"text": "strong", "style": "Strong", "attrs": {"size": 11}}, {"footnote": ["A note."]}], "repeat": 2},
                      {"table": {"rows": [["a", "b"], ["c", "d"]], "widths": [60, 80], "inset": 2, "rowHeight": 14, "keepRows": 1, "rowKeep": [0]}},
                      {"runs": [{"inline": {"width": 40, "height": 20, "story": "cap"}}]}],
                "cap": ["Caption"]}})";

// Fixture for every test here, opened without plug-ins through the DescribedDocumentTest base.
// Most tests go through ReadAndClose, which checks both outcomes of a read. The OddTexts tests use
// the base's Load and fBuilt instead, because they need the document to stay open.
class DescriptionInputTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    // Reads a description. A refusal must carry a message and leave no document; a document that was made is
    // closed again. Returns the result, and the message in `says` (may be nil).
    ErrorCode ReadAndClose(const std::string& json, std::string* says = nullptr) {
        InterfacePtr<IApplication> app = fSession.Application();
        // Counted before the read so the count can be compared afterwards. A refusal that leaves a
        // document open, or a success whose close fails to remove it, shows up as a difference
        // from this number.
        const int32 before = app->CountDocuments();
        host::desc::Built built;
        std::string message;
        // Read fills `built` and `message` itself, so both start out empty and default here. The
        // refusal checks below rely on that: a stale document or story left from an earlier call
        // could not be told apart.
        const ErrorCode e = host::desc::Read(json, &built, &message);
        // The message is copied whatever the result, so a caller can print it when a read it
        // expected to succeed was refused.
        if (says) *says = message;
        // The refusal branch accepts only kLayoutDescriptionError. Any other failure code fails
        // this EXPECT but is still returned, so callers that count refusals count it too.
        if (e != kSuccess) {
            EXPECT_EQ(e, kLayoutDescriptionError) << message;
            EXPECT_FALSE(message.empty());
            // A refusal must leave nothing behind: no document reference and no story entries in
            // `built`, in addition to the unchanged count checked just after.
            EXPECT_FALSE(built.document.IsValid());
            EXPECT_TRUE(built.stories.empty());
            EXPECT_EQ(app->CountDocuments(), before) << message;
            return e;
        }
        // The success branch: the reference must be valid before it is wrapped as an IDocument and
        // closed. Closing keeps each case from adding a document to the session that the next case
        // would then see in its count.
        EXPECT_TRUE(built.document.IsValid());
        InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
        EXPECT_EQ(app->CloseDocument(doc), kSuccess);
        EXPECT_EQ(app->CountDocuments(), before);
        // Returned so callers can compare it with an expected code, or add it to a tally of
        // refusals.
        return e;
    }
};

// The mutation test at the end starts from kBase. This test shows that its starting point,
// unchanged, is accepted.
TEST_F(DescriptionInputTest, BaseDescriptionIsRead) {
    std::string message;
    EXPECT_EQ(ReadAndClose(kBase, &message), kSuccess) << message;
}

// PrintTo makes gtest print only the case name when a case fails, instead of the JSON, which can
// run to 200000 characters here.
struct BadText {
    const char* name;
    std::string json;
    friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }
};

class BadTexts : public DescriptionInputTest, public ::testing::WithParamInterface<BadText> {};

// Only the result code is compared here; ReadAndClose itself checks that the message is not empty
// and that no document remains.
TEST_P(BadTexts, AreRefused) { EXPECT_EQ(ReadAndClose(GetParam().json), kLayoutDescriptionError); }

// The nul_in_text case passes an explicit length of 27 because the literal holds a NUL. Without
// the length the string would end at "a". Counting the characters of {"stories": {"s": ["a\0b"]}}
// gives exactly 27.
INSTANTIATE_TEST_SUITE_P(
    Robust, BadTexts,
    ::testing::Values(
        BadText{"empty", ""}, BadText{"only_spaces", "  \n "}, BadText{"unclosed_object", R"({"page": {"width": 100})"},
        BadText{"trailing_text", R"({} and more)"}, BadText{"trailing_comma", R"({"pages": 1,})"},
        BadText{"single_quotes", R"({'pages': 1})"}, BadText{"comment", "{\"pages\": 1 /* two */}"},
        BadText{"invalid_utf8", "{\"stories\": {\"s\": [\"\xff\xfe\"]}}"},
        BadText{"nul_in_text", std::string("{\"stories\": {\"s\": [\"a\0b\"]}}", 27)},
        BadText{"nan", R"({"page": {"width": NaN}})"}, BadText{"infinity", R"({"page": {"width": Infinity}})"},
        BadText{"overflowing_number", R"({"page": {"width": 1e999}})"}, BadText{"top_level_array", "[]"},
        BadText{"top_level_null", "null"}, BadText{"top_level_string", R"("stories")"},
        BadText{"top_level_number", "42"}, BadText{"deep_nesting", std::string(100000, '[') + std::string(100000, ']')},
        BadText{"deep_nesting_as_a_value",
                R"({"stories": {"s": )" + std::string(100000, '[') + std::string(100000, ']') + "}}"},
        BadText{"deep_objects_as_a_paragraph", R"({"stories": {"s": [)" +
                                                   [] {
                                                       // Builds 20000 nested {"runs": [ ... ]} paragraphs
                                                       // around a single "x". Each level opens one object
                                                       // and one array, so the text nests 40000 levels
                                                       // below the surrounding story list.
                                                       std::string s;
                                                       for (int i = 0; i < 20000; ++i) s += R"({"runs": [)";
                                                       s += "\"x\"";
                                                       // One "]}" per level closes the array and then the
                                                       // object, in reverse order of the openings above, so
                                                       // the text is well-formed JSON and only its depth is
                                                       // extreme.
                                                       for (int i = 0; i < 20000; ++i) s += "]}";
                                                       return s;
                                                   }() +
                                                   "]}}"},
        BadText{"duplicate_story_name_in_contents", R"({"contents": {"story": "s"}, "stories": {"s": ["x"]}})"}),
    CaseName());

// `says` is matched as a substring of the refusal message, so a case can ask for just a key name
// or for a whole sentence.
struct BadValue {
    const char* name;
    std::string json;
    const char* says;  // part of the message
    friend void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }
};

class BadValues : public DescriptionInputTest, public ::testing::WithParamInterface<BadValue> {};

// `head`, then `count` copies of `item` separated by commas (each '#' in it the copy's number), then `tail`.
std::string Repeated(const std::string& head, const std::string& item, int count, const std::string& tail) {
    // Worked example: Repeated("[", "#", 3, "]") gives "[0, 1, 2]". With a count of 0 only head
    // and tail remain.
    std::string json = head;
    for (int i = 0; i < count; ++i) {
        std::string one = item;
        // Each '#' is replaced by the copy's number. The search resumes at the replacement's
        // position, which is safe because the digits inserted never contain '#'.
        for (size_t at = one.find('#'); at != std::string::npos; at = one.find('#', at))
            one.replace(at, 1, std::to_string(i));
        // The separator goes before every copy but the first, so there is no trailing comma that
        // the reader would refuse for its own reason.
        json += (i ? ", " : "") + one;
    }
    return json + tail;
}

// Checks both that the input is refused and that the message names the offending place or value
// given in `says`.
TEST_P(BadValues, AreRefusedNamingThePlace) {
    std::string message;
    EXPECT_EQ(ReadAndClose(GetParam().json, &message), kLayoutDescriptionError);
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
}

// The cases built with Repeated go just past a count: 101 tab stops with positions 0 to 100, 10001
// stories named s0 to s10000, 1001 masters and 20001 graphics. For the graphics, the expected
// place graphics[20000] is the last of the 20001 copies. The three story_too_long cases reach a
// great length through repeat, table rows or footnotes instead of one long text.
INSTANTIATE_TEST_SUITE_P(
    Robust, BadValues,
    ::testing::Values(
        BadValue{"huge_page", R"({"page": {"width": 1e308}})", "page"},
        // A heading of one paragraph's length: its contents entry, with a tab and the page number, would be longer.
        BadValue{"contents_entry_too_long",
                 R"({"paragraphStyles": {"Head": {"size": 10}, "TOC": {"size": 10}},
                     "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "level": 1, "entryStyle": "TOC"}]},
                     "frames": [{"page": 1, "story": "toc"}, {"page": 1, "bounds": [0, 0, 100, 100], "story": "s"}],
                     "stories": {"s": [{"style": "Head", "text": ")" + std::string(262142, 'H') + R"("}]}})",
                 "contents: the contents could not be generated: an entry would be longer than the longest paragraph"},
        BadValue{"tiny_page", R"({"page": {"width": 1e-308}})", "page"},
        BadValue{"negative_margins", R"({"page": {"margins": -1}})", "page.margins"},
        BadValue{"huge_margins", R"({"page": {"margins": 1e308}})", "page.margins"},
        BadValue{"margins_of_text", R"({"page": {"margins": "NaN"}})",
                 "page.margins: a distance, [top, left, bottom, right] or {"},
        BadValue{"pages_beyond_int32", R"({"pages": 4294967297})", "pages"},
        BadValue{"fractional_pages", R"({"pages": 1.5})", "pages"},
        BadValue{"negative_pages", R"({"pages": -3})", "pages"},
        BadValue{"too_many_pages", R"({"pages": 1000000})", "pages"},
        BadValue{"repeat_beyond_int32", R"({"stories": {"s": [{"text": "x", "repeat": 3e9}]}})", "repeat"},
        BadValue{"repeat_too_large", R"({"stories": {"s": [{"text": "x", "repeat": 1e7}]}})", "repeat"},
        BadValue{"negative_columns", R"({"frames": [{"columns": -2}]})", "columns"},
        BadValue{"huge_gutter", R"({"frames": [{"columns": 2, "gutter": 1e300}]})", "frames[0]"},
        BadValue{"huge_insets", R"({"frames": [{"insets": 1e300}]})", "frames[0]"},
        BadValue{"huge_bounds", R"({"frames": [{"bounds": [0, 0, 1e300, 10]}]})", "frames[0].bounds"},
        BadValue{"far_away_frame", R"({"frames": [{"bounds": [-1e300, 0, 10, 10]}]})", "frames[0].bounds: a position"},
        BadValue{"frame_past_the_largest_page", R"({"frames": [{"bounds": [0, 9000, 10, 10]}]})",
                 "frames[0].bounds: a position"},
        BadValue{"huge_point_size", R"({"stories": {"s": [{"text": "x", "attrs": {"size": 1e300}}]}})", "size"},
        BadValue{"negative_leading", R"({"stories": {"s": [{"text": "x", "attrs": {"leading": -5}}]}})", "leading"},
        BadValue{"leading_between_auto_and_0", R"({"paragraphStyles": {"A": {"leading": -0.5}}})",
                 "paragraphStyles.A.leading: the value -0.5 is refused (allowed: \"auto\" or -1, or 0 to 5000)"},
        BadValue{"insets_wider_than_the_frame", R"({"frames": [{"bounds": [0, 0, 100, 100], "insets": 60}]})",
                 "frames[0].insets: the insets leave no room in the frame"},
        BadValue{"insets_as_wide_as_the_frame",
                 R"({"frames": [{"bounds": [0, 0, 260, 100], "insets": [0, 130, 0, 130]}]})",
                 "frames[0].insets: the insets leave no room in the frame"},
        BadValue{"pages_backwards", R"({"pages": 3, "frames": [{"pages": [3, 1]}]})",
                 "frames[0].pages: [first, last] is expected: the last page comes before the first"},
        BadValue{"a_cell_of_paragraphs", R"({"stories": {"s": [{"table": {"rows": [["a"], ["b", {"text": "c"}]]}}]}})",
                 "stories.s[0].table.rows[1][1]: a cell holds plain text"},
        BadValue{"a_row_of_text", R"({"stories": {"s": [{"table": {"rows": [["a"], "b"]}}]}})",
                 "stories.s[0].table.rows[1]: every row is a list of cell texts"},
        BadValue{"huge_tracking", R"({"stories": {"s": [{"text": "x", "attrs": {"tracking": 1e300}}]}})", "tracking"},
        BadValue{"negative_keep_lines", R"({"stories": {"s": [{"text": "x", "attrs": {"keepLines": {"first": -1}}}]}})",
                 "keepLines"},
        // A refused whole number is quoted as it was given.
        BadValue{"keep_lines_of_the_largest_int32",
                 R"({"stories": {"s": [{"text": "x", "attrs": {"keepLines": {"first": 2147483647}}}]}})",
                 "keepLines.first: the value 2147483647 is refused (allowed: 1 to 50)"},
        BadValue{"space_between_past_the_largest_distance", R"({"paragraphStyles": {"A": {"spaceBetween": -8640.5}}})",
                 "paragraphStyles.A.spaceBetween: the value -8640.5 is refused (allowed: -8640 to 8640)"},
        BadValue{"huge_keep_with_next", R"({"stories": {"s": [{"text": "x", "attrs": {"keepWithNext": 1e12}}]}})",
                 "keepWithNext"},
        BadValue{"tab_stop_past_the_largest_page", R"({"paragraphStyles": {"A": {"tabs": [{"position": 1e9}]}}})",
                 "paragraphStyles.A.tabs[0].position"},
        BadValue{"tab_stop_without_position", R"({"paragraphStyles": {"A": {"tabs": [{"align": "right"}]}}})",
                 "tabs[0]"},
        BadValue{"tab_stop_unknown_alignment",
                 R"({"paragraphStyles": {"A": {"tabs": [{"position": 9, "align": "justify"}]}}})", "tabs[0].align"},
        BadValue{"tab_leader_of_two_characters",
                 R"({"stories": {"s": [{"text": "x", "attrs": {"tabs": [{"position": 9, "leader": ".."}]}}]}})",
                 "tabs[0].leader"},
        BadValue{"tab_leader_a_control_character",
                 R"({"paragraphStyles": {"A": {"tabs": [{"position": 9, "leader": "\t"}]}}})", "tabs[0].leader"},
        BadValue{"too_many_tab_stops",
                 Repeated(R"({"paragraphStyles": {"A": {"tabs": [)", R"({"position": #})", 101, "]}}}"), "tabs"},
        BadValue{"negative_row_height", R"({"stories": {"s": [{"table": {"rows": [["a"]], "rowHeight": -1}}]}})",
                 "rowHeight"},
        BadValue{"huge_table_width", R"({"stories": {"s": [{"table": {"rows": [["a"]], "widths": [1e300]}}]}})",
                 "widths"},
        BadValue{"row_keep_outside", R"({"stories": {"s": [{"table": {"rows": [["a"]], "rowKeep": [5]}}]}})",
                 "rowKeep"},
        BadValue{"huge_inline", R"({"stories": {"s": [{"runs": [{"inline": {"width": 1e300, "height": 5}}]}]}})",
                 "inline"},
        BadValue{"negative_grid_increment", R"({"baselineGrid": {"increment": -12}})", "baselineGrid"},
        BadValue{"contents_level_outside", R"({"contents": {"story": "t", "entries": [{"style": "A", "level": 99}]},
                                               "paragraphStyles": {"A": {}}})",
                 "level"},
        BadValue{"five_index_levels", R"({"indexOptions": {"levels": ["a", "b", "c", "d", "e"]}})",
                 "indexOptions.levels"},
        BadValue{"duplicate_key", R"({"pages": 1, "pages": 2})", "\"pages\""},
        BadValue{"duplicate_key_inside", R"({"page": {"width": 100, "height": 100, "width": 200}})", "\"width\""},
        BadValue{"duplicate_story", R"({"stories": {"s": ["a"], "t": ["b"], "s": ["c"]}})", "\"s\""},
        BadValue{"paragraph_too_long", R"({"stories": {"s": [")" + std::string(300000, 'x') + R"("]}})",
                 "stories.s[0]"},
        BadValue{"paragraph_too_long_in_runs",
                 R"({"stories": {"s": [{"runs": [")" + std::string(200000, 'x') + R"(", ")" + std::string(200000, 'y') +
                     R"("]}]}})",
                 "stories.s[0]"},
        // A story over the largest is refused before any of it is made, by the story's name, whatever makes it
        // long: repeated paragraphs, table cells or footnotes.
        BadValue{"story_too_long",
                 R"({"stories": {"s": [{"text": ")" + std::string(1000, 'x') + R"(", "repeat": 10000}]}})",
                 "stories.s: the story is longer"},
        BadValue{"story_too_long_by_its_table_cells",
                 Repeated(R"({"stories": {"s": [{"table": {"rows": [)", "[\"" + std::string(1000, 'c') + "\"]", 100,
                          R"(]}, "repeat": 100}]}})"),
                 "stories.s: the story is longer"},
        BadValue{"story_too_long_by_its_footnotes",
                 R"({"stories": {"s": [{"runs": ["x", {"footnote": [{"text": ")" + std::string(1000, 'z') +
                     R"(", "repeat": 10000}]}]}]}})",
                 "stories.s: the story is longer"},
        BadValue{"too_many_frames",
                 R"({"pages": 10000, "frames": [{"pages": [1, 10000]}, {"pages": [1, 10000]}, {"pages": [1, 10000]}]})",
                 "frames"},
        BadValue{"too_many_stories", Repeated(R"({"stories": {)", R"("s#": [""])", 10001, "}}"), "stories"},
        BadValue{"too_many_masters", Repeated(R"({"masters": [)", R"({"name": "m#"})", 1001, "]}"), "masters"},
        BadValue{"too_many_graphics", Repeated(R"({"graphics": [)", R"({"bounds": [0, 0, 10, 10]})", 20001, "]}"),
                 "graphics[20000]"},
        BadValue{"master_frame_off_the_pages",
                 R"({"pagesPerSpread": 2, "pages": 2, "masters": [{"name": "A"}, {"name": "B", "frames": [{"page": 5}]}]})",
                 "masters[1].frames[0].page"},
        BadValue{"master_graphic_off_the_pages",
                 R"({"pagesPerSpread": 2, "pages": 2, "masters": [{"name": "A"}, {"name": "B", "graphics": [{"page": 3}]}]})",
                 "masters[1].graphics[0].page"},
        BadValue{"too_many_columns", R"({"pages": 2000, "frames": [{"pages": [1, 2000], "columns": 64, "gutter": 0}]})",
                 "columns"}),
    CaseName());

// A description larger than any document needs is refused before it is parsed.
TEST_F(DescriptionInputTest, TooLargeDescriptionIsRefused) {
    // 17 << 20 is 17 × 1048576 = 17825792 'x' characters in one paragraph, plus the wrapping text.
    // Only the word "description" is required in the message.
    const std::string json = R"({"stories": {"s": [")" + std::string(size_t(17) << 20, 'x') + R"("]}})";
    std::string message;
    EXPECT_EQ(ReadAndClose(json, &message), kLayoutDescriptionError);
    EXPECT_NE(message.find("description"), std::string::npos) << message;
}

// A refusal repeats a piece of the input (a key, a name, a number) cut to a few dozen characters, and never the
// JSON parser's own code: a megabyte-long key gives a message of one line a user can read. A key holding a NUL
// or a line break is told with escapes, whole: the NUL ended the message where it stood.
TEST_F(DescriptionInputTest, ARefusalRepeatsTheInputShortened) {
    // 1 << 20 gives a word of 1048576 'k' characters. A message repeating it whole would fail the
    // 300-character limit checked below.
    const std::string longWord(size_t(1) << 20, 'k');
    struct Case {
        const char* name;
        std::string json;
        const char* says;
    };
    const Case cases[] = {
        {"unknown key", R"({")" + longWord + R"(": 1})", "unknown key \"kkkk"},
        {"style name", R"({"defaultStyle": ")" + longWord + R"("})", "no paragraph style named \"kkkk"},
        {"number", R"({"pages": 1)" + std::string(size_t(1) << 20, '0') + "}", "number"},
        {"syntax", R"({"pages": 1)", "parse error"},
        {"NUL in a story's name", R"({"stories": {"N\u0000ul": [{"style": "nope", "text": "x"}]}})",
         "stories.N\\x00ul[0].style: no paragraph style named \"nope\""},
        {"line break in a key", "{\"a\\nb\": 1}", "unknown key \"a\\nb\""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to any failure inside this loop iteration.
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(ReadAndClose(c.json, &message), kLayoutDescriptionError);
        // Failure output is cut to 200 characters, since a message that fails these checks may be
        // the very one that repeats a megabyte of input.
        EXPECT_NE(message.find(c.says), std::string::npos) << message.substr(0, 200);
        EXPECT_LT(message.size(), 300u) << message.substr(0, 200);
        // "json.exception" is the prefix of the parser library's own exception text. Its absence
        // shows the reader words the refusal itself.
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
}

// Space between paragraphs may be negative (it takes from the space after and before around it), as a repair
// may make it: a description states what a fixed document holds.
TEST_F(DescriptionInputTest, NegativeSpaceBetweenIsRead) {
    // The third value, -8640, is the lower end of the range quoted in the BadValues case
    // space_between_past_the_largest_distance, where -8640.5 is refused. So both sides of the
    // boundary are tested.
    for (const char* json : {R"({"stories": {"s": [{"text": "x", "attrs": {"spaceBetween": -3}}]}})",
                             R"({"paragraphStyles": {"A": {"spaceBetween": -0.5}}, "stories": {"s": ["x"]}})",
                             R"({"stories": {"s": [{"text": "x", "attrs": {"spaceBetween": -8640}}]}})"}) {
        std::string message;
        EXPECT_EQ(ReadAndClose(json, &message), kSuccess) << json << ": " << message;
    }
}

// Same shape as BadText: the name is what gtest prints for the case.
struct OddText {
    const char* name;
    std::string json;
    friend void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }
};

class OddTexts : public DescriptionInputTest, public ::testing::WithParamInterface<OddText> {};

// Text that a library under the composer cannot take as it stands (the line breaker ends its text at U+FFFF;
// noncharacters in general) is read, composed and drawn: such a character composes as one character that
// breaks like U+FFFD.
TEST_P(OddTexts, AreReadComposedAndDrawn) {
    // Load comes from the fixture's base and keeps the document open in fBuilt.
    // ASSERT_NO_FATAL_FAILURE ends the test if loading failed, since nothing after it could run.
    ASSERT_NO_FATAL_FAILURE(Load(GetParam().json));
    Utils<ICompositionUtils> composition;
    // Every story that was built must fit its frames: an overset story would mean some text,
    // possibly the odd character itself, was not composed.
    for (const auto& [name, uid] : fBuilt.stories) {
        InterfacePtr<ITextModel> model(fDB, uid, UseDefaultIID());
        ASSERT_TRUE(model) << name;
        EXPECT_FALSE(composition->IsStoryOverset(model)) << name;
    }
    // Each page is drawn into a recording port that only records; DrawPage must report success for
    // every page the renderer counts.
    host::draw::PageRenderer renderer(fDB);
    for (int32 n = 0; n < renderer.CountPages(); ++n) {
        corvane::test::RecordingGraphicsPort port;
        EXPECT_TRUE(renderer.DrawPage(n, &port));
    }
}

// Wraps paragraph list items in a description with a single frame holding story "s". Paths in the
// frame use the reader's defaults for page and bounds.
std::string OneStory(const std::string& paragraphs) {
    return R"({"frames": [{"story": "s"}], "stories": {"s": [)" + paragraphs + "]}}";
}

INSTANTIATE_TEST_SUITE_P(
    Robust, OddTexts,
    ::testing::Values(
        OddText{"uffff_inside_a_word", OneStory(R"("a\uffffb")")}, OddText{"uffff_alone", OneStory(R"("\uffff")")},
        OddText{"uffff_before_the_paragraph_mark", OneStory(R"("a b\uffff", "next")")},
        OddText{"ufffe", OneStory(R"("a\ufffeb")")}, OddText{"ufdd0", OneStory(R"("a\ufdd0 b")")},
        OddText{"u1ffff", OneStory(R"("a \ud83f\udfffb")")}, OddText{"u10ffff", OneStory(R"("a\udbff\udfff b")")},
        OddText{"uffff_in_a_run_footnote_and_table", OneStory(R"({"runs": ["a\uffff", {"footnote": ["n\uffff"]}]},
                                          {"table": {"rows": [["\uffff", "c\uffffd"]]}})")}),
    CaseName());

// The values a key may wrongly hold.
std::vector<Json> WrongValues() {
    // Twelve values: null, a boolean, -1, 0, huge positive and negative numbers, 2147483648 (2^31,
    // one past the largest int32), a fraction, a string, an empty list, an empty object and a
    // nested list.
    return {Json(nullptr), Json(true),    Json(-1),           Json(0),
            Json(1e300),   Json(-1e300),  Json(2147483648.0), Json(0.5),
            Json("x"),     Json::array(), Json::object(),     Json::array({Json::array({1, 2})})};
}

// Calls `visit` with a pointer to every value inside `j` (members of objects and elements of arrays), the
// way to reach it written as a JSON pointer.
void EachValue(Json& j, const std::string& path, const std::function<void(Json&, const std::string&)>& visit) {
    // Each value is visited before its children, so a parent's path comes before those of its
    // members. For example "/page" comes before "/page/width" and "/page/margins/0". Keys are
    // appended as they stand.
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            visit(value, path + "/" + key);
            EachValue(value, path + "/" + key, visit);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            visit(j[i], path + "/" + std::to_string(i));
            EachValue(j[i], path + "/" + std::to_string(i), visit);
        }
    }
}

// Every value of the base description replaced in turn by every wrong value: the reader refuses it with a
// message or builds a usable document; a key dropped or added at every object is handled the same way.
TEST_F(DescriptionInputTest, WrongValueAtEveryKeyIsRefusedOrRead) {
    // Parsed as ordered_json, so the members keep their written order and the paths come out in
    // the same order on every run.
    const Json base = Json::parse(kBase);
    std::vector<std::string> paths;
    Json walk = base;
    // The walk runs on a copy because EachValue takes a non-const reference; only the paths are
    // kept.
    EachValue(walk, "", [&](Json&, const std::string& path) { paths.push_back(path); });
    // A floor on the number of paths guards against a walk that silently stopped early and would
    // leave the rest of the test with little to check.
    ASSERT_GT(paths.size(), 100u);
    int32 refused = 0, cases = 0;
    for (const std::string& path : paths) {
        const Json::json_pointer at(path);
        for (const Json& wrong : WrongValues()) {
            // A fresh copy for each wrong value, so each case changes exactly one place of the
            // base.
            Json changed = base;
            // Assigning through a JSON pointer replaces the existing member or element, and with
            // it everything nested below it.
            changed[at] = wrong;
            SCOPED_TRACE(path + " = " + wrong.dump());
            // A true comparison adds 1. ReadAndClose has already checked the message and the
            // document count for either result.
            refused += ReadAndClose(changed.dump()) != kSuccess;
            ++cases;
        }
        // The key removed (an element removed from a list).
        Json removed = base;
        // The parent is everything before the last '/'. For "/page/width" that is "/page". For a
        // top-level path such as "/page" it is the empty string, which points at the whole
        // document.
        const std::string parent = path.substr(0, path.rfind('/'));
        // Objects lose the member by its key. Arrays lose the element whose index is the last path
        // segment, read with stoul, so later elements move down by one.
        Json& container = removed[Json::json_pointer(parent)];
        if (container.is_object())
            container.erase(path.substr(path.rfind('/') + 1));
        else
            container.erase(static_cast<size_t>(std::stoul(path.substr(path.rfind('/') + 1))));
        // Traced by path so that a removal failing ReadAndClose's checks names its place.
        SCOPED_TRACE(path + " removed");
        (void)ReadAndClose(removed.dump());  // either result is right; ReadAndClose checks each and counts refusals
    }
    // cases is the number of paths times twelve wrong values. More than half of them must be
    // refused, while every one must pass ReadAndClose's checks whichever way it goes.
    EXPECT_GT(refused, cases / 2);
}

}  // namespace
