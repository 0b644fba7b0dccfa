// Fixing everything and removing every change gives back the document as it was: generated documents (a
// few seeds, a few pages each) with every built-in style and a style holding one rule of every kind: after
// fix-all, no run's summed change of an attribute leaves the style's limits; after remove-all, every run
// holds the very overrides it had (compared as stored bytes), every frame its bounds and every table row its
// keep; undoing the removal gives back the fixed document exactly.
#include "RunnerTestSupport.h"
#include "support/GeneratedDocument.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ITableModel.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"

#include <sstream>

namespace {

using namespace corvane::test;

class FixRemoveRoundTrip : public RunnerTest {
protected:
    // Every run's overrides of every story, every frame's bounds and every row's keep.
    std::string Picture() const {
        std::ostringstream os;
        os.precision(17);
        for (const char* story : {"s", "note"}) os << OverrideBytes(story);
        for (UID frame : fBuilt.frames) {
            InterfacePtr<IHierarchy> column(fDB, frame, UseDefaultIID());
            InterfacePtr<IGeometry> spline(fDB, column ? column->GetParentUID() : kInvalidUID, UseDefaultIID());
            const PMRect b = spline ? spline->GetBounds() : PMRect();
            os << "frame " << b.Left().Get() << " " << b.Top().Get() << " " << b.Right().Get() << " "
               << b.Bottom().Get() << "\n";
        }
        os << "kept rows" << RowKeeps();
        return os.str();
    }
    InterfacePtr<IWorkspace> Workspace() const {
        return InterfacePtr<IWorkspace>(larchmoss::Accessors().QueryWorkspaceFromDB(fDB));
    }
    // The names of the fitting styles the document's workspace starts with.
    std::vector<PMString> BuiltInStyles() const {
        InterfacePtr<IVessaStyleNameTable> table(Workspace(), UseDefaultIID());
        std::vector<PMString> names;
        for (int32 i = 0; table && i < table->GetNumStyles(); ++i) {
            InterfacePtr<IVessaStyle> style(fDB, table->GetNthStyle(i), UseDefaultIID());
            if (style) names.push_back(style->GetName());
        }
        return names;
    }
    InterfacePtr<IVessaStyle> StyleNamed(const PMString& name) {
        if (name == kEveryKind) return EveryKindStyle();
        InterfacePtr<IVessaStyleNameTable> table(Workspace(), UseDefaultIID());
        return InterfacePtr<IVessaStyle>(fDB, table ? table->FindByName(name) : kInvalidUID, UseDefaultIID());
    }
    static inline const PMString kEveryKind{"one rule of every kind"};
};

TEST_F(FixRemoveRoundTrip, EveryStyleOnGeneratedDocumentsGivesBackTheDocument) {
    int32 fixedInAll = 0;
    for (uint32 seed : {11u, 29u, 53u, 97u, 131u, 173u}) {
        const std::string description = GeneratedDocument(seed).Description();
        Load(description);
        std::vector<PMString> styles = BuiltInStyles();
        ASSERT_GE(styles.size(), 4u) << "the default and the starter styles";
        styles.push_back(kEveryKind);
        for (const PMString& name : styles) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", style " << name.GetString());
            Load(description);
            const std::string before = Picture();
            InterfacePtr<IPellixRuleRunner> runner = GetRunner();
            InterfacePtr<IVessaStyle> style = StyleNamed(name);
            ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
            for (const char* story : {"s", "note"})
                for (const std::string& outside : OutsideLimits(style, story))
                    ADD_FAILURE() << "outside the style's limits in " << story << " at " << outside;
            for (int32 i = 0; i < runner->GetFixResultCount(); ++i) fixedInAll += FixResult(i).fixed > 0 ? 1 : 0;
            const std::string afterFix = Picture();
            InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
            ASSERT_EQ(Utils<IPellixPrivateUtils>()->RemovePellixChangesFromDoc(document), kSuccess);
            EXPECT_EQ(Picture(), before);
            if (afterFix == before) continue;  // nothing to remove, nothing to undo
            ASSERT_EQ(CmdUtils::Undo(), kSuccess);
            EXPECT_EQ(Picture(), afterFix) << "undoing the removal gives back the fixed document";
        }
    }
    EXPECT_GT(fixedInAll, 0) << "the documents give the styles something to fix";
}

}  // namespace
