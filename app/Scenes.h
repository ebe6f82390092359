#pragma once
// The player's scenes and the Lua surface that every new Lua machine gets.
namespace VornPlayer {

// The splash scene and its object, which receives the native side's `Start_Play`.
inline constexpr const char* kLogoScene = "logo";
inline constexpr const char* kLogoObject = "Logo";

// "boot" (BootScene, which loads "logo"), "logo" (the splash, which loads "launcher"),
// "launcher" and "main".
void RegisterScenes();
void RegisterLuaSurface();

}  // namespace VornPlayer
