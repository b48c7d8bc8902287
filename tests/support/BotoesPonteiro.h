#pragma once
// The pointer's buttons a test presses, each with its name for a row: only the left one clicks.

#include <Qt>

#include <utility>

inline constexpr std::pair<const char *, Qt::MouseButton> BotoesPonteiro[]{
    {"left", Qt::LeftButton}, {"middle", Qt::MiddleButton}, {"right", Qt::RightButton}};
