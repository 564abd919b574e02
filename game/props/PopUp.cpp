/*
 * Hides whatever object it is handed and keeps no state.
 */
#include "game/props/PopUp.h"

void PopUp::CLose(engine::GameObject* _target) {
    if (_target) _target->SetActive(false);
}
