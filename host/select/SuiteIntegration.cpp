// The abstract selection's integrator target, and what the text selection knows besides its range: the text
// focus and the table cell that holds the text.
#include "select/ISelection.h"
#include "select/ISuiteIntegration.h"

#include "objmodel/CPMUnknown.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextModel.h"

namespace host::select {
namespace {

// The concrete selection classes that make up a selection of each kind (ISelectionManager::SelectionKind).
ClassID ConcreteClassOf(ISelectionManager::SelectionKind kind) {
    switch (kind) {
    case ISelectionManager::kTextSelected: return kTextSelectionBoss;
    case ISelectionManager::kTableSelected: return kTableSelectionBoss;
    case ISelectionManager::kLayoutSelected:
    case ISelectionManager::kNothingSelected: return kLayoutSelectionBoss;
    }
    return kLayoutSelectionBoss;
}

class IntegratorTarget final : public CPMUnknown<IIntegratorTarget> {
public:
    explicit IntegratorTarget(IPMUnknown* boss) : CPMUnknown<IIntegratorTarget>(boss) {}
    std::unique_ptr<SuiteList> GetTarget(PMIID iid) const override {
        auto list = std::make_unique<SuiteList>();
        InterfacePtr<ISelectionManager> manager(this, UseDefaultIID());
        if (!manager || !manager->GetDataBase()) return list;
        InterfacePtr<IPMUnknown> concrete(
            manager->QueryConcreteSelection(ConcreteClassOf(manager->GetSelectionKind())));
        if (InterfacePtr<IPMUnknown> suite(concrete, iid); suite) list->push_back(suite);
        return list;
    }
};

class TextFocus final : public CPMUnknown<ITextFocus> {
public:
    explicit TextFocus(IPMUnknown* boss) : CPMUnknown<ITextFocus>(boss) {}
    ITextModel* QueryModel() const override {
        InterfacePtr<ITextTarget> target(this, UseDefaultIID());
        return target ? target->QueryTextModel() : nullptr;
    }
    RangeData GetCurrentRange() const override {
        InterfacePtr<ITextTarget> target(this, UseDefaultIID());
        return target ? target->GetRange() : RangeData();
    }
    Host::TextRange GetTextRange() const override {
        InterfacePtr<ITextModel> model(QueryModel());
        return model ? Host::TextRange(model, GetCurrentRange()) : Host::TextRange();
    }
};

// On the text selection: the table and cell whose text holds the start of the selected text; nothing (a
// null table and the zero area) for text outside tables. It follows the text and cannot be set.
class TextTableContext final : public CPMUnknown<ITableTarget> {
public:
    explicit TextTableContext(IPMUnknown* boss) : CPMUnknown<ITableTarget>(boss) {}
    UIDRef GetModel() const override { return Find().first; }
    GridArea GetRange() const override { return Find().second; }
    void Set(const UIDRef&, const GridArea&) override {}

private:
    std::pair<UIDRef, GridArea> Find() const {
        InterfacePtr<ITextTarget> target(this, UseDefaultIID());
        InterfacePtr<ITextModel> model(target ? target->QueryTextModel() : nullptr);
        const TextIndex start = target ? target->GetRange().Start() : -1;
        StoryThreadInfo thread;
        if (!model || start < 0 || !model->FindStoryThread(start, &thread)) return {};
        IDataBase* db = target->GetTextModelRef().GetDataBase();
        InterfacePtr<ITableModel> table(db, thread.dictUID, UseDefaultIID());
        GridAddress cell;
        if (!table || !table->FindCell(start, &cell)) return {};
        return {UIDRef(db, thread.dictUID), GridArea{cell.row, cell.col, cell.row + 1, cell.col + 1}};
    }
};

}  // namespace
}  // namespace host::select

using namespace host::select;
CREATE_PMINTERFACE(IntegratorTarget, kIntegratorTargetImpl);
CREATE_PMINTERFACE(TextFocus, kTextFocusImpl);
CREATE_PMINTERFACE(TextTableContext, kTextTableContextImpl);
