// Graphics ports: the recording port follows the graphics state; the Cairo port writes PDF and PNG files,
// draws glyphs of real faces, and survives calls that would stop a Cairo context for good.
#include "draw/CairoGraphicsPort.h"
#include "font/Face.h"
#include "support/RecordingGraphicsPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include <unistd.h>

namespace {

using corvane::test::GraphicsCall;
using corvane::test::RecordingGraphicsPort;
using host::draw::CairoOutput;
using Op = GraphicsCall::Op;
namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the PNG signature and PDF bytes come through unaltered.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts occurrences, overlapping ones included, because each search resumes one character past
// the last match: "aa" occurs twice in "aaa".
size_t Count(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// A temporary folder per test.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name are both in the folder name, so concurrent runs and
        // separate tests never share a folder.
        fDir = fs::temp_directory_path() / ("corvane-draw-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(fDir);
    }
    // Removes the folder and everything the test wrote into it.
    void TearDown() override { fs::remove_all(fDir); }
    fs::path fDir;
};

// A line of real glyphs: "Justified" in Liberation Serif, with positions from the shaper's advances.
struct GlyphLine {
    const host::font::Face* face = &host::font::FaceRegistry::Instance().Default();
    std::vector<uint32> ids;
    std::vector<PMReal> xs;
    // Lays the shaped glyphs out left to right from x = 0.
    explicit GlyphLine(double size, std::u32string text = U"Justified") {
        std::vector<host::font::ShapedGlyph> shaped;
        face->Shape(text, shaped);
        double x = 0;
        for (const auto& g : shaped) {
            ids.push_back(g.id);
            // The glyph's x offset moves only that glyph. Font units are scaled by size /
            // UnitsPerEm: at size 12 with 2048 units per em, an advance of 1229 becomes about 7.2.
            xs.push_back(x + g.xOffset * size / face->UnitsPerEm());
            // Only the advance carries over to the next glyph's pen position.
            x += g.advance * size / face->UnitsPerEm();
        }
    }
};

TEST(RecordingGraphicsPort, FollowsTransformThroughSaveAndRestore) {
    RecordingGraphicsPort port;
    port.Translate(10, 20);
    port.SaveState();
    // Concat applies after the outer translation, so the offset (5, 5) lands at (15, 25). The
    // point (1, 1) then maps to (2 + 15, 2 + 25) = (17, 27), as checked below.
    port.Concat(2, 0, 0, 2, 5, 5);
    port.Rectangle(1, 1, 3, 3);
    port.RestoreState();
    // The first restore pops back to the bare translation. This second restore has no matching
    // save, so the translation must survive it, as the moveto's transform shows.
    port.RestoreState();  // unmatched: recorded, and the state stays
    port.MoveTo(0, 0);

    const auto rects = port.CallsOf(Op::kRectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].transform, PMMatrix(2, 0, 0, 2, 15, 25));
    EXPECT_EQ(rects[0].transform.Transform(PMPoint(1, 1)), PMPoint(17, 27));
    EXPECT_EQ(port.CallsOf(Op::kMoveTo)[0].transform, PMMatrix::Translation(10, 20));
    EXPECT_THAT(port.Log(), ::testing::ElementsAre("translate 10 20", "save", "concat 2 0 0 2 5 5", "rect 1 1 3 3",
                                                   "restore", "restore", "moveto 0 0"));
}

TEST(RecordingGraphicsPort, RecordsGlyphsWithTheirFontAndPositions) {
    RecordingGraphicsPort port;
    GlyphLine line(12);
    port.SelectFont(line.face, 12, 1.0, 1.0);
    // The last argument is the baseline y, recorded as the call's only argument.
    port.ShowGlyphs(line.ids.data(), line.xs.data(), int32(line.ids.size()), 30);
    // Null arrays with a count of 3 must not be read; the call is logged with no glyphs.
    port.ShowGlyphs(nullptr, nullptr, 3, 40);  // nothing to show: recorded empty

    const auto shown = port.CallsOf(Op::kShowGlyphs);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].face, line.face);
    EXPECT_EQ(shown[0].pointSize, 12);
    EXPECT_EQ(shown[0].glyphs, line.ids);
    ASSERT_EQ(shown[0].xs.size(), line.xs.size());
    // Positions are recorded as doubles, so the expected value is converted to compare exactly.
    EXPECT_EQ(shown[0].xs.back(), double(line.xs.back()));
    EXPECT_EQ(shown[0].args, std::vector<double>{30});
    EXPECT_TRUE(shown[1].glyphs.empty());
}

using CairoOutputTest = TempDir;

// Draws two pages (a frame outline, a filled box, a line of glyphs) into each format.
TEST_F(CairoOutputTest, WritesPdfPagesWithEmbeddedFontAndPngOfOnePage) {
    struct Case {
        const char* file;
        int pages;
    };
    // The PDF gets two pages and the PNG one.
    for (const Case& c : {Case{"out.pdf", 2}, Case{"out.png", 1}}) {
        SCOPED_TRACE(c.file);
        const fs::path path = fDir / c.file;
        std::string error;
        // FormatOf is dereferenced directly because both extensions are known formats.
        auto out = CairoOutput::Create(path, *CairoOutput::FormatOf(path), &error);
        ASSERT_TRUE(out) << error;
        GlyphLine line(24);
        for (int p = 0; p < c.pages; ++p) {
            // The second page is taller, 300 by 300, so the two PDF pages differ in size.
            IGraphicsPort* port = out->BeginPage(300, 200 + 100 * p);
            ASSERT_NE(port, nullptr);
            port->SetLineWidth(0.5);
            port->Rectangle(10, 10, 280, 180);
            port->Stroke();
            port->SetRGBColor(1, 0.5, 0);
            port->SetOpacity(0.55, IGraphicsPort::kFillOpacity);
            port->NewPath();
            port->Rectangle(20, 20, 50, 30);
            port->Fill();
            port->SetRGBColor(0, 0, 0);
            // Opacity goes back to 1 so the glyphs are drawn opaque after the translucent box.
            port->SetOpacity(1, IGraphicsPort::kFillOpacity);
            port->SelectFont(line.face, 24, 1.0);
            port->ShowGlyphs(line.ids.data(), line.xs.data(), int32(line.ids.size()), 100);
            out->EndPage();
        }
        // A third page is refused only by the PNG. The PDF accepts it, which is why three page
        // objects are expected below. EndPage is called in both cases.
        EXPECT_EQ(out->BeginPage(300, 200) == nullptr, c.pages == 1) << "a PNG holds one page";
        out->EndPage();
        ASSERT_TRUE(out->Finish(&error)) << error;
        const std::string bytes = ReadFile(path);
        if (c.pages == 1) {
            // Bytes 1 to 3 of a PNG signature spell "PNG".
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
        } else {
            EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
            // Requiring a newline or a space after "/Type /Page" counts page objects and excludes
            // the "/Type /Pages" tree node.
            EXPECT_EQ(Count(bytes, "/Type /Page\n") + Count(bytes, "/Type /Page "), 3u) << "two pages";
            // A /FontFile2 entry means a TrueType font program was embedded for the glyphs.
            EXPECT_GE(Count(bytes, "/FontFile2"), 1u) << "the glyphs' font is embedded";
        }
    }
}

TEST_F(CairoOutputTest, GlyphsLeaveInkOnAPng) {
    // Renders the same page with or without the glyph line and returns the PNG's size in bytes.
    auto render = [&](const char* name, bool withGlyphs) {
        const fs::path path = fDir / name;
        auto out = CairoOutput::Create(path, CairoOutput::Format::kPNG, nullptr, 72);
        IGraphicsPort* port = out->BeginPage(400, 100);
        GlyphLine line(48, U"Hamburgefonstiv");
        port->SelectFont(line.face, 48, 1.0);
        if (withGlyphs) port->ShowGlyphs(line.ids.data(), line.xs.data(), int32(line.ids.size()), 70);
        // Finish is called without EndPage, so it must close the open page itself.
        EXPECT_TRUE(out->Finish(nullptr));
        return fs::file_size(path);
    };
    // Ink from the glyphs must grow the compressed image by more than 1000 bytes over the blank
    // page.
    EXPECT_GT(render("text.png", true), render("blank.png", false) + 1000);
}

// Each of these would leave a Cairo context in an error state (or draw garbage) if passed through; the
// port ignores them and the page is still written.
TEST_F(CairoOutputTest, IgnoresCallsThatWouldBreakTheContext) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    GlyphLine line(12);
    // Each case runs on a fresh output in both PNG and PDF, followed by an ordinary filled
    // rectangle. Finish must still succeed every time.
    const std::vector<std::pair<const char*, std::function<void(IGraphicsPort&)>>> cases = {
        {"restore without save",
         [](IGraphicsPort& p) {
             p.RestoreState();
             p.RestoreState();
         }},
        {"singular matrix", [](IGraphicsPort& p) { p.Concat(0, 0, 0, 0, 1, 1); }},
        {"infinite matrix", [&](IGraphicsPort& p) { p.Concat(inf, 0, 0, 1, 0, 0); }},
        {"NaN translation", [&](IGraphicsPort& p) { p.Translate(nan, 3); }},
        {"NaN path",
         [&](IGraphicsPort& p) {
             p.MoveTo(nan, 1);
             p.LineTo(2, inf);
             p.Rectangle(0, 0, nan, 4);
             p.Fill();
         }},
        {"colour out of range",
         [&](IGraphicsPort& p) {
             p.SetRGBColor(-1, 7, nan);
             // NaN opacity and out-of-range colour channels are passed together before a fill.
             p.SetOpacity(nan, 3);
             p.Fill();
         }},
        {"negative line width",
         [](IGraphicsPort& p) {
             p.SetLineWidth(-3);
             p.Stroke();
         }},
        {"glyphs without a face",
         [&](IGraphicsPort& p) {
             p.SelectFont(nullptr, 12, 1);
             p.ShowGlyphs(line.ids.data(), line.xs.data(), int32(line.ids.size()), 10);
         }},
        {"glyphs at size 0 and count -1",
         [&](IGraphicsPort& p) {
             // Size 0 with a real face, then a NaN third argument with a glyph count of -1.
             p.SelectFont(line.face, 0, 1);
             p.ShowGlyphs(line.ids.data(), line.xs.data(), int32(line.ids.size()), 10);
             p.SelectFont(line.face, 12, nan);
             p.ShowGlyphs(line.ids.data(), line.xs.data(), -1, 10);
         }},
        {"saves left open",
         [](IGraphicsPort& p) {
             // The saves are still open when the page is finished.
             p.SaveState();
             p.SaveState();
         }},
    };
    for (const auto& [name, calls] : cases) {
        SCOPED_TRACE(name);
        for (const char* file : {"bad.png", "bad.pdf"}) {
            const fs::path path = fDir / file;
            auto out = CairoOutput::Create(path, *CairoOutput::FormatOf(path), nullptr);
            IGraphicsPort* port = out->BeginPage(100, 100);
            calls(*port);
            // A well-formed fill after the bad calls shows the context still draws.
            port->Rectangle(10, 10, 20, 20);
            port->Fill();
            std::string error;
            EXPECT_TRUE(out->Finish(&error)) << file << ": " << error;
        }
    }
}

TEST_F(CairoOutputTest, RefusesWhatItCannotWrite) {
    std::string error;
    // The directory does not exist, so Create fails and explains why.
    EXPECT_FALSE(CairoOutput::Create((fDir / "no/such/dir/x.pdf").string(), CairoOutput::Format::kPDF, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
    error.clear();
    EXPECT_FALSE(CairoOutput::Create((fDir / "no/such/dir/x.png").string(), CairoOutput::Format::kPNG, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));

    // Creating the PNG output succeeds, but the file does not appear yet; it is still absent after
    // the failed Finish.
    auto out = CairoOutput::Create((fDir / "x.png").string(), CairoOutput::Format::kPNG, &error);
    ASSERT_TRUE(out);
    // Zero width, NaN height and a width of 1e9 are all refused before any drawing.
    EXPECT_EQ(out->BeginPage(0, 100), nullptr);
    EXPECT_EQ(out->BeginPage(100, std::nan("")), nullptr);
    EXPECT_EQ(out->BeginPage(1e9, 100), nullptr) << "beyond the largest image";
    // No page was begun, so Finish fails and writes no file.
    EXPECT_FALSE(out->Finish(&error)) << "no page was drawn";
    EXPECT_THAT(error, ::testing::HasSubstr("nothing was drawn"));
    EXPECT_FALSE(fs::exists(fDir / "x.png"));
}

TEST(CairoOutputFormat, FollowsTheExtension) {
    // The format follows the extension without regard to case.
    EXPECT_EQ(CairoOutput::FormatOf("a/b.pdf"), CairoOutput::Format::kPDF);
    EXPECT_EQ(CairoOutput::FormatOf("B.PNG"), CairoOutput::Format::kPNG);
    EXPECT_EQ(CairoOutput::FormatOf("b.svg"), std::nullopt);
    // "pdf" alone has no extension, so no format is found.
    EXPECT_EQ(CairoOutput::FormatOf("pdf"), std::nullopt);
}

}  // namespace
