// Shared pieces of the text model tests: a session with one document, and test-only plug-in attribute classes.
#pragma once

#include "support/HostSession.h"
#include "support/TextFixtures.h"

#include "cmd/ICommand.h"
#include "objmodel/IDataBase.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <map>

// Test-only attribute classes, standing in for a plug-in's change tracker (character and paragraph
// strand, streamed through a persistent implementation, compared by bytes) and its document-wide marker.
constexpr ClassID kTestCharTrackerAttr{0x7F0A0001};
constexpr ClassID kTestParaTrackerAttr{0x7F0A0002};
constexpr ClassID kTestMarkerAttr{0x7F0A0003};
constexpr ClassID kTestComparedAttr{0x7F0A0004};  // equality from IAttrCompare: only the first entry counts
constexpr ClassID kTestAdornment{0x7F0A0010};
constexpr PMIID IID_ITESTTRACKER{0x7F0A0001};

class ITestTracker : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7F0A0001 };
    virtual void Add(int32 key, double delta) = 0;
    virtual double Get(int32 key) const = 0;
    virtual const std::map<int32, double>& Entries() const = 0;
};

// An attribute of a test class with the given entries (one reference).
IPMUnknown* MakeTracker(ClassID cls, std::map<int32, double> entries);

class TextTest : public ::testing::Test {
protected:
    TextTest() : fDoc(fSession.NewDocument()) {}
    IDataBase* DB() const { return fDoc.GetDataBase(); }
    InterfacePtr<ITextModel> Build(const std::vector<TextFixtures::ParaSpec>& paras) {
        return InterfacePtr<ITextModel>(TextFixtures::BuildStoryModel(DB(), paras));
    }
    static std::string Chars(const ITextModel* m) { return TextFixtures::DescribeRuns(m, kCharAttrStrandBoss); }
    static std::string Paras(const ITextModel* m) { return TextFixtures::DescribeRuns(m, kParaAttrStrandBoss); }
    // Everything that describes a story's state, for before/after comparisons.
    static std::string State(const ITextModel* m) { return TextFixtures::Text(m) + "\n" + Chars(m) + "\n" + Paras(m); }

    HostSession fSession;
    UIDRef fDoc;
};

// The real value of class `cls` in effect at `index`.
double ValueAt(const ITextModel* model, TextIndex index, ClassID cls);
