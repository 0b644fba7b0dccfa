/*
 * Reads and applies text attributes for the range that a script text object stands for. Both paths
 * use the text script utilities to turn the held object into a story and a range. Reads ask the
 * story's compose scanner. Added attributes wait in fAdded until ApplyScriptCmd sorts them into a
 * character list and a paragraph list and issues one apply command per non-empty list, all inside
 * one command sequence. The queue is emptied at every apply, whether the apply succeeds or fails.
 */
#include "script/TextAttrScriptUtility.h"

#include "cmd/ICommand.h"
#include "objmodel/Utils.h"
#include "script/ITextScriptUtils.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IComposeScanner.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"

#include <boost/make_shared.hpp>

TextAttrScriptUtility::TextAttrScriptUtility(IScript* text, const RequestContext&) {
    // The AddRef gives fText a reference of its own beside the caller's. A nil text is held as
    // nil, so every later read, and every apply with something added, fails.
    if (text) text->AddRef();
    fText.reset(text);
}

ErrorCode TextAttrScriptUtility::GetAttributeReport(ClassID cls, PMIID iid, IPMUnknown** report) const {
    *report = nullptr;
    Utils<ITextScriptUtils> text;
    InterfacePtr<ITextModel> model(text && fText ? text->QueryTextModel(fText) : nullptr);
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    // A missing script utility, text object or story each leaves the scanner nil, so past this
    // check `text` is valid for the range lookup.
    if (!scanner) return kFailure;
    *report = scanner->QueryAttributeAt(text->GetTextRange(fText), cls, iid);
    return *report ? kSuccess : kFailure;
}

void TextAttrScriptUtility::AddAttribute(IPMUnknown* attribute) {
    // A nil attribute is dropped without a report, so it never reaches the apply.
    if (!attribute) return;
    attribute->AddRef();
    fAdded.emplace_back(attribute);
}

ErrorCode TextAttrScriptUtility::ApplyScriptCmd() {
    // Moving the queue out and clearing the moved-from vector (whose contents are otherwise
    // unspecified) empties fAdded before any early return.
    std::vector<InterfacePtr<IPMUnknown>> added = std::move(fAdded);
    fAdded.clear();
    if (added.empty()) return kSuccess;
    Utils<ITextScriptUtils> text;
    Utils<ITextAttrUtils> apply;
    InterfacePtr<ITextModel> model(text && fText ? text->QueryTextModel(fText) : nullptr);
    if (!model || !apply) return kFailure;
    // Character and paragraph attributes go to their own strands.
    auto characters = boost::make_shared<AttributeBossList>();
    auto paragraphs = boost::make_shared<AttributeBossList>();
    // An attribute that has no IAttrReport is sorted as a character attribute.
    for (const InterfacePtr<IPMUnknown>& attribute : added) {
        InterfacePtr<IAttrReport> report(attribute, UseDefaultIID());
        (report && report->IsParagraphAttribute() ? paragraphs : characters)->ApplyAttribute(attribute);
    }
    const RangeData range = text->GetTextRange(fText);
    CmdUtils::AbortableSequence sequence;
    // Characters are applied before paragraphs. For example, two character attributes and one
    // paragraph attribute give two commands, while paragraph attributes alone give one.
    for (const auto& [list, strand] : {std::pair{characters, kCharAttrStrandBoss}, std::pair{paragraphs, kParaAttrStrandBoss}}) {
        if (list->IsEmpty()) continue;
        InterfacePtr<ICommand> cmd(apply->BuildApplyTextAttrCmd(model, range, list, strand));
        if (!cmd) return kFailure;
        // The first command that fails returns its code at once, and sequence.End() is not
        // reached.
        if (ErrorCode e = CmdUtils::ProcessCommand(cmd); e != kSuccess) return e;
    }
    return sequence.End();
}
