/*
 * Moves a scene's handlers into one touch listener and one key listener, registers both against
 * the owner node, then enables the dispatcher.
 */
#include "common/SceneInput.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/runtime/Director.h"

using namespace engine;

// Taken by value so the handlers can be moved into listeners that are still called after this
// returns.
void installSceneInput(Node* owner, SceneInput input) {
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    auto* touches = EventListenerTouchOneByOne::create();
    if (input.began)
        touches->onTouchBegan = std::move(input.began);
    else
        touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchMoved = std::move(input.moved);
    touches->onTouchEnded = std::move(input.ended);
    touches->onTouchCancelled = std::move(input.cancelled);
    dispatcher.addEventListenerWithSceneGraphPriority(touches, owner);

    // Even a scene that ignores the back key listens for it, so it never falls through.
    auto* keys = EventListenerKeyboard::create();
    // DecorationView, for one, leaves keyReleased unset, and calling an empty std::function
    // throws, hence the test inside.
    keys->onKeyReleased = [handler = std::move(input.keyReleased)](KeyCode key, Event*) {
        if (handler) handler(key);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, owner);

    dispatcher.setEnabled(true);
}
