// Wax runs split where the set of attributes that ask for an adornment changes, so that an adornment (a
// tracked-change highlight) covers exactly its attribute's text; line breaks stay as they were.
#include "LayoutTestSupport.h"

#include "db/IDocument.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "support/CaseName.h"
#include "support/TestAttrReport.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"

namespace {

// A marker that asks for an adornment (as a change tracker does) and one whose report asks for none.
constexpr ClassID kMarkerAttr{0x7F050001};
constexpr ClassID kPlainAttr{0x7F050002};
constexpr ClassID kMarkerAdornment{0x7F050003};
constexpr ImplementationID kMarkerReportImpl{0x7F050001};
constexpr ImplementationID kPlainReportImpl{0x7F050002};

using MarkerReport = corvane::test::MarkerAttrReport<kMarkerAdornment.Get()>;
using PlainReport = corvane::test::MarkerAttrReport<0>;
CREATE_PMINTERFACE(MarkerReport, kMarkerReportImpl);
CREATE_PMINTERFACE(PlainReport, kPlainReportImpl);
HOST_CLASS({kMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kMarkerReportImpl}}, "test adornment marker"});
HOST_CLASS({kPlainAttr, kInvalidClass, {{IID_IATTRREPORT, kPlainReportImpl}}, "test plain marker"});

struct Range {
    TextIndex start;
    int32 length;
    friend bool operator==(const Range&, const Range&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Range& r) {
        return os << "[" << r.start << "+" << r.length << "]";
    }
};

// Lines of a 61 pt column of Liberation Mono 10 pt (6 pt a character), as the composition test counts them:
// [0, 10) [10, 18) [18, 25) [25, 34) [34, 42) [42, 44) [44, 46).
const char* const kMonoFixture = R"({"page": {"width": 101, "height": 200, "margins": 20},
    "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
    "frames": [{"story": "s"}], "stories": {"s": ["aaaa bbbb cccc dd eee ff gggggg h", "one two", "x\ny"]}})";
const std::vector<Range> kLines = {{0, 10}, {10, 8}, {18, 7}, {25, 9}, {34, 8}, {42, 2}, {44, 2}};

}  // namespace

struct AdornmentCase {
    const char* name;
    std::vector<std::pair<ClassID, Range>> applied;  // attribute class and range
    bool markerInDefaults;
    std::vector<Range> runs;  // the wax runs of every line, in order
    friend void PrintTo(const AdornmentCase& c, std::ostream* os) { *os << c.name; }
};

class MarkedText : public LayoutTest {
public:
    // Applies an attribute of a test class to [start, start + length) with the host's command.
    void Mark(ClassID cls, TextIndex start, int32 length) {
        Utils<ITextAttrUtils> utils;
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
        InterfacePtr<IPMUnknown> attr(TextAttr::Create(cls));
        list->ApplyAttribute(attr);
        InterfacePtr<ICommand> cmd(
            utils->BuildApplyTextAttrCmd(Model(), RangeData(start, start + length), list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    }
    InterfacePtr<IWaxLine> WaxLine(TextIndex at) const {
        return InterfacePtr<IWaxLine>(InterfacePtr<IWaxStrand>(LayoutUtils::QueryWaxStrand(Model()))->QueryWaxLine(at));
    }
    std::vector<Range> WaxRuns() const {
        std::vector<Range> runs;
        for (const LineFacts& l : Lines()) {
            InterfacePtr<IWaxLine> line = WaxLine(l.start);
            for (int32 n = 0; n < line->GetRunCount(); ++n) {
                InterfacePtr<IWaxRun> run(line->QueryRun(n));
                runs.push_back({run->TextOrigin(), run->GetCharCount()});
            }
        }
        return runs;
    }
};

class AdornmentRuns : public MarkedText, public ::testing::WithParamInterface<AdornmentCase> {};

TEST_P(AdornmentRuns, FollowTheAttributeAndKeepTheLineBreaks) {
    const AdornmentCase& c = GetParam();
    Load(kMonoFixture);
    if (c.markerInDefaults) {
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        InterfacePtr<ITextAttributes> defaults(doc->GetDocWorkSpace(), UseDefaultIID());
        InterfacePtr<IPMUnknown> marker(TextAttr::Create(kMarkerAttr));
        ASSERT_TRUE(defaults->ApplyAttribute(marker));
    }
    for (const auto& [cls, range] : c.applied) Mark(cls, range.start, range.length);
    std::vector<Range> lines;
    for (const LineFacts& l : Lines()) lines.push_back({l.start, l.span});
    EXPECT_EQ(lines, kLines);
    EXPECT_EQ(WaxRuns(), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, AdornmentRuns,
    ::testing::Values(
        AdornmentCase{"none", {}, false, kLines},
        AdornmentCase{"inside_a_line",
                      {{kMarkerAttr, {2, 4}}},
                      false,
                      {{0, 2}, {2, 4}, {6, 4}, {10, 8}, {18, 7}, {25, 9}, {34, 8}, {42, 2}, {44, 2}}},
        AdornmentCase{"across_lines",
                      {{kMarkerAttr, {7, 14}}},
                      false,
                      {{0, 7}, {7, 3}, {10, 8}, {18, 3}, {21, 4}, {25, 9}, {34, 8}, {42, 2}, {44, 2}}},
        AdornmentCase{"two_ranges",
                      {{kMarkerAttr, {1, 2}}, {kMarkerAttr, {5, 1}}},
                      false,
                      {{0, 1}, {1, 2}, {3, 2}, {5, 1}, {6, 4}, {10, 8}, {18, 7}, {25, 9}, {34, 8}, {42, 2}, {44, 2}}},
        // An attribute asking for no adornment changes no run, nor does one that is everywhere.
        AdornmentCase{"no_adornment", {{kPlainAttr, {2, 4}}}, false, kLines},
        AdornmentCase{"everywhere", {}, true, kLines},
        AdornmentCase{"plain_inside_marked",
                      {{kMarkerAttr, {11, 6}}, {kPlainAttr, {13, 2}}},
                      false,
                      {{0, 10}, {10, 1}, {11, 6}, {17, 1}, {18, 7}, {25, 9}, {34, 8}, {42, 2}, {44, 2}}}),
    CaseName());

// Glyphs go with their characters: the runs of a split line together hold the line's glyphs at the same
// positions as the unsplit line.
TEST_F(MarkedText, SplitRunsKeepTheirGlyphsInPlace) {
    Load(kMonoFixture);
    auto glyphs = [this] {
        std::vector<std::pair<uint32, double>> out;
        InterfacePtr<IWaxLine> line = WaxLine(0);
        for (int32 n = 0; n < line->GetRunCount(); ++n) {
            InterfacePtr<IWaxRun> run(line->QueryRun(n));
            InterfacePtr<IWaxGlyphs> g(run, UseDefaultIID());
            for (int32 i = 0; i < g->GetGlyphCount(); ++i)
                out.emplace_back(g->GetGlyphIDs()[i], (run->GetXPosition() + g->GetGlyphXPositions()[i]).Get());
        }
        return out;
    };
    const auto before = glyphs();
    Mark(kMarkerAttr, 3, 4);
    EXPECT_EQ(WaxLine(0)->GetRunCount(), 3);
    const auto after = glyphs();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first) << i;
        EXPECT_NEAR(after[i].second, before[i].second, 1e-9) << i;
    }
}
