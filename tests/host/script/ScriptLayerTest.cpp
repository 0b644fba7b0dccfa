// The host's scripting layer: script IDs, the ScriptData contract, requests, the host's script objects,
// dispatch through providers and the scripting services.
#include "app/IApplication.h"
#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/ITextScriptUtils.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptObjects.h"
#include "script/ScriptRequest.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ---- script IDs --------------------------------------------------------------------------------------------

TEST(ScriptIDTest, FirstCharacterInTheHighestByteAndPrintableForMessages) {
    // The compile-time check shows that MakeScriptID can run at compile time and packs its four
    // characters one per byte, with the first character in the highest byte.
    static_assert(MakeScriptID("tfsy").Get() == 0x74667379);
    // ScriptIDText prints an ID whose bytes are printable as its four characters in single quotes;
    // the next lines show that other IDs print as hex without leading zeros, so 0x01020304 becomes
    // "0x1020304" and zero becomes "0x0".
    EXPECT_EQ(ScriptIDText(MakeScriptID("tfsy")), "'tfsy'");
    EXPECT_EQ(ScriptIDText(ScriptID(0x01020304)), "0x1020304");
    EXPECT_EQ(ScriptIDText(ScriptID(0)), "0x0");
    // A name of only three characters does not make an ID, so ScriptObject::ID returns the zero ID
    // for it.
    EXPECT_EQ(ScriptObject::ID("tfs"), ScriptID(0));
    EXPECT_EQ(ScriptVersionText(kScriptVersion50), "5.0");
}

// ---- ScriptData -----------------------------------------------------------------------------------------------

TEST(ScriptDataContractTest, KindNumbersScriptsSee) {
    // A default ScriptData has kind 0, and each setter replaces the kind. The numbers follow the
    // setter, not the order of calls: a real is 6 and a float is 9, so kinds 5, 7 and 8 never
    // appear here.
    ScriptData d;
    EXPECT_EQ(d.GetKind(), 0);
    d.SetBoolean(kTrue);
    EXPECT_EQ(d.GetKind(), 1);
    d.SetPMString("x");
    EXPECT_EQ(d.GetKind(), 2);
    d.SetInt16(3);
    EXPECT_EQ(d.GetKind(), 3);
    d.SetInt32(4);
    EXPECT_EQ(d.GetKind(), 4);
    d.SetPMReal(6.5);
    EXPECT_EQ(d.GetKind(), 6);
    d.SetFloat(9.5f);
    EXPECT_EQ(d.GetKind(), 9);
}

// The table lists which getters succeed for each stored kind. An int32 of 300 also reads as int16,
// but 70000 does not. A whole real reads as every integer type, while 5.25 reads only as real and
// float. The value 0.1 fails as a float because a float cannot hold it exactly, yet NaN passes. A
// string never reads as a number, and no number reads as a boolean or a string.
TEST(ScriptDataContractTest, AGetterOfTheWrongKindFailsAndLeavesItsOutputAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        ScriptData value;
        bool boolean, int16, int32, real, float32, string;
    } cases[] = {
        {"empty", ScriptData(), false, false, false, false, false, false},
        {"boolean", ScriptData::FromBoolean(kTrue), true, false, false, false, false, false},
        {"string", ScriptData::FromString("7"), false, false, false, false, false, true},
        {"int32 in int16 range", ScriptData::FromInt32(300), false, true, true, true, true, false},
        {"int32 beyond int16", ScriptData::FromInt32(70000), false, false, true, true, true, false},
        {"whole real", ScriptData::FromReal(5.0), false, true, true, true, true, false},
        {"fraction", ScriptData::FromReal(5.25), false, false, false, true, true, false},
        {"fraction a float cannot hold", ScriptData::FromReal(0.1), false, false, false, true, false, false},
        {"NaN", ScriptData::FromReal(nan), false, false, false, true, true, false},
        {"list",
         [] {
             ScriptData l;
             l.SetList({ScriptData::FromInt32(1)});
             return l;
         }(),
         false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each output starts at a sentinel that a successful getter would overwrite, so a failing
        // getter that touched its output is caught. The boolean uses 2, which is outside the
        // true/false pair.
        bool16 b = 2;
        int16 s = 77;
        int32 i = 77;
        PMReal r = 77;
        float f = 77;
        PMString str("untouched");
        EXPECT_EQ(c.value.GetBoolean(&b) == kSuccess, c.boolean);
        EXPECT_EQ(c.value.GetInt16(&s) == kSuccess, c.int16);
        EXPECT_EQ(c.value.GetInt32(&i) == kSuccess, c.int32);
        EXPECT_EQ(c.value.GetPMReal(&r) == kSuccess, c.real);
        EXPECT_EQ(c.value.GetFloat(&f) == kSuccess, c.float32);
        EXPECT_EQ(c.value.GetPMString(str) == kSuccess, c.string);
        // Only the outputs of failed getters are checked; successful getters may hold converted
        // values.
        if (!c.boolean) {
            EXPECT_EQ(b, 2);
        }
        if (!c.int16) {
            EXPECT_EQ(s, 77);
        }
        if (!c.int32) {
            EXPECT_EQ(i, 77);
        }
        if (!c.real) {
            EXPECT_EQ(r, PMReal(77));
        }
        if (!c.float32) {
            EXPECT_EQ(f, 77.0f);
        }
        if (!c.string) {
            EXPECT_EQ(str, PMString("untouched"));
        }
    }
    // A null output pointer fails even when the stored kind matches the getter.
    EXPECT_EQ(ScriptData::FromInt32(1).GetInt32(nullptr), kFailure);
}

TEST(ScriptDataContractTest, ListsNest) {
    ScriptData inner;
    // List elements are full ScriptData values, so a list can hold another list and an empty
    // element.
    inner.SetList({ScriptData::FromString("a"), ScriptData::FromInt32(2)});
    ScriptData outer;
    outer.SetList({inner, ScriptData()});
    std::vector<ScriptData> items;
    ASSERT_EQ(outer.GetList(items), kSuccess);
    ASSERT_EQ(items.size(), 2u);
    // The element read back compares equal to the list that was stored.
    EXPECT_EQ(items[0], inner);
    EXPECT_TRUE(items[1].IsEmpty());
}

// ---- requests ----------------------------------------------------------------------------------------------------

TEST(ScriptRequestTest, ValuesAbsentNotExtractableOrPresent) {
    // A put-property request with no target object, whose values are keyed by ScriptID.
    ScriptRequest r(RequestContext(kScriptVersion60), IScriptRequestData::kPutProperty, MakeScriptID("maws"), nullptr);
    const ScriptID absent = MakeScriptID("aaaa"), broken = MakeScriptID("bbbb"), present = MakeScriptID("cccc");
    // A value marked kNotExtractable counts as present for HasRequestData, yet ExtractRequestData
    // fails on it and leaves the output as it was.
    r.SetValue(broken, ScriptData::FromString("x"), IScriptRequestData::kNotExtractable);
    // Without an explicit state, SetValue stores a value that can be extracted, as the success
    // below shows.
    r.SetValue(present, ScriptData::FromReal(2));
    ScriptData out = ScriptData::FromString("untouched");
    EXPECT_EQ(r.GetValueState(absent), IScriptRequestData::kAbsent);
    EXPECT_FALSE(r.HasRequestData(absent));
    EXPECT_EQ(r.GetValueState(broken), IScriptRequestData::kNotExtractable);
    EXPECT_TRUE(r.HasRequestData(broken));
    EXPECT_EQ(r.ExtractRequestData(broken, out), kFailure);
    EXPECT_EQ(out, ScriptData::FromString("untouched"));
    EXPECT_EQ(r.ExtractRequestData(present, out), kSuccess);
    EXPECT_EQ(out, ScriptData::FromReal(2));
    // IsPropertyPut follows from the request kind given to the constructor.
    EXPECT_TRUE(r.IsPropertyPut());
}

// ---- the host's objects through the dispatcher ----------------------------------------------------------------------

class ScriptLayerTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    // Each test starts from one document holding a story "s" of three paragraphs.
    void SetUp() override { Load(R"({"stories": {"s": ["First paragraph.", "Second one.", "Third."]}})"); }
    // Document and Story walk down from the application by collection ID and zero-based index, and
    // build the path again on every call.
    ScriptObject Document() const { return ScriptObject::Application().Element("docu", 0); }
    ScriptObject Story() const { return Document().Element("cflo", 0); }
};

TEST_F(ScriptLayerTest, ApplicationDocumentsStoriesAndParagraphs) {
    ScriptObject app = ScriptObject::Application();
    EXPECT_TRUE(app.IsObjectType("capp"));
    EXPECT_EQ(app.CountOf("docu"), 1);
    ScriptObject doc = Document();
    EXPECT_TRUE(doc.IsObjectType("docu"));
    PMString name;
    ASSERT_EQ(doc.Get("pnam").value.GetPMString(name), kSuccess);
    InterfacePtr<IDocument> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    // The script name property reads the same name as the IDocument interface.
    EXPECT_EQ(name, document->GetName());
    EXPECT_EQ(doc.CountOf("cflo"), 1);
    ScriptObject story = Story();
    EXPECT_TRUE(story.IsObjectType("cflo"));
    EXPECT_FALSE(story.IsObjectType("ctxt"));
    ASSERT_EQ(story.CountOf("cpar"), 3);
    ScriptObject second = story.Element("cpar", 1);
    EXPECT_TRUE(second.IsObjectType("cpar"));
    EXPECT_TRUE(second.IsObjectType("ctxt"));  // the base type of the text kinds
    PMString text;
    ASSERT_EQ(second.Get("pcnt").value.GetPMString(text), kSuccess);
    // Only the first 11 characters, the length of "Second one.", are compared.
    EXPECT_EQ(text.GetString().substr(0, 11), "Second one.");
}

TEST_F(ScriptLayerTest, IndexesOutsideACollectionAreTheHostsIndexError) {
    ScriptObject story = Story();
    // With three paragraphs the valid indexes are 0 to 2. Negative indexes, the index just past
    // the end, a far index and both int32 extremes must all give kScriptIndexOutOfRangeError with
    // a message.
    for (int32 n : {-1, 3, 8, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()}) {
        SCOPED_TRACE(n);
        const ScriptResult r = story.Nth("cpar", n);
        EXPECT_EQ(r.code, kScriptIndexOutOfRangeError);
        EXPECT_FALSE(r.Message().empty());
    }
}

// Every case must give its own defined code, fail and carry a message. The document name is read
// again at the end to show that the refused Put left it unchanged.
TEST_F(ScriptLayerTest, WhatNobodyServesIsAnsweredWithADefinedCodeAndChangesNothing) {
    ScriptObject doc = Document();
    struct Case {
        const char* what;
        ScriptResult result;
        ErrorCode code;
    } cases[] = {
        {"unknown property", doc.Get("zzzz"), kScriptPropertyNotSupportedError},
        {"put of a read-only property", doc.Put("pnam", ScriptData::FromString("x")), kScriptReadOnlyPropertyError},
        {"unknown method", doc.Call("zzzz"), kScriptMethodNotSupportedError},
        {"unknown collection", doc.Count("zzzz"), kScriptMethodNotSupportedError},
        {"a version the host does not serve", doc.At({4, 0}).Get("pnam"), kScriptContextError},
        {"no object", ScriptObject().Get("pnam"), kScriptObjectGoneError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.code, c.code);
        EXPECT_FALSE(c.result.Succeeded());
        EXPECT_FALSE(c.result.Message().empty());
    }
    InterfacePtr<IDocument> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    PMString name;
    ASSERT_EQ(doc.Get("pnam").value.GetPMString(name), kSuccess);
    EXPECT_EQ(name, document->GetName());
}

TEST_F(ScriptLayerTest, ObjectsOfAClosedDocumentAreGone) {
    ScriptObject story = Story();
    ScriptObject paragraph = story.Element("cpar", 0);
    // The paragraph resolves while the document is open, so the later failures come from the
    // close.
    ASSERT_TRUE(paragraph.Query());
    InterfacePtr<IDocument> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    // forget() hands the document reference to CloseDocument, and fDB is cleared so the fixture no
    // longer uses the closed document's database.
    ASSERT_EQ(fSession.Application()->CloseDocument(document.forget()), kSuccess);
    fDB = nullptr;
    EXPECT_FALSE(story.Query());
    EXPECT_FALSE(paragraph.Query());
    // A property get on an object whose document is closed returns kScriptObjectGoneError.
    EXPECT_EQ(paragraph.Get("pcnt").code, kScriptObjectGoneError);
}

TEST_F(ScriptLayerTest, ScriptingAndTextUtilities) {
    Utils<IScriptUtils> utils;
    Utils<ITextScriptUtils> text;
    ASSERT_TRUE(utils && text);
    EXPECT_TRUE(utils->IsRequestContextAccepted(RequestContext(kScriptVersion50)));
    EXPECT_TRUE(utils->IsRequestContextAccepted(RequestContext(kScriptVersion60)));
    // Version 5.5 lies between the two accepted versions yet is refused, so acceptance is not a
    // range check.
    EXPECT_FALSE(utils->IsRequestContextAccepted(RequestContext({5, 5})));
    const RequestContext context(kScriptVersion60);

    InterfacePtr<IScript> story = Story().Query();
    InterfacePtr<IScript> app(QueryApplicationScript());
    InterfacePtr<IWorkspace> storyWorkspace(utils->QueryWorkspace(story, context));
    InterfacePtr<IDocument> document(utils->QueryDocument(story, context));
    ASSERT_TRUE(document);
    // The workspace found from the story is the document's workspace.
    EXPECT_EQ(UIDRef(::GetDataBase(storyWorkspace), GetUID(storyWorkspace)), document->GetDocWorkSpace());
    InterfacePtr<IWorkspace> appWorkspace(utils->QueryWorkspace(app, context));
    // The application's workspace is the session workspace, and the application belongs to no
    // document.
    EXPECT_EQ(appWorkspace.get(), fSession.Workspace().get());
    EXPECT_FALSE(InterfacePtr<IDocument>(utils->QueryDocument(app, context)));

    // Text objects: within the story only.
    InterfacePtr<ITextModel> model = Model();
    // The story's text range covers its whole model, from 0 to TotalLength.
    EXPECT_EQ(text->GetTextRange(story), RangeData(0, model->TotalLength()));
    // A text object made on a range reports that same range and the same model back.
    InterfacePtr<IScript> part(text->CreateTextObject(model, RangeData(2, 5), context));
    ASSERT_TRUE(part);
    EXPECT_EQ(text->GetTextRange(part), RangeData(2, 5));
    EXPECT_EQ(InterfacePtr<ITextModel>(text->QueryTextModel(part)).get(), model.get());
    // A range ending one past the model's total length is refused, and so is a non-text object
    // type.
    EXPECT_FALSE(InterfacePtr<IScript>(text->CreateTextObject(model, RangeData(0, model->TotalLength() + 1), context)));
    EXPECT_FALSE(InterfacePtr<IScript>(text->CreateTextObject(model, RangeData(0, 1), context, MakeScriptID("docu"))));
    // The application is not a text object, so it has no text model.
    EXPECT_FALSE(text->QueryTextModel(app));

    // Proxies: of a proxy class only, with their type, parent and index.
    InterfacePtr<IScript> proxy(
        utils->CreateProxyScriptObject(kProxyScriptObjectBoss, MakeScriptID("zprx"), story, 4, context));
    ASSERT_TRUE(proxy);
    // The proxy keeps the type, parent and database it was created with.
    EXPECT_EQ(proxy->GetObjectType(context), MakeScriptID("zprx"));
    EXPECT_EQ(InterfacePtr<IScript>(static_cast<IScript*>(proxy->QueryParent(IID_ISCRIPT, context))).get(),
              story.get());
    EXPECT_EQ(proxy->GetDataBase(context), fDB);
    // The index given at creation is read back through the concrete CProxyScript class.
    EXPECT_EQ(static_cast<CProxyScript*>(proxy.get())->GetIndex(), 4);
    // Only the proxy class is accepted; a text class is refused, and so is a null parent.
    EXPECT_FALSE(InterfacePtr<IScript>(
        utils->CreateProxyScriptObject(kTextScriptObjectBoss, MakeScriptID("zprx"), story, 0, context)));
    EXPECT_FALSE(InterfacePtr<IScript>(
        utils->CreateProxyScriptObject(kProxyScriptObjectBoss, MakeScriptID("zprx"), nullptr, 0, context)));
}

// Each error setter records a report on the request and returns its matching error code.
TEST_F(ScriptLayerTest, ErrorReportsFailTheRequestWithTheirText) {
    Utils<IScriptErrorUtils> errors;
    ASSERT_TRUE(errors);
    ScriptRequest r(RequestContext(kScriptVersion60), IScriptRequestData::kPutProperty, MakeScriptID("maws"), nullptr);
    EXPECT_EQ(errors->SetOutOfRangeErrorData(&r, MakeScriptID("maws"), ScriptData::FromReal(1000.5)),
              kScriptValueOutOfRangeError);
    EXPECT_EQ(errors->SetWrongKindErrorData(&r, MakeScriptID("ptfc")), kScriptWrongKindError);
    EXPECT_EQ(errors->SetMissingValueErrorData(&r, MakeScriptID("pnam")), kScriptMissingValueError);
    EXPECT_EQ(errors->SetIndexErrorData(&r, 5, 3), kScriptIndexOutOfRangeError);
    // Each call appends one report, in the order of the calls.
    ASSERT_EQ(r.GetErrorReports().size(), 4u);
    // The first report's message names the offending value and the property ID, quoted the way
    // ScriptIDText prints it.
    EXPECT_NE(r.GetErrorReports()[0].message.GetString().find("1000.5"), std::string::npos);
    EXPECT_NE(r.GetErrorReports()[0].message.GetString().find("'maws'"), std::string::npos);
    // The stored codes of the wrong-kind report and the index report are checked by their raw
    // numbers.
    EXPECT_EQ(r.GetErrorReports()[1].code, ErrorCode(0x770D));
    EXPECT_EQ(r.GetErrorReports()[3].code, ErrorCode(0x7711));
}

}  // namespace
