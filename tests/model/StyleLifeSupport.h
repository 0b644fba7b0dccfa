// Helpers of the tests of styles and rules through their life: the facade, workspaces, and short views of
// a workspace's styles and a style's rules.
#pragma once

#include "ModelTestSupport.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "notify/ISubject.h"
#include "objmodel/Utils.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane::test {

inline UIDRef RefOf(const IPMUnknown* object) { return UIDRef(::GetDataBase(object), ::GetUID(object)); }

// The names of a workspace's styles in table order.
inline std::vector<std::string> StyleNames(const IWorkspace* workspace) {
    std::vector<std::string> names;
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    for (int32 i = 0; table && i < table->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(::GetDataBase(table), table->GetNthStyle(i), UseDefaultIID());
        names.push_back(style ? style->GetName().GetString() : "<missing>");
    }
    return names;
}

// The style of that name in the workspace (nil when none).
inline InterfacePtr<IVessaStyle> StyleNamed(const IWorkspace* workspace, const char* name) {
    Utils<ICorvaneFacade> facade;
    return InterfacePtr<IVessaStyle>(facade->QueryStyleByName(name, const_cast<IWorkspace*>(workspace)));
}

inline InterfacePtr<IPellixRule> NthRule(const IVessaStyle* style, int32 n) {
    return InterfacePtr<IPellixRule>(style ? style->QueryNthPellixRule(n) : nullptr);
}

// The attribute kinds of a rule, in order.
inline std::vector<int32> AttributeKinds(const IPellixRule* rule) {
    std::vector<int32> kinds;
    for (const auto& a : rule->GetAttributesToAdjust()) kinds.push_back(a.kind);
    return kinds;
}

// A rule option, or an empty value.
inline ScriptData Option(const IPellixRule* rule, const char* key) {
    InterfacePtr<const IPellixRuleData> data(rule, UseDefaultIID());
    ScriptData out;
    if (data) data->GetData(key, ScriptData(), out, nullptr);
    return out;
}

inline int32 OptionCount(const IPellixRule* rule) {
    InterfacePtr<const IPellixRuleData> data(rule, UseDefaultIID());
    std::vector<PMString> keys;
    if (data) data->GetAllKeys(keys);
    return static_cast<int32>(keys.size());
}

// A fixture with the plug-ins loaded and short ways to the session's and a new document's workspaces.
class StyleLifeTest : public corvane::test::ModelSessionTest {
protected:
    InterfacePtr<IWorkspace> SessionWorkspace() const { return fSession.Workspace(); }
    // A new document's workspace.
    InterfacePtr<IWorkspace> NewDocumentWorkspace() const {
        InterfacePtr<IDocument> doc(fSession.NewDocument(), UseDefaultIID());
        return doc ? InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID()) : InterfacePtr<IWorkspace>();
    }
    ICorvaneFacade* F() const { return fFacade.get(); }
    // Saves a new document after `edit` to `path`, closes it, lets `onFile` (may be empty) change the saved
    // file, and opens it again.
    UIDRef SaveAndReopenNewDocument(const std::string& path, const std::function<void(IWorkspace*)>& edit,
                                    const std::function<void()>& onFile = {}) const {
        auto app = fSession.Application();
        UIDRef docRef = fSession.NewDocument();
        {
            InterfacePtr<IDocument> doc(docRef, UseDefaultIID());
            InterfacePtr<IWorkspace> workspace(doc->GetDocWorkSpace(), UseDefaultIID());
            edit(workspace);
            EXPECT_EQ(app->SaveDocumentAs(doc, path), kSuccess);
            EXPECT_EQ(app->CloseDocument(doc), kSuccess);
        }
        if (onFile) onFile();
        std::string message;
        EXPECT_EQ(app->OpenDocument(path, &docRef, &message), kSuccess) << message;
        return docRef;
    }
    // Clears the global error code a failing command left.
    static void ClearError() { ErrorUtils::PMSetGlobalErrorCode(kSuccess); }

    Utils<ICorvaneFacade> fFacade;
};

}  // namespace corvane::test

namespace corvane::test {

// Hears the changes broadcast on a workspace with one protocol, while it lives.
class HeardChanges {
public:
    HeardChanges(const IWorkspace* workspace, PMIID protocol);
    ~HeardChanges();
    HeardChanges(const HeardChanges&) = delete;
    HeardChanges& operator=(const HeardChanges&) = delete;
    // The change classes heard, in order.
    const std::vector<ClassID>& Heard() const;

private:
    InterfacePtr<ISubject> fSubject;
    InterfacePtr<IObserver> fObserver;
    PMIID fProtocol;
};

// The number of objects of a database (a failed command leaves it as it was).
inline size_t ObjectCount(const IDataBase* db) { return db ? db->GetAllUIDs().size() : 0; }

// A placeholder rule of a kind, for all paragraphs, adjusting `kinds` with zero limits.
InterfacePtr<IPellixRule> Placeholder(ClassID kind, const std::vector<int32>& kinds);

}  // namespace corvane::test
