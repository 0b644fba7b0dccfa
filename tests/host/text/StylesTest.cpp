// Styles: the hierarchy, lookup by name, deletion with the reference-index handlers, and import between
// documents.
#include "TextTestSupport.h"

#include "app/IApplication.h"
#include "app/Services.h"
#include "text/IFootnoteOptions.h"
#include "text/IIndexOptions.h"
#include "text/IStyles.h"
#include "text/ISwatchList.h"
#include "text/ITOCStyles.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A plug-in's reference-index handler: says whether it uses a style, and records the deletion it is told of.
constexpr ClassID kTestRIDXHandlerBoss{0x7F0A0020};
// The handler and provider implementation IDs are bound to the boss by CREATE_PMINTERFACE and
// HOST_CLASS below.
constexpr ImplementationID kTestRIDXHandlerImpl{0x7F0A0020};
constexpr ImplementationID kTestRIDXProviderImpl{0x7F0A0021};

// Holds what the handler saw. types lists each notification type in the order it arrived. deleted
// and replacement hold only the values from the last non-kIsReferenced call. referenced is set by
// the test before a deletion.
struct RIDXLog {
    std::vector<int32> types;
    UIDList deleted;
    UID replacement;
    UID referenced;  // the style the handler says it uses
};
// The log is global because the test holds no pointer to the handler, which the host creates from
// the HOST_CLASS boss. The deletion test resets it first so that earlier calls do not show up in
// types.
RIDXLog gLog;

class TestRIDXHandler final : public CPMUnknown<IRIDXNotifierHandler> {
public:
    using CPMUnknown::CPMUnknown;
    // Wraps the single UID in a one-element UIDList and forwards it, so every overload records
    // through the three-argument Notify.
    int32 Notify(int32 type, IDataBase* db, UID uid, IPMUnknown* object) override {
        return Notify(type, UIDList(db, uid), object);
    }
    // The UIDRef is ignored; only the UID list and the object reach the recording overload.
    int32 Notify(int32 type, const UIDList& uids, const UIDRef&, IPMUnknown* object) override {
        return Notify(type, uids, object);
    }
    // Accepts only paragraph styles, and among them only type values 0 and 2. The handler declines
    // notifications for any other class, such as character styles.
    bool16 WantsNotification(int32 type, ClassID cls) override {
        return cls == kParaStyleBoss && (type == 0 || type == 2);
    }
    // The handler wants non-persistent references reported for every type and class.
    bool16 AlwaysNotifyForNonPersistReferences(int32, ClassID) override { return kTrue; }
    // For kIsReferenced, the handler answers kReferenced when the list contains gLog.referenced.
    // For example, with referenced set to head and uids {head}, the answer is kReferenced. Any
    // other type overwrites deleted and replacement, and replacement is kInvalidUID when the
    // object has no IStyleReplacementData.
    int32 Notify(int32 type, const UIDList& uids, IPMUnknown* object) override {
        gLog.types.push_back(type);
        if (type == kIsReferenced) return uids.Contains(gLog.referenced) ? kReferenced : kNotReferenced;
        gLog.deleted = uids;
        InterfacePtr<IStyleReplacementData> data(object, UseDefaultIID());
        gLog.replacement = data ? data->GetReplacementUID() : kInvalidUID;
        return kNoAnswer;
    }
};

// Registers the boss under kRIDXNotifierHandlerService, which is how the host finds it as a
// reference-index handler.
class TestRIDXProvider final : public CServiceProvider {
public:
    explicit TestRIDXProvider(IPMUnknown* boss) : CServiceProvider(boss, {kRIDXNotifierHandlerService}) {}
};

CREATE_PMINTERFACE(TestRIDXHandler, kTestRIDXHandlerImpl);
CREATE_PMINTERFACE(TestRIDXProvider, kTestRIDXProviderImpl);
// The boss has no parent class and combines the service provider with the handler interface.
HOST_CLASS({kTestRIDXHandlerBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kTestRIDXProviderImpl}, {IID_IRIDXNOTIFIERHANDLER, kTestRIDXHandlerImpl}},
            "test RIDX handler"});

// Resolves a name through the manager for the given kind, so a name like "Notes:Quote" selects a
// style inside a group. The result is kInvalidUID when there is no manager or no match.
UID Find(IDataBase* db, const char* name, IStyleInfo::StyleKind kind = IStyleInfo::kParagraphStyle) {
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, kind));
    return mgr ? mgr->FindByName(PMString(name)) : kInvalidUID;
}

PMString NameOf(IDataBase* db, UID style) {
    InterfacePtr<IStyleInfo> info(db, style, UseDefaultIID());
    return info ? info->GetName() : PMString("<none>");
}

}  // namespace

class StylesTest : public TextTest {};

TEST_F(StylesTest, HierarchyAndLookupByFullName) {
    IDataBase* db = DB();
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    ASSERT_TRUE(mgr);
    EXPECT_EQ(NameOf(db, mgr->GetRootStyleUID()), PMString(kRootParaStyleName));
    EXPECT_FALSE(db->IsModified());  // the root style is where a workspace starts, not a change
    UID group, body, quote;
    ASSERT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Body", kInvalidUID, {}, &body), kSuccess);
    ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(db, IStyleInfo::kParagraphStyle, "Notes", &group), kSuccess);
    // Quote is based on Body, and its last argument places it in the "Notes" group.
    ASSERT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Quote", body, {}, &quote, group), kSuccess);
    // A second "Body" at the root level is refused because that level already has one.
    EXPECT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Body", kInvalidUID, {}),
              kStyleNameExistsError);
    // This "Quote" goes to the root level, while the existing one sits in Notes, so the names do
    // not clash.
    EXPECT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Quote", kInvalidUID, {}),
              kSuccess);  // another group

    // The group-qualified name finds the grouped Quote, whereas a plain "Quote" would find the
    // root-level one.
    EXPECT_EQ(Find(db, "Notes:Quote"), quote);
    EXPECT_EQ(Find(db, "Body"), body);
    EXPECT_EQ(Find(db, "Notes:Missing"), kInvalidUID);
    // Lookup is per style kind, so a paragraph style named Body is not found among character
    // styles.
    EXPECT_EQ(Find(db, "Body", IStyleInfo::kCharacterStyle), kInvalidUID);
    InterfacePtr<IStyleGroupHierarchy> q(db, quote, UseDefaultIID());
    EXPECT_EQ(q->GetFullName(), PMString("Notes:Quote"));
    EXPECT_EQ(q->GetParentUID(), group);
    EXPECT_EQ(q->GetRootUID(), mgr->GetRootHierarchyUID());
    EXPECT_EQ(q->GetHierarchyType(), IStyleGroupHierarchy::kStyleNode);

    InterfacePtr<IStyleGroupHierarchy> g(db, group, UseDefaultIID());
    UIDList withGroup(db), stylesOnly(db);
    // The unfiltered call returns two entries, while filtering on IID_ISTYLEINFO leaves one
    // (Quote). So one entry of the unfiltered list has no IStyleInfo.
    g->GetDescendants(&withGroup, kInvalidInterfaceID, kTrue);
    g->GetDescendants(&stylesOnly, IID_ISTYLEINFO, kTrue);
    EXPECT_EQ(withGroup.Length(), 2);
    EXPECT_EQ(stylesOnly.Length(), 1);
    UIDList all(db);
    mgr->GetAllStyles(&all);
    // The four styles are the root, Body, Notes:Quote and the root-level Quote, with the root
    // listed first.
    ASSERT_EQ(all.Length(), 4);
    EXPECT_EQ(all[0], mgr->GetRootStyleUID());
    // The chain runs from the style up through each based-on link to the root: Quote → Body →
    // root.
    EXPECT_EQ(StyleUtils::GetBasedOnChain(db, quote), (K2Vector<UID>{quote, body, mgr->GetRootStyleUID()}));
    // A style cannot come to be based on a style based on it.
    EXPECT_EQ(StyleCmdUtils::EditStyle(db, body, {}, {}, &quote), kInvalidParameterError);
}

// A style is found by the name it has now, through whatever renamed, deleted or brought it back, and in a group
// of thousands.
TEST_F(StylesTest, LookupByNameFollowsRenamesDeletionsAndUndo) {
    IDataBase* db = DB();
    UID first, second, group;
    ASSERT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "First", kInvalidUID, {}, &first), kSuccess);
    ASSERT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Second", kInvalidUID, {}, &second),
              kSuccess);
    ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(db, IStyleInfo::kParagraphStyle, "Group", &group), kSuccess);
    // This creates "Many 0" through "Many 999", so 999 is the last name found and 1000 does not
    // exist.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Many " + std::to_string(i)),
                                             kInvalidUID, {}, nullptr, group),
                  kSuccess);
    EXPECT_NE(Find(db, "Group:Many 999"), kInvalidUID);
    EXPECT_EQ(Find(db, "Group:Many 1000"), kInvalidUID);

    // Each step's action must return kSuccess, and then every listed name must resolve to the
    // given style, or to kInvalidUID for none.
    struct Step {
        const char* what;
        std::function<ErrorCode()> act;
        std::vector<std::pair<const char*, UID>> found;  // name, style (invalid: none)
    };
    // The lambdas capture these names by reference and pass their addresses to EditStyle, so they
    // must live until the loop ends.
    const PMString renamed("Renamed"), taken("Second"), back("First");
    const std::vector<Step> steps = {
        {"rename", [&] { return StyleCmdUtils::EditStyle(db, first, {}, {}, nullptr, nullptr, &renamed); },
         {{"First", kInvalidUID}, {"Renamed", first}}},
        {"a name another style has is refused",
         [&] {
             // Turns the expected refusal into kSuccess so it fits the loop's ASSERT. Any other
             // result, including an accepted rename, becomes kFailure.
             return StyleCmdUtils::EditStyle(db, first, {}, {}, nullptr, nullptr, &taken) == kStyleNameExistsError
                        ? kSuccess
                        : kFailure;
         },
         {{"Renamed", first}, {"Second", second}}},
        {"undo the rename", [] { return CmdUtils::Undo(); }, {{"First", first}, {"Renamed", kInvalidUID}}},
        {"redo it", [] { return CmdUtils::Redo(); }, {{"First", kInvalidUID}, {"Renamed", first}}},
        {"the old name for the other style",
         [&] { return StyleCmdUtils::EditStyle(db, second, {}, {}, nullptr, nullptr, &back); },
         {{"First", second}, {"Second", kInvalidUID}, {"Renamed", first}}},
        {"delete", [&] { return StyleCmdUtils::DeleteStyle(db, second, kInvalidUID); },
         {{"First", kInvalidUID}, {"Renamed", first}}},
        {"undo the deletion", [] { return CmdUtils::Undo(); }, {{"First", second}, {"Renamed", first}}},
    };
    // Order matters, because each undo and redo acts on the command of the step before.
    // SCOPED_TRACE labels any failure with the step.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(step.act(), kSuccess);
        for (const auto& [name, style] : step.found) EXPECT_EQ(Find(db, name), style) << name;
    }
}

// Deleting a paragraph style asks the handlers first and tells them inside the command; paragraphs,
// based-on and next-style references switch to the replacement; undo restores everything.
TEST_F(StylesTest, DeletingAParagraphStyleAsksTheReferenceIndex) {
    IDataBase* db = DB();
    // Resets the log so types holds only the calls made by this test.
    gLog = RIDXLog{};
    const UID head = TextFixtures::EnsureParaStyle(db, "Head", {{kTextAttrPointSizeBoss, 18}});
    const UID body = TextFixtures::EnsureParaStyle(db, "Body", {{kTextAttrPointSizeBoss, 10}});
    // Sub is based on Head, so deleting Head must move Sub's based-on link.
    const UID sub = TextFixtures::EnsureParaStyle(db, "Sub", {}, head);
    {
        // Running inside a sequence makes this edit a command. Body's next style becomes Head,
        // which the deletion must then redirect.
        CmdUtils::SequenceContext seq;
        InterfacePtr<IStyleInfo> info(db, body, UseDefaultIID());
        info->SetNextStyle(head);
    }
    // The first paragraph uses Head plus a local space-after of 3, and the second uses Body.
    InterfacePtr<ITextModel> model(Build({{"Title", "Head", {{kTextAttrSpaceAfterBoss, 3}}}, {"Text", "Body"}}));
    // The handler will report Head as in use when asked.
    gLog.referenced = head;
    // Snapshot of the model, used to check that undo restores it exactly.
    const std::string before = State(model);

    ASSERT_EQ(StyleCmdUtils::DeleteStyle(db, head, body), kSuccess);
    // The handlers are asked whether the style is referenced before they are told of the deletion.
    // The test expects exactly these two calls, in this order.
    EXPECT_EQ(gLog.types,
              (std::vector<int32>{IRIDXNotifierHandler::kIsReferenced, IRIDXNotifierHandler::kBeingDeleted}));
    EXPECT_TRUE(gLog.deleted.Contains(head));
    EXPECT_EQ(gLog.replacement, body);
    EXPECT_FALSE(db->IsValidUID(head));
    EXPECT_EQ(TextModelUtils::GetParagraphStyleAt(model, 0), body);
    // The paragraph now takes its point size, 10, from Body instead of Head's 18.
    EXPECT_DOUBLE_EQ(ValueAt(model, 0, kTextAttrPointSizeBoss), 10);
    EXPECT_DOUBLE_EQ(ValueAt(model, 0, kTextAttrSpaceAfterBoss), 3);  // overrides stay
    InterfacePtr<IStyleInfo> subInfo(db, sub, UseDefaultIID());
    InterfacePtr<IStyleInfo> bodyInfo(db, body, UseDefaultIID());
    EXPECT_EQ(subInfo->GetBasedOn(), body);
    // Body's next style was Head, and it now points to the replacement, which is Body itself.
    EXPECT_EQ(bodyInfo->GetNextStyle(), body);
    EXPECT_EQ(Find(db, "Head"), kInvalidUID);

    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(db->IsValidUID(head));
    EXPECT_EQ(State(model), before);
    EXPECT_EQ(Find(db, "Head"), head);
    // Undo also restores Sub's based-on link to Head.
    EXPECT_EQ(subInfo->GetBasedOn(), head);

    // Without a replacement the style's base takes over; the root style cannot go.
    ASSERT_EQ(StyleCmdUtils::DeleteStyle(db, sub), kSuccess);
    // With no replacement given, Sub's base, Head, is what the handler is told will replace it.
    EXPECT_EQ(gLog.replacement, head);
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    EXPECT_EQ(StyleCmdUtils::DeleteStyle(db, mgr->GetRootStyleUID()), kCannotDeleteRootStyleError);
    // A UID that names no style is reported as kStyleNotFoundError rather than deleted.
    EXPECT_EQ(StyleCmdUtils::DeleteStyle(db, UID(99999)), kStyleNotFoundError);
}

// Styles travel to another document with their based-on and next-style chains and the character styles
// they refer to; a clashing name is renamed or overwritten as asked.
TEST_F(StylesTest, ImportBringsChainsAndReferencedCharacterStyles) {
    // The styles are built in the test's own document, which is then saved and imported from.
    IDataBase* src = DB();
    UID drop;
    ASSERT_EQ(StyleCmdUtils::CreateStyle(src, IStyleInfo::kCharacterStyle, "Drop", kInvalidUID,
                                         *TextFixtures::MakeList({{kTextAttrPointSizeBoss, 30}}), &drop),
              kSuccess);
    const UID base = TextFixtures::EnsureParaStyle(src, "Base", {{kTextAttrSpaceBeforeBoss, 2}});
    const UID follow = TextFixtures::EnsureParaStyle(src, "Follow", {{kTextAttrSpaceBeforeBoss, 4}});
    // Intro is based on Base and stores the Drop character style's UID as the numeric value of its
    // drop-cap attribute.
    const UID intro = TextFixtures::EnsureParaStyle(
        src, "Intro", {{kTextAttrPointSizeBoss, 13}, {kTextAttrDropCapCharStyleBoss, static_cast<double>(drop.Get())}},
        base);
    // This style is not referenced by Intro, so it must not be imported.
    TextFixtures::EnsureParaStyle(src, "Unrelated");
    {
        CmdUtils::SequenceContext seq;
        InterfacePtr<IStyleInfo> info(src, intro, UseDefaultIID());
        info->SetNextStyle(follow);
    }
    // ImportStyles reads from a path, so the source document is saved to a temporary file first.
    const std::string path = (std::filesystem::temp_directory_path() / "corvane-style-source.crv").string();
    InterfacePtr<IDocument> doc(src, fDoc.GetUID(), UseDefaultIID());
    ASSERT_EQ(fSession.Application()->SaveDocumentAs(doc, path), kSuccess);

    struct Case {
        IStyleImportOptions::ClashStrategy strategy;
        const char* introName;    // where Intro arrives
        double existingBaseSize;  // space before of the target's own "Base" afterwards
    };
    // With kRenameIncoming, Intro arrives as "Intro copy" and the target's Base keeps its 9. With
    // kOverwriteExisting, the target's Base takes the source's 2.
    const Case cases[] = {
        {IStyleImportOptions::kRenameIncoming, "Intro copy", 9},
        {IStyleImportOptions::kOverwriteExisting, "Intro", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.introName);
        UIDRef targetDoc = fSession.NewDocument();
        IDataBase* dst = targetDoc.GetDataBase();
        // The target gets its own Intro and Base so that both imported names clash.
        TextFixtures::EnsureParaStyle(dst, "Intro", {{kTextAttrPointSizeBoss, 8}});
        const UID ownBase = TextFixtures::EnsureParaStyle(dst, "Base", {{kTextAttrSpaceBeforeBoss, 9}});
        IStyleImportOptions::RenameTable renamed;
        // Only Intro is requested. Its based-on and next-style chain and its character style are
        // expected to come along with it.
        ASSERT_EQ(StyleCmdUtils::ImportStyles(dst, path, {PMString("Intro")}, c.strategy, &renamed), kSuccess);

        const UID newIntro = Find(dst, c.introName);
        ASSERT_TRUE(newIntro.IsValid());
        // The rename table has an entry for Intro only when incoming styles are renamed.
        EXPECT_EQ(renamed.count(PMString("Intro")), c.strategy == IStyleImportOptions::kRenameIncoming ? 1u : 0u);
        EXPECT_FALSE(Find(dst, "Unrelated").IsValid());
        InterfacePtr<IStyleInfo> info(dst, newIntro, UseDefaultIID());
        EXPECT_EQ(NameOf(dst, info->GetNextStyle()), PMString("Follow"));
        const UID newBase = info->GetBasedOn();
        // The based-on link points to the renamed "Base copy" when renaming and to the target's
        // Base when overwriting.
        EXPECT_EQ(NameOf(dst, newBase),
                  PMString(c.strategy == IStyleImportOptions::kRenameIncoming ? "Base copy" : "Base"));
        // This reads the target's original Base to see whether the import overwrote its space
        // before.
        InterfacePtr<ITextAttributes> ownBaseAttrs(dst, ownBase, UseDefaultIID());
        InterfacePtr<IPMUnknown> sb(ownBaseAttrs->QueryByClassID(kTextAttrSpaceBeforeBoss, IID_IUNKNOWN));
        PMReal v;
        TextAttr::GetAsReal(sb, &v);
        EXPECT_DOUBLE_EQ(v, c.existingBaseSize);
        // The character style came along, and the paragraph style's reference points to the target's copy.
        const UID newDrop = Find(dst, "Drop", IStyleInfo::kCharacterStyle);
        ASSERT_TRUE(newDrop.IsValid());
        InterfacePtr<ITextAttributes> introAttrs(dst, newIntro, UseDefaultIID());
        // The drop-cap attribute is read as a UID reference, which must now name the target's Drop
        // and not the source's UID.
        InterfacePtr<ITextAttrUID> ref(
            static_cast<ITextAttrUID*>(introAttrs->QueryByClassID(kTextAttrDropCapCharStyleBoss, IID_ITEXTATTRUID)));
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->GetUIDData(), newDrop);
        InterfacePtr<IDocument> target(dst, targetDoc.GetUID(), UseDefaultIID());
        (void)fSession.Application()->CloseDocument(target);  // the session closes what is left at its end
    }
    // A path with no file gives kFileNotFoundError.
    EXPECT_EQ(StyleCmdUtils::ImportStyles(DB(), "/nonexistent/file.crv", {PMString("Intro")},
                                          IStyleImportOptions::kRenameIncoming),
              kFileNotFoundError);
    // Removes the temporary source file after all cases have run.
    std::remove(path.c_str());
}

TEST_F(StylesTest, WorkspaceOptions) {
    InterfacePtr<IPMUnknown> ws(StyleUtils::QueryWorkspace(DB()));
    InterfacePtr<IFootnoteOptions> fn(ws, UseDefaultIID());
    InterfacePtr<IIndexOptions> index(ws, UseDefaultIID());
    InterfacePtr<ITOCStyleList> toc(ws, UseDefaultIID());
    InterfacePtr<ISwatchList> swatches(ws, UseDefaultIID());
    ASSERT_TRUE(fn && index && toc && swatches);
    {
        CmdUtils::SequenceContext seq;
        fn->SetSpaceBeforeFirstFootnote(10);
        // The expected value afterwards is 6, so the negative distance leaves the setting
        // unchanged.
        fn->SetSpaceBetweenFootnotes(-4);  // refused: a distance
        index->SetLevelStyleName(2, "Sub Entry");
        // Level 5 is expected to read back as an empty name later, so this set has no effect.
        index->SetLevelStyleName(5, "nothing");
        const UID tocStyle = DB()->NewUID(kTOCStyleBoss);
        InterfacePtr<ITOCStyleInfo> info(DB(), tocStyle, UseDefaultIID());
        // This adds one format entry, with style UID 5 and level 2, which is read back later by
        // index.
        info->SetFormatEntries({{UID(5), 2, kInvalidUID}});
        toc->AppendTOCStyle(tocStyle);
        EXPECT_TRUE(swatches->GetUIColorSwatch(9).IsValid());
    }
    EXPECT_DOUBLE_EQ(fn->GetSpaceBeforeFirstFootnote(), 10);
    EXPECT_DOUBLE_EQ(fn->GetSpaceBetweenFootnotes(), 6);
    EXPECT_EQ(index->GetLevelStyleName(2), PMString("Sub Entry"));
    EXPECT_EQ(index->GetLevelStyleName(5), PMString());
    ASSERT_EQ(toc->GetNumTOCStyles(), 1);
    InterfacePtr<ITOCStyleInfo> info(DB(), toc->GetNthTOCStyle(0), UseDefaultIID());
    EXPECT_EQ(info->GetNthFormatEntry(0).level, 2);
    // Index 3 is past the single entry and yields kInvalidUID as its format style.
    EXPECT_EQ(info->GetNthFormatEntry(3).formatStyle, kInvalidUID);
    EXPECT_EQ(toc->GetNthTOCStyle(-1), kInvalidUID);
    EXPECT_EQ(swatches->GetUIColorSwatch(9), swatches->GetUIColorSwatch(9));
    // Index 99 yields no swatch.
    EXPECT_EQ(swatches->GetUIColorSwatch(99), kInvalidUID);
    // A single undo reverts the whole sequence: the test expects the footnote space back at 12 and
    // the TOC list empty.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_DOUBLE_EQ(fn->GetSpaceBeforeFirstFootnote(), 12);
    EXPECT_EQ(toc->GetNumTOCStyles(), 0);
}
