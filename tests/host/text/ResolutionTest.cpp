// Attribute values: limits, resolution through override -> style chain -> root -> defaults, the compose
// scanner and the run iterator.
#include "TextTestSupport.h"

#include "text/IAttrReport.h"
#include "text/IStyles.h"
#include "text/TextAttributeRunIterator.h"

using TextFixtures::MakeAttr;

TEST(AttributeLimitsTest, CreationOutsideTheLimitsFails) {
    HostSession session;
    struct Case {
        ClassID cls;
        double value;
        bool ok;
    };
    const Case cases[] = {
        {kTextAttrPointSizeBoss, 12, true},
        {kTextAttrPointSizeBoss, 0, false},
        {kTextAttrPointSizeBoss, -3, false},
        {kTextAttrLeadingBoss, -1, true},
        {kTextAttrLeadingBoss, -0.5, false},
        {kTextAttrLeadingBoss, 0, true},
        {kTextAttrXGlyphScaleBoss, 0, false},
        {kTextAttrYGlyphScaleBoss, 1.5, true},
        {kTextAttrWordSpaceMaxBoss, 10, true},
        {kTextAttrWordSpaceMaxBoss, 10 + 5e-9, true},
        {kTextAttrWordSpaceMaxBoss, 10 + 1e-6, false},
        {kTextAttrLetterSpaceMinBoss, -1.01, false},
        {kTextAttrGlyphScaleMinBoss, 0.49, false},
        {kTextAttrSpaceBeforeBoss, -1, false},
        {kTextAttrKeepFirstLinesBoss, 0, false},
        {kTextAttrKeepFirstLinesBoss, 3, true},
        {kTextAttrKeepWithNextBoss, 6, false},
        {kTextAttrGridAlignmentBoss, 5, false},
        {kTextAttrKeepRowsTogetherBoss, 1, true},
        {kTextAttrKeepLinesTogetherBoss, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cls << " = " << c.value);
        InterfacePtr<IPMUnknown> attr(MakeAttr(c.cls, c.value));
        EXPECT_EQ(attr != nullptr, c.ok);
    }
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    PMReal lo, hi;
    ASSERT_TRUE(size->GetLimits(&lo, &hi));
    EXPECT_GT(lo, 0);
    EXPECT_FALSE(size->SetRealNumber(hi + 1));
    EXPECT_DOUBLE_EQ(size->GetRealNumber(), 12);
    // The value interfaces are separate from the classes: the real value interface is not the scale class.
    EXPECT_EQ(TextAttr::CreateBoolean(kTextAttrPointSizeBoss, kTrue), nullptr);
}

// Every host value freezes, whatever its kind; an attribute of a plug-in class has no flag to set.
TEST(AttributeLimitsTest, FreezingReachesEveryKindOfHostValue) {
    HostSession session;
    for (const TextAttrClassInfo& info : TextAttr::GetHostClasses()) {
        SCOPED_TRACE(::testing::Message() << info.name);
        InterfacePtr<IPMUnknown> attr(TextAttr::Create(info.cls));
        ASSERT_NE(attr, nullptr);
        EXPECT_FALSE(TextAttr::IsFrozen(attr));
        TextAttr::Freeze(attr);
        EXPECT_TRUE(TextAttr::IsFrozen(attr));
    }
    InterfacePtr<IPMUnknown> size(TextAttr::Create(kTextAttrPointSizeBoss));
    TextAttr::Freeze(size);
    InterfacePtr<ITextAttrRealNumber> real(size, UseDefaultIID());
    EXPECT_FALSE(real->SetRealNumber(20));
    InterfacePtr<IPMUnknown> keep(TextAttr::Create(kTextAttrKeepWithNextBoss));
    TextAttr::Freeze(keep);
    InterfacePtr<ITextAttrInt16> whole(keep, UseDefaultIID());
    EXPECT_FALSE(whole->SetInt16(2));
    InterfacePtr<IPMUnknown> tracker(MakeTracker(kTestCharTrackerAttr, {{1, 1}}));
    TextAttr::Freeze(tracker);
    EXPECT_FALSE(TextAttr::IsFrozen(tracker));
}

class ResolutionTest : public TextTest {
protected:
    // A paragraph for each level of the chain: "override" (style Child, with a paragraph and a character
    // override), "child" (style Child, based on Base, with a character run of tracking), "base" (style Base)
    // and "root" (no style). With a reference; `base` is given the style Base.
    ITextModel* BuildChain(UID* base = nullptr) {
        const UID baseStyle =
            TextFixtures::EnsureParaStyle(DB(), "Base", {{kTextAttrPointSizeBoss, 10}, {kTextAttrSpaceAfterBoss, 4}});
        TextFixtures::EnsureParaStyle(DB(), "Child", {{kTextAttrPointSizeBoss, 11}}, baseStyle);
        if (base) *base = baseStyle;
        return Build({
            {"override", "Child", {{kTextAttrSpaceAfterBoss, 9}}, {{0, 3, {{kTextAttrPointSizeBoss, 20}}}}},
            {"child", "Child", {}, {{1, 2, {{kTextAttrTrackingBoss, 0.5}}}}},
            {"base", "Base"},
            {"root"},
        });
    }
};

// Each level of the chain wins over the ones behind it.
TEST_F(ResolutionTest, OverrideThenStyleChainThenRootThenDefaults) {
    IDataBase* db = DB();
    UID base;
    InterfacePtr<ITextModel> model(BuildChain(&base));
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    InterfacePtr<ITextAttributes> rootAttrs(db, mgr->GetRootStyleUID(), UseDefaultIID());
    ASSERT_TRUE(rootAttrs);
    struct Case {
        TextIndex at;
        ClassID cls;
        double expected;
    };
    const Case cases[] = {
        {1, kTextAttrPointSizeBoss, 20},   // character override
        {5, kTextAttrPointSizeBoss, 11},   // the paragraph's style
        {5, kTextAttrSpaceAfterBoss, 9},   // paragraph override
        {10, kTextAttrSpaceAfterBoss, 4},  // based-on style
        {15, kTextAttrPointSizeBoss, 10},  // the style itself
        {21, kTextAttrPointSizeBoss, 12},  // the root style
        {21, kTextAttrAutoLeadingBoss, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at << " " << c.cls);
        EXPECT_DOUBLE_EQ(ValueAt(model, c.at, c.cls), c.expected);
    }
    // A class the root style lacks comes from the document defaults.
    {
        CmdUtils::SequenceContext seq;
        rootAttrs->ClearOverride(kTextAttrTrackingBoss);
        InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(db));
        InterfacePtr<IPMUnknown> tracking(MakeAttr(kTextAttrTrackingBoss, 0.25));
        defaults->ApplyAttribute(tracking);
    }
    EXPECT_DOUBLE_EQ(ValueAt(model, 21, kTextAttrTrackingBoss), 0.25);
    // Editing a style shows at once in the text that uses it.
    ASSERT_EQ(StyleCmdUtils::EditStyle(db, base, *TextFixtures::MakeList({{kTextAttrSpaceAfterBoss, 7}}), {}),
              kSuccess);
    EXPECT_DOUBLE_EQ(ValueAt(model, 10, kTextAttrSpaceAfterBoss), 7);
}

// The scanner lists the distinct objects of the classes asked: classes in order, then text order.
TEST_F(ResolutionTest, ScannerListsDistinctValuesInOrder) {
    InterfacePtr<ITextModel> model(Build({
        {"aaaa bbbb cccc",
         "",
         {{kTextAttrSpaceBeforeBoss, 2}},
         {{0, 4, {{kTextAttrPointSizeBoss, 9}}},
          {5, 4, {{kTextAttrPointSizeBoss, 14}}},
          {10, 4, {{kTextAttrPointSizeBoss, 9}}}}},
    }));
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    AttributeBossList out;
    EXPECT_EQ(scanner->QueryAttributesInRange(0, 14, {kTextAttrSpaceBeforeBoss, kTextAttrPointSizeBoss}, &out), 4);
    std::vector<std::pair<uint32, double>> got;
    for (int32 i = 0; i < out.CountBosses(); ++i) {
        PMReal v;
        TextAttr::GetAsReal(out.GetBossN(i), &v);
        got.emplace_back(out.GetClassN(i).Get(), v.Get());
    }
    const std::vector<std::pair<uint32, double>> expected = {{0x1B26, 2}, {0x1B03, 9}, {0x1B03, 12}, {0x1B03, 14}};
    EXPECT_EQ(got, expected);
    bool16 uniform = kTrue;
    InterfacePtr<IPMUnknown> first(scanner->QueryAttributeAt(0, 14, kTextAttrPointSizeBoss, IID_IUNKNOWN, &uniform));
    EXPECT_FALSE(uniform);
    InterfacePtr<IPMUnknown> same(scanner->QueryAttributeAt(0, 4, kTextAttrPointSizeBoss, IID_IUNKNOWN, &uniform));
    EXPECT_TRUE(uniform);
    PMReal factor;
    EXPECT_TRUE(scanner->GetComposedAutoLeading(3, &factor));
    EXPECT_DOUBLE_EQ(factor, 1.2);
    // Outside the story: none.
    for (TextIndex bad : {-1, -2, model->TotalLength(), model->TotalLength() + 4}) {
        EXPECT_EQ(scanner->QueryAttributeAt(bad, bad + 1, kTextAttrPointSizeBoss, IID_IUNKNOWN), nullptr);
        EXPECT_FALSE(scanner->GetComposedAutoLeading(bad, &factor));
    }
    // A plug-in class that nothing defines has no value; once applied it has.
    EXPECT_EQ(scanner->QueryAttributeAt(0, 4, kTestCharTrackerAttr, IID_IUNKNOWN), nullptr);
}

// The iterator starts a run wherever any listed class changes value, and at each range.
TEST_F(ResolutionTest, RunIteratorSplitsWhereAnyListedClassChanges) {
    InterfacePtr<ITextModel> model(Build({
        {"0123456789", "", {}, {{2, 3, {{kTextAttrPointSizeBoss, 14}}}, {4, 4, {{kTextAttrTrackingBoss, 0.1}}}}},
        {"abcde", "", {{kTextAttrSpaceAfterBoss, 5}}},
        {"fghij", "", {{kTextAttrSpaceAfterBoss, 5}}},
    }));
    struct Case {
        const char* name;
        K2Vector<ClassID> classes;
        std::vector<std::pair<TextIndex, TextIndex>> ranges;
        std::vector<std::pair<TextIndex, TextIndex>> runs;
    };
    const Case cases[] = {
        {"one class", {kTextAttrPointSizeBoss}, {{0, 23}}, {{0, 2}, {2, 5}, {5, 23}}},
        {"two classes",
         {kTextAttrPointSizeBoss, kTextAttrTrackingBoss},
         {{0, 11}},
         {{0, 2}, {2, 4}, {4, 5}, {5, 8}, {8, 11}}},
        {"paragraph class over equal paragraphs", {kTextAttrSpaceAfterBoss}, {{0, 23}}, {{0, 11}, {11, 23}}},
        {"classes of both strands",
         {kTextAttrTrackingBoss, kTextAttrSpaceAfterBoss},
         {{6, 14}},
         {{6, 8}, {8, 11}, {11, 14}}},
        {"several ranges", {kTextAttrPointSizeBoss}, {{0, 3}, {3, 3}, {20, 40}}, {{0, 2}, {2, 3}, {20, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K2Vector<Host::TextRange> ranges;
        for (auto [s, e] : c.ranges) ranges.push_back(Host::TextRange(model, RangeData(s, e)));
        std::vector<std::pair<TextIndex, TextIndex>> runs;
        for (TextAttributeRunIterator it(ranges, c.classes); it; ++it) {
            runs.emplace_back(it.GetRunStart(), it.GetRunEnd());
            EXPECT_EQ(it->CountBosses(), c.classes.Length());
        }
        EXPECT_EQ(runs, c.runs);
    }
    TextAttributeRunIterator none(K2Vector<Host::TextRange>{Host::TextRange(model, RangeData(-1, 4))},
                                  {kTextAttrPointSizeBoss});
    EXPECT_FALSE(none);
}

// The iterator gives each listed class the value the scanner resolves for it alone, whatever the order of the
// list and when a class is listed twice or defined nowhere.
TEST_F(ResolutionTest, RunValuesAreThoseOfEachClassResolvedAlone) {
    InterfacePtr<ITextModel> model(BuildChain());
    const K2Vector<ClassID> classes = {kTextAttrTrackingBoss,  kTextAttrSpaceAfterBoss,  kTestCharTrackerAttr,
                                       kTextAttrPointSizeBoss, kTextAttrAutoLeadingBoss, kTextAttrTrackingBoss};
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    auto bossOf = [](const IPMUnknown* p) { return p ? p->GetBossObject() : nullptr; };
    int32 runs = 0;
    for (TextAttributeRunIterator it(model, 0, model->TotalLength(), classes); it; ++it, ++runs) {
        for (int32 n = 0; n < classes.Length(); ++n) {
            SCOPED_TRACE(::testing::Message() << it.GetRunStart() << " " << classes[n]);
            InterfacePtr<IPMUnknown> alone(
                scanner->QueryAttributeAt(it.GetRunStart(), it.GetRunStart() + 1, classes[n], IID_IUNKNOWN));
            EXPECT_EQ(bossOf(it.GetAttribute(n)), bossOf(alone.get()));
            EXPECT_EQ(bossOf(it.GetAttributeOf(classes[n])), bossOf(alone.get()));
        }
        EXPECT_EQ(it.GetAttributeOf(kTextAttrLeadingBoss), nullptr);  // defined, but not listed
    }
    EXPECT_EQ(runs, 7);
}

// Plug-in attributes answer through their reports: drawing, typing, replace, style changes and styles.
TEST_F(ResolutionTest, PlugInReportsDecideTheirBehaviour) {
    InterfacePtr<ITextModel> model(Build({{"abcdef"}}));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    InterfacePtr<IPMUnknown> tracker(MakeTracker(kTestCharTrackerAttr, {{1, -0.5}}));
    InterfacePtr<IPMUnknown> empty(MakeTracker(kTestCharTrackerAttr, {}));
    InterfacePtr<IPMUnknown> marker(MakeTracker(kTestMarkerAttr, {}));
    list->ApplyAttribute(tracker);
    list->ApplyAttribute(marker);
    ASSERT_EQ(model->ApplyAttributes(0, 3, *list, kCharAttrStrandBoss), kSuccess);
    EXPECT_EQ(AttrReportUtils::GetAdornmentClass(tracker), kTestAdornment);
    EXPECT_EQ(AttrReportUtils::GetAdornmentClass(empty), kInvalidClass);
    EXPECT_EQ(AttrReportUtils::CollectAdornments(*list).size(), 2u);

    // Typing after the run continues the marker only; a replace keeps the tracker only.
    ASSERT_EQ(model->Insert(3, U"xy"), kSuccess);
    EXPECT_EQ(Chars(model).substr(0, 2), "3:");
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    auto typed = strand->GetLocalOverrides(3);
    EXPECT_FALSE(typed->ContainsClass(kTestCharTrackerAttr));
    EXPECT_TRUE(typed->ContainsClass(kTestMarkerAttr));
    ASSERT_EQ(model->Replace(0, 2, U"Q"), kSuccess);
    auto replaced = strand->GetLocalOverrides(0);
    EXPECT_TRUE(replaced->ContainsClass(kTestCharTrackerAttr));
    EXPECT_FALSE(replaced->ContainsClass(kTestMarkerAttr));

    // Applying a paragraph style with clearing keeps what lasts through a style change.
    ASSERT_EQ(model->ApplyParagraphStyle(0, 1, kInvalidUID, kTrue), kSuccess);
    EXPECT_TRUE(strand->GetLocalOverrides(0)->ContainsClass(kTestCharTrackerAttr));
    EXPECT_FALSE(strand->GetLocalOverrides(2)->ContainsClass(kTestMarkerAttr));

    // Named styles refuse attributes that cannot be in a style; the root style and the defaults take them.
    const UID style = TextFixtures::EnsureParaStyle(DB(), "Named");
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(DB(), IStyleInfo::kParagraphStyle));
    InterfacePtr<ITextAttributes> named(DB(), style, UseDefaultIID());
    InterfacePtr<ITextAttributes> root(DB(), mgr->GetRootStyleUID(), UseDefaultIID());
    InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(DB()));
    CmdUtils::SequenceContext seq;
    InterfacePtr<IPMUnknown> another(MakeTracker(kTestCharTrackerAttr, {}));
    EXPECT_FALSE(named->ApplyAttribute(another));
    EXPECT_TRUE(root->ApplyAttribute(another));
    EXPECT_TRUE(defaults->ApplyAttribute(another));
}

// A story outside any database (no styles, no workspace) resolves to the host's built-in defaults.
TEST(InMemoryStoryTest, ResolvesToBuiltInDefaults) {
    HostSession session;
    InterfacePtr<ITextModel> model(
        TextFixtures::BuildStoryModel(nullptr, {{"plain", "", {}, {{0, 2, {{kTextAttrPointSizeBoss, 7}}}}}}));
    ASSERT_TRUE(model);
    EXPECT_EQ(TextFixtures::Text(model), "plain\r");
    EXPECT_DOUBLE_EQ(ValueAt(model, 0, kTextAttrPointSizeBoss), 7);
    EXPECT_DOUBLE_EQ(ValueAt(model, 3, kTextAttrPointSizeBoss), 12);
    EXPECT_DOUBLE_EQ(ValueAt(model, 3, kTextAttrWordSpaceMaxBoss), 1.33);
    EXPECT_EQ(model->ApplyParagraphStyle(0, 1, UID(42), kFalse), kStyleNotFoundError);
}
