// Loading the fitting styles of another document into the active workspace: the user picks the document's file
// and says what becomes of a style whose name the workspace has already.
#pragma once

class IActiveContext;

namespace corvane::gui {

// Asks for the file and the choice, loads, and closes the document again unless it was open before. Nothing
// is loaded when the user chooses no file, cancels, or confirms without a choice.
void DoLoad(IActiveContext* context);

}  // namespace corvane::gui
