// Handing an abstract suite's calls on to the suites of the concrete selections: the order (last first), the
// stop rules, the global error code, outputs shared by reference, and the selection's own integrator target.
#include "select/ISelection.h"
#include "select/SuiteForwarding.h"

#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "support/DescribedDocumentTest.h"

#include <boost/bind/bind.hpp>
#include <boost/ref.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boost::placeholders::_1;

// IDs for a test suite interface and two bosses. kTestAbstractBoss carries only the integrator
// target, and kTestConcreteBoss carries only the suite.
constexpr PMIID IID_ITESTSUITE{0x7F0E0001};
constexpr ClassID kTestAbstractBoss{0x7F0E0001};
constexpr ClassID kTestConcreteBoss{0x7F0E0002};
constexpr ImplementationID kTestIntegratorImpl{0x7F0E0001};
constexpr ImplementationID kTestSuiteImpl{0x7F0E0002};

class ITestSuite : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITESTSUITE.Get() };
    // Records the call in `calls`, sets `own` as the global error code when it is not 0, and answers.
    virtual ErrorCode Act(std::string& calls) = 0;
    // Each of the three call shapes fits one forwarding helper: Act returns an ErrorCode for
    // Process, Can a bool16 for AnyCSBSupports, and Tell writes through a pointer for CallEach.
    virtual bool16 Can(std::string& calls) const = 0;
    virtual void Tell(std::string& calls, int32* last) const = 0;
};

// A concrete suite: its name, its answer and the code it sets itself.
class TestSuite final : public CPMUnknown<ITestSuite> {
public:
    explicit TestSuite(IPMUnknown* boss) : CPMUnknown<ITestSuite>(boss) {}
    // Appends its one-letter name so the call order can be read back as a string. It sets the
    // global error only when own is not kSuccess, records the command sequence depth it ran in,
    // and turns answer into the returned code.
    ErrorCode Act(std::string& calls) override {
        calls += name;
        if (own != kSuccess) ErrorUtils::PMSetGlobalErrorCode(own);
        sequenceDepth = CmdUtils::GetSequenceDepth();
        return ErrorCode(static_cast<uint32>(answer));
    }
    bool16 Can(std::string& calls) const override {
        calls += name;
        // Any nonzero answer counts as yes.
        return static_cast<bool16>(answer);
    }
    // Overwrites *last on every call, so after CallEach it holds the answer of the suite called
    // last.
    void Tell(std::string& calls, int32* last) const override {
        calls += name;
        *last = answer;
    }
    char name = '?';
    int32 answer = 0;
    ErrorCode own = kSuccess;
    // Stays -1 until Act runs, so a suite that was never called is easy to tell apart.
    int32 sequenceDepth = -1;
};

class TestIntegrator final : public CPMUnknown<IIntegratorTarget> {
public:
    explicit TestIntegrator(IPMUnknown* boss) : CPMUnknown<IIntegratorTarget>(boss) {}
    // Lists, in insertion order, the concrete objects that answer iid and skips the rest, so the
    // list can be empty.
    std::unique_ptr<SuiteList> GetTarget(PMIID iid) const override {
        auto list = std::make_unique<SuiteList>();
        for (const auto& c : concrete)
            if (InterfacePtr<IPMUnknown> suite(c, iid); suite) list->push_back(suite);
        return list;
    }
    std::vector<InterfacePtr<IPMUnknown>> concrete;
};

class SuiteForwardingTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    // An abstract selection whose concrete suites answer `answers` (in list order), named a, b, c...
    void Make(const std::vector<int32>& answers, const std::vector<ErrorCode>& own = {}) {
        // A new abstract boss on each call, so suites from an earlier case do not remain in its
        // integrator list.
        fAbstract.reset(CreateObject(kTestAbstractBoss, IID_IUNKNOWN));
        // The cast holds because kTestAbstractBoss's integrator target is TestIntegrator.
        auto* integrator =
            static_cast<TestIntegrator*>(InterfacePtr<IIntegratorTarget>(fAbstract, UseDefaultIID()).get());
        fSuites.clear();
        for (size_t i = 0; i < answers.size(); ++i) {
            InterfacePtr<IPMUnknown> concrete(CreateObject(kTestConcreteBoss, IID_IUNKNOWN));
            InterfacePtr<ITestSuite> suite(concrete, UseDefaultIID());
            auto* s = static_cast<TestSuite*>(suite.get());
            // Named 'a' for the first answer, 'b' for the second, and so on. The concrete objects
            // are listed in that order, and the forwarding visits them from the end.
            s->name = static_cast<char>('a' + i);
            s->answer = answers[i];
            // own may be shorter than answers; suites past its end keep kSuccess.
            if (i < own.size()) s->own = own[i];
            fSuites.push_back(s);
            integrator->concrete.push_back(concrete);
        }
    }
    InterfacePtr<IPMUnknown> fAbstract;
    std::vector<TestSuite*> fSuites;
};

TEST_F(SuiteForwardingTest, ProcessCallsFromTheLastUntilOneFailsAndLeavesItsCode) {
    struct Case {
        std::vector<int32> answers;
        std::vector<ErrorCode> own;
        const char* calls;
        uint32 result;
        uint32 global;
    };
    // For {0, 5, 0}, Process calls c, which answers 0, then b, which answers 5. It stops there
    // without calling a, and returns 5 as the result and as the global code. With no suites,
    // nothing runs and the result is 0.
    const Case cases[] = {
        {{0, 0, 0}, {}, "cba", 0, 0},
        {{0, 5, 0}, {}, "cb", 5, 5},
        {{0, 0, 1}, {}, "c", 1, 1},
        // A failure that set a code of its own keeps it as the global error code.
        {{0, 1}, {kSuccess, ErrorCode(0xBA401)}, "b", 1, 0xBA401},
        {{}, {}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        Make(c.answers, c.own);
        // Seeded with 77 so each case shows Process replacing an earlier code. With every suite
        // succeeding the global code ends at 0.
        ErrorUtils::PMSetGlobalErrorCode(ErrorCode(77));
        std::string calls;
        const ErrorCode result =
            Process(boost::function<ErrorCode(ITestSuite*)>(boost::bind(&ITestSuite::Act, _1, boost::ref(calls))),
                    fAbstract.get(), IID_ITESTSUITE);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(result, ErrorCode(c.result));
        if (!c.answers.empty()) {
            EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), ErrorCode(c.global));
            // Only the last suite is checked, because it is the one Process calls first in every
            // case with suites.
            EXPECT_EQ(fSuites.back()->sequenceDepth, 1) << "inside one unnamed sequence";
        }
        // Process closes its sequence again before returning.
        EXPECT_EQ(CmdUtils::GetSequenceDepth(), 0);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

TEST_F(SuiteForwardingTest, QuestionsStopAtTheFirstYesAndEachCallReachesAll) {
    Make({0, 1, 0});
    std::string calls;
    // c answers 0 and b answers 1, so AnyCSBSupports stops at b and never asks a.
    EXPECT_EQ(AnyCSBSupports(boost::function<bool16(ITestSuite*)>(boost::bind(&ITestSuite::Can, _1, boost::ref(calls))),
                             fAbstract.get(), IID_ITESTSUITE),
              1);
    EXPECT_EQ(calls, "cb");
    calls.clear();
    int32 last = -1;
    // CallEach reaches every suite, last first, so a writes *last at the end and leaves its
    // answer, 0.
    CallEach(boost::function<void(ITestSuite*)>(
                 boost::bind(&ITestSuite::Tell, _1, boost::ref(calls), static_cast<int32*>(&last))),
             fAbstract.get(), IID_ITESTSUITE);
    EXPECT_EQ(calls, "cba");
    EXPECT_EQ(last, 0) << "the output of the one called last";
    Make({});
    EXPECT_EQ(AnyCSBSupports(boost::function<bool16(ITestSuite*)>(boost::bind(&ITestSuite::Can, _1, boost::ref(calls))),
                             fAbstract.get(), IID_ITESTSUITE),
              0);
}

// The selection's own integrator target lists the concrete selection that holds what is selected; with
// nothing selected, the layout selection.
TEST_F(SuiteForwardingTest, TheSelectionListsTheConcreteSelectionOfWhatIsSelected) {
    Load(R"({"frames": [{"page": 1, "story": "s"}], "stories": {"s": ["Some text."]}})");
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> selection(utils->QueryActiveSelection());
    InterfacePtr<IIntegratorTarget> integrator(selection, UseDefaultIID());
    ASSERT_TRUE(integrator);
    auto kinds = [&] {
        std::vector<ClassID> out;
        const auto list = integrator->GetTarget(IID_IUNKNOWN);
        for (const auto& each : *list) out.push_back(::GetClass(each));
        return out;
    };
    // With nothing selected, the integrator lists the layout selection alone.
    EXPECT_EQ(kinds(), std::vector<ClassID>{kLayoutSelectionBoss});
    InterfacePtr<ITextSelectionSuite> text(selection, UseDefaultIID());
    ASSERT_TRUE(text->SetTextSelection(UIDRef(fDB, fBuilt.Story("s")), RangeData(1, 4),
                                       ITextSelectionSuite::kDontScroll, nullptr));
    // After selecting text, the text selection replaces the layout selection as the only entry.
    EXPECT_EQ(kinds(), std::vector<ClassID>{kTextSelectionBoss});
    InterfacePtr<ITextFocus> focus(selection->QueryActiveConcreteSelection(), UseDefaultIID());
    ASSERT_TRUE(focus);
    // The active concrete selection's text focus covers exactly the range 1 to 4 of the story that
    // was selected.
    EXPECT_EQ(focus->GetTextRange(), Host::TextRange(Model(), RangeData(1, 4)));
    EXPECT_TRUE(integrator->GetTarget(IID_ITESTSUITE)->empty()) << "no concrete selection carries it";
}

}  // namespace

CREATE_PMINTERFACE(TestIntegrator, kTestIntegratorImpl);
CREATE_PMINTERFACE(TestSuite, kTestSuiteImpl);
HOST_CLASS({kTestAbstractBoss, kInvalidClass, {{IID_IINTEGRATORTARGET, kTestIntegratorImpl}}, "kTestAbstractBoss"});
HOST_CLASS({kTestConcreteBoss, kInvalidClass, {{IID_ITESTSUITE, kTestSuiteImpl}}, "kTestConcreteBoss"});
