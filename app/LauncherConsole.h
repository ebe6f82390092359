#pragma once
// The launcher view in the player's terminal, for a person watching a headless player: the tip
// line, the progress (one updating line on a terminal, plain lines otherwise), the speed line,
// and each dialog with its title, text and buttons. A dialog is answered at the keyboard ("y"
// or an empty line for OK, "n" for Cancel) or, with `autoYes`, with OK at once.
namespace VornPlayer {

// Watches every launcher view the scenes show from now on. Call once before the frame loop runs.
void AttachLauncherConsole(bool autoYes);

}  // namespace VornPlayer
