// Handing a call of an abstract suite on to the suites of the concrete selections behind it.
//
// The abstract suite binds the concrete operation with references to all of its caller's arguments into a
// callable of one argument, the concrete suite:
//     boost::function<ErrorCode(IMySuite*)> call =
//         boost::bind(&IMySuite::DoIt, _1, boost::ref(a), boost::ref(result));
// and gives it to one of three walks, with itself and the suite's interface ID. Each concrete suite sees the
// same arguments, so an output that one writes is what the next sees and what the caller finally gets. The
// concrete suites are visited from the last of the integrator target's list to the first:
//   Process         calls until one answers non-zero, inside an unnamed command sequence; 0 and nothing called
//                   when there is no concrete suite. After each call the global error code holds the call's
//                   outcome: the code the call set itself when it failed with one (a specific failure is not
//                   hidden behind its plain result), else the call's result.
//   AnyCSBSupports  asks until one answers non-zero; that answer, or 0.
//   CallEach        calls every concrete suite.
#pragma once

#include "cmd/ICommand.h"
#include "select/ISuiteIntegration.h"

#include <boost/function.hpp>

#include <vector>

namespace host::select {

// The concrete suites `Suite` (interface `iid`) behind the abstract selection that carries `abstractSuite`,
// in the integrator target's order.
template <class Suite>
std::vector<InterfacePtr<Suite>> ConcreteSuites(const IPMUnknown* abstractSuite, PMIID iid) {
    std::vector<InterfacePtr<Suite>> suites;
    InterfacePtr<IIntegratorTarget> integrator(abstractSuite, UseDefaultIID());
    if (!integrator) return suites;
    const std::unique_ptr<IIntegratorTarget::SuiteList> list = integrator->GetTarget(iid);
    if (!list) return suites;
    for (const InterfacePtr<IPMUnknown>& each : *list)
        if (InterfacePtr<Suite> suite(each, iid); suite) suites.push_back(suite);
    return suites;
}

// The code a failed call leaves behind: the one it set itself, else its result.
inline ErrorCode OutcomeOf(uint32 result) {
    if (result == 0) return kSuccess;
    const ErrorCode own = ErrorUtils::PMGetGlobalErrorCode();
    return own != kSuccess ? own : ErrorCode(result);
}

inline uint32 AsCode(ErrorCode code) { return code.Get(); }
inline uint32 AsCode(int32 code) { return static_cast<uint32>(code); }

}  // namespace host::select

// Result is ErrorCode or a 32-bit code.
template <class Result, class Suite>
Result Process(const boost::function<Result(Suite*)>& call, const IPMUnknown* abstractSuite, PMIID iid) {
    const std::vector<InterfacePtr<Suite>> suites = host::select::ConcreteSuites<Suite>(abstractSuite, iid);
    Result result{};
    if (suites.empty()) return result;
    CmdUtils::SequenceContext sequence;
    for (auto it = suites.rbegin(); it != suites.rend(); ++it) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        result = call(it->get());
        const uint32 code = host::select::AsCode(result);
        ErrorUtils::PMSetGlobalErrorCode(host::select::OutcomeOf(code));
        if (code != 0) break;
    }
    return result;
}

template <class Suite>
bool16 AnyCSBSupports(const boost::function<bool16(Suite*)>& call, const IPMUnknown* abstractSuite, PMIID iid) {
    const std::vector<InterfacePtr<Suite>> suites = host::select::ConcreteSuites<Suite>(abstractSuite, iid);
    for (auto it = suites.rbegin(); it != suites.rend(); ++it)
        if (bool16 answer = call(it->get()); answer != 0) return answer;
    return kFalse;
}

template <class Suite>
void CallEach(const boost::function<void(Suite*)>& call, const IPMUnknown* abstractSuite, PMIID iid) {
    const std::vector<InterfacePtr<Suite>> suites = host::select::ConcreteSuites<Suite>(abstractSuite, iid);
    for (auto it = suites.rbegin(); it != suites.rend(); ++it) call(it->get());
}
