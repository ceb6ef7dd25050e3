#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "pool/posix_file_system.h"

namespace scorvane::command {

// Which pool a subcommand works on: the folder of its files and its name.
struct PoolLocation {
  std::string folder = ".";
  std::string name;  // empty: the one pool in the folder
};

// Adds --dir FOLDER and the optional positional NAME to a subcommand.
void AddPoolLocation(CLI::App& subcommand, PoolLocation& location);

// The positionals that follow the optional NAME ("[NAME] GAME RESULT"), once the line is read:
// CLI11 fills positionals from the left, so with one word left out the first lands in NAME. Moves
// the words one place on, so that a NAME is taken only when every word after it is given.
void NameOnlyBeforeEveryWord(PoolLocation& location, const std::vector<std::string*>& words);

// The pool's name: the one given when its .CUR file is in the folder, else the one pool of the
// folder (the one name before ".CUR"). Throws Refusal when the folder cannot be read, the
// named pool is not there (with a hint at --dir: a name that is a folder was meant for it, as in
// "correct week1 8 LAC"), there is no pool, or there are several (listing them).
std::string FindPool(const PoolLocation& location);

// The folder opened, its files named within it from then on (the current folder stays as it is).
// Throws Refusal when the folder cannot be opened.
PosixFileSystem FolderFiles(const std::string& folder);

// Puts the bytes at the path as one replacement of a whole file (ReplaceWholeFiles), in the folder
// the path names (the current one for a bare name), the file made with exactly the permission bits
// `mode`. Throws Refusal when the folder cannot be opened, NumberedError (at location) when the
// disk fails.
void ReplaceFileAtPath(const std::string& path, std::string_view bytes, unsigned mode,
                       int location);

// Makes the folder when it is missing (its parent must be there, as for mkdir); true when it made
// it. Throws Refusal when it cannot.
bool MakeFolderIfMissing(const std::string& folder);

}  // namespace scorvane::command
