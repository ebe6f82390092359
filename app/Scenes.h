#pragma once
// The player's scenes and the Lua surface that every new Lua machine gets.
namespace VornPlayer {

void RegisterScenes();
void RegisterLuaSurface();

}  // namespace VornPlayer
