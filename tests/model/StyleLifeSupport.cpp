/*
 * Provides the pieces behind HeardChanges and Placeholder: an observer boss that records the class
 * of each change it hears, registered so CreateObject can build it. HeardChanges attaches that
 * observer to a workspace's subject under one protocol for its own lifetime. Placeholder builds a
 * rule data holder for all paragraphs.
 */
#include "StyleLifeSupport.h"

#include "cmd/CommandData.h"
#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/ObjectModel.h"

namespace corvane::test {
namespace {

constexpr ClassID kHeardObserverBoss{0x7F050101};
constexpr ImplementationID kHeardObserverImpl{0x7F050101};

class HeardObserver final : public CPMUnknown<IObserver> {
public:
    explicit HeardObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    // Subject, protocol and extra data are ignored; only the change class is kept, in arrival
    // order.
    void Update(const ClassID& theChange, ISubject*, const PMIID&, void*) override { heard.push_back(theChange); }
    std::vector<ClassID> heard;
};

}  // namespace
}  // namespace corvane::test

CREATE_PMINTERFACE(corvane::test::HeardObserver, corvane::test::kHeardObserverImpl);
HOST_CLASS({corvane::test::kHeardObserverBoss,
            kInvalidClass,
            {{IID_IOBSERVER, corvane::test::kHeardObserverImpl}},
            "kHeardObserverBoss"});

namespace corvane::test {

HeardChanges::HeardChanges(const IWorkspace* workspace, PMIID protocol)
    : fSubject(workspace, UseDefaultIID()),
      fObserver(static_cast<IObserver*>(CreateObject(kHeardObserverBoss, IID_IOBSERVER))),
      fProtocol(protocol) {
    // Attaches only when both the subject and the observer were obtained; the destructor detaches
    // under the same test and protocol.
    if (fSubject && fObserver) fSubject->AttachObserver(fObserver, fProtocol);
}

HeardChanges::~HeardChanges() {
    if (fSubject && fObserver) fSubject->DetachObserver(fObserver, fProtocol);
}

const std::vector<ClassID>& HeardChanges::Heard() const { return static_cast<HeardObserver*>(fObserver.get())->heard; }

InterfacePtr<IPellixRule> Placeholder(ClassID kind, const std::vector<int32>& kinds) {
    InterfacePtr<IPellixRule> rule(static_cast<IPellixRule*>(CreateObject(kPellixRuleDataHolderBoss, IID_IPELLIXRULE)));
    if (!rule) return rule;
    IPellixRule::AttributeList attributes;
    // Every kind gets the same values 10, -1 and 1.
    for (int32 k : kinds) attributes.push_back(IPellixRule::PellixAttributeInfo{k, 10, -1, 1});
    rule->SetAttributesToAdjust(attributes);
    rule->SetAllParaSelected(1);
    InterfacePtr<IClassIDData> data(rule, UseDefaultIID());
    // The rule kind is stored only when the holder exposes IClassIDData; otherwise the rule is
    // returned without it.
    if (data) data->Set(kind);
    return rule;
}

}  // namespace corvane::test
