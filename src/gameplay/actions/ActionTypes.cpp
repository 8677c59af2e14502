/*
 * Binds concrete action classes to the strings that templates use for them, so renaming a string
 * here breaks the templates that still carry the old one.
 */
#include "gameplay/actions/ActionTypes.h"

#include "gameplay/actions/JumpAction.h"
#include "gameplay/actions/MoveTargetAction.h"
#include "gameplay/actions/RunAction.h"
#include "gameplay/actions/SlideAction.h"
#include "gameplay/actions/SwingAction.h"

namespace slowshot {

void RegisterActionTypes(engine::TypeRegistry& types) {
    types.Add<RunAction>("RunAction");
    types.Add<SlideAction>("SlideAction");
    types.Add<JumpAction>("JumpAction");
    types.Add<SwingAction>("SwingAction");
    types.Add<MoveTargetAction>("MoveTargetAction");
}

} // namespace slowshot
