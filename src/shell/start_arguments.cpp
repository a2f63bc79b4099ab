/*
 * Works out the arguments the program runs with and, when an installed program is started without
 * a module, prepares the user's folder. StartArguments takes the program options out only to look
 * at what remains; what it returns is args itself, with DEMO.MOD inserted once the song is in
 * place. That name is relative, so the current folder must have become userDir first. A failure
 * adds a line to notes and hands args back unchanged.
 */
#include "shell/start_arguments.h"

#include <cstdio>

#include "platform/directory.h"
#include "platform/install_dirs.h"
#include "platform/safe_file.h"
#include "shell/startup.h"

namespace {

bool IsOutputOption(const std::string& arg) {
    return arg == "/S" || arg == "/s" || arg == "/C" || arg == "/c";
}

// The demo song copied into userDir as DEMO.MOD, unless a DEMO.MOD is there already (the
// user's own, perhaps changed).
bool PutDemoSong(const std::string& dataDir, const std::string& userDir, std::string& why) {
    if (!platform::MakeFolders(userDir, why)) return false;
    const std::string target = userDir + "/" + DemoSongName;
    if (platform::NamesExistingFile(target)) return true;
    const std::string source = dataDir + "/demo.mod";
    std::FILE* in = platform::OpenRegularForReading(source);
    if (!in) {
        why = source + ": " + platform::ReadProblem(source);
        return false;
    }
    // The whole song is read before the target is touched, so a failed read leaves no partial
    // DEMO.MOD to be taken for the user's own next time.
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    // fread gives 0 at the end and on an error alike; only ferror, asked before fclose, tells them
    // apart.
    const bool readWell = !std::ferror(in);
    std::fclose(in);
    if (!readWell) {
        why = source + ": cannot be read";
        return false;
    }
    std::string writeProblem;
    if (!platform::SafeWriteFile(target, bytes.data(), bytes.size(), &writeProblem)) {
        why = target + ": " + writeProblem;
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> StartArguments(const std::vector<std::string>& args, const std::string& dataDir,
                                        const std::string& userDir, std::vector<std::string>& notes) {
    ProgramOptions options;
    const std::vector<std::string> rest = TakeProgramOptions(args, options);

    // Only the first argument names the module; options between are ignored, as ever.
    std::string notOpened;
    // rest[0] is the program's path and rest[1] the module: with A.MOD B.MOD /S, only B.MOD is
    // noted.
    for (size_t i = 2; i < rest.size(); ++i) {
        if (!IsOutputOption(rest[i])) notOpened += " " + rest[i];
    }
    if (!notOpened.empty())
        notes.push_back("orvane: one module at a time: " + rest[1] + " is opened, not" + notOpened);

    // A lone /S names no module, so the demo song still opens, as DEMO.MOD /S.
    const bool moduleNamed =
        rest.size() > 1 && !rest[1].empty() && !(rest.size() == 2 && IsOutputOption(rest[1]));
    if (dataDir.empty() || moduleNamed || args.empty()) return args;
    std::string why;
    if (userDir.empty()) {
        notes.push_back("orvane: no folder for the demo song: neither XDG_DATA_HOME nor HOME is set");
        return args;
    }
    // why is still empty when only SetCurrentDir failed.
    if (!PutDemoSong(dataDir, userDir, why) || !platform::SetCurrentDir(userDir)) {
        notes.push_back("orvane: cannot open the demo song in " + userDir + ": " +
                        (why.empty() ? std::string("the folder cannot be entered") : why));
        return args;
    }
    // The module goes first; whatever followed (an output option, the program's options) stays.
    std::vector<std::string> started = args;
    started.insert(started.begin() + 1, DemoSongName);
    return started;
}
