#pragma once
// The player as the app's native side: it delivers native messages to named scene objects.
// Scripted messages (--native FILE) go out at the frames the script gives them, in file order
// within a frame, and are delivered in that frame. Without a scripted activity the player also
// does what a native shell does once its initialisation is done: it calls `Start_Play` on the
// splash object, in the frame after the logo scene was built (the splash has started by then),
// once each time the player enters the logo scene from another.
//
// The script file: a JSON list of {"frame": N, "object": name, "method": name, "text": text},
// frames counted from 1.
#include <cstdint>
#include <string>
#include <vector>

namespace VornPlayer {

struct ScriptedNativeMessage {
    int64_t frame = 0;
    std::string object, method, text;
};

// Throws std::runtime_error naming what is wrong with the file or an entry.
std::vector<ScriptedNativeMessage> LoadNativeScript(const std::string& path);
std::vector<ScriptedNativeMessage> ParseNativeScript(const std::string& json);

// Installs the frame poller that sends them. Call once before the frame loop runs.
void AttachNativeShell(std::vector<ScriptedNativeMessage> script, bool startsSplash);

}  // namespace VornPlayer
