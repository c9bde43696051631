// Touch handlers: the default handlers claim nothing and ignore the rest.
#include "engine/input/Touch.h"

namespace eng {

bool TouchHandler::onTouchBegan(Touch*) { return false; }
void TouchHandler::onTouchMoved(Touch*) {}
void TouchHandler::onTouchEnded(Touch*) {}
void TouchHandler::onTouchCancelled(Touch*) {}

}  // namespace eng
