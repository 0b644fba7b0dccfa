// Dialogs (host internal).
#pragma once

class IDialog;
class IPMUnknown;

namespace host::ui {
// True while the dialog's observers are attached (from after its controller's initialisation until it closes).
bool AreObserversAttached(const IDialog* dialog);
// The dialog a widget belongs to, without a reference; nil when it is in none.
IDialog* DialogOf(const IPMUnknown* widget);
}  // namespace host::ui
