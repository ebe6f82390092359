#pragma once
// The state numbers of TransformCtrl. The component stores states as plain integers, so any
// other number is a valid state in which nothing moves.
#include <cstdint>

enum class MoveState : int32_t {
    Idle = 0,
    Move = 1,
    Offset = 2,
    Repel = 10,
    Hitfly = 11,
    Blow = 12,
    Hover = 13,
    Rush = 14,
    Back = 15,
    Patrol = 28,
    Follow = 29,
    Dodge = 30,
};

// The states that keep running while the component is paused.
enum class SpecialMoveState : int32_t {
    Offset = 2,
    Repel = 10,
    Hitfly = 11,
    Blow = 12,
};
