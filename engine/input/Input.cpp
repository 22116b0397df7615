/*
 * Answers static input queries by forwarding them to the InputSystem of the running engine. Each
 * call looks the system up again through TryCurrent and keeps nothing in between, so answers
 * follow whichever engine is current. A null system gives false, zero or a default Touch.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace eng {

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = InputSystem::TryCurrent();
    // The button test comes first, so button 1 reads false whatever the pointer is doing.
    return button == 0 && s && s->pointerDown();
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = InputSystem::TryCurrent();
    return button == 0 && s && s->pointerHeld();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = InputSystem::TryCurrent();
    return button == 0 && s && s->pointerUp();
}

Vector3 Input::mousePosition() {
    const InputSystem* s = InputSystem::TryCurrent();
    if (!s) return {0, 0, 0};
    const Vector2 p = s->pointerPosition();
    return {p.x, p.y, 0};
}

int Input::touchCount() {
    const InputSystem* s = InputSystem::TryCurrent();
    return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::TryCurrent();
    // The index is not checked here; InputSystem::GetTouch logs an error and returns a default
    // Touch for a bad one.
    return s ? s->GetTouch(index) : Touch{};
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = InputSystem::TryCurrent();
    return s && s->KeyDown(key);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = InputSystem::TryCurrent();
    return s && s->KeyHeld(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = InputSystem::TryCurrent();
    return s && s->KeyUp(key);
}

bool Input::anyKeyDown() {
    const InputSystem* s = InputSystem::TryCurrent();
    return s && s->anyKeyDown();
}

Vector2 Input::mouseScrollDelta() {
    const InputSystem* s = InputSystem::TryCurrent();
    return s ? s->scrollDelta() : Vector2{0, 0};
}

}  // namespace eng
