/*
 * Searches font folders in two passes. The first tries each well-known General MIDI file name
 * across every folder, so name priority beats folder order. The second takes each folder in turn
 * and returns the alphabetically smallest .sf2 or .sf3 path in it. Filesystem errors land in an
 * error_code instead of being thrown, so a missing or unreadable folder is just passed over.
 */
#include "SoundFontLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> SoundFontLocator::systemFolders()
{
    return {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts",
            "/usr/local/share/sounds/sf2", "/usr/local/share/soundfonts"};
}

std::string SoundFontLocator::firstInstalled(const std::vector<std::string>& folders)
{
    // default-GM is the distribution's chosen font; FluidR3 and GeneralUser
    // are full GM sets; TimGM6mb is small but plays every program.
    static const char* const Known[] = {"default-GM.sf2", "default-GM.sf3", "FluidR3_GM.sf2",
                                        "FluidR3_GM.sf3", "GeneralUser-GS.sf2",
                                        "GeneralUser_GS.sf2", "TimGM6mb.sf2", "MuseScore_General.sf3"};
    std::error_code error;
    for (const char* name : Known) {
        for (const std::string& folder : folders) {
            const fs::path path = fs::path(folder) / name;
            if (fs::is_regular_file(path, error))
                return path.string();
        }
    }
    for (const std::string& folder : folders) {
        std::vector<std::string> found;
        // Any error ends this folder's listing; it is cleared below so the next folder starts
        // afresh.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const fs::path& path = it->path();
            const std::string ext = path.extension().string();
            if ((ext == ".sf2" || ext == ".sf3") && fs::is_regular_file(path, error))
                found.push_back(path.string());
        }
        error.clear();
        if (!found.empty())
            return *std::min_element(found.begin(), found.end());
    }
    return {};
}
