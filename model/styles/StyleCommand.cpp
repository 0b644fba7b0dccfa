/*
 * Broadcasts a style command's change on its workspace, with the command's class and the style
 * interface ID, so that observers of that workspace hear it.
 */
#include "model/styles/StyleCommand.h"

#include "larchmoss/Accessors.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/notification/ModelChange.h"

#include "db/IWorkspace.h"

namespace corvane::model {

void StyleCommand::DoNotify() {
    // An empty item list leaves nothing to find a workspace from, so nothing is broadcast.
    if (fItemList.IsEmpty()) return;
    InterfacePtr<IWorkspace> workspace(
        fWorkspaceAt == kItemIsWorkspace
            ? InterfacePtr<IWorkspace>(fItemList.GetRef(0), UseDefaultIID())
            : InterfacePtr<IWorkspace>(larchmoss::Accessors().QueryWorkspaceFromDB(fItemList.GetDataBase())));
    BroadcastModelChange(workspace, fClass, IID_IVESSASTYLE, this);
}

}  // namespace corvane::model
