// The tools' command lines: checks of the options that take numbers, each with a message that
// says what it takes, and one way of reporting a bad command line.
#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <initializer_list>
#include <string>

constexpr int MaxLoops = 100;
constexpr double MaxSeconds = 86400;  // a day

// "--loops": a whole number from 1 to MaxLoops.
CLI::Validator LoopsCheck();
// "--seconds": a finite number above 0 and at most MaxSeconds.
CLI::Validator SecondsCheck();
// "--pattern": a pattern number from 0 to 59.
CLI::Validator PatternCheck();

// "--engine": design (the default) or standard.
CLI::Validator EngineCheck();
// A file name: anything but the empty text.
CLI::Validator NameCheck();

// "--device": speaker, covox or sb.
CLI::Validator DeviceCheck();
// The output devices by the names the tools take: "speaker", "covox", "sb".
uint8_t DeviceByName(const std::string& name);

// The options that name the song and how it plays, shared by render and play: FILE,
// --device (deviceHelp), --pattern and --loops.
void AddSongOptions(CLI::App& cmd, std::string& file, std::string& device, const char* deviceHelp,
                    std::string& pattern, std::string& loops);

// The value of an option that passed its check; -1 for no --pattern, MaxSeconds for no
// --seconds.
int ParsedPattern(const std::string& text);
int ParsedLoops(const std::string& text);
double ParsedSeconds(const std::string& text);

// Parses the command line of program, whose first argument names one of subcommands. A bad
// command line is reported on stderr as "program[ subcommand]: what is wrong" and gives 2,
// --help prints the help and --version the version, and both give 0; -1 means the subcommand
// ran.
int ParseCommandLine(CLI::App& app, const std::string& program,
                     std::initializer_list<const char*> subcommands, int argc, char** argv);
