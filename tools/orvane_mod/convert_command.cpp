// orvane-mod convert: loads a module as the editor does and saves it as a 31-instrument MOD.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "common/tool_arguments.h"
#include "common/tool_module.h"
#include "module/mod_reader.h"
#include "module/mod_writer.h"
#include "module/module.h"
#include "orvane_mod/subcommands.h"
#include "platform/directory.h"

// The callback runs during the parse, after this function has returned. The shared pointers it
// copies keep the two names alive until then, and exitCode, held by reference, must live as long
// in the caller.
void AddConvertCommand(CLI::App& app, int& exitCode) {
    auto* cmd =
        app.add_subcommand("convert", "Load a module and save it as a 31-instrument \"M.K.\" MOD file");
    auto in = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    cmd->add_option("IN", *in, "module to read (\".MOD\" is appended when the name has no \".\")")
        ->required()
        ->check(NameCheck());
    cmd->add_option("OUT", *out,
                    "MOD file to write (\".MOD\" is appended when the name has no \".\" and names nothing "
                    "that exists)")
        ->required()
        ->check(NameCheck());
    cmd->callback([&exitCode, in, out] {
        // Failure is assumed, so the error paths that just return or print leave 1 behind.
        exitCode = 1;
        std::string why;
        // The output is never the input: a conversion that failed half-way or changed the song
        // would leave no copy of what was there.
        if (platform::SameFile(ModuleHostPath(*in), platform::HostPath(WithModExtension(*out)))) {
            std::cerr << "orvane-mod convert: the output " << WithModExtension(*out)
                      << " is the module itself\n";
            // The same code ParseCommandLine gives for a bad command line, as the fault is in the
            // arguments.
            exitCode = 2;
            return;
        }
        // Asked before loading so that a missing file or a folder is reported as such and not as a
        // damaged module.
        if (!CanOpenModule(*in, why)) {
            std::cerr << "orvane-mod convert: cannot open " << WithModExtension(*in) << ": " << why << "\n";
            return;
        }
        const ModulePtr m = MakeEmptyModule();
        // Filled by the reader and handed on to the writer, so that what the song holds beyond the
        // plain module reaches the save.
        SongExtras extras;
        SongChannels channels;
        // One chain, so the output is written only after a complete read: a refused module leaves
        // an existing OUT untouched.
        if (!ReadToolModule(*in, *m, &extras, &channels, why))
            std::cerr << "orvane-mod convert: cannot read " << WithModExtension(*in)
                      << " as a module: " << why << "\n";
        else if (!SaveModuleFile(*out, *m, &why, platform::Durability::Remakeable, &extras, &channels))
            std::cerr << "orvane-mod convert: cannot write " << WithModExtension(*out) << ": " << why << "\n";
        else
            exitCode = 0;
    });
}
