// Every document carries its selection (IDocumentSelection). The front view and the active selection (which
// document is in front) are the user-interface layer's: ui/FrontView.cpp.
#include "db/DBIDs.h"
#include "objmodel/HostClasses.h"
#include "select/ISelection.h"
#include "select/SelectIDs.h"

HOST_ADDIN({kDocBoss, {{IID_IDOCUMENTSELECTION, kDocumentSelectionImpl}}});
