/*
 * Keeps lists of shared templates in one process-wide map keyed by folder name.
 */
#include "engine/TemplateFolders.h"

#include <map>

namespace VornEngine {
namespace {

std::map<std::string, std::vector<std::shared_ptr<SceneTemplate>>>& Folders() {
    // Built on first use, so adding works even during static initialisation.
    static std::map<std::string, std::vector<std::shared_ptr<SceneTemplate>>> folders;
    return folders;
}

}  // namespace

void TemplateFolders::Add(const std::string& folder, std::shared_ptr<SceneTemplate> entry) {
    if (entry) Folders()[folder].push_back(std::move(entry));
}

std::vector<std::shared_ptr<SceneTemplate>> TemplateFolders::LoadAll(const std::string& folder) {
    // find, unlike operator[], does not create a folder for an unknown name.
    auto it = Folders().find(folder);
    return it == Folders().end() ? std::vector<std::shared_ptr<SceneTemplate>>{} : it->second;
}

void TemplateFolders::Reset() {
    Folders().clear();
}

}  // namespace VornEngine
