// The host program: info and render on document descriptions and saved documents, its exit codes and
// messages. Runs the built program as a user would.
#include "app/IApplication.h"
#include "db/IDocument.h"
#include "desc/DocumentDescription.h"
#include "support/GeneratedDocument.h"
#include "support/HostSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Result {
    int exit = -1;
    std::string out, err;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class CorvaneHost : public ::testing::Test {
protected:
    void SetUp() override {
        fDir = fs::path(::testing::TempDir()) /
               ("corvane-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));  // other test runs on the machine use the same temporary folder
        fs::create_directories(fDir);
    }
    void TearDown() override { fs::remove_all(fDir); }

    // `limits`: shell commands run before the program (ulimit).
    Result Run(const std::vector<std::string>& args, const std::string& limits = "") const {
        return RunProgram({CORVANE_HOST_PROGRAM}, args, limits);
    }
    // `program`: the program and the arguments before `args`.
    Result RunProgram(const std::vector<std::string>& program, const std::vector<std::string>& args,
                      const std::string& limits = "") const {
        std::string cmd = limits;
        for (const std::string& a : program) cmd += Quote(a) + " ";
        for (const std::string& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote((fDir / "out.txt").string()) + " 2>" + Quote((fDir / "err.txt").string());
        const int status = std::system(cmd.c_str());
        Result r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(fDir / "out.txt");
        r.err = Read(fDir / "err.txt");
        return r;
    }
    std::string File(const std::string& name, const std::string& text) const {
        Write(fDir / name, text);
        return (fDir / name).string();
    }

    fs::path fDir;
};

// Two pages: a two-column frame on each threaded into "body" (eleven one-line paragraphs: six lines fit in
// a column), and a small frame on page 2 whose story does not fit. Liberation Mono 10/12: 24 characters
// fit in a 150 pt column.
const char* const kFixture = R"({
  "page": {"width": 340, "height": 112, "margins": 20}, "pages": 2,
  "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
  "frames": [{"pages": [1, 2], "columns": 2, "gutter": 0, "story": "body"},
             {"page": 2, "bounds": [20, 90, 300, 14], "story": "box"}],
  "stories": {"body": [{"text": "line", "repeat": 11}],
              "box": ["first line of the box", "second paragraph that does not fit"]}
})";

// The fixture's threaded story alone: it fits, and its one-line paragraphs have no runts.
const char* const kNothingToFind = R"({
  "page": {"width": 340, "height": 112, "margins": 20}, "pages": 2,
  "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
  "frames": [{"pages": [1, 2], "columns": 2, "gutter": 0, "story": "body"}],
  "stories": {"body": [{"text": "line", "repeat": 11}]}
})";

TEST_F(CorvaneHost, InfoCountsPagesStoriesParagraphsLinesPerColumnAndOverset) {
    const Result r = Run({"info", File("doc.json", kFixture)});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "pages: 2\n"
              "stories: 2\n"
              "story 1: 11 paragraphs, 11 lines, overset: no\n"
              "story 2: 2 paragraphs, 1 line, overset: 35 characters from index 22\n"
              "page 1 frame 1 story 1 column 1: 6 lines\n"
              "page 1 frame 1 story 1 column 2: 5 lines\n"
              "page 2 frame 1 story 1 column 1: 0 lines\n"
              "page 2 frame 1 story 1 column 2: 0 lines\n"
              "page 2 frame 2 story 2 column 1: 1 line\n");
}

// Text lines and table rows are counted apart, and a column whose first line had to break a keep option says
// so. A column holds six lines; the table's rows take two lines' room each. The paragraph kept together starts a
// column and is longer than one, so it breaks anyway; a graphic frame on the page is not numbered among the
// text frames.
TEST_F(CorvaneHost, InfoCountsTableRowsApartAndShowsOverriddenKeeps) {
    const Result r = Run({"info", File("doc.json", R"({
      "page": {"width": 460, "height": 112, "margins": 20},
      "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12},
                          "Kept": {"basedOn": "Mono", "keepLines": "all", "start": "column"}},
      "defaultStyle": "Mono",
      "graphics": [{"page": 1, "bounds": [0, 0, 10, 10]}],
      "frames": [{"page": 1, "columns": 4, "gutter": 0, "story": "body"}],
      "stories": {"body": ["one", "two", {"table": {"rows": [["a", "b"], ["c", "d"], ["e", "f"]]}},
                           {"style": "Kept", "text": "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l"}]}
    })")});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "pages: 1\n"
              "stories: 1\n"
              "story 1: 4 paragraphs, 12 lines, 3 table rows, overset: no\n"
              "page 1 frame 1 story 1 column 1: 2 lines, 2 table rows, 4 table lines\n"
              "page 1 frame 1 story 1 column 2: 0 lines, 1 table row, 2 table lines\n"
              "page 1 frame 1 story 1 column 3: 6 lines\n"
              "page 1 frame 1 story 1 column 4: 4 lines, keeps overridden\n");
}

// A frame across the spine of facing pages meets both pages; each of its columns is listed once, under the page
// it stands on, as a check places its violations.
TEST_F(CorvaneHost, InfoListsAColumnOfAFrameAcrossTheSpineUnderItsOwnPage) {
    const Result r = Run({"info", File("doc.json", R"({
      "page": {"width": 300, "height": 200, "margins": 20}, "pages": 2, "pagesPerSpread": 2,
      "paragraphStyles": {"Col": {"size": 10, "leading": 12, "start": "column"}}, "defaultStyle": "Col",
      "frames": [{"page": 1, "bounds": [20, 20, 540, 160], "columns": 4, "gutter": 10, "story": "s"}],
      "stories": {"s": ["One.", "Two.", "Three.", "Four."]}
    })")});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "pages: 2\n"
              "stories: 1\n"
              "story 1: 4 paragraphs, 4 lines, overset: no\n"
              "page 1 frame 1 story 1 column 1: 1 line\n"
              "page 1 frame 1 story 1 column 2: 1 line\n"
              "page 2 frame 1 story 1 column 3: 1 line\n"
              "page 2 frame 1 story 1 column 4: 1 line\n");
}

// Without a command the host lists the plug-ins its session loaded; without them it fails with the reason.
TEST_F(CorvaneHost, DescribesTheLoadedPlugIns) {
    const Result r = Run({});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("plug-in CorvaneModel"));
    EXPECT_THAT(r.out, HasSubstr("plug-in CorvaneGUI"));
    EXPECT_THAT(r.out, HasSubstr("plug-in CorvaneScriptingAddOnModel"));

    const Result missing = Run({"--plugins", (fDir / "none").string()});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_THAT(missing.err, HasSubstr("CorvaneModel.so"));
    EXPECT_TRUE(missing.out.empty());
}

// Saves the document kFixture describes at `path`, in the document format whatever the name.
void SaveFixture(const fs::path& path) {
    HostSession session;
    host::desc::Built built;
    std::string message;
    ASSERT_EQ(host::desc::Read(kFixture, &built, &message), kSuccess) << message;
    InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
    ASSERT_EQ(session.Application()->SaveDocumentAs(doc, path.string()), kSuccess);
}

// A saved document answers like the description it was made from.
TEST_F(CorvaneHost, ReadsSavedDocuments) {
    const fs::path saved = fDir / "doc.cvd";
    ASSERT_NO_FATAL_FAILURE(SaveFixture(saved));
    const Result fromJson = Run({"info", File("doc.json", kFixture)});
    const Result fromSaved = Run({"info", saved.string()});
    ASSERT_EQ(fromSaved.exit, 0) << fromSaved.err;
    EXPECT_EQ(fromSaved.out, fromJson.out);

    // Cut short, the same file is refused with a message.
    const std::string bytes = Read(saved);
    const std::string cut = File("cut.cvd", bytes.substr(0, bytes.size() / 2));
    const Result truncated = Run({"info", cut});
    EXPECT_EQ(truncated.exit, 1);
    EXPECT_THAT(truncated.err, HasSubstr("cut.cvd"));
}

// A file's kind is told by its content: a saved document named .json and a description named .cvd open as
// what they are.
TEST_F(CorvaneHost, TellsDescriptionsAndSavedDocumentsApartByTheirContent) {
    const fs::path saved = fDir / "saved.json";
    ASSERT_NO_FATAL_FAILURE(SaveFixture(saved));
    const Result fromJson = Run({"info", File("doc.json", kFixture)});
    ASSERT_EQ(fromJson.exit, 0) << fromJson.err;
    for (const std::string& doc : {saved.string(), File("description.cvd", std::string("\n ") + kFixture)}) {
        const Result r = Run({"info", doc});
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out, fromJson.out) << doc;
    }
}

// An input over its limits is refused before it is read whole: by its size (a description over its limit, a
// file over the saved document's), by its first bytes (a file of zeros named .cvd; named .json, the name makes it
// a description, refused by its size), or where its own structure ends (a saved document followed by more data). Each is refused with 100 MiB of memory for data, where reading
// it whole would take several times that. The large files are sparse: they take no room on the disk.
TEST_F(CorvaneHost, RefusesLargeInputsBeforeReadingThemWhole) {
    const fs::path saved = fDir / "saved.cvd";
    ASSERT_NO_FATAL_FAILURE(SaveFixture(saved));
    constexpr uintmax_t kMiB = uintmax_t(1) << 20;
    struct Case {
        const char* name;
        std::string start;  // the file's first bytes; zeros follow up to its size
        uintmax_t size;
        const char* message;
    };
    const Case cases[] = {
        {"zeros.cvd", "", 500 * kMiB, "not a saved document (it does not begin as one)"},
        {"zeros.json", "", 500 * kMiB, "is larger than the largest description (16777216 bytes)"},
        {"large.json", "{\"pages\": 1, ", 400 * kMiB, "is larger than the largest description (16777216 bytes)"},
        {"large.cvd", "[", 17 * kMiB, "is larger than the largest description"},
        {"padded.cvd", Read(saved), 400 * kMiB, "unexpected data after the end"},
        {"huge.cvd", Read(saved), 600 * kMiB, "is larger than the largest saved document (536870912 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc = File(c.name, c.start);
        fs::resize_file(doc, c.size);
        const Result r = Run({"info", doc}, "ulimit -d 102400; ");
        EXPECT_EQ(r.exit, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr(std::string(c.name) + ": " + c.message));
        EXPECT_TRUE(r.out.empty());
        fs::remove(doc);
    }
}

TEST_F(CorvaneHost, RendersPdfAndPng) {
    const std::string doc = File("doc.json", kFixture);
    struct Case {
        std::vector<std::string> extra;
        const char* file;
        const char* magic;
    };
    for (const Case& c :
         {Case{{}, "all.pdf", "%PDF-"}, Case{{"--page", "2"}, "two.pdf", "%PDF-"}, Case{{}, "one.png", "\x89PNG"},
          Case{{"--page", "2"}, "two.png", "\x89PNG"}, Case{{"--highlight", "all"}, "lit.png", "\x89PNG"},
          Case{{"--highlight", "changes,keeps"}, "some.png", "\x89PNG"}}) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"render", doc, "-o", (fDir / c.file).string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = Run(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const std::string bytes = Read(fDir / c.file);
        EXPECT_GT(bytes.size(), 500u);
        EXPECT_EQ(bytes.substr(0, std::strlen(c.magic)), c.magic);
    }
    // Every page in the PDF unless one is asked for.
    auto pages = [&](const char* file) {
        const std::string pdf = Read(fDir / file);
        size_t n = 0;
        for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
            ++n;
        for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(pages("all.pdf"), 2u);
    EXPECT_EQ(pages("two.pdf"), 1u);
}

// Bad input: exit 1 with a message that names the problem, and no output file.
TEST_F(CorvaneHost, RefusesBadInputWithAMessage) {
    struct Case {
        const char* name;  // a file of the test's folder; ending in '/' a folder made there; or an absolute path
        std::optional<std::string> content;  // none: nothing is made
        std::vector<std::string> extra;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing.json", std::nullopt, {}, "cannot read"},
        {"folder/", std::nullopt, {}, "folder"},
        {"folder.json/", std::nullopt, {}, "folder"},
        {"/dev/zero", std::nullopt, {}, "not a regular file"},
        {"empty.json", "", {}, "empty"},
        {"spaces.json", " \n\t \r\n", {}, "empty"},
        {"list.json", "[1, 2]", {}, "an object is expected"},
        {"empty.cvd", "", {}, "empty"},
        {"broken.json", "{\"page\": ", {}, "no valid JSON"},
        {"unknown.json", R"({"pagez": 3})", {}, "unknown key \"pagez\""},
        {"range.json", R"({"page": {"width": -5}})", {}, "page"},
        {"style.json", R"({"stories": {"s": [{"style": "Nope", "text": "x"}]}})", {}, "Nope"},
        {"garbage.cvd", std::string("\x01\x02garbage that is no document", 29), {}, "garbage.cvd"},
        {"page.json", kFixture, {"--page", "3"}, "no page 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        std::string doc = name.front() == '/' ? name : (fDir / name).string();
        if (name.back() == '/') fs::create_directories(doc);
        if (c.content) doc = File(name, *c.content);
        std::vector<std::string> args = {"render", doc, "-o", (fDir / "out.pdf").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result render = Run(args);
        EXPECT_EQ(render.exit, 1);
        EXPECT_THAT(render.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(fDir / "out.pdf"));
        if (c.extra.empty()) {
            const std::string saved = (fDir / "out.cvd").string();
            for (const auto& other : {std::vector<std::string>{"info", doc}, std::vector<std::string>{"check", doc},
                                      std::vector<std::string>{"fix", doc, "-o", saved}}) {
                const Result r = Run(other);
                EXPECT_EQ(r.exit, 1) << other.front();
                EXPECT_THAT(r.err, HasSubstr(c.message)) << other.front();
                EXPECT_TRUE(r.out.empty()) << other.front();
            }
            EXPECT_FALSE(fs::exists(saved));
        }
    }
}

// The overset story of the fixture is what the default style finds (its story overset rule, the style's
// second rule); the same document without that story holds nothing to find.
TEST_F(CorvaneHost, CheckListsViolationsAndExitsWithItsOwnCode) {
    const std::string doc = File("doc.json", kFixture);
    const std::string found =
        "page 2, story 2, rule 2 (Story Rules): The story does not fit its frames. -- Tighten the story until it "
        "fits.\n1 violation of \"[Default]\" in " +
        doc + "\n";
    for (const char* scope : {"document", "story"}) {
        const Result r = Run({"check", doc, "--scope", scope});
        EXPECT_EQ(r.exit, 3) << scope << r.err;
        EXPECT_EQ(r.out, found) << scope;
    }
    // A style is named as stored or as shown.
    const Result oversets = Run({"check", doc, "--style", "Fix Oversets"});
    EXPECT_EQ(oversets.exit, 3) << oversets.err;
    EXPECT_THAT(oversets.out, HasSubstr("rule 1 (Story Rules): The story does not fit its frames."));

    const std::string clean = File("clean.json", kNothingToFind);
    const Result none = Run({"check", clean});
    EXPECT_EQ(none.exit, 0) << none.err;
    EXPECT_EQ(none.out, "0 violations of \"[Default]\" in " + clean + "\n");

    const Result unknown = Run({"check", doc, "--style", "Nope"});
    EXPECT_EQ(unknown.exit, 1);
    EXPECT_THAT(unknown.err, HasSubstr("no fitting style named \"Nope\""));
    EXPECT_THAT(unknown.err, HasSubstr("\"[Default]\""));
    EXPECT_TRUE(unknown.out.empty());

    // Of a document with many styles, the message names the first twenty and counts the others.
    std::string many = kFixture, styles;
    for (int32 i = 0; i < 30; ++i)
        styles += (i ? ", " : "") + ("\"S" + std::to_string(i) +
                                     "\": " + R"({"rules": [{"kind": "runts", "attributes": ["tracking"]}]})");
    many.insert(many.rfind('}'), ", \"fittingStyles\": {" + styles + "}");
    const Result crowded = Run({"check", File("many.json", many), "--style", "Nope"});
    EXPECT_EQ(crowded.exit, 1);
    EXPECT_THAT(crowded.err, HasSubstr("\" and 14 more\n"));
    EXPECT_EQ(std::count(crowded.err.begin(), crowded.err.end(), '"'), 2 * (1 + 20)) << crowded.err;
}

// A column rule's violation names the column in its frame and the page the column is on (two columns of one page
// can hold violations that start at one character at different times of a fix, text a repair moved back a
// column): two holes in the second column of page 1 and the first of page 2, and a frame across the spine of
// facing pages, which has a column on each page, not both on the page under the frame's middle.
TEST_F(CorvaneHost, AColumnViolationNamesItsColumnAndThePageItIsOn) {
    std::string lines;
    for (int32 i = 0; i < 16; ++i) lines += "\"line " + std::to_string(i) + "\", ";
    struct Case {
        const char* name;
        std::string layout;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"columns",
         R"("page": {"width": 260, "height": 200, "margins": 20}, "pages": 2,
            "frames": [{"pages": [1, 2], "columns": 2, "gutter": 20, "story": "s"}],
            "stories": {"s": [)" +
             lines + R"({"text": "next", "attrs": {"start": "column"}}]})",
         {"page 1, column 2, story 1, character 94", "page 2, column 1, story 1, character 118"}},
        {"spine",
         R"("page": {"width": 300, "height": 200, "margins": 20}, "pagesPerSpread": 2, "pages": 2,
            "frames": [{"page": 1, "bounds": [60, 20, 500, 160], "columns": 2, "gutter": 20, "story": "s"}],
            "stories": {"s": ["line", {"text": "next", "attrs": {"start": "column"}}]})",
         {"page 1, column 1, story 1, character 0", "page 2, column 2, story 1, character 5"}},
    };
    const std::string hole =
        " rule 1 (Column Rules): The text stops short of the column bottom. -- Loosen the "
        "paragraphs of the column so that they fill it.\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc = File(std::string(c.name) + ".json", "{" + c.layout + R"(,
            "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
            "fittingStyles": {"Holes": {"rules": [{"kind": "columnHoles", "attributes": ["wordSpacing"],
                                                    "options": {"ignore_holes_greater_than": 1000}}]}}})");
        const Result r = Run({"check", doc, "--style", "Holes"});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_EQ(r.out,
                  c.places[0] + "," + hole + c.places[1] + "," + hole + "2 violations of \"Holes\" in " + doc + "\n");
    }
}

// A story rule's violation names the page where the story's visible text ends, where it is seen: the page of the
// last frame a story threaded from page 1 on to page 3 fills before it runs out of room, and the page of a short
// last column.
TEST_F(CorvaneHost, AStoryViolationNamesThePageWhereTheStoryEnds) {
    std::string lines;
    for (int32 i = 0; i < 10; ++i) lines += std::string(i ? ", " : "") + "\"line " + std::to_string(i) + "\"";
    const struct {
        const char* kind;
        const char* frames;
        const char* expected;
    } cases[] = {
        {"storyOverset", R"([{"page": 1, "bounds": [20, 20, 160, 50], "story": "s"},
                             {"page": 3, "bounds": [20, 20, 160, 50], "story": "s"}])",
         "page 3, story 1, rule 1 (Story Rules): The story does not fit its frames."},
        {"shortLastColumn", R"([{"pages": [1, 2], "story": "s"}])",
         "page 2, story 1, rule 1 (Story Rules): The last column holds 2 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string doc = File(std::string(c.kind) + ".json", std::string(R"({"page": {"width": 200, "height": 140,
            "margins": 20}, "pages": 3, "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
            "frames": )") + c.frames + R"(, "stories": {"s": [)" + lines + R"(]},
            "fittingStyles": {"S": {"rules": [{"kind": ")" + c.kind + R"(", "attributes": ["tracking"]}]}}})");
        const Result r = Run({"check", doc, "--style", "S"});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_THAT(r.out, ::testing::StartsWith(c.expected));
    }
}

// A paragraph violation that the paragraph's last lines show names the page where the paragraph ends, where it is
// seen: a paragraph of 14 lines on pages of 13 leaves its last line alone at the top of page 2, a widow or a
// runt. One that its first lines show names the page where it starts: after 12 lines, a paragraph's first line
// alone at the bottom of page 1. Each keeps the paragraph's first character.
TEST_F(CorvaneHost, AParagraphViolationNamesThePageWhereItsLinesAreSeen) {
    const auto words = [](int32 n) {
        std::string out;
        for (int32 i = 0; i < n; ++i) out += " word";
        return out;
    };
    const std::string widows = R"({"kind": "paragraphWidowsOrphans", "attributes": ["tracking"]})";
    const struct {
        std::string rule;
        std::string paragraphs;
        const char* expected;
    } cases[] = {
        {widows, R"(["Lorem)" + words(142) + R"( end.", "Next."])",
         "page 2, story 1, character 0, rule 1 (Paragraph Rules): The paragraph's last line stands alone at the top "
         "of a page."},
        {R"({"kind": "runts", "attributes": ["tracking"],
             "options": {"runts_based_on_characters": false, "runts_line_length": 30}})",
         R"(["Lorem)" + words(142) + R"( x.", "Next."])",
         "page 2, story 1, character 0, rule 1 (Paragraph Rules): The last line of the paragraph is a runt"},
        {widows, R"(["Lorem)" + words(121) + R"( end.", "Next)" + words(30) + R"(."])",
         "page 1, story 1, character 616, rule 1 (Paragraph Rules): The paragraph's first line stands alone at the "
         "bottom of a page."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string doc = File("lines.json", R"({"page": {"width": 300, "height": 200, "margins": 20},
            "pages": 2, "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "left"}},
            "defaultStyle": "Body", "frames": [{"pages": [1, 2], "story": "s"}],
            "stories": {"s": )" + c.paragraphs + R"(}, "fittingStyles": {"S": {"rules": [)" + c.rule + "]}}}");
        const Result r = Run({"check", doc, "--style", "S"});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_THAT(r.out, ::testing::StartsWith(c.expected));
    }
}

// A column across the spine of facing pages stands on both: a violation in it names the page where it is seen. The
// runt "hill" is a short last line on the left page, though most of the column is on the right one; the story that
// does not fit ends its last line, which starts on the left page, on the right one. A line that starts on the spine
// itself, in a frame flush with the right page's inner edge, is on the right page; so is one that starts two points
// before it, in a frame that stands almost wholly on the right page, as the contents and `info` have it.
TEST_F(CorvaneHost, AViolationInAColumnAcrossTheSpineNamesThePageWhereItIsSeen) {
    struct Case {
        const char* rule;
        int page;
        const char* bounds;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"kind": "runts", "attributes": ["tracking"]})", 1, "[190, 20, 260, 110]",
         "dusk fell on the moor when owls woke from hill",
         "page 1, story 1, character 0, rule 1 (Paragraph Rules): The last line of the paragraph is a runt"},
        {R"({"kind": "runts", "attributes": ["tracking"]})", 2, "[0, 20, 260, 110]",
         "EDGE the press sets the forme while thexxx ox",
         "page 2, story 1, character 0, rule 1 (Paragraph Rules): The last line of the paragraph is a runt"},
        {R"({"kind": "runts", "attributes": ["tracking"]})", 1, "[298, 20, 260, 110]",
         "JUSTLEFT the press sets the forme while th ox",
         "page 2, story 1, character 0, rule 1 (Paragraph Rules): The last line of the paragraph is a runt"},
        {R"({"kind": "columnHoles", "attributes": ["leading"]})", 1, "[298, 20, 260, 60]",
         "JUSTLEFT the press sets the forme while th ox",
         "page 2, column 1, story 1, character 0, rule 1 (Column Rules): The text stops short"},
        {R"({"kind": "storyOverset", "attributes": ["tracking"]})", 1, "[230, 20, 200, 36]",
         "ink dries slowly in the loft over the river when the winter comes and the paper mill is shut until the "
         "thaw brings the barges back",
         "page 2, story 1, rule 1 (Story Rules): The story does not fit its frames."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const Result r = Run({"check", File("spine.json", std::string(R"({"page": {"width": 300, "height": 150, "margins": 20},
          "pagesPerSpread": 2, "pages": 2,
          "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12, "align": "left"}},
          "defaultStyle": "Body",
          "fittingStyles": {"R": {"rules": [)") + c.rule + R"(]}},
          "frames": [{"page": )" + std::to_string(c.page) + R"(, "bounds": )" + c.bounds + R"(, "story": "s"}],
          "stories": {"s": [")" + c.text + R"("]}})"),
                              "--style", "R"});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_THAT(r.out, ::testing::StartsWith(c.expected));
    }
}

// A widow rule checks every paragraph whatever its style, and its repair changes the paragraph it found: when the
// repair fails, the reason is the repair's, never that no paragraph there has one of the rule's styles. The widow
// stands in a paragraph of "Other"; the rule names "Body"; keep options cannot move its lines together.
TEST_F(CorvaneHost, AFailedWidowRepairInAParagraphOfAnotherStyleGivesItsOwnReason) {
    const std::string doc = File("widow-other.json", R"({"page": {"width": 300, "height": 150, "margins": 20},
        "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"},
                            "Other": {"basedOn": "Body"}},
        "defaultStyle": "Body", "frames": [{"page": 1, "columns": 2, "gutter": 12, "story": "s"}],
        "stories": {"s": [{"style": "Body", "text": "A widow is the last line of a paragraph left alone at the top of a column; an orphan is its first line left alone at the bottom of one."},
                          {"style": "Other", "text": "Both catch the eye of a careful reader, and a typesetter nudges the spacing of the text around them, a step at a time, until the lines move together again."}]},
        "fittingStyles": {"W": {"rules": [{"kind": "paragraphWidowsOrphans", "styles": ["Body"],
                                           "attributes": ["keepOptions"]}]}}})");
    const Result r = Run({"fix", doc, "-o", (fDir / "widow-other.cvd").string(), "--style", "W"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::HasSubstr("not fixed: no step within the style's limits removes it"));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("rule's paragraph styles")));
}

// A style that asks the story to fit refuses a repair that pushes more of a story that does not fit out of its
// frames: the asides loosened to two lines each push the last paragraph's 36 overset characters to 99. A style
// without the overset rule keeps those repairs.
TEST_F(CorvaneHost, ARepairThatPushesMoreOfAnOversetStoryOutIsRefusedWhenTheStyleAsksItToFit) {
    const std::string loosen = R"({"kind": "atLeastLines", "styles": ["Aside"], "options": {"line_count": 2},
        "attributes": [{"kind": "tracking", "minimum": 0, "maximum": 100, "steps": 10}, "wordSpacing"]})";
    const std::string doc = File("overset.json", R"({"page": {"width": 300, "height": 200, "margins": 20},
      "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "left"},
                          "Aside": {"basedOn": "Body", "size": 9}},
      "defaultStyle": "Body",
      "fittingStyles": {"Fit": {"rules": [{"kind": "storyOverset",
                                           "attributes": [{"kind": "tracking", "minimum": -1, "maximum": 0, "steps": 2}]},
                                          )" + loosen + R"(]},
                        "Loosen": {"rules": [)" + loosen + R"(]}},
      "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
      "stories": {"s": [{"style": "Aside", "text": "An aside of some words here ab"},
        "The river press sets the forme while the ink dries slowly in the loft over the water.",
        {"style": "Aside", "text": "Aside two has a few words too"},
        "The journeyman pulls the proof at dawn and the reader marks it before the barge comes.",
        {"style": "Aside", "text": "The third aside is a line long"},
        "Every apprentice learns to judge the river trade by eye before he may touch the stick.",
        {"style": "Aside", "text": "Aside four is long as a line"},
        "The chase waits for quoins and the mallet while the galley is tied up with cord.",
        "Winter was the season for the river trade, when the river froze and the shops had time.",
        "The old price lists charge extra for a careful ink, which tells us how much work it was.",
        "The last paragraph of the story runs on past the frame and is overset from the start of it, so that a reader never sees it at all."]}})");
    ASSERT_THAT(Run({"info", doc}).out, HasSubstr("overset: 36 characters"));
    const struct {
        const char* style;
        const char* overset;
        const char* said;
    } cases[] = {
        {"Fit", "overset: 36 characters", "not fixed: the repair pushed text out of the story's frames"},
        {"Loosen", "overset: 99 characters", "fixed 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const std::string out = (fDir / (std::string(c.style) + ".cvd")).string();
        const Result fix = Run({"fix", doc, "-o", out, "--style", c.style});
        ASSERT_EQ(fix.exit, 0) << fix.err;
        EXPECT_THAT(fix.out, HasSubstr(c.said));
        EXPECT_THAT(Run({"info", out}).out, HasSubstr(c.overset));
    }
}

// Text that a master shows, an inline frame, a footnote or a table cell is on a page although no document page
// holds a frame of its own: a violation there names the master and its page, the page of the line that anchors
// the frame, or the page that shows the note or the cell, never "overset" (the place of text that no frame
// shows).
TEST_F(CorvaneHost, AViolationOnAMasterInAnInlineFrameANoteOrACellNamesItsPage) {
    const std::string common = R"("page": {"width": 300, "height": 200, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "left"}}, "defaultStyle": "Body",
        "fittingStyles": {"Max": {"rules": [{"kind": "atMostLines", "options": {"line_count": 1},
                                             "attributes": ["tracking"]}]}},)";
    const std::string wraps = R"(["A line long enough to wrap onto a second line in its narrow frame."])";
    struct Case {
        const char* name;
        std::string layout;
        const char* place;
    };
    const Case cases[] = {
        {"master",
         R"("pages": 2, "pagesPerSpread": 2,
            "masters": [{"name": "A", "frames": [{"page": 2, "bounds": [20, 4, 200, 40], "story": "head"}]}],
            "frames": [{"pages": [1, 2], "bounds": [20, 50, 260, 120], "story": "s"}],
            "stories": {"s": ["Body."], "head": )" +
             wraps + "}",
         "master A, page 2, story 2, character 0"},
        {"inline",
         R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}],
            "stories": {"s": ["Body.", {"text": "Anchor ", "attrs": {"start": "page"}},
                              {"runs": ["See ", {"inline": {"width": 180, "height": 40, "story": "cap"}}]}],
                        "cap": )" +
             wraps + "}",
         "page 2, story 2, character 0"},
        {"footnote",
         R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}],
            "stories": {"s": ["Body.", {"text": "Anchor ", "attrs": {"start": "page"}},
                              {"runs": ["See ", {"footnote": )" +
             wraps + "}]}]}",
         "page 2, story 1, character 20"},
        {"cell",
         R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}],
            "stories": {"s": ["Body.", {"text": "Anchor ", "attrs": {"start": "page"}},
                              {"table": {"rows": [["A line long enough to wrap onto a second line.", "x"]],
                                         "widths": [150, 90]}}]})",
         "page 2, story 1, character 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc = File(std::string(c.name) + ".json", "{" + common + c.layout + "}");
        const Result r = Run({"check", doc, "--style", "Max"});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_EQ(r.out, std::string(c.place) +
                             ", rule 1 (Paragraph Rules): The paragraph has 2 "
                             "lines; it should have at most 1 line. -- Tighten the paragraph until it takes fewer "
                             "lines.\n1 violation of \"Max\" in " +
                             doc + "\n");
    }
}

// A style is found by the name it is stored under or the name it shows, on both roads a name reaches the host
// program by: a description declaring a style, and --style. A description that names the starter style "Fix
// Runts" (stored as its key) by either name gives it the described rule, which --style then runs by either
// name; a name that differs only in case is another style's, and --style says which name it may have meant.
TEST_F(CorvaneHost, DescriptionsAndStyleOptionFindAStyleByItsStoredAndItsShownName) {
    constexpr const char* kKey = "0xBA400kFixWidowsPellixStyleStringKey";
    const std::string overset = "rule 1 (Story Rules): The story does not fit its frames.";
    struct Case {
        const char* label;
        const char* declared;
        std::vector<const char*> runs;  // --style names that run the declared rule
    };
    const Case cases[] = {{"shown", "Fix Runts", {"Fix Runts", kKey}},
                          {"stored", kKey, {"Fix Runts", kKey}},
                          {"case", "fix runts", {"fix runts"}},
                          {"free", "Loose", {"Loose"}}};
    std::string fixture = kFixture;
    fixture.insert(fixture.rfind('}'), R"(, "fittingStyles": {"NAME": {"rules": [
        {"kind": "storyOverset", "attributes": ["tracking"]}]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = fixture;
        text.replace(text.find("NAME"), 4, c.declared);
        const std::string doc = File(std::string(c.label) + ".json", text);
        for (const char* name : c.runs) {
            const Result r = Run({"check", doc, "--style", name});
            EXPECT_EQ(r.exit, 3) << name << r.err;
            EXPECT_THAT(r.out, HasSubstr(overset)) << name;
            // The summary names the style as the user sees it, whatever name found it.
            const std::string shown = std::string(c.declared) == kKey ? "Fix Runts" : c.declared;
            EXPECT_THAT(r.out, HasSubstr(" of \"" + shown + "\" in ")) << name;
        }
    }
    // Without a declaration the starter style keeps its runt rule, and a name that differs from it only in case
    // names no style.
    const std::string doc = File("doc.json", kFixture);
    for (const char* name : {"Fix Runts", kKey}) {
        const Result r = Run({"check", doc, "--style", name});
        EXPECT_NE(r.exit, 1) << name << r.err;
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr(overset))) << name;
    }
    const Result other = Run({"check", doc, "--style", "fix runts"});
    EXPECT_EQ(other.exit, 1);
    EXPECT_THAT(other.err, HasSubstr("no fitting style named \"fix runts\" (names are case-sensitive: did you mean "
                                     "\"Fix Runts\"?)"));
}

// A valid document with nothing to check, in either scope: no stories at all, or only empty ones (shown in a
// frame or not). Nothing is found, and fix has nothing to do.
TEST_F(CorvaneHost, ChecksDocumentsWithoutTextToCheck) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no-stories.json", R"({"page": {"width": 200, "height": 100}})"},
        {"empty-story.json", R"({"page": {"width": 200, "height": 100}, "frames": [{"page": 1, "story": "s"}],
                                 "stories": {"s": [""]}})"},
        {"empty-stories.json", R"({"page": {"width": 200, "height": 100}, "frames": [{"page": 1, "story": "s"}],
                                   "stories": {"s": [], "unplaced": [""]}})"},
    };
    for (const auto& [name, description] : cases) {
        SCOPED_TRACE(name);
        const std::string doc = File(name, description);
        for (const char* scope : {"document", "story"}) {
            const Result r = Run({"check", doc, "--scope", scope});
            EXPECT_EQ(r.exit, 0) << scope << ": " << r.err;
            EXPECT_EQ(r.out, "0 violations of \"[Default]\" in " + doc + "\n") << scope;
        }
        const Result fix = Run({"fix", doc, "-o", (fDir / "fixed.cvd").string()});
        EXPECT_EQ(fix.exit, 0) << fix.err;
        EXPECT_THAT(fix.out, HasSubstr("found 0 violations, fixed 0, left 0"));
    }
}

// The numbers of `fix`'s first line: "found F violations, fixed X, left L", or "found F violations and M that
// repairs made; fixed X, left L" (M is 0 in the first form); nullopt when the line has neither form.
struct FixSummary {
    int found = -1, made = 0, fixed = -1, left = -1;
};
std::optional<FixSummary> ParseFixSummary(const std::string& out) {
    static const std::regex line(
        R"(: found (\d+) violations?(?: and (\d+) that repairs made;|,) fixed (\d+), left (\d+)\n)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return std::nullopt;
    FixSummary s;
    s.found = std::stoi(m[1]);
    s.made = m[2].matched ? std::stoi(m[2]) : 0;
    s.fixed = std::stoi(m[3]);
    s.left = std::stoi(m[4]);
    return s;
}

// Fix on the sample book: everything check found is attempted, the document is saved and rendered, and
// a check of the saved document finds what fix reported as left.
TEST_F(CorvaneHost, FixSavesRendersAndReportsWhatItFoundFixedAndLeft) {
    const std::string book = std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json";
    const Result check = Run({"check", book});
    ASSERT_EQ(check.exit, 3) << check.err;
    const std::string saved = (fDir / "fixed.cvd").string(), pdf = (fDir / "fixed.pdf").string();
    const Result fix = Run({"fix", book, "-o", saved, "--pdf", pdf});
    ASSERT_EQ(fix.exit, 0) << fix.err;
    const std::optional<FixSummary> summary = ParseFixSummary(fix.out);
    ASSERT_TRUE(summary) << fix.out;
    const int found = summary->found, fixed = summary->fixed, left = summary->left;
    EXPECT_EQ(found + summary->made, fixed + left) << fix.out;
    EXPECT_THAT(check.out, HasSubstr("\n" + std::to_string(found) + " violations of \"[Default]\""));
    EXPECT_GT(fixed, 0);
    EXPECT_LT(left, found);
    EXPECT_THAT(fix.out, HasSubstr("fixed:\n  page "));
    EXPECT_THAT(fix.out, HasSubstr("saved " + saved + "\nrendered " + pdf + "\n"));
    EXPECT_EQ(Read(pdf).substr(0, 5), "%PDF-");

    const Result after = Run({"check", saved});
    EXPECT_EQ(after.exit, left == 0 ? 0 : 3) << after.err;
    EXPECT_THAT(after.out, HasSubstr(std::to_string(left) + " violation"));
}

// The lines of `out` from the one after `heading` to the next line that is not indented, without the indent.
std::vector<std::string> Section(const std::string& out, const std::string& heading) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (inside && line.rfind("  ", 0) != 0) break;
        if (inside) lines.push_back(line.substr(2));
        inside = inside || line == heading;
    }
    return lines;
}

// On a generated book (two columns, footnotes, tables, headings kept with what follows, quotations kept whole,
// a story too long for its frame) with a style of widow, orphan, keep, runt, column-hole and overset rules:
// `check` after `fix` lists exactly what `fix` left, an overset story is one line, and `fix` on its own output
// fixes nothing.
TEST_F(CorvaneHost, FixDoesInOneRunAllThatASecondWould) {
    nlohmann::json book = nlohmann::json::parse(corvane::test::GeneratedDocument(5, 30).Description());
    const std::vector<std::string> spacing = {"wordSpacing", "letterSpacing", "tracking"};
    nlohmann::json rules = nlohmann::json::array();
    for (const char* kind : {"paragraphWidowsOrphans", "keepViolations", "runts", "columnHoles", "storyOverset"})
        rules.push_back({{"kind", kind}, {"attributes", spacing}});
    rules.push_back({{"kind", "tableWidowsOrphans"}, {"attributes", {"spaceBefore", "spaceAfter"}}});
    book["fittingStyles"] = {{"Book", {{"rules", rules}}}};
    const std::string doc = File("book.json", book.dump());
    const std::string once = (fDir / "once.cvd").string(), twice = (fDir / "twice.cvd").string();

    const Result first = Run({"fix", doc, "--style", "Book", "-o", once});
    ASSERT_EQ(first.exit, 0) << first.err;
    const std::optional<FixSummary> summary = ParseFixSummary(first.out);
    ASSERT_TRUE(summary) << first.out;
    const int fixed = summary->fixed, left = summary->left;
    EXPECT_EQ(summary->found + summary->made, fixed + left) << first.out;
    EXPECT_GT(fixed, 0);
    const std::vector<std::string> leftLines = Section(first.out, "left:");
    ASSERT_EQ(static_cast<int>(leftLines.size()), left) << first.out;
    // "page N, story S, rule R (...): The story does not fit its frames." once a story.
    std::vector<std::string> overset;
    for (const std::string& line : leftLines)
        if (line.find("does not fit") != std::string::npos) overset.push_back(line.substr(0, line.find(", rule")));
    EXPECT_FALSE(overset.empty()) << first.out;
    std::vector<std::string> stories;
    for (const std::string& place : overset) stories.push_back(place.substr(place.find("story")));
    std::sort(stories.begin(), stories.end());
    EXPECT_EQ(std::unique(stories.begin(), stories.end()), stories.end()) << "an overset story listed twice\n"
                                                                          << first.out;

    const Result check = Run({"check", once, "--style", "Book"});
    EXPECT_EQ(check.exit, left == 0 ? 0 : 3) << check.err;
    std::vector<std::string> checkLines;
    std::istringstream in(check.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("page ", 0) == 0 || line.rfind("overset", 0) == 0) checkLines.push_back(line);
    EXPECT_EQ(checkLines, leftLines);

    const Result second = Run({"fix", once, "--style", "Book", "-o", twice});
    ASSERT_EQ(second.exit, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr(": found " + std::to_string(left) + " violation"));
    EXPECT_THAT(second.out, HasSubstr(", fixed 0, left " + std::to_string(left) + "\n")) << second.out;
}

// Six paragraphs in three columns with a style of two rules that both step word spacing, a short-last-column rule
// and a combined widow-or-orphan rule, where the repair of a widow would undo the repair of the last column. What
// `fix` reports is the text it leaves: no violation is listed both as fixed and as left, what check then finds
// is what fix left, the numbers add up (the widow that the column repair made counted apart), and a second fix
// fixes nothing and saves the document as it was.
TEST_F(CorvaneHost, FixReportsTheTextItLeaves) {
    const std::string doc = File("six.json", R"({
        "page": {"width": 300, "height": 184, "margins": 20},
        "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"}},
        "defaultStyle": "Body",
        "frames": [{"page": 1, "columns": 3, "gutter": 10, "story": "s"}],
        "stories": {"s": [
            "deep dark moor tall deep from woke fell nest land high the the ink tall fell when dark high when dark dusk oaks",
            "deep oaks hill land ink upon upon from river the over when owls hill river high amid tall land ink upon dark high",
            "amid owls over tall cold tall woke dusk high amid moor press cold river when cold",
            "moor dusk ink press ink river upon dark land dusk high deep dark river land tall land hill nest over woke nest deep",
            "dark owls from nest amid dusk nest land over moor dark nest press fell oaks fell tall land dark",
            "from woke dusk ink"]},
        "fittingStyles": {"Two Rules": {"rules": [
            {"kind": "shortLastColumn", "attributes": ["wordSpacing"], "options": {"min_line_count_in_last_column": 7}},
            {"kind": "widowsOrOrphans", "attributes": ["wordSpacing"]}]}}})");
    const std::string once = (fDir / "once.cvd").string(), twice = (fDir / "twice.cvd").string();
    const Result first = Run({"fix", doc, "--style", "Two Rules", "-o", once});
    ASSERT_EQ(first.exit, 0) << first.err;
    const std::optional<FixSummary> summary = ParseFixSummary(first.out);
    ASSERT_TRUE(summary) << first.out;
    const std::vector<std::string> fixed = Section(first.out, "fixed:"), left = Section(first.out, "left:");
    EXPECT_EQ(static_cast<int>(fixed.size()), summary->fixed) << first.out;
    EXPECT_EQ(static_cast<int>(left.size()), summary->left) << first.out;
    EXPECT_EQ(summary->found + summary->made, summary->fixed + summary->left) << first.out;
    for (const std::string& line : fixed)
        EXPECT_EQ(std::count(left.begin(), left.end(), line), 0) << "fixed and left: " << line << "\n" << first.out;
    EXPECT_THAT(first.out, HasSubstr("brought back a violation fixed before it"));

    const Result check = Run({"check", once, "--style", "Two Rules"});
    std::vector<std::string> found;
    std::istringstream in(check.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("page ", 0) == 0) found.push_back(line);
    EXPECT_EQ(found, left);

    const Result second = Run({"fix", once, "--style", "Two Rules", "-o", twice});
    ASSERT_EQ(second.exit, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr(", fixed 0, left " + std::to_string(summary->left) + "\n")) << second.out;
    EXPECT_EQ(Read(twice), Read(once)) << "the second fix changed the document";
}

// Writing to a disk that fills up (here: a file size limit, which fails writes as a full disk does) is reported
// by every command that writes a file, with exit 1, and the file that was there before stays as it was; no
// partial or temporary file is left. A report too long for standard output fails the same way. Nothing around
// the program ignores the limit's signal for it.
TEST_F(CorvaneHost, WritingToAFullDiskFailsAndKeepsTheOldFile) {
    const std::string doc = File("doc.json", kFixture), script = File("print.js", "print('ran');\n");
    const std::string chatty = File("chatty.js", "for (var i = 0; i < 200; ++i) print('a line of the report');\n");
    const auto at = [&](const char* name) { return (fDir / name).string(); };
    const struct {
        std::vector<std::string> args;
        std::vector<const char*> outputs;
    } cases[] = {
        {{"fix", doc, "-o", at("fixed.cvd")}, {"fixed.cvd"}},
        {{"fix", doc, "-o", at("fixed.cvd"), "--pdf", at("fixed.pdf")}, {"fixed.cvd", "fixed.pdf"}},
        {{"remove-changes", doc, "-o", at("removed.cvd")}, {"removed.cvd"}},
        {{"render", doc, "-o", at("out.pdf")}, {"out.pdf"}},
        {{"render", doc, "-o", at("out.png")}, {"out.png"}},
        {{"render", doc, "-o", at("page.png"), "--page", "2"}, {"page.png"}},
        {{"script", script, doc, "-o", at("scripted.cvd")}, {"scripted.cvd"}},
        {{"gui", doc, "--snapshot", at("window.png")}, {"window.png"}},
        {{"script", chatty, doc}, {}},
    };
    std::vector<std::string> kept = {"chatty.js", "doc.json", "err.txt", "out.txt", "print.js"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        for (const char* name : c.outputs) File(name, "the old file");
        const Result r = Run(c.args, "ulimit -f 1; ");
        EXPECT_EQ(r.exit, 1) << r.err;
        for (const char* name : c.outputs) {
            EXPECT_THAT(r.err, HasSubstr("cannot ")) << r.err;
            EXPECT_THAT(r.err, HasSubstr(at(name))) << r.err;
            EXPECT_EQ(Read(fDir / name), "the old file");
            kept.push_back(name);
        }
        if (c.outputs.empty()) {
            EXPECT_THAT(r.err, HasSubstr("cannot write the standard output"));
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(fDir)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, kept);
    }
}

// The window drawn off screen into a PNG, with nothing on stderr but the program's own messages (the window
// toolkit's warnings mean nothing to the user); a document that cannot be opened, or no display for the window,
// fails with the reason (and never opens a window on the display of whoever runs the tests).
TEST_F(CorvaneHost, GuiDrawsTheWindowOffScreen) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "window.png").string();
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_LOGGING_RULES; ";
    Result r = Run({"gui", doc, "--snapshot", png}, noDisplay);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
    EXPECT_EQ(r.err, "");

    r = Run({"gui", (fDir / "missing.json").string(), "--snapshot", (fDir / "other.png").string()}, noDisplay);
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.err, ::testing::MatchesRegex("corvane-host: [^\n]*missing.json[^\n]*\n"));
    EXPECT_FALSE(fs::exists(fDir / "other.png"));

    // No display, or one named that cannot be reached (a stale DISPLAY, a Wayland name without its server): one
    // line that says so and what to do instead, never the toolkit's abort; the advice is one the program takes.
    const std::string advice = " for the window (give --snapshot OUT.png to draw it off screen)\n";
    const struct {
        std::string environment;
        std::vector<std::string> args;
        std::string said;
    } withoutDisplay[] = {
        {"", {"gui", doc}, "there is no display" + advice},
        {"",
         {"gui"},
         "there is no display for the window (give a document and --snapshot OUT.png to draw it off "
         "screen)\n"},
        {"export DISPLAY=:9999; ", {"gui", doc}, "the display DISPLAY=:9999 cannot be reached" + advice},
        {"export WAYLAND_DISPLAY=corvane-no-display; ",
         {"gui", doc},
         "the display WAYLAND_DISPLAY=corvane-no-display cannot be reached" + advice},
    };
    for (const auto& c : withoutDisplay) {
        SCOPED_TRACE(c.environment + c.said);
        r = Run(c.args, noDisplay + c.environment + "timeout 120 ");
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, "corvane-host: " + c.said);
    }

    // A panel at a detail level, after a click on one of its buttons; a widget it lacks fails. (Levels other than
    // the panel's are wrong usage.)
    const std::string panel = (fDir / "panel.png").string();
    r = Run({"gui", doc, "--snapshot", panel, "--panel", "0x10BA00", "--detail-level", "1", "--click", "0x10BA2D"},
            noDisplay);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Read(panel).substr(0, 4), "\x89PNG");
    r = Run({"gui", doc, "--snapshot", (fDir / "other.png").string(), "--panel", "0x10BA00", "--click", "0x10BFFF"},
            noDisplay);
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.err, HasSubstr("no enabled widget 0x10BFFF"));
    EXPECT_FALSE(fs::exists(fDir / "other.png"));
}

// A dialog drawn alone: one that opens with the widget given, or the preferences dialog on a plug-in's panel.
TEST_F(CorvaneHost, GuiDrawsADialogOrAPreferencesPanelByWidget) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "dialog.png").string();
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; ";
    for (const char* widget : {"0x10BA32", "0x10BCF1"}) {
        SCOPED_TRACE(widget);
        fs::remove(png);
        Result r = Run({"gui", doc, "--snapshot", png, "--dialog", widget}, noDisplay);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
    }
    Result r = Run({"gui", doc, "--snapshot", png, "--dialog", "0x7F7F7F"}, noDisplay);
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.err, HasSubstr("no dialog opens with the widget ID 0x7F7F7F"));
    // The edit-rule dialog on a rule of the current style; a rule past the style's last, and a dialog that
    // opens on nothing, are refused with nothing drawn.
    fs::remove(png);
    r = Run({"gui", doc, "--snapshot", png, "--dialog", "0x10BA4F", "--item", "2"}, noDisplay);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
    fs::remove(png);
    r = Run({"gui", doc, "--snapshot", png, "--dialog", "0x10BA4F", "--item", "99"}, noDisplay);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err,
              "corvane-host: the dialog that opens with the widget ID 0x10BA4F has no item 99: the style "
              "\"[Default]\" has 2 rules\n");
    EXPECT_FALSE(fs::exists(png));
    for (const char* widget : {"0x10BA32", "0x10BA45"}) {
        r = Run({"gui", doc, "--snapshot", png, "--dialog", widget, "--item", "2"}, noDisplay);
        EXPECT_EQ(r.exit, 1);
        EXPECT_THAT(r.err, HasSubstr("the dialog that opens with the widget ID " + std::string(widget) +
                                     " opens on no item: give it without --item"));
        EXPECT_FALSE(fs::exists(png));
    }
}

// Every output is checked before any work: fix and render refuse a path that would destroy what the user did
// not ask to lose (the input itself, a link that would be replaced by a file, a folder or a pipe), or that
// cannot be written (a missing folder), with exit 1, a message naming it, nothing written and nothing printed.
TEST_F(CorvaneHost, RefusesOutputsThatWouldDestroyOrCannotBeWritten) {
    const std::string doc = File("doc.json", kFixture);
    const std::string saved = (fDir / "saved.cvd").string();
    ASSERT_EQ(Run({"fix", doc, "-o", saved}).exit, 0);
    const std::string savedBytes = Read(saved);
    File("target.cvd", "the old file");
    fs::create_symlink(fDir / "target.cvd", fDir / "link.cvd");
    fs::create_symlink(fDir / "saved.cvd", fDir / "input-link.cvd");
    fs::create_directories(fDir / "folder.cvd");
    ASSERT_EQ(::mkfifo((fDir / "pipe.cvd").c_str(), 0600), 0);
    File("old.pdf", "the old file");
    fs::create_symlink(fDir / "old.pdf", fDir / "link.pdf");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string out = (fDir / "out.cvd").string();
    const std::vector<Case> cases = {
        {{"fix", saved, "-o", saved}, "is the input document"},
        {{"fix", saved, "-o", (fDir / "input-link.cvd").string()}, "is a symbolic link"},
        {{"fix", doc, "-o", (fDir / "link.cvd").string()}, "is a symbolic link"},
        {{"fix", doc, "-o", (fDir / "folder.cvd").string()}, "is a folder"},
        {{"fix", doc, "-o", (fDir / "pipe.cvd").string()}, "is not a regular file"},
        {{"fix", doc, "-o", (fDir / "missing" / "out.cvd").string()}, "does not exist"},
        {{"fix", doc, "-o", out, "--pdf", (fDir / "missing" / "out.pdf").string()}, "does not exist"},
        {{"fix", doc, "-o", out, "--pdf", (fDir / "link.pdf").string()}, "is a symbolic link"},
        {{"render", doc, "-o", (fDir / "link.pdf").string()}, "is a symbolic link"},
        {{"render", doc, "-o", (fDir / "missing" / "out.png").string()}, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[3]);
        const Result r = Run(c.args);
        EXPECT_EQ(r.exit, 1);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(Read(saved), savedBytes);
    EXPECT_EQ(Read(fDir / "target.cvd"), "the old file");
    EXPECT_EQ(Read(fDir / "old.pdf"), "the old file");
    EXPECT_TRUE(fs::is_symlink(fDir / "link.cvd"));
    EXPECT_TRUE(fs::is_symlink(fDir / "link.pdf"));
    EXPECT_TRUE(fs::is_fifo(fDir / "pipe.cvd"));

    // An existing regular file is replaced, as asked.
    const Result over = Run({"fix", doc, "-o", (fDir / "target.cvd").string()});
    EXPECT_EQ(over.exit, 0) << over.err;
    EXPECT_NE(Read(fDir / "target.cvd"), "the old file");
}

// Every command that writes a file holds its output to the same checks, before any work: the input however it
// is named (the same name, "./", "../folder/", a hard link), a symbolic link (to the input, to another file, or
// to nothing, whose target would be made), a pipe (which must not block the command) and a read-only file are
// refused with exit 1 and a message naming the file, and nothing is written or changed.
TEST_F(CorvaneHost, EveryCommandRefusesOutputsThatWouldDestroyAFile) {
    struct Command {
        const char* name;
        const char* extension;  // of the output, which the input also takes so that it can be named as the output
        std::vector<std::string> (*args)(const std::string& in, const std::string& out);
    };
    const Command commands[] = {
        {"fix", ".cvd",
         [](auto& in, auto& out) {
             return std::vector<std::string>{"fix", in, "-o", out};
         }},
        {"fix --pdf", ".pdf",
         [](auto& in, auto& out) { return std::vector<std::string>{"fix", in, "-o", "fixed.cvd", "--pdf", out}; }},
        {"remove-changes", ".cvd",
         [](auto& in, auto& out) {
             return std::vector<std::string>{"remove-changes", in, "-o", out};
         }},
        {"render", ".png",
         [](auto& in, auto& out) {
             return std::vector<std::string>{"render", in, "-o", out};
         }},
        {"script -o", ".cvd",
         [](auto& in, auto& out) {
             return std::vector<std::string>{"script", "../print.js", in, "-o", out};
         }},
        {"gui --snapshot", ".png",
         [](auto& in, auto& out) {
             return std::vector<std::string>{"gui", in, "--snapshot", out};
         }},
    };
    struct Target {
        const char* name;  // run from the folder work/, which holds the input in.EXT
        const char* message;
    };
    std::vector<Target> targets = {
        {"in", "is the input document"},    {"./in", "is the input document"}, {"../work/in", "is the input document"},
        {"hard", "is the input document"},  {"link-in", "is a symbolic link"}, {"link-other", "is a symbolic link"},
        {"dangling", "is a symbolic link"}, {"pipe", "is not a regular file"}, {"read-only", "is read-only"},
    };
    // Write permission for others but not for its owner: the superuser may write it, anyone else may not.
    if (::geteuid() != 0) targets.push_back({"others-only", "cannot write others-only"});
    File("print.js", "print('ran');\n");
    const fs::path work = fDir / "work";
    for (const Command& command : commands) {
        const std::string ext = command.extension;
        SCOPED_TRACE(command.name);
        fs::remove_all(work);
        fs::create_directories(work);
        const std::string in = "in" + ext, input = File("work/" + in, kFixture);
        fs::create_hard_link(input, work / ("hard" + ext));
        fs::create_symlink(in, work / ("link-in" + ext));
        File("work/other" + ext, "the other file");
        fs::create_symlink("other" + ext, work / ("link-other" + ext));
        fs::create_symlink("nothing" + ext, work / ("dangling" + ext));
        ASSERT_EQ(::mkfifo((work / ("pipe" + ext)).c_str(), 0600), 0);
        File("work/read-only" + ext, "the read-only file");
        fs::permissions(work / ("read-only" + ext),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        File("work/others-only" + ext, "the file others may write");
        fs::permissions(work / ("others-only" + ext), fs::perms::group_all | fs::perms::others_all);
        for (const Target& target : targets) {
            const std::string out = target.name + ext;
            SCOPED_TRACE(out);
            // A command that opened the pipe would wait for a reader: the time limit ends it.
            const Result r = Run(command.args(in, out), "cd " + Quote(work.string()) + " && timeout 60 ");
            EXPECT_EQ(r.exit, 1);
            EXPECT_THAT(r.err, HasSubstr(out));
            EXPECT_THAT(r.err, HasSubstr(target.message));
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
        EXPECT_EQ(Read(input), kFixture);
        EXPECT_EQ(Read(work / ("other" + ext)), "the other file");
        EXPECT_EQ(Read(work / ("read-only" + ext)), "the read-only file");
        EXPECT_EQ(fs::status(work / ("read-only" + ext)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(Read(work / ("others-only" + ext)), "the file others may write");
        EXPECT_TRUE(fs::is_symlink(work / ("link-in" + ext)));
        EXPECT_TRUE(fs::is_symlink(work / ("link-other" + ext)));
        EXPECT_FALSE(fs::exists(work / ("nothing" + ext)));
        EXPECT_TRUE(fs::is_fifo(work / ("pipe" + ext)));
        EXPECT_FALSE(fs::exists(work / "fixed.cvd"));
    }
}

// script -o names one output for several inputs: it replaces none of the documents, nor the script itself.
TEST_F(CorvaneHost, ScriptOutputIsCheckedAgainstEveryInput) {
    const std::string first = File("a.json", kFixture);
    const std::string second = File("b.cvd", "");
    ASSERT_EQ(Run({"fix", first, "-o", second}).exit, 0);
    const std::string secondBytes = Read(second);
    const std::string script = File("s.cvd", "print('ran');\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"script", File("s.js", "print('ran');\n"), first, second, "-o", second}, second + " is the input document"},
        {{"script", script, first, "-o", script}, script + " is the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = Run(c.args);
        EXPECT_EQ(r.exit, 1);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(Read(second), secondBytes);
    EXPECT_EQ(Read(script), "print('ran');\n");
}

// The work done is reported even when writing its outputs fails: the summary, then each output's outcome
// (here a file size limit fails both writes as a full disk would).
TEST_F(CorvaneHost, FixReportsEachOutputAfterTheWork) {
    const std::string doc = File("doc.json", kFixture);
    const std::string out = (fDir / "out.cvd").string(), pdf = (fDir / "out.pdf").string();
    const Result r = Run({"fix", doc, "-o", out, "--pdf", pdf}, "ulimit -f 1; ");
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.out, HasSubstr("with \"[Default]\": found 1 violation"));
    EXPECT_THAT(r.err, HasSubstr("cannot write " + out + ": File too large"));
    EXPECT_THAT(r.err, HasSubstr(pdf));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(pdf));
}

// A document that could not be saved is not rendered: the old rendering is kept rather than replaced by one of
// changes that no file holds. The limit lets the rendering through but not the document.
TEST_F(CorvaneHost, FixRendersNothingWhenTheDocumentWasNotSaved) {
    const std::string doc = File("doc.json", kFixture);
    const std::string out = (fDir / "out.cvd").string(), pdf = (fDir / "out.pdf").string();
    ASSERT_EQ(Run({"fix", doc, "-o", out, "--pdf", pdf}).exit, 0);
    const auto saved = fs::file_size(out), rendered = fs::file_size(pdf);
    const auto blocks = (saved - 1) / 1024;  // the shell's limit counts blocks of 1024 bytes
    if (rendered > blocks * 1024) GTEST_SKIP() << "the rendering is not smaller than the document by a block";
    File("out.cvd", "the old file");
    File("out.pdf", "the old rendering");
    const Result r = Run({"fix", doc, "-o", out, "--pdf", pdf}, "ulimit -f " + std::to_string(blocks) + "; ");
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write " + out));
    EXPECT_THAT(r.err, HasSubstr(pdf + " not written: the document was not saved"));
    EXPECT_THAT(r.out, Not(HasSubstr("rendered")));
    EXPECT_EQ(Read(fDir / "out.cvd"), "the old file");
    EXPECT_EQ(Read(fDir / "out.pdf"), "the old rendering");
}

// The sample book's maker takes --help, --pages and the output's name, and refuses anything else without
// writing a file; what it writes is a book of the pages asked for.
TEST_F(CorvaneHost, SampleBookMakerTakesItsOptionsAndRefusesOthers) {
    const std::vector<std::string> maker = {"python3", CORVANE_SOURCE_DIR "/examples/make-sample-book.py"};
    const std::string inFolder = "cd " + Quote(fDir.string()) + " && ";
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string said;  // on stdout for --help, else on stderr
    } cases[] = {
        {{"--help"}, 0, "usage: make-sample-book.py [-h] [--pages N] [OUT.json]"},
        {{"-h"}, 0, "--pages N"},
        {{"--frobnicate"}, 2, "unrecognized arguments: --frobnicate"},
        {{"--pages"}, 2, "argument --pages: expected one argument"},
        {{"--pages", "3", "book.json"}, 2, "the book has 4 to 10000 pages, not '3'"},
        {{"--pages", "many", "book.json"}, 2, "not 'many'"},
        {{"one.json", "two.json"}, 2, "unrecognized arguments: two.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Result r = RunProgram(maker, c.args, inFolder);
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_THAT(c.exit == 0 ? r.out : r.err, HasSubstr(c.said));
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(fDir)) written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"err.txt", "out.txt"}));
    }
    const Result made = RunProgram(maker, {"--pages", "4", "book.json"}, inFolder);
    ASSERT_EQ(made.exit, 0) << made.err;
    const Result info = Run({"info", (fDir / "book.json").string()});
    ASSERT_EQ(info.exit, 0) << info.err;
    EXPECT_THAT(info.out, ::testing::StartsWith("pages: 4\n"));
}

TEST_F(CorvaneHost, WrongUsageExitsWithTwo) {
    const std::string doc = File("doc.json", kFixture);
    const std::string out = (fDir / "out.pdf").string();
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate"},
        {"render"},
        {"render", doc},
        {"render", doc, "-o"},
        {"render", doc, "-o", (fDir / "out.svg").string()},
        {"render", doc, "-o", out, "--page", "0"},
        {"render", doc, "-o", out, "--page", "two"},
        {"render", doc, "-o", out, "--frobnicate"},
        {"render", doc, doc, "-o", out},
        {"render", doc, "-o", out, "--highlight"},
        {"render", doc, "-o", out, "--highlight", "sparkles"},
        {"render", doc, "-o", out, "--highlight", ""},
        {"info"},
        {"info", doc, doc},
        {"check"},
        {"check", doc, doc},
        {"check", doc, "--style"},
        {"check", doc, "--scope", "page"},
        {"check", doc, "-o", out},
        {"fix", doc},
        {"fix", doc, "-o"},
        {"fix", doc, "-o", (fDir / "out.cvd").string(), "--pdf", (fDir / "out.png").string()},
        {"fix", doc, "-o", (fDir / "out.cvd").string(), "--scope", "story"},
        {"fix", doc, "-o", (fDir / "out.cvd").string(), "--highlight", "all"},
        {"gui", doc, doc},
        {"gui", doc, "--snapshot"},
        {"gui", doc, "--snapshot", ""},
        {"fix", doc, "-o", (fDir / "out.cvd").string(), "--pdf", ""},
        {"script", File("print.js", "print('ran');"), doc, "-o", ""},
        {"gui", "--snapshot", out},
        {"gui", doc, "--panel", "0x10BA00"},
        {"gui", doc, "--snapshot", out, "--panel", "zero"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--dialog", "0x10BA01"},
        {"gui", doc, "--frobnicate"},
        {"gui", doc, "--snapshot", out, "--click", "0x10BA2D"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--detail-level"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--detail-level", "0"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--detail-level", "3"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--click", "-1"},
        {"gui", doc, "--snapshot", out, "--panel", "0x10BA00", "--item", "2"},
        {"gui", doc, "--snapshot", out, "--dialog", "0x10BA4F", "--item", "0"},
        {"gui", doc, "--snapshot", out, "--dialog", "0x10BA4F", "--item"},
        // The fixed document is saved in the document format, never under another format's name.
        {"fix", doc, "-o", (fDir / "out.json").string()},
        {"fix", doc, "-o", (fDir / "out.pdf").string()},
        {"fix", doc, "-o", (fDir / "out").string()},
    };
    for (const auto& args : cases) {
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 2) << args.front() << " " << args.size();
        // The line that says what is wrong stays in sight: the usage is a pointer away, not printed after it.
        EXPECT_THAT(r.err, ::testing::MatchesRegex("corvane-host: [^\n]+\nrun corvane-host --help for the usage\n"));
        EXPECT_FALSE(fs::exists(out));
    }
    for (const char* help : {"--help", "-h"}) {
        const Result r = Run({help});
        EXPECT_EQ(r.exit, 0);
        EXPECT_THAT(r.out, ::testing::StartsWith("usage: corvane-host"));
        EXPECT_EQ(r.err, "");
    }
}

// Wrong usage names what is wrong and writes nothing: an option given twice (under either of its names) is
// refused rather than one of its values dropped, an option a command does not take is named as such, and a
// snapshot is written only under a PNG's name.
TEST_F(CorvaneHost, WrongUsageSaysWhatIsWrongAndWritesNothing) {
    const std::string doc = File("doc.json", kFixture), script = File("print.js", "print('ran');");
    const std::string a = (fDir / "a.cvd").string(), b = (fDir / "b.cvd").string();
    const std::string png = (fDir / "w.png").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"info", doc, "--style", "X"}, "info does not know the option --style"},
        {{"info", "--style", "X", doc}, "info does not know the option --style"},
        {{"fix", doc, "-o", a, "-o", b}, "-o is given more than once"},
        {{"fix", doc, "--output", a, "-o", b}, "--output and -o are one option: give it once"},
        {{"fix", doc, "-o", a, "--pdf", (fDir / "a.pdf").string(), "--pdf", (fDir / "b.pdf").string()},
         "--pdf is given more than once"},
        {{"check", doc, "--style", "[Default]", "--style", "Fix Runts"}, "--style is given more than once"},
        {{"check", doc, "--scope", "story", "--scope", "document"}, "--scope is given more than once"},
        {{"render", doc, "-o", png, "--page", "1", "--page", "2"}, "--page is given more than once"},
        {{"remove-changes", doc, "-o", a, "--changes", "all", "--changes", "fixes"},
         "--changes is given more than once"},
        {{"script", script, doc, "-o", a, "--output", b}, "-o and --output are one option: give it once"},
        {{"script", script, "--scripting-version", "5.0", "--scripting-version", "6.0"},
         "--scripting-version is given more than once"},
        {{"--plugins", fDir.string(), "--plugins", fDir.string(), "info", doc}, "--plugins is given more than once"},
        {{"gui", doc, "--snapshot", png, "--snapshot", (fDir / "v.png").string()},
         "--snapshot is given more than once"},
        {{"gui", doc, "--snapshot", png, "--dialog", "0x10BA45", "--dialog", "0x10BA32"},
         "--dialog is given more than once"},
        {{"gui", doc, "--snapshot", (fDir / "w.jpg").string()}, "--snapshot draws a PNG: the file must end in .png"},
        {{"gui", doc, "--snapshot", (fDir / "w").string(), "--dialog", "0x10BA45"}, "--snapshot draws a PNG"},
        // One of the command's options where a value belongs: the value was left out, the option is not it.
        {{"fix", doc, "-o", "--style", "[Default]"}, "-o needs a file name, not the option --style"},
        {{"fix", doc, "--style", "-o", a}, "--style needs a style name, not the option -o"},
        {{"check", doc, "--scope", "--style", "[Default]"}, "--scope needs story or document, not the option --style"},
        {{"render", doc, "--page", "-o", png}, "--page needs a page number, not the option -o"},
        {{"remove-changes", doc, "--output", "--changes", "all"}, "-o needs a file name, not the option --changes"},
        {{"script", script, doc, "-o", "--scripting-version", "5.0"}, "-o needs a file name, not the option"},
        {{"gui", doc, "--snapshot", "--dialog", "0x10BA45"}, "--snapshot needs a file name, not the option --dialog"},
        // An empty item of a highlight list, wherever it stands.
        {{"render", doc, "-o", png, "--highlight", "changes,"}, "not ''"},
        {{"render", doc, "-o", png, "--highlight", ",changes"}, "not ''"},
        {{"render", doc, "-o", png, "--highlight", "changes,,rivers"}, "not ''"},
        {{"fix", doc, "-o", a, "--pdf", (fDir / "a.pdf").string(), "--highlight", "all,"}, "not ''"},
        // After "--" every argument is a document, an option's name too.
        {{"check", "--", doc, "--style", "[Default]"}, "check takes one document"},
        {{"info", doc, "--", "--style"}, "info takes one document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Result r = Run(c.args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_THAT(r.err, HasSubstr(c.says));
        EXPECT_THAT(r.err, HasSubstr("corvane-host --help"));
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(fDir)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"doc.json", "err.txt", "out.txt", "print.js"}));
    }
}

// Each message says what was given and what is wrong with it: an empty name is said to be empty, not missing;
// a refused value is echoed; a restriction names the option given; a count of one is singular; a style without
// rules is named; a report that cannot be written says why, however long the report.
TEST_F(CorvaneHost, MessagesSayWhatWasGivenAndWhatIsWrongWithIt) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "m.png").string();
    const std::string one = File("one.json", R"({"page": {"width": 280, "height": 100, "margins": 20},
      "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Body",
      "frames": [{"page": 1, "story": "s"}], "stories": {"s": ["one line"]}})");
    // A style a script adds has no rules until it is given some.
    const std::string noRules = (fDir / "no-rules.cvd").string();
    const Result added = Run(
        {"script", File("add.js", "app.documents[0].fittingStyles.add().name = 'No Rules';\n"), one, "-o", noRules});
    ASSERT_EQ(added.exit, 0) << added.err;
    const std::string book = File("book.json", corvane::test::GeneratedDocument(3, 80).Description());
    const std::string cvd = (fDir / "m.cvd").string();
    const struct {
        std::vector<std::string> args;
        std::string stdoutTo;  // a shell redirection of standard output, or none
        int exit;
        std::string said;
    } cases[] = {
        {{"fix", doc, "-o", ""}, "", 2, "-o is given an empty file name"},
        {{"render", doc, "--output", ""}, "", 2, "--output is given an empty file name"},
        {{"fix", doc, "-o", cvd, "--pdf", ""}, "", 2, "--pdf is given an empty file name"},
        {{"gui", doc, "--snapshot", ""}, "", 2, "--snapshot is given an empty file name"},
        {{"check", ""}, "", 2, "an empty argument names no file"},
        {{"script", ""}, "", 2, "an empty argument names no file"},
        {{"remove-changes", doc, "-o", cvd, "--changes", "bogus"},
         "",
         2,
         "--changes is all, fixes or copyfit, not 'bogus'"},
        {{"gui", doc, "--snapshot", png, "--click", "0x10BA2D"}, "", 2, "corvane-host: --click is for --panel\n"},
        {{"gui", doc, "--snapshot", png, "--detail-level", "1"},
         "",
         2,
         "corvane-host: --detail-level is for --panel\n"},
        {{"gui", doc, "--snapshot", png, "--dialog", "0x10BA4D", "--item", "0"},
         "",
         2,
         "--item needs a rule number from 1 on, not '0'"},
        {{"gui", doc, "--snapshot", png, "--dialog", "0x10BA4D", "--item", "-1"},
         "",
         2,
         "--item needs a rule number from 1 on, not '-1'"},
        {{"render", doc, "-o", png, "--highlight", "none,changes"},
         "",
         2,
         "--highlight none switches every highlight off: give it alone, not with 'changes'"},
        {{"fix", doc, "-o", cvd, "--pdf", (fDir / "m.pdf").string(), "--highlight", "all,none"},
         "",
         2,
         "give it alone, not with 'all'"},
        {{"render", one, "-o", png, "--page", "2"}, "", 1, "there is no page 2 (the document has 1 page)\n"},
        {{"check", noRules, "--style", "No Rules"}, "", 1, "the fitting style \"No Rules\" has no rules\n"},
        {{"info", book}, " >/dev/full", 1, "cannot write the standard output: No space left on device\n"},
        {{"info", doc}, " >/dev/full", 1, "cannot write the standard output: No space left on device\n"},
        {{"script", File("many.js", "for (var i = 0; i < 20000; i++) print('line ' + i);\n"), one},
         " >/dev/full",
         1,
         "cannot write the standard output: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::string cmd = Quote(CORVANE_HOST_PROGRAM);
        for (const std::string& a : c.args) cmd += " " + Quote(a);
        const std::string out = c.stdoutTo.empty() ? " >" + Quote((fDir / "out.txt").string()) : c.stdoutTo;
        const int status = std::system((cmd + out + " 2>" + Quote((fDir / "err.txt").string())).c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit);
        EXPECT_THAT(Read(fDir / "err.txt"), HasSubstr(c.said));
        EXPECT_FALSE(fs::exists(png));
        EXPECT_FALSE(fs::exists(cvd));
    }
}

// The example ID that the usage of --panel, --click and --dialog gives is one that does what the option does.
TEST_F(CorvaneHost, UsageHintsGiveWidgetIDsThatWork) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "hint.png").string();
    const std::string noDisplay = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; ";
    const std::vector<std::vector<std::string>> uses = {{"--panel"}, {"--dialog"}, {"--panel", "0x10BA00", "--click"}};
    for (const auto& use : uses) {
        SCOPED_TRACE(use.back());
        std::vector<std::string> args = {"gui", doc, "--snapshot", png};
        args.insert(args.end(), use.begin(), use.end());
        args.push_back("none");
        const Result wrong = Run(args);
        ASSERT_EQ(wrong.exit, 2);
        std::smatch hint;
        ASSERT_TRUE(std::regex_search(wrong.err, hint, std::regex("such as (0x[0-9A-F]+)"))) << wrong.err;
        args.back() = hint[1].str();
        const Result r = Run(args, noDisplay);
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
        fs::remove(png);
    }
}

// Off screen nobody can answer a dialog: the one a clicked button opens (New and Edit open the style dialog) is
// closed as cancelled and the panel drawn, rather than the program waiting for an answer for ever.
TEST_F(CorvaneHost, GuiClicksThatOpenADialogEndOffScreen) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "panel.png").string();
    for (const char* button : {"0x10BAB7", "0x10BAB9"}) {
        SCOPED_TRACE(button);
        const Result r = Run({"gui", doc, "--snapshot", png, "--panel", "0x10BA00", "--click", button},
                             "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; timeout 120 ");
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
        fs::remove(png);
    }
}

// Every row of the README's table of widget IDs draws what it says: its last cell's options, run as given.
TEST_F(CorvaneHost, TheReadmesWidgetIDsDrawWhatTheyName) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "widget.png").string();
    const std::string readme = Read(fs::path(CORVANE_SOURCE_DIR) / "README.md");
    const std::regex row("\n\\| `0x[^\\n]*\\| `(--[^`]*)` \\|");
    int rows = 0;
    for (auto m = std::sregex_iterator(readme.begin(), readme.end(), row); m != std::sregex_iterator(); ++m, ++rows) {
        const std::string options = (*m)[1].str();
        SCOPED_TRACE(options);
        std::vector<std::string> args = {"gui", doc, "--snapshot", png};
        std::istringstream words(options);
        for (std::string word; words >> word;) args.push_back(word);
        const Result r = Run(args, "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; timeout 120 ");
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(Read(png).substr(0, 4), "\x89PNG");
        fs::remove(png);
    }
    EXPECT_GE(rows, 10) << "the README lists the panel, its buttons and the dialogs";
}

// The README's sample of what scripts/run-sample ends with is what the program prints, line by line: a line
// cut at the right with "…" matches the printed line it begins, and "..." stands for any number of lines.
TEST_F(CorvaneHost, TheReadmesSampleOutputIsWhatTheProgramPrints) {
    const std::string readme = Read(fs::path(CORVANE_SOURCE_DIR) / "README.md");
    const std::string start = "`scripts/run-sample` ends with this (lines cut at the right):\n\n";
    const auto from = readme.find(start);
    ASSERT_NE(from, std::string::npos);
    std::vector<std::string> sample;
    std::istringstream block(
        readme.substr(from + start.size(), readme.find("\n\n", from + start.size()) - from - start.size()));
    for (std::string line; std::getline(block, line);) sample.push_back(line.substr(std::min<size_t>(4, line.size())));

    // Run as scripts/run-sample runs it, from the top of the tree, its outputs in the test's folder named "out".
    const Result r = Run(
        {"fix", "examples/sample-book.json", "--style", "[Default]", "-o", (fDir / "sample-book-fixed.cvd").string(),
         "--pdf", (fDir / "sample-book-fixed.pdf").string(), "--highlight", "changes"},
        "cd " + Quote(CORVANE_SOURCE_DIR) + " && ");
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<std::string> printed;
    std::istringstream out(std::regex_replace(r.out, std::regex(fDir.string()), "out"));
    for (std::string line; std::getline(out, line);) printed.push_back(line);

    const std::string cut = "\xE2\x80\xA6";  // "…"
    auto matches = [&](const std::string& shown, const std::string& line) {
        if (shown.size() >= cut.size() && shown.compare(shown.size() - cut.size(), cut.size(), cut) == 0)
            return line.rfind(shown.substr(0, shown.size() - cut.size()), 0) == 0;
        return shown == line;
    };
    size_t at = 0;
    for (size_t i = 0; i < sample.size(); ++i) {
        if (sample[i] == "  ...") {
            ASSERT_LT(i + 1, sample.size());
            while (at < printed.size() && !matches(sample[i + 1], printed[at])) ++at;
            continue;
        }
        ASSERT_LT(at, printed.size()) << "the program printed no line for: " << sample[i];
        EXPECT_TRUE(matches(sample[i], printed[at])) << "README: " << sample[i] << "\nprinted: " << printed[at];
        ++at;
    }
    EXPECT_EQ(at, printed.size()) << "the program printed more than the sample shows";
}

// A script that is a folder is refused as a script, before any document is read.
TEST_F(CorvaneHost, AScriptThatIsAFolderIsNamedSo) {
    const std::string doc = File("doc.json", kFixture), folder = (fDir / "scripts.js").string();
    fs::create_directories(folder);
    const Result r = Run({"script", folder, doc});
    EXPECT_EQ(r.exit, 1);
    EXPECT_THAT(r.err, HasSubstr(folder + ": is a folder, not a script"));
    EXPECT_TRUE(r.out.empty());
}

}  // namespace

namespace {

TEST_F(CorvaneHost, ScriptListsAndEditsStylesAndSavesWhenAsked) {
    const std::string script = File("styles.js", R"(var doc = app.documents[0];
var before = doc.fittingStyles.length;
var style = doc.fittingStyles.add();
style.name = "Script Style";
style.maximumWordSpacing = 12.5;
print(style.objectType, style.name, style.maximumWordSpacing, doc.fittingStyles.length - before);
var copy = style.duplicate("Copied Style");
print(copy.name, copy.maximumWordSpacing, copy.equals(style), style.equals(doc.fittingStyles[before]));
print(doc.stories[0].paragraphs.length, doc.stories[0].paragraphs.item(0).contents.length > 0);
)");
    const std::string saved = (fDir / "out.cvd").string();
    const Result r = Run({"script", script, File("doc.json", kFixture), "-o", saved});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "FittingStyle Script Style 12.5 1\nCopied Style 12.5 false true\n11 true\nsaved " + saved + "\n");
    // The saved document holds the script's styles.
    const Result reread = Run({"script", File("check.js", R"(var names = [];
var styles = app.documents[0].fittingStyles.toArray();
for (var i = 0; i < styles.length; i++) names.push(styles[i].name);
print(names.indexOf("Script Style") >= 0, names.indexOf("Copied Style") >= 0);
)"),
                               saved});
    ASSERT_EQ(reread.exit, 0) << reread.err;
    EXPECT_EQ(reread.out, "true true\n");
}

TEST_F(CorvaneHost, ScriptErrorsExitWithTheFileLineAndMessage) {
    struct Case {
        const char* what;
        const char* script;
        const char* line;     // ":N:" in the message
        const char* message;  // part of the message
    } cases[] = {
        {"a value out of range", "var s = app.fittingStyles[0];\n\ns.maximumWordSpacing = 5000;\n",
         ":3:", "out of range"},
        {"an index out of range", "print('x');\nvar s = app.fittingStyles[1000];\n", ":2:", "out of range"},
        {"a property nobody has", "var s = app.fittingStyles[0];\ns.noSuchThing = 1;\n", ":2:", "no property"},
        {"a thrown error", "\n\nthrow new Error('stop here');\n", ":3:", "stop here"},
        {"a syntax error", "var = ;\n", ":1", "SyntaxError"},
        {"a deleted style", "var s = app.fittingStyles.add();\ns.remove();\nprint(s.isValid);\ns.name;\n",
         ":4:", "no longer exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = File("bad.js", c.script);
        const Result r = Run({"script", file});
        EXPECT_EQ(r.exit, 4);
        EXPECT_THAT(r.err, HasSubstr(file + c.line));
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    EXPECT_EQ(Run({"script"}).exit, 2);
    EXPECT_EQ(Run({"script", (fDir / "missing.js").string()}).exit, 1);
    EXPECT_EQ(Run({"script", File("ok.js", "print(scriptVersion);"), "--scripting-version", "4.0"}).exit, 2);
    const Result old = Run({"script", File("ok.js", "print(scriptVersion);"), "--scripting-version", "5.0"});
    EXPECT_EQ(old.out, "5.0\n");
}

// A story fixed and set back from a script: a new style with a paragraph widow and orphan rule that steps
// tracking fixes the widow of the sample, the tracked amounts show on its paragraphs, and removing them brings
// back the document as it was (every run and every line count) with its violation.
TEST_F(CorvaneHost, ScriptFixesAStoryReadsTheAmountsAndRemovesThem) {
    const std::string doc = File("widow.json", R"({"page": {"width": 280, "height": 100, "margins": 20},
 "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12}},
 "defaultStyle": "Body",
 "frames": [{"page": 1, "bounds": [20, 20, 240, 50], "columns": 2, "gutter": 10, "story": "s"}],
 "stories": {"s": ["dark dusk fell over cold moor land when owls woke from dark",
                   "nest deep amid tall oaks upon high hill"]}})");
    const std::string script = File("fit.js", R"(var doc = app.documents[0];
var story = doc.stories[0];
var style = doc.fittingStyles.add();
style.name = "Scripted";
var rule = style.paragraphWidowOrphanRules.add();
rule.attributes = ["tracking"];
function amounts() {
    var out = [];
    var paragraphs = story.paragraphs.toArray();
    for (var i = 0; i < paragraphs.length; i++)
        out.push(paragraphs[i].characterRuleFixChanges.length + paragraphs[i].paragraphRuleFixChanges.length);
    return out.join(",");
}
var found = story.findViolations(style);
print("found", found.length, found[0][0], found[0][1], found[0][2].contents.substr(0, 9));
print("before", amounts());
var fixed = story.fixViolations(style);
print("fixed", fixed.length, fixed[0][1], story.findViolations(style).length);
var changed = story.paragraphs[0].characterRuleFixChanges.concat(story.paragraphs[1].characterRuleFixChanges);
print("tracked", changed.length > 0, changed[0].length, typeof changed[0][1]);
print("removed", story.removeChanges(), amounts(), story.findViolations(style).length);
)");
    const Result before = Run({"info", doc});
    const std::string saved = (fDir / "after.cvd").string();
    const Result r = Run({"script", script, doc, "-o", saved});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "found 1 widowsAndOrphans 0 nest deep\nbefore 0,0\nfixed 1 1 0\ntracked true 2 number\n"
              "removed true 0,0 1\nsaved " +
                  saved + "\n");
    // The lines of every column, and every run as it is drawn, are as they were.
    EXPECT_EQ(Run({"info", saved}).out, before.out);
    const std::string first = (fDir / "before.png").string(), second = (fDir / "after.png").string();
    ASSERT_EQ(Run({"render", doc, "-o", first}).exit, 0);
    ASSERT_EQ(Run({"render", saved, "-o", second}).exit, 0);
    EXPECT_TRUE(Read(first) == Read(second));
}

// Every output name the folder takes is written: one as long as the folder takes, though the new file written
// first beside it adds to the name, and one that is only its extension (a hidden file); one longer is refused
// before any work. Nothing is left beside the outputs.
TEST_F(CorvaneHost, EveryOutputNameTheFolderTakesIsWritten) {
    const std::string doc = File("doc.json", kFixture);
    const long longest = ::pathconf(fDir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    const auto named = [&](long length, const char* extension) {
        return (fDir / (std::string(size_t(length) - 4, 'n') + extension)).string();
    };
    const struct {
        const char* command;
        const char* extension;
    } commands[] = {{"fix", ".cvd"}, {"remove-changes", ".cvd"}, {"render", ".png"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        for (const std::string& out : {named(longest, c.extension), (fDir / c.extension).string()}) {
            const Result r = Run({c.command, doc, "-o", out});
            EXPECT_EQ(r.exit, 0) << r.err;
            EXPECT_TRUE(fs::exists(out)) << out;
            fs::remove(out);
        }
        const std::string tooLong = named(longest + 1, c.extension);
        const Result refused = Run({c.command, doc, "-o", tooLong});
        EXPECT_EQ(refused.exit, 1);
        EXPECT_THAT(refused.err, HasSubstr("File name too long"));
        EXPECT_EQ(refused.out, "");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(fDir)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"doc.json", "err.txt", "out.txt"}));
    }
}

// Standard output and standard error in one log: an error comes after what the report had printed, on a line of
// its own, where it happened (here a file-size limit fails the save after the report's lines). The names are
// short so that the log stays within the limit.
TEST_F(CorvaneHost, AnErrorInASharedLogFollowsTheReportLinesBeforeIt) {
    File("doc.json", kFixture);
    const struct {
        std::vector<std::string> args;
        const char* printed;  // the report's line before the failure
    } cases[] = {
        {{"fix", "doc.json", "-o", "out.cvd"}, "doc.json with \"[Default]\": found 1 violation"},
        {{"remove-changes", "doc.json", "-o", "out.cvd"}, "doc.json: removed all tracked changes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string cmd = "cd " + Quote(fDir.string()) + " && ulimit -f 1 && " + Quote(CORVANE_HOST_PROGRAM);
        for (const std::string& a : c.args) cmd += " " + Quote(a);
        const int status = std::system((cmd + " >log.txt 2>&1").c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        const std::string log = Read(fDir / "log.txt");
        const size_t printed = log.find(c.printed), error = log.find("corvane-host: cannot write out.cvd");
        ASSERT_NE(printed, std::string::npos) << log;
        ASSERT_NE(error, std::string::npos) << log;
        EXPECT_LT(printed, error) << log;
        EXPECT_EQ(log[error - 1], '\n') << log;
        EXPECT_EQ(log.find('\n', error), log.size() - 1) << log;  // the log's last line
    }
}

// A report that cannot be written (a reader gone, standard output closed) fails the command, but neither stops
// the work nor hides it: the files are saved and the message says so.
TEST_F(CorvaneHost, AReportThatCannotBeWrittenSaysWhatWasSaved) {
    const std::string doc = File("doc.json", kFixture);
    const std::string out = (fDir / "out.cvd").string(), pdf = (fDir / "out.pdf").string();
    // A pipe whose reader is gone before the program starts: every write to it fails.
    int gone[2];
    ASSERT_EQ(::pipe(gone), 0);
    ::close(gone[0]);
    const std::string toGonePipe = " >&" + std::to_string(gone[1]), closed = " >&-";
    const struct {
        std::vector<std::string> args;
        std::string stdoutTo;
        const char* said;
    } cases[] = {
        {{"fix", doc, "-o", out}, toGonePipe, ": Broken pipe; "},
        {{"fix", doc, "-o", out, "--pdf", pdf}, toGonePipe, ": Broken pipe; "},
        {{"remove-changes", doc, "-o", out}, toGonePipe, ": Broken pipe; "},
        {{"script", File("print.js", "print('ran');\n"), doc, "-o", out}, toGonePipe, ": Broken pipe; "},
        {{"fix", doc, "-o", out}, closed, ": Bad file descriptor; "},
        {{"fix", doc, "-o", out, "--pdf", pdf}, closed, ": Bad file descriptor; "},
        {{"remove-changes", doc, "-o", out}, closed, ": Bad file descriptor; "},
        {{"script", File("print.js", "print('ran');\n"), doc, "-o", out}, closed, ": Bad file descriptor; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + c.stdoutTo);
        // What the command saves when its report can be written: a closed standard output must not let the
        // report into a file being saved (the next file opened would otherwise take its number).
        fs::remove(out);
        ASSERT_EQ(Run(c.args).exit, 0);
        const std::string expected = Read(out);
        fs::remove(out);
        fs::remove(pdf);
        std::string cmd = Quote(CORVANE_HOST_PROGRAM);
        for (const std::string& a : c.args) cmd += " " + Quote(a);
        const int status = std::system((cmd + c.stdoutTo + " 2>" + Quote((fDir / "err.txt").string())).c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        const std::string saved = c.args.back() == pdf ? out + " and " + pdf + " were saved" : out + " was saved";
        EXPECT_EQ(Read(fDir / "err.txt"),
                  "corvane-host: cannot write the standard output" + std::string(c.said) + saved + "\n");
        EXPECT_EQ(Read(out), expected);
    }
    ::close(gone[1]);
}

// Every whole number from 1 on is a page number: one the document does not have fails as bad input, saying so,
// however large it is.
TEST_F(CorvaneHost, APageTheDocumentDoesNotHaveIsNamedWhateverItsNumber) {
    const std::string doc = File("doc.json", kFixture), png = (fDir / "page.png").string();
    const struct {
        const char* given;
        const char* named;
    } cases[] = {
        {"3", "3"},
        {"1000001", "1000001"},
        {"2147483647", "2147483647"},
        {"2147483648", "2147483648"},
        {"4294967297", "4294967297"},
        {"99999999999999999999999", "99999999999999999999999"},
        {"0000000000000000000000003", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const Result r = Run({"render", doc, "-o", png, "--page", c.given});
        EXPECT_EQ(r.exit, 1);
        EXPECT_THAT(r.err, HasSubstr("there is no page " + std::string(c.named) + " (the document has 2 pages)"));
        EXPECT_FALSE(fs::exists(png));
    }
    EXPECT_EQ(Run({"render", doc, "-o", png, "--page", "02"}).exit, 0);
}

// "--" ends the options: a document (or script) whose name starts with "-" is given after it, and is read as
// such, "--help" too; the options before it work as ever.
TEST_F(CorvaneHost, AfterTwoDashesEveryArgumentIsADocument) {
    File("-doc.json", kFixture);
    File("-print.js", "print(app.documents.length);\n");
    const std::string inFolder = "cd " + Quote(fDir.string()) + " && ";
    const struct {
        std::vector<std::string> args;
        int exit;
        const char* said;  // on stdout when the exit is 0 or 3, else on stderr
        const char* written;
    } cases[] = {
        {{"info", "--", "-doc.json"}, 0, "pages: 2", nullptr},
        {{"check", "--style", "[Default]", "--", "-doc.json"}, 3, "1 violation of", nullptr},
        {{"fix", "-o", "fixed.cvd", "--", "-doc.json"}, 0, "saved fixed.cvd", "fixed.cvd"},
        {{"remove-changes", "-o", "removed.cvd", "--", "-doc.json"}, 0, "saved removed.cvd", "removed.cvd"},
        {{"render", "-o", "page.png", "--page", "2", "--", "-doc.json"}, 0, "", "page.png"},
        {{"script", "--", "-print.js", "-doc.json"}, 0, "1", nullptr},
        {{"info", "--", "--help"}, 1, "--help", nullptr},
        {{"check", "--", "-doc.json", "-doc.json"}, 2, "check takes one document", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const Result r = Run(c.args, inFolder);
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_THAT(c.exit == 0 || c.exit == 3 ? r.out : r.err, HasSubstr(c.said));
        if (c.written) EXPECT_TRUE(fs::exists(fDir / c.written));
    }
}

}  // namespace
