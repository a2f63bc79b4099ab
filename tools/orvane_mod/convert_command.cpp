// orvane-mod convert: loads a module as the editor does and saves it as a 31-instrument MOD.
#include <cstring>
#include <filesystem>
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

namespace {

// A conversion can be made again from its input and need not wait for the disk, unless it
// replaces that input: then the module it writes is the only copy.
platform::Durability OutputDurability(const std::string& in, const std::string& out) {
    std::error_code ec;
    const bool overItself = std::filesystem::equivalent(platform::HostPath(WithModExtension(in)),
                                                        platform::HostPath(WithModExtension(out)), ec);
    return overItself ? platform::Durability::Durable : platform::Durability::Remakeable;
}

}  // namespace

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
        exitCode = 1;
        std::string why;
        if (!CanOpenModule(*in, why)) {
            std::cerr << "orvane-mod convert: cannot open " << WithModExtension(*in) << ": " << why << "\n";
            return;
        }
        const ModulePtr m = MakeEmptyModule();
        if (!LoadModuleFile(*in, *m))
            std::cerr << "orvane-mod convert: cannot read " << WithModExtension(*in) << " as a module\n";
        else if (!SaveModuleFile(*out, *m, &why, OutputDurability(*in, *out)))
            std::cerr << "orvane-mod convert: cannot write " << WithModExtension(*out) << ": " << why << "\n";
        else
            exitCode = 0;
    });
}
