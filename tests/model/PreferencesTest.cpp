/*
 * Checks the Pellix preferences in two forms: the modify-preferences command data made in memory,
 * and a workspace created in a test's own database. The in-memory object is checked for its
 * defaults, for the copyfit increments derived from the slider limit and each minimum and maximum,
 * and for the include setters that invert their argument. The workspace is checked for every
 * setter marking the database modified, for a write-then-read round trip through its persist
 * implementation, and for reading hand-built streams from PreferenceStream: river length and
 * include repairs, colours stored as 0, and truncations. kColourOffsets follows the byte layout
 * that PreferenceStream builds.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"

#include "app/AppIDs.h"
#include "text/ISwatchList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {
using corvane::test::CreateInMemory;

// The command data of the modify-preferences command: in memory, no colours.
InterfacePtr<IPellixPreferences> CommandData() { return CreateInMemory<IPellixPreferences>(kModifyPellixPrefsCmdBoss); }

using PreferencesDefaults = corvane::test::ModelSessionTest;

// The four colours start invalid and the three highlight switches off, every enable switch starts
// on, and each include status reads 1.
TEST_F(PreferencesDefaults, CommandDataStartsFromTheDefaultsWithoutColours) {
    auto p = CommandData();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetTightenedBackgroundColor(), kInvalidUID);
    EXPECT_EQ(p->GetLoosenedBackgroundColor(), kInvalidUID);
    EXPECT_EQ(p->GetHighlightWSRColor(), kInvalidUID);
    EXPECT_EQ(p->GetHighlightKeepViolationColor(), kInvalidUID);
    EXPECT_FALSE(p->GetShouldShowPellixChanges());
    EXPECT_FALSE(p->GetShouldHilightWhitespaceRivers());
    EXPECT_FALSE(p->GetShouldHilightKeepViolations());
    EXPECT_EQ(p->GetMinimumRiverLength(), 3);
    EXPECT_EQ(p->GetSearchScope(), 2);
    EXPECT_EQ(p->getStatusOfIncludeMasterPages(), 1);
    EXPECT_EQ(p->getStatusOfIncludeFootNotes(), 1);
    EXPECT_EQ(p->getStatusOfIsIncludeTables(), 1);
    EXPECT_EQ(p->GetCopyfitSliderLimit(), 10);
    EXPECT_EQ(p->GetCopyfitMinimumWordSpacing(), -20);
    EXPECT_EQ(p->GetCopyfitMaximumWordSpacing(), 20);
    EXPECT_EQ(p->GetCopyfitMinimumLetterSpacing(), -3);
    EXPECT_EQ(p->GetCopyfitMaximumLetterSpacing(), 3);
    EXPECT_EQ(p->GetCopyfitMinimumGlyphScaling(), -5);
    EXPECT_EQ(p->GetCopyfitMaximumGlyphScaling(), 5);
    EXPECT_EQ(p->GetCopyfitMinimumTracking(), 0);
    EXPECT_EQ(p->GetCopyfitMaximumTracking(), 0);
    EXPECT_TRUE(p->GetOversetTextEnabled() && p->GetShortLineLessThanEnabled() && p->GetChartersForRuntsEnabled());
    EXPECT_EQ(p->GetCharactesForRunt(), 6);
    EXPECT_EQ(p->GetLineLengthPrecentageForRunt(), 15);
    EXPECT_TRUE(p->GetWidowsAndOrphansEnabled() && p->GetWidowsAndOrphansParagraphsEnabled() &&
                p->GetWidowsAndOrphansNumberedListEnabled() && p->GetWidowsAndOrphansTableOfContentEnabled() &&
                p->GetWidowsAndOrphansIndexesEnabled() && p->GetWidowsAndOrphansTablesEnabled());
    EXPECT_EQ(p->GetPellixVersion(), PMString("5.11.0.4"));
}

using PreferencesIncrements = corvane::test::ModelSessionTest;

// With the defaults and a slider limit of 10 the expected increments equal half the span over the
// limit: word spacing (20 − −20) / 2 / 10 = 2, letter spacing 6 / 2 / 10 = 0.3, glyph scaling 10 /
// 2 / 10 = 0.5, and tracking 0 because its range is 0 to 0.
TEST_F(PreferencesIncrements, FollowTheSliderLimitAndNeverDivideByZero) {
    auto p = CommandData();
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementWordSpacing().Get(), 2);
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementLetterSpacing().Get(), 0.3);
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementGlyphScaling().Get(), 0.5);
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementTracking().Get(), 0);
    // Word spacing keeps its sign, the others do not.
    p->SetCopyfitMinimumWordSpacing(20);
    p->SetCopyfitMaximumWordSpacing(-20);
    p->SetCopyfitMinimumLetterSpacing(3);
    p->SetCopyfitMaximumLetterSpacing(-3);
    // After the swap the word-spacing span is −40, which gives −2, while the letter-spacing span
    // of −6 still gives a positive 0.3.
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementWordSpacing().Get(), -2);
    EXPECT_DOUBLE_EQ(p->GetCopyfitIncrementLetterSpacing().Get(), 0.3);
    // A slider limit of 0 must give exactly 0 for all four increments; an infinity or NaN would
    // fail the comparison.
    p->SetCopyfitSliderLimit(0);
    for (PMReal inc : {p->GetCopyfitIncrementWordSpacing(), p->GetCopyfitIncrementLetterSpacing(),
                       p->GetCopyfitIncrementGlyphScaling(), p->GetCopyfitIncrementTracking()})
        EXPECT_EQ(inc.Get(), 0.0);
}

// One case: the value passed to all three include setters and the status each getter must then
// return.
struct IncludeCase {
    bool16 given;
    bool16 stored;
    // Prints a case as given_ followed by its value in gtest's failure messages.
    friend void PrintTo(const IncludeCase& c, std::ostream* os) { *os << "given_" << c.given; }
};

class IncludeSwitchTest : public corvane::test::ModelSessionTest, public ::testing::WithParamInterface<IncludeCase> {};

// The include setters store the inverse of 1, as their callers expect.
TEST_P(IncludeSwitchTest, SettersStoreTheInverse) {
    auto p = CommandData();
    p->setIncludeMasterPages(GetParam().given);
    p->setIncludeFootNotes(GetParam().given);
    p->setIsIncludeTables(GetParam().given);
    EXPECT_EQ(p->getStatusOfIncludeMasterPages(), GetParam().stored);
    EXPECT_EQ(p->getStatusOfIncludeFootNotes(), GetParam().stored);
    EXPECT_EQ(p->getStatusOfIsIncludeTables(), GetParam().stored);
}

// The case 5 shows that only 1 itself is stored as 0: 0 and any other value such as 5 store 1.
INSTANTIATE_TEST_SUITE_P(Values, IncludeSwitchTest,
                         ::testing::Values(IncludeCase{1, 0}, IncludeCase{0, 1}, IncludeCase{5, 1}));

// A workspace in a database of its own carries the persistent preferences.
class PersistentPreferencesTest : public corvane::test::ModelDataBaseTest {
protected:
    // Runs after the base class has made fDB, since base members are constructed before derived
    // ones, so NewObject finds its database.
    InterfacePtr<IPellixPreferences> fPrefs = NewObject<IPellixPreferences>(kWorkspaceBoss);
};

using PrefSetter = std::function<void(IPellixPreferences*)>;

class PreferenceSetterTest : public PersistentPreferencesTest, public ::testing::WithParamInterface<PrefSetter> {};

// Every setter marks the preferences changed, the search scope, river length and include switches too, so
// that every change is saved and undone.
TEST_P(PreferenceSetterTest, MarksTheWorkspaceChanged) {
    ASSERT_TRUE(fPrefs);
    // Clearing the flag first makes IsModified afterwards report only the setter's own change.
    fDB->SetModified(kFalse);
    GetParam()(fPrefs);
    EXPECT_TRUE(fDB->IsModified());
}

// Each lambda sets a value that differs from the command-data defaults checked above; the include
// setters given 1 store 0 against a default of 1.
INSTANTIATE_TEST_SUITE_P(AllSetters, PreferenceSetterTest,
                         ::testing::Values([](IPellixPreferences* p) { p->SetCopyfitSliderLimit(3); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMinimumWordSpacing(-1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMaximumWordSpacing(1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMinimumLetterSpacing(-1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMaximumLetterSpacing(1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMinimumGlyphScaling(-1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMaximumGlyphScaling(1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMinimumTracking(-1); },
                                           [](IPellixPreferences* p) { p->SetCopyfitMaximumTracking(1); },
                                           [](IPellixPreferences* p) { p->SetOversetTextEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetShortLineLessThanEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetChartersForRuntsEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetCharactesForRunt(4); },
                                           [](IPellixPreferences* p) { p->SetLineLengthPrecentageForRunt(20); },
                                           [](IPellixPreferences* p) { p->SetWidowsAndOrphansEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetWidowsAndOrphansParagraphsEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetWidowsAndOrphansNumberedListEnabled(0); },
                                           [](IPellixPreferences* p) {
                                               p->SetWidowsAndOrphansTableOfContentEnabled(0);
                                           },
                                           [](IPellixPreferences* p) { p->SetWidowsAndOrphansIndexesEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetWidowsAndOrphansTablesEnabled(0); },
                                           [](IPellixPreferences* p) { p->SetShouldShowPellixChanges(1); },
                                           [](IPellixPreferences* p) { p->SetShouldHilightWhitespaceRivers(1); },
                                           [](IPellixPreferences* p) { p->SetShouldHilightKeepViolations(1); },
                                           [](IPellixPreferences* p) { p->SetTightenedBackgroundColor(UID(7)); },
                                           [](IPellixPreferences* p) { p->SetLoosenedBackgroundColor(UID(7)); },
                                           [](IPellixPreferences* p) { p->SetHighlightWSRColor(UID(7)); },
                                           [](IPellixPreferences* p) { p->SetHighlightKeepViolationColor(UID(7)); },
                                           [](IPellixPreferences* p) { p->SetMinimumRiverLength(5); },
                                           [](IPellixPreferences* p) { p->SetSearchScope(1); },
                                           [](IPellixPreferences* p) { p->setIncludeMasterPages(1); },
                                           [](IPellixPreferences* p) { p->setIncludeFootNotes(1); },
                                           [](IPellixPreferences* p) { p->setIsIncludeTables(1); }));

// Sets a mix of fields away from the defaults, writes the persist implementation to bytes and
// reads them into a second workspace.
TEST_F(PersistentPreferencesTest, StreamRoundTripsEveryStreamedField) {
    fPrefs->SetShouldShowPellixChanges(1);
    fPrefs->SetSearchScope(4);
    fPrefs->SetTightenedBackgroundColor(UID(11));
    fPrefs->SetLoosenedBackgroundColor(UID(12));
    fPrefs->SetShouldHilightWhitespaceRivers(1);
    fPrefs->SetHighlightWSRColor(UID(13));
    fPrefs->SetCopyfitSliderLimit(7);
    fPrefs->SetCopyfitMinimumWordSpacing(-9);
    fPrefs->SetCopyfitMaximumTracking(4);
    fPrefs->SetShortLineLessThanEnabled(0);
    fPrefs->SetCharactesForRunt(9);
    fPrefs->SetLineLengthPrecentageForRunt(33);
    fPrefs->SetWidowsAndOrphansIndexesEnabled(0);
    fPrefs->SetShouldHilightKeepViolations(1);
    fPrefs->SetHighlightKeepViolationColor(UID(14));
    fPrefs->SetMinimumRiverLength(8);
    fPrefs->SetWidowsAndOrphansTablesEnabled(0);
    fPrefs->setIncludeFootNotes(1);  // stores 0

    auto copy = NewObject<IPellixPreferences>(kWorkspaceBoss);
    // ReadImpl returns the read stream's error, and an empty vector from a failed WriteImpl is
    // refused as corrupt like the zero-length cut in the truncation test, so this ASSERT also
    // catches a write that produced nothing.
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixPreferencesPersistImpl,
                                      corvane::test::WriteImpl(fPrefs, kPellixPreferencesPersistImpl)),
              kSuccess);
    EXPECT_TRUE(copy->GetShouldShowPellixChanges());
    EXPECT_EQ(copy->GetSearchScope(), 4);
    EXPECT_EQ(copy->GetTightenedBackgroundColor(), UID(11));
    EXPECT_EQ(copy->GetLoosenedBackgroundColor(), UID(12));
    EXPECT_TRUE(copy->GetShouldHilightWhitespaceRivers());
    EXPECT_EQ(copy->GetHighlightWSRColor(), UID(13));
    EXPECT_EQ(copy->GetCopyfitSliderLimit(), 7);
    EXPECT_EQ(copy->GetCopyfitMinimumWordSpacing(), -9);
    EXPECT_EQ(copy->GetCopyfitMaximumTracking(), 4);
    EXPECT_FALSE(copy->GetShortLineLessThanEnabled());
    EXPECT_EQ(copy->GetCharactesForRunt(), 9);
    EXPECT_EQ(copy->GetLineLengthPrecentageForRunt(), 33);
    EXPECT_FALSE(copy->GetWidowsAndOrphansIndexesEnabled());
    EXPECT_TRUE(copy->GetShouldHilightKeepViolations());
    EXPECT_EQ(copy->GetHighlightKeepViolationColor(), UID(14));
    EXPECT_EQ(copy->GetMinimumRiverLength(), 8);
    EXPECT_FALSE(copy->GetWidowsAndOrphansTablesEnabled());
    // Master pages was never set, so it keeps the status 1.
    EXPECT_EQ(copy->getStatusOfIncludeMasterPages(), 1);
    EXPECT_EQ(copy->getStatusOfIncludeFootNotes(), 0);
}

// The stream of preferences with the given river length and include switches (colours set).
std::vector<uint8> PreferenceStream(int32 riverLength, bool16 master, bool16 footnotes, bool16 tables) {
    // Fields in the order the reader takes them: a flag, search scope 2, tightened colour 5,
    // loosened colour 6, a flag, river colour 7, nine reals (slider limit 10 and the copyfit
    // ranges), three flags, runt characters 6 and percentage 15, six flags, keep-violation colour
    // 8, the river length, a flag and the three include switches.
    corvane::test::StreamBuilder b;
    // kColourOffsets counts two bytes for a flag, four for an Int32 and eight for a real:
    // tightened at 2 + 4 = 6, loosened at 10, river colour at 10 + 4 + 2 = 16, and keep-violation
    // colour at 20 + 72 + 6 + 8 + 10 + 2 = 118.
    b.Bool(0).Int32(2).Int32(5).Int32(6).Bool(0).Int32(7);
    for (double r : {10.0, -20.0, 20.0, -3.0, 3.0, -5.0, 5.0, 0.0, 0.0}) b.Real(r);
    b.Bool(1).Bool(1).Bool(1).Int32(6).Int32(15);
    for (int i = 0; i < 5; ++i) b.Bool(1);
    b.Bool(0).Int32(8).Int32(riverLength).Bool(1).Bool(master).Bool(footnotes).Bool(tables);
    return b.Bytes();
}

// Where the tightened, loosened, river and keep-violation colours stand in that stream.
constexpr size_t kColourOffsets[] = {6, 10, 16, 20 + 9 * 8 + 3 * 2 + 2 * 4 + 5 * 2 + 2};

// A stored river length and three include switches, and what the getters must return after reading
// them.
struct RepairCase {
    int32 river;
    bool16 includes[3];
    int32 expectedRiver;
    bool16 expectedIncludes[3];
    friend void PrintTo(const RepairCase& c, std::ostream* os) {
        *os << "river_" << c.river << "_includes_" << c.includes[0] << c.includes[1] << c.includes[2];
    }
};

class PreferenceRepairTest : public PersistentPreferencesTest, public ::testing::WithParamInterface<RepairCase> {};

// Colours 5 and 8 in the stream are not 0, so they must read back unchanged while the repairs
// happen.
TEST_P(PreferenceRepairTest, ReadingRepairsRiverLengthAndIncludeSwitches) {
    const RepairCase& c = GetParam();
    ASSERT_EQ(corvane::test::ReadImpl(fPrefs, kPellixPreferencesPersistImpl,
                                      PreferenceStream(c.river, c.includes[0], c.includes[1], c.includes[2])),
              kSuccess);
    EXPECT_EQ(fPrefs->GetMinimumRiverLength(), c.expectedRiver);
    EXPECT_EQ(fPrefs->getStatusOfIncludeMasterPages(), c.expectedIncludes[0]);
    EXPECT_EQ(fPrefs->getStatusOfIncludeFootNotes(), c.expectedIncludes[1]);
    EXPECT_EQ(fPrefs->getStatusOfIsIncludeTables(), c.expectedIncludes[2]);
    EXPECT_EQ(fPrefs->GetTightenedBackgroundColor(), UID(5));
    EXPECT_EQ(fPrefs->GetHighlightKeepViolationColor(), UID(8));
}

// River lengths below 1 (−4 and 0) read as 3 while 1 is kept; a switch of 2 turns all three
// switches to 1, the 0 beside it too, whereas 0, 0, 1 holds no such value and is kept.
INSTANTIATE_TEST_SUITE_P(Cases, PreferenceRepairTest,
                         ::testing::Values(RepairCase{-4, {1, 1, 1}, 3, {1, 1, 1}},
                                           RepairCase{0, {1, 1, 1}, 3, {1, 1, 1}},
                                           RepairCase{1, {1, 1, 1}, 1, {1, 1, 1}},
                                           RepairCase{3, {1, 0, 2}, 3, {1, 1, 1}},
                                           RepairCase{3, {0, 0, 1}, 3, {0, 0, 1}}));

// A colour stored as 0 reads as the workspace's swatch of its UI colour; making that swatch is part of the
// workspace's starting point and leaves it unmodified.
TEST_F(PersistentPreferencesTest, ColoursStoredAsZeroReadAsTheUIColourSwatches) {
    auto bytes = PreferenceStream(3, 1, 1, 1);
    const int32 none = 0;
    // Overwrites the four colour slots with 0 at the offsets derived for PreferenceStream.
    for (size_t at : kColourOffsets) std::memcpy(&bytes[at], &none, sizeof none);
    fDB->SetModified(kFalse);
    ASSERT_EQ(corvane::test::ReadImpl(fPrefs, kPellixPreferencesPersistImpl, bytes), kSuccess);
    EXPECT_FALSE(fDB->IsModified());
    InterfacePtr<ISwatchList> swatches(fPrefs, UseDefaultIID());
    ASSERT_TRUE(swatches);
    // Each colour slot expects a different UI colour index of the workspace's swatch list, in the
    // order tightened, loosened, river, keep violation.
    const UID expected[] = {swatches->GetUIColorSwatch(9), swatches->GetUIColorSwatch(0),
                            swatches->GetUIColorSwatch(14), swatches->GetUIColorSwatch(23)};
    const UID read[] = {fPrefs->GetTightenedBackgroundColor(), fPrefs->GetLoosenedBackgroundColor(),
                        fPrefs->GetHighlightWSRColor(), fPrefs->GetHighlightKeepViolationColor()};
    for (int i = 0; i < 4; ++i) {
        // Validity is checked on its own because two invalid UIDs would compare equal and let the
        // next check pass.
        EXPECT_TRUE(read[i].IsValid()) << i;
        EXPECT_EQ(read[i], expected[i]) << i;
    }
    // What was read is stored: writing gives the swatches, not 0.
    const auto written = corvane::test::WriteImpl(fPrefs, kPellixPreferencesPersistImpl);
    for (int i = 0; i < 4; ++i) {
        uint32 stored = 0;
        std::memcpy(&stored, &written[kColourOffsets[i]], sizeof stored);
        EXPECT_EQ(UID(stored), expected[i]) << i;
    }
}

// Asking for a colour changes nothing: no swatch is made and the workspace stays unmodified, so that a
// document that is only looked at saves the bytes it was opened with.
TEST_F(PersistentPreferencesTest, AskingForAColourMakesNothing) {
    InterfacePtr<ISwatchList> swatches(fPrefs, UseDefaultIID());
    ASSERT_TRUE(swatches);
    // Counts the swatches before asking, so a swatch made by a getter would show up as a larger
    // count.
    const int32 before = swatches->GetSwatchCount();
    fDB->SetModified(kFalse);
    // A fresh workspace reports every colour as invalid rather than resolving it to a swatch,
    // unlike a 0 read from a stream.
    for (UID c : {fPrefs->GetTightenedBackgroundColor(), fPrefs->GetLoosenedBackgroundColor(),
                  fPrefs->GetHighlightWSRColor(), fPrefs->GetHighlightKeepViolationColor()})
        EXPECT_FALSE(c.IsValid());
    EXPECT_EQ(swatches->GetSwatchCount(), before);
    EXPECT_FALSE(fDB->IsModified());
}

TEST_F(PersistentPreferencesTest, TruncatedStreamIsRefused) {
    const auto whole = PreferenceStream(3, 1, 1, 1);
    // Every prefix from 0 bytes up to one byte short of the whole must fail with
    // kCorruptDataError; the same fPrefs receives each cut, and the message gives the failing
    // length.
    for (const auto& cut : corvane::test::Truncations(whole))
        EXPECT_EQ(corvane::test::ReadImpl(fPrefs, kPellixPreferencesPersistImpl, cut), kCorruptDataError) << cut.size();
}

}  // namespace
