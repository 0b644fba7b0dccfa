// What scripts see of the host itself: the application with its documents, a document's stories, a story's
// paragraphs, and the text of stories and text objects.
#include "app/IApplication.h"
#include "app/ISession.h"
#include "base/Utf8.h"
#include "db/IDocument.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/ITextScriptUtils.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptObjects.h"
#include "db/IWorkspace.h"
#include "text/IStoryList.h"
#include "text/IStyles.h"
#include "text/ISwatchList.h"
#include "text/ITextModel.h"

namespace {

// Property IDs shared by Declare, which names them, and AccessProperty, which answers them; both
// must use the same constants.
constexpr ScriptID kNameProperty = MakeScriptID("pnam");
constexpr ScriptID kContentsProperty = MakeScriptID("pcnt");

// The number of paragraphs of a story's primary text, which comes first in the story. A script walks them one by
// one: each is found by its number, not by walking the story from its start.
int32 CountPrimaryParagraphs(const ITextModel* model) {
    // Paragraph numbers count from 0: a primary text whose last character, at end - 1, lies in
    // paragraph 4 has 5 paragraphs, and an empty one has none without asking for a number.
    const int32 end = model->GetPrimaryStoryThreadSpan();
    return end > 0 ? model->GetParagraphNumber(end - 1) + 1 : 0;
}

// The n-th paragraph of a story's primary text, as a (start, end) range.
RangeData NthPrimaryParagraph(const ITextModel* model, int32 n) {
    TextIndex start = 0;
    int32 length = 0;
    // An n the model has no paragraph for gives the empty range at 0 rather than a failure.
    if (!model->GetNthParagraph(n, &start, &length)) return RangeData(0, 0);
    return RangeData(start, start + length);
}

// The paragraph styles (every one, the root style first) or the swatches of the workspace of `parent`.
UIDList WorkspaceItems(IScript* parent, ScriptID type, const RequestContext& context) {
    Utils<IScriptUtils> utils;
    // Without the scripting utilities or a workspace the list stays empty, so the collections
    // count zero.
    InterfacePtr<IWorkspace> workspace(utils ? utils->QueryWorkspace(parent, context) : nullptr);
    UIDList items(GetDataBase(workspace));
    if (!workspace) return items;
    if (type == kParagraphStyleScriptType) {
        InterfacePtr<IStyleGroupManager> styles(workspace, IID_IPARASTYLEGROUPMANAGER);
        if (styles) styles->GetAllStyles(&items);
    } else if (type == kSwatchScriptType) {
        InterfacePtr<ISwatchList> swatches(workspace, UseDefaultIID());
        // The swatch count is read once; with no swatch list the loop runs zero times.
        for (int32 n = 0, count = swatches ? swatches->GetSwatchCount() : 0; n < count; ++n)
            items.Append(swatches->GetNthSwatch(n));
    }
    return items;
}

// The name of a paragraph style or a swatch; false for any other object.
bool ItemName(IScript* target, PMString* name) {
    // The style is tested first, so an object that carries both answers with its style name.
    if (InterfacePtr<IStyleInfo> style(target, UseDefaultIID()); style) {
        *name = style->GetName();
        return true;
    }
    if (InterfacePtr<ISwatchInfo> swatch(target, UseDefaultIID()); swatch) {
        *name = swatch->GetName();
        return true;
    }
    return false;
}

class HostScriptProvider final : public RepresentScriptProvider {
public:
    using RepresentScriptProvider::RepresentScriptProvider;

    // Only property gets are handled here, tried in order: a document's name, a style's or
    // swatch's name, then the contents of anything the text utilities give a text model for. Puts
    // and every other property fall to the base, which answers with its defined error code.
    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (!data || !target) return kFailure;
        const RequestContext& context = data->GetRequestContext();
        // The document test comes first since a document is named through IDocument, not as a
        // style or swatch.
        if (data->IsPropertyGet() && property == kNameProperty && target->IsObjectType(kDocumentScriptType, context)) {
            InterfacePtr<IDocument> document(target, UseDefaultIID());
            if (!document) return kFailure;
            data->AppendReturnData(property, ScriptData::FromString(document->GetName()));
            return kSuccess;
        }
        if (PMString name; data->IsPropertyGet() && property == kNameProperty && ItemName(target, &name)) {
            data->AppendReturnData(property, ScriptData::FromString(name));
            return kSuccess;
        }
        if (data->IsPropertyGet() && property == kContentsProperty) {
            Utils<ITextScriptUtils> text;
            InterfacePtr<ITextModel> model(text ? text->QueryTextModel(target) : nullptr);
            if (!model) return kFailure;
            // The range comes from the text utilities for the target, so any target they give a
            // model for, story or text object, takes this same path.
            const RangeData range = text->GetTextRange(target);
            std::u32string chars;
            (void)model->CopyText(range.Start(), range.Length(), chars);  // what exists of the range
            // The copied UTF-32 characters become UTF-8 before they become the string value.
            data->AppendReturnData(property, ScriptData::FromString(PMString(Utf8::FromUtf32(chars))));
            return kSuccess;
        }
        return RepresentScriptProvider::AccessProperty(property, data, target);
    }

    // Counts each collection Declare names, by desired type: documents from the session's
    // application whatever the parent, stories and paragraphs from the parent itself, styles and
    // swatches from its workspace; unknown types count zero.
    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override {
        if (!data || !parent) return 0;
        const ScriptID type = data->GetDesiredType();
        if (type == kDocumentScriptType) {
            InterfacePtr<IApplication> app(
                GetExecutionContextSession() ? GetExecutionContextSession()->QueryApplication() : nullptr);
            return app ? app->CountDocuments() : 0;
        }
        if (type == kStoryScriptType) {
            InterfacePtr<IStoryList> stories(parent, UseDefaultIID());
            return stories ? stories->GetUserAccessibleStoryCount() : 0;
        }
        if (type == kParagraphScriptType) {
            InterfacePtr<ITextModel> model(parent, UseDefaultIID());
            // Only the primary text's paragraphs are counted, matching NthPrimaryParagraph.
            return model ? CountPrimaryParagraphs(model) : 0;
        }
        if (type == kParagraphStyleScriptType || type == kSwatchScriptType)
            return WorkspaceItems(parent, type, data->GetRequestContext()).Length();
        return 0;
    }

    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override {
        if (!data || !parent) return kFailure;
        // The index is checked against a fresh count first, so the branches below take n as in
        // range; for styles and swatches the list is built twice per element.
        if (n < 0 || n >= GetNumObjects(data, parent)) return kScriptIndexOutOfRangeError;
        const ScriptID type = data->GetDesiredType();
        InterfacePtr<IScript> object;
        if (type == kDocumentScriptType) {
            InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
            IDocument* document = app ? app->GetNthDocument(n) : nullptr;
            if (document) object.reset(static_cast<IScript*>(document->QueryInterface(IID_ISCRIPT)));
        } else if (type == kStoryScriptType) {
            InterfacePtr<IStoryList> stories(parent, UseDefaultIID());
            object.reset(static_cast<IScript*>(
                InstantiateObject(GetDataBase(parent), stories->GetNthUserAccessibleStoryUID(n), IID_ISCRIPT)));
        } else if (type == kParagraphScriptType) {
            InterfacePtr<ITextModel> model(parent, UseDefaultIID());
            Utils<ITextScriptUtils> text;
            if (model && text)
                object.reset(text->CreateTextObject(model, NthPrimaryParagraph(model, n), data->GetRequestContext(),
                                                    kParagraphScriptType));
        } else if (type == kParagraphStyleScriptType || type == kSwatchScriptType) {
            const UIDList items = WorkspaceItems(parent, type, data->GetRequestContext());
            // The list is rebuilt here, so the index is checked again against it.
            if (n < items.Length())
                object.reset(
                    static_cast<IScript*>(InstantiateObject(items.GetDataBase(), items[n], IID_ISCRIPT)));
        }
        // An object that could not be made or queried is a failure, not a skipped element.
        if (!object) return kFailure;
        objects.push_back(object);
        return kSuccess;
    }
};

void Declare(ScriptResources& r) {
    // Paragraph and TextStyleRange name Text as their base, so IsObjectType for Text holds for
    // them and the contents property declared on Text reaches them too; zero marks no base.
    r.types.insert(r.types.end(), {{kApplicationScriptType, ScriptID(0), "Application"},
                                   {kDocumentScriptType, ScriptID(0), "Document"},
                                   {kStoryScriptType, ScriptID(0), "Story"},
                                   {kTextScriptType, ScriptID(0), "Text"},
                                   {kParagraphScriptType, kTextScriptType, "Paragraph"},
                                   {kTextStyleRangeScriptType, kTextScriptType, "TextStyleRange"},
                                   {kParagraphStyleScriptType, ScriptID(0), "ParagraphStyle"},
                                   {kSwatchScriptType, ScriptID(0), "Swatch"}});
    // Each collection names this provider's class, which is how requests for it reach
    // GetNumObjects and AppendNthObject.
    r.elements.insert(r.elements.end(),
                      {{kApplicationScriptType, kDocumentScriptType, "documents", kHostScriptProviderBoss},
                       {kDocumentScriptType, kStoryScriptType, "stories", kHostScriptProviderBoss},
                       {kStoryScriptType, kParagraphScriptType, "paragraphs", kHostScriptProviderBoss}});
    // Styles and swatches hang under both the application and documents; WorkspaceItems asks the
    // utilities for the parent's workspace, the session's or the document's.
    for (ScriptID parent : {kApplicationScriptType, kDocumentScriptType})
        r.elements.insert(r.elements.end(),
                          {{parent, kParagraphStyleScriptType, "paragraphStyles", kHostScriptProviderBoss},
                           {parent, kSwatchScriptType, "swatches", kHostScriptProviderBoss}});
    const ScriptValueDecl string{ScriptValueKind::kString};
    // Every property here is a string served by this provider; AccessProperty answers them only
    // for gets.
    r.properties.insert(r.properties.end(),
                        {{kDocumentScriptType, kNameProperty, "name", string, false, kHostScriptProviderBoss},
                         {kStoryScriptType, kContentsProperty, "contents", string, false, kHostScriptProviderBoss},
                         {kTextScriptType, kContentsProperty, "contents", string, false, kHostScriptProviderBoss},
                         {kParagraphStyleScriptType, kNameProperty, "name", string, false, kHostScriptProviderBoss},
                         {kSwatchScriptType, kNameProperty, "name", string, false, kHostScriptProviderBoss}});
}

}  // namespace

// Binds the provider to the implementation ID that the class below exposes as its script provider
// interface.
CREATE_PMINTERFACE(HostScriptProvider, kHostScriptProviderImpl);
HOST_CLASS({kHostScriptProviderBoss,
            kInvalidClass,
            {{IID_ISCRIPTPROVIDER, kHostScriptProviderImpl}},
            "kHostScriptProviderBoss"});
// A static registrar hands Declare to the host during static initialization, so the declarations
// exist without any call from elsewhere.
[[maybe_unused]] static host::script::HostScriptRegistrar gHostScripting(&Declare);
